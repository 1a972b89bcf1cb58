// The invoice statistics, refilled for each run into this workstation's rows in one statement,
// and the sales and purchase invoice queries.
#include "finance/invoice_queries.h"

#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "finance/invoice_register.h"
#include "finance/finance_windows.h"
#include "finance/money_row_queries.h"
#include "shell/shell_services.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

// Totals delivered, invoiced and refunded quantities per trading party and goods in a work table,
// and lists invoice rows from which a line's register can be opened. Sales and purchases share
// each window class; a side record supplies the view, columns, captions and functions that differ.
// A statistics run gathers the window's conditions, refills rInvoiceNum in a transaction and reads
// it back under the same conditions. A query window reads its view directly, hands the focused
// line to the register and reopens its grid after a save. Sides are told apart by address, so
// windows must receive these constants, not copies.
const InvoiceStatSide kSaleInvoiceStat{
    "SaleInvoiceStat_F",
    "V_aSaleInvoice",
    "Co_Seller,Client_ID,Client_Name,Client_Property,Material_ID,Material_Name,Material_Pattern",
    "Co_Seller,Client_ID,Client_Name,Client_Property,Material_ID,Material_Name,Material_Pattern",
    {"Co_Seller", "Client_ID", "Material_ID"},
    "aOutMemo",
    {"Co_Seller", "Client_ID2", "Material_ID"},
    "PerOut_Num",
    "PerOut_Date",
    "出库日期 从"};
// The two column lists pair up by position: SupplierCom_ID of the view lands in Client_ID of the
// work table, SupplierCom_Name in Client_Name. The key lists pair up the same way, SupplierCom_ID
// with Supplier_Com, so reordering one list means reordering its partner.
const InvoiceStatSide kBuyInvoiceStat{"BuyInvoiceStat_F",
                                      "V_aBuyInvoice",
                                      "SupplierCom_ID,SupplierCom_Name,Material_ID,Material_Name,Material_Pattern",
                                      "Client_ID,Client_Name,Material_ID,Material_Name,Material_Pattern",
                                      {"SupplierCom_ID", "Material_ID"},
                                      "aAuditor",
                                      {"Supplier_Com", "Material_ID"},
                                      "In_Num",
                                      "In_Date",
                                      "入库日期 从"};

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// A source's key columns as the grouped g0, g1, …: an empty value meets a missing one.
QString groupKeys(const QStringList& columns) {
    // For Co_Seller and Client_ID2 this gives "coalesce(Co_Seller,'') as
    // g0,coalesce(Client_ID2,'') as g1". Naming by position lets the view and the line table,
    // whose key columns are named differently, be stacked and grouped together.
    QStringList out;
    for (int i = 0; i < columns.size(); ++i) out << QStringLiteral("coalesce(%1,'') as g%2").arg(columns[i]).arg(i);
    return out.join(',');
}
}  // namespace

