// The category goods picker of the document windows.
#include "common/category_picker.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/code_names.h"
#include "core/product_series.h"
#include "core/code_result.h"
#include "common/result_grid.h"
#include "common/sql_conditions.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/operator.h"
#include "core/command_registry.h"
#include "common/picker_services.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
// These keys go from a search box to the list (see eventFilter). Left and Right are absent so that
// they still move the cursor in the typed text; Home and End do go to the list.
bool isMoveKey(int k) {
    return k == Qt::Key_PageUp || k == Qt::Key_PageDown || k == Qt::Key_End || k == Qt::Key_Home || k == Qt::Key_Up ||
           k == Qt::Key_Down;
}

// The tick list's columns: field, caption (the goods word and origin word filled in later).
const struct {
    // The position of an entry is its column number in dxTreeList1. The constructor rewrites the
    // captions at 0, 1 and 4, and kTickCol points at 7, so a column inserted before these has to
    // shift them too.
    const char* field;
    const char* caption;
} kTickColumns[] = {
    {"Material_ID", "编号"},      {"Material_Name", "名称"},  {"Material_Pattern", "规格型号"}, {"MaterialUnit_Name", "单位"},
    {"Create_Addr", "产地"},      {"Authorize_No", "批准文号"}, {"M_Abbr", "简码"},             {"Is_Sel", "选择"},
    {"Bar_No", "条形码"},         {"Color_Name", "颜色"},     {"SelfDef_No", "自设编号"},       {"Factory_Code", "原厂编号"},
    {"Gen_Abbr", "通用名简码"},   {"Def_Num", "默认数量"},    {"Job_Price", "批发价"},          {"Retail_Price", "零售价"},
    {"Lowest_Amt", "最低售价"},   {"Cost_Price", "进货价"},   {"First_Price", "原进价"},        {"mRemain_Num", "库存"},
};
constexpr int kTickCol = 7;

// The result grid's columns, in order; the other columns of the view stay out of sight.
const struct {
    // Material_ID and Material_Name have to stay the first two: open() puts the goods word before
    // the captions of the first two columns it places.
    const char* field;
    const char* caption;
} kGridColumns[] = {
    {"Material_ID", "编号"},         {"Material_Name", "名称"},          {"M_Abbr", "简码"},
    {"mRemain_Num", "库存"},         {"MaterialBigType_Name", "大类"},   {"MidType_Name", "中类"},
    {"MaterialTinyType_Name", "小类"}, {"Material_Pattern", "规格型号"}, {"MaterialUnit_Name", "单位"},
    {"Create_Addr", "产地"},         {"Gen_Abbr", "通用名简码"},         {"SelfDef_No", "自设编号"},
    {"Factory_Code", "原厂编号"},    {"Authorize_No", "批准文号"},       {"Def_Num", "默认数量"},
    {"First_Price", "原进价"},       {"Cost_Price", "进货价"},           {"Retail_Price", "零售价"},
    {"Job_Price", "批发价"},         {"Lowest_Amt", "最低售价"},         {"Color_Name", "颜色"},
    {"Bar_No", "条形码"},
};
int tickColumn(const char* field) {
    for (int i = 0; i < int(std::size(kTickColumns)); ++i)
        if (qstrcmp(kTickColumns[i].field, field) == 0) return i;
    return -1;
}

void showColumn(TResultGrid* grid, const QString& field, bool shown) {
    const int c = grid->Model()->FieldIndex(field);
    if (c >= 0) grid->setColumnHidden(c, !shown);
}

}  // namespace

