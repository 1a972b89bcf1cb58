#pragma once
#include <QString>

// What the parameter form's receipt preview shows of the receipt; the front desk draws it.
struct PosPreviewOptions {
    bool noSaleNo = false, noClient = false, noScore = false, printTel = false, noCasher = false, printAmtMode = false;
    QString title1, title2, tail1, tail2, tail3, tail4;
};
