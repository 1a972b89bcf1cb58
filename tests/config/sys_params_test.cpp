/*
 * Checks how stored rows, the program name and the workstation's own files are combined into the
 * shared SysPara record, and how values are saved back. Most tests fill sPaEx with store, call
 * LoadSysParams and compare what field reads from the record. SysPara, AppSetup and MVars outlive
 * a single load, so a test sets its rows, files and program name first and loads again before it
 * looks. The later tests cover the SQL text of a save, the length limit, the drawer password and
 * the settings kept on the workstation.
 */
#include "config/parameter_keys.h"
#include "common/secret_hash.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "tests/support/test_database.h"
#include "config/config_services.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// Replaces the whole table, so an empty list stands for a database with nothing stored. A failed
// ASSERT here ends only this helper; the calling test is marked as failed but runs on.
void store(const QList<QPair<QString, QString>>& rows) {
    ASSERT_TRUE(ExecBound("delete from sPaEx"));
    for (const auto& [k, v] : rows)
        ASSERT_TRUE(ExecBound("insert into sPaEx(Para_ID,Para_Name) values(?,?)", {k, v}));
}
// An unknown key gives a text that no case expects, so a misspelt key shows up as a failed
// comparison and not as a null pointer.
QString field(const char* key) {
    const ParameterKey* k = FindParameterKey(key);
    return k ? ParameterValue(SysPara, *k) : QStringLiteral("<no key %1>").arg(key);
}
// The file is flushed and closed when f goes out of scope, so it is complete before the caller
// loads the parameters.
void writeFile(const QString& path, const QByteArray& text) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
}
}  // namespace

TEST(ParameterKeys, TheVocabularyMatchesTheRecord) {
    QSet<QString> seen;
    int repairOnly = 0;
    for (const ParameterKey& k : ParameterKeys()) {
        // Keys are compared in lower case because lookup ignores case, as "permitout" shows below;
        // two keys differing only in case would be ambiguous.
        EXPECT_FALSE(seen.contains(QString(k.key).toLower())) << k.key;
        seen.insert(QString(k.key).toLower());
        // SysModel is the one key without a field of its own, yet its value can still be read by
        // key, as the load tests do.
        EXPECT_EQ(k.field == nullptr, QString(k.key) == "SysModel") << k.key;
        if (k.flags & kLoadInSeriesOnly) ++repairOnly;
    }
    // Both totals are fixed, so adding or removing a key, or changing its kLoadInSeriesOnly flag,
    // means changing them here too.
    EXPECT_EQ(seen.size(), 208);
    EXPECT_EQ(repairOnly, 7);
    EXPECT_STREQ(FindParameterKey("permitout")->caption, "允许负库存");
}

// The editor shows the keys before SellerTitle as check boxes: each must be a switch field.
TEST(ParameterKeys, EveryCheckBoxKeyIsASwitch) {
    const ParameterKey* firstValued = FindParameterKey("SellerTitle");
    ASSERT_NE(firstValued, nullptr);
    for (const ParameterKey& k : ParameterKeys())
        if (&k < firstValued) {
            EXPECT_TRUE(k.field.isFlag()) << k.key;
        }
    EXPECT_FALSE(firstValued->field.isFlag());
}

TEST(ParameterKeys, ASwitchIsOnOnlyForYAndKeepsItsText) {
    // Only a capital Y counts as on. A "y" is off but stays "y" in the record, so loading and
    // saving does not rewrite it.
    const struct { const char* text; bool on; } cases[] = {{"Y", true}, {"N", false}, {"", false}, {"y", false}, {"L", false}};
    for (const auto& c : cases) {
        SetParameterValue(SysPara, *FindParameterKey("JobPriceSale"), c.text);
        EXPECT_EQ(SysPara.JobPriceSale.on(), c.on) << c.text;
        EXPECT_EQ(field("JobPriceSale"), c.text);   // saved back as it was read
    }
}

