// The editable goods grid shared by bulk prices and batch creation.
#include "goods/goods_sheet.h"

#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/unsaved_close.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "common/excel_export.h"
#include "shell/shell_services.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The six-character limit is the only restriction placed on the bulk edits here; whether the text
// reads as a number is checked later, in bulkSet.
QLineEdit* shortEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(6);
    e->setMaximumWidth(60);
    return e;
}
}  // namespace

// Push buttons in a QDialog are auto-default unless told otherwise, so without
// setAutoDefault(false) an Enter pressed in one of the line edits could click a button of the
// window.
QPushButton* SheetButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

// Only one formula is returned even when several settings are on: the retail percentage comes
// first, then the discount on the retail price, then the discount on the wholesale price.
QString SheetHintText() {
    if (SysPara.PerRetailPrice.on()) return QStringLiteral("零售价＝进货价×(1+百分比)");
    if (SysPara.ViewInAgio.on()) return QStringLiteral("折后进货价＝零售价×折扣");
    if (SysPara.InIsJobAgio.on()) return QStringLiteral("折后进货价＝批发价×折扣");
    return QString();
}

// The columns take fifteen consecutive grid indexes, f to f + 14, whether shown or not. Hidden
// columns stay in the list so that the indexes in SheetRoles and SheetNumberChecks hold under
// every combination of settings; inserting a column means moving those offsets too. Visibility is
// read from the settings and the operator's price rights at the moment of the call.
QList<SheetColumn> SheetPriceColumns(int f) {
    const bool agio = SysPara.ViewInAgio.on() || SysPara.InIsJobAgio.on();
    const TsOperator& o = CurOperator;
    using E = SheetEntry;
    // The offsets must agree with the roles the window passes to the constructor. With f = 10, for
    // example, the purchase price stands in column 11, the discount in 22 and the computed price
    // in 23.
    return {
        {f, "首批进价", "First_Price", E::Number, SysPara.ViewFirstPrice.on() && o.P1},
        {f + 1, "进货价", "Cost_Price", E::Number, o.P1},
        {f + 2, "零售价", "Retail_Price", E::Number, o.P2},
        {f + 3, "批发价", "Job_Price", E::Number, o.P3},
        {f + 4, "最低售价", "Lowest_Amt", E::Number, SysPara.ViewLowestPrice.on() && o.P4},
        {f + 5, "库存报警下限", "Lowest_Num", E::Number, true},
        {f + 6, "库存报警上限", "Top_Num", E::Number, true},
        {f + 7, "重量(kg)", "M_Weight", E::Number, !SysPara.HideWeight.on()},
        {f + 8, "小包装数", "Pack_Num", E::Number, SysPara.BreakToTiny.on()},
        {f + 9, "中包装数", "MidPack_Num", E::Number, SysPara.ViewPack.on()},
        {f + 10, "有效期(月)", "Valid_Year", E::Digits, SysPara.ViewValid_Date.on()},
        {f + 11, "默认出库数", "Def_Num", E::Number, !SysPara.HideDefOutNum.on()},
        {f + 12, "折扣", "In_Agio", E::Number, agio},
        {f + 13, "折后进货价", "Work_Price", E::Computed, agio},
        {f + 14, "零售百分比", "RetailPrice_Per", E::Number, SysPara.PerRetailPrice.on()},
    };
}

// Takes five consecutive indexes from c, hidden columns included, which SheetNumberChecks relies
// on for its own c offsets.
QList<SheetColumn> SheetCommissionColumns(int c) {
    using E = SheetEntry;
    return {
        {c, "提成%", "mFix_Per", E::Number, !SysPara.HideSellorRate.on()},
        {c + 1, "固定提成", "Mate_PrizeFix", E::Number, !SysPara.HideSellorFix.on()},
        {c + 2, "积分比率", "Mate_ScoreRate", E::Number, SysPara.EverySRate.on()},
        {c + 3, "固定积分", "Mate_ScoreFix", E::Number, SysPara.EverySRate.on()},
        {c + 4, "提成底价", "SellerLow_Price", E::Number, SysPara.SellerLowPrice.on()},
    };
}

