// Exchange files written by the export form and read back: the codes survive a clearing,
// values with quotes and "; " come back whole, secrets never leave, and a file holding
// anything its export does not write is refused with nothing changed.
#include "tests/config/exchange_fixture.h"

#include "core/prn_infor.h"
#include "config/exchange_format.h"
#include "config/exchange_import.h"
#include "config/exchange_writer.h"
#include "config/export_form.h"
#include "config/import_commands.h"
#include "tests/support/small_disk.h"

#include "common/button_edit.h"
#include "config/config_services.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

// Pins down how single values are turned into file text, and that a text full of separators
// survives being written as a statement and split into tokens again.
TEST(ExchangeValues, EmptyValuesDatesAndNumbersAreWrittenAsTheFilesWantThem) {
    // A null becomes 0 for integers, floats and times, 1900-01-01 for a date, and nothing for a
    // text or a date with time. The flag named first is passed on to ValueText() as it stands.
    const struct {
        QVariant value;
        ValueKind kind;
        bool first;
        const char* text;
    } cases[] = {
        {QVariant(), ValueKind::Integer, true, "0"},
        {QVariant(), ValueKind::Float, false, "0"},
        {QVariant(), ValueKind::Time, false, "0"},
        {QVariant(), ValueKind::Date, false, "1900-01-01"},
        {QVariant(), ValueKind::DateTime, true, ""},
        {QVariant(), ValueKind::Text, false, ""},
        {QString("  阿莫西林 "), ValueKind::Text, false, "阿莫西林"},
        {QDateTime(QDate(2024, 3, 5), QTime(10, 11, 12)), ValueKind::DateTime, false, "2024-03-05 10:11:12"},
        {QDateTime(QDate(2024, 3, 5), QTime(0, 0)), ValueKind::DateTime, false, "2024-03-05"},
        {12.5, ValueKind::Float, false, "12.5"},
        {1234567.0, ValueKind::Float, false, "1234567"},
        {0.0001, ValueKind::Float, false, "0.0001"},
    };
    // Text loses its outer blanks, and a time of midnight is dropped so that only the date
    // remains. 1234567.0 must come out in full: Qt's default number format would shorten it to
    // 1.23457e+06.
    for (const auto& c : cases)
        EXPECT_EQ(ValueText(c.value, c.kind, c.first), QString::fromUtf8(c.text)) << c.value.toString().toStdString();

    // A value with quotes and "; " is one token again when read.
    const QString name = "儿童'感冒; 颗粒\"";
    QList<SqlToken> tokens;
    // The name holds a quote, a semicolon with a blank and a double quote. The "; " added at the
    // end closes the statement; it must come back as a token of its own, while the one inside the
    // name stays part of the value.
    ASSERT_TRUE(Tokenize(InsertStatement("aMaterial", {"Material_ID", "Material_Name"}, {"X1", name}) + "; ", &tokens));
    EXPECT_TRUE(tokens.contains(SqlToken{SqlToken::Quoted, name}));
    EXPECT_EQ(tokens.last(), (SqlToken{SqlToken::Punct, ";"}));
    // A quote that is never closed fails the whole text, and no partial result is accepted.
    EXPECT_FALSE(Tokenize("insert into a(b) Values('open", &tokens));
}

