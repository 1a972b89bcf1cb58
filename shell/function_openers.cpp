// The openers of the function windows: one table per kind of opener and one protocol over
// the windows the subsystems registered.  A window is opened once however it is reached; a
// second request brings the open one back.
#include "shell/function_openers.h"

#include "common/form_preparation.h"
#include "common/function_frame.h"
#include "common/message_boxes.h"
#include "common/query_window.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "shell/main_window.h"
#include "core/command_registry.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>

namespace {
// opener, registration name, permission code (empty: none), title ("{goods}" stands for the
// goods word; empty: the caption the caller gives), window class
const SingleOpener kSingleOpeners[] = {
    {"OpenInDentQry", "InDentQry_F", "CM", "采购订单查询", "TInDentQry_F"},
    {"OpenInDentMemoQry", "InDentMemoQry_F", "CM", "采购订单明细查询", "TInDentMemoQry_F"},
    {"OpenReceiptQry", "ReceiptQry_F", "VS", "供应商回执单查询", "TReceiptQry_F"},
    {"OpenReceiptMemoQry", "ReceiptMemoQry_F", "VS", "回执单明细查询", "TReceiptMemoQry_F"},
    {"OpenOutPriceQry", "OutPriceQry_F", "CY", "报价单查询", "TOutPriceQry_F"},
    {"OpenaHoldQry", "aHoldQry_F", "VB", "预留单据查询", "TaHoldQry_F"},
    {"OpenaPactQry", "aPactQry_F", "VC", "合同查询", "TaPactQry_F"},
    {"OpenQrybSettle", "QrybSettle_F", "CJ", "结算单据查询", "TQrybSettle_F"},
    {"OpenQrybSettleMemo", "QrybSettleMemo_F", "CJ", "结算明细查询", "TQrybSettleMemo_F"},
    {"OpenCarFixQry", "CarFixQry_F", "CX", "报修单查询", "TCarFixQry_F"},
    {"OpenCarMemoQry", "CarMemoQry_F", "CX", "报修单明细查询", "TCarMemoQry_F"},
    {"OpenCarPreQry", "CarPreQry_F", "VZ", "车辆订购查询", "TCarPreQry_F"},
    {"OpenQryFixPrize", "QryFixPrize_F", "VV", "提成明细查询", "TQryFixPrize_F"},
    {"OpenChkQry", "ChkQry_F", "CL", "库存盘点明细查询", "TChkQry_F"},
    {"OpenChkBillQry", "ChkBillQry_F", "CL", "库存盘点查询", "TChkBillQry_F"},
    {"OpenMediCareQry", "MediCareQry_F", "CL", "药品养护查询", "TMediCareQry_F"},
    {"OpenMateFlowQry", "MateFlowQry_F", "XJ", "商品流向查询", "TMateFlowQry_F"},
    {"OpenRecRecipeQry", "RecRecipeQry_F", "XT", "病历处方单据查询", "TRecRecipeQry_F"},
    {"OpenRecipeQry", "RecipeQry_F", "WT", "验方查询", "TRecipeQry_F"},
    {"OpenQrycComUnit", "QrycComUnit_F", "CE", "单位信息查询", "TQrycComUnit_F"},
    {"OpenQryClient", "QryClientQry_F", "CC", "客户查询", "TQryClient_F"},
    {"OpenQrycSupplierCom", "QrycSupplierCom_F", "CD", "供应商查询", "TQrycSupplierCom_F"},
    {"OpenStuffQry", "StuffQry_F", "CK", "员工查询", "TStuffQry_F"},
    {"OpenClientVisitQry", "ClientVisitQry_F", "WU", "客户回访查询", "TClientVisitQry_F"},
    {"OpenClientVisitWarn", "ClientVisitWarn_F", "WU", "客户回访预警", "TClientVisitWarn_F"},
    {"OpenMaterialQuery", "MaterialQuery_F", "CF", "{goods}查询", "TMaterialQuery_F"},
    {"OpenQryRemainNum", "QryRemainNum_F", "EH", "其他单位库存查询", "TQryRemainNum_F"},
    {"OpenQryUnSalable", "QryUnSalable_F", "WD", "滞销{goods}预警", "TQryUnSalable_F"},
    {"OpenQryResortDays", "QryResortDays_F", "BC", "库存滞留周期表", "TQryResortDays_F"},
    {"OpenQryShouldGet", "QryShouldGet_F", "CH", "应收款查询", "TQryShouldGet_F"},
    {"OpenQryNeedPay", "QryNeedPay_F", "CG", "应付款查询", "TQryNeedPay_F"},
    {"OpenSupplyStat", "SupplyStat_F", "CH", "客户欠款表", "TSupplyStat_F"},
    {"OpenQryComeSum", "QryComeSum_F", "CH", "客户收款汇总表", "TQryComeSum_F"},
    {"OpenQryCome", "QryCome_F", "BF", "来款录入查询", "TQryCome_F"},
    {"OpenQryGoAmt", "QryGoAmt_F", "BE", "付款录入查询", "TQryGoAmt_F"},
    {"OpenSaleInvoiceQry", "SaleInvoiceQry_F", "WR", "销售开票信息查询", "TSaleInvoiceQry_F"},
    {"OpenBuyInvoiceQry", "BuyInvoiceQry_F", "Y3", "采购开票信息查询", "TBuyInvoiceQry_F"},
    {"OpenSaleInvoiceStat", "SaleInvoiceStat_F", "WS", "销售开票信息统计表", "TSaleInvoiceStat_F"},
    {"OpenBuyInvoiceStat", "BuyInvoiceStat_F", "Y4", "采购开票信息统计表", "TBuyInvoiceStat_F"},
    {"OpenQryClientSale", "QryClientSale_F", "D7", "客户销售汇总表", "TQryClientSale_F"},
    {"OpenQryClientCardMemo", "QryClientCardMemo_F", "D7", "客户消费明细表", "TQryClientCardMemo_F"},
    {"OpenQryProfit", "QryProfit_F", "W5", "销售利润表", "TQryProfit_F"},
    {"OpenCashFlow", "CashFlow_F", "WI", "现金流水查询", "TCashFlow_F"},
    {"OpenBizAmtQry", "BizAmtQry_F", "WJ", "营业额查询", "TBizAmtQry_F"},
    {"OpenSalePrizeQry", "SalePrizeQry_F", "VP", "已发提成查询", "TSalePrizeQry_F"},
    {"OpenSupplierGetRpt", "SupplierGetRpt_F", "DE", "", "TSupplierGetRpt_F"},
    {"OpenSupplierRpt", "SupplierRpt_F", "DD", "", "TSupplierRpt_F"},
    {"OpenSupplyIn", "SupplyIn_F", "BF", "来款录入", "TSupplyIn_F"},
    {"OpenGoAmt", "GoAmt_F", "BE", "付款录入", "TGoAmt_F"},
    {"OpenCaculator", "Caculator_F", "", "计算器", "TCaculator_F"},
    {"OpenTaxFeeCal", "TaxFeeCal_F", "", "税费计算器", "TTaxFeeCal_F"},
};

// Warning roles of the client, supplier, repair-order and out-bill queries: opener,
// registration name, code, title, window, the day count's parameter, the only series ('\0': all)
struct WarningOpener {
    const char* opener;
    const char* regName;
    const char* code;
    const char* title;
    const char* window;
    // A pointer to the setting, not its value: the number is read from SysPara when the window is
    // requested.
    TNumberSetting TSysPara::*days;
    char series;
};
// Several rows use the same window class under different registration names, so the birthday and
// expiry lists can be open side by side. The registration name, title and day count handed over in
// the role are what differ between them.
const WarningOpener kWarningOpeners[] = {
    {"OpenQryClientBirth", "QryClientBirth_F", "CC", "客户生日提醒", "TQryClient_F", &TSysPara::ClientBirthDays, 0},
    {"OpenQryClientEnd", "QryClientEnd_F", "CC", "会员到期提醒", "TQryClient_F", &TSysPara::ClientEndDays, 0},
    {"OpenQryClientCertWarn", "QryClientCertWarn_F", "CC", "客户营业执照到期预警", "TQryClient_F",
     &TSysPara::ClientCertEndDays, 0},
    {"OpenQryClientPermitWarn", "QryClientPermitWarn_F", "CC", "客户经营许可证到期预警", "TQryClient_F",
     &TSysPara::ClientPermitEndDays, 0},
    {"OpenQryClientGSPWarn", "QryClientGSPWarn_F", "CC", "客户GSP/GMP证到期预警", "TQryClient_F",
     &TSysPara::ClientGSPEndDays, 0},
    {"OpenQrySupplyCertWarn", "QrySupplyCertWarn_F", "CD", "供应商营业执照到期预警", "TQrycSupplierCom_F",
     &TSysPara::SupplyCertEndDays, 0},
    {"OpenQrySupplyPermitWarn", "QrySupplyPermitWarn_F", "CD", "供应商经营许可证到期预警", "TQrycSupplierCom_F",
     &TSysPara::SupplyPermitEndDays, 0},
    {"OpenQrySupplyImpowerWarn", "QrySupplyImpowerWarn_F", "CD", "供应商授权委托书到期预警", "TQrycSupplierCom_F",
     &TSysPara::SupplyImpowerEndDays, 0},
    {"OpenQrySupplyGSPWarn", "QrySupplyGSPWarn_F", "CD", "供应商GSP/GMP证到期预警", "TQrycSupplierCom_F",
     &TSysPara::SupplyGSPEndDays, 0},
    {"OpenCarFixQryWarn", "CarFixQryWarn_F", "CX", "汽车保养预警", "TCarFixQry_F", &TSysPara::CarCareDays, '4'},
    {"OpenQryBillOutWarn", "QryBillOutWarn_F", "CJ", "收款预警", "TQryBillOut_F", &TSysPara::OutGetDays, 0},
};

// The income and expense queries in their roles: opener, registration name, code, title,
// window, mode letter ('A' amounts received or paid, 'B' other income or expense), and
// whether a request for the open window filters it again.
struct RoleOpener {
    const char* opener;
    const char* regName;
    const char* code;
    const char* title;
    const char* window;
    // Passed to the window as the role's kind.
    char mode;
    bool refilter;
};
// The Memo and Link rows share window, code and mode but not registration name. A link view
// therefore gets a window of its own and never refilters the list the operator opened from the
// menu.
const RoleOpener kRoleOpeners[] = {
    {"OpenQrySupplierGetOther", "QrySupplierGetOther_F", "CH", "其它款项查询", "TQrySupplierGet_F", 'B', false},
    {"OpenQrySupplierPayOther", "QrySupplierPayOther_F", "CG", "其它支出款项查询", "TQrySupplierPay_F", 'B', false},
    {"OpenQrySupplierGetMemo", "QrySupplierGetMemo_F", "CH", "实收明细查询", "TQrySupplierGet_F", 'A', false},
    {"OpenQrySupplierPayMemo", "QrySupplierPayMemo_F", "CG", "实付明细查询", "TQrySupplierPay_F", 'A', false},
    {"OpenQrySupplierGetLink", "QrySupplierGetLink_F", "CH", "关联业务明细", "TQrySupplierGet_F", 'A', true},
    {"OpenQrySupplierPayLink", "QrySupplierPayLink_F", "CG", "关联实付业务明细", "TQrySupplierPay_F", 'A', true},
};

// Gives null for a name that is not a role opener, which callers use as a test. The pointer is
// into a static table and stays valid.
const RoleOpener* findRoleOpener(const QString& opener) {
    for (const RoleOpener& o : kRoleOpeners)
        if (opener == QLatin1String(o.opener)) return &o;
    return nullptr;
}

// Titles of the per-kind queries by the document kind; the last row holds any other kind.
struct KindTitles {
    // A kind of 0 marks the closing row of a table; titlesOf picks that row by its position and
    // does not compare its kind.
    char kind;
    const char* bills;
    const char* lines;
};
// The row with kind 0 must stay last, since it serves as the fallback. New kinds go above it.
const KindTitles kInKinds[] = {
    {'3', "调拨入库单(库间调拨时自动生成)", "调拨入库单(库间调拨时自动生成)"},
    {'A', "进货单据查询", "进货明细查询"},
    {'I', "期初库存查询", "期初库存明细查询"},
    {'T', "库存调整单(盘点时执行\"找平库存\"生成)查询", "库存调整明细(盘点时执行\"找平库存\"生成)查询"},
    {'Y', "采购退货单查询", "采购退货明细查询"},
    {0, "入库单查询", "入库明细查询"},
};
const KindTitles kOutKinds[] = {
    {'A', "销货单据查询", "销货明细查询"},
    {'B', "{goods}报损单查询", "{goods}报损明细查询"},
    {'D', "分店配货单查询", "分店配货明细查询"},
    {'K', "库间调拨单查询", "库间调拨明细查询"},
    {'Y', "销售退货单查询", "销售退货明细查询"},
    {0, "出库单据查询", "出库明细查询"},
};

// The goods word is put in at each call, so a title follows the current setting. A text without
// the mark comes back unchanged.
QString withGoodsWord(const char* text) {
    return QString::fromUtf8(text).replace(QStringLiteral("{goods}"), SysPara.GoodsTitle);
}

const KindTitles& titlesOf(const KindTitles* table, size_t n, char kind) {
    // The loop stops one short of the end. With the six rows of kInKinds it compares rows 0 to 4,
    // and anything unmatched falls to row 5.
    for (size_t i = 0; i + 1 < n; ++i)
        if (table[i].kind == kind) return table[i];
    return table[n - 1];
}

void notProvided(const QString& title) { ShowNotProvided(title + QStringLiteral("功能")); }

// A normal caller window makes room: it moves to the top left corner.
void moveCaller(QWidget* caller) {
    // The main window itself must not move, whether it is recognised by pointer or by object name;
    // without a caller there is nothing to do.
    if (!caller || caller == Main_F || caller->objectName() == QLatin1String("Main_F")) return;
    // Inside the MDI area the caller's parent is its sub-window frame, and it is the frame that
    // has to move; moving the widget would only shift it within the frame.
    QWidget* frame = qobject_cast<QMdiSubWindow*>(caller->parentWidget()) ? caller->parentWidget() : caller;
    // A minimized or maximized frame keeps its place and state.
    if (frame->isMinimized() || frame->isMaximized()) return;
    frame->move(0, 0);
}

// Nothing when the window could not read what it shows: it has said why, and nothing opens.
QWidget* make(const QString& window, const WindowRole& role) { return MakeWindow(window, role); }

// The single-instance protocol: raise an open window, else right, caller, create, register.
QWidget* openSingle(const QString& regName, const QString& code, const QString& title, const QString& window,
                    QWidget* caller, WindowRole role) {
    if (!Main_F) return nullptr;
    // The search comes before the permission check, so a window already open is brought back
    // without asking for the right again. The role passed in is not used in that case; a caller
    // wanting a new filter must apply it to the returned window itself.
    if (QMdiSubWindow* sub = Main_F->FindOpenForm(regName)) {
        if (sub->isMinimized() || sub->isMaximized()) sub->showNormal();
        Main_F->BringToFront(sub);
        return sub->widget();
    }
    // An empty code stands for a window that needs no right, such as the calculator. The right is
    // checked before the window's existence, so an operator without it does not get the "not
    // provided" message.
    if (!code.isEmpty() && !DBVarObj->CheckPower(code)) return nullptr;
    if (!HasWindow(window)) {
        notProvided(title);
        return nullptr;
    }
    // Done only after all checks, so a refused request leaves the caller where it was.
    moveCaller(caller);
    role.regName = regName;
    role.title = title;
    // The lambda holds `window` and `role` by reference, so it must be run during this call and
    // not be kept for later. The registration name goes along, which is how FindOpenForm can find
    // the window the next time.
    return Main_F->OpenQueryFunction({QString(), regName, nullptr, [&](QWidget*) { return make(window, role); }, {}},
                                     title);
}

// A window opened anew at every call, never registered: several of one kind may be open.
QWidget* openUnregistered(const QString& code, const QString& title, const QString& window, QWidget* caller,
                          const WindowRole& role) {
    // There is no search for an open window here. Each call checks the right and builds another
    // one, so the list of one document kind can stand beside that of another.
    if (!Main_F || (!code.isEmpty() && !DBVarObj->CheckPower(code))) return nullptr;
    if (!HasWindow(window)) {
        notProvided(title);
        return nullptr;
    }
    moveCaller(caller);
    // Set before the window is made, so code that runs during its creation already finds the new
    // title.
    MVars->FormCaption = title;
    QWidget* w = nullptr;
    try {
        // An exception ends in an error message and null, before anything was added to the MDI
        // area. A null result is passed on without a further message.
        w = make(window, role);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return nullptr;
    }
    if (!w) return nullptr;
    w->setWindowTitle(title);
    // The grids get their stored layout first, then the form is prepared, and the column options
    // of a query window come last, so they act on the layout already loaded.
    for (TResultGrid* grid : w->findChildren<TResultGrid*>()) grid->LoadGridLayout();
    PrepareForm(w);
    if (auto* q = qobject_cast<TQueryWindow*>(w)) q->ApplyColumnOptions();
    QMdiSubWindow* sub = Main_F->MdiArea->addSubWindow(w);
    // Closing the frame frees it together with `w`, so a caller must not keep the returned pointer
    // past that.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    FollowWindowClose(sub);
    Main_F->PlaceQueryWindow(sub);
    Main_F->BringToFront(sub);
    return w;
}

// A view of linked rows may go without some buttons and menu items (object names), and take a
// size of its own.
struct LinkedLook {
    // A name may belong to a widget or to an action; one that is not found in the window is passed
    // over.
    QStringList hidden;
    // A default QSize is invalid, and the window then keeps its own size.
    QSize size;
};

// A linked view or a tool: its own window, shown modally over the caller and freed when
// closed.  A linked view runs its query with the role's condition at once.

void openLinked(const QString& code, const QString& window, const WindowRole& role, bool runQuery = true,
                const LinkedLook& look = {}) {
    // Linked stock rows pass an empty code and skip this check; the others name the right of the
    // query they show.
    if (!code.isEmpty() && !DBVarObj->CheckPower(code)) return;
    if (!HasWindow(window)) {
        notProvided(role.title);
        return;
    }
    QWidget* w = nullptr;
    try {
        w = make(window, role);
    } catch (const std::exception& e) {
        ShowError(QString::fromUtf8(e.what()));
        return;
    }
    if (!w) return;
    w->setWindowTitle(role.title);
    // Needed for the end of this function as well as for the memory: the wait below ends when the
    // window is destroyed, and without this attribute a closed window would only be hidden and the
    // loop would go on.
    w->setAttribute(Qt::WA_DeleteOnClose);
    w->setWindowModality(Qt::ApplicationModal);
    // Makes it a top-level window of its own rather than a part of some parent.
    w->setWindowFlag(Qt::Window);
    for (TResultGrid* grid : w->findChildren<TResultGrid*>()) grid->LoadGridLayout();
    PrepareForm(w);
    if (auto* q = qobject_cast<TQueryWindow*>(w)) {
        if (runQuery) {
            // The condition is appended to the end of the query text, so it has to begin with "
            // and " and fit a statement that already has its where clause. It must be in place
            // before RunQuery.
            q->DesignSql += role.condition;
            q->RunQuery();
        }
        q->ApplyColumnOptions();
    }
    // Hiding comes after PrepareForm and the column options, so that it has the last word on these
    // controls. Button and menu item usually have different names, so each name is looked up both
    // ways.
    for (const QString& name : look.hidden) {
        if (auto* control = w->findChild<QWidget*>(name)) control->setVisible(false);
        if (auto* action = w->findChild<QAction*>(name)) action->setVisible(false);
    }
    if (look.size.isValid()) w->resize(look.size);
    // The call returns only when the window is gone, which makes it modal for the caller's code
    // too. The connection is made before show(), and after exec() `w` points to a freed object.
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    loop.exec();
}

// The stock-in and out queries of one document kind, titled by the kind.
template <size_t N>
QWidget* openPerKind(const QString& code, const QString& window, const KindTitles (&titles)[N], char kind, bool bills,
                     QWidget* caller) {
    // N is taken from the array itself, so titlesOf always knows which row is the fallback.
    const KindTitles& t = titlesOf(titles, N, kind);
    WindowRole role;
    role.title = withGoodsWord(bills ? t.bills : t.lines);
    role.kind = kind;
    return openUnregistered(code, role.title, window, caller, role);
}

// Starts with " and " and ends with a space, so it can follow a where clause and be joined to
// another condition. The unit is read at each call, so a change of unit takes effect with the next
// window.
QString unitCondition() { return QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' '; }
}  // namespace

