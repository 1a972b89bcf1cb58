// The goods dictionary window: class tree, goods grid, quick search and the goods card's
// commands, for goods and for service items.
#include "goods/goods_dictionary.h"

#include "common/form_preparation.h"
#include "common/goods_text_search.h"
#include "common/message_boxes.h"
#include "common/pinyin.h"
#include "common/result_grid.h"
#include "common/sql_conditions.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/product_series.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_card.h"
#include "goods/goods_dictionary_commands.h"
#include "goods/label_selection.h"
#include "platform/dialog_host.h"
#include "config/config_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QSqlQuery>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <memory>

namespace {
// A long list shows its first rows and reads the rest as it scrolls; a search shows a screen
// of matches first.
constexpr int kListBatch = 500;
constexpr int kSearchPage = 50;   // a screen and more; ten of them fill the first long list

bool drugs() { return CurrentSeries().drugs; }

// What a tree node stands for: its level and the class codes down to it.
enum NodeRole { kLevel = Qt::UserRole, kBig, kMid, kTiny };
// The level is the depth in the tree, not the kind of class. With FourDir off the small classes
// sit right below the large ones and carry Mid; Tiny occurs just below a middle class. Code that
// reads a Mid node must therefore ask FourDir too.
enum Level { Root, Big, Mid, Tiny };

// Each pair is a field and its caption. The order here gives both the select list and the grid's
// columns, so a field added here must exist in V_aMaterial. The empty captions depend on the
// settings and are filled in by the constructor.
const char* const kColumns[][2] = {
    {"Use_Flag", "状态"}, {"MaterialBigType_Name", "大类"}, {"MidType_Name", "中类"},
    {"MaterialTinyType_Name", "小类"}, {"Material_ID", "编  号"}, {"SelfDef_No", "自设编号"},
    {"Material_Name", "名  称"}, {"mRemain_Num", "库存数量"}, {"M_Abbr", "简码"}, {"mFix_Per", "提成%"},
    {"Mate_PrizeFix", "固定提成(元)"}, {"Material_Pattern", "规格型号"}, {"MaterialUnit_Name", "单位"},
    {"Factory_Code", "原厂编号"}, {"Create_Addr", ""}, {"IsAgentSale", "是否代销"}, {"Color_Name", "颜色"},
    {"First_Price", "首批进价"}, {"Cost_Price", "进货价"}, {"Retail_Price", "零售价"}, {"Job_Price", "批发价"},
    {"Lowest_Amt", "最低售价"}, {"Lowest_Num", "库存报警下限"}, {"Top_Num", "库存报警上限"}, {"M_Weight", "重量"},
    {"ReagentType_Name", "剂型"}, {"Ware_No", "柜组/货位"}, {"Gen_Name", ""}, {"Gen_Abbr", ""},
    {"Authorize_No", "批准文号"}, {"Bar_No", "条码号"}, {"Valid_Year", "有效期(月)"}, {"Reg_Mark", "注册商标"},
    {"Pack_Num", "小包装数量"}, {"MidPack_Num", "中包装数量"}, {"mRemark", "备注"},
};

// Buttons in a QDialog are auto-default unless told otherwise, and Enter in a search box would
// then press one of them.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(QString::fromUtf8(caption), parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    return b;
}

QLineEdit* searchEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaximumWidth(120);
    return e;
}

// Codes below the node's own level are passed empty: a large class has neither a middle nor a
// small code.
QTreeWidgetItem* node(QTreeWidgetItem* parent, const QString& caption, int image, Level level, const QString& big,
                      const QString& mid, const QString& tiny) {
    auto* n = new QTreeWidgetItem(parent, {caption});
    n->setData(0, kLevel, int(level));
    n->setData(0, kBig, big);
    n->setData(0, kMid, mid);
    n->setData(0, kTiny, tiny);
    // This role lies well clear of the four NodeRole values, which start at Qt::UserRole and run
    // on from there.
    n->setData(0, Qt::UserRole + 10, image);
    return n;
}
}  // namespace

