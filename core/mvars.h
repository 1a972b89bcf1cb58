#pragma once
#include <QDate>
#include <QObject>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QWidget;
class TSkinData;

// What belongs to the login: its date and the texts of it, the formats chosen, the captions
// and the list of open function windows.  One instance, global MVars.
class TMVars : public QObject {
    Q_OBJECT
public:
    explicit TMVars(QObject* owner = nullptr);
    ~TMVars() override;

    // --- Shared state
    QString AmtSepFormat = QStringLiteral("###,##0.00");
    QString AmtFormat = QStringLiteral("#####0.00");
    QString QtyFormat = QStringLiteral("0.##");
    char DateStyle = 'C';
    char DateSep = '-';
    QString LogDateText;
    QString InputDateText;
    QDate LogDate;
    QString DateFormat;
    QString DateErrorMsg;
    QString DateKeys;
    char ThousandSep = ',';
    QString FormCaption;
    QStringList StateList;
    QStringList YesNoList;
    QStringList OpenForms;
    QStringList LogList;
    TSkinData* SkinData = nullptr;   // the window skin, only where its data file exists
    QString FuncCaption;
    QString RptMaker;
    QString RptDate;
    void SetDateStyle(int mode);
    void ApplyDateFormat();
    void RemoveOpenForm(const QString& name);
};

extern TMVars* MVars;
