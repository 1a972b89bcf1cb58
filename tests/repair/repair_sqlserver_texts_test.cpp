// The SQL Server texts of the repair subsystem, which cannot run here: checked as text on the
// rules that keep numbers and rows apart between stations and the money right: the order item
// and vehicle order procedures, the settlement's save batch and the goods a concise-mode part
// typed by name becomes.
#include "core/operator.h"
#include "core/schema_catalogue.h"
#include "purchase/typed_records.h"
#include "tests/repair/settle_shop.h"
#include "tests/support/global_state.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace {
QString procedureText(const char* name) {
    const SchemaRoutine* r = ProgramSchema(false).procedure(QLatin1String(name));
    return r ? r->text.simplified() : QString();
}
// A rule of a procedure: a piece of its text.
struct Rule {
    const char* procedure;
    const char* text;
};
void expectRules(std::initializer_list<Rule> rules) {
    for (const Rule& r : rules) EXPECT_TRUE(procedureText(r.procedure).contains(QString::fromUtf8(r.text))) << r.procedure << ": " << r.text;
}
}  // namespace

TEST(RepairSqlServerTexts, OrderItemsAndVehicleOrdersTakeTheirNumbersUnderLockInOneTransaction) {
    expectRules({
        {"P_bCarSubFix", "SET XACT_ABORT ON begin tran"},
        // No item without its order; an item the order holds is rewritten, not added twice.
        {"P_bCarSubFix", "if (@Fix_ID is null) begin"},
        {"P_bCarSubFix", "where ComUnit_ID = @ComUnit_ID and Fix_ID = @Fix_ID and Material_ID = @Material_ID) update bCarSubFix set"},
        {"P_bCarSubFix", "if (@RowNo = -1) select @RowNo = isnull(max(RowNo), 0) + 1 from bCarSubFix with (updlock, holdlock) "
                         "where ComUnit_ID = @ComUnit_ID and Fix_ID = @Fix_ID"},
        {"P_bCarPre", "SET XACT_ABORT ON begin tran"},
        // YYMM-NNN of the order's month, counted over the unit's numbers of exactly that form.
        {"P_bCarPre", "set @Head = left(convert(varchar(6), @CarPre_Date, 12), 4) + '-'"},
        {"P_bCarPre", "from bCarPre with (updlock, holdlock) where ComUnit_ID = @ComUnit_ID and CarPre_No like @Head + '[0-9][0-9][0-9]'"},
        {"P_bCarPre", "if (@Counter > 999) begin"},
        {"P_bCarPre", "set @CarPre_No = @Head + right('00' + convert(varchar(3), @Counter), 3)"},
        // The receivable owes what the deposit leaves, its key taken under lock.
        {"P_bCarPre", "when isnull(@PrePay_Amt, 0) < 0 then 0 when @PrePay_Amt > @Top then @Top else @PrePay_Amt end"},
        {"P_bCarPre", "from aShouldGet with (updlock, holdlock) where ComUnit_ID = @ComUnit_ID"},
        {"P_bCarPre", "@CarPre_Date, @All_Amt, N'车辆订购', 1, @Paid,"},
        {"P_bCarPre", "sGet_Amt = @All_Amt, sReal_Amt = @Paid, Get_ComName = @Client_ID"},
        {"P_bCarPre", "delete from aShouldGet where ComUnit_ID = @ComUnit_ID and OutListNo = @CarPre_No and GetRemark = N'车辆订购'"},
        {"P_bCarPre", "commit tran select @CarPre_No as CarPre_No"},
    });
}

