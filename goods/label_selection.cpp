// The price-label selection: the goods search above, the operator's label list below.
#include "goods/label_selection.h"

#include "common/button_edit.h"
#include "common/category_picker.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/sql_conditions.h"
#include "core/code_names.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// The columns of both grids in their order; the goods word stands before the first two.
const struct {
    const char* field;
    const char* caption;
} kColumns[] = {
    {"RowNo", "行号"},         {"Material_ID", "编号"},     {"Material_Name", "名称"},   {"Gen_Name", "通用名"},
    {"SelfDef_No", "自设编号"}, {"Material_Pattern", "规格型号"}, {"MaterialUnit_Name", "单位"}, {"Create_Addr", "产地"},
    {"M_Abbr", "简码"},        {"Retail_Price", "零售价"},  {"mRemain_Num", "库存数"},   {"Bar_No", "条码号"},
    {"Ware_No", "柜组/货位"},  {"MaterialBigType_Name", "大类"}, {"MidType_Name", "中类"}, {"MaterialTinyType_Name", "小类"},
    {"Gen_Abbr", "通用名简码"},
};

// Ends in a comma because openSearch appends the stock expression. The class codes and Use_Flag
// are not shown in the grid, but the filter stands outside this select and can only name columns
// that it returns.
const QString kSearchColumns = QStringLiteral(
    "select Material_ID,Material_Name,SelfDef_No,Bar_No,Gen_Name,Gen_Abbr,Retail_Price,M_Abbr,\n"
    "MaterialBigType_Name,MidType_Name,MaterialTinyType_Name,\n"
    "Material_Pattern,MaterialUnit_Name,Create_Addr,Ware_No,Material_BigType,MidType_ID,Material_TinyType,Use_Flag,");

// The captions, and the columns in the order of the list.
void setCaptions(TResultGrid* grid) {
    TResultModel* m = grid->Model();
    QHeaderView* header = grid->horizontalHeader();
    int place = 0;
    for (int i = 0; i < int(std::size(kColumns)); ++i) {
        const int c = m->FieldIndex(QLatin1String(kColumns[i].field));
        // A column the query lacks takes up no place. The search has no RowNo, so its Material_ID
        // moves to place 0, while in a list that has RowNo it comes second.
        if (c < 0) continue;
        QString caption = u(kColumns[i].caption);
        // The test goes by position in kColumns, where 1 and 2 are Material_ID and Material_Name.
        // A new entry ahead of them would put the goods word before the wrong captions.
        if (i == 1 || i == 2) caption = SysPara.GoodsTitle + caption;
        m->SetCaption(m->FieldName(c), caption);
        // Columns are placed from the left, each one fetched from wherever it now stands, so those
        // already placed do not move again. Columns outside kColumns end up behind them.
        header->moveSection(header->visualIndex(c), place++);
    }
}

// Names are compared without regard to case, as a database may return them in another case than
// the query wrote. Nothing is made visible here; that is left to ApplyColumnOptions.
void hideOtherColumns(TResultGrid* grid) {
    TResultModel* m = grid->Model();
    for (int c = 0; c < m->columnCount(); ++c) {
        bool known = false;
        for (const auto& k : kColumns) known = known || m->FieldName(c).compare(QLatin1String(k.field), Qt::CaseInsensitive) == 0;
        if (!known) grid->SetColVisible(m->FieldName(c), false);
    }
}

