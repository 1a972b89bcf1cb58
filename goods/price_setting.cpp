// Bulk price setting of goods and service items.
#include "goods/price_setting.h"

#include "common/document_buttons.h"
#include "common/entry_grid_rows.h"
#include "common/grid_document_window.h"
#include "common/message_boxes.h"
#include "common/message_dialogs.h"
#include "common/pinyin.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QMenu>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSqlQuery>
#include <cmath>

namespace {
using C = TPriceSet_F;

// The window's columns, in the order they are shown and read. The constructor lays the grid out
// from this list, and LoadGoods builds its select from a fresh call, so a column added here is
// also queried. The last flags depend on SysPara switches and decide whether a column is shown;
// LoadGoods does not look at them, so a hidden column is still read and still compared on save.
QList<SheetColumn> priceColumns() {
    using E = SheetEntry;
    QList<SheetColumn> columns{
        {C::cID, "{goods}编号", "Material_ID", E::Locked, true},
        {C::cName, "{goods}名称", "Material_Name", E::Text, true},
        {C::cPattern, "规格型号", "Material_Pattern", E::Text, true},
        {C::cUnit, "单位", "MaterialUnit_Name", E::Picker, true},
        {C::cCreate_Addr, "{addr}", "Create_Addr", E::Text, SysPara.ViewCreate_Addr.on()},
        {C::cColor, "颜色", "Color_Name", E::Picker, !SysPara.IsHideColor.on()},
        {C::cBar_No, "条码号", "Bar_No", E::Text, SysPara.ScanBar.on()},
        {C::cSelfDef_No, "自设编号", "SelfDef_No", E::Text, SysPara.SelfDef.on(), 15, "自设编号不能超过15位"},
        {C::cCertValidDate, "注册证效期", "CertValidDate", E::Text, true},
    };
    return columns + SheetPriceColumns(C::cFirst_Price) + SheetCommissionColumns(C::cmFix_Per);
}

// The goods columns a save writes for a changed cell, in the save's order (name, unit and
// colour are written through their own lookups).
const struct {
    // The grid column, the aMaterial field it goes to, and how a change is detected: number true
    // compares the parsed values, false compares the text. An editable column that is missing
    // here, and that save() does not handle by lookup, would accept typing that is not written.
    // The field text goes straight into the SQL, so it must stay a constant of this table.
    int col;
    const char* field;
    bool number;
} kSaved[] = {
    {C::cPattern, "Material_Pattern", false}, {C::cCost_Price, "Cost_Price", true}, {C::cRetail_Price, "Retail_Price", true},
    {C::cJob_Price, "Job_Price", true}, {C::cLowest_Num, "Lowest_Num", true}, {C::cLowest_Amt, "Lowest_Amt", true},
    {C::cTop_Num, "Top_Num", true}, {C::cM_Weight, "M_Weight", true}, {C::cmFix_Per, "mFix_Per", true},
    {C::cMate_ScoreRate, "Mate_ScoreRate", true}, {C::cMate_ScoreFix, "Mate_ScoreFix", true},
    {C::cMate_PrizeFix, "Mate_PrizeFix", true}, {C::cSellerLow_Price, "SellerLow_Price", true},
    {C::cCertValidDate, "CertValidDate", false}, {C::cCreate_Addr, "Create_Addr", false}, {C::cBar_No, "Bar_No", false},
    {C::cFirst_Price, "First_Price", true}, {C::cSelfDef_No, "SelfDef_No", false}, {C::cDef_Num, "Def_Num", true},
    {C::cValid_Year, "Valid_Year", true}, {C::cMidPack_Num, "MidPack_Num", true}, {C::cPack_Num, "Pack_Num", true},
    {C::cIn_Agio, "In_Agio", true}, {C::cWork_Price, "Work_Price", true}, {C::cRetailPrice_Per, "RetailPrice_Per", true},
};

// The formulas of the list: the price right they need (0: none), target, source, and whether a
// coefficient multiplies the source (else it is copied).
const struct {
    // Order matters: the constructor fills the combo from this table behind a caption at index 0,
    // so entry n here is combo index n + 1, and eAutoCacuPriceClick subtracts 1 again. The right
    // is the digit character, not the number; the plain 0 of the last entry matches no case in
    // hasRight and so needs no right.
    const char* text;
    char right;
    int target, source;
    bool coefficient;
} kFormulas[] = {
    {"进货价=零售价*折扣", '1', C::cCost_Price, C::cRetail_Price, true},
    {"进货价=批发价*折扣", '1', C::cCost_Price, C::cJob_Price, true},
    {"零售价=进货价*系数", '2', C::cRetail_Price, C::cCost_Price, true},
    {"零售价=批发价*系数", '2', C::cRetail_Price, C::cJob_Price, true},
    {"批发价=进货价*系数", '3', C::cJob_Price, C::cCost_Price, true},
    {"批发价=零售价*折扣", '3', C::cJob_Price, C::cRetail_Price, true},
    {"最低售价=进货价", '4', C::cLowest_Amt, C::cCost_Price, false},
    {"最低售价=批发价", '4', C::cLowest_Amt, C::cJob_Price, false},
    {"最低售价=零售价", '4', C::cLowest_Amt, C::cRetail_Price, false},
    {"首批进价=进货价", '1', C::cFirst_Price, C::cCost_Price, false},
    {"进货价=进货价*系数", '1', C::cCost_Price, C::cCost_Price, true},
    {"零售价=零售价*系数", '2', C::cRetail_Price, C::cRetail_Price, true},
    {"批发价=批发价*系数", '3', C::cJob_Price, C::cJob_Price, true},
    {"提成底价=最低售价", 0, C::cSellerLow_Price, C::cLowest_Amt, false},
};

// Maps a formula's right character to the operator's price right. Anything outside '1' to '4' is
// allowed, so a mistyped right in kFormulas would open the formula to every operator.
bool hasRight(char right) {
    switch (right) {
        case '1': return CurOperator.P1;
        case '2': return CurOperator.P2;
        case '3': return CurOperator.P3;
        case '4': return CurOperator.P4;
        default: return true;
    }
}

// Returns the trimmed entry, or an empty string both when the box is cancelled and when nothing
// was typed; the caller treats the two alike and leaves the grid as it is.
QString askCoefficientBox(const QString& caption) {
    TmyInputQuery_F box(QStringLiteral("请输入系数值"), QString(), 'S', 20);
    box.setWindowTitle(caption);
    box.exec();
    return box.Result() == 1 ? box.eInput->text().trimmed() : QString();
}

// Both tests work on ranges of column constants, so the order of those constants is part of the
// rule: a column inserted between two range ends takes on that format when LoadGoods shows it.
// cValid_Year lies inside the first quantity range but is left out, so it is shown as the plain
// text of its value.
bool isAmount(int c) { return c >= C::cFirst_Price && c <= C::cLowest_Amt; }
bool isQuantity(int c) {
    return (c >= C::cLowest_Num && c <= C::cRetailPrice_Per && c != C::cValid_Year) || (c >= C::cmFix_Per && c <= C::cSellerLow_Price);
}
}  // namespace

