#pragma once
#include <QString>
#include <span>

// The product series, chosen by the name the program was started under, and what sets it apart.
struct ProductSeries {
    const char* exeName;     // lower case
    const char* seriesNo;
    const char* goodsWord;   // starting value of GoodsTitle; sPara.PF1 replaces it
    bool drugs;              // goods are medicines: general name, approval number, GSP certificate
    bool repair;             // vehicle repair: repair modes, fixed-price client types, repair orders
    const char* genNameWord; // the captions of Gen_Name and Gen_Abbr
    const char* genAbbrWord;
};
std::span<const ProductSeries> ProductSeriesTable();
// The row of a series number; a plain series for a number no row has.
const ProductSeries& SeriesOf(const QString& seriesNo);
// The row of the series loaded at login (SysPara.SeriesNo).
const ProductSeries& CurrentSeries();