QPushButton* button(QWidget* parent, const char* name, const char* text) {
    auto* b = new QPushButton(u(text), parent);
    b->setObjectName(QString::fromLatin1(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in one of the
    // edit boxes would then press one of them.
    b->setAutoDefault(false);
    return b;
}

TComboSMEdit* classBox(QWidget* parent, const char* name) {
    auto* e = new TComboSMEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaximumWidth(90);
    return e;
}

QLabel* namePanel(QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(100);
    return l;
}

// A run of the list reports its database failure and tells whether it went through.
template <typename F>
bool listChange(F&& change) {
    // Only SqlError is caught; any other exception passes through. Callers that go on to refresh
    // or move the cursor test the result first, except AddAll, which refreshes either way.
    try {
        change();
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}
}  // namespace

// Builds the widgets first, then connects them, and last fills both grids, since the handlers and
// searches use nearly all of the members. The label list is bound to the current operator and unit
// here and keeps to them while the window is open.
TPrintLblSel_F::TPrintLblSel_F(QWidget* parent) : QDialog(parent), list_(TLabelList::Current()) {
    setObjectName(QStringLiteral("PrintLblSel_F"));
    setWindowTitle(u("选择打印价签"));
    PrepareForm(this);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setFormat(QStringLiteral("%p%"));
    ProgressBar1->hide();

    auto* top = new QGroupBox(u("待选择列表"), this);
    eMaterial_BigType = classBox(top, "eMaterial_BigType");
    eMidType_ID = classBox(top, "eMidType_ID");
    eMaterial_TinyType = classBox(top, "eMaterial_TinyType");
    eMaterialBigType_Name = namePanel(top);
    eMidType_Name = namePanel(top);
    eMaterialTinyType_Name = namePanel(top);
    eM_Abbr = new QLineEdit(top);
    eM_Abbr->setObjectName(QStringLiteral("eM_Abbr"));
    eM_Abbr->setMaximumWidth(110);
    lMidType = new QLabel(u("中类"), top);
    auto* classes = new QHBoxLayout;
    classes->addWidget(new QLabel(u("大类"), top));
    classes->addWidget(eMaterial_BigType);
    classes->addWidget(eMaterialBigType_Name);
    classes->addWidget(lMidType);
    classes->addWidget(eMidType_ID);
    classes->addWidget(eMidType_Name);
    classes->addWidget(new QLabel(u("小类"), top));
    classes->addWidget(eMaterial_TinyType);
    classes->addWidget(eMaterialTinyType_Name);
    classes->addWidget(new QLabel(u("简码"), top));
    classes->addWidget(eM_Abbr);
    classes->addStretch();

    btnAddAll = button(top, "btnAddAll", "全部加入打印列表&A");
    btnAdd = button(top, "btnAdd", "加入打印列表&I");
    btnViewRemain = button(top, "btnViewRemain", "显示库存&R");
    btnQry = button(top, "btnQry", "查询&Q");
    btnExit = button(top, "btnExit", "返回&X");
    cbRemain = new QCheckBox(u("库存大于0"), top);
    cbRemain->setObjectName(QStringLiteral("cbRemain"));
    cbRemain->hide();
    cbNotInList = new QCheckBox(u("不显示已在打印列表的") + SysPara.GoodsTitle, top);
    cbNotInList->setObjectName(QStringLiteral("cbNotInList"));
    auto* searchButtons = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{btnAddAll, btnAdd, btnViewRemain, cbRemain, cbNotInList}) searchButtons->addWidget(w);
    searchButtons->addStretch();
    searchButtons->addWidget(btnQry);
    searchButtons->addWidget(btnExit);
    dxDBGridSearch = new TResultGrid(top);
    dxDBGridSearch->setObjectName(QStringLiteral("dxDBGridSearch"));
    dxDBGridSearch->SetFooterVisible(false);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->addLayout(classes);
    topLayout->addLayout(searchButtons);
    topLayout->addWidget(dxDBGridSearch, 1);

    auto* bottom = new QGroupBox(u("待打印列表"), this);
    btnClear = button(bottom, "btnClear", "清空打印列表&K");
    btnDel = button(bottom, "btnDel", "从列表删除&D");
    btnFind = button(bottom, "btnFind", "查找&F");
    btnPrice = button(bottom, "btnPrice", "调整价格&C");
    btnPrint = button(bottom, "btnPrint", "打印价签&P");
    auto* listButtons = new QHBoxLayout;
    for (QPushButton* b : {btnClear, btnDel, btnFind, btnPrice}) listButtons->addWidget(b);
    listButtons->addStretch();
    listButtons->addWidget(btnPrint);
    dxDBGridList = new TResultGrid(bottom);
    dxDBGridList->setObjectName(QStringLiteral("dxDBGridList"));
    dxDBGridList->SetFooterVisible(false);
    auto* bottomLayout = new QVBoxLayout(bottom);
    bottomLayout->addLayout(listButtons);
    bottomLayout->addWidget(dxDBGridList, 1);

    auto* main = new QVBoxLayout(this);
    main->addWidget(ProgressBar1);
    main->addWidget(top, 1);
    main->addWidget(bottom, 1);

    const bool fourLevels = SysPara.FourDir.on();
    // With three class levels the middle box is only hidden, not removed: bigTypeChanged keeps "-"
    // in it, and the lookups and the filter still read it.
    for (QWidget* w : std::initializer_list<QWidget*>{lMidType, eMidType_ID, eMidType_Name}) w->setVisible(fourLevels);
    // A stock cell of 0 shows in red.
    dxDBGridSearch->Model()->SetForeground([this](int row, int column) -> QVariant {
        const TResultModel* m = dxDBGridSearch->Model();
        // While the stock is not shown, the column holds a constant 0 in every row, which must not
        // count as an empty stock.
        if (!stockShown_ || m->FieldName(column).compare(QLatin1String("mRemain_Num"), Qt::CaseInsensitive) != 0) return {};
        return m->Value(row, column).toDouble() == 0 ? QVariant(QColor(Qt::red)) : QVariant();
    });

    // textChanged also fires when the program sets the text, so a code chosen in a picker updates
    // the names and the lower levels just as a typed one does.
    connect(eMaterial_BigType, &QLineEdit::textChanged, this, [this] { bigTypeChanged(); });
    connect(eMidType_ID, &QLineEdit::textChanged, this,
            [this] { eMidType_Name->setText(MidClassName(eMaterial_BigType->text(), eMidType_ID->text())); });
    connect(eMaterial_TinyType, &QLineEdit::textChanged, this, [this] {
        eMaterialTinyType_Name->setText(TinyClassName(eMaterial_BigType->text(), eMidType_ID->text(), eMaterial_TinyType->text()));
    });
    connect(eMaterial_BigType, &TComboSMEdit::ButtonClick, this, [this] { pickClass(0); });
    connect(eMidType_ID, &TComboSMEdit::ButtonClick, this, [this] { pickClass(1); });
    connect(eMaterial_TinyType, &TComboSMEdit::ButtonClick, this, [this] { pickClass(2); });
    // Each keystroke searches at once. It calls openSearch and not RunSearch, so a stock column
    // already on show stays there while the operator types.
    connect(eM_Abbr, &QLineEdit::textChanged, this, [this] { openSearch(); });
    connect(btnQry, &QPushButton::clicked, this, &TPrintLblSel_F::RunSearch);
    connect(cbNotInList, &QCheckBox::clicked, this, &TPrintLblSel_F::RunSearch);
    // RunSearch would switch the stock off, and the condition on it would then drop out of the
    // filter; hence openSearch directly.
    connect(cbRemain, &QCheckBox::clicked, this, [this] {
        openSearch();
        showStockColumn(true);
    });
    connect(btnAdd, &QPushButton::clicked, this, &TPrintLblSel_F::AddCurrent);
    connect(dxDBGridSearch, &QAbstractItemView::doubleClicked, this, &TPrintLblSel_F::AddCurrent);
    connect(btnAddAll, &QPushButton::clicked, this, &TPrintLblSel_F::AddAll);
    connect(btnViewRemain, &QPushButton::clicked, this, &TPrintLblSel_F::ShowStock);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnClear, &QPushButton::clicked, this, &TPrintLblSel_F::ClearList);
    connect(btnDel, &QPushButton::clicked, this, &TPrintLblSel_F::RemoveCurrent);
    connect(dxDBGridList, &QAbstractItemView::doubleClicked, this, &TPrintLblSel_F::RemoveCurrent);
    connect(btnFind, &QPushButton::clicked, this, &TPrintLblSel_F::FindInList);
    connect(btnPrice, &QPushButton::clicked, this, &TPrintLblSel_F::ChangePrice);
    connect(btnPrint, &QPushButton::clicked, this, &TPrintLblSel_F::PrintList);

    {
        // The signal is held back so that bigTypeChanged runs exactly once, by the call below.
        // That call is also needed when the query gives an empty text: the box would not change,
        // no signal would come, and the middle level would not get its "-".
        const QSignalBlocker block(eMaterial_BigType);
        eMaterial_BigType->setText(SqlValue(QStringLiteral("select ") + SQLLang.TopWord +
                                                   QStringLiteral(" 1 Material_BigType from aMaterial where Material_BigType<>'FW' ")));
    }
    // The class boxes have to be settled first, as the search takes its conditions from them.
    bigTypeChanged();
    RunSearch();
    RefreshPrintList();
}

