#pragma once
#include <QString>

// Options chosen in the print dialog and the extensions of exchange and backup files.
struct TPrnInfor {
    QString CodeFileExt;
    QString DataFileExt;
    QString DistFileExt;
    QString BakFileExt;
    QString ZtFileExt;
};

extern TPrnInfor PrnInfor;
