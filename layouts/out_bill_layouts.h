#pragma once
#include "layouts/bill_layout.h"

// What the sales-out layouts share: the unit, quantity and price columns, and the goods code
// (the self-defined number where the parameter asks for it).
namespace OutCells {
extern const TLayoutColumn Unit, Qty, Price;
QString GoodsCode(TBillLayout& l);
}  // namespace OutCells

// The sales-out bill layouts with page subtotals, by layout form.
struct TRpt_FH_F {
    static const TBillLayoutSpec& QuickRepOut();      // style "6-1", 340 × 96.4 mm
    static const TBillLayoutSpec& QuickRepOut_6();    // style "6-0", 241 × 92 mm
    static const TBillLayoutSpec& QuickRep_BatNo();   // style "8"
    static const TBillLayoutSpec& QuickRep_ODC();     // style "11", OTC
};

struct TRpt_FH1_F {
    static const TBillLayoutSpec& QuickRep_BatNo();   // style "9", validity dates
    static const TBillLayoutSpec& QuickRep_A4();      // style "10", batch and retail price
};

struct TRpt_C_F {
    static const TBillLayoutSpec& QuickRepOut_6();    // the invoice list
    static const TBillLayoutSpec& QuickRepOutLine();  // style "十八", 220 × 140 mm with page subtotals
    // Page sums of the invoice list: quantity, amount without tax, tax, amount with tax.
    static void SumOut6Pages(TBillLayout& layout);
};

struct TRpt_OutNew_F {
    static const TBillLayoutSpec& QuickRepOutPrice(); // style "十四": the sale as a price list under the fax head, A4
    static const TBillLayoutSpec& QuickRepOut_19();   // style "十九", 297 × 92 mm with package counts
};

struct TRpt_FH2_F {
    static const TBillLayoutSpec& QuickRep_ZhengHeOut();   // style "十二", 220 × 140 mm with page subtotals
};