// Builds the controls, hides what the parameters switch off, connects the signals and lists the
// first big class last. The order matters: filling the class box must already run bigTypeChanged,
// and open() asks whether eGen_Abbr is hidden.
TSelByType_F::TSelByType_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("SelByType_F"));
    setWindowTitle(QStringLiteral("请选择类别..."));
    auto label = [this](const char* t) { return new QLabel(QString::fromUtf8(t), this); };
    auto classBox = [this](const char* name) {
        auto* e = new TComboSMEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(90);
        return e;
    };
    // These labels show the class names and also steer the query: GoodsClassConditions adds a
    // class condition for a filled name and not for a typed code.
    auto namePanel = [this] {
        auto* l = new QLabel(this);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(100);
        return l;
    };
    // The dialog filters the keys of these boxes, so that arrows and Enter work on the list. The
    // class boxes get no such filter here.
    auto search = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaximumWidth(110);
        e->installEventFilter(this);
        return e;
    };
    auto button = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QString::fromLatin1(name));
        // Buttons in a QDialog are otherwise auto-default, and Enter in a class box would press
        // one of them.
        b->setAutoDefault(false);
        return b;
    };

    eMaterial_BigType = classBox("eMaterial_BigType");
    eMidType_ID = classBox("eMidType_ID");
    eMaterial_TinyType = classBox("eMaterial_TinyType");
    eMateGroup_Name = classBox("eMateGroup_Name");
    eMateGroup_Name->setMaximumWidth(140);
    eMaterialBigType_Name = namePanel();
    eMidType_Name = namePanel();
    eMaterialTinyType_Name = namePanel();
    eM_Abbr = search("eM_Abbr");
    eMaterial_Pattern = search("eMaterial_Pattern");
    eFactory_Code = search("eFactory_Code");
    eSelfDef_No = search("eSelfDef_No");
    eGen_Abbr = search("eGen_Abbr");

    auto* classes = new QHBoxLayout;
    classes->addWidget(label("大类"));
    classes->addWidget(eMaterial_BigType);
    classes->addWidget(eMaterialBigType_Name);
    lMidType = label("中类");
    classes->addWidget(lMidType);
    classes->addWidget(eMidType_ID);
    classes->addWidget(eMidType_Name);
    classes->addWidget(label("小类"));
    classes->addWidget(eMaterial_TinyType);
    classes->addWidget(eMaterialTinyType_Name);
    classes->addWidget(label("组"));
    classes->addWidget(eMateGroup_Name);
    classes->addWidget(label("自定义多个组，按组选择"));
    classes->addWidget(label("简码"));
    classes->addWidget(eM_Abbr);
    classes->addStretch();

    pOtherFind = new QWidget(this);
    auto* other = new QHBoxLayout(pOtherFind);
    other->setContentsMargins(0, 0, 0, 0);
    const std::pair<const char*, QLineEdit*> others[] = {
        {"规格型号", eMaterial_Pattern}, {"原厂编号", eFactory_Code}, {"自设编号", eSelfDef_No}, {"通用名简码", eGen_Abbr}};
    for (const auto& [caption, box] : others) {
        auto* l = new QLabel(QString::fromUtf8(caption), pOtherFind);
        l->setBuddy(box);
        box->setParent(pOtherFind);
        other->addWidget(l);
        other->addWidget(box);
    }
    other->addStretch();

    btnOK = button("btnOK", "回带多行&O");
    btnSingle = button("btnSingle", "回带单行&S");
    btnCancel = button("btnCancel", "取消&C");
    btnSelAll = button("btnSelAll", "全选&A");
    btnSelNone = button("btnSelNone", "全不选&N");
    btnViewRemain = button("btnViewRemain", "显示库存&R");
    btnMaterial = button("btnMaterial", "商品信息&M");
    auto* buttons = new QHBoxLayout;
    pnlTop = new QLabel(this);
    buttons->addWidget(pnlTop, 1);
    for (QPushButton* b : {btnSelAll, btnSelNone, btnViewRemain, btnMaterial, btnOK, btnSingle, btnCancel}) buttons->addWidget(b);

    PageControlMode = new QTabWidget(this);
    tsdxGrid = new QWidget;
    tsSelect = new QWidget;
    dxDBGrid1 = new TResultGrid(tsdxGrid);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    dxDBGrid1->SetFooterVisible(false);
    dxDBGrid1->installEventFilter(this);
    (new QVBoxLayout(tsdxGrid))->addWidget(dxDBGrid1);
    tsdxGrid->layout()->setContentsMargins(0, 0, 0, 0);
    dxTreeList1 = new QTableWidget(tsSelect);
    dxTreeList1->setObjectName(QStringLiteral("dxTreeList1"));
    dxTreeList1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    dxTreeList1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dxTreeList1->setSelectionBehavior(QAbstractItemView::SelectRows);
    dxTreeList1->installEventFilter(this);
    (new QVBoxLayout(tsSelect))->addWidget(dxTreeList1);
    tsSelect->layout()->setContentsMargins(0, 0, 0, 0);
    PageControlMode->addTab(tsdxGrid, QStringLiteral(" 方式&1 "));
    PageControlMode->addTab(tsSelect, QStringLiteral(" 方式&2 "));

    auto* main = new QVBoxLayout(this);
    main->addLayout(classes);
    main->addWidget(pOtherFind);
    main->addLayout(buttons);
    main->addWidget(PageControlMode, 1);

    PopupMenu1 = new QMenu(this);
    NPatternNum = PopupMenu1->addAction(QStringLiteral("同型号有库存的..."));
    NQry = PopupMenu1->addAction(QStringLiteral("按类别查询"));
    NMaterial = PopupMenu1->addAction(QStringLiteral("商品信息"));
    dxDBGrid1->SetMenuEnabled(false);
    dxDBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dxDBGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(dxDBGrid1->viewport()->mapToGlobal(p)); });

    // Captions and the columns that parameters and rights decide.
    QStringList tickCaptions;
    for (const auto& c : kTickColumns) tickCaptions << QString::fromUtf8(c.caption);
    tickCaptions[0] = SysPara.GoodsTitle + QStringLiteral("编号");
    tickCaptions[1] = SysPara.GoodsTitle + QStringLiteral("名称");
    tickCaptions[4] = SysPara.CreateAddrTitle;
    dxTreeList1->setColumnCount(int(tickCaptions.size()));
    dxTreeList1->setHorizontalHeaderLabels(tickCaptions);
    const bool fourDir = SysPara.FourDir.on();
    for (QWidget* w : std::initializer_list<QWidget*>{lMidType, eMidType_ID, eMidType_Name}) w->setVisible(fourDir);
    dxTreeList1->setColumnHidden(tickColumn("Bar_No"), !SysPara.ScanBar.on());
    dxTreeList1->setColumnHidden(tickColumn("Color_Name"), SysPara.IsHideColor.on());
    const bool genAbbr = CurrentSeries().drugs;
    const std::pair<QLineEdit*, bool> boxes[] = {{eSelfDef_No, SysPara.SelfDef.on()},
                                                 {eFactory_Code, SysPara.ViewFactory_Code.on()},
                                                 {eMaterial_Pattern, SysPara.Pattern_Find.on()},
                                                 {eGen_Abbr, genAbbr}};
    bool anyOther = false;
    for (const auto& [box, shown] : boxes) {
        box->setVisible(shown);
        anyOther = anyOther || shown;
    }
    // Uses isHidden and not isVisible: the dialog is not on screen yet, and isVisible would be
    // false for the boxes. Has to follow the loop that switches the boxes.
    for (QLabel* l : pOtherFind->findChildren<QLabel*>()) l->setVisible(l->buddy() && !l->buddy()->isHidden());
    pOtherFind->setVisible(anyOther);

    connect(eMaterial_BigType, &QLineEdit::textChanged, this, &TSelByType_F::bigTypeChanged);
    connect(eMidType_ID, &QLineEdit::textChanged, this, &TSelByType_F::midTypeChanged);
    connect(eMaterial_TinyType, &QLineEdit::textChanged, this, &TSelByType_F::tinyTypeChanged);
    connect(eMaterial_BigType, &TComboSMEdit::ButtonClick, this, &TSelByType_F::BigTypeButtonClick);
    connect(eMidType_ID, &TComboSMEdit::ButtonClick, this, &TSelByType_F::MidTypeButtonClick);
    connect(eMaterial_TinyType, &TComboSMEdit::ButtonClick, this, &TSelByType_F::TinyTypeButtonClick);
    connect(eMateGroup_Name, &TComboSMEdit::ButtonClick, this, &TSelByType_F::MateGroupButtonClick);
    const std::pair<QLineEdit*, const char*> searches[] = {{eM_Abbr, "M_Abbr"},
                                                           {eSelfDef_No, "SelfDef_No"},
                                                           {eGen_Abbr, "Gen_Abbr"},
                                                           {eMaterial_Pattern, "Material_Pattern"},
                                                           {eFactory_Code, "Factory_Code"}};
    for (const auto& [box, column] : searches)
        connect(box, &QLineEdit::textChanged, this, [this, box = box, column = column] { searchChanged(box, column); });
    connect(btnOK, &QPushButton::clicked, this, &TSelByType_F::btnOKClick);
    connect(btnSingle, &QPushButton::clicked, this, &TSelByType_F::btnSingleClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnViewRemain, &QPushButton::clicked, this, &TSelByType_F::btnViewRemainClick);
    connect(btnMaterial, &QPushButton::clicked, this, &TSelByType_F::btnMaterialClick);
    connect(NMaterial, &QAction::triggered, this, &TSelByType_F::btnMaterialClick);
    connect(NQry, &QAction::triggered, this, &TSelByType_F::RunClassQuery);
    connect(NPatternNum, &QAction::triggered, this, &TSelByType_F::NPatternNumClick);
    connect(btnSelAll, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < dxTreeList1->rowCount(); ++r) dxTreeList1->item(r, kTickCol)->setCheckState(Qt::Checked);
    });
    connect(btnSelNone, &QPushButton::clicked, this, [this] {
        for (int r = 0; r < dxTreeList1->rowCount(); ++r) dxTreeList1->item(r, kTickCol)->setCheckState(Qt::Unchecked);
    });
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TSelByType_F::btnSingleClick);
    // Row r of the tick list is row r of the grid, so the grid's current row is set first and
    // takeCurrent then returns the row that was double-clicked.
    connect(dxTreeList1, &QTableWidget::cellDoubleClicked, this, [this](int row) {
        dxDBGrid1->setCurrentIndex(dxDBGrid1->Model()->index(row, dxDBGrid1->currentIndex().isValid() ? dxDBGrid1->currentIndex().column() : 0));
        btnSingleClick();
    });
    connect(dxTreeList1, &QTableWidget::currentCellChanged, this, [this](int row) {
        // Keeps the grid's current row in step with the tick list. While fillTickList rebuilds the
        // rows, filling_ stops the passing cell changes from moving it.
        if (row >= 0 && !filling_) dxDBGrid1->setCurrentIndex(dxDBGrid1->Model()->index(row, 0));
    });
    connect(PageControlMode, &QTabWidget::currentChanged, this, &TSelByType_F::pageChanged);

    // The first big class; its goods are listed.
    QString first;
    GetSqlValue(QStringLiteral("select ") + SQLLang.TopWord +
                           QStringLiteral(" 1 MaterialBigType_ID from cMaterialBigType order by MaterialBigType_ID "),
                       first);
    // Setting the code runs bigTypeChanged, which fills the class name, and RunClassQuery filters
    // by that name; the other way round the listing would ignore the class. With an empty code the
    // names stay empty and no class condition is added.
    eMaterial_BigType->setText(first);
    RunClassQuery();
    // The tab widget gives no currentChanged for the page it already shows, so the captions and
    // buttons of page 0 are set by hand.
    pageChanged(0);
    const QScreen* s = QGuiApplication::primaryScreen();
    resize((s ? s->availableGeometry().width() : 1024) - 1, 560);
}

