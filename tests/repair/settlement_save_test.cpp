// The settlement save and delete on a real database: a direct settlement takes its number with
// its first service row, a settlement after a requisition joins the requisition, a failure
// anywhere writes nothing, and a deleted settlement gives the order back to 已领料.
#include "tests/repair/settle_shop.h"

#include "core/operator.h"
#include "sales/sale_save.h"

#include <QSqlRecord>

namespace {
class SettlementSave : public SettleShop {
protected:
    static QString v(const char* sql, const QVariantList& values = {}) { return value(QString::fromUtf8(sql), values); }
    // The first row's columns joined by "|", numbers in their shortest form.
    static QString row(const char* sql, const QVariantList& values = {}) {
        QSqlQuery q = SqlExec(MainDatabase(), QString::fromUtf8(sql), values);
        if (!q.next()) return QStringLiteral("(none)");
        QStringList out;
        for (int i = 0; i < q.record().count(); ++i) {
            const QVariant c = q.value(i);
            out << (c.typeId() == QMetaType::Double ? QString::number(c.toDouble(), 'g', 12) : c.toString().trimmed());
        }
        return out.join('|');
    }
    QString state() const { return v("select CurState from bCarFix where Fix_No=?", {fixNo}); }
};
}  // namespace

TEST_F(SettlementSave, DirectSettlementTakesItsNumberAndBooksTheReceivable) {
    TSettlement s = Settlement();
    TSettleLine work = Service("FW100001", "更换机油", 21.6, QStringLiteral("李工"), 10);
    work.workTime = 3;
    work.retailPrice = 24;
    work.agio = 0.9;
    s.workPrice = 8;
    s.services << work;
    s.due = s.received = 21.6;
    const QString no = SaveSettlement(s);
    EXPECT_EQ(no, QStringLiteral("XS2504-00001"));
    EXPECT_EQ(state(), QStringLiteral("S"));
    EXPECT_EQ(row("select count(*), max(PerOut_Num), max(Out_UnitPrice), max(CurState), max(Fix_No), max(OShould_Amt) "
                  "from aOutMemo where OutBase_No=?", {no}),
              QStringLiteral("1|1|21.6|S|") + fixNo + QStringLiteral("|21.6"));
    // The receivable is handled by the main repairman and belongs to the operator, as under SQL Server.
    EXPECT_EQ(row("select count(*), max(sGet_Amt), max(sReal_Amt), max(HandleMan), max(Cs_Seller) from aShouldGet where OutListNo=?", {no}),
              QStringLiteral("1|21.6|21.6|李工|") + CurOperator.OperatorName);
    EXPECT_EQ(row("select RowNo, Work_Time, Work_Price, Out_Agio, OShould_Amt, cast(Fix_Prize as double precision), "
                  "iif(Order_ID>0, 'Y', 'N') from V_bSettleMemo where OutBase_No=?", {no}),
              QStringLiteral("1|3|8|0.9|21.6|2.16|Y"));
    // The order keeps the settled fee of its service item.
    EXPECT_EQ(row("select count(*), max(Work_Fee) from bCarSubFix where Material_ID='FW100001'"), QStringLiteral("1|21.6"));
}

TEST_F(SettlementSave, SettlementAfterARequisitionJoinsItsDocument) {
    const QString req = Requisition(6, true);
    ASSERT_EQ(state(), QStringLiteral("O"));
    TSettlement s = Settlement(req);
    s.services << Service("FW100001", "更换机油", 80) << Service("FW100002", "四轮定位", 120);
    s.parts = DrawnParts(req, 15);
    ASSERT_EQ(s.parts.size(), 2);   // five from the older batch, one from the newer
    s.due = s.received = 290;
    EXPECT_EQ(SaveSettlement(s), req);
    // The oil change was drawn already: no second sales row; the alignment goes out once.
    EXPECT_EQ(v("select list(trim(Material_ID) || ':' || cast(n as integer), ',') from (select Material_ID, sum(PerOut_Num) as n "
                "from aOutMemo where OutBase_No=? group by Material_ID)", {req}),
              QStringLiteral("01010001:6,FW100001:1,FW100002:1"));
    EXPECT_EQ(stock_fixture::OutNum(g1), 5);
    EXPECT_EQ(stock_fixture::OutNum(g2), 1);
    EXPECT_EQ(row("select count(distinct Out_UnitPrice), max(Out_UnitPrice) from aOutMemo where OutBase_No=? and Material_ID=?",
                  {req, sale_fixture::kG}),
              QStringLiteral("1|15"));
    EXPECT_EQ(v("select list(RowNo || ':' || trim(Material_ID), ',') from (select RowNo, Material_ID from bSettle where Settle_No=? "
                "order by RowNo)", {req}),
              QStringLiteral("1:01010001,2:01010001,3:FW100001,4:FW100002"));
    EXPECT_EQ(row("select OShould_Amt from bSettle where Settle_No=? and RowNo=1", {req}), QStringLiteral("290"));
    EXPECT_EQ(state(), QStringLiteral("S"));
    EXPECT_EQ(v("select count(*) from aShouldGet where OutListNo=?", {req}), QStringLiteral("1"));
}

