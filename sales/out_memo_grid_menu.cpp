// The sales grid's menu and the form's smaller commands: the menu's rules when it opens, the
// service-item picker, the information commands, going to a row, finding the next row of a
// code, the import of a stock-in bill's rows, the salesperson's report and the help text.
#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/message_dialogs.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "sales/out_memo_roles.h"
#include "common/line_invoices.h"
#include "sales/out_memo_window.h"
#include "sales/sale_amounts.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>

// Fills two menus: the row commands go into PopupMenu1, the commands for the bill as a whole into
// PopupMenu_Act. NLoc, btnLoc and eCo_Seller have to exist already, because entries are placed
// beside them or connected to them here.
void TOutMemo_F::buildGridMenu() {
    const auto item = [this](const QString& text, void (TOutMemo_F::*slot)()) {
        QAction* a = new QAction(text, this);
        connect(a, &QAction::triggered, this, slot);
        // Inserting before NLoc keeps the order of the calls below: each new entry lands under the
        // previous one and above NLoc.
        PopupMenu1->insertAction(NLoc, a);
        return a;
    };
    NSelFW = item(QStringLiteral("选择服务项目"), &TOutMemo_F::NSelFWClick);
    NSplitNum = item(QStringLiteral("拆零数量转换"), &TOutMemo_F::NSplitNumClick);
    NSplitPrice = item(QStringLiteral("拆零售价..."), &TOutMemo_F::NSplitPriceClick);
    NHoldNum = item(QStringLiteral("预留数量"), &TOutMemo_F::NHoldNumClick);
    NSupplyPrice = item(QStringLiteral("供货价..."), &TOutMemo_F::N4Click);
    NGoTo = item(QStringLiteral("定位到固定行"), &TOutMemo_F::NGoToClick);
    NPosNext = item(QStringLiteral("继续定位下一个"), &TOutMemo_F::NPosNextClick);
    // Qt draws the text after a tab in the menu's shortcut column but registers no key for it, so
    // changing this text does not change the key.
    NPosNext->setText(NPosNext->text() + QStringLiteral("\tCtrl+D"));   // the window's hot key
    NScoreMutiPara = item(QStringLiteral("积分×系数"), &TOutMemo_F::NScoreMutiParaClick);
    NDoseNum = item(QStringLiteral("数量×剂量(副数)"), &TOutMemo_F::NDoseNumClick);
    NInvoiceNum = item(QStringLiteral("浏览销售开票信息"), &TOutMemo_F::NInvoiceNumClick);
    // Decided once, while the menu is built; the entries handled in PopupMenu1Popup are decided
    // again at each opening.
    NHoldNum->setVisible(SysPara.ViewHold.on());

    NLoadFromIn = PopupMenu_Act->addAction(QStringLiteral("从入库单导入"), this, &TOutMemo_F::NLoadFromInClick);
    NSaleMemo = PopupMenu_Act->addAction(QStringLiteral("业务员销售明细"), this, &TOutMemo_F::NSaleMemoClick);
    NSaleMemo->setEnabled(false);   // until there is a salesperson
    NQryToStore = PopupMenu_Act->addAction(QStringLiteral("调拨入库单查询"), this, &TOutMemo_F::NQryToStoreClick);
    NQryToStore->setVisible(OutKind == 'K');
    PopupMenu_Act->addAction(QStringLiteral("计算器"), this, [] { RunCommand<QWidget*()>(QStringLiteral("OpenCaculator")); });
    // The help text is put together at the click, because HelpText looks at which fields and
    // columns are showing at that moment.
    PopupMenu_Act->addAction(QStringLiteral("帮助"), this, [this] { ShowHelp(HelpText()); });
    // textChanged also fires when code sets the text, so a salesperson brought in by a picked
    // client enables the report just as a typed one does. A name of blanks counts as none.
    connect(eCo_Seller, &QLineEdit::textChanged, this, [this](const QString& t) { NSaleMemo->setEnabled(!t.trimmed().isEmpty()); });

    btnHisPrice = new QPushButton(QStringLiteral("历次售价"));
    btnHisPrice->setToolTip(QStringLiteral("当前客户购买当前行商品的历次售价"));
    AddGridTool(btnHisPrice, btnLoc);
    connect(btnHisPrice, &QPushButton::clicked, this, &TOutMemo_F::btnHisPriceClick);
    // 定位行 remembers its code for 继续定位下一个.
    connect(btnLoc, &QPushButton::clicked, this, [this] {
        // An empty code leaves the former LocateCode in place, so NPosNextClick can still go on
        // with the previous goods. Qt runs slots in the order they were connected, so a handler
        // that fills CodeResult for this click has to be connected before this one.
        if (const QString id = CodeResult.Field(QStringLiteral("Material_ID")); !id.isEmpty()) LocateCode = id;
    });
    // aboutToShow comes before the menu is drawn, so what the handler hides or disables already
    // holds for this opening.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TOutMemo_F::PopupMenu1Popup);
}

