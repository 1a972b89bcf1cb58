// Stock-out allocation: the Firebird calls of the allocation procedures and the T-SQL text
// builders of the SQL Server save batches.
#include "goods/stock_out.h"

#include "core/sys_para.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"

#include <QRegularExpression>
#include <QVariantList>

namespace {
// The values every out row of a line carries, in the procedures' argument order.
QVariantList rowValues(const TStockOutLine& l) {
    // A missing input date becomes the present moment, and a missing production date becomes
    // 1900-01-01. The SQL Server text sends '' for a missing production date, which that server
    // also converts to 1900-01-01 in a datetime, so both routes store the same day.
    const QVariant inputDate = l.InputDate.isValid() ? QVariant(l.InputDate) : QVariant(QDateTime::currentDateTime());
    const QVariant createDate = l.CreateDate.isValid() ? QVariant(l.CreateDate)
                                                       : QVariant(QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
    // Twenty values matched to the procedure parameters purely by position. The insert puts 5
    // values before and 1 after them, 26 in all; the edit puts 9 before them, 29 in all. A value
    // added or moved here shifts the arguments of both procedures.
    return {l.Quantity,   l.OutDate,   l.OutUnitPrice, l.ClientTypeID, l.OutRemark, l.RetailPrice,
            l.OutAgio,    l.InputMan,  l.OutName,      l.ClientID2,    l.StorePosID, inputDate,
            l.InputTime,  l.RowRemark, l.OBatNo,       l.OutTax,       l.BatchNo,   createDate,
            l.ProtectMonth, l.ScoreAmt};
}

QString placeholders(int n) {
    QStringList q;
    for (int i = 0; i < n; ++i) q << QStringLiteral("?");
    return q.join(',');
}
}  // namespace

QString StockOutLineFb(SqlTransaction& tx, QChar outArith, const QString& comUnitID,
                       const QString& outBaseNo, const TStockOutLine& line) {
    QVariantList values{QString(outArith), comUnitID, line.MaterialID, line.InvoiceNo, outBaseNo};
    values += rowValues(line);
    // An empty audit letter is bound as a NULL of string type and not as empty text, so the
    // procedure can tell that no letter was given.
    values << (line.RowAuditState.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(line.RowAuditState));
    const QString sql = QStringLiteral("select CUR_NO from P_AOUTMEMO_I(") + placeholders(values.size()) + ')';
    const QString no = tx.RepeatValue(sql, values).toString().trimmed();
    // A line that comes back without a number was not written: never pass it as saved.
    if (no.isEmpty()) throw SqlError(sql, QStringLiteral("执行失败！返回单据号为空"));
    return no;
}

void StockOutEditLineFb(SqlTransaction& tx, QChar outArith, const QString& comUnitID, int listNo,
                        const QString& inWareNo, int orderID, QChar auditState,
                        const QString& outBaseNo, const TStockOutLine& line) {
    // The saved row is named by its batch keys and its order number, ahead of the values shared
    // with the insert. The returned number is not looked at, since the caller passed the document
    // number in.
    QVariantList values{QString(outArith), comUnitID, listNo, inWareNo, orderID, QString(auditState),
                        line.MaterialID, line.InvoiceNo, outBaseNo};
    values += rowValues(line);
    tx.RepeatValue(QStringLiteral("select CUR_NO from P_AOUTMEMO_E(") + placeholders(values.size()) + ')', values);
}

// Cuts the readable text out of a refusal: "exception 12 - E_STOCK_OUT - 库存不足 - At procedure
// P_AOUTMEMO_I" gives 库存不足. Any other error gives an empty string, so a caller can tell a refusal
// from a technical failure. The lazy group stops at the first "- At procedure" or "- At block", or
// runs to the end of the text.
QString StockOutRefusal(const SqlError& error) {
    // Firebird reports a user exception as "exception N - E_STOCK_OUT - <text> - At procedure ...".
    static const QRegularExpression re(QStringLiteral("E_STOCK_OUT\\s*-\\s*(.*?)\\s*(?:-\\s*At (?:procedure|block)|$)"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch m = re.match(error.message);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

// ---------------------------------------------------------------------------------------------
// SQL Server: the same allocation as T-SQL text inside the save batch.  The text decides at run
// time, from the batches as they stand when the line runs (earlier lines have taken theirs),
// and holds update locks on the batches it reads.


namespace {
// The line's values as the T-SQL text quotes them.
struct MsLine {
    QString unit, goods, date, remark, unitPrice, clientType, client, retail, agio, inputMan, outName, invoice, store;
    // Kept as a number because outText branches on its sign and the T-SQL uses it unquoted in
    // arithmetic, while the text members go through q().
    double qty = 0;
    QString oBatNo, rowRemark, tax, protect, score;
    // True for every outArith except F. The line then draws on batches with its own batch number
    // alone, and its out rows carry the line's batch number and production date instead of the
    // batch's.
    bool byBatch = false;
    bool passed = false;   // a line of a document already passed (audit letter 'V')
    QString batchNo, createDate, inputDate, inputTime;
};

QString q(const QString& v) { return QuotedStr(v); }
// Fifteen significant digits drop the noise of binary fractions, so 0.1+0.2 is written as 0.3. The
// decimal sign is a point whatever the system's locale.
QString num(double v) { return QString::number(v, 'g', 15); }

MsLine msLine(QChar outArith, const QString& unit, const TStockOutLine& l) {
    MsLine m;
    m.unit = unit;
    m.goods = l.MaterialID;
    m.date = l.OutDate;
    m.remark = l.OutRemark;
    m.unitPrice = num(l.OutUnitPrice);
    m.clientType = l.ClientTypeID;
    m.client = l.ClientID2;
    m.retail = num(l.RetailPrice);
    m.agio = num(l.OutAgio);
    m.inputMan = l.InputMan;
    m.outName = l.OutName;
    m.invoice = l.InvoiceNo;
    m.store = QString::number(l.StorePosID);
    m.qty = l.Quantity;
    m.oBatNo = l.OBatNo;
    m.rowRemark = l.RowRemark;
    m.tax = num(l.OutTax);
    m.protect = num(l.ProtectMonth);
    m.score = num(l.ScoreAmt);
    m.byBatch = outArith != 'F';
    m.passed = l.RowAuditState == QLatin1String("V");
    m.batchNo = l.BatchNo;
    m.createDate = l.CreateDate.isValid() ? l.CreateDate.toString(QStringLiteral("yyyy-MM-dd")) : QString();
    // The fallback here is the input date text held in MVars, while the Firebird route takes the
    // clock.
    m.inputDate = l.InputDate.isValid() ? l.InputDate.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : MVars->InputDateText;
    m.inputTime = QString::number(l.InputTime);
    return m;
}

// The batch kind's batch number: a batch stored without one (NULL) has the empty number.
QString batchCond(const MsLine& l) { return l.byBatch ? " and isnull(Batch_No,'')=" + q(l.batchNo) : QString(); }
// Conditions naming the line's batches.
QString batchesOf(const MsLine& l) {
    return " where Material_ID=" + q(l.goods) + " and StorePos_ID=" + q(l.store) + " and ComUnit_ID=" + q(l.unit) +
           batchCond(l);
}
// Need_InAudit is about stock-in batches: when it is on, an unaudited batch may not be drawn on.
// NeedAudit, used in takes(), is about out documents; the two are independent.
QString auditCond() { return SysPara.Need_InAudit.on() ? QStringLiteral(" and Audit_State='V'") : QString(); }
// The batch is named by T-SQL variables, so an earlier statement of the text must have set both
// @FList_No and @FInWare_No.
QString batchKey(const MsLine& l) {
    return " where List_No=@FList_No and InWare_No=@FInWare_No and ComUnit_ID=" + q(l.unit);
}
// Without an audit of out documents, stock is taken when the line is saved. With it, saving writes
// the out rows but leaves Out_Num alone, and stock is taken when the document passes.
bool takes(bool auditPass) { return !SysPara.NeedAudit.on() || auditPass; }
// Service items are not refused. A line that names a batch is refused on a shortage even where
// negative stock is permitted; other lines are refused unless PermitOut is on.
bool refuses(const MsLine& l) {
    if (l.goods.startsWith(QLatin1String("FW"))) return false;
    return l.byBatch || !SysPara.PermitOut.on();
}

// The batch values of @FList_No/@FInWare_No into the cursor variables.
QString readBatch(const MsLine& l) {
    return " select @In_Date=In_Date,@iBillType_ID=iBillType_ID,@Unit_Price=Unit_Price,@Batch_No=Batch_No,"
           "@Valid_Date=Valid_Date,@Create_Date=Create_Date,@Face_Quali=Face_Quali,@Supplier_Com=Supplier_Com"
           " from aAuditor" + batchKey(l);
}

// One out row of @CurOut_Num on batch @FList_No/@FInWare_No, or the saved row @Relink moved there.
QString rowWrite(const MsLine& l) {
    const QString u = q(l.unit);
    const QString batch = l.byBatch ? q(l.batchNo) : QStringLiteral("@Batch_No");
    const QString create = l.byBatch ? q(l.createDate) : QStringLiteral("@Create_Date");
    // @Relink is cleared as soon as it has been used, so one saved row is moved at most once and
    // the following portions become new rows. The next Order_ID is read with updlock and holdlock,
    // which keeps another save from taking the same number before this transaction ends; in an
    // empty table numbering starts at 1. RowNo counts within the document, Order_ID within the
    // unit.
    return " if (@Relink is not NULL) begin update aOutMemo set outList_No=@FList_No,OutInWare_No=@FInWare_No,"
           "In_Date=@In_Date,iBillType_ID=@iBillType_ID,Unit_Price=@Unit_Price,Batch_No=" + batch +
           ",Valid_Date=@Valid_Date,Create_Date=" + create +
           ",Face_Quali=@Face_Quali,Supplier_Com=@Supplier_Com,PerOut_Num=@CurOut_Num where ComUnit_ID=" + u +
           " and Order_ID=@Relink and OutBase_No=@NewNo select @Relink=NULL end else begin"
           " select @RowNo=isnull(max(RowNo),0)+1 from aOutMemo where ComUnit_ID=" + u + " and OutBase_No=@NewNo"
           " select @List_No=isnull(max(Order_ID),0)+1 from aOutMemo with (updlock,holdlock) where ComUnit_ID=" + u +
           " insert into aOutMemo(ComUnit_ID,outList_No,OutInWare_No,In_Date,Material_ID,Invoice_No,Order_ID,"
           "PerOut_Num,PerOut_Date,OutBase_No,OutRemark,Out_UnitPrice,ClientType_ID,Client_ID2,Retail_Price,Out_Agio,"
           "Input_Man,Out_Name,OStorePos_ID,RowNo,Input_Date,Input_Time,Row_Remark,OShould_Amt,OReal_Amt,Out_Tax," +
           (l.byBatch ? QString() : QStringLiteral("OBat_No,")) +
           "Protect_Month,Score_Amt,iBillType_ID,Unit_Price,Batch_No,Valid_Date,Create_Date,Face_Quali,Supplier_Com)"
           " values(" + u + ",@FList_No,@FInWare_No,@In_Date," + q(l.goods) + "," + q(l.invoice) +
           ",@List_No,@CurOut_Num," + q(l.date) + ",@NewNo," + q(l.remark) + "," + q(l.unitPrice) + "," +
           q(l.clientType) + "," + q(l.client) + "," + q(l.retail) + "," + q(l.agio) + "," + q(l.inputMan) + "," +
           q(l.outName) + "," + q(l.store) + ",@RowNo," + q(l.inputDate) + "," + q(l.inputTime) + "," + q(l.rowRemark) + ",0,0," + q(l.tax) + "," +
           (l.byBatch ? QString() : q(l.oBatNo) + ",") + q(l.protect) + "," + q(l.score) +
           ",@iBillType_ID,@Unit_Price," + batch + ",@Valid_Date," + create + ",@Face_Quali,@Supplier_Com) end ";
}

// The newest batch of the line, a zero batch made here when the warehouse has none.
QString newestOrZero(const MsLine& l) {
    const QString u = q(l.unit);
    // A select that finds no row leaves its variables unchanged, so @FList_No is set to NULL
    // first; otherwise the previous batch would pass for the newest. The batch made when none
    // exists has quantity 0 and audit letter V, so taking 5 from it leaves -5 and audited-only
    // queries still see it.
    return " select @FList_No=NULL select top 1 @FList_No=List_No,@FInWare_No=InWare_No from aAuditor with (updlock)" +
           batchesOf(l) + " order by In_Date desc,List_No desc"
           " if (@FList_No is NULL) begin exec P_GetMaxNo_In " + u + "," + q(l.date) + ",@ZeroNo output"
           " select @FList_No=isnull(max(List_No),0)+1 from aAuditor with (updlock,holdlock) where ComUnit_ID=" + u +
           " select @FInWare_No=@ZeroNo"
           " insert into aAuditor(ComUnit_ID,List_No,In_Date,Material_ID,InWare_No,In_Num,Unit_Price,Out_Num,"
           "Input_Date,StorePos_ID,iBillType_ID,Invoice_No,aOrder_ID,AmtMode_ID,Supplier_Com,Audit_State,"
           "Pre_RetailPrice,Pre_JobPrice,Batch_No,Create_Date,Tax_Rate,UnitPrice_Tax,sPay_EndDays,Should_Amt,Real_Amt,"
           "Input_Time,iBizType_ID,Back_Num) values(" + u + ",@FList_No," + q(l.date) + "," + q(l.goods) +
           ",@ZeroNo,0,0,0," + q(l.inputDate) + "," + q(l.store) + ",7,'',1,1,'','V',0,0," +
           q(l.byBatch ? l.batchNo : QString()) + "," + (l.byBatch ? q(l.createDate) : QStringLiteral("''")) +
           ",0,0,0,0,0," + q(l.inputTime) + ",1,0) end ";
}

// Takes @SumOut_Num (> 0) oldest first; own: the saved line's batch (left out of the walk, the
// shortage target when it exists), growOrder: the saved row that takes a shortage on it.
QString takeText(const MsLine& l, bool take, bool auditPass, const QString& ownList = QString(),
                 const QString& ownInWare = QString(), const QString& growOrder = QStringLiteral("NULL")) {
    const QString u = q(l.unit);
    const QString into = " INTO @Remain_Num,@In_Date,@FList_No,@FInWare_No,@iBillType_ID,@Unit_Price,@Batch_No,"
                         "@Valid_Date,@Create_Date,@Face_Quali,@Supplier_Com";
    // @StartOrder marks the highest Order_ID before this line writes anything, so rows above it
    // can later be recognised as this line's own. The cursor reads the batches that still have
    // stock, under update locks held to the end of the transaction, so two saves cannot both count
    // on the same remainder.
    QString t = " select @StartOrder=isnull(max(Order_ID),0) from aOutMemo where ComUnit_ID=" + u +
                " DECLARE C_aAuditor CURSOR LOCAL FOR select (In_Num-Out_Num-Back_Num) as Remain_Num,In_Date,List_No,"
                "InWare_No,iBillType_ID,Unit_Price,Batch_No,Valid_Date,Create_Date,Face_Quali,Supplier_Com"
                " from aAuditor with (updlock,rowlock)" + batchesOf(l) + " and (In_Num-Back_Num) > Out_Num" + auditCond();
    // When a saved line is edited, editText has already drawn on its own batch, so the walk must
    // not offer that batch again.
    if (!ownList.isEmpty()) t += " and not (List_No=" + q(ownList) + " and InWare_No=" + q(ownInWare) + ")";
    // With 3 and 10 left in two batches and 5 wanted, the first pass takes 3 and the second takes
    // 2; the wanted quantity is then 0 and the loop ends before the second batch is used up. What
    // remains above 0 afterwards is the shortage.
    t += " order by In_Date,List_No OPEN C_aAuditor FETCH NEXT FROM C_aAuditor" + into +
         " WHILE @@FETCH_STATUS = 0 and @SumOut_Num > 0 BEGIN"
         " if (@Remain_Num > @SumOut_Num) select @CurOut_Num = @SumOut_Num else select @CurOut_Num = @Remain_Num";
    if (take) t += " update aAuditor set Out_Num = Out_Num+@CurOut_Num,Out_Date=" + q(l.date) + batchKey(l);
    t += rowWrite(l) + " select @SumOut_Num = @SumOut_Num - @CurOut_Num FETCH NEXT FROM C_aAuditor" + into +
         " END CLOSE C_aAuditor DEALLOCATE C_aAuditor if (@SumOut_Num > 0) begin";
    // The shortage is known only after the walk has written rows, so the refusal rolls back the
    // whole transaction, including earlier lines of the document, and return ends the batch. Under
    // an audit pass @Pass chooses between the audit wording and the ordinary one.
    if (take && refuses(l))
        t += " select @Msg=" + (l.byBatch ? "N'批号为：'+" + q(l.batchNo) + "+N'的'+" : QString()) +
             "rtrim(Material_Name)+' '+rtrim(isnull(Material_Pattern,''))+" +
             (auditPass ? QStringLiteral("case when @Pass=1 then N' 库存不足，不能审核通过！' else N' 库存不足，不能出库！' end")
                        : QStringLiteral("N' 库存不足，不能出库！'")) +
             " from aMaterial where Material_ID=" + q(l.goods) + " rollback tran raiserror(@Msg,16,1) return";
    // @OwnLeft is NULL when the saved line's batch was not found. If it was found, the shortage
    // goes onto that batch, even when its remainder is zero or negative; otherwise the newest or a
    // zero batch takes it.
    if (!ownList.isEmpty())
        t += " select @FList_No=NULL if (@OwnLeft is not NULL) select @FList_No=" + q(ownList) + ",@FInWare_No=" +
             q(ownInWare) + " if (@FList_No is NULL) begin" + newestOrZero(l) + " end";
    else
        t += newestOrZero(l);
    // The remainder goes onto the chosen batch without a limit, which is how permitted negative
    // stock comes about.
    if (take) t += " update aAuditor set Out_Num = Out_Num+@SumOut_Num,Out_Date=" + q(l.date) + batchKey(l);
    // Keeps one row per batch where possible. With a single batch holding 3 and 5 wanted, the walk
    // writes a row of 3, the shortage of 2 falls on the same batch, and that row grows to 5. The
    // default growOrder makes the test Order_ID=NULL, which is not true for any row. A pending
    // @Relink prevents growing, because the saved row must then be moved by rowWrite.
    t += " select @RowOrder=NULL select top 1 @RowOrder=Order_ID from aOutMemo where ComUnit_ID=" + u +
         " and OutBase_No=@NewNo and Material_ID=" + q(l.goods) +
         " and outList_No=@FList_No and OutInWare_No=@FInWare_No and (Order_ID>@StartOrder or Order_ID=" + growOrder +
         ") order by Order_ID desc"
         " if (@RowOrder is not NULL and @Relink is NULL) update aOutMemo set PerOut_Num=PerOut_Num+@SumOut_Num"
         " where ComUnit_ID=" + u + " and Order_ID=@RowOrder and OutBase_No=@NewNo"
         " else begin select @CurOut_Num=@SumOut_Num" + readBatch(l) + rowWrite(l) + " end end ";
    return t;
}

QString outText(const MsLine& l) {
    const bool take = takes(l.passed);
    // A line added to a document already passed takes stock at once, through l.passed. The false
    // argument concerns the wording of the refusal: adding a line is not itself an audit pass.
    if (l.qty > 0) return " select @Relink=NULL select @SumOut_Num = " + num(l.qty) + takeText(l, take, false);
    // A return goes back to the oldest batch that still has stock, else the newest.
    QString t = " select @Relink=NULL select @CurOut_Num = " + num(l.qty) +
                " select @FList_No=NULL select top 1 @FList_No=List_No,@FInWare_No=InWare_No from aAuditor with (updlock)" +
                batchesOf(l) + " and (In_Num-Back_Num) > Out_Num" + auditCond() +
                " order by In_Date,List_No if (@FList_No is NULL) begin" + newestOrZero(l) + " end" + readBatch(l) + rowWrite(l);
    if (take) t += " update aAuditor set Out_Num = Out_Num+@CurOut_Num,Out_Date=" + q(l.date) + batchKey(l);
    return t + ' ';
}

// Works in three steps: take what the saved line's own batch can give, update the saved row, then
// hand the rest to takeText. During a first pass in which the own batch gives nothing, @Relink
// names the saved row, so that the first batch found moves it there instead of leaving a row of 0
// behind.
QString editText(const MsLine& l, const QString& listNo, const QString& inWareNo, const QString& orderID,
                 QChar auditState) {
    const QString u = q(l.unit);
    const bool auditPass = SysPara.NeedAudit.on() && auditState == 'V';
    const bool take = takes(auditPass);
    // A document passes once: a line of a passed document that grows takes only the increase.
    QString t = !auditPass ? QString()
                           : " select @Pass=1 if exists(select 1 from aOutMemo where ComUnit_ID=" + u + " and Order_ID=" +
                                 q(orderID) + " and OutBase_No=@NewNo and Audit_State='V') select @Pass=0";
    // With 4 left in the own batch and 6 wanted, 4 are taken here and 2 remain for the walk.
    // @CurOut_Num and @OwnLeft are reset first because they may hold values from an earlier line,
    // and a select without a row would not clear them.
    t += " select @CurOut_Num=0 select @OwnLeft=NULL select @OwnLeft=In_Num-Out_Num-Back_Num from aAuditor"
                " with (updlock) where ComUnit_ID=" + u + " and List_No=" + q(listNo) + " and InWare_No=" + q(inWareNo) +
                " and Material_ID=" + q(l.goods) + batchCond(l) + auditCond() +
                " if (@OwnLeft > 0) select @CurOut_Num = case when @OwnLeft > " + num(l.qty) + " then " + num(l.qty) +
                " else @OwnLeft end";
    if (take)
        t += " if (@CurOut_Num > 0) update aAuditor set Out_Num = Out_Num+@CurOut_Num,Out_Date=" + q(l.date) +
             " where List_No=" + q(listNo) + " and InWare_No=" + q(inWareNo) + " and ComUnit_ID=" + u;
    // On a first pass the row's quantity is replaced by what was taken; in the other cases the
    // taken part is added, so a row of 10 that gains 4 becomes 14. @@ROWCOUNT is reset by the next
    // statement, so its test must directly follow this update. A missing row rolls everything
    // back.
    t += QStringLiteral(" update aOutMemo set PerOut_Num=") +
         (auditPass ? QStringLiteral("case when @Pass=1 then @CurOut_Num else PerOut_Num+@CurOut_Num end")
                    : QStringLiteral("PerOut_Num+@CurOut_Num")) +
         ",PerOut_Date=" + q(l.date) + ",Out_UnitPrice=" + q(l.unitPrice) + ",ClientType_ID=" + q(l.clientType) +
         ",Client_ID2=" + q(l.client) + ",OutRemark=" + q(l.remark) + ",Out_Tax=" + q(l.tax) +
         ",Retail_Price=" + q(l.retail) + ",Out_Agio=" + q(l.agio) + ",Row_Remark=" + q(l.rowRemark) +
         ",Protect_Month=" + q(l.protect) + ",Score_Amt=" + q(l.score) +
         (l.byBatch ? QString() : ",OBat_No=" + q(l.oBatNo) + ",Invoice_No=" + q(l.invoice)) +
         ",Out_Name=" + q(l.outName) + " where ComUnit_ID=" + u + " and Order_ID=" + q(orderID) +
         " and OutBase_No=@NewNo if (@@ROWCOUNT = 0) begin rollback tran raiserror(N'单据行不存在',16,1) return end"
         " select @SumOut_Num = " + num(l.qty) + "-@CurOut_Num if (@SumOut_Num > 0) begin select @Relink=" +
         (auditPass ? "case when @Pass=1 and @CurOut_Num = 0 then " + q(orderID) + " else NULL end" : QStringLiteral("NULL")) +
         takeText(l, take, auditPass, listNo, inWareNo, q(orderID)) + " end ";
    return t;
}
}  // namespace

// Belongs once at the head of the batch, before any line's text, since T-SQL variables live for
// the whole batch and cannot be declared twice. @NewNo, the document number, is not among them:
// the surrounding batch must declare and set it, and must open the transaction that a refusal
// rolls back.
QString StockOutDeclareSs() {
    return QStringLiteral(
        " declare @RowNo int,@List_No int,@List_No2 int,@Remain_Num float,@In_Date datetime,@FList_No int,"
        "@FInWare_No varchar(15),@iBillType_ID int,@Unit_Price float,@Batch_No varchar(15),@Valid_Date varchar(20),"
        "@Create_Date datetime,@Face_Quali varchar(20),@Supplier_Com varchar(12),@CurOut_Num float,@SumOut_Num float,"
        "@StartOrder int,@Relink int,@RowOrder int,@OwnLeft float,@Pass int,@ZeroNo varchar(15),@Msg nvarchar(300) ");
}

// Gives text and runs nothing.
QString StockOutLineSs(QChar outArith, const QString& comUnitID, const TStockOutLine& line) {
    return outText(msLine(outArith, comUnitID, line));
}

// The saved row is looked up by @NewNo together with the order number, so @NewNo must already hold
// the number of the document being edited when this text runs.
QString StockOutEditLineSs(QChar outArith, const QString& comUnitID, int listNo, const QString& inWareNo, int orderID,
                           QChar auditState, const TStockOutLine& line) {
    return editText(msLine(outArith, comUnitID, line), QString::number(listNo), inWareNo, QString::number(orderID),
                    auditState);
}