const SingleOpener* FindSingleOpener(const QString& opener) {
    for (const SingleOpener& o : kSingleOpeners)
        if (opener == QLatin1String(o.opener)) return &o;
    return nullptr;
}

// Tells whether the name is in one of the three tables. It does not tell whether the window behind
// it was registered or whether the operator may open it.
bool HasOpener(const QString& opener) {
    if (FindSingleOpener(opener) || findRoleOpener(opener)) return true;
    for (const WarningOpener& o : kWarningOpeners)
        if (opener == QLatin1String(o.opener)) return true;
    return false;
}

// Gives the window class, which several openers may share: OpenQryClient and OpenQryClientBirth
// both give TQryClient_F. An unknown opener gives an empty string.
QString OpenerWindow(const QString& opener) {
    if (const SingleOpener* o = FindSingleOpener(opener)) return QString::fromLatin1(o->window);
    for (const WarningOpener& o : kWarningOpeners)
        if (opener == QLatin1String(o.opener)) return QString::fromLatin1(o.window);
    if (const RoleOpener* o = findRoleOpener(opener)) return QString::fromLatin1(o->window);
    return QString();
}

QStringList OpenerNames() {
    QStringList names;
    for (const SingleOpener& o : kSingleOpeners) names << QString::fromLatin1(o.opener);
    for (const WarningOpener& o : kWarningOpeners) names << QString::fromLatin1(o.opener);
    for (const RoleOpener& o : kRoleOpeners) names << QString::fromLatin1(o.opener);
    return names;
}

