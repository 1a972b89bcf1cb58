// The launcher's rule table: which filter controls each statistics report shows. The rules
// run in order over a start state; a report of a new name behaves as the words of its name say.
#include "reports/report_options.h"

#include "core/sys_para.h"

namespace {
using O = TReportOption;

// Follow copies instead of setting a fixed value, so its result depends on the rows that ran
// before it. MidClass copies Classes only after the last Classes row; placed above the Hide rows
// it would keep the starting true.
enum class Effect { Show, Hide, Follow };   // Follow: takes the value `source` has at that point
enum class Match { Exact, Contains, ContainsButNot, Always };

// The rows of kRules fill these fields by position, so the field order is part of the table's
// format. Follow rows pass an empty except just to reach source.
struct OptionRule {
    O option;
    Effect effect;
    Match match;
    const char* text;          // "{g}" the goods word, "{s}" the salesperson word
    const char* except = "";   // ContainsButNot: a name holding this too is not matched
    // A Follow row must name its source: Count is one past the last option, and reading it would
    // index outside the shown array.
    O source = O::Count;       // Follow
};

constexpr Effect Show = Effect::Show, Hide = Effect::Hide;
constexpr Match Exact = Match::Exact, Contains = Match::Contains;

// The last matching row for an option wins, so general rows come first and exceptions after them.
// For 库存余额明细表, DateRange is switched on by the Always row, off by 库存, and on again by its Exact
// row. An option with no matching row stays off.
const OptionRule kRules[] = {
    // Date range
    {O::DateRange, Show, Match::Always, ""},
    {O::DateRange, Hide, Contains, "库存"},
    {O::DateRange, Hide, Contains, "有效期"},
    {O::DateRange, Hide, Exact, "入库日期预警"},
    {O::DateRange, Hide, Exact, "仓库预留数量表"},
    {O::DateRange, Hide, Exact, "仓库库存数量表"},
    {O::DateRange, Hide, Contains, "销售情况月份汇总表"},
    {O::DateRange, Show, Exact, "库存余额明细表"},
    {O::DateRange, Show, Exact, "库存历史表"},
    // Classes
    {O::Classes, Show, Match::Always, ""},
    {O::Classes, Hide, Exact, "客户购物排行榜"},
    {O::Classes, Hide, Exact, "销售业绩表"},
    {O::Classes, Hide, Contains, "收支"},
    {O::Classes, Hide, Contains, "{s}"},
    {O::Classes, Hide, Contains, "登录人员"},
    {O::Classes, Hide, Contains, "代销"},
    {O::Classes, Hide, Contains, "销售情况月份汇总表"},
    {O::MidClass, Effect::Follow, Match::Always, "", "", O::Classes},
    {O::AgentSale, Effect::Follow, Match::Always, "", "", O::Classes},
    // One goods record, and what the long reports preset
    {O::Goods, Show, Exact, "库存历史表"},
    {O::Goods, Show, Exact, "月份库存表"},
    {O::Goods, Show, Exact, "进销存一览表"},
    {O::Goods, Show, Exact, "进销存明细台帐"},
    {O::Goods, Show, Exact, "库存余额明细表"},
    {O::BigClass01, Show, Exact, "库存历史表"},
    {O::BigClass01, Show, Exact, "月份库存表"},
    {O::BigClass01, Show, Exact, "进销存一览表"},
    {O::FirstGoods, Show, Exact, "进销存明细台帐"},
    {O::FirstGoods, Show, Exact, "库存余额明细表"},
    // Warehouse
    {O::Store, Show, Match::Always, ""},
    {O::Store, Hide, Contains, "现金"},
    {O::Store, Hide, Contains, "{s}"},
    {O::Store, Hide, Contains, "登录人员"},
    {O::Store, Hide, Contains, "代销"},
    {O::Store, Hide, Contains, "销售情况月份汇总表"},
    {O::Store, Hide, Contains, "仓库"},
    {O::Store, Hide, Exact, "客户购物排行榜"},
    // Client
    {O::Client, Show, Match::Always, ""},
    {O::Client, Hide, Contains, "仓库"},
    {O::Client, Hide, Contains, "库存"},
    {O::Client, Hide, Contains, "入库"},
    {O::Client, Hide, Contains, "退货"},
    {O::Client, Hide, Contains, "进销存"},
    {O::Client, Hide, Contains, "榜"},
    {O::Client, Hide, Contains, "收支"},
    {O::Client, Hide, Contains, "有效期"},
    {O::Client, Hide, Contains, "{s}"},
    {O::Client, Hide, Contains, "登录人员"},
    {O::Client, Hide, Contains, "代销"},
    {O::Client, Hide, Contains, "销售情况月份汇总表"},
    {O::Client, Hide, Contains, "采购销售"},
    {O::Client, Hide, Exact, "销售业绩表"},
    {O::Client, Hide, Exact, "客户购物数量表"},
    // 数量=0的不打印
    {O::PrintZero, Show, Exact, "库存一览表"},
    {O::PrintZero, Show, Exact, "库存数量表"},
    {O::PrintZero, Show, Exact, "库存预售表"},
    {O::PrintZero, Show, Exact, "库存成本一览表"},
    {O::PrintZero, Show, Exact, "{g}销售排行榜"},
    {O::PrintZero, Show, Exact, "销售明细表"},
    {O::PrintZero, Show, Exact, "销售情况汇总表"},
    {O::PrintZero, Show, Exact, "客户购物明细表"},
    {O::PrintZero, Show, Exact, "登录人员销售统计表"},
    {O::PrintZero, Show, Exact, "登录人员销售日报"},
    {O::PrintZero, Show, Exact, "入库明细表"},
    {O::PrintZero, Show, Exact, "库存余额明细表"},
    {O::PrintZero, Show, Exact, "{s}销售明细表"},
    {O::PrintZero, Show, Exact, "客户购物排行榜"},
    {O::PrintZero, Show, Contains, "仓库"},
    // Salesperson
    {O::Seller, Show, Contains, "{s}销售明细表"},
    {O::Seller, Show, Exact, "客户购物排行榜"},
    // Order
    {O::SortDate, Show, Exact, "客户购物明细表"},
    {O::SortOrder, Show, Contains, "榜"},
    // 不包含服务项目
    {O::NotFW, Effect::Follow, Match::Always, "", "", O::Classes},
    {O::NotFW, Show, Exact, "客户购物排行榜"},
    {O::NotFW, Hide, Contains, "库存"},
    {O::NotFW, Hide, Contains, "入库"},
    {O::NotFW, Hide, Exact, "有效期预警"},
    {O::NotFW, Hide, Contains, "仓库"},
    {O::NotFW, Hide, Contains, "退货"},
    {O::NotFW, Hide, Match::ContainsButNot, "采购", "采购销售"},
    // 不包含库间调拨
    {O::KuNone, Show, Exact, "{g}销售排行榜"},
    {O::KuNone, Show, Exact, "销售情况汇总表"},
    {O::KuNone, Show, Exact, "销售业绩表"},
    {O::KuNone, Show, Exact, "销售明细表"},
    {O::KuNone, Show, Exact, "代销{g}销售汇总表"},
    {O::KuNone, Show, Exact, "代销{g}销售明细表"},
    {O::KuNone, Show, Exact, "{s}销售排行榜"},
    {O::KuNone, Show, Exact, "{s}销售明细表"},
    {O::KuNone, Show, Contains, "客户"},
    // The rest belong to one or two reports each
    {O::WorkTime, Show, Exact, "入库明细表"},
    {O::WorkTime, Show, Exact, "销售明细表"},
    {O::YearPage, Show, Exact, "月份收支汇总表"},
    {O::YearPage, Show, Exact, "销售情况月份汇总表"},
    {O::YearBoxes, Show, Exact, "销售情况月份汇总表"},
    {O::CostPriceFrom, Show, Exact, "库存成本一览表"},
    {O::MonthlyCut, Show, Exact, "月份库存表"},
    {O::ViewCurKC, Show, Exact, "库存历史表"},
    {O::SelfDefNo, Show, Exact, "库存数量表"},
    {O::NotPrnLessZero, Show, Exact, "库存预售表"},
    {O::NotPrnLessZero, Show, Exact, "库存成本一览表"},
    {O::ValidWarn, Show, Exact, "有效期预警"},
    {O::InDateWarn, Show, Exact, "入库日期预警"},
};

// The placeholders are filled in at each comparison, so the table stays constant while the rows
// use the current titles. SellerTitle must not be empty: a Contains row with "{s}" alone would
// then match every name.
QString words(const char* text) {
    return QString::fromUtf8(text).replace(QStringLiteral("{g}"), SysPara.GoodsTitle).replace(QStringLiteral("{s}"), SysPara.SellerTitle);
}

bool matches(const OptionRule& r, const QString& name) {
    // Exact compares the whole name, so a variant with an extra word misses those rows but can
    // still match the Contains rows.
    switch (r.match) {
    case Match::Always: return true;
    case Match::Exact: return name == words(r.text);
    case Match::Contains: return name.contains(words(r.text));
    // A name with 采购 loses NotFW, while one with 采购销售 keeps the value followed from Classes,
    // unless another row changes it.
    case Match::ContainsButNot: return name.contains(words(r.text)) && !name.contains(words(r.except));
    }
    // Reached only by a value outside the enum; such a row then has no effect.
    return false;
}
}  // namespace

