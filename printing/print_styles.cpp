/*
 * Holds the tables that turn a document kind and a style caption into what the print dialog shows
 * and into the routine that prints. A kind gives its list of captions, and the caption chosen
 * there is then the key for the tail, the options and the routine. Captions are compared as whole
 * text, so a caption changed in the list must change in the other lookups too. Some captions and
 * tails contain words from SysPara and are built on each call, while the kinds and the option
 * table are built once and kept. An unknown caption gives no tail and the usual options.
 */
#include "printing/print_styles.h"

#include "common/button_edit.h"
#include "core/command_registry.h"
#include "core/sys_para.h"
#include "printing/begin_print.h"
#include "printing/delivery_prints.h"
#include "printing/intelli_rpt_out.h"
#include "printing/label_prints.h"
#include "printing/sales_out_bills.h"
#include "printing/sales_out_lists.h"
#include "printing/sales_out_styles_21_29.h"
#include "printing/self_report.h"
#include "printing/stock_in_bills.h"
#include "printing/vat_prints.h"

#include <QTextEdit>

namespace {
// Decodes the UTF-8 literals explicitly, so that Chinese captions compare equal whatever the
// system's own code page is.
QString u(const char* s) { return QString::fromUtf8(s); }
}  // namespace

// Built on the first call and kept for the life of the program. FindPrintKind hands out pointers
// into this vector, so it must stay unchanged once built.
const std::vector<TPrintKind>& PrintKinds() {
    static const std::vector<TPrintKind> kinds = {
        // kind       style file        margin file         not found
        {"出库单", "StyleOut", "PageMaginOut", 1},         {"入库单", "StyleIn", "PageMaginIn", 0},
        {"报修单", "StyleCarFix", "PageMaginFix", 1},      {"结算单", "StyleSettle", "PageMaginSettle", 1},
        {"价签", "StylePrice", "PageMaginPrice", 1},       {"处方", "StyleRecipe", "PageMaginRecipe", 0},
        {"养护单", "StyleMediCare", "", 0},
    };
    return kinds;
}

// Searches the kinds by exact text. The pointer refers to the static table, so the caller neither
// frees it nor needs to copy it; an unknown kind gives nullptr, which the caller has to check.
const TPrintKind* FindPrintKind(const QString& kind) {
    for (const TPrintKind& k : PrintKinds())
        if (kind == u(k.kind)) return &k;
    return nullptr;
}

// The order of a list is part of its meaning: for 养护单, 报修单, 结算单 and 处方 FindStyleRoutine passes the
// position of the caption to the print command. A style inserted in the middle of those lists
// shifts the numbers of the styles after it. An unknown kind gives an empty list.
QStringList PrintStyles(const QString& kind) {
    // The caption depends on a parameter: with CreateAddrTitle "产地" it reads 样式二(含产地). FindTail,
    // OutStyleView and FindStyleRoutine build the same text again for comparison, so the four
    // places must agree to the character.
    const QString addr = u("样式二(含") + SysPara.CreateAddrTitle + ')';
    if (kind == u("出库单")) {
        QStringList l{u("样式一"), addr, u("样式二(含空白线)"), u("样式三(含大类)"), u("样式四(出库小票)"),
                      u("样式五(含欠款)"), u("样式六(销售出库单)"), u("样式七(货运方式)"), u("样式八(含批号)"),
                      u("样式九(含有效期)"), u("样式十(含批号、零售价)"), u("样式十一(OTC)"), u("样式十二(页小计)"),
                      u("样式十三(销售送货单)"), u("样式十四(价目表)"), u("样式十五(销售单)"), u("样式十六(财务)"),
                      u("样式十七(消费单)"), u("样式十八(同二)"), u("样式十九(件数)"), u("样式二十(有效期)"),
                      u("样式二十一(提货人)"), u("样式二十二(审核人)"), u("样式二十三(换行)"), u("样式二十四(合格)"),
                      u("样式二十五(件数)"), u("样式二十六(发货仓库)"), u("样式二十七(配送)"), u("样式二十八(含税)"),
                      u("样式二十九(注册证)"), u("智能样式"), u("发货凭证"), u("发货单(含税)"), u("发票清单"),
                      u("销售汇总单"), u("增值税发票清单(套打)")};
        // Appended before 自定义格式, which thus stays the last entry with or without this style.
        if (SysPara.SeriesNo == QLatin1String("1")) l << u("门诊收费专用收据(套打)");
        return l << u("自定义格式");
    }
    if (kind == u("入库单"))
        return {u("样式一"), addr, u("样式三(入库通知单)"), u("样式四"), u("样式五(页小计)"), u("样式六(零售价)"),
                u("样式七(预定售价)"), u("样式八(验收)"), u("样式九(存储)"), u("样式十(进货单)"), u("样式十一(零散数)"),
                u("入库调价单"), u("供应商销售单"), u("自定义格式")};
    // These captions are passed on as positions counted from 0, so 样式二(维修委托书) reaches its command
    // as 1.
    if (kind == u("报修单")) return {u("样式一(报修单)"), u("样式二(维修委托书)"), u("样式三(机动车维修委托书)"), u("外出委托施工单")};
    if (kind == u("结算单")) return {u("样式一"), u("样式二"), u("样式(社会/大车)"), u("样式(政府)")};
    if (kind == u("价签")) return {u("样式一"), u("成批彩打"), u("彩打(含通用名)"), u("自定义格式")};
    if (kind == u("处方"))
        return {u("样式一"), u("样式二(临床诊断)"), u("样式三(门诊病历)"), u("样式四(处方笺)"), u("样式五(注射单)"), u("样式六(调配者)")};
    if (kind == u("养护单")) return {u("样式一"), u("样式二(库存数量)"), u("样式三(自动换行)")};
    return {};
}