QWidget* OpenFunctionWindow(const QString& opener, QWidget* caller, const QString& caption) {
    if (const SingleOpener* o = FindSingleOpener(opener)) {
        // Two rows, OpenSupplierGetRpt and OpenSupplierRpt, have no title of their own and take
        // the caller's caption; called without one they open untitled.
        const QString title = *o->title ? withGoodsWord(o->title) : caption;
        return openSingle(QString::fromLatin1(o->regName), QString::fromLatin1(o->code), title,
                          QString::fromLatin1(o->window), caller, {});
    }
    for (const WarningOpener& w : kWarningOpeners) {
        if (opener != QLatin1String(w.opener)) continue;
        // The whole SeriesNo must equal the one character here, and a different series ends the
        // request silently. A row with 0 serves every series.
        if (w.series && SysPara.SeriesNo != QChar(w.series)) return nullptr;
        WindowRole role;
        // The count goes into the role, so it reaches only a window made now. One already open is
        // merely brought forward by openSingle and keeps the count it was made with.
        role.warnDays = (SysPara.*w.days).toInt(15);
        return openSingle(QString::fromLatin1(w.regName), QString::fromLatin1(w.code), QString::fromUtf8(w.title),
                          QString::fromLatin1(w.window), caller, role);
    }
    // Without a filter the role query adds no condition, not even that of the unit.
    if (findRoleOpener(opener)) return OpenRoleQuery(opener, QString(), caller);
    // No table knows the name, so the message can only show the opener itself.
    notProvided(opener);
    return nullptr;
}

