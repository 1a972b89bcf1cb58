// The stock-in's further menu tools: the price items, the purchase-invoice view, the Excel
// template and import of a bill, locating rows, the X3 restriction on inserting rows, and the
// 功能 menu's supply history, price labels, calculator and help.
#include "core/sql_exec.h"
#include "purchase/stock_in_window.h"

#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "common/excel_export.h"
#include "common/picker_services.h"
#include "common/line_invoices.h"
#include "platform/dialog_host.h"
#include "purchase/in_queries.h"
#include "purchase/purchase_roles.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

// Builds the remaining stock-in menus and handles their commands: goods prices, price history,
// printing, invoices and the Excel import. buildMenuTools creates the actions once, and a handler
// on the menu's opening refreshes captions and visibility from the current cell and ActionCode.
// Handlers that change a price write the current row and call CalcTotals. The import passes from
// file choice through confirmation and sheet reading to ImportStockInSheet, which looks up the
// goods before it clears the grid; nothing is saved there. The file chooser is called through this
// pointer, so another function can take its place.
QString (*TInMemo_F::AskImportFile)(QWidget*) = AskImportWorkbook;

namespace {
// The X3 right works as a restriction: an operator who has it may not insert rows. ADMIN is
// exempt, and for that account the right is not even looked up.
bool heldX3() { return CurOperator.OperatorID != QLatin1String("ADMIN") && DBVarObj->CheckPower(QStringLiteral("X3")); }
}  // namespace

// Runs from buildGridTools, after that has placed its own items. NLoc must already be in the menu,
// since it serves as the anchor for the submenu.
void TInMemo_F::buildMenuTools() {
    // The price items stand first; their captions carry the goods' prices when the menu opens.
    QAction* first = PopupMenu1->actions().value(0);
    NWork_Price = new QAction(QStringLiteral("折后进货价"), this);
    NCost_Price = new QAction(QStringLiteral("固定进货价"), this);
    N3 = new QAction(this);
    N3->setSeparator(true);
    PopupMenu1->insertActions(first, {NWork_Price, NCost_Price, N3});
    // The price is cut out of the caption that preparePriceItems wrote: "折后进货价：[95折] 12.5" gives
    // "12.5", the part after "] ". The fixed price is cut after the full-width colon in the same
    // way. A change to either caption's wording has to keep its separator, or the wrong text lands
    // in the price cell.
    connect(NWork_Price, &QAction::triggered, this, [this] { takeMenuPrice(NWork_Price->text().section(QStringLiteral("] "), 1)); });
    connect(NCost_Price, &QAction::triggered, this, [this] { takeMenuPrice(NCost_Price->text().section(QStringLiteral("："), 1)); });

    // 定位 gathers locating a goods item, the next occurrence of it and a row by its number.
    auto* position = new QMenu(QStringLiteral("定位"), PopupMenu1);
    NPosition = position->menuAction();
    // The submenu is inserted while NLoc is still in the menu to mark the place. With NLoc removed
    // first, Qt would find no such action and append the submenu at the end.
    PopupMenu1->insertMenu(NLoc, position);
    PopupMenu1->removeAction(NLoc);
    position->addAction(NLoc);
    NPosNext = position->addAction(QStringLiteral("继续定位下一个"), this, [this] { LocateNextRow(); });
    NGoTo = position->addAction(QStringLiteral("定位到固定行"), this, [this] { GoToRowNumber(); });

    NInvoiceNum = new QAction(QStringLiteral("浏览采购开票信息"), this);
    NExcelModel = new QAction(QStringLiteral("导出入库单 Excel 模板"), this);
    NExcelIn = new QAction(QStringLiteral("从 Excel 模板成批导入"), this);
    PopupMenu1->insertActions(NPosition, {NInvoiceNum, NExcelModel, NExcelIn});
    NInvoiceNum->setVisible(false);
    connect(NInvoiceNum, &QAction::triggered, this, &TInMemo_F::NInvoiceNumClick);
    connect(NExcelModel, &QAction::triggered, this, &TInMemo_F::NExcelModelClick);
    connect(NExcelIn, &QAction::triggered, this, &TInMemo_F::NExcelInClick);

    NSupHis = PopupMenu_Act->addAction(QStringLiteral("供货历史"), this,
                                       [this] { ShowSupplierHistory(eSupplier_Com->text(), eSupplierCom_Name->text()); });
    NPrnPriceLabel = PopupMenu_Act->addAction(QStringLiteral("打印价签"), this, &TInMemo_F::NPrnPriceLabelClick);
    NPrnPriceLabel->setVisible(CurOperator.P1);
    // The calculator is started by its registered command name, so this window needs no header of
    // it.
    NCacu = PopupMenu_Act->addAction(QStringLiteral("计算器"), this, [] { RunCommand<QWidget*()>(QStringLiteral("OpenCaculator")); });
    NHelp = PopupMenu_Act->addAction(QStringLiteral("帮助"), this, [this] { ShowHelp(HelpText()); });
    btnHisPrice = new QPushButton(QStringLiteral("历次进价&L"));
    btnHisPrice->setObjectName(QStringLiteral("btnHisPrice"));
    btnHisPrice->setToolTip(QStringLiteral("历次进货价"));
    AddGridTool(btnHisPrice, btnLoc);
    connect(btnHisPrice, &QPushButton::clicked, this, &TInMemo_F::btnHisPriceClick);

    // A second handler on the same signal as the one in buildGridTools. It is connected earlier
    // and therefore runs first.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this] {
        preparePriceItems();
        // Going on to the next occurrence needs a code from an earlier search; without one the
        // item is greyed.
        NPosNext->setEnabled(!LocateCode.isEmpty());
        // NLoc now sits inside the submenu, so the submenu has to follow its visibility or an
        // entry without its main item would remain.
        NPosition->setVisible(NLoc->isVisible());
        NInvoiceNum->setVisible(ActionCode == 'E' && SysPara.SaleInvoiceNum.on());
    });
}

