// The sales window's header: the client type and client pickers with what a chosen client
// brings (salesperson, card, total discount, remark, points balance, last prices, debts and
// rebate totals), the receiver, salesperson, warehouse with its stock column, payment and
// transport pickers, and where Enter moves the cursor.
#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "sales/client_debts_panel.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {
// Blanks at both ends let conditions be joined one after another. The unit is read from DBVarObj
// at each call, so the text follows a change of unit.
QString unitCondition() { return QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' '; }
// The same three codes are written out in ClientTypeFilter as SQL, so a change to one list has to
// be made in the other too.
bool internalType(const QString& type) {
    return type == QLatin1String("00") || type == QLatin1String("02") || type == QLatin1String("04");
}
}  // namespace

// Kind 'D' admits nothing but types 02 and 04, kind 'Y' everything except 00, and the other kinds
// everything except 00, 02 and 04. Type 02, for example, can be chosen in 'D' and 'Y' but not in
// an ordinary sale.
QString TOutMemo_F::ClientTypeFilter() const {
    // Warehouses, the loss client, branches and the head office are clients only inside.
    if (OutKind == 'D') return QStringLiteral(" and (ClientType_ID='02' or ClientType_ID='04') ");
    if (OutKind == 'Y') return QStringLiteral(" and ClientType_ID<>'00' ");
    return QStringLiteral(" and ((ClientType_ID<>'00') and (ClientType_ID<>'02') and (ClientType_ID<>'04')) ");
}

void TOutMemo_F::eClientType_IDBtnClick() {
    ensureOwnKind();
    PickClientType(eClientType_ID->text(), ClientTypeFilter());
    const QString type = CodeResult.Field(QStringLiteral("ClientType_ID"));
    if (type.isEmpty()) return;
    // The chosen client belongs to the old type, so a different type empties it; picking the same
    // type again keeps it. The comparison has to come before the new type is written to the field.
    if (type != eClientType_ID->text()) eClient_ID2->clear();
    eClientType_ID->setText(type);
    HeaderEnter(eClientType_ID);
}

void TOutMemo_F::eClientType_IDChange() {
    const QString type = eClientType_ID->text().trimmed();
    eClientType_Name->setText(type.isEmpty() ? QString()
                                             : SqlValue(QStringLiteral("select ClientType_Name from cClientType where ClientType_ID=?"), {type}));
    // Stored before the return for an empty type, so the shared value is emptied as well and does
    // not keep the previous type. The points fields below stay as they were in that case.
    DBVarObj->CurClientTypeID = type;
    // Points and cards are for the shop's own clients, not for units and warehouses.
    if (type.isEmpty()) return;
    // One failing condition is enough to hide the points and the card: an internal type, either
    // hiding setting, or bill type "3".
    const bool points = !internalType(type) && !SysPara.HideClient.on() && !SysPara.HideScore.on() && BillType != QLatin1String("3");
    for (QWidget* w : QList<QWidget*>{gbScoreChild, lLeaguer_Card, eLeaguer_Card}) w->setVisible(points);
    // The front desk keeps its own layout: no points group, the card as its settings say.
    if (PosMode == 'Y') {
        // Comes after the loop above, which may just have shown the group and the card; in PosMode
        // 'Y' these lines have the last word.
        gbScoreChild->hide();
        for (QWidget* w : QList<QWidget*>{lLeaguer_Card, eLeaguer_Card}) w->setVisible(points && !SysPara.HidePosClient.on());
    }
}

// The client pickers' conditions: this unit, the chosen type (any type of this kind when the
// type is not shown) and the salesperson's clients; false when the type is still to be chosen.
bool TOutMemo_F::clientPickerConditions(bool sellerAlways, QString& conditions) {
    // An empty name beside a filled code means the code was not found in cClientType, so it counts
    // as no type chosen.
    if (shown(eClientType_ID) && (eClientType_ID->text().trimmed().isEmpty() || eClientType_Name->text().isEmpty())) {
        ShowWarning(QStringLiteral("请先选择客户类别"));
        eClientType_ID->setFocus();
        return false;
    }
    // The parts are added one after another. With unit 001 and type 01 the result reads: and
    // ComUnit_ID='001' and ClientType_ID='01'.
    conditions = unitCondition();
    if (shown(eClientType_ID) && !eClientType_Name->text().isEmpty() && PosMode != 'Y')
        conditions += QStringLiteral(" and ClientType_ID=") + QuotedStr(eClientType_ID->text().trimmed()) + QStringLiteral("  ");
    // With no type on the form to narrow by, the rule for the bill kind stands in, so a sale still
    // cannot reach internal clients.
    if (!shown(eClientType_ID)) conditions += ClientTypeFilter();
    // With SellerFromStuff on, the salesperson is a staff member and not necessarily the client's
    // own C_Seller, so the ordinary picker does not narrow by it. The concise picker passes
    // sellerAlways and narrows in both cases.
    if (shown(eCo_Seller) && !eCo_Seller->text().trimmed().isEmpty() && (sellerAlways || !SysPara.SellerFromStuff.on()))
        conditions += QStringLiteral(" and C_Seller=") + QuotedStr(eCo_Seller->text().trimmed()) + ' ';
    return true;
}

