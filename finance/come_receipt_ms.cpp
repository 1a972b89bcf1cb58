// The customer receipt as one SQL Server batch: the same steps as the Firebird save, in the
// saving transaction, with the keys taken under locks held to its end.  It answers with the
// receipt's number.
#include "finance/come_receipt.h"

#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_lang.h"

#include <QDate>

namespace {
// The batch carries no bound parameters: every text of the receipt, dates and document numbers
// included, is spliced in as a literal through this function. A new text column must go through it
// too.
QString q(const QString& s) { return QuotedStr(s); }
// Fixed notation with a decimal point whatever the locale, and no exponent. Never put it straight
// after a minus sign in the batch: a negative value would give two hyphens, which start a comment
// in T-SQL.
QString n(double x) { return QString::number(x, 'f', 6); }

// The date set for the session wins over the workstation's current date; the server's clock is not
// asked.
QString entryDate() {
    return MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
}

// One receivable row under the unit's next key; the values are the texts of the columns after
// ComUnit_ID and GetOrder_ID.
QString insertRow(const QString& unit, const QStringList& values) {
    // UPDLOCK with HOLDLOCK keeps another station from reading the same maximum before this
    // transaction ends. A highest key of 41 gives 42, and a unit without rows starts at 1. The 15
    // values go in unquoted, so a caller can pass a variable such as @Real, but must quote its
    // texts itself.
    return QStringLiteral(" select @List_No=isnull(max(GetOrder_ID),0)+1 from aShouldGet with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + q(unit) +
           QStringLiteral(" insert into aShouldGet(ComUnit_ID,GetOrder_ID,Get_ComName,GetCheQue_No,sGet_Date,sGet_Amt,GetRemark,"
                          "EarnType_ID,sReal_Amt,HandleMan,Input_Man,Input_Date,OutListNo,RidMark,Rid_Amt,ComeNo,Cs_Seller) values(") +
           q(unit) + QStringLiteral(",@List_No,") + values.join(',') + QStringLiteral(") ");
}

// After a change of a document's received amount: its payment state and its due amount on its
// first receivable row.
QString documentFollows(const QString& unit, const QString& no) {
    // A document may have several aOutMemo rows; its due and received amounts are read from the
    // one with RowNo=1, while the state is written to all of them.
    const QString doc = QStringLiteral(" where OutBase_No=") + q(no) + QStringLiteral(" and ComUnit_ID=") + q(unit);
    const QString rows = QStringLiteral(" from aShouldGet where EarnType_ID=1 and ComUnit_ID=") + q(unit) + QStringLiteral(" and OutListNo=") + q(no);
    // The state becomes 5 with nothing received, 1 when settled and 0 in between: due 100 gives 5
    // at 0, 0 at 60 and 1 at 100. Half a cent absorbs float rounding. A settled document changes
    // just the rows in state 0 or 5, so another state survives. The due amount is then cleared on
    // all its receivable rows and set on the lowest-numbered one, so that summing the rows counts
    // it once.
    return QStringLiteral(" select @Due=isnull(OShould_Amt,0),@Paid=isnull(OReal_Amt,0) from aOutMemo") + doc +
           QStringLiteral(" and RowNo=1 update aOutMemo set AmtMode_ID=case when abs(@Paid)<0.005 then 5 when abs(@Due-@Paid)<0.005 then 1 "
                          "else 0 end") +
           doc + QStringLiteral(" and (abs(@Paid)<0.005 or abs(@Due-@Paid)>=0.005 or AmtMode_ID=0 or AmtMode_ID=5)") +
           QStringLiteral(" update aShouldGet set sGet_Amt=0") + rows.mid(QStringLiteral(" from aShouldGet").size()) +
           QStringLiteral(" update aShouldGet set sGet_Amt=@Due") + rows.mid(QStringLiteral(" from aShouldGet").size()) +
           QStringLiteral(" and GetOrder_ID=(select min(GetOrder_ID)") + rows + QStringLiteral(") ");
}

// Moves @Left of the client's prepayments: consumed oldest first, or given back newest first.
QString movePrepayment(const QString& unit, const QString& client, bool consume) {
    // What a prepayment row can still give is its amount less the part used; what it can take back
    // is the part used.
    const QString room = consume ? QStringLiteral("sReal_Amt-isnull(Rid_Amt,0)") : QStringLiteral("isnull(Rid_Amt,0)");
    // Each pass handles one row. @Key is set to null first because a T-SQL select that finds no
    // row leaves a variable unchanged, and the loop would otherwise reuse the last key. Consuming
    // 150 from rows with 100 and 80 free takes 100, then 50. When the rows run out the loop breaks
    // with the shortage in @Left, which the consuming callers test.
    return QStringLiteral(" while (@Left>0.005) begin select @Key=null select top 1 @Key=GetOrder_ID,@Part=") + room +
           QStringLiteral(" from aShouldGet with(UPDLOCK) where ComUnit_ID=") + q(unit) +
           QStringLiteral(" and EarnType_ID=4 and Get_ComName=") + q(client) + QStringLiteral(" and ") + room +
           QStringLiteral(">0 order by GetOrder_ID") + (consume ? QString() : QStringLiteral(" desc")) +
           QStringLiteral(" if (@Key is null) break if (@Part>@Left) select @Part=@Left"
                          " update aShouldGet set Rid_Amt=isnull(Rid_Amt,0)") + (consume ? QStringLiteral("+") : QStringLiteral("-")) +
           QStringLiteral("@Part where ComUnit_ID=") + q(unit) + QStringLiteral(" and GetOrder_ID=@Key select @Left=@Left-@Part end ");
}

// Undoes the old receipt before the new one is written. The order matters: type, sums and document
// corrections are read through the old rows, so they come before the deletes.
QString takeBack(const ComeReceipt& r) {
    const QString unit = q(r.unit), old = QString::number(r.oldComeNo);
    const QString mine = QStringLiteral(" ComUnit_ID=") + unit + QStringLiteral(" and ComeNo=") + old;
    // @Offset is what the old receipt took from prepayments to pay documents; @Others is what has
    // been used of the prepayment it created itself. The first is given back here, the second is
    // consumed again at the end of the batch.
    QString t = QStringLiteral(" select @OldType=Come_Type from aComeAmt where") + mine +
                QStringLiteral(" select @Offset=isnull(sum(case when EarnType_ID=1 then isnull(Rid_Amt,0) else 0 end),0),"
                               "@Others=isnull(sum(case when EarnType_ID=4 then isnull(Rid_Amt,0) else 0 end),0) from aShouldGet where") +
                mine;
    // Each document the old receipt paid takes its amount back.
    t += QStringLiteral(" update o set OReal_Amt=isnull(o.OReal_Amt,0)-g.sReal_Amt from aOutMemo o join aShouldGet g on "
                        "g.OutListNo=o.OutBase_No and g.ComUnit_ID=o.ComUnit_ID where o.RowNo=1 and g.EarnType_ID=1 and g.OutListNo<>'-1' "
                        "and g.ComUnit_ID=") +
         unit + QStringLiteral(" and g.ComeNo=") + old;
    // Runs after the received amounts were lowered. The second join fetches the amounts from row
    // 1, so that every row of the document gets the same state.
    t += QStringLiteral(" update o set AmtMode_ID=case when abs(isnull(h.OReal_Amt,0))<0.005 then 5 when abs(isnull(h.OShould_Amt,0)-"
                        "isnull(h.OReal_Amt,0))<0.005 then 1 else 0 end from aOutMemo o join aOutMemo h on h.OutBase_No=o.OutBase_No and "
                        "h.ComUnit_ID=o.ComUnit_ID and h.RowNo=1 where o.ComUnit_ID=") +
         unit + QStringLiteral(" and o.OutBase_No in (select OutListNo from aShouldGet where") + mine + QStringLiteral(" and EarnType_ID=1)");
    t += QStringLiteral(" delete from aShouldGet where") + mine + QStringLiteral(" delete from aComeAmt where") + mine;
    // Just an offset receipt drew on prepayments. If no old header was found @OldType is null, the
    // comparison is not true and nothing is given back.
    t += QStringLiteral(" if (@OldType='B') begin select @Left=@Offset") + movePrepayment(r.unit, r.client, false) + QStringLiteral(" end ");
    return t;
}
}  // namespace

// Builds the text without touching the database. What is known here, such as the marked sum, goes
// in as numbers; what depends on the current state of the documents is worked out by the server in
// variables.
QString ComeReceiptSqlServerText(const ComeReceipt& r) {
    const QString unit = q(r.unit), client = q(r.client.trimmed()), op = q(CurOperator.OperatorName), entry = q(entryDate());
    // T-SQL variables start as null and null plus a number stays null, so the running sum
    // @Unplaced must start at 0.
    QString t = QStringLiteral(" declare @ComeNo int,@List_No int,@Key int,@Due float,@Paid float,@Owe float,@Real float,@Part float,"
                               "@Left float,@Unplaced float,@Offset float,@Others float,@OldType char(1) "
                               " select @Unplaced=0,@Others=0 ");
    if (r.oldComeNo > 0) t += takeBack(r);
    // Ends as the number of the last document row that has a date and an amount. It stays empty
    // when the receipt holds prepayment rows alone, and then nothing is deleted.
    QString last;
    for (const ComeRow& row : r.rows)
        if (!row.date.trimmed().isEmpty() && row.real != 0 && !row.isPrepayment()) last = row.outNo;
    // Must come before the rows are inserted: documentFollows puts the due amount on the lowest
    // key, which would otherwise be the old empty row.
    if (!last.isEmpty())
        t += QStringLiteral(" delete from aShouldGet where ComUnit_ID=") + unit + QStringLiteral(" and sReal_Amt=0 and OutListNo=") + q(last) +
             QStringLiteral(" and OutListNo<>'-1' ");
    // The old header is already gone here. A modified receipt that had the highest number
    // therefore gets the same one again, and any other gets the next new number.
    t += QStringLiteral(" select @ComeNo=isnull(max(ComeNo),0)+1 from aComeAmt with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") + unit +
         QStringLiteral(" insert into aComeAmt(ComUnit_ID,ComeNo,Client_ID,Come_Date,Come_Amt,CheQue_No,Invoice_No,Input_Man,Input_Date,"
                        "Remark,Come_Type) values(") +
         unit + QStringLiteral(",@ComeNo,") + client + ',' + q(r.date) + ',' + n(r.amount) + ',' + q(r.cheque) + ',' + q(r.invoice) + ',' +
         op + ',' + entry + ',' + q(r.remark) + ',' + q(QString(QLatin1Char(r.type))) + QStringLiteral(") ");
    // Sums the receipt's own prepayment rows. remainder() does not subtract them, so without this
    // sum their money would be written as prepayment twice.
    double kept = 0;
    for (const ComeRow& row : r.rows) {
        if (row.date.trimmed().isEmpty() || row.real == 0) continue;
        if (row.isPrepayment()) {
            if (r.type == 'B') continue;
            kept += row.real;
            // Type 4, document '-1' and nothing used yet: movePrepayment finds the row by its type
            // and its free amount, so later offsets can draw on it.
            t += insertRow(r.unit, {client, q(row.invoice.left(15)), q(row.date), QStringLiteral("0"), q(row.remark), QStringLiteral("4"),
                                    n(row.real), q(row.handleMan), op, entry, QStringLiteral("'-1'"), QStringLiteral("'N'"),
                                    QStringLiteral("0"), QStringLiteral("@ComeNo"), QStringLiteral("''")});
            continue;
        }
        // Never more than the document still owes now.
        const QString doc = QStringLiteral(" from aOutMemo with(UPDLOCK) where OutBase_No=") + q(row.outNo) + QStringLiteral(" and ComUnit_ID=") +
                            unit + QStringLiteral(" and RowNo=1");
        // @Owe is cleared first so that a document not found does not inherit the previous one's
        // value; with null the cap does not apply. If 100 was marked and 60 is still owed, @Real
        // becomes 60 and @Unplaced grows by 40. A document paid in full meanwhile gives @Real 0
        // and gets no row.
        t += QStringLiteral(" select @Owe=null select @Owe=isnull(OShould_Amt,0)-isnull(OReal_Amt,0)") + doc + QStringLiteral(" select @Real=") +
             n(row.real) + QStringLiteral(" if (@Real>0 and @Owe>=0 and @Real>@Owe) select @Real=@Owe select @Unplaced=@Unplaced+") + n(row.real) +
             QStringLiteral("-@Real if (@Real<>0) begin ");
        const bool offset = r.type == 'B';
        // An offset stores the paid amount in Rid_Amt as well; takeBack sums exactly these to know
        // what to give back when the receipt is modified.
        t += insertRow(r.unit, {client, q(row.invoice.left(15)), q(row.date), n(row.due), q(row.remark), QStringLiteral("1"),
                                QStringLiteral("@Real"), q(row.handleMan), op, entry, q(row.outNo), offset ? QStringLiteral("'Y'") : QStringLiteral("''"),
                                offset ? QStringLiteral("@Real") : QStringLiteral("0"), QStringLiteral("@ComeNo"), q(row.seller)});
        // The received amount is raised first because documentFollows reads it back, and the new
        // row must already exist to be able to carry the due amount.
        t += QStringLiteral(" update aOutMemo set OReal_Amt=isnull(OReal_Amt,0)+@Real where OutBase_No=") + q(row.outNo) +
             QStringLiteral(" and ComUnit_ID=") + unit + QStringLiteral(" and RowNo=1") + documentFollows(r.unit, row.outNo) + QStringLiteral(" end ");
    }
    // raiserror alone lets the batch run on, so the return is needed to stop it before the
    // receipt's number is selected.
    const QString shortMoney = QStringLiteral(" begin raiserror('剩余金额不足，请重新标记！',16,1) return end ");
    if (r.type == 'B') {
        // Just what the documents really took is consumed: 500 marked with 40 unplaced consumes
        // 460. Anything left after the loop means the client's prepayments are too small.
        t += QStringLiteral(" select @Left=") + n(r.marked()) + QStringLiteral("-@Unplaced") + movePrepayment(r.unit, r.client, true) +
             QStringLiteral(" if (@Left>0.005)") + shortMoney;
    } else {
        // With 1000 received, 700 marked, 200 in prepayment rows and 40 unplaced, @Left is 300 -
        // 200 + 40 = 140 and becomes a new prepayment. Less than minus half a cent means more was
        // marked than received; within half a cent no row is written.
        t += QStringLiteral(" select @Left=") + n(r.remainder() - kept) + QStringLiteral("+@Unplaced if (@Left<-0.005)") + shortMoney +
             QStringLiteral(" if (@Left>0.005) begin ") +
             insertRow(r.unit, {client, QStringLiteral("''"), q(r.date), QStringLiteral("0"), QStringLiteral("''"), QStringLiteral("4"),
                                QStringLiteral("@Left"), op, op, entry, QStringLiteral("'-1'"), QStringLiteral("'N'"), QStringLiteral("0"),
                                QStringLiteral("@ComeNo"), QStringLiteral("''")}) +
             QStringLiteral(" end ");
    }
    // What other receipts had consumed of the old receipt's own prepayment stays consumed.
    if (r.oldComeNo > 0)
        t += QStringLiteral(" select @Left=@Others") + movePrepayment(r.unit, r.client, true) + QStringLiteral(" if (@Left>0.005)") +
             QStringLiteral(" begin raiserror('此来款的预收款已被抵消，修改后不足抵消，不能保存！',16,1) return end ");
    // The caller reads this one value as the receipt's number; the refusals return before it.
    return t + QStringLiteral(" select @ComeNo ");
}