// Builds and connects the controls but opens no goods list; Load does that, called by the window
// factory or, failing that, by the first showEvent. ItemKind 'F' gives the service items and any
// other value the goods.
TWareIni_F::TWareIni_F(char itemKind, QWidget* parent) : QDialog(parent), ItemKind(itemKind) {
    setObjectName(QStringLiteral("WareIni_F"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    // The grid's columns in their order, then the class and unit codes the commands read.
    QStringList columns;
    for (const auto& c : kColumns) columns << QLatin1String(c[0]);
    // These four have no caption. They are in the select so that RowValue can read the codes of
    // the current row, for instance to fill a new card, and ApplyColumnOptions hides them.
    columns << QStringLiteral("Material_Unit") << QStringLiteral("Material_BigType") << QStringLiteral("MidType_ID")
            << QStringLiteral("Material_TinyType");
    selectList_ = QStringLiteral("select ") + columns.join(',');
    // "where 1=1" lets KindFilter and every later condition start with "and", whether or not
    // another one stands before it.
    BaseSql = selectList_ + QStringLiteral(" from V_aMaterial where 1=1");
    KindFilter = ItemKind == 'F' ? QStringLiteral(" and Material_BigType='FW' ") : QStringLiteral(" and Material_BigType<>'FW' ");

    // Tool bar.
    auto* bar = new QWidget(this);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(4, 4, 4, 0);
    btnAdd = button(bar, "btnAdd", "新建(&A)");
    btnModify = button(bar, "btnModify", "修改(&E)");
    btnDel = button(bar, "btnDel", "删除(&D)");
    btnQry = button(bar, "btnQry", "查询(&Q)");
    btnPrice = button(bar, "btnPrice", "成批修改(&P)");
    btnBatAdd = button(bar, "btnBatAdd", "成批新建(&B)");
    btnRefresh = button(bar, "btnRefresh", "刷新(&F)");
    btnViewRemain = button(bar, "btnViewRemain", "显示库存(&R)");
    btnFW = button(bar, "btnFW", "服务项目");
    btnExit = button(bar, "btnExit", "返回(&X)");
    ePrnPriceLabel = new QComboBox(bar);
    ePrnPriceLabel->setObjectName(QStringLiteral("ePrnPriceLabel"));
    // The handlers go by position: entry 0 is just the resting caption, and 1 to 3 are the
    // commands tested in PriceLabelCommand. A new entry belongs at the end, or those numbers must
    // change with it.
    ePrnPriceLabel->addItems({QStringLiteral("价签..."), QStringLiteral("选择打印"), QStringLiteral("打印设置"), QStringLiteral("套打")});
    eCodeTool = new QComboBox(bar);
    eCodeTool->setObjectName(QStringLiteral("eCodeTool"));
    eCodeTool->addItems({QStringLiteral("请选择..."), QStringLiteral("代码导入"), QStringLiteral("代码导出"), QStringLiteral("清除代码")});
    for (QWidget* w : std::initializer_list<QWidget*>{btnAdd, btnModify, btnDel, btnQry, btnPrice, btnBatAdd, btnRefresh,
                                                      btnViewRemain, btnFW})
        barRow->addWidget(w);
    barRow->addStretch();
    barRow->addWidget(btnExit);

    // Search line.
    auto* search = new QWidget(this);
    auto* searchRow = new QHBoxLayout(search);
    searchRow->setContentsMargins(4, 0, 4, 0);
    auto labelled = [&](const QString& caption, QLineEdit* e) {
        auto* l = new QLabel(caption, search);
        // The label is named after its edit: eGen_Abbr gives lGen_Abbr. The loop near the end of
        // the constructor finds the labels again by this rule.
        l->setObjectName(QStringLiteral("l") + e->objectName().mid(1));
        l->setBuddy(e);
        searchRow->addWidget(l);
        searchRow->addWidget(e);
    };
    eM_Abbr = searchEdit(search, "eM_Abbr");
    eGen_Abbr = searchEdit(search, "eGen_Abbr");
    eSelfDef_No = searchEdit(search, "eSelfDef_No");
    eMaterial_Pattern = searchEdit(search, "eMaterial_Pattern");
    eFactory_Code = searchEdit(search, "eFactory_Code");
    eTypeName = searchEdit(search, "eTypeName");
    labelled(SysPara.CnAbbrLook.on() ? QStringLiteral("简码/名称") : QStringLiteral("简码"), eM_Abbr);
    labelled(QString::fromUtf8(CurrentSeries().genAbbrWord).isEmpty() ? QStringLiteral("通用名简码")
                                                                     : QString::fromUtf8(CurrentSeries().genAbbrWord),
             eGen_Abbr);
    labelled(QStringLiteral("自设编号"), eSelfDef_No);
    labelled(QStringLiteral("规格型号"), eMaterial_Pattern);
    labelled(QStringLiteral("原厂编号"), eFactory_Code);
    labelled(QStringLiteral("类别查找"), eTypeName);
    cbNotFresh = new QCheckBox(QStringLiteral("编辑后不立刻刷新"), search);
    cbNotFresh->setObjectName(QStringLiteral("cbNotFresh"));
    cbBigFont = new QCheckBox(QStringLiteral("大字体"), search);
    cbBigFont->setObjectName(QStringLiteral("cbBigFont"));
    searchRow->addWidget(cbNotFresh);
    searchRow->addWidget(cbBigFont);
    // The label and code tools stand on this line: with them the tool bar would not fit a
    // 1024-wide screen.
    ePrnPriceLabel->setParent(search);
    eCodeTool->setParent(search);
    searchRow->addWidget(ePrnPriceLabel);
    searchRow->addWidget(eCodeTool);
    searchRow->addStretch();

    // Tree and grid.
    auto* split = new QSplitter(Qt::Horizontal, this);
    auto* treePanel = new QWidget(split);
    auto* treeColumn = new QVBoxLayout(treePanel);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    TreeView1 = new QTreeWidget(treePanel);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    auto* classes = new QHBoxLayout;
    btnAddBig = button(treePanel, "btnAddBig", "大类(&B)");
    btnMid = button(treePanel, "btnMid", "中类(&M)");
    btnAddSmall = button(treePanel, "btnAddSmall", "小类(&L)");
    classes->addWidget(btnAddBig);
    classes->addWidget(btnMid);
    classes->addWidget(btnAddSmall);
    treeColumn->addWidget(TreeView1, 1);
    treeColumn->addLayout(classes);
    dxDBGrid1 = new TResultGrid(split);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    dxDBGrid1->SetFetchBatch(kListBatch);
    // A class longer than a batch counts all its goods, not those read so far.
    dxDBGrid1->SetWholeTotals(true);
    dxDBGrid1->SetCountColumn(QStringLiteral("Material_ID"));
    QStringList fields, captions;
    for (const auto& c : kColumns) {
        fields << QLatin1String(c[0]);
        captions << QString::fromUtf8(c[1]);
    }
    // The field must be in kColumns: indexOf would give -1 for a missing one, and the assignment
    // would fall outside the list. The same goes for the two captions below.
    captions[fields.indexOf(QStringLiteral("Create_Addr"))] = SysPara.CreateAddrTitle.isEmpty() ? QStringLiteral("产地") : SysPara.CreateAddrTitle;
    const bool series5 = SysPara.SeriesNo == QLatin1String("5");
    captions[fields.indexOf(QStringLiteral("Gen_Name"))] = series5 ? QStringLiteral("商品名") : QStringLiteral("通用名称");
    captions[fields.indexOf(QStringLiteral("Gen_Abbr"))] = series5 ? QStringLiteral("商品简码") : QStringLiteral("通用名简码");
    dxDBGrid1->SetCaptions(fields, captions);
    split->addWidget(treePanel);
    split->addWidget(dxDBGrid1);
    split->setStretchFactor(1, 1);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int screenWidth = screen ? screen->geometry().width() : 1024;
    // A screen of 800 gives the tree 130 pixels and one of 1024 gives it 180. With no screen
    // known, 1024 is assumed.
    split->setSizes({screenWidth < 1024 ? 130 : 180, screenWidth});

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(bar);
    column->addWidget(search);
    column->addWidget(split, 1);

    // The box is set before its toggled signal is connected, so the stored choice has to be
    // applied by an explicit call.
    cbBigFont->setChecked(IsYes(DBVarObj->ReadAPara(QStringLiteral("LocalPara"), QStringLiteral("BigMateFont"), QStringLiteral("N"))));
    applyBigFont();

    // Typing is never held up by the search: the keys are taken first and the search runs once
    // for the text they leave.
    searchTimer_ = new QTimer(this);
    searchTimer_->setSingleShot(true);
    // A zero interval fires once the waiting events are handled, and start() on a running timer
    // begins anew. Keys that queue up together thus lead to one search.
    searchTimer_->setInterval(0);
    connect(searchTimer_, &QTimer::timeout, this, &TWareIni_F::RunQuickSearch);
    // A rare code is found only far down the goods: the first screen of matches shows, and the
    // rest is read a screen at a time with the keys taken in between.
    loadTimer_ = new QTimer(this);
    loadTimer_->setSingleShot(true);
    loadTimer_->setInterval(0);
    connect(loadTimer_, &QTimer::timeout, this, &TWareIni_F::loadMoreMatches);
    for (QLineEdit* e : {eM_Abbr, eGen_Abbr, eSelfDef_No, eMaterial_Pattern, eFactory_Code}) {
        // textEdited is sent for the user's typing and not for setText or clear, so the changes
        // made in this handler do not call it again.
        connect(e, &QLineEdit::textEdited, this, [this, e](const QString& text) {
            // Spaces never belong to a short code; the model keeps them.
            if (e != eMaterial_Pattern && text.contains(' ')) {
                // setText moves the cursor to the end, so its place is noted first and held within
                // the shortened text: a space typed after "AB" leaves the cursor at 3, which
                // becomes 2.
                const int at = e->cursorPosition();
                e->setText(QString(text).remove(' '));
                e->setCursorPosition(std::min<int>(at, e->text().size()));
            }
            // One box searches at a time. RunQuickSearch takes the first filled box it meets, so
            // text left in another one could win over what was just typed.
            for (QLineEdit* other : {eM_Abbr, eGen_Abbr, eSelfDef_No, eMaterial_Pattern, eFactory_Code})
                if (other != e) other->clear();
            searchTimer_->start();
        });
    }
    connect(eTypeName, &QLineEdit::textEdited, this, &TWareIni_F::FindTreeNode);
    // A click on the node that is already current brings its class back after a search, which
    // currentItemChanged alone would not report.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });
    // The first node to become current has no predecessor and is ignored here, so a tree that
    // merely gains a current item does not refilter the grid. Later moves, by keyboard too, do.
    connect(TreeView1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* before) {
        if (now && before) TreeView1Click();
    });
    connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Browse(); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { ItemKind == 'F' ? AddServiceItem() : btnAddClick(); });
    connect(btnModify, &QPushButton::clicked, this, &TWareIni_F::btnModifyClick);
    connect(btnDel, &QPushButton::clicked, this, &TWareIni_F::btnDelClick);
    connect(btnAddBig, &QPushButton::clicked, this, &TWareIni_F::btnAddBigClick);
    connect(btnMid, &QPushButton::clicked, this, &TWareIni_F::btnMidClick);
    connect(btnAddSmall, &QPushButton::clicked, this, &TWareIni_F::btnAddSmallClick);
    connect(btnBatAdd, &QPushButton::clicked, this, &TWareIni_F::btnBatAddClick);
    connect(btnPrice, &QPushButton::clicked, this, &TWareIni_F::btnPriceClick);
    connect(btnQry, &QPushButton::clicked, this, &TWareIni_F::btnQryClick);
    connect(btnRefresh, &QPushButton::clicked, this, &TWareIni_F::btnRefreshClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnFW, &QPushButton::clicked, this, [] { OpenWareIni('F'); });
    connect(btnViewRemain, &QPushButton::clicked, this, [this] { ShowDictionaryStock(this); });
    // The index arrives as an argument, so the box can go back to its caption before the command
    // runs. activated is not sent for a change made by code, so this does not call the handler
    // again.
    connect(ePrnPriceLabel, &QComboBox::activated, this, [this](int index) {
        ePrnPriceLabel->setCurrentIndex(0);
        PriceLabelCommand(index);
    });
    connect(eCodeTool, &QComboBox::activated, this, [this](int index) {
        eCodeTool->setCurrentIndex(0);
        // Import and clearing reload the grid when they report true; the export below needs no
        // reload.
        if ((index == 1 && ImportCodeFile()) || (index == 3 && ClearCodes())) ReloadGrid();
        if (index == 2) OpenCodeExport();
    });
    connect(cbBigFont, &QCheckBox::toggled, this, [this] { applyBigFont(); });

    InstallDictionaryCommands(this);
    btnFW->setVisible(!SysPara.HideFWItem.on());
    eSelfDef_No->setVisible(SysPara.SelfDef.on());
    eMaterial_Pattern->setVisible(SysPara.Pattern_Find.on());
    eFactory_Code->setVisible(SysPara.ViewFactory_Code.on());
    eGen_Abbr->setVisible(drugs());
    btnMid->setVisible(SysPara.FourDir.on());
    ePrnPriceLabel->setVisible(CurOperator.P2);
    // The window is not on screen yet, so isVisible would be false for every edit and hide all the
    // labels. isVisibleTo asks whether the edit would show once the search line does.
    for (QLineEdit* e : {eGen_Abbr, eSelfDef_No, eMaterial_Pattern, eFactory_Code})
        if (auto* l = search->findChild<QLabel*>(QStringLiteral("l") + e->objectName().mid(1))) l->setVisible(e->isVisibleTo(search));
    // Comes after the general settings on purpose: the operator's P2 right may just have shown the
    // label box, and the service window hides it regardless.
    if (ItemKind == 'F') {
        btnViewRemain->setVisible(false);
        ePrnPriceLabel->setVisible(false);
    }
}

