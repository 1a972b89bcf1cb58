#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

// One goods (and batch) of a warehouse as a stock check lists it, with its book stock.
struct TCheckListRow {
    QString goods, name, unitName, pattern, colour, origin, batchNo, validDate;
    double costPrice = 0, retailPrice = 0;
    double remain = 0;       // book stock
    double remainAmt = 0;    // its value at the stock-in prices
};

// What the list takes: the warehouse, an extra goods filter ("and b.Material_BigType=?" with
// its values, b being aMaterial), and the stock rules.
struct TCheckListQuery {
    QString unit;
    QString storeID;
    QString filter;
    QVariantList filterValues;
    QDate date;              // the check date
    QDate today;             // the business date: a check date before it counts as of that date
    bool byBatch = false;    // one row per batch number
    bool withValid = false;  // and per validity date
    bool needInAudit = false;
    bool needOutAudit = false;
};

// Every goods in use with stock-in rows in the warehouse (stock 0 included, services never),
// ordered by code: the book stock now, or, for a check date before today, as of the end of
// that day (stock-ins up to it minus the stock-outs up to it).  One grouped statement per
// side.  Throws SqlError.
QList<TCheckListRow> StoreGoodsList(const TCheckListQuery& query);
