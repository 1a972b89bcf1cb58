// The permission codes: one row per box of the group window.  The group window, the rights
// check and the menu read this table.  AT, C1 and C3 are checked but offered by no box, so
// only ADMIN passes them.
#include "core/permission_codes.h"

#include "core/sys_para.h"

#include <QStringList>

namespace {
// True when the first character of the loaded series number is one of the characters in `any`:
// series "3" passes seriesIn("135"), "4" does not. The empty check comes first because at(0) on an
// empty string is out of range; without a series number, rows tied to a series stay hidden.
bool seriesIn(const char* any) {
    const QString& s = SysPara.SeriesNo;
    return !s.isEmpty() && QByteArray(any).contains(s.at(0).toLatin1());
}
// The comparison is exact and case-sensitive: a ComDivMode other than "M", an empty one included,
// counts as remoteStore. The two are opposites, so the data tab offers either EA, EB, EG, EF and
// EH or X5 to X8, never both groups.
bool exchange() { return SysPara.ComDivMode == QLatin1String("M"); }
bool remoteStore() { return !exchange(); }
bool client() { return !SysPara.HideClient.on(); }
bool saleInvoice() { return SysPara.SaleInvoiceNum.on(); }
bool bizType() { return SysPara.ViewBizType.on(); }
bool agentSale() { return SysPara.AgentSale.on(); }
bool seller() { return SysPara.ViewSeller.on(); }
bool repairSeries() { return seriesIn("4"); }
// Both the series and the switch must agree. In series "4" with Store_Fix off, the repair tab
// still offers BW, BX, CX and XP, while V0, V2, B5, VJ, VU, VV and, on the sales tab, W2 are
// hidden.
bool repairStore() { return repairSeries() && SysPara.Store_Fix.on(); }
bool inAudit() { return SysPara.Need_InAudit.on(); }
bool outAudit() { return SysPara.NeedAudit.on(); }
bool hold() { return SysPara.ViewHold.on(); }
bool pact() { return SysPara.ViewPact.on(); }
bool receipt() { return SysPara.ViewReceipt.on(); }
bool supplyType() { return SysPara.UseSupplyType.on(); }
bool validDate() { return SysPara.ViewValid_Date.on(); }
// Series 1, 3 and 5 are also the rows kProductSeries marks as drugs, so a change there has to be
// matched here. recipe below is narrower: series 5 sees the GSP tab with V9 and WP but none of WT,
// X0, X1 and X2.
bool drugSeries() { return seriesIn("135"); }
bool recipe() { return seriesIn("13"); }
bool series1() { return seriesIn("1"); }
bool traffic() { return SysPara.ViewTraffic.on(); }
bool color() { return !SysPara.IsHideColor.on(); }
bool serviceItem() { return !SysPara.HideFWItem.on(); }
bool charge() { return !SysPara.HideCharge.on(); }
bool mateFlow() { return SysPara.ViewMateFlow.on(); }
bool clientAudit() { return SysPara.ClientMustAudit.on(); }
// XK and XL each have two boxes with separate conditions: supplierAudit and clientAudit show the
// audit boxes, mateFlow the second boxes, so either box can be on screen without the other.
bool supplierAudit() { return SysPara.SupplierMustAudit.on(); }
bool fourDir() { return SysPara.FourDir.on(); }

// Short names for the table below. Its rows are filled by position, so a row that needs a
// condition must write its kind first, even F, the default.
constexpr CodeKind F = CodeKind::Function, R = CodeKind::Restriction, S = CodeKind::Silent, Second = CodeKind::SecondBox;

// The captions are also the link to kCodes, whose rows repeat them as their tab text, so a renamed
// tab must be changed in both tables. A tab's condition is not repeated in its rows: BW has none,
// though its tab shows only in series 4.
const PermissionTab kTabs[] = {
    {"基础设置"}, {"维修", repairSeries}, {"采购"}, {"库存管理"}, {"销售"}, {"财务"},
    {"查询"}, {"报表"}, {"门诊", series1}, {"GSP", drugSeries}, {"数据"}, {"价格权限"},
};

// clang-format off
const PermissionCode kCodes[] = {
    {"AA", "单位信息", "基础设置"},
    {"AB", "参数设置", "基础设置"},
    {"AC", "代码维护", "基础设置"},
    {"AD", "{goods}使用状态设置", "基础设置"},
    {"A1", "{goods}大类", "基础设置"},
    {"AU", "中类", "基础设置", Second, fourDir},
    {"A2", "{goods}小类", "基础设置"},
    {"A3", "计量单位", "基础设置"},
    {"A4", "{goods}字典", "基础设置"},
    {"A5", "仓库", "基础设置"},
    {"A6", "客户类别", "基础设置"},
    {"A7", "省份", "基础设置"},
    {"A8", "城市", "基础设置"},
    {"A9", "入会情况", "基础设置"},
    {"AQ", "教育程度", "基础设置"},
    {"AR", "职业", "基础设置", F, drugSeries},
    {"AS", "家庭结构", "基础设置"},
    {"AV", "收入类别", "基础设置"},
    {"AW", "支出类别", "基础设置"},
    {"AU", "颜色", "基础设置", F, color},
    {"AZ", "代码导入", "基础设置"},
    {"AY", "代码导出", "基础设置"},
    {"AX", "清除{goods}代码", "基础设置"},
    {"EE", "员工管理", "基础设置"},
    {"AP", "付款方式", "基础设置"},
    {"AO", "成批修改{goods}", "基础设置"},
    {"V4", "运输方式", "基础设置", F, traffic},
    {"V5", "剂型", "基础设置", F, drugSeries},
    {"V6", "业务类型", "基础设置", F, bizType},
    {"V1", "卡别", "基础设置"},
    {"V3", "服务项目", "基础设置", F, serviceItem},
    {"VA", "供应商类别", "基础设置", F, supplyType},
    {"VX", "帐套管理", "基础设置"},
    {"W4", "结算方式", "基础设置"},
    {"W7", "成批设置{goods}使用状态", "基础设置"},
    {"WL", "打印价签", "基础设置"},
    {"WM", "禁止修改库存下限", "基础设置", R},
    {"WX", "商品分类", "基础设置"},
    {"WY", "自设分类", "基础设置"},
    {"WZ", "药品分类", "基础设置", F, drugSeries},
    {"XI", "编辑商品组", "基础设置"},
    {"XN", "病历模板", "基础设置", F, series1},
    {"XV", "禁止修改代码", "基础设置", R},
    {"XW", "禁止删除代码", "基础设置", R},
    {"XX", "禁止修改{goods}", "基础设置", R},
    {"XY", "禁止删除{goods}", "基础设置", R},
    {"Y5", "禁止设计智能样式", "基础设置", R},
    {"BW", "打印报修单", "维修"},
    {"BX", "报修单", "维修"},
    {"CX", "报修单查询", "维修"},
    {"V0", "结算单", "维修", F, repairStore},
    {"V2", "结算单查询", "维修", F, repairStore},
    {"B5", "打印结算单", "维修", F, repairStore},
    {"VJ", "修改结算单", "维修", F, repairStore},
    {"VU", "维修提成台帐", "维修", F, repairStore},
    {"VV", "维修提成明细查询", "维修", F, repairStore},
    {"XP", "删除结算单", "维修"},
    {"BB", "供应商档案", "采购"},
    {"BC", "入库单", "采购"},
    {"B1", "打印入库单", "采购"},
    {"BH", "采购退货", "采购"},
    {"BZ", "修改入库单", "采购"},
    {"BT", "采购订单", "采购"},
    {"BS", "打印订单", "采购"},
    {"BR", "修改订单", "采购"},
    {"V7", "入库审核", "采购", F, inAudit},
    {"VL", "供应商回执单", "采购", F, receipt},
    {"VM", "修改供应商回执单", "采购", F, receipt},
    {"VS", "供应商回执单查询", "采购", F, receipt},
    {"CM", "采购订单查询", "采购"},
    {"VY", "车辆订购单", "采购", F, repairSeries},
    {"VZ", "车辆订购查询", "采购", F, repairSeries},
    {"W0", "删除入库单", "采购"},
    {"WA", "禁止编辑入库日期", "采购", R},
    {"WE", "修改入库单的特殊项", "采购"},
    {"X3", "禁止修改入库数量", "采购", R},
    {"XK", "供应商审核", "采购", F, supplierAudit},
    {"Y0", "帐已结清后禁止修改", "采购", R},
    {"BJ", "分店配货", "库存管理"},
    {"EC", "库存查询", "库存管理"},
    {"BK", "库存盘点", "库存管理"},
    {"ED", "期初库存", "库存管理"},
    {"BL", "库间调拨", "库存管理"},
    {"VK", "修改期初库存", "库存管理"},
    {"WK", "禁止修改库存数量(自动找平库存)", "库存管理", R},
    {"X9", "{goods}报损", "库存管理"},
    {"XA", "删除盘点单", "库存管理"},
    {"XH", "调整累计出库数量", "库存管理"},
    {"BD", "出库单", "销售"},
    {"B2", "打印出库单", "销售"},
    {"BI", "销售退货", "销售"},
    {"BA", "客户档案", "销售", F, client},
    {"FA", "客户积分查询", "销售", F, client},
    {"BY", "修改出库单", "销售"},
    {"BU", "报价单", "销售"},
    {"BV", "打印报价单", "销售"},
    {"BQ", "修改报价单", "销售"},
    {"V8", "出库审核", "销售", F, outAudit},
    {"VD", "预留单", "销售", F, hold},
    {"VE", "修改预留单", "销售", F, hold},
    {"VB", "预留单查询", "销售", F, hold},
    {"CY", "报价单查询", "销售"},
    {"W1", "删除出库单", "销售"},
    {"W2", "结算后允许修改出库单", "销售", F, repairStore},
    {"W6", "修改出库单的特殊项", "销售"},
    {"WB", "禁止编辑出库日期", "销售", R},
    {"WF", "修改特殊项时允许修改实收金额", "销售", S},
    {"WH", "调整钱箱金额", "销售", F, charge},
    {"WG", "收银员交班", "销售", F, charge},
    {"WJ", "销售营业额查询", "销售"},
    {"WI", "现金流水查询", "销售", F, charge},
    {"WN", "禁止低于最低售价销售", "销售", R},
    {"WO", "禁止修改销售单价和打折", "销售", R},
    {"WU", "客户回访", "销售", F, client},
    {"VF", "新建合同", "销售", F, pact},
    {"VH", "合同打印", "销售", F, pact},
    {"VG", "修改合同", "销售", F, pact},
    {"VC", "合同查询", "销售", F, pact},
    {"X4", "禁止修改出库数量", "销售", R},
    {"XJ", "商品流向", "销售", F, mateFlow},
    {"XK", "删除商品流向单", "销售", Second, mateFlow},
    {"XL", "修改商品流向单", "销售", Second, mateFlow},
    {"XM", "客户积分清零", "销售"},
    {"XL", "客户审核", "销售", F, clientAudit},
    {"XZ", "帐已结清后禁止修改", "销售", R},
    {"Y1", "禁止直接开钱箱", "销售"},
    {"BF", "收入管理", "财务"},
    {"BE", "支出管理", "财务"},
    {"VP", "业务员销售提成台帐", "财务", F, seller},
    {"VR", "修改来款录入明细", "财务"},
    {"CG", "支出查询", "财务"},
    {"CH", "收款查询", "财务"},
    {"W3", "修改付款录入明细", "财务"},
    {"W8", "禁止编辑收款日期", "财务", R},
    {"W9", "禁止编辑付款日期", "财务", R},
    {"WQ", "开票管理(销售发票)", "财务", F, saleInvoice},
    {"WR", "销售开票信息查询", "财务", F, saleInvoice},
    {"WS", "销售开票信息统计表", "财务", F, saleInvoice},
    {"WV", "禁止编辑已保存过的实收金额", "财务", R},
    {"XO", "禁止编辑已保存过的实付金额", "财务", R},
    {"Y2", "开票管理(采购发票)", "财务"},
    {"Y3", "采购开票信息查询", "财务"},
    {"Y4", "采购开票信息统计表", "财务"},
    {"CC", "客户查询", "查询"},
    {"CD", "供应商查询", "查询"},
    {"CE", "单位信息查询", "查询"},
    {"CF", "{goods}字典查询", "查询"},
    {"CI", "进货信息查询", "查询"},
    {"CJ", "销货信息查询", "查询"},
    {"CK", "员工查询", "查询"},
    {"CL", "库存盘点查询", "查询"},
    {"VQ", "日志查询", "查询"},
    {"VW", "领导查询...", "查询"},
    {"XG", "禁止将查询结果输出", "查询", R},
    {"DA", "分析图表", "报表"},
    {"DB", "统计报表", "报表"},
    {"DD", "付款提示表", "报表"},
    {"DE", "收款提示表", "报表"},
    {"D2", "入库明细表", "报表"},
    {"D3", "库存一览表", "报表"},
    {"D4", "销售明细表", "报表"},
    {"D5", "客户购物排行榜", "报表"},
    {"D6", "{goods}销售排行榜", "报表"},
    {"D7", "客户购物汇总表", "报表"},
    {"D8", "销售情况汇总表", "报表"},
    {"D9", "进销存一览表", "报表"},
    {"DH", "现金收支日报", "报表"},
    {"DI", "月份收支汇总表", "报表"},
    {"DJ", "返厂退货清单", "报表"},
    {"DK", "销售退货清单", "报表"},
    {"D1", "库存预警", "报表"},
    {"DL", "库存预售表", "报表"},
    {"DM", "销售业绩表", "报表"},
    {"DS", "业务员销售明细表", "报表", F, seller},
    {"DN", "代销销售汇总表", "报表", F, agentSale},
    {"DO", "销售情况月份汇总表", "报表"},
    {"DQ", "登录人员销售统计表", "报表"},
    {"DR", "业务员销售排行榜", "报表", F, seller},
    {"DP", "登录人员销售日报", "报表"},
    {"T0", "有效期预警", "报表", F, validDate},
    {"T1", "代销销售明细表", "报表", F, agentSale},
    {"VN", "采购销售一览表", "报表"},
    {"VO", "客户购物数量表", "报表"},
    {"W5", "销售利润表", "报表"},
    {"WC", "入库日期预警", "报表"},
    {"WD", "滞销商品预警", "报表"},
    {"XQ", "病历处方", "门诊"},
    {"XR", "修改病历处方", "门诊"},
    {"XS", "删除病历处方", "门诊"},
    {"XT", "病历处方查询", "门诊"},
    {"V9", "GSP", "GSP"},
    {"WP", "药品养护", "GSP"},
    {"WT", "处方查询", "GSP", F, recipe},
    {"X0", "登记处方", "GSP", F, recipe},
    {"X1", "修改处方", "GSP", F, recipe},
    {"X2", "删除处方", "GSP", F, recipe},
    {"EA", "数据上传到总部", "数据", F, exchange},
    {"EB", "将分部数据汇总", "数据", F, exchange},
    {"EG", "从总部接收进货数据", "数据", F, exchange},
    {"EF", "分发出货数据到分部", "数据", F, exchange},
    {"EH", "其他单位库存查询（指其他单位通过数据导出传输过来的库存信息）", "数据", F, exchange},
    {"VI", "禁止修改他人录入的业务数据", "数据", R},
    {"VT", "禁止浏览他人录入的业务数据", "数据", R},
    {"X5", "导出给远端仓库", "数据", F, remoteStore},
    {"X6", "导入远端仓库数据", "数据", F, remoteStore},
    {"X7", "导出给总部财务", "数据", F, remoteStore},
    {"X8", "导入总部财务数据", "数据", F, remoteStore},
    {"XC", "禁止浏览他人录入的客户信息", "数据", R},
    {"XB", "禁止修改他人录入的客户信息", "数据", R},
    {"XE", "禁止浏览其他业务员的客户信息", "数据", R},
    {"XD", "禁止修改其他业务员的客户信息", "数据", R},
    {"XF", "禁止浏览其他业务员的业务信息", "数据", R},
    {"XU", "禁止备份数据库", "数据", R},
    {"P1", "编辑/浏览 进货价", "价格权限", S},
    {"P2", "编辑/浏览 零售价", "价格权限", S},
    {"P3", "编辑/浏览 批发价", "价格权限", S},
    {"P5", "编辑/浏览 折扣", "价格权限", S},
    {"P4", "编辑/浏览 最低售价", "价格权限", S},
    {"P6", "查看利润", "价格权限", S},
};
// clang-format on

const PermissionCode* find(const QString& code) {
    // Second boxes are skipped so that a shared code takes its kind from its main row, wherever
    // that stands: AU meets the 中类 row first but yields the 颜色 row, a Function. The comparison is
    // case-sensitive.
    for (const PermissionCode& c : kCodes)
        if (code == QLatin1String(c.code) && c.kind != CodeKind::SecondBox) return &c;
    // A code without a row is neither restriction nor silent for the two checks below, so
    // CheckPower lets ADMIN pass it and shows a message to an operator whose group lacks it.
    return nullptr;
}
}  // namespace