// The middle and small classes belong to the big class that was just left, so both are emptied.
// Without four levels the middle code is the fixed "-". Changing the boxes fires their own
// handlers, which bring the name panels up to date.
void TPrintLblSel_F::bigTypeChanged() {
    eMaterialBigType_Name->setText(BigClassName(eMaterial_BigType->text()));
    eMidType_ID->clear();
    if (!SysPara.FourDir.on()) eMidType_ID->setText(QStringLiteral("-"));
    eMaterial_TinyType->clear();
}

// Level 0 is the big class, 1 the middle and 2 the small one. A lower level opens only when the
// levels above it are filled, because their codes narrow the picker; the middle one is asked for
// only with four levels.
void TPrintLblSel_F::pickClass(int level) {
    const QString big = eMaterial_BigType->text();
    if (level > 0 && big.isEmpty()) {
        ShowWarning(u("请先选择大类"));
        return eMaterial_BigType->setFocus();
    }
    // The pickers return their choice through the shared CodeResult. Emptied first, it cannot pass
    // on the code of an earlier pick when nothing is chosen this time.
    CodeResult.ClearRow();
    QLineEdit* box = eMaterial_BigType;
    if (level == 0) {
        PickBigType(QString(), QStringLiteral(" and MaterialBigType_ID<>'FW' "));
    } else if (level == 1) {
        PickMidType(QString(), QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(big) + ' ');
        box = eMidType_ID;
    } else {
        QString filter = QStringLiteral(" and MaterialBigType_ID = ") + QuotedStr(big) + QStringLiteral("  ");
        if (SysPara.FourDir.on()) {
            if (eMidType_ID->text().isEmpty()) {
                ShowWarning(u("请先选择中类"));
                return eMidType_ID->setFocus();
            }
            filter += QStringLiteral(" and MidType_ID like ") + QuotedStr('%' + eMidType_ID->text() + '%') + ' ';
        }
        PickTinyType(QString(), filter);
        box = eMaterial_TinyType;
    }
    const QString code = CodeResult.Code();
    if (code.isEmpty()) return;
    // For the big class this already empties the lower boxes through textChanged, so the search
    // below runs on the new class alone.
    box->setText(code);
    RunSearch();
    box->setFocus();
}

