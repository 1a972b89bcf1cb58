// The clinic records: numbered per unit and visit date, linked to their patient's client, saved
// with their three lists in one transaction, changed in place and deleted whole with a log line.
#include "gsp/clinic/clinic_records.h"
#include "core/sql_transaction.h"
#include "core/text_limits.h"
#include "tests/config/record_window_fixture.h"
#include "tests/gsp/clinic/clinic_views.h"
#include "tests/support/utf8_text.h"

#include <gtest/gtest.h>

namespace {
class ClinicRecords : public RecordWindowTest {
protected:
    ClinicRecords() {
        // The unit's second record of the day, another unit's seventh, a client of another unit.
        for (const auto& [unit, no] : {std::pair{"1", "20240305002"}, {"2", "20240305007"}})
            SqlExec(MainDatabase(), "insert into gRecHis (ComUnit_ID, RecMedi_No, See_Date, Client_Name) values (?, ?, '2024-03-05', ?)",
                    {QLatin1String(unit), QLatin1String(no), u("旧病人")});
        SqlExec(MainDatabase(), "insert into aClient (ComUnit_ID, Client_ID, Client_Name, Sex) values ('2', 'K0009', ?, ?)",
                {u("张三"), u("男")});
    }
    static ClinicRecord record(const char* name, const char* sex, const QDate& day = QDate(2024, 3, 5)) {
        ClinicRecord r{QString(), day, {}};
        r.values = {{"Client_Name", u(name)}, {"Sex", u(sex)}, {"Client_Abbr", QStringLiteral("ZS")}, {"Doctor_Name", u("李医师")},
                    {"Post_Addr", u("城关镇一号")}, {"Main_Info", u("咳嗽三天")}, {"Drug_His", u("无")}, {"CertifiType_ID", "1"}};
        return r;
    }
    static ClinicLines lines() {
        ClinicLines l;
        l.cn << CnLine{0, 1, QStringLiteral("G2"), 10, 20, 0.5, 2, u("水煎服"), QString()};
        l.west << WestLine{0, 2, QStringLiteral("G1"), 0.25, QStringLiteral("g"), 24, 1.5, QStringLiteral("T.i.d."), QString()};
        l.fees << FeeLine{0, 1, QStringLiteral("FW000000"), 2, QString()} << FeeLine{0, 3, QStringLiteral("FW000002"), 36, QString()};
        return l;
    }
    static QString save(const ClinicRecord& r, const ClinicLines& l = {}) {
        return SaveClinicRecord(r, l, u("管理员"), QDate(2024, 3, 5));
    }
    static QString count(const char* table) { return value(QStringLiteral("select count(*) from %1").arg(QLatin1String(table))); }
};
}  // namespace

TEST_F(ClinicRecords, ANewRecordTakesTheUnitsNextNumberOfItsVisitDateAndCarriesItOnItsLists) {
    const QString no = save(record("张三", "男"), lines());
    EXPECT_EQ(no, QStringLiteral("20240305003"));
    EXPECT_EQ(value("select Recipe_No || '|' || wRecipe_No || '|' || Fee_No || '|' || Client_ID || '|' || Input_Man from gRecHis "
                    "where ComUnit_ID='1' and RecMedi_No=?", {no}),
              u("ZC20240305003|XC20240305003|FY20240305003|K0009|管理员"));
    // Each list under its own number, with the grid rows as row numbers.
    EXPECT_EQ(value("select list(RowNo || ':' || Material_ID || ':' || cast(Do_Num as integer) || ':' || Ji_Num) from gReciCn "
                    "where Recipe_No='ZC20240305003' and ComUnit_ID='1'"),
              QStringLiteral("1:G2:20:2"));
    EXPECT_EQ(value("select RowNo || ':' || DoNum_Unit || ':' || cast(Sum_Num as integer) from gReciWest where wRecipe_No='XC20240305003'"),
              QStringLiteral("2:g:24"));
    EXPECT_EQ(value("select list(RowNo || ':' || Material_ID, ',') from (select * from gReciFee where Fee_No='FY20240305003' order by RowNo)"),
              QStringLiteral("1:FW000000,3:FW000002"));
    // The patient of the same name and sex in another unit is that client: no second one.
    EXPECT_EQ(count("aClient"), QStringLiteral("1"));
    // Another visit date starts at 001; a patient nobody knows becomes a client of the unit.
    const QString next = save(record("李四", "女", QDate(2024, 3, 6)));
    EXPECT_EQ(next, QStringLiteral("20240306001"));
    EXPECT_EQ(value("select a.ComUnit_ID || '|' || a.Client_Name || '|' || a.Sex from aClient a join gRecHis h on h.Client_ID=a.Client_ID "
                    "where h.RecMedi_No=? and h.ComUnit_ID='1'", {next}),
              u("1|李四|女"));
    EXPECT_EQ(value("select count(*) from gReciCn where Recipe_No=?", {QStringLiteral("ZC") + next}), QStringLiteral("0"));
}

