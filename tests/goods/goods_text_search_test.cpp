// The pieces of the goods names and short codes: kept by the goods table's trigger through
// every change, written by the upgrade for goods saved before it, and searched with exactly
// the result of a contains over the whole goods rows, in the dictionary and the pickers.
#include "common/goods_text_search.h"
#include "common/sql_conditions.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/connection.h"
#include "core/data_module.h"
#include "core/schema_data_fixes.h"
#include "core/schema_upgrade.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_code_change.h"
#include "platform/db_connection.h"
#include "tests/config/record_window_fixture.h"
#include "tests/goods/search_goods.h"

#include <QFile>
#include <QLabel>
#include <QSqlQuery>
#include <set>

namespace {
QStringList column(const QString& sql, const QVariantList& values = {}) {
    QStringList out;
    for (const QVariantList& r : SqlRows(MainDatabase(), sql, values)) out << r.value(0).toString().trimmed();
    out.sort();
    return out;
}

// The pieces table against the pieces of what the goods hold now, "code|piece" each.
QStringList keptPieces() { return column("select trim(Material_ID) || '|' || Gram from aMateGram"); }
QStringList expectedPieces() {
    std::set<QString> all;
    for (const QVariantList& r : SqlRows(MainDatabase(), "select Material_ID, Material_Name, M_Abbr from aMaterial", {}))
        for (int c : {1, 2})
            for (const QString& p : GoodsTextPiecesKept(r.value(c).toString())) all.insert(r.value(0).toString().trimmed() + '|' + p);
    return QStringList(all.begin(), all.end());
}

class GoodsTextSearch : public RecordWindowTest {
protected:
    ~GoodsTextSearch() override { SysPara = TSysPara(); }
};
}  // namespace

TEST(GoodsTextPieces, TwoChineseCharactersOrThreeLettersFromEveryCharacter) {
    const struct { const char* text; const char* kept; const char* whole; const char* start; } cases[] = {
        {"阿莫西林", "阿莫 莫西 西林 林", "阿莫 莫西 西林", ""},
        {"AMXL", "AMX MXL XL L", "AMX MXL", ""},
        {"维C泡腾", "维C C泡 泡腾 腾", "维C C泡 泡腾", ""},
        {"50%葡", "50% 0%葡 %葡 葡", "50% 0%葡 %葡", ""},   // after the last whole piece: the start pieces
        {"AM", "AM M", "", "AM"},
        {"阿", "阿", "", "阿"},
        {"𠀀阿", "𠀀阿 阿", "𠀀阿", ""},   // a character beyond the first plane counts as one
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(GoodsTextPiecesKept(text).join(' '), QString::fromUtf8(c.kept)) << c.text;
        const GoodsTextPieces p = GoodsTextPiecesOf(text);
        EXPECT_EQ(p.whole.join(' '), QString::fromUtf8(c.whole)) << c.text;
        EXPECT_EQ(p.start, QString::fromUtf8(c.start)) << c.text;
    }
}

TEST_F(GoodsTextSearch, TriggerKeepsThePiecesThroughEveryChange) {
    EXPECT_EQ(keptPieces(), expectedPieces()) << "the fixed service items of a new database";
    const struct {
        const char* step;
        std::function<void()> act;
    } steps[] = {
        {"insert", [] { insertGoods("01010001", "板蓝根颗粒", "BLGKL"); }},
        {"insert without short code", [] { insertGoods("01010002", "维C泡腾片", QVariant(QMetaType(QMetaType::QString))); }},
        {"short code", [] { exec("update aMaterial set M_Abbr='blg' where Material_ID='01010001'"); }},
        {"name", [] { exec("update aMaterial set Material_Name='板蓝根冲剂𠀀' where Material_ID='01010001'"); }},
        {"name emptied", [] { exec("update aMaterial set Material_Name=NULL where Material_ID='01010002'"); }},
        {"other column", [] { exec("update aMaterial set Retail_Price=3 where Material_ID='01010001'"); }},
        {"code change", [] { ChangeGoodsCode(MainDatabase(), "01010001", "01020009", "01", "", "02"); }},
        {"delete", [] { exec("delete from aMaterial where Material_ID='01010002'"); }},
    };
    for (const auto& s : steps) {
        s.act();
        EXPECT_EQ(keptPieces(), expectedPieces()) << s.step;
    }
    EXPECT_TRUE(keptPieces().contains("01020009|根冲")) << keptPieces().join(' ').toStdString();
    EXPECT_TRUE(column("select Gram from aMateGram where Material_ID in ('01010001', '01010002')").isEmpty());
}