std::span<const PermissionCode> PermissionCodes() { return kCodes; }
std::span<const PermissionTab> PermissionTabs() { return kTabs; }

// The goods word is put in at each call, so a changed GoodsTitle shows the next time a caption is
// asked for: with "配件", "{goods}字典" becomes "配件字典".
QString PermissionCaption(const PermissionCode& code) {
    return QString::fromUtf8(code.caption).replace(QStringLiteral("{goods}"), SysPara.GoodsTitle);
}

// Looks at the box alone: XQ counts as shown in every series, though its tab 门诊 is shown only in
// series 1, so the tab has to be asked too. A null condition means shown and is tested before the
// call through the pointer.
bool PermissionShown(const PermissionCode& code) { return !code.shown || code.shown(); }
bool PermissionTabShown(const PermissionTab& tab) { return !tab.shown || tab.shown(); }

// Collects the captions of all rows with this code in table order, hidden boxes included. XL gives
// "权限 XL 同时用于：修改商品流向单、客户审核" from either of its boxes.
QString PermissionHint(const PermissionCode& code) {
    QStringList uses;
    // The wrappers make this a comparison of text; == on the bare pointers would compare
    // addresses.
    for (const PermissionCode& c : kCodes)
        if (QLatin1String(c.code) == QLatin1String(code.code)) uses << PermissionCaption(c);
    // A row taken from the table finds itself, so a single entry means no other box shares the
    // code, and the hint is empty.
    if (uses.size() < 2) return QString();
    return QStringLiteral("权限 ") + QLatin1String(code.code) + QStringLiteral(" 同时用于：") + uses.join(QStringLiteral("、"));
}

// CheckPower returns the opposite of this for ADMIN, and groupHolds returns it as it is when the
// rights cannot be read: then WN comes out true, forbidden, and P1 false, not granted.
bool IsRestrictionCode(const QString& code) {
    const PermissionCode* c = find(code);
    return c && c->kind == CodeKind::Restriction;
}

// Restrictions count as silent because for them false from CheckPower is the good case, nothing
// forbidden, and a message about missing rights would be wrong. The Silent codes P1 to P6 are
// checked by LoadOperator at login, where each missing right would otherwise raise a message.
bool IsSilentCode(const QString& code) {
    const PermissionCode* c = find(code);
    return c && (c->kind == CodeKind::Restriction || c->kind == CodeKind::Silent);
}
