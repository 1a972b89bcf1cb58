// Medicine care lines: the whole-store batches in one grouped statement, a stock-in bill's
// lines, and the document's save in one transaction under the unit's counters.
#include "gsp/medicine_care_lines.h"

#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The default wording for all three findings; the text itself goes into the database with the
// line, so changing it affects only lines saved afterwards.
const QString kPassed = QStringLiteral("合格");

// A NULL column comes back as an empty string, and padding is trimmed, so callers need to test
// only isEmpty().
QString text(const QSqlQuery& q, const char* field) { return q.value(QLatin1String(field)).toString().trimmed(); }

// Fills only what the stock, stock-in and saved-line queries share. Quantity, people and line key
// are left to the caller, since each query names its quantity differently: Remain_Num, In_Num or
// Care_Num.
CareLine goodsOf(const QSqlQuery& q) {
    // The view of saved lines has no bar code: the field reads empty there.
    CareLine l;
    l.goods = text(q, "Material_ID");
    l.barCode = q.record().contains(QStringLiteral("Bar_No")) ? text(q, "Bar_No") : QString();
    l.name = text(q, "Material_Name");
    l.genName = text(q, "Gen_Name");
    l.pattern = text(q, "Material_Pattern");
    l.unitName = text(q, "MaterialUnit_Name");
    l.createAddr = text(q, "Create_Addr");
    l.batch = text(q, "Batch_No");
    l.validDate = text(q, "Valid_Date");
    // A batch's own appearance finding stands; the checks start as passed.
    l.face = text(q, "Face_Quali");
    if (l.face.isEmpty()) l.face = kPassed;
    // Placeholders for fresh lines; LoadCareDocument overwrites both with what was stored.
    l.other = l.result = kPassed;
    return l;
}

QString unit() { return DBVarObj->CurComUnitID; }
}  // namespace

// The text of filter.sql is pasted after the where clause, so it has to begin with "and", and its
// placeholders follow those for unit and store, which is why its values are appended last. Outside
// the subquery "a" offers just the grouped columns. Grouping includes valid date and appearance,
// so one batch number with two valid dates gives two lines. A group with rows of 10 in, 4 out and
// 5 in, 0 out yields one line with stock 11.
QList<CareLine> StockBatchesOfStore(int store, const CareBatchFilter& filter) {
    // Goes inside the subquery, before the grouping, so that unaudited rows are kept out of the
    // sums themselves.
    const QString audited = SysPara.Need_InAudit.on() ? QStringLiteral(" and a.Audit_State='V' ") : QString();
    // The stock rows are summed per batch on their own columns and the used-up batches dropped
    // before the goods are read; the left join makes the engine look each goods up by its key
    // instead of sorting the whole goods table to merge it.
    const QString sql =
        QStringLiteral("select a.Material_ID,b.Bar_No,b.Material_Name,b.Gen_Name,e.MaterialUnit_Name,b.Create_Addr,"
                       "b.Material_Pattern,a.Batch_No,a.Valid_Date,a.Face_Quali,a.Remain_Num "
                       "from (select a.Material_ID,a.Batch_No,a.Valid_Date,a.Face_Quali,sum(a.In_Num-a.Out_Num) as Remain_Num "
                       "from aAuditor a where a.ComUnit_ID=? and a.StorePos_ID=? and a.Batch_No<>'' "
                       "and a.Material_ID not like 'FW%' ") +
        audited +
        QStringLiteral("group by a.Material_ID,a.Batch_No,a.Valid_Date,a.Face_Quali having sum(a.In_Num-a.Out_Num)>0) a "
                       "left join aMaterial b on a.Material_ID=b.Material_ID "
                       "left join cMaterialUnit e on e.MaterialUnit_ID=b.Material_Unit "
                       "where ((b.Use_Flag='Y') or (b.Use_Flag='使用')) ") +
        filter.sql + QStringLiteral(" order by a.Material_ID,a.Batch_No");
    QSqlQuery q = SqlExec(MainDatabase(), sql, QVariantList{unit(), store} + filter.values);
    QList<CareLine> lines;
    while (q.next()) {
        CareLine l = goodsOf(q);
        l.stock = q.value(QStringLiteral("Remain_Num")).toDouble();
        lines << l;
    }
    return lines;
}

// One line per bill row, without grouping or a check on remaining stock. When the bill has no rows
// the list is empty and `store` keeps the value the caller gave it.
QList<CareLine> LinesOfStockIn(const QString& inWareNo, int& store) {
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select a.Material_ID,b.Bar_No,b.Material_Name,b.Gen_Name,e.MaterialUnit_Name,"
                                         "b.Create_Addr,b.Material_Pattern,a.Batch_No,a.Valid_Date,a.Face_Quali,a.In_Num,"
                                         "a.StorePos_ID from aAuditor a left join aMaterial b on a.Material_ID=b.Material_ID "
                                         "left join cMaterialUnit e on e.MaterialUnit_ID=b.Material_Unit "
                                         "where a.ComUnit_ID=? and a.InWare_No=? order by a.List_No"),
                          {unit(), inWareNo});
    QList<CareLine> lines;
    while (q.next()) {
        if (lines.isEmpty()) store = q.value(QStringLiteral("StorePos_ID")).toInt();
        CareLine l = goodsOf(q);
        // The quantity received on the bill, not what is left of it now.
        l.stock = q.value(QStringLiteral("In_Num")).toDouble();
        lines << l;
    }
    return lines;
}