// 价签: 选择打印 opens the label list, 打印设置 the print dialog over the listed goods, 套打 the
// current goods' single label on pre-printed paper.
void TWareIni_F::PriceLabelCommand(int index) {
    const QString goods = dxDBGrid1->FocusedText(QStringLiteral("Material_ID"));
    if (index == 1) {
        ShowPrintLblSel();
    } else if (index == 2 && dxDBGrid1->RecordCount() > 0) {
        // Takes the query behind the grid rather than the rows read so far, so a list of 3000
        // goods with 500 loaded is printed whole. The grid's current values must go with it to
        // fill its placeholders.
        const QString listed = dxDBGrid1->WholeResultSql(QStringLiteral("Material_ID"));
        RunCommand<void(const QString&, const QString&, const QVariantList&, const QString&, const QString&, char)>(
            QStringLiteral("PrintBill"), QStringLiteral("价签"),
            QStringLiteral("select * from V_aMaterial where Material_ID in (") + listed + QStringLiteral(") order by Material_ID "),
            dxDBGrid1->CurrentValues(), goods, QString(), 'V');
    } else if (index == 3 && !goods.isEmpty()) {
        RunCommand<void(const QString&)>(QStringLiteral("PrintPresetPriceLabel"), goods);
    }
}

// Uses 11 points when ticked and 9 otherwise. The header gets the font by a call of its own.
void TWareIni_F::applyBigFont() {
    QFont f = dxDBGrid1->font();
    f.setPointSize(cbBigFont->isChecked() ? 11 : 9);
    dxDBGrid1->setFont(f);
    dxDBGrid1->horizontalHeader()->setFont(f);
}

// sql begins at the column list, because the select and the row limit are put in front here. It
// needs an order by for "first" to mean the lowest code. Callers take an empty answer as no such
// class.
QString TWareIni_F::first(const QString& sql, const QVariantList& values) const {
    return SqlValue(QStringLiteral("select first 1 ") + sql, values).trimmed();
}

// Opens a plain list over the goods of this kind. The load timer is stopped so that a pending step
// of the last search does not read on in the new list, and piecesSearch_ is cleared so that Reopen
// repeats this statement instead of the search.
bool TWareIni_F::OpenGrid(const QString& condition, const QVariantList& values) {
    loadTimer_->stop();
    piecesSearch_ = false;
    const bool ok = dxDBGrid1->Open(BaseSql + KindFilter + condition, values);
    // Each path that opens the list hides the stock column again; its figures are stored ones and
    // not worked out by this query.
    dxDBGrid1->SetColVisible(QStringLiteral("mRemain_Num"), false);
    if (ok) dxDBGrid1->scrollToTop();   // a new list starts at its top
    return ok;
}

