#pragma once
#include <QString>

// Options chosen in the print dialog and the extensions of exchange and backup files.
struct TPrnInfor {
    int MaxPageLen = 2311;        // the longest continuous-paper page, millimetres
    bool NonePrice = false;       // prices and amounts printed empty
    bool NoneRealAmt = false;
    bool NoneFlowCode = false;
    bool LessPaper = false;
    QString BillType;
    QString CodeFileExt;
    QString DataFileExt;
    QString DistFileExt;
    QString BakFileExt;
    QString ZtFileExt;
};

extern TPrnInfor PrnInfor;