// A function pointer rather than a direct call, so the coefficient can be supplied without opening
// the modal box. It gets the formula text and must return an empty string to abandon the formula.
QString (*TPriceSet_F::AskCoefficient)(const QString&) = askCoefficientBox;

TPriceSet_F::TPriceSet_F(char itemKind, QWidget* parent)
    : TGoodsSheet({cID, cName, cPattern, cFirst_Price, cCost_Price, cRetail_Price, cJob_Price, cLowest_Amt, cIn_Agio, cWork_Price,
                   cRetailPrice_Per},
                  parent) {
    ItemKind = itemKind;
    setObjectName(QStringLiteral("PriceSet_F"));
    QWidget* top = btnOK->parentWidget();
    btnAddBat = SheetButton(top, "btnAddBat", QStringLiteral("全部(&B)"));
    btnAddBig = SheetButton(top, "btnAddBig", QStringLiteral("按大类(&D)"));
    btnMid = SheetButton(top, "btnMid", QStringLiteral("按中类(&M)"));
    btnTiny = SheetButton(top, "btnTiny", QStringLiteral("按小类(&T)"));
    btnCancel = SheetButton(top, "btnCancel", QStringLiteral("取消(&C)"));
    btnLoc = SheetButton(top, "btnLoc", QStringLiteral("定位行(&G)"));
    btnLoc->setToolTip(QStringLiteral("通过输入简码，可快速定位到某一明细行"));
    pOprHint = new QLabel(top);
    pOprHint->setObjectName(QStringLiteral("pOprHint"));
    pOprHint->setMinimumWidth(60);
    lSelID = new QLabel(top);
    lSelID->setObjectName(QStringLiteral("lSelID"));
    eAutoCacuPrice = new QComboBox(top);
    eAutoCacuPrice->setObjectName(QStringLiteral("eAutoCacuPrice"));
    eAutoCacuPrice->addItem(QStringLiteral("成批调整..."));
    // Same order as kFormulas, following the caption at index 0; the click handler finds the
    // formula by position alone.
    for (const auto& f : kFormulas) eAutoCacuPrice->addItem(QString::fromUtf8(f.text));
    eAutoCacuPrice->setMaxVisibleItems(15);
    // Adding the widgets in this order sets their order on the bar, left to right, and places the
    // buttons the base class made among the new ones. The stretch added after the loop pushes
    // btnExit to the right end.
    for (QWidget* w : std::initializer_list<QWidget*>{pOprHint, btnAddBat, btnAddBig, btnMid, btnTiny, btnOK, btnCancel, eAutoCacuPrice,
                                                      btnLoc, btnCacu, btnHelp, lSelID, lRowCount})
        TopRow->addWidget(w);
    TopRow->addStretch();
    TopRow->addWidget(btnExit);
    // The window keeps the screen's width whatever it lists: the bar's buttons give way before
    // it would widen, a long class path is cut, and the formula hint stands with the bulk
    // settings it explains.
    LetButtonsNarrow(top);
    lSelID->setMinimumWidth(1);
    SetRow->insertWidget(SetRow->count() - 1, lHint);
    btnMid->setVisible(SysPara.FourDir.on());
    // The window is not on screen yet, so isVisible() would be false here whatever the setting.
    // isVisibleTo(pSet) tells whether the button would show once its panel does, which keeps the
    // base class's decision and adds the operator's cost price right to it.
    btnAutoCostPrice->setVisible(btnAutoCostPrice->isVisibleTo(pSet) && CurOperator.P1);

    // Footer totals.
    pSum = new QWidget(this);
    pSum->setObjectName(QStringLiteral("pSum"));
    auto* sumGrid = new QGridLayout(pSum);
    sumGrid->setContentsMargins(4, 0, 4, 4);
    // These titles, the sums_ fields and sumCols in CalcTotals share one index; a change of order
    // in one needs the same change in the others. The tests for 4 (lowest price) and 7 (weight)
    // below depend on it too.
    const char* sumTitles[10] = {"总进货价", "总零售价", "总批发价", "总首批进价", "总最低售价", "总库存下限", "总库存上限", "总重量", "中包装数量", "包装数量"};
    for (int i = 0; i < 10; ++i) {
        auto* l = new QLabel(QString::fromUtf8(sumTitles[i]), pSum);
        sums_[i] = new QLineEdit(pSum);
        sums_[i]->setReadOnly(true);
        sums_[i]->setMaximumWidth(110);
        // Five pairs to a row, label in the even column and field in the odd one. For i = 7: row 7
        // / 5 = 1, label in column (7 % 5) * 2 = 4, field in column 5.
        sumGrid->addWidget(l, i / 5, (i % 5) * 2);
        sumGrid->addWidget(sums_[i], i / 5, (i % 5) * 2 + 1);
        const bool shown = !(i == 4 && !SysPara.ViewLowestPrice.on()) && !(i == 7 && SysPara.HideWeight.on());
        l->setVisible(shown);
        sums_[i]->setVisible(shown);
    }
    Root->addWidget(pSum);

    InitGrid(priceColumns(), kColCount);
    // The row number and the code stay in sight while the grid scrolls sideways; the grid
    // menu fixes the name with them, or lets it go again.
    StringGrid1->SetFixedCols(2);
    pmGrid = new QMenu(StringGrid1);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    NFixName = pmGrid->addAction(QStringLiteral("锁定名称"), this, [this] { StringGrid1->SetFixedCols(3); });
    NFixName->setObjectName(QStringLiteral("NFixName"));
    N1 = pmGrid->addAction(QStringLiteral("取消名称锁定"), this, [this] { StringGrid1->SetFixedCols(2); });
    N1->setObjectName(QStringLiteral("N1"));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this] { pmGrid->popup(QCursor::pos()); });
    // Start idle: the class buttons can be used, while the grid stays disabled until chosen()
    // opens it for a picked range of goods.
    SetEditState(true);
    StringGrid1->setEnabled(false);
    lSelID->hide();
    lRowCount->hide();

    connect(btnAddBat, &QPushButton::clicked, this, &TPriceSet_F::btnAddBatClick);
    connect(btnAddBig, &QPushButton::clicked, this, &TPriceSet_F::btnAddBigClick);
    connect(btnMid, &QPushButton::clicked, this, &TPriceSet_F::btnMidClick);
    connect(btnTiny, &QPushButton::clicked, this, &TPriceSet_F::btnTinyClick);
    connect(btnCancel, &QPushButton::clicked, this, &TPriceSet_F::btnCancelClick);
    connect(btnLoc, &QPushButton::clicked, this, &TPriceSet_F::btnLocClick);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp(QString()); });
    // activated comes from the user's choice and not from setCurrentIndex, so putting the caption
    // back does not start the handler again. The box returns to the caption even when the formula
    // was refused or abandoned.
    connect(eAutoCacuPrice, &QComboBox::activated, this, [this](int index) {
        if (btnOK->isEnabled()) eAutoCacuPriceClick(index);
        eAutoCacuPrice->setCurrentIndex(0);
    });
}

