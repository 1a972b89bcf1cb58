#pragma once
#include <QString>
#include <QStringList>

// The schema version this build expects; older databases are upgraded at login.
//  The upgrade steps bring any database to what the table definitions and the view, procedure
// and trigger texts state, and fill what new columns and tables need; the version only says
// when to run them.  A shipped database stands at 343; every rise since then is a change that an
// older database lacks and that a login must therefore make:
//   344  number formats read once into sNoFormat; the numbering procedures build heads from them
//   345  small classes indexed by their three codes; the stock and out-row views rewritten
//   346  the goods' short-code and name copies (aMateAbbr, aMateName) and their trigger, filled
//        for existing goods (345 once more for a while: a change committed over an older tree,
//        put back at 346)
//   347  the supplier page of the stock views sums batches before it looks names up
//   348  the stock-in and out-row indexes remade with the row position (next row, next key)
//   349  the stock views count every audit state as one stock while stock-ins need no audit
//   350  the purchase order lines' view gives state and consignment in words, in both dialects
//   351  every view one text for both dialects; the goods' class names from one shared view
//   352  the goods name and short-code pieces (aMateGram) and their trigger, filled for old goods
//   353  the follow-up visit's procedure and view
//   354  the clients' birthday month and day kept by a trigger, filled for older rows
//   355  the sales commission ledger's rows (rSalePrize) and their procedure
//   356  the repair views show 报修, 已领料 or 已结算 and an empty date as none
//   357  the clinic's indexes on its list numbers and next row keys (登记验方)
//   358  the repair settlement procedures P_bSettle and P_bSettle_D
//   359  the price-label list per operator (aMateSel and its view)
//   360  the price-label list reads its goods' classes through the goods row
//   361  the numbering and stock-in row procedures that a distribution's receiving rows go through
//   362  the clinic history's name pieces (gRecHisGram) and their trigger, filled for old records
//   363  the sales rows indexed by unit and date and by unit and repair order; the table of the
//        day money last came back for a sale (aOutBackDate) came after it without a rise of its
//        own, so a database stored at 363 gets it from 364's steps
//   364  the stock-in rows indexed by unit and out document (changing a transfer)
//   365  the month sums of stock-in, sales and profit kept by triggers, written for older rows
//   366  the profit month sums indexed on their whole key
//   367  the live batches indexed in the order the stock-out takes them
//   368  new out rows written with the header's audit letter and no fees yet
//   369  the allocation's old index of live batches dropped where it is still kept
//   370  a document number taken in one procedure under its kind's counter row
//   371  a new sale's out rows written once with their header (tOutMemoHead), keys in one step
//   372  the save marks (sSaveMark) that tell whether a commit whose answer was lost arrived
// A change that raises the version adds its line here.
constexpr int kSchemaVersion = 372;

// Shown after the upgrade at login where several computers share the database.
QString OtherStationsUpgradeWarningText();

// A stored procedure the upgrade knows: its name and parameter list as its callers pass them.
// The body comes from the schema file of the subsystem that owns it; until that file exists
// the upgrade leaves the procedure alone.
struct UpgradeProcedure {
    const char* name;
    const char* arguments;
};

// Creation order of the Firebird views (the rest follow by name).
QStringList FbStockViews();
QStringList FbMoreViews();
QStringList FbMainViews();
// The Firebird procedure steps, in creation order.
QStringList FbMainProcs();
QStringList FbStockInProcs();
QStringList FbScriptProcs();
QStringList FbSaleOutProcs();
// Every procedure the upgrade knows of, with its arguments: the step lists above, the
// SQL Server list, and those the program calls without creating them in a step of its own.
QList<UpgradeProcedure> KnownProcedures(bool firebird);

// The SQL Server upgrade as text (SQL Server is never run here: the texts are checked).
// Each entry is one batch run in one transaction.
QStringList UpgradeCodeTablesSSText(const QString& exeName);
// One table of the program's schema, created when the database lacks it; empty for a table
// the schema does not know.
QString CreateTableIfMissingSSText(const QString& table);
// The stock-at-date table's guarded SQL Server text; empty under Firebird.
void RemainNumTableSql(QString& sql);
QStringList UpgradeTablesSSBatch1(const QString& exeName);
QStringList UpgradeTablesSSBatch2(const QString& exeName, const QString& businessDate);
QStringList MigrateSalesRowsSSText(const QString& exeName);
QStringList ReplaceViewsSSText(const QString& exeName);
QStringList ReplaceProcsSSText(const QString& exeName);