// ---------------------------------------------------------------- queries

QString TSelByType_F::baseSql() const {
    // Ends inside a where clause, so callers add " and ..." parts and then the order.
    // UseFlagFilter has to be empty or begin with "and" itself.
    return QStringLiteral("select * from V_aMaterial where 1=1 ") + DBVarObj->UseFlagFilter;
}

// Adds a condition for each class level whose name label is filled, and appends the values in the
// order of their question marks. A code without a known name therefore does not narrow the
// listing. With just the big class "01" named, the result is " and Material_BigType=? " with the
// value "01"; with all three levels named, the big class is tested three times, each time with its
// own value.
QString GoodsClassConditions(const TGoodsClassBoxes& boxes, QVariantList& values) {
    QString f;
    const QString big = boxes.big->text(), mid = boxes.mid->text(), tiny = boxes.tiny->text();
    if (!boxes.tinyName->text().isEmpty()) {
        // The values must go in as big, middle pattern, tiny. LikePattern receives the list
        // between the two appends, so tiny is added after the expression is built. The middle
        // class is matched loosely here: an empty code gives "%%", which fits whatever non-null
        // code the goods have.
        values << big;
        f += QStringLiteral(" and Material_BigType=? and ") +
             LikePattern(QStringLiteral("MidType_ID"), QStringLiteral("%") + LikeEscaped(mid) + QStringLiteral("%"), values) +
             QStringLiteral(" and Material_TinyType=? ");
        values << tiny;
    }
    if (!boxes.midName->text().isEmpty()) {
        f += QStringLiteral(" and Material_BigType=? and MidType_ID=? ");
        values << big << mid;
    }
    if (!boxes.bigName->text().isEmpty()) {
        f += QStringLiteral(" and Material_BigType=? ");
        values << big;
    }
    return f;
}

