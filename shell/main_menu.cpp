// The main menu as data: one table of items (name, menu, caption, right, who may run it,
// when it shows, what it runs) builds the menus, and SetupMainMenu applies its rules after
// every login.  An item whose window is not built yet says so and changes nothing.
#include "shell/main_menu.h"

#include "core/sql_exec.h"
#include "shell/navigator.h"
#include "shell/query_analyzer.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/data_module.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/product_series.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "shell/function_openers.h"
#include "shell/help_menu.h"
#include "shell/main_window.h"
#include "core/command_registry.h"
#include "shell/shell_services.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMdiArea>
#include <QMenuBar>
#include <stdexcept>

// Turns a menu caption into a window title or message word. "重新登录 ..." loses its three dots and
// then the space before them, leaving "重新登录". Only the ampersand of an access key goes, so
// "销售(&O)" becomes "销售(O)".
QString FunctionTitle(const QAction* item) {
    QString caption = item->text();
    caption.remove('&');
    // Qt lets an action's text carry its shortcut after a tab; that part is not title text.
    if (const int tab = caption.indexOf('\t'); tab >= 0) caption.truncate(tab);
    caption = caption.trimmed();
    // The ellipsis tells that a menu item opens a window; the window's title goes without it.
    for (const QString& ellipsis : {QStringLiteral("..."), QStringLiteral("…")})
        if (caption.endsWith(ellipsis)) caption.chop(ellipsis.size());
    // Trimmed a second time, because cutting the ellipsis can expose a space that stood before it.
    return caption.trimmed();
}