// Returns conditions for the outer select of openSearch and appends their values in the order of
// the placeholders: class conditions, then the abbreviation, then unit and operator of the label
// list. A new condition has to add its text and its values at the same place in that order.
QString TPrintLblSel_F::BuildFilter(QVariantList& values) const {
    QString f = GoodsClassConditions({eMaterial_BigType, eMidType_ID, eMaterial_TinyType, eMaterialBigType_Name, eMidType_Name, eMaterialTinyType_Name},
                                     values);
    if (!eM_Abbr->text().trimmed().isEmpty()) f += QStringLiteral(" and ") + LikeCondition(QStringLiteral("M_Abbr"), eM_Abbr->text().trimmed(), values);
    // The box keeps its tick while it is hidden, so stockShown_ is tested too. Otherwise the
    // constant 0 of the stock column would fail the condition and the search would come up empty.
    if (stockShown_ && cbRemain->isChecked()) f += QStringLiteral(" and mRemain_Num>0 ");
    if (cbNotInList->isChecked()) {
        // Repeats the owner condition that TLabelList uses for its own rows; the two must agree,
        // or goods would be hidden by the wrong list. selectValues gives the unit first and the
        // operator second, as needed here.
        f += QStringLiteral(" and Material_ID not in (select Material_ID from aMateSel where SelType_ID='JQ' and ComUnit_ID=? and Operator_ID=?) ");
        values << list_.selectValues();
    }
    return f + DBVarObj->UseFlagFilter + QStringLiteral(" and Material_BigType<>'FW' ");
}

