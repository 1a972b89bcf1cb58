#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/text_limits.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

// The check refuses exactly what the engine would refuse: whatever it lets through is
// stored whole, and a refusal names the field and its width.
TEST(TextLimits, TheCheckAgreesWithTheColumn) {
    TestDatabase t;
    const QString wide = QString::fromUcs4(U"\U00020000");   // one character, two UTF-16 units, four UTF-8 bytes
    const struct { QString text; int gbkBytes; const char* refusal; } cases[] = {
        {QString(80, QChar(0x5F20)), 0, ""},
        {QString(81, QChar(0x5F20)), 0, "客户名称超长，最长80位！"},
        {QString(80, 'a'), 0, ""},
        {QString(500, QChar(0x5F20)), 0, "客户名称超长，最长80位！"},
        {wide.repeated(80), 0, ""},
        {wide.repeated(81), 0, "客户名称超长，最长80位！"},
        // Where the rule counts GBK bytes a Chinese character counts two.
        {QString(40, QChar(0x5F20)), 80, ""},
        {QString(41, QChar(0x5F20)), 80, "客户名称超长，最长80位！"},
        {QString(39, QChar(0x5F20)) + "ab", 80, ""},
    };
    int id = 0;
    for (const auto& c : cases) {
        QString refusal;
        try {
            CheckTexts(t.db(), "aClient", {{"Client_Name", "客户名称", c.text, c.gbkBytes}});
        } catch (const TextTooLong& e) {
            refusal = e.message;
        }
        EXPECT_EQ(refusal, QString::fromUtf8(c.refusal)) << c.text.size();
        if (!refusal.isEmpty()) continue;
        ASSERT_NO_THROW(SqlExec(t.db(), "insert into aClient(ComUnit_ID, Client_ID, Client_Name) values('1', ?, ?)",
                                {QString::number(++id), c.text}))
            << c.text.size();
        EXPECT_EQ(SqlValue("select Client_Name from aClient where Client_ID=?", {QString::number(id)}), c.text);
    }
}

TEST(TextLimits, OnlyTextColumnsHaveAWidth) {
    TestDatabase t;
    const QHash<QString, TextWidth> widths = TextColumnWidths(t.db(), "aClient");
    EXPECT_EQ(widths.value("CLIENT_NAME").length, 80);
    EXPECT_EQ(widths.value("SEX").length, 2);   // char(2)
    EXPECT_FALSE(widths.contains("BIRTHDAY"));
    EXPECT_FALSE(widths.contains("CARDADD_AMT"));
    EXPECT_TRUE(TextColumnWidths(t.db(), "NoSuchTable").isEmpty());
}
