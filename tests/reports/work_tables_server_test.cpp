// Two workstations through a Firebird server run 进销存一览表 and the analysis charts at once,
// each over its own period or analysis: each sees the rows of its own run.
#include "core/dbvar.h"
#include "core/sys_para.h"
#include "reports/analyses.h"
#include "reports/report_dispatch.h"
#include "reports/report_options.h"
#include "tests/reports/two_stations.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

// The tests of a folder compile together: the shop and password here are this file's own.
namespace work_tables_server_test {
namespace {
const QString kPassword = QStringLiteral("Work-Tables-5");
const QDate kToday(2024, 5, 20);

// Goods S1 came in on 2024-03-10 (100, sold 10 on 2024-04-30) and S2 on 2024-05-15 (50, 2
// sold on 2024-05-18).
const char* const kShop =
    "insert into aMaterial (Material_ID, Material_Name, Use_Flag, Material_BigType) values ('S1', 'S1', 'Y', '01');\n"
    "insert into aMaterial (Material_ID, Material_Name, Use_Flag, Material_BigType) values ('S2', 'S2', 'Y', '01');\n"
    "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num, Unit_Price, In_Date, Audit_State) "
    "values ('01', 1, 'I1', 1, 'S1', 1, 100, 10, 2, '2024-03-10 09:00:00', 'V');\n"
    "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, Out_Num, Unit_Price, In_Date, Audit_State) "
    "values ('01', 2, 'I2', 1, 'S2', 1, 50, 2, 3, '2024-05-15 09:00:00', 'V');\n"
    "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, OStorePos_ID, PerOut_Num, Out_UnitPrice, Unit_Price, "
    "OutList_No, OutInWare_No, PerOut_Date, Audit_State) values ('01', 'O1', 1, 1, 'S1', 1, 10, 5, 2, 1, 'I1', '2024-04-30 10:00:00', 'V');\n"
    "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, OStorePos_ID, PerOut_Num, Out_UnitPrice, Unit_Price, "
    "OutList_No, OutInWare_No, PerOut_Date, Audit_State) values ('01', 'O2', 2, 1, 'S2', 1, 2, 6, 3, 2, 'I2', '2024-05-18 10:00:00', 'V');\n"
    "commit;\n";

const QString kFlowRows = QStringLiteral("select Item_ID, cast(Amt_1 as integer), cast(Amt_5 as integer), cast(Amt_3 as integer) from rStatTmp order by Item_ID");
const QString kChartRows = QStringLiteral("select TypeID, cast(Type_Num as integer) from dAnalysis where Type_Num<>0 order by TypeID");

// 进销存一览表 of a period: refilled, committed, and the rows the station then sees.
QString stockFlow(QSqlDatabase& db, const TReportRun& run) {
    return StationRun(db, [&](SqlTransaction& tx) { FillStockFlow(tx, run, kToday); }, kFlowRows);
}

QString analysis(QSqlDatabase& db, const TAnalysis& a) {
    try {
        FillAnalysisTable(db, a, {QStringLiteral("01"), QStringLiteral("2024"), QString()});
    } catch (const SqlError& e) {
        return e.message;
    }
    return StationRows(db, kChartRows);
}

TReportRun flowOf(const QDate& start, const QDate& end) {
    TReportRun r;
    r.in.name = QStringLiteral("进销存一览表");
    r.in.options = ReportOptions(r.in.name);
    r.in.start = start;
    r.in.end = end;
    r.f = BuildFragments(r.in);
    return r;
}
}  // namespace

TEST(WorkTablesServer, EachStationSeesItsOwnOverviewAndAnalysis) {
    TestDatabase t;   // the program's globals, reset at the end
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(kPassword);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString shop = server.RunScript(kPassword, QString::fromUtf8(kShop));
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();
    DBVarObj->CurComUnitID = QStringLiteral("01");
    SysPara.SellerTitle = QStringLiteral("业务员");
    // Station A: April; station B: May to today.  A counts stock-ins by In_Num, B by sales.
    const TReportRun april = flowOf(QDate(2024, 4, 1), QDate(2024, 4, 30)), may = flowOf(QDate(2024, 5, 1), kToday);
    const QList<TAnalysis> list = AnalysisList();
    const TAnalysis *inNum = FindAnalysis(list, QStringLiteral("入库数量")), *outNum = FindAnalysis(list, QStringLiteral("出库数量"));
    ASSERT_TRUE(inNum && outNum);
    QString flowA, flowB, chartA, chartB;
    WithTwoStations(server, kPassword, [&](QSqlDatabase& a, QSqlDatabase& b) {
        flowA = stockFlow(a, april);
        flowB = stockFlow(b, may);
        EXPECT_EQ(flowA, QStringLiteral("S1:0:10:90"));
        EXPECT_EQ(flowB, QStringLiteral("S1:0:0:90 S2:50:2:48"));
        EXPECT_EQ(StationRows(a, kFlowRows), flowA);
        chartA = analysis(a, *inNum);
        chartB = analysis(b, *outNum);
        EXPECT_EQ(chartA, QStringLiteral("03:100 05:50"));
        EXPECT_EQ(chartB, QStringLiteral("04:10 05:2"));
        EXPECT_EQ(StationRows(a, kChartRows), chartA);
    });
    RunStationsAtOnce(server, kPassword, [&](QSqlDatabase& db, bool first) {
        QStringList wrong;
        const QString flow = stockFlow(db, first ? april : may), chart = analysis(db, first ? *inNum : *outNum);
        if (flow != (first ? flowA : flowB)) wrong << flow;
        if (chart != (first ? chartA : chartB)) wrong << chart;
        return wrong;
    });
    SysPara = TSysPara();
}

}  // namespace work_tables_server_test
