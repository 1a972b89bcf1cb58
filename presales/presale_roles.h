#pragma once
#include "common/grid_document_window.h"

// The columns of the pre-sales documents beyond the goods line every grid document has.
constexpr GridRole iRetail_Price = kFirstDocumentRole,   // the reference price
    iOut_Agio = kFirstDocumentRole + 1,                   // the discount factor
    iFitPrice = kFirstDocumentRole + 2,                   // reference price less unit price
    iDeliver_Date = kFirstDocumentRole + 3,               // a contract row's delivery date
    iDelivered = kFirstDocumentRole + 4,                  // delivered so far (Deliver_Num, OutH_Num)
    iOdd_Num = kFirstDocumentRole + 5;                    // what is left to deliver
