// The parameter editor: pages of switches built from the key vocabulary, the valued fields,
// the click rules as a table, and one transaction for the whole save.
#include "config/parameter_editor.h"

#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "config/parameter_keys.h"
#include "config/pos_preview_options.h"
#include "common/secret_hash.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/prn_infor.h"
#include "core/product_series.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/yes_flag.h"
#include "platform/dialog_host.h"
#include "core/command_registry.h"
#include "config/config_services.h"
#include "shell/shell_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QFileSystemModel>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
QString yn(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }
// True only when SeriesNo is a single character found in the list: with the list "135" a SeriesNo
// of 3 passes, while 13 fails on its length and an empty one fails as well.
bool seriesIn(const char* list) { return SysPara.SeriesNo.size() == 1 && QLatin1String(list).contains(SysPara.SeriesNo[0]); }

struct Page {
    const char* name;
    const char* caption;
};
// The position in this list is the tab index used as a plain number elsewhere: 0 is 基础, 2 商品, 3
// 维修, 4 采购, 5 库存, 8 门诊 and 10 设备. Inserting or moving a page means changing those numbers too. The
// caption is also the key by which the tables below name their page.
const Page kPages[] = {{"tsPara", "基础"},     {"tsWarn", "预警"}, {"tsMaterial", "商品"},   {"tsFix", "维修"},
                       {"tsListStyle", "采购"}, {"tsRemainNum", "库存"}, {"tsRule", "销售"}, {"tsAcc", "财务"},
                       {"tsReci", "门诊"},     {"tsSysModel", "系统"}, {"tsDevice", "设备"}};

// Boxes that are not keys of sPaEx: the sPara switches and the workstation's login reminders.
enum class BoxStore { SParaRow, Local };
// One row gives the box its key, the flag it loads and stores, and its page. The store decides how
// the flag is kept: SParaRow flags go into the sPara row, Local ones through saveLocal. A new
// SParaRow flag also needs a column in the insert of Save, which lists them by hand.
struct ExtraBox {
    const char* key;
    TFlagSetting TSysPara::*field;
    const char* page;
    const char* caption;
    BoxStore store;
};
// Fills the first two members of a row from one name, so the key text and the member cannot
// differ: F(HideStuff) becomes "HideStuff", &TSysPara::HideStuff.
#define F(name) #name, &TSysPara::name
const ExtraBox kExtraBoxes[] = {
    {F(HideStuff), "基础", "隐含员工管理", BoxStore::SParaRow},
    {F(HideScore), "基础", "隐含会员积分", BoxStore::SParaRow},
    {F(HideClient), "基础", "隐含客户管理", BoxStore::SParaRow},
    {F(AutoWarn), "预警", "登录时弹出库存预警", BoxStore::SParaRow},
    {F(IsHideColor), "商品", "隐含颜色", BoxStore::SParaRow},
    {F(WarnClientBirth), "预警", "登录时弹出客户生日提醒", BoxStore::Local},
    {F(WarnClientEnd), "预警", "登录时弹出会员到期提醒", BoxStore::Local},
    {F(ReVisitWarnOnLog), "预警", "登录时弹出客户回访预警", BoxStore::Local},
    {F(WarnUnSale), "预警", "登录时弹出滞销商品预警", BoxStore::Local},
    {F(ClientCertWarn), "预警", "登录时弹出客户营业执照到期预警", BoxStore::Local},
    {F(ClientPermitWarn), "预警", "登录时弹出客户许可证到期预警", BoxStore::Local},
    {F(ClientGSPWarn), "预警", "登录时弹出客户GSP证到期预警", BoxStore::Local},
    {F(SupplyCertWarn), "预警", "登录时弹出供应商营业执照到期预警", BoxStore::Local},
    {F(SupplyPermitWarn), "预警", "登录时弹出供应商许可证到期预警", BoxStore::Local},
    {F(SupplyGSPWarn), "预警", "登录时弹出供应商GSP证到期预警", BoxStore::Local},
    {F(CarCareWarn), "预警", "登录时弹出汽车保养预警", BoxStore::Local},
    {F(WarnGetDays), "预警", "登录时弹出收款预警(根据收款天数)", BoxStore::Local},
    {F(SupplyImpowerWarn), "预警", "登录时弹出供应商授权委托书到期预警", BoxStore::Local},
    {F(IsApp_Title), "系统", "系统标题", BoxStore::Local},
    {F(UseClientScreen), "设备/钱箱及顾显", "启用顾客显示器", BoxStore::Local},
    {F(OpenCashOnCS), "设备/钱箱及顾显", "顾显显示时开钱箱", BoxStore::Local},
};

// The valued keys and workstation texts: where they stand and how they are typed.
enum class Kind { Text, Number, Spin, List, Combo, Secret };
// One row drives the whole life of a field: build makes the control, load fills it, collect reads
// it back, and Save or saveLocal writes it. For Text, Number and Combo max is a length, so
// SettleAgio with 4 takes 0.85 but not 0.855; for Spin min and max are the limits of the value.
struct ValueField {
    const char* key;
    TSettingField field;
    const char* place;   // page, inner page or group
    const char* label;
    Kind kind;
    int min, max;        // spin range, or the text length of a text (0: free)
    const char* items;   // '|' between the items of a list
    bool local;          // a workstation value, not a key of sPaEx
};
const ValueField kFields[] = {
    {F(SellerTitle), "商品", "业务员称谓", Kind::Combo, 0, 6, "业务员|销售员", false},
    {F(InWarnMonth), "基础", "月预警", Kind::Spin, -1000, 1000, nullptr, false},
    {F(MaxHold_Days), "gbHold", "最大预留(天)", Kind::Spin, 1, 99, nullptr, false},
    {F(DefHold_Days), "gbHold", "默认预留(天)", Kind::Spin, 1, 99, nullptr, false},
    {F(ScoreRate), "gbScoreRate", "元积1分", Kind::Number, 0, 6, nullptr, false},
    {F(CarNoPre), "维修", "车牌号默认首字", Kind::Text, 0, 4, nullptr, false},
    {F(SettleAgio), "维修", "结算时默认折扣(0至1)", Kind::Number, 0, 4, nullptr, false},
    {F(SettleWorkPrice), "维修", "结算时默认工时定额(>0)", Kind::Number, 0, 4, nullptr, false},
    {F(PreRetailType), "采购", "预定零售价默认为", Kind::List, 0, 0, "字典的零售价|上次的预定零售价|入库单价*系数", false},
    {F(PreRetailPara), "采购", "系数", Kind::Number, 0, 0, nullptr, false},
    {F(PreJobType), "采购", "预定批发价默认为", Kind::List, 0, 0, "字典的批发价|上次的预定批发价|预定零售价*系数|入库单价*系数", false},
    {F(PreJobPara), "采购", "系数", Kind::Number, 0, 0, nullptr, false},
    {F(InUnitPriceType), "采购", "入库单价默认为", Kind::List, 0, 0, "字典的进货价|上次的入库单价", false},
    {F(PopFwPre), "GroupBox1", "回车弹出服务项目", Kind::Text, 0, 2, nullptr, false},
    {F(CardAgio), "财务", "刷卡扣点(%)", Kind::Number, 0, 4, nullptr, false},
    {F(InvoiceRate), "财务", "发票税率(%)", Kind::Number, 0, 4, nullptr, false},
    {F(AmtDigitNum), "财务", "金额保留位小数", Kind::Spin, 2, 4, nullptr, false},
    {F(DigitNumOfNum), "财务", "数量保留位小数", Kind::Spin, 0, 4, nullptr, false},
    {F(AppTitle), "系统", "系统标题", Kind::Text, 0, 60, nullptr, true},
    {F(LPTPort), "设备/POS机参数", "POS打印机端口", Kind::Text, 0, 20, nullptr, true},
    {F(PosSelStyle), "设备/POS机参数", "小票样式选择", Kind::List, 0, 0, "1|2|3|4|5|6|7|8|9|10|11|12|13|14", false},
    {F(PosCopys), "设备/POS机参数", "小票打印份数", Kind::Spin, 1, 100, nullptr, false},
    {F(PosNullNums), "设备/POS机参数", "小票结尾空行数", Kind::Spin, 1, 100, nullptr, false},
    {F(PosPageWidth), "设备/POS机参数", "小票纸宽", Kind::List, 0, 0, "55mm|75mm", false},
    {F(PosTitle1), "设备/POS机参数", "页首第1行", Kind::Text, 0, 42, nullptr, true},
    {F(PosTitle2), "设备/POS机参数", "页首第2行", Kind::Text, 0, 42, nullptr, true},
    {F(PosTail1), "设备/POS机参数", "页尾第1行", Kind::Text, 0, 42, nullptr, true},
    {F(PosTail2), "设备/POS机参数", "页尾第2行", Kind::Text, 0, 42, nullptr, true},
    {F(PosTail3), "设备/POS机参数", "页尾第3行", Kind::Text, 0, 42, nullptr, true},
    {F(PosTail4), "设备/POS机参数", "页尾第4行", Kind::Text, 0, 42, nullptr, true},
    {F(CashBoxPort), "设备/钱箱及顾显", "钱箱端口", Kind::Text, 0, 20, nullptr, true},
    {F(ClientScreenPort), "设备/钱箱及顾显", "顾显端口", Kind::Text, 0, 20, nullptr, true},
    {F(CashBoxCMD), "设备/钱箱及顾显", "开钱箱指令:", Kind::Combo, 0, 0,
     "chr(27)+chr(112)+chr(07)|chr(27)+'p'+chr(07)|#27+'|w'+#45+#1|#27+'|w'+#45+#2|chr(27)+'p'+chr(0)+chr(60)+chr(255)|"
     "chr(27)+chr(112)+chr(0)+chr(48)|chr(27)+chr(112)+chr(0)+chr(50)+chr(150)|chr(27)+chr(112)+chr(0)+chr(50)+chr(200)",
     true},
    {F(PosB_DWP), "设备/钱箱及顾显", "开钱箱密码", Kind::Secret, 0, 0, nullptr, false},
};
#undef F

