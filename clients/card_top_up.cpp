// Member card top-ups: the booking through P_aCardInAmt in both dialects, the top-up dialog and
// the top-up history.
#include "clients/card_top_up.h"

#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"

#include <QDate>
#include <QLineEdit>

namespace {
// The values stand in the parameter order of P_aCardInAmt and serve both dialects. Adding one
// means adding a question mark to the statement in BookCardTopUp.
QVariantList topUpArguments(const CardTopUp& t) {
    return {0, t.unit, t.card, t.amount, t.discount, QDate::fromString(t.inputDate, Qt::ISODate), t.inputMan, t.remark};
}

// btnOKClick recognises a refusal by comparing with these same texts.
const QString kUnknownCard = QStringLiteral("会员卡号不正确！"), kDisabledCard = QStringLiteral("此会员卡已禁用！");

QString cardRefusal(const std::function<int(const QString& extra)>& count) { return CardRefusal(count, kUnknownCard, kDisabledCard); }
}  // namespace

// Each argument is written as quoted text, the numbers too: an amount of 100 becomes '100'. A date
// is turned back into yyyy-MM-dd so that it does not depend on a local format.
QString CardTopUpSqlServerText(const CardTopUp& t) {
    QStringList quoted;
    for (const QVariant& v : topUpArguments(t))
        quoted << (v.typeId() == QMetaType::QDate ? QuotedStr(v.toDate().toString(Qt::ISODate)) : QuotedStr(v.toString()));
    return QStringLiteral(" exec P_aCardInAmt ") + quoted.join(',') + QStringLiteral(" ");
}

int BookCardTopUp(SqlTransaction& tx, const CardTopUp& t) {
    // Checked again where it is booked: the card may have been disabled or renumbered since.
    const QString refusal = cardRefusal([&](const QString& extra) { return tx.Value(kCountCardSql + extra, {t.unit, t.card}).toInt(); });
    // The empty SQL text marks a refusal by rule, as opposed to a statement that failed.
    if (!refusal.isEmpty()) throw SqlError(QString(), refusal);
    // SQL Server runs the procedure as a batch of text, Firebird selects from it with bound
    // values; both give the ListNo.
    if (!AppSetup.IsFirebird()) return tx.Value(CardTopUpSqlServerText(t)).toInt();
    return tx.Value(QStringLiteral("select New_ListNo from P_aCardInAmt(?,?,?,?,?,?,?,?)"), topUpArguments(t)).toInt();
}

// The order of the AddField calls is the order in which Enter moves on. The remark comes last, so
// Enter there books the top-up.
TCardInAmt_F::TCardInAmt_F(QWidget* parent) : TCardDialog("CardInAmt_F", QStringLiteral("充值"), parent) {
    eLeaguer_Card = AddField("eLeaguer_Card", QStringLiteral("会员卡号"), 20, true);
    eClient_Name = AddField("eClient_Name", QStringLiteral("客户名称"), 80, true);
    eThisAdd_Amt = AddField("eThisAdd_Amt", QStringLiteral("充值金额"), 15, false, true);
    eCard_Agio = AddField("eCard_Agio", QStringLiteral("折扣"), 4, false, true);
    eRemark = AddField("eRemark", QStringLiteral("备注"), 80);
    eCard_Agio->setText(QStringLiteral("1"));
    AddButtons();
}

// Checks the card, collects the entries and books them in a transaction. After a refusal or an
// error the dialog stays open with its entries; Done closes it after a success.
void TCardInAmt_F::btnOKClick() {
    const QString unit = DBVarObj->CurComUnitID, card = eLeaguer_Card->text().trimmed();
    if (card.isEmpty()) {
        ShowInfo(QStringLiteral("会员卡号不能为空！"));
        eLeaguer_Card->setFocus();
        return;
    }
    const auto refuse = [this](const QString& refusal) {
        ShowWarning(refusal);
        eLeaguer_Card->setFocus();
    };
    // An early check outside the transaction, so a card that cannot be used is refused before a
    // save begins. BookCardTopUp repeats it.
    if (const QString refusal = cardRefusal([&](const QString& extra) { return SqlValue(kCountCardSql + extra, {unit, card}).toInt(); });
        !refusal.isEmpty())
        return refuse(refusal);
    CardTopUp t;
    t.unit = unit;
    t.card = card;
    t.amount = CheckNumText(eThisAdd_Amt->text()).toDouble();
    t.discount = FormatFraction(eCard_Agio->text()).toDouble();
    t.inputDate = MVars->InputDateText;
    t.inputMan = CurOperator.OperatorName;
    t.remark = eRemark->text();
    try {
        RunSave([&](SqlTransaction& tx) { BookCardTopUp(tx, t); });
    } catch (const SqlError& e) {
        // A refusal found during the booking is shown like one found before it, as a warning and
        // not as a database error.
        if (e.sql.isEmpty() && (e.message == kUnknownCard || e.message == kDisabledCard)) return refuse(e.message);
        ReportSaveError(e);
        ShowError(QStringLiteral("充值失败，请重试！"));
        return;
    }
    Done(QStringLiteral("充值成功！要刷新数据吗？"));
}

namespace {
QueryWindowSpec topUpQuerySpec() {
    using K = QueryFieldKind;
    // The condition 1=1 lets further conditions be appended with "and", as the constructor below
    // does for a card.
    return QueryWindowSpec{
        .designSql = QStringLiteral(" select ListNo,Leaguer_Card,Client_Name,ThisAdd_Amt,Card_Agio,Input_Date,Input_Man,Remark "
                                    "from V_aCardInAmt where 1=1 "),
        .fields = {{"ListNo", "序号", K::Number},
                   {"Leaguer_Card", "会员卡号"},
                   {"Client_Name", "客户名称"},
                   {"ThisAdd_Amt", "充值金额", K::Number},
                   {"Card_Agio", "折扣", K::Number},
                   {"Input_Date", "录入日期", K::Date},
                   {"Input_Man", "录入人"},
                   {"Remark", "备注"}},
        .keyField = QStringLiteral("ListNo"),
        .countField = QStringLiteral("ListNo"),
        .unitCondition = true,
    };
}
}  // namespace

TCardInAmtQry_F::TCardInAmtQry_F(const QString& card, QWidget* parent) : TQueryWindow(topUpQuerySpec(), parent) {
    setObjectName(QStringLiteral("CardInAmtQry_F"));
    setWindowTitle(QStringLiteral("充值历史查询"));
    if (card.isEmpty()) return;
    // Opened on one card: a later 查询 lists the unit's top-ups by the conditions.
    const QString design = DesignSql;
    // The condition and its value are added together and taken away together, so that question
    // marks and values keep matching in later queries.
    DesignSql += QStringLiteral(" and Leaguer_Card=? ");
    DesignValues << card;
    RunQuery();
    DesignSql = design;
    DesignValues.removeLast();
}