// Turns the goods sheet into the service one by relabelling headings in row 0 and collapsing the
// columns from cPattern to cRetailPrice_Per, apart from the retail price, which serves as the fee.
// The columns stay in the grid, so loading, totals and saving use the same column numbers for both
// kinds. Does nothing for goods.
void TPriceSet_F::ApplyServiceLayout() {
    if (ItemKind != 'F') return;
    setCell(cID, 0, QStringLiteral("服务项目编号"));
    setCell(cName, 0, QStringLiteral("服务项目名称"));
    setCell(cRetail_Price, 0, QStringLiteral("服务费"));
    for (int c = cPattern; c <= cRetailPrice_Per; ++c)
        if (c != cRetail_Price) StringGrid1->SetColWidths(c, -1);
}

QList<NumberCheck> TPriceSet_F::NumberChecks() const { return SheetNumberChecks(cFirst_Price, cmFix_Per, QStringLiteral("")); }

// Adds one bar to the base class's rules: the lower stock limit cannot be entered while
// CurOperator.WM is set.
bool TPriceSet_F::CanSelectCell(int col, int row) const {
    if (col == cLowest_Num && CurOperator.WM) return false;
    return TGoodsSheet::CanSelectCell(col, row);
}

// Switches between picking a class (idle) and editing. For OK, the formula box and the locate
// button it can switch off but not on: each keeps its own state when idle is false, and LoadGoods
// or gridEntered enables them later. Cancel follows the state exactly, which is why reject() can
// read it as the sign that an edit is open.
void TPriceSet_F::SetEditState(bool idle) {
    for (QPushButton* b : {btnAddBat, btnAddBig, btnMid, btnTiny}) b->setEnabled(idle);
    btnOK->setEnabled(!idle && btnOK->isEnabled());
    eAutoCacuPrice->setEnabled(!idle && eAutoCacuPrice->isEnabled());
    btnLoc->setEnabled(!idle && btnLoc->isEnabled());
    btnCancel->setEnabled(!idle);
}

