// The narrow search copies of the goods codes and names: kept by the goods table's trigger
// through every change, filled by the upgrade for goods that existed before, and searched
// with the same result as the whole goods rows.
#include "common/sql_conditions.h"
#include "core/data_module.h"
#include "core/schema_upgrade.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "config/exchange_tables.h"
#include "goods/goods_code_change.h"
#include "goods/goods_dictionary.h"
#include "tests/config/record_window_fixture.h"
#include "tests/goods/search_goods.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace {
QStringList rows(const QString& sql, const QVariantList& values = {}) {
    SqlTransaction tx(MainDatabase());
    QSqlQuery q = tx.Exec(sql, values);
    QStringList out;
    while (q.next()) out << q.value(0).toString().trimmed() + '|' + (q.isNull(1) ? QStringLiteral("-") : q.value(1).toString());
    return out;
}

// What the copies hold against what the goods hold, code by code.
struct Copies {
    QStringList abbr, name;
    bool operator==(const Copies&) const = default;
};
Copies copies() {
    return {rows("select Material_ID, M_Abbr from aMateAbbr order by 1"), rows("select Material_ID, Material_Name from aMateName order by 1")};
}
Copies fromGoods() {
    return {rows("select Material_ID, M_Abbr from aMaterial order by 1"), rows("select Material_ID, Material_Name from aMaterial order by 1")};
}

class GoodsSearchCopies : public RecordWindowTest {
protected:
    ~GoodsSearchCopies() override { SysPara = TSysPara(); }
};
}  // namespace

TEST_F(GoodsSearchCopies, FollowEveryChangeOfTheGoods) {
    // The fixed service items of a new database are there from the start.
    EXPECT_EQ(copies(), fromGoods());
    EXPECT_TRUE(copies().abbr.contains("FW000000|GHF"));
    const struct {
        const char* step;
        std::function<void()> act;
        const char* abbr;   // the row of 01010001 in the code copy, or "" when it has none
        const char* name;
    } steps[] = {
        {"insert", [] { insertGoods("01010001", "板蓝根颗粒", "BLGKL"); }, "01010001|BLGKL", "01010001|板蓝根颗粒"},
        {"short code", [] { exec("update aMaterial set M_Abbr='BLG' where Material_ID='01010001'"); }, "01010001|BLG",
         "01010001|板蓝根颗粒"},
        {"name", [] { exec("update aMaterial set Material_Name='板蓝根' where Material_ID='01010001'"); }, "01010001|BLG",
         "01010001|板蓝根"},
        {"short code emptied", [] { exec("update aMaterial set M_Abbr=NULL where Material_ID='01010001'"); }, "01010001|-",
         "01010001|板蓝根"},
        {"other column", [] { exec("update aMaterial set Retail_Price=3, M_Abbr='BLG' where Material_ID='01010001'"); },
         "01010001|BLG", "01010001|板蓝根"},
        {"code change", [] { ChangeGoodsCode(MainDatabase(), "01010001", "01020009", "01", "", "02"); }, "", ""},
        {"delete", [] { exec("delete from aMaterial where Material_ID='01020009'"); }, "", ""},
    };
    insertGoods("05010001", "青霉素针", "QMSZ", "05");
    for (const auto& s : steps) {
        s.act();
        const Copies c = copies();
        EXPECT_EQ(c, fromGoods()) << s.step;
        const auto row = [](const QStringList& list) { return list.filter(QRegularExpression("^01010001\\|")).value(0); };
        EXPECT_EQ(row(c.abbr), QString::fromUtf8(s.abbr)) << s.step;
        EXPECT_EQ(row(c.name), QString::fromUtf8(s.name)) << s.step;
    }
    EXPECT_TRUE(copies().abbr.contains("05010001|QMSZ")) << "the other goods keep their copies";
    // The code change moved the copies with the goods: they are no table of its own to rewrite,
    // and no exchange file carries them.
    for (const char* derived : {"aMateAbbr", "aMateName"}) {
        EXPECT_FALSE(GoodsCodeTables(true).contains(derived, Qt::CaseInsensitive)) << derived;
        for (ExchangeKind kind : {ExchangeKind::Code, ExchangeKind::Data, ExchangeKind::System, ExchangeKind::Distribution,
                                  ExchangeKind::RemoteStore, ExchangeKind::HeadFinance})
            for (const AcceptedTable& a : AcceptedTables(kind)) EXPECT_NE(a.table.toLower(), QString(derived).toLower());
    }
}

TEST_F(GoodsSearchCopies, UpgradeFillsTheCopiesOfGoodsThatExistedBefore) {
    insertGoods("01010001", "板蓝根颗粒", "BLGKL");
    // An older database: no copies and no trigger, and goods saved meanwhile.
    exec("drop trigger TR_AMATERIAL_SEEK");
    exec("drop table aMateAbbr");
    exec("drop table aMateName");
    insertGoods("01010002", "50%葡萄糖", "50PTT");
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(copies(), fromGoods());
    EXPECT_TRUE(copies().name.contains("01010002|50%葡萄糖"));
    // The trigger is back: what follows is copied as it is saved.
    insertGoods("01010003", "青霉素针", "QMSZ");
    exec("update aMaterial set M_Abbr='BLGK' where Material_ID='01010001'");
    EXPECT_EQ(copies(), fromGoods());
    // Another run of the upgrade adds nothing twice.
    t.dialogs.answers = {IDYES};
    DM_F->UpgradeDBStruct();
    EXPECT_EQ(copies(), fromGoods());
}

