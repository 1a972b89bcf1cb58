#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantMap>

// A clinic visit record with its Chinese prescription, Western prescription and fee list,
// saved and deleted whole in one transaction under the current unit.  The record number is
// the visit date "YYYYMMDD" and the unit's three-digit counter of that date; the prescriptions
// and the fee list carry it behind "ZC", "XC" and "FY".

// The record's own values by column of gRecHis (Client_Name, Sex, …, the eleven history
// texts, Doctor_Name, Init_Diag, …); the number, dates, patient client and the numbers of its
// lists are the save's.
struct ClinicRecord {
    QString no;        // empty for a new record
    QDate seeDate;
    QVariantMap values;
};

// A row of the Chinese prescription; `listNo` 0 for a new row.
struct CnLine {
    int listNo = 0;
    int rowNo = 0;   // the grid row
    QString goods;
    double unitNum = 0;   // 单剂量
    double doNum = 0;     // 总剂量
    double unitPrice = 0;
    int jiNum = 0;        // 剂数 of the whole prescription
    QString usage, remark;
};
struct WestLine {
    int listNo = 0;
    int rowNo = 0;
    QString goods;
    double doNum = 0;   // 单剂量
    QString doNumUnit;
    double sumNum = 0;  // 总剂量
    double unitPrice = 0;
    QString usage, remark;
};
struct FeeLine {
    int listNo = 0;
    int rowNo = 0;
    QString goods;
    double feeAmt = 0;
    QString remark;
};
struct ClinicLines {
    QList<CnLine> cn;
    QList<WestLine> west;
    QList<FeeLine> fees;
};

// The number a record of the unit on `seeDate` would get now (shown before a save; the save
// takes its own).
QString PreviewRecordNo(const QDate& seeDate);
// Adds (empty `record.no`) or changes the record and its rows in one transaction: a new record
// takes its number from the unit's counter of the visit date; the patient is linked to the
// client of the same name and sex, or becomes a new client of the unit; rows with a `listNo`
// are changed, the others added.  Gives the record number.  Throws SqlError (TextTooLong for a
// text longer than its column).
QString SaveClinicRecord(const ClinicRecord& record, const ClinicLines& lines, const QString& inputMan, const QDate& inputDate);
// Deletes a record and its three lists in one transaction and writes "删除病历处方 病历号:<no>"
// with the patient's name and address to the operation log.  False when the unit has no such
// record.  Throws SqlError.
bool DeleteClinicRecord(const QString& no);
// Deletes one saved row of a list at once ("gReciCn", "gReciWest" or "gReciFee") and writes
// `action` with the line `logLine` to the operation log, in one transaction.  Throws SqlError.
void DeleteClinicLine(const QString& table, int listNo, const QString& logLine, const QString& action);
