// The settlement save: one transaction through the sales stock-out and the sales-out header
// procedure, so a settlement is written whole or not at all.
#include "repair/settlements.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/log_lines.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "goods/stock_out.h"
#include "sales/sale_save.h"

#include <QDateTime>
#include <QSqlQuery>

namespace {
QString unit() { return DBVarObj->CurComUnitID; }
QChar outArith() { return SysPara.OutArith == QLatin1String("B") ? QChar('B') : QChar('F'); }
QString dayText(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
QString inputDay() {
    return MVars->InputDateText.isEmpty() ? dayText(QDate::currentDate()) : MVars->InputDateText;
}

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
    o.InputTime = QTime::currentTime().hour();
    o.RowRemark = l.remark;
    o.OutTax = s.tax;
    return o;
}

int orderOf(SqlTransaction& tx, const QString& no, const QString& goods) {
    return tx.Value(QStringLiteral("select max(Order_ID) from aOutMemo where OutBase_No=? and ComUnit_ID=? and Material_ID=?"),
                    {no, unit(), goods})
        .toInt();
}

void reprice(SqlTransaction& tx, const QString& no, const TSettleLine& l, double tax) {
    tx.RepeatValue(QStringLiteral("update aOutMemo set Out_UnitPrice=?,Retail_Price=?,Out_Agio=?,Out_Tax=? where Order_ID=? and "
                                  "OutBase_No=? and ComUnit_ID=?"),
                   {l.unitPrice, l.retailPrice, l.agio, tax, l.orderID, no, unit()});
}

// The service lines on the sales-out document: a saved row is repriced, an item the
// requisition already carries is taken as it stands, any other goes out as a new row.
QString writeServiceRows(SqlTransaction& tx, const TSettlement& s, QList<TSettleLine>& services) {
    QString no = s.no.trimmed();
    for (TSettleLine& l : services) {
        if (!l.written()) continue;
        if (l.orderID > 0) {
            reprice(tx, no, l, s.tax);
            continue;
        }
        const QString goods = l.materialID.trimmed();
        if (!no.isEmpty() && (l.orderID = orderOf(tx, no, goods)) > 0) continue;
        try {
            no = StockOutLineFb(tx, outArith(), unit(), no, serviceOut(s, l));
        } catch (const SqlError& e) {
            if (IsSaveConflict(e)) throw;
            if (const QString refusal = StockOutRefusal(e); !refusal.isEmpty()) throw SaleRefused(refusal);
            throw;
        }
        l.orderID = orderOf(tx, no, goods);
    }
    return no;
}

void insertRow(SqlTransaction& tx, const TSettlement& s, const QString& no, int rowNo, const TSettleLine& l, bool service,
               const QString& card, const QString& inputTime) {
    tx.RepeatValue(
        QStringLiteral("insert into bSettle(ComUnit_ID,Order_ID,Settle_No,RowNo,Material_ID,Settle_Num,UnitPrice,Row_Remark,"
                       "Input_Man,Input_Date,Work_Price,Work_Time,Retail_Price,Out_Agio,Fix_Per,Fix_Man,Client_ID,StorePos_ID,"
                       "Settle_SignMan,Settle_Remark,OutFac_ChkMan,Settle_CashMan,Fix_No,Car_Type,Car_No,Car_KM,Work_Man,"
                       "Settle_Date,AmtMode_ID,OShould_Amt,OReal_Amt,Client_Name,Leaguer_Card,ClientType_Name) values "
                       "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0,?,?,?)"),
        {unit(), l.orderID, no, rowNo, l.materialID.trimmed(), service ? 1.0 : l.qty, l.unitPrice, l.remark,
         CurOperator.OperatorName, inputTime, service ? s.workPrice : 0.0, service ? l.workTime : 0.0, l.retailPrice,
         service ? l.agio : 1.0, l.fixPer, l.fixMan, s.clientID, s.storePosID, s.signMan, s.remark, s.chkMan, s.cashMan,
         s.fixNo, s.carType, s.carNo, s.carKM, s.workMan, s.settleDate, s.amtMode, s.clientName, card, s.clientTypeName});
}

// The order keeps the settled service items: a new one at its next row, a known one rewritten.
void orderServiceItem(SqlTransaction& tx, int fixID, const TSettleLine& l) {
    const QVariantList values{l.name.trimmed(), l.fixMan, l.remark, l.unitPrice};
    QSqlQuery q = tx.Exec(QStringLiteral("update bCarSubFix set Work_Item=?,Fix_Man=?,Remark=?,Work_Fee=?,IsConSign='N',"
                                         "KeepFix_Period='' where ComUnit_ID=? and Fix_ID=? and Material_ID=?"),
                          values + QVariantList{unit(), fixID, l.materialID.trimmed()});
    if (q.numRowsAffected() > 0) return;
    const int row = tx.Value(QStringLiteral("select coalesce(max(RowNo),0)+1 from bCarSubFix where ComUnit_ID=? and Fix_ID=?"),
                             {unit(), fixID})
                        .toInt();
    tx.Exec(QStringLiteral("insert into bCarSubFix(ComUnit_ID,Fix_ID,RowNo,Material_ID,Work_Item,Fix_Man,Remark,Work_Fee,"
                           "IsConSign,KeepFix_Period) values (?,?,?,?,?,?,?,?,'N','')"),
            {unit(), fixID, row, l.materialID.trimmed(), values[0], values[1], values[2], values[3]});
}

bool typedByName(const TSettleLine& l) { return l.materialID.trimmed().isEmpty() && !l.name.trimmed().isEmpty(); }

// Concise mode: a part typed by its name alone is the goods of that name without a pack size,
// or new goods of the simple class made in the same transaction.
QString conciseGoods(SqlTransaction& tx, const QString& name) {
    const QString found = tx.Value(QStringLiteral("select") + SQLLang.TopWord +
                                       QStringLiteral("1 Material_ID from aMaterial where Material_Name=? and Material_BigType<>'FW' and "
                                                      "(Material_Pattern='' or Material_Pattern='0' or Material_Pattern is null)"),
                                   {name})
                              .toString()
                              .trimmed();
    if (!found.isEmpty()) return found;
    return DBVarObj->TakeNumber(tx, QStringLiteral("P_NewMaterial_Mini"),
                                {QString(), name, QStringLiteral("50"), QStringLiteral("-"), QStringLiteral("01"), QString(), 0, QString(),
                                 QStringLiteral("Y"), QString(), 0, MVars->GetAbbr(name), 0, 0, QString(), QString()});
}

// The header on every sales-out row, the amounts on row 1 and the receivable.
void writeHeader(SqlTransaction& tx, const TSettlement& s, const QString& no, const QString& inputTime) {
    tx.Exec(QStringLiteral("execute procedure P_AOUTMEMO_SUM(") + QStringList(50, QStringLiteral("?")).join(',') + ')',
            {unit(), s.clientID, s.due, 0, 0, 0, 0, 0, 0, no, s.carType, s.carNo, s.carKM, s.amtMode, QString(),
             QStringLiteral("O"), s.fixNo, s.workMan, s.settleDate, QString(), QString(), QString(), QString(), 0, 0, 1, 2,
             QString(), QString(), QString(), QString(), QString(), QStringLiteral("1900-01-01"), QStringLiteral("D"),
             QString(), QStringLiteral("N"), s.rebate, QString(), QString(), s.settleDate, s.due, s.received, QString(),
             CurOperator.OperatorName, inputDay(), inputTime, QString(), QString(), QString(), 0});
}
}  // namespace

