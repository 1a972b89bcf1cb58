// The clinic record window: its tabs, the record tab and the window's modes.
#include "gsp/clinic/clinic_window.h"

#include "common/entry_grid_rows.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/pinyin.h"
#include "common/value_format.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "gsp/clinic/clinic_histories.h"
#include "gsp/clinic/clinic_entry_grid.h"
#include "gsp/clinic/history_memos.h"
#include "gsp/clinic/history_texts.h"
#include "gsp/clinic/record_templates.h"
#include "gsp/clinic/template_save_dialog.h"
#include "common/button_edit.h"
#include "common/document_buttons.h"
#include "common/entry_grid.h"
#include "common/picker_services.h"
#include "common/record_pickers.h"
#include "common/string_grid.h"
#include "common/unsaved_close.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "shell/shell_services.h"
#include "core/sql_lang.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "goods/goods_services.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QMenu>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

// The order matters only at the front: NewDocument selects index 0, so 汉族 is a new record's
// default. Elsewhere a folk is chosen by its text through findText, so a stored name must match an
// entry here; one that is not on the list gives -1 and leaves the box with nothing selected.
const QStringList TRecRecipe_F::kFolks{
    "汉族",   "蒙古族", "回族",   "藏族",     "维吾尔族", "苗族",     "彝族",     "壮族",     "布依族", "朝鲜族", "满族",   "侗族",
    "瑶族",   "白族",   "土家族", "哈尼族",   "哈萨克族", "傣族",     "黎族",     "傈僳族",   "佤族",   "畲族",   "高山族", "拉祜族",
    "水族",   "东乡族", "纳西族", "景颇族",   "柯尔克孜族", "土族",   "达斡尔族", "仫佬族",   "羌族",   "布朗族", "撒拉族", "毛难族",
    "仡佬族", "锡伯族", "阿昌族", "普米族",   "塔吉克族", "怒族",     "乌孜别克族", "俄罗斯族", "鄂温克族", "崩龙族", "保安族", "裕固族",
    "京族",   "塔塔尔族", "独龙族", "鄂伦春族", "赫哲族",   "门巴族",   "珞巴族",   "基诺族",   "其他",   "外国血统"};

namespace {
// A column the record does not have gives an invalid QVariant and so an empty string. fillPatient
// relies on this when it is handed an empty QSqlRecord to blank the patient.
QString text(const QSqlRecord& r, const char* field) { return r.value(QLatin1String(field)).toString().trimmed(); }

QComboBox* listBox(const QStringList& items) {
    auto* box = new QComboBox;
    box->addItems(items);
    return box;
}

// The limit also applies to setText: a longer value from the database is cut when it is shown, so
// the length here has to cover what the column can hold.
QLineEdit* edit(int maxLength) {
    auto* e = new QLineEdit;
    e->setMaxLength(maxLength);
    return e;
}

TComboSMEdit* buttonEdit(int maxLength) {
    auto* e = new TComboSMEdit;
    e->setMaxLength(maxLength);
    return e;
}

// A sunken label beside a code field. The user cannot type in it; wireRecordTab fills it with the
// name looked up for the code.
QLabel* namePanel() {
    auto* l = new QLabel;
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(70);
    return l;
}
}  // namespace

