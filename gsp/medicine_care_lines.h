#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

// Medicine care documents: the lines a care starts from (the store's batches in stock, or a
// stock-in bill's lines) and the save of a document, all under the current unit.

// One care line: a stock batch of one goods item and what the check found.
struct CareLine {
    QString goods, barCode, name, genName, pattern, unitName, createAddr, batch, validDate;
    double stock = 0;   // 本期库存数
    QString face, other, result, careMan, checkMan, rowRemark;
    int listNo = 0;     // a saved line's key; 0 for a new line
};

// The head of a care document.
struct CareDocument {
    QDate careDate;
    int store = 0;
    QString remark;   // kept on the first line
    QString careNo;   // empty for a new document
};

// A filter of the stock batches, with its bound values (the goods table is "b").
struct CareBatchFilter {
    QString sql;
    QVariantList values;
};

// The store's batches that hold stock now, service goods, batch-less and empty batches left
// out, their stock summed in the same statement.  Throws SqlError.
QList<CareLine> StockBatchesOfStore(int store, const CareBatchFilter& filter = {});
// The lines of a stock-in bill of the unit; `store` is the first line's store.  Throws SqlError.
QList<CareLine> LinesOfStockIn(const QString& inWareNo, int& store);
// The care number a new document would take on that day (nothing is taken).
QString PreviewCareNo(const QDate& careDate);
// A new document takes its number and line keys from the unit's counters and inserts every
// line; a saved one updates its saved lines and adds the new ones under its number: one
// transaction either way.  Returns the document's number; throws SqlError.
QString SaveCareDocument(const CareDocument& head, const QList<CareLine>& lines, const QString& inputDate);
// The lines of a saved document of the unit in their order; the head into `head`.
QList<CareLine> LoadCareDocument(const QString& careNo, CareDocument& head);