// One pass over the invoice rows instead of four look-ups and an update per result row: each
// row tells whether it lists its salesperson, client or supplier and goods (it passes the
// conditions), what it invoiced or refunded in range and, by the invoices' dates, what its line
// delivered; by the lines' dates the lines in range are stacked under them.  Summed per key, a key
// is listed once, under the names of its listed rows, even where a line carries a client name
// since changed.
void RefillInvoiceStatistics(SqlTransaction& tx, const InvoiceStatSide& side, const QString& unit, const SqlPart& conditions,
                             bool byLineDate, const QDate& from, const QDate& to) {
    // The range is half open: 1 to 31 March becomes from 1 March 00:00 up to, but excluding, 1
    // April 00:00. A row stamped at any time on the last day therefore still counts.
    const QDateTime begin(from, QTime(0, 0)), end(to.addDays(1), QTime(0, 0));
    // With byLineDate the invoiced and refunded amounts are also tested against the line's date,
    // so an invoice written in April for a March delivery counts in March.
    const QString qty = u(side.lineQty), date = u(side.lineDate), invoiceDate = byLineDate ? date : QStringLiteral("InVoice_Date");
    const QStringList combos = u(side.combos).split(',');
    QStringList none, picked, groups;
    // Both lists get one entry per result column. The nulls keep the stacked line rows as wide as
    // the invoice rows, and the max over listed rows takes the names only from rows that passed
    // the conditions.
    for (const QString& c : combos) {
        none << QStringLiteral("null");
        picked << QStringLiteral("max(case when Listed=1 then %1 end)").arg(c);
    }
    for (int i = 0; i < side.keys.size(); ++i) groups << QStringLiteral("g%1").arg(i);
    // The placeholders are bound by position, so values must grow in the order in which the
    // finished statement shows its question marks: conditions, delivered range, invoiced range,
    // refunded range, unit, then the stacked lines.
    QVariantList values = conditions.values;
    QString delivered = QStringLiteral("0");
    // A line with several invoices appears in the view once per invoice, each time with its full
    // quantity; RowNo=1 counts it once. A line of 100 invoiced as 60 and 40 thus adds 100, not
    // 200. If its first invoice falls before the range and the second inside, the line adds 0
    // delivered and 40 invoiced.
    if (!byLineDate) {
        delivered = QStringLiteral("case when RowNo=1 and %1>0 and InVoice_Date>=? and InVoice_Date<? then %1 else 0 end").arg(qty);
        values << begin << end;
    }
    // The same range is bound twice, once for the invoiced and once for the refunded sum, followed
    // by the unit of the view's rows.
    values << begin << end << begin << end << unit;
    QString lines;
    // By line dates the quantity comes from the document lines themselves, so lines without an
    // invoice count too. The view's rows then deliver 0, which keeps a line from being counted
    // twice. The stacked rows carry Listed 0 and so cannot bring a key into the result alone.
    if (byLineDate) {
        lines = QStringLiteral(" union all select %1,%2,0,%3,0,0 from %4 where ComUnit_ID=? and %3>0 and %5>=? and %5<?")
                    .arg(groupKeys(side.lineKeys), none.join(','), qty, u(side.lines), date);
        values << unit << begin << end;
    }
    // The table is emptied first, in the same transaction as the insert, so running the refill
    // again replaces the rows instead of adding to them.
    tx.Exec(QStringLiteral("delete from rInvoiceNum"));
    // Refunds are stored as negative InVoice_Num and summed as positive numbers. With 100
    // delivered, 80 invoiced and 10 refunded, the quantity still to invoice is 100-80+10=30. The
    // conditions text follows "1=1", so each part has to start with its own "and". All texts are
    // passed to one arg call because its single pass leaves a percent sign inside the conditions
    // alone; chained calls could replace it.
    tx.Exec(QStringLiteral("insert into rInvoiceNum(%1,PerOut_Num,InVoice_Num,InVoice_UnNum,InVoice_BackNum) "
                           "select %2,sum(Num),sum(Inv),sum(Num)-sum(Inv)+sum(Back),sum(Back) from ("
                           "select %3,%4,case when 1=1 %5 then 1 else 0 end as Listed,cast(%6 as double precision) as Num,"
                           "cast(case when %7>=? and %7<? and InVoice_Num>0 then InVoice_Num else 0 end as double precision) as Inv,"
                           "cast(case when %7>=? and %7<? and InVoice_Num<0 then -InVoice_Num else 0 end as double precision) as Back "
                           "from %8 where ComUnit_ID=?%9) s group by %10 having max(Listed)=1")
                .arg(u(side.targets), picked.join(','), groupKeys(side.keys), u(side.combos), conditions.sql, delivered,
                     invoiceDate, u(side.view), lines, groups.join(',')),
            values);
}

