#pragma once
#include <QDate>
#include <QString>

// The number prefixes and formats of the numbered document kinds of the current company
// unit, loaded by TDBVar::LoadNumberFormats whenever the unit is set.
struct TCompanyInfor {
    QString InDentPre;
    QString InWarePre;
    QString PricePre;
    QString HoldPre;
    QString PactPre;
    QString OutBasePre;
    QString ChkPre;
    QString FixPre;
    QString InDentFmt = QStringLiteral("YYMMDD001");
    QString InWareFmt = QStringLiteral("YYMMDD001");
    QString PriceFmt = QStringLiteral("YYMM00001");
    QString HoldFmt = QStringLiteral("YYMM00001");
    QString PactFmt = QStringLiteral("YYMM00001");
    QString OutBaseFmt = QStringLiteral("YYMM00001");
    QString ChkFmt = QStringLiteral("YYMMDD001");
    QString FixFmt = QStringLiteral("YYMMDD001");
};

extern TCompanyInfor CompanyInfor;

// A stored "<prefix>;<format>" value split as the loader does: trimmed; empty or ";" gives no
// prefix and the default; a value without ";" is all format.
void SplitNumberFormat(const QString& stored, const QString& defaultFormat, QString& prefix, QString& format);

// The head of a number (prefix, date part, separator) and its counter width, by the two
// tests a format is read by: "YYMMDD" (day form, 3 digits; else month form, 5 digits) and "-".
struct NumberHead {
    QString head;
    int width = 5;
};
NumberHead MakeNumberHead(const QString& prefix, const QString& format, const QDate& date);