// Builds the whole table and returns a copy of the first row whose kind and style both match;
// nullopt means that the style has no tail. The kind matters because captions such as 样式一 occur
// under several kinds. The rows are rebuilt on each call because some contain words from SysPara.
std::optional<TTailStyle> FindTail(const QString& kind, const QString& style) {
    const QString copies = u("注：白联为存根联，红联为客户联，黄联为提货联，蓝联为记账联");
    const QString fixNote = u("注：本人对本单以上的各项内容已经确认，同意按上述要求进行\n维修和支付有关费用。维修中需加项电话沟通即可施工。本人将\n"
                              "车内现金、票据、贵重物品等已取走。届时凭此委托书交接车！");
    std::vector<TTailStyle> tails = {
        {"出库单", u("样式二(含") + SysPara.CreateAddrTitle + ')', "StyleOut2Tail", copies, false},
        {"出库单", u("样式二(含空白线)"), "StyleOut2LineTail", copies, false},
        {"出库单", u("样式十八(同二)"), "StyleOutTail18Line", copies, false},
        {"出库单", u("样式五(含欠款)"), "StyleOutTailOwnAmt", {}, false},
        {"出库单", u("样式十六(财务)"), "StyleOutTail16Acc", {}, false},
        {"出库单", u("样式十九(件数)"), "StyleOutTail_19", {}, false},
        {"出库单", u("样式六(销售出库单)"), "StyleOutTail6Sale", {}, false},
        {"出库单", u("发票清单"), "StyleOutAmtTax", {}, false},
        {"出库单", u("样式十二(页小计)"), "StyleOutZHHETail",
         u("单据说明（白色联：财务    红色联：") + SysPara.SellerTitle + u("    黄色联：客户留存    蓝色联：仓库）"), false},
        {"出库单", u("样式十三(销售送货单)"), "StyleOutTailXSSHD", {}, false},
        {"出库单", u("样式十五(销售单)"), "StyleOutTailSaleList",
         u("说明：白色-存根联 红色-结算联 黄色-发货联 绿色-财会         备注：如有退货请在一星期内办理，逾期恕不办理！多谢合作！"), false},
        {"出库单", u("发货单(含税)"), "StyleOutTail_fhdhs", {}, false},
        {"出库单", u("样式十七(消费单)"), "StyleOutTailXFD", u("地址:\n预约电话:"), false},
        {"入库单", u("样式五(页小计)"), "StyleInZHHETail",
         u("单据说明（白色联：财务  红色联：") + SysPara.SellerTitle + u("  黄色联：供应商留存  蓝色联：仓库）"), true},
        {"入库单", u("样式九(存储)"), "StyleIn9KeepTail", {}, false},
        {"入库单", u("样式十(进货单)"), "StyleIn10Tail", {}, false},
        {"入库单", u("样式十一(零散数)"), "StyleIn11Tail", {}, false},
        {"入库单", u("入库调价单"), "StyleInTJTail", {}, false},
        {"报修单", u("样式一(报修单)"), "StyleFix1", u("郑重提示：车中贵重物品请在交车前拿走，如有遗失，概不负责！"), true},
        {"报修单", u("样式二(维修委托书)"), "StyleFix2", fixNote, true},
        {"报修单", u("样式三(机动车维修委托书)"), "StyleFix3", fixNote, true},
        {"结算单", u("样式一"), "Style1Tail", u("纯正配件、专业维修、上门服务、免费救援。              ***欢迎您再次光临***"), true},
        {"结算单", u("样式二"), "Style1Tail2",
         u("注：根据汽车维修行业管理部门的规定：\n小修或日常维修保修期：三天或500公里；\n发动机总成大修保修期：三个月或10000公里；\n"
           "其它机总成大修保修期：一个月或5000公里"),
         true},
    };
    const QString gov = u("注：根据汽车维修行业管理部门的规定：                        制单人签字：\n小修或日常维修保修期：10日或2000公里；\n"
                          "全车及总成大修保修期：100日或20000公里；                   业务经理签字：\n二级维护保修期：30日或5000公里。");
    // Two styles share one key as well as one default text, so they name the same tail file.
    tails.push_back({"结算单", u("样式(社会/大车)"), "StyleGovBigTail", gov, true});
    tails.push_back({"结算单", u("样式(政府)"), "StyleGovBigTail", gov, true});
    static const char* const numbers[] = {"二十", "二十一", "二十二", "二十三", "二十四", "二十五", "二十六", "二十七", "二十八", "二十九"};
    static const char* const names[] = {"有效期", "提货人", "审核人", "换行", "合格", "件数", "发货仓库", "配送", "含税", "注册证"};
    // Adds the styles 二十 to 二十九 from the two arrays, which must stay in step entry by entry. For i
    // = 0 the caption is 样式二十(有效期) and the key StyleOutTail_20; for i = 9 they are 样式二十九(注册证) and
    // StyleOutTail_29.
    for (int i = 0; i < 10; ++i)
        tails.push_back({"出库单", u("样式") + u(numbers[i]) + '(' + u(names[i]) + ')', QStringLiteral("StyleOutTail_%1").arg(20 + i), {}, false});
    for (const TTailStyle& t : tails)
        if (kind == u(t.kind) && style == t.style) return t;
    return std::nullopt;
}