// Exports the codes, clears them and imports the file again, once with and once without prices.
// What the database holds afterwards can only have come from the file.
TEST_F(ExchangeTest, CodesExportedClearedAndImportedComeBackWithoutPricesUnlessAsked) {
    const QString file = t.home() + "codes.daif";
    // The round with prices has to come first. It puts 12.5 back into the goods for the second
    // round to leave out; the other way round, the first import would already have lost the price.
    for (const bool prices : {true, false}) {
        SCOPED_TRACE(prices);
        // The records of dialogs are emptied because the counts and texts below are meant for this
        // round alone.
        t.dialogs.shown.clear();
        t.dialogs.fileRequests.clear();
        TExportData_F form(ExchangeKind::Code);
        form.show();
        EXPECT_EQ(form.windowTitle(), "代码导出");
        EXPECT_TRUE(form.Box("PriceOption")->isVisible());
        // The box starts unticked, so one click turns the prices on and the other round leaves it
        // alone.
        if (prices) QTest::mouseClick(form.Box("PriceOption"), Qt::LeftButton);
        else Screenshot(&form, "code_tab");
        EXPECT_EQ(form.Box("PriceOption")->isChecked(), prices);
        t.dialogs.files = {file};
        QTest::mouseClick(form.btnExportFile, Qt::LeftButton);
        ASSERT_EQ(t.dialogs.fileRequests.size(), 1);
        EXPECT_EQ(t.dialogs.fileRequests[0].proposed, "五号店(" + MVars->LogDate.toString("yyyy-MM-dd") + ")代码.daif");
        EXPECT_EQ(Messages(), QStringList{"数据导出完毕！"});
        // In Qt's permission flags the low byte holds the rights of the group and of others; the
        // owner's rights lie above it.
        EXPECT_EQ(QFile(file).permissions() & 0x00FF, 0) << "no group or other access";
        const QString written = text(file);
        EXPECT_TRUE(written.startsWith("/*5*/ \r\n")) << written.left(40).toStdString();
        // A quote inside a value is written twice, and the "; " after it stays within the quotes,
        // so it does not end the statement.
        EXPECT_TRUE(written.contains("'儿童''感冒; 颗粒'"));
        EXPECT_FALSE(written.contains("aAuditor"));

        // 清除商品字典: Yes, no backup, no export; then 代码导入 brings them back.
        t.dialogs.shown.clear();
        t.dialogs.answers = {IDYES, IDNO, IDNO};
        EXPECT_TRUE(ClearCodes());
        EXPECT_EQ(Messages().last(), "代码初始化成功！");
        // Shows that the clearing really emptied the tables. Without this, rows that had never
        // gone away would pass for imported ones.
        EXPECT_EQ(value("select count(*) from aMaterial"), "0");
        EXPECT_EQ(value("select count(*) from cMaterialTinyType"), "0");

        t.dialogs.shown.clear();
        t.dialogs.files = {file};
        t.dialogs.answers = {IDYES};
        EXPECT_TRUE(ImportCodeFile());
        EXPECT_EQ(Messages().last(), "数据导入成功！");
        EXPECT_EQ(value("select Material_Name from aMaterial where Material_ID='XY010001'"), "儿童'感冒; 颗粒");
        EXPECT_EQ(value("select Material_Name from aMaterial where Material_ID='XY010002'"), "止咳\"糖浆\"");
        EXPECT_EQ(value("select Retail_Price from aMaterial where Material_ID='XY010001'").toDouble(), prices ? 12.5 : 0);
        EXPECT_EQ(value("select list(MaterialTinyType_ID) from (select MaterialTinyType_ID from cMaterialTinyType "
                        "where MaterialBigType_ID='XY' order by 1)"),
                  "01,02");
    }
}

// Each case is a file with a valid end line and content that its kind does not allow. The import
// must return false, show exactly one message and leave the row counts as they were.
TEST_F(ExchangeTest, AFileHoldingAnythingItsExportDoesNotWriteIsRefusedAndNothingChanges) {
    const QString unitLine = " delete from cMaterialUnit where 1=1  and MATERIALUNIT_ID='U%1'; "
                             " insert into cMaterialUnit(MATERIALUNIT_ID,MATERIALUNIT_NAME) Values('U%1','%2'); ";
    QString tooLong = "/*5*/ \r\n";
    // 149 units that fit, then one with a name of 300 characters. The failure comes at the very
    // end, so the rows before it must not remain.
    for (int i = 1; i <= 150; ++i) tooLong += unitLine.arg(i).arg(i == 150 ? QString(300, 'x') : "盒");
    // A permitted beginning that would delete one of the two goods. If an import ran it before
    // refusing the rest, the count of aMaterial would fall from 2 to 1.
    const QString goods = "/*5*/ \r\n delete from aMaterial where 1=1  and MATERIAL_ID='XY010001'; ";
    const struct {
        const char* name;
        QString content;
        ExchangeKind kind;
        bool receive;
        const char* message;
    } cases[] = {
        {"operators in a code file", goods + " insert into sOperator(OPERATOR_ID,OPERATOR_NAME) Values('X','x'); ",
         ExchangeKind::Code, false, "文件里含有非法数据，请选择正确的代码文件！"},
        {"stock rows in a code file", goods + " delete from aAuditor where 1=1 ; ", ExchangeKind::Code, false,
         "文件里含有非法数据，请选择正确的代码文件！"},
        {"a statement of its own", goods + " drop table aMaterial; ", ExchangeKind::Code, false,
         "文件里含有非法数据，请选择正确的代码文件！"},
        {"a delete without its key", "/*5*/ \r\n delete from aMaterial where 1=1 ; ", ExchangeKind::Code, false,
         "文件里含有非法数据，请选择正确的代码文件！"},
        {"no unit marker", goods.mid(8), ExchangeKind::Code, false, "文件里含有非法数据，请选择正确的代码文件！"},
        {"another unit's distribution", "/*6*/ \r\n delete from aMaterial where 1=1  and MATERIAL_ID='XY010001'; ",
         ExchangeKind::Distribution, true, "接收失败：单位编号不一致，不是本单位的数据，请与分发数据的单位联系！"},
        {"a password column", "/*5*/ \r\n insert into sOperator(OPERATOR_ID,PWD) Values('X','x'); ", ExchangeKind::System,
         false, "数据导入失败！"},
        {"a value that does not fit its column", tooLong, ExchangeKind::Code, false, "数据导入失败！"},
    };
    const QString before = value("select count(*) from aMaterial") + "|" + value("select count(*) from cComUnit") + "|" +
                           value("select count(*) from cMaterialUnit");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        t.dialogs.shown.clear();
        const QString file = t.home() + "refused.txt";
        // Sealed() computes the hash and the row count for the changed text, so the refusal is
        // owed to the content and not to a broken end line.
        write(file, Sealed(c.content, c.kind));
        EXPECT_FALSE(ImportExchangeFile(file, c.kind, c.receive));
        ASSERT_EQ(Messages().size(), 1);
        // Only the beginning is compared because some messages go on with a reason.
        EXPECT_TRUE(Messages()[0].startsWith(QString::fromUtf8(c.message))) << Messages()[0].toStdString();
        EXPECT_EQ(value("select count(*) from aMaterial") + "|" + value("select count(*) from cComUnit") + "|" +
                      value("select count(*) from cMaterialUnit"),
                  before);
    }
    t.dialogs.shown.clear();
    // A file that cannot be opened ends in the same way as a bad one: false and a single message.
    EXPECT_FALSE(ImportExchangeFile(t.home() + "missing.daif", ExchangeKind::Code, false));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("数据导入失败！")) << Messages()[0].toStdString();
}