// hits must yield one column named Hit_ID. That name differs from the view's Material_ID, which
// keeps the unqualified names in the select list unambiguous. The caller sets piecesSearch_
// itself, since this method serves both kinds of search.
bool TWareIni_F::OpenHits(const QString& hits, const QVariantList& values) {
    loadTimer_->stop();
    // The outer join makes the database read the matches first and find each goods by its key.
    dxDBGrid1->SetFetchBatch(kSearchPage);
    // KindFilter tests a column of the joined goods. A match without a goods row has null there,
    // so the filter drops it in spite of the outer join.
    const bool ok = dxDBGrid1->Open(selectList_ + QStringLiteral(" from (") + hits +
                                        QStringLiteral(") h left join V_aMaterial g on g.Material_ID=h.Hit_ID where 1=1") + KindFilter,
                                    values);
    // The small page is meant for this Open; the usual batch is restored at once, also when
    // opening failed, so that the next list does not inherit it.
    dxDBGrid1->SetFetchBatch(kListBatch);
    dxDBGrid1->SetColVisible(QStringLiteral("mRemain_Num"), false);
    if (ok) {
        dxDBGrid1->scrollToTop();
        loadTimer_->start();
    }
    return ok;
}

// Each call reads one page and starts the timer again until 500 rows are there or none remain.
// With pages of 50 the first screen is followed by nine more reads. Beyond that the grid reads on
// as it scrolls.
void TWareIni_F::loadMoreMatches() {
    TResultModel* m = dxDBGrid1->Model();
    if (m->rowCount() >= kListBatch || !m->canFetchMore()) return;
    m->fetchMore();
    loadTimer_->start();
}

// True while a typed search has yet to run or its matches are still being read in, so the row
// count is not final until this turns false.
bool TWareIni_F::SearchLoading() const { return searchTimer_->isActive() || loadTimer_->isActive(); }

// One typed text becomes one alternative for the short code and, with names set, a second one for
// the goods name.
QString GoodsAbbrHits(const QString& typed, bool names, QVariantList& values) {
    QList<GoodsTextAlternative> alternatives{{QStringLiteral("M_Abbr"), typed}};
    if (names) alternatives << GoodsTextAlternative{QStringLiteral("Material_Name"), typed};
    return GoodsAbbrHits(alternatives, values);
}

// Builds the statement that OpenHits joins to the goods. At least one alternative must be for
// M_Abbr, since otherwise its brackets would stay empty. The values are gathered in the order of
// the placeholders, so each statement here calls the helper once and their order must not change.
QString GoodsAbbrHits(const QList<GoodsTextAlternative>& alternatives, QVariantList& values) {
    const auto any = [&](const QString& column, const QString& as) {
        QStringList likes;
        for (const GoodsTextAlternative& a : alternatives)
            if (a.column == column) likes << LikeCondition(as, a.text, values);
        return '(' + likes.join(QStringLiteral(" or ")) + ')';
    };
    QString sql = QStringLiteral("select Material_ID as Hit_ID from aMateAbbr where ") +
                  any(QStringLiteral("M_Abbr"), QStringLiteral("M_Abbr"));
    const bool names = std::any_of(alternatives.begin(), alternatives.end(),
                                   [](const GoodsTextAlternative& a) { return a.column == QLatin1String("Material_Name"); });
    if (names) {
        sql += QStringLiteral(" union all select n.Material_ID from aMateName n where ") +
               any(QStringLiteral("Material_Name"), QStringLiteral("n.Material_Name"));
        // union all keeps duplicates, so goods already found by short code are left out of the
        // name part; they would be listed twice otherwise. The short code test appears a second
        // time and so adds its values a second time, after those of the names.
        sql += QStringLiteral(" and not exists (select * from aMateAbbr a where a.Material_ID=n.Material_ID and ") +
               any(QStringLiteral("M_Abbr"), QStringLiteral("a.M_Abbr")) + ')';
    }
    return sql;
}

// Rebuilds the class tree and then opens a goods list. Rebuilding loses the current node, and the
// Cur codes are left as they were, which is why the class buttons call ReloadGrid afterwards.
// Returns false if the classes or the goods cannot be read.
bool TWareIni_F::FillTree() {
    if (ItemKind == 'F') {
        btnAddBig->setVisible(false);
        btnFW->setVisible(false);
        btnMid->setVisible(SysPara.FourDir.on());
    }
    const bool fourDir = SysPara.FourDir.on();
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, {QStringLiteral("大类")});
    root->setData(0, kLevel, int(Root));
    QStringList bigs;
    try {
        // The nested queries share one transaction, so the large, middle and small classes are
        // read through the same one.
        SqlTransaction tx;
        QSqlQuery big = tx.Exec(QStringLiteral("select MaterialBigType_ID, MaterialBigType_Name from cMaterialBigType where 1=1 ") +
                                (ItemKind == 'F' ? QStringLiteral(" and MaterialBigType_ID='FW'") : QStringLiteral(" and MaterialBigType_ID<>'FW'")) +
                                QStringLiteral(" order by MaterialBigType_ID"));
        while (big.next()) {
            const QString bigID = big.value(0).toString().trimmed();
            bigs << bigID;
            QTreeWidgetItem* b = node(root, big.value(1).toString().trimmed(), 1, Big, bigID, QString(), QString());
            // Without middle classes the small ones are looked up by large class alone and hung
            // directly below it; the middle code in the node stays empty.
            if (!fourDir) {
                QSqlQuery tiny = tx.Exec(QStringLiteral("select MaterialTinyType_ID, MaterialTinyType_Name from cMaterialTinyType "
                                                        "where MaterialBigType_ID=? order by MaterialTinyType_ID"),
                                         {bigID});
                while (tiny.next())
                    node(b, tiny.value(1).toString().trimmed(), 2, Mid, bigID, QString(), tiny.value(0).toString().trimmed());
                continue;
            }
            QSqlQuery mid = tx.Exec(QStringLiteral("select MidType_ID, MidType_Name from cMidType where MaterialBigType_ID=? "
                                                   "order by MidType_ID"),
                                    {bigID});
            while (mid.next()) {
                const QString midID = mid.value(0).toString().trimmed();
                QTreeWidgetItem* m = node(b, mid.value(1).toString().trimmed(), 3, Mid, bigID, midID, QString());
                QSqlQuery tiny = tx.Exec(QStringLiteral("select MaterialTinyType_ID, MaterialTinyType_Name from cMaterialTinyType "
                                                        "where MaterialBigType_ID=? and MidType_ID=? order by MaterialTinyType_ID"),
                                         {bigID, midID});
                while (tiny.next())
                    node(m, tiny.value(1).toString().trimmed(), 2, Tiny, bigID, midID, tiny.value(0).toString().trimmed());
            }
        }
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;   // the goods would fail the same way: told once
    }
    root->setExpanded(true);
    if (ItemKind == 'F' || bigs.isEmpty()) return OpenGrid(QString(), {});
    // The window starts with the first large class instead of all goods. With classes 01, 02 and
    // 05 the list opens on 01. Services have just the one class, and with no classes at all the
    // list opens unfiltered.
    return OpenGrid(QStringLiteral(" and Material_BigType=? "), {bigs.first()});
}

