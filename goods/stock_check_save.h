#pragma once
#include "core/sql_transaction.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

// A stock check as its saves see it: the header every row repeats, and the counted rows.
struct TCheckHead {
    QString unit;
    QString no;              // the check number; empty for a new check
    QDate date;              // 盘点日期
    QString storeID;         // the warehouse counted
    QString chkMan;          // 经手人
    QString remark;          // 说明
    QString inputMan;        // the operator
    QString entryDate;       // 'YYYY-MM-DD'
    // Levelling: the business date of the adjustments, their hour, and the stock rules.
    QDate bizDate;
    int hour = 0;
    bool byBatch = false;    // stock is counted by batch number
    bool needInAudit = false;
    bool permitOut = false;
};

struct TCheckLine {
    int rowNo = 0;           // the grid row, 1 for the first
    QString listNo;          // a saved row's key; empty for a new row
    QString goods;
    QString name;            // name and pack size, for messages
    double remain = 0;       // 本期库存数
    double chk = 0;          // 盘点数量
    QString rowRemark, batchNo, validDate;
    // What levelling books for the row in the save: count − book stock; 0 books nothing.
    double level = 0;
};

// What the levelling of a row did in the save that ran it.
struct TLevelled {
    int rowNo = 0;
    double booked = 0;       // + taken in, − returned
    double remain = 0;       // the book stock the row reached, saved as its 本期库存数
    QString rowRemark;       // the row's remark with "找平数…;" appended when something was booked
    bool nothingToReturn = false;   // a return found no batch holding stock
};

// The progress of a save in percent, for the main window's progress bar.
using CheckProgress = std::function<void(int percent)>;

// Firebird: each save is one transaction, run again when another station's change meets it;
// the check's number and keys are taken inside it, then every row's levelling (adjustment
// rows in aAuditor carrying the number in Head_No, return bookings), then the rows.  Throws
// SqlError after rolling back.  `levelled` gets one entry per row that levelling touched.
QString SaveNewCheck(QSqlDatabase db, const TCheckHead& head, const QList<TCheckLine>& lines,
                     QList<TLevelled>* levelled = nullptr, const CheckProgress& progress = {});   // the number
void SaveModifiedCheck(QSqlDatabase db, const TCheckHead& head, const QList<TCheckLine>& lines,
                       QList<TLevelled>* levelled = nullptr, const CheckProgress& progress = {});
void DeleteCheck(QSqlDatabase db, const QString& unit, const QString& no);
void DeleteCheckRow(QSqlDatabase db, const QString& unit, const QString& listNo);

// The stock batches a row counted by batch stands for: those of its batch number, or, for a
// row without one, the goods' unnumbered batches ('' and NULL alike).  The condition on
// `column`; the number is bound into `values`, or quoted inline when `values` is null.
QString CheckBatchCondition(const QString& column, const QString& batchNo, QVariantList* values);

// SQL Server: the same saves as one batch each, values quoted; the new check's batch selects
// its number.
QString NewCheckMsText(const TCheckHead& head, const QList<TCheckLine>& lines);
QString ModifiedCheckMsText(const TCheckHead& head, const QList<TCheckLine>& lines);
