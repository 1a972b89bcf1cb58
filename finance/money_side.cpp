/*
 * Two constant tables of names let the same money code work for receipts from clients and payments
 * to suppliers. The functions in finance/money_rows.cpp paste these table and column names
 * directly into their SQL and bind only the values, so each entry must match the database exactly
 * and must never come from input.
 */
#include "finance/money_side.h"

// `docFirstRow` is a whole condition, not a column name. `prepaymentType` is compared with
// `rowType`, so prepayments are the rows with EarnType_ID=4.
const MoneySide kReceiptSide{
    .money = "来款", .prepayment = "预收款",
    .header = "aComeAmt", .number = "ComeNo", .party = "Client_ID", .date = "Come_Date", .amount = "Come_Amt", .type = "Come_Type",
    .rows = "aShouldGet", .rowKey = "GetOrder_ID", .rowKeyKind = "GetOrder", .rowParty = "Get_ComName", .rowCheque = "GetCheQue_No",
    .rowDate = "sGet_Date", .rowDue = "sGet_Amt", .rowRemark = "GetRemark", .rowType = "EarnType_ID", .rowReal = "sReal_Amt",
    .rowDocument = "OutListNo", .rowRidMark = "RidMark", .rowRid = "Rid_Amt", .rowSeller = "Cs_Seller", .prepaymentType = 4, .offsetKeepsAllotted = false,
    .documents = "aOutMemo", .docNo = "OutBase_No", .docFirstRow = "RowNo=1", .docDue = "OShould_Amt", .docPaid = "OReal_Amt",
    .docParty = "Client_ID2", .docDate = "PerOut_Date", .docSeller = "Co_Seller", .partyTable = "aClient", .partyKey = "Client_ID",
    .partyName = "Client_Name"};

// Prepayments here are the rows with PayType_ID=5, and a document's first row is the one with
// aOrder_ID=1.
const MoneySide kPaymentSide{
    .money = "付款", .prepayment = "预付款",
    .header = "aGoAmt", .number = "GoNo", .party = "SupplierCom_ID", .date = "Go_Date", .amount = "Go_Amt", .type = "Go_Type",
    .rows = "aSupplierPay", .rowKey = "ListNo", .rowKeyKind = "PayList", .rowParty = "Supplier_Com", .rowCheque = "CheQue_No",
    .rowDate = "sPay_Date", .rowDue = "sPay_Amt", .rowRemark = "SupRemark", .rowType = "PayType_ID", .rowReal = "pReal_Amt",
    .rowDocument = "InListNo", .rowRidMark = "RidMark2", .rowRid = "Rid_Amt2", .rowSeller = "", .prepaymentType = 5, .offsetKeepsAllotted = true,
    .documents = "aAuditor", .docNo = "InWare_No", .docFirstRow = "aOrder_ID=1", .docDue = "Should_Amt", .docPaid = "Real_Amt",
    .docParty = "Supplier_Com", .docDate = "In_Date", .docSeller = "", .partyTable = "cSupplierCom", .partyKey = "SupplierCom_ID",
    .partyName = "SupplierCom_Name"};
