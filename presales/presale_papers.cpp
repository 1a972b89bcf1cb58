// The saves of the quotation, the contract and the reservation, each in one transaction, and
// their SQL Server batches.
#include "presales/presale_papers.h"

#include "common/document_values.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/numbering.h"
#include "purchase/typed_records.h"

#include <QSqlQuery>
#include <utility>

namespace {
using namespace document_values;
using Pairs = QList<std::pair<QString, QVariant>>;

// The save and delete code below is shared by the three kinds and takes its column names from
// these records, whose values follow the field order of PresaleTable. On Firebird a new row goes
// through the kind's row procedure and a saved row through an update built from rowColumns, inside
// RunSave. On SQL Server the same rowColumns feed both the insert and the update text, which the
// caller receives as one batch. The quotation has an empty delivered column, so code that uses
// that column must leave it out.
const PresaleTable kPrice{"aOutPrice", "Price_No", "Price_Date", "Price_Num", "Price_Name", "Price_State", "", "Price", "报价单"};
const PresaleTable kPact{"aPact", "Pact_No", "Pact_Date", "Pact_Num", "Duty_Name", "Pact_State", "Deliver_Num", "Pact", "合同"};
const PresaleTable kHold{"aHold", "Hold_No", "Hold_Date", "Hold_Num", "Duty_Name", "Hold_State", "OutH_Num", "Hold", "预留单"};

// Blank text becomes a null of the given type rather than an empty string, so an optional integer
// key such as the business type is stored as NULL. Other text is trimmed.
QVariant orNull(const QString& text, QMetaType type) {
    return text.trimmed().isEmpty() ? QVariant(type) : QVariant(text.trimmed());
}
QVariant bizType(const TPresaleHead& h) { return orNull(h.bizType, QMetaType(QMetaType::Int)); }
// An empty delivery date is stored as the dialect's empty date.
QVariant deliverDate(const TPresaleLine& l) { return l.deliverDate.isValid() ? l.deliverDate : QDate(1900, 1, 1); }
// A term missing from the map still gives a usable value: a null integer for TrafficMode_ID, 0 for
// Traffic_Fee and an empty string for the rest.
QVariant term(const TPresaleHead& h, const QString& column) {
    const QVariant v = h.terms.value(column);
    if (column == QLatin1String("TrafficMode_ID")) return orNull(v.toString(), QMetaType(QMetaType::Int));
    if (column == QLatin1String("Traffic_Fee")) return v.toDouble();
    return v.toString();
}

// The columns a modify save rewrites on a saved row, with their values.
Pairs rowColumns(const TPresaleHead& h, const TPresaleLine& l) {
    // The document number, RowNo, Sum_Amt and the entering operator and date are not in this list,
    // so a modify save leaves them as they were on a saved row. rowInsertMs adds them itself for a
    // new row. A column added here therefore reaches the Firebird update and both SQL Server
    // statements, but not the Firebird row procedures, which take procedureArguments.
    const PresaleTable& t = TableOf(h.kind);
    Pairs p{{t.date, h.date},
            {QStringLiteral("oBizType_ID"), bizType(h)},
            {QStringLiteral("ClientType_ID"), h.clientType},
            {QStringLiteral("Client_ID2"), h.client},
            {QStringLiteral("Material_ID"), l.goods},
            {t.quantity, l.num},
            {QStringLiteral("Retail_Price"), l.retailPrice},
            {QStringLiteral("Out_Agio"), l.agio},
            {QStringLiteral("UnitPrice"), l.unitPrice},
            {QStringLiteral("Row_Remark"), l.remark},
            {t.duty, h.duty},
            {QStringLiteral("Remark"), h.remark}};
    if (h.kind == PresaleKind::Pact) {
        p << std::pair{QStringLiteral("Deliver_Date"), deliverDate(l)};
        for (const QString& c : kContractTerms) p << std::pair{c, term(h, c)};
    }
    if (h.kind == PresaleKind::Hold)
        p << std::pair{QStringLiteral("Hold_Days"), QVariant(h.holdDays)} << std::pair{QStringLiteral("StorePos_ID"), orNull(h.storeID, QMetaType(QMetaType::Int))};
    return p;
}

// The arguments of the kind's row procedure, in its order.
QVariantList procedureArguments(const TPresaleHead& h, const TPresaleLine& l, const QString& no, double total) {
    // The procedures take their arguments by position, so the order here must match their
    // parameters. Appending a list to v adds its elements one by one: client gives three arguments
    // and prices gives six, the last being the total.
    const QVariantList client{bizType(h), h.clientType, h.client};
    const QVariantList prices{l.retailPrice, l.agio, l.unitPrice, l.remark, h.duty, total};
    QVariantList v{QStringLiteral("A"), h.unit, 0, no};
    switch (h.kind) {
    case PresaleKind::Price:
        v << h.date << client << 0 << l.goods << l.num << prices << h.inputMan << day(h.entryDate) << 0 << h.remark
          << QStringLiteral("I");
        break;
    case PresaleKind::Pact:
        v << term(h, "Pact_Name") << h.date << term(h, "Pact_Addr") << term(h, "SupplierCom_ID") << client
          << deliverDate(l) << 0 << l.goods << l.num << 0 << prices;
        // The first three contract terms were already passed at their own places above. The other
        // fourteen follow in the order of kContractTerms, so reordering that list would move
        // values into the wrong parameters.
        for (const QString& c : kContractTerms.mid(3)) v << term(h, c);
        v << QDate(1900, 1, 1) << h.inputMan << day(h.entryDate) << h.remark << QStringLiteral("N");
        break;
    case PresaleKind::Hold:
        v << h.date << client << 0 << l.goods << l.num << prices << h.inputMan << day(h.entryDate) << h.remark
          << QStringLiteral("N") << h.holdDays << 0 << orNull(h.storeID, QMetaType(QMetaType::Int));
        break;
    }
    return v;
}

QString procedureOf(PresaleKind kind) {
    return kind == PresaleKind::Price ? QStringLiteral("P_aOutPrice") : kind == PresaleKind::Pact ? QStringLiteral("P_aPact") : QStringLiteral("P_aHold");
}

// Saves one row through the kind's procedure and gives the document number it returns, which
// InsertPresale passes on to the next row.
QString insertRow(SqlTransaction& tx, const TPresaleHead& h, const TPresaleLine& typed, const QString& no, double total) {
    TPresaleLine l = typed;
    // Goods typed by name get their code inside this transaction, so goods created for the row are
    // rolled back together with a failed document. The work is done on a copy because the caller's
    // line must stay as typed for a second run of the save.
    if (l.isTyped) l.goods = GoodsOfTypedRow(tx, l.typed);
    const QVariantList v = procedureArguments(h, l, no, total);
    QStringList marks;
    for (qsizetype i = 0; i < v.size(); ++i) marks << QStringLiteral("?");
    const QString procedure = procedureOf(h.kind);
    const QString saved = tx.Value(QStringLiteral("select RltNo from ") + procedure + '(' + marks.join(',') + ')', v).toString().trimmed();
    // A procedure that gives back no number counts as a failure; the throw makes the whole
    // transaction roll back instead of leaving a document with some of its rows.
    if (saved.isEmpty()) throw SqlError(procedure, QStringLiteral("执行失败！返回单据号为空"));
    return saved;
}

// A reservation takes no more than the warehouse's stock less the other open reservations,
// checked where it is saved: the goods are locked first, so a second station reserving the same
// goods waits and then runs again over what this one reserved.
void checkHolds(SqlTransaction& tx, const TPresaleHead& h, const QList<TPresaleLine>& lines) {
    if (h.kind != PresaleKind::Hold) return;
    const QString stockSql = QStringLiteral("(select sum(In_Num-Out_Num) from aAuditor where Material_ID=? and ComUnit_ID=? and StorePos_ID=?") +
                             (h.auditedStock ? QStringLiteral(" and Audit_State='V')") : QStringLiteral(")"));
    // Only states N and G count as open reservations, each for the quantity not yet delivered: 10
    // reserved with 4 delivered still holds 6. Without checkHolds the constant 0 stands in the
    // same place, so the result has two columns either way.
    const QString heldSql = h.checkHolds ? QStringLiteral("(select sum(Hold_Num-OutH_Num) from aHold where Material_ID=? and ComUnit_ID=? "
                                                          "and StorePos_ID=? and Hold_No<>? and Hold_State in ('N','G'))")
                                         : QStringLiteral("0");
    // rdb$database has exactly one row, so both sums come back in a single record.
    const QString sumsSql = QStringLiteral("select ") + stockSql + ',' + heldSql + QStringLiteral(" from rdb$database");
    for (const TPresaleLine& l : lines) {
        // Rows without a goods code and goods whose code starts with FW, in either case, are
        // neither locked nor checked.
        if (l.goods.isEmpty() || l.goods.startsWith(QStringLiteral("FW"), Qt::CaseInsensitive)) continue;
        // The lock reads the name the refusal shows.
        QSqlQuery named = tx.Exec(QStringLiteral("select Material_Name,Material_Pattern from aMaterial where Material_ID=? with lock"), {l.goods});
        const QString what = named.next() ? named.value(0).toString().trimmed() + ' ' + named.value(1).toString().trimmed() : l.goods;
        const QVariantList store{l.goods, h.unit, h.storeID.toInt()};
        QVariantList values = store;
        // The second sum needs the three store values again and then this document's number, which
        // leaves its own saved rows out of the held quantity when it is modified. A null number is
        // replaced by an empty string, because a comparison with NULL is true for no row and the
        // other reservations would then count as zero.
        if (h.checkHolds) values << store << QVariantList{QString(h.no.isNull() ? QStringLiteral("") : h.no)};
        QSqlQuery sums = tx.Exec(sumsSql, values);
        sums.next();
        // A sum over no rows is NULL and reads here as 0, so goods without stock records are
        // refused as short.
        const double stock = sums.value(0).toDouble(), held = sums.value(1).toDouble();
        // The plain shortage is reported first. With 10 in stock and 4 held, a row of 12 stops
        // here, while a row of 7 passes and is refused by HoldRefusal, which names 6 as the most
        // that can be reserved.
        if (l.num > stock) throw PresaleRefused(what + QStringLiteral(" 库存不足，请修改预留数量！"));
        if (const QString refusal = HoldRefusal(what, stock, held, l.num); !refusal.isEmpty()) throw PresaleRefused(refusal);
    }
}

void writeTotal(SqlTransaction& tx, const TPresaleHead& h) {
    const PresaleTable& t = TableOf(h.kind);
    if (h.kind == PresaleKind::Price) {
        tx.Exec(QStringLiteral("update aOutPrice set Sum_Amt=? where ComUnit_ID=? and Price_No=? and RowNo=1"), {h.amount, h.unit, h.no});
        return;
    }
    tx.Exec(QStringLiteral("execute procedure P_A") + t.table.mid(1) + QStringLiteral("_STATE('E',?,?,?)"), {h.unit, h.no, h.amount});
}
}  // namespace

