#pragma once
#include "common/grid_document_window.h"

// The stock check's own columns, after the goods line: batch and expiry, count, profit/loss
// quantity, cost and dictionary retail price, stock value, profit/loss amount, and the levelling
// a row carries to the next save.
constexpr GridRole iBatch_No = kFirstDocumentRole, iValid_Date = kFirstDocumentRole + 1, iChk_Num = kFirstDocumentRole + 2,
                   iOdd_Num = kFirstDocumentRole + 3, iCost_Price = kFirstDocumentRole + 4,
                   iRetail_Price = kFirstDocumentRole + 5, iRemain_Amt = kFirstDocumentRole + 6,
                   iOdd_Amt = kFirstDocumentRole + 7, iLevel_Num = kFirstDocumentRole + 8;