// The order is binding. The tabs create the grids and fields that wireRecordTab, the menus and
// attachUsageLists connect to, and SetEditState reaches into both the tool bar and the grids. The
// window ends up idle: entries disabled, 新建 enabled, and ActionCode '0' set by SetOprHint with an
// empty text.
TRecRecipe_F::TRecRecipe_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("RecRecipe_F"));
    setWindowTitle(QStringLiteral("病历处方"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(buildToolBar());
    buildTabs();
    root->addWidget(PageControl1, 1);
    wireRecordTab();
    buildCnMenu();
    buildGridMenus();
    attachUsageLists();
    eSee_Date->setDate(MVars->LogDate);
    LoadTemplateTree();
    InitGrid();
    enableEntries(false);
    SetEditState(true);
    SetOprHint(QString());
}

// 新建, 保存, 取消, 返回, the hint, 查询/修改, the two prints and 直接出库.
QWidget* TRecRecipe_F::buildToolBar() {
    auto* panel = new QWidget;
    auto* bar = new QHBoxLayout(panel);
    bar->setContentsMargins(0, 0, 0, 0);
    // Creates the hint and the five standard buttons through the members passed in, so nothing may
    // touch these pointers earlier. The remaining three buttons are the clinic's own.
    MakeDocumentButtons(pOprHint, btnAdd, btnOK, btnCancel, btnExit, btnBill);
    btnPrint = new QPushButton(QStringLiteral("预览打印&P"));
    btnQuickPrint = new QPushButton(QStringLiteral("直接打印&K"));
    btnDireOut = new QPushButton(QStringLiteral("直接出库&M"));
    // The focus goes round the bar from the hint on; the hint stands after 返回, as the clinic's
    // staff know the bar.
    pOprHint->setParent(panel);
    for (QWidget* w : QList<QWidget*>{btnAdd, btnOK, btnCancel, btnExit, pOprHint, btnBill, btnPrint, btnQuickPrint, btnDireOut}) bar->addWidget(w);
    bar->addStretch();
    // Nothing can be printed or sold from the window until there is a record to do it with, so
    // these three buttons start disabled.
    setPrintable(false);
    btnDireOut->setEnabled(false);
    connect(btnAdd, &QPushButton::clicked, this, &TRecRecipe_F::btnAddClick);
    connect(btnOK, &QPushButton::clicked, this, &TRecRecipe_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TRecRecipe_F::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
    connect(btnBill, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenRecRecipeQry"), this); });
    // The same PrintDocument serves both buttons: 'V' shows the preview first, 'P' goes straight
    // to the printer.
    connect(btnPrint, &QPushButton::clicked, this, [this] { PrintDocument('V'); });
    connect(btnQuickPrint, &QPushButton::clicked, this, [this] { PrintDocument('P'); });
    connect(btnDireOut, &QPushButton::clicked, this, &TRecRecipe_F::btnDireOutClick);
    return panel;
}

// The two print buttons change together. btnCancelClick counts on it: it reads the state of
// btnPrint alone and restores both from it.
void TRecRecipe_F::setPrintable(bool printable) {
    btnPrint->setEnabled(printable);
    btnQuickPrint->setEnabled(printable);
}

// Makes the window an event filter of the part and of the widgets below it at this moment. A
// widget added later is not covered and needs another call. Calling it twice on the same widget
// does no harm, since Qt keeps one entry per filter object.
void TRecRecipe_F::PreviewKeysOf(QWidget* part) {
    part->installEventFilter(this);
    for (QWidget* w : part->findChildren<QWidget*>()) w->installEventFilter(this);
}

// The mode is read from the title: a title containing 浏览 means the record is only looked at.
// Rewording a title, or setting it late, therefore changes how the window behaves. During
// construction the title is 病历处方, so this gives false there.
bool TRecRecipe_F::browsing() const { return windowTitle().contains(QStringLiteral("浏览")); }
// The index follows the order of the addTab calls in buildTabs: 0 the record, 1 the Chinese
// prescription, 2 the Western one, 3 the fees. Inserting a tab shifts these numbers.
int TRecRecipe_F::tab() const { return PageControl1->currentIndex(); }

void TRecRecipe_F::buildTabs() {
    PageControl1 = new QTabWidget;
    auto* record = new QWidget;
    buildRecordTab(record);
    PageControl1->addTab(record, QStringLiteral(" 病历&1 "));
    PageControl1->addTab(buildCnTab(), QStringLiteral(" 中医处方&2 "));
    PageControl1->addTab(buildWestTab(), QStringLiteral(" 西医处方&3  "));
    PageControl1->addTab(buildFeeTab(), QStringLiteral(" 费用合计&4 "));
    PreviewKeysOf(this);
    // PageControl1 has no parent yet, as the constructor puts it in the layout only after
    // buildTabs. The call for the window itself does not reach the tabs, so they need this one.
    PreviewKeysOf(PageControl1);
    // In a Qt item view the mouse events go to the viewport and not to the view, and the header
    // has a viewport of its own. The window has to filter both to see clicks on cells and on
    // titles.
    StringGrid1->viewport()->installEventFilter(this);
    StringGrid1->horizontalHeader()->viewport()->installEventFilter(this);
    for (QWidget* w : QList<QWidget*>{StringGrid2, StringGrid3}) w->installEventFilter(this);
    // The widgets enableEntries switches as one when a record opens or closes. A new input that
    // must be locked while no record is open belongs in this list; one left out, such as
    // cbTelCnIme, stays usable all the time.
    entries_ << StringGrid1 << eClient_Name << btnFromClient << eIsFirst << eSex << eAge << eFolk_Name << eWed_State << eWork_Unit << eTel << ePost_Addr
             << ePostNo << eCertifiType_ID << eIDcard << eMetier_ID << eEduDegree_ID << eRecMedi_No << eLeaguer_Card << eClient_Abbr << Memos
             << eSee_Date << eDoctor_Name << TreeView1 << btnSaveRec << btnRecModal << eJi_Num << eInit_Diag << eDocSaid << btnUsage1
             << btnDocSaid << StringGrid2 << ewInit_Diag << ewDocSaid << btnUsage2 << btnwDocSaid << StringGrid3;
}

// The Chinese grid's menu: its goods, their histories, and its rows.
void TRecRecipe_F::buildCnMenu() {
    PopupMenu1 = new QMenu(this);
    // Reads the row when an action is triggered, not when the menu is built, so the actions follow
    // the cursor.
    const auto goods = [this] { return std::pair{Cn->cell(cnID, StringGrid1->Row()), Cn->cell(cnName, StringGrid1->Row())}; };
    NSelByType = PopupMenu1->addAction(QStringLiteral("按类别选择"), QKeySequence(QStringLiteral("Ctrl+T")), this, &TRecRecipe_F::SelectByType);
    PopupMenu1->addAction(QStringLiteral("选择服务项目"), QKeySequence(QStringLiteral("Ctrl+B")), this, &TRecRecipe_F::ChooseServiceItem);
    PopupMenu1->addAction(QStringLiteral("库存数量"), QKeySequence(Qt::Key_F3), this, [this, goods] {
        ShowRemainNum(goods().first, goods().second + Cn->cell(cnPattern, StringGrid1->Row()));
    });
    QMenu* his = PopupMenu1->addMenu(QStringLiteral("历史"));
    his->addAction(QStringLiteral("中医处方历史"), this, [goods] { ShowCnRecipeHistory(goods().first, goods().second); });
    his->addAction(QStringLiteral("采购历史"), this, [goods] { ShowInDentHistory(goods().first, goods().second); });
    his->addAction(QStringLiteral("出/入库历史"), this, [goods] { ShowInOutHistory(goods().first, goods().second, QString()); });
    his->addAction(QStringLiteral("入库历史"), this, [goods] { ShowInHistory(goods().first, goods().second, QString()); });
    his->addAction(QStringLiteral("出库历史"), this, [goods] { ShowOutHistory(goods().first, goods().second, QString()); });
    // Goes through the button's click, which does nothing while the button is disabled, so the
    // menu item and the button obey the same condition.
    QAction* locate = PopupMenu1->addAction(QStringLiteral("定位行&G"), btnLoc, &QPushButton::click);
    Cn->InsertMenu->setTitle(QStringLiteral("插入一行&I"));
    QAction* insert = PopupMenu1->addMenu(Cn->InsertMenu);
    QAction* remove = PopupMenu1->addAction(QStringLiteral("删除一行&R"), this, &TRecRecipe_F::DeleteCurrentRow);
    PopupMenu1->addAction(QStringLiteral("复制到剪贴板"), this,
                          [this] { CopyToClipboard(StringGrid1->Cells(StringGrid1->Col(), StringGrid1->Row())); });
    PopupMenu1->addAction(QStringLiteral("设置列宽"), this, &TRecRecipe_F::saveColWidths);
    // The menu keeps no state of its own for the row tools: just before it opens, each item copies
    // visibility and enabling from the button it stands for. A change to the buttons thus reaches
    // the menu by itself.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this, locate, insert, remove] {
        for (auto [item, button] : {std::pair{locate, btnLoc}, {insert, btnInsert}, {remove, btnDelete}}) {
            item->setVisible(button->isVisible());
            item->setEnabled(button->isEnabled());
        }
        NSelByType->setVisible(btnInsert->isVisible());
        // While a record is being modified ('E'), picking by type is offered only on a row whose
        // cnList cell is blank; in other modes the row does not matter.
        NSelByType->setEnabled(ActionCode != 'E' || Cn->cell(cnList, StringGrid1->Row()).trimmed().isEmpty());
    });
    // For a scroll area the signal gives the position in viewport coordinates, so it is mapped
    // through the viewport. Mapping through the grid would shift the menu by the height of the
    // titles.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(pos)); });
}

// The Western and fee grids share a menu of their own.  Both offer the service items.
void TRecRecipe_F::buildGridMenus() {
    auto* side = new QMenu(this);
    side->addAction(QStringLiteral("按类别选择"), QKeySequence(QStringLiteral("Ctrl+T")), this, &TRecRecipe_F::SelectByTypeOnTab);
    side->addAction(QStringLiteral("选择服务项目"), QKeySequence(QStringLiteral("Ctrl+B")), this, &TRecRecipe_F::ChooseServiceItem);
    side->addAction(QStringLiteral("库存数量"), QKeySequence(Qt::Key_F3), this, [this] {
        TStringGrid* g = activeGrid();
        // Column 3 holds the goods code and column 4 the name in the Western grid and the fee grid
        // alike. The shared menu depends on that, so neither column may move in one grid alone.
        ShowRemainNum(g->Cells(3, g->Row()), g->Cells(4, g->Row()));
    });
    // The histories of the current row's goods: the prescriptions of its tab, then stock in and out.
    const auto goods = [this] {
        TStringGrid* g = activeGrid();
        return std::pair{g->Cells(3, g->Row()), g->Cells(4, g->Row())};
    };
    QMenu* his = side->addMenu(QStringLiteral("历史"));
    QAction* westHis = his->addAction(QStringLiteral("西医处方历史"), this, [goods] { ShowWestRecipeHistory(goods().first, goods().second); });
    QAction* feeHis = his->addAction(QStringLiteral("费用历史"), this, [goods] { ShowRecipeFeeHistory(goods().first, goods().second); });
    his->addAction(QStringLiteral("出/入库历史"), this, [goods] { ShowInOutHistory(goods().first, goods().second, QString()); });
    his->addAction(QStringLiteral("入库历史"), this, [goods] { ShowInHistory(goods().first, goods().second, QString()); });
    his->addAction(QStringLiteral("出库历史"), this, [goods] { ShowOutHistory(goods().first, goods().second, QString()); });
    // The menu does not know which grid opened it, so the prescription history that fits is chosen
    // by activeGrid just before showing; the other one is hidden.
    connect(side, &QMenu::aboutToShow, this, [this, westHis, feeHis] {
        westHis->setVisible(activeGrid() == StringGrid2);
        feeHis->setVisible(activeGrid() == StringGrid3);
    });
    side->addAction(QStringLiteral("复制到剪贴板"), this, [this] {
        TStringGrid* g = activeGrid();
        CopyToClipboard(g->Cells(g->Col(), g->Row()));
    });
    // Each connection captures its own g, so the menu opens at the grid that was clicked, while
    // its actions ask activeGrid for the row.
    for (TStringGrid* g : {StringGrid2, StringGrid3})
        connect(g, &QWidget::customContextMenuRequested, this, [g, side](const QPoint& pos) { side->popup(g->viewport()->mapToGlobal(pos)); });
}

void TRecRecipe_F::buildRecordTab(QWidget* page) {
    eClient_Name = buttonEdit(20);
    eClient_Name->setObjectName(QStringLiteral("eClient_Name"));
    btnFromClient = new QPushButton(QStringLiteral("√"));
    btnFromClient->setToolTip(QStringLiteral("从客户表回带信息"));
    btnFromClient->setFixedWidth(24);
    eIsFirst = listBox({QStringLiteral("初诊"), QStringLiteral("复诊")});
    eSex = listBox({QStringLiteral("男"), QStringLiteral("女")});
    eAge = edit(20);
    eFolk_Name = listBox(kFolks);
    eWed_State = listBox({QStringLiteral("未婚"), QStringLiteral("已婚"), QStringLiteral("离异"), QStringLiteral("丧偶"), QStringLiteral("不详")});
    eWork_Unit = edit(60);
    cbTelCnIme = new QCheckBox(QStringLiteral("电话"));
    cbTelCnIme->setToolTip(QStringLiteral("电话默认为中文输入"));
    // The choice is remembered as "Y" or "N" under Reci/TelCnIme, with "N" when nothing is stored.
    // It is read before wireRecordTab connects toggled, so setting it here does not write it back.
    cbTelCnIme->setChecked(DBVarObj->ReadAPara(QStringLiteral("Reci"), QStringLiteral("TelCnIme"), QStringLiteral("N")) == QLatin1String("Y"));
    eTel = edit(60);
    ePost_Addr = buttonEdit(100);
    ePost_Addr->setObjectName(QStringLiteral("ePost_Addr"));
    ePostNo = edit(6);
    eCertifiType_ID = buttonEdit(5);
    eCertifiType_Name = namePanel();
    eIDcard = edit(18);
    eMetier_ID = buttonEdit(5);
    eMetier_Name = namePanel();
    eEduDegree_ID = buttonEdit(5);
    eEduDegree_Name = namePanel();
    eRecMedi_No = edit(12);
    eRecMedi_No->setReadOnly(true);
    eLeaguer_Card = edit(20);
    eClient_Abbr = edit(20);
    // The validator holds back typing only. A postcode put in by setText, from a client or an
    // earlier record, is not checked by it.
    for (QLineEdit* digits : {ePostNo})
        digits->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), digits));

    auto* fields = new QGridLayout;
    int col = 0;
    // Puts a caption and its widget at the next free columns of a row and moves col past them. Six
    // captioned fields fill columns 0 to 11 of row 0. In row 2, 证件类型 takes 0 and 1, 证件号 2 and 3,
    // 职业 4 with its field over 5 to 7, and 学历 8 and 9. The caller sets col back to 0 for each row.
    const auto add = [&](int row, const QString& caption, QWidget* w, int span = 1) {
        if (!caption.isEmpty()) fields->addWidget(new QLabel(caption), row, col++);
        fields->addWidget(w, row, col, 1, span);
        col += span;
    };
    // Joins two widgets in one grid cell, the first taking the spare width. It keeps a field and
    // its button or name panel from using up two columns.
    const auto pair = [](QWidget* a, QWidget* b) {
        auto* w = new QWidget;
        auto* h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(2);
        h->addWidget(a, 1);
        h->addWidget(b);
        return w;
    };
    add(0, QStringLiteral("姓名"), pair(eClient_Name, btnFromClient));
    add(0, QStringLiteral("初/复诊"), eIsFirst);
    add(0, QStringLiteral("性别"), eSex);
    add(0, QStringLiteral("年龄"), eAge);
    add(0, QStringLiteral("民族"), eFolk_Name);
    add(0, QStringLiteral("婚姻状况"), eWed_State);
    col = 0;
    add(1, QStringLiteral("工作单位"), eWork_Unit);
    // The check box stands where the caption of eTel would be, so it is placed by hand and
    // advances col itself; the field follows with an empty caption. That keeps 住址 at column 4, in
    // line with 职业 in the row below.
    fields->addWidget(cbTelCnIme, 1, col++);
    add(1, QString(), eTel);
    add(1, QStringLiteral("住址"), ePost_Addr, 3);
    add(1, QStringLiteral("邮编"), ePostNo);
    col = 0;
    add(2, QStringLiteral("证件类型"), pair(eCertifiType_ID, eCertifiType_Name));
    add(2, QStringLiteral("证件号"), eIDcard);
    add(2, QStringLiteral("职业"), pair(eMetier_ID, eMetier_Name), 3);
    add(2, QStringLiteral("学历"), pair(eEduDegree_ID, eEduDegree_Name));
    col = 0;
    add(3, QStringLiteral("病历号"), eRecMedi_No);
    add(3, QStringLiteral("会员卡号"), eLeaguer_Card);
    add(3, QStringLiteral("姓名简码"), eClient_Abbr);

    Memos = new THistoryMemos({2, 49, 95, 141, 185}, 45);
    eSee_Date = new QDateEdit;
    eSee_Date->setCalendarPopup(true);
    eSee_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eDoctor_Name = buttonEdit(20);
    eDoctor_Name->setObjectName(QStringLiteral("eDoctor_Name"));
    auto* visit = new QHBoxLayout;
    visit->addWidget(new QLabel(QStringLiteral("就诊日期")));
    visit->addWidget(eSee_Date);
    visit->addSpacing(20);
    visit->addWidget(new QLabel(QStringLiteral("医师")));
    visit->addWidget(eDoctor_Name);
    visit->addStretch();

    TreeView1 = new QTreeWidget;
    TreeView1->setHeaderHidden(true);
    TreeView1->setFixedWidth(150);
    btnSaveRec = new QPushButton(QStringLiteral("病历保存到模板&M"));
    btnRecModal = new QPushButton(QStringLiteral("病历模板&R"));
    auto* left = new QVBoxLayout;
    left->addWidget(TreeView1, 1);
    left->addWidget(btnSaveRec);
    left->addWidget(btnRecModal);

    auto* right = new QVBoxLayout;
    right->addLayout(fields);
    right->addWidget(Memos, 1);
    right->addLayout(visit);
    auto* h = new QHBoxLayout(page);
    h->addLayout(left);
    h->addLayout(right, 1);
}

