#pragma once
// Moving the whole data into an installation of another product series: up to four script
// files (base data, purchasing, sales, finance) that empty and refill each table, and their
// import, which runs a file in one transaction.
#include "config/exchange_writer.h"

#include <QDialog>
#include <QSqlDatabase>
#include <QStringList>

class QCheckBox;
class QPushButton;

struct SeriesFile {
    const char* suffix;   // "基础", "采购", "销售", "财务"
    QStringList tables;
};
// The four files in order; the base file's tables depend on the series.
QList<SeriesFile> SeriesFiles(const QString& series);
// The file names of base name B: B基础.vxvt … B财务.vxvt (B: the chosen name before ".vxvt").
QStringList SeriesFileNames(const QString& chosen);

// Appends the table's block: "delete from <table>;", one insert a row, an empty line after
// every 300 rows and after the last.  Nothing for an empty table.  Throws.
void WriteTableScript(QSqlDatabase db, const QString& table, ExchangeFile& file);
// Runs a series file in one transaction; only the deletes and inserts of the series tables
// pass.  False (reported) when anything is refused or fails: then nothing changed.
bool RunSqlLinesFile(const QString& fileName);

// 数据导出到其他系列
class TselVxvt_F : public QDialog {
public:
    explicit TselVxvt_F(QWidget* parent = nullptr);
    void btnExportClick();

    QCheckBox* cbIn;
    QCheckBox* cbOut;
    QCheckBox* cbFinance;
    QPushButton* btnExport;
    QPushButton* btnReturn;
};

// 从其他系列导入数据 (the super administrator only).
void ImportFromOtherSeries();