bool TWareIni_F::Load() {
    // Set before reading, so showEvent does not load a second time after the factory has called
    // this, even if the reading failed.
    loaded_ = true;
    return FillTree();
}

// Turns the current node into two things: the grid's condition, and the Cur codes that say where
// new goods and classes go. Levels below the node are filled with their first class, so a new item
// has a full set of codes even when a whole large class is listed.
void TWareIni_F::TreeView1Click() {
    CurBigType.clear();
    CurMidType.clear();
    CurTinyType.clear();
    QTreeWidgetItem* n = TreeView1->currentItem();
    if (!n) return;
    const bool fourDir = SysPara.FourDir.on();
    const QString big = n->data(0, kBig).toString(), mid = n->data(0, kMid).toString(), tiny = n->data(0, kTiny).toString();
    QString condition;
    QVariantList values;
    auto firstMid = [this](const QString& b) {
        return first(QStringLiteral("MidType_ID from cMidType where MaterialBigType_ID=? order by MidType_ID"), {b});
    };
    auto firstTiny = [this](const QString& b, const QString& m) {
        return first(QStringLiteral("MaterialTinyType_ID from cMaterialTinyType where MaterialBigType_ID=? and MidType_ID=? "
                                    "order by MaterialTinyType_ID"),
                     {b, m});
    };
    switch (n->data(0, kLevel).toInt()) {
    case Root:
        // The first class of the kind the tree shows.
        if (n->childCount() > 0) CurBigType = n->child(0)->data(0, kBig).toString();
        // Root leaves the condition empty, so all goods of the kind are listed. '-' is the middle
        // class code used when FourDir is off, and the small classes are stored under it.
        CurMidType = fourDir ? firstMid(CurBigType) : QStringLiteral("-");
        CurTinyType = firstTiny(CurBigType, CurMidType);
        break;
    case Big:
        condition = QStringLiteral(" and Material_BigType=? ");
        values = {big};
        CurBigType = big;
        // With FourDir off the middle code stays empty here; the commands that need one put in '-'
        // themselves.
        if (fourDir) CurMidType = firstMid(big);
        CurTinyType = firstTiny(big, fourDir ? CurMidType : QStringLiteral("-"));
        break;
    case Mid:
        CurBigType = big;
        if (!fourDir) {   // a small class of the three-level tree
            condition = QStringLiteral(" and Material_BigType=? and Material_TinyType=? ");
            values = {big, tiny};
            CurTinyType = tiny;
        } else {
            // With FourDir on, a Mid node really is a middle class: the grid shows all its small
            // classes, and the first of them becomes the default for new goods.
            condition = QStringLiteral(" and Material_BigType=? and MidType_ID=? ");
            values = {big, mid};
            CurMidType = mid;
            CurTinyType = firstTiny(big, mid);
        }
        break;
    case Tiny:
        condition = QStringLiteral(" and Material_BigType=? and MidType_ID=? and Material_TinyType=? ");
        values = {big, mid, tiny};
        CurBigType = big;
        CurMidType = mid;
        CurTinyType = tiny;
        break;
    }
    // clear does not send textEdited, so emptying the boxes starts no search that would replace
    // the class list opened next.
    eM_Abbr->clear();
    eGen_Abbr->clear();
    OpenGrid(condition, values);
}

// Runs from the timer and also directly from Reopen, so a pending run is cancelled first. The
// first filled box decides the search, in the order of the table below.
void TWareIni_F::RunQuickSearch() {
    searchTimer_->stop();
    if (!dxDBGrid1->IsOpen()) return;
    struct Search {
        QLineEdit* edit;
        const char* column;
    };
    const Search searches[] = {{eM_Abbr, "M_Abbr"}, {eGen_Abbr, "Gen_Abbr"}, {eSelfDef_No, "SelfDef_No"},
                               {eMaterial_Pattern, "Material_Pattern"}, {eFactory_Code, "Factory_Code"}};
    QString condition;
    QVariantList values;
    for (const Search& s : searches) {
        const QString text = s.edit->text();
        // Text in a box that the settings hide is ignored. The short code box is exempt from that
        // test.
        if (text.isEmpty() || (s.edit != eM_Abbr && !s.edit->isVisibleTo(this))) continue;
        if (s.edit == eM_Abbr) {
            // The short code is taken as the goods pickers take it: lower case finds it too.
            const QList<GoodsTextAlternative> alternatives = GoodsAbbrAlternatives(text);
            // A narrow result brings the codes of the goods found, and the list is then opened by
            // those codes. Otherwise the alternatives become like conditions. piecesSearch_
            // records which it was, for Reopen.
            const GoodsTextHits hits = FindGoodsByText(alternatives);
            piecesSearch_ = hits.narrow;
            // The first argument fills values while it is being built. That works because OpenHits
            // takes the list by reference and so sees it filled; taken by value it might be copied
            // before, as C++ leaves the order of arguments open.
            OpenHits(hits.narrow ? QStringLiteral("select Material_ID as Hit_ID from aMateAbbr where 1=1") +
                                       GoodsCodeCondition(hits.ids, values)
                                 : GoodsAbbrHits(alternatives, values),
                     values);
            return;
        }
        condition = QStringLiteral(" and ") + LikeCondition(QLatin1String(s.column), text, values);
        break;
    }
    // With all boxes empty the condition is empty too, so deleting the search text lists all goods
    // of the kind, not the class chosen before.
    OpenGrid(condition, values);
}

// Opens the branches whose names contain the text but selects nothing, so the goods list stays as
// it is. It looks at the large classes and the level right below them; small classes under a
// middle class are not searched.
void TWareIni_F::FindTreeNode(const QString& text) {
    if (text.isEmpty() || TreeView1->topLevelItemCount() == 0) return;
    QTreeWidgetItem* root = TreeView1->topLevelItem(0);
    for (int b = 0; b < root->childCount(); ++b) {
        QTreeWidgetItem* big = root->child(b);
        // A match with children is opened itself. A match without any is shown by opening its
        // parent.
        const auto look = [&](QTreeWidgetItem* n) {
            if (!n->text(0).contains(text)) return;
            if (n->childCount() > 0) n->setExpanded(true);
            else if (n->parent()) n->parent()->setExpanded(true);
        };
        look(big);
        for (int c = 0; c < big->childCount(); ++c) look(big->child(c));
    }
}

