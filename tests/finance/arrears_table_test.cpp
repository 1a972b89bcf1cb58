/*
 * Checks what clients owe against one small set of seeded sales and receivables. The period
 * arithmetic is tested alone; the fixture's tests then take the arrears window through its detail
 * and summary pages and the workbooks saved from them, refill rStatTmp on two connections, and run
 * the receivables statement. SetUp writes the rows before each fixture test, so the expected
 * amounts can be added up from its sale() calls. The business day and the operator are global
 * state, set before a window is built.
 */
#include "common/button_edit.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "finance/arrears_table.h"
#include "finance/money_statement.h"
#include "platform/db_connection.h"
#include "platform/workbook_reader.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
// Unit 1: K1 bought on June 10 (100, 40 paid), July 5 (50, paid) and August 1 (30); K2 on
// August 2 (20, paid); K3 bought nothing but has an opening receivable of 70 with 20 received.
// Unit 2: K1 bought 500 on August 1.
class ArrearsTableTest : public ::testing::Test {
protected:
    TestDatabase t;
    // Number of the last document sold, from which a row's keys are made: document 3 is O3 with
    // Order_ID 31 and 32.
    int order = 0;

    void SetUp() override {
        UnitWithCardPrefix();
        CurOperator.OperatorID = kAdminID;
        MVars->LogDate = QDate(2025, 8, 20);
        MVars->InputDateText = "2025-08-20";
        for (const auto& [unit, id] : {std::pair("1", "K1"), std::pair("1", "K2"), std::pair("1", "K3"), std::pair("2", "K1")})
            InsertRow(t.db(), "aClient", {{"ComUnit_ID", unit}, {"Client_ID", id}, {"Client_Name", QString("客户") + id}});
        sale("1", "K1", "2025-06-10", 100, 40);
        sale("1", "K1", "2025-07-05", 50, 50);
        sale("1", "K1", "2025-08-01", 30, 0);
        sale("1", "K2", "2025-08-02", 20, 20);
        sale("2", "K1", "2025-08-01", 500, 0);
        // No document stands behind this row: OutListNo is -1 and no date is given. K3 therefore
        // appears where receivables outside documents are counted, as 70 - 20 = 50, and is absent
        // otherwise.
        InsertRow(t.db(), "aShouldGet", {{"ComUnit_ID", "1"}, {"GetOrder_ID", 1}, {"Get_ComName", "K3"}, {"EarnType_ID", 0},
                                         {"OutListNo", "-1"}, {"sGet_Amt", 70}, {"sReal_Amt", 20}});
    }
    void sale(const char* unit, const char* client, const char* date, double due, double paid) {
        ++order;
        // Two rows per document, with the money on row 1 and zeros on row 2, so a total has to
        // come out right when a document spans several rows.
        for (int row = 1; row <= 2; ++row)
            InsertRow(t.db(), "aOutMemo", {{"ComUnit_ID", unit}, {"OutBase_No", QString("O%1").arg(order)}, {"Order_ID", order * 10 + row},
                                           {"RowNo", row}, {"Client_ID2", client}, {"Client_Name", QString("客户") + client},
                                           {"PerOut_Date", date}, {"OShould_Amt", row == 1 ? due : 0}, {"OReal_Amt", row == 1 ? paid : 0}});
    }
    // Gives one text per grid row, the client and then the named fields. The texts are sorted so
    // that the grid's own order does not matter. A field that FormatShort shows as empty leaves
    // two spaces running, as between 60 and 30 for K1's settled July.
    static QStringList rows(const TResultGrid* g, const QStringList& fields) {
        const TResultModel* m = g->Model();
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells;
            for (const QString& f : fields) cells << FormatShort(m->Value(r, m->FieldIndex(f)));
            out << m->Text(r, m->FieldIndex("Client_ID2")).trimmed() + ' ' + cells.join(' ');
        }
        out.sort();
        return out;
    }
};