// The click rules: what a box or radio button does to other controls when it changes.
enum class Rule {
    ShowWhileOn,    // target shown while the source is checked (or `also` is)
    ShowWhileOff,   // target shown while the source is unchecked
    OnChecks,       // source checked: target checked
    OnUnchecks,     // source checked: target unchecked
    OffUnchecks,    // source unchecked: target unchecked
    EnableWhileOn,  // target enabled while the source is checked
};
// Source and target are object names, so the prefix counts: cb for boxes, e for entry controls, l
// for their labels, gb for groups, rb for radio buttons. With ShowWhileOn, also is a second source
// that keeps the target shown; with OnChecks it takes the place of the source in the test.
struct ClickRule {
    const char* source;
    Rule rule;
    const char* target;
    char whenHidden = 0;   // a box hidden by the rule becomes checked ('Y') or unchecked ('N')
    const char* also = nullptr;
};
// Rules work in chains, because a target that changes fires its own rows. Ticking cbHideClient
// ticks cbHideScore, whose rows hide gbScoreRate and both hide and tick cbPosNoneScore. Boxes that
// exclude each other, such as cbOBatchNo and cbViewBatch_No, need a row in each direction.
const ClickRule kClickRules[] = {
    {"cbHideClient", Rule::OnChecks, "cbHideScore"},
    {"cbHideClient", Rule::ShowWhileOff, "cbPosNoneClient", 'Y'},
    {"cbHideClient", Rule::ShowWhileOff, "cbPosTel", 'N'},
    {"cbHideClient", Rule::ShowWhileOff, "cbReVisitWarnOnLog", 'N'},
    {"cbHideScore", Rule::ShowWhileOff, "cbPosNoneScore", 'Y'},
    {"cbHideScore", Rule::ShowWhileOff, "gbScoreRate"},
    {"cbViewHold", Rule::ShowWhileOn, "gbHold"},
    {"cbOBatchNo", Rule::OnUnchecks, "cbViewBatch_No"},
    {"cbViewBatch_No", Rule::OnUnchecks, "cbOBatchNo"},
    {"cbOutMemoTax", Rule::OnChecks, "cbViewOutTax"},
    {"cbViewReceiveMan", Rule::OnChecks, "cbViewOutTax", 0, "cbOutMemoTax"},
    {"cbAutoBakDB", Rule::EnableWhileOn, "eAutoBakPath"},
    {"cbViewSeller", Rule::ShowWhileOn, "cbSellerFromStuff", 'N'},
    {"cbPosNoneClient", Rule::OnChecks, "cbPosNoneScore"},
    {"cbPosNoneClient", Rule::OnUnchecks, "cbPosTel"},
    {"cbPosNoneScore", Rule::OffUnchecks, "cbPosNoneClient"},
    {"cbPosTel", Rule::OnUnchecks, "cbPosNoneClient"},
    {"cbPopSoundAmt", Rule::OnChecks, "cbPopCashForm"},
    {"cbPopSoundAmt", Rule::OnUnchecks, "cbNonePopAmtView"},
    {"cbProfitRidCard", Rule::EnableWhileOn, "eCardAgio"},
    {"cbProfitRidInvoice", Rule::EnableWhileOn, "eInvoiceRate"},
    {"cbSellPopFW", Rule::EnableWhileOn, "ePopFwPre"},
    {"rbUniteSRate", Rule::EnableWhileOn, "eScoreRate"},
    {"cbIsApp_Title", Rule::EnableWhileOn, "eAppTitle"},
    {"cbViewPreRetailPrice", Rule::EnableWhileOn, "ePreRetailType"},
    {"cbViewPreRetailPrice", Rule::EnableWhileOn, "ePreRetailPara"},
    {"cbViewPreJobPrice", Rule::EnableWhileOn, "ePreJobType"},
    {"cbViewPreJobPrice", Rule::EnableWhileOn, "ePreJobPara"},
    {"cbSelfNoOnScan", Rule::OnChecks, "cbScanBar"},
    {"cbSelfNoOnScan", Rule::OnChecks, "cbSelfDef"},
    {"cbScanBar", Rule::OffUnchecks, "cbSelfNoOnScan"},
    {"cbNeedAudit", Rule::ShowWhileOn, "cbAuditManEdit", 0, "cbNeed_InAudit"},
    {"cbNeedAudit", Rule::ShowWhileOn, "cbAuditDateEdit", 0, "cbNeed_InAudit"},
    {"cbNeed_InAudit", Rule::ShowWhileOn, "cbAuditManEdit", 0, "cbNeedAudit"},
    {"cbNeed_InAudit", Rule::ShowWhileOn, "cbAuditDateEdit", 0, "cbNeedAudit"},
    {"cbHideFWItem", Rule::ShowWhileOff, "cbSellPopFW"},
    {"cbHideFWItem", Rule::ShowWhileOff, "ePopFwPre"},
    {"cbHideFWItem", Rule::ShowWhileOff, "lPopFwPre"},
    {"cbViewAuthorNo", Rule::ShowWhileOn, "cbAuthorNoOfIn", 'N'},
    {"cbWarnGetDays", Rule::OnChecks, "cbViewGetDays"},
    {"cbOutMateFromDic", Rule::OnUnchecks, "cbOutRemainNum"},
    {"cbOutRemainNum", Rule::OnUnchecks, "cbOutMateFromDic"},
    {"cbOutViewInvoiceMemo", Rule::OnChecks, "cbSaleInvoiceNum"},
};

// The keys listed before the first valued key are the switches.
bool isSwitch(const ParameterKey& k) {
    // The test compares addresses, so k has to be the element inside the key table itself; a copy
    // would give a meaningless answer. The order of that table matters too: a switch listed after
    // SellerTitle would be taken for a valued key and get no box.
    static const ParameterKey* firstValued = FindParameterKey(QStringLiteral("SellerTitle"));
    return &k < firstValued;
}

QString fieldText(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
    if (auto* s = qobject_cast<QSpinBox*>(w)) return QString::number(s->value());
    return QString();
}
// The control may not be able to hold the text. A fixed list without the item is left with no
// choice and then reads as empty. A spin box takes a non-number as 0 and moves it into its range,
// so an empty text in a box from 1 to 100 shows 1. shownAtLoad_ exists for these cases.
void setFieldText(QWidget* w, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->setText(text);
    else if (auto* c = qobject_cast<QComboBox*>(w)) {
        const int i = c->findText(text);
        if (i >= 0) c->setCurrentIndex(i);
        else if (c->isEditable()) c->setEditText(text);
        else c->setCurrentIndex(-1);
    } else if (auto* s = qobject_cast<QSpinBox*>(w)) s->setValue(text.trimmed().toInt());
}