namespace {
// Every column shows (the salesperson's only where salespeople are shown); the names and the
// goods pattern (规格) alone are offered as conditions.
const QStringList kStatConditions{"Co_Seller", "Client_Name", "SupplierCom_Name", "Material_Name", "Material_Pattern"};

// Describes the grid and condition fields over rInvoiceNum rather than over the invoice view. The
// captions come from SysPara at the time of the call, so a window shows the titles in force when
// it is built.
QueryWindowSpec statSpec(const InvoiceStatSide& side) {
    // Compared by address: any record other than kSaleInvoiceStat itself gets the purchase layout.
    const bool sales = &side == &kSaleInvoiceStat;
    const QString goods = SysPara.GoodsTitle;
    const QString who = sales ? QStringLiteral("客户") : QStringLiteral("供应商");
    QList<QueryField> fields;
    if (sales) fields << QueryField{"Co_Seller", SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle,
                                    QueryFieldKind::Text, SysPara.ViewSeller.on()};
    fields << QueryField{sales ? "Client_ID" : "SupplierCom_ID", who + QStringLiteral("编号")}
           << QueryField{sales ? "Client_Name" : "SupplierCom_Name", who + QStringLiteral("名称"), QueryFieldKind::Code};
    if (sales) fields << QueryField{"Client_Property", "客户属性"};
    fields << QueryField{"Material_ID", goods + QStringLiteral("号")}
           << QueryField{"Material_Name", goods + QStringLiteral("名称"), QueryFieldKind::Code}
           << QueryField{"Material_Pattern", "规格型号"}
           << QueryField{"PerOut_Num", sales ? QStringLiteral("出库数量") : QStringLiteral("入库数量"), QueryFieldKind::Real}
           << QueryField{"InVoice_Num", "开票数量", QueryFieldKind::Real}
           << QueryField{"InVoice_UnNum", "未开票数量", QueryFieldKind::Real}
           << QueryField{"InVoice_BackNum", "退票数量", QueryFieldKind::Real};
    // The purchase rows are read under the supplier's names, so that a condition on the
    // supplier picks from the suppliers and means the same in the refill and the display.
    return {.designSql = sales ? QStringLiteral(" select * from rInvoiceNum where 1=1 ")
                               : QStringLiteral(" select * from (select Client_ID as SupplierCom_ID,Client_Name as SupplierCom_Name,"
                                                "Material_ID,Material_Name,Material_Pattern,PerOut_Num,InVoice_Num,InVoice_UnNum,"
                                                "InVoice_BackNum from rInvoiceNum) r where 1=1 "),
            .fields = fields,
            .keyField = QLatin1String(sales ? "Co_Seller" : "SupplierCom_ID"),
            .countField = QLatin1String(sales ? "Client_ID" : "SupplierCom_ID")};
}

}  // namespace