QWidget* OpenRoleQuery(const QString& opener, const QString& filter, QWidget* caller) {
    const RoleOpener* o = findRoleOpener(opener);
    if (!o || !Main_F) return nullptr;
    const QString regName = QString::fromLatin1(o->regName);
    // Has to be asked before openSingle, after which the window is found open in either case.
    const bool wasOpen = Main_F->FindOpenForm(regName);
    WindowRole role;
    role.kind = o->mode;
    // Left empty when there is no filter, and an empty condition is also what stops the query from
    // being run below.
    if (!filter.isEmpty()) role.condition = unitCondition() + filter;
    QWidget* w = openSingle(regName, QString::fromLatin1(o->code), QString::fromUtf8(o->title),
                            QString::fromLatin1(o->window), caller, role);
    // The filter narrows a new window, and an open one only in the roles that follow their caller.
    auto* q = qobject_cast<TQueryWindow*>(w);
    if (q && !role.condition.isEmpty() && (!wasOpen || o->refilter)) {
        // Starts from the window's original statement and not from its current one. Appending
        // would add up the filters of successive links, and a second document would be searched
        // within the rows of the first.
        q->DesignSql = q->Spec().designSql + role.condition;
        q->RunQuery();
    }
    return w;
}

QWidget* OpenQryClient(QWidget* caller) { return OpenFunctionWindow(QStringLiteral("OpenQryClient"), caller); }
QWidget* OpenQrycSupplierCom(QWidget* caller) {
    return OpenFunctionWindow(QStringLiteral("OpenQrycSupplierCom"), caller);
}
QWidget* OpenQryClientBirth(QWidget* caller) {
    return OpenFunctionWindow(QStringLiteral("OpenQryClientBirth"), caller);
}
QWidget* OpenCarFixQryWarn(QWidget* caller) {
    return OpenFunctionWindow(QStringLiteral("OpenCarFixQryWarn"), caller);
}
// There is no caller to pass, so no window moves aside for the calculator.
QWidget* OpenCaculator() { return OpenFunctionWindow(QStringLiteral("OpenCaculator"), nullptr); }