// For display only: a new document must still reach SaveCareDocument with an empty careNo, because
// any number passed there is taken as that of an existing document and the counter is not
// advanced.
QString PreviewCareNo(const QDate& careDate) {
    return SqlRows(MainDatabase(), QStringLiteral("select NewNo from P_GetMaxNo_MediCare(?, ?, 0)"), {unit(), careDate}, 1)
        .value(0)
        .value(0)
        .toString()
        .trimmed();
}

// The caller's lines are const, so new keys are not written back: saving the same list again would
// insert its new lines a second time unless the document is reloaded first. Stored rows missing
// from `lines` are left as they are.
QString SaveCareDocument(const CareDocument& head, const QList<CareLine>& lines, const QString& inputDate) {
    QString careNo = head.careNo.trimmed();
    RunSave([&](SqlTransaction& tx) {
        if (careNo.isEmpty()) careNo = DBVarObj->TakeNumber(tx, QStringLiteral("P_GetMaxNo_MediCare"), {unit(), head.careDate});
        // New rows continue after the highest stored row number: a document ending at 5 gets 6 and
        // 7 for two added lines, while a new one starts at 1. This has to run after the number is
        // settled.
        int rowNo = tx.Value(QStringLiteral("select coalesce(max(RowNo),0) from gMediCare where ComUnit_ID=? and Care_No=?"),
                             {unit(), careNo})
                        .toInt();
        bool first = true;
        for (const CareLine& l : lines) {
            // The document's remark stands on its first line only.
            const QString remark = first ? head.remark : QString();
            // A saved line keeps its goods, batch, quantity and row number; only the findings,
            // people, remarks, date and store change. The optional Remark placeholder and its
            // value are switched by the same flag and must stay in the same position, just before
            // the unit and key.
            if (l.listNo > 0) {
                tx.Exec(QStringLiteral("update gMediCare set Care_Date=?,StorePos_ID=?,Face_Quali=?,Other_Quali=?,Do_Desc=?,"
                                       "Care_Man=?,Check_Man=?,Row_Remark=?") +
                            (first ? QStringLiteral(",Remark=?") : QString()) +
                            QStringLiteral(" where ComUnit_ID=? and ListNo=?"),
                        QVariantList{head.careDate, head.store, l.face, l.other, l.result, l.careMan, l.checkMan, l.rowRemark} +
                            (first ? QVariantList{remark} : QVariantList{}) + QVariantList{unit(), l.listNo});
            } else {
                // Taken through the same transaction as the insert that uses it, one key for each
                // new line.
                const qint64 listNo = DBVarObj->TakeRowKey(tx, unit(), QStringLiteral("MediCareRow"), QStringLiteral("gMediCare"),
                                                           QStringLiteral("ListNo"));
                tx.Exec(QStringLiteral("insert into gMediCare(ComUnit_ID,ListNo,Care_No,Care_Date,RowNo,StorePos_ID,Material_ID,"
                                       "Batch_No,Valid_Date,Care_Num,Face_Quali,Other_Quali,Do_Desc,Care_Man,Check_Man,Input_Date,"
                                       "Row_Remark,Remark) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                        {unit(), listNo, careNo, head.careDate, ++rowNo, head.store, l.goods, l.batch, l.validDate, l.stock,
                         l.face, l.other, l.result, l.careMan, l.checkMan, inputDate, l.rowRemark, remark});
            }
            first = false;
        }
    });
    return careNo;
}

// An empty result means the unit has no such document, and `head` is then untouched.
QList<CareLine> LoadCareDocument(const QString& careNo, CareDocument& head) {
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select * from V_gMediCare where ComUnit_ID=? and Care_No=? order by RowNo, ListNo"),
                          {unit(), careNo});
    QList<CareLine> lines;
    while (q.next()) {
        if (lines.isEmpty()) {
            head.careNo = text(q, "Care_No");
            head.careDate = q.value(QStringLiteral("Care_Date")).toDate();
            head.store = q.value(QStringLiteral("StorePos_ID")).toInt();
            head.remark = text(q, "Remark");
        }
        CareLine l = goodsOf(q);
        l.stock = q.value(QStringLiteral("Care_Num")).toDouble();
        // Replaces the defaults set by goodsOf even when the stored finding is blank, so an
        // unfilled check does not reappear as passed.
        l.face = text(q, "Face_Quali");
        l.other = text(q, "Other_Quali");
        l.result = text(q, "Do_Desc");
        l.careMan = text(q, "Care_Man");
        l.checkMan = text(q, "Check_Man");
        l.rowRemark = text(q, "Row_Remark");
        // This key is what makes a later SaveCareDocument update the row instead of inserting it
        // again.
        l.listNo = q.value(QStringLiteral("ListNo")).toInt();
        lines << l;
    }
    return lines;
}