TEST_F(GoodsTextSearch, UpgradeWritesThePiecesOfGoodsSavedBefore) {
    insertGoods("01010001", "板蓝根颗粒", "BLGKL");
    // An older database: no pieces and no trigger, and goods saved meanwhile.
    exec("drop trigger TR_AMATERIAL_GRAM");
    exec("drop table aMateGram");
    insertGoods("01010002", "50%葡萄糖", "50PTT");
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(keptPieces(), expectedPieces());
    EXPECT_TRUE(keptPieces().contains("01010002|%葡"));
    // The trigger is back, and it leaves unchanged rows alone once the upgrade is over.
    insertGoods("01010003", "青霉素针", "QMSZ");
    exec("update aMaterial set M_Abbr='BLGK' where Material_ID='01010001'");
    EXPECT_EQ(keptPieces(), expectedPieces());
    t.dialogs.answers = {IDYES};
    DM_F->UpgradeDBStruct();
    EXPECT_EQ(keptPieces(), expectedPieces());
}

// A shop whose goods came after its database was made: the login works out the statistics of
// the piece and search-copy indexes, which the engine plans the picker's searches by; the
// indexes of a table with no rows are left as they are.
TEST_F(GoodsTextSearch, LoginCountsThePieceIndexesOfGoodsSavedSinceTheDatabaseWasMade) {
    insertGoods("01010001", "板蓝根颗粒", "BLGKL");
    insertGoods("01010002", "青霉素针", "QMSZ");
    const auto statistics = [](const char* index) {
        return SqlValue("select rdb$statistics from rdb$indices where rdb$index_name = ?", {QString::fromLatin1(index)}).toDouble();
    };
    const struct { const char* index; bool counted; } cases[] = {
        {"PK_AMATEGRAM", true}, {"IDX_AMATEGRAM_GOODS", true}, {"PK_AMATEABBR", true}, {"PK_AMATENAME", true},
        {"PK_GRECHISGRAM", false},
    };
    for (const auto& c : cases) ASSERT_EQ(statistics(c.index), 0) << c.index;
    ASSERT_TRUE(DM_F->CheckDBStruct()) << t.dialogs.texts().join('|').toStdString();
    for (const auto& c : cases) EXPECT_EQ(statistics(c.index) > 0, c.counted) << c.index;
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// What the pieces find is exactly what a contains over the whole goods rows finds: %, _ and '
// literally, case as typed, short texts, Chinese, letters and digits mixed.
TEST_F(GoodsTextSearch, FindsExactlyWhatTheWholeRowsHold) {
    const struct { const char* id; const char* name; const char* abbr; } goods[] = {
        {"01010001", "板蓝根颗粒", "BLGKL"}, {"01010002", "板蓝根片", "blgp"},     {"01010003", "50%葡萄糖", "50PTT"},
        {"01010004", "5葡萄糖", "5PTT"},     {"01010005", "维C'泡腾片", "WC_PTP"}, {"01010006", "BLG冲剂", "CJ"},
        {"01010007", "无简码", nullptr},     {"01010008", "阿莫西林胶囊0.25g", "AMXLJN"},
        // every piece of a text held, the text itself not: in one field, or split over both
        {"01010009", "XYZXY", "QQ"},        {"01010010", "甲乙丙", "乙丙丁"},
        // ends with a piece shorter than the text "AB " of one whole piece
        {"01010011", "维生素AB", "WSSAB"},
    };
    for (const auto& g : goods)
        insertGoods(g.id, QString::fromUtf8(g.name), g.abbr ? QVariant(QString::fromUtf8(g.abbr)) : QVariant(QMetaType(QMetaType::QString)));
    const char* typed[] = {"BLG", "blg", "%", "_", "'", "5", "葡萄糖", "葡", "C'", "W", "GHF", "ZZZ", "0.25g", "胶囊0", "LJN", "B", "根颗粒",
                           "YZXYZ", "甲乙丙丁", "乙丙丁", "XYZXY", "甲乙丙", "AB ", "AB", "乙丙"};
    for (bool names : {false, true})
        for (const char* text : typed) {
            const QString t = QString::fromUtf8(text);
            QVariantList whole;
            QString condition = LikeCondition("M_Abbr", t, whole) + " or " + LikeCondition("M_Abbr", t.toUpper(), whole);
            if (names) condition += " or " + LikeCondition("Material_Name", t, whole);
            QList<GoodsTextAlternative> alternatives{{"M_Abbr", t}, {"M_Abbr", t.toUpper()}};
            if (names) alternatives << GoodsTextAlternative{"Material_Name", t};
            const GoodsTextHits hits = FindGoodsByText(alternatives);
            EXPECT_TRUE(hits.narrow) << text;
            EXPECT_EQ(hits.ids.join(' '), column("select Material_ID from aMaterial where " + condition, whole).join(' '))
                << text << " names " << names;
        }
}

// Without its pieces table (a damaged database) the search is left to the rows, and the log
// tells why it was slow.
TEST_F(GoodsTextSearch, AFailedPieceSearchIsLeftToTheRowsAndLogged) {
    insertGoods("01010001", "板蓝根颗粒", "BLGKL");
    exec("drop trigger TR_AMATERIAL_GRAM");
    exec("drop table aMateGram");
    EXPECT_FALSE(FindGoodsByText({{"M_Abbr", QStringLiteral("BLG")}}).narrow);
    QFile log(LastErrorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains("aMateGram", Qt::CaseInsensitive));
}

// Where every piece of a text is held by many goods, the search is left to the rows; below
// that, more goods than one list of values takes are all found, and a text whose pieces are
// each held by many goods but all together by one is found through them.
TEST_F(GoodsTextSearch, CommonPiecesAreLeftToTheRowsAndLongListsSplit) {
    exec("execute block as declare i integer = 0; begin while (i < 5100) do begin "
         "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
         "values('0101' || lpad(:i, 4, '0'), iif(:i < 1200, '青霉素', '头孢') || '片剂' || :i, 'X' || :i, '01', '-', '01', 'Y'); "
         "i = i + 1; end end");
    EXPECT_FALSE(FindGoodsByText({{"Material_Name", QStringLiteral("片剂")}}).narrow);   // held by every goods
    const GoodsTextHits hits = FindGoodsByText({{"Material_Name", QStringLiteral("青霉素")}});
    ASSERT_TRUE(hits.narrow);
    EXPECT_EQ(hits.ids.size(), 1200);
    QVariantList values;
    const QString condition = GoodsCodeCondition(hits.ids, values);
    EXPECT_EQ(condition.count(" in ("), 2);
    EXPECT_EQ(SqlValue("select count(*) from aMaterial where 1=1" + condition, values), "1200");
    values.clear();
    EXPECT_EQ(SqlValue("select count(*) from aMaterial where 1=1" + GoodsCodeCondition({}, values), values), "0");
    const GoodsTextHits together = FindGoodsByText({{"Material_Name", QStringLiteral("片剂1234")}});
    EXPECT_TRUE(together.narrow);
    EXPECT_EQ(together.ids, QStringList{"01011234"});
}

// The goods picker finds the same rows by the pieces as it did by reading every row, in the
// list's own order, and counts them.
TEST_F(GoodsTextSearch, PickerListsTheGoodsOfTheTypedText) {
    SysPara.CnAbbrLook = QStringLiteral("Y");
    const struct { const char* id; const char* name; const char* abbr; } goods[] = {
        {"01010003", "阿莫西林胶囊", "AMXLJN"}, {"01010001", "阿莫西林片", "amxlp"}, {"01010002", "头孢", "TBAMX"},
        {"01010004", "青霉素", "QMS"},
    };
    for (const auto& g : goods) insertGoods(g.id, QString::fromUtf8(g.name), QString::fromUtf8(g.abbr));
    const QString sql = " select Material_ID,Material_Name,M_Abbr,Retail_Price from V_aMaterial where 1=1 " + DBVarObj->UseFlagFilter +
                        " order by Material_ID";
    const struct { const char* typed; const char* ids; } cases[] = {
        {"amx", "01010001 01010002 01010003"}, {"AMX", "01010002 01010003"}, {"西林", "01010001 01010003"},
        {"素", "01010004"}, {"ZZ", ""}, {"阿莫西林胶襄", ""}, {"阿莫东林胶囊", ""}, {"阿莫西林胶", "01010003"},
    };
    for (const auto& c : cases) {
        CodeResult.crSource = QStringLiteral("aMaterial");
        TPopCode_F f(true);
        ASSERT_TRUE(f.Prepare(sql, {"Material_ID", "Material_Name", "M_Abbr", "Retail_Price"}, {"编号", "名称", "简码", "零售价"}, 4, 3,
                              QString()));
        TypeText(f.Edit_Code, QString::fromUtf8(c.typed));
        QVariantList values;
        EXPECT_TRUE(f.GoodsTextCondition(QString::fromUtf8(c.typed), values).contains(" in (") || !*c.ids) << c.typed;
        QStringList shown;
        for (int r = 0; r < f.DBGrid_Code->RecordCount(); ++r) shown << f.DBGrid_Code->Model()->RawText(r, 0).trimmed();
        EXPECT_EQ(shown.join(' '), QString::fromUtf8(c.ids)) << c.typed;
        const QString count = QStringLiteral("记录数：%1").arg(shown.size());
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.StatusPanel0->text() == count; }, 5000)) << c.typed;
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// A text no goods holds empties the list and a corrected one fills it again, each time under
// the columns as they were laid out (widths, hidden columns); the count and the whole list
// (asked for by a filter) hold no goods meanwhile.
TEST_F(GoodsTextSearch, AMistypedNameEmptiesTheListUnderItsColumns) {
    SysPara.CnAbbrLook = QStringLiteral("Y");
    insertGoods("01010001", QStringLiteral("阿莫西林胶囊"), QStringLiteral("AMXLJN"));
    insertGoods("01010002", QStringLiteral("阿莫西林片"), QStringLiteral("AMXLP"));
    CodeResult.crSource = QStringLiteral("aMaterial");
    TPopCode_F f(true);
    ASSERT_TRUE(f.Prepare(" select Material_ID,M_Abbr,Material_Name,Retail_Price from V_aMaterial where 1=1 " + DBVarObj->UseFlagFilter +
                              " order by Material_ID",
                          {"Material_ID", "M_Abbr", "Material_Name", "Retail_Price"}, {"编号", "简码", "名称", "零售价"}, 4, 2, QString()));
    f.DBGrid_Code->setColumnWidth(1, 77);
    f.DBGrid_Code->setColumnHidden(3, true);
    const struct { const char* typed; const char* ids; } cases[] = {
        {"阿莫西林胶襄", ""}, {"阿莫西林胶", "01010001"}, {"阿莫东林", ""}, {"阿莫西林", "01010001 01010002"}, {"AMXLJ", "01010001"},
    };
    for (const auto& c : cases) {
        f.Edit_Code->clear();
        TypeText(f.Edit_Code, QString::fromUtf8(c.typed));
        QStringList shown;
        for (int r = 0; r < f.DBGrid_Code->RecordCount(); ++r) shown << f.DBGrid_Code->Model()->RawText(r, 0).trimmed();
        EXPECT_EQ(shown.join(' '), QString::fromUtf8(c.ids)) << c.typed;
        EXPECT_EQ(f.DBGrid_Code->columnWidth(1), 77) << c.typed;
        EXPECT_TRUE(f.DBGrid_Code->isColumnHidden(3)) << c.typed;
        EXPECT_EQ(f.DBGrid_Code->Model()->Caption(2), QStringLiteral("名称")) << c.typed;
        EXPECT_EQ(SqlValue(f.DBGrid_Code->WholeResultSql("count(*)"), f.DBGrid_Code->CurrentValues()),
                  QString::number(shown.size()))
            << c.typed;
        const QString count = QStringLiteral("记录数：%1").arg(shown.size());
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.StatusPanel0->text() == count; }, 5000)) << c.typed;
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// Many goods of a typed text are listed a page at a time: every one once, in code order, also
// where the text as typed and in capitals find goods in turn; the whole list (its count, a
// filter by the selected value) is known before the pages are read and leaves them to follow.
TEST_F(GoodsTextSearch, PickerReadsManyGoodsAPageAtATimeInCodeOrder) {
    SysPara.CnAbbrLook = QStringLiteral("Y");
    exec("execute block as declare i integer = 0; begin while (i < 450) do begin "
         "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
         "values('P' || lpad(:i, 5, '0'), '片剂' || :i, decode(mod(:i, 3), 0, 'qms', 1, 'QMS', 'XYZ') || :i, '01','-','01','Y'); "
         "i = i + 1; end end");
    const QStringList expected = column("select Material_ID from aMaterial where M_Abbr like '%qms%' or M_Abbr like '%QMS%'");
    ASSERT_EQ(expected.size(), 300);
    CodeResult.crSource = QStringLiteral("aMaterial");
    TPopCode_F f(true);
    ASSERT_TRUE(f.Prepare(" select Material_ID,M_Abbr,Material_Name from V_aMaterial where 1=1 " + DBVarObj->UseFlagFilter +
                              " order by Material_ID",
                          {"Material_ID", "M_Abbr", "Material_Name"}, {"编号", "简码", "名称"}, 3, 2, QString()));
    TypeText(f.Edit_Code, QStringLiteral("qms"));
    TResultModel* m = f.DBGrid_Code->Model();
    EXPECT_FALSE(m->AllFetched());
    EXPECT_EQ(SqlValue(f.DBGrid_Code->WholeResultSql("count(*)"), f.DBGrid_Code->CurrentValues()), "300");
    m->FetchAll();
    QStringList shown;
    for (int r = 0; r < m->rowCount(); ++r) shown << m->RawText(r, 0).trimmed();
    EXPECT_EQ(shown.join(' '), expected.join(' '));
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.StatusPanel0->text() == QStringLiteral("记录数：300"); }, 5000));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// A text whose rarest piece few goods hold lists all of its goods at once, more than the list
// reads at first, each once in code order and without the goods out of use; the list knows its
// count and its whole list holds the same goods.
TEST_F(GoodsTextSearch, PickerListsAllGoodsOfARarePieceAtOnce) {
    SysPara.CnAbbrLook = QStringLiteral("Y");
    exec("execute block as declare i integer = 0; begin while (i < 480) do begin "
         "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
         "values('P' || lpad(:i, 5, '0'), '片剂' || :i, iif(mod(:i, 2) = 0, 'RARE', 'XYZ') || :i, '01','-','01', "
         "iif(mod(:i, 40) = 0, 'N', 'Y')); i = i + 1; end end");
    const QStringList expected =
        column("select Material_ID from V_aMaterial where M_Abbr like '%RARE%' " + DBVarObj->UseFlagFilter);
    ASSERT_EQ(expected.size(), 228);
    CodeResult.crSource = QStringLiteral("aMaterial");
    TPopCode_F f(true);
    ASSERT_TRUE(f.Prepare(" select Material_ID,M_Abbr,Material_Name from V_aMaterial where 1=1 " + DBVarObj->UseFlagFilter +
                              " order by Material_ID",
                          {"Material_ID", "M_Abbr", "Material_Name"}, {"编号", "简码", "名称"}, 3, 2, QString()));
    // Typed in small letters, the text is searched as typed and in capitals.
    TypeText(f.Edit_Code, QStringLiteral("rare"));
    TResultModel* m = f.DBGrid_Code->Model();
    EXPECT_TRUE(m->AllFetched());
    QStringList shown;
    for (int r = 0; r < m->rowCount(); ++r) shown << m->RawText(r, 0).trimmed();
    EXPECT_EQ(shown.join(' '), expected.join(' '));
    EXPECT_EQ(f.StatusPanel0->text(), QStringLiteral("记录数：228"));
    EXPECT_EQ(SqlValue(f.DBGrid_Code->WholeResultSql("count(*)"), f.DBGrid_Code->CurrentValues()), "228");
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// The picker's statements stay prepared on the connection from one picker to the next, and
// go with it: a later picker lists the goods as they are after a rename, a new goods item and
// a goods item taken out of use, and after the connection was closed and the database file
// replaced by an earlier copy of it, the copy's goods.
TEST_F(GoodsTextSearch, ALaterPickerListsTheGoodsAsTheyAreNow) {
    SysPara.CnAbbrLook = QStringLiteral("Y");
    insertGoods("01010001", QStringLiteral("青霉素钠"), QStringLiteral("QMSN"));
    insertGoods("01010002", QStringLiteral("青霉素钾"), QStringLiteral("QMSJ"));
    const QString file = FirebirdDbFile();
    const QString earlier = t.home() + QStringLiteral("earlier.fdb");
    auto reopenWith = [&](const QString& copyFrom) {
        QString why;
        ASSERT_TRUE(SharedDb.Connection->Close(&why)) << why.toStdString();
        if (!copyFrom.isEmpty()) {
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::copy(copyFrom, file));
        } else {
            ASSERT_TRUE(QFile::copy(file, earlier));
        }
        ConnectDatabase(AppSetup.DBName);
        ASSERT_TRUE(SharedDb.Connection->Connected());
    };
    reopenWith(QString());   // keeps a copy of the file as it is now
    const QString sql = " select Material_ID,M_Abbr,Material_Name from V_aMaterial where 1=1 " + DBVarObj->UseFlagFilter +
                        " order by Material_ID";
    auto shown = [&](const char* typed) {
        CodeResult.crSource = QStringLiteral("aMaterial");
        TPopCode_F f(true);
        EXPECT_TRUE(f.Prepare(sql, {"Material_ID", "M_Abbr", "Material_Name"}, {"编号", "简码", "名称"}, 3, 2, QString()));
        TypeText(f.Edit_Code, QString::fromUtf8(typed));
        QStringList codes;
        for (int r = 0; r < f.DBGrid_Code->RecordCount(); ++r) codes << f.DBGrid_Code->Model()->RawText(r, 0).trimmed();
        return codes.join(' ');
    };
    const struct { const char* change; const char* typed; const char* ids; } cases[] = {
        {"", "青霉素", "01010001 01010002"},
        {"", "青霉素", "01010001 01010002"},   // the same statements once more, kept now
        {"update aMaterial set Material_Name='头孢钠', M_Abbr='TBN' where Material_ID='01010001'", "青霉素", "01010002"},
        {"", "钠", "01010001"},
        {"", "qmsn", ""},
        {"insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
         "values('01010003','青霉素V钾','QMSVJ','01','-','01','Y')",
         "青霉素", "01010002 01010003"},
        {"update aMaterial set Use_Flag='N' where Material_ID='01010002'", "青霉素", "01010003"},
        {"", "钾", "01010003"},
    };
    for (const auto& c : cases) {
        if (*c.change) exec(QString::fromUtf8(c.change));
        EXPECT_EQ(shown(c.typed).toStdString(), c.ids) << c.change << ' ' << c.typed;
    }
    reopenWith(earlier);
    const struct { const char* typed; const char* ids; } before[] = {
        {"青霉素", "01010001 01010002"}, {"qmsn", "01010001"}, {"钾", "01010002"}, {"头孢", ""},
    };
    for (const auto& c : before) EXPECT_EQ(shown(c.typed).toStdString(), c.ids) << c.typed;
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// The counts a search field keeps: a count that stopped at its bound tells only counts up to
// that bound; an exact one tells every count.
TEST(TextPieceCountsKept, TellOnlyWhatTheCountsShowed) {
    TextPieceCounts counts;
    counts.Keep("=AB", 5000, 5000);   // stopped at its bound: 5,000 or more
    counts.Keep("=CD", 120, 5000);    // all of them
    const struct { const char* piece; int most; bool known; int rows; } cases[] = {
        {"=AB", 5000, true, 5000}, {"=AB", 2000, true, 2000}, {"=AB", 8000, false, 0},
        {"=CD", 5000, true, 120},  {"=CD", 60, true, 60},     {"=EF", 5000, false, 0},
    };
    for (const auto& c : cases) {
        int rows = 0;
        EXPECT_EQ(counts.Known(c.piece, c.most, rows), c.known) << c.piece << ' ' << c.most;
        if (c.known) {
            EXPECT_EQ(rows, c.rows) << c.piece << ' ' << c.most;
        }
    }
    counts.Keep("=AB", 7000, 9000);   // counted further: now exact
    int rows = 0;
    EXPECT_TRUE(counts.Known("=AB", 8000, rows));
    EXPECT_EQ(rows, 7000);
}

// A text each of whose pieces many goods hold, typed key by key: its first page comes along its
// last piece, the rest from the conditions over the goods after it; a text whose rarest piece
// is held by more goods than a keystroke counts lists the rest along that piece.  Every goods
// the conditions find over the whole rows is listed once, in code order, and counted.
TEST_F(GoodsTextSearch, PickerListsATextOfCommonPiecesInCodeOrder) {
    SysPara.CnAbbrLook = QStringLiteral("Y");
    // 甲乙 and 乙丙 are each held by three goods in four, 甲乙丙 by one in two, 乙丁 and 戊乙 by one
    // in four (戊乙丙 is first read along 乙丙, the rest along 戊乙).
    exec("execute block as declare i integer = 0; begin while (i < 6700) do begin "
         "insert into aMaterial(Material_ID,Material_Name,M_Abbr,Material_BigType,MidType_ID,Material_TinyType,Use_Flag) "
         "values('Q' || lpad(:i, 5, '0'), decode(mod(:i, 4), 1, '甲乙丁', 2, '戊乙丙', '甲乙丙') || :i, 'X' || :i, '01','-','01',"
         "iif(mod(:i, 7) = 0, 'S', 'Y')); i = i + 1; end end");
    const QString sql = " select Material_ID,M_Abbr,Material_Name from V_aMaterial where 1=1 " + DBVarObj->UseFlagFilter +
                        " order by Material_ID";
    for (const char* typed : {"甲乙丙", "乙丙1", "甲乙丁", "戊乙丙"}) {
        const QString text = QString::fromUtf8(typed);
        const QStringList expected =
            column("select Material_ID from V_aMaterial where 1=1 " + DBVarObj->UseFlagFilter + " and (M_Abbr like ? or Material_Name like ?)",
                   {'%' + text + '%', '%' + text + '%'});
        ASSERT_GT(expected.size(), 100) << typed;
        CodeResult.crSource = QStringLiteral("aMaterial");
        TPopCode_F f(true);
        ASSERT_TRUE(f.Prepare(sql, {"Material_ID", "M_Abbr", "Material_Name"}, {"编号", "简码", "名称"}, 3, 2, QString()));
        TypeText(f.Edit_Code, text);   // key by key
        TResultModel* m = f.DBGrid_Code->Model();
        EXPECT_FALSE(m->AllFetched()) << typed;
        EXPECT_LE(m->rowCount(), 50) << typed;
        EXPECT_EQ(SqlValue(f.DBGrid_Code->WholeResultSql("count(*)"), f.DBGrid_Code->CurrentValues()),
                  QString::number(expected.size()))
            << typed;
        m->FetchAll();
        QStringList shown;
        for (int r = 0; r < m->rowCount(); ++r) shown << m->RawText(r, 0).trimmed();
        EXPECT_EQ(shown, expected) << typed;
        const QString count = QStringLiteral("记录数：%1").arg(expected.size());
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.StatusPanel0->text() == count; }, 5000)) << typed;
    }
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// The SQL Server upgrade replaces the pieces' trigger where the goods table stands and writes
// the pieces of the goods saved before it by touching their rows.
TEST(GoodsTextSearchSqlServer, UpgradeTextMakesTheTriggerAndWritesThePieces) {
    const QString tables = UpgradeTablesSSBatch1(QStringLiteral("orvo")).join(' ');
    const int created = tables.indexOf("CREATE TABLE [dbo].[aMateGram]");
    const int trigger = tables.indexOf("exec(N'CREATE TRIGGER dbo.TR_AMATERIAL_GRAM ON dbo.aMaterial AFTER INSERT, UPDATE, DELETE");
    EXPECT_GE(created, 0);
    EXPECT_GT(trigger, created);
    const QStringList fixes = UpgradeTablesSSBatch2(QStringLiteral("orvo"), QStringLiteral("2024-05-20"));
    EXPECT_EQ(fixes.filter("update aMaterial set Material_Name=Material_Name where not exists "
                           "(select * from aMateGram g where g.Material_ID=aMaterial.Material_ID)").size(), 1);
}