QString TSelByType_F::classFilter(QVariantList& values) const {
    // Leaves the goods with these two names out of class and search listings; rows whose
    // Material_Name is null drop out too, as <> is not true for null. The boxes are passed by
    // position, three codes and then their three names.
    return QStringLiteral(" and Material_Name<>'客户返利' and Material_Name<>'运输费用' ") +
           GoodsClassConditions({eMaterial_BigType, eMidType_ID, eMaterial_TinyType, eMaterialBigType_Name, eMidType_Name, eMaterialTinyType_Name},
                                values);
}

// Opens a listing and lays the grid out anew: hides the columns, brings the known ones to the
// front in the order of kGridColumns, then hides what parameters and rights forbid. That last step
// must follow the loop, which shows each column it places. The layout also runs after a failed
// query; the result tells of the failure.
bool TSelByType_F::open(const QString& sql, const QVariantList& values) {
    const bool ok = dxDBGrid1->Open(sql, values);
    TResultModel* m = dxDBGrid1->Model();
    QHeaderView* h = dxDBGrid1->horizontalHeader();
    for (int c = 0; c < m->columnCount(); ++c) dxDBGrid1->setColumnHidden(c, true);
    int place = 0;
    for (const auto& g : kGridColumns) {
        const int c = m->FieldIndex(QLatin1String(g.field));
        if (c < 0) continue;
        QString caption = QString::fromUtf8(g.caption);
        if (place < 2) caption = SysPara.GoodsTitle + caption;
        if (caption == QStringLiteral("产地")) caption = SysPara.CreateAddrTitle;
        m->SetCaption(m->FieldName(c), caption);
        // Columns placed earlier stay at the left: the next one comes from further right and is
        // inserted at place, so the first found goes to 0 and the second to 1.
        h->moveSection(h->visualIndex(c), place++);
        dxDBGrid1->setColumnHidden(c, false);
    }
    showColumn(dxDBGrid1, QStringLiteral("SelfDef_No"), SysPara.SelfDef.on());
    showColumn(dxDBGrid1, QStringLiteral("Factory_Code"), SysPara.ViewFactory_Code.on());
    showColumn(dxDBGrid1, QStringLiteral("Gen_Abbr"), !eGen_Abbr->isHidden());
    showColumn(dxDBGrid1, QStringLiteral("Bar_No"), SysPara.ScanBar.on());
    showColumn(dxDBGrid1, QStringLiteral("Color_Name"), !SysPara.IsHideColor.on());
    // Hidden after each open because the stored stock is no fresher than its last write;
    // btnViewRemainClick writes it anew and then shows the column.
    showColumn(dxDBGrid1, QStringLiteral("mRemain_Num"), false);
    // P1 covers both purchase prices. fillTickList repeats these pairs of price and right, so a
    // change here has to be made there as well.
    showColumn(dxDBGrid1, QStringLiteral("First_Price"), CurOperator.P1);
    showColumn(dxDBGrid1, QStringLiteral("Cost_Price"), CurOperator.P1);
    showColumn(dxDBGrid1, QStringLiteral("Retail_Price"), CurOperator.P2);
    showColumn(dxDBGrid1, QStringLiteral("Job_Price"), CurOperator.P3);
    showColumn(dxDBGrid1, QStringLiteral("Lowest_Amt"), CurOperator.P4);
    showColumn(dxDBGrid1, QStringLiteral("MidType_Name"), SysPara.FourDir.on());
    if (dxDBGrid1->RecordCount() > 0) dxDBGrid1->setCurrentIndex(dxDBGrid1->Model()->index(0, 0));
    // The tick list is a copy, rebuilt at once only when its page is showing; otherwise
    // pageChanged does it on switching.
    if (PageControlMode->currentIndex() == 1) fillTickList();
    return ok;
}

