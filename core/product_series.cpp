/*
 * Holds the fixed table of product series and finds a row in it by series number. The references
 * returned point into static data and stay valid while the program runs; CurrentSeries looks
 * SysPara.SeriesNo up anew at each call.
 */
#include "core/product_series.h"

#include "core/sys_para.h"

namespace {
const ProductSeries kProductSeries[] = {
    // exe        series goods   drugs  repair general name and its short code
    {"orvomedi", "1", "药品", true,  false, "通用名", "通用名简码"},
    {"orvocar",  "2", "配件", false, false, "通用名", "通用名简码"},
    {"orvobiz",  "3", "药品", true,  false, "通用名", "通用名简码"},
    {"orvofix",  "4", "配件", false, true,  "通用名", "通用名简码"},
    {"quindle",  "5", "药品", true,  false, "商品名", "商品简码"},
    {"jinhet",   "6", "产品", false, false, "通用名", "通用名简码"},
    {"ferrix",   "7", "商品", false, false, "通用名", "通用名简码"},
    {"vaultam",  "8", "货物", false, false, "通用名", "通用名简码"},
};
const ProductSeries kNoSeries{"", "0", "", false, false, "通用名", "通用名简码"};
}  // namespace

std::span<const ProductSeries> ProductSeriesTable() { return kProductSeries; }

const ProductSeries& SeriesOf(const QString& seriesNo) {
    for (const ProductSeries& s : kProductSeries)
        if (seriesNo == QLatin1String(s.seriesNo)) return s;
    // An empty or unknown number ends here: neither drugs nor repair, and an empty goods word.
    return kNoSeries;
}
const ProductSeries& CurrentSeries() { return SeriesOf(SysPara.SeriesNo); }
