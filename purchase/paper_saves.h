#pragma once
#include "purchase/paper_stock_in.h"

#include <functional>

// The saves the purchase order and the supplier receipt share: each keeps its lines in a table
// of its own (PaperKind), keyed by List_No in the unit and grouped under the paper's number.

// A line written by the paper's insert procedure, one marker a value; gives the number the
// procedure returns (SqlError when it returns none).
QString InsertPaperLine(SqlTransaction& tx, const QString& procedure, const QVariantList& values);
// The lines of a new paper, each under the number the one before was given (the first under
// none: a save run again after another station's change numbers the paper afresh), the first
// carrying the paper's amount; gives the paper's number.
using PaperLineInsert = std::function<QString(const QString& no, const TOrderLine& line, double amount)>;
QString InsertNewPaperLines(const QList<TOrderLine>& lines, double amount, const PaperLineInsert& insert);
// A modified paper's lines: a new one (no List_No) inserted after the largest line number, a
// saved one rewritten with the header's values; then the paper's state and amount, and its new
// version.
void SavePaperLines(SqlTransaction& tx, const PaperKind& kind, const TOrderHead& head, const QList<TOrderLine>& lines,
                    const PaperLineInsert& insert);
// The state procedure of a changed paper ('E'), which also leaves the amount on its first line.
void StatePaperAfterChange(SqlTransaction& tx, const PaperKind& kind, const QString& unit, const QString& no, double amount);
// A saved line deleted as a change of the paper reopened under head.no: the loaded version is
// claimed first, so the paper's version moves on; then its state.
void DeletePaperLine(QSqlDatabase db, const PaperKind& kind, const TOrderHead& head, const QString& listNo);
bool PaperUsedByStockIn(QSqlDatabase db, const PaperKind& kind, const QString& unit, const QString& no);
// Checked again where the paper is deleted (a stock-in may have been saved since the question):
// OrderRefused(refusal) while a stock-in row names it.
void RefuseUsedPaper(SqlTransaction& tx, const PaperKind& kind, const QString& unit, const QString& no, const QString& refusal);

// SQL Server: a line inserted under the next List_No of the unit, locked; rowNo and no as SQL.
QString PaperLineInsertMs(const PaperKind& kind, const TOrderHead& head, const TOrderLine& line, const QString& rowNo,
                          const QString& no, const QString& amount);
// A saved line rewritten with the header's values.
QString PaperLineUpdateMs(const PaperKind& kind, const TOrderHead& head, const TOrderLine& line);
// The paper's state from its stock-in ('N' while none names it) and its amount on line 1.
QString PaperStateMs(const PaperKind& kind, const QString& unit, const QString& no, double amount);
QString DeletePaperLineMs(const PaperKind& kind, const TOrderHead& head, const QString& listNo);