void TSelByType_F::RunClassQuery() {
    QVariantList values;
    const QString f = classFilter(values);
    open(baseSql() + f + QStringLiteral(" order by Material_ID "), values);
}

void TSelByType_F::searchChanged(QLineEdit* box, const char* column) {
    if (!dxDBGrid1->IsOpen()) return;
    eMaterial_BigType->clear();   // a typed search looks in every class
    QVariantList values;
    // By now clear() has run bigTypeChanged, so classFilter reads the boxes after their reset.
    // Only this box's text is searched: what stands in the other search boxes does not count, and
    // an emptied box lists the goods without a search condition.
    QString sql = baseSql() + classFilter(values);
    if (!box->text().isEmpty()) sql += QStringLiteral(" and ") + LikeCondition(QLatin1String(column), box->text(), values);
    open(sql + QStringLiteral(" order by Material_ID "), values);
}

// ---------------------------------------------------------------- class boxes

void TSelByType_F::bigTypeChanged() {
    eMaterialBigType_Name->setText(BigClassName(eMaterial_BigType->text()));
    // Emptying the box also updates its name through midTypeChanged, and the tiny box below
    // follows the same way; a code of the old big class must not be looked up under the new one.
    eMidType_ID->clear();
    // Without FourDir the middle box is hidden and holds "-", which goes into the tiny class
    // lookup: big "01" and tiny "05" are looked up as "01", "-", "05".
    if (!SysPara.FourDir.on()) eMidType_ID->setText(QStringLiteral("-"));
    eMaterial_TinyType->clear();
}

void TSelByType_F::midTypeChanged() { eMidType_Name->setText(MidClassName(eMaterial_BigType->text(), eMidType_ID->text())); }

void TSelByType_F::tinyTypeChanged() {
    eMaterialTinyType_Name->setText(TinyClassName(eMaterial_BigType->text(), eMidType_ID->text(), eMaterial_TinyType->text()));
}

namespace {
// A class chosen in a picker fills its box, lists its goods and moves on as Enter would.
void takeClass(TSelByType_F* f, QLineEdit* box) {
    // An empty code means that nothing was chosen, since the callers clear CodeResult before they
    // open the picker; the box and the listing then stay as they were.
    const QString code = CodeResult.Code();
    if (code.isEmpty()) return;
    box->setText(code);
    f->RunClassQuery();
    box->setFocus();
}
}  // namespace

void TSelByType_F::BigTypeButtonClick() {
    CodeResult.ClearRow();
    PickBigType(QString(), BigTypeFilter);
    takeClass(this, eMaterial_BigType);
}