const PresaleTable& TableOf(PresaleKind kind) {
    return kind == PresaleKind::Price ? kPrice : kind == PresaleKind::Pact ? kPact : kHold;
}

QString PresaleUsedMessage(PresaleKind kind) {
    return QStringLiteral("此") + TableOf(kind).word + QStringLiteral("已被出库表使用，不能删除！");
}

// Equal quantities pass: with 10 in stock and 4 held, 6 is accepted and 7 is refused with 6 as the
// limit. When nothing is left, or more is held than is in stock, the message gives no quantity.
QString HoldRefusal(const QString& what, double stock, double held, double qty) {
    const double available = stock - held;
    if (qty <= available) return QString();
    if (available > 0)
        return QStringLiteral("已被预留[") + FormatQty(held) + QStringLiteral("]，") + what + QStringLiteral(" 最多只能预留[") +
               FormatQty(available) + ']';
    return what + QStringLiteral(" 库中剩余已被全部预留！");
}

QString InsertPresale(SqlTransaction& tx, const TPresaleHead& head, const QList<TPresaleLine>& lines) {
    checkHolds(tx, head, lines);
    QString no = head.no;
    // Only a contract with a client prefix draws its number before the rows. In the other cases an
    // empty number goes to the procedure with the first row, and the number it returns ties the
    // following rows to the same document.
    if (no.isEmpty() && !head.pactPrefix.isEmpty())
        no = DBVarObj->TakeNumber(tx, QStringLiteral("P_GetMaxNo_PactClient"), {head.unit, head.date, head.client});
    bool first = true;
    for (const TPresaleLine& l : lines) {
        // The amount goes with the first row only and the others get 0, so adding up Sum_Amt over
        // the document's rows gives the total once.
        no = insertRow(tx, head, l, no, first ? head.amount : 0);
        first = false;
    }
    return no;
}