// Fills just the codes still empty, from the top down, because each lookup needs the code above
// it. If a level has no class at all, the user is told which to create first and the calling
// command must stop.
bool TWareIni_F::ResolveCategory() {
    const bool fourDir = SysPara.FourDir.on();
    if (CurBigType.isEmpty()) {
        CurBigType = first(QStringLiteral("MaterialBigType_ID from cMaterialBigType where 1=1") +
                               (ItemKind == 'F' ? QStringLiteral(" and MaterialBigType_ID='FW'") : QStringLiteral(" and MaterialBigType_ID<>'FW'")) +
                               QStringLiteral(" order by MaterialBigType_ID"),
                           {});
        if (CurBigType.isEmpty()) {
            ShowInfo(QStringLiteral("请先新建大类！"));
            return false;
        }
    }
    if (fourDir && CurMidType.isEmpty()) {
        CurMidType = first(QStringLiteral("MidType_ID from cMidType where MaterialBigType_ID=? order by MidType_ID"), {CurBigType});
        if (CurMidType.isEmpty()) {
            ShowInfo(QStringLiteral("请先新建中类！"));
            return false;
        }
    }
    if (CurTinyType.isEmpty()) {
        // Small classes are stored under '-' when there are no middle classes, so the lookup has
        // to use it even while CurMidType is empty.
        CurTinyType = first(QStringLiteral("MaterialTinyType_ID from cMaterialTinyType where MaterialBigType_ID=? and MidType_ID=? "
                                           "order by MaterialTinyType_ID"),
                            {CurBigType, fourDir ? CurMidType : QStringLiteral("-")});
        if (CurTinyType.isEmpty()) {
            ShowInfo(QStringLiteral("请先新建小类！"));
            return false;
        }
    }
    return true;
}

// Gives the trimmed text of a field in the current row, or an empty string without a current row.
// The commands take an empty Material_ID as nothing chosen.
QString TWareIni_F::RowValue(const QString& field) const {
    const QModelIndex at = dxDBGrid1->currentIndex();
    if (!at.isValid()) return QString();
    const TResultModel* m = dxDBGrid1->Model();
    return m->RawText(at.row(), m->FieldIndex(field)).trimmed();
}

// Makes the row with this code current and reads further batches as needed, so a code far down or
// absent may load the whole list. The code must come trimmed, as it is compared with trimmed text.
bool TWareIni_F::Locate(const QString& code) {
    TResultModel* m = dxDBGrid1->Model();
    const int column = m->FieldIndex(QStringLiteral("Material_ID"));
    for (int r = 0;; ++r) {
        if (r >= m->rowCount()) {
            if (!m->canFetchMore()) return false;
            m->fetchMore();
            // A fetch that brings no row ends the search; without this test the loop would read
            // past the last row.
            if (r >= m->rowCount()) return false;
        }
        if (m->RawText(r, column).trimmed() == code) {
            // Keeps the column the user was in. With no current cell the column is -1, which
            // becomes 0.
            dxDBGrid1->setCurrentIndex(m->index(r, std::max(0, dxDBGrid1->currentIndex().column())));
            dxDBGrid1->scrollTo(dxDBGrid1->currentIndex());
            return true;
        }
    }
}

// Shows the same list again after a change, then returns to the given goods. The grid's own
// statement and values are reused, so the chosen class or search stays in force. An empty code
// means no row is looked for.
void TWareIni_F::Reopen(const QString& code) {
    // Goods found by the pieces of a typed text are listed by their codes: the search runs
    // again to find goods saved since.
    if (piecesSearch_) RunQuickSearch();
    else if (!dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues())) return;
    dxDBGrid1->SetColVisible(QStringLiteral("mRemain_Num"), false);
    if (!code.isEmpty()) Locate(code);
}

// Used after classes or codes may have changed, so the remembered class codes are dropped; the
// next command has to have a node chosen or look up the first class. The current code is read
// before the list is reopened, as reopening replaces the rows.
void TWareIni_F::ReloadGrid() {
    CurBigType.clear();
    CurMidType.clear();
    CurTinyType.clear();
    Reopen(RowValue(QStringLiteral("Material_ID")));
}

// DataChanged is shared by the whole program, so callers clear it before they make the card. With
// cbNotFresh ticked the list keeps its old rows until it is refreshed.
void TWareIni_F::afterCard(TWareHouseIn_F* card, const QString& code) {
    card->ShowModal();
    if (DBVarObj->DataChanged && !cbNotFresh->isChecked()) Reopen(code);
}

// A new card starts from the current row when there is one and from the class chosen in the tree
// otherwise. All its classes are set before NewRecord, and the proposed code is read from the card
// after that.
void TWareIni_F::btnAddClick() {
    DBVarObj->DataChanged = false;
    if (!ResolveCategory()) return;
    // The window is the card's parent for display, but the unique_ptr deletes it on each way out,
    // including the early return below. Otherwise cards would pile up until the window closes.
    auto card = std::make_unique<TWareHouseIn_F>(this);
    card->setWindowTitle(GoodsWord() + QStringLiteral("字典 － 新建"));
    auto set = [&](const char* edit, const QString& text) { card->Edit(QLatin1String(edit))->setText(text); };
    if (dxDBGrid1->RecordCount() > 0 && dxDBGrid1->currentIndex().isValid()) {
        // New goods are most often like the one under the cursor.
        if (RowValue(QStringLiteral("Material_BigType")).toUpper() == QLatin1String("FW")) {
            ShowWarning(QStringLiteral("不能在服务大类中新建") + GoodsWord() + QStringLiteral("，请选择其它大类！"));
            return;
        }
        set("eMaterial_BigType", RowValue(QStringLiteral("Material_BigType")));
        set("eMidType_ID", RowValue(QStringLiteral("MidType_ID")));
        set("eMaterial_TinyType", RowValue(QStringLiteral("Material_TinyType")));
        set("eMaterial_Unit", RowValue(QStringLiteral("Material_Unit")));
        const TResultModel* m = dxDBGrid1->Model();
        for (const char* limit : {"Lowest_Num", "Top_Num"}) {
            // A limit that was not set is null and stays blank on the new card, which is not the
            // same as a limit of 0.
            const QVariant v = m->Value(dxDBGrid1->currentIndex().row(), m->FieldIndex(QLatin1String(limit)));
            set(limit[0] == 'L' ? "eLowest_Num" : "eTop_Num", v.isNull() ? QString() : FormatQtyRaw(v));
        }
        set("eMaterial_Pattern", RowValue(QStringLiteral("Material_Pattern")));
        set("eCreate_Addr", RowValue(QStringLiteral("Create_Addr")));
        if (drugs()) set("eAuthorize_No", QStringLiteral("国药准字"));
    } else {
        set("eMaterial_BigType", CurBigType);
        set("eMidType_ID", SysPara.FourDir.on() ? CurMidType : QStringLiteral("-"));
        set("eMaterial_TinyType", CurTinyType);
    }
    card->NewRecord();
    // Kept so that the new row can be found after the reload; it is the code the card held before
    // the user saw it.
    const QString proposed = card->Text(QStringLiteral("eMaterial_ID"));
    card->cbPriorNameOnNew->setVisible(true);
    card->cbPriorNameOnNew->setChecked(
        IsYes(DBVarObj->ReadAPara(QStringLiteral("LocalPara"), QStringLiteral("PriorNameOnNew"), QStringLiteral("N"))));
    // The name is copied when the stored option is on and a row is current, and its short code is
    // worked out from the name instead of being copied from the row.
    if (card->cbPriorNameOnNew->isChecked() && dxDBGrid1->currentIndex().isValid()) {
        set("eMaterial_Name", RowValue(QStringLiteral("Material_Name")));
        set("eM_Abbr", GetAbbr(RowValue(QStringLiteral("Material_Name"))));
    }
    afterCard(card.get(), proposed);
}