QString span(const ArrearsPeriod& p) { return p.from.toString("yyyy-MM-dd") + ".." + p.to.toString("yyyy-MM-dd"); }
}  // namespace

// Four periods come back: two earlier ones, the one ending on the cut-off day, and January 1 to
// the cut-off day. With days 26 and 25 and a cut-off of 2024-03-15, the third starts on 02-26 and
// stops at 03-15 instead of 03-25, while the year's period still starts on 01-01.
TEST(ArrearsPeriods, WholeMonthsOrFromADayToADay) {
    struct Case {
        QDate cutOff;
        bool jump;
        int d1, d2;
        QStringList periods;
    } cases[] = {
        {{2024, 3, 15}, false, 0, 0, {"2024-01-01..2024-01-31", "2024-02-01..2024-02-29", "2024-03-01..2024-03-15", "2024-01-01..2024-03-15"}},
        {{2024, 3, 15}, true, 26, 25, {"2023-12-26..2024-01-25", "2024-01-26..2024-02-25", "2024-02-26..2024-03-15", "2024-01-01..2024-03-15"}},
        // A day the month lacks is its last day.
        {{2025, 3, 10}, true, 31, 31, {"2024-12-31..2025-01-31", "2025-01-31..2025-02-28", "2025-02-28..2025-03-10", "2025-01-01..2025-03-10"}},
    };
    for (const Case& c : cases) {
        QStringList got;
        for (const ArrearsPeriod& p : ArrearsPeriods(c.cutOff, c.jump, c.d1, c.d2)) got << span(p);
        EXPECT_EQ(got, c.periods);
    }
}

TEST_F(ArrearsTableTest, DetailGivesEachPeriodsSalesAndWhatTheyStillOwe) {
    TSupplyStat_F w;
    w.rbOneMonth->setChecked(true);
    // Whole months back from August 20 give June, July and August 1 to 20, then the year to that
    // day. These are the columns ending in F, in P, without a suffix, and in Y.
    w.eEnd_Date->setDate(QDate(2025, 8, 20));
    ASSERT_TRUE(w.RunStatistics());
    const TResultModel* m = w.dxDBGrid1->Model();
    EXPECT_EQ(m->headerData(m->FieldIndex("GetAmtF"), Qt::Horizontal).toString(), "25.6.1至25.6.30销售");
    EXPECT_EQ(m->headerData(m->FieldIndex("GetAmt"), Qt::Horizontal).toString(), "25.8.1至25.8.20销售");
    EXPECT_EQ(m->headerData(m->FieldIndex("OwnAmtY"), Qt::Horizontal).toString(), "25.1.1至25.8.20欠款");
    // K2 owes nothing and is left out; unit 2's sale is not this unit's.
    EXPECT_EQ(rows(w.dxDBGrid1, {"GetAmtF", "GetAmtP", "GetAmt", "GetAmtY", "OwnAmtF", "OwnAmtP", "OwnAmt", "OwnAmtY"}),
              QStringList({"K1 100 50 30 180 60  30 90"}));
    // Sales and debts are amounts alike, in the cells and in the footers.
    for (const char* f : {"GetAmtF", "GetAmt", "OwnAmtF", "OwnAmtY"}) {
        // Compared with FormatAmt of the raw value, so that a column shown in another number
        // format fails even when its value is right.
        EXPECT_EQ(m->Text(0, m->FieldIndex(f)), FormatAmt(m->Value(0, m->FieldIndex(f)))) << f;
        EXPECT_EQ(w.dxDBGrid1->FooterText(m->FieldIndex(f)), FormatAmt(m->Sum(m->FieldIndex(f)))) << f;
    }
    EXPECT_EQ(m->Text(0, m->FieldIndex("GetAmtY")), "180.00");
    // Clients who owe nothing are listed now, which adds K2. K3 still has no row here, since that
    // receivable belongs to no sale; hence two rows and not three.
    w.cbNoneOweZero->setChecked(false);
    w.btnOK->click();
    EXPECT_EQ(w.dxDBGrid1->RecordCount(), 2);
    EXPECT_TRUE(w.btnSave->isEnabled());
    w.resize(1000, 500);
    FailureShot(&w, QStringLiteral("finance_arrears_detail"));

    // The summary over the year, with and without the receivables outside documents.
    w.PageControl1->setCurrentIndex(1);
    w.eStartDate2->setDate(QDate(2025, 1, 1));
    w.cbNoneOweZero->setChecked(true);
    // RunStatistics works on the page in front, so the page is changed before it and the result is
    // read from dxDBGrid2.
    ASSERT_TRUE(w.RunStatistics());
    EXPECT_EQ(rows(w.dxDBGrid2, {"GetAmt", "RealAmt", "OwnAmt"}), QStringList({"K1 180 90 90", "K3 70 20 50"}));
    const TResultModel* s = w.dxDBGrid2->Model();
    QStringList summaryCaptions;
    for (const char* f : {"Client_ID2", "Client_Name", "GetAmt", "RealAmt", "OwnAmt"})
        summaryCaptions << s->headerData(s->FieldIndex(f), Qt::Horizontal).toString();
    EXPECT_EQ(summaryCaptions, QStringList({"客户编号", "客户名称", "应收款", "实收款", "欠款额"}));
    FailureShot(&w, QStringLiteral("finance_arrears_summary"));
    w.cbUseIniAmt->setChecked(false);
    ASSERT_TRUE(w.RunStatistics());
    EXPECT_EQ(rows(w.dxDBGrid2, {"GetAmt", "RealAmt", "OwnAmt"}), QStringList({"K1 180 90 90"}));
    EXPECT_EQ(t.dialogs.texts(), QStringList());
}