namespace {
// Compares the whole ID exactly. It decides both the items marked admin, in RunMenuItem, and those
// that show only for Shown::Admin.
bool isAdmin() { return CurOperator.OperatorID == QLatin1String("ADMIN"); }

// An item whose function is not built: one box, nothing changed.
void notBuilt(QAction* item) { ShowNotProvided(FunctionTitle(item) + QStringLiteral("功能")); }

// A precondition for items such as the parameter form and the change of account, which must not
// open while other windows are working.
bool noOtherChildren() { return !OtherChildrenOpen(); }

// Sales out and POS need stock, unless negative stock is allowed.
bool stockExists() {
    // With negative stock allowed there is nothing to check, so the query is spared.
    if (SysPara.PermitOut.on()) return true;
    QString substr;
    // SqlSubstrArgs supplies the argument list in the form the database in use expects, here for
    // the first two characters of Material_ID.
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    QString count;
    GetSqlValue(QStringLiteral("select count(*) from aAuditor where substring(") + substr +
                           QStringLiteral(")<>'FW' "),
                       count);
    // Rows whose Material_ID begins with FW are not counted, so if only such rows exist the answer
    // is "0" and the sale is refused. The test is for rows, not for quantities.
    if (count != QLatin1String("0")) return true;
    QString text = QStringLiteral("对不起，没有库存，不能出库！\r\n建议：先设置期初库存或者先入库");
    // The advice to allow negative stock is left out when OutArith is B.
    if (SysPara.OutArith != QLatin1String("B")) text += QStringLiteral("或者在参数设置里将\"允许负库存\"设为√状态");
    ShowInfo(text);
    return false;
}

// The opening stock explains itself until the unit has any.
bool openingStockHint() {
    // A precondition used for its message: it returns true in every case, so the window opens
    // whether or not the explanation was shown.
    QString count;
    GetSqlValue(QStringLiteral(" select count(*) from aAuditor where ComUnit_ID=") +
                           QuotedStr(DBVarObj->CurComUnitID) + QStringLiteral(" and Supplier_Com='qch001' "),
                       count);
    // The opening stock is recognised by its fixed supplier code, counted for the current unit
    // only. Stock in another unit therefore does not silence the explanation.
    if (count == QLatin1String("0"))
        ShowInfo(QStringLiteral("期初库存：指使用本软件前所有") + SysPara.GoodsTitle + QStringLiteral("的原始库存！") +
                 QStringLiteral("\r\n") + QStringLiteral("提示：所有") + SysPara.GoodsTitle +
                 QStringLiteral("的期初库存只需设置一次，以后的库存通过入库来增加！"));
    return true;
}

// Like openingStockHint it never blocks, but it keeps no condition: the explanation comes up at
// each opening.
bool openingBalanceHint() {
    ShowInfo(QStringLiteral("期初建帐：指使用本软件前所有的应收款和应付款！\r\n提示：期初建帐只需设置一次，以后的账款通过收入模块和支出模块来管理！"));
    return true;
}

// Receiving stock-in data from head office needs a stock-in number prefix of the unit's own.
void receiveStockIn(QAction*) {
    // The setting holds several parts separated by semicolons, and the first is the prefix. "A;6"
    // yields "A" and goes on; ";6" or an empty value yields nothing and leads to the question.
    QString fmt;
    GetSqlValue(QStringLiteral("select InWare_Fmt from cComUnit where ComUnit_ID=") +
                           QuotedStr(DBVarObj->CurComUnitID) + ' ',
                       fmt);
    if (fmt.section(';', 0, 0).trimmed().isEmpty()) {
        if (AskYesNo(QStringLiteral("为了避免与总部的入库单号重复，请您先设置入库单号前缀\r\n提示：在单位信息中设置，"
                                           "不能与总部的入库单号前缀重复，设置吗？")) == IDYES)
            Main_F->Item("NAA")->trigger();
        // Returns even after the unit form has been opened, so the import has to be chosen again
        // once a prefix is set.
        return;
    }
    // The menu table gives this item no code, so the right is checked here, after the prefix.
    if (!DBVarObj->CheckPower(QStringLiteral("EG"))) return;
    RunCommand<bool()>(QStringLiteral("ImportDistribution"));
}

// The data imports read the exchange file of their kind.
void importData(QAction* item) {
    // The action carries the table name as its object name, set by BuildMainMenu, which leads back
    // from the clicked action to its entry.
    const MenuItemDef* d = FindMenuItem(item->objectName());
    // Items with a run function do not pass through openWindow, where codes are otherwise checked,
    // so the check is made here. An empty code asks for no right.
    if (!d || (*d->code && !DBVarObj->CheckPower(QString::fromLatin1(d->code)))) return;
    const QString name = QString::fromLatin1(d->name);
    // The item's name picks the command: NInSys, NX6 and NX8 have one each, and the remaining user
    // of this function, NEB, falls through to ImportData.
    RunCommand<bool()>(name == QLatin1String("NInSys") ? QStringLiteral("ImportSystem")
                       : name == QLatin1String("NX6")  ? QStringLiteral("ImportHeadFinance")
                       : name == QLatin1String("NX8")  ? QStringLiteral("ImportRemoteStore")
                                                       : QStringLiteral("ImportData"));
}

void stockWarning(QAction*) {
    // Written as a fragment with a leading "and", to be added to a where clause that names its
    // table a.
    const QString condition = QStringLiteral(" and a.ComUnit_ID = ") + QuotedStr(DBVarObj->CurComUnitID) + ' ';
    RunCommand<void(const QString&, const QString&, const QString&, const QString&, char)>(QStringLiteral("StockWarning"), QString(), CurOperator.OperatorName,
                                                         MVars->LogDateText, condition, 'Y');
}

void validDateWarning(QAction*) {
    const QString condition = QStringLiteral(" and a.ComUnit_ID = ") + QuotedStr(DBVarObj->CurComUnitID) + ' ';
    // The same horizon as at login: the business date plus InWarnMonth months, so the menu item
    // and the login warning agree on the limit.
    const QDate limit = MVars->LogDate.addMonths(SysPara.InWarnMonth.toInt());
    RunCommand<void(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&, char)>(
        QStringLiteral("ValidDateWarning"), QString(), QString(), CurOperator.OperatorName, MVars->LogDateText, condition,
        limit.toString(QStringLiteral("yyyy-MM-dd")), 'Y');
}

// The per-kind queries take their kind from the item.
void perKind(char TDBVar::*slot, char kind, QWidget* (*open)(QWidget*)) {
    // The kind is stored before the window opens, because the opener receives nothing but the
    // parent. The member pointer lets one function serve both bill kinds: item NCI, for example,
    // puts A into InBillKind and then opens OpenQryBillIn.
    DBVarObj->*slot = kind;
    open(Main_F);
}


// An entry window's 新建, as the operator would click it.
void startNewDocument(QWidget* w) {
    // Finds the button by its object name, so an entry window must call it btnAdd to start on a
    // new document. A window without such a button is left as it opened.
    if (auto* add = w->findChild<QAbstractButton*>(QStringLiteral("btnAdd"))) add->click();
}

// The POS front desk: the sales-out form without border, modal, on a new sale.
void posOut(QAction* item) {
    // This item runs its own function instead of openWindow, so it repeats the same order of
    // checks: first the right, then whether the window exists, then the conditions for selling.
    if (!DBVarObj->CheckPower(QStringLiteral("BD"))) return;
    if (!HasWindow(QStringLiteral("TOutMemo_F"))) {
        notBuilt(item);
        return;
    }
    // Stock is checked first; if that fails, its message has been shown and the unit is not asked
    // about.
    if (!stockExists() || !Main_F->CheckComUnit(item)) return;
    // Set both here and in the role, as makeWindow does for the other kinds, and before the window
    // is made. The separate regName tells the till from the ordinary sales-out window of the same
    // class.
    DBVarObj->OutBillKind = 'N';
    WindowRole role;
    role.regName = QStringLiteral("PosOut_F");
    role.title = QStringLiteral("Pos前台销售");
    role.kind = 'N';
    QWidget* w = MakeWindow(QStringLiteral("TOutMemo_F"), role);
    if (!w) return;
    w->setWindowFlag(Qt::FramelessWindowHint);
    w->setWindowState(Qt::WindowMaximized);
    // Comes before the new sale is started. Its result is not used, so the till opens either way.
    RunCommand<bool()>(QStringLiteral("EnsurePersonalClient"));
    startNewDocument(w);   // the till opens on a sale ready for the first goods
    // Shown modally, so the function returns only after the till has been closed.
    ShowModalWindow(w);
}

// Both style items share this handler; the object name of the clicked one tells which style is
// wanted.
void setSkin(QAction* item) { ChooseSkinStyle(item->objectName() == QLatin1String("NXPStyle")); }

// Marks the entries that are menus themselves. In the table below, the order is also the order on
// screen, and a submenu must stand before its children, because BuildMainMenu looks parents up in
// one pass. An entry without a parent goes on the menu bar and must be a submenu. One without a
// caption is a separator and needs a parent.
constexpr bool kSub = true;

// clang-format off
const MenuItemDef kItems[] = {
    // 基础设置
    {.name = "NA", .parent = nullptr, .caption = "基础设置(&F)", .submenu = kSub},
    {.name = "NAA0", .parent = "NA", .caption = "单位信息", .shown = Shown::UnitMenu, .submenu = kSub},
    {.name = "NA1", .parent = "NAA0", .caption = "本单位", .code = "AA",
     .run = [](QAction*) { Main_F->OpenComUnit(Main_F->NAA0, QStringLiteral("00")); }},
    {.name = "NA2", .parent = "NAA0", .caption = "下属单位", .code = "AA",
     .run = [](QAction* a) { Main_F->OpenComUnit(a, QStringLiteral("02")); }},
    {.name = "NA3", .parent = "NAA0", .caption = "上级/平级单位", .code = "AA",
     .run = [](QAction* a) { Main_F->OpenComUnit(a, QStringLiteral("04")); }},
    {.name = "NAA", .parent = "NA", .caption = "单位信息", .code = "AA", .shown = Shown::OneUnit,
     .run = [](QAction*) { Main_F->OpenComUnit(Main_F->NAA0, QStringLiteral("00")); }},
    {.name = "NAB", .parent = "NA", .caption = "参数设置", .code = "AB", .precondition = noOtherChildren,
     .window = "TsPara_F", .regName = "sPara_F", .opens = Opens::Modal},
    {.name = "NAC", .parent = "NA", .caption = "代码维护", .code = "AC", .run = [](QAction*) { Main_F->NACClick(); }},
    {.name = "NZTao", .parent = "NA", .caption = "帐套管理", .code = "VX", .precondition = noOtherChildren,
     .window = "TZTao_F", .regName = "ZTao_F", .opens = Opens::Modal},
    {.name = "N6", .parent = "NA", .caption = nullptr, .shown = Shown::Stuff},
    {.name = "NEE", .parent = "NA", .caption = "员工管理", .code = "EE", .shown = Shown::Stuff,
     .run = [](QAction*) { Main_F->NEEClick(); }},
    {.name = "NWarnAll", .parent = "NA", .caption = "预警", .submenu = kSub},
    {.name = "NGetAmtWarn", .parent = "NWarnAll", .caption = "收款预警", .opener = "OpenQryBillOutWarn"},
    {.name = "NSCertWarn", .parent = "NWarnAll", .caption = "供应商营业执照到期预警", .opener = "OpenQrySupplyCertWarn"},
    {.name = "NSPermitWarn", .parent = "NWarnAll", .caption = "供应商许可证到期预警", .opener = "OpenQrySupplyPermitWarn"},
    {.name = "NSGspWarn", .parent = "NWarnAll", .caption = "供应商GSP证到期预警", .shown = Shown::Gsp,
     .opener = "OpenQrySupplyGSPWarn"},
    {.name = "NSImpowerWarn", .parent = "NWarnAll", .caption = "供应商授权委托书到期预警",
     .opener = "OpenQrySupplyImpowerWarn"},
    {.name = "NCCertWarn", .parent = "NWarnAll", .caption = "客户营业执照到期预警", .opener = "OpenQryClientCertWarn"},
    {.name = "NCPermitWarn", .parent = "NWarnAll", .caption = "客户许可证到期预警", .opener = "OpenQryClientPermitWarn"},
    {.name = "NCGspWarn", .parent = "NWarnAll", .caption = "客户GSP证到期预警", .shown = Shown::Gsp,
     .opener = "OpenQryClientGSPWarn"},
    {.name = "NCarCareWarn", .parent = "NWarnAll", .caption = "汽车保养预警", .shown = Shown::Repair,
     .opener = "OpenCarFixQryWarn"},
    {.name = "N1", .parent = "NA", .caption = nullptr},
    {.name = "NReLog", .parent = "NA", .caption = "重新登录 ...", .run = [](QAction*) { Main_F->NReLogClick(); }},
    {.name = "N21", .parent = "NA", .caption = "打开用户目录", .run = [](QAction*) { Main_F->NOpenWorkPathClick(); }},
    {.name = "NLockScreen", .parent = "NA", .caption = "锁定屏幕...", .run = [](QAction*) { Main_F->NLockScreenClick(); }},
    {.name = "NExit", .parent = "NA", .caption = "关闭程序", .run = [](QAction*) { Main_F->close(); }},

    // 维修
    {.name = "NFix", .parent = nullptr, .caption = "维修(&M)", .shown = Shown::Repair, .submenu = kSub},
    {.name = "NBX", .parent = "NFix", .caption = "报修单", .code = "BX", .window = "TCarFix_F", .regName = "CarFix_F",
     .isNew = true},
    {.name = "NCX", .parent = "NFix", .caption = "报修单查询", .opener = "OpenCarFixQry"},
    {.name = "N20", .parent = "NFix", .caption = nullptr, .shown = Shown::RepairStore},
    {.name = "NV0", .parent = "NFix", .caption = "结算单", .code = "V0", .shown = Shown::RepairStore,
     .window = "TCarSettle_F", .regName = "CarSettle_F", .isNew = true},
    {.name = "NV2", .parent = "NFix", .caption = "结算单查询", .shown = Shown::RepairStore, .opener = "OpenQrybSettle"},
    {.name = "N22", .parent = "NFix", .caption = nullptr, .shown = Shown::RepairStore},
    {.name = "NPrize", .parent = "NFix", .caption = "维修提成", .shown = Shown::RepairStore, .submenu = kSub},
    {.name = "NVU", .parent = "NPrize", .caption = "维修提成台帐", .code = "VU", .shown = Shown::Repair,
     .window = "TFixPrize_F", .regName = "FixPrize_F"},
    {.name = "NVV", .parent = "NPrize", .caption = "维修提成明细查询", .opener = "OpenQryFixPrize"},

    // 采购
    {.name = "NB", .parent = nullptr, .caption = "采购(&I)", .submenu = kSub},
    {.name = "NVY", .parent = "NB", .caption = "车辆订购单", .code = "VY", .shown = Shown::Repair, .window = "TCarPre_F",
     .regName = "CarPre_F", .isNew = true},
    {.name = "NBT", .parent = "NB", .caption = "采购订单", .code = "BT", .window = "TInDent_F", .regName = "Indent_F",
     .isNew = true},
    {.name = "NVL", .parent = "NB", .caption = "供应商回执单", .code = "VL", .shown = Shown::Receipt,
     .window = "TReceipt_F", .regName = "Receipt_F", .isNew = true},
    {.name = "NBC", .parent = "NB", .caption = "入库", .code = "BC", .window = "TInMemo_F", .regName = "InMemoNew_F",
     .inKind = 'N', .isNew = true},
    {.name = "NBB", .parent = "NB", .caption = "供应商档案", .code = "BB", .window = "TSupplierComIn_F",
     .regName = "SupplierComIn_F", .isNew = true},
    {.name = "NBH", .parent = "NB", .caption = "采购退货", .code = "BH", .window = "TInMemo_F", .regName = "InMemoDel_F",
     .inKind = 'Y', .isNew = true},

    // 库存管理
    {.name = "NE", .parent = nullptr, .caption = "库存管理(&V)", .submenu = kSub},
    {.name = "NBJ", .parent = "NE", .caption = "分店配货", .code = "BJ", .window = "TOutMemo_F", .regName = "OutMemoPei_F",
     .outKind = 'D', .isNew = true},
    {.name = "NBL", .parent = "NE", .caption = "库间调拨", .code = "BL", .window = "TOutMemo_F", .regName = "OutMemoKu_F",
     .outKind = 'K', .isNew = true},
    {.name = "NED", .parent = "NE", .caption = "期初库存", .code = "ED", .precondition = openingStockHint,
     .window = "TInMemo_F", .regName = "InMemoQICHU_F", .inKind = 'I'},
    {.name = "NBK", .parent = "NE", .caption = "库存盘点", .code = "BK", .window = "TChkIn_F", .regName = "ChkIn_F"},
    {.name = "NMateBad", .parent = "NE", .caption = "{goods}报损", .code = "X9", .window = "TOutMemo_F",
     .regName = "OutMemoBao_F", .outKind = 'B', .isNew = true},
    {.name = "NEC", .parent = "NE", .caption = "库存查询", .code = "EC", .window = "TQryHaveNum_F",
     .regName = "QryHaveNum_F", .opens = Opens::QueryRun},
    {.name = "NWarnRpt", .parent = "NE", .caption = "预警", .submenu = kSub},
    {.name = "NWarn", .parent = "NWarnRpt", .caption = "库存预警", .run = stockWarning},
    {.name = "NValidDateWarn", .parent = "NWarnRpt", .caption = "有效期预警", .shown = Shown::ValidDate,
     .run = validDateWarning},
    {.name = "NUnSalableWarn", .parent = "NWarnRpt", .caption = "滞销{goods}预警", .opener = "OpenQryUnSalable"},

    // 销售
    {.name = "NF", .parent = nullptr, .caption = "销售(&O)", .submenu = kSub},
    {.name = "NBU", .parent = "NF", .caption = "报价单", .code = "BU", .window = "TOutPrice_F", .regName = "OutPrice_F",
     .isNew = true},
    {.name = "NP", .parent = "NF", .caption = "销售合同", .shown = Shown::Pact, .submenu = kSub},
    {.name = "NVF", .parent = "NP", .caption = "合同录入", .code = "VF", .window = "TaPact_F", .regName = "aPact_F",
     .isNew = true},
    {.name = "N27", .parent = "NP", .caption = "合同查询", .opener = "OpenaPactQry"},
    {.name = "NVD", .parent = "NF", .caption = "预留单", .code = "VD", .shown = Shown::Hold, .window = "TaHold_F",
     .regName = "aHold_F", .isNew = true},
    {.name = "NPosOut", .parent = "NF", .caption = "Pos前台收银", .code = "BD", .shown = Shown::Charge, .run = posOut},
    {.name = "NBD", .parent = "NF", .caption = "销售出库", .code = "BD", .precondition = stockExists,
     .window = "TOutMemo_F", .regName = "OutMemoNew_F", .outKind = 'N', .isNew = true},
    {.name = "NClient", .parent = "NF", .caption = "客户管理", .shown = Shown::Client, .submenu = kSub},
    {.name = "NInsiderQry", .parent = "NClient", .caption = "会员管理", .code = "BA", .window = "TInsiderQry_F",
     .regName = "InsiderQry_F", .opens = Opens::Query},
    {.name = "NBA", .parent = "NClient", .caption = "客户档案", .code = "BA", .window = "TClientIn_F",
     .regName = "ClientIn_F", .isNew = true},
    {.name = "NClientScoreQry", .parent = "NClient", .caption = "客户积分查询", .code = "FA", .shown = Shown::Score,
     .window = "TQryScore_F", .regName = "QryScore_F", .opens = Opens::Modal},
    {.name = "NWarnClientBirth", .parent = "NClient", .caption = "客户生日提醒", .opener = "OpenQryClientBirth"},
    {.name = "NWarnClientEnd", .parent = "NClient", .caption = "会员到期提醒", .shown = Shown::Score,
     .opener = "OpenQryClientEnd"},
    {.name = "NClientVisit", .parent = "NClient", .caption = "客户回访", .code = "WU", .window = "TClientVisit_F",
     .regName = "ClientVisit_F", .isNew = true},
    {.name = "NClientVisitWarn", .parent = "NClient", .caption = "客户回访预警", .opener = "OpenClientVisitWarn"},
    {.name = "NBI", .parent = "NF", .caption = "销售退货", .code = "BI", .window = "TOutMemo_F", .regName = "OutMemoDel_F",
     .outKind = 'Y', .isNew = true},
    {.name = "NChangeCasher", .parent = "NF", .caption = "收银员交班", .code = "WG", .shown = Shown::Charge,
     .precondition = noOtherChildren, .window = "TChangeCasher_F", .regName = "ChangeCasher_F", .opens = Opens::Modal},
    {.name = "NMateFlow", .parent = "NF", .caption = "商品流向", .code = "XJ", .shown = Shown::MateFlow,
     .window = "TMateFlow_F", .regName = "MateFlow_F"},

    // 财务
    {.name = "NG", .parent = nullptr, .caption = "财务(&A)", .submenu = kSub},
    {.name = "NIA", .parent = "NG", .caption = "期初建帐", .precondition = openingBalanceHint, .window = "TIniAmt_F",
     .regName = "IniAmt_F"},
    {.name = "NBF", .parent = "NG", .caption = "收入管理", .code = "BF", .window = "TSupplierGet_F",
     .regName = "SupplierGet_F", .isNew = true},
    {.name = "NBF2", .parent = "NG", .caption = "来款录入", .opener = "OpenSupplyIn"},
    {.name = "NBE", .parent = "NG", .caption = "支出管理", .code = "BE", .window = "TSupplierPay_F",
     .regName = "SupplierPay_F"},
    {.name = "NBE2", .parent = "NG", .caption = "付款录入", .opener = "OpenGoAmt"},
    {.name = "N25", .parent = "NG", .caption = nullptr, .shown = Shown::Seller},
    {.name = "NVP", .parent = "NG", .caption = "业务员销售提成台帐", .code = "VP", .shown = Shown::Seller,
     .window = "TSalePrize_F", .regName = "SalePrize_F", .isNew = true},
    {.name = "NSaleInvoice", .parent = "NG", .caption = "开票管理", .shown = Shown::SaleInvoice, .submenu = kSub},
    {.name = "NOutInvoiceQry", .parent = "NSaleInvoice", .caption = "销售开票信息查询", .opener = "OpenSaleInvoiceQry"},
    {.name = "NOutInvoiceStat", .parent = "NSaleInvoice", .caption = "销售开票信息统计表", .opener = "OpenSaleInvoiceStat"},
    {.name = "NIn_InvoiceQry", .parent = "NSaleInvoice", .caption = "采购开票信息查询", .opener = "OpenBuyInvoiceQry"},
    {.name = "NIn_InvoiceStat", .parent = "NSaleInvoice", .caption = "采购开票信息统计表", .opener = "OpenBuyInvoiceStat"},

    // 查询
    {.name = "NC", .parent = nullptr, .caption = "查询(&Q)", .submenu = kSub},
    {.name = "NVW", .parent = "NC", .caption = "领导查询...", .code = "VW", .window = "TLeaderQry_F",
     .regName = "LeaderQry_F"},
    {.name = "NCI", .parent = "NC", .caption = "进货单据查询",
     .run = [](QAction*) { perKind(&TDBVar::InBillKind, 'A', &OpenQryBillIn); }},
    {.name = "NCA", .parent = "NC", .caption = "进货明细查询",
     .run = [](QAction*) { perKind(&TDBVar::InBillKind, 'A', &OpenQryAuditor); }},
    {.name = "N37", .parent = "NC", .caption = "调拨入库单", .submenu = kSub},
    {.name = "N38", .parent = "N37", .caption = "按单据查询",
     .run = [](QAction*) { perKind(&TDBVar::InBillKind, '3', &OpenQryBillIn); }},
    {.name = "N39", .parent = "N37", .caption = "按明细查询",
     .run = [](QAction*) { perKind(&TDBVar::InBillKind, '3', &OpenQryAuditor); }},
    {.name = "NCM", .parent = "NC", .caption = "采购订单查询", .opener = "OpenInDentQry"},
    {.name = "NVM", .parent = "NC", .caption = "供应商回执单查询", .shown = Shown::Receipt, .opener = "OpenReceiptQry"},
    {.name = "N33", .parent = "NC", .caption = "库存调整单", .submenu = kSub},
    {.name = "N36", .parent = "N33", .caption = "按单据查询",
     .run = [](QAction*) { perKind(&TDBVar::InBillKind, 'T', &OpenQryBillIn); }},
    {.name = "N35", .parent = "N33", .caption = "按明细查询",
     .run = [](QAction*) { perKind(&TDBVar::InBillKind, 'T', &OpenQryAuditor); }},
    {.name = "NCJ", .parent = "NC", .caption = "销货单据查询",
     .run = [](QAction*) { perKind(&TDBVar::OutBillKind, 'A', &OpenQryBillOut); }},
    {.name = "NCB", .parent = "NC", .caption = "销货明细查询",
     .run = [](QAction*) { perKind(&TDBVar::OutBillKind, 'A', &OpenQryOutMemo); }},
    {.name = "NCY", .parent = "NC", .caption = "报价单查询", .opener = "OpenOutPriceQry"},
    {.name = "NCH", .parent = "NC", .caption = "应收款查询", .opener = "OpenQryShouldGet"},
    {.name = "NCG", .parent = "NC", .caption = "支出查询", .opener = "OpenQrySupplierPayMemo"},
    {.name = "N17", .parent = "NC", .caption = nullptr},
    {.name = "NCC", .parent = "NC", .caption = "客户查询", .opener = "OpenQryClient"},
    {.name = "NCD", .parent = "NC", .caption = "供应商查询", .opener = "OpenQrycSupplierCom"},
    {.name = "NCL", .parent = "NC", .caption = "库存盘点查询", .opener = "OpenChkQry"},
    {.name = "NCF", .parent = "NC", .caption = "{goods}查询", .opener = "OpenMaterialQuery"},
    {.name = "NCE", .parent = "NC", .caption = "单位信息查询", .opener = "OpenQrycComUnit"},
    {.name = "NCK", .parent = "NC", .caption = "员工查询", .shown = Shown::Stuff, .opener = "OpenStuffQry"},
    {.name = "NVQ", .parent = "NC", .caption = "日志查询", .run = [](QAction*) { Main_F->NVQClick(); }},

    // 报表
    {.name = "ND", .parent = nullptr, .caption = "报表(&T)", .submenu = kSub},
    {.name = "NDB", .parent = "ND", .caption = "统计报表", .code = "DB", .window = "TBeginRpt_F", .regName = "BeginRptA_F"},
    {.name = "NDA", .parent = "ND", .caption = "分析图表", .code = "DA", .window = "TChart1_F", .regName = "Chart1_F"},

    // 门诊
    {.name = "NDoorRec", .parent = nullptr, .caption = "门诊(&R)", .shown = Shown::Clinic, .submenu = kSub},
    {.name = "NPreBook", .parent = "NDoorRec", .caption = "门诊预约单", .code = "WP", .window = "TPreBook_F",
     .regName = "PreBook_F"},
    {.name = "NRecRecipe", .parent = "NDoorRec", .caption = "病历处方", .code = "XQ", .shown = Shown::FullClinic,
     .window = "TRecRecipe_F", .regName = "RecRecipe_F", .isNew = true},
    {.name = "N45", .parent = "NDoorRec", .caption = "病历处方查询", .shown = Shown::FullClinic,
     .opener = "OpenRecRecipeQry"},
    {.name = "NRecModal", .parent = "NDoorRec", .caption = "病历模板", .code = "XN", .shown = Shown::FullClinic,
     .window = "TRecModal_F", .regName = "RecModal_F", .opens = Opens::Modal},
    {.name = "NRecipe", .parent = "NDoorRec", .caption = "验方查询", .shown = Shown::FullClinic, .opener = "OpenRecipeQry"},

    // GSP
    {.name = "NGSP", .parent = nullptr, .caption = "GSP(&G)", .shown = Shown::Gsp, .submenu = kSub},
    {.name = "NV9", .parent = "NGSP", .caption = "GSP记录表", .code = "V9", .window = "TGspRecordLauncher_F",
     .regName = "BeginRptB_F"},
    {.name = "NGA", .parent = "NGSP", .caption = "药品GSP规范报表", .code = "V9", .window = "TGSPRpt_F",
     .regName = "GSPRpt_F", .opens = Opens::Modal},
    {.name = "NMediCare", .parent = "NGSP", .caption = "药品养护", .code = "WP", .window = "TMediCare_F",
     .regName = "MediCare_F"},
    {.name = "N10", .parent = "NGSP", .caption = "库房温湿度记录", .code = "V9", .window = "TgStoreRec_F",
     .regName = "gStoreRec_F", .isNew = true},
    {.name = "N11", .parent = "NGSP", .caption = "员工业务培训记录", .code = "V9", .window = "TgTrainRec_F",
     .regName = "gTrainRec_F", .isNew = true},
    {.name = "N12", .parent = "NGSP", .caption = "设备设施一览表", .code = "V9", .window = "TgEquipment_F",
     .regName = "gEquipment_F", .isNew = true},
    {.name = "N15", .parent = "NGSP", .caption = "不合格药品登记表", .code = "V9", .window = "TgNotQuaMedi_F",
     .regName = "gNotQuaMedi_F", .isNew = true},

    // 系统
    {.name = "NSys", .parent = nullptr, .caption = "系统(&S)", .submenu = kSub},
    {.name = "MPassWord", .parent = "NSys", .caption = "修改密码", .run = [](QAction*) { Main_F->NSetPasswordClick(); }},
    {.name = "NBak", .parent = "NSys", .caption = "数据库备份", .run = [](QAction*) { Main_F->NBakClick(); }},
    {.name = "N46", .parent = "NSys", .caption = "软件系列转换", .submenu = kSub},
    {.name = "NOutToOther", .parent = "N46", .caption = "数据导出到其他系列", .window = "TselVxvt_F",
     .regName = "selVxvt_F", .opens = Opens::Modal},
    {.name = "NInFromOther", .parent = "N46", .caption = "从其他系列导入数据", .admin = true,
     .run = [](QAction*) { RunCommand<void()>(QStringLiteral("ImportFromOtherSeries")); }},
    {.name = "NOutData", .parent = "NSys", .caption = "数据导出", .submenu = kSub},
    {.name = "NEA", .parent = "NOutData", .caption = "数据上传到总部", .code = "EA", .window = "TExportData_F",
     .regName = "ExportDataEA_F", .opens = Opens::Modal},
    {.name = "NEF", .parent = "NOutData", .caption = "分发出货数据到分部", .code = "EF", .window = "TExportData_F",
     .regName = "ExportDataEF_F", .opens = Opens::Modal},
    {.name = "NOutSYS", .parent = "NOutData", .caption = "导出系统表", .admin = true, .shown = Shown::Admin,
     .window = "TExportData_F", .regName = "ExportDataSYS_F", .opens = Opens::Modal},
    {.name = "NX5", .parent = "NOutData", .caption = "导出给远端仓库", .code = "X5", .window = "TExportData_F",
     .regName = "ExportDataX5_F", .opens = Opens::Modal},
    {.name = "NX7", .parent = "NOutData", .caption = "导出给总部财务", .code = "X7", .window = "TExportData_F",
     .regName = "ExportDataX7_F", .opens = Opens::Modal},
    {.name = "NInData", .parent = "NSys", .caption = "数据导入", .submenu = kSub},
    {.name = "NEB", .parent = "NInData", .caption = "将分部数据汇总", .code = "EB", .run = importData},
    {.name = "NInSys", .parent = "NInData", .caption = "导入系统表", .code = "EB", .admin = true, .shown = Shown::Admin,
     .run = importData},
    {.name = "NEG", .parent = "NInData", .caption = "从总部接收进货数据", .run = receiveStockIn},
    {.name = "NEH", .parent = "NInData", .caption = "其他单位库存查询", .opener = "OpenQryRemainNum"},
    {.name = "NX6", .parent = "NInData", .caption = "导入远端仓库数据", .code = "X6", .run = importData},
    {.name = "NX8", .parent = "NInData", .caption = "导入总部财务数据", .code = "X8", .run = importData},
    {.name = "NQryRemoteLog", .parent = "NInData", .caption = "远端仓库日志查询", .code = "X6", .window = "TskLogQry_F",
     .regName = "skLogQry_F", .opens = Opens::Query},
    {.name = "NPrinterSetup", .parent = "NSys", .caption = "打印机设置", .run = [](QAction*) { Main_F->NPrinterSetupClick(); }},
    {.name = "NAllcacu", .parent = "NSys", .caption = "计算器", .submenu = kSub},
    {.name = "NCacu", .parent = "NAllcacu", .caption = "常用计算器", .opener = "OpenCaculator"},
    {.name = "NTaxCacu", .parent = "NAllcacu", .caption = "税费计算器", .opener = "OpenTaxFeeCal"},
    {.name = "NOprDiv", .parent = "NSys", .caption = nullptr, .shown = Shown::Admin},
    {.name = "NPower", .parent = "NSys", .caption = "权限设置", .shown = Shown::Admin, .submenu = kSub},
    {.name = "NOperator", .parent = "NPower", .caption = "操作员设置", .admin = true, .shown = Shown::Admin,
     .window = "TOperator_F", .regName = "Operator_F"},
    {.name = "NGroup", .parent = "NPower", .caption = "操作员组权限", .admin = true, .shown = Shown::Admin,
     .window = "TsGroupPower_F", .regName = "sGroupPower_F"},
    {.name = "N3", .parent = "NSys", .caption = nullptr, .shown = Shown::Admin},
    {.name = "NClearDB", .parent = "NSys", .caption = "数据清理(清库)", .admin = true, .shown = Shown::Admin,
     .run = [](QAction* a) { OpenClearDB(FunctionTitle(a), 'M'); }},
    {.name = "NRestore", .parent = "NSys", .caption = "恢复数据库", .admin = true, .shown = Shown::Admin,
     .run = [](QAction*) { Main_F->NRestoreClick(); }},
    {.name = "NDBStruct", .parent = "NSys", .caption = "升级数据库结构", .admin = true, .shown = Shown::Admin,
     .run = [](QAction*) { DM_F->UpgradeDBStruct(); }},
    {.name = "NQryAnalyZer", .parent = "NSys", .caption = "查询分析器", .admin = true, .shown = Shown::OnRequest,
     .run = [](QAction*) { OpenQueryAnalyzer(); }},

    // 帮助
    {.name = "NH", .parent = nullptr, .caption = "帮助(&H)", .submenu = kSub},
    {.name = "NShortHelp", .parent = "NH", .caption = "快捷键帮助", .run = [](QAction*) { Main_F->NHotKeyHelpClick(); }},
    {.name = "NHelp", .parent = "NH", .caption = "操作手册", .run = [](QAction*) { Main_F->NUserHelpClick(); }},
    {.name = "NSoftSkin", .parent = "NH", .caption = "界面风格", .submenu = kSub},
    {.name = "NXPStyle", .parent = "NSoftSkin", .caption = "XP风格", .run = setSkin},
    {.name = "NWindowsStyle", .parent = "NSoftSkin", .caption = "Windows经典", .run = setSkin},
    {.name = "NPic", .parent = "NH", .caption = "界面背景图", .submenu = kSub},
    {.name = "NSelBack", .parent = "NPic", .caption = "选择背景...", .run = [](QAction*) { Main_F->NSelectBackClick(); }},
    {.name = "NCancelBack", .parent = "NPic", .caption = "取消背景", .run = [](QAction*) { Main_F->NCancelBackClick(); }},
    {.name = "NSetHomePage", .parent = "NH", .caption = "设置首页链接", .run = [](QAction*) { SetHomePageLink(); }},
    {.name = "NLinkHome", .parent = "NH", .caption = "链接首页...", .run = [](QAction*) { OpenHomePageLink(); }},
    {.name = "N31", .parent = "NH", .caption = nullptr},
    {.name = "NCascade", .parent = "NH", .caption = "层叠", .run = [](QAction*) { Main_F->MdiArea->cascadeSubWindows(); }},
    {.name = "NHori", .parent = "NH", .caption = "平铺", .run = [](QAction*) { Main_F->TileSubWindows(Qt::Horizontal); }},
    {.name = "NVertical", .parent = "NH", .caption = "垂直排列",
     .run = [](QAction*) { Main_F->TileSubWindows(Qt::Vertical); }},
    {.name = "NIcons", .parent = "NH", .caption = "排列图标", .run = [](QAction*) { Main_F->ArrangeIcons(); }},
    {.name = "N32", .parent = "NH", .caption = "全部最小化", .shown = Shown::Never, .run = [](QAction*) {}},
    {.name = "N30", .parent = "NH", .caption = nullptr},
    {.name = "NAbout", .parent = "NH", .caption = "关于", .window = "TAbout_F", .regName = "About_F",
     .opens = Opens::Modal},
};
// clang-format on

bool shown(Shown rule) {
    // Decides whether an item shows, from the operator, the product series and the parameters as
    // they are now. SetupMainMenu therefore has to run again whenever one of these changes.
    const QString& s = SysPara.SeriesNo;
    // Tests only the first character of the series number against a set of characters; an empty
    // number matches none.
    const auto series = [&s](const char* any) { return !s.isEmpty() && QByteArray(any).contains(s.at(0).toLatin1()); };
    switch (rule) {
    case Shown::Always: return true;
    case Shown::Admin: return isAdmin();
    // This rule and the next are exact opposites, so of the single item NAA and the submenu NAA0,
    // both captioned 单位信息, one is shown at a time.
    case Shown::OneUnit: return SysPara.ComDivMode == QLatin1String("K");
    case Shown::UnitMenu: return SysPara.ComDivMode != QLatin1String("K");
    case Shown::Repair: return CurrentSeries().repair;
    // Needs both the repair series and its stock setting; the parameter alone does not bring these
    // items up in another series.
    case Shown::RepairStore: return CurrentSeries().repair && SysPara.Store_Fix.on();
    case Shown::Gsp: return CurrentSeries().drugs;   // GSP is the good supply practice of medicines
    // The text is a set and not a number: series 1 and series 3 both match.
    case Shown::Clinic: return series("13");
    // Compares the whole number, so it is narrower than the rule above: series 3 gets the clinic
    // menu but not the prescription items in it.
    case Shown::FullClinic: return s == QLatin1String("1");
    // Parameters named Hide are turned round here, while those named View are used as they are.
    case Shown::Score: return !SysPara.HideScore.on();
    case Shown::Charge: return !SysPara.HideCharge.on();
    case Shown::SaleInvoice: return SysPara.SaleInvoiceNum.on();
    case Shown::ValidDate: return SysPara.ViewValid_Date.on();
    case Shown::Hold: return SysPara.ViewHold.on();
    case Shown::Pact: return SysPara.ViewPact.on();
    case Shown::Receipt: return SysPara.ViewReceipt.on();
    case Shown::Seller: return SysPara.ViewSeller.on();
    case Shown::Stuff: return !SysPara.HideStuff.on();
    case Shown::Client: return !SysPara.HideClient.on();
    case Shown::MateFlow: return SysPara.ViewMateFlow.on();
    // SetupMainMenu does not apply the OnRequest answer, so such an item, once made visible, stays
    // so through later logins.
    case Shown::OnRequest:
    case Shown::Never: return false;
    }
    // Reached only by a value that has no case above; such an item would show.
    return true;
}

// The window of an item's class in the item's role; throws when the maker fails.
QWidget* makeWindow(const MenuItemDef& d, const QString& title) {
    // The bill kinds are shared state and must be set before the window is made. Entries without a
    // kind leave the last values standing.
    if (d.inKind) DBVarObj->InBillKind = d.inKind;
    if (d.outKind) DBVarObj->OutBillKind = d.outKind;
    WindowRole role;
    role.regName = QString::fromLatin1(d.regName);
    role.title = title;
    // The receiving kind goes first and the sales kind stands in for it; an entry with neither
    // passes zero. NBH gives Y through inKind and NBI gives Y through outKind, so the class must
    // be known to tell them apart.
    role.kind = d.inKind ? d.inKind : d.outKind;
    QWidget* w = MakeWindow(QString::fromLatin1(d.window), role);
    if (!w) throw std::runtime_error(title.toStdString() + "窗口无法建立");
    // A title the window has given itself takes precedence; the menu caption only fills an empty
    // one.
    if (w->windowTitle().isEmpty()) w->setWindowTitle(title);
    // Entries marked isNew open on a blank document ready for typing, which needs the finished
    // window, so it comes last.
    if (d.isNew) startNewDocument(w);
    return w;
}

// A modal function: made, shown until it closes, and freed.
void runModal(const MenuItemDef& d, const QString& title) {
    try {
        // makeWindow hands over a window or throws, so ShowModalWindow never receives null from
        // here.
        ShowModalWindow(makeWindow(d, title));
    } catch (const std::exception& e) {
        // Stops the exception here, so that it does not leave the menu action's handler. The
        // message was built as UTF-8 and is read back the same way.
        ShowError(QString::fromUtf8(e.what()));
    }
}

// Opens a table window after three checks in a fixed order: the right, whether the class is
// registered, then the precondition. The order keeps explanations and stock messages away from
// users who may not open the window, and from windows that cannot open.
void openWindow(const MenuItemDef& d, QAction* item) {
    const QString code = QString::fromLatin1(d.code);
    if (!code.isEmpty() && !DBVarObj->CheckPower(code)) return;
    if (!HasWindow(QString::fromLatin1(d.window))) {
        // The class is named in the table but not registered, so the user is told the function is
        // not provided, and nothing else happens.
        notBuilt(item);
        return;
    }
    // A precondition that returns false ends the opening without a word from here, so it has to
    // give its own message, as stockExists does.
    if (d.precondition && !d.precondition()) return;
    const QString title = FunctionTitle(item);
    // The maker is passed along instead of a finished window, so Main_F decides whether one has to
    // be made. It holds title by reference, and title lives only until this function returns, so
    // the maker must not be kept and run later. The entry d is part of the static table and has no
    // such limit.
    const FunctionEntry entry{code, QString::fromLatin1(d.regName), item,
                              [&d, &title](QWidget*) { return makeWindow(d, title); }, {}};
    switch (d.opens) {
    case Opens::Entry: Main_F->OpenFunction(entry); break;
    case Opens::Query: Main_F->OpenQueryFunction(entry, title); break;
    case Opens::QueryRun: {
        // The entry is const, so the two extra flags go on a copy. They apply to the stock query,
        // which is the item using this way of opening.
        FunctionEntry first = entry;
        first.maximised = first.firstQuery = true;
        Main_F->OpenQueryFunction(first, title);
        break;
    }
    // Modal windows bypass the entry and Main_F's window handling; they are made directly and run
    // until closed.
    case Opens::Modal: runModal(d, title); break;
    }
}
}  // namespace

