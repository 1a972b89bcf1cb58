// A customer receipt or a supplier payment as one SQL Server batch: the same steps as the
// Firebird save, in the saving transaction, with the keys taken under locks held to its end.
// It answers with the new number.
#include "finance/allotment.h"

#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_lang.h"

#include <QDate>

namespace {
// Yields a finished SQL literal, quotes included, so its result is joined into the text as it
// stands and never quoted again.
QString q(const QString& s) { return QuotedStr(s); }
QString n(double x) { return QString::number(x, 'f', 6); }

// The entry date set in MVars goes before the workstation's own date, which is used when that text
// is empty.
QString entryDate() {
    return MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
}

// The batch of one receipt or payment: the side's names and the quoted values of its unit and party.
class Batch {
public:
    // The unit and the trimmed party are quoted once here; every later use joins unit_ and party_
    // in directly.
    explicit Batch(const Allotment& r) : r_(r), s_(*r.side), unit_(q(r.unit)), party_(q(r.party.trimmed())) {}
    QString text() const;

private:
    QString c(const char* name) const { return QLatin1String(name); }
    // One row under the unit's next key; the values are the texts of the columns after
    // ComUnit_ID and the key, the salesperson last where the side keeps one.
    QString insertRow(QStringList values, const QString& seller) const;
    QString documentFollows(const QString& no) const;
    // Works on the batch variable @Left, which the text before it has to set; whatever could not
    // be moved is still in @Left afterwards.
    QString movePrepayment(bool consume) const;
    QString takeBack() const;