// What both client pickers take from the client picked: code, receiver, invoice number, name,
// card, salesperson, debts, rebate totals and last prices.
void TOutMemo_F::takePickedClient(bool concise) {
    // Has to come first: the invoice number, receiver, debts and rebate totals below all read the
    // client from this field, not from CodeResult.
    eClient_ID2->setText(CodeResult.Field(QStringLiteral("Client_ID")));
    // When the type is not shown, the user has not chosen one, so it is taken from the client.
    if (!shown(eClientType_ID)) eClientType_ID->setText(CodeResult.Field(QStringLiteral("ClientType_ID")));
    // DefaultReceiver fills only an empty field. Without this clearing, the previous client's
    // receiver would stay on the bill.
    eReceive_Man->clear();
    SetClientInvoiceNo();
    const QString name = CodeResult.Field(QStringLiteral("Client_Name"));
    if (concise) mClient_Name->setText(name);
    else eClient_Name->setText(name);
    // Raised for the one setText below and lowered straight after it, so that it does not affect
    // cards entered later.
    CardLookupOff = !concise;   // the concise picker lets the card field look its card up
    eLeaguer_Card->setText(CodeResult.Field(QStringLiteral("Leaguer_Card")));
    CardLookupOff = false;
    // With SellerFromStuff on, the salesperson already chosen is kept, since a client's C_Seller
    // is not picked from the staff list.
    if (!SysPara.SellerFromStuff.on()) eCo_Seller->setText(CodeResult.Field(QStringLiteral("C_Seller")));
    DefaultReceiver();
    ShowClientDebts();
    ShowClientRebateSum();
    RefreshLastPrices();
}

void TOutMemo_F::eClient_ID2BtnClick() {
    ensureOwnKind();
    QString conditions;
    if (!clientPickerConditions(false, conditions)) return;
    PickClient(eClient_Name->text(), conditions);
    // Copied now, so the queries further down do not depend on what the calls in between leave in
    // CodeResult.
    const QString client = CodeResult.Field(QStringLiteral("Client_ID"));
    if (!client.isEmpty()) {
        const QString unit = DBVarObj->CurComUnitID;
        takePickedClient(false);
        if (!SysPara.HideScore.on()) RefreshBeginBalance();
        const QString ofClient = QStringLiteral(" from aClient where Client_ID=? and ComUnit_ID=?");
        // A client rate of 0.95 is shown as it is. A rate of 0 counts as not set, and the kept
        // parameter TotalOut_Agio takes its place, or 1.0 when there is none.
        const double agio = StrToFloatSafe(SqlValue(QStringLiteral("select Agio_Rate") + ofClient, {client, unit}));
        eTotalOut_Agio->setText(agio != 0 ? FormatShort(agio)
                                          : DBVarObj->ReadAParaHold(QStringLiteral("TotalOut_Agio"), QStringLiteral("1.0")));
        if (shown(eClient_Remark)) eClient_Remark->setText(SqlValue(QStringLiteral("select Remark") + ofClient, {client, unit}));
        // Follows the client's own discount and remark, so where the card's terms touch the same
        // fields they prevail.
        ApplyCardTerms();
        HeaderEnter(eClient_ID2);
    }
    SetFunctionCaption(windowTitle());
}

// The concise mode's client by name: the card it brings is looked up as typed, and the
// client's discount, remark and points stay as they are.
void TOutMemo_F::mClient_NameBtnClick() {
    ensureOwnKind();
    QString conditions;
    // Passing true narrows the list to the salesperson in the header even when SellerFromStuff is
    // on.
    if (!clientPickerConditions(true, conditions)) return;
    PickClient(QString(), conditions);
    if (!CodeResult.Field(QStringLiteral("Client_ID")).isEmpty()) {
        takePickedClient(true);
        HeaderEnter(mClient_Name);
    }
    SetFunctionCaption(windowTitle());
}

