// The pieces the outgoing-document queries share: kind filter, reopening, deletes.
#include "sales/out_queries.h"

#include "common/document_reopeners.h"
#include "common/line_invoices.h"
#include "common/message_boxes.h"
#include "common/query_window.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/first_record.h"
#include "core/log_lines.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"
#include "config/config_services.h"
#include "core/sql_lang.h"
#include "goods/goods_services.h"

#include <QAction>
#include <QHash>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QWidget>

// Serves the windows that list outgoing documents: it builds the kind condition for their SQL,
// reopens, deletes and prints documents, and adds the shared menu commands. Both deletes take the
// same path: the row is read again from V_aOutMemo, deleteAllowed refuses or asks, and runDelete
// changes the database in one transaction. The menu commands are created once but read the grid's
// focused row when triggered, so they follow the cursor. Which commands exist or show depends on
// SysPara, and partly on the operator, at the time the menu is built.
const QStringList kOutPriceColumns{QStringLiteral("Retail_Price"), QStringLiteral("Sell_Amt"),   QStringLiteral("Out_UnitPrice"),
                                   QStringLiteral("FitPrice"),     QStringLiteral("In_Amt"),     QStringLiteral("CurOut_Amt"),
                                   QStringLiteral("Out_Agio")};

// Gives a condition to append to an existing where clause, with its own spaces at both ends: 'Y'
// becomes " and oBillType_ID=4 ". A letter not in the table finds a null pointer and gives an
// empty string, which means no restriction by kind rather than no rows.
QString OutKindFilter(char kind) {
    static const QHash<char, const char*> types{{'N', "1"}, {'K', "2"}, {'B', "3"}, {'Y', "4"}, {'D', "5"}};
    const char* type = types.value(kind);
    return type ? QStringLiteral(" and oBillType_ID=") + QLatin1String(type) + ' ' : QString();
}

// True only when the document was changed and the grid read again. The document is opened by
// OutBase_No, but the cursor is put back by keyField, so a grid with several rows per document can
// return to the exact row. The key is read before reopening because the reload replaces the rows
// it comes from.
bool ReopenFocusedOut(QWidget* window, TResultGrid* grid, char mode, const char* keyField) {
    if (grid->RecordCount() == 0) return false;
    const QString key = grid->FocusedText(QLatin1String(keyField));
    const bool changed =
        ReopenDocument(QStringLiteral("ReopenOutMemo"), mode, grid->FocusedText(QStringLiteral("OutBase_No")), QStringLiteral("出库单"));
    // Set back before the result is looked at, so the caption names this window again after a
    // cancelled reopening too.
    SetFunctionCaption(window->windowTitle());
    if (!changed) return false;
    // The grid's own statement and bound values are run again, so the operator's conditions still
    // hold after the reload.
    grid->Open(grid->CurrentSql(), grid->CurrentValues());
    grid->LocateRow(QLatin1String(keyField), key);
    return true;
}