// Unit 5 exports the stock of unit 6. The file must be turned away while 5 is the current unit and
// accepted once it is 6.
TEST_F(ExchangeTest, ADistributionIsReceivedOnlyByItsUnit) {
    exec("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('6','01','六号店仓库')");
    exec("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,Material_ID,StorePos_ID,In_Num,Out_Num,Back_Num,"
         "Pre_RetailPrice,Unit_Price) values('6',1,'F001',1,'XY010001','01',10,0,0,0,6)");
    TExportData_F form(ExchangeKind::Distribution);
    form.show();
    Screenshot(&form, "distribution");
    EXPECT_EQ(form.btnExportFile->text(), "分发&E");
    EXPECT_FALSE(form.btnSelectAll->isVisible());
    QTest::mouseClick(form.btnExportFile, Qt::LeftButton);
    // Without a receiving unit the export stops at once, before a file name is asked for.
    EXPECT_EQ(Messages(), QStringList{"请选择要分发的单位"});

    const QString file = t.home() + "six.dtcf";
    // Typing the number is enough to fill in the unit's name, which shows that the form has found
    // the unit.
    QTest::keyClicks(form.eComUnit_ID, "6");
    EXPECT_EQ(form.eComUnit_Name->text(), "六号店");
    t.dialogs.shown.clear();
    t.dialogs.files = {file};
    QTest::mouseClick(form.btnExportFile, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{"数据导出完毕！"});
    // The marker names the receiver, 6, and not the unit that exported, 5. The import compares it
    // with the current unit.
    EXPECT_TRUE(text(file).startsWith("/*6*/ \r\n"));

    // Received in 5: refused.  Received in 6 (after the rows went away): back.
    t.dialogs.shown.clear();
    EXPECT_FALSE(ImportExchangeFile(file, ExchangeKind::Distribution, true));
    // The stock row is removed first, so finding it again with 10 pieces proves that it came from
    // the file.
    exec("delete from aAuditor");
    DBVarObj->CurComUnitID = "6";
    t.dialogs.shown.clear();
    EXPECT_TRUE(ImportExchangeFile(file, ExchangeKind::Distribution, true));
    EXPECT_EQ(Messages(), QStringList{"数据导入成功！"});
    EXPECT_EQ(value("select In_Num from aAuditor where ComUnit_ID='6' and InWare_No='F001'").toDouble(), 10);
}