void TOutMemo_F::eClient_ID2Change() {
    const QString client = eClient_ID2->text().trimmed();
    // Looked up by code and unit together, so a code that exists only in another unit gives no
    // name.
    eClient_Name->setText(client.isEmpty() ? QString()
                                           : SqlValue(QStringLiteral("select Client_Name from aClient where Client_ID=? and ComUnit_ID=?"),
                                                             {client, DBVarObj->CurComUnitID}));
    // Without a client there are no debts to show; ShowClientDebts returns early in that case and
    // would leave the panel open.
    if (client.isEmpty()) pClientOwe->hide();
}

void TOutMemo_F::DefaultReceiver() {
    // A receiver that is already entered is kept; the client's default goes only into an empty
    // field that is shown.
    if (!shown(eReceive_Man) || !eReceive_Man->text().trimmed().isEmpty()) return;
    eReceive_Man->setText(SqlValue(QStringLiteral("select Receive_Man from aClient where Client_ID=? and ComUnit_ID=?"),
                                          {eClient_ID2->text().trimmed(), DBVarObj->CurComUnitID}));
}

void TOutMemo_F::eReceive_ManBtnClick() {
    const QString client = eClient_ID2->text().trimmed();
    // Saved before the list opens, so the name now in the field is already among the choices. Both
    // calls use the client code as key, which gives each client its own list of receivers.
    SaveKeyedInputHistory(eReceive_Man, client);
    PickKeyedInputHistory(eReceive_Man, client);
}

void TOutMemo_F::eCo_SellerBtnClick() {
    ensureOwnKind();
    QString seller;
    // The name comes from one of two sources, the C_Seller values of the unit's clients or the
    // staff list, and each returns it under a different field name. A cancelled pick leaves the
    // present salesperson.
    if (!SysPara.SellerFromStuff.on()) {
        PickClientSeller(eCo_Seller->text(), unitCondition());
        seller = CodeResult.Field(QStringLiteral("C_Seller"));
    } else {
        PickStaff(eCo_Seller->text(), QString());
        seller = CodeResult.Field(QStringLiteral("Stuff_Name"));
    }
    if (!seller.isEmpty()) eCo_Seller->setText(seller);
    SetFunctionCaption(windowTitle());
}

void TOutMemo_F::eStorePos_IDBtnClick() {
    ensureOwnKind();
    PickStorePos(eStorePos_ID->text(), unitCondition());
    const QString store = CodeResult.Field(QStringLiteral("StorePos_ID"));
    if (store.isEmpty()) return;
    eStorePos_ID->setText(store);
    // Moves the cursor on as if Enter had been pressed in the field; the other header pickers do
    // the same after a choice.
    HeaderEnter(eStorePos_ID);
}

void TOutMemo_F::eStorePos_IDChange() {
    const QString store = eStorePos_ID->text().trimmed();
    // The name has to be set before RefreshStockColumn runs, because that method copies it into
    // the rows.
    eStorePos_Name->setText(store.isEmpty() ? QString()
                                            : SqlValue(QStringLiteral("select StorePos_Name from aStorePos where StorePos_ID=? and ComUnit_ID=?"),
                                                              {store, DBVarObj->CurComUnitID}));
    // With the field hidden the header has no say over the rows' warehouses, so just the title is
    // renewed and the rows keep what they have.
    if (shown(eStorePos_ID)) RefreshStockColumn();
    else TitleStockColumn();
}

void TOutMemo_F::TitleStockColumn() {
    // An empty warehouse field that is shown means stock over all warehouses, and the column is
    // titled as a total. While the field is hidden the plain title is used.
    const bool all = shown(eStorePos_ID) && eStorePos_ID->text().trimmed().isEmpty();
    StringGrid1->SetCells(col(iRemain_Num), 0, all ? QStringLiteral("总库存数") : QStringLiteral("库存数"));
}

void TOutMemo_F::RefreshStockColumn() {
    const QString store = eStorePos_ID->text().trimmed();
    TitleStockColumn();
    for (int r = 1; r <= LastDataRow(); ++r) {
        const QString goods = cell(iID, r).trimmed();
        // A row needs both code and name to count as goods; half-filled and empty rows are left
        // alone.
        if (goods.isEmpty() || cell(iName, r).trimmed().isEmpty()) continue;
        QString qty;
        GetRemainNum(goods, store, qty);
        setCell(iRemain_Num, r, qty);
        // The header's warehouse replaces whatever the row had, also when it is empty: clearing
        // the field clears the warehouse of each goods row.
        setCell(iStorePos_ID, r, store);
        setCell(iStorePos_Name, r, eStorePos_Name->text());
    }
}