// Each page is saved under its table's name and cut-off day, which head the sheet.
TEST_F(ArrearsTableTest, EachPageIsSavedUnderItsNameAndCutOffDay) {
    TSupplyStat_F w;
    // The two pages get different days, so the file name and the heading show which page's day was
    // used.
    w.eEnd_Date->setDate(QDate(2025, 8, 20));
    w.eEndDate2->setDate(QDate(2025, 8, 19));
    const struct {
        int page;
        const char* title;
        const char* day;
    } cases[] = {{0, "客户欠款明细表", "2025-08-20"}, {1, "客户欠款汇总表", "2025-08-19"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        w.PageControl1->setCurrentIndex(c.page);
        ASSERT_TRUE(w.RunStatistics());
        QTemporaryDir dir;
        const QString file = dir.filePath("arrears.xlsx");
        QString proposed;
        // Queued before the click because the save opens a modal file dialog and the click does
        // not return until it is closed. The timer fires inside that dialog's event loop.
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            proposed = QFileInfo(dlg->selectedFiles().value(0)).completeBaseName();
            dlg->selectFile(file);
            // accept is protected in QFileDialog, so it is called by name through the meta object.
            QMetaObject::invokeMethod(dlg, "accept");
        });
        QTest::mouseClick(w.btnSave, Qt::LeftButton);
        EXPECT_EQ(proposed, QString::fromUtf8(c.title) + c.day);
        QList<QStringList> rows;
        QString error;
        ASSERT_TRUE(ReadFirstSheet(file, 3, 8, rows, error)) << error.toStdString();
        QStringList head;
        for (const QStringList& r : rows)
            for (const QString& cell : r)
                if (!cell.trimmed().isEmpty()) head << cell.trimmed();
        EXPECT_EQ(head.mid(0, 2), QStringList({QString::fromUtf8(c.title), QStringLiteral("截止日期：") + c.day}));
    }
}