// A Chinese row keeps its total dose (剂数 × 单剂量): its amount is that total at the price, as
// the prescription grid shows it; a Western row's amount is its total quantity at the price.
TEST_F(ClinicRecords, TheListViewsPriceEachRowsTotalDoseOnce) {
    EnsureClinicViews();
    ClinicLines l;
    l.cn << CnLine{0, 1, QStringLiteral("G2"), 10, 30, 0.5, 3, QString(), QString()};
    l.west << WestLine{0, 1, QStringLiteral("G1"), 0.25, QStringLiteral("g"), 24, 1.5, QString(), QString()};
    const QString no = save(record("张三", "男"), l);
    EXPECT_EQ(value("select cast(Do_Amt * 100 as integer) || '|' || Ji_Num || '|' || RecMedi_No from V_gReciCn where Recipe_No=?",
                    {QStringLiteral("ZC") + no}),
              QStringLiteral("1500|3|") + no);
    EXPECT_EQ(value("select cast(Do_Amt * 100 as integer) from V_gReciWest where wRecipe_No=?", {QStringLiteral("XC") + no}),
              QStringLiteral("3600"));
}

TEST_F(ClinicRecords, AModifiedRecordChangesItsKeyedRowsInPlaceAndAddsTheNewOnes) {
    ClinicRecord r = record("张三", "男");
    r.no = save(r, lines());
    ClinicLines l = lines();
    l.cn[0].listNo = value("select List_No from gReciCn where Recipe_No='ZC20240305003'").toInt();
    l.cn[0].doNum = 30;
    l.cn << CnLine{0, 2, QStringLiteral("G1"), 5, 10, 1, 2, QString(), QString()};
    l.west.clear();
    l.fees.clear();
    r.values[QStringLiteral("Main_Info")] = u("咳嗽五天");
    r.seeDate = QDate(2024, 3, 7);   // a later visit date keeps the number
    EXPECT_EQ(save(r, l), QStringLiteral("20240305003"));
    EXPECT_EQ(value("select list(RowNo || ':' || cast(Do_Num as integer), ',') from (select * from gReciCn where Recipe_No='ZC20240305003' "
                    "order by RowNo)"),
              QStringLiteral("1:30,2:10"));
    EXPECT_EQ(value("select Main_Info || '|' || cast(See_Date as date) from gRecHis where RecMedi_No='20240305003'"), u("咳嗽五天|2024-03-07"));
    EXPECT_EQ(count("gRecHis"), QStringLiteral("3"));
}

TEST_F(ClinicRecords, ARowThatFailsLeavesNoRecordAndNoNumberUsed) {
    ClinicLines l = lines();
    l.fees << FeeLine{0, 4, QStringLiteral("FW0000020000000000"), 1, QString()};   // a code too long for its column
    EXPECT_THROW(save(record("王五", "男"), l), SqlError);
    l.west[0].usage = QString(1001, QLatin1Char('x'));
    EXPECT_THROW(save(record("王五", "男"), l), TextTooLong);
    EXPECT_EQ(count("gRecHis") + count("gReciCn") + count("gReciWest") + count("gReciFee") + count("aClient"), QStringLiteral("20001"));
    EXPECT_EQ(save(record("王五", "男"), lines()), QStringLiteral("20240305003"));
}

TEST_F(ClinicRecords, DeletingARecordRemovesItsFourPartsOnlyAndLogsIt) {
    const QString no = save(record("张三", "男"), lines());
    const QString other = save(record("李四", "女"), lines());
    // Another unit's record of the same number keeps its rows.
    SqlExec(MainDatabase(), "insert into gReciFee (ComUnit_ID, List_No, Fee_No, Material_ID) values ('2', 1, ?, 'FW000000')",
            {QStringLiteral("FY") + no});
    EXPECT_TRUE(DeleteClinicRecord(no));
    const std::tuple<const char*, const char*, const char*> parts[] = {
        {"gRecHis", "RecMedi_No", ""}, {"gReciCn", "Recipe_No", "ZC"}, {"gReciWest", "wRecipe_No", "XC"}, {"gReciFee", "Fee_No", "FY"}};
    for (const auto& [table, column, prefix] : parts)
        EXPECT_EQ(value(QStringLiteral("select count(*) from %1 where %2=? and ComUnit_ID='1'").arg(QLatin1String(table), QLatin1String(column)),
                        {QLatin1String(prefix) + no}),
                  QStringLiteral("0"))
            << table;
    EXPECT_EQ(value("select count(*) from gReciCn where Recipe_No=?", {QStringLiteral("ZC") + other}), QStringLiteral("1"));
    EXPECT_EQ(value("select count(*) from gReciFee where ComUnit_ID='2'"), QStringLiteral("1"));
    EXPECT_EQ(value("select count(*) from sLog where Opr_Text starting with '删除病历处方 病历号:20240305003' and Opr_Text containing "
                    "'姓名:张三 住址:城关镇一号'"),
              QStringLiteral("1"));
    EXPECT_FALSE(DeleteClinicRecord(no));
}
