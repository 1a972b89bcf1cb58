#pragma once
#include "common/document_version.h"
#include "core/sql_transaction.h"

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariantMap>

// A sales-out document as the sales window holds it: the header fields and the grid lines,
// every value as the cell or field text.  The checks normalise the texts; the save reads them.

// One grid line.  A line loaded from a saved document carries its out row (columns 31-35).
struct TSaleLine {
    QString goods, name, pattern, unitName;
    QString colour, origin;  // 颜色, 产地: a name typed in the concise mode becomes goods with them
    QString qty;             // 数量
    QString price;           // the list price of the price column
    QString agio;            // 折扣
    QString unitPrice;       // 折后单价
    QString tax;
    QString storeID, storeName;
    QString oBatNo, rowRemark, batchNo, createDate, protectMonth, score;
    QString lowestPrice;     // 最低售价, empty when the column is hidden
    QString stock;           // the stock cell
    QString orderID;         // 出库序号: the saved out row, empty for a new line
    QString listNo;          // 入库索引号: the batch the saved row drew on
    QString inWareNo;        // 入库单号
    QString oldQty;          // 修改前数量
    QString oldUnitPrice;    // 修改前单价
    QString invoiceNum;      // 开票数量: invoiced with the sale when the unit keeps invoice rows

    bool counted() const { return !goods.trimmed().isEmpty() && !name.trimmed().isEmpty(); }
    bool operator==(const TSaleLine&) const = default;
};

// One line of the extra payment modes (其它付款方式).
struct TOtherAmtLine {
    QString amtMode, amtModeName, amount, remark;
    bool operator==(const TOtherAmtLine&) const = default;
};

struct TSaleDoc {
    char action = 'A';        // 'A' new; any other letter a saved document (modify, audit)
    QChar billType = '1';     // 1 sales out, 2 transfer, 3 loss report, 4 return, 5 distribution
    QChar outBillKind = 'N';  // TDBVar.OutBillKind when the window opened
    QString unit;
    QString no;               // the saved document's number; empty for a new one
    QString clientType, client, clientName, memberCard;
    bool clientTypeShown = true;
    QString amtMode = QStringLiteral("1"), amtModeName;
    QString storeID, storeName;   // header warehouse
    bool storeShown = true;
    QString destStoreID;          // transfers: the destination warehouse
    bool destStoreShown = false;
    QString bizType = QStringLiteral("2"), bizTypeName = QStringLiteral("零售");
    bool bizTypeShown = false;
    QString trafficMode = QStringLiteral("0"), trafficModeName, trafficFee = QStringLiteral("0");
    bool trafficModeShown = false, trafficToAmt = false;
    QString outDate;          // YYYY-MM-DD
    QString invoiceNo, remark, outName, coSeller, chkMan, keepMan, accMan, checkMan;
    QString drawMateMan, mediFlowCode, receiveMan, getDays = QStringLiteral("90");
    bool auditShown = false;
    QString auditChoice;      // "V" 通过, "U" 不通过, "I" 未审核; empty: none chosen
    QString auditMan, auditDate;
    QString storedAuditState; // the saved document's state: as loaded, then as the save reads it
    bool auditCaption = false;  // the window's caption names 审核: a state must be chosen
    QString fixNo, carType, carNo, carKm = QStringLiteral("0");
    bool repairShown = false;   // the repair-order fields are on screen
    QString points[7] = {"0", "0", "0", "0", "0", "0", "0"};   // 购物积分 … 本次结余分
    QString clientPrize = QStringLiteral("0");
    QString shouldAmt = QStringLiteral("0"), realAmt = QStringLiteral("0");
    bool realAmtShown = true;
    QString cash, change;     // the POS panel and the checkout
    QString loadedRealAmt = QStringLiteral("0"), loadedAmtMode;   // as the saved document was loaded
    int loadedVersion = -1;   // the saved document's version as loaded; -1: not compared
    bool isInvoice = false, autoAgio = false;
    bool wholesalePrice = false;   // the price column reads 批发价
    QString paperCaption, paperNo; // the linked quotation, contract or reservation
    QString headNo;           // a return: the earlier sale its rows were picked from
    QString recMediNo;        // a sale of a clinic record's prescriptions: the record
    QVariantMap recipeCheck;  // 登记验方: the prescription check registered with the sale
    QString invoiceType;      // 开票类型 of the invoice rows written with a new sale
    bool otherModes = false;  // 其它 ticked
    QList<TOtherAmtLine> otherLines;
    bool posPanel = false;
    bool shown = true;        // the window is on screen (the quantity-total question)
    QList<TSaleLine> lines;   // grid rows 1 … in order
    QStringList changeLog;    // what a modify changed, written with the save

    bool isNew() const { return action == 'A'; }
    bool operator==(const TSaleDoc&) const = default;
};

// A save the document's own rules refuse; the message is ready for the operator.
class SaleRefused : public SqlError {
public:
    explicit SaleRefused(const QString& message) : SqlError(QString(), message) {}
};

// The audit-state letter the save writes: 'D' without audit; under audit 'V', 'U' or 'I' by
// the chosen state, and 'V' again for a document already passed.
QChar SaleAuditLetter(const TSaleDoc& doc);
// The receivable (and a receiving side's payable) is written for a document that needs no
// audit or has passed it, in both dialects.
bool SaleWritesReceivable(const TSaleDoc& doc);
// A saved document passes its audit now: every saved line takes its whole quantity, once.
bool SaleAuditPassNow(const TSaleDoc& doc);
// The amount due: quantity × price after discount over the lines with a name.
double SaleShouldAmt(const TSaleDoc& doc);

// A reopened document is saved only over the version it was loaded at.
inline const DocumentStamp kOutMemoStamp{QStringLiteral("aOutMemo"), QStringLiteral("OutBase_No")};
inline const QString kSaleChangedElsewhere = kDocumentChangedElsewhere;

// Firebird: the whole document in one transaction (rows through the stock engine, prices of
// the goods dictionary, the client's salesperson, header, receivable, fees, payment modes,
// card balance and the modify log), run again on another station's change.  Gives the
// document number.  Throws SaleRefused (a shortage names its grid line, a document another
// station saved since it was loaded says kSaleChangedElsewhere) or SqlError.
// Given the window's SaveInFlight, a commit whose answer is lost with the link to the server
// leaves the save in doubt there, with the number it took.
QString SaveSale(QSqlDatabase db, const TSaleDoc& doc, SaveInFlight* inFlight = nullptr);

// SQL Server: the same save as one batch, values quoted.
QString SaleSaveMsText(const TSaleDoc& doc);

// The goods dictionary's empty retail (or wholesale) prices that the lines' prices fill, as
// bound statements run in the saving transaction.
QList<QPair<QString, QVariantList>> SaleDictPriceStatements(const TSaleDoc& doc);

// The statements that complete a document around its rows, in the current dialect's text
// (SQL Server: the number as @NewNo for a new document).
QString SaleHeaderSql(const TSaleDoc& doc);
QString SaleFeeSql(const TSaleDoc& doc);
QString SaleOtherAmtModeSql(const TSaleDoc& doc);

