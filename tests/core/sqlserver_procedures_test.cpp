#include "core/schema_catalogue.h"
#include "core/schema_upgrade.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
// "a varchar(15), b Float output" → "a varchar(15)|b float output": names and types, in order.
QString parameters(QString list) {
    list = list.toLower().remove('@').simplified();
    QStringList out;
    for (const QString& p : list.split(',', Qt::SkipEmptyParts)) out << p.trimmed().replace(QStringLiteral("( "), "(");
    return out.join('|');
}
QString declaredParameters(const QString& text) {
    static const QRegularExpression head(QStringLiteral("CREATE\\s+PROCEDURE\\s+\\S+\\s+(.*?)\\bAS\\b"),
                                         QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return parameters(head.match(text).captured(1));
}
const QString& procedureText(const char* name) {
    static const QString none;
    const SchemaRoutine* r = ProgramSchema(false).procedure(name);
    return r ? r->text : none;
}
}  // namespace

// The callers' batches reach the SQL Server procedures by position: each procedure declares
// the parameters the callers pass, in that order.
TEST(SqlServerProcedures, DeclareTheParametersTheCallersPass) {
    for (const UpgradeProcedure& p : KnownProcedures(false)) {
        const QString& text = procedureText(p.name);
        if (text.isEmpty()) continue;   // made by a subsystem that is not built yet
        EXPECT_EQ(declaredParameters(text), parameters(QString::fromLatin1(p.arguments))) << p.name;
    }
    EXPECT_FALSE(procedureText("P_GetMaxNo_In").isEmpty());
    EXPECT_FALSE(procedureText("P_GetMaxNo_Out").isEmpty());
}

TEST(SqlServerProcedures, NumbersFollowTheUnitFormatUnderLock) {
    EXPECT_TRUE(procedureText("P_GetMaxNo_In").contains("exec P_GetMaxNo_Doc @ComUnit_ID, 'In', @In_Date, @NewNo output"));
    EXPECT_TRUE(procedureText("P_GetMaxNo_Out").contains("exec P_GetMaxNo_Doc @ComUnit_ID, 'Out', @PerOut_Date, @NewNo output"));
    const QString& doc = procedureText("P_GetMaxNo_Doc");
    for (const char* rule : {"when 'In' then InWare_Fmt when 'Out' then OutBase_Fmt",     // the kind's column
                             "when 'In' then 'aAuditor' when 'Out' then 'aOutMemo'",        // the numbers counted
                             "from sNoFormat where Kind = @Kind and Fmt_Text = @Fmt",       // what the program read
                             "if (@Width is null) begin",                                    // unread: refused
                             "@Prefix + case when @ByDay = 1 then convert(varchar(6), @Doc_Date, 12)",
                             "else left(convert(varchar(6), @Doc_Date, 12), 4) end + @Sep",
                             " with (updlock, holdlock) where ComUnit_ID = @ComUnit_ID and ",
                             "if (len(@Counter) > @Width)"})
        EXPECT_TRUE(doc.contains(rule)) << rule;
    // The stock-in row procedure draws its number from the twin.
    EXPECT_TRUE(procedureText("P_aAuditor_I").contains("exec P_GetMaxNo_In @ComUnit_ID, @In_Date, @InWare_No output"));
}