// A name typed in the concise mode (settlement parts, sales rows) becomes goods through the
// same procedures in both dialects: under SQL Server each reads what it counts under a lock kept
// to the end of the save's transaction, so two stations never share a code.
TEST(RepairSqlServerTexts, ConciseModeGoodsTakeTheirCodesUnderLock) {
    expectRules({
        {"P_NEWMATERIAL_MINI", "SET NOCOUNT ON SET XACT_ABORT ON begin tran"},
        // The class's codes: prefix and six digits, the others passed over before any is read
        // as a number, wildcards in the prefix taken literally.
        {"P_NEWMATERIAL_MINI", "set @Like = replace(replace(replace(@Prefix, '[', '[[]'), '%', '[%]'), '_', '[_]') + '%'"},
        {"P_NEWMATERIAL_MINI", "select @Next = max(case when right(Material_ID, 6) like '[0-9][0-9][0-9][0-9][0-9][0-9]' "
                               "then convert(bigint, right(Material_ID, 6)) end) from aMaterial with (updlock, holdlock) "
                               "where Material_ID like @Like and len(Material_ID) >= len(@Prefix) + 6"},
        {"P_NEWMATERIAL_MINI", "set @Next = case when @Next is null then 10001 else @Next + 1 end"},
        {"P_NEWMATERIAL_MINI", "else right('00000' + convert(varchar(15), @Next), 6) end"},
        {"P_NEWMATERIAL_MINI", "values (@RltID, @MATERIAL_NAME, @MATERIAL_BIGTYPE,"},
        {"P_NEWMATERIAL_MINI", "commit tran select @RltID as RltID"},
        // A colour or unit of the name is found before one is made, both under the lock.
        {"P_NEWCOLOR", "select top 1 @NewID = Color_ID from cColor with (updlock, holdlock) where Color_Name = @Color_Name "
                       "if (@NewID is null) begin select @NewID = isnull(max(Color_ID), 0) + 1 from cColor with (updlock, holdlock)"},
        {"P_NEWCOLOR", "commit tran select convert(varchar(20), @NewID) as RltNo"},
        {"P_NewMaterialUnit", "select top 1 @RltNo = MaterialUnit_ID from cMaterialUnit with (updlock, holdlock) where "
                              "MaterialUnit_Name = @MaterialUnit_Name if (@RltNo is null) begin"},
        {"P_NewMaterialUnit", "then convert(int, MaterialUnit_ID) end), 0) + 1 from cMaterialUnit with (updlock, holdlock)"},
        {"P_NewMaterialUnit", "if (@NewID > 99) begin throw 50001"},
        {"P_NewMaterialUnit", "set @RltNo = right('0' + convert(varchar(3), @NewID), 2)"},
    });
    // The callers pass one name; the goods procedure's sixteen values are checked with every
    // SQL Server procedure's.
    EXPECT_TRUE(procedureText("P_NEWCOLOR").contains("CREATE PROCEDURE dbo.P_NEWCOLOR @Color_Name varchar(60) AS"));
    EXPECT_TRUE(procedureText("P_NewMaterialUnit").contains("CREATE PROCEDURE dbo.P_NewMaterialUnit @MaterialUnit_Name varchar(60) AS"));
}

namespace {
class SettlementSqlServerText : public SettleShop {
protected:
    SqlServerMode ss;
};
}  // namespace