QString SaveSettlement(const TSettlement& settlement) {
    const bool concise = SysPara.SysModel == 1;
    if (concise && std::any_of(settlement.parts.begin(), settlement.parts.end(), typedByName) &&
        !EnsureMaterialClass(QStringLiteral("50")))
        throw SaleRefused(QStringLiteral("配件的简易类别无法建立，不能保存！"));
    QString saved;
    RunSave([&](SqlTransaction& tx) {
        TSettlement s = settlement;   // a run again starts from the window's lines
        if (concise)
            for (TSettleLine& l : s.parts)
                if (typedByName(l)) l.materialID = conciseGoods(tx, l.name.trimmed());
        const QString state =
            tx.Value(QStringLiteral("select CurState from bCarFix where ComUnit_ID=? and Fix_No=?"), {unit(), s.fixNo}).toString().trimmed();
        const int fixID =
            tx.Value(QStringLiteral("select Fix_ID from bCarFix where ComUnit_ID=? and Fix_No=?"), {unit(), s.fixNo}).toInt();
        if (fixID == 0) throw SaleRefused(QStringLiteral("报修单号输入错误！"));
        if (!s.modify && state == QLatin1String("S"))
            throw SaleRefused(QStringLiteral("报修单") + s.fixNo + QStringLiteral("已被结算，不能重复结算！"));
        const QString no = writeServiceRows(tx, s, s.services);
        if (no.isEmpty()) throw SaleRefused(QStringLiteral("维修项目第一行必须录入！"));
        for (const TSettleLine& l : s.parts)
            if (l.written() && l.orderID > 0) reprice(tx, no, l, s.tax);
        tx.Exec(QStringLiteral("delete from bSettle where ComUnit_ID=? and Settle_No=?"), {unit(), no});
        const QString card =
            tx.Value(QStringLiteral("select Leaguer_Card from aClient where Client_ID=? and ComUnit_ID=?"), {s.clientID, unit()}).toString();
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
        writeHeader(tx, s, no, inputTime);
        if (s.markSettled) {
            tx.Exec(QStringLiteral("update bCarFix set CurState='S' where Fix_No=? and ComUnit_ID=?"), {s.fixNo, unit()});
            tx.Exec(QStringLiteral("update aOutMemo set CurState='S' where Fix_No=? and ComUnit_ID=?"), {s.fixNo, unit()});
        } else if (state == QLatin1String("S")) {
            // A settled order keeps its sales-out rows settled when its settlement is written again.
            tx.Exec(QStringLiteral("update aOutMemo set CurState='S' where Fix_No=? and ComUnit_ID=?"), {s.fixNo, unit()});
        }
        // Row 1 of the settlement carries the header's amounts, of the number actually taken.
        tx.Exec(QStringLiteral("update bSettle set OShould_Amt=(select max(h.OShould_Amt) from aOutMemo h where h.OutBase_No=? and "
                               "h.RowNo=1 and h.ComUnit_ID=?),OReal_Amt=(select max(h.OReal_Amt) from aOutMemo h where "
                               "h.OutBase_No=? and h.RowNo=1 and h.ComUnit_ID=?) where ComUnit_ID=? and Settle_No=? and RowNo=1"),
                {no, unit(), no, unit(), unit(), no});
        saved = no;
    });
    return saved;
}

void DeleteSettlement(const QString& no, int rowNo, const QString& logLine) {
    RunSave([&](SqlTransaction& tx) {
        tx.Exec(AppSetup.IsFirebird() ? QStringLiteral("execute procedure P_bSettle_D(?,?,?,?)") : QStringLiteral("exec P_bSettle_D ?,?,?,?"),
                {rowNo > 0 ? QStringLiteral("L") : QStringLiteral("A"), unit(), rowNo, no});
        const TLogLines lines({logLine});
        DBVarObj->WriteOpLog(tx, (rowNo > 0 ? QStringLiteral("删除行 结算单号:") : QStringLiteral("删除单据 结算单号:")) + no);
    });
}

double SettlementReceipts(const QString& no) {
    return MVars->SqlValue(QStringLiteral("select coalesce(sum(sReal_Amt),0) from aShouldGet where OutListNo=? and ComUnit_ID=?"),
                           {no, unit()})
        .toDouble();
}