// Settling marks the order's every sales document settled, and writing the settlement again
// keeps them so; an item on two lines goes out once, both lines on its sales row.
TEST_F(SettlementSave, TheOrdersDocumentsAreSettledTogetherAndAnItemOnTwoLinesGoesOutOnce) {
    const QString req = Requisition(2, false), later = Requisition(1, false);
    TSettlement s = Settlement(req);
    s.services << Service("FW100002", "四轮定位", 120) << Service("FW100001", "更换机油", 80) << Service("FW100002", "四轮定位", 60);
    s.due = s.received = 284;
    ASSERT_EQ(SaveSettlement(s), req);
    const auto states = [&] { return v("select list(distinct trim(CurState)) || ':' || count(*) from aOutMemo where Fix_No=?", {fixNo}); };
    EXPECT_EQ(states(), QStringLiteral("S:4"));
    EXPECT_EQ(row("select count(*), max(Order_ID) from aOutMemo where OutBase_No=? and Material_ID='FW100002'", {req}),
              row("select count(distinct Order_ID), max(Order_ID) from bSettle where Settle_No=? and Material_ID='FW100002'", {req}));
    EXPECT_EQ(v("select count(*) from bSettle where Settle_No=? and Material_ID='FW100002' and Order_ID>0", {req}), QStringLiteral("2"));

    s.modify = true;
    s.markSettled = false;
    for (TSettleLine& l : s.services) l.orderID = 0;
    EXPECT_EQ(SaveSettlement(s), req);
    EXPECT_EQ(states(), QStringLiteral("S:4"));
    EXPECT_EQ(v("select count(*) from bSettle where Settle_No=?", {req}), QStringLiteral("3"));
}

TEST_F(SettlementSave, RefusalsAndFailuresWriteNothing) {
    TSettlement s = Settlement();
    s.services << Service("FW100001", "更换机油", 80);
    s.due = 80;
    SqlExec(MainDatabase(), "create exception E_TEST 'refused by the test'");
    SqlExec(MainDatabase(), "create trigger T_SETTLE_FAIL for bSettle before insert as begin exception E_TEST; end");
    EXPECT_THROW(SaveSettlement(s), SqlError);
    EXPECT_EQ(row("select (select count(*) from aOutMemo), (select count(*) from aShouldGet), (select count(*) from bSettle) "
                  "from rdb$database"),
              QStringLiteral("0|0|0"));
    EXPECT_EQ(state(), QStringLiteral("I"));
    SqlExec(MainDatabase(), "drop trigger T_SETTLE_FAIL");

    const QString no = SaveSettlement(s);
    try {
        SaveSettlement(s);
        ADD_FAILURE() << "settled twice";
    } catch (const SaleRefused& e) {
        EXPECT_EQ(e.message, QStringLiteral("报修单") + fixNo + QStringLiteral("已被结算，不能重复结算！"));
    }
    // Written again as a modification, the settlement keeps one sales row, one receivable.
    s.no = no;
    s.modify = true;
    s.services[0].orderID = v("select Order_ID from aOutMemo where OutBase_No=?", {no}).toInt();
    s.services[0].unitPrice = 90;
    s.due = 90;
    s.received = 50;
    EXPECT_EQ(SaveSettlement(s), no);
    EXPECT_EQ(row("select count(*), max(Out_UnitPrice) from aOutMemo where OutBase_No=?", {no}), QStringLiteral("1|90"));
    EXPECT_EQ(row("select count(*), max(sGet_Amt), max(sReal_Amt) from aShouldGet where OutListNo=?", {no}), QStringLiteral("1|90|50"));
    EXPECT_EQ(row("select Owe_Amt from V_bSettleMemo where OutBase_No=? and RowNo=1", {no}), QStringLiteral("40"));
}