QString SaveNewPresale(QSqlDatabase db, const TPresaleHead& head, const QList<TPresaleLine>& lines) {
    QString no;
    // A run again after another station's change numbers the document afresh.
    RunSave(db, [&](SqlTransaction& tx) { no = InsertPresale(tx, head, lines); });
    return no;
}

void SaveModifiedPresale(QSqlDatabase db, const TPresaleHead& head, const QList<TPresaleLine>& lines) {
    const PresaleTable& t = TableOf(head.kind);
    RunSave(db, [&](SqlTransaction& tx) {
        // The stock check comes before the first write and shares its transaction, so the goods
        // stay locked until the rows are saved.
        checkHolds(tx, head, lines);
        for (const TPresaleLine& l : lines) {
            if (l.listNo.isEmpty()) {
                insertRow(tx, head, l, head.no, 0);
                continue;
            }
            QStringList sets;
            QVariantList values;
            // Columns and values are collected in one pass so that each question mark meets its
            // value; the row key and the unit are appended last, for the where clause.
            for (const auto& [column, value] : rowColumns(head, l)) {
                sets << column + QStringLiteral("=?");
                values << value;
            }
            values << l.listNo.toInt() << head.unit;
            tx.Exec(QStringLiteral("update ") + t.table + QStringLiteral(" set ") + sets.join(',') +
                        QStringLiteral(" where List_No=? and ComUnit_ID=?"),
                    values);
        }
        writeTotal(tx, head);
    });
}

