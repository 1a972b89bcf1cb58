// The member card in a sale: the card number as typed brings its client, the discount of the
// card's newest top-up, payment by the card and the member line.
#include "common/button_edit.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "sales/out_memo_window.h"

#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace {
// The member's age in whole years by the days between the birthday and today.
QString ageText(const QVariant& birthday) {
    const QDate born = birthday.toDate();
    // The empty date is 1900-01-01.
    if (!born.isValid() || born <= QDate(1900, 1, 1)) return QStringLiteral(" 年龄未知");
    return QLatin1Char(' ') + QString::number(static_cast<int>(born.daysTo(QDate::currentDate()) / 365.25)) + QStringLiteral("岁");
}
}  // namespace

void TOutMemo_F::eLeaguer_CardChange() {
    if (CardLookupOff || SysPara.HideScore.on()) return;
    const QString typed = eLeaguer_Card->text();
    if (typed.trimmed().isEmpty()) return;
    QStringList found(5);
    try {
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select ClientType_ID,ClientType_Name,Client_ID,Client_Name,C_Seller from V_aClient "
                                             "where ComUnit_ID=? and Leaguer_Card=?"),
                              {DBVarObj->CurComUnitID, typed});
        if (q.next())
            for (int i = 0; i < 5; ++i) found[i] = q.value(i).toString().trimmed();
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    eClientType_ID->setText(found[0]);
    eClientType_Name->setText(found[1]);
    eClient_ID2->setText(found[2]);
    eClient_Name->setText(found[3]);
    if (SysPara.ViewSeller.on() && !SysPara.SellerFromStuff.on()) eCo_Seller->setText(found[4]);
    if (!found[2].isEmpty()) SetClientInvoiceNo();
    ApplyCardTerms();
}

void TOutMemo_F::ApplyCardTerms() {
    ShowMemberLine(QString());
    const QString card = eLeaguer_Card->text().trimmed();
    if (card.isEmpty()) return;
    const QString unit = DBVarObj->CurComUnitID;
    // Only top-ups that added money and carried a discount set the card's terms; of one day's,
    // the last booked.
    const QString agio = SqlValue(QStringLiteral("select ") + SQLLang.TopWord +
                                             QStringLiteral(" 1 Card_Agio from aCardInAmt where ComUnit_ID=? and Leaguer_Card=? "
                                                            "and ThisAdd_Amt>0 and Card_Agio>0 order by Input_Date desc, ListNo desc"),
                                         {unit, card});
    if (agio.isEmpty()) return;
    eTotalOut_Agio->setText(FormatFraction(agio));
    eAmtMode_ID->setText(QStringLiteral("-1"));
    try {
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select CardRemain_Amt,Sex,BirthDay,Tel,Mobile from aClient where Client_ID=? and ComUnit_ID=?"),
                              {eClient_ID2->text().trimmed(), unit});
        if (!q.next()) return;
        const auto text = [&q](int i) { return q.value(i).toString().trimmed(); };
        ShowMemberLine(text(1) + ageText(q.value(2)) + QStringLiteral(" 卡内余额:") + FormatAmt(q.value(0)) +
                       QStringLiteral(" 电话:") + text(3) + QLatin1Char(' ') + text(4));
    } catch (const SqlError&) {
        // The member line stays empty; the sale goes on.
    }
}

void TOutMemo_F::ShowMemberLine(const QString& line) {
    QFont bold = lReturnHint->font();
    bold.setBold(!line.isEmpty());
    lReturnHint->setFont(bold);
    if (line.isEmpty()) {
        // Back to the return hint of the design where it shows.
        lReturnHint->setText(QStringLiteral("退货时数量为负数"));
        lReturnHint->setVisible(OutKind == 'Y');
        return;
    }
    lReturnHint->setText(line);
    lReturnHint->show();
    lSelID->clear();
}