// Services have the fixed class FW, so ResolveCategory and its messages are not used; the lookups
// fill whatever middle and small class is not chosen yet. The service layout is applied after
// NewRecord.
void TWareIni_F::AddServiceItem() {
    DBVarObj->DataChanged = false;
    const bool fourDir = SysPara.FourDir.on();
    CurBigType = QStringLiteral("FW");
    if (!fourDir) CurMidType = QStringLiteral("-");
    else if (CurMidType.isEmpty())
        CurMidType = first(QStringLiteral("MidType_ID from cMidType where MaterialBigType_ID='FW' order by MidType_ID"), {});
    if (CurTinyType.isEmpty())
        CurTinyType = first(QStringLiteral("MaterialTinyType_ID from cMaterialTinyType where MaterialBigType_ID='FW' and MidType_ID=? "
                                           "order by MaterialTinyType_ID"),
                            {CurMidType});
    auto card = std::make_unique<TWareHouseIn_F>(this);
    card->setWindowTitle(GoodsWord() + QStringLiteral("字典 － 新建服务"));
    card->Edit(QStringLiteral("eMaterial_BigType"))->setText(CurBigType);
    card->Edit(QStringLiteral("eMidType_ID"))->setText(CurMidType);
    card->Edit(QStringLiteral("eMaterial_TinyType"))->setText(CurTinyType);
    card->NewRecord();
    card->ApplyServiceLayout();
    card->cbPriorNameOnNew->setVisible(true);
    card->ShowModal();
    if (DBVarObj->DataChanged && !cbNotFresh->isChecked()) {
        Reopen(QString());
        if (dxDBGrid1->RecordCount() > 0) {
            // All rows must be read before the last is chosen, or the index would point to the end
            // of the first batch.
            dxDBGrid1->Model()->FetchAll();
            dxDBGrid1->setCurrentIndex(dxDBGrid1->Model()->index(dxDBGrid1->RecordCount() - 1, 0));
        }
    }
}

void TWareIni_F::btnModifyClick() {
    if (DBVarObj->CheckPower(QStringLiteral("XX"))) {
        ShowInfo(QStringLiteral("权限不够，请与超级管理员联系！"));
        return;
    }
    const QString code = RowValue(QStringLiteral("Material_ID"));
    if (code.isEmpty()) return;
    DBVarObj->DataChanged = false;
    // 'E' asks for a card to edit, while Browse passes '0'. The card comes as a plain pointer and
    // is owned here from then on; a null one ends the command.
    std::unique_ptr<TWareHouseIn_F> card(MakeGoodsCard(code, 'E'));
    if (card) afterCard(card.get(), code);
}

// With OK hidden the card is for viewing, so DataChanged is not asked and the list is not
// reloaded.
void TWareIni_F::Browse() {
    const QString code = RowValue(QStringLiteral("Material_ID"));
    if (code.isEmpty()) return;
    std::unique_ptr<TWareHouseIn_F> card(MakeGoodsCard(code, '0'));
    if (!card) return;
    card->btnOK->setVisible(false);
    card->ShowModal();
}

void TWareIni_F::btnDelClick() {
    if (DBVarObj->CheckPower(QStringLiteral("XY"))) {
        ShowInfo(QStringLiteral("权限不够，请与超级管理员联系！"));
        return;
    }
    const QString code = RowValue(QStringLiteral("Material_ID"));
    // The use check stands before the question, so the user is not asked to confirm a deletion
    // that would then be refused.
    if (code.isEmpty() || MaterialInUse(code)) return;
    if (AskYesNo(QStringLiteral("确实要删除这条记录吗？")) != IDYES) return;
    try {
        RunSave([&](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("delete from aMaterial where Material_ID=?"), {code});
            // A service item keeps no stock of its own: its rows go with it.
            if (ItemKind == 'F') tx.Exec(QStringLiteral("delete from aAuditor where Material_ID=?"), {code});
        });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    if (cbNotFresh->isChecked()) return;
    // The grid still holds the deleted row until it is reopened, so the row after it is the next
    // goods: deleting row 4 goes on to what was row 5. After the last row there is no next code
    // and none is looked for.
    const int row = dxDBGrid1->currentIndex().row();
    const TResultModel* m = dxDBGrid1->Model();
    const QString next = row + 1 < m->rowCount() ? m->RawText(row + 1, m->FieldIndex(QStringLiteral("Material_ID"))).trimmed()
                                                 : QString();
    Reopen(next);
}

void TWareIni_F::btnAddBigClick() {
    // The tree is read again first and the grid after it, since ReloadGrid also drops the class
    // codes chosen in the old tree.
    AddBigType();
    FillTree();
    ReloadGrid();
}

// Tells two cases apart: no large class exists yet, or some exist but none is chosen. Unlike
// ResolveCategory it does not fall back to the first class, so a new subclass goes where the user
// pointed.
bool TWareIni_F::bigClassChosen() const {
    if (SqlValue(QStringLiteral("select count(*) from cMaterialBigType")).toInt() == 0) {
        ShowInfo(QStringLiteral("请先新建大类！"));
        return false;
    }
    if (CurBigType.isEmpty()) {
        ShowInfo(QStringLiteral("请从") + GoodsWord() + QStringLiteral("类别中选择一个大类！"));
        return false;
    }
    return true;
}

void TWareIni_F::btnMidClick() {
    if (!bigClassChosen()) return;
    AddMidType(CurBigType);
    FillTree();
    ReloadGrid();
}

void TWareIni_F::btnAddSmallClick() {
    if (!bigClassChosen()) return;
    // With middle classes in use the same two questions are put again one level down, within the
    // chosen large class.
    if (SysPara.FourDir.on()) {
        if (SqlValue(QStringLiteral("select count(*) from cMidType where MaterialBigType_ID=?"), {CurBigType}).toInt() == 0) {
            ShowInfo(QStringLiteral("请先新建中类！"));
            return;
        }
        if (CurMidType.isEmpty()) {
            ShowInfo(QStringLiteral("请从") + GoodsWord() + QStringLiteral("类别中选择一个中类！"));
            return;
        }
    }
    // '-' fills the middle class when there are none, which is the value the small class lookups
    // search for.
    AddTinyType(CurBigType, SysPara.FourDir.on() ? CurMidType : QStringLiteral("-"));
    FillTree();
    ReloadGrid();
}

void TWareIni_F::btnBatAddClick() {
    if (!ResolveCategory()) return;
    OpenDictionaryBatchCreation(this);
}

void TWareIni_F::btnPriceClick() {
    // Cleared first so that an older change does not cause a reload. Unlike the card, this command
    // reloads even when cbNotFresh is ticked.
    DBVarObj->DataChanged = false;
    if (ItemKind == 'F') OpenFWPriceSet();
    else OpenPriceSet();
    if (DBVarObj->DataChanged) Reopen(RowValue(QStringLiteral("Material_ID")));
}

