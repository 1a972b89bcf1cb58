#pragma once
#include <QString>

class SqlTransaction;

// The invoice-list print number to print with, taken inside the caller's transaction: the
// stored number (the year's first when none is stored) is read locked and the next one is
// stored. Throws SqlError, InputError.
QString TakeInvoiceListPrintNo(SqlTransaction& tx);