void TOutMemo_F::eAmtMode_IDBtnClick() {
    ensureOwnKind();
    PickAmtMode(QString(), QString());
    const QString mode = CodeResult.Field(QStringLiteral("AmtMode_ID"));
    if (mode.isEmpty()) return;
    eAmtMode_ID->setText(mode);
    HeaderEnter(eAmtMode_ID);
    ClearRealAmtIfUnpaid();
}

void TOutMemo_F::eTrafficMode_IDBtnClick() {
    ensureOwnKind();
    PickTrafficMode(eTrafficMode_ID->text(), QString());
    const QString mode = CodeResult.Field(QStringLiteral("TrafficMode_ID"));
    if (mode.isEmpty()) return;
    eTrafficMode_ID->setText(mode);
    HeaderEnter(eTrafficMode_ID);
}

void TOutMemo_F::ShowClientDebts() {
    const QString title = windowTitle();
    const QString client = eClient_ID2->text().trimmed();
    // The caption takes part in the decision: a window titled for collecting debts or for browsing
    // shows no panel. Renaming such a window would therefore change what it does.
    if (PosMode == 'Y' || title.contains(QStringLiteral("收欠款")) || title.contains(QStringLiteral("浏览")) || !shown(lClient_ID2) ||
        !SysPara.ViewClientOwe.on() || client.isEmpty())
        return;
    pClientOwe->ShowClientDebts(client);
}

void TOutMemo_F::ShowClientRebateSum() {
    if (!shown(lClient_ID2)) return;
    // Both queries take these values in this order, the client first and then the unit. The rebate
    // sum is turned round for display: rebate rows of -50 and -30 add up to -80 and are shown as
    // 80.
    const QVariantList key{eClient_ID2->text().trimmed(), DBVarObj->CurComUnitID};
    // Rebates are rows of negative price.
    if (shown(eClientPrizeSum))
        eClientPrizeSum->setText(FormatAmt(
            -StrToFloatSafe(SqlValue(QStringLiteral("select sum(Out_UnitPrice) from aOutMemo where Client_ID2=? and "
                                                                  "Material_Name='客户返利' and ComUnit_ID=?"),
                                                   key))));
    // Rebate rows are not left out here, so they lower the total: 3 pieces at 20 and one rebate
    // row of quantity 1 at -5 give 55.
    if (shown(eHisBuyAmt))
        eHisBuyAmt->setText(FormatAmt(
            SqlValue(QStringLiteral("select sum(PerOut_Num*Out_UnitPrice) from aOutMemo where Client_ID2=? and ComUnit_ID=?"), key)));
}