// The stock is read for the search, never written into the goods rows: the current unit's
// stock over all its stores, counted as the stock queries count it.
void TPrintLblSel_F::openSearch() {
    QVariantList values;
    // The column exists even without the stock, so the grid keeps the same set of columns in both
    // modes.
    QString stock = QStringLiteral("0");
    if (stockShown_) {
        stock = QStringLiteral("(select coalesce(sum(a.In_Num-a.Out_Num),0) from aAuditor a where a.Material_ID=g.Material_ID and a.ComUnit_ID=?") +
                (SysPara.Need_InAudit.on() ? QStringLiteral(" and a.Audit_State='V'") : QString()) + ')';
        values << DBVarObj->CurComUnitID;
    }
    // The goods are wrapped in an outer select because a where clause cannot use an alias of its
    // own select list, and the filter may test mRemain_Num.
    const QString inner = kSearchColumns + stock + QStringLiteral(" as mRemain_Num\n from V_aMaterial g where 1=1 ");
    QVariantList filterValues;
    const QString filter = BuildFilter(filterValues);
    // The unit for the stock stands in the inner select, ahead of the filter's placeholders, so
    // `values` goes first. With the stock shown and listed goods left out, the values begin with
    // the unit and end with unit and operator.
    dxDBGridSearch->Open(QStringLiteral("select * from (") + inner + QStringLiteral(") t where 1=1 ") + filter +
                             QStringLiteral(" order by Material_ID"),
                         values + filterValues);
    setCaptions(dxDBGridSearch);
    ApplyColumnOptions();
    if (dxDBGridSearch->RecordCount() > 0) dxDBGridSearch->setCurrentIndex(dxDBGridSearch->Model()->index(0, 0));
}

// A new search starts without the stock, which spares the sum for each goods row until ShowStock
// asks for it. The flag has to be cleared before openSearch, which reads it to build the query.
void TPrintLblSel_F::RunSearch() {
    stockShown_ = false;
    openSearch();
    const bool any = dxDBGridSearch->RecordCount() > 0;
    for (QPushButton* b : {btnAddAll, btnAdd, btnViewRemain}) b->setEnabled(any);
    showStockColumn(false);
}

void TPrintLblSel_F::showStockColumn(bool shown) {
    dxDBGridSearch->SetColVisible(QStringLiteral("mRemain_Num"), shown);
    cbRemain->setVisible(shown);
}

// Runs after each opening of either grid and treats both alike. The columns outside kColumns go
// first, then the optional ones are switched on or off by the settings. The first search in the
// constructor comes through here before the label list has been opened.
void TPrintLblSel_F::ApplyColumnOptions() {
    const QString series = SysPara.SeriesNo;
    const bool genName = series == QLatin1String("1") || series == QLatin1String("3") || series == QLatin1String("5");
    for (TResultGrid* grid : {dxDBGridSearch, dxDBGridList}) {
        hideOtherColumns(grid);
        grid->SetColVisible(QStringLiteral("Gen_Name"), genName);
        grid->SetColVisible(QStringLiteral("Gen_Abbr"), genName);
        grid->SetColVisible(QStringLiteral("SelfDef_No"), SysPara.SelfDef.on());
        grid->SetColVisible(QStringLiteral("MidType_Name"), SysPara.FourDir.on());
    }
    dxDBGridSearch->SetColVisible(QStringLiteral("mRemain_Num"), stockShown_);
}