void TRecRecipe_F::wireRecordTab() {
    // textEdited fires for the user's typing and not for setText. A name filled in from the client
    // table therefore keeps the abbreviation stored with it, and only typing in a new record works
    // out a fresh one.
    connect(eClient_Name, &QLineEdit::textEdited, this, [this](const QString& name) {
        if (ActionCode == 'A') eClient_Abbr->setText(GetAbbr(name));
    });
    connect(eClient_Name, &TComboSMEdit::ButtonClick, this, &TRecRecipe_F::eClient_NameBtnClick);
    connect(btnFromClient, &QPushButton::clicked, this, &TRecRecipe_F::btnFromClientClick);
    connect(ePost_Addr, &TComboSMEdit::ButtonClick, this, [this] { PickInputHistory(ePost_Addr); });
    connect(eDoctor_Name, &TComboSMEdit::ButtonClick, this, [this] {
        // The name now in the field is saved before the history picker opens, as picking another
        // would replace it.
        SaveInputHistory(eDoctor_Name);
        PickInputHistory(eDoctor_Name);
    });
    // One row per code field: the field, its table, the panel for the name, and the key and name
    // columns. A further code field of this kind needs only another row here.
    for (auto [e, table, panel, key, nameField] :
         {std::tuple{eCertifiType_ID, "cCertifiType", eCertifiType_Name, "CertifiType_ID", "CertifiType_Name"},
          {eMetier_ID, "cMetier", eMetier_Name, "Metier_ID", "Metier_Name"},
          {eEduDegree_ID, "cEduDegree", eEduDegree_Name, "EduDegree_ID", "EduDegree_Name"}}) {
        const QString t = QLatin1String(table), k = QLatin1String(key), field = QLatin1String(nameField);
        // Plain locals for the lambdas, because a structured binding cannot be captured before
        // C++20.
        TComboSMEdit* codeEdit = e;
        QLabel* name = panel;
        connect(codeEdit, &TComboSMEdit::ButtonClick, this, [this, codeEdit, t] { pickCode(codeEdit, t); });
        // textChanged, unlike textEdited, also fires for setText, so the name follows the code
        // whether it was typed, picked or loaded. A blank code clears the panel without a query.
        connect(codeEdit, &QLineEdit::textChanged, this, [name, t, k, field](const QString& code) {
            QString v;
            if (!code.trimmed().isEmpty()) LookupValue(k, field, t, code.trimmed(), v);
            name->setText(v);
        });
    }
    connect(cbTelCnIme, &QCheckBox::toggled, this, [](bool on) {
        DBVarObj->WriteAPara(QStringLiteral("Reci"), QStringLiteral("TelCnIme"), on ? QStringLiteral("Y") : QStringLiteral("N"));
    });
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this] { TreeView1Click(); });
    connect(btnSaveRec, &QPushButton::clicked, this, &TRecRecipe_F::btnSaveRecClick);
    // The templates may have been changed in the modal window, so the tree is filled again after
    // it closes, and the shell's caption is set back to this window's title.
    connect(btnRecModal, &QPushButton::clicked, this, [this] {
        if (QWidget* w = MakeWindow(QStringLiteral("TRecModal_F"), {})) ShowModalWindow(w);
        LoadTemplateTree();
        UserPrompts().SetFunctionCaption(windowTitle());
    });
    // The casts give the braced list a single element type, which the loop needs when the pointers
    // differ in type.
    for (QWidget* w : {static_cast<QWidget*>(eClient_Name), static_cast<QWidget*>(eLeaguer_Card), static_cast<QWidget*>(eJi_Num)})
        w->installEventFilter(this);
}