// Runs at each opening, for the row the cursor is on. Settings, bill kind and visible columns
// mostly decide what is shown; the contents of the row decide what is enabled.
void TOutMemo_F::PopupMenu1Popup() {
    const int r = StringGrid1->Row();
    const bool goods = !cell(iID, r).trimmed().isEmpty();
    NSelFW->setVisible(!SysPara.HideFWItem.on());
    NSplitNum->setVisible(SysPara.BreakToTiny.on() && OutKind != 'Y');
    // Copies the state just given to NSplitNum, so it has to stay below that line; the two split
    // commands appear and vanish together.
    NSplitPrice->setVisible(NSplitNum->isVisible());
    NSplitNum->setEnabled(goods);
    NSplitPrice->setEnabled(goods);
    // Hidden once, 清零 stays hidden; held stock that may not go out keeps it from all but ADMIN.
    if (NZero->isVisible()) NZero->setVisible(ActionCode == 'E');
    if (SysPara.ViewHold.on() && !SysPara.PermitOut.on() && CurOperator.OperatorID != kAdminID) NZero->setVisible(false);
    NSelByType->setVisible(btnInsert->isVisible() && SysPara.OutArith != QLatin1String("B"));
    // While ActionCode is 'E', a row that already carries an order id cannot be chosen again by
    // type; a row without one still can. With other action codes the entry stays enabled.
    NSelByType->setEnabled(ActionCode != 'E' || cell(iOrder_ID, r).trimmed().isEmpty());
    NScoreMutiPara->setVisible(Visible(iScore));
    // The points are worked out from the quantity, so a row without one has nothing to multiply.
    NScoreMutiPara->setEnabled(!cell(iNum, r).trimmed().isEmpty());
}

// A factor typed in a small box, asked again until it is a number; false when cancelled.
bool TOutMemo_F::askFactor(const QString& prompt, const QString& caption, QString& last, double& factor) {
    // Each turn opens a new box filled with the last text. The loop ends on a number that passes
    // the check, which goes to factor, or on a cancel, which leaves factor as the caller set it.
    for (;;) {
        TmyInputQuery_F box(prompt, last, 'A', 20, this);
        box.setWindowTitle(caption);
        box.exec();
        if (box.Result() != 1) return false;
        // Stored before the checks, so a rejected entry comes back in the next box to be
        // corrected. The caller keeps the text in a field, which makes it the proposal for the
        // next call too.
        last = box.eInput->text();
        const QString typed = last.trimmed();
        if (typed.isEmpty()) {   // the prompt again, as an example of what it wants
            ShowInfo(prompt + QStringLiteral("！"));
            continue;
        }
        try {
            // CheckNumLimit reports a bad entry by throwing InputError, so the conversion below is
            // reached only with text that has passed.
            CheckNumLimit(typed);
        } catch (const InputError&) {
            ShowError(QStringLiteral("输入错误，请输入正确的数字！"));
            continue;
        }
        factor = StrToFloatSafe(typed);
        return true;
    }
}