bool TPriceSet_F::hasGoods(const QString& countSql) {
    if (SqlValue(countSql).toInt() > 0) return true;
    ShowWarning(QStringLiteral("请先新建") + GoodsWord() + QStringLiteral("字典，然后再设置价格！"));
    return false;
}

// An empty class filter still does not mix goods and services, because LoadGoods adds the
// condition for ItemKind itself.
void TPriceSet_F::btnAddBatClick() {
    if (!hasGoods(QStringLiteral(" select count(*) from aMaterial "))) return;
    chosen(QStringLiteral("全部"), QString(), QString(), {});
}

namespace {
// A picked class: its code and name, or false when the picker was cancelled.
bool pick(void (*picker)(const QString&, const QString&), const QString& filter, QString& id, QString& name) {
    // CodeResult is shared by the pickers and would still hold an earlier choice. Without this
    // clearing, a cancelled picker would be taken for a repeat of that choice, since an empty code
    // is the sign of cancelling.
    CodeResult.Clear();
    picker(QString(), filter);
    id = CodeResult.Code().trimmed();
    name = CodeResult.Name().trimmed();
    return !id.isEmpty();
}
}  // namespace

void TPriceSet_F::btnAddBigClick() {
    if (!hasGoods(QStringLiteral(" select count(*) from V_aMaterial "))) return;
    QString big, bigName;
    // The class FW holds the service items, so the goods window leaves it out of the choice and
    // the service window offers nothing else.
    if (!pick(&PickBigType, ItemKind == 'F' ? QStringLiteral(" and MaterialBigType_ID='FW' ") : QStringLiteral(" and MaterialBigType_ID<>'FW' "),
              big, bigName))
        return;
    chosen(QStringLiteral("按大类"), bigName, QStringLiteral(" and Material_BigType=? "), {big});
}

void TPriceSet_F::btnMidClick() {
    if (!hasGoods(QStringLiteral(" select count(*) from V_aMaterial "))) return;
    QString big, bigName, mid, midName;
    if (!pick(&PickBigType, ItemKind == 'F' ? QStringLiteral(" and MaterialBigType_ID='FW' ") : QStringLiteral(" and MaterialBigType_ID<>'FW' "),
              big, bigName))
        return;
    // The picker takes its filter as SQL text, so the class code is quoted into it; the goods
    // query in LoadGoods gets the same code as a bound value. Cancelling either picker returns
    // before chosen(), leaving the window idle.
    if (!pick(&PickMidType, QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(big) + ' ', mid, midName)) return;
    chosen(QStringLiteral("按中类"), bigName + QStringLiteral(" -> ") + midName, QStringLiteral(" and Material_BigType=? and MidType_ID=? "),
           {big, mid});
}

