#pragma once
#include <QString>
#include <array>

// The filter controls of the statistics launcher that a report may show.
enum class TReportOption {
    DateRange,       // 统计日期 … 至 …
    Classes,         // big, (middle,) small class
    MidClass,        // the middle class, with four class levels only
    Goods,           // one goods record
    FirstGoods,      // the goods edit receives the first goods when it is empty
    BigClass01,      // the big class is preset to "01"
    Store,           // warehouse
    Client,          // client
    Seller,          // salesperson
    PrintZero,       // 数量=0的不打印
    NotPrnLessZero,  // 数量<0的不打印
    NotFW,           // 不包含服务项目
    KuNone,          // 不包含库间调拨
    AgentSale,       // 只统计代销…
    SortOrder,       // 按数量 / 按金额
    SortDate,        // 按日期 / 按票据号
    WorkTime,        // shift hours
    YearPage,        // the year page (年度) instead of the filters
    YearBoxes,       // 不包含服务项目, 不包含库间调拨 on the year page
    CostPriceFrom,   // 进货价来自…字典
    MonthlyCut,      // cut-off day and number of months
    ViewCurKC,       // 显示最新库存
    SelfDefNo,       // 显示自设编号
    ValidWarn,       // 有效期<=
    InDateWarn,      // 入库日期在 … 个月前
    Hint,            // the red note that empty filters mean "all"
    Count
};

// Which filter controls a report shows.
struct TReportOptions {
    std::array<bool, size_t(TReportOption::Count)> shown{};
    bool has(TReportOption o) const { return shown[size_t(o)]; }
    void set(TReportOption o, bool on) { shown[size_t(o)] = on; }
};

// The controls of the report named `name`, by the launcher's rule table and the parameters
// (goods and salesperson words, four class levels, salespeople, commission goods, services).
// A report of a name the table does not list behaves as its words say.
TReportOptions ReportOptions(const QString& name);