// Works on the current row alone. The points are computed afresh from price, discount and
// quantity, not from the points already in the cell, so a second run with another factor replaces
// the first result instead of adding to it.
void TOutMemo_F::NScoreMutiParaClick() {
    const int r = StringGrid1->Row();
    double factor = 0;
    if (!askFactor(QStringLiteral("请输入积分系数(如：1.5)"), QStringLiteral("积分金额"), LastScoreFactor, factor)) return;
    // The factor stands in for the point rates: neither the system's nor the goods' apply.
    const auto num = [&](GridRole role) { return StrToFloatSafe(QString(cell(role, r)).remove(',')); };
    // With a factor of 1.5 and a SalePointsAmount of 200 for the row, the points cell receives
    // 300.
    setCell(iScore, r, FormatAmt(factor * SalePointsAmount(num(iUnitPrice), num(iAgio), num(iNum))));
    CalcTotals(true);
}

// 数量×剂量(副数): a Chinese prescription's quantities are per dose; every row is multiplied
// by the doses, its points following.
void TOutMemo_F::NDoseNumClick() {
    // Unlike the points factor, this multiplies the cells in place, so each further run multiplies
    // the result again: 10 with 5 doses becomes 50, and a second run with 5 makes it 250.
    double doses = 0;
    if (!askFactor(QStringLiteral("请输入副数(如：5)"), QStringLiteral("剂量(副数)"), LastDoses, doses)) return;
    // Row 0 holds the column titles, so the data starts at 1; LastDataRow is itself included.
    for (int r = 1; r <= LastDataRow(); ++r) {
        const QString qty = cell(iNum, r).trimmed();
        // A row without a quantity is passed over, so it stays blank rather than receiving a zero.
        if (qty.isEmpty()) continue;
        // The commas go before the conversion, so a cell showing 1,200 counts as 1200.
        // QString(qty) makes a copy, since remove changes the string it is called on.
        setCell(iNum, r, FormatAmt(doses * StrToFloatSafe(QString(qty).remove(','))));
        if (Visible(iScore)) CalcRowPoints(r);
    }
    // Called once after the loop, when all quantities and points are in their final state.
    CalcTotals(true);
}

// The invoice register of a saved row, to look at.
void TOutMemo_F::NInvoiceNumClick() {
    if (ActionCode != 'E') return;
    const int r = StringGrid1->Row();
    RunCommand<ShowLineInvoices>(QStringLiteral("ShowSaleInvoice"), QStringLiteral("浏览销售开票信息"), cell(iID, r).trimmed(),
                                 cell(iOrder_ID, r).trimmed(), eOutBase_No->text().trimmed(), cell(iOutPrice, r).trimmed(), false);
}

// Tells whether the cursor is in a column that says which goods the row holds. col turns a role
// into its column number, so the test does not depend on how the columns are arranged.
bool TOutMemo_F::identityColumn() const {
    const int c = StringGrid1->Col();
    for (GridRole role : {iID, iName, iUnit, iPattern, iColor, iCreate_Addr})
        if (c == col(role)) return true;
    return false;
}

// The single blank matters: it makes the filter non-empty, so PickServiceItem skips its column
// test and opens the picker from any column, with no search text.
void TOutMemo_F::NSelFWClick() { PickServiceItem(QStringLiteral(" "), 0); }

// An empty filter means the call comes from a grid cell, and then the cursor must be in an
// identity column. With mode -1 the cell's text is also handed to the picker: the name when
// SysModel is 1, the code otherwise.
void TOutMemo_F::PickServiceItem(const QString& filter, int mode) {
    ensureOwnKind();
    if (filter.isEmpty() && !identityColumn()) return;
    const int r = StringGrid1->Row();
    const QString text = filter.isEmpty() && mode == -1 ? (SysPara.SysModel == 1 ? cell(iName, r) : cell(iID, r)) : QString();
    // FillServiceRow reads whatever CodeResult holds. Without this clearing, a cancelled pick
    // would fill the row from an earlier one.
    CodeResult.ClearRow();
    PickMaterial(text, filter, 'F');
    FillServiceRow();
}