// The picker leaves its result in the shared CodeResult. An empty code means nothing was chosen,
// and the field keeps what it had. Otherwise setText also brings the name through textChanged, and
// the focus returns to the field before moving on to the next one.
void TRecRecipe_F::pickCode(TComboSMEdit* e, const QString& table) {
    PickByTable(e->text(), table);
    if (CodeResult.Code().isEmpty()) return;
    e->setText(CodeResult.Code());
    e->setFocus();
    NextControl(e);
}

// For codes that come from a record: trimmed and passed through ZeroToBlank before they reach the
// field, so the name lookup on textChanged sees the cleaned code.
void TRecRecipe_F::setCodeField(TComboSMEdit* e, const QString& code) { e->setText(ZeroToBlank(code.trimmed())); }

// More than a label: an empty action also sets ActionCode to '0', the state without a record,
// which eLeaguer_CardExit tests. A text that is not empty leaves ActionCode alone, so the caller
// has to set the mode itself. The hint is hidden in a window with opened_ set.
void TRecRecipe_F::SetOprHint(const QString& action) {
    if (action.isEmpty()) {
        ActionCode = '0';
        pOprHint->setText(QStringLiteral("录入请点击新建"));
    } else {
        pOprHint->setText(action);
    }
    pOprHint->setVisible(!opened_);
}

