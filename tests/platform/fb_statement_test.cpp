// Statements kept per Firebird connection: values of every kind go in and come back as the
// driver's would, a kept statement runs in later transactions (which the driver's own cannot),
// and a kept read sees what was committed after it was prepared.
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "platform/fb_statement.h"
#include "tests/goods/stock_fixture.h"
#include "tests/support/test_database.h"
#include "goods/goods_services.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

using namespace stock_fixture;

TEST(KeptStatements, ValuesGoInByTheirTypeAndComeBackAsTheDriverGivesThem) {
    TestDatabase t;
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 30, 15, 250));
    const struct { QVariant value; const char* type; QVariant back; } cases[] = {
        {QStringLiteral("张三 a'b;c"), "varchar(20)", QStringLiteral("张三 a'b;c")},
        {QString(""), "varchar(5)", QString("")},   // empty, not null
        {QVariant(), "varchar(5)", QVariant()},
        {42, "integer", qlonglong(42)},
        {qlonglong(9000000000LL), "bigint", qlonglong(9000000000LL)},
        {12.345, "numeric(18,4)", 12.345},
        {QStringLiteral("12.5"), "double precision", 12.5},   // the engine converts
        {7, "double precision", 7.0},
        {QDate(2024, 3, 5), "date", QDate(2024, 3, 5)},
        {moment, "timestamp", moment},
        {QStringLiteral("2024-03-05"), "date", QDate(2024, 3, 5)},
    };
    for (const auto& c : cases) {
        const QString sql = QStringLiteral("select cast(? as %1) from rdb$database").arg(QLatin1String(c.type));
        QList<QVariantList> rows;
        FbFailure failure;
        ASSERT_TRUE(FbSelectRows(t.db(), sql, {c.value}, &rows, &failure)) << failure.message.toStdString();
        ASSERT_EQ(rows.size(), 1);
        const QVariant back = rows.first().value(0);
        EXPECT_EQ(back.isNull(), c.back.isNull()) << c.type;
        if (!c.back.isNull()) {
            EXPECT_EQ(back, c.back) << c.type << ' ' << back.toString().toStdString();
        }
    }
    // A refusal keeps the engine's words and code.
    QList<QVariantList> rows;
    FbFailure failure;
    EXPECT_FALSE(FbSelectRows(t.db(), "select No_Such_Column from rdb$database", {}, &rows, &failure));
    EXPECT_TRUE(failure.message.contains("NO_SUCH_COLUMN")) << failure.message.toStdString();
    EXPECT_EQ(failure.code, "-206");
    EXPECT_FALSE(FbSelectRows(t.db(), "select cast(? as integer) from rdb$database", {1, 2}, &rows, &failure));
    EXPECT_TRUE(failure.message.contains("参数个数不符")) << failure.message.toStdString();
}

// The stock-out line runs one statement, prepared at the first sale and run by every later
// sale in its own transaction; a short line still refuses the whole document.
TEST(KeptStatements, StockOutLinesRunOneStatementAcrossSaves) {
    TestDatabase t;
    EnsureNumbering(t.db());
    SetPara("PermitOut", "N");
    AddGoods("01010001", "阿莫西林胶囊");
    const Batch b = AddBatch("01010001", 10, "2024-01-01");
    const int before = FbPreparedCount(t.db());
    for (int sale = 1; sale <= 4; ++sale) {
        ASSERT_NO_THROW(SaveDocument({Line("01010001", 1), Line("01010001", 1)}, 'F', QStringLiteral("OUT%1").arg(sale)));
        EXPECT_EQ(FbPreparedCount(t.db()), before + 1) << "sale " << sale;
    }
    EXPECT_EQ(OutNum(b), 8);
    try {
        SaveDocument({Line("01010001", 1), Line("01010001", 5)}, 'F', "OUT9");
        FAIL() << "a short line must refuse the document";
    } catch (const SqlError& e) {
        EXPECT_FALSE(StockOutRefusal(e).isEmpty()) << e.message.toStdString();
    }
    EXPECT_EQ(OutNum(b), 8);
    EXPECT_TRUE(OutRows("OUT9").isEmpty());
    ExpectBatchesMatchOutRows();
}

// A kept read runs in a fresh read-committed transaction each time: stock that another
// station saves after the statement was prepared is seen at the next run.
TEST(KeptStatements, AKeptReadSeesWhatAnotherStationCommitted) {
    TestDatabase t;
    EnsureNumbering(t.db());
    AddGoods("01010002", "维C银翘片");
    AddBatch("01010002", 10, "2024-01-01");
    DBVarObj->CurComUnitID = kUnit;
    QString qty;
    ASSERT_TRUE(GetRemainNum("01010002", "", qty));
    EXPECT_EQ(qty, "10");
    TConnection other(QStringLiteral("other_station"));
    QString error;
    ASSERT_TRUE(other.OpenFirebird(QString(), t.db().databaseName(), QString(), QString(), &error)) << error.toStdString();
    RunSave(other.Database(), [](SqlTransaction& tx) {
        tx.Exec("update aAuditor set Out_Num = Out_Num + 4 where Material_ID = '01010002'");
    });
    ASSERT_TRUE(GetRemainNum("01010002", "", qty));
    EXPECT_EQ(qty, "6");
}