void TInMemo_F::btnHisPriceClick() {
    const int r = StringGrid1->Row();
    // The row is cleared before the history opens, so that a choice left by an earlier picker is
    // not taken for a price picked here. It is cleared again after reading, so that this price
    // does not reach the next reader of CodeResult.
    CodeResult.ClearRow();
    ShowInPriceHistory(cell(iID, r).trimmed(), cell(iName, r), cell(iPattern, r));
    const QString price = CodeResult.Field(QStringLiteral("Unit_Price"));
    CodeResult.ClearRow();
    // The history may be viewed without P1, but a price chosen there is then not taken into the
    // row.
    if (price.isEmpty() || !CurOperator.P1) return;
    setCell(iUnitPrice, r, FormatAmt(price));
    CalcTotals();
}

// Composes the help from the window's present state: the insert and delete keys appear only while
// btnInsert is visible, and the closing advice depends on InBillKind, with text for 'Y' and 'I'
// and none for other kinds.
QString TInMemo_F::HelpText() const {
    const QString end = QStringLiteral("\r\n");
    QString text = QStringLiteral("录入新数据时，请先点击 新建 按钮！") + end + QStringLiteral("F1：              光标跳入找零计算") + end +
                   QStringLiteral("F2：              弹出代码选择框") + end + QStringLiteral("F5：              保存") + end;
    if (btnInsert->isVisible()) text += QStringLiteral("Alt + Insert：插入一行") + end + QStringLiteral("Alt + Delete：删除一行") + end;
    text += end + QStringLiteral("找零 ＝ 收款 － 实付金额") + end + QStringLiteral("应付款日期 ＝ 入库日期 ＋ 付款期限") + end;
    const QString goods = GoodsWord();
    if (DBVarObj->InBillKind == 'Y')
        text += QStringLiteral("换货时请先退货，然后再新建所需要的货物。") + end + QStringLiteral("退货时数量必须录入负数。");
    else if (DBVarObj->InBillKind == 'I')
        text += end + QStringLiteral("期初库存：指使用本软件前所有") + goods + QStringLiteral("的原始库存！") + end +
                QStringLiteral("注：已有的期初库存可通过点击[查询/修改]按钮来查看和修改！") + end + QStringLiteral("提示：所有") + goods +
                QStringLiteral("的期初库存只需设置一次，以后的库存通过入库来增加！");
    return text;
}