// The base window is built first from the side's spec; the constructor then rearranges the
// controls it brought along. The two radio buttons choose which of the two date ranges
// RunStatistics reads.
TInvoiceStat_F::TInvoiceStat_F(const InvoiceStatSide& side, QWidget* parent) : TQueryWindow(statSpec(side), parent), side_(side) {
    setObjectName(u(side.objectName));
    // The fields stay in the grid and leave only the condition list. They are found by label, so
    // the labels within one spec must differ.
    for (const ::QueryField& f : Spec().fields)
        if (!kStatConditions.contains(f.field)) eField->removeItem(eField->findText(f.label));
    lField->setText(QStringLiteral("我想统计"));
    lValue->setText(QStringLiteral("统计值"));
    bAppend->setText(QStringLiteral("统计&Q"));
    // The unchecked cast relies on the base window laying out pButtons with a QHBoxLayout.
    auto* row = static_cast<QHBoxLayout*>(pButtons->layout());
    // Radio buttons with the same parent exclude each other in Qt, so both are created under
    // pButtons and no button group is needed.
    rbDate = new QRadioButton(u(side.dateCaption), pButtons);
    rbInvoiceDate = new QRadioButton(QStringLiteral("开票日期 从"), pButtons);
    rbDate->setObjectName(QStringLiteral("rbDate"));
    rbInvoiceDate->setObjectName(QStringLiteral("rbInvoiceDate"));
    // The first range is the template's, whose check box this window does without.
    for (QWidget* w : std::initializer_list<QWidget*>{eBeginDate, lEndDate, eEndDate}) {
        // Qt hides a widget when its parent changes, hence the explicit show.
        w->setParent(pButtons);
        w->show();
    }
    // The invoice range starts out with the same days as the line range.
    eInvoiceDate1 = DayEdit(pButtons, eBeginDate->date());
    eInvoiceDate2 = DayEdit(pButtons, eEndDate->date());
    row->addWidget(rbDate);
    row->addWidget(eBeginDate);
    row->addWidget(lEndDate);
    row->addWidget(eEndDate);
    row->addWidget(rbInvoiceDate);
    row->addWidget(eInvoiceDate1);
    row->addWidget(new QLabel(QStringLiteral("到"), pButtons));
    row->addWidget(eInvoiceDate2);
    btnAddCondi = new QPushButton(QStringLiteral("增加条件"), pButtons);
    btnAddCondi->setObjectName(QStringLiteral("btnAddCondi"));
    row->addWidget(btnAddCondi);
    lStating = new QLabel(QStringLiteral("正在统计..."), pButtons);
    lStating->hide();
    row->addWidget(lStating);
    // The invoice date is the default. It is chosen before the date edits are connected below, so
    // no setup step can switch it.
    rbInvoiceDate->setChecked(true);
    cbDate->hide();
    // Changing a date selects the range it belongs to, so the user need not click the radio button
    // as well. Changing only the invoice dates leaves the line range unused, and the other way
    // round.
    for (QDateEdit* e : {eBeginDate, eEndDate}) connect(e, &QDateEdit::dateChanged, rbDate, [this] { rbDate->setChecked(true); });
    for (QDateEdit* e : {eInvoiceDate1, eInvoiceDate2})
        connect(e, &QDateEdit::dateChanged, rbInvoiceDate, [this] { rbInvoiceDate->setChecked(true); });
    cbDate->setChecked(false);

    const QString count = Spec().countField;
    dxDBGrid1->SetSumColumns({"PerOut_Num", "InVoice_Num", "InVoice_UnNum", "InVoice_BackNum"});
    ShowGroups(*dxDBGrid1, qPrintable(count), "记录数 0", {"PerOut_Num", "InVoice_Num", "InVoice_UnNum", "InVoice_BackNum"});
    // The index is -1 when a box has no selection; a condition needs both a field and a
    // comparison.
    connect(btnAddCondi, &QPushButton::clicked, this, [this] {
        if (eField->currentIndex() >= 0 && eCondition->currentIndex() >= 0) AddCondition();
    });
    ApplyColumnOptions();
}

// The constructor calls this once the grid is set up. Only the sales spec has a Co_Seller field.
void TInvoiceStat_F::ApplyColumnOptions() { dxDBGrid1->SetColVisible(QStringLiteral("Co_Seller"), SysPara.ViewSeller.on()); }

