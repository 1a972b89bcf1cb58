#include "reports/client_sales_summary.h"

#include "common/result_grid.h"
#include "tests/common/sheet_cells.h"
#include "tests/reports/launcher_fixture.h"
#include "tests/support/failure_shots.h"

#include <QApplication>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>

namespace {
class ClientSalesSummary : public ReportLauncher {
public:
    // "client:amount" of the listed rows, by client.
    static QString listed(TQryClientSale_F& w) {
        TResultModel* m = w.dxDBGrid1->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->Text(r, m->FieldIndex("Client_ID2")) + ':' + QString::number(m->Value(r, m->FieldIndex("OShould_Amt")).toDouble());
        std::sort(out.begin(), out.end());
        return out.join(' ');
    }
};
}  // namespace

// The amount of each client is quantity × price of the period's rows of the unit: a client
// whose returns cancel the sales drops out, transfers go when asked, dates out of the range and
// other units never count; the start after the end is refused.
TEST_F(ClientSalesSummary, SumsTheRowsOfEachClient) {
    sale("01", "G1", 2, 10, "2024-05-03 10:00:00", "ADMIN", 1, "C1");
    sale("01", "G1", -2, 10, "2024-05-20 10:00:00", "ADMIN", 1, "C1");
    sale("01", "G1", 3, 5, "2024-05-10 10:00:00", "ADMIN", 1, "C2", {{"OShould_Amt", 99}});
    sale("01", "G2", 1, 7, "2024-05-31 18:00:00", "ADMIN", 2, "C2");
    sale("01", "G2", 1, 7, "2024-04-30 10:00:00", "ADMIN", 1, "C3");
    sale("02", "G2", 4, 7, "2024-05-10 10:00:00", "ADMIN", 1, "C4");
    TQryClientSale_F w;
    w.eStartDate->setDate(QDate(2024, 5, 1));
    w.eEndDate->setDate(QDate(2024, 5, 31));
    EXPECT_FALSE(w.btnSave->isEnabled());
    const struct { bool noTransfers; const char* listed; } cases[] = {{false, "C2:22"}, {true, "C2:15"}};
    for (const auto& c : cases) {
        w.cbKuNone->setChecked(c.noTransfers);
        QTest::mouseClick(w.btnOK, Qt::LeftButton);
        EXPECT_EQ(listed(w), QString::fromLatin1(c.listed)) << c.noTransfers;
    }
    EXPECT_TRUE(w.btnSave->isEnabled());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    w.resize(1000, 300);
    FailureShot(&w, QStringLiteral("units_client_sales_summary"));

    w.eStartDate->setDate(QDate(2024, 6, 1));
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{u("起始日期不能大于截至日期！")});
    EXPECT_TRUE(w.btnOK->isEnabled());
}

// 存成EXCEL writes the window's own sheet, which names the period, and asks for its file once.
TEST_F(ClientSalesSummary, SavesItsOwnSheetWithThePeriod) {
    sale("01", "G1", 2, 10, "2024-05-03 10:00:00", "ADMIN", 1, "C1");
    TQryClientSale_F w;
    w.eStartDate->setDate(QDate(2024, 5, 1));
    w.eEndDate->setDate(QDate(2024, 5, 31));
    QTest::mouseClick(w.btnOK, Qt::LeftButton);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sales.xlsx"));
    int asked = 0;
    const std::function<void()> answer = [&] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dlg) return;
        ++asked;
        dlg->selectFile(file);
        QMetaObject::invokeMethod(dlg, "accept");
        QTimer::singleShot(0, answer);   // a second dialog, were there one
    };
    QTimer::singleShot(0, answer);
    QTest::mouseClick(w.btnSave, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(sheetCells(file).values().contains(u("统计日期：2024-05-01 至 2024-05-31"))) << Messages().join('|').toStdString();
}