// 操作员权限 is offered by the distribution alone; ticked, the file carries head office's groups,
// their rights and operators without a password, and the branch takes them keeping its own
// operators' passwords.
TEST_F(ExchangeTest, ADistributionCarriesOperatorRightsWhenTickedAndTheBranchKeepsItsPasswords) {
    exec("insert into sGroup(Group_ID,Group_Name) values('G1','收银组')");
    for (const char* code : {"EA", "VQ"}) exec("insert into sGroupPower(Group_ID,Function_ID) values('G1',?)", {code});
    exec("insert into sOperator(Operator_ID,Operator_Name,Pwd,Group_ID) values('U1','收银员甲','head$hash','G1')");
    exec("insert into sOperator(Operator_ID,Operator_Name,Pwd,Group_ID) values('U2','收银员乙','head$hash2','G1')");
    {
        TExportData_F data(ExchangeKind::Data);
        ASSERT_NE(data.Box("OperatorRights"), nullptr);
        // The form has not been shown, so isVisible() would be false for any box on it. isHidden()
        // tells whether this one was hidden on purpose.
        EXPECT_TRUE(data.Box("OperatorRights")->isHidden());
    }
    // Makes one distribution for unit 6 in a new form and returns the text of the file. The box
    // starts unticked each time, so the choice of the first call does not carry over to the
    // second.
    const auto distribute = [&](bool rights, const QString& file) {
        TExportData_F form(ExchangeKind::Distribution);
        form.show();
        QCheckBox* box = form.Box("OperatorRights");
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->text(), "操作员权限");
        EXPECT_FALSE(box->isChecked());
        // Clicks near the left edge, on the tick mark itself: a check box wider than its label
        // need not react in its middle.
        if (rights) QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
        QTest::keyClicks(form.eComUnit_ID, "6");
        t.dialogs.shown.clear();
        t.dialogs.files = {file};
        QTest::mouseClick(form.btnExportFile, Qt::LeftButton);
        EXPECT_EQ(Messages(), QStringList{"数据导出完毕！"});
        return text(file);
    };
    const QString without = distribute(false, t.home() + "plain.dtcf");
    // The opening bracket keeps the names apart; without it "sGroup" would also match
    // "sGroupPower".
    for (const char* table : {"sGroup(", "sGroupPower(", "sOperator("})
        EXPECT_FALSE(without.contains(QString("insert into ") + table)) << table;
    const QString file = t.home() + "rights.dtcf";
    const QString written = distribute(true, file);
    for (const char* table : {"sGroup(", "sGroupPower(", "sOperator("})
        EXPECT_TRUE(written.contains(QString("insert into ") + table)) << table;
    // "head$hash" is also the beginning of the second operator's "head$hash2", so one search
    // covers both. PWD must be missing too: even the column's name does not leave.
    for (const char* secret : {"head$hash", "PWD"}) EXPECT_FALSE(written.contains(secret, Qt::CaseInsensitive)) << secret;
    // The rights come before the goods, as the branch reads them.
    EXPECT_LT(written.indexOf("insert into sOperator("), written.indexOf("insert into aMaterial("));

    // At the branch: U1 has a password of its own there, the group one right less, U2 is new.
    exec("delete from sGroupPower where Function_ID='VQ'");
    // One database plays head office and branch in turn. From here on it holds the branch's state,
    // with a different password and an old name for U1.
    exec("update sOperator set Pwd='branch$hash', Operator_Name='旧名' where Operator_ID='U1'");
    exec("delete from sOperator where Operator_ID='U2'");
    DBVarObj->CurComUnitID = "6";
    t.dialogs.shown.clear();
    EXPECT_TRUE(ImportExchangeFile(file, ExchangeKind::Distribution, true));
    EXPECT_EQ(Messages(), QStringList{"数据导入成功！"});
    // The right VQ was deleted above, so two rights mean that the import has added it again
    // without doubling EA.
    EXPECT_EQ(value("select count(*) from sGroupPower where Group_ID='G1'"), "2");
    // Name and group come from the file while the password remains the branch's own, so the row is
    // updated and not replaced.
    EXPECT_EQ(value("select Operator_Name || '|' || Pwd || '|' || Group_ID from sOperator where Operator_ID='U1'"),
              "收银员甲|branch$hash|G1");
    // U2 is new to the branch and arrives with an empty password. It cannot be null, since a null
    // would make the whole joined text null.
    EXPECT_EQ(value("select Operator_Name || '|' || Pwd from sOperator where Operator_ID='U2'"), "收银员乙|");
}

// Three stock rows, one sale and one log line are exported and then read twice into the same
// database. Updating rows that exist and inserting those that are missing must give the same
// result after both runs.
TEST_F(ExchangeTest, AHeadFinanceFileImportedTwiceUpdatesItsStockRowsAndNeverDuplicatesThem) {
    for (int row = 1; row <= 3; ++row)
        exec("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,Material_ID,In_Num,Out_Num,Back_Num,"
             "Pre_RetailPrice,Unit_Price) values('5',?,'R001',?,'XY010001',10,2,0,0,5)",
             {row, row});
    exec("insert into aOutMemo(ComUnit_ID,OutBase_No,Order_ID,RowNo,Material_ID,PerOut_Num,Out_UnitPrice) "
         "values('5','S001',1,1,'XY010001',2,9)");
    exec("insert into sLog(LogID,Opr_Date,Operator_Name,Opr_Text) values(1,current_timestamp,'甲','入库 R001')");
    TExportData_F form(ExchangeKind::HeadFinance);
    form.show();
    Screenshot(&form, "head_finance");
    const QString file = t.home() + "finance.efo";
    t.dialogs.files = {file};
    QTest::mouseClick(form.btnExportFile, Qt::LeftButton);
    ASSERT_EQ(Messages(), QStringList{"数据导出完毕！"});
    // The line written to sLog leaves under the table name skLog, so an import adds it there and
    // does not mix it with the receiver's own log.
    EXPECT_TRUE(text(file).contains(" delete from skLog where 1=1  and LOGID='1'"));

    // The receiver changed a quantity and lost a row: the first import sets both right, the second changes nothing.
    exec("update aAuditor set In_Num=99 where List_No=1");
    exec("delete from aAuditor where List_No=3");
    for (int run = 0; run < 2; ++run) {
        t.dialogs.shown.clear();
        EXPECT_TRUE(ImportExchangeFile(file, ExchangeKind::HeadFinance, false));
        EXPECT_EQ(value("select count(*) from aAuditor where ComUnit_ID='5'"), "3");
        // Three rows of 10 each. The changed 99 would give another sum, and so would a row that
        // was added twice.
        EXPECT_EQ(value("select sum(In_Num) from aAuditor where ComUnit_ID='5'").toDouble(), 30);
        EXPECT_EQ(value("select count(*) from aOutMemo"), "1");
        // Count and text in one value: "1入库 R001" means a single log line, even after the second
        // run.
        EXPECT_EQ(value("select count(*) || Opr_Text from skLog group by Opr_Text"), "1入库 R001");
    }
    // The same blocks in SQL Server's words pass too; anything else in a block does not.
    QString text = this->text(file);
    // Only the column in the update is changed, so the statement would still run. Sealed again,
    // the file gets past its hash, and the check of the block's wording has to refuse it.
    const QString broken = QString(BodyOf(text)).replace("update aAuditor set In_Num=", "update aAuditor set Out_Num=");
    write(file, Sealed(broken, ExchangeKind::HeadFinance));
    t.dialogs.shown.clear();
    EXPECT_FALSE(ImportExchangeFile(file, ExchangeKind::HeadFinance, false));
    EXPECT_TRUE(Messages().value(0).startsWith("数据导入失败！"));
}