void DeletePresale(QSqlDatabase db, PresaleKind kind, const QString& unit, const QString& no) {
    const PresaleTable& t = TableOf(kind);
    RunSave(db, [&](SqlTransaction& tx) {
        // Checked where it is deleted: a sale may have taken the document since the question.
        if (tx.Value(QStringLiteral("select count(*) from aOutMemo where ") + t.number + QStringLiteral("=? and ComUnit_ID=?"), {no, unit}).toInt() > 0)
            throw PresaleRefused(PresaleUsedMessage(kind));
        tx.Exec(QStringLiteral("delete from ") + t.table + QStringLiteral(" where ") + t.number + QStringLiteral("=? and ComUnit_ID=?"), {no, unit});
    });
}

// --- SQL Server batches

namespace {
// Renders a value as SQL Server text. Everything but NULL is quoted, numbers included, and the
// server converts it to the column's type. The empty date 1900-01-01 is written as an empty
// string, which SQL Server reads back as that same date.
QString msValue(const QVariant& v) {
    if (v.isNull()) return QStringLiteral("NULL");
    if (v.typeId() == QMetaType::QDate) {
        const QDate d = v.toDate();
        return q(d == QDate(1900, 1, 1) ? QString() : ymd(d));
    }
    if (v.typeId() == QMetaType::Double) return q(num(v.toDouble()));
    return q(v.toString());
}

// The condition starts with "and", so it has to follow an existing where clause; that is why
// callers write "where 1=1" when they have no other test.
QString cond(const PresaleTable& t, const QString& unit, const QString& no, const QString& tail = QStringLiteral(" ")) {
    return QStringLiteral(" and ComUnit_ID=") + q(unit) + QStringLiteral(" and ") + t.number + '=' + q(no) + tail;
}

// The text relies on @NewNo, @RowNo and @List_No being declared earlier in the batch.
QString rowInsertMs(const TPresaleHead& h, const TPresaleLine& l, double total) {
    const PresaleTable& t = TableOf(h.kind);
    QStringList columns{QStringLiteral("ComUnit_ID"), QStringLiteral("List_No"), t.number, QStringLiteral("RowNo")};
    QStringList values{q(h.unit), QStringLiteral("@List_No"), QStringLiteral("@NewNo"), QStringLiteral("@RowNo")};
    Pairs more = rowColumns(h, l);
    more << std::pair{QStringLiteral("Sum_Amt"), QVariant(total)} << std::pair{QStringLiteral("Input_Man"), QVariant(h.inputMan)}
         << std::pair{QStringLiteral("Input_Date"), QVariant(h.entryDate)};
    // A new row starts with nothing delivered, which the state rule later compares with the
    // quantity.
    if (!t.delivered.isEmpty()) more << std::pair{t.delivered, QVariant(0.0)};
    if (h.kind == PresaleKind::Hold) more << std::pair{t.state, QVariant(QStringLiteral("N"))};
    for (const auto& [column, value] : more) {
        columns << column;
        values << msValue(value);
    }
    // Both keys are the highest in use plus one: after rows 1 to 3 the next RowNo is 4. The
    // maximum over no rows is NULL, hence the fallback to 1. The UPDLOCK and HOLDLOCK hints keep
    // the range locked until the transaction ends, so two stations cannot take the same key if the
    // batch runs in one. RowNo counts within the document, List_No within the unit.
    return QStringLiteral(" select @RowNo=max(RowNo)+1 from ") + t.table + QStringLiteral(" with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") +
           q(h.unit) + QStringLiteral(" and ") + t.number + QStringLiteral("=@NewNo if (@RowNo is NULL) select @RowNo=1 ") +
           QStringLiteral(" select @List_No=max(List_No)+1 from ") + t.table + QStringLiteral(" with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") +
           q(h.unit) + QStringLiteral(" if (@List_No is NULL) select @List_No=1 insert into ") + t.table + '(' + columns.join(',') +
           QStringLiteral(") values(") + values.join(',') + QStringLiteral(") ");
}
}  // namespace

