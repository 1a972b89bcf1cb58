// The statistics' workbooks hold their numbers as the reports show them: a sum's binary
// remainder never reaches the sheet.
#include "common/excel_export.h"
#include "common/value_format.h"
#include "core/sys_para.h"
#include "tests/support/test_database.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(StatisticsWorkbook, NumbersAreWrittenToTheirDigits) {
    TestDatabase t;
    SysPara.DigitNumOfNum = "2";
    QTemporaryDir dir;
    const QString file = dir.filePath("stat.xlsx");
    TSheetReport sheet;
    sheet.tableRow = 1;
    sheet.captions = {QStringLiteral("数量"), QStringLiteral("金额")};
    sheet.money = {false, true};
    // Sums as the reports add them up: each a little off the figure it stands for.
    const double sums[][2] = {{-10.2 + 0.4, 0.7 + 0.1}, {0.1 + 0.2, 1234.56 + 0.0050000001}, {1.1 + 2.2, 0.1 * 3}};
    sheet.rows = 3;
    sheet.cell = [&sums](int r, int c) -> QVariant { return sums[r][c]; };
    QString error;
    ASSERT_TRUE(WriteSheetXlsx(sheet, file, &error)) << error.toStdString();
    QProcess unzip;
    unzip.start("unzip", {"-p", file, "xl/worksheets/sheet1.xml"});
    unzip.waitForFinished();
    const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
    ASSERT_FALSE(xml.isEmpty());
    QList<double> written;
    QRegularExpressionMatchIterator it = QRegularExpression("<v>([^<]*)</v>").globalMatch(xml);
    while (it.hasNext()) written << it.next().captured(1).toDouble();
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) {
            const QString shown = c ? FormatAmt(sums[r][c]) : FormatQty(sums[r][c]);
            ASSERT_NE(shown.toDouble(), sums[r][c]) << "the sum is off its figure";
            EXPECT_TRUE(written.contains(shown.toDouble())) << shown.toStdString() << "\n" << xml.toStdString();
            EXPECT_FALSE(written.contains(sums[r][c]));
        }
    EXPECT_FALSE(xml.contains("0.30000000000000004"));
}