// The kind is taken from DBVarObj at the moment of the call, so it must be set before. With
// InBillKind 'A' the bills window is titled 进货单据查询, and OpenQryAuditor gives 进货明细查询 for the same
// kind.
QWidget* OpenQryBillIn(QWidget* caller) {
    return openPerKind(QStringLiteral("CI"), QStringLiteral("TQryBillIn_F"), kInKinds, DBVarObj->InBillKind, true, caller);
}
QWidget* OpenQryAuditor(QWidget* caller) {
    return openPerKind(QStringLiteral("CI"), QStringLiteral("TQryAuditor_F"), kInKinds, DBVarObj->InBillKind, false, caller);
}
QWidget* OpenQryBillOut(QWidget* caller) {
    return openPerKind(QStringLiteral("CJ"), QStringLiteral("TQryBillOut_F"), kOutKinds, DBVarObj->OutBillKind, true, caller);
}
QWidget* OpenQryOutMemo(QWidget* caller) {
    return openPerKind(QStringLiteral("CJ"), QStringLiteral("TQryOutMemo_F"), kOutKinds, DBVarObj->OutBillKind, false, caller);
}

namespace {
// The stock-in and out rows of a link: as wide as the desktop less 10, 440 high.
QSize linkedRowsSize() {
    // The virtual geometry spans all screens of the desktop: two of 1920 side by side give a width
    // of 3830. Without a screen 1024 is assumed, which gives 1014.
    const QScreen* s = QGuiApplication::primaryScreen();
    return {(s ? s->virtualGeometry().width() : 1024) - 10, 440};
}

void linkedStockInRows(const QString& title, const QString& condition, QStringList hidden) {
    WindowRole role;
    role.title = title + QStringLiteral(" 关联入库信息");
    role.condition = unitCondition() + condition;
    // The code is empty, so no right is asked for here; the query runs at once with the unit and
    // the link's condition.
    openLinked(QString(), QStringLiteral("TQryAuditor_F"), role, true, {std::move(hidden), linkedRowsSize()});
}
}  // namespace

