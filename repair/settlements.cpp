// The settlement save: one transaction through the sales stock-out and the sales-out header
// procedure, so a settlement is written whole or not at all.
#include "repair/settlements.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/log_lines.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "goods/stock_out.h"
#include "purchase/typed_records.h"
#include "sales/sale_save.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

namespace {
QString unit() { return DBVarObj->CurComUnitID; }
// Only the exact setting "B" selects B; an empty or any other setting falls back to F, so the
// stock-out gets one of these two letters.
QChar outArith() { return SysPara.OutArith == QLatin1String("B") ? QChar('B') : QChar('F'); }
QString dayText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
// The text must stay in yyyy-MM-dd form: serviceOut parses it back with that pattern, and any
// other form would give an invalid date there.
QString inputDay() {
    return MVars->InputDateText.isEmpty() ? dayText(QDate::currentDate()) : MVars->InputDateText;
}

// One service line as a stock-out of quantity 1, so its unit price is the whole fee of the line.
// Both dialects build their stock-out from this record, which keeps a Firebird row and a SQL
// Server row alike.
TStockOutLine serviceOut(const TSettlement& s, const TSettleLine& l) {
    TStockOutLine o;
    o.MaterialID = l.materialID.trimmed();
    o.StorePosID = s.storePosID;
    o.Quantity = 1;
    o.OutDate = dayText(s.settleDate);
    o.OutUnitPrice = l.unitPrice;
    o.ClientTypeID = s.clientTypeID;
    o.RetailPrice = l.retailPrice;
    o.OutAgio = l.agio;
    o.InputMan = CurOperator.OperatorName;
    o.OutName = s.workMan;
    o.ClientID2 = s.clientID;
    o.InputDate = QDateTime(QDate::fromString(inputDay(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    // Just the hour is kept: a save at 14:35 stores 14.
    o.InputTime = QTime::currentTime().hour();
    o.RowRemark = l.remark;
    o.OutTax = s.tax;
    return o;
}

// The last sales row of each goods on the document, read once through the document's rows.
QHash<QString, int> rowsOfGoods(SqlTransaction& tx, const QString& no) {
    // Keys are trimmed because callers look up trimmed item codes; a padded key would miss and the
    // item would go out a second time. An empty number returns an empty map without a query, so on
    // a direct settlement no item counts as carried.
    QHash<QString, int> rows;
    if (no.isEmpty()) return rows;
    QSqlQuery q = tx.Exec(QStringLiteral("select Material_ID, max(Order_ID) from aOutMemo where OutBase_No=? and ComUnit_ID=? "
                                         "group by Material_ID"),
                          {no, unit()});
    while (q.next()) rows.insert(q.value(0).toString().trimmed(), q.value(1).toInt());
    return rows;
}

// A saved sales row takes the settled price.
const QString kReprice = QStringLiteral("update aOutMemo set Out_UnitPrice=?,Retail_Price=?,Out_Agio=?,Out_Tax=? where Order_ID=? and "
                                        "OutBase_No=? and ComUnit_ID=?");
// The values follow the question marks of kReprice in order, so the two change together. The
// number is a variant because the SQL Server text passes its batch variable here, while Firebird
// passes the plain number.
QVariantList repriceValues(const QVariant& no, const TSettleLine& l, double tax) {
    return {l.unitPrice, l.retailPrice, l.agio, tax, l.orderID, no, unit()};
}
// The row is matched by row id, document number and unit together, so an id that belongs to
// another document changes nothing.
void reprice(SqlTransaction& tx, const QString& no, const TSettleLine& l, double tax) {
    tx.RepeatValue(kReprice, repriceValues(no, l, tax));
}

// The service lines on the sales-out document: a saved row is repriced, an item the
// requisition already carries is taken as it stands, any other goes out as a new row.
QString writeServiceRows(SqlTransaction& tx, const TSettlement& s, QList<TSettleLine>& services) {
    // Starts from the settlement's own number, which is empty for a direct settlement.
    // StockOutLineFb returns the document number and it goes into the next call, so the later
    // lines join the document of the first. The result is still empty if there was no number and
    // no line was written; SaveSettlement refuses the save then.
    QString no = s.no.trimmed();
    // Read once before the loop, so it does not contain the items stocked out below; the set of
    // written items covers those.
    const QHash<QString, int> carried = rowsOfGoods(tx, no);
    QSet<QString> written;            // the items this save stocks out
    QList<TSettleLine*> newRows;      // lines whose sales row is found once all are written
    for (TSettleLine& l : services) {
        if (!l.written()) continue;
        // A positive row id means the line has its sales row already; it gets the settled price
        // and no second stock-out.
        if (l.orderID > 0) {
            reprice(tx, no, l, s.tax);
            continue;
        }
        const QString goods = l.materialID.trimmed();
        // An item the document carries already (drawn with the requisition, or an earlier line)
        // goes out once.
        if (const auto known = carried.constFind(goods); known != carried.cend()) {
            // The id goes back into the line because the settlement row written later stores it.
            // The carried row's price is left alone.
            l.orderID = known.value();
            continue;
        }
        // Queued before the duplicate test on purpose. With two new lines of item X, only the
        // first is stocked out, but both are in this list and both receive the row id of X
        // afterwards; a skipped line would otherwise be settled with row id 0.
        newRows << &l;
        if (written.contains(goods)) continue;
        try {
            no = StockOutLineFb(tx, outArith(), unit(), no, serviceOut(s, l));
        } catch (const SqlError& e) {
            // A save conflict is passed on unchanged and must be tested first, so that it is not
            // turned into a refusal. After that, an error with a refusal text becomes SaleRefused,
            // and anything else goes on as it came.
            if (IsSaveConflict(e)) throw;
            if (const QString refusal = StockOutRefusal(e); !refusal.isEmpty()) throw SaleRefused(refusal);
            throw;
        }
        written.insert(goods);
    }
    if (!newRows.isEmpty()) {
        // StockOutLineFb gives back the document number and not the row, so the new row ids are
        // read here in one query for the whole document.
        const QHash<QString, int> rows = rowsOfGoods(tx, no);
        for (TSettleLine* l : newRows) l->orderID = rows.value(l->materialID.trimmed());
    }
    return no;
}

// The columns of a settled row and its values, bound under Firebird, quoted in the SQL Server text.
const QString kSettleColumns = QStringLiteral(
    "ComUnit_ID,Order_ID,Settle_No,RowNo,Material_ID,Settle_Num,UnitPrice,Row_Remark,Input_Man,Input_Date,Work_Price,"
    "Work_Time,Retail_Price,Out_Agio,Fix_Per,Fix_Man,Client_ID,StorePos_ID,Settle_SignMan,Settle_Remark,OutFac_ChkMan,"
    "Settle_CashMan,Fix_No,Car_Type,Car_No,Car_KM,Work_Man,Settle_Date,AmtMode_ID,OShould_Amt,OReal_Amt,Client_Name,"
    "Leaguer_Card,ClientType_Name");
// Zero-based positions in kSettleColumns and settleRowValues. Adding or moving a column before one
// of them means changing these numbers too, or the batch would overwrite the wrong value.
enum { kRowOrderID = 1, kRowSettleNo = 2, kRowCard = 32 };   // positions the SQL Server text fills itself

// The 34 values in the order of kSettleColumns. A service counts as quantity 1 and brings its work
// price, work time and discount; a part keeps its own quantity, with zero work price and time and
// a discount factor of 1. Both amounts start at 0, and row 1 gets the header's amounts at the end
// of the save.
QVariantList settleRowValues(const TSettlement& s, const QString& no, int rowNo, const TSettleLine& l, bool service,
                             const QString& card, const QString& inputTime) {
    return {unit(), l.orderID, no, rowNo, l.materialID.trimmed(), service ? 1.0 : l.qty, l.unitPrice, l.remark,
            CurOperator.OperatorName, inputTime, service ? s.workPrice : 0.0, service ? l.workTime : 0.0, l.retailPrice,
            service ? l.agio : 1.0, l.fixPer, l.fixMan, s.clientID, s.storePosID, s.signMan, s.remark, s.chkMan, s.cashMan,
            s.fixNo, s.carType, s.carNo, s.carKM, s.workMan, s.settleDate, s.amtMode, 0.0, 0.0, s.clientName, card,
            s.clientTypeName};
}

void insertRow(SqlTransaction& tx, const TSettlement& s, const QString& no, int rowNo, const TSettleLine& l, bool service,
               const QString& card, const QString& inputTime) {
    // The number of question marks comes from the value list, so a value added without its column
    // makes the insert fail instead of shifting the data.
    const QVariantList values = settleRowValues(s, no, rowNo, l, service, card, inputTime);
    tx.RepeatValue(QStringLiteral("insert into bSettle(") + kSettleColumns + QStringLiteral(") values (") +
                       QStringList(values.size(), QStringLiteral("?")).join(',') + ')',
                   values);
}

// The order keeps the settled service items: a new one at its next row, a known one rewritten.
void orderServiceItem(SqlTransaction& tx, int fixID, const TSettleLine& l) {
    // Tries the update first and inserts only if it touched no row. The match is by item code
    // within the order, so two settled lines of one item end in a single order row holding the
    // later line's name, worker, remark and fee. Both statements take these four values from the
    // same list.
    const QVariantList values{l.name.trimmed(), l.fixMan, l.remark, l.unitPrice};
    QSqlQuery q = tx.Exec(QStringLiteral("update bCarSubFix set Work_Item=?,Fix_Man=?,Remark=?,Work_Fee=?,IsConSign='N',"
                                         "KeepFix_Period='' where ComUnit_ID=? and Fix_ID=? and Material_ID=?"),
                          values + QVariantList{unit(), fixID, l.materialID.trimmed()});
    if (q.numRowsAffected() > 0) return;
    // The coalesce makes the first item of an order row 1; with rows up to 4 the new one becomes
    // 5.
    const int row = tx.Value(QStringLiteral("select coalesce(max(RowNo),0)+1 from bCarSubFix where ComUnit_ID=? and Fix_ID=?"),
                             {unit(), fixID})
                        .toInt();
    tx.Exec(QStringLiteral("insert into bCarSubFix(ComUnit_ID,Fix_ID,RowNo,Material_ID,Work_Item,Fix_Man,Remark,Work_Fee,"
                           "IsConSign,KeepFix_Period) values (?,?,?,?,?,?,?,?,'N','')"),
            {unit(), fixID, row, l.materialID.trimmed(), values[0], values[1], values[2], values[3]});
}

// Blanks count as empty on both sides: a line with neither code nor name is not typed by name and
// makes no goods.
bool typedByName(const TSettleLine& l) { return l.materialID.trimmed().isEmpty() && !l.name.trimmed().isEmpty(); }

// Concise mode: a part typed by its name alone is the goods of that name without a pack size,
// or new goods of the simple class made in the same transaction.
QString conciseGoods(SqlTransaction& tx, const QString& name) {
    // Items of class FW are left out, so a part is not matched to one of them by name. If several
    // goods fit, one is taken with no set order.
    const QString found = tx.Value(QStringLiteral("select") + SQLLang.TopWord +
                                       QStringLiteral("1 Material_ID from aMaterial where Material_Name=? and Material_BigType<>'FW' and "
                                                      "(Material_Pattern='' or Material_Pattern='0' or Material_Pattern is null)"),
                                   {name})
                              .toString()
                              .trimmed();
    if (!found.isEmpty()) return found;
    TypedGoods typed;
    typed.name = name;
    return NewTypedGoods(tx, typed, QString(), 0);
}

// The header on every sales-out row, the amounts on row 1 and the receivable.
void writeHeader(SqlTransaction& tx, const TSettlement& s, const QString& no, const QString& inputTime, QChar state) {
    // The fifty arguments are positional, and the due amount goes in twice, as the third and the
    // forty-first. The number of question marks is written out, so it must change along with the
    // list.
    tx.Exec(QStringLiteral("execute procedure P_AOUTMEMO_SUM(") + QStringList(50, QStringLiteral("?")).join(',') + ')',
            {unit(), s.clientID, s.due, 0, 0, 0, 0, 0, 0, no, s.carType, s.carNo, s.carKM, s.amtMode, QString(),
             QString(state), s.fixNo, s.workMan, s.settleDate, QString(), QString(), QString(), QString(), 0, 0, 1, 2,
             QString(), QString(), QString(), QString(), QString(), QStringLiteral("1900-01-01"), QStringLiteral("D"),
             QString(), QStringLiteral("N"), s.rebate, QString(), QString(), s.settleDate, s.due, s.received, s.workMan,
             CurOperator.OperatorName, inputDay(), inputTime, QString(), QString(), QString(), 0});
    // The receivable is the operator's, in both dialects; the sales rows keep no salesperson.
    if (!SysPara.AccDefAmt.on())
        tx.Exec(QStringLiteral("update aShouldGet set Cs_Seller=? where ComUnit_ID=? and OutListNo=? and EarnType_ID=1"),
                {CurOperator.OperatorName, unit(), no});
}

// --- SQL Server: the same settlement as one batch of quoted values, which takes the number
// (a direct settlement) and closes with it.

// A value the text writes as it stands: the batch's variables and expressions.
QVariant raw(const QString& sql) { return QVariant(QChar(1) + sql); }

// Text starting with character 1 was made by raw() and is written without quotes, minus that mark;
// this test has to come first. Doubles are written with up to 15 significant digits, so 0.1 stays
// 0.1 and does not show its binary tail. Dates take the yyyy-MM-dd form whatever the locale.
QString literal(const QVariant& v) {
    if (v.typeId() == QMetaType::QString && v.toString().startsWith(QChar(1))) return v.toString().mid(1);
    if (v.typeId() == QMetaType::Double) return QuotedStr(QString::number(v.toDouble(), 'g', 15));
    if (v.typeId() == QMetaType::QDate) return QuotedStr(dayText(v.toDate()));
    return QuotedStr(v.toString());
}

// A statement of bound values with each value written in its place.
QString quoted(const QString& sql, const QVariantList& values) {
    // Walks the statement, not the result, so a question mark inside a remark is copied and takes
    // no value. The statement needs exactly one value for each of its question marks, and a
    // question mark in its own quoted text would count as well. The closing blank lets pieces be
    // joined without running words together.
    QString out;
    qsizetype next = 0;
    for (const QChar c : sql) out += c == '?' ? literal(values.at(next++)) : QString(c);
    return out + ' ';
}

// The SQL Server counterpart of writeServiceRows, with the parts' repricing added at the end. The
// lines are not changed here, as the row ids exist only once the batch runs; settleRowsMs looks
// them up with a subselect. The existence test also runs in the batch, so a second line of the
// same item finds the row of the first and adds nothing.
QString serviceRowsMs(const TSettlement& s) {
    const QVariant newNo = raw(QStringLiteral("@NewNo"));
    QString t;
    for (const TSettleLine& l : s.services) {
        if (!l.written()) continue;
        if (l.orderID > 0) {
            t += quoted(kReprice, repriceValues(newNo, l, s.tax));
            continue;
        }
        // An item the document already carries (drawn with the requisition) goes out once.
        t += quoted(QStringLiteral(" if not exists (select 1 from aOutMemo where ComUnit_ID=? and OutBase_No=@NewNo and Material_ID=?) begin"),
                    {unit(), l.materialID.trimmed()}) +
             StockOutLineSs(outArith(), unit(), serviceOut(s, l)) + QStringLiteral(" end ");
    }
    // Parts are repriced and not stocked out; one without a sales row still gets its settlement
    // row.
    for (const TSettleLine& l : s.parts)
        if (l.written() && l.orderID > 0) t += quoted(kReprice, repriceValues(newNo, l, s.tax));
    return t;
}

QString settleRowsMs(const TSettlement& s, const QString& inputTime) {
    const QString insert = QStringLiteral("insert into bSettle(") + kSettleColumns + QStringLiteral(") values (") +
                           QStringList(34, QStringLiteral("?")).join(',') + ')';
    // The old rows go first, so saving a settlement again replaces it and its row numbers can
    // restart at 1.
    QString t = quoted(QStringLiteral("delete from bSettle where ComUnit_ID=? and Settle_No=@NewNo"), {unit()});
    int rowNo = 0;
    const auto row = [&](const TSettleLine& l, bool service) {
        // The counter is shared by both loops: two parts and three services become rows 1 to 5.
        // The empty number and card passed here are only placeholders, replaced by the batch's
        // variables just below.
        QVariantList values = settleRowValues(s, QString(), ++rowNo, l, service, QString(), inputTime);
        values[kRowSettleNo] = raw(QStringLiteral("@NewNo"));
        values[kRowCard] = raw(QStringLiteral("@Card"));
        // A service row's own sales row, found by its item once the stock-out has written it.
        if (service && l.orderID <= 0)
            values[kRowOrderID] = raw(quoted(QStringLiteral("isnull((select max(Order_ID) from aOutMemo where OutBase_No=@NewNo and "
                                                            "ComUnit_ID=? and Material_ID=?),0)"),
                                             {unit(), l.materialID.trimmed()})
                                          .trimmed());
        t += quoted(insert, values);
    };
    for (const TSettleLine& l : s.parts)
        if (l.written()) row(l, false);
    for (const TSettleLine& l : s.services) {
        if (!l.written()) continue;
        row(l, true);
        // The rebate line is written to the settlement but is kept off the repair order, as in the
        // Firebird branch.
        if (l.name.trimmed() != kRebateItem)
            t += QStringLiteral("exec P_bCarSubFix ") +
                 quoted(QStringList(10, QStringLiteral("?")).join(','),
                        {unit(), s.fixNo, -1, l.materialID.trimmed(), l.name.trimmed(), l.fixMan, l.remark, QStringLiteral("N"),
                         l.unitPrice, QString()});
    }
    return t;
}

// What P_AOUTMEMO_SUM writes under Firebird: the header on every row with the client's
// details, the amounts on row 1 and the one receivable of the document.
QString headerMs(const TSettlement& s, const QString& inputTime) {
    // The order of the updates matters. The first one sets the amounts to 0 on every row of the
    // document, and only then does row 1 get the rebate and due amount; reversed, the header would
    // lose them. The receivable follows, rewritten if the document has one, or inserted otherwise.
    const QString u = QuotedStr(unit());
    QString t = quoted(QStringLiteral(
                           " update aOutMemo set Car_Type=?,Car_No=?,Car_KM=?,Fix_No=?,CurState='O',Price_No='',Pact_No='',Hold_No='',"
                           "Input_DateTime=?,Work_Man=?,Settle_Date=?,AmtMode_ID=?,oBizType_ID=2,TrafficMode_ID=0,Chk_Man='',Keep_Man='',"
                           "Acc_Man='',Check_Man='',oBillType_ID=1,Co_Seller='',Audit_State='D',Audit_Man='',Audit_Date='1900-01-01',"
                           "DrawMate_Man='',MediFlow_Code='',Receive_Man='',Get_Days=0,AutoAgio_State='',IS_InVoice='N',Traffic_ToAmt='',"
                           "Client_Prize=0,Individual_Integral=0,Product_AddCent=0,Enlist_AddCent=0,Halve_Enjoyment=0,Other_AddCent=0,"
                           "Integral_Consume=0,Balance_Integral=0,Traffic_Fee=0,OShould_Amt=0,OReal_Amt=0,CardFee=0,InvoiceFee=0 "
                           "where ComUnit_ID=? and OutBase_No=@NewNo"),
                       {s.carType, s.carNo, s.carKM, s.fixNo, inputTime, s.workMan, s.settleDate, s.amtMode, unit()});
    // With left joins an unknown client does not stop the update: these columns become null on the
    // document's rows.
    t += quoted(QStringLiteral(
                    " update o set Client_Name=c.Client_Name,Leaguer_Card=c.Leaguer_Card,Client_Property=c.Client_Property,"
                    "Post_Addr=c.Post_Addr,IDcard=c.IDcard,Sex=c.Sex,Tel=c.Tel,Mobile=c.Mobile,linkMan_Name=c.linkMan_Name,"
                    "City_Name=y.City_Name from aOutMemo o left join aClient c on c.ComUnit_ID=o.ComUnit_ID and c.Client_ID=? "
                    "left join cCity y on y.Province_ID=c.Province_ID and y.City_ID=c.City_ID where o.ComUnit_ID=? and "
                    "o.OutBase_No=@NewNo"),
                {s.clientID, unit()});
    t += quoted(QStringLiteral(" update aOutMemo set Client_Prize=?,Individual_Integral=?,OShould_Amt=? where ComUnit_ID=? and "
                               "OutBase_No=@NewNo and RowNo=1"),
                {s.rebate, s.due, s.due, unit()});
    // The first condition matches every receivable of the document with earning type 1, the second
    // only the one with the lowest id. Amounts are zeroed through the first and set through the
    // second, so their sum equals a single figure.
    const QString mine = QStringLiteral(" where ComUnit_ID=") + u + QStringLiteral(" and OutListNo=@NewNo and EarnType_ID=1");
    const QString first =
        QStringLiteral(" where ComUnit_ID=") + u + QStringLiteral(" and GetOrder_ID=(select min(GetOrder_ID) from aShouldGet") + mine + ')';
    const QString received = quoted(QStringLiteral(" update aOutMemo set OReal_Amt=? where ComUnit_ID=? and OutBase_No=@NewNo and RowNo=1"),
                                    {s.received, unit()});
    // With a due amount of 500 and two receivables, both are set to 0 and the first then to 500,
    // so the document does not owe 1000. A single receivable skips the zeroing.
    t += QStringLiteral(" if exists (select 1 from aShouldGet where ComUnit_ID=") + u + QStringLiteral(" and OutListNo=@NewNo) begin") +
         QStringLiteral(" if (select count(*) from aShouldGet where ComUnit_ID=") + u +
         QStringLiteral(" and OutListNo=@NewNo)>1 update aShouldGet set sGet_Amt=0") + mine +
         QStringLiteral(" update aShouldGet set sGet_Amt=") + literal(s.due) + first;
    // The received amount is redistributed only if the rows' total differs from it. Payments of
    // 200 and 300 on two rows stay as they are when 500 was received; for 600 both become 0 and
    // the first then takes 600.
    if (!SysPara.AccDefAmt.on())
        t += received + quoted(QStringLiteral(" update aShouldGet set Get_ComName=?,Cs_Seller=?"), {s.clientID, CurOperator.OperatorName}) + mine +
             QStringLiteral(" if (select isnull(sum(sReal_Amt),0) from aShouldGet") + mine + QStringLiteral(")<>") + literal(s.received) +
             QStringLiteral(" begin update aShouldGet set sReal_Amt=0") + mine + QStringLiteral(" update aShouldGet set sReal_Amt=") +
             literal(s.received) + first + QStringLiteral(" end");
    t += QStringLiteral(" end ");
    // With this setting on, the text ends here: an existing receivable gets its due amount, but
    // none is inserted and the received amount is not written.
    if (SysPara.AccDefAmt.on()) return t;
    // The else belongs to the block closed just above, so nothing may come between them. The locks
    // on the highest id are held to the end of the transaction, so two saves at once cannot take
    // the same next id. @List_No2 has to be declared earlier in the batch.
    return t + QStringLiteral("else begin") + received +
           QStringLiteral(" select @List_No2=isnull(max(GetOrder_ID),0)+1 from aShouldGet with (updlock,holdlock) where ComUnit_ID=") + u +
           quoted(QStringLiteral(" insert into aShouldGet(ComUnit_ID,GetOrder_ID,Get_ComName,GetCheQue_No,sGet_Date,sGet_Amt,GetRemark,"
                                 "EarnType_ID,sReal_Amt,HandleMan,Input_Man,Input_Date,OutListNo,RidMark,Rid_Amt,Cs_Seller) "
                                 "values(?,@List_No2,?,'',?,?,'',1,?,?,?,?,@NewNo,'',0,?)"),
                  {unit(), s.clientID, s.settleDate, s.due, s.received, s.workMan, CurOperator.OperatorName, inputDay(),
                   CurOperator.OperatorName}) +
           QStringLiteral("end ");
}

// The order and its sales rows settled, and row 1 of the settlement given the header's amounts.
QString closingMs(const TSettlement& s) {
    // Has to run after headerMs, which puts state O on the document's rows. If this save settles
    // the order, the order and its sales rows become S. Otherwise the rows become S only if the
    // order is S already, so modifying a settled order's settlement does not leave its rows open.
    QString t;
    if (s.markSettled)
        t = quoted(QStringLiteral(" update bCarFix set CurState='S' where Fix_No=? and ComUnit_ID=? "
                                  "update aOutMemo set CurState='S' where Fix_No=? and ComUnit_ID=?"),
                   {s.fixNo, unit(), s.fixNo, unit()});
    else
        t = quoted(QStringLiteral(" if exists (select 1 from bCarFix where ComUnit_ID=? and Fix_No=? and CurState='S') "
                                  "update aOutMemo set CurState='S' where Fix_No=? and ComUnit_ID=?"),
                   {unit(), s.fixNo, s.fixNo, unit()});
    const QString u = QuotedStr(unit());
    // Reads the amounts back from row 1 of the sales-out document, so they must be written there
    // before this runs. The max in the selects makes them yield one value, or null if there is no
    // such row.
    const QString head = QStringLiteral(" from aOutMemo h where h.OutBase_No=@NewNo and h.RowNo=1 and h.ComUnit_ID=") + u;
    return t + QStringLiteral(" update bSettle set OShould_Amt=(select max(h.OShould_Amt)") + head +
           QStringLiteral("),OReal_Amt=(select max(h.OReal_Amt)") + head + QStringLiteral(") where ComUnit_ID=") + u +
           QStringLiteral(" and Settle_No=@NewNo and RowNo=1 ");
}
}  // namespace

// Builds the whole save as one text: number and declarations, sales rows, settlement rows, header
// with receivable, closing states, and last the number as the batch's result. The order is fixed,
// since the settlement rows look up sales rows written before them and the closing copies amounts
// from the header.
QString SettlementSaveMsText(const TSettlement& s) {
    QString head;
    if (s.no.trimmed().isEmpty()) {
        // The number is drawn without its final select, which then closes the batch.
        head = DBVarObj->NewOutBaseNoSql(s.settleDate);
        // Depends on the exact wording and blanks of that select. Left in place, it would return a
        // result before the rest of the batch had run.
        head.replace(QStringLiteral(" select @NewNo "), QStringLiteral(" "));
    } else {
        head = QStringLiteral(" declare @NewNo varchar(15) select @NewNo=") + QuotedStr(s.no.trimmed()) + ' ';
    }
    // The client's card is read once into a variable, which the settlement rows then refer to.
    head += StockOutDeclareSs() + QStringLiteral(" declare @Card varchar(20) ") +
            quoted(QStringLiteral("select @Card=Leaguer_Card from aClient where Client_ID=? and ComUnit_ID=?"), {s.clientID, unit()});
    const QString inputTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return head + serviceRowsMs(s) + settleRowsMs(s, inputTime) + headerMs(s, inputTime) + closingMs(s) + QStringLiteral(" select @NewNo ");
}

// Checks and writes one settlement and returns its document number, which is newly drawn if the
// settlement came without one. SQL Server gets a single batch, Firebird a series of statements in
// the same transaction. A refusal is thrown as SaleRefused with the text for the user.
QString SaveSettlement(const TSettlement& settlement) {
    const bool concise = SysPara.SysModel == 1;
    // Done before the transaction opens, and only in concise mode with at least one part typed by
    // name, since just those parts may need new goods of this class.
    if (concise && std::any_of(settlement.parts.begin(), settlement.parts.end(), typedByName) &&
        !EnsureMaterialClass(QStringLiteral("50")))
        throw SaleRefused(QStringLiteral("配件的简易类别无法建立，不能保存！"));
    QString saved;
    RunSave([&](SqlTransaction& tx) {
        TSettlement s = settlement;   // a run again starts from the window's lines
        if (concise)
            for (TSettleLine& l : s.parts)
                if (typedByName(l)) l.materialID = conciseGoods(tx, l.name.trimmed());
        // State and id are read inside the transaction, so a repeated run judges the order as it
        // is then and not as the window loaded it.
        const QString state =
            tx.Value(QStringLiteral("select CurState from bCarFix where ComUnit_ID=? and Fix_No=?"), {unit(), s.fixNo}).toString().trimmed();
        const int fixID =
            tx.Value(QStringLiteral("select Fix_ID from bCarFix where ComUnit_ID=? and Fix_No=?"), {unit(), s.fixNo}).toInt();
        // A number that matches no order gives no value, which converts to 0; this also catches a
        // mistyped order number.
        if (fixID == 0) throw SaleRefused(QStringLiteral("报修单号输入错误！"));
        // A settled order is refused only for a new settlement; modifying the existing one has to
        // pass here.
        if (!s.modify && state == QLatin1String("S"))
            throw SaleRefused(QStringLiteral("报修单") + s.fixNo + QStringLiteral("已被结算，不能重复结算！"));
        if (!AppSetup.IsFirebird()) {
            // Without a number and without a service line, the batch would draw a number and have
            // no sales row to put it on. Firebird needs no such test, as writeServiceRows then
            // returns an empty number.
            if (s.no.trimmed().isEmpty() && std::none_of(s.services.begin(), s.services.end(), [](const TSettleLine& l) { return l.written(); }))
                throw SaleRefused(QStringLiteral("维修项目第一行必须录入！"));
            saved = tx.Value(SettlementSaveMsText(s)).toString().trimmed();
            // An empty answer is treated as a failed save and thrown, so the caller is not handed
            // an empty number as if it had been saved.
            if (saved.isEmpty()) throw SqlError(QStringLiteral("SettlementSaveMsText"), QStringLiteral("执行失败！返回单据号为空"));
            return;
        }
        // Runs before the settlement rows are inserted because it fills in the services' row ids
        // and settles the number, and both are stored in those rows.
        const QString no = writeServiceRows(tx, s, s.services);
        if (no.isEmpty()) throw SaleRefused(QStringLiteral("维修项目第一行必须录入！"));
        for (const TSettleLine& l : s.parts)
            if (l.written() && l.orderID > 0) reprice(tx, no, l, s.tax);
        tx.Exec(QStringLiteral("delete from bSettle where ComUnit_ID=? and Settle_No=?"), {unit(), no});
        const QString card =
            tx.Value(QStringLiteral("select Leaguer_Card from aClient where Client_ID=? and ComUnit_ID=?"), {s.clientID, unit()}).toString();
        // Taken once, so the settlement rows and the header carry the same time.
        const QString inputTime = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // Parts first, then the services after them: the rows are numbered without gaps.
        int rowNo = 0;
        for (const TSettleLine& l : s.parts)
            if (l.written()) insertRow(tx, s, no, ++rowNo, l, false, card, inputTime);
        for (const TSettleLine& l : s.services) {
            if (!l.written()) continue;
            insertRow(tx, s, no, ++rowNo, l, true, card, inputTime);
            if (l.name.trimmed() != kRebateItem) orderServiceItem(tx, fixID, l);
        }
        // A settled order's sales-out rows are settled, and stay so when its settlement is written
        // again: the header writes the state on this document's rows, the order's other
        // documents follow.
        const bool settled = s.markSettled || state == QLatin1String("S");
        writeHeader(tx, s, no, inputTime, settled ? 'S' : 'O');
        if (s.markSettled)
            tx.Exec(QStringLiteral("update bCarFix set CurState='S' where Fix_No=? and ComUnit_ID=?"), {s.fixNo, unit()});
        // This document is left out because writeHeader has just given its rows the state.
        if (settled)
            tx.Exec(QStringLiteral("update aOutMemo set CurState='S' where Fix_No=? and ComUnit_ID=? and OutBase_No<>?"),
                    {s.fixNo, unit(), no});
        // Row 1 of the settlement carries the header's amounts, of the number actually taken.
        tx.Exec(QStringLiteral("update bSettle set OShould_Amt=(select max(h.OShould_Amt) from aOutMemo h where h.OutBase_No=? and "
                               "h.RowNo=1 and h.ComUnit_ID=?),OReal_Amt=(select max(h.OReal_Amt) from aOutMemo h where "
                               "h.OutBase_No=? and h.RowNo=1 and h.ComUnit_ID=?) where ComUnit_ID=? and Settle_No=? and RowNo=1"),
                {no, unit(), no, unit(), unit(), no});
        saved = no;
    });
    return saved;
}

// A row number above 0 deletes that one row, while 0 or less deletes the whole settlement; the log
// text makes the same distinction. The log entry goes through the same transaction as the
// deletion, so neither is kept without the other.
void DeleteSettlement(const QString& no, int rowNo, const QString& logLine) {
    RunSave([&](SqlTransaction& tx) {
        tx.Exec(AppSetup.IsFirebird() ? QStringLiteral("execute procedure P_bSettle_D(?,?,?,?)") : QStringLiteral("exec P_bSettle_D ?,?,?,?"),
                {rowNo > 0 ? QStringLiteral("L") : QStringLiteral("A"), unit(), rowNo, no});
        const TLogLines lines({logLine});
        DBVarObj->WriteOpLog(tx, (rowNo > 0 ? QStringLiteral("删除行 结算单号:") : QStringLiteral("删除单据 结算单号:")) + no);
    });
}

// Sums over every receivable of the document, whatever its earning type, and gives 0 when there is
// none.
double SettlementReceipts(const QString& no) {
    return SqlValue(QStringLiteral("select coalesce(sum(sReal_Amt),0) from aShouldGet where OutListNo=? and ComUnit_ID=?"),
                           {no, unit()})
        .toDouble();
}