void TSelByType_F::MidTypeButtonClick() {
    if (eMaterial_BigType->text().isEmpty()) {
        ShowWarning(QStringLiteral("请先选择大类"));
        return eMaterial_BigType->setFocus();
    }
    CodeResult.ClearRow();
    PickMidType(QString(), QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(eMaterial_BigType->text()) + ' ');
    takeClass(this, eMidType_ID);
}

void TSelByType_F::TinyTypeButtonClick() {
    if (eMaterial_BigType->text().isEmpty()) {
        ShowWarning(QStringLiteral("请先选择大类"));
        return eMaterial_BigType->setFocus();
    }
    QString filter = QStringLiteral(" and MaterialBigType_ID = ") + QuotedStr(eMaterial_BigType->text()) + QStringLiteral("  ");
    // Without FourDir the middle box is hidden and cannot be filled by hand, so it is neither
    // demanded nor put into the filter.
    if (SysPara.FourDir.on()) {
        if (eMidType_ID->text().isEmpty()) {
            ShowWarning(QStringLiteral("请先选择中类"));
            return eMidType_ID->setFocus();
        }
        filter += QStringLiteral(" and MidType_ID = ") + QuotedStr(eMidType_ID->text()) + ' ';
    }
    CodeResult.ClearRow();
    PickTinyType(QString(), filter);
    takeClass(this, eMaterial_TinyType);
}

void TSelByType_F::MateGroupButtonClick() {
    CodeResult.ClearRow();
    PickMateGroup(QString(), QString());
    const QString group = CodeResult.Field(QStringLiteral("MateGroup_Name"));
    if (group.isEmpty()) return;
    eMateGroup_Name->setText(group);
    // Lists the group's goods for the current unit from another view. The class boxes keep their
    // codes but do not narrow this listing, and neither UseFlagFilter nor the two name exclusions
    // apply. The name left in the box goes back to the caller as crMateGroup.
    open(QStringLiteral("select * from V_aMateGroup where MateGroup_Name=? and ComUnit_ID=? "), {group, DBVarObj->CurComUnitID});
}

// ---------------------------------------------------------------- tick list and pages

void TSelByType_F::fillTickList() {
    // Copies the grid's rows into the tick list, row for row, as display text. Earlier ticks are
    // lost, because the rows are thrown away and made again unticked. filling_ has to be reset at
    // the end, or the tick list would stop moving the grid's current row.
    filling_ = true;
    TResultModel* m = dxDBGrid1->Model();
    dxTreeList1->setRowCount(0);
    dxTreeList1->setRowCount(m->rowCount());
    for (int r = 0; r < m->rowCount(); ++r) {
        for (int c = 0; c < int(std::size(kTickColumns)); ++c) {
            auto* item = new QTableWidgetItem;
            // The tick column is tested before mc, so an Is_Sel field in the listing would not be
            // read. A field the listing lacks gives -1 and leaves its cell empty.
            const int mc = m->FieldIndex(QLatin1String(kTickColumns[c].field));
            if (c == kTickCol) item->setCheckState(Qt::Unchecked);
            else if (mc >= 0) {
                const QString f = QLatin1String(kTickColumns[c].field);
                const bool money = f.endsWith(QLatin1String("_Price")) || f == QLatin1String("Lowest_Amt");
                item->setText(money                               ? FormatAmt(m->Value(r, mc))
                              : f == QLatin1String("mRemain_Num") ? FormatQtyRaw(m->Value(r, mc))
                                                                  : m->RawText(r, mc));
            }
            dxTreeList1->setItem(r, c, item);
        }
    }
    const bool stockShown = !dxDBGrid1->isColumnHidden(m->FieldIndex(QStringLiteral("mRemain_Num")));
    const std::pair<const char*, bool> widths[] = {{"mRemain_Num", stockShown}, {"First_Price", CurOperator.P1},
                                                   {"Cost_Price", CurOperator.P1},  {"Retail_Price", CurOperator.P2},
                                                   {"Job_Price", CurOperator.P3},   {"Lowest_Amt", CurOperator.P4}};
    for (const auto& [field, shown] : widths) {
        dxTreeList1->setColumnHidden(tickColumn(field), !shown);
        if (shown) dxTreeList1->setColumnWidth(tickColumn(field), qstrcmp(field, "mRemain_Num") == 0 ? 77 : 80);
    }
    filling_ = false;
}

void TSelByType_F::pageChanged(int page) {
    const bool ticks = page == 1;
    // Page 1 is the tick list. The caption has to agree with btnOKClick, which returns the ticked
    // rows there and the whole listing on page 0.
    btnOK->setText(ticks ? QStringLiteral("回带选中&O") : QStringLiteral("回带多行&O"));
    btnSingle->setVisible(!ticks);
    btnSelAll->setVisible(ticks);
    btnSelNone->setVisible(ticks);
    pnlTop->setText(ticks ? QStringLiteral(" 请选择记录，然后点击回带选中，将回带已选中的记录")
                          : QStringLiteral(" 点击回带多行，将回带所有已显示的记录，双击记录行只回带选中的记录行"));
    if (ticks) fillTickList();
}

