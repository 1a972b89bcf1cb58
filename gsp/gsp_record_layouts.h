#pragma once
#include "layouts/bill_layout.h"

// The printed GSP record sheets: one layout description per report on the bill layout.
// A layout's rows are the sheet's statement; what a row does not hold comes from the lookups
// the print routine fills (see the keys below) or stands fixed.

namespace GspLayoutKey {
// The acceptance, keeper or checker text printed on every row (or the first row's name).
constexpr const char* Checker = "Checker";
// The certificate text of the purchase acceptance.
constexpr const char* FitCert = "FitCert";
// The acceptance man of the purchase acceptance's buyer column.
constexpr const char* Buyer = "Buyer";
}  // namespace GspLayoutKey

// Option of the acceptance reports: each row prints its own Chk_Man instead of the Checker text.
constexpr const char* kGspRowChecker = "RowChecker";

// The layout of a sheet (1 … 14); `wrapped`: the A4 report of sheets 2 and 6.
const TBillLayoutSpec& GspRecordLayout(int sheet, bool wrapped);
// Names of the items the print routine fills.
constexpr const char* kGspComName = "lComName";
constexpr const char* kGspDate = "lDate";
constexpr const char* kGspInWareNo = "lInWareNo";
constexpr const char* kGspRptMan = "lRptMan";
constexpr const char* kGspRptDate = "lRptDate";
constexpr const char* kGspQtyTotal = "lSumNum";
constexpr const char* kGspAmtTotal = "lSumAmt";