// List order is test order, not column order: CheckRowNumbers stops at the first cell that fails,
// so a row with several bad numbers reports the earliest entry here. The purchase price is
// therefore named before the first-batch price, although it stands to the right of it.
QList<NumberCheck> SheetNumberChecks(int f, int c, const QString& packWord) {
    const auto w = [](const char* what) { return QString::fromUtf8(what) + QStringLiteral("录入错误！"); };
    return {{f + 1, w("进货价")},      {f + 2, w("零售价")},       {f + 3, w("批发价")},         {f + 5, w("库存报警下限")},
            {f + 6, w("库存报警上限")}, {f + 7, w("重量")},         {c, w("提成%")},              {c + 1, w("固定提成")},
            {c + 2, w("积分比率")},     {c + 3, w("固定积分")},     {c + 4, w("提成底价")},       {f, w("首批进价")},
            {f + 4, w("最低售价")},     {f + 10, w("有效期(月)")},
            {f + 9, QStringLiteral("中包装数") + packWord + QStringLiteral("录入错误！")},
            {f + 8, QStringLiteral("小包装数") + packWord + QStringLiteral("录入错误！")},
            {f + 11, w("默认出库数量")}};
}

// Builds the widgets and wiring but no columns: the grid is a 2 by 2 placeholder until InitGrid is
// called. The roles are only stored here, and they have to match the columns given to InitGrid
// later.
TGoodsSheet::TGoodsSheet(const SheetRoles& roles, QWidget* parent) : QDialog(parent), roles_(roles) {
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // The buttons and labels of the top row are given a parent here but are not added to TopRow,
    // so they have no place in the layout until something adds them.
    auto* top = new QWidget(this);
    TopRow = new QHBoxLayout(top);
    TopRow->setContentsMargins(4, 4, 4, 0);
    btnOK = SheetButton(top, "btnOK", QStringLiteral("保存(&S)"));
    btnCacu = SheetButton(top, "btnCacu", QStringLiteral("计算器(&V)"));
    btnHelp = SheetButton(top, "btnHelp", QStringLiteral("帮助(&H)"));
    btnExit = SheetButton(top, "btnExit", QStringLiteral("返回(&X)"));
    lHint = new QLabel(top);
    lHint->setObjectName(QStringLiteral("lHint"));
    lRowCount = new QLabel(top);
    lRowCount->setObjectName(QStringLiteral("lRowCount"));

    pSet = new QWidget(this);
    pSet->setObjectName(QStringLiteral("pSet"));
    SetRow = new QHBoxLayout(pSet);
    SetRow->setContentsMargins(4, 0, 4, 0);
    eTotal_Agio = shortEdit(pSet, "eTotal_Agio");
    ePerRetail = shortEdit(pSet, "ePerRetail");
    btnAgio = SheetButton(pSet, "btnAgio", QStringLiteral("设置"));
    btnPerRetail = SheetButton(pSet, "btnPerRetail", QStringLiteral("设置"));
    btnAutoCostPrice = SheetButton(pSet, "btnAutoCostPrice", QStringLiteral("进货价=折后进货价"));
    auto* lAgio = new QLabel(QStringLiteral("总折扣"), pSet);
    auto* lPer = new QLabel(QStringLiteral("零售百分比"), pSet);
    const bool agioShown = SysPara.ViewInAgio.on() || SysPara.InIsJobAgio.on();
    const bool perShown = SysPara.PerRetailPrice.on();
    // The comma operator makes both calls one loop body, so each widget is placed and then shown
    // or hidden. Every widget enters the layout even when hidden, which leaves the order the same
    // under all settings.
    for (QWidget* w : {static_cast<QWidget*>(lAgio), static_cast<QWidget*>(eTotal_Agio), static_cast<QWidget*>(btnAgio),
                       static_cast<QWidget*>(btnAutoCostPrice)})
        SetRow->addWidget(w), w->setVisible(agioShown);
    for (QWidget* w : {static_cast<QWidget*>(lPer), static_cast<QWidget*>(ePerRetail), static_cast<QWidget*>(btnPerRetail)})
        SetRow->addWidget(w), w->setVisible(perShown);
    SetRow->addStretch();
    // With neither setting on, the whole panel goes, so no empty strip remains above the grid.
    pSet->setVisible(agioShown || perShown);
    lHint->setText(SheetHintText());

    StringGrid1 = new TStringGrid(2, 2, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // Qt's own cell editors are off because typing is handled in gridKeyPress, where the column's
    // entry kind decides which characters are accepted.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);

    Root = new QVBoxLayout(this);
    Root->setContentsMargins(0, 0, 0, 0);
    Root->addWidget(top);
    Root->addWidget(pSet);
    Root->addWidget(StringGrid1, 1);

    connect(btnCacu, &QPushButton::clicked, this, [] { OpenCaculator(); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    // The lambda calls the pure virtual btnOKClick at click time, so the derived window's save
    // runs. PickCodeCell and CanSelectCell are reached the same way below.
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btnAgio, &QPushButton::clicked, this, &TGoodsSheet::btnAgioClick);
    connect(btnPerRetail, &QPushButton::clicked, this, &TGoodsSheet::btnPerRetailClick);
    connect(btnAutoCostPrice, &QPushButton::clicked, this, &TGoodsSheet::btnAutoCostPriceClick);
    // Entry works on StringGrid1 and is used by the event filter, so it must be created after the
    // grid and before the filter is installed.
    Entry = new TEntryGrid(StringGrid1, [this](int c, int r) { return CanSelectCell(c, r); });
    Entry->onCellPicked([this](int, int) { PickCodeCell(); });
    StringGrid1->installEventFilter(this);
}

// Must run before cells are filled or totals worked out, since the column descriptions and the
// final grid size are set here. colCount includes the row-number column 0, so it has to be greater
// than the highest index in the list. The grid starts with the title row and fifteen data rows.
void TGoodsSheet::InitGrid(const QList<SheetColumn>& columns, int colCount) {
    columns_ = columns;
    StringGrid1->SetColCount(colCount);
    StringGrid1->SetRowCount(16);
    // The origin column uses the title from the settings, or the built-in word when that setting
    // is empty.
    const QString addr = SysPara.CreateAddrTitle.isEmpty() ? QStringLiteral("产地") : SysPara.CreateAddrTitle;
    for (const SheetColumn& c : columns) {
        QString title = QString::fromUtf8(c.title);
        title.replace(QLatin1String("{goods}"), GoodsWord()).replace(QLatin1String("{addr}"), addr);
        StringGrid1->SetCells(c.col, 0, title);
        // A width of -1 marks a column the settings hide; the column keeps its index.
        StringGrid1->SetColWidths(c.col, c.shown ? 64 : -1);
    }
    NumberRows(StringGrid1);
    // The code column is widened after the fitting, because fitting afterwards could change the
    // minimum of 90 again.
    FitGridColumns(StringGrid1);
    // A goods code is read whole.
    if (Shown(roles_.code)) StringGrid1->SetColWidths(roles_.code, std::max(StringGrid1->ColWidths(roles_.code), 90));
}

// Searches by grid index, not by list position, and returns null for a column without a
// description. The pointer refers into columns_ and is valid only until InitGrid replaces the
// list.
const SheetColumn* TGoodsSheet::Column(int col) const {
    for (const SheetColumn& c : columns_)
        if (c.col == col) return &c;
    return nullptr;
}

QString TGoodsSheet::cell(int col, int row) const { return Entry->cellAt(col, row); }
void TGoodsSheet::setCell(int col, int row, const QString& text) { Entry->setCellAt(col, row, text); }
bool TGoodsSheet::Shown(int col) const { return Entry->Shown(col); }
int TGoodsSheet::LastDataRow() const { return Entry->LastDataRow(); }
// Only the name counts: a row with a price but a blank name is passed over by CalcTotals and
// bulkSet.
bool TGoodsSheet::RowNamed(int row) const { return !cell(roles_.name, row).trimmed().isEmpty(); }

// Row 0 holds the titles and column 0 the row numbers, so neither can be selected. A shown column
// without a description is selectable and is treated as plain text by gridKeyPress; locked and
// computed columns are refused.
bool TGoodsSheet::CanSelectCell(int col, int row) const {
    if (col < 1 || row < 1 || !Shown(col)) return false;
    const SheetColumn* c = Column(col);
    return !c || (c->entry != SheetEntry::Locked && c->entry != SheetEntry::Computed);
}

void TGoodsSheet::focusCell(int c, int r) { Entry->focusCell(c, r); }

// Runs on focus and on every key press in the grid, so it also turns the save button back on after
// AskBatchSave has left it off.
void TGoodsSheet::gridEntered() { btnOK->setEnabled(true); }

void TGoodsSheet::GotoNextColumn() {
    if (!Entry->stepRight()) GotoNextRow();
}

// Key presses and releases in the grid end here and never reach the grid's own handling. The press
// changes the cell and the release recalculates, so the derived prices follow each key. Other
// events pass through, including the focus event, which only enables saving.
bool TGoodsSheet::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1) {
        if (event->type() == QEvent::FocusIn) gridEntered();
        if (event->type() == QEvent::KeyPress) {
            gridEntered();
            gridKeyPress(static_cast<QKeyEvent*>(event));
            return true;
        }
        if (event->type() == QEvent::KeyRelease) {
            CalcTotals();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The order of the tests matters: Esc and F5 are taken before the window's gridShortcut, while F2,
// Enter, Delete, arrows and typing come after it and can be overridden there.
void TGoodsSheet::gridKeyPress(QKeyEvent* e) {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (e->key() == Qt::Key_Escape && !e->modifiers()) return reject();
    if (e->key() == Qt::Key_F5) {
        // gridEntered has already run for this key, so with the base behaviour the button is
        // enabled by now and its visibility decides whether F5 saves.
        if (btnOK->isEnabled() && btnOK->isVisible()) btnOKClick();
        return;
    }
    if (gridShortcut(e)) return;
    if (e->key() == Qt::Key_F2) return PickCodeCell();
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return TEntryGrid::runEnter([this] { gridEnter(); }, [this] { GotoNextRow(); });
    const QString text = e->text();
    // Characters typed with Ctrl or Alt are not treated as text, so such combinations do not end
    // up in the cell.
    const bool typing = !text.isEmpty() && text.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool back = e->key() == Qt::Key_Backspace;
    if (!typing && !back) {
        if (e->key() == Qt::Key_Delete) {
            // Delete empties the whole cell, whereas Backspace removes one character. Picker cells
            // and columns without a description are left alone.
            if (CanSelectCell(c, r) && Column(c) && Column(c)->entry != SheetEntry::Picker) setCell(c, r, QString());
            return;
        }
        Entry->arrowMove(e->key(), true);
        return;
    }
    // From here on the key is a character or Backspace, and cells that cannot be selected ignore
    // both.
    if (!StringGrid1->isEnabled() || !CanSelectCell(c, r)) return;
    const SheetColumn* column = Column(c);
    const SheetEntry entry = column ? column->entry : SheetEntry::Text;
    // A picker cell takes no typing and no Backspace; its content comes from the picker opened
    // with F2 or a double click.
    if (entry == SheetEntry::Picker) return;
    if (back) return Entry->eraseLastChar();
    // The number test is given the text the new character would be added to, because whether a key
    // is acceptable can depend on what is already typed. Digit columns need only the character
    // itself.
    if (entry == SheetEntry::Number && RejectNumKey(text.at(0), Entry->typedBase())) return;
    if (entry == SheetEntry::Digits && !text.at(0).isDigit()) return;
    Entry->typeIntoCell(text);
}

// CheckNumLimit reports a bad number by throwing InputError; this turns the first one into a
// warning and false. The cell is selected only while the window is visible, but the warning
// appears either way.
bool TGoodsSheet::CheckRowNumbers(int row) {
    for (const NumberCheck& n : NumberChecks()) {
        try {
            CheckNumLimit(cell(n.col, row));
        } catch (const InputError&) {
            if (isVisible()) focusCell(n.col, row);
            ShowWarning(n.warning);
            return false;
        }
    }
    return true;
}

// Rows are handled from the top, and the first unreadable number ends the pass: rows above it are
// already updated, and those below keep their old derived values. Unnamed rows are skipped without
// being checked.
bool TGoodsSheet::CalcTotals() {
    const double none = 0;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (!RowNamed(r)) continue;
        if (!CheckRowNumbers(r)) return false;
        // A role with a negative index means the sheet lacks that column and counts as 0.
        // Thousands separators are removed first, so "1,200" is read as 1200.
        auto num = [&](int col) { return col < 0 ? none : StrToFloatSafe(cell(col, r).remove(',')); };
        // A retail price of 100 with a discount of 0.88 gives 88. When both discount settings are
        // on, the retail price is the base and the wholesale price is not used.
        if (SysPara.ViewInAgio.on()) setCell(roles_.workPrice, r, FormatAmt(num(roles_.retail) * num(roles_.agio)));
        else if (SysPara.InIsJobAgio.on()) setCell(roles_.workPrice, r, FormatAmt(num(roles_.job) * num(roles_.agio)));
        // A purchase price of 50 with a percentage of 20 gives 50 * (1 + 20 / 100) = 60. This
        // overwrites whatever was typed as the retail price, so with this setting on the
        // percentage governs it.
        if (SysPara.PerRetailPrice.on())
            setCell(roles_.retail, r, FormatAmt(num(roles_.cost) * (1 + num(roles_.perRetail) / 100)));
    }
    return true;
}

// Writes one value into a column of every named row, after the number check and a confirmation. An
// empty edit does nothing, and the rows stay untouched until the operator has agreed.
void TGoodsSheet::bulkSet(QLineEdit* edit, int col, const QString& what, bool refuseNegative) {
    const QString text = edit->text().trimmed();
    if (text.isEmpty()) return;
    try {
        CheckNumLimit(text);
    } catch (const InputError&) {
        ShowWarning(QStringLiteral("数字格式输入错误！"));
        edit->setFocus();
        return;
    }
    if (refuseNegative && StrToFloatSafe(text) < 0) {
        ShowWarning(QStringLiteral("折扣值必须>=0！示例：0.88表示打八八折。"));
        return;
    }
    if (AskWarning(QStringLiteral("所有") + GoodsWord() + QStringLiteral("的") + what + QStringLiteral("都将被设置为") + text +
                   QStringLiteral("，继续吗？")) == IDNO)
        return;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (RowNamed(r)) setCell(col, r, text);
    // Only the input column was written, so the prices that depend on it are recalculated now
    // instead of at the next key release.
    CalcTotals();
}

void TGoodsSheet::btnAgioClick() { bulkSet(eTotal_Agio, roles_.agio, QStringLiteral("折扣"), true); }
void TGoodsSheet::btnPerRetailClick() { bulkSet(ePerRetail, roles_.perRetail, QStringLiteral("零售百分比"), false); }

void TGoodsSheet::btnAutoCostPriceClick() {
    if (AskWarning(QStringLiteral("确实要使所有的进货价 = 折后进货价吗？")) == IDNO) return;
    for (int r = 1; r <= LastDataRow(); ++r) setCell(roles_.cost, r, cell(roles_.workPrice, r));
    // The purchase price is an input of the retail price when the percentage setting is on, so the
    // copied values have to be carried through.
    CalcTotals();
}

void TGoodsSheet::ShowHelp(const QString& lead) {
    QString text = lead + QStringLiteral("F2：              弹出代码选择框\r\n单位列可通过F2键进行代码选择\r\n");
    if (!SysPara.IsHideColor.on()) text += QStringLiteral("颜色列可通过F2键进行代码选择\r\n");
    if (SysPara.ViewInAgio.on() || SysPara.InIsJobAgio.on())
        text += QStringLiteral("折扣值必须>0！示例：0.88表示打八八折\r\n折后进货价＝零售价×进货折扣");
    if (SysPara.PerRetailPrice.on()) text += QStringLiteral("零售价＝进货价×（1+零售百分比）");
    ::ShowHelp(text);
}

// Call once at the start of a save, before the first row. Calling it per row would lose an "all
// yes" answer, and leaving it out would carry the answers of the previous save over.
void TGoodsSheet::BeginValidation() {
    for (bool& a : allAccepted_) a = false;
}

// `which` selects the kind of doubt: 0 for the discount, 1 for the retail price, 2 for the
// wholesale price. "All yes" (answer 2) silences that kind alone for the remaining rows. Any
// answer other than 1 or 2 counts as no and selects the doubtful cell.
bool TGoodsSheet::askDoubt(int which, const QString& text, int col, int row) {
    if (allAccepted_[which]) return true;
    const int answer = MsgBox3(QStringLiteral("警告"), text, QStringLiteral("是&Y"), QStringLiteral("全是&A"), QStringLiteral("否&N"));
    if (answer == 2) allAccepted_[which] = true;
    if (answer == 1 || answer == 2) return true;
    focusCell(col, row);
    return false;
}

// Hard errors come first and doubts after them, so the operator is not questioned about a row that
// would be refused anyway. The row is also changed on the way: number cells are rewritten by
// CheckNumText, and an empty purchase price may be filled at the end.
bool TGoodsSheet::ValidateRow(int r, const QList<int>& numberCols, const QList<int>& lengthOrder, bool specInPriceQuestions) {
    if (!CheckRowNumbers(r)) return false;
    for (int c : numberCols) setCell(c, r, CheckNumText(cell(c, r)));
    for (int c : lengthOrder) {
        const SheetColumn* column = Column(c);
        // Hidden columns are not measured, since the operator could not reach the cell to shorten
        // it. A `longest` of 0 means no limit.
        if (!column || !Shown(c) || column->longest <= 0) continue;
        // The limit counts GBK bytes, not characters: a Chinese character takes two and an ASCII
        // letter one, so a limit of 20 holds ten Chinese characters.
        if (GbkLength(cell(c, r)) > column->longest) {
            focusCell(c, r);
            ShowWarning(QString(QString::fromUtf8(column->tooLong)).replace(QLatin1String("{goods}"), GoodsWord()));
            return false;
        }
    }
    const QString who = cell(roles_.name, r) + ' ' + cell(roles_.pattern, r);
    auto num = [&](int col) { return StrToFloatSafe(cell(col, r).remove(',')); };
    auto filled = [&](int col) { return !cell(col, r).trimmed().isEmpty(); };
    // Catches a discount entered as a percentage, such as 88 instead of 0.88. Exactly 1, meaning
    // no discount, passes without a question.
    if (Shown(roles_.agio) && num(roles_.agio) > 1 &&
        !askDoubt(0, who + QStringLiteral(" 折扣值越界，示例：0.88表示打八八折，保存吗？"), roles_.agio, r))
        return false;
    const QString subject = specInPriceQuestions ? who : cell(roles_.name, r);
    // Prices are compared only when both cells are filled, so a blank price raises no doubt. A
    // retail price of 8 against a purchase price of 10 asks; equal prices do not.
    if (filled(roles_.cost) && filled(roles_.retail) && num(roles_.retail) < num(roles_.cost) &&
        !askDoubt(1, subject + QStringLiteral(" 零售价小于进货价，保存吗？"), roles_.retail, r))
        return false;
    if (filled(roles_.cost) && filled(roles_.job) && num(roles_.job) < num(roles_.cost) &&
        !askDoubt(2, subject + QStringLiteral(" 批发价小于进货价，保存吗？"), roles_.job, r))
        return false;
    // A purchase price that reads as 0 takes the discounted one. This comes after the questions,
    // so the comparisons above were made with the purchase price as entered.
    if (Shown(roles_.workPrice) && num(roles_.cost) == 0) setCell(roles_.cost, r, cell(roles_.workPrice, r));
    return true;
}

// The state of the save button is part of the answer: once it is off or hidden, the window closes
// without asking, even with a filled grid.
bool TGoodsSheet::HoldsUnsavedInput() const { return btnOK->isEnabled() && btnOK->isVisible() && Entry->holdsInput(); }

void TGoodsSheet::closeEvent(QCloseEvent* event) {
    if (HoldsUnsavedInput()) {
        // The callback lets the closing question run the derived window's save. When it returns
        // false the close is cancelled and the window stays as it is.
        if (!ClosesWithoutSaving([this] { btnOKClick(); })) return event->ignore();
        // With the button off, HoldsUnsavedInput is false, so a further close does not ask again.
        // The shared DataChanged flag is cleared along with it.
        btnOK->setEnabled(false);
        DBVarObj->DataChanged = false;
    }
    ClearFunctionCaptionOf(windowTitle());
    // Not QDialog's closeEvent: it closes through reject(), which a window may take for 取消.
    event->accept();
}

// Routing through close() lets closeEvent ask about unsaved input; QDialog's own reject() would
// hide the window without that question.
void TGoodsSheet::reject() { close(); }

int TGoodsSheet::FillFromSheet(const QList<QStringList>& sheet, int maxRows, const std::function<bool(int)>& ends,
                               const std::function<QString(const QString&)>& text, const std::function<void(int)>& afterRow) {
    return FillEntryGridFromSheet(Entry, sheet, maxRows, ends, text, afterRow);
}

// QStringList::value gives an empty string past the end, so a row with fewer than five cells, or
// none at all, is judged by the cells it has.
bool FirstFiveCellsEmpty(const QStringList& row) {
    for (int i = 0; i < 5; ++i)
        if (!row.value(i).trimmed().isEmpty()) return false;
    return true;
}

// `ends` is called for every row and must be set, while `text` and `afterRow` may be empty. Values
// are matched by position, not title: the first value goes to the first shown column, the second
// to the next, and surplus values are dropped.
int FillEntryGridFromSheet(TEntryGrid* entry, const QList<QStringList>& sheet, int maxRows, const std::function<bool(int)>& ends,
                           const std::function<QString(const QString&)>& text, const std::function<void(int)>& afterRow) {
    TStringGrid* grid = entry->grid();
    ClearGrid(grid);
    QList<int> shown;
    for (int c = 1; c < grid->ColCount(); ++c)
        if (entry->Shown(c)) shown << c;
    // Repainting is held back while the rows are written and must be turned on again after the
    // loop, which is why the loop leaves by break and not by return.
    grid->setUpdatesEnabled(false);
    int p = 1;
    for (; p <= maxRows; ++p) {
        // Row 0 is the title row, so data row p needs p + 1 rows in the grid.
        if (grid->RowCount() < p + 1) grid->SetRowCount(p + 1);
        // Numbering comes before the end test, which is how the row where the data ends still gets
        // its number.
        grid->SetCells(0, p, QString::number(p));
        if (ends(p)) break;
        // Past the last row of the sheet, value() gives an empty list, so nothing is written there
        // even if `ends` has not stopped the loop.
        const QStringList& values = sheet.value(p);
        for (int i = 0; i < values.size() && i < shown.size(); ++i) entry->setCellAt(shown[i], p, text ? text(values[i]) : values[i]);
        if (afterRow) afterRow(p);
    }
    grid->setUpdatesEnabled(true);
    // If the data ends at row 4, p is 4 and three rows were taken. If the limit of 500 is reached,
    // p is 501 and the result is 500.
    return std::min(p - 1, maxRows);
}

// The titles are listed in grid order because the import matches columns by position; the operator
// compares them with the workbook before it is read. One column fewer than the grid has is
// requested, since column 0 holds the row numbers.
bool TGoodsSheet::ChooseImportSheet(QString (*ask)(QWidget*), const QString& question, int maxRows, QList<QStringList>& sheet) {
    const QString file = ask(this);
    if (file.isEmpty()) return false;
    QString titles;
    for (int c = 1; c < StringGrid1->ColCount(); ++c)
        if (Shown(c)) titles += cell(c, 0) + ' ';
    if (AskYesNo(question + titles) != IDYES) return false;
    return ReadImportSheet(file, maxRows, StringGrid1->ColCount() - 1, sheet);
}

void TGoodsSheet::ImportDone(int count) {
    lRowCount->setText(QStringLiteral("共有") + QString::number(count) + QStringLiteral("条记录"));
    lRowCount->show();
    Imported = true;
}

// The button goes off first, so a second save cannot be started from it while the checks and
// questions run. `invalid` returns true to stop, and the save question is then not asked.
bool TGoodsSheet::AskBatchSave(const std::function<bool()>& invalid, const QString& question) {
    btnOK->setEnabled(false);
    if (invalid() || AskYesNo(question) != IDYES) {
        btnOK->setEnabled(true);
        return false;
    }
    if (!Imported) return true;
    // Cleared before the answer is known, so declining does not bring this question back at the
    // next save unless another import has been made.
    Imported = false;
    return AskYesNo(QStringLiteral("请仔细检查各列的标题与数据是否一致？继续保存吗？")) == IDYES;
}