// A service is given from the unit's service warehouse, made the first time it is needed.
void TOutMemo_F::FillServiceRow() {
    // No goods code means nothing was picked; the row stays as it is and no warehouse is created.
    const QString goods = CodeResult.Field(QStringLiteral("Material_ID")).trimmed();
    if (goods.isEmpty()) return;
    const int r = StringGrid1->Row();
    setCell(iID, r, goods);
    setCell(iName, r, CodeResult.Field(QStringLiteral("Material_Name")).trimmed());
    setCell(iNum, r, QStringLiteral("1"));
    // The price goes in before ApplyRowDiscount, and the points and totals are computed at the
    // end, when price, discount and quantity are all in the row.
    setCell(iUnitPrice, r, CodeResult.Field(QStringLiteral("Retail_Price")));
    ApplyRowDiscount(r);
    const QString unit = DBVarObj->CurComUnitID;
    // Shared by the count and by both reads, so all three speak of the same warehouse. It is found
    // by its literal name within the unit: if that warehouse is renamed, the count becomes 0 and a
    // new one is inserted.
    const QString named = QStringLiteral(" from aStorePos where ComUnit_ID=? and StorePos_Name='服务仓库'");
    if (SqlValue(QStringLiteral("select count(*)") + named, {unit}) == QLatin1String("0"))
        ExecBound(QStringLiteral("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name,StorePos_Abbr) values(?,-1,'服务仓库','FWCK')"),
                         {unit});
    // The id is read back rather than taken to be the -1 inserted above, so a warehouse of this
    // name that already exists under another id is used as it is.
    setCell(iStorePos_ID, r, SqlValue(QStringLiteral("select StorePos_ID") + named, {unit}));
    setCell(iStorePos_Name, r, SqlValue(QStringLiteral("select StorePos_Name") + named, {unit}));
    focusCell(col(iNum), r);
    CalcRowPoints(r);
    CalcTotals(true);
    for (QPushButton* b : {btnOK, btnAgio, btnSetTax}) b->setEnabled(true);
    ShowGoodsRemark(goods);
}

void TOutMemo_F::NHoldNumClick() {
    const int r = StringGrid1->Row();
    ShowHoldNum(cell(iID, r), cell(iName, r) + cell(iPattern, r));
}

void TOutMemo_F::btnHisPriceClick() {
    const int r = StringGrid1->Row();
    const auto chosen = ChooseSalePriceFromHistory(eClient_ID2->text().trimmed(), cell(iID, r).trimmed(), cell(iName, r), cell(iPattern, r));
    // The permission is tested after the list has been shown: an operator without P2 can look at
    // the earlier prices, but the choice does not reach the row.
    if (!chosen || !CurOperator.P2) return;
    // List price, discount and final price are taken from the same earlier sale, so they agree
    // with each other and the final price is not worked out again here.
    setCell(iUnitPrice, r, chosen->retailPrice);
    setCell(iAgio, r, chosen->agio);
    setCell(iOutPrice, r, chosen->unitPrice);
    CalcTotals(true);
}

// 供货价: what the row's batch came in at, with a tenth on top.
void TOutMemo_F::N4Click() {
    const int r = StringGrid1->Row();
    const QString goods = cell(iID, r).trimmed(), word = GoodsWord();
    if (goods.isEmpty()) {
        ShowWarning(QStringLiteral("当前行无") + word + QStringLiteral("，无法显示供货价"));
        return;
    }
    QList<QVariantList> prices;
    try {
        // One batch may have come in at several prices. distinct lists each price once however
        // many rows carry it, and rows with a price of zero are left out.
        prices = SqlRows(MainDatabase(), QStringLiteral("select distinct Unit_Price from aAuditor where Material_ID=? and Unit_Price>0 and Batch_No=? and ComUnit_ID=?"),
                         {goods, cell(iBatch_No, r), DBVarObj->CurComUnitID});
    } catch (const SqlError& e) {
        ShowError(e.message);
        return;
    }
    if (prices.isEmpty()) {
        ShowWarning(QStringLiteral("当前") + word + QStringLiteral("无供货价可显示"));
        return;
    }
    QString text = QStringLiteral("当前") + word + QStringLiteral("的供货价为：");
    // An incoming price of 20 is shown as 22. Several prices follow one another in the same
    // message, separated by semicolons.
    for (const QVariantList& p : prices) text += FormatAmt(p.value(0).toDouble() * 1.1) + QStringLiteral(";  ");
    ShowInfo(text);
}

