// 换卡: the member's card number rewritten wherever it is held, in one transaction.
#include "clients/card_change.h"

#include "common/message_boxes.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"

#include <QLineEdit>

namespace {
// Moves a member from one card number to another. The dialog checks both numbers first for a quick
// answer, then ChangeCardNumber checks them again inside the save's transaction before it updates
// the tables. These texts are also how the dialog recognises a refusal thrown from there, so both
// sides must use the same constants.
const QString kTaken = QStringLiteral("新会员卡号已存在，请输入别的号！"), kWrongOld = QStringLiteral("原会员卡号不正确！"),
              kDisabledOld = QStringLiteral("原会员卡已禁用！");

// Takes the counting as a function, so the same rules run on a plain query before the save and on
// the transaction during it.
QString oldCardRefusal(const std::function<int(const QString& extra)>& count) { return CardRefusal(count, kWrongOld, kDisabledOld); }
}  // namespace

// Refusals are thrown before the first update, as SqlError with an empty statement and the message
// to show. Committing is left to the caller.
void ChangeCardNumber(SqlTransaction& tx, const QString& unit, const QString& oldCard, const QString& newCard) {
    // Another station may have disabled or renumbered the card, or given the new number away,
    // since they were checked.
    const auto count = [&](const QString& card, const QString& extra) { return tx.Value(kCountCardSql + extra, {unit, card}).toInt(); };
    if (const QString refusal = oldCardRefusal([&](const QString& extra) { return count(oldCard, extra); }); !refusal.isEmpty())
        throw SqlError(QString(), refusal);
    if (count(newCard, QString()) > 0) throw SqlError(QString(), kTaken);
    QStringList tables{QStringLiteral("aOutMemo"), QStringLiteral("aCardInAmt"), QStringLiteral("aClient")};
    if (SysPara.SeriesNo == QLatin1String("4")) tables << QStringLiteral("bSettle");
    // The table name is joined into the text because SQL cannot bind one; the card numbers and the
    // unit are bound.
    for (const QString& table : tables)
        tx.Exec(QStringLiteral("update ") + table + QStringLiteral(" set Leaguer_Card=? where ComUnit_ID=? and Leaguer_Card=?"),
                {newCard, unit, oldCard});
}

TCardChange_F::TCardChange_F(QWidget* parent) : TCardDialog("CardChange_F", QStringLiteral("换卡"), parent) {
    eLeaguer_Card = AddField("eLeaguer_Card", QStringLiteral("原卡号"), 20, true);
    eClient_Name = AddField("eClient_Name", QStringLiteral("客户名称"), 80, true);
    eLeaguerCardNew = AddField("eLeaguerCardNew", QStringLiteral("新卡号"), 10, false, true);
    AddButtons();
}

void TCardChange_F::btnOKClick() {
    const QString unit = DBVarObj->CurComUnitID, oldCard = eLeaguer_Card->text().trimmed(),
                  newCard = eLeaguerCardNew->text().trimmed();
    // Returns nothing, so "return stop(...)" shows the message, puts the cursor in the field at
    // fault and leaves the click in one statement.
    const auto stop = [](QLineEdit* field, bool warning, const QString& text) {
        if (warning) ShowWarning(text);
        else ShowInfo(text);
        field->setFocus();
    };
    const auto count = [&](const QString& card, const QString& extra) { return SqlValue(kCountCardSql + extra, {unit, card}).toInt(); };
    if (oldCard.isEmpty()) return stop(eLeaguer_Card, false, QStringLiteral("原会员卡号不能为空！"));
    if (const QString refusal = oldCardRefusal([&](const QString& extra) { return count(oldCard, extra); }); !refusal.isEmpty())
        return stop(eLeaguer_Card, true, refusal);
    if (newCard.isEmpty()) return stop(eLeaguerCardNew, false, QStringLiteral("新会员卡号不能为空！"));
    if (count(newCard, QString()) != 0) return stop(eLeaguerCardNew, true, kTaken);
    try {
        RunSave([&](SqlTransaction& tx) { ChangeCardNumber(tx, unit, oldCard, newCard); });
    } catch (const SqlError& e) {
        // An empty statement marks a refusal by ChangeCardNumber, not a failed query. If another
        // till takes the new number after the check above, the user lands back in that field with
        // the usual warning.
        if (e.sql.isEmpty() && e.message == kTaken) return stop(eLeaguerCardNew, true, kTaken);
        if (e.sql.isEmpty() && (e.message == kWrongOld || e.message == kDisabledOld)) return stop(eLeaguer_Card, true, e.message);
        ReportSaveError(e);
        ShowError(QStringLiteral("换卡失败，请重试！"));
        return;
    }
    // Reached only when the save threw nothing; each refusal or error above returns first, leaving
    // the typed numbers in place.
    Done(QStringLiteral("换卡成功！要刷新数据吗？"));
}
