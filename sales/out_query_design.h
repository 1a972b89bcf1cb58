#pragma once
#include "common/query_window.h"

#include <functional>

class QPushButton;

// What the two outgoing-document query windows (the bill query and the row query) configure
// alike on the query window design.

// The spec both start from: the outgoing date (named a return's in the return window's kind
// 'Y') compared by its day, the unit's rows only, the operator's own entries and own sales
// under those restrictions, and only the fields they list.
QueryWindowSpec OutQuerySpec(char kind);

// The product series is one of `digits` ("135").
bool InOutSeries(const char* digits);

// A column shown only while its setting or right says so; hidesField: 我想查询 stops offering
// the field with it.
struct OutColumnOption {
    const char* field;
    bool shown;
    bool hidesField = true;
};
// The fields, those the options hide no longer offered.
QList<QueryField> OfferedOutFields(QList<QueryField> fields, const QList<OutColumnOption>& options);
// Hides the grid's columns the options do not show.
void HideOptionColumns(TResultGrid* grid, const QList<OutColumnOption>& options);

// 修改&E, 审核&U (shown under audit) and 打印出库单&P on the window's buttons; modify and a
// double click on the list reopen the focused document to modify ('E'), audit to audit ('V'),
// and print previews the focused document's 出库单.
struct OutDocumentButtons {
    QPushButton *modify, *audit, *print;
};
OutDocumentButtons AddOutDocumentButtons(TQueryWindow* window, const std::function<void(char mode)>& reopen);

// A document still changes until it is audited (通过) or needs no audit (不需审).
bool OutAuditOpen(const QString& auditState);

// After a delete: the list read again as it was asked for, then the window's actions and
// detail follow it.
void RequeryOutList(TQueryWindow* window);