// Starts from the usual options, lets a matching row replace them, adds the tail tab where
// FindTail knows the style, and last removes what the parameters switch off. The removal has to
// come last, since rows may name the same options again.
TOutStyleView OutStyleView(const QString& style) {
    const QStringList usual{"cbNotPrnTrafficFee", "cbNotPrnClientPrice", "cbNonePrice"};
    const struct {
        const char* style;
        QStringList options;
        QStringList tabs;
    } views[] = {
        {"发货凭证", {"cbNonePrice", "cbPrn279", "cbBigRptFont"}, {"高级"}},
        {"发货单(含税)", {"cbNoneRealAmt", "cbNoneFlowCode", "cbNotPrnNo", "cbNotPrnTel", "cbNotPrnAddr", "cbPrnComAddr", "cbBigRptFont", "cbWareNoToAcc"},
         {"高级", "尾注"}},
        {"样式五(含欠款)", {"cbViewWareNo", "cbViewClientAddrTel"}, {"高级"}},
        {"样式九(含有效期)", {"cbHideAuditor", "cbViewInvoice"}, {"高级"}},
        {"样式八(含批号)", {"cbHideRptAuthorizeNo", "cbHideRptRemark"}, {"高级"}},
        {"样式四(出库小票)", {"cbBigRptFont"}, {"高级"}},
        {"样式六(销售出库单)", {"cbViewAsShouHuo", "cbPrn279", "cbViewStorePos", "cbHideRptSeller", "cbSetQuality", "cbViewOutGenName", "cbViewOutReagentType"},
         {"高级", "签字人员"}},
        {"样式十六(财务)", {"cbViewAsShouHuo", "cbPrn279", "cbViewStorePos", "cbHideRptSeller", "cbSetQuality", "cbViewOutGenName", "cbViewOutReagentType"},
         {"高级", "签字人员"}},
        {"样式二十一(提货人)", {"cbHideOutNo", "cbAuthorNoEnd", "cbViewClientAddrTel"}, {"高级"}},
        {"样式十(含批号、零售价)", {"cbHandleManSign", "cbViewOutBar_No", "cbPrnA4", "cbHideRptSeller"}, {"高级"}},
        {"样式十五(销售单)", {"cbNotPrnNo", "cbHideRptFaceQuali", "cbInRptRealSaleAmt", "eRptSaleTaxRate"}, {"高级"}},
        {"样式二十(有效期)", {"cbInRptRealSaleAmt", "cbViewReceiveMan", "eRptSaleTaxRate", "cbNotPrnTel", "cbNotPrnAddr"}, {"高级"}},
        {"样式十八(同二)", {"cbNotPrnTrafficFee", "cbNotPrnClientPrice", "cbNonePrice", "cbNotPrnTel", "cbViewWareNo"}, {"高级"}},
        {"样式二(含空白线)", {"cbNotPrnTel"}, {"高级"}},
        {"样式三(含大类)", {}, {"银行账号"}},
        {"门诊收费专用收据(套打)", {"cbNotPrnMateMemo"}, {"高级"}},
    };
    // A style without a row below keeps the three usual options and gets no tab except perhaps 尾注.
    TOutStyleView v{style, usual, {}};
    if (style == u("样式二(含") + SysPara.CreateAddrTitle + QLatin1Char(')')) v = {style, {"cbNotPrnTel"}, {"高级"}};
    // A row replaces the usual options and does not add to them. A style that wants them as well
    // has to list them, as 样式十八(同二) does.
    for (const auto& row : views)
        if (style == u(row.style)) v = {style, row.options, row.tabs};
    // The tail tab follows from the tail table, so a new tail needs no change in the rows above.
    // 样式五(含欠款) has the tab 高级 in its row and leaves with 高级 and 尾注; 发货单(含税) names 尾注 itself, and
    // the check keeps it from appearing twice.
    if (FindTail(QStringLiteral("出库单"), style) && !v.tabs.contains(QStringLiteral("尾注"))) v.tabs << QStringLiteral("尾注");
    // Options that a parameter turns off for every style.
    if (!SysPara.ViewTraffic.on()) v.options.removeAll(QStringLiteral("cbNotPrnTrafficFee"));
    if (!SysPara.RidClientPrize.on()) v.options.removeAll(QStringLiteral("cbNotPrnClientPrice"));
    // Takes the option away from the rows that name it too, such as 样式六(销售出库单), and not just from
    // a usual list.
    if (!SysPara.ViewSeller.on()) v.options.removeAll(QStringLiteral("cbHideRptSeller"));
    return v;
}