namespace {
// A column that is null or not in the record comes out as an empty string, so the checks below
// read both as "not set".
QString field(const QSqlRecord& r, const char* name) { return r.value(QLatin1String(name)).toString().trimmed(); }

// The refusals of a delete, in their order; whole: a document, else a row.  False after the
// operator was told.
bool deleteAllowed(const QSqlRecord& row, bool whole) {
    // Applies only with ViewHold on and PermitOut off; in any other setting an ordinary operator
    // goes on to the power check.
    if (CurOperator.OperatorID != kAdminID && SysPara.ViewHold.on() && !SysPara.PermitOut.on()) {
        ShowInfo(QStringLiteral("只有超级管理员才能执行此功能"));
        return false;
    }
    if (!DBVarObj->CheckPower(QStringLiteral("W1"))) return false;
    // Deleting changes the document as much as modifying it: another operator's stays his.
    if (!DBVarObj->CheckOwnData(field(row, "Input_Man"))) return false;
    // Only the loss report, sales out and sales return kinds pass the check below; an empty kind
    // name passes as well.
    const QString kind = field(row, "oBillType_Name");
    const auto refuse = [](const QString& message) {
        ShowWarning(message);
        return false;
    };
    // Transfers and distributions made stock-in documents elsewhere: they change from their own side.
    if (!kind.isEmpty() && kind != QStringLiteral("报损单") && kind != QStringLiteral("出库单") && kind != QStringLiteral("销售退货单"))
        return refuse(QStringLiteral("单据种类为[") + kind + QStringLiteral("]的不能删除"));
    // Only the deletion of a single row is refused for a stored-value card payment; the whole
    // document may still go.
    if (!whole && field(row, "AmtMode_Name") == QStringLiteral("储值卡刷卡"))
        return refuse(QStringLiteral("付款方式为储值卡刷卡的不能按行删除！"));
    // A reservation blocks both ways of deleting, while the contract check on the next line blocks
    // only single rows.
    if (SysPara.ViewHold.on() && !field(row, "Hold_No").isEmpty()) return refuse(QStringLiteral("此单据由预留单生成，不能删除"));
    if (!whole && SysPara.ViewPact.on() && !field(row, "Pact_No").isEmpty()) return refuse(QStringLiteral("此单据由合同生成，不能删除"));
    // The received amount is read from the document's row 1, not from the row being deleted,
    // because a later row need not carry it. Any amount other than zero refuses, a negative one
    // included.
    if (SysPara.AccDefAmt.on() &&
        StrToFloatSafe(SqlValue(
            QStringLiteral("select OReal_Amt from aOutMemo where ComUnit_ID=? and OutBase_No=? and RowNo=1"),
            {DBVarObj->CurComUnitID, field(row, "OutBase_No")})) != 0)
        return refuse(QStringLiteral("此单据已被财务结算，不能删除"));
    if (SysPara.SeriesNo == QLatin1String("4") && field(row, "CurState") == QStringLiteral("已结算"))
        return refuse(QStringLiteral("此单据已结算，不能删除"));
    // Asked last, so the operator confirms only a deletion that no rule refuses. Any answer but
    // yes leaves the document as it is.
    const QString question = whole ? QStringLiteral("确实要删除本单据吗？严重警告！删除的数据将永久丢失，不能恢复！")
                                   : QStringLiteral("确实要删除当前行吗？警告！删除的数据将永久丢失！");
    return AskWarning(question) == IDYES;
}

// The procedure, the version and the log line in one transaction: all of it or nothing.
bool runDelete(char type, const QString& no, const QString& orderID, const QString& logLine, const QString& action) {
    // Firebird and the other database call a procedure with different syntax, but the five
    // parameters keep one order: series, type, unit, row's Order_ID, document number.
    const QString proc = AppSetup.IsFirebird() ? QStringLiteral("EXECUTE PROCEDURE P_aOutMemo_D(?,?,?,?,?)")
                                               : QStringLiteral("exec P_aOutMemo_D ?,?,?,?,?");
    const QString unit = DBVarObj->CurComUnitID;
    try {
        // An SqlError thrown by any statement leaves the lambda and reaches the catch below, so no
        // step may swallow its own error. After a row delete the remaining rows move on, say from
        // Doc_Version 3 to 4; a null version counts as 0 and becomes 1.
        RunSave([&](SqlTransaction& tx) {
            // Type 'A' deletes the whole document and 'L' one row. For 'A' the order ID comes in
            // empty and is passed as 0.
            tx.Exec(proc, {SysPara.SeriesNo.left(1), QString(QLatin1Char(type)), unit, orderID.isEmpty() ? 0 : orderID.toInt(), no});
            // A window that holds the document from before the delete may not save over it.
            tx.Exec(QStringLiteral("update aOutMemo set Doc_Version=coalesce(Doc_Version,0)+1 where ComUnit_ID=? and OutBase_No=?"),
                    {unit, no});
            // WriteOpLog is not handed this object, so it needs its name: it then lives to the end
            // of the lambda, where a temporary would be gone before the log is written.
            const TLogLines lines({logLine});
            DBVarObj->WriteOpLog(tx, action + no);
        });
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("删除失败："));
        return false;
    }
    return true;
}

}  // namespace