// A view of the static table, valid for the whole run; nothing is copied.
std::span<const MenuItemDef> MainMenuItems() { return kItems; }

// Goes through the table in order with an exact, case-sensitive comparison and returns null for an
// unknown name, which the caller must test. The pointer refers to the static table and stays
// valid.
const MenuItemDef* FindMenuItem(const QString& name) {
    for (const MenuItemDef& d : kItems)
        if (name == QLatin1String(d.name)) return &d;
    return nullptr;
}

// Puts the goods word of the parameters into the caption: with GoodsTitle 药品, "{goods}查询" becomes
// "药品查询". It must not be given a separator, whose caption is null.
QString MenuCaption(const MenuItemDef& item) {
    return QString::fromUtf8(item.caption).replace(QStringLiteral("{goods}"), SysPara.GoodsTitle);
}

// Single entry for a clicked item. The admin test comes first, then the first of run, opener and
// window that is set is used; an entry with none of them does nothing.
void RunMenuItem(const MenuItemDef& d, QAction* item) {
    // Hiding the admin items is not relied on alone: the operator is tested again at the moment of
    // the click.
    if (d.admin && !isAdmin()) {
        ShowWarning(QStringLiteral("对不起，只有以超级管理员登录才能使用此功能！"));
        return;
    }
    // The entry's code is not looked at here. For windows openWindow checks it; a run function has
    // to see to it itself, as importData does.
    if (d.run) d.run(item);
    else if (d.opener) {
        // An opener is called by name, so its presence is tested first and a missing one ends in
        // the same message as an unregistered window.
        if (HasOpener(QString::fromLatin1(d.opener))) OpenFunctionWindow(QString::fromLatin1(d.opener), Main_F);
        else notBuilt(item);
    } else if (d.window) openWindow(d, item);
}