// Unit 3 has an old remainder of 1 and a stock row with 10 in, 4 out and 0 back. The refill must
// give 10 - 4 = 6 in one row, and unit 5 keeps its 7.
TEST_F(ExchangeTest, StockQuantitiesAreRefilledForTheCurrentUnitOnly) {
    exec("insert into aRemainNum(ComUnit_ID,End_Date,Material_ID,Remain_Num) values('5',current_timestamp,'XY010001',7)");
    exec("insert into aRemainNum(ComUnit_ID,End_Date,Material_ID,Remain_Num) values('3','2020-01-01','XY010001',1)");
    exec("insert into aAuditor(ComUnit_ID,List_No,InWare_No,aOrder_ID,Material_ID,In_Num,Out_Num,Back_Num,Pre_RetailPrice) "
         "values('3',1,'R1',1,'XY010001',10,4,0,0)");
    // The unit is the one passed in. DBVarObj still holds 5 from the fixture, so a refill that
    // looked there would touch the wrong rows.
    FillRemainNum(MainDatabase(), "3", "甲");
    EXPECT_EQ(value("select Remain_Num from aRemainNum where ComUnit_ID='5'").toDouble(), 7);
    // The old row is replaced: a second row beside it would make this 2.
    EXPECT_EQ(value("select count(*) from aRemainNum where ComUnit_ID='3'"), "1");
    EXPECT_EQ(value("select Remain_Num from aRemainNum where ComUnit_ID='3'").toDouble(), 6);
    EXPECT_EQ(value("select Create_Man from aRemainNum where ComUnit_ID='3'"), "甲");
}

// Puts one secret into the operators and one into the parameters, exports the system tables with
// everything ticked and looks for both in the file. Importing it must then leave the stored
// secrets as they were.
TEST_F(ExchangeTest, SystemTablesLeaveWithoutSecretsAndOperatorsKeepTheirPasswords) {
    exec("update sOperator set Pwd='hash$of$admin' where Operator_ID='ADMIN'");
    // Works whether or not the parameter already exists, because matching decides by Para_ID
    // between update and insert.
    exec("update or insert into sPaEx(Para_ID,Para_Name) values('PosB_DWP','drawer$hash') matching (Para_ID)");
    TExportData_F form(ExchangeKind::System);
    form.show();
    QTest::mouseClick(form.btnSelectAll, Qt::LeftButton);
    Screenshot(&form, "system_tab");
    const QString file = t.home() + "system.eptf";
    t.dialogs.files = {file};
    QTest::mouseClick(form.btnExportFile, Qt::LeftButton);
    ASSERT_EQ(Messages(), QStringList{"数据导出完毕！"});
    const QString written = text(file);
    EXPECT_TRUE(written.contains("insert into sOperator("));
    // The names PWD and PosB_DWP are searched for as well as the values, so neither the column nor
    // the parameter's row may appear.
    for (const char* secret : {"hash$of$admin", "PWD", "PosB_DWP", "drawer$hash"})
        EXPECT_FALSE(written.contains(secret, Qt::CaseInsensitive)) << secret;

    // Imported back through 导入系统表: ADMIN keeps the hash.
    t.dialogs.shown.clear();
    t.dialogs.files = {file};
    t.dialogs.answers = {IDYES};
    EXPECT_TRUE(RunImportCommand(ExchangeKind::System));
    EXPECT_EQ(Messages().last(), "数据导入成功！");
    EXPECT_EQ(value("select Pwd from sOperator where Operator_ID='ADMIN'"), "hash$of$admin");
    // The file has no row for this parameter, and the import must not remove what the file does
    // not mention.
    EXPECT_EQ(value("select Para_Name from sPaEx where Para_ID='PosB_DWP'"), "drawer$hash");

    // Anyone but ADMIN is refused in the handler itself.
    CurOperator.OperatorID = "U1";
    t.dialogs.shown.clear();
    EXPECT_FALSE(RunImportCommand(ExchangeKind::System));
    QTest::mouseClick(form.btnExportFile, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList({"对不起，只有以超级管理员登录才能使用此功能！", "对不起，只有以超级管理员登录才能使用此功能！"}));
}