// Row 1 stands for the whole document in the checks and in the log. A number that is not found
// returns false without a message.
bool DeleteOutDocument(const QString& outBaseNo) {
    QSqlRecord row;
    if (!SqlFirstRecord(MainDatabase(), QStringLiteral("select * from V_aOutMemo where ComUnit_ID=? and OutBase_No=? and RowNo=1"),
                     {DBVarObj->CurComUnitID, outBaseNo.trimmed()}, row) ||
        !deleteAllowed(row, true))
        return false;
    // The amounts for the log are taken from the row read beforehand, since the deletion removes
    // their source.
    return runDelete('A', field(row, "OutBase_No"), QString(),
                     QStringLiteral("应收金额") + field(row, "OShould_Amt") + QStringLiteral(" 实收金额") + field(row, "OReal_Amt"),
                     QStringLiteral("删除单据 出库单号:"));
}

// The row must match both its Order_ID and the document number, so an ID belonging to another
// document finds nothing. An Order_ID that is not a number turns into 0.
bool DeleteOutRow(const QString& outBaseNo, const QString& orderID) {
    QSqlRecord row;
    if (!SqlFirstRecord(MainDatabase(), QStringLiteral("select * from V_aOutMemo where ComUnit_ID=? and OutBase_No=? and Order_ID=?"),
                     {DBVarObj->CurComUnitID, outBaseNo.trimmed(), orderID.trimmed().toInt()}, row) ||
        !deleteAllowed(row, false))
        return false;
    return runDelete('L', field(row, "OutBase_No"), field(row, "Order_ID"),
                     QStringLiteral("数量：") + field(row, "PerOut_Num") + QStringLiteral(" 单价：") + field(row, "Out_UnitPrice"),
                     QStringLiteral("删除行 出库单号:"));
}

void ShowOutPrices(TResultGrid* grid, const QStringList& columns, bool shown) {
    for (const QString& c : columns) grid->SetColVisible(c, shown);
}

// The lambda "at" holds the grid pointer by value because the handlers copy it and run long after
// this function has returned; "add" captures by reference and may only be used in here.
OutGoodsActions AddOutGoodsActions(QWidget* owner, TResultGrid* grid, QMenu* menu, QAction* before) {
    const auto at = [grid](const char* f) { return grid->FocusedText(QLatin1String(f)); };
    const auto add = [&](QMenu* m, const QString& caption, const QKeySequence& key, auto run) {
        // "before" is an action of the main menu, so it gives a position only there; entries of
        // the submenus get null instead.
        QAction* a = TQueryWindow::AddKeyedMenuItem(owner, m, m == menu ? before : nullptr, caption, key);
        // With owner as the context object, Qt drops the connection when the window is destroyed.
        // On an empty grid the command does nothing, since there is no focused row to read.
        QObject::connect(a, &QAction::triggered, owner, [grid, run] {
            if (grid->RecordCount() > 0) run();
        });
        return a;
    };
    OutGoodsActions g{};
    auto* link = new QMenu(QStringLiteral("关联"), menu);
    menu->insertMenu(before, link);
    g.link = link;
    g.linkIn = add(link, QStringLiteral("入库信息"), QKeySequence(Qt::CTRL | Qt::Key_F2),
                   [at] { OpenLinkedQryAuditor(at("Material_Name"), at("outList_No"), at("OutInWare_No")); });
    g.invoice = add(menu, QStringLiteral("销售开票"), QKeySequence(Qt::CTRL | Qt::Key_F12),
                    [grid] { InvoiceFocusedLine(grid, true, QStringLiteral("销售开票")); });
    // The setting is read once, when the menu is built; a later change shows only in a menu built
    // afterwards.
    g.invoice->setVisible(SysPara.SaleInvoiceNum.on());
    g.remain = add(menu, QStringLiteral("库存数量"), QKeySequence(Qt::Key_F3),
                   [at] { ShowRemainNum(at("Material_ID"), at("Material_Name") + at("Material_Pattern")); });
    g.hold = add(menu, QStringLiteral("预留数量"), {},
                 [at] { ShowHoldNum(at("Material_ID"), at("Material_Name") + at("Material_Pattern")); });
    g.hold->setVisible(SysPara.ViewHold.on());
    // The caption uses the configured goods word, or 商品 when none is set, which gives 商品字典.
    g.material = add(menu, (SysPara.GoodsTitle.isEmpty() ? QStringLiteral("商品") : SysPara.GoodsTitle) + QStringLiteral("字典"), {}, [at] {
        const QString id = at("Material_ID");
        // The code prefix FW marks a service item and opens the dictionary as 'F'; any other code
        // opens it as 'M'.
        EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(id) + ' ', id.startsWith(QLatin1String("FW")) ? 'F' : 'M');
    });
    auto* his = new QMenu(QStringLiteral("历史"), menu);
    menu->insertMenu(before, his);
    g.outHis = add(his, QStringLiteral("出库历史"), {}, [at] { ShowOutHistory(at("Material_ID"), at("Material_Name"), at("OStorePos_ID")); });
    g.inHis = add(his, QStringLiteral("入库历史"), {}, [at] { ShowInHistory(at("Material_ID"), at("Material_Name"), at("OStorePos_ID")); });
    g.inOutHis = add(his, QStringLiteral("出/入库历史"), {},
                     [at] { ShowInOutHistory(at("Material_ID"), at("Material_Name"), at("OStorePos_ID")); });
    // Service items have no batch, stock or history.
    QObject::connect(menu, &QMenu::aboutToShow, owner, [g, at] {
        // Checked each time the menu opens, as the focused row may have changed. The handler holds
        // a copy of g, so it has to be connected after all the actions in g are set.
        const bool goods = !at("Material_ID").startsWith(QLatin1String("FW"));
        for (QAction* a : {g.linkIn, g.remain, g.hold, g.outHis, g.inHis, g.inOutHis}) a->setEnabled(goods);
    });
    return g;
}