// Switches between waiting for 新建 (idle) and entering a record. 保存 is disabled in both cases, so
// starting a record does not enable it yet. closeEvent and btnCancelClick take an enabled 保存 as
// the sign that there may be something to ask about.
void TRecRecipe_F::SetEditState(bool idle) {
    btnAdd->setEnabled(idle);
    btnOK->setEnabled(false);
    // The grids' tools wait until a grid is entered again.
    for (TClinicEntryGrid* g : {Cn, West, Fee}) g->EnableTools(false);
    lSelID->setText(idle ? QString() : QStringLiteral("双击光标所在行选择") + GoodsWord());
}

void TRecRecipe_F::enableEntries(bool enabled) {
    for (QWidget* w : entries_) w->setEnabled(enabled);
}

// Empties and locks the entries but leaves ActionCode, the tool bar and the hint as they are.
// btnCancelClick therefore follows it with SetEditState and SetOprHint.
void TRecRecipe_F::closeRecord() {
    ClearEntries();
    enableEntries(false);
}

// The steps build on each other: the mode is set first, ClearEntries comes before the defaults
// because it would wipe them, and the prior record is loaded last so that its patient data
// replaces the plain defaults. The rows of the grids are left to InitGrid, which btnAddClick calls
// next.
void TRecRecipe_F::NewDocument() {
    ActionCode = 'A';
    enableEntries(true);
    SetEditState(false);
    SetOprHint(QStringLiteral(" 当前操作：[新建]"));
    ClearEntries();
    PageControl1->setCurrentIndex(0);
    btnFromClient->setEnabled(true);
    // Has to be set before LoadPriorRecord, which reads this text and puts it back when the kept
    // record has no allergy entry.
    Memos->Memo(QStringLiteral("Drug_His"))->setPlainText(QStringLiteral("无"));
    // Index 0 stands for 男, 汉族, 初诊 and 未婚, the first entries of the lists.
    for (QComboBox* b : {eSex, eFolk_Name, eIsFirst, eWed_State}) b->setCurrentIndex(0);
    // The numbers start from the login date and not the computer's clock. The day is eight digits;
    // the record number is the day alone, and the three others put two letters before it, giving
    // ten characters.
    const QString day = MVars->LogDate.toString(QStringLiteral("yyyyMMdd"));
    eRecMedi_No->setText(day);
    eRecipe_No->setText(QStringLiteral("ZC") + day);
    ewRecipe_No->setText(QStringLiteral("XC") + day);
    eFee_No->setText(QStringLiteral("FY") + day);
    eSee_Date->setDate(MVars->LogDate);
    eDoctor_Name->setText(ReadLineFile(QStringLiteral("Doctor_Name.emd")));
    // With ReciNoPriorRec on, a new record starts from the plain defaults set above instead of the
    // previous patient's data.
    if (!SysPara.ReciNoPriorRec.on()) LoadPriorRecord();
    eJi_Num->setText(QStringLiteral("2"));
}

