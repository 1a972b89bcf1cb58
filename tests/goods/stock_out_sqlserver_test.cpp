#include "core/sys_para.h"
#include "core/dbvar.h"
#include "goods/stock_out.h"
#include "tests/goods/stock_fixture.h"
#include "tests/support/test_database.h"

#include <gtest/gtest.h>

// The SQL Server save batch cannot run here: its text is checked on the cases that matter.
namespace {
struct Params {
    Params(const char* permit, const char* needAudit) {
        SysPara.PermitOut = permit;
        SysPara.NeedAudit = needAudit;
        SysPara.Need_InAudit.text.clear();
    }
    ~Params() { SysPara.PermitOut.text.clear(), SysPara.NeedAudit.text.clear(); }
};

QString Fifo(double qty, const QString& remark = "r") {
    TStockOutLine line = stock_fixture::Line("01010001", qty);
    line.OutRemark = remark;
    return StockOutLineSs('F', "1", line);
}
}  // namespace

TEST(StockOutSqlServer, LineTextDecidesAtRunTimeAndRefusesShortages) {
    TestDatabase t;
    const struct {
        const char* permit;
        const char* needAudit;
        bool refuses, takes;
    } cases[] = {{"N", "N", true, true}, {"Y", "N", false, true}, {"N", "Y", false, false}};
    for (const auto& c : cases) {
        Params p(c.permit, c.needAudit);
        const QString t = Fifo(7);
        EXPECT_TRUE(t.contains(" select @SumOut_Num = 7 ")) << t.toStdString();
        EXPECT_TRUE(t.contains("from aAuditor with (updlock,rowlock) where Material_ID='01010001' and StorePos_ID='1' "
                               "and ComUnit_ID='1' and (In_Num-Back_Num) > Out_Num order by In_Date,List_No"));
        EXPECT_EQ(t.contains("raiserror(@Msg,16,1)"), c.refuses) << c.permit << c.needAudit;
        EXPECT_TRUE(!c.refuses || t.contains("N' 库存不足，不能出库！'"));
        EXPECT_EQ(t.contains("update aAuditor set Out_Num = Out_Num+@CurOut_Num"), c.takes);
        // The shortage lands on the newest batch, a zero batch made inside the batch when there is none.
        EXPECT_TRUE(t.contains("order by In_Date desc,List_No desc if (@FList_No is NULL) begin exec P_GetMaxNo_In"));
    }
    Params p("Y", "N");
    EXPECT_TRUE(Fifo(3, "it's").contains("'it''s'")) << "values are quoted";
    const QString ret = Fifo(-2);
    EXPECT_TRUE(ret.contains(" select @CurOut_Num = -2 "));
    EXPECT_FALSE(ret.contains("CURSOR"));
    // By batch number a batch stored without a number (NULL) has the empty one.
    EXPECT_TRUE(StockOutLineSs('B', "1", stock_fixture::Line("01010001", 3)).contains(" and isnull(Batch_No,'')='' and "));
}

TEST(StockOutSqlServer, AuditPassKeepsTheOwnBatchPartAndSplitsTheRest) {
    TestDatabase t;
    Params p("Y", "Y");
    const TStockOutLine line = stock_fixture::Line("01010001", 10);
    const QString pass = StockOutEditLineSs('F', "1", 5, "IN01", 17, 'V', line);
    const QString save = StockOutEditLineSs('F', "1", 5, "IN01", 17, 'I', line);
    // Only a row not passed yet is passed; a passed document's growing line takes the increase.
    EXPECT_TRUE(pass.contains("select @Pass=1 if exists(select 1 from aOutMemo where ComUnit_ID='1' and Order_ID='17' "
                              "and OutBase_No=@NewNo and Audit_State='V') select @Pass=0"));
    EXPECT_TRUE(pass.contains("update aOutMemo set PerOut_Num=case when @Pass=1 then @CurOut_Num else PerOut_Num+@CurOut_Num end,"));
    EXPECT_TRUE(pass.contains("select @Relink=case when @Pass=1 and @CurOut_Num = 0 then '17' else NULL end"));
    EXPECT_TRUE(pass.contains("and not (List_No='5' and InWare_No='IN01')"));
    EXPECT_TRUE(pass.contains("update aAuditor set Out_Num = Out_Num+@CurOut_Num"));
    EXPECT_TRUE(save.contains("update aOutMemo set PerOut_Num=PerOut_Num+@CurOut_Num,"));
    TStockOutLine passedLine = line;   // a passed document's new line takes its stock
    EXPECT_FALSE(StockOutLineSs('F', "1", line).contains("update aAuditor set Out_Num"));
    passedLine.RowAuditState = "V";
    EXPECT_TRUE(StockOutLineSs('F', "1", passedLine).contains("update aAuditor set Out_Num = Out_Num+@CurOut_Num"));
    EXPECT_FALSE(save.contains("update aAuditor set Out_Num")) << "under audit a plain save takes nothing";
    EXPECT_TRUE(StockOutDeclareSs().contains("@Relink int"));
    EXPECT_TRUE(StockOutDeclareSs().contains("@Pass int"));
}