OutReopenActions AddOutReopenActions(QWidget* owner, QMenu* menu, QAction* before, const std::function<void(char)>& reopen) {
    OutReopenActions r{TQueryWindow::AddKeyedMenuItem(owner, menu, before, QStringLiteral("修改出货明细"), Qt::Key_F2),
                       TQueryWindow::AddKeyedMenuItem(owner, menu, before, QStringLiteral("浏览出货明细"), Qt::Key_F5),
                       TQueryWindow::AddKeyedMenuItem(owner, menu, before, QStringLiteral("审核"), Qt::Key_F10),
                       TQueryWindow::AddKeyedMenuItem(owner, menu, before, QStringLiteral("修改特殊项"))};
    r.audit->setVisible(SysPara.NeedAudit.on());
    // The letters are the modes of the document window; '0' is none of its special ones and so
    // means browsing.
    const std::pair<QAction*, char> modes[] = {{r.modify, 'E'}, {r.view, '0'}, {r.audit, 'V'}, {r.special, 'F'}};
    // The letter and the callback are both copied into the handler, because the array and the
    // reference parameter do not outlast this call.
    for (auto [action, mode] : modes) QObject::connect(action, &QAction::triggered, owner, [reopen, m = mode] { reopen(m); });
    return r;
}

// Outside series 4 every pointer in the result stays null, and within it some may too, so callers
// must test each one before use.
OutRepairActions AddOutRepairActions(QWidget* owner, TResultGrid* grid, QMenu* menu, QMenu* link, QAction* before, bool stateItem) {
    OutRepairActions r{};
    if (SysPara.SeriesNo != QLatin1String("4")) return r;
    const auto focused = [grid](const char* field) { return grid->FocusedText(QLatin1String(field)); };
    r.carFix = link->addAction(QStringLiteral("报修信息"));
    QObject::connect(r.carFix, &QAction::triggered, owner, [focused] {
        if (!focused("Fix_No").isEmpty()) OpenLinkedCarFixQry(focused("Fix_No"));
    });
    r.settle = link->addAction(QStringLiteral("结算信息"));
    QObject::connect(r.settle, &QAction::triggered, owner, [focused] {
        if (focused("CurState") == QStringLiteral("已结算")) OpenLinkedQrybSettle(focused("OutBase_No"));
    });
    // Without stateItem, or for anyone but the administrator, the submenu is not created and
    // stateToL stays null.
    if (stateItem && CurOperator.OperatorID == kAdminID) {
        auto* state = new QMenu(QStringLiteral("修改报修单状态"), menu);
        menu->insertMenu(before, state);
        r.stateToL = state->addAction(QStringLiteral("领料状态"));
        QObject::connect(r.stateToL, &QAction::triggered, owner, [owner, grid, focused] {
            const QString fixNo = focused("Fix_No");
            // The operator is checked again when the command runs, not only when the menu was
            // built.
            if (CurOperator.OperatorID != kAdminID || fixNo.isEmpty()) return;
            if (AskWarning(QStringLiteral("严重警告！！！确实要更改该报修单的状态为领料吗？请慎重！\r\n 注：此操作仅限于遇到无法结算的报修单时才使用")) !=
                IDYES)
                return;
            try {
                // The repair order and its outgoing rows change state in one transaction, so the
                // two tables cannot end up disagreeing after a failure.
                RunSave(MainDatabase(), [&](SqlTransaction& tx) {
                    // A table name cannot be a bound parameter, so it is joined into the text from
                    // this fixed list; the order number and unit are bound.
                    for (const char* table : {"bCarFix", "aOutMemo"})
                        tx.Exec(QStringLiteral("update ") + QLatin1String(table) + QStringLiteral(" set CurState='O' where Fix_No=? and ComUnit_ID=?"),
                                {fixNo, DBVarObj->CurComUnitID});
                });
            } catch (const SqlError& e) {
                ReportSaveError(e, QStringLiteral("修改报修单状态失败："));
                return;
            }
            // Only an owner that is a query window is refreshed, and the cursor returns to the
            // repair order only if its query succeeded.
            if (auto* q = qobject_cast<TQueryWindow*>(owner); q && q->RunQuery()) grid->LocateRow(QStringLiteral("Fix_No"), fixNo);
        });
    }
    if (!SysPara.Store_Fix.on()) {
        // Created without a parent and handed back in the result: the caller has to place it in
        // its window, which then owns it.
        r.printSettle = new QPushButton(QStringLiteral("打印结算单&B"));
        QObject::connect(r.printSettle, &QPushButton::clicked, owner, [focused] { PrintSettlement(focused("OutBase_No")); });
    }
    return r;
}