// Goes from an empty choice to a file with only the units table, then reads that file in its own
// unit and in a head office.
TEST_F(ExchangeTest, TheDataTabRefusesAnEmptyChoiceAndEndsTheUnitsLineWithItsLevel) {
    TExportData_F form(ExchangeKind::Data);
    form.show();
    Screenshot(&form, "data_tab");
    EXPECT_EQ(form.Mode(), 'C');
    QTest::mouseClick(form.btnSelectNone, Qt::LeftButton);
    QTest::mouseClick(form.btnExportFile, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{"请先选择要导出的表！"});

    // After the choice was emptied, this click leaves the units as the one ticked table.
    QTest::mouseClick(form.Box("cComUnit"), Qt::LeftButton);
    const QString file = t.home() + "branch.eptf";
    t.dialogs.shown.clear();
    t.dialogs.files = {file};
    QTest::mouseClick(form.btnExportFile, Qt::LeftButton);
    EXPECT_EQ(Messages(), QStringList{"数据导出完毕！"});
    // Unit 5 has level 00 in its own database, but the file ends its line by setting 02, the level
    // it has as a subordinate of the receiver.
    EXPECT_TRUE(text(file).contains(" update cComUnit set ComUnit_Level='02' where ComUnit_ID='5' ; \r\n"));

    // Unit 5 reading its own data would overwrite its own rows: refused, nothing changed.
    t.dialogs.shown.clear();
    EXPECT_FALSE(ImportExchangeFile(file, ExchangeKind::Data, false));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("数据导入失败！\r\n文件中的单位编号“5”与本单位的编号相同")) << Messages()[0].toStdString();
    // Still 00: the closing update from the file has not been run either.
    EXPECT_EQ(value("select ComUnit_Level from cComUnit where ComUnit_ID='5'"), "00");

    // Head office 6 reads it: the branch arrives under its own number as a subordinate unit,
    // known to head office as a client and a supplier; head office's own unit stays as it was.
    exec("delete from cComUnit where ComUnit_ID='5'");
    exec("update cComUnit set ComUnit_Name='总部' where ComUnit_ID='6'");
    DBVarObj->CurComUnitID = "6";
    t.dialogs.shown.clear();
    EXPECT_TRUE(ImportExchangeFile(file, ExchangeKind::Data, false));
    EXPECT_EQ(Messages(), QStringList{"数据导入成功！"});
    EXPECT_EQ(value("select ComUnit_Name || '|' || ComUnit_Level from cComUnit where ComUnit_ID='5'"), "五号店|02");
    EXPECT_EQ(value("select ComUnit_Name || '|' || ComUnit_Level from cComUnit where ComUnit_ID='6'"), "总部|00");
    // The file holds only the unit; the client and supplier rows are made by the import, in the
    // receiving unit 6 and with the branch's level as their type.
    EXPECT_EQ(value("select Client_Name || '|' || ClientType_ID from aClient where ComUnit_ID='6' and Client_ID='5'"),
              "五号店|02");
    EXPECT_EQ(value("select SupplierCom_Name || '|' || Supplier_Level from cSupplierCom where ComUnit_ID='6' and "
                    "SupplierCom_ID='5'"),
              "五号店|02");
}