void TOutMemo_F::NGoToClick() {
    QString text;
    if (InputBox(QStringLiteral("请输入行号："), text, 'T', 10) != 1 || text.trimmed().isEmpty()) return;
    bool ok = false;
    // toInt also accepts 0 and negative numbers. They pass this check and the maximum check, and
    // the last line of the method then ignores them without a message.
    const int row = text.trimmed().toInt(&ok);
    if (!ok) {
        ShowError(QStringLiteral("行号输入错误，只能是数字"));
        return;
    }
    // RowCount includes the title row, so a grid of 21 rows has 20 as its highest row number. The
    // limit is the size of the grid, not the last filled row.
    const int last = StringGrid1->RowCount() - 1;
    if (row > last) {
        ShowWarning(QStringLiteral("超过了最大行号") + QString::number(last));
        return;
    }
    if (row >= 1) focusCell(StringGrid1->Col(), row);
}

void TOutMemo_F::NPosNextClick() {
    if (!LocateCode.isEmpty()) LocateNextInGrid(LocateCode, StringGrid1, col(iID));
}

void TOutMemo_F::NSaleMemoClick() {
    const QString seller = eCo_Seller->text().trimmed();
    if (seller.isEmpty()) {
        ShowWarning(QStringLiteral("请选择") + SysPara.SellerTitle + QStringLiteral("！"));
        eCo_Seller->setFocus();
        return;
    }
    using Report = void(const QString&, const QString&, const QDate&, const QString&, const QString&, bool);
    // The command is looked up by name together with the function type Report, so the parameter
    // list above has to match the one it was registered with. When none is found, the user gets a
    // message instead of a call through a null function.
    const auto report = FindCommand<Report>(QStringLiteral("SellerSalesReport"));
    if (!report) return ShowNotProvided(QStringLiteral("业务员销售明细"));
    // The report's date is the login date, or today's date when no valid login date is set.
    report(QString(), CurOperator.OperatorName, MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate(), QString(), seller, true);
}

void TOutMemo_F::NQryToStoreClick() {
    // The bill kind travels through the shared DBVarObj and not as an argument, so it has to be
    // set before the query is opened.
    DBVarObj->InBillKind = '3';
    OpenQryBillIn(this);
}

