#pragma once
#include "layouts/row_form.h"

#include <QString>

// Small sales-out papers printed as one band of labels: the sales summary sheet (销售汇总单) and
// the consumption ticket (样式十七(消费单)), whose lines are laid out when it prints.

// The summary sheet: the unit's title, the date, the client, the amount and the quantity of the
// document, a line for the payer's signature.
class TSaleSummaryForm : public TRowForm {
public:
    TSaleSummaryForm(const QString& unitName, const QString& brand);
    // Fills the sheet from the first row (Client_Name, PerOut_Date, PerOut_Num, CurOut_Amt).
    void fill();

private:
    bool printed_ = false;
};

// The consumption ticket: the head, the service items, then under "药物费用" the other goods, the
// payment, total, paid and change lines, the date, the signature and the tail.
struct TConsumeTicket {
    QString title, tail, paidText, balance, now;
};
class TConsumeTicketForm : public TRowForm {
public:
    explicit TConsumeTicketForm(const TConsumeTicket& ticket);
    // Lays the ticket out over the rows (Material_ID, Material_Name, PerOut_Num, Out_UnitPrice,
    // CurOut_Amt, Client_Name, Leaguer_Card, Co_Seller, AmtMode_Name) and sizes the page.
    void BuildXFD(const QString& billNo);
    double Total = 0;

private:
    TReportItem& label(double left, double top, double width, const QString& text, int align = 0x0001 | 0x0080);
    TConsumeTicket ticket_;
    bool printed_ = false;
    int next_ = 1;
};