void TPriceSet_F::btnTinyClick() {
    if (!hasGoods(QStringLiteral(" select count(*) from V_aMaterial "))) return;
    // For services the big class is fixed, so the first picker is skipped and these values stand.
    // With FourDir on, the middle class is asked for between the big and the tiny one and becomes
    // part of the filter; otherwise the tiny class is picked directly under the big one.
    QString big = QStringLiteral("FW"), bigName = QStringLiteral("服务"), mid, midName, tiny, tinyName;
    if (ItemKind != 'F' && !pick(&PickBigType, QStringLiteral(" and MaterialBigType_ID<>'FW' "), big, bigName)) return;
    const QString bigFilter = QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(big) + ' ';
    if (SysPara.FourDir.on()) {
        if (!pick(&PickMidType, bigFilter, mid, midName)) return;
        if (!pick(&PickTinyType, bigFilter + QStringLiteral(" and MidType_ID=") + QuotedStr(mid) + ' ', tiny, tinyName)) return;
        chosen(QStringLiteral("按小类"), bigName + QStringLiteral(" -> ") + midName + QStringLiteral(" -> ") + tinyName,
               QStringLiteral(" and Material_BigType=? and MidType_ID=? and Material_TinyType=? "), {big, mid, tiny});
        return;
    }
    if (!pick(&PickTinyType, bigFilter, tiny, tinyName)) return;
    chosen(QStringLiteral("按小类"), bigName + QStringLiteral(" -> ") + tinyName, QStringLiteral(" and Material_BigType=? and Material_TinyType=? "),
           {big, tiny});
}

// The common end of the four class buttons. The edit state is set before loading because
// SetEditState(false) keeps OK and locate as they were, disabled, and a successful LoadGoods then
// enables them. The values must match the question marks of the filter in number and order.
void TPriceSet_F::chosen(const QString& word, const QString& path, const QString& filter, const QVariantList& values) {
    ActionCode = 'A';
    pOprHint->setText(word);
    StringGrid1->setEnabled(true);
    SetEditState(false);
    lSelID->setText(path);
    LoadGoods(filter, values);
    focusCell(cCost_Price, 1);
}

// Reads the goods of the chosen class into the grid and keeps a copy of the shown texts in
// loaded_, which save() compares with to find what was changed. The select list and the reading of
// the rows follow the same columns list, so value i of a row belongs to columns[i].
void TPriceSet_F::LoadGoods(const QString& classFilter, const QVariantList& values) {
    SetProgress(10);
    const QList<SheetColumn> columns = priceColumns();
    QStringList fields;
    for (const SheetColumn& c : columns) fields << QLatin1String(c.field);
    const QString sql = QStringLiteral(" select ") + fields.join(',') + QStringLiteral(" from V_aMaterial where 1=1 ") + classFilter +
                        DBVarObj->UseFlagFilter +
                        (ItemKind == 'F' ? QStringLiteral(" and Material_BigType='FW' ") : QStringLiteral(" and Material_BigType<>'FW' ")) +
                        QStringLiteral(" order by Material_ID ");
    QList<QVariantList> rows;
    try {
        rows = SqlRows(MainDatabase(), sql, values);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        HideProgress();
        return;
    }
    // Cleared only after the query has succeeded; a failed one returns above with the grid and its
    // copy untouched and still matching each other.
    loaded_.clear();
    ClearGrid(StringGrid1);
    StringGrid1->setUpdatesEnabled(false);
    if (!rows.isEmpty()) StringGrid1->SetRowCount(rows.size() + 1);
    for (int r = 0; r < rows.size(); ++r) {
        // Index c - 1 holds column c, since column 0 is the row number. The first entry is
        // therefore the goods code, which becomes the key in loaded_.
        QStringList texts(kColCount - 1);   // by column, from column 1
        for (int i = 0; i < columns.size(); ++i) {
            const int c = columns[i].col;
            const QVariant& v = rows[r][i];
            const QString text = v.isNull() ? QString() : isAmount(c) ? FormatAmt(v) : isQuantity(c) ? FormatQty(v) : v.toString().trimmed();
            setCell(c, r + 1, text);
            // The copy holds the formatted text exactly as the cell shows it. Keeping the raw
            // value instead would make untouched cells look changed to the text comparison in
            // save().
            texts[c - 1] = text;
        }
        loaded_.insert(texts.first(), texts);
        // Loading takes the progress from 10 to 100, updated every 1000 rows and left out for
        // short lists: at row 1000 of 2000 it is 1000 * 90 / 2000 + 10 = 55.
        if (rows.size() > 100 && r % 1000 == 0) SetProgress(int(std::lround(r * 90.0 / rows.size() + 10)));
    }
    NumberRows(StringGrid1);
    // Prices and names read whole, within the grid's width as far as the columns allow.
    FitColumnsToText(StringGrid1, int(rows.size()), StringGrid1->viewport()->width());
    StringGrid1->setUpdatesEnabled(true);
    lRowCount->setText(QStringLiteral("  共计：") + QString::number(rows.size()) + QStringLiteral(" 行"));
    lSelID->show();
    lRowCount->show();
    btnOK->setEnabled(true);
    btnLoc->setEnabled(true);
    CalcTotals();
    HideProgress();
}