// The two prices are offered when the current cell is in the unit price column of a row with goods
// and one of the two discount settings is on. The goods card is queried after these tests have
// passed, so opening the menu elsewhere costs no statement.
void TInMemo_F::preparePriceItems() {
    const int r = StringGrid1->Row();
    const QString code = cell(iID, r).trimmed();
    bool shown = (SysPara.ViewInAgio.on() || SysPara.InIsJobAgio.on()) && StringGrid1->Col() == col(iUnitPrice) && !code.isEmpty();
    if (shown) {
        // value(0) gives an empty list when the goods have no card, and the items are then hidden
        // instead of showing blank prices.
        const QVariantList row = SqlRows(MainDatabase(), QStringLiteral("select In_Agio,Work_Price,Cost_Price from aMaterial where Material_ID=?"), {code}, 1).value(0);
        shown = !row.isEmpty();
        if (shown) {
            NWork_Price->setText(QStringLiteral("折后进货价：[") + row.value(0).toString().trimmed() + QStringLiteral("折] ") +
                                 row.value(1).toString().trimmed());
            NCost_Price->setText(QStringLiteral("固定进货价：") + row.value(2).toString().trimmed());
        }
    }
    // The separator is switched together with the prices, so that no stray line stays at the top
    // of the menu.
    for (QAction* a : {NWork_Price, NCost_Price, N3}) a->setVisible(shown);
}

void TInMemo_F::takeMenuPrice(const QString& price) {
    setCell(iUnitPrice, StringGrid1->Row(), price.trimmed());
    CalcTotals();
}

// Checks the restriction before the shared document window does the insertion; InsertRowAfter
// repeats it, since either route adds a row.
void TInMemo_F::InsertRowBefore() {
    if (heldX3()) return ShowInfo(QStringLiteral("禁止修改出库数量时不能插入行"));
    TPurchaseDocWindow::InsertRowBefore();
}

void TInMemo_F::InsertRowAfter() {
    if (heldX3()) return ShowInfo(QStringLiteral("禁止修改出库数量时不能插入行"));
    TPurchaseDocWindow::InsertRowAfter();
}

// A new bill already shows its next number in eInWare_No before it is saved, so while ActionCode
// is 'A' the number of the last save is used instead. Otherwise the number in the header is the
// bill's own.
QString TInMemo_F::printNumber() const { return ActionCode == 'A' ? SavedNo : eInWare_No->text().trimmed(); }

void TInMemo_F::PrintDocument(char mode) {
    const QString no = printNumber();
    if (!no.isEmpty()) PrintInBill(QStringLiteral("入库单"), QStringLiteral(" select * from V_aAuditor where 1=1 "), no, mode);
}

void TInMemo_F::NPrnPriceLabelClick() {
    const QString no = printNumber(), unit = DBVarObj->CurComUnitID;
    // Labels are printed from stored rows, not from the grid, so the bill must have rows in the
    // database first.
    if (StrToIntSafe(SqlValue(QStringLiteral("select count(*) from aAuditor where InWare_No=? and ComUnit_ID=?"), {no, unit})) == 0)
        return ShowInfo(QStringLiteral("请保存后再打印价签"));
    // This statement names the bill and the unit itself, whereas PrintDocument hands the number
    // over separately. Both values are quoted because they become part of the text.
    PrintInBill(QStringLiteral("价签"),
                QStringLiteral("select * from V_aAuditor where InWare_No=") + QuotedStr(no) + QStringLiteral(" and ComUnit_ID=") +
                    QuotedStr(unit) + QStringLiteral(" order by Material_ID "),
                QString());
}

void TInMemo_F::NInvoiceNumClick() {
    if (ActionCode != 'E') return;
    const int r = StringGrid1->Row();
    RunCommand<ShowLineInvoices>(
        QStringLiteral("ShowBuyInvoice"), QStringLiteral("浏览采购开票信息"), cell(iID, r).trimmed(), cell(iList_No, r).trimmed(),
        printNumber(), cell(iUnitPrice, r).trimmed(), false);
}