// The search over the copies finds exactly what a contains over the whole goods rows finds:
// every class, %, _ and ' taken literally, a goods matching by code and by name once.
TEST_F(GoodsSearchCopies, SearchFindsWhatTheWholeGoodsRowsHold) {
    const struct { const char* id; const char* name; const char* abbr; const char* big; } goods[] = {
        {"01010001", "板蓝根颗粒", "BLGKL", "01"},  {"03010001", "板蓝根片", "BLGP", "03"},
        {"01010002", "50%葡萄糖", "50PTT", "01"},   {"01010003", "5葡萄糖", "5PTT", "01"},
        {"01010004", "维C'泡腾片", "WC_PTP", "01"}, {"01010005", "BLG冲剂", "CJ", "01"},
        {"01010006", "无简码", nullptr, "01"},      {"05010001", "青霉素针", "QMSZ", "05"},
    };
    for (const auto& g : goods)
        insertGoods(g.id, QString::fromUtf8(g.name), g.abbr ? QVariant(QString::fromUtf8(g.abbr)) : QVariant(QMetaType(QMetaType::QString)),
                    g.big);
    const char* typed[] = {"BLG", "%", "_", "'", "5", "葡萄糖", "C'", "W", "GHF", "blg", "ZZZ"};
    for (bool names : {false, true})
        for (const char* text : typed) {
            const QString t = QString::fromUtf8(text);
            QVariantList whole;
            QString condition = LikeCondition("M_Abbr", t, whole);
            if (names) condition += " or " + LikeCondition("Material_Name", t, whole);
            QStringList expected = rows("select Material_ID, 1 from aMaterial where " + condition, whole);
            QVariantList values;
            QStringList found = rows("select Hit_ID, 1 from (" + GoodsAbbrHits(t, names, values) + ") h", values);
            expected.sort();
            found.sort();
            EXPECT_EQ(found.join(' ').toStdString(), expected.join(' ').toStdString()) << text << " names " << names;
        }
    QVariantList values;
    EXPECT_EQ(rows("select Hit_ID, 1 from (" + GoodsAbbrHits("BLG", true, values) + ") h", values).size(), 3)
        << "a goods matching by code and by name is listed once";
}

// A search whose matches fill more than a screen shows the first screen at once and reads the
// rest while the keys are taken; a key typed meanwhile starts over with the new text.
TEST_F(GoodsSearchCopies, DictionaryShowsTheFirstMatchesAndLoadsTheRestBetweenKeys) {
    SysPara.GoodsTitle = QStringLiteral("药品");
    exec("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values('01','西药')");
    exec("insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) "
         "values('01','-','01','片剂')");
    exec("execute block as declare i integer = 0; begin while (i < 700) do begin "
         "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
         "values('0101' || lpad(:i, 4, '0'), '药' || :i, iif(mod(:i, 2) = 0, 'AMX', 'QMS') || :i, '01', '-', '01', 'Y'); "
         "i = i + 1; end end");
    TWareIni_F form('M');
    form.show();
    form.eM_Abbr->setFocus();
    TypeText(form.eM_Abbr, "QMS");
    form.RunQuickSearch();
    const int firstScreen = form.dxDBGrid1->RecordCount();
    EXPECT_GT(firstScreen, 0);
    EXPECT_LT(firstScreen, 350);
    EXPECT_TRUE(form.SearchLoading());
    // A key while the rest loads: the loading stops and the new text is searched.
    TypeText(form.eM_Abbr, "1");
    QCoreApplication::processEvents();
    while (form.SearchLoading()) QCoreApplication::processEvents();
    TResultModel* m = form.dxDBGrid1->Model();
    m->FetchAll();
    QStringList abbrs;
    for (int r = 0; r < m->rowCount(); ++r) abbrs << m->RawText(r, m->FieldIndex("M_Abbr")).trimmed();
    EXPECT_EQ(abbrs.size(), 56);   // QMS1, QMS1x, QMS1xx among the odd numbers below 700
    EXPECT_EQ(abbrs.filter(QRegularExpression("^QMS1")).size(), abbrs.size());
    Shot(&form, "goods_dictionary_search");
    // Left alone, a long list loads up to its first 500 rows; the rest as the list scrolls.
    form.eM_Abbr->clear();
    TypeText(form.eM_Abbr, "M");
    QCoreApplication::processEvents();
    while (form.SearchLoading()) QCoreApplication::processEvents();
    EXPECT_EQ(form.dxDBGrid1->RecordCount(), 500);
    EXPECT_TRUE(form.dxDBGrid1->Model()->canFetchMore());
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// The SQL Server upgrade replaces the trigger where the goods table stands, after the tables
// it writes are made and before the repairs that fill them run in the next batch.
TEST(GoodsSearchCopiesSqlServer, UpgradeTextReplacesTheTriggerBeforeTheFills) {
    const QString tables = UpgradeTablesSSBatch1(QStringLiteral("orvo")).join(' ');
    const int created = tables.indexOf("CREATE TABLE [dbo].[aMateName]");
    const int trigger = tables.indexOf(
        "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[aMaterial]')) begin "
        "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[TR_AMATERIAL_SEEK]') and "
        "OBJECTPROPERTY(id, N'IsTrigger') = 1) drop trigger [dbo].[TR_AMATERIAL_SEEK] "
        "exec(N'CREATE TRIGGER dbo.TR_AMATERIAL_SEEK ON dbo.aMaterial AFTER INSERT, UPDATE, DELETE");
    EXPECT_GE(created, 0);
    EXPECT_GT(trigger, created);
    const QStringList fixes = UpgradeTablesSSBatch2(QStringLiteral("orvo"), QStringLiteral("2024-05-20"));
    for (const char* table : {"aMateAbbr", "aMateName"})
        EXPECT_EQ(fixes.filter(QString("insert into %1(").arg(table)).size(), 1) << table;
}