void TWareIni_F::btnQryClick() {
    if (!DBVarObj->CheckPower(QStringLiteral("CF"))) return;
    DBVarObj->DataChanged = false;
    const QString caption = ItemKind == 'F' ? QStringLiteral("服务项目查询") : GoodsWord() + QStringLiteral("查询");
    // The query window is known here just by its name, so its absence is checked before it is
    // made.
    if (!HasWindow(QStringLiteral("TMaterialQuery_F"))) {
        ShowNotProvided(caption);
        return;
    }
    WindowRole role;
    role.title = caption;
    // Passes on the kind, so the query opened from the service window is told to deal with
    // services.
    role.kind = ItemKind;
    MVars->FuncCaption = caption;
    QWidget* query = MakeWindow(QStringLiteral("TMaterialQuery_F"), role);
    if (!query) return;
    PrepareForm(query);
    ShowModalWindow(query);
    if (DBVarObj->DataChanged) Reopen(RowValue(QStringLiteral("Material_ID")));
}

// The following code is noted before the list is replaced. If the current goods has gone since,
// for instance deleted at another workplace, the cursor goes to its old neighbour. Reopen gets no
// code because it does not say whether it found one.
void TWareIni_F::btnRefreshClick() {
    const int row = dxDBGrid1->currentIndex().row();
    const TResultModel* m = dxDBGrid1->Model();
    const int id = m->FieldIndex(QStringLiteral("Material_ID"));
    const QString code = RowValue(QStringLiteral("Material_ID"));
    const QString next = row >= 0 && row + 1 < m->rowCount() ? m->RawText(row + 1, id).trimmed() : QString();
    Reopen(QString());
    if (!Locate(code) && !next.isEmpty()) Locate(next);
}

// Hides columns by settings and by the operator's rights, and shows none. It therefore has to
// follow LoadGridLayout: a saved layout could otherwise bring back a price column the operator has
// no right to see.
void TWareIni_F::ApplyColumnOptions() {
    const bool seriesDrug = drugs();
    const bool costShown = CurOperator.P1;
    // Needs both the right and the setting: an operator with P4 still does not see the lowest
    // price while ViewLowestPrice is off.
    const bool lowestShown = CurOperator.P4 && SysPara.ViewLowestPrice.on();
    const struct {
        const char* field;
        bool shown;
    } rules[] = {
        {"Mate_PrizeFix", !SysPara.HideSellorFix.on()},
        {"mFix_Per", !SysPara.HideSellorRate.on()},
        {"Factory_Code", SysPara.ViewFactory_Code.on()},
        {"MidPack_Num", SysPara.ViewPack.on()},
        {"Pack_Num", SysPara.BreakToTiny.on()},
        {"Valid_Year", SysPara.ViewValid_Date.on()},
        {"IsAgentSale", SysPara.AgentSale.on()},
        {"M_Weight", !SysPara.HideWeight.on()},
        {"MidType_Name", SysPara.FourDir.on()},
        {"Gen_Name", seriesDrug},
        {"Gen_Abbr", seriesDrug},
        {"ReagentType_Name", seriesDrug},
        {"Authorize_No", seriesDrug || SysPara.ViewAuthorNo.on()},
        {"SelfDef_No", SysPara.SelfDef.on()},
        {"Color_Name", !SysPara.IsHideColor.on()},
        {"Bar_No", SysPara.ScanBar.on()},
        {"Cost_Price", costShown},
        {"Retail_Price", CurOperator.P2},
        {"Job_Price", CurOperator.P3},
        {"Lowest_Amt", lowestShown},
        {"First_Price", CurOperator.P1 && costShown && SysPara.ViewFirstPrice.on()},
        {"Material_Unit", false},
        {"Material_BigType", false},
        {"MidType_ID", false},
        {"Material_TinyType", false},
    };
    for (const auto& r : rules)
        if (!r.shown) dxDBGrid1->SetColVisible(QLatin1String(r.field), false);
}

// Works the other way round from ApplyColumnOptions: it goes through all columns and hides each
// one not named here, so a column added to the query stays hidden for services until it is listed.
void TWareIni_F::ApplyServiceColumns() {
    static const QStringList shown{QStringLiteral("Use_Flag"), QStringLiteral("Material_ID"), QStringLiteral("SelfDef_No"),
                                   QStringLiteral("Material_Name"), QStringLiteral("M_Abbr"), QStringLiteral("Retail_Price"),
                                   QStringLiteral("mRemark")};
    const TResultModel* m = dxDBGrid1->Model();
    for (int c = 0; c < m->columnCount(); ++c) {
        const QString f = m->FieldName(c);
        bool visible = false;
        // Databases may return unquoted names in another case (Firebird gives capitals), so the
        // comparison ignores it.
        for (const QString& s : shown) visible = visible || s.compare(f, Qt::CaseInsensitive) == 0;
        if (f.compare(QStringLiteral("SelfDef_No"), Qt::CaseInsensitive) == 0) visible = SysPara.SelfDef.on();
        dxDBGrid1->SetColVisible(f, visible);
    }
    dxDBGrid1->Model()->SetCaption(QStringLiteral("Retail_Price"), QStringLiteral("服务费"));
}

// Qt sends this each time the window is shown, but the setup runs once. The list must be open
// before the columns are arranged, because the service columns are taken from the model.
void TWareIni_F::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shownOnce_) return;
    shownOnce_ = true;
    if (!loaded_) Load();
    PrepareForm(this);
    if (ItemKind == 'F') {
        ApplyServiceColumns();
    } else {
        dxDBGrid1->LoadGridLayout();
        ApplyColumnOptions();
    }
    eM_Abbr->setFocus();
}

void TWareIni_F::closeEvent(QCloseEvent* event) {
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QStringLiteral("BigMateFont"), cbBigFont->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
    // Services have a fixed set of columns and load no layout, so none is saved for them either.
    if (ItemKind != 'F') dxDBGrid1->SaveGridLayout();
    HideProgress();
    QDialog::closeEvent(event);
}

void RegisterGoodsDictionary() {
    RegisterWindow(QStringLiteral("TWareIni_F"), [](const WindowRole& role) -> QWidget* {
        // Any kind but 'F' opens the goods window.
        auto* form = new TWareIni_F(role.kind == 'F' ? 'F' : 'M');
        form->setWindowTitle(role.title);
        const QScreen* s = QGuiApplication::primaryScreen();
        const QRect screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
        // On a 1920-wide screen the goods window becomes 1919 by 518 and the service window 1900
        // by 518; a width of exactly 1024 gives a height of 600.
        form->resize(screen.width() - (role.kind == 'F' ? 20 : 1), screen.width() == 1024 ? 600 : 518);
        if (form->Load()) return form;
        delete form;   // a dictionary that cannot be read does not open empty
        return nullptr;
    });
}

namespace {
// The constant exists for its side effect: its initialiser registers the window when the program
// starts, so other code can open it by name.
const bool registered = [] {
    RegisterGoodsDictionary();
    return true;
}();
}  // namespace