void TInMemo_F::NExcelModelClick() {
    const QString goods = SysPara.GoodsTitle;
    if (AskYesNo(QStringLiteral("确实要导出入库单的Excel模板吗？\r\n如果您有Excel格式的入库单数据，\r\n可将其按单据复制到本系统导出的模板文件中，\r\n"
                                       "然后再导入到本系统中，省去大量录入\r\n注：一次只能处理一张入库单，多张入库单请分多次导入\r\n") +
                 goods + QStringLiteral("编码必须是在字典库中已存在的，否则无法导入！")) != IDYES)
        return;
    SysPara.SelfDef = QStringLiteral("Y");
    ExportStockInTemplate(QStringLiteral("入库单模板"));
}

// Cancelling the file choice, answering No or failing to read the sheet ends here with the grid
// untouched.
void TInMemo_F::NExcelInClick() {
    const QString file = AskImportFile(this);
    if (file.isEmpty()) return;
    const QString goods = SysPara.GoodsTitle;
    if (AskYesNo(QStringLiteral("确实要导入吗？一次最多只能导入3000行\r\n注：一次只能导入一张单据，且") + goods + QStringLiteral("编码必须是在") + goods +
                 QStringLiteral("字典库中已存在的") + goods + QStringLiteral("\r\n标题的顺序为：") + goods +
                 QStringLiteral("编码、数量、单价")) != IDYES)
        return;
    QList<QStringList> sheet;
    // Three columns are read, in the order code, quantity, unit price; ImportStockInSheet relies
    // on these positions.
    if (!ReadImportSheet(file, kImportRows, 3, sheet)) return;
    SysPara.SelfDef = QStringLiteral("Y");
    // Row 0 is the caption row: the Bar_No column is renamed and given a width because it will
    // hold the imported codes.
    setCell(iBar_No, 0, QStringLiteral("自设编号"));
    StringGrid1->SetColWidths(col(iBar_No), 80);
    ImportStockInSheet(sheet);
}