// Enter moves on, as in every entry form of the system.
class EnterMovesOn : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows the key, so Enter moves the focus and goes no further to the control
    // or the dialog. The main and the keypad Enter both count; other events pass through
    // untouched.
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k != Qt::Key_Return && k != Qt::Key_Enter) return false;
        NextControl(qobject_cast<QWidget*>(o));
        return true;
    }
};

// The object name is what the click rules and findChild go by. Radio buttons exclude one another
// only among those with the same parent widget, which is why each set gets a group box of its own.
QRadioButton* radio(QLayout* into, const char* name, const char* caption) {
    auto* r = new QRadioButton(QString::fromUtf8(caption));
    r->setObjectName(QLatin1String(name));
    into->addWidget(r);
    return r;
}
}  // namespace

// The order matters: controls are built, filled from SysPara, cut down to the series, and only
// then run through the rules, which must see the loaded state of the boxes. loading_ stays true
// meanwhile, so the rules adjust controls but ask and warn about nothing.
TsPara_F::TsPara_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("sPara_F"));
    setWindowTitle(QStringLiteral("参数设置"));
    resize(614, 488);
    build();
    PrepareForm(this);
    loading_ = true;
    load();
    applySeries();
    // A box whose state did not change on loading sent no toggled signal, so the rules of each
    // source are run by hand. A source missing from the dialog gives null, which runRules accepts.
    for (const ClickRule& r : kClickRules) runRules(findChild<QAbstractButton*>(QLatin1String(r.source)));
    ApplyOutArith();
    ApplySelfDef();
    if (Box("ViewHold")->isHidden()) gbHold->hide();
    loading_ = false;
    PageControl1->setCurrentIndex(0);
}