// Falls back to row 0 when the grid has no current row. That row exists only in a filled listing,
// so callers check RecordCount first.
int TSelByType_F::currentRow() const { return dxDBGrid1->currentIndex().isValid() ? dxDBGrid1->currentIndex().row() : 0; }

// ---------------------------------------------------------------- returning

void TSelByType_F::btnOKClick() {
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0) return;
    // returnMode_ tells ReturnedRecords what to give: 0 the whole listing, 1 the current row, 3
    // the ticked rows. With nothing ticked the dialog still closes as accepted and the list is
    // empty.
    returnMode_ = PageControlMode->currentIndex() == 0 ? 0 : 3;
    CodeResult.crMateGroup = eMateGroup_Name->text();
    accept();
}

void TSelByType_F::btnSingleClick() { takeCurrent(); }

void TSelByType_F::takeCurrent() {
    if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0) return;
    returnMode_ = 1;
    CodeResult.crMateGroup = eMateGroup_Name->text();
    accept();
}

// Gives each record as field name and value, read from the grid's model by the mode set on
// closing. The values are unformatted, and hidden columns are included, so the caller also gets
// fields that the grid does not show.
QList<QVariantMap> TSelByType_F::ReturnedRecords() const {
    QList<QVariantMap> out;
    const TResultModel* m = dxDBGrid1->Model();
    auto record = [m](int r) {
        QVariantMap rec;
        for (int c = 0; c < m->columnCount(); ++c) rec.insert(m->FieldName(c), m->Value(r, c));
        return rec;
    };
    if (returnMode_ == 0)
        for (int r = 0; r < m->rowCount(); ++r) out << record(r);
    else if (returnMode_ == 1) out << record(currentRow());
    else if (returnMode_ == 3)
        for (int r = 0; r < dxTreeList1->rowCount(); ++r)
            if (dxTreeList1->item(r, kTickCol)->checkState() == Qt::Checked) out << record(r);
    return out;
}

// ---------------------------------------------------------------- stock, goods card, same model

void WriteGoodsStock(QSqlDatabase db, const QString& listing, const QVariantList& listingValues, const QString& unit,
                     bool auditedOnly, int digits) {
    QString goods = listing;
    // The listing becomes a subquery, where some databases refuse a trailing order by, so it is
    // cut off: "... where 1=1 order by Material_ID " ends after "1=1 ". A ')' behind the last
    // "order by" means that it belongs to an inner query, and it stays.
    const int order = goods.toLower().lastIndexOf(QLatin1String("order by "));
    if (order >= 0 && !goods.mid(order).contains(')')) goods.truncate(order);
    // The unit and audit tests stand in the join and not in a where clause, so goods without
    // movements keep their row; their sum is null, reads as 0 and is written as 0. The listing's
    // question marks come first in the text, which is why its values precede the unit.
    const QString sql = QStringLiteral("select l.Material_ID, sum(a.In_Num - a.Out_Num) from (") + goods +
                        QStringLiteral(") l left join aAuditor a on a.Material_ID = l.Material_ID and a.ComUnit_ID = ? ") +
                        (auditedOnly ? QStringLiteral(" and a.Audit_State='V' ") : QString()) +
                        QStringLiteral(" group by l.Material_ID");
    // digits is held within 0 to 6. With 2 the scale is 100, and 12.3456 becomes 1234.56, then
    // 1235, then 12.35.
    const double scale = std::pow(10.0, qBound(0, digits, 6));
    // One grouped query over the listed goods and one bound update; another station writing
    // the same rows makes the whole write run again from a fresh snapshot.
    RunSave(db, [&](SqlTransaction& tx) {
        // The lists are made inside the function so that a repeated run starts with empty ones.
        QVariantList quantities, keys;
        QSqlQuery q = tx.Exec(sql, listingValues + QVariantList{unit});
        while (q.next()) {
            const QString id = q.value(0).toString().trimmed();
            // Goods with an ID beginning with FW get 0 whatever their movements add up to.
            const double n = id.startsWith(QLatin1String("FW")) ? 0 : q.value(1).toDouble();
            quantities << std::round(n * scale) / scale;
            keys << id;
        }
        QSqlQuery u(tx.Database());
        if (!u.prepare(QStringLiteral("update aMaterial set mRemain_Num=? where Material_ID=?")))
            throw SqlError(u.lastQuery(), u.lastError().text(), u.lastError().nativeErrorCode());
        // Bound by position: entry i of the quantities belongs to entry i of the IDs. Empty lists
        // are not sent.
        u.addBindValue(quantities);
        u.addBindValue(keys);
        if (!keys.isEmpty() && !u.execBatch()) throw SqlError(u.lastQuery(), u.lastError().text(), u.lastError().nativeErrorCode());
    });
}