// Adds up the ten footer columns over rows that have both a code and a name, while the row count
// takes any row with a name. Thousands separators are removed before parsing, so "1,250.00" counts
// as 1250. The first five sums are amounts and the rest quantities, which decides their format.
bool TPriceSet_F::CalcTotals() {
    if (!TGoodsSheet::CalcTotals()) return false;
    const int sumCols[10] = {cCost_Price, cRetail_Price, cJob_Price, cFirst_Price, cLowest_Amt, cLowest_Num, cTop_Num, cM_Weight, cMidPack_Num, cPack_Num};
    double sums[10] = {};
    int named = 0;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (!cell(cName, r).isEmpty()) ++named;
        if (cell(cID, r).trimmed().isEmpty() || cell(cName, r).trimmed().isEmpty()) continue;
        for (int i = 0; i < 10; ++i) sums[i] += StrToFloatSafe(cell(sumCols[i], r).remove(','));
    }
    for (int i = 0; i < 10; ++i) sums_[i]->setText(i < 5 ? FormatAmtSep(sums[i]) : FormatQty(sums[i]));
    lRowCount->setText(QStringLiteral("共计：") + QString::number(named) + QStringLiteral(" 行"));
    return true;
}

// Enables the tools that need loaded goods once the grid is entered. The check on ActionCode keeps
// them disabled in the idle state, where backToIdle has set it to '0'.
void TPriceSet_F::gridEntered() {
    if (ActionCode != 'A') return;
    btnOK->setEnabled(true);
    eAutoCacuPrice->setEnabled(true);
    btnLoc->setEnabled(true);
}

// Fills only blank cells: with a first price of 8.00 and no cost price, the cost price becomes
// 8.00, while one already entered stays. The filled cells differ from the loaded copy, so save()
// writes them like typed ones.
void TPriceSet_F::fillDefaultPrices(int r) {
    if (cell(cCost_Price, r).isEmpty()) setCell(cCost_Price, r, cell(cFirst_Price, r));
    if (cell(cLowest_Amt, r).isEmpty()) setCell(cLowest_Amt, r, cell(cFirst_Price, r));
}

// Enter moves by column. Unit and colour open their picker; job price and lowest price end a row
// and lead to the cost price of the next; the listed single columns go straight down, so one value
// can be entered for many goods in turn, and stop at the last row. Other columns move to the
// right. Blank prices are filled first, whichever way is taken.
void TPriceSet_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    fillDefaultPrices(r);
    if (c == cUnit || c == cColor) return PickCodeCell();
    if (c == cJob_Price || c == cLowest_Amt) return GotoNextRow();
    if (c == cIn_Agio || c == cRetailPrice_Per || c == cMidPack_Num || c == cDef_Num || c == cSelfDef_No) {
        if (r < LastDataRow()) focusCell(c, r + 1);
        return;
    }
    GotoNextColumn();
}

void TPriceSet_F::GotoNextRow() {
    const int r = StringGrid1->Row();
    focusCell(cCost_Price, r < LastDataRow() ? r + 1 : r);
}

// Puts the picked name, not the code, into the cell; save() looks the code up again from that
// name. Cancelling leaves both the cell and the cursor where they were.
void TPriceSet_F::PickCodeCell() {
    if (ActionCode != 'A') return;
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c != cUnit && c != cColor) return;
    CodeResult.Clear();
    if (c == cUnit) PickByTable(QString(), QStringLiteral("cMaterialUnit"));
    else PickColor(QString());
    if (CodeResult.Code().trimmed().isEmpty()) return;
    setCell(c, r, CodeResult.Name().trimmed());
    GotoNextColumn();
}