void TRecRecipe_F::btnAddClick() {
    // This neither sets the mode nor lasts: NewDocument sets ActionCode to 'A' and replaces the
    // text with its own.
    SetOprHint(QStringLiteral("新建"));
    NewDocument();
    InitGrid();
    eClient_Name->setFocus();
    eClient_Name->selectAll();
}

void TRecRecipe_F::btnCancelClick() {
    // A record without a name holds nothing worth a question.
    if (eClient_Name->text().trimmed().isEmpty()) btnOK->setEnabled(false);
    // A record saved here stays printable and saleable after 取消.
    const bool printable = btnPrint->isEnabled(), saleable = btnDireOut->isEnabled();
    // KeepChanges is asked only while 保存 is enabled, and if it returns true the record stays open
    // untouched. The line for a blank name above relies on this: disabling 保存 skips the question.
    if (btnOK->isEnabled() && KeepChanges(ActionCode)) return;
    // Must run before closeRecord, which clears the fields the histories are taken from.
    SaveInputHistories();
    closeRecord();
    SetEditState(true);
    SetOprHint(QString());
    ClearGrid(StringGrid1);
    DBVarObj->DataChanged = false;
    setPrintable(printable);
    btnDireOut->setEnabled(saleable);
}

namespace {
// The patient defaults a new record takes: the columns of gRecHis with their texts.
const char* const kDefaultColumns[] = {"Sex", "Age", "Folk_Name", "Wed_State", "Work_Unit", "Post_Addr", "PostNo", "IDcard",
                                       "CertifiType_ID", "Metier_ID", "EduDegree_ID"};
}  // namespace

