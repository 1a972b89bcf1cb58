#pragma once
#include <QString>

// The result of a picker, and the number or goods ID returned by a numbered save.
struct TCodeResult {
    static constexpr int kFieldCount = 27;
    QString crFields[kFieldCount];
    QString crSource;
    QString crNewNo;
    QString crNewMateID;
    QString crLastMateID;   // goods taken last in a goods list of the maintenance picker
    QString crMateGroup;
    QChar crChoice;

    void Clear() {
        for (QString& f : crFields) f.clear();
        crSource.clear();
    }
};

extern TCodeResult CodeResult;