// Meant to be called again whenever the focused row changes. Each action is tested for null first,
// so the empty result of another series can be passed in.
void UpdateOutRepairActions(const OutRepairActions& r, TResultGrid* grid) {
    const bool rows = grid->RecordCount() > 0;
    if (r.carFix) r.carFix->setEnabled(rows && !grid->FocusedText(QStringLiteral("Fix_No")).isEmpty());
    if (r.settle) r.settle->setEnabled(rows && grid->FocusedText(QStringLiteral("CurState")) == QStringLiteral("已结算"));
    if (r.stateToL) r.stateToL->setEnabled(rows && !grid->FocusedText(QStringLiteral("Fix_No")).isEmpty());
}

void PrintSettlement(const QString& outBaseNo) {
    if (outBaseNo.trimmed().isEmpty()) return;
    // The signature is spelled out so that the arguments convert to exactly these types, not to
    // types deduced from the literals. The statement has no placeholders, hence the empty value
    // list; the number travels as its own argument.
    RunCommand<void(const QString&, const QString&, const QVariantList&, const QString&, const QString&, char)>(
        QStringLiteral("PrintBill"), QStringLiteral("结算单"), QStringLiteral(" select * from V_aOutMemo where 1=1 "), QVariantList(),
        outBaseNo.trimmed(), QString(), 'V');
}

// Differs from the settlement print in leaving the statement empty and passing the numbers on as
// given, untrimmed; a blank text prints nothing.
void PrintOutBill(const QString& numbers) {
    if (numbers.trimmed().isEmpty()) return;
    RunCommand<void(const QString&, const QString&, const QVariantList&, const QString&, const QString&, char)>(
        QStringLiteral("PrintBill"), QStringLiteral("出库单"), QString(), QVariantList(), numbers, QString(), 'V');
}