// The component name identifies an option, not its caption: 显示仓库 stands both for cbViewStorePos of
// 出库单 and for cbViewInStorePos of 入库单, and their keys differ as well.
const std::vector<TPrnOption>& PrnOptions() {
    static const std::vector<TPrnOption> options = {
        // component               caption                         [Prn] key           kind
        {"cbNotPrnMateMemo", "不打印药品明细", "NotPrnMateMemo", "出库单"},
        {"cbNotPrnNo", "隐含商品编号", "NotPrnNo", "出库单"},
        {"cbNotPrnTel", "隐含联系电话", "NotPrnTel", "出库单"},
        {"cbNotPrnAddr", "隐含客户地址", "NotPrnAddr", "出库单"},
        {"cbPrnComAddr", "显示本单位地址", "PrnComAddr", "出库单"},
        {"cbViewAsShouHuo", "显示为收货", "ViewAsShouHuo", "出库单"},
        {"cbBigRptFont", "大字体", "BigRptFont", "出库单"},
        {"cbViewWareNo", "显示货位", "ViewWareNo", "出库单"},
        {"cbViewClientAddrTel", "显示客户地址、电话", "ViewClientAddrTel", "出库单"},
        {"cbViewInvoice", "显示发票号、发票签收人", "ViewInvoice", "出库单"},
        {"cbHideAuditor", "隐含审核员", "HideAuditor", "出库单"},
        {"cbHideOutNo", "隐含票据号", "HideOutNo", "出库单"},
        {"cbAuthorNoEnd", "批准文号放最后", "AuthorNoEnd", "出库单"},
        {"cbHideRptSeller", "隐含业务员", "HideRptSeller", "出库单"},
        {"cbHideRptAuthorizeNo", "隐含许可证号", "HideRptAuthorizeNo", "出库单"},
        {"cbHideRptRemark", "隐含备注", "HideRptRemark", "出库单"},
        {"cbHandleManSign", "经办人留空用于签字", "HandleManSign", "出库单"},
        {"cbWareNoToAcc", "货位号显示为财务", "WareNoToAcc", "出库单"},
        {"cbViewOutGenName", "显示为通用名称", "ViewOutGenName", "出库单"},
        {"cbViewOutReagentType", "显示剂型", "ViewOutReagentType", "出库单"},
        {"cbViewStorePos", "显示仓库", "ViewStorePos", "出库单"},
        {"cbHideRptFaceQuali", "隐含质量状况", "HideRptFaceQuali", "出库单"},
        {"cbInRptRealSaleAmt", "输入实际销售金额", "InRptRealSaleAmt", "出库单"},
        {"cbPrn279", "纸张大小:241*279.4mm", "Prn279", "出库单"},
        {"cbPrnA4", "纸张宽度:210mm(A4)", "PrnA4", "出库单"},
        {"cbViewOutBar_No", "显示条码号", "ViewOutBar_No", "出库单"},
        {"cbViewReceiveMan", "提货人显示为收货人", "ViewReceiveMan20", "出库单"},
        {"cbSetQuality", "质量设置", "", "出库单"},
        {"cbViewInStorePos", "显示仓库", "ViewInStorePos", "入库单"},
        {"cbConcludeNull", "验收结论默认为空", "ConcludeNull", "入库单"},
        {"cbOpenAsArriveDate", "开单日期显示为到货日期", "OpenAsArriveDate", "入库单"},
        {"cbViewVerifyDate", "显示验收日期", "ViewVerifyDate", "入库单"},
        {"cbViewGenName", "显示为通用名称", "ViewGenName", "入库单"},
        {"cbViewComeNum", "显示为到货数量", "ViewComeNum", "入库单"},
        {"cbViewInCreateDate", "显示生产日期", "ViewInCreateDate", "入库单"},
        {"cbViewOKNum", "显示验收合格数量", "ViewOKNum", "入库单"},
    };
    return options;
}