// Starts with every option off, applies the table, then lets the parameters and the year page take
// options away. A name that matches only the Always rows, even an empty one, gets the date range,
// classes, warehouse and client, plus the options that follow Classes.
TReportOptions ReportOptions(const QString& name) {
    TReportOptions o;
    for (const OptionRule& r : kRules) {
        if (!matches(r, name)) continue;
        // Both true and false are written, so a Hide row undoes an earlier Show. Follow reads o as
        // it stands at this row, not its final state.
        o.set(r.option, r.effect == Effect::Follow ? o.has(r.source) : r.effect == Effect::Show);
    }
    // What the parameters allow.
    if (!SysPara.FourDir.on()) o.set(O::MidClass, false);
    // The parameters run after the table and only switch options off, so no row can bring back
    // what a parameter forbids.
    if (!SysPara.AgentSale.on()) o.set(O::AgentSale, false);
    if (!SysPara.ViewSeller.on()) o.set(O::Seller, false);
    // The sense is reversed here: the option goes when the parameter is on, not when it is off.
    if (SysPara.HideFWItem.on()) o.set(O::NotFW, false);
    // The year page replaces the filter page and everything on it.
    if (o.has(O::YearPage))
        for (size_t k = 0; k < o.shown.size(); ++k)
            if (TReportOption(k) != O::YearPage && TReportOption(k) != O::YearBoxes) o.shown[k] = false;
    // Derived from the final state, not from a rule. The table leaves Store on for 月份收支汇总表, but
    // the year page clears it along with the other filters, so that report shows no hint.
    o.set(O::Hint, o.has(O::Classes) || o.has(O::Store) || o.has(O::Client));
    return o;
}