void TPrintLblSel_F::RefreshPrintList() {
    dxDBGridList->Open(list_.selectSql(), list_.selectValues());
    setCaptions(dxDBGridList);
    ApplyColumnOptions();
    const int n = dxDBGridList->RecordCount();
    // The cursor goes to the last row, where a new row lands because its number is the largest.
    // Callers that want another row call goToRowNo afterwards.
    if (n > 0) dxDBGridList->setCurrentIndex(dxDBGridList->Model()->index(n - 1, 0));
    setListButtons();
}

void TPrintLblSel_F::setListButtons() {
    const bool any = dxDBGridList->RecordCount() > 0;
    for (QPushButton* b : {btnClear, btnDel, btnFind, btnPrint, btnPrice}) b->setEnabled(any);
}

QString TPrintLblSel_F::searchGoods() const { return dxDBGridSearch->FocusedText(QStringLiteral("Material_ID")); }

// A text that is no number gives 0, which matches no row, since numbering starts at 1.
int TPrintLblSel_F::listRowNo() const { return dxDBGridList->FocusedText(QStringLiteral("RowNo")).toInt(); }

void TPrintLblSel_F::goToRowNo(int rowNo) { dxDBGridList->LocateRow(QStringLiteral("RowNo"), QString::number(rowNo)); }

// Serves the button and the double click. Goods already listed may be added again after a
// question, and the cursor of the label list then goes to the new row by its number.
void TPrintLblSel_F::AddCurrent() {
    if (dxDBGridSearch->RecordCount() == 0) return;
    const QString goods = searchGoods();
    int listed = 0;
    if (!listChange([&] { listed = list_.rowsOf(goods); })) return;
    if (listed > 0 && AskYesNo(u("此") + SysPara.GoodsTitle + u("已在打印列表了，还要加入吗？")) != IDYES) return;
    int rowNo = 0;
    if (!listChange([&] { rowNo = list_.add(goods); })) return;
    RefreshPrintList();
    goToRowNo(rowNo);
    if (!cbNotInList->isChecked()) return;
    // The added goods leaves the search: the cursor goes on to the next goods.
    const int row = dxDBGridSearch->currentIndex().row();
    const TResultModel* m = dxDBGridSearch->Model();
    // Takes the row below, or the one above when the last row was added. Of five rows, row 2 leads
    // to 3 and row 4 back to 3; a single row gives -1 and no next goods. The code is read now
    // because RunSearch replaces the rows.
    const int next = row + 1 < m->rowCount() ? row + 1 : row - 1;
    const QString nextGoods = next >= 0 ? m->RawText(next, m->FieldIndex(QStringLiteral("Material_ID"))) : QString();
    RunSearch();
    if (!nextGoods.isEmpty()) dxDBGridSearch->LocateRow(QStringLiteral("Material_ID"), nextGoods);
}