// Runs the refill and then the display; RunGatheredQuery leads here, so the base window's query
// action produces statistics. Returns false when the refill failed, after reporting the error, or
// when the grid could not be opened.
bool TInvoiceStat_F::RunStatistics() {
    // The parts are joined in order, texts and values alike, so that each value still meets its
    // placeholder. The result is used twice: to mark the listed rows in the refill and to filter
    // the display.
    SqlPart conditions;
    for (const SqlPart& p : SqlParts) {
        conditions.sql += p.sql;
        conditions.values += p.values;
    }
    const bool byLineDate = rbDate->isChecked();
    const QDate from = byLineDate ? eBeginDate->date() : eInvoiceDate1->date(), to = byLineDate ? eEndDate->date() : eInvoiceDate2->date();
    // The button stays disabled until the end, so a second run cannot be started from it
    // meanwhile.
    bAppend->setEnabled(false);
    lStating->show();
    UserPrompts().StepProgress(20);
    bool ok = true;
    try {
        // The save may run its function more than once. That does no harm here, since each run
        // starts by emptying the work table and the captured inputs do not change.
        RunSave([&](SqlTransaction& tx) { RefillInvoiceStatistics(tx, side_, DBVarObj->CurComUnitID, conditions, byLineDate, from, to); });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        ok = false;
    }
    // After a failed refill the grid is not reopened and the export and print items keep their
    // state.
    if (ok) {
        dxDBGrid1->SetBaseSql(DesignSql, DesignValues);
        // DesignSql ends in "where 1=1", so the conditions can be appended directly. Keys with
        // nothing delivered in range are stored by the refill but not shown, for example one whose
        // only line had its first invoice before the range.
        ok = dxDBGrid1->Open(DesignSql + conditions.sql + QStringLiteral(" and PerOut_Num>0 "), DesignValues + conditions.values);
        const bool rows = ok && dxDBGrid1->RecordCount() > 0;
        // A failed open counts as no rows, which disables export and printing.
        dxDBGrid1->N_EXCEL->setEnabled(rows);
        dxDBGrid1->NPrint->setEnabled(rows);
    }
    UserPrompts().HideProgress();
    bAppend->setEnabled(true);
    lStating->hide();
    return ok;
}

// --- 销售开票信息查询 and 采购开票信息查询

