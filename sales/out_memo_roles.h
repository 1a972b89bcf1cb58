#pragma once
#include "common/grid_document_window.h"

// The sales-out's own columns, after the goods line: lowest and list retail price, discount,
// tax rate, price after discount, points, discount amount, batch and production date, reserved
// and invoiced quantities, typed out batch, last sale price, cost, profit, shelf life, and the
// consumed batch, loaded price and quantity and saved row of a reopened row.
constexpr GridRole iLowest_Amt = kFirstDocumentRole, iRefPrice = kFirstDocumentRole + 1, iAgio = kFirstDocumentRole + 2,
                   iTax_Rate = kFirstDocumentRole + 3, iOutPrice = kFirstDocumentRole + 4, iScore = kFirstDocumentRole + 5,
                   iFitPrice = kFirstDocumentRole + 6, iBatch_No = kFirstDocumentRole + 7,
                   iCreate_Date = kFirstDocumentRole + 8, iHold_Num = kFirstDocumentRole + 9,
                   iInvoice_Num = kFirstDocumentRole + 10, iOBat_No = kFirstDocumentRole + 11,
                   iLastPrice = kFirstDocumentRole + 12, iCost_Price = kFirstDocumentRole + 13,
                   iProfit = kFirstDocumentRole + 14, iProtect_Month = kFirstDocumentRole + 15,
                   iInWare_No = kFirstDocumentRole + 16, iOldPrice = kFirstDocumentRole + 17,
                   iOldNum = kFirstDocumentRole + 18, iOrder_ID = kFirstDocumentRole + 19;