TEST_F(SettlementSave, DeletingGivesTheOrderBackAndLogsIt) {
    const QString req = Requisition(2, false);
    TSettlement s = Settlement(req);
    s.services << Service("FW100001", "更换机油", 80) << Service("FW100002", "四轮定位", 120);
    TSettleLine p;
    p.orderID = v("select Order_ID from aOutMemo where OutBase_No=?", {req}).toInt();
    p.materialID = sale_fixture::kG;
    p.name = QStringLiteral("板蓝根颗粒");
    p.qty = 2;
    p.unitPrice = 15;
    s.parts << p;
    s.due = s.received = 230;
    SaveSettlement(s);

    // Row 1 goes: the lowest row left becomes row 1, the totals follow, received never below 0.
    DeleteSettlement(req, 1, QStringLiteral("数量：2 单价：15"));
    EXPECT_EQ(v("select list(RowNo || ':' || trim(Material_ID), ',') from (select RowNo, Material_ID from bSettle where Settle_No=? "
                "order by RowNo)", {req}),
              QStringLiteral("1:FW100001,3:FW100002"));
    EXPECT_EQ(row("select OShould_Amt, OReal_Amt from aOutMemo where OutBase_No=? and RowNo=1", {req}), QStringLiteral("200|200"));
    EXPECT_EQ(row("select sGet_Amt from aShouldGet where OutListNo=?", {req}), QStringLiteral("200"));
    EXPECT_EQ(state(), QStringLiteral("S"));

    DeleteSettlement(req, 0, QStringLiteral("应收金额200 实收金额200"));
    EXPECT_EQ(state(), QStringLiteral("O"));
    EXPECT_EQ(row("select count(*), max(OShould_Amt), max(OReal_Amt), max(CurState) from aOutMemo where OutBase_No=?", {req}),
              QStringLiteral("3|0|0|O"));   // the sales rows and their stock-out stay
    EXPECT_EQ(row("select (select count(*) from bSettle), (select count(*) from aShouldGet) from rdb$database"), QStringLiteral("0|0"));
    for (const QString& line : {QStringLiteral("删除行 结算单号:") + req + QStringLiteral(" 数量：2 单价：15"),
                                QStringLiteral("删除单据 结算单号:") + req + QStringLiteral(" 应收金额200 实收金额200")})
        EXPECT_EQ(v("select count(*) from sLog where Opr_Text starting with ?", {line}), QStringLiteral("1")) << line.toStdString();
}

TEST_F(SettlementSave, TheRequisitionsRowsKeepTheSettlementInStep) {
    // P_bSettle, called by the sales-out save of a requisition with a settlement.
    const QString req = Requisition(2, false);
    const auto call = [&](const char* action, int row, const char* goods, double qty, double price) {
        SqlExec(MainDatabase(), "execute procedure P_bSettle(?,'1',?,?,?,?,?,'', 'x', '2025-04-07', 0, -1, 0, 1, 0, '', 0, 'gr001', 1, "
                                "'', '', '', '', ?, '', '', 0, '', '2025-04-07', 1, 0, 0)",
                {QLatin1String(action), req, row, QLatin1String(goods), qty, price, fixNo});
    };
    call("A", -1, "01010001", 2, 12);
    call("A", -1, "FW100001", 1, 80);
    EXPECT_EQ(v("select list(RowNo || ':' || Client_Name, ',') from bSettle where Settle_No=?", {req}),
              QStringLiteral("1:普通个人客户,2:普通个人客户"));
    EXPECT_EQ(row("select count(*), max(sGet_Amt) from aShouldGet where OutListNo=?", {req}), QStringLiteral("1|104"));
    call("E", 0, "01010001", 3, 12);
    EXPECT_EQ(row("select count(*), max(sGet_Amt) from aShouldGet where OutListNo=?", {req}), QStringLiteral("1|116"));
}

// In concise mode a part typed by name takes the goods of that name without a pack size, or
// new goods of the simple class; the same name later finds them again.
TEST_F(SettlementSave, ConciseModeGivesTypedPartsTheirGoods) {
    SysPara.SysModel = 1;
    SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name, Material_BigType, Material_Pattern, Use_Flag) "
                            "values ('09990001', ?, '01', 'NGK', 'Y')",
            {QStringLiteral("火花塞")});
    const auto settleWith = [&](const char* part) {
        const QString req = Requisition(1, false);
        TSettlement s = Settlement(req);
        s.markSettled = false;
        s.modify = true;
        s.services << Service("FW100001", "更换机油", 80);
        TSettleLine typed;
        typed.name = QString::fromUtf8(part);
        typed.qty = 2, typed.unitPrice = typed.retailPrice = 25;
        s.parts << typed;
        const QString no = SaveSettlement(s);
        return v("select Material_ID from bSettle where Settle_No=? and UnitPrice=25", {no});
    };
    const QString first = settleWith("火花塞");
    EXPECT_NE(first, QStringLiteral("09990001"));   // the one with a pack size is other goods
    EXPECT_EQ(v("select Material_BigType || '|' || Material_Name from aMaterial where Material_ID=?", {first}), QStringLiteral("50|火花塞"));
    EXPECT_EQ(settleWith("火花塞"), first);
    SysPara.SysModel = 0;
}

// SQL Server reaches the settlement procedures by the same names; the callers' parameters are
// checked with every SQL Server procedure.
TEST(SettlementProcedures, ExistInBothDialects) {
    for (bool firebird : {true, false})
        for (const char* name : {"P_bSettle", "P_bSettle_D"})
            EXPECT_NE(ProgramSchema(firebird).procedure(QLatin1String(name)), nullptr) << name << firebird;
}