namespace {
// The grid shows the columns in this order; the condition line offers them in the field list's.
QueryWindowSpec saleInvoiceSpec() {
    // The select list and the grid order come from the one columns list, which names the same
    // columns as the fields below; a new column belongs in both. Material_ID, OutBase_No,
    // Out_UnitPrice and Order_ID must stay, because NInvoiceNumClick reads them from the focused
    // row.
    const QString goods = SysPara.GoodsTitle;
    const QStringList columns{"InVoice_Type", "OutBase_No", "Client_Name", "Co_Seller", "Material_ID", "Material_Name",
                              "Material_Pattern", "PerOut_Date", "PerOut_Num", "Out_UnitPrice", "CurOut_Amt", "InVoice_Num",
                              "Back_Amt", "InVoice_Date", "InvoiceState", "RowNo", "Sale_InVoiceNo", "InVoice_Man", "Back_AmtDates",
                              "Remark", "Client_ID", "Client_Property", "ClientType_Name", "Out_Name", "Order_ID"};
    return {.designSql = QStringLiteral(" select ") + columns.join(',') + QStringLiteral(" from V_aSaleInvoice where 1=1 "),
            .fields = {{"OutBase_No", "出库单号"},
                       {"Client_Name", "客户名称", QueryFieldKind::Code},
                       {"Co_Seller", SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle, QueryFieldKind::Text,
                        SysPara.ViewSeller.on()},
                       {"Material_ID", goods + QStringLiteral("号")},
                       {"Material_Name", goods + QStringLiteral("名称"), QueryFieldKind::Code},
                       {"Material_Pattern", "规格型号"},
                       {"PerOut_Date", "出库日期", QueryFieldKind::Date},
                       {"PerOut_Num", "出库数量", QueryFieldKind::Real},
                       {"Out_UnitPrice", "销售单价", QueryFieldKind::Real},
                       {"CurOut_Amt", "销售金额", QueryFieldKind::Real},
                       {"InVoice_Num", "开票数量", QueryFieldKind::Real},
                       {"Back_Amt", "回款金额", QueryFieldKind::Real},
                       {"InVoice_Date", "开票日期", QueryFieldKind::Date},
                       {"Sale_InVoiceNo", "发票号"},
                       {"InvoiceState", "开票状态"},
                       {"RowNo", "行号", QueryFieldKind::Number},
                       {"InVoice_Man", "开票人"},
                       {"Back_AmtDates", "回款日期"},
                       {"InVoice_Type", "开票类型"},
                       {"Remark", "备注"},
                       {"Client_ID", "客户编号"},
                       {"Client_Property", "客户属性"},
                       {"ClientType_Name", "客户类别", QueryFieldKind::Code},
                       {"Out_Name", "出库经手人"},
                       {"Order_ID", "出库序号", QueryFieldKind::Number}},
            .columns = columns,
            .keyField = QStringLiteral("OutBase_No"),
            .countField = QStringLiteral("OutBase_No"),
            .dateField = QStringLiteral("InVoice_Date"),
            .dateCaption = QStringLiteral("开票日期 从"),
            .endDayWhole = false,
            .unitCondition = true};
}

// Without a columns list, the fields are given in one order only. NInvoiceNumClick needs
// Material_ID, InWare_No, Unit_Price and List_No from the row. ComUnit_ID is declared as not
// visible.
QueryWindowSpec buyInvoiceSpec() {
    const QString goods = SysPara.GoodsTitle;
    return {.designSql = QStringLiteral(" select * from V_aBuyInvoice where 1=1 "),
            .fields = {{"InVoice_Type", "开票类型"},
                       {"InWare_No", "入库单号"},
                       {"InvoiceState", "开票状态"},
                       {"SupplierCom_Name", "供应商", QueryFieldKind::Code},
                       {"RowNo", "行号", QueryFieldKind::Number},
                       {"Material_ID", goods + QStringLiteral("号")},
                       {"Material_Name", goods + QStringLiteral("名称"), QueryFieldKind::Code},
                       {"Material_Pattern", "规格型号"},
                       {"InVoice_Num", "开票数量", QueryFieldKind::Real},
                       {"Back_Amt", "付款金额", QueryFieldKind::Real},
                       {"InVoice_Date", "开票日期", QueryFieldKind::Date},
                       {"Sale_InVoiceNo", "发票号"},
                       {"InVoice_Man", "开票人"},
                       {"Back_AmtDates", "付款日期"},
                       {"In_Date", "入库日期", QueryFieldKind::Date},
                       {"In_Num", "入库数量", QueryFieldKind::Real},
                       {"Unit_Price", "入库单价", QueryFieldKind::Real},
                       {"In_Amt", "入库金额", QueryFieldKind::Real},
                       {"In_Name", "入库经手人"},
                       {"Remark", "备注"},
                       {"List_No", "序号", QueryFieldKind::Number},
                       {"SupplierCom_ID", "供应商编号"},
                       {"ComUnit_ID", "单位编号", QueryFieldKind::Text, false}},
            .keyField = QStringLiteral("InWare_No"),
            .countField = QStringLiteral("InWare_No"),
            .dateField = QStringLiteral("InVoice_Date"),
            .dateCaption = QStringLiteral("开票日期 从"),
            .endDayWhole = false,
            .unitCondition = true};
}
}  // namespace

// The spec is held as a function and called for each new window, so its titles are read from
// SysPara then and not at program start. The entries are positional and must follow the order of
// InvoiceQuerySide.
const InvoiceQuerySide kSaleInvoiceQuery{"SaleInvoiceQry_F", "修改开票信息", "修改销售开票信息", "OpenSaleInvoiceStat", "Order_ID",
                                         "OutBase_No", "Out_UnitPrice", saleInvoiceSpec, "Client_Name", "记录数0", ShowSaleInvoice};
const InvoiceQuerySide kBuyInvoiceQuery{"BuyInvoiceQry_F", "修改采购开票信息", "修改采购开票信息", "OpenBuyInvoiceStat", "List_No",
                                        "InWare_No", "Unit_Price", buyInvoiceSpec, "Material_ID", "记录数 0", ShowBuyInvoice};