void OpenLinkedQryAuditor(const QString& title, const QString& row, const QString& inWareNo) {
    // A blank row number identifies no stock-in row, so no window opens.
    if (row.trimmed().isEmpty()) return;
    linkedStockInRows(title,
                      QStringLiteral(" and List_No=") + QuotedStr(row) + QStringLiteral(" and InWare_No=") + QuotedStr(inWareNo) + ' ',
                      {QStringLiteral("btnLinkOut"), QStringLiteral("NLinkOut"), QStringLiteral("btnRemainNum")});
}

void OpenLinkedQryAuditorWhere(const QString& title, const QString& condition) {
    // Read-only: also without the modify button and menu item.
    linkedStockInRows(title, condition,
                      {QStringLiteral("btnLinkOut"), QStringLiteral("NLinkOut"), QStringLiteral("btnRemainNum"),
                       QStringLiteral("BtnInmemo"), QStringLiteral("NInModify")});
}

void OpenLinkedQryOutMemo(const QString& title, const QString& row, const QString& inWareNo) {
    if (row.trimmed().isEmpty()) return;
    WindowRole role;
    role.title = title + QStringLiteral(" 关联出库信息");
    role.condition = unitCondition() + QStringLiteral(" and outList_No=") + QuotedStr(row) +
                     QStringLiteral(" and OutInWare_No=") + QuotedStr(inWareNo) + ' ';
    // No look is given, so this view keeps its buttons and its own size, unlike the linked
    // stock-in rows.
    openLinked(QString(), QStringLiteral("TQryOutMemo_F"), role);
}