// Applies one formula to every row with a code, after the right, the confirmation and, where
// needed, the coefficient; a refusal at any of these leaves the grid unchanged. The results are
// written to the grid alone and reach the database through OK.
void TPriceSet_F::eAutoCacuPriceClick(int index) {
    if (index < 1 || index > int(std::size(kFormulas))) return;
    const auto& f = kFormulas[index - 1];
    const QString text = QString::fromUtf8(f.text);
    if (!hasRight(f.right)) {
        ShowInfo(QStringLiteral("权限不够，请与超级管理员联系"));
        return;
    }
    if (AskWarning(QStringLiteral("确实要使所有") + GoodsWord() + QStringLiteral("的") + text + QStringLiteral("吗？")) != IDYES) return;
    double coefficient = 1;
    if (f.coefficient) {
        const QString typed = AskCoefficient(text);
        if (typed.isEmpty()) return;
        bool ok = false;
        coefficient = typed.toDouble(&ok);
        if (!ok) {
            ShowWarning(QStringLiteral("请输入有效的数字"));
            return;
        }
    }
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(cID, r).trimmed().isEmpty()) continue;
        // The source is read before the target is written, so formulas with the same column on
        // both sides work: cost "1,000.00" with coefficient 1.2 is parsed as 1000 and becomes
        // 1200. Without a coefficient the text is copied as it stands, blank included.
        setCell(f.target, r, f.coefficient ? FormatQty(coefficient * StrToFloatSafe(cell(f.source, r).remove(',')))
                                            : cell(f.source, r));
    }
    CalcTotals();
}

void TPriceSet_F::btnLocClick() {
    CodeResult.Clear();
    QString args;
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), args);
    // The picker is limited by the first two characters of the goods code, FW for services and
    // anything else for goods. A code that comes back only moves the cursor; the loaded rows stay
    // the same.
    PickMaterial(QString(),
                           QStringLiteral(" and substring(") + args + (ItemKind == 'F' ? QStringLiteral(")='FW' ") : QStringLiteral(")<>'FW' ")),
                           ItemKind == 'F' ? 'F' : 'M');
    const QString code = CodeResult.Field(QStringLiteral("Material_ID")).trimmed();
    if (!code.isEmpty()) LocateInGrid(code, StringGrid1, cID);
}

// Drops the loaded goods and returns to picking a class, after a save as well as after a cancel.
// SetEditState(true) disables Cancel, so the next reject() closes the window instead of cancelling
// again.
void TPriceSet_F::backToIdle() {
    loaded_.clear();
    ClearGrid(StringGrid1);
    NumberRows(StringGrid1);
    StringGrid1->setEnabled(false);
    lSelID->hide();
    lRowCount->hide();
    eTotal_Agio->clear();
    ePerRetail->clear();
    for (QLineEdit* s : sums_) s->clear();
    ActionCode = '0';
    pOprHint->clear();
    btnOK->setEnabled(false);
    eAutoCacuPrice->setEnabled(false);
    btnLoc->setEnabled(false);
    SetEditState(true);
}

void TPriceSet_F::btnCancelClick() {
    // KeepChanges returning true means staying in the edit. It is asked only while OK is enabled;
    // otherwise the cancel goes straight through.
    if (btnOK->isEnabled() && KeepChanges(ActionCode)) return;
    backToIdle();
}

// Escape works in two steps: with an edit open it acts as Cancel, and only from the idle state
// does it close the window.
void TPriceSet_F::reject() {
    if (btnCancel->isEnabled()) btnCancelClick();
    else TGoodsSheet::reject();
}

// Returns true when a row fails, so true means "do not save". It stops at the first failing row;
// rows without a code are skipped. The numeric columns are taken as a range of constants, plus
// cmFix_Per, which is added separately.
bool TPriceSet_F::Validate() {
    BeginValidation();
    QList<int> numberCols;
    for (int c = cFirst_Price; c <= cRetailPrice_Per; ++c) numberCols << c;
    numberCols << cmFix_Per;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(cID, r).trimmed().isEmpty()) continue;
        if (!ValidateRow(r, numberCols, {cSelfDef_No}, false)) return true;
    }
    return false;
}

