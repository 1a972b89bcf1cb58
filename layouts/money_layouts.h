#pragma once
#include "layouts/bill_layout.h"

#include <memory>

// The money reports of the statistics report form.
struct TRptStatMoney_F {
    static const TBillLayoutSpec& QuickRepDay();   // 现金收支日报: A4 portrait
    // The day's report over its rows (columns EarnType_Name, Client_Name, sReal_Amt, pReal_Amt,
    // HandleMan, GetRemark) with its head texts, the totals of income and expense and the net
    // after the last row, and the page count: ready to preview.
    static std::shared_ptr<TBillLayout> DayReport(TRowSet rows, const QString& title, const QString& unitName, const QString& maker,
                                                  const QString& date, const QString& day);
};