bool TSelByType_F::WriteListedStock() {
    if (dxDBGrid1->RecordCount() == 0) return true;
    try {
        // Reuses the grid's own SQL and values, so stock is written for the goods listed, be it by
        // class, search or group. An SQL failure is reported here and comes back as false, so the
        // caller needs no message of its own.
        WriteGoodsStock(MainDatabase(), dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues(), DBVarObj->CurComUnitID,
                        SysPara.Need_InAudit.on(), SysPara.DigitNumOfNum.toInt());
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}

void TSelByType_F::btnViewRemainClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // An SQL error comes back as false and not as an exception, so the wait cursor is restored
    // after a failed write as well.
    const bool ok = WriteListedStock();
    QApplication::restoreOverrideCursor();
    if (!ok) return;
    const int row = currentRow();
    // Opened directly on the grid, as open() would hide mRemain_Num again and go to the first row.
    // The row noted before is used again if the listing is still long enough.
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    showColumn(dxDBGrid1, QStringLiteral("mRemain_Num"), true);
    if (row < dxDBGrid1->RecordCount()) dxDBGrid1->setCurrentIndex(dxDBGrid1->Model()->index(row, 0));
    if (PageControlMode->currentIndex() == 1) fillTickList();
}

void TSelByType_F::btnMaterialClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    const TResultModel* m = dxDBGrid1->Model();
    const QString id = m->RawText(currentRow(), m->FieldIndex(QStringLiteral("Material_ID")));
    RunCommand<void(char, const QString&, char)>(QStringLiteral("EditMaterial"), 'E', QStringLiteral(" and Material_ID=") + QuotedStr(id) + ' ', id.startsWith(QLatin1String("FW")) ? 'F' : 'M');
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    // The goods may have moved within the listing after the edit, so the row is found again by ID
    // and not by number.
    for (int r = 0; r < dxDBGrid1->RecordCount(); ++r)
        if (m->RawText(r, m->FieldIndex(QStringLiteral("Material_ID"))) == id) dxDBGrid1->setCurrentIndex(m->index(r, 0));
    if (PageControlMode->currentIndex() == 1) fillTickList();
}

void TSelByType_F::NPatternNumClick() {
    if (dxDBGrid1->RecordCount() == 0) return;
    const TResultModel* m = dxDBGrid1->Model();
    const int r = currentRow();
    CodeResult.ClearRow();
    PickMaterial(QString(),
                           QStringLiteral(" and Material_Pattern = ") +
                               QuotedStr(m->RawText(r, m->FieldIndex(QStringLiteral("Material_Pattern")))) +
                               QStringLiteral(" and Material_ID<>") +
                               QuotedStr(m->RawText(r, m->FieldIndex(QStringLiteral("Material_ID")))) + ' ',
                           'K');
    // The goods picked replace the listing with their single row, whatever the class boxes say. A
    // cancelled picker leaves the listing alone, since ClearRow has emptied the result beforehand.
    if (const QString id = CodeResult.Field(QStringLiteral("Material_ID")); !id.isEmpty())
        open(baseSql() + QStringLiteral(" and Material_ID = ?"), {id});
}

// ---------------------------------------------------------------- keys

bool TSelByType_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
        if (isMoveKey(k->key())) {
            if (dxDBGrid1->RecordCount() > 0) {
                QWidget* list = PageControlMode->currentIndex() == 0 ? static_cast<QWidget*>(dxDBGrid1) : dxTreeList1;
                // The tick list takes the focus, while the grid is moved with the cursor still in
                // the box, so that typing can go on.
                if (list == dxTreeList1) list->setFocus();
                // The list is watched by this same filter, so the key passes here once more; it
                // has no printable text and goes through to the list.
                QApplication::sendEvent(list, event);
            }
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            takeCurrent();
            return true;
        }
        // A space is swallowed in the search boxes except the pattern box, where it can be part of
        // the text.
        if (k->text() == QLatin1String(" ") && box != eMaterial_Pattern) return true;
        return false;
    }
    const QString t = k->text();
    // Typing on a list starts a search by 简码: the letter is put into that box, which runs
    // searchChanged. A space is left out because it can toggle a tick box.
    if ((watched == dxDBGrid1 || watched == dxTreeList1) && !t.isEmpty() && t[0].isPrint() && t != QLatin1String(" ")) {
        eM_Abbr->setFocus();
        // end(false) drops a selection, so insert adds the letter to what stands there instead of
        // replacing it.
        eM_Abbr->end(false);
        eM_Abbr->insert(t);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