// 从入库单导入: the grid becomes the bill's rows, each priced and placed as a typed row.
void TOutMemo_F::NLoadFromInClick() {
    ensureOwnKind();
    // The condition starts with "and" because the picker adds it to a query of its own. Bill types
    // 2, 7 and 8 and the bills of other units are kept out of the choice.
    QString filter = QStringLiteral(" and iBillType_ID<>2 and iBillType_ID<>7 and iBillType_ID<>8 and ComUnit_ID=") +
                     QuotedStr(DBVarObj->CurComUnitID) + ' ';
    // A warehouse chosen in the header narrows the list to its own bills; with none chosen, the
    // bills of all the unit's warehouses are offered.
    if (!eStorePos_ID->text().trimmed().isEmpty()) filter += QStringLiteral(" and StorePos_ID=") + QuotedStr(eStorePos_ID->text().trimmed()) + ' ';
    CodeResult.ClearRow();
    PickInWareBill(QString(), filter);
    const QString bill = CodeResult.Field(QStringLiteral("InWare_No")).trimmed();
    if (bill.isEmpty()) return;
    QList<QVariantList> rows;
    try {
        // The numbers in v[...] below follow this column order, from 0 for Material_ID to 14 for
        // Job_Price, so a new column belongs at the end. The left join keeps rows whose goods are
        // not in aMaterial, with empty prices, and List_No keeps the order of the bill.
        rows = SqlRows(MainDatabase(),
                       QStringLiteral("select a.Material_ID,a.Material_Name,a.MaterialUnit_Name,a.Material_Pattern,a.Color_Name,a.Create_Addr,"
                                      "a.In_Num,a.Batch_No,a.Create_Date,m.Lowest_Amt,m.Retail_Price,m.Cost_Price,m.Bar_No,m.SelfDef_No,"
                                      "m.Job_Price from V_aAuditor a left join aMaterial m on m.Material_ID=a.Material_ID "
                                      "where a.ComUnit_ID=? and a.InWare_No=? order by a.List_No"),
                       {DBVarObj->CurComUnitID, bill});
    } catch (const SqlError& e) {
        ShowError(e.message);
        return;
    }
    // The old rows are cleared only here, after the pick and the query have both succeeded; a
    // cancel or a database error leaves the grid as it was.
    ClearGrid(StringGrid1);
    // One more than the number of rows, for the titles: 30 bill rows need a grid of 31. The grid
    // is enlarged when needed and not made smaller.
    if (rows.size() + 1 > StringGrid1->RowCount()) StringGrid1->SetRowCount(rows.size() + 1);
    int r = 0;
    for (const QVariantList& v : rows) {
        ++r;
        const QString goods = v[0].toString().trimmed();
        const QStringList texts{v[1].toString(), v[2].toString(), v[3].toString(), v[4].toString(), v[5].toString()};
        setCell(iID, r, goods);
        for (auto [role, i] : {std::pair{iName, 0}, {iUnit, 1}, {iPattern, 2}, {iColor, 3}, {iCreate_Addr, 4}})
            setCell(role, r, texts[i].trimmed());
        setCell(iNum, r, FormatQty(v[6]));
        setCell(iBatch_No, r, v[7].toString().trimmed());
        setCell(iCreate_Date, r, v[8].toDate().toString(QStringLiteral("yyyy-MM-dd")));
        setCell(iAgio, r, QStringLiteral("1.0"));
        setCell(iLowest_Amt, r, FormatAmt(v[9]));
        setCell(iRefPrice, r, FormatAmt(v[10]));
        setCell(iCost_Price, r, FormatAmt(v[11]));
        // With SelfNoOnScan on, the bar code column shows SelfDef_No (v[13]) instead of Bar_No
        // (v[12]).
        if (Visible(iBar_No)) setCell(iBar_No, r, (SysPara.SelfNoOnScan.on() ? v[13] : v[12]).toString().trimmed());
        // The selling price comes from the goods' job, lowest and retail prices; the price on the
        // stock-in bill is not read at all.
        setCell(iUnitPrice, r, unitPriceByKind(goods, v[14], v[9], v[10]));
        setLastSalePrice(r);
        PlaceRow(r);
    }
    NumberRows(StringGrid1);
    CalcTotals(true);
    btnOK->setEnabled(true);
}

// Builds the text from what the window shows now, so keys and rules for hidden parts are left out.
// The F2, F5 and F4 lines appear in every case.
QString TOutMemo_F::HelpText() const {
    const QString end = QStringLiteral("\r\n");
    QString text;
    if (shown(pCharge))
        text += QStringLiteral("F1：              收现") + end + QStringLiteral("F9：              打印Pos机小票") + end +
                QStringLiteral("找零 ＝ 金额合计 － 收现") + end;
    text += QStringLiteral("F2：              弹出代码选择框") + end + QStringLiteral("F5：              保存") + end +
            QStringLiteral("F4：              锁定屏幕") + end;
    if (btnInsert->isVisible()) text += QStringLiteral("Alt + Insert：插入一行") + end + QStringLiteral("Alt + Delete：删除一行") + end;
    if (Visible(iAgio))
        text += (SysPara.AgioTitle.isEmpty() ? QStringLiteral("折扣") : SysPara.AgioTitle) +
                QStringLiteral("：              范围为 0 到 1，如：0.8 表示打 8 折") + end;
    if (OutKind == 'Y') text += QStringLiteral("换货时请先退货，然后再新建所需要的货物。") + end + QStringLiteral("退货时数量必须录入负数。");
    // Starts with a line break because the text for kind 'Y' just above ends without one.
    if (SysPara.SeriesNo == QLatin1String("4") && !SysPara.Store_Fix.on())
        text += end + QStringLiteral("维修费请录在出库配件明细之后，打印结算清单时就会相应的打出！") + end +
                QStringLiteral("选择配件时如果没有维修费，可通过新建服务项目来建立维修费。");
    return text;
}
