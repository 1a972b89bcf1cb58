#pragma once
#include "sales/sale_save.h"

// Where the cursor goes when a check stops: a header field by its name ("eClient_ID2",
// "eAmtMode_ID" …) or a grid line (1 …) and its column ("数量", "折扣" …).
struct SaleCheckFocus {
    QString field;
    int row = 0;
    QString column;
    // A batch shortage the operator answered with 选择其它批号: the other batches of the goods
    // (this condition) are picked into the grid from line pickFrom on.
    QString otherBatchFilter;
    int pickFrom = 0;
    // The operator declined to modify an audited document: the window clears and closes.
    bool closeWindow = false;
};

// The checks before a sales-out save, in their order: the first that stops ends them (true =
// stop; the message has been shown, the focus says where).  Questions are asked through the
// message boxes and stop on No.  The checks put defaults into empty fields, normalise the
// numbers, refresh the stock cells and, for a modify, gather the change log the save writes.
bool ValidateSale(TSaleDoc& doc, SaleCheckFocus& focus);