    // A reference, not a copy: the Allotment has to outlive the Batch.
    const Allotment& r_;
    const MoneySide& s_;
    QString unit_, party_;
};

// The values must come in the order of the columns listed here, fourteen of them, with the seller
// added as the fifteenth where the side has one. Each call works out @List_No afresh, so several
// rows in one batch get consecutive keys; the first row of a unit gets 1. UPDLOCK with HOLDLOCK
// holds the range to the end of the transaction, so another station can't read the same maximum
// and take the same key.
QString Batch::insertRow(QStringList values, const QString& seller) const {
    QStringList columns{c(s_.rowParty), c(s_.rowCheque), c(s_.rowDate), c(s_.rowDue), c(s_.rowRemark), c(s_.rowType), c(s_.rowReal),
                        QStringLiteral("HandleMan"), QStringLiteral("Input_Man"), QStringLiteral("Input_Date"), c(s_.rowDocument),
                        c(s_.rowRidMark), c(s_.rowRid), c(s_.number)};
    if (s_.HasSeller()) {
        columns << c(s_.rowSeller);
        values << seller;
    }
    // Only column and table names go through arg(); quoted values are joined on afterwards, so a
    // remark containing "%1" is not taken for a placeholder.
    return QStringLiteral(" select @List_No=isnull(max(%1),0)+1 from %2 with(UPDLOCK,HOLDLOCK) where ComUnit_ID=").arg(c(s_.rowKey), c(s_.rows)) +
           unit_ + QStringLiteral(" insert into %1(ComUnit_ID,%2,%3) values(").arg(c(s_.rows), c(s_.rowKey), columns.join(',')) + unit_ +
           QStringLiteral(",@List_No,") + values.join(',') + QStringLiteral(") ");
}

// After a change of a document's paid amount: its payment state and its due amount on its
// first row of the side's table.
QString Batch::documentFollows(const QString& no) const {
    const QString doc = QStringLiteral(" where %1=").arg(c(s_.docNo)) + q(no) + QStringLiteral(" and ComUnit_ID=") + unit_;
    // Selects the rows that pay this document, type 1, whichever receipt or payment they belong
    // to.
    const QString where = QStringLiteral(" where %1=1 and ComUnit_ID=").arg(c(s_.rowType)) + unit_ + QStringLiteral(" and %1=").arg(c(s_.rowDocument)) + q(no);
    // With 100 due, nothing paid gives state 5, 40 paid gives 0, and 100 or more paid gives 1. A
    // fully paid document changes state only from 0 or 5, so another state already stored on it
    // stays. The due amount is then cleared on all its paying rows and put back on the one with
    // the lowest key: a document of 100 paid by 60 and 40 shows 100 and 0, and a sum over the rows
    // counts it once.
    return QStringLiteral(" select @Due=isnull(%1,0),@Paid=isnull(%2,0) from %3").arg(c(s_.docDue), c(s_.docPaid), c(s_.documents)) + doc +
           QStringLiteral(" and %1 update %2 set AmtMode_ID=case when abs(@Paid)<0.005 then 5 when abs(@Due-@Paid)<0.005 or (@Due>0 and "
                          "@Paid>@Due) then 1 else 0 end").arg(c(s_.docFirstRow), c(s_.documents)) +
           doc + QStringLiteral(" and (abs(@Paid)<0.005 or (abs(@Due-@Paid)>=0.005 and not (@Due>0 and @Paid>@Due)) or AmtMode_ID=0 or AmtMode_ID=5)") +
           QStringLiteral(" update %1 set %2=0").arg(c(s_.rows), c(s_.rowDue)) + where +
           QStringLiteral(" update %1 set %2=@Due").arg(c(s_.rows), c(s_.rowDue)) + where +
           QStringLiteral(" and %1=(select min(%1) from %2").arg(c(s_.rowKey), c(s_.rows)) + where + QStringLiteral(") ");
}

// Moves @Left of the party's prepayments: consumed oldest first, or given back newest first.
QString Batch::movePrepayment(bool consume) const {
    const QString rid = QStringLiteral("isnull(%1,0)").arg(c(s_.rowRid));
    // What a prepayment row can still give is its amount less what is consumed; what it can take
    // back is just the consumed part.
    const QString room = consume ? c(s_.rowReal) + '-' + rid : rid;
    // With @Left at 150 and prepayments of 100 and 80, the first pass takes 100 and the second 50,
    // leaving 30 on the second row. @Key is set to null before each look-up because a select that
    // finds no row leaves the variable as it was, and the loop would then go on with the previous
    // row instead of breaking. The 0.005 limit stops it on rounding remnants.
    return QStringLiteral(" while (@Left>0.005) begin select @Key=null select top 1 @Key=%1,@Part=").arg(c(s_.rowKey)) + room +
           QStringLiteral(" from %1 with(UPDLOCK) where ComUnit_ID=").arg(c(s_.rows)) + unit_ +
           QStringLiteral(" and %1=%2 and %3=").arg(c(s_.rowType)).arg(s_.prepaymentType).arg(c(s_.rowParty)) + party_ + QStringLiteral(" and ") +
           room + QStringLiteral(">0 order by ") + c(s_.rowKey) + (consume ? QString() : QStringLiteral(" desc")) +
           QStringLiteral(" if (@Key is null) break if (@Part>@Left) select @Part=@Left update %1 set %2=%3").arg(c(s_.rows), c(s_.rowRid), rid) +
           (consume ? QStringLiteral("+") : QStringLiteral("-")) + QStringLiteral("@Part where ComUnit_ID=") + unit_ +
           QStringLiteral(" and %1=@Key select @Left=@Left-@Part end ").arg(c(s_.rowKey));
}

// Undoes the old receipt or payment, and the order matters: its sums and the documents it paid are
// read from its rows, so these are deleted last. @OldType, @Offset and @Others outlive the delete
// for the steps that follow.
QString Batch::takeBack() const {
    const QString old = QString::number(r_.oldNo);
    const QString mine = QStringLiteral(" ComUnit_ID=") + unit_ + QStringLiteral(" and %1=").arg(c(s_.number)) + old;
    const QString rid = QStringLiteral("isnull(%1,0)").arg(c(s_.rowRid));
    // On its type 1 rows the consumed column holds what an offset used, summed into @Offset; on
    // its prepayment rows it holds what others have consumed of it, summed into @Others.
    QString t = QStringLiteral(" select @OldType=%1 from %2 where").arg(c(s_.type), c(s_.header)) + mine +
                QStringLiteral(" select @Offset=isnull(sum(case when %1=1 then %2 else 0 end),0),@Others=isnull(sum(case when %1=%3 then %2 "
                               "else 0 end),0) from %4 where").arg(c(s_.rowType), rid).arg(s_.prepaymentType).arg(c(s_.rows)) +
                mine;
    // Each document the old one paid takes its amount back.
    t += QStringLiteral(" update o set %1=isnull(o.%1,0)-g.%2 from %3 o join %4 g on g.%5=o.%6 and g.ComUnit_ID=o.ComUnit_ID where o.%7 and "
                        "g.%8=1 and g.%5<>'-1' and g.ComUnit_ID=")
             .arg(c(s_.docPaid), c(s_.rowReal), c(s_.documents), c(s_.rows), c(s_.rowDocument), c(s_.docNo), c(s_.docFirstRow), c(s_.rowType)) +
         unit_ + QStringLiteral(" and g.%1=").arg(c(s_.number)) + old;
    // The state is worked out from the first row's amounts, already reduced, and set on all rows
    // of each document. The list of documents comes from the old rows, which must still exist
    // here.
    t += QStringLiteral(" update o set AmtMode_ID=case when abs(isnull(h.%1,0))<0.005 then 5 when abs(isnull(h.%2,0)-isnull(h.%1,0))<0.005 then 1 "
                        "else 0 end from %3 o join %3 h on h.%4=o.%4 and h.ComUnit_ID=o.ComUnit_ID and h.%5 where o.ComUnit_ID=")
             .arg(c(s_.docPaid), c(s_.docDue), c(s_.documents), c(s_.docNo), c(s_.docFirstRow)) +
         unit_ + QStringLiteral(" and o.%1 in (select %2 from %3 where").arg(c(s_.docNo), c(s_.rowDocument), c(s_.rows)) + mine +
         QStringLiteral(" and %1=1)").arg(c(s_.rowType));
    t += QStringLiteral(" delete from %1 where").arg(c(s_.rows)) + mine + QStringLiteral(" delete from %1 where").arg(c(s_.header)) + mine;
    // An old offset had consumed prepayments of the party; that amount goes back, newest first,
    // the reverse of how it was taken.
    t += QStringLiteral(" if (@OldType='B') begin select @Left=@Offset") + movePrepayment(false) + QStringLiteral(" end ");
    return t;
}

QString Batch::text() const {
    const QString op = q(CurOperator.OperatorName), entry = q(entryDate()), number = QLatin1Char('@') + c(s_.number);
    const QString prepay = QString::number(s_.prepaymentType);
    // T-SQL variables start as null and a sum with null stays null, so the running totals are set
    // to 0 first.
    QString t = QStringLiteral(" declare %1 int,@List_No int,@Key int,@Due float,@Paid float,@Owe float,@Real float,@Part float,"
                               "@Left float,@Unplaced float,@Offset float,@Others float,@OldType char(1) "
                               " select @Unplaced=0,@Others=0 ").arg(number);
    // Goes before everything else so the documents owe their old amounts again when @Owe is read.
    // It also frees the number: if the old one was the unit's highest, the new header gets that
    // same number, otherwise the next after the highest.
    if (r_.oldNo > 0) t += takeBack();
    // Uses the same tests as the row loop below, so it stays empty, and no delete is added, when
    // nothing is set against a document.
    QString last;
    for (const AllotRow& row : r_.rows)
        if (!row.date.trimmed().isEmpty() && row.real != 0 && !row.isPrepayment()) last = row.document;
    if (!last.isEmpty())
        t += QStringLiteral(" delete from %1 where ComUnit_ID=").arg(c(s_.rows)) + unit_ + QStringLiteral(" and %1=0 and %2=").arg(c(s_.rowReal), c(s_.rowDocument)) +
             q(last) + QStringLiteral(" and %1<>'-1' ").arg(c(s_.rowDocument));
    t += QStringLiteral(" select %1=isnull(max(%2),0)+1 from %3 with(UPDLOCK,HOLDLOCK) where ComUnit_ID=").arg(number, c(s_.number), c(s_.header)) + unit_ +
         QStringLiteral(" insert into %1(ComUnit_ID,%2,%3,%4,%5,CheQue_No,Invoice_No,Input_Man,Input_Date,Remark,%6) values(")
             .arg(c(s_.header), c(s_.number), c(s_.party), c(s_.date), c(s_.amount), c(s_.type)) +
         unit_ + ',' + number + ',' + party_ + ',' + q(r_.date) + ',' + n(r_.headerAmount()) + ',' + q(r_.cheque) + ',' + q(r_.invoice) + ',' + op + ',' +
         entry + ',' + q(r_.remark) + ',' + q(QString(QLatin1Char(r_.type))) + QStringLiteral(") ");
    // Sums the prepayment rows written again from the grid, so that the remainder below doesn't
    // create them a second time.
    double kept = 0;
    for (const AllotRow& row : r_.rows) {
        if (row.date.trimmed().isEmpty() || row.real == 0) continue;
        if (row.isPrepayment()) {
            // An offset consumes existing prepayments and writes none of its own.
            if (r_.type == 'B') continue;
            kept += row.real;
            // Starts with nothing consumed; on a modify the last step of the batch consumes again
            // what others had used.
            t += insertRow({party_, q(row.invoice.left(15)), q(row.date), QStringLiteral("0"), q(row.remark), prepay, n(row.real),
                            q(row.handleMan), op, entry, QStringLiteral("'-1'"), QStringLiteral("'N'"), QStringLiteral("0"), number},
                           QStringLiteral("''"));
            continue;
        }
        // Never more than the document still owes now.
        const QString doc = QStringLiteral(" from %1 with(UPDLOCK) where %2=").arg(c(s_.documents), c(s_.docNo)) + q(row.document) +
                            QStringLiteral(" and ComUnit_ID=") + unit_ + QStringLiteral(" and ") + c(s_.docFirstRow);
        // A row of 100 against a document that now owes 60 gives @Real 60 and adds 40 to
        // @Unplaced. @Owe is emptied first so a document that isn't found doesn't inherit the
        // previous row's figure; with null the comparison fails and the amount stays uncapped, as
        // it does for negative amounts.
        t += QStringLiteral(" select @Owe=null select @Owe=isnull(%1,0)-isnull(%2,0)").arg(c(s_.docDue), c(s_.docPaid)) + doc +
             QStringLiteral(" select @Real=") + n(row.real) +
             QStringLiteral(" if (@Real>0 and @Owe>=0 and @Real>@Owe) select @Real=@Owe select @Unplaced=@Unplaced+") + n(row.real) +
             QStringLiteral("-@Real if (@Real<>0) begin ");
        // An offset's rows carry 'Y' and their own amount as consumed, the figure takeBack() later
        // sums into @Offset.
        const bool offset = r_.type == 'B';
        t += insertRow({party_, q(row.invoice.left(15)), q(row.date), n(row.due), q(row.remark), QStringLiteral("1"), QStringLiteral("@Real"),
                        q(row.handleMan), op, entry, q(row.document), offset ? QStringLiteral("'Y'") : QStringLiteral("''"),
                        offset ? QStringLiteral("@Real") : QStringLiteral("0"), number},
                       q(row.seller));
        // The paid amount grows before documentFollows() reads it, and both stand inside the block
        // that is skipped when @Real is 0.
        t += QStringLiteral(" update %1 set %2=isnull(%2,0)+@Real where %3=").arg(c(s_.documents), c(s_.docPaid), c(s_.docNo)) + q(row.document) +
             QStringLiteral(" and ComUnit_ID=") + unit_ + QStringLiteral(" and ") + c(s_.docFirstRow) + documentFollows(row.document) +
             QStringLiteral(" end ");
    }
    // raiserror alone lets the batch run on, so the return is what keeps the later steps and the
    // number from following.
    const QString shortMoney = QStringLiteral(" begin raiserror('剩余金额不足，请重新标记！',16,1) return end ");
    if (r_.type == 'B') {
        // The prepayments have to cover just what was really placed: with 500 marked and 40
        // unplaced, 460 is needed, and if the party has 400 left the remaining 60 refuses the
        // save.
        t += QStringLiteral(" select @Left=") + n(r_.marked()) + QStringLiteral("-@Unplaced") + movePrepayment(true) + QStringLiteral(" if (@Left>0.005)") +
             shortMoney;
    } else {
        // With a remainder of 300, 200 of it in kept rows and 40 unplaced, @Left is 140 and
        // becomes a new prepayment row. Between -0.005 and 0.005 nothing is written, and below
        // that the save is refused.
        t += QStringLiteral(" select @Left=") + n(r_.remainder() - kept) + QStringLiteral("+@Unplaced if (@Left<-0.005)") + shortMoney +
             QStringLiteral(" if (@Left>0.005) begin ") +
             insertRow({party_, QStringLiteral("''"), q(r_.date), QStringLiteral("0"), QStringLiteral("''"), prepay, QStringLiteral("@Left"), op, op,
                        entry, QStringLiteral("'-1'"), QStringLiteral("'N'"), QStringLiteral("0"), number},
                       QStringLiteral("''")) +
             QStringLiteral(" end ");
    }
    // What others had consumed of the old one's own prepayment stays consumed.
    if (r_.oldNo > 0)
        t += QStringLiteral(" select @Left=@Others") + movePrepayment(true) + QStringLiteral(" if (@Left>0.005) begin raiserror('") +
             QStringLiteral("此%1的%2已被抵消，修改后不足抵消，不能保存！").arg(QString::fromUtf8(s_.money), QString::fromUtf8(s_.prepayment)) +
             QStringLiteral("',16,1) return end ");
    // The number is the batch's answer, selected after the shortage checks have let it through.
    return t + QStringLiteral(" select ") + number + ' ';
}
}  // namespace

QString AllotmentSqlServerText(const Allotment& r) { return Batch(r).text(); }