// Takes one good export and spoils it in different ways. Changes made without a new end line must
// fail on the end line, and those sealed again must fail on what the file contains.
TEST_F(ExchangeTest, AFileCutShortChangedOrCarryingRowsItsExportNeverWritesIsRefusedAndNothingChanges) {
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID) values('5','0101','甲客户','01')");
    // Both units have a client 0101, so only the unit number tells the two rows apart, in the
    // export and in the final import.
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID) values('6','0101','六号店的客户','01')");
    const QString file = t.home() + "branch.eptf";
    ASSERT_TRUE(exportBranchClients(file));
    const QString written = text(file);
    EXPECT_FALSE(written.contains("六号店的客户")) << "only the marked unit's rows leave";
    // The last line names the kind of file, the unit, the number of inserts and the SHA-256 of the
    // text before it. The pattern is tied to the end, so nothing may follow it.
    EXPECT_TRUE(written.contains(QRegularExpression("\r\n/\\*end data from=5 rows=\\d+ sha256=[0-9a-f]{64}\\*/\r\n$")))
        << written.right(120).toStdString();
    const QString body = BodyOf(written);
    // Cuts just behind the "; " that ends the first delete on aClient, the 2 being the length of
    // that separator. The rest consists of whole statements, so only the missing end line gives
    // the cut away.
    const QString cut = body.left(body.indexOf("; ", body.indexOf("delete from aClient")) + 2);
    const QString endLine = written.mid(body.size());

    exec("delete from cComUnit where ComUnit_ID='5'");
    // The database is made to differ from the file: unit 5 is missing and its client has another
    // name. A single statement carried out from a refused file would show in the checks below.
    exec("update aClient set Client_Name='改过的' where ComUnit_ID='5'");
    const struct {
        const char* name;
        QString content;
        const char* reason;
    } cases[] = {
        {"cut at a statement's end", cut, "文件不完整：缺少结尾标记"},
        {"cut, its end line kept", cut + "\r\n" + endLine, "文件已被改动或损坏"},
        {"an operator added", body + " insert into sOperator(OPERATOR_ID,OPERATOR_NAME) Values('X','x'); \r\n" + endLine,
         "文件已被改动或损坏"},
        {"an operator added and sealed again",
         Sealed(body + " insert into sOperator(OPERATOR_ID,OPERATOR_NAME) Values('X','x'); ", ExchangeKind::Data),
         "不接受的表：sOperator"},
        {"rights added and sealed again",
         Sealed(body + " insert into sGroupPower(GROUP_ID,FUNCTION_ID) Values('G','XX'); ", ExchangeKind::Data),
         "不接受的表：sGroupPower"},
        {"parameters added and sealed again",
         Sealed(body + " delete from sPaEx where 1=1  and PARA_ID='X'; ", ExchangeKind::Data), "不接受的表：sPaEx"},
        {"another unit's row sealed again",
         Sealed(QString(body).replace("Values('5','0101'", "Values('6','0101'"), ExchangeKind::Data),
         "文件中含有其他单位的数据（表 aClient 单位“6”）"},
        {"the unit marker changed", QString(written).replace("/*5*/", "/*7*/"), "文件已被改动或损坏"},
        {"the unit marker changed and sealed again", Sealed(QString(body).replace("/*5*/", "/*7*/"), ExchangeKind::Data),
         "文件中含有其他单位的数据"},
        {"a data file taken for a system file", written, "文件的种类不符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(file, c.content);
        t.dialogs.shown.clear();
        // Only the last case has "system" in its name; it offers an unchanged data file to the
        // import of system tables.
        const ExchangeKind kind = QString(c.name).contains("system") ? ExchangeKind::System : ExchangeKind::Data;
        EXPECT_FALSE(ImportExchangeFile(file, kind, false));
        ASSERT_EQ(Messages().size(), 1);
        // The current unit is still 5, the file's own number, yet the reasons expected here are
        // others. These checks thus come before the refusal of a unit's own data.
        EXPECT_TRUE(Messages()[0].startsWith("数据导入失败！\r\n" + QString::fromUtf8(c.reason))) << Messages()[0].toStdString();
        EXPECT_EQ(value("select count(*) from cComUnit where ComUnit_ID='5'"), "0");
        EXPECT_EQ(value("select Client_Name from aClient where ComUnit_ID='5'"), "改过的");
        EXPECT_EQ(value("select count(*) from sOperator where Operator_ID='X'"), "0");
    }
    // The file as written passes.
    write(file, written);
    // The unspoilt file is read as unit 6, because unit 5 would be refused its own data.
    DBVarObj->CurComUnitID = "6";
    t.dialogs.shown.clear();
    EXPECT_TRUE(ImportExchangeFile(file, ExchangeKind::Data, false));
    EXPECT_EQ(value("select Client_Name from aClient where ComUnit_ID='5'"), "甲客户");
    // The client with the same number in unit 6 is untouched: the deletes in the file are limited
    // to the marked unit.
    EXPECT_EQ(value("select Client_Name from aClient where ComUnit_ID='6' and Client_ID='0101'"), "六号店的客户");
}