// Builds all menus in a single pass over the table and enters each action in main->Items under its
// table name. Items, shortcuts and ticks are set up once here; what depends on the operator or the
// parameters is left to SetupMainMenu.
void BuildMainMenu(TMain_F* main) {
    // Holds only the submenus made so far, by table name, for their children to find.
    QHash<QString, QMenu*> menus;
    for (const MenuItemDef& d : kItems) {
        const QString name = QString::fromLatin1(d.name);
        // A parent that is missing or stands later in the table gives null. A submenu would then
        // land on the menu bar, but an ordinary item or separator would dereference the null
        // pointer.
        QMenu* parent = d.parent ? menus.value(QString::fromLatin1(d.parent)) : nullptr;
        QAction* action = nullptr;
        if (d.submenu) {
            QMenu* menu = parent ? parent->addMenu(MenuCaption(d)) : main->menuBar()->addMenu(MenuCaption(d));
            // The menu takes a name of its own, so that the plain table name belongs to its action
            // alone: entry NA gives the menu NAMenu and the action NA.
            menu->setObjectName(name + QStringLiteral("Menu"));
            menus.insert(name, menu);
            // The submenu is represented by its action, so hiding that action later hides the
            // whole branch, whatever the rules of its children say.
            action = menu->menuAction();
        } else if (!d.caption) {
            action = parent->addSeparator();
        } else {
            action = parent->addAction(MenuCaption(d));
            // The entry is held by reference, which is sound because the table is static, and the
            // action by pointer. Naming main as context ends the connection when the window is
            // destroyed.
            QObject::connect(action, &QAction::triggered, main, [&d, action] { RunMenuItem(d, action); });
        }
        // importData and setSkin tell their items apart by this name, so it must match the table.
        action->setObjectName(name);
        // The other rules need an operator and parameters and wait for the login. For OnRequest
        // this is the only place that hides the item.
        if (d.shown == Shown::OnRequest || d.shown == Shown::Never) action->setVisible(false);
        // Separators and submenus are entered too, so SetupMainMenu can look up each table entry
        // without an exception.
        main->Items.insert(name, action);
    }
    main->Item("NLockScreen")->setShortcut(Qt::Key_F4);
    // Only makes the two style items able to carry a tick; which of them has it is set after
    // login.
    for (const char* skin : {"NXPStyle", "NWindowsStyle"}) main->Item(skin)->setCheckable(true);
}

