#pragma once
#include "layouts/bill_layout.h"

// The sales contract: both parties, the goods table as clause 一 with 12 lines a page, and on
// every page the totals, the amount in capitals, the clauses 二 to 十三 each on its ruled line and
// the two parties' signature blocks.
struct TQRPact_F {
    static constexpr int RowsPerPage = 12;
    static const TBillLayoutSpec& QuickRepaPact();   // A4 portrait
    // The ruled clause lines and the frames of the signature blocks, once the layout is built.
    static void RuleClausesAndFrameParties(TBillLayout& layout);
    // The clause labels in their order, 二 to 十三, with their prefixes and fields.
    struct Clause {
        const char* name;
        const char* prefix;
        const char* field;
    };
    static const std::vector<Clause>& Clauses();
};
