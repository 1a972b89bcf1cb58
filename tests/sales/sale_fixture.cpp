/*
 * Builds the small shop, the documents and the server set-up shared by the sales tests. Shop fills
 * the database and the program's global state (operator, unit, parameters), so the test database
 * must exist before it. Sale makes a new document from lines built by Line, and Reopen makes one
 * read back from aOutMemo for a modification. SaveOnTills runs SaveSale from several stations
 * against a server database and sets the globals it needs itself, without a Shop. Value,
 * CardRemain and Count read results back from MainDatabase.
 */
#include "tests/sales/sale_fixture.h"

#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"

#include "tests/support/firebird_server.h"

#include <QMutex>
#include <QSqlQuery>
#include <gtest/gtest.h>

namespace sale_fixture {

// Named one by one: a directive would bring the stock fixture's Line beside this one into every
// test that uses the sales fixture.
using stock_fixture::AddBatch;
using stock_fixture::AddGoods;
using stock_fixture::EnsureNumbering;
using stock_fixture::kUnit;
using stock_fixture::SetPara;

Shop::Shop() {
    EnsureNumbering(MainDatabase());
    CurOperator.OperatorName = QStringLiteral("tester");
    DBVarObj->CurComUnitID = kUnit;
    MVars->InputDateText = QStringLiteral("2024-03-05");
    Para("PermitOut", "N");
    Para("NeedAudit", "N");
    Para("AccDefAmt", "N");
    SysPara.OutArith = QStringLiteral("F");
    AddGoods(kG, QStringLiteral("板蓝根颗粒"), QStringLiteral("10g*20袋"));
    AddGoods(kV, QStringLiteral("维生素C片"), QStringLiteral("100片"));
    // Stock comes to 13 of kG in two batches and 20 of kV in one. The shortages and messages the
    // tests expect rest on these numbers, and on g1 being older than g2 where goods leave first in
    // first out.
    g1 = AddBatch(kG, 5, "2024-02-10");
    g2 = AddBatch(kG, 8, "2024-03-01");
    v1 = AddBatch(kV, 20, "2024-01-15");
    AddClient(QStringLiteral("gr001"), QStringLiteral("普通个人客户"));
    AddClient(QStringLiteral("m001"), QStringLiteral("王芳"), 200);
}

std::unique_ptr<Shop> OpenSalesUnit(const QDate& day) {
    ExecBound("delete from cComUnit");
    ExecBound("insert into cComUnit(ComUnit_ID,ComUnit_Name,OutBase_Fmt) values('1','总店','XS;YYMM-00001')");
    auto shop = std::make_unique<Shop>();
    DBVarObj->LoadNumberFormats();
    MVars->LogDate = day;
    MVars->LogDateText = day.toString(Qt::ISODate);
    DBVarObj->LoadOperator("ADMIN");
    // Set after LoadOperator and after Shop, which put in tester, so that 张三 is the name that
    // remains. InputDateText is set by Shop to 2024-03-05 whatever day is; LogDate follows day.
    CurOperator.OperatorName = QStringLiteral("张三");
    SysPara.DigitNumOfNum = QStringLiteral("0");
    ExecBound("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',1,'主仓库')");
    return shop;
}

void Para(const QString& key, const QString& value) {
    SetPara(key, value);
    // Only these three keys are mirrored in memory. For others a test sets SysPara itself, as it
    // does with OutArith.
    if (key == QLatin1String("PermitOut")) SysPara.PermitOut = value;
    if (key == QLatin1String("NeedAudit")) SysPara.NeedAudit = value;
    if (key == QLatin1String("AccDefAmt")) SysPara.AccDefAmt = value;
}

void AddClient(const QString& id, const QString& name, double cardRemain, const QString& seller) {
    // ASSERT_TRUE returns from AddClient only: a failed insert marks the test as failed, but the
    // caller, Shop's constructor included, carries on.
    ASSERT_TRUE(ExecBound("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,Leaguer_Card,Card_Status,"
                                 "CardRemain_Amt,C_Seller,Tel) values(?,?,?,'01',?,'Y',?,?,'0571-1234')",
                                 {kUnit, id, name, QStringLiteral("C") + id, cardRemain, seller}));
}

TSaleLine Line(const QString& goods, double qty, double unitPrice) {
    TSaleLine l;
    l.goods = goods;
    l.name = goods == kG ? QStringLiteral("板蓝根颗粒") : QStringLiteral("维生素C片");
    l.pattern = goods == kG ? QStringLiteral("10g*20袋") : QStringLiteral("100片");
    // QString::number keeps six significant digits: 17.75 stays 17.75, but 1234567 would turn into
    // 1.23457e+06.
    l.qty = QString::number(qty);
    l.price = l.unitPrice = QString::number(unitPrice);
    l.agio = QStringLiteral("1");
    l.tax = QStringLiteral("0");
    l.storeID = QStringLiteral("1");
    l.storeName = QStringLiteral("主仓库");
    return l;
}

TSaleDoc Sale(const QList<TSaleLine>& lines, const QString& client) {
    TSaleDoc d;
    d.unit = kUnit;
    d.clientType = QStringLiteral("01");
    d.client = client;
    d.storeID = QStringLiteral("1");
    d.storeName = QStringLiteral("主仓库");
    d.outDate = QStringLiteral("2024-03-05");
    d.outName = QStringLiteral("tester");
    d.lines = lines;
    // Worked out from the lines as they are now, e.g. 2 at 9.5 give 19. A test that changes the
    // lines later has to set the amounts itself.
    d.shouldAmt = d.realAmt = QString::number(SaleShouldAmt(d));
    return d;
}

TSaleDoc Reopen(const QString& no) {
    TSaleDoc d = Sale({});
    d.action = 'E';
    d.no = no;
    QSqlQuery q = SqlExec(MainDatabase(),
                          "select Material_ID,PerOut_Num,Out_UnitPrice,Order_ID,outList_No,OutInWare_No,OStorePos_ID,"
                          "Client_ID2,AmtMode_ID,Audit_State,Batch_No,Score_Amt from aOutMemo where ComUnit_ID=? and OutBase_No=? order by RowNo",
                          {kUnit, no});
    while (q.next()) {
        TSaleLine l = Line(q.value(0).toString().trimmed(), q.value(1).toDouble(), q.value(2).toDouble());
        l.orderID = q.value(3).toString();
        l.listNo = q.value(4).toString();
        l.inWareNo = q.value(5).toString().trimmed();
        l.storeID = q.value(6).toString();
        l.batchNo = q.value(10).toString().trimmed();
        l.score = FormatAmt(q.value(11));
        l.oldQty = l.qty;
        l.oldUnitPrice = l.unitPrice;
        d.lines << l;
        // Repeated for each row, so the document ends up with the values of the last one; when no
        // row is found it keeps the defaults from Sale.
        d.client = q.value(7).toString().trimmed();
        d.amtMode = d.loadedAmtMode = q.value(8).toString();
        d.storedAuditState = q.value(9).toString().trimmed();
    }
    // The received amount is read from row 1 alone, while the due amount is worked out anew from
    // the lines, so the two may differ, as after a part payment.
    d.loadedRealAmt = Value("select OReal_Amt from aOutMemo where ComUnit_ID=? and OutBase_No=? and RowNo=1", {kUnit, no}).toString();
    d.shouldAmt = QString::number(SaleShouldAmt(d));
    d.realAmt = d.loadedRealAmt;
    return d;
}

QString ServerShopScript(int stock, const QString& more) {
    // arg replaces %1 in the literal only, because more is appended afterwards; per cent signs in
    // more stay as they are. Each statement in more needs its own semicolon, as commit follows
    // directly.
    return QStringLiteral(
               "insert into aMaterial (Material_ID, Material_Name, Material_Pattern, Use_Flag, Material_BigType, Material_TinyType, "
               "MidType_ID) values ('01010001', '板蓝根颗粒', '10g*20袋', 'Y', '01', '01', '-');\n"
               "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, In_Date, Material_ID, In_Num, Out_Num, Back_Num, "
               "Unit_Price, StorePos_ID, Batch_No, iBillType_ID, Audit_State) values ('1', 1, 'IN0001', 1, '2024-02-10', '01010001', "
               "%1, 0, 0, 5, 1, '', 1, 'V');\n"
               "update or insert into sPaEx (Para_ID, Para_Name) values ('PermitOut', 'N') matching (Para_ID);\n")
               .arg(stock) +
           more + QStringLiteral("commit;\n");
}

QString OpenServerShop(FirebirdServer& server, const QString& password, int stock, const QString& more) {
    const QString why = server.StartOnFreshDatabase(password);
    return why.isEmpty() ? server.RunScript(password, ServerShopScript(stock, more)) : why;
}

TillRace SaveOnTwoTills(FirebirdServer& server, const QString& password, const QString& holdSql, const TSaleDoc& sale) {
    return SaveOnTills(server, password, holdSql, sale, 2, 1);
}

TillRace SaveOnTills(FirebirdServer& server, const QString& password, const QString& holdSql, const TSaleDoc& sale, int tills,
                     int salesEach) {
    CurOperator.OperatorName = QStringLiteral("tester");
    DBVarObj->CurComUnitID = kUnit;
    MVars->InputDateText = QStringLiteral("2024-03-05");
    SysPara.PermitOut = QStringLiteral("N");
    TillRace race;
    QMutex lock;
    race.stations = server.RunStations(password, holdSql, tills, [&](QSqlDatabase& db, int) {
        for (int i = 0; i < salesEach; ++i) {
            try {
                // Saved outside the lock so that the tills really compete; the lock covers only
                // the shared lists. A refusal is caught inside the loop and the till goes on with
                // its next sale: 2 tills with 3 sales each can leave up to 6 entries in saved and
                // refused together.
                const QString no = SaveSale(db, sale);
                QMutexLocker l(&lock);
                race.saved << no;
            } catch (const SqlError& e) {
                QMutexLocker l(&lock);
                race.refused << e.message;
            }
        }
    });
    return race;
}

QVariant Value(const QString& sql, const QVariantList& values) {
    // No row gives an invalid QVariant, which reads as 0 or an empty string, so a check for 0
    // cannot tell a missing row from a stored zero.
    QSqlQuery q = SqlExec(MainDatabase(), sql, values);
    return q.next() ? q.value(0) : QVariant();
}

double CardRemain(const QString& client) {
    return Value("select CardRemain_Amt from aClient where ComUnit_ID=? and Client_ID=?", {kUnit, client}).toDouble();
}

int Count(const QString& table) { return Value("select count(*) from " + table).toInt(); }

}  // namespace sale_fixture