namespace {
void linked(const QString& code, const char* window, const QString& title, const QString& condition) {
    WindowRole role;
    role.title = title;
    // The unit comes first and the caller's condition after it, so that condition must itself
    // begin with " and ".
    role.condition = unitCondition() + condition;
    openLinked(code, QString::fromLatin1(window), role);
}

// A modal tool of its own window; nothing is queried before the operator asks.
void tool(const QString& code, const char* window, const QString& title, char mode = 0,
          const QString& condition = QString()) {
    WindowRole role;
    role.title = title;
    role.kind = mode;
    role.condition = condition;
    // The condition decides whether the query runs: a tool without one opens empty. The unit is
    // not added here, so a caller that passes a condition has to include it.
    openLinked(code, QString::fromLatin1(window), role, !condition.isEmpty());
}
}  // namespace

void OpenLinkedQryOutMemoWhere(const QString& title, const QString& condition) {
    linked(QString(), "TQryOutMemo_F", title + QStringLiteral(" 关联出库信息"), condition);
}
void OpenLinkedCarFixQry(const QString& fixNo) {
    linked(QStringLiteral("CX"), "TCarFixQry_F", QStringLiteral(" 关联 ") + fixNo + QStringLiteral(" 报修信息"),
           QStringLiteral(" and Fix_No=") + QuotedStr(fixNo) + ' ');
}
void OpenFixPrizeOfMan(const QString& worker, const QString& condition) {
    // Without a worker the condition is left out and the prizes of all workers that meet
    // `condition` are shown.
    const QString man = worker.isEmpty() ? QString() : QStringLiteral(" and Fix_Man=") + QuotedStr(worker) + ' ';
    linked(QStringLiteral("VV"), "TQryFixPrize_F", QStringLiteral("提成明细查询 - ") + worker, man + condition);
}
void OpenLinkedQrybSettle(const QString& outNo) {
    linked(QStringLiteral("CJ"), "TQrybSettle_F", QStringLiteral(" 关联 ") + outNo + QStringLiteral(" 结算信息"),
           QStringLiteral(" and OutBase_No=") + QuotedStr(outNo) + ' ');
}