// Text that is not UTF-8 (GBK bytes) or holds a control character inside a value would be
// stored garbled: the file is refused naming the line, and nothing changes.  A value too long
// for its column is refused naming the column, before anything is bound.
TEST_F(ExchangeTest, TextInAnotherEncodingOrWithControlCharactersOrTooLongIsRefusedAndNothingChanges) {
    exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID) values('5','0101','甲客户','01')");
    const QString file = t.home() + "branch.eptf";
    ASSERT_TRUE(exportBranchClients(file));
    const QByteArray body = BodyOf(text(file)).toUtf8();
    const QByteArray name = QByteArrayLiteral("甲客户");
    // Line numbers count from 1, so it is the number of line breaks before the name plus one. The
    // messages below must give this line.
    const int line = int(body.left(body.indexOf(name)).count('\n')) + 1;
    // Seals raw bytes. The fixture's Sealed() takes a QString, and bytes that are not UTF-8 would
    // not survive the way through it. The body already ends with a line break, so none is added.
    const auto sealed = [](const QByteArray& bytes) {
        return bytes + ExchangeEndLine({ExchangeKindName(ExchangeKind::Data), "5", qint64(QByteArray(bytes).count("insert into")),
                                        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()});
    };
    exec("delete from cComUnit where ComUnit_ID='5'");
    exec("update aClient set Client_Name='改过的' where ComUnit_ID='5'");
    // Reads as unit 6 so that the refusals come from the text in the file and not from the file's
    // own unit number.
    DBVarObj->CurComUnitID = "6";
    const QByteArray gbk = QByteArray::fromHex("bcd7bfcdbba7");   // 甲客户 in GBK
    // The NUL case gives its length, 3 + 1 + 6 = 10 bytes, because the text would otherwise end at
    // the zero. The long values name the column, its limit of 80 and their own length in
    // characters: 300 characters here are 900 bytes.
    const struct { const char* name; QByteArray value; QString reason; } cases[] = {
        {"GBK", gbk, QString("文件第%1行的文字不是UTF-8编码（可能是GBK等其他编码）").arg(line)},
        {"NUL", QByteArray("甲\0客户", 10), QString("文件第%1行含有控制字符（编码0）").arg(line)},
        {"escape", QByteArray("甲\x1b客户"), QString("文件第%1行含有控制字符（编码27）").arg(line)},
        {"300 characters", QString(300, QChar(0x540D)).toUtf8(), "字段 CLIENT_NAME 超长，最长80位（现有300位），未作修改！"},
        {"40,000 bytes", QByteArray(40000, 'x'), "字段 CLIENT_NAME 超长，最长80位（现有40000位），未作修改！"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Replaces the name in a copy, so each case starts from the same good body, and the end
        // line is computed afterwards to match the changed bytes.
        f.write(sealed(QByteArray(body).replace(name, c.value)));
        f.close();
        t.dialogs.shown.clear();
        EXPECT_FALSE(ImportExchangeFile(file, ExchangeKind::Data, false));
        ASSERT_EQ(Messages().size(), 1);
        EXPECT_TRUE(Messages()[0].startsWith("数据导入失败！\r\n" + c.reason)) << Messages()[0].toStdString();
        EXPECT_EQ(value("select count(*) from cComUnit where ComUnit_ID='5'"), "0");
        EXPECT_EQ(value("select Client_Name from aClient where ComUnit_ID='5'"), "改过的");
    }
    // Tabs and line breaks inside a value are text.
    write(file, QString::fromUtf8(sealed(QByteArray(body).replace(name, "甲\t客\r\n户"))));
    t.dialogs.shown.clear();
    EXPECT_TRUE(ImportExchangeFile(file, ExchangeKind::Data, false)) << Messages().join('|').toStdString();
    // The tab and the line break come back exactly as written: they are the control characters
    // that a value may hold.
    EXPECT_EQ(value("select Client_Name from aClient where ComUnit_ID='5'"), "甲\t客\r\n户");
}

// A disk full from the start or filling up while the file is written: either way the export
// says the disk is full and leaves nothing on it; with room again it is written.
TEST_F(ExchangeTest, AnExportThatDoesNotFitOnTheDiskLeavesNoFileAndSaysTheDiskIsFull) {
    SmallDisk disk;
    // Where no small disk can be set up the test is skipped with the reason and does not fail.
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    // Many times the room left below: the disk fills in the middle of the clients' line.
    RunSave([](SqlTransaction& tx) {
        // The names alone come to over 80 KB in UTF-8, more than the 64 KB left free in the second
        // round, so that export must run out of room part of the way through.
        for (int i = 0; i < 3000; ++i)
            tx.Exec("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID) values('5',?,?,'01')",
                    {QString("C%1").arg(i), QString("五号店的第%1位客户").arg(i)});
    });
    const QString file = disk.Path() + "五号店数据.eptf";
    for (const qint64 room : {qint64(0), qint64(64 * 1024)}) {
        SCOPED_TRACE(room);
        ASSERT_TRUE(disk.Fill(room));
        try {
            exportBranchClients(file);
            // Reached only when the export returns without throwing. On a full disk it must throw
            // and not merely return false.
            ADD_FAILURE() << "the export reported no failure on a full disk";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), "无法写入文件：" + file + "\r\n磁盘已满，未写完的文件已删除。");
        }
        // Hidden files are listed too, so a temporary file with a leading dot would be found. What
        // remains is the filler that took up the room.
        EXPECT_EQ(QDir(disk.Path()).entryList(QDir::Files | QDir::Hidden), QStringList{".filler"});
        // Gives the room back, so the next round can fill the disk to its own measure and the last
        // export finds space.
        disk.Free();
    }
    EXPECT_TRUE(exportBranchClients(file));
    // The last of the 3000 clients, numbered from 0; finding it shows that the file was written to
    // its end.
    EXPECT_TRUE(text(file).contains("五号店的第2999位客户"));
}