void TPrintLblSel_F::AddAll() {
    if (dxDBGridSearch->RecordCount() == 0) return;
    if (AskYesNo(u("确实要全部加入打印列表吗？")) != IDYES) return;
    TResultModel* m = dxDBGridSearch->Model();
    // The grid may have loaded only its first rows, and rowCount would then cover just those. All
    // have to be read before the codes are collected.
    m->FetchAll();
    QStringList goods;
    const int column = m->FieldIndex(QStringLiteral("Material_ID"));
    for (int r = 0; r < m->rowCount(); ++r) goods << m->RawText(r, column);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ProgressBar1->setValue(0);
    ProgressBar1->show();
    listChange([&] {
        list_.addMissing(goods, [this](int percent) {
            ProgressBar1->setValue(percent);
            // Lets the progress bar repaint during the long transaction but holds back keys and
            // clicks, so the operator cannot start another change in the middle of it.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    });
    // listChange turns a database error into a return value, so the bar and the cursor are
    // restored after a failed run as well.
    ProgressBar1->hide();
    QApplication::restoreOverrideCursor();
    RefreshPrintList();
}

void TPrintLblSel_F::ClearList() {
    if (AskWarning(u("确实要清空打印列表吗？")) != IDYES) return;
    if (listChange([&] { list_.clear(); })) RefreshPrintList();
}

void TPrintLblSel_F::RemoveCurrent() {
    if (dxDBGridList->RecordCount() == 0) return;
    if (AskWarning(u("确实要将当前") + SysPara.GoodsTitle + u("从打印列表中删除吗？")) != IDYES) return;
    const int rowNo = listRowNo();
    const int row = dxDBGridList->currentIndex().row();
    const TResultModel* m = dxDBGridList->Model();
    const int column = m->FieldIndex(QStringLiteral("RowNo"));
    // The neighbour is kept by row number, which a removal does not change. With rows 1, 2 and 5,
    // removing 2 leads to 5 and removing 5 leads to 2; a single row gives 0 and the cursor is left
    // alone. It is read before the refresh, which puts the cursor on the last row.
    const int next = row + 1 < m->rowCount() ? m->RawText(row + 1, column).toInt() : row > 0 ? m->RawText(row - 1, column).toInt() : 0;
    if (!listChange([&] { list_.remove(rowNo); })) return;
    RefreshPrintList();
    if (next > 0) goToRowNo(next);
}

void TPrintLblSel_F::FindInList() {
    if (dxDBGridList->RecordCount() == 0) return;
    QString notService;
    // Fills notService with the arguments for substring, here the first two characters of
    // Material_ID, so that the picker leaves out the "FW" codes.
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), notService);
    CodeResult.ClearRow();
    PickMaterial(QString(), QStringLiteral(" and substring(") + notService + QStringLiteral(")<>'FW' "), 'M');
    const QString goods = CodeResult.Field(QStringLiteral("Material_ID"));
    if (!goods.isEmpty()) dxDBGridList->LocateRow(QStringLiteral("Material_ID"), goods);
}

void TPrintLblSel_F::ChangePrice() {
    if (dxDBGridList->RecordCount() == 0) return;
    const int rowNo = listRowNo();
    const QString goods = dxDBGridList->FocusedText(QStringLiteral("Material_ID"));
    // Cleared first, so that a true after the command can only come from this edit; without a
    // change the list is not read again.
    DBVarObj->DataChanged = false;
    // The command is found by name, and its signature is spelled out here, so it has to match the
    // one it was registered with.
    RunCommand<void(char, const QString&, char)>(QStringLiteral("EditMaterial"), 'J',
                                                 QStringLiteral(" and Material_ID=") + QuotedStr(goods) + ' ', 'M');
    if (!DBVarObj->DataChanged) return;
    RefreshPrintList();
    // The refresh has moved the cursor to the last row; the number kept from before brings it back
    // to the edited one.
    goToRowNo(rowNo);
}

void TPrintLblSel_F::PrintList() {
    if (dxDBGridList->RecordCount() == 0) return;
    // Hands over the same select and values that fill the grid, so the labels follow the row
    // numbers as the list shows them.
    RunCommand<void(const QString&, const QString&, const QVariantList&, const QString&, const QString&, char)>(
        QStringLiteral("PrintBill"), u("价签"), list_.selectSql(), list_.selectValues(),
        dxDBGridList->FocusedText(QStringLiteral("Material_ID")), QString(), 'V');
}

void TPrintLblSel_F::ShowStock() {
    if (dxDBGridSearch->RecordCount() == 0) return;
    const QString goods = searchGoods();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Set before openSearch, which decides by this flag whether to sum the stock and whether a
    // ticked cbRemain counts. The search ends on the first row, so the goods code taken above is
    // used to find the earlier row again.
    stockShown_ = true;
    openSearch();
    showStockColumn(true);
    QApplication::restoreOverrideCursor();
    if (!goods.isEmpty()) dxDBGridSearch->LocateRow(QStringLiteral("Material_ID"), goods);
}

void ShowPrintLblSel() {
    TPrintLblSel_F window(QApplication::activeWindow());
    window.setWindowTitle(u("选择打印价签"));
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.exec();
}