// The steps depend on each other: pages first, then the boxes placed in their grids, then the
// groups that register further forms, and then the valued fields, which look up their form by
// name. Members such as eSellerTitle are fetched after that loop, because it creates their
// controls.
void TsPara_F::build() {
    auto* main = new QVBoxLayout(this);
    PageControl1 = new QTabWidget;
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    main->addWidget(PageControl1);
    QHash<QString, QGridLayout*> grids;   // the box grid of a page or inner page
    QHash<QString, QFormLayout*> forms;   // the fields below it
    auto makeArea = [&](const QString& key, const QString& objectName, QTabWidget* into, const QString& caption) {
        auto* page = new QWidget;
        page->setObjectName(objectName);
        auto* v = new QVBoxLayout(page);
        auto* grid = new QGridLayout;
        grid->setVerticalSpacing(2);
        v->addLayout(grid);
        auto* form = new QFormLayout;
        v->addLayout(form);
        v->addStretch();
        auto* scroll = new QScrollArea;
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidget(page);
        into->addTab(scroll, caption);
        grids.insert(key, grid);
        forms.insert(key, form);
        return v;
    };
    QVBoxLayout* deviceLayout = nullptr;
    for (const Page& p : kPages) {
        QVBoxLayout* v = makeArea(QString::fromUtf8(p.caption), QLatin1String(p.name), PageControl1, QString::fromUtf8(p.caption));
        if (QLatin1String(p.name) == QLatin1String("tsDevice")) deviceLayout = v;
    }
    PageControlPOS = new QTabWidget;
    PageControlPOS->setObjectName(QStringLiteral("PageControlPOS"));
    deviceLayout->insertWidget(2, PageControlPOS, 1);
    makeArea(QStringLiteral("设备/POS机参数"), QStringLiteral("TabSheetPos"), PageControlPOS, QStringLiteral("POS机参数"));
    MemoPosStyle = new QPlainTextEdit;
    MemoPosStyle->setObjectName(QStringLiteral("MemoPosStyle"));
    MemoPosStyle->setReadOnly(true);
    MemoPosStyle->setFont(QFont(QStringLiteral("monospace")));
    PageControlPOS->addTab(MemoPosStyle, QStringLiteral("小票样式预览"));
    makeArea(QStringLiteral("设备/钱箱及顾显"), QStringLiteral("TabSheetCash"), PageControlPOS, QStringLiteral("钱箱及顾显"));

    auto addGroup = [&](const char* page, const char* name, const char* caption) {
        auto* g = new QGroupBox(QString::fromUtf8(caption));
        g->setObjectName(QLatin1String(name));
        forms[QString::fromUtf8(page)]->addRow(g);
        return g;
    };
    // Keys go into boxes_ in lower case, as Box looks them up that way. The number of boxes
    // already in the grid gives the cell in two columns: the first box goes to row 0 column 0, the
    // sixth, with n at 5, to row 2 column 1. A page with no grid leaves the box unplaced.
    auto placeBox = [&](const QString& key, const QString& page, const QString& caption) {
        auto* box = new QCheckBox(caption);
        box->setObjectName(QStringLiteral("cb") + key);
        boxes_.insert(key.toLower(), box);
        if (QGridLayout* g = grids.value(page)) {
            const int n = g->count();
            g->addWidget(box, n / 2, n % 2);
        }
        connect(box, &QCheckBox::toggled, this, [this, box] { runRules(box); });
        return box;
    };
    for (const ExtraBox& b : kExtraBoxes) placeBox(QLatin1String(b.key), QString::fromUtf8(b.page), QString::fromUtf8(b.caption));
    for (const ParameterKey& k : ParameterKeys())
        if (isSwitch(k)) placeBox(QLatin1String(k.key), QString::fromUtf8(k.page), QString::fromUtf8(k.caption));
    // This box is taken out of its page and kept hidden in the main layout. It still exists, so
    // load, collect and Save treat it like the other switches and its stored value survives a
    // save.
    Box("LimitAccUser")->hide();
    main->addWidget(Box("LimitAccUser"));

    // 基础
    gbHold = addGroup("基础", "gbHold", "预留");
    forms.insert(QStringLiteral("gbHold"), new QFormLayout(gbHold));
    gbScoreRate = addGroup("基础", "gbScoreRate", "会员积分比率");
    auto* scoreForm = new QFormLayout(gbScoreRate);
    forms.insert(QStringLiteral("gbScoreRate"), scoreForm);
    auto* scoreRadios = new QHBoxLayout;
    rbEverySRate = radio(scoreRadios, "rbEverySRate", "每个商品一个积分");
    rbUniteSRate = radio(scoreRadios, "rbUniteSRate", "按金额积分");
    scoreForm->addRow(scoreRadios);
    // 商品
    eGoodsTitle = new QComboBox;
    eGoodsTitle->setObjectName(QStringLiteral("eGoodsTitle"));
    eGoodsTitle->setEditable(true);
    eGoodsTitle->addItems({QStringLiteral("商品"), QStringLiteral("产品"), QStringLiteral("配件"), QStringLiteral("物品"),
                           QStringLiteral("材料"), QStringLiteral("物料"), QStringLiteral("货物"), QStringLiteral("货品")});
    eGoodsTitle->lineEdit()->setMaxLength(10);
    forms[QStringLiteral("商品")]->addRow(QStringLiteral("商品称谓"), eGoodsTitle);
    auto* gbPriceMode = addGroup("商品", "gbPriceMode", "价格");
    auto* priceLayout = new QVBoxLayout(gbPriceMode);
    // These four are radio buttons in spite of the cb in their names, so Box does not find them.
    // Three of them have a flag in TSysPara; cbDirePrice has none and stands for all three flags
    // being off.
    cbViewInAgio = radio(priceLayout, "cbViewInAgio", "进货价＝零售价×折扣");
    cbPerRetailPrice = radio(priceLayout, "cbPerRetailPrice", "零售价＝进货价×(1+百分比)");
    cbDirePrice = radio(priceLayout, "cbDirePrice", "直接录入各种价格");
    cbInIsJobAgio = radio(priceLayout, "cbInIsJobAgio", "进货价＝批发价×折扣");
    // 采购
    auto* indentGroup = addGroup("采购", "GroupBox2", "采购订单打印方式");
    auto* indentLayout = new QHBoxLayout(indentGroup);
    cbIndentPrnNo1 = radio(indentLayout, "cbIndentPrnNo1", "商品编号");
    cbIndentPrnNo3 = radio(indentLayout, "cbIndentPrnNo3", "原厂编号");
    cbIndentPrnNo2 = radio(indentLayout, "cbIndentPrnNo2", "自设编号");
    // 库存
    auto* pickGroup = addGroup("库存", "GroupBox1", "选择商品方式");
    forms.insert(QStringLiteral("GroupBox1"), new QFormLayout(pickGroup));
    // 销售
    auto* saleGroup = addGroup("销售", "GroupBox3", "默认销售价格");
    auto* saleLayout = new QHBoxLayout(saleGroup);
    cbLowestPriceSale = radio(saleLayout, "cbLowestPriceSale", "最低售价");
    cbRetailPriceSale = radio(saleLayout, "cbRetailPriceSale", "零售价");
    cbJobPriceSale = radio(saleLayout, "cbJobPriceSale", "批发价");
    gbArith = addGroup("销售", "gbArith", "出库算法");
    auto* arithLayout = new QHBoxLayout(gbArith);
    rbBatchOut = radio(arithLayout, "rbBatchOut", "按批号");
    rbFirstOut = radio(arithLayout, "rbFirstOut", "先进先出");
    // 系统
    gbSysModel = addGroup("系统", "gbSysModel", "操作习惯");
    auto* modelLayout = new QVBoxLayout(gbSysModel);
    rbStadard = radio(modelLayout, "rbStadard", "标准型");
    auto* lStadardHint = new QLabel(QStringLiteral("先建立") + SysPara.GoodsTitle + QStringLiteral("字典，然后进行入库、出库！"));
    lStadardHint->setObjectName(QStringLiteral("lStadardHint"));
    modelLayout->addWidget(lStadardHint);
    rbMini = radio(modelLayout, "rbMini", "简明型");
    modelLayout->addWidget(new QLabel(QStringLiteral("注：操作习惯只需在系统初次使用时设置一次，设置好后建议不再变动！")));
    auto* divGroup = addGroup("系统", "gbComDivMode", "总部与分部的关系");
    auto* divLayout = new QHBoxLayout(divGroup);
    rbMutiSubUnit = radio(divLayout, "rbMutiSubUnit", "多个分店");
    rbRemoteStore = radio(divLayout, "rbRemoteStore", "仓库在远端");
    QFormLayout* sysForm = forms[QStringLiteral("系统")];
    auto folderEdit = [&](const char* name, const char* label, char mode) {
        auto* e = new QLineEdit;
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        auto* b = new QPushButton(QStringLiteral("..."));
        b->setObjectName(QLatin1String(name) + QStringLiteral("Button"));
        auto* row = new QHBoxLayout;
        row->addWidget(e);
        row->addWidget(b);
        sysForm->addRow(QString::fromUtf8(label), row);
        connect(b, &QPushButton::clicked, this, [this, e, mode] {
            // The rule of cbAutoBakDB disables only the edit, not this button, so the click has to
            // look at the edit.
            if (!e->isEnabled()) return;
            TSelectPath_F picker(mode, this);
            picker.SetCurrentDirectory(eUSER_DIR->text());
            if (picker.exec() == QDialog::Accepted) e->setText(picker.CurrentDirectory());
        });
        return e;
    };
    eUSER_DIR = folderEdit("eUSER_DIR", "默认用户目录", 'U');
    eAutoBakPath = folderEdit("eAutoBakPath", "备份路径", 'B');
    eAutoBakFile = new QLineEdit;
    eAutoBakFile->setObjectName(QStringLiteral("eAutoBakFile"));
    eAutoBakFile->setReadOnly(true);
    sysForm->addRow(QStringLiteral("备份文件"), eAutoBakFile);
    sysForm->addRow(new QLabel(QStringLiteral("重新登录后生效")));

    // The valued fields.
    auto* enter = new EnterMovesOn(this);
    for (const ValueField& f : kFields) {
        QWidget* w = nullptr;
        switch (f.kind) {
        case Kind::Text:
        case Kind::Number:
        case Kind::Secret: {
            auto* e = new QLineEdit;
            if (f.max) e->setMaxLength(f.max);
            if (f.kind == Kind::Number) e->installEventFilter(new TNumKeyFilter(e));
            if (f.kind == Kind::Secret) e->setEchoMode(QLineEdit::Password);
            w = e;
            break;
        }
        case Kind::Spin: {
            auto* s = new QSpinBox;
            s->setRange(f.min, f.max);
            w = s;
            break;
        }
        case Kind::List:
        case Kind::Combo: {
            auto* c = new QComboBox;
            c->setEditable(f.kind == Kind::Combo);
            c->addItems(QString::fromUtf8(f.items).split(QLatin1Char('|')));
            if (f.kind == Kind::Combo && f.max) c->lineEdit()->setMaxLength(f.max);
            w = c;
            break;
        }
        }
        // The prefix makes the names the click rules use: eScoreRate for a plain field, cPosB_DWP
        // for the secret one. The label gets l plus the key, so lPopFwPre can be hidden together
        // with ePopFwPre.
        w->setObjectName((f.kind == Kind::Secret ? QStringLiteral("c") : QStringLiteral("e")) + QLatin1String(f.key));
        fields_.insert(QString::fromLatin1(f.key).toLower(), w);
        auto* label = new QLabel(QString::fromUtf8(f.label));
        label->setObjectName(QStringLiteral("l") + QLatin1String(f.key));
        // An unknown place would make operator[] insert a null form and addRow would crash on it,
        // so a new group has to be added to forms before this loop.
        forms[QString::fromUtf8(f.place)]->addRow(label, w);
    }
    eSellerTitle = qobject_cast<QComboBox*>(Field(QStringLiteral("SellerTitle")));
    eAppTitle = qobject_cast<QLineEdit*>(Field(QStringLiteral("AppTitle")));
    cPosB_DWP = qobject_cast<QLineEdit*>(Field(QStringLiteral("PosB_DWP")));
    cPosB_DWP->setPlaceholderText(QStringLiteral("不改密码时留空"));
    for (QWidget* w : std::initializer_list<QWidget*>{eGoodsTitle, eSellerTitle, Field(QStringLiteral("PosTitle1")),
                                                      Field(QStringLiteral("PosTitle2")), Field(QStringLiteral("PosTail1")),
                                                      Field(QStringLiteral("PosTail2")), Field(QStringLiteral("PosTail3"))})
        w->installEventFilter(enter);
    for (const char* k : {"PreRetailType", "PreJobType"}) {
        auto* c = qobject_cast<QComboBox*>(Field(QLatin1String(k)));
        // The coefficient belongs to the list of the same stem: PreRetailType controls
        // PreRetailPara. It is shown, label included, only for a choice containing 系数, so 入库单价*系数
        // shows it and 上次的预定零售价 hides it.
        const QString para = QString::fromLatin1(k).replace(QLatin1String("Type"), QLatin1String("Para"));
        connect(c, &QComboBox::currentTextChanged, this, [this, para](const QString& text) {
            const bool shown = text.contains(QStringLiteral("系数"));
            Field(para)->setVisible(shown);
            findChild<QLabel*>(QStringLiteral("l") + para)->setVisible(shown);
        });
    }
    // The paper width limits the printed lines: 32 characters for 55mm, 42 otherwise. setMaxLength
    // also cuts text already in the field, so a line of 40 characters loses its last 8 on a change
    // to 55mm, and changing back does not restore them.
    connect(qobject_cast<QComboBox*>(Field(QStringLiteral("PosPageWidth"))), &QComboBox::currentTextChanged, this,
            [this](const QString& width) {
                for (const char* k : {"PosTitle1", "PosTitle2", "PosTail1", "PosTail2", "PosTail3", "PosTail4"})
                    qobject_cast<QLineEdit*>(Field(QLatin1String(k)))->setMaxLength(width == QLatin1String("55mm") ? 32 : 42);
            });

    // 设备
    auto* posHint = new QLabel(QStringLiteral("注：使用POS机时收银管理不能隐含"));
    posHint->setObjectName(QStringLiteral("lPosHInt"));
    forms[QStringLiteral("设备/POS机参数")]->addRow(posHint);
    int at = 0;
    for (const char* k : {"ScanBar", "HideCharge", "SelfNoOnScan"}) deviceLayout->insertWidget(at++, Box(QLatin1String(k)));
    QFormLayout* cash = forms[QStringLiteral("设备/钱箱及顾显")];
    btnOpenCashBox = new QPushButton(QStringLiteral("测试开钱箱"));
    btnOpenCashBox->setObjectName(QStringLiteral("btnOpenCashBox"));
    BitBtn1 = new QPushButton(QStringLiteral("测试顾显"));
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    auto* tests = new QHBoxLayout;
    tests->addWidget(btnOpenCashBox);
    tests->addWidget(BitBtn1);
    cash->addRow(tests);
    connect(btnOpenCashBox, &QPushButton::clicked, this, [this] {
        if (!DBVarObj->CheckPower(QStringLiteral("Y1"))) return;
        SysPara.CashBoxNotNullLine = yn(Box(QStringLiteral("CashBoxNotNullLine"))->isChecked());
        // OpenCashBox takes no arguments, so the text still being edited is put into SysPara for
        // the duration of the call. The saved one is put back afterwards, also when a
        // std::runtime_error was caught and shown.
        const QString saved = SysPara.CashBoxCMD;
        SysPara.CashBoxCMD = fieldText(Field(QStringLiteral("CashBoxCMD")));
        try {
            RunCommand<void()>(QStringLiteral("OpenCashBox"));
        } catch (const std::runtime_error& e) {
            ShowError(QString::fromUtf8(e.what()));
        }
        SysPara.CashBoxCMD = saved;
    });
    connect(BitBtn1, &QPushButton::clicked, this, [] {
        QString amount = QStringLiteral("123.00");
        if (InputBox(QStringLiteral("请输入要显示的金额"), amount, 'N', 12) == IDOK)
            RunCommand<bool(const QString&, const QString&)>(QStringLiteral("CustomerDisplay"), QStringLiteral("CS"), amount);
    });
    connect(PageControlPOS, &QTabWidget::currentChanged, this, [this](int index) {
        if (PageControlPOS->widget(index) != MemoPosStyle) return;
        QApplication::setOverrideCursor(Qt::WaitCursor);
        PosPreviewOptions o;
        o.noSaleNo = Box(QStringLiteral("PosNoneSaleNo"))->isChecked();
        o.noClient = Box(QStringLiteral("PosNoneClient"))->isChecked();
        o.noScore = Box(QStringLiteral("PosNoneScore"))->isChecked();
        o.printTel = Box(QStringLiteral("PosTel"))->isChecked();
        o.noCasher = Box(QStringLiteral("PosNoneCasher"))->isChecked();
        o.printAmtMode = Box(QStringLiteral("PosAmtMode"))->isChecked();
        o.title1 = fieldText(Field(QStringLiteral("PosTitle1")));
        o.title2 = fieldText(Field(QStringLiteral("PosTitle2")));
        o.tail1 = fieldText(Field(QStringLiteral("PosTail1")));
        o.tail2 = fieldText(Field(QStringLiteral("PosTail2")));
        o.tail3 = fieldText(Field(QStringLiteral("PosTail3")));
        o.tail4 = fieldText(Field(QStringLiteral("PosTail4")));
        RunCommand<void(const PosPreviewOptions&)>(QStringLiteral("PosStylePreview"), o);
        QFile file(RunCommand<QString()>(QStringLiteral("PosStylePreviewFile")));
        QStringDecoder fromGbk("GB18030");
        MemoPosStyle->setPlainText(file.open(QIODevice::ReadOnly) ? QString(fromGbk.decode(file.readAll())) : QString());
        QApplication::restoreOverrideCursor();
    });

    for (QRadioButton* r : {rbBatchOut, rbFirstOut})
        connect(r, &QRadioButton::toggled, this, [this] { ApplyOutArith(); });
    connect(rbUniteSRate, &QRadioButton::toggled, this, [this] { runRules(rbUniteSRate); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定&S"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消&C"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    main->addLayout(buttons);
    // QDialog makes its push buttons auto-default, so without this Enter in an entry field could
    // press one of them and save or cancel the dialog.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        if (Save()) accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &TsPara_F::reject);
}

// Keys are matched without regard to case and an unknown one gives null. Many callers use the
// result without a test, so renaming a key in the tables means renaming it there too.
QCheckBox* TsPara_F::Box(const QString& key) const { return boxes_.value(key.toLower()); }
QWidget* TsPara_F::Field(const QString& key) const { return fields_.value(key.toLower()); }

// Fills the controls from SysPara and AppSetup. Signals are live, so a box that changes already
// runs its click rules while later boxes are still unread; that is why the constructor repeats the
// rules once loading is complete.
void TsPara_F::load() {
    const TSysPara& p = SysPara;
    eUSER_DIR->setText(AppSetup.WorkPath);
    eAutoBakPath->setText(AppSetup.AutoBakPath);
    eAutoBakFile->setText(QStringLiteral("\\自动备份") + AppSetup.DBName + QLatin1Char('.') + PrnInfor.BakFileExt);
    eGoodsTitle->setEditText(p.GoodsTitle);
    for (const ExtraBox& b : kExtraBoxes) Box(QLatin1String(b.key))->setChecked((p.*b.field).on());
    for (const ParameterKey& k : ParameterKeys())
        if (isSwitch(k)) Box(QLatin1String(k.key))->setChecked(IsYes(k.field.text(p)));
    for (const ValueField& f : kFields)
        if (f.kind != Kind::Secret) setFieldText(Field(QLatin1String(f.key)), f.field.text(p));   // the drawer hash never shows
    (p.EverySRate.on() ? rbEverySRate : rbUniteSRate)->setChecked(true);
    (p.JobPriceSale.on()   ? cbJobPriceSale
     : p.JobPriceSale.text == QLatin1String("L") ? cbLowestPriceSale
                                            : cbRetailPriceSale)
        ->setChecked(true);
    (p.IndentPrnNo == QLatin1String("3")   ? cbIndentPrnNo3
     : p.IndentPrnNo == QLatin1String("2") ? cbIndentPrnNo2
                                           : cbIndentPrnNo1)
        ->setChecked(true);
    (p.ViewInAgio.on() ? cbViewInAgio : p.InIsJobAgio.on() ? cbInIsJobAgio : p.PerRetailPrice.on() ? cbPerRetailPrice : cbDirePrice)
        ->setChecked(true);
    (p.OutArith == QLatin1String("B") ? rbBatchOut : rbFirstOut)->setChecked(true);
    (p.ComDivMode == QLatin1String("M") ? rbMutiSubUnit : rbRemoteStore)->setChecked(true);
    (p.SysModel != 0 ? rbMini : rbStadard)->setChecked(true);
    // Setting a list to the choice it already shows sends no signal, so currentTextChanged is sent
    // by hand to bring the coefficient fields in line.
    for (const char* k : {"PreRetailType", "PreJobType"}) {
        auto* c = qobject_cast<QComboBox*>(Field(QLatin1String(k)));
        emit c->currentTextChanged(c->currentText());
    }
    // Sent by hand too, and before the snapshot below: the width may shorten the printed lines,
    // and shownAtLoad_ has to hold the text as it then stands.
    auto* width = qobject_cast<QComboBox*>(Field(QStringLiteral("PosPageWidth")));
    emit width->currentTextChanged(width->currentText());
    fourDirLoaded_ = Box(QStringLiteral("FourDir"))->isChecked();
    // collect compares against this snapshot to tell an edited field from one that merely cannot
    // show its stored text. It is taken last, after the adjustments load makes.
    for (const ValueField& f : kFields) shownAtLoad_.insert(QLatin1String(f.key), fieldText(Field(QLatin1String(f.key))));
}

// Hiding alone does not alter what is saved for most settings, because collect reads hidden boxes
// too. A setting that must be off for a series, such as CarCareWarn, is therefore unticked as well
// as hidden, while ClientGSPWarn, merely hidden, keeps its value.
void TsPara_F::applySeries() {
    const bool medicine = seriesIn("135");
    for (const char* k : {"ViewCreate_Date", "ViewFace_Quali", "ViewChk_Conclu"}) Box(QLatin1String(k))->setVisible(seriesIn("0135"));
    if (!seriesIn("4")) {
        Box(QStringLiteral("CarCareWarn"))->hide();
        Box(QStringLiteral("CarCareWarn"))->setChecked(false);
    }
    Box(QStringLiteral("ViewAuthorNo"))->setEnabled(seriesIn("024"));
    PageControl1->setTabVisible(3, seriesIn("4"));
    PageControl1->setTabVisible(8, seriesIn("1"));
    if (!medicine) {
        gbArith->hide();
        // Outside these series the method cannot be chosen, so it is fixed at first-out and
        // OutArith is saved as F.
        rbFirstOut->setChecked(true);
        Box(QStringLiteral("ClientGSPWarn"))->hide();
        Box(QStringLiteral("SupplyGSPWarn"))->hide();
    }
    if (!seriesIn("5")) {
        for (const char* k : {"NeedAudit", "Need_InAudit"}) {
            Box(QLatin1String(k))->hide();
            Box(QLatin1String(k))->setChecked(false);
        }
        Box(QStringLiteral("AuditManEdit"))->hide();
        Box(QStringLiteral("AuditDateEdit"))->hide();
    }
    if (seriesIn("13")) Box(QStringLiteral("ViewPact"))->hide();
    if (medicine) Box(QStringLiteral("OBatchNo"))->hide();
    Box(QStringLiteral("OnlyCnMedi"))->setVisible(seriesIn("1"));
    const QString agio = SysPara.AgioTitle;
    Box(QStringLiteral("CacuAgio"))->setText(QStringLiteral("自动计算销售") + agio);
    Box(QStringLiteral("OutViewAgio"))->setText(QStringLiteral("出库时显示自动计算") + agio);
}

// Accepts null, which callers pass for a target that is no check box. The signal is not blocked: a
// real change still sends toggled, so the box's own click rules run next. A box already in the
// wanted state sends nothing, and that is what ends a chain of rules.
void TsPara_F::tickSilently(QCheckBox* box, bool on) {
    if (box && box->isChecked() != on) box->setChecked(on);
}

// Applies each row whose source is this control, in table order, then the special cases that need
// a question or a method. It can be entered again from within, when a target it changes has rows
// of its own, so a new row must not make two boxes switch each other back and forth.
void TsPara_F::runRules(QAbstractButton* source) {
    if (!source) return;
    const QString name = source->objectName();
    const bool checked = source->isChecked();
    for (const ClickRule& r : kClickRules) {
        if (name != QLatin1String(r.source)) continue;
        QWidget* target = findChild<QWidget*>(QLatin1String(r.target));
        auto* box = qobject_cast<QCheckBox*>(target);
        if (!target) continue;
        switch (r.rule) {
        case Rule::ShowWhileOn:
        case Rule::ShowWhileOff: {
            bool shown = r.rule == Rule::ShowWhileOn ? checked : !checked;
            // Either box is enough: with cbNeedAudit off and cbNeed_InAudit on, cbAuditManEdit
            // stays shown. Hence the table holds the pair twice, once with each box as the source.
            if (r.also) shown = shown || findChild<QAbstractButton*>(QLatin1String(r.also))->isChecked();
            target->setVisible(shown);
            // A hidden box is still saved, so it is given a fixed state here: when clients are
            // hidden, cbPosNoneClient becomes ticked and cbPosTel unticked.
            if (!shown && r.whenHidden) tickSilently(box, r.whenHidden == 'Y');
            break;
        }
        case Rule::OnChecks:
            // With also set, that box decides and the source is just the occasion: when
            // cbViewReceiveMan changes in either direction, cbViewOutTax is ticked if cbOutMemoTax
            // is.
            if (r.also ? findChild<QAbstractButton*>(QLatin1String(r.also))->isChecked() : checked) tickSilently(box, true);
            break;
        case Rule::OnUnchecks:
            if (checked) tickSilently(box, false);
            break;
        case Rule::OffUnchecks:
            if (!checked) tickSilently(box, false);
            break;
        case Rule::EnableWhileOn:
            target->setEnabled(checked);
            break;
        }
    }
    // The cases below may question or warn the operator, so they are left out while the dialog
    // fills itself. The constructor calls ApplySelfDef on its own for that reason.
    if (loading_) return;
    if (name == QLatin1String("cbHideScore") && !checked && Box(QStringLiteral("HideClient"))->isChecked()) {
        ShowWarning(QStringLiteral("隐含客户管理时，会员积分管理必须隐含！"));
        tickSilently(Box(QStringLiteral("HideScore")), true);
    } else if (name == QLatin1String("cbPermitOut") && !checked) {
        // Taking the tick away also withdraws the earlier consent, so validate can ask again if
        // the box is ticked once more. When the operator says no, the tick returns; that change
        // comes back through runRules with checked true and asks nothing.
        negativeStockAgreed_ = false;
        if (!confirmNoNegativeStock()) tickSilently(Box(QStringLiteral("PermitOut")), true);
    } else if (name == QLatin1String("cbSelfDef")) {
        ApplySelfDef();
    }
}

// Forbidding negative stock while some batches are already below zero is asked for, on the
// stock page only (a switch of the stock-out method unticks it without asking).
bool TsPara_F::confirmNoNegativeStock() {
    if (PageControl1->currentIndex() != 5) return true;
    if (SqlValue(QStringLiteral("select count(*) from aAuditor where In_Num<Out_Num and Out_Num>0")) == QLatin1String("0"))
        return true;
    return AskWarning(QStringLiteral("已经存在负库存数据，确实要禁止负库存吗？\r\n警告：原来的负库存数据在出库时会仍然显示")) == IDYES;
}

// Fits the boxes to the stock-out method. By batch, PermitOut, HideOutStockWarn and OBatchNo go
// off, ViewBatch_No and ListByBatNo go on, and the standard model is set. First-out clears
// OutRidByClient and, for series 1, 3 and 5, OBatchNo. It runs on opening, on each change of
// method and before collecting, so the saved flags match the method.
void TsPara_F::ApplyOutArith() {
    const bool firstOut = rbFirstOut->isChecked();
    QCheckBox* permit = Box(QStringLiteral("PermitOut"));
    QCheckBox* obatch = Box(QStringLiteral("OBatchNo"));
    QCheckBox* viewBatch = Box(QStringLiteral("ViewBatch_No"));
    QCheckBox* hideWarn = Box(QStringLiteral("HideOutStockWarn"));
    QCheckBox* ridByClient = Box(QStringLiteral("OutRidByClient"));
    QCheckBox* byBatNo = Box(QStringLiteral("ListByBatNo"));
    obatch->setVisible(firstOut && !seriesIn("135"));
    permit->setVisible(firstOut);
    viewBatch->setVisible(firstOut);
    gbSysModel->setVisible(firstOut);
    // isHidden reports the box's own flag, whereas isVisible would also be false while the dialog
    // is not on screen yet or another tab is in front. The tests below rely on that difference.
    hideWarn->setVisible(!permit->isHidden());
    if (!firstOut) tickSilently(permit, false);
    if (hideWarn->isHidden()) tickSilently(hideWarn, false);
    if (obatch->isHidden()) tickSilently(obatch, false);
    if (viewBatch->isHidden()) tickSilently(viewBatch, true);
    if (gbSysModel->isHidden()) rbStadard->setChecked(true);
    ridByClient->setVisible(!firstOut);
    if (firstOut) tickSilently(ridByClient, false);
    byBatNo->setEnabled(firstOut);
    if (!firstOut) tickSilently(byBatNo, true);
}

// Without SelfDef the settings built on it go too. ScanBar is cleared only together with
// SelfNoOnScan: with SelfNoOnScan off, a ticked ScanBar stays as it is.
void TsPara_F::ApplySelfDef() {
    if (Box(QStringLiteral("SelfDef"))->isChecked()) return;
    tickSilently(Box(QStringLiteral("PrnSelfDefNo")), false);
    if (Box(QStringLiteral("SelfNoOnScan"))->isChecked()) {
        tickSilently(Box(QStringLiteral("SelfNoOnScan")), false);
        tickSilently(Box(QStringLiteral("ScanBar")), false);
    }
}

// The other pages are hidden, not removed, so their controls keep the loaded values and Save still
// goes through them.
void TsPara_F::ShowDevicePageOnly() {
    findChild<QLabel*>(QStringLiteral("lPosHInt"))->hide();
    Box(QStringLiteral("HideCharge"))->hide();
    for (int i = 0; i < PageControl1->count(); ++i) PageControl1->setTabVisible(i, i == 10);
    PageControl1->setCurrentIndex(10);
}

// Shared by validate and reject, so neither saving nor cancelling gets past a blank title; spaces
// alone count as blank. Both boxes stand on 商品, index 2, which is brought to the front so that the
// focus can be seen.
bool TsPara_F::titlesFilled() {
    for (QComboBox* c : {eGoodsTitle, eSellerTitle}) {
        if (!c->currentText().trimmed().isEmpty()) continue;
        PageControl1->setCurrentIndex(2);
        c->setFocus();
        ShowInfo((c == eGoodsTitle ? QStringLiteral("商品称谓") : QStringLiteral("业务员称谓")) + QStringLiteral("不能为空！"));
        return false;
    }
    return true;
}

// Checks the input and also changes it: a blank system title and empty fields with a default are
// filled in. It returns at the first objection with the page in front and the control focused, so
// the fills at the end happen only when the checks have passed.
bool TsPara_F::validate() {
    if (!titlesFilled()) return false;
    if (eAppTitle->text().trimmed().isEmpty()) eAppTitle->setText(SysPara.OrgAppTitle);
    const QString goods = SysPara.GoodsTitle;
    QCheckBox* fourDir = Box(QStringLiteral("FourDir"));
    // Changing the directory levels is refused once aMaterial holds a code other than those
    // beginning with FW. The box is compared with its state at loading, so an unchanged one costs
    // no query.
    if (fourDir->isChecked() != fourDirLoaded_ &&
        SqlValue(QStringLiteral("select count(*) from aMaterial where substring(Material_ID from 1 for 2)<>'FW'")) !=
            QLatin1String("0")) {
        PageControl1->setCurrentIndex(2);
        fourDir->setFocus();
        ShowInfo(goods + QStringLiteral("字典中已建立了") + goods + QStringLiteral("代码，不能再更改目录级别！"));
        return false;
    }
    auto* scoreRate = qobject_cast<QLineEdit*>(Field(QStringLiteral("ScoreRate")));
    if (StrToFloatSafe(scoreRate->text()) <= 0.00001) {
        PageControl1->setCurrentIndex(0);
        scoreRate->setFocus();
        ShowInfo(goods + QStringLiteral("会员积分比率不能小于等于0"));
        return false;
    }
    QCheckBox* permit = Box(QStringLiteral("PermitOut"));
    // Asked only when the stored value was off, so a database that already allows negative stock
    // brings no question. The consent is remembered, because Save may still stop at a later step
    // and be pressed again.
    if (!permit->isHidden() && permit->isChecked() && !negativeStockAgreed_ &&
        !IsYes(SqlValue(QStringLiteral("select Para_Name from sPaEx where Para_ID='PermitOut'")))) {
        PageControl1->setCurrentIndex(5);
        if (AskWarning(QStringLiteral("确实要允许负库存吗？\r\n注：允许负库存时库存容易乱，建议慎用！！！")) != IDYES) {
            permit->setFocus();
            return false;
        }
        negativeStockAgreed_ = true;
    }
    // Covers lists left without a choice and empty coefficients. A value filled in here differs
    // from an empty one in shownAtLoad_, so collect takes it for an edit and stores it.
    const struct {
        const char* key;
        const char* value;
    } fills[] = {{"PosSelStyle", "1"},           {"PosPageWidth", "75mm"},          {"PreRetailPara", "1"},
                 {"PreJobPara", "1"},            {"InUnitPriceType", "字典的进货价"}, {"PreRetailType", "字典的零售价"},
                 {"PreJobType", "字典的批发价"}};
    for (const auto& f : fills)
        if (fieldText(Field(QLatin1String(f.key))).isEmpty()) setFieldText(Field(QLatin1String(f.key)), QString::fromUtf8(f.value));
    return true;
}

// Has to run before SysPara is replaced: the box holds the new setting and SysPara the old one.
// Only the step from off to on marks rows; with the switch already on, entries still waiting for
// audit stay as they are. Need_InAudit concerns aAuditor, NeedAudit aOutMemo, each on its own.
void TsPara_F::MarkAuditedOnSwitch(SqlTransaction& tx) const {
    // Switching audit on: what is already stored counts as audited.
    if (Box(QStringLiteral("Need_InAudit"))->isChecked() && !SysPara.Need_InAudit.on())
        tx.Exec(QStringLiteral("update aAuditor set Audit_State='V'"));
    if (Box(QStringLiteral("NeedAudit"))->isChecked() && !SysPara.NeedAudit.on())
        tx.Exec(QStringLiteral("update aOutMemo set Audit_State='V'"));
}

// Starts from a copy of SysPara, so a member with no control here keeps its value. SysPara itself
// stays untouched until Save has written the database.
TSysPara TsPara_F::collect() const {
    TSysPara p = SysPara;
    for (const ParameterKey& k : ParameterKeys()) {
        if (!isSwitch(k)) continue;
        QCheckBox* b = Box(QLatin1String(k.key));
        const QString key = QLatin1String(k.key);
        // These three are stored as N while hidden, whatever their tick; other hidden switches are
        // stored by their tick alone.
        const bool shownOnly = key == QLatin1String("ViewCreate_Date") || key == QLatin1String("ViewFace_Quali") ||
                               key == QLatin1String("ViewChk_Conclu");
        k.field.text(p) = yn(b->isChecked() && !(shownOnly && b->isHidden()));
    }
    for (const ExtraBox& b : kExtraBoxes) p.*b.field = yn(Box(QLatin1String(b.key))->isChecked());
    // A value the operator left as it showed keeps its stored text: a box cannot show every
    // stored text (out of its range, not a number, not in its list) and must not rewrite it.
    for (const ValueField& f : kFields) {
        if (f.kind == Kind::Secret) continue;
        // Example: a PosCopys stored as 0 shows as 1, since its box starts at 1. Left alone it
        // reads 1 at load and 1 now, so the 0 stays stored; set to 3 it is written as 3.
        const QString shown = fieldText(Field(QLatin1String(f.key)));
        if (shown != shownAtLoad_.value(QLatin1String(f.key))) f.field.text(p) = shown;
    }
    // Empty keeps the stored drawer password; a typed one is stored hashed.
    if (!cPosB_DWP->text().isEmpty()) p.PosB_DWP = HashSecret(cPosB_DWP->text());
    p.SysModel = rbMini->isChecked() ? 1 : 0;
    p.ComDivMode = rbRemoteStore->isChecked() ? QStringLiteral("K") : QStringLiteral("M");
    p.OutArith = rbFirstOut->isChecked() ? QStringLiteral("F") : QStringLiteral("B");
    p.JobPriceSale = cbJobPriceSale->isChecked() ? QStringLiteral("Y") : cbLowestPriceSale->isChecked() ? QStringLiteral("L") : QStringLiteral("N");
    p.IndentPrnNo = cbIndentPrnNo2->isChecked() ? QStringLiteral("2") : cbIndentPrnNo3->isChecked() ? QStringLiteral("3") : QStringLiteral("1");
    p.EverySRate = yn(rbEverySRate->isChecked());
    // The radio group allows one button, so at most one of these three is Y. With cbDirePrice
    // chosen all three are N, which load reads back as that button.
    p.ViewInAgio = yn(cbViewInAgio->isChecked());
    p.InIsJobAgio = yn(cbInIsJobAgio->isChecked());
    p.PerRetailPrice = yn(cbPerRetailPrice->isChecked());
    p.GoodsTitle = eGoodsTitle->currentText().trimmed();
    ApplyForcedParameterValues(p);
    return p;
}

// Runs in three stages: checks that may still return to the dialog, adjustments that make
// dependent boxes agree, then the write. SysPara, the workstation settings and the menu follow
// only after the transaction has gone through, so a failed save leaves the running program with
// the old parameters.
bool TsPara_F::Save() {
    if (!validate()) return false;
    if (seriesIn("135") && !Box(QStringLiteral("ViewBatch_No"))->isChecked()) {
        PageControl1->setCurrentIndex(4);
        ShowWarning(QStringLiteral("入库时录入批号必须选中"));
        Box(QStringLiteral("ViewBatch_No"))->setChecked(true);
        return false;
    }
    QCheckBox* permit = Box(QStringLiteral("PermitOut"));
    if (!permit->isHidden() && !permit->isChecked() && !confirmNoNegativeStock()) {
        tickSilently(permit, true);
        return false;
    }
    ApplyOutArith();
    ApplySelfDef();
    // Repeats implications of the click rules in case they no longer hold when OK is pressed.
    // AccDefAmt forcing HideCharge has no row in that table, so this is the place in the dialog
    // that enforces it.
    if (Box(QStringLiteral("HideClient"))->isChecked()) tickSilently(Box(QStringLiteral("HideScore")), true);
    if (Box(QStringLiteral("AccDefAmt"))->isChecked()) tickSilently(Box(QStringLiteral("HideCharge")), true);
    if (Box(QStringLiteral("PopSoundAmt"))->isChecked()) {
        tickSilently(Box(QStringLiteral("PopCashForm")), true);
        tickSilently(Box(QStringLiteral("NonePopAmtView")), false);
    }
    if (Box(QStringLiteral("WarnGetDays"))->isChecked()) tickSilently(Box(QStringLiteral("ViewGetDays")), true);

    const TSysPara p = collect();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        RunSave([&](SqlTransaction& tx) {
            MarkAuditedOnSwitch(tx);
            for (const ParameterKey& k : ParameterKeys()) {
                // A switch needs a box. A valued key is written when it has a field, has no
                // TSysPara member, or is one of the members set by radio buttons; the rest are
                // skipped and keep what the database holds.
                const bool edited = isSwitch(k) ? Box(QLatin1String(k.key)) != nullptr
                                                : Field(QLatin1String(k.key)) || !k.field || k.field == &TSysPara::ComDivMode ||
                                                      k.field == &TSysPara::OutArith || k.field == &TSysPara::JobPriceSale ||
                                                      k.field == &TSysPara::IndentPrnNo || k.field == &TSysPara::EverySRate ||
                                                      k.field == &TSysPara::ViewInAgio || k.field == &TSysPara::InIsJobAgio ||
                                                      k.field == &TSysPara::PerRetailPrice;
                if (!edited) continue;
                // The repair keys belong to the repair series only.
                if (QLatin1String(k.series) == QLatin1String("4") && !seriesIn("4")) continue;
                ParaSave(tx, QLatin1String(k.key), ParameterValue(p, k));
            }
            // sPara is replaced as a whole. Delete and insert share the transaction with the
            // parameters, so a failure in between does not leave the table empty.
            tx.Exec(QStringLiteral("delete from sPara"));
            // PF6 stands last in the column list, so the last value, HideScore, belongs to it: the
            // values go to PF1, PF4, PF7, PF8, PF9, PF10 and PF6 in that order, and PF2, PF3 and
            // PF5 are constants.
            tx.Exec(QStringLiteral("insert into sPara(PF1,PF2,PF3,PF4,PF5,PF7,PF8,PF9,PF10,PF6) values(?,'N','',?,'',?,?,?,?,?)"),
                    {p.GoodsTitle, p.IsPaperLink.text, p.IsHideColor.text, p.HideClient.text, p.HideStuff.text, p.AutoWarn.text,
                     p.HideScore.text});
        });
    } catch (const SqlError& e) {
        QApplication::restoreOverrideCursor();
        ReportSaveError(e);
        return false;
    }
    QApplication::restoreOverrideCursor();
    // Only now, since MarkAuditedOnSwitch compares with the old values and a failed save must not
    // alter them. The refreshing calls at the end take no arguments, so they stand after this
    // assignment.
    SysPara = p;
    BrandLabel = p.HideVantrix.on() ? QString() : QStringLiteral("【朗泽林软件】");
    AppSetup.WorkPath = eUSER_DIR->text();
    AppSetup.AutoBakPath = eAutoBakPath->text();
    saveLocal(p);
    SetNumberFormats();
    SetupMainMenu();
    ShowSysModelPanel();
    return true;
}

// These writes are outside the database transaction and follow its success. Values come from the
// collected copy, so a field left as shown is written with its stored text, not with what the
// control displays.
void TsPara_F::saveLocal(const TSysPara& p) const {
    for (const ExtraBox& b : kExtraBoxes)
        if (b.store == BoxStore::Local) WriteLocalSetting(QLatin1String(b.key), (p.*b.field).text);
    for (const ValueField& f : kFields)
        if (f.local) WriteLocalSetting(QLatin1String(f.key), f.field.text(p));
}

// Cancel, Escape and the close button alike keep the dialog while a title is empty.
void TsPara_F::reject() {
    if (titlesFilled()) QDialog::reject();
}

// The label is the only record of the current path; the drive list and the tree just feed it
// through SetCurrentDirectory. The mode is kept as a property and does not affect navigation. The
// buttons merely close the dialog, so the caller has to ask CurrentDirectory after acceptance.
TSelectPath_F::TSelectPath_F(char mode, QWidget* parent) : QDialog(parent), mode_(mode) {
    setWindowTitle(QStringLiteral("请选择路径"));
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("当前路径：")));
    lCurDirectory = new QLabel;
    lCurDirectory->setObjectName(QStringLiteral("lCurDirectory"));
    top->addWidget(lCurDirectory, 1);
    v->addLayout(top);
    v->addWidget(new QLabel(QStringLiteral("在目录框中鼠标左键双击，可改变当前路径。")));
    v->addWidget(new QLabel(QStringLiteral("磁盘")));
    DriveComboBox1 = new QComboBox;
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    // Filled before the signal is connected, so the first drive becoming current does not count as
    // a choice of path.
    for (const QFileInfo& d : QDir::drives()) DriveComboBox1->addItem(d.absoluteFilePath().toUpper());
    v->addWidget(DriveComboBox1);
    v->addWidget(new QLabel(QStringLiteral("目录框")));
    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    model_->setRootPath(QString());
    DirectoryListBox1 = new QTreeView;
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setModel(model_);
    for (int c = 1; c < model_->columnCount(); ++c) DirectoryListBox1->hideColumn(c);
    DirectoryListBox1->header()->hide();
    v->addWidget(DirectoryListBox1, 1);
    v->addWidget(new QLabel(QStringLiteral("点击确定按钮，将返回当前路径。")));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("确定&O"));
    btnCancel = new QPushButton(QStringLiteral("取消&C"));
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    v->addLayout(buttons);
    connect(DriveComboBox1, &QComboBox::currentTextChanged, this, [this](const QString& d) { SetCurrentDirectory(d); });
    connect(DirectoryListBox1, &QTreeView::doubleClicked, this,
            [this](const QModelIndex& i) { SetCurrentDirectory(model_->filePath(i)); });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    setProperty("mode", QChar::fromLatin1(mode_));
    SetCurrentDirectory(AppSetup.WorkPath);
}

// An empty path leaves the present one in place. The label takes the path as given, even when the
// model has no entry for it; the tree then simply has nothing to select.
void TSelectPath_F::SetCurrentDirectory(const QString& path) {
    if (path.isEmpty()) return;
    lCurDirectory->setText(QDir::toNativeSeparators(path));
    const QModelIndex i = model_->index(path);
    DirectoryListBox1->setCurrentIndex(i);
    DirectoryListBox1->expand(i);
    DirectoryListBox1->scrollTo(i);
}

// Undoes the conversion made for display: on Windows C:\DATA in the label is returned as C:/DATA.
QString TSelectPath_F::CurrentDirectory() const { return QDir::fromNativeSeparators(lCurDirectory->text()); }

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TsPara_F"), [](const WindowRole&) -> QWidget* { return new TsPara_F; });
    return true;
}();
}  // namespace