// A linked window hides the statistics button but can still open the register.
TInvoiceQry_F::TInvoiceQry_F(const InvoiceQuerySide& side, bool linked, QWidget* parent)
    : TQueryWindow(side.spec(), parent), side_(side) {
    setObjectName(u(side.objectName));
    dxDBGrid1->SetSumColumns({"InVoice_Num", "Back_Amt"});
    ShowGroups(*dxDBGrid1, side.groupCount, side.groupFormat, {"InVoice_Num", "Back_Amt"});
    btnStat = AddActionButton("btnStat", QStringLiteral("开票信息统计表"), true);
    btnStat->setVisible(!linked);
    NInvoiceNum = AddMenuItem("NInvoiceNum", u(side.menuCaption));
    NInvoiceNum->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12));
    // Adding the action to the window as well lets its shortcut work outside the menu.
    addAction(NInvoiceNum);
    AddMenuSeparator();
    connect(NInvoiceNum, &QAction::triggered, this, &TInvoiceQry_F::NInvoiceNumClick);
    // A double click reaches the method directly, not through the action, so it arrives even while
    // the action is disabled.
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TInvoiceQry_F::NInvoiceNumClick);
    connect(btnStat, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QLatin1String(side_.statOpener), this); });
    ApplyColumnOptions();
    UpdateActions();
}

// Also decided by address: anything but kSaleInvoiceQuery is treated as the purchase side, whose
// unit column stays hidden.
void TInvoiceQry_F::ApplyColumnOptions() {
    if (&side_ == &kSaleInvoiceQuery) dxDBGrid1->SetColVisible(QStringLiteral("Co_Seller"), SysPara.ViewSeller.on());
    else dxDBGrid1->SetColVisible(QStringLiteral("ComUnit_ID"), false);
}

// The open check comes first, so the record count is asked only of an open grid.
void TInvoiceQry_F::UpdateActions() { NInvoiceNum->setEnabled(dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0); }

// Opens the register for the focused row's document line and, if it saved, refreshes the grid and
// returns to that line.
void TInvoiceQry_F::NInvoiceNumClick() {
    // Stops double clicks on a closed or empty grid, which the disabled action does not hold back.
    if (!NInvoiceNum->isEnabled()) return;
    // The line key is read before the register opens, because it is needed again after the grid
    // has been reloaded.
    const QString key = u(side_.lineKey), line = FocusedText(key);
    // Cleared first so that the test after the register sees only changes made there, not a flag
    // left by an earlier window.
    DBVarObj->DataChanged = false;
    side_.show(u(side_.showCaption), FocusedText(QStringLiteral("Material_ID")), line, FocusedText(u(side_.document)),
               FocusedText(u(side_.price)), true);
    // Sets the function caption back to this window's title once the register has closed.
    UserPrompts().SetFunctionCaption(windowTitle());
    if (!DBVarObj->DataChanged) return;
    // Reopens with the current text and values, so the user's conditions survive the refresh.
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    UpdateActions();
    dxDBGrid1->LocateRow(key, line);
}

namespace {
// The initializer runs when the program loads, which makes the windows available by name without a
// call from elsewhere. Each factory creates a new window and passes one of the side constants by
// reference.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TSaleInvoiceStat_F"), [](const WindowRole&) -> QWidget* { return new TInvoiceStat_F(kSaleInvoiceStat); });
    RegisterWindow(QStringLiteral("TBuyInvoiceStat_F"), [](const WindowRole&) -> QWidget* { return new TInvoiceStat_F(kBuyInvoiceStat); });
    // A role that carries a condition marks the sales query as linked to a document, which hides
    // its statistics button.
    RegisterWindow(QStringLiteral("TSaleInvoiceQry_F"),
                   [](const WindowRole& role) -> QWidget* { return new TInvoiceQry_F(kSaleInvoiceQuery, !role.condition.isEmpty()); });
    RegisterWindow(QStringLiteral("TBuyInvoiceQry_F"), [](const WindowRole&) -> QWidget* { return new TInvoiceQry_F(kBuyInvoiceQuery); });
    return true;
}();
}  // namespace