void OpenLinkedSaleInvoices(const QString& outNo) {
    linked(QStringLiteral("WR"), "TSaleInvoiceQry_F", QStringLiteral("销售开票信息查询 出库单号：") + outNo,
           QStringLiteral(" and OutBase_No=") + QuotedStr(outNo) + ' ');
}

// The same window serves goods and services; 'M' or 'F' reaches it as the role's kind.
void OpenPriceSet() { tool(QStringLiteral("AO"), "TPriceSet_F", QStringLiteral("成批修改商品"), 'M'); }
void OpenFWPriceSet() { tool(QStringLiteral("AO"), "TPriceSet_F", QStringLiteral("成批修改服务"), 'F'); }
void OpenRecModal() { tool(QStringLiteral("XN"), "TRecModal_F", QStringLiteral("病历模板")); }
void ShowQryScore(const QString& clientID) {
    // A blank client opens the window without running a query. With a client the condition holds
    // the client, the current unit and only rows whose points are not 0.
    const QString client = clientID.trimmed();
    tool(QStringLiteral("FA"), "TQryScore_F", QStringLiteral("客户积分查询"), 0,
         client.isEmpty() ? QString()
                          : QStringLiteral(" and Client_ID2 = ") + QuotedStr(client) + unitCondition() +
                                QStringLiteral(" and Individual_Integral<>0 "));
}

void RunLoginReminders(QWidget* caller) {
    // The reminders a workstation asked for, in this order.
    const struct { TFlagSetting TSysPara::*option; const char* opener; } reminders[] = {
        {&TSysPara::ReVisitWarnOnLog, "OpenClientVisitWarn"},
        {&TSysPara::WarnClientEnd, "OpenQryClientEnd"},
        {&TSysPara::WarnClientBirth, "OpenQryClientBirth"},
        {&TSysPara::WarnUnSale, "OpenQryUnSalable"},
        {&TSysPara::ClientCertWarn, "OpenQryClientCertWarn"},
        {&TSysPara::WarnGetDays, "OpenQryBillOutWarn"},
        {&TSysPara::ClientPermitWarn, "OpenQryClientPermitWarn"},
        {&TSysPara::ClientGSPWarn, "OpenQryClientGSPWarn"},
        {&TSysPara::SupplyCertWarn, "OpenQrySupplyCertWarn"},
        {&TSysPara::SupplyPermitWarn, "OpenQrySupplyPermitWarn"},
        {&TSysPara::SupplyImpowerWarn, "OpenQrySupplyImpowerWarn"},
        {&TSysPara::SupplyGSPWarn, "OpenQrySupplyGSPWarn"},
        {&TSysPara::CarCareWarn, "OpenCarFixQryWarn"},
    };
    // Going through OpenFunctionWindow keeps its checks in force: a reminder switched on still
    // does not open without the right, and the car care one opens only in series 4. These windows
    // are not modal, so the loop goes on without waiting for the operator.
    for (const auto& r : reminders)
        if ((SysPara.*r.option).on()) OpenFunctionWindow(QString::fromLatin1(r.opener), caller);
}

namespace {
// The document windows open the calculator by name.
const bool registered = [] {
    // This runs while the program's static objects are set up, so the name is known before any
    // window asks for it. The signature QWidget*() is part of the registration, and a caller has
    // to run the command with the same one.
    RegisterCommand<QWidget*()>(QStringLiteral("OpenCaculator"), [] { return OpenCaculator(); });
    return true;
}();
}  // namespace
