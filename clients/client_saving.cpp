// A client's row written through P_aClient in both dialects, its ID and card number taken from
// the unit's counters inside the saving transaction.
#include "clients/client_saving.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"

#include <QDate>
#include <QRegularExpression>
#include <QStringList>

namespace {
// The procedure's arguments after the action, the unit and the type, in its order, with the
// kind of each: text, date, number or integer.
struct Argument {
    // The name under which the value is looked up in ClientSave::values.
    const char* column;
    // Decides how argument() converts the value: 'D', 'N' and 'I' are handled apart, and
    // everything else is text.
    char kind;
};
// The values are passed by position, so the order here must be that of the procedure in both
// dialects. An entry put in before Leaguer_Card also shifts kCardArgument.
const Argument kArguments[] = {
    {"Client_ID", 'T'}, {"Client_Name", 'T'}, {"Tel", 'T'}, {"linkMan_Name", 'T'}, {"Post_Addr", 'T'}, {"E_Mail", 'T'},
    {"Fax", 'T'}, {"PostNo", 'T'}, {"Remark", 'T'}, {"Sex", 'T'}, {"BirthDay", 'D'}, {"IDcard", 'T'},
    {"Leaguer_Card", 'T'}, {"Enrollment_ID", 'T'}, {"EnrollmentBeg_Date", 'D'}, {"EnrollmentEnd_Date", 'D'},
    {"EduDegree_ID", 'T'}, {"Metier_ID", 'T'}, {"FamilyStructrue_ID", 'T'}, {"FamilyMInclude_ID", 'T'},
    {"Province_ID", 'T'}, {"City_ID", 'T'}, {"Input_Date", 'D'}, {"Input_Man1", 'T'}, {"C_Abbr", 'T'},
    {"C_Seller", 'T'}, {"Client_Bank", 'T'}, {"Bank_AccNo", 'T'}, {"Tick_Level", 'T'}, {"Tick_Amt", 'N'},
    {"Permit_No", 'T'}, {"License_No", 'T'}, {"Permit_Date", 'T'}, {"Audit_TableNo", 'T'}, {"StartCo_Date", 'D'},
    {"Agio_Rate", 'N'}, {"ShouldGet_Amt", 'N'}, {"Cheque_Odd", 'N'}, {"Web_Addr", 'T'}, {"CardType_ID", 'I'},
    {"Car_Type", 'T'}, {"Car_No", 'T'}, {"Mobile", 'T'}, {"BalanceMode_ID", 'T'}, {"Receive_Man", 'T'},
    {"Aim_Addr", 'T'}, {"Pact_Prefix", 'T'}, {"Client_Property", 'T'}, {"Un_Invoice", 'T'}, {"CertifiType_ID", 'I'},
    {"GSPEnd_Date", 'D'}, {"PermitEnd_Date", 'D'}, {"GSP_No", 'T'}, {"LicenseEnd_Date", 'D'}, {"Birth_Cal", 'T'},
    {"Client_Kind", 'T'}, {"Client_Com", 'T'}, {"Client_Duty", 'T'}, {"Ill_His", 'T'}, {"Law_Man", 'T'},
    {"Biz_Range", 'T'},
};

// Where the card number stands among the procedure's arguments.
constexpr int kCardArgument = 3 + 12;

// A value as the procedure takes it: an empty date is the empty-date day, an empty number 0.
QVariant argument(const Argument& a, const QVariant& given) {
    // A column missing from the values arrives as an invalid QVariant. It becomes 1900-01-01, 0 or
    // an empty text by its kind, so the number of arguments stays the same.
    switch (a.kind) {
    case 'D': {
        // A date may come as a QDate or as ISO text; text that does not parse ends as the empty
        // date.
        const QDate d = given.typeId() == QMetaType::QDate ? given.toDate()
                                                           : QDate::fromString(given.toString().trimmed(), Qt::ISODate);
        return d.isValid() ? d : QDate(1900, 1, 1);
    }
    case 'N': return given.toString().trimmed().toDouble();
    case 'I': return given.toString().trimmed().toInt();
    default: return given.isNull() ? QString() : given.toString();
    }
}

// The three leading values come first and then one value for each entry of kArguments. The card is
// a parameter of its own because SaveClient may have drawn it from the counter and not found it
// among the values.
QVariantList arguments(const ClientSave& s, const QString& card) {
    QVariantList out{QString(QLatin1Char(s.action)), DBVarObj->CurComUnitID, s.type};
    for (const Argument& a : kArguments) {
        const QString column = QLatin1String(a.column);
        // A new client sends no ID, since the procedure draws it. For the other actions the ID
        // comes from s.id, and a Client_ID among the values is ignored.
        if (column == QLatin1String("Client_ID")) out << (s.action == 'A' ? QString() : s.id);
        else if (column == QLatin1String("Leaguer_Card")) out << card;
        else out << argument(a, s.values.value(column));
    }
    return out;
}
}  // namespace