TEST(LoadSysParams, AnEmptyTableLoadsEveryDefault) {
    TestDatabase t;
    store({});
    LoadSysParams();
    // A switch with no row reads as empty text, not as N. PrnSelfDefNo and ViewAuthorNo are the
    // exceptions: the load itself gives them N and Y.
    const struct { const char* key; const char* value; } cases[] = {
        {"SellerTitle", "业务员"}, {"ComDivMode", "M"},   {"CardAgio", "0"},      {"InvoiceRate", "0"},
        {"ScoreRate", "1"},        {"AmtDigitNum", "2"},  {"DigitNumOfNum", "3"}, {"InWarnMonth", "3"},
        {"MaxHold_Days", "5"},     {"DefHold_Days", "3"}, {"PosSelStyle", "1"},   {"PosPageWidth", "55mm"},
        {"PosCopys", "1"},         {"PosNullNums", "1"},  {"CarNoPre", "京"},     {"SettleAgio", "0.85"},
        {"SettleWorkPrice", "7.00"}, {"PopFwPre", ".."},  {"PercentTax", "5"},    {"PercentPrize", "70"},
        {"PercentAward", "2"},     {"PercentForfeit", "2"}, {"SysModel", "0"},
        // switches are off, apart from the forced ones
        {"PermitOut", ""}, {"NeedAudit", ""}, {"OutArith", ""}, {"ScanBar", ""}, {"PrnSelfDefNo", "N"},
        {"ViewAuthorNo", "Y"}, {"Store_Fix", ""}, {"PosB_DWP", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(field(c.key), QString::fromUtf8(c.value)) << c.key;
    EXPECT_EQ(SysPara.SeriesNo, "1");
    EXPECT_EQ(SysPara.CreateAddrTitle, "产 地");
    EXPECT_EQ(SysPara.AgioTitle, "折扣");
    EXPECT_EQ(SysPara.ViewInvoiceNo.text, "Y");
    EXPECT_EQ(BrandLabel, "【朗泽林软件】");
    // workstation values: APara.ini exists but holds none of them
    EXPECT_EQ(SysPara.ClientBirthDays.text, "15");
    EXPECT_EQ(SysPara.OutGetDays.text, "15");
    EXPECT_EQ(SysPara.WarnClientBirth.text, "N");
    EXPECT_EQ(SysPara.OpenCashOnCS.text, "N");
    EXPECT_EQ(SysPara.LPTPort, "LPT1");
    EXPECT_EQ(SysPara.ClientScreenPort, "COM1");
    EXPECT_EQ(SysPara.PosTitle1, "");
}

TEST(LoadSysParams, StoredValuesWinAndTiedKeysFollow) {
    TestDatabase t;
    using Rows = QList<QPair<QString, QString>>;
    // Keys match in any case. CardAgio counts only while ProfitRidCard is Y: a stored 3 then stays
    // 3, a missing one becomes 1, and with N it is 0. InvoiceRate is filled with 5.5 only when
    // ProfitRidInvoice is Y and no rate is stored. OutArith B turns PermitOut and HideOutStockWarn
    // to N, and SysModel 1 does the same to PactFmtClient. A SysModel of x falls back to 0, and an
    // empty AmtDigitNum to 2.
    const struct {
        Rows rows;
        const char* key;
        const char* value;
    } cases[] = {
        {{{"PERMITOUT", "Y"}}, "PermitOut", "Y"},
        {{{"sellertitle", " 销售员"}}, "SellerTitle", " 销售员"},   // as stored, not trimmed
        {{{"ComDivMode", " K "}}, "ComDivMode", "K"},
        {{{"CardAgio", "3"}, {"ProfitRidCard", "N"}}, "CardAgio", "0"},
        {{{"CardAgio", "3"}, {"ProfitRidCard", "Y"}}, "CardAgio", "3"},
        {{{"ProfitRidCard", "Y"}}, "CardAgio", "1"},
        {{{"ProfitRidInvoice", "Y"}}, "InvoiceRate", "5.5"},
        {{{"ProfitRidInvoice", "Y"}, {"InvoiceRate", "13"}}, "InvoiceRate", "13"},
        {{{"OutArith", "B"}, {"PermitOut", "Y"}}, "PermitOut", "N"},
        {{{"OutArith", "B"}, {"HideOutStockWarn", "Y"}}, "HideOutStockWarn", "N"},
        {{{"SysModel", "1"}, {"PactFmtClient", "Y"}}, "PactFmtClient", "N"},
        {{{"SysModel", "1"}}, "SysModel", "1"},
        {{{"SysModel", "x"}}, "SysModel", "0"},
        {{{"SelfNoOnScan", "Y"}}, "ScanBar", "Y"},
        {{{"SelfDef", "Y"}, {"PrnSelfDefNo", "Y"}}, "PrnSelfDefNo", "Y"},
        {{{"SelfDef", "N"}, {"PrnSelfDefNo", "Y"}}, "PrnSelfDefNo", "N"},
        {{{"AmtDigitNum", ""}}, "AmtDigitNum", "2"},
        {{{"Store_Fix", "N"}, {"BigFixNo", "Y"}}, "BigFixNo", ""},   // repair keys: series 4 only
    };
    for (const auto& c : cases) {
        store(c.rows);
        LoadSysParams();
        // The failure text names the first stored row, so a case in this table needs at least one.
        EXPECT_EQ(field(c.key), QString::fromUtf8(c.value)) << c.key << " " << c.rows.first().first.toStdString();
    }
    // A reload after the rows are gone does not keep the earlier database's values.
    store({{"PermitOut", "Y"}});
    LoadSysParams();
    store({});
    LoadSysParams();
    EXPECT_EQ(SysPara.PermitOut.text, "");
    store({{"HideVantrix", "Y"}});
    LoadSysParams();
    EXPECT_EQ(BrandLabel, "");
}

TEST(LoadSysParams, SeriesComesFromTheProgramName) {
    TestDatabase t;
    using Rows = QList<QPair<QString, QString>>;
    // The whole name decides, in any case: ORVOFIX is series 4 but orvofix2 is series 0. Store_Fix
    // is Y in series 4 without a row, while in series 1 even a stored N reads as empty. A stored
    // ViewAuthorNo of N is kept in series 2 and becomes Y in series 3; in series 8, with no row,
    // it stays empty.
    const struct {
        const char* exe;
        Rows rows;
        const char* series;
        const char* key;
        const char* value;
    } cases[] = {
        {"orvofix", {}, "4", "Store_Fix", "Y"},
        {"ORVOFIX", {{"BigFixNo", "Y"}}, "4", "BigFixNo", "Y"},
        {"orvofix2", {{"BigFixNo", "Y"}}, "0", "BigFixNo", ""},
        {"orvomedi", {{"Store_Fix", "N"}}, "1", "Store_Fix", ""},
        {"quindle", {{"ProfitRidInvoice", "Y"}}, "5", "InvoiceRate", "5.5"},
        {"quindle", {{"ProfitRidInvoice", "Y"}}, "5", "CardAgio", "0"},
        {"orvocar", {{"ViewAuthorNo", "N"}}, "2", "ViewAuthorNo", "N"},
        {"orvobiz", {{"ViewAuthorNo", "N"}}, "3", "ViewAuthorNo", "Y"},
        {"vaultam", {}, "8", "ViewAuthorNo", ""},
    };
    for (const auto& c : cases) {
        // The name has to be set before the load, which works out the series number again each
        // time.
        AppSetup.ExeName = c.exe;
        store(c.rows);
        LoadSysParams();
        EXPECT_EQ(SysPara.SeriesNo, c.series) << c.exe;
        EXPECT_EQ(field(c.key), QString::fromUtf8(c.value)) << c.exe << " " << c.key;
    }
}

TEST(LoadSysParams, GoodsWordIsTheStoredOne) {
    TestDatabase t;
    AppSetup.ExeName = "orvofix";
    LoadSysParams();
    EXPECT_EQ(SysPara.GoodsTitle, "配件");   // nothing stored: the series word
    // These two values come from sPara, not from sPaEx, and are trimmed on loading, unlike
    // SellerTitle. An update adds no row, so the test counts on the database already having one
    // there.
    ASSERT_TRUE(ExecBound("update sPara set PF1=?, PF7=?", {" 商品 ", "Y "}));
    // The stored word wins whatever the program name, so 配件 no longer appears even for orvofix.
    for (const char* exe : {"orvofix", "orvomedi", "other"}) {
        AppSetup.ExeName = exe;
        LoadSysParams();
        EXPECT_EQ(SysPara.GoodsTitle, "商品") << exe;
        EXPECT_EQ(SysPara.IsHideColor.text, "Y");
    }
}

TEST(LoadSysParams, DigitCountsSetTheNumberFormats) {
    TestDatabase t;
    // Amounts show at least two decimals, and 3 or 4 digits add one or two optional places: 3
    // gives 0.00#. Empty and 5 both end up with the two-decimal format. Quantities have only
    // optional places: 4 gives 0.####, 0 gives no decimal point at all, and empty counts as 3.
    const struct { const char* amt; const char* qty; const char* sep; const char* plain; const char* qtyFmt; } cases[] = {
        {"3", "4", "###,##0.00#", "######0.00#", "0.####"},
        {"4", "3", "###,##0.00##", "######0.00##", "0.###"},
        {"", "", "###,##0.00", "######0.00", "0.###"},
        {"2", "1", "###,##0.00", "######0.00", "0.#"},
        {"5", "0", "###,##0.00", "######0.00", "0"},
        {"2", "2", "###,##0.00", "######0.00", "0.##"},
    };
    for (const auto& c : cases) {
        store({{"AmtDigitNum", c.amt}, {"DigitNumOfNum", c.qty}});
        LoadSysParams();
        EXPECT_EQ(MVars->AmtSepFormat, c.sep) << c.amt;
        EXPECT_EQ(MVars->AmtFormat, c.plain) << c.amt;
        EXPECT_EQ(MVars->QtyFormat, c.qtyFmt) << c.qty;
    }
}

TEST(LoadSysParams, WorkstationFilesFillTheLocalValues) {
    TestDatabase t;
    // Each of these values has a file of its own named after its key; the line end is not part of
    // the value.
    writeFile(t.home() + "OutRealAmtNULL.emd", "Y\n");
    writeFile(t.home() + "ViewClientOwe.emd", "Y\n");
    writeFile(t.home() + "LPTPort.emd", "/dev/usb/lp0\n");
    writeFile(t.home() + "PosTail2.emd", "谢谢惠顾\n");
    // The other workstation values share APara.ini, where a value is found by section and key
    // together.
    DBVarObj->WriteAPara("LocalPara", "ClientBirthDays", "30");
    DBVarObj->WriteAPara("LocalPara", "WarnUnSale", "Y");
    DBVarObj->WriteAPara("Prn", "OpenCashOnCS", "Y");
    DBVarObj->WriteAPara("Pos", "HidePosClient", "Y");
    store({{"ViewClientOwe", "N"}});
    LoadSysParams();
    LoadPosDisplayKeys();
    EXPECT_EQ(SysPara.OutRealAmtNULL.text, "Y");   // no row: the workstation's file
    EXPECT_EQ(SysPara.ViewClientOwe.text, "N");    // a stored value wins over the file
    EXPECT_EQ(SysPara.LPTPort, "/dev/usb/lp0");
    // CashBoxPort has no file here and keeps its own default; it does not follow the port set for
    // LPTPort.
    EXPECT_EQ(SysPara.CashBoxPort, "LPT1");
    EXPECT_EQ(SysPara.PosTail2, "谢谢惠顾");
    EXPECT_EQ(SysPara.ClientBirthDays.text, "30");
    // Only ClientBirthDays was written to APara.ini, so its neighbour still gets the default of
    // 15.
    EXPECT_EQ(SysPara.ClientEndDays.text, "15");
    EXPECT_EQ(SysPara.WarnUnSale.text, "Y");
    EXPECT_EQ(SysPara.OpenCashOnCS.text, "Y");
    EXPECT_EQ(SysPara.HidePosClient.text, "Y");
    EXPECT_EQ(SysPara.PopCashPos.text, "Y");
    EXPECT_EQ(SysPara.PosCursorIndex.text, "0");

    // Without APara.ini every read gives the empty text.
    QFile::remove(t.home() + "APara.ini");
    LoadSysParams();
    LoadPosDisplayKeys();
    EXPECT_EQ(SysPara.ClientBirthDays.text, "");
    EXPECT_EQ(SysPara.PopCashPos.text, "");
}

TEST(ParaSaveSql, FirebirdRunsAndSqlServerTextQuotes) {
    TestDatabase t;
    QString sql;
    // This call only builds text; the table changes when ExecSql runs it. The text passed in is
    // replaced, not added to, which is why sql can be used again below.
    DBVarObj->ParaSaveSql("CacuAgio", "Y", sql);
    EXPECT_EQ(sql, " EXECUTE PROCEDURE P_SPAEX('CacuAgio', 'Y'); ");
    ASSERT_TRUE(ExecSql(sql));
    DBVarObj->ParaSaveSql("CacuAgio", "N", sql);
    QString second;
    DBVarObj->ParaSaveSql("PosTitle", "O'Neil;药房", second);
    // Two saves run as one batch, and the semicolon inside O'Neil;药房 must not be taken for the end
    // of a statement. The second save of CacuAgio changes its row, so the count stays 1.
    ASSERT_TRUE(ExecSql(sql + second));   // appended to a larger batch
    EXPECT_EQ(SqlValue("select count(*) from sPaEx where Para_ID='CacuAgio'"), "1");
    EXPECT_EQ(SqlValue("select Para_Name from sPaEx where Para_ID='CacuAgio'"), "N");
    EXPECT_EQ(SqlValue("select Para_Name from sPaEx where Para_ID='PosTitle'"), "O'Neil;药房");

    // The same key twice in one save leaves one row holding the later value, 7.
    ASSERT_TRUE(ParaSave({{"PercentTax", "6"}, {"PercentTax", "7"}}));
    EXPECT_EQ(SqlValue("select count(*) || '/' || max(Para_Name) from sPaEx where Para_ID='PercentTax'"), "1/7");

    // From here on the text is built for SQL Server: an insert if the key has no row, otherwise an
    // update, with v'8 written as v''8 in both. It is only compared, not run, as the open database
    // is Firebird.
    SqlServerMode sqlServer;
    DBVarObj->ParaSaveSql("Cur_VersionNo", "v'8", sql);
    EXPECT_EQ(sql, " if (select count(*) from sPaEx where Para_ID = 'Cur_VersionNo') = 0 "
                   " insert into sPaEx(Para_ID,Para_Name) values('Cur_VersionNo','v''8')"
                   " else update sPaEx set Para_Name='v''8' where Para_ID = 'Cur_VersionNo' ");
}

TEST(ParaSave, AValueLongerThanItsColumnIsRefusedByItsCaption) {
    TestDatabase t;
    // A short value is saved first so that the refusals below have something to leave unchanged.
    ASSERT_TRUE(ParaSave("SellerTitle", "店员"));
    // Each case sends 101 characters, one more than allowed. The message names the parameter by
    // its caption; NoSuchKey has none and gets the general word 参数值.
    const struct { const char* key; const char* message; } cases[] = {
        {"SellerTitle", "业务员称谓超长，最长100位！"},
        {"NoSuchKey", "参数值超长，最长100位！"},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        // Both keys in one save: the refusal of the second leaves the first unchanged too.
        EXPECT_FALSE(ParaSave({{"PercentTax", "9"}, {c.key, QString(101, QChar(0x5E97))}})) << c.key;
        EXPECT_EQ(t.dialogs.texts(), QStringList{QString::fromUtf8(c.message)});
    }
    // Only the first save is left: no row for PercentTax, though its 9 was short enough, and none
    // for NoSuchKey.
    EXPECT_EQ(SqlValue("select list(Para_ID || '=' || Para_Name) from sPaEx where Para_ID in ('SellerTitle', "
                              "'PercentTax', 'NoSuchKey')"),
              "SellerTitle=店员");
}

TEST(DrawerPassword, IsKeptOnlyAsAHash) {
    TestDatabase t;
    // The row holds the password as plain text under a lower-case key. Loading must find it all
    // the same and put the hash in its place, in the table as well as in SysPara.
    store({{"NPForBox", "Y"}, {"posb_dwp", "8642"}});   // as an older program stored it
    LoadSysParams();
    const QString stored = SqlValue("select Para_Name from sPaEx where upper(Para_ID)='POSB_DWP'");
    EXPECT_TRUE(IsSecretHash(stored));
    EXPECT_EQ(SysPara.PosB_DWP, stored);
    // Searches every row for the old text, so a copy left under another key would be found too.
    EXPECT_EQ(SqlValue("select count(*) from sPaEx where Para_Name containing '8642'"), "0");
    EXPECT_TRUE(DrawerPasswordMatches("8642"));
    EXPECT_FALSE(DrawerPasswordMatches("864"));
    EXPECT_FALSE(DrawerPasswordMatches(""));

    // A second load keeps the hash as it is.
    LoadSysParams();
    // Hashing the stored hash again would give another text, and 8642 would no longer match.
    EXPECT_EQ(SysPara.PosB_DWP, stored);
    // Two hashes of one password differ, so an entry has to be tested with DrawerPasswordMatches
    // and not by comparing hashes.
    EXPECT_NE(HashSecret("8642"), HashSecret("8642"));   // salted
    // With nothing stored there is no password to ask for, and an empty entry matches; while a
    // hash was stored, the same entry was refused.
    SysPara.PosB_DWP.clear();
    EXPECT_TRUE(DrawerPasswordMatches(""));
}

TEST(LocalSettings, EachKeyKeepsItsSectionAndDefault) {
    TestDatabase t;
    // The caller gives only the key; the place where it is kept and its default are looked up from
    // it. NoSuchKey reads as empty text, not as an error.
    const struct { const char* key; const char* value; } defaults[] = {
        {"TitleMediCare", "药品养护记录单"}, {"RptSaleTaxRate", "3"}, {"PrnA4", "N"},       {"ImgLogoParent2", "0"},
        {"TotalOut_Agio", "1.0"},          {"FitCertGJYS", "零头"},  {"TelCnIme", "N"},    {"PopCodeDefaultPos", "C"},
        {"LastOutBase_No", ""},            {"LPTPort", "LPT1"},     {"NoSuchKey", ""},
    };
    for (const auto& c : defaults) EXPECT_EQ(ReadLocalSetting(c.key), QString::fromUtf8(c.value)) << c.key;

    WriteLocalSetting("ImgLogoParent2", "1");
    WriteLocalSetting("PrnA4", "Y");
    WriteLocalSetting("PosTitle1", "康泰大药房");
    EXPECT_EQ(ReadLocalSetting("ImgLogoParent2"), "1");
    // Keys that differ only in their last digit are kept apart: writing ImgLogoParent2 leaves
    // ImgLogoParent1 at its default.
    EXPECT_EQ(ReadLocalSetting("ImgLogoParent1"), "0");
    // Reading past ReadLocalSetting shows where each value went: PrnA4 into section Prn of
    // APara.ini, PosTitle1 into a file of its own.
    EXPECT_EQ(DBVarObj->ReadAPara("Prn", "PrnA4", ""), "Y");
    EXPECT_EQ(ReadLineFile("PosTitle1.emd"), "康泰大药房");

    QFile::remove(t.home() + "APara.ini");
    EXPECT_EQ(ReadLocalSetting("TitleMediCare"), "");   // no APara.ini: no default either
    // PosTitle1 does not depend on APara.ini, so it is still there after that file is removed.
    EXPECT_EQ(ReadLocalSetting("PosTitle1"), "康泰大药房");
}