// Fills the grid from the sheet and returns the number of data rows, or 0 when the lookup fails or
// a code is unknown. Row 0 of the sheet is taken as its caption, and sheet row r becomes grid row
// r.
int TInMemo_F::ImportStockInSheet(const QList<QStringList>& sheet) {
    // value() returns an empty result outside the list, so looking past the last row or cell of a
    // short sheet reads as blank. The five-row look-ahead below depends on that.
    const auto code = [&](int sheetRow) { return sheet.value(sheetRow).value(0).trimmed(); };
    // The data ends where five code cells in a row are empty, and after the limit.
    int last = 0;
    // With codes in rows 1 to 3 and 6, the windows starting at 4 and 5 still meet row 6, so last
    // grows to 6. The window from 7 to 11 is blank and ends the search. Gaps of up to four rows
    // therefore stay inside the data.
    for (int p = 1; p <= kImportRows; ++p) {
        bool end = true;
        for (int k = p; k < p + 5 && end; ++k) end = code(k).isEmpty();
        if (end) break;
        last = p;
    }
    // The goods of every code in one statement a few hundred codes at a time, not one a row.
    QHash<QString, QVariantList> goods;
    QStringList codes;
    for (int p = 1; p <= last; ++p)
        if (!codes.contains(code(p))) codes << code(p);
    try {
        // 1200 distinct codes make three statements, of 500, 500 and 200 codes.
        for (qsizetype i = 0; i < codes.size(); i += 500) {
            const QStringList part = codes.mid(i, 500);
            QVariantList values(part.cbegin(), part.cend());
            // Gives as many question marks as there are values, for instance "?,?,?" for three
            // codes. The last part may be shorter than 500, so this is built anew for each.
            const QString marks = QStringList(QList<QString>(part.size(), QStringLiteral("?"))).join(',');
            // When several goods share a code, the first row returned is kept. mid(1) drops the
            // code, so First_Price stands at index 0 of the stored list and the unit name at 1.
            for (const QVariantList& row :
                 SqlRows(MainDatabase(),
                         QStringLiteral("select SelfDef_No,First_Price,MaterialUnit_Name,Material_Pattern,Color_Name,Create_Addr,"
                                        "Material_Name,Material_ID,Authorize_No from V_aMaterial where SelfDef_No in (") +
                             marks + ')',
                         values))
                if (!goods.contains(row.value(0).toString().trimmed())) goods.insert(row.value(0).toString().trimmed(), row.mid(1));
        }
    } catch (const SqlError& e) {
        // The grid has not been cleared yet, so a failed lookup leaves the operator's rows in
        // place.
        ReportSqlError(e.sql, e.message);
        return 0;
    }
    ClearGrid(StringGrid1);
    // Room for the caption row, the data and one blank row after them: 10 data rows need at least
    // 12. A larger grid is not shrunk.
    StringGrid1->SetRowCount(std::max(StringGrid1->RowCount(), last + 2));
    // Repainting is held back while thousands of cells change and is switched on again after the
    // loop, so no return may be added in between.
    StringGrid1->setUpdatesEnabled(false);
    QStringList missing;
    for (int r = 1; r <= last; ++r) {
        const QStringList& values = sheet.value(r);
        // The texts stay as they were typed in the workbook.
        setCell(iBar_No, r, code(r));
        setCell(iNum, r, values.value(1));
        setCell(iUnitPrice, r, values.value(2));
        const auto found = goods.constFind(code(r));
        if (found == goods.cend()) {
            // All unknown codes are gathered before anything is reported, so the operator can add
            // them to the dictionary in one go.
            missing << code(r) + ';';
            continue;
        }
        const QVariantList& g = *found;
        setCell(iFirst_Price, r, FormatAmt(g.value(0)));
        // Index 0 was First_Price. From 1 on the roles must stand in the order of the select's
        // columns, from MaterialUnit_Name to Authorize_No; a column added in the middle of one
        // list would shift the cells after it.
        int i = 1;
        for (GridRole role : {iUnit, iPattern, iColor, iCreate_Addr, iName, iID, iAuthorize_No}) setCell(role, r, g.value(i++).toString().trimmed());
        // The lookup uses the goods ID that the loop above has just written, so it cannot move
        // ahead of it.
        if (Visible(iLowest_BuyPrice)) setCell(iLowest_BuyPrice, r, LowestBuyPrice(cell(iID, r)));
        FillPresetPrices(r);
        setCell(iTax_Rate, r, eTax_Rate->currentText());
        // A blank quantity becomes -1 on a return and 1 otherwise. The return is tested first,
        // because once 1 is filled in the cell is no longer blank.
        if (isReturn() && cell(iNum, r).trimmed().isEmpty()) setCell(iNum, r, QStringLiteral("-1"));
        if (cell(iNum, r).trimmed().isEmpty()) setCell(iNum, r, QStringLiteral("1"));
        // Hidden columns are skipped, so a quality the operator cannot see is not recorded for
        // him.
        for (GridRole role : {iFace_Quali, iChk_Conclu})
            if (Visible(role)) setCell(role, r, QStringLiteral("合格"));
        // A row without a warehouse takes the header's, ID and name together.
        if (Visible(iStorePos_Name) && cell(iStorePos_ID, r).trimmed().isEmpty()) {
            setCell(iStorePos_ID, r, eStorePos_ID->text());
            setCell(iStorePos_Name, r, eStorePos_Name->text());
        }
        if (r % 200 == 0) SetProgress(int(r * 100.0 / kImportRows));
    }
    StringGrid1->setUpdatesEnabled(true);
    HideProgress();
    if (!cell(iID, 1).trimmed().isEmpty()) CalcTotals();
    if (eAmtMode_ID->text().trimmed() == QLatin1String("5")) eReal_Amt->clear();
    // One unknown code cancels the whole import: the rows already filled are cleared and the
    // result is 0, so that a partly imported bill cannot be saved as if it were complete.
    if (!missing.isEmpty()) {
        const QString goodsWord = SysPara.GoodsTitle;
        ShowError(QStringLiteral("导入失败！因为如下自设编号：\r\n") + missing.join(QString()) + QStringLiteral("，在") + goodsWord +
                  QStringLiteral("字典中不存在，请先在字典中建立这些自设编号的") + goodsWord +
                  QStringLiteral("，然后重新导入！"));
        ClearGrid(StringGrid1);
        last = 0;
    }
    NumberRows(StringGrid1);
    btnOK->setEnabled(true);
    return last;
}