// Looks a style up from the most general case to the most particular: the custom format, the kinds
// printed through registered commands, the kinds with their own finder, and last the 出库单 styles.
// The result is a callable that prints when it is invoked; nothing prints during the lookup. An
// empty result means that no routine exists, and it must be tested before the call.
TStyleRoutine FindStyleRoutine(const QString& kind, const QString& style) {
    // The custom format reads the dialog itself and ignores both arguments. The dialog is looked
    // up when the routine runs, and without one the routine does nothing.
    if (style == u("自定义格式") && (kind == u("出库单") || kind == u("入库单") || kind == u("价签")))
        return [](const QString&, const QString&) {
            if (BeginPrint_F) RunSelfReport(*BeginPrint_F, 'P');
        };
    if (kind == u("养护单")) {
        // The care record's print belongs to GSP: reached by name, with the style's number.
        const int number = int(PrintStyles(kind).indexOf(style)) + 1;
        // Looked up by name and exact signature, so this unit needs no header of the subsystem.
        // Without such a command the style counts as having no routine.
        const auto print = FindCommand<void(const QString&, const QString&, int)>(QStringLiteral("PrintMediCare"));
        if (number <= 0 || !print) return nullptr;
        // The command and the number are captured by value, so the routine stays usable after this
        // function has returned.
        return [print, number](const QString& sql, const QString& no) { print(sql, no, number); };
    }
    // The repair order's, the settlement's and the clinic's prints belong to their subsystems: reached by name,
    // with the style's place in the list.
    for (const auto& [printKind, command] : {std::pair{"报修单", "PrintCarFix"}, {"结算单", "PrintSettle"}, {"处方", "PrintRecipe"}}) {
        if (kind != u(printKind)) continue;
        // Counted from 0 here, unlike 养护单 above: 样式二 of 结算单 is passed as 1, and -1 for an unknown
        // style is refused. The two ways of counting must not be merged without changing the
        // commands as well.
        const int index = int(PrintStyles(kind).indexOf(style));
        const auto print = FindCommand<void(const QString&, const QString&, int)>(QLatin1String(command));
        if (index < 0 || !print) return nullptr;
        return [print, index](const QString& sql, const QString& no) { print(sql, no, index); };
    }
    if (kind == u("价签")) return FindPriceLabelStyle(style);
    if (kind == u("入库单")) return FindInStyleRoutine(style);
    // From here on the kind can only be 出库单, so the remaining comparisons look at the style alone.
    if (kind != u("出库单")) return nullptr;
    if (style == u("样式二(含") + SysPara.CreateAddrTitle + QLatin1Char(')'))
        return [](const QString&, const QString& no) { PrintOutWithOrigin(no); };
    // The three finders are asked before the table below, so a style that one of them knows never
    // reaches the table.
    if (const TStyleRoutine family = FindOutStyle21To29(style)) return family;
    if (const TStyleRoutine delivery = FindDeliveryStyle(style)) return delivery;
    if (const TStyleRoutine preprinted = FindPrePrintedStyle(style)) return preprinted;
    // Each row pairs a caption with a small adapter, since the print functions take different
    // arguments. Most adapters drop the statement and pass the number alone, because those
    // functions select their own rows. 样式六 and 样式十六 share one function and differ by the letter,
    // 'X' or 'C'.
    const struct {
        const char* style;
        TStyleRoutine routine;
    } out[] = {
        {"样式六(销售出库单)", [](const QString&, const QString& no) { PrintOutNotice(no, 'X'); }},
        {"样式十六(财务)", [](const QString&, const QString& no) { PrintOutNotice(no, 'C'); }},
        {"样式八(含批号)", [](const QString&, const QString& no) { PrintOutBatchNo(no); }},
        {"样式九(含有效期)", [](const QString&, const QString& no) { PrintOutValidDate(no); }},
        {"样式十(含批号、零售价)", [](const QString&, const QString& no) { PrintOutRetailA4(no); }},
        {"样式十一(OTC)", [](const QString&, const QString& no) { PrintOutOTC(no); }},
        {"发票清单", [](const QString&, const QString& no) { PrintInvoiceList(no); }},
        {"样式十八(同二)", [](const QString&, const QString& no) { PrintOutRuledPaged(no); }},
        {"样式二(含空白线)", [](const QString&, const QString& no) { PrintOutRuledLines(no); }},
        {"样式十九(件数)", [](const QString&, const QString& no) { PrintOutPackCount(no); }},
        {"样式十二(页小计)", [](const QString&, const QString& no) { PrintOutPageSum(no); }},
        {"样式一", [](const QString&, const QString& no) { PrintOutDeliveryList(no); }},
        {"智能样式", [](const QString&, const QString& no) { PrintIntelliStyle(no); }},
        {"样式三(含大类)", [](const QString&, const QString& no) {
             // The subtitle and the account text are read when the routine runs, so what the user
             // typed after choosing the style still counts. Without a dialog both are empty.
             TBeginPrint_F* d = BeginPrint_F;
             PrintOutSupplySheet(d ? d->eSubTitle->text() : QString(), no, d ? d->eOther_AccNo->toPlainText() : QString());
         }},
        {"样式四(出库小票)", [](const QString&, const QString& no) { PrintOutTicket(no); }},
        {"样式五(含欠款)", [](const QString&, const QString& no) { PrintOutWithDebt(no); }},
        {"样式十四(价目表)", [](const QString&, const QString& no) { PrintOutPriceList(no); }},
        {"样式十五(销售单)", [](const QString&, const QString& no) { PrintOutSaleList(no); }},
        {"样式二十(有效期)", [](const QString&, const QString& no) { PrintOutValidDateList(no); }},
        {"销售汇总单", [](const QString&, const QString& no) { PrintSaleSummary(no); }},
        // The sales window hands the amount paid in the statement's place.
        {"样式十七(消费单)", [](const QString& paid, const QString& no) { PrintConsumeBill(paid, no); }},
    };
    for (const auto& row : out)
        if (style == u(row.style)) return row.routine;
    return nullptr;
}
