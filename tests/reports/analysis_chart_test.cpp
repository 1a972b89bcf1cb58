#include "reports/analysis_chart.h"

#include "common/result_grid.h"
#include "reports/analysis_export.h"
#include "tests/reports/launcher_fixture.h"
#include "tests/support/failure_shots.h"

#include <QAbstractBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLineEdit>
#include <QTabWidget>
#include <QPointer>
#include <QTemporaryDir>
#include <minizip/unzip.h>

namespace {
// The shop's 2025: batches in March and July (a service item, a batch of 2024 and one of
// unit 02 beside them) and sales in March and July.
class AnalysisChart : public ReportLauncher {
public:
    void SetUp() override {
        ReportLauncher::SetUp();
        AddUnit("02", u("分店"));
        batch("G1", 10, 4, 2.0, "2025-03-05 09:00:00");
        batch("G2", 5, 0, 4.0, "2025-03-20 09:00:00");
        batch("G1", 8, 8, 1.5, "2025-07-01 09:00:00");
        batch("FW1", 3, 0, 10, "2025-03-01 09:00:00");
        batch("G1", 100, 0, 1, "2024-03-01 09:00:00");
        batch("G1", 50, 0, 1, "2025-03-01 09:00:00", {{"ComUnit_ID", "02"}});
        sale("01", "G1", 4, 5.0, "2025-03-06 10:00:00", "ADMIN", 1, "C1", {{"Unit_Price", 2.0}});
        sale("01", "G1", 8, 3.0, "2025-07-02 10:00:00", "ADMIN", 1, "C1", {{"Unit_Price", 1.5}});
        sale("01", "FW1", 1, 10, "2025-07-03 10:00:00", "ADMIN", 1, "C1", {{"Unit_Price", 4.0}});
        sale("01", "G1", 3, 1, "2024-12-30 10:00:00", "ADMIN", 1, "C1", {{"Unit_Price", 1.0}});
        sale("02", "G1", 9, 9, "2025-03-06 10:00:00", "ADMIN");
    }
    TChart1_F* open() {
        Main_F->Item("NDA")->trigger();
        QMdiSubWindow* sub = Main_F->MdiArea->activeSubWindow();
        auto* f = sub ? qobject_cast<TChart1_F*>(sub->widget()) : nullptr;
        if (!f) return nullptr;
        f->eYear->setText(QStringLiteral("2025"));
        return f;
    }
    static void choose(TChart1_F* f, const QString& node) {
        const auto found = f->TreeView1->findItems(node, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_FALSE(found.isEmpty()) << node.toStdString();
        f->TreeView1->scrollToItem(found[0]);
        QTest::mouseClick(f->TreeView1->viewport(), Qt::LeftButton, {}, f->TreeView1->visualItemRect(found[0]).center());
    }
    // The chart's rows with a value in the series: "3月:15 7月:8".
    static QString values(TChart1_F* f, int series = 0) {
        QStringList out;
        for (const auto& r : f->ChartRows())
            if (r.values[series] != 0) out << r.name + ':' + QString::number(r.values[series], 'g', 6);
        return out.join(' ');
    }
    static double total(TChart1_F* f, int series) {
        double sum = 0;
        for (const auto& r : f->ChartRows()) sum += r.values[series];
        return sum;
    }
    // Every monthly analysis of the unit's year (empty: every unit or year), each series,
    // equals the direct sums grouped by the month of the date (the profit as the sales view
    // gives it), with the audit and without.
    static void expectDirectSums(const char* context, const QString& unit, const QString& year) {
        const auto where = [&](const char* date) {
            QString w = QStringLiteral(" where 1=1 ");
            if (!unit.isEmpty()) w += QStringLiteral(" and ComUnit_ID='%1' ").arg(unit);
            if (!year.isEmpty()) w += QStringLiteral(" and extract(year from %1)=%2 ").arg(QLatin1String(date), year);
            return w;
        };
        const QString in = "from aAuditor " + where("In_Date") + " and Material_ID not like 'FW%' ";
        const QString out = "from aOutMemo " + where("PerOut_Date");
        const struct { const char* node; int column; QString direct; } cases[] = {
            {"入库数量", 0, "select extract(month from In_Date), sum(In_Num) " + in},
            {"入库金额", 0, "select extract(month from In_Date), sum(In_Num*Unit_Price) " + in},
            {"库存数量", 0, "select extract(month from In_Date), sum(In_Num-Out_Num) " + in},
            {"库存金额", 0, "select extract(month from In_Date), sum(Unit_Price*(In_Num-Out_Num)) " + in},
            {"出库数量", 0, "select extract(month from PerOut_Date), sum(PerOut_Num) " + out + " and Material_ID not like 'FW%' "},
            {"销售金额", 0, "select extract(month from PerOut_Date), sum(PerOut_Num*Out_UnitPrice) " + out},
            {"利润额", 0, "select extract(month from PerOut_Date), sum(Profit_Amt) from V_aOutMemo " + where("PerOut_Date")},
            {"进销存趋势", 0, "select extract(month from In_Date), sum(In_Num*Unit_Price) " + in},
            {"进销存趋势", 1, "select extract(month from PerOut_Date), sum(PerOut_Num*Out_UnitPrice) " + out},
            {"进销存趋势", 2, "select extract(month from In_Date), sum(Unit_Price*(In_Num-Out_Num)) " + in},
        };
        const char* const columns[] = {"Type_Num", "Type_Amt", "Type_Amt2"};
        const QList<TAnalysis> list = AnalysisList();
        for (const char* audit : {"N", "Y"}) {
            SysPara.NeedAudit = audit, SysPara.Need_InAudit = audit;
            for (const auto& c : cases) {
                const TAnalysis* a = FindAnalysis(list, u(c.node));
                ASSERT_TRUE(a) << c.node;
                FillAnalysisTable(MainDatabase(), *a, {unit, year, QString()});
                QString direct = c.direct;
                if (QString::fromLatin1(audit) == QLatin1String("Y"))
                    direct += u(c.direct.contains(QLatin1String("V_aOutMemo")) ? " and Audit_State='通过' " : " and Audit_State='V' ");
                QMap<int, double> expected, filled;
                for (const QVariantList& r : SqlRows(MainDatabase(), direct + QStringLiteral(" group by 1"), {}))
                    if (!r[1].isNull() && !r[0].isNull()) expected[r[0].toInt()] = r[1].toDouble();
                for (const QVariantList& r : SqlRows(MainDatabase(), QStringLiteral("select TypeID, %1 from dAnalysis").arg(QLatin1String(columns[c.column])), {}))
                    if (!r[1].isNull()) filled[r[0].toInt()] = r[1].toDouble();
                EXPECT_EQ(SqlRows(MainDatabase(), "select count(*) from dAnalysis", {})[0][0].toInt(), 12) << c.node;
                ASSERT_EQ(filled.keys(), expected.keys()) << context << ": " << c.node << " series " << c.column << " audit " << audit;
                for (int m : expected.keys())
                    EXPECT_NEAR(filled[m], expected[m], 1e-9) << context << ": " << c.node << " series " << c.column << " month " << m;
            }
        }
        SysPara.NeedAudit = "N", SysPara.Need_InAudit = "N";
    }
    // The entry of a zip (an .xlsx or .odt) as text; empty when it is missing.
    static QByteArray entry(const QString& zip, const char* name) {
        unzFile z = unzOpen64(QFile::encodeName(zip).constData());
        if (!z) return {};
        QByteArray out;
        if (unzLocateFile(z, name, 0) == UNZ_OK && unzOpenCurrentFile(z) == UNZ_OK) {
            char buf[8192];
            int n;
            while ((n = unzReadCurrentFile(z, buf, sizeof buf)) > 0) out.append(buf, n);
            unzCloseCurrentFile(z);
        }
        unzClose(z);
        return out;
    }
};
}  // namespace

// Each monthly analysis of the unit's year equals the direct sums: services left out of the
// quantities and stock, other years and units never counted, a row without a stock-in price
// costed at the goods' purchase price.
TEST_F(AnalysisChart, MonthlyAnalysesEqualTheDirectSums) {
    SqlExec(MainDatabase(), QStringLiteral("update aMaterial set Cost_Price=4 where Material_ID='G2'"));
    sale("01", "G2", 2, 6, "2025-09-10 10:00:00", "ADMIN", 1, "C1", {{"Unit_Price", 0}});
    TChart1_F* f = open();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->eComUnit_Name->text(), u("本店"));
    const struct { const char* node; const char* values; } cases[] = {
        {"入库数量", "3月:15 7月:8"}, {"入库金额", "3月:40 7月:12"}, {"库存数量", "3月:11"},      {"库存金额", "3月:32"},
        {"出库数量", "3月:4 7月:8 9月:2"},  {"销售金额", "3月:20 7月:34 9月:12"}, {"利润额", "3月:12 7月:18 9月:4"},
    };
    for (const auto& c : cases) {
        choose(f, u(c.node));
        EXPECT_EQ(f->ChartRows().size(), 12) << c.node;
        EXPECT_EQ(values(f), u(c.values)) << c.node;
        EXPECT_EQ(f->DBChart1->chart()->title(), u(c.node) + u("分析"));
    }
    // Every unit and every year.
    choose(f, u("出库数量"));
    f->eComUnit_ID->setText(QString());
    EXPECT_EQ(f->eComUnit_Name->text(), u("所有单位"));
    f->eYear->setText(QString());
    QTest::keyClick(f->eYear, Qt::Key_Return);
    EXPECT_EQ(values(f), u("3月:13 7月:8 9月:2 12月:3")) << "出库数量 of every unit and year";
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// Every monthly analysis of the unit's year, each series, equals the direct sums grouped by
// the month of the date (the profit as the sales view gives it) with or without the audit:
// rows on the first and last second of a month, of the quarters that are read apart and of
// the year, the next year's first second, returns, fees, rows without a stock-in price
// (costed at the purchase price, not counted when the goods have none), a purchase return and
// unaudited rows.
TEST_F(AnalysisChart, MonthlyAnalysesEqualTheDirectSumsAtTheEdges) {
    SqlExec(MainDatabase(), QStringLiteral("update aMaterial set Cost_Price=4 where Material_ID='G2'"));
    const struct { const char* goods; double qty, price; const char* day; QVariantMap more; } sales[] = {
        {"G2", 2, 6, "2025-01-01 00:00:00", {{"Unit_Price", 0}}},
        {"G2", 1, 7, "2025-03-31 23:59:59", {{"Unit_Price", QVariant()}, {"CardFee", 0.5}, {"InvoiceFee", 0.25}}},
        {"G1", 5, 4, "2025-04-01 00:00:00", {{"Unit_Price", 0}}},   // G1 has no purchase price
        {"G1", 6, 2, "2025-06-30 23:59:59", {{"Unit_Price", 1.5}}},
        {"G1", -2, 3, "2025-07-15 10:00:00", {{"Unit_Price", 1.5}, {"oBillType_ID", 2}}},
        {"G2", 2, 8, "2025-10-01 00:00:00", {{"Unit_Price", 4}}},
        {"G2", 3, 5, "2025-12-31 23:59:59", {{"Unit_Price", 4}, {"Audit_State", "U"}}},
        {"FW1", 1, 8, "2025-12-31 23:59:59", {{"Unit_Price", 0}}},
        {"G2", 9, 9, "2026-01-01 00:00:00", {{"Unit_Price", 4}}},
    };
    for (const auto& r : sales) sale("01", r.goods, r.qty, r.price, r.day, "ADMIN", 1, "C1", r.more);
    batch("G2", 6, 1, 3, "2025-03-31 23:59:59");
    batch("G2", 4, 0, 3, "2025-04-01 00:00:00", {{"Audit_State", "U"}});
    batch("G1", -2, 0, 2, "2025-07-20 09:00:00");
    batch("G2", 3, 1, 3.5, "2025-09-30 23:59:59");
    batch("G2", 5, 0, 3, "2025-10-01 00:00:00");
    batch("G1", 7, 2, 2.5, "2025-12-31 23:59:59");
    batch("G1", 9, 0, 2, "2026-01-01 00:00:00");

    expectDirectSums("the edges", QStringLiteral("01"), QStringLiteral("2025"));
    // Every unit's profit, grouped by month.
    const QList<TAnalysis> list = AnalysisList();
    FillAnalysisTable(MainDatabase(), *FindAnalysis(list, u("利润额")), {QString(), QStringLiteral("2025"), QString()});
    const QString byMonth = QStringLiteral(" group by 1 having sum(Profit_Amt) is not null order by 1");
    EXPECT_EQ(SqlRows(MainDatabase(), "select cast(TypeID as integer), Type_Num from dAnalysis where Type_Num is not null order by 1", {}),
              SqlRows(MainDatabase(), "select extract(month from PerOut_Date), sum(Profit_Amt) from V_aOutMemo where extract(year from PerOut_Date)=2025" + byMonth, {}));
}

// The monthly analyses still equal the direct sums after the batches and sales rows change as
// the shop changes them: stock taken from batches, a batch or row moved to another month, unit
// or goods kind, audited or not, its price or date gone, deleted, a stock-in price or fees
// given or taken, the goods' purchase price changed or gone; the analyses of every unit and
// year too, and after the sums were merged by earlier runs.
TEST_F(AnalysisChart, MonthlyAnalysesFollowEveryChangeOfBatchesAndSalesRows) {
    SqlExec(MainDatabase(), QStringLiteral("update aMaterial set Cost_Price=4 where Material_ID='G2'"));
    const char* const changes[] = {
        "update aAuditor set Out_Num=Out_Num+3 where Material_ID='G2' and In_Date<'2025-04-01'",
        "update aAuditor set In_Date='2025-08-15 09:00:00' where Material_ID='G1' and In_Date='2025-07-01 09:00:00'",
        "update aAuditor set Audit_State='U' where Material_ID='G2'",
        "update aAuditor set Material_ID='FW1' where Material_ID='G2'",
        "update aAuditor set ComUnit_ID='02' where Material_ID='G1' and In_Date='2025-03-05 09:00:00'",
        "update aAuditor set Unit_Price=null, Out_Num=1 where ComUnit_ID='02'",
        "update aAuditor set In_Date=null where Material_ID='FW1' and In_Date<'2025-03-02'",
        "delete from aAuditor where Material_ID='G1' and In_Date>'2025-08-01'",
        "update aOutMemo set PerOut_Num=PerOut_Num*2, Out_UnitPrice=Out_UnitPrice+1 where Material_ID='G1'",
        "update aOutMemo set PerOut_Date='2025-11-05 10:00:00' where Material_ID='G1' and PerOut_Date='2025-07-02 10:00:00'",
        "update aOutMemo set Audit_State='U', ComUnit_ID='02' where Material_ID='FW1'",
        "update aOutMemo set Material_ID='FW1' where ComUnit_ID='02' and Material_ID='G1'",
        "update aOutMemo set Out_UnitPrice=null where Material_ID='G1' and PerOut_Date<'2025-01-01'",
        "delete from aOutMemo where Material_ID='G1' and PerOut_Date>'2025-11-01'",
        "update aOutMemo set Unit_Price=0, CardFee=0.5 where Material_ID='G2'",
        "update aOutMemo set Unit_Price=1.25, InvoiceFee=0.25 where ComUnit_ID='01' and Material_ID='G1' and PerOut_Date<'2025-04-01'",
        "update aMaterial set Cost_Price=5.5 where Material_ID='G2'",
        "update aMaterial set Cost_Price=null where Material_ID='G2'",
    };
    for (const char* change : changes) {
        SqlExec(MainDatabase(), QString::fromUtf8(change));
        expectDirectSums(change, QStringLiteral("01"), QStringLiteral("2025"));
    }
    expectDirectSums("every unit and year", QString(), QString());
    expectDirectSums("another unit", QStringLiteral("02"), QStringLiteral("2025"));
}

// The sums of batches and sales rows saved before their triggers are written by the upgrade,
// and kept again after it; a run merges each month's rows of differences into one row.
TEST_F(AnalysisChart, TheUpgradeWritesTheMonthSumsOfRowsSavedBefore) {
    for (const char* sql : {"drop trigger TR_AAUDITOR_MONTHSUM", "drop trigger TR_AOUTMEMO_MONTHSUM", "drop trigger TR_AOUTMEMO_PROFITSUM",
                            "drop table aInMonthSum", "drop table aOutMonthSum", "drop table aProfitMonthSum"})
        SqlExec(MainDatabase(), QString::fromLatin1(sql));
    SqlExec(MainDatabase(), QStringLiteral("update aMaterial set Cost_Price=4 where Material_ID='G2'"));
    batch("G2", 7, 2, 3, "2025-05-05 09:00:00");
    sale("01", "G2", 2, 6, "2025-05-06 10:00:00", "ADMIN");
    sale("01", "G2", 3, 6, "2025-05-08 10:00:00", "ADMIN", 1, "C1", {{"Unit_Price", 3}, {"CardFee", 0.5}});
    ASSERT_TRUE(DM_F->CheckDBStruct()) << Messages().join('|').toStdString();
    expectDirectSums("after the upgrade", QStringLiteral("01"), QStringLiteral("2025"));
    SqlExec(MainDatabase(), QStringLiteral("update aAuditor set Out_Num=Out_Num+1 where Material_ID='G2'"));
    sale("01", "G1", 1, 2, "2025-05-07 10:00:00", "ADMIN");
    expectDirectSums("kept after the upgrade", QStringLiteral("01"), QStringLiteral("2025"));
    const struct { const char* table; const char* key; } kept[] = {
        {"aInMonthSum", "Is_Service"}, {"aOutMonthSum", "Is_Service"}, {"aProfitMonthSum", "Material_ID"}};
    for (const auto& k : kept)
        EXPECT_EQ(SqlRows(MainDatabase(), QStringLiteral("select count(*) from (select ComUnit_ID from %1 group by ComUnit_ID,Sum_Month,"
                                                         "Audited,%2 having count(*)>1)").arg(QLatin1String(k.table), QLatin1String(k.key)), {})[0][0].toInt(), 0)
            << k.table << " merged";
}

// 进销存趋势: twelve months with three series whose percentages each make 100; the data page
// numbers the rows, shows the empty months as 0 and enables the exports, which write a
// workbook with its own three-series chart and a document with the picture and the table.
TEST_F(AnalysisChart, TrendWithThreeSeriesItsDataPageAndExports) {
    TChart1_F* f = open();
    ASSERT_TRUE(f);
    choose(f, u("进销存趋势"));
    EXPECT_EQ(values(f, 0), u("3月:40 7月:12"));
    EXPECT_EQ(values(f, 1), u("3月:20 7月:34"));
    EXPECT_EQ(values(f, 2), u("3月:32"));
    auto* bars = qobject_cast<QAbstractBarSeries*>(f->DBChart1->chart()->series().value(0));
    ASSERT_TRUE(bars);
    EXPECT_EQ(bars->count(), 3);
    EXPECT_EQ(bars->barSets()[1]->label(), u("出货金额"));
    f->resize(1100, 640);
    FailureShot(f, QStringLiteral("units_analysis_trend_bars"));
    EXPECT_FALSE(f->btnWord->isEnabled());

    QTest::mouseClick(f->rbPer, Qt::LeftButton);
    for (int s = 0; s < 3; ++s) EXPECT_NEAR(total(f, s), 100, 1e-6) << s;
    EXPECT_FALSE(f->lUnit->isVisible());
    f->cbGraphType->setCurrentIndex(1);   // 曲线图
    f->ApplyGraphType();
    EXPECT_EQ(f->DBChart1->chart()->series().size(), 3);
    FailureShot(f, QStringLiteral("units_analysis_trend_lines"));

    f->PageControl1->setCurrentWidget(f->tsData);
    TResultModel* m = f->dxDBGrid1->Model();
    ASSERT_EQ(m->rowCount(), 12);
    EXPECT_EQ(m->Text(11, m->FieldIndex("dAna_ID")), QStringLiteral("12"));
    EXPECT_EQ(m->Value(0, m->FieldIndex("Type_Num")).toDouble(), 0);
    EXPECT_EQ(m->Caption(m->FieldIndex("Type_Amt2")), u("库存金额"));
    EXPECT_TRUE(f->dxDBGrid1->isColumnHidden(m->FieldIndex("TypeID")));
    EXPECT_EQ(f->dxDBGrid1->FooterText(m->FieldIndex("TypeName")), u("记录数：12"));
    EXPECT_TRUE(f->btnWord->isEnabled());
    EXPECT_TRUE(f->btnExcelChart->isEnabled());
    FailureShot(f, QStringLiteral("units_analysis_data"));

    QTemporaryDir dir;
    QString error;
    const QString book = dir.filePath(QStringLiteral("trend.xlsx"));
    ASSERT_TRUE(WriteAnalysisWorkbook(*f, book, &error)) << error.toStdString();
    const QByteArray chart = entry(book, "xl/charts/chart1.xml");
    EXPECT_TRUE(chart.contains("<c:lineChart>")) << chart.left(300).toStdString();
    EXPECT_EQ(chart.count("<c:ser>"), 3);
    EXPECT_TRUE(chart.contains("sheet1!$B$3:$B$14"));
    EXPECT_TRUE(entry(book, "xl/sharedStrings.xml").contains(u("进货金额").toUtf8()));
    const QString doc = dir.filePath(QStringLiteral("trend.odt"));
    ASSERT_TRUE(WriteAnalysisDocument(*f, doc, &error)) << error.toStdString();
    EXPECT_EQ(entry(doc, "mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text"));
    const QString content = QString::fromUtf8(entry(doc, "content.xml"));
    for (const char* text : {"进销存趋势", "2025 年度数据列表", "百分比(%)", "记录数：12", "Pictures/chart.png"})
        EXPECT_TRUE(content.contains(u(text))) << text;
    EXPECT_TRUE(QImage::fromData(entry(doc, "Pictures/chart.png"), "PNG").width() > 100);

    // A new run disables the exports until the data page is opened again.
    f->PageControl1->setCurrentWidget(f->tsChart);
    choose(f, u("现金收支"));
    EXPECT_FALSE(f->btnWord->isEnabled());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// An analysis with nothing to count gives 0 everywhere; a point chart goes to the workbook as a
// pie without axis titles.
TEST_F(AnalysisChart, AnEmptyAnalysisGivesZerosAndAPointChartAPie) {
    TChart1_F* f = open();
    ASSERT_TRUE(f);
    choose(f, u("日常费用"));
    QTest::mouseClick(f->rbPer, Qt::LeftButton);
    EXPECT_EQ(total(f, 0), 0);
    f->cbGraphType->setCurrentIndex(4);   // 点状图
    f->PageControl1->setCurrentWidget(f->tsData);
    TResultModel* m = f->dxDBGrid1->Model();
    ASSERT_EQ(m->rowCount(), 12);
    for (int r = 0; r < 12; ++r) EXPECT_EQ(m->Value(r, m->FieldIndex("Num_Per")).toDouble(), 0);
    QTemporaryDir dir;
    QString error;
    const QString book = dir.filePath(QStringLiteral("fees.xlsx"));
    ASSERT_TRUE(WriteAnalysisWorkbook(*f, book, &error)) << error.toStdString();
    const QByteArray chart = entry(book, "xl/charts/chart1.xml");
    EXPECT_TRUE(chart.contains("<c:pieChart>"));
    EXPECT_FALSE(chart.contains("<c:title>"));
}

// The client analyses count the unit's clients by an attribute: a client without a sex counts
// as 女; the percentages make 100.
TEST_F(AnalysisChart, ClientsCountedByAttribute) {
    const struct { const char *id, *unit, *sex; } clients[] = {{"K1", "01", "男"}, {"K2", "01", "女"}, {"K3", "01", ""},
                                                               {"K4", "01", nullptr}, {"K5", "02", "男"}};
    for (const auto& c : clients) {
        QVariantMap row{{"ComUnit_ID", c.unit}, {"Client_ID", c.id}, {"Client_Name", c.id}};
        if (c.sex) row.insert("Sex", u(c.sex));
        InsertRow(MainDatabase(), "aClient", row);
    }
    TChart1_F* f = open();
    ASSERT_TRUE(f);
    choose(f, u("性    别"));
    EXPECT_FALSE(f->pYear->isVisible());
    EXPECT_EQ(values(f), u("女:3 男:1"));
    QTest::mouseClick(f->rbPer, Qt::LeftButton);
    EXPECT_EQ(values(f), u("女:75 男:25"));
    f->cbGraphType->setCurrentIndex(7);   // 其它...: a pie
    f->ApplyGraphType();
    FailureShot(f, QStringLiteral("units_analysis_pie"));
    EXPECT_EQ(SqlRows(MainDatabase(), "select count(*) from aClient where Sex is null", {})[0][0].toInt(), 1);
}

// The day analysis lists every sales day of the goods item, of any year, and fills only the
// chosen year's days.
TEST_F(AnalysisChart, DaysOfOneGoodsItem) {
    const QList<TAnalysis> list = AnalysisList();
    const TAnalysis* days = FindAnalysis(list, u("药品日销售情况"));
    ASSERT_TRUE(days);
    FillAnalysisTable(MainDatabase(), *days, {QStringLiteral("01"), QStringLiteral("2025"), QStringLiteral("G1")});
    QStringList rows;
    const auto number = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble()); };
    for (const QVariantList& r : SqlRows(MainDatabase(), "select TypeID, Type_Num, Type_Amt, Type_Amt2 from dAnalysis order by TypeID", {}))
        rows << QStringList{r[0].toString(), number(r[1]), number(r[2]), number(r[3])}.join(',');
    EXPECT_EQ(rows, (QStringList{"2024-12-30,,,", "2025-03-06,4,20,12", "2025-07-02,8,24,12"}));
}

// 返回 closes the window with its frame: nothing of "分析图表" stays in the main window.
TEST_F(AnalysisChart, ReturnClosesTheWindowWithItsFrame) {
    TChart1_F* f = open();
    ASSERT_TRUE(f);
    QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(f->parentWidget());
    ASSERT_TRUE(frame);
    QTest::mouseClick(f->btnExit, Qt::LeftButton);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.isNull() || !frame->isVisible());
    for (QMdiSubWindow* sub : Main_F->MdiArea->subWindowList()) EXPECT_FALSE(sub->windowTitle().contains(u("分析图表"))) << sub->windowTitle().toStdString();
}
