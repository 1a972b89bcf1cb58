#pragma once
#include "reports/report_options.h"

#include <QDate>
#include <QString>
#include <QVariantList>

// A condition of a report's SQL: text that is empty or begins with " and ", with its values
// bound in the order of its "?" marks.
struct TSqlFragment {
    QString text;
    QVariantList values;

    bool isEmpty() const { return text.isEmpty(); }
    TSqlFragment& add(const QString& sql, const QVariantList& bound = {});
    TSqlFragment& add(const TSqlFragment& other) { return add(other.text, other.values); }
    TSqlFragment operator+(const TSqlFragment& other) const;
    // The text with every value through the dialect's quoting function, for the routines of
    // other folders that take a condition as text.
    QString Inline() const;
};

// What the launcher's filter controls hold when a report runs: the chosen report, the
// controls it shows (`options`) and their values, shown or not.
struct TReportInputs {
    QString name;
    TReportOptions options;
    QDate start, end;
    QDate reportDate;
    QString maker;
    QString bigType, midType, tinyType, goods;
    QString client, clientName;
    QString store, storeName;
    QString seller;
    bool agentSale = false;
    bool printZero = true;
    bool notPrnLessZero = true;
    bool notFW = true;
    bool kuNone = false;
    bool notFW2 = true;
    bool kuNone2 = true;
    bool workTime = false;
    int fromHour = 1, toHour = 24;
    bool sortByAmount = false;    // 按金额 (else 按数量)
    bool sortByPaperNo = false;   // 按票据号 (else 按日期)
    bool costPriceFrom = false;
    bool viewCurKC = false;
    bool selfDefNo = false;
    QDate validLimit;
    int inDateMonths = 24;
    int beginDay = 26, monthNum = 2;
    int year = 2000;

    bool shows(TReportOption o) const { return options.has(o); }
    // A box that is shown and checked.
    bool checked(TReportOption o, bool box) const { return shows(o) && box; }
};

// The fragments every report builds on, and the head texts of its form.
struct TReportFragments {
    TSqlFragment Cond;            // the unit, the classes, commission goods, client, shift
    TSqlFragment GoodsCond;       // the classes and commission goods alone (b is aMaterial)
    TSqlFragment StoreCond;       // a.StorePos_ID
    TSqlFragment OStoreCond;      // a.OStorePos_ID
    TSqlFragment DeliverDateCond;
    TSqlFragment PerOutDateCond;
    TSqlFragment InDateCond;
    TSqlFragment OwnEntries;      // an operator who may not browse others' entries
    TSqlFragment OwnSales;        // … nor other salespeople's sales
    QString AuditIn, AuditOut, NotFW, Having, KuNone;
    QString ShiftText, PeriodText;
    QString UnitText, MakerText, DateText, StoreText;
};

// The fragments of a run. The unit condition is left out for the three reports that start
// without it; the shift applies to the three reports that read it.
TReportFragments BuildFragments(const TReportInputs& in);
// " having(sum(a.PerOut_Num) at the set decimals)<>0 ": groups whose quantity sums to zero
// are left out.
QString NumHaving();
// "统计日期：" + start + " 至 " + end, or the one date when both are the same day.
QString PeriodTextOf(const QDate& start, const QDate& end);
