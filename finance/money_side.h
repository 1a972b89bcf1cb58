#pragma once
#include <QString>

// Money received from clients and money paid to suppliers are kept alike: a header per receipt
// or payment, one row per document it pays in the receivables or payables table (with the
// remainder as a prepayment row), and the paid amount and payment state on the document's
// first row.  A side names the tables and columns of one of the two.
struct MoneySide {
    const char* money;         // 来款 / 付款
    const char* prepayment;    // 预收款 / 预付款
    // The header: 来款 (aComeAmt) or 付款 (aGoAmt).
    const char* header;
    const char* number;        // ComeNo / GoNo, also the rows' link to their header
    const char* party;         // Client_ID / SupplierCom_ID
    const char* date;
    const char* amount;
    const char* type;          // 'A' money, 'B' a prepayment offset
    // The rows: receivables (aShouldGet) or payables (aSupplierPay).
    const char* rows;
    const char* rowKey;        // GetOrder_ID / ListNo
    const char* rowKeyKind;    // the unit's counter of the key
    const char* rowParty;
    const char* rowCheque;
    const char* rowDate;
    const char* rowDue;
    const char* rowRemark;
    const char* rowType;       // EarnType_ID / PayType_ID
    const char* rowReal;
    const char* rowDocument;   // OutListNo / InListNo; "-1": no document
    const char* rowRidMark;
    const char* rowRid;        // the part of a prepayment set against documents
    const char* rowSeller;     // empty: the side keeps none
    int prepaymentType;        // 4 预收款项 / 5 预付款
    bool offsetKeepsAllotted;  // an offset's header holds what it set against documents, not what was offered
    // The documents: sales-out (aOutMemo) or stock-in (aAuditor), amounts on the first row.
    const char* documents;
    const char* docNo;
    const char* docFirstRow;   // "RowNo=1" / "aOrder_ID=1"
    const char* docDue;
    const char* docPaid;
    const char* docParty;
    const char* docDate;
    const char* docSeller;     // empty: none
    // The parties: clients (aClient) or suppliers (cSupplierCom).
    const char* partyTable;
    const char* partyKey;
    const char* partyName;

    QString Col(const char* c) const { return QLatin1String(c); }
    bool HasSeller() const { return *rowSeller != 0; }
};

extern const MoneySide kReceiptSide;   // customer receipts
extern const MoneySide kPaymentSide;   // supplier payments