// Decides where the cursor goes from a given field and moves it there. True means the field was
// dealt with, false that it is not known here. The pickers call it too, so a change to the order
// of fields affects both Enter and picking.
bool TOutMemo_F::HeaderEnter(QWidget* field) {
    // Usable means shown and enabled. Some steps below test just shown, and those can also lead to
    // a field that is disabled.
    const auto usable = [this](QWidget* w) { return w && shown(w) && w->isEnabled(); };
    const auto go = [](QWidget* w, bool select = true) {
        ActivateEdit(w, true, select);
        return true;
    };
    const auto next = [field] {
        NextControl(field);
        return true;
    };
    const auto firstCell = [this] {
        FocusFirstCell();
        return true;
    };
    // The shared end of several paths: the invoice number if shown, then the payment mode if
    // usable, otherwise the first cell of the grid.
    const auto toInvoiceNo = [&] { return shown(eInvoice_No) ? go(eInvoice_No, false) : (usable(eAmtMode_ID) ? go(eAmtMode_ID) : firstCell()); };
    if (field == ePerOut_Date) return usable(eStorePos_ID) ? go(eStorePos_ID) : toInvoiceNo();
    if (field == eInvoice_No) return usable(eAmtMode_ID) ? go(eAmtMode_ID) : firstCell();
    if (field == eOutBase_No) return next();
    if (field == eStorePos_ID) {
        // Where the client type can be used, a visible card field goes before it, because a card
        // can already settle who the client is.
        if (usable(eClientType_ID)) return go(shown(eLeaguer_Card) ? static_cast<QWidget*>(eLeaguer_Card) : eClientType_ID);
        for (QWidget* w : QList<QWidget*>{eInvoice_No, eStorePos_ID2, eClient_ID2})
            if (shown(w)) return go(w);
        return PosMode == 'Y' ? firstCell() : next();
    }
    if (field == eClientType_ID) {
        if (shown(mClient_Name)) return go(mClient_Name, false);
        // True without a move: the key counts as handled and the cursor stays in the type field.
        return usable(eClient_ID2) ? go(eClient_ID2, false) : true;
    }
    if (field == eClient_ID2 || field == mClient_Name) {
        // With SellerFromStuff on, the salesperson did not come with the client and is asked for
        // next; otherwise the cursor goes to the total discount. The cast gives both branches of
        // the conditional one pointer type.
        QWidget* to = SysPara.SellerFromStuff.on() ? static_cast<QWidget*>(eCo_Seller) : eTotalOut_Agio;
        return shown(to) ? go(to, false) : next();
    }
    if (field == eCo_Seller) {
        if (shown(eInvoice_No)) return go(eInvoice_No);
        return shown(eAmtMode_ID) ? go(eAmtMode_ID) : next();
    }
    if (field == eLeaguer_Card) {
        for (QWidget* w : QList<QWidget*>{eCo_Seller, eInvoice_No, eAmtMode_ID})
            if (shown(w)) return go(w, false);
        return next();
    }
    if (field == eAmtMode_ID) return shown(eoBizType_ID) ? go(eoBizType_ID) : firstCell();
    if (field == eTrafficMode_ID) return usable(eTraffic_Fee) ? go(eTraffic_Fee) : true;
    if (field == eMediFlow_Code) return shown(eReceive_Man) ? go(eReceive_Man) : firstCell();
    if (field == eReceive_Man || field == eoBizType_ID || field == eTotalOut_Agio) return firstCell();
    if (field == eStorePos_ID2) return toInvoiceNo();
    if (field == eHandle_Man) return go(eRemark);
    if (field == eTraffic_Fee) {
        // The fee is carried into the grid before the cursor leaves the field, so the rows agree
        // with the header by the time the next field is reached.
        SyncFreightRow();
        return next();
    }
    if (field == eClient_Prize) {
        // The rebate row is brought up to date first, and the rebate amount is shown after it.
        SyncRebateRow();
        ShowRebateAmount();
        return next();
    }
    if (field == eChk_Man || field == eKeep_Man || field == eAcc_Man || field == eCheck_Man2 || field == eInVoice_Type) return next();
    // Fields not named above fall through to here, and what Enter does in them is left to the
    // caller.
    return false;
}

// Hidden fields are left out, so SaveInputHistories stores nothing for a handler the user could
// not see.
QList<TComboSMEdit*> TOutMemo_F::HandlerFields() const {
    QList<TComboSMEdit*> out;
    for (TComboSMEdit* e : {eHandle_Man, eChk_Man, eKeep_Man, eAcc_Man, eCheck_Man2, eInVoice_Type})
        if (shown(e)) out << e;
    return out;
}

void TOutMemo_F::SaveInputHistories() {
    for (TComboSMEdit* e : HandlerFields()) SaveInputHistory(e);
    // The receiver is kept apart from the handlers because its history belongs to the client,
    // under the same key that eReceive_ManBtnClick uses.
    if (shown(eReceive_Man)) SaveKeyedInputHistory(eReceive_Man, eClient_ID2->text().trimmed());
}

// The client's documents of the month, this one included, numbered after the month: the
// fourth of March 2024 is "2403004".
void TOutMemo_F::SetClientInvoiceNo() {
    if (!SysPara.OutInvoice.on() || !shown(eInvoice_No)) return;
    // The range runs from the first of the month up to, but not including, the first of the next:
    // for 4 March 2024, from 2024-03-01 to before 2024-04-01. A time of day on the last of the
    // month still falls inside.
    const QDate day = ePerOut_Date->date(), month(day.year(), day.month(), 1);
    // aOutMemo holds one record per goods row, so the bill numbers are counted distinct; a bill of
    // five rows counts once.
    const QString count = SqlValue(QStringLiteral("select count(distinct OutBase_No) from aOutMemo where ComUnit_ID=? and Client_ID2=? "
                                                         "and PerOut_Date>=? and PerOut_Date<?"),
                                          {DBVarObj->CurComUnitID, eClient_ID2->text().trimmed(), month, month.addMonths(1)});
    QString no = day.toString(QStringLiteral("yyMM"));
    // Three earlier bills give 3 + 1, padded to 004. Padding does not cut, so the thousandth bill
    // gets four digits. When the query returns nothing, the number is just the year and month.
    if (!count.isEmpty()) no += QString::number(count.toInt() + 1).rightJustified(3, QLatin1Char('0'));
    eInvoice_No->setText(no);
}