// Builds one update per changed row from the difference between the grid and loaded_, then writes
// them together through RunSave. Rows without a code or a name are passed over, and so are rows
// with no difference. Returns false after reporting an SQL error from either phase.
bool TPriceSet_F::save() {
    // Everything the save writes is worked out first: a conflict runs the writing again.
    struct Change {
        QString code, sql;
        QVariantList values;
    };
    QList<Change> changes;
    QHash<QString, QString> unitIDs, colorIDs;
    try {
        SqlTransaction look;
        // Each distinct name is queried once: 3000 goods sharing five units cost five lookups. A
        // name that is not found is cached as well, with the value given in missing, an empty
        // string for units and 0 for colours.
        const auto lookup = [&](QHash<QString, QString>& cache, const QString& sql, const QString& name, const QString& missing) {
            auto it = cache.find(name);
            if (it == cache.end()) {
                const QVariant v = look.Value(sql, {name});
                it = cache.insert(name, v.isNull() ? missing : v.toString().trimmed());
            }
            return *it;
        };
        for (int r = 1; r <= LastDataRow(); ++r) {
            const QString code = cell(cID, r).trimmed(), name = cell(cName, r).trimmed();
            if (code.isEmpty() || name.isEmpty()) continue;
            const QStringList before = loaded_.value(code);
            // A code absent from loaded_ gives an empty list, and the old value then reads as an
            // empty string, so filled text cells count as changed.
            const auto was = [&](int c) { return c - 1 < before.size() ? before[c - 1] : QString(); };
            QStringList sets;
            QVariantList values;
            if (cell(cName, r) != was(cName)) {
                // The abbreviation is derived from the name and has to change with it, or a search
                // by abbreviation would still find the old name. Two fields are set here, so two
                // values follow in the same order.
                sets << QStringLiteral("Material_Name=?") << QStringLiteral("M_Abbr=?");
                values << name << GetAbbr(name);
            }
            if (cell(cUnit, r) != was(cUnit)) {
                sets << QStringLiteral("Material_Unit=?");
                values << lookup(unitIDs, QStringLiteral("select MaterialUnit_ID from cMaterialUnit where MaterialUnit_Name=?"),
                                 cell(cUnit, r).trimmed(), QString());
            }
            if (cell(cColor, r) != was(cColor)) {
                sets << QStringLiteral("Color_ID=?");
                values << lookup(colorIDs, QStringLiteral("select Color_ID from cColor where Color_Name=?"), cell(cColor, r).trimmed(),
                                 QStringLiteral("0"))
                              .toInt();
            }
            for (const auto& s : kSaved) {
                const QString now = cell(s.col, r);
                // Numbers are compared by value, so a different way of writing the same one is no
                // change: "1,000.00" against "1000" produces no update, while "1000" against
                // "1001" does.
                const bool changed = s.number ? StrToFloatSafe(QString(now).remove(',')) != StrToFloatSafe(QString(was(s.col)).remove(','))
                                              : now != was(s.col);
                if (!changed) continue;
                sets << QLatin1String(s.field) + QStringLiteral("=?");
                values << (s.number ? QVariant(StrToFloatSafe(QString(now).remove(','))) : QVariant(now));
            }
            if (sets.isEmpty()) continue;
            // The code goes last because the where clause holds the last question mark; the values
            // before it follow the order of sets.
            values << code;
            changes.append({code, QStringLiteral("update aMaterial set ") + sets.join(',') + QStringLiteral(" where Material_ID=?"), values});
        }
    } catch (const SqlError& e) {
        ReportSaveError(e);
        return false;
    }
    try {
        RunSave([&](SqlTransaction& tx) {
            // Counted inside the function, so a repeated run starts from zero and the progress
            // does not pass its end. With 1000 changes, the 500th shows 500 * 90 / 1000 + 10 = 55.
            int done = 0;
            for (const Change& c : changes) {
                tx.RepeatValue(c.sql, c.values);
                if (++done % 500 == 0) SetProgress(int(std::lround(done * 90.0 / changes.size() + 10)));
            }
        });
    } catch (const SqlError& e) {
        HideProgress();
        ReportSaveError(e);
        return false;
    }
    HideProgress();
    return true;
}

void TPriceSet_F::btnOKClick() {
    // Disabled for the whole run so that a second click cannot start another save. The two failing
    // exits enable it again with the edits still in the grid; after success backToIdle leaves it
    // disabled until goods are loaded again.
    btnOK->setEnabled(false);
    if (Validate()) {
        btnOK->setEnabled(true);
        return;
    }
    SetProgress(10);
    if (!save()) {
        btnOK->setEnabled(true);
        return;
    }
    backToIdle();
    DBVarObj->DataChanged = true;
}

void RegisterPriceSet() {
    RegisterWindow(QStringLiteral("TPriceSet_F"), [](const WindowRole& role) -> QWidget* {
        // Any kind other than 'F' opens the goods window. The service form hides the footer
        // totals, and also the big class button, because its goods all belong to the one class FW.
        const char kind = role.kind == 'F' ? 'F' : 'M';
        auto* form = new TPriceSet_F(kind);
        const QScreen* s = QGuiApplication::primaryScreen();
        const QRect screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
        const int height = screen.width() == 1024 ? 678 : 538;
        if (kind == 'F') {
            form->pSum->hide();
            form->btnHelp->hide();
            form->btnAddBig->hide();
            form->ApplyServiceLayout();
            form->btnOK->setEnabled(false);
            form->StringGrid1->SetColWidths(TPriceSet_F::cName, 200);
            // On a screen 1024 wide the service window is 1024 / 2 + 50 = 562 wide and 678 high;
            // the goods window takes 1023.
            form->resize(screen.width() / 2 + 50, height);
        } else {
            form->resize(screen.width() - 1, height);
        }
        return form;
    });
}

namespace {
// The initializer runs while the program's static objects are being set up, so the window is
// registered without an explicit call. RegisterPriceSet must therefore not rely on anything
// created later, such as the application object; the screen is read inside the factory, when a
// window is opened.
const bool registered = [] {
    RegisterPriceSet();
    return true;
}();
}  // namespace