// Both stations fill rStatTmp and then read it without a condition on the unit, so the test passes
// only if each connection sees just the rows it wrote itself.
TEST_F(ArrearsTableTest, TwoStationsOfTwoUnitsEachSeeTheirOwnClients) {
    TConnection other(QStringLiteral("second_arrears_station"));
    QString error;
    ASSERT_TRUE(other.OpenFirebird(QString(), t.home() + "Data/orvomedi.fdb", QString(), QString(), &error)) << error.toStdString();
    const QList<ArrearsPeriod> periods = ArrearsPeriods(QDate(2025, 8, 20), false, 1, 1);
    RunSave(other.Database(), [&](SqlTransaction& tx) { RefillArrearsDetail(tx, "2", QString(), periods); });
    RunSave([&](SqlTransaction& tx) { RefillArrearsDetail(tx, "1", QString(), periods); });
    const auto owing = [](QSqlDatabase db) {
        QStringList out;
        for (const QVariantList& r : SqlRows(db, "select ComUnit_ID,Item_ID,Amt_8 from rStatTmp order by Item_ID", {}))
            out << r[0].toString().trimmed() + ' ' + r[1].toString().trimmed() + ' ' + FormatShort(r[2]);
        return out;
    };
    // K1 of unit 1 owes 60 from June and 30 from August. K2 is kept by the refill with an empty
    // debt; RefillArrearsDetail is given no switch for clients who owe nothing.
    EXPECT_EQ(owing(other.Database()), QStringList({"2 K1 500"}));
    EXPECT_EQ(owing(MainDatabase()), QStringList({"1 K1 90", "1 K2 "}));
}

TEST_F(ArrearsTableTest, ReceivablesStatementUpToADay) {
    MVars->InputDateText = "2025-08-25";   // the server's day, another than the business day
    TMoneyStatement w(kReceivablesStatement);
    MVars->InputDateText = "2025-08-20";
    // August 20 plus twenty days is September 9; counted from the server's day it would be
    // September 14.
    EXPECT_EQ(w.eUpTo->date(), QDate(2025, 9, 9)) << "the login date and twenty days";
    EXPECT_TRUE(w.cbUseIniAmt->isChecked());
    const QStringList fields{"sShouldGet_Amt", "sGet_Amt", "sSurplusGet_Amt"};
    const auto shown = [&] {
        QStringList out;
        const TResultModel* m = w.dxDBGrid1->Model();
        for (int r = 0; r < m->rowCount(); ++r) {
            QStringList cells{m->Text(r, m->FieldIndex("Get_ComID")).trimmed(), m->Text(r, m->FieldIndex("Get_ComName")).trimmed()};
            for (const QString& f : fields) cells << FormatShort(m->Value(r, m->FieldIndex(f)));
            out << cells.join(' ');
        }
        return out;
    };
    w.eUpTo->setDate(QDate(2025, 7, 31));
    // K1's August sale lies after July 31, so 100 + 50 is due, 40 + 50 is paid and 60 is left.
    // K3's row has no date and is still counted.
    ASSERT_TRUE(w.RunStatement());
    EXPECT_EQ(shown(), QStringList({"K1 客户K1 150 90 60", "K3 客户K3 70 20 50"}));
    w.cbUseIniAmt->setChecked(false);
    ASSERT_TRUE(w.RunStatement());
    EXPECT_EQ(shown(), QStringList({"K1 客户K1 150 90 60"}));
    w.resize(1000, 400);
    FailureShot(&w, QStringLiteral("finance_receivables_statement"));

    // One client who owes nothing.
    QTest::keyClicks(w.eParty, "k2");
    EXPECT_EQ(w.ePartyName->text(), "客户K2");
    ASSERT_TRUE(w.RunStatement());
    // K2's one sale is from August 2 and is paid, so nothing is left up to July 31 and the empty
    // result is told in a message.
    EXPECT_EQ(w.dxDBGrid1->RecordCount(), 0);
    EXPECT_EQ(t.dialogs.texts(), QStringList({"截至到 2025-07-31 没有需要收的款！"}));
}
