#pragma once
// The workbooks the import tests read: a title row of `captions`, then `rows`.
#include "common/excel_export.h"

#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

inline QString WriteTestWorkbook(const QStringList& captions, const QList<QStringList>& rows, const QString& file) {
    TSheetReport sheet;
    sheet.tableRow = 1;
    sheet.captions = captions;
    sheet.rows = int(rows.size());
    sheet.cell = [rows](int r, int c) -> QVariant { return rows[r].value(c); };
    QString error;
    EXPECT_TRUE(WriteSheetXlsx(sheet, file, &error)) << error.toStdString();
    return file;
}