// The settlement under SQL Server is one batch: the service items go out through the sales
// stock-out's text (once, when the requisition does not carry them yet), the rows find their
// sales rows, the order keeps its items, and the header, receivable and settled state follow
// what the Firebird save writes.
TEST_F(SettlementSqlServerText, OneBatchTakesTheNumberStocksOutTheServicesAndBooksTheReceivable) {
    TSettlement direct = Settlement();
    direct.services << Service("FW100001", "更换机油", 80, QStringLiteral("李工"), 2) << Service("FW900001", "客户返利", -5);
    direct.services[0].name = QStringLiteral("O'Neil 保养");
    direct.rebate = 5;
    direct.due = direct.received = 75;
    const QString text = SettlementSaveMsText(direct).simplified();
    const QString u = QStringLiteral("ComUnit_ID='1'");
    for (const QString& part : {
             // The number of the unit's format, taken under lock by the batch.
             QStringLiteral("from aOutMemo with(TABLOCKX) where OutBase_No like 'XS2504-%'"),
             QStringLiteral("if not exists (select 1 from aOutMemo where ComUnit_ID='1' and OutBase_No=@NewNo and Material_ID='FW100001') begin "
                            "select @Relink=NULL select @SumOut_Num = 1 "),
             QStringLiteral("isnull((select max(Order_ID) from aOutMemo where OutBase_No=@NewNo and ComUnit_ID='1' and Material_ID='FW100001'),0),"
                            "@NewNo,'1','FW100001','1','80'"),
             QStringLiteral("exec P_bCarSubFix '1','") + fixNo + QStringLiteral("','-1','FW100001','O''Neil 保养','李工','','N','80',''"),
             QStringLiteral("update aOutMemo set Client_Prize='5',Individual_Integral='75',OShould_Amt='75' where ") + u +
                 QStringLiteral(" and OutBase_No=@NewNo and RowNo=1"),
             QStringLiteral("values('1',@List_No2,'gr001','','2025-04-07','75','',1,'75','李工','") + CurOperator.OperatorName,
             QStringLiteral("update bCarFix set CurState='S' where Fix_No='") + fixNo + QStringLiteral("' and ") + u,
             QStringLiteral("and Settle_No=@NewNo and RowNo=1 select @NewNo")})
        EXPECT_TRUE(text.contains(part)) << part.toStdString() << "\n" << text.toStdString();
    EXPECT_TRUE(text.startsWith(QStringLiteral("declare @NewNo")));
    EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("select @NewNo(?!=)"))), 1) << "the batch closes with its number, once";
    EXPECT_TRUE(text.endsWith(QStringLiteral("select @NewNo")));
    EXPECT_EQ(text.count(QStringLiteral("exec P_bCarSubFix")), 1) << "the rebate is no item of the order";
    EXPECT_EQ(text.count(QStringLiteral("if not exists (select 1 from aOutMemo")), 2) << "each service item goes out once";

    // A settlement of a requisition, modified, with AccDefAmt: the requisition's number, its
    // rows repriced, no receivable made, and an order left unsettled keeps its sales rows settled.
    sale_fixture::Para(QStringLiteral("AccDefAmt"), QStringLiteral("Y"));
    TSettlement joined = Settlement(QStringLiteral("XS2504-00009"));
    joined.modify = true;
    joined.markSettled = false;
    joined.services << Service("FW100001", "更换机油", 90);
    joined.services[0].orderID = 17;
    TSettleLine part = Service("01010001", "板蓝根颗粒", 15);
    part.orderID = 18;
    part.qty = 2;
    joined.parts << part;
    const QString m = SettlementSaveMsText(joined).simplified();
    for (const char* piece : {"declare @NewNo varchar(15) select @NewNo='XS2504-00009'",
                              "update aOutMemo set Out_UnitPrice='90',Retail_Price='90',Out_Agio='1',Out_Tax='0' where Order_ID='17' and "
                              "OutBase_No=@NewNo and ComUnit_ID='1'",
                              "update aOutMemo set Out_UnitPrice='15',Retail_Price='15',Out_Agio='1',Out_Tax='0' where Order_ID='18'",
                              "values ('1','18',@NewNo,'1','01010001','2','15'",
                              "values ('1','17',@NewNo,'2','FW100001','1','90'",
                              "if exists (select 1 from bCarFix where ComUnit_ID='1' and Fix_No="})
        EXPECT_TRUE(m.contains(QString::fromUtf8(piece))) << piece << "\n" << m.toStdString();
    EXPECT_FALSE(m.contains(QStringLiteral("insert into aShouldGet"))) << "the accounts book the receivable";
    EXPECT_FALSE(m.contains(QStringLiteral("select @SumOut_Num ="))) << "nothing new goes out";
    EXPECT_FALSE(m.contains(QStringLiteral("update bCarFix set CurState='S'")));
}

// Under SQL Server a part typed by name is looked up and made by statements of that dialect in
// the settlement's own transaction (the engine is not here: the first statement it refuses shows
// which text runs), and nothing is written when one fails.
TEST_F(SettlementSqlServerText, ConcisePartsAreLookedUpAndMadeByTheDialectsStatements) {
    SysPara.SysModel = 1;
    TSettlement s = Settlement();
    s.services << Service("FW100001", "更换机油", 80);
    TSettleLine typed;
    typed.name = QStringLiteral("火花塞");
    typed.qty = 2, typed.unitPrice = typed.retailPrice = 25;
    s.parts << typed;
    const auto refused = [](const std::function<void()>& run) {
        try {
            run();
        } catch (const SqlError& e) {
            return e.sql.simplified();
        }
        return QStringLiteral("(ran)");
    };
    EXPECT_TRUE(refused([&] { SaveSettlement(s); })
                    .startsWith(QStringLiteral("select top 1 Material_ID from aMaterial where Material_Name=? and Material_BigType<>'FW'")));
    const auto count = [](const char* sql, const QVariantList& values) {
        QSqlQuery q = SqlExec(MainDatabase(), QString::fromUtf8(sql), values);
        return q.next() ? q.value(0).toInt() : -1;
    };
    EXPECT_EQ(count("select count(*) from bSettle", {}), 0);
    EXPECT_EQ(count("select count(*) from aMaterial where Material_Name=?", {typed.name}), 0);
    TypedGoods goods;
    goods.name = typed.name;
    const QString made = refused([&] { RunSave([&](SqlTransaction& tx) { NewTypedGoods(tx, goods, QString(), 0); }); });
    EXPECT_EQ(made, QStringLiteral("exec P_NewMaterial_Mini ") + QStringList(16, QStringLiteral("?")).join(','));
    SysPara.SysModel = 0;
}
