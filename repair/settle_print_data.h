#pragma once
// What every settlement print reads of one settlement of the current unit: the head of its
// sales-out document, its signer, the repaired car, the unit's particulars and the totals.
#include "repair/settle_prints.h"

#include <QSqlRecord>

struct TSettleHead {
    QString no, fixNo, workMan, clientName, settleDate, signMan, inputTime, remark;
    QSqlRecord out, car, unit;   // the document's first row, the repair order, the unit
    double due = 0, received = 0, rebate = 0;
    QString outText(const char* field) const { return DisplayText(out.value(QLatin1String(field))).trimmed(); }
    QString carText(const char* field) const { return DisplayText(car.value(QLatin1String(field))); }
    QString unitText(const char* field) const { return DisplayText(unit.value(QLatin1String(field))).trimmed(); }
    // The settlement date and the time it was entered.
    QString settleTime() const { return settleDate + (inputTime.isEmpty() ? QString() : QLatin1Char(' ') + inputTime); }
    QString km() const;
};

// " and substring(Material_ID …)='FW' " for service items, "<>'FW'" for parts, in the dialect.
QString SettleServiceTest(bool services);
// " and (Material_Name<>'客户返利')" when the rebate is left out, else nothing.
QString SettleRebateTest(const TSettlePrintOptions& options);

// Reads the head; false after a failing statement was said.
bool ReadSettleHead(const QString& settleNo, const TSettlePrintOptions& options, TSettleHead& head);
// Opens a statement over the settlement's rows, bound to the number and the unit (in that
// order); false after a failure was said.
bool OpenSettleRows(TRowSet& rows, const QString& sql, const QString& settleNo);
// The settlement's tax rate (per cent).
double SettleTaxRate(const QString& settleNo);

// The three lists fed row by row (样式二, 样式(社会/大车), 样式(政府)).
std::unique_ptr<TRepairPrint> BuildFedSettleList(TSettleStyle style, const TSettleHead& head, const TSettlePrintOptions& options);