QString CardMiddlePart(const QString& cardType, const QString& clientType) {
    // With card type "02" and client type "01" the middle part is "02" when the switch is on, "01"
    // when its text is "C", and empty otherwise.
    if (SysPara.CardTypePre.on()) return cardType;
    return SysPara.CardTypePre.text == QLatin1String("C") ? clientType : QString();
}

QString ClientSaveSqlServerText(const ClientSave& s) {
    // A changed client keeps the card number it was given even when takeCard is set.
    const bool take = s.action == 'A' && s.takeCard;
    const QVariantList values = arguments(s, s.values.value(QStringLiteral("Leaguer_Card")).toString());
    QStringList quoted;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values[i];
        // Index 15 is the card: three leading values and the twelve arguments before Leaguer_Card.
        // The variable stands without quotes, as quoted it would be stored as the text "@CardNo".
        // Numbers are quoted like text, and SQL Server converts them.
        if (take && i == kCardArgument) quoted << QStringLiteral("@CardNo");
        else if (v.typeId() == QMetaType::QDate) quoted << QuotedStr(v.toDate().toString(Qt::ISODate));
        else quoted << QuotedStr(v.toString());
    }
    QString card;
    if (take) {
        // The batch answers with the client's ID, not the card number.
        card = DBVarObj->NewCardNoSql(s.cardType, s.type);
        // The pattern is tied to the closing select of NewCardNoSql. If that ending changes,
        // nothing is removed, and the card number is answered ahead of the client's ID.
        card.remove(QRegularExpression(QStringLiteral("\\s*select @CardNo\\s*$")));
    }
    return card + QStringLiteral(" exec P_aClient ") + quoted.join(',') + QStringLiteral(" ");
}

// SQL Server gets one batch that draws the card number and saves. For Firebird the number is drawn
// by a call of its own in the same transaction, and the procedure is then read like a table with
// bound values.
QString SaveClient(SqlTransaction& tx, const ClientSave& s) {
    if (!AppSetup.IsFirebird()) return tx.Value(ClientSaveSqlServerText(s)).toString().trimmed();
    QString card = s.values.value(QStringLiteral("Leaguer_Card")).toString();
    if (s.action == 'A' && s.takeCard)
        card = DBVarObj->TakeNumber(tx, QStringLiteral("P_GetMaxNo_Card"),
                                    {DBVarObj->CurComUnitID, CardMiddlePart(s.cardType, s.type)});
    const QVariantList values = arguments(s, card);
    QStringList marks;
    // One mark for each value, so the call grows along with kArguments.
    for (qsizetype i = 0; i < values.size(); ++i) marks << QStringLiteral("?");
    return tx.Value(QStringLiteral("select CUR_NO from P_ACLIENT(") + marks.join(',') + ')', values).toString().trimmed();
}

// The column name is put into the text because a name cannot be bound as a parameter. A blank
// value is never taken, so many clients can go without a card or a prefix. exceptID keeps the
// client being changed from clashing with its own value.
bool ClientValueTaken(SqlTransaction& tx, const char* column, const QString& value, const QString& exceptID) {
    if (value.trimmed().isEmpty()) return false;
    return tx.Value(QStringLiteral("select count(*) from aClient where ComUnit_ID=? and ") + QLatin1String(column) +
                        QStringLiteral("=? and Client_ID<>?"),
                    {DBVarObj->CurComUnitID, value, exceptID})
               .toInt() > 0;
}