// The reads the main thread runs one after another share one read-only transaction: the turn
// of the event loop commits it, and so does closing the connection, which then really closes.
TEST(KeptStatements, ReadsOfOneBurstShareOneTransaction) {
    TestDatabase t;
    const auto count = [&](const char* sql) {
        QSqlQuery q(t.db());   // in a transaction of the driver's own
        q.exec(QString::fromLatin1(sql));
        return q.next() ? q.value(0).toInt() : -1;
    };
    const char* readOnly = "select count(*) from MON$TRANSACTIONS where MON$ATTACHMENT_ID = CURRENT_CONNECTION and MON$READ_ONLY = 1";
    QCoreApplication::processEvents();
    EXPECT_EQ(count(readOnly), 0);
    for (int i = 0; i < 20; ++i) SqlRows(t.db(), QStringLiteral("select count(*) from aMaterial"), {});
    EXPECT_EQ(count(readOnly), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(count(readOnly), 0);

    TConnection other(QStringLiteral("burst_station"));
    QString error;
    ASSERT_TRUE(other.OpenFirebird(QString(), t.db().databaseName(), QString(), QString(), &error)) << error.toStdString();
    const char* attachments = "select count(*) from MON$ATTACHMENTS where MON$SYSTEM_FLAG = 0";
    const int both = count(attachments);
    SqlRows(other.Database(), QStringLiteral("select count(*) from aMaterial"), {});
    other.Close();
    EXPECT_EQ(count(attachments), both - 1);
}

// A text longer than its column is refused before anything is bound, naming the column, on every
// way a change runs (a kept statement, a repeated one, one the driver runs); nothing is cut and
// nothing crashes the client library, whose lengths are 16-bit.  A read compares the whole text
// and refuses only what no parameter can carry.
TEST(KeptStatements, TextsLongerThanTheirColumnAreRefusedNamingIt) {
    TestDatabase t;
    SqlExec(t.db(), "create table LongTexts (Name varchar(200), Memo blob sub_type text)");
    const QString kept = "insert into LongTexts(Name) values(?)";
    const QString driverRuns = "insert into LongTexts (Name, Memo) values (?, ?)";   // a blob: the driver's
    const struct { QString text; int length; bool fits; } cases[] = {
        {QString(200, 'x'), 200, true},
        {QString(32767, 'x'), 32767, false},
        {QString(32768, 'x'), 32768, false},
        {QString(65536, 'x'), 65536, false},
        {QString(70000, 'x'), 70000, false},
        {QString(200, QChar(0x5F20)), 200, true},    // 张: 600 bytes, 200 characters
        {QString(201, QChar(0x5F20)), 201, false},
    };
    const std::function<void(SqlTransaction&, const QString&)> ways[] = {
        [&](SqlTransaction& tx, const QString& text) { tx.Exec(kept, {text}); },
        [&](SqlTransaction& tx, const QString& text) { tx.RepeatValue(kept, {text}); },
        [&](SqlTransaction& tx, const QString& text) { tx.Exec(driverRuns, {text, QStringLiteral("备注")}); },
    };
    for (const auto& c : cases) {
        for (size_t way = 0; way < std::size(ways); ++way) {
            SqlExec(t.db(), "delete from LongTexts");
            const std::string label = std::to_string(c.length) + " way " + std::to_string(way);
            try {
                RunSave(t.db(), [&](SqlTransaction& tx) { ways[way](tx, c.text); });
                EXPECT_TRUE(c.fits) << label;
            } catch (const SqlError& e) {
                EXPECT_FALSE(c.fits) << label << ' ' << e.message.toStdString();
                EXPECT_EQ(e.message, "字段 Name 超长，最长200位（现有" + QString::number(c.length) + "位），未作修改！")
                    << label << ' ' << e.message.toStdString();
            }
            QSqlQuery q = SqlExec(t.db(), "select char_length(Name) from LongTexts");
            if (c.fits) {
                ASSERT_TRUE(q.next()) << label;
                EXPECT_EQ(q.value(0).toInt(), c.length) << label;
            } else {
                EXPECT_FALSE(q.next()) << label << ": nothing stored";
            }
        }
        // Reads, the driver's way (SqlRows) and the kept one (SqlExec outside a transaction):
        // what no parameter can carry is refused before it is bound; the engine may refuse a
        // text longer than the column it is compared with, in Chinese words.
        const QString read = "select count(*) from LongTexts where Name = ?";
        for (int way = 0; way < 2; ++way) {
            try {
                if (way == 0) SqlRows(t.db(), read, {c.text});
                else SqlExec(t.db(), read, {c.text}).next();
                EXPECT_LE(c.text.toUtf8().size(), 32767) << c.length << " read " << way;
            } catch (const SqlError& e) {
                if (c.text.toUtf8().size() > 32767) {
                    EXPECT_EQ(e.message, "字段 Name 超长，最长32767位（现有" + QString::number(c.length) + "位），未作修改！");
                } else {
                    EXPECT_TRUE(e.message.startsWith("录入的文字超长，最长200位")) << e.message.toStdString();
                }
            }
        }
    }
}
