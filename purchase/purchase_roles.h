#pragma once
#include "common/grid_document_window.h"

// The purchase documents' own columns (the order and the stock-in), after the goods line.
constexpr GridRole iTax_Rate = kFirstDocumentRole, iLowest_BuyPrice = kFirstDocumentRole + 1,
                   iBatch_No = kFirstDocumentRole + 2, iCreate_Date = kFirstDocumentRole + 3,
                   iValid_Date = kFirstDocumentRole + 4,
                   // The order: received and outstanding quantities, and the quantity this stock-in takes.
                   iInI_Num = kFirstDocumentRole + 5, iOdd_Num = kFirstDocumentRole + 6,
                   iThisIn_Num = kFirstDocumentRole + 7,
                   // The stock-in: first purchase price, approval number, stock on hand, preset retail and
                   // wholesale prices, appearance and acceptance, and a reopened row's loaded price and quantity.
                   iFirst_Price = kFirstDocumentRole + 8, iAuthorize_No = kFirstDocumentRole + 9,
                   iHaveNum = kFirstDocumentRole + 10, iPre_RetailPrice = kFirstDocumentRole + 11,
                   iPre_JobPrice = kFirstDocumentRole + 12, iFace_Quali = kFirstDocumentRole + 13,
                   iChk_Conclu = kFirstDocumentRole + 14, iOldPrice = kFirstDocumentRole + 15,
                   iOldNum = kFirstDocumentRole + 16,
                   // The stock-in: the key of the order or receipt row a row was taken from.
                   iPaper_List = kFirstDocumentRole + 17;