QString NewPresaleMsText(const TPresaleHead& head, const QList<TPresaleLine>& lines) {
    QString rows;
    bool first = true;
    for (const TPresaleLine& l : lines) {
        rows += rowInsertMs(head, l, first ? head.amount : 0);
        first = false;
    }
    // Without rows the batch is empty, so no number is drawn for a document that would have no
    // lines.
    if (rows.isEmpty()) return rows;
    // The number is drawn without its final select, which then closes the batch.
    QString numbering = head.pactPrefix.isEmpty() ? NewPresaleNoSql(TableOf(head.kind).counterKind, head.date)
                                                  : NewClientPactNoSql(head.client, head.pactPrefix, head.date);
    // The search text ends in a space after @NewNo, so an assignment written "@NewNo=" is left
    // alone.
    numbering.replace(QStringLiteral(" select @NewNo "), QStringLiteral(" "));
    return numbering + QStringLiteral(" declare @RowNo int,@List_No int ") + rows + QStringLiteral(" select @NewNo ");
}

// Gives the state from deliveries, the first match winning: N when no sales-out row names the
// document, G when some row is under-delivered, L when some row is over-delivered, E otherwise.
// For quantities 10 and 5, deliveries of 12 and 3 give G and deliveries of 12 and 5 give L. The
// last statement stands outside the else chain and returns the state to N when the delivered
// quantities add up to 0. It needs a kind with a delivered column, so not a quotation.
QString PresaleStateMsText(PresaleKind kind, const QString& unit, const QString& no) {
    const PresaleTable& t = TableOf(kind);
    const QString c = cond(t, unit, no, kind == PresaleKind::Hold ? QStringLiteral("  ") : QStringLiteral(" "));
    const QString set = QStringLiteral("  update ") + t.table + QStringLiteral(" set ") + t.state + QStringLiteral("='%1' where 1=1") + c;
    return QStringLiteral(" if not exists (select * from aOutMemo where 1=1 ") + c + ')' + set.arg('N') +
           QStringLiteral(" else if exists (select * from ") + t.table + QStringLiteral(" where ") + t.delivered + '<' + t.quantity + c + ')' +
           set.arg('G') + QStringLiteral(" else if exists (select * from ") + t.table + QStringLiteral(" where ") + t.delivered + '>' +
           t.quantity + c + ')' + set.arg('L') + QStringLiteral(" else") + set.arg('E') + QStringLiteral(" if (select sum(") +
           t.delivered + QStringLiteral(") from ") + t.table + QStringLiteral(" where 1=1 ") + c + QStringLiteral(")=0") + set.arg('N');
}

QString ModifiedPresaleMsText(const TPresaleHead& head, const QList<TPresaleLine>& lines) {
    const PresaleTable& t = TableOf(head.kind);
    QString inserts, updates;
    for (const TPresaleLine& l : lines) {
        if (l.listNo.isEmpty()) {
            inserts += rowInsertMs(head, l, 0);
            continue;
        }
        QStringList sets;
        for (const auto& [column, value] : rowColumns(head, l)) sets << column + '=' + msValue(value);
        updates += QStringLiteral(" update ") + t.table + QStringLiteral(" set ") + sets.join(',') + QStringLiteral("  where List_No = ") +
                   q(l.listNo) + QStringLiteral(" and ComUnit_ID=") + q(head.unit) + ' ';
    }
    // The variables are declared once, ahead of all inserts, and only when there are inserts to
    // use them; @NewNo is set to the existing number because rowInsertMs reads it from there.
    if (!inserts.isEmpty())
        inserts.prepend(QStringLiteral(" declare @NewNo varchar(15),@RowNo int,@List_No int select @NewNo=") + q(head.no) + ' ');
    const QString total = QStringLiteral(" update ") + t.table + QStringLiteral(" set Sum_Amt=") + q(num(head.amount)) +
                          QStringLiteral(" where RowNo=1 ") + cond(t, head.unit, head.no);
    // The state rule follows the inserts and updates because it compares deliveries with the
    // quantities they have just written. A quotation has no such rule.
    return inserts + updates + (head.kind == PresaleKind::Price ? QString() : PresaleStateMsText(head.kind, head.unit, head.no)) + total;
}
