#pragma once
#include <QString>
#include <functional>

class SqlTransaction;

// A new ordinary supplier of the unit, inserted through P_CSUPPLIERCOM, which draws its code
// and self number inside the save.  `text` gives the typed text of a cSupplierCom column
// (the name is trimmed, dates read as yyyy-MM-dd, empty for none); the type and province
// codes are given as they are to be stored.
void InsertNewSupplier(SqlTransaction& tx, const std::function<QString(const char* column)>& text, const QString& type,
                       const QString& province);

class QDate;
// The typed texts of a supplier that are stored as they stand, in the order of the insert.
extern const char* const kSupplierTexts[12];
// A supplier's date text as stored: 'no date' is 1900-01-01 in both dialects.
QDate StoredSupplierDay(const QString& text);