// The visibility rules, the goods word and the ticks, applied after every login.
void SetupMainMenu() {
    // Without a main window there are no actions to adjust, so the call does nothing.
    if (!Main_F) return;
    for (const MenuItemDef& d : kItems) {
        QAction* action = Main_F->Item(d.name);
        if (d.shown != Shown::OnRequest) action->setVisible(shown(d.shown));
        // The text is rebuilt from the table and not from what the action shows, so a changed
        // goods word replaces the former one. Captions without the placeholder keep their text.
        if (d.caption && QByteArray(d.caption).contains("{goods}")) action->setText(MenuCaption(d));
    }
    // A remote warehouse works in its own unit only: no selector.
    const bool oneUnit = SysPara.ComDivMode == QLatin1String("K");
    Main_F->lCurComUnit_ID->setVisible(!oneUnit);
    Main_F->eCurComUnit_ID->setVisible(!oneUnit);
    // The stored value "0" ticks the XP item and any other value the classic one, so exactly one
    // is ticked. This also undoes the toggling Qt does by itself when a checkable item is clicked.
    Main_F->Item("NXPStyle")->setChecked(SysPara.SoftSkinStyle == QLatin1String("0"));
    Main_F->Item("NWindowsStyle")->setChecked(SysPara.SoftSkinStyle != QLatin1String("0"));
    // The button copies the state its menu item was given in the loop above, so it must come after
    // that loop.
    Main_F->btnChangeCasher->setVisible(Main_F->Item("NChangeCasher")->isVisible());
    // The navigator follows the menu: after a login, the parameter form, a restore or a switch
    // of account set it shows the goods word, the clients and the unit of now.
    if (TNavi_F* navigator = Navigator()) {
        // The navigator may not exist yet, hence the test above. At the first login btnOKClick
        // creates it before calling this function, so its labels, layout and unit are right from
        // the start.
        navigator->ApplyParaLabels();
        navigator->ApplySeriesLayout();
        ShowNaviComUnit();
    }
}
