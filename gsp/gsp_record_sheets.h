#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The fourteen GSP record sheets: their names (the goods word inside most of them), their
// groups and the statement of each over the stock-in and sales-out rows of the current unit.

// Sheets 1 … 14 in the order of the launcher's tree.
constexpr int kGspSheetCount = 14;
QString GspSheetName(int sheet, const QString& goodsWord);
QStringList GspSheetNames(const QString& goodsWord);
// The sheet of a name; 0 when no sheet is named so.
int GspSheetNumber(const QString& name, const QString& goodsWord);
// "1.采购" or "2.销售".
QString GspSheetGroup(int sheet);
// Sheets that can show as a grid to save as a workbook (1, 2 and 9).
bool GspSheetAsksExcel(int sheet);
// The filter controls a sheet shows: the stock-in number and acceptance man (2 … 6), the paper
// (2 and 6), the title and certificate (2).
bool GspSheetShowsNumber(int sheet);
bool GspSheetShowsPaper(int sheet);
bool GspSheetShowsTitle(int sheet);

// What the launcher hands the statement: the period, the stock-in number and the categories.
struct TGspSheetFilter {
    QDate start, end;
    QString inWareNo;
    QString bigType, midType, tinyType;   // codes
    QString bigName, midName, tinyName;   // the names beside the codes
    bool midShown = false;                // the middle category (four-level tree) is offered
    QString certificate;                  // what the purchase acceptance grid shows as 合格证
};

struct TGspStatement {
    QString sql;
    QVariantList values;
};

// The sheet's statement for the unit, values bound; `grid`: the workbook variant of sheets 1,
// 2 and 9.
TGspStatement GspSheetStatement(int sheet, const TGspSheetFilter& filter, bool grid, const QString& unit);
// The printed sheet's statement: the same rows, each also holding how many rows there are
// (Rows_Count) and the total of each column of `totals` (Sum_<column>), so that the print reads
// its rows only as its pages need them.
TGspStatement GspSheetPagedStatement(int sheet, const TGspSheetFilter& filter, const QString& unit, const QStringList& totals);