// Holds a copy of the patient's values and history texts in the window itself, for LoadPriorRecord
// to use in place of a query. All the record's values are kept, but only those it reads are ever
// given to the next record.
void TRecRecipe_F::KeepPatientDefaults() {
    kept_ = recordFromWindow().values;
    keptTexts_ = Memos->Texts();
}

// Fills a new record with patient data from one of two sources: the copy made by
// KeepPatientDefaults if there is one, otherwise the latest row of gRecHis. Name, telephone,
// abbreviation and member card are not carried over, so they stay as NewDocument left them.
void TRecRecipe_F::LoadPriorRecord() {
    QVariantMap v;
    QStringList texts;
    // A filled Sex marks a usable copy; on a map without the key, value gives an empty string and
    // the table is read instead.
    if (!kept_.value(QStringLiteral("Sex")).toString().isEmpty()) {
        v = kept_;
        texts = keptTexts_;
    } else {
        // The latest record of the table, when it is this unit's.
        QStringList columns;
        for (const char* c : kDefaultColumns) columns << QLatin1String(c);
        QSqlQuery q(MainDatabase());
        q.prepare(QStringLiteral("select ") + columns.join(',') + ',' + HistoryColumnList() +
                  QStringLiteral(" from gRecHis where ComUnit_ID=? and RecMedi_No=(select max(RecMedi_No) from gRecHis)"));
        q.addBindValue(DBVarObj->CurComUnitID);
        if (q.exec() && q.next()) {
            for (int i = 0; i < columns.size(); ++i) v.insert(columns[i], q.value(i).toString().trimmed());
            // The history texts follow the patient columns in the select. With 11 columns in
            // kDefaultColumns the first text is field 11, so the offset comes from the list and
            // stays right when a column is added.
            for (int i = 0; i < int(kHistoryTexts.size()); ++i) texts << q.value(int(columns.size()) + i).toString();
        }
    }
    // A text that is not in the box gives -1, which clears the selection rather than keeping the
    // one before.
    const auto select = [](QComboBox* box, const QString& t) { box->setCurrentIndex(box->findText(t.trimmed())); };
    select(eSex, v.value(QStringLiteral("Sex")).toString());
    select(eFolk_Name, v.value(QStringLiteral("Folk_Name")).toString());
    select(eWed_State, v.value(QStringLiteral("Wed_State")).toString());
    eAge->setText(ZeroToBlank(v.value(QStringLiteral("Age")).toString()));
    eWork_Unit->setText(v.value(QStringLiteral("Work_Unit")).toString());
    ePost_Addr->setText(v.value(QStringLiteral("Post_Addr")).toString());
    ePostNo->setText(v.value(QStringLiteral("PostNo")).toString());
    eIDcard->setText(v.value(QStringLiteral("IDcard")).toString());
    setCodeField(eCertifiType_ID, v.value(QStringLiteral("CertifiType_ID")).toString());
    setCodeField(eMetier_ID, v.value(QStringLiteral("Metier_ID")).toString());
    setCodeField(eEduDegree_ID, v.value(QStringLiteral("EduDegree_ID")).toString());
    // Taken before SetTexts overwrites the memo, so that it can be restored below. Entry 3 of the
    // texts is the one for Drug_His, and value(3) gives an empty string if the list is shorter.
    const QString drug = Memos->Memo(QStringLiteral("Drug_His"))->toPlainText();
    Memos->SetTexts(texts);
    // A kept record without an allergy text leaves the new record's "无".
    if (!kept_.isEmpty() && texts.value(3).trimmed().isEmpty()) Memos->Memo(QStringLiteral("Drug_His"))->setPlainText(drug);
}

void TRecRecipe_F::LoadTemplateTree() { FillTemplateTree(TreeView1); }

// A node that stands for no template, or a template no longer found, changes nothing. Otherwise
// its texts replace those in the memos at once, without a question.
void TRecRecipe_F::TreeView1Click() {
    const auto node = TemplateOfNode(TreeView1->currentItem());
    if (!node) return;
    try {
        if (const auto t = FindTemplate(node->first, node->second)) Memos->SetTexts(t->texts);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
    }
}

void TRecRecipe_F::btnSaveRecClick() {
    TRecModalSave_F dialog(Memos->Texts(), this);
    dialog.setWindowTitle(QStringLiteral("病历保存到模板"));
    dialog.exec();
    if (dialog.Saved) LoadTemplateTree();
}

// Overwrites the patient fields from a row of V_aClient; a query feeding it must select all the
// columns named here, as a missing one just blanks its field. The member card is left out on
// purpose of its callers: one searches by the card already typed, the other sets it afterwards.
void TRecRecipe_F::fillPatient(const QSqlRecord& r) {
    eClient_Name->setText(text(r, "Client_Name"));
    eSex->setCurrentIndex(eSex->findText(text(r, "Sex")));
    setCodeField(eCertifiType_ID, text(r, "CertifiType_ID"));
    eIDcard->setText(text(r, "IDcard"));
    eWork_Unit->setText(text(r, "Client_Com"));
    // The mobile number is used only when the telephone is blank after trimming.
    eTel->setText(text(r, "Tel").isEmpty() ? text(r, "Mobile") : text(r, "Tel"));
    ePost_Addr->setText(text(r, "Post_Addr"));
    ePostNo->setText(text(r, "PostNo"));
    setCodeField(eMetier_ID, text(r, "Metier_ID"));
    setCodeField(eEduDegree_ID, text(r, "EduDegree_ID"));
    eClient_Abbr->setText(text(r, "C_Abbr"));
}

void TRecRecipe_F::btnFromClientClick() {
    PickClientDetail(QString(), QStringLiteral("  and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
    // Copied out of the shared CodeResult at once. An empty id means the picker was left without a
    // choice, and the patient stays as it is.
    const QString id = CodeResult.Code();
    UserPrompts().SetFunctionCaption(windowTitle());
    if (id.isEmpty()) return;
    // The unit is part of the condition again, as in the picker's filter, so that a client number
    // is matched within the current unit only.
    QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select * from V_aClient where Client_ID=? and ComUnit_ID=?"), {id, DBVarObj->CurComUnitID});
    if (!q.next()) return;
    fillPatient(q.record());
    eLeaguer_Card->setText(text(q.record(), "Leaguer_Card"));
    eClient_Name->setFocus();
    NextControl(eClient_Name);
}

void TRecRecipe_F::eLeaguer_CardExit() {
    const QString card = eLeaguer_Card->text().trimmed();
    // Leaving an empty card field must not blank a patient typed by hand, and with ActionCode '0'
    // there is no record to fill.
    if (card.isEmpty() || ActionCode == '0') return;
    try {
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select Client_Name,C_Abbr,Tel,Post_Addr,PostNo,Mobile,Sex,CertifiType_ID,IDcard,Client_Com,Metier_ID,"
                                             "EduDegree_ID from V_aClient where ComUnit_ID=? and Leaguer_Card=?"),
                              {DBVarObj->CurComUnitID, card});
        // A card nobody holds empties the patient.
        fillPatient(q.next() ? q.record() : QSqlRecord());
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
    }
}

// Takes an earlier record over into a new one; while modifying a record the button does nothing,
// so the loaded data cannot be replaced this way.
void TRecRecipe_F::eClient_NameBtnClick() {
    if (ActionCode != 'A') return;
    // CodeResult is shared by the pickers. Without clearing it, closing the picker with no choice
    // would leave the last picker's code, and that would be loaded as a record number.
    CodeResult.ClearRow();
    CodeResult.crChoice = QChar();
    // The picker is reached by its command name, so this window needs no header of it. The answer
    // comes back through CodeResult: the record number, and crChoice, which decides the flag given
    // to LoadHistoryRecord.
    RunCommand<void(const QString&)>(QStringLiteral("PickRecRecipeHistory"), eClient_Name->text().trimmed());
    const QString no = CodeResult.Code().trimmed();
    const QChar choice = CodeResult.crChoice;
    if (!no.isEmpty()) LoadHistoryRecord(no, choice == QLatin1Char('A'));
    eClient_Name->setFocus();
    UserPrompts().SetFunctionCaption(windowTitle());
}

// Tells closeEvent whether there is anything to lose. Outside 'A' the window is compared with the
// state kept when it was shown; for a new record, a goods code or a name in any row of the Chinese
// grid is enough. Rows count from 1, as row 0 holds the titles.
bool TRecRecipe_F::HoldsEntries() const {
    if (ActionCode != 'A') return asLoaded_.Differ(this);
    for (int r = 1; r <= Cn->LastDataRow(); ++r)
        if (!Cn->cell(cnID, r).trimmed().isEmpty() || !Cn->cell(cnName, r).trimmed().isEmpty()) return true;
    return false;
}

void TRecRecipe_F::closeEvent(QCloseEvent* event) {
    SaveInputHistory(eDoctor_Name);
    // A new record without prescription rows has nothing to save: it closes without the question.
    if (btnOK->isEnabled() && btnOK->isVisible() && HoldsEntries()) {
        // The callback lets the question save through the usual 保存 path. A false answer refuses
        // the close, and the window stays open with its entries.
        if (!ClosesWithoutSaving([this] { btnOKClick(); })) return event->ignore();
        DBVarObj->DataChanged = false;
    }
    event->accept();
    UserPrompts().SetFunctionCaption(QString());
}

// Keeps the comparison state for HoldsEntries on the first show of a record being modified. Kept()
// guards against later shows, as when the window is hidden and shown again: keeping anew would
// take the user's changes as the loaded state and closing would no longer ask.
void TRecRecipe_F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // A record opened to be modified is loaded before the window shows.
    if (!asLoaded_.Kept() && ActionCode == 'E') asLoaded_.Keep(this);
    UserPrompts().SetFunctionCaption(windowTitle());
}

namespace {
// The variable exists for its initializer, which registers the window's factory at program start.
// The role's title is set after the constructor has run, so whatever depends on browsing() must be
// asked later than that.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TRecRecipe_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TRecRecipe_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
