// Two workstations through a Firebird server: one deletes a stock-in while the other sells from
// its batch.  The delete locks the batches where it checks that none went out, so one of the two
// goes through and the other is refused; never both.
#include "goods/stock_out.h"
#include "purchase/stock_in_deletes.h"
#include "purchase/stock_in_save.h"
#include "tests/goods/stock_fixture.h"
#include "tests/support/firebird_server.h"
#include "tests/support/test_database.h"

#include <QMutex>
#include <QSqlDatabase>
#include <gtest/gtest.h>

using namespace stock_fixture;

TEST(StockInDeleteServer, DeletingAStockInWhileASaleTakesFromItsBatchLetsOnlyOneThrough) {
    TestDatabase local;   // the program's objects and settings, as a workstation has them
    const QString password = QStringLiteral("Delete-Sale-3");
    FirebirdServer server;
    const QString why = server.StartOnFreshDatabase(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    // Two stock-ins of 5, one of a goods each: I1 of G1 (deleted whole), I2 of G2 (its row 1
    // deleted); the sale takes 2 of that goods.
    QString script =
        "insert into cComUnit (ComUnit_ID, ComUnit_Name, InWare_Fmt, OutBase_Fmt) values ('1', 'A', 'RK;YYMMDD001', "
        "'P;YYMM-00001');\n"
        "update or insert into sPaEx (Para_ID, Para_Name) values ('PermitOut', 'N') matching (Para_ID);\n"
        "insert into aStorePos (ComUnit_ID, StorePos_ID, StorePos_Name) values ('1', 1, 'S1');\n";
    for (int i = 1; i <= 2; ++i)
        script += QStringLiteral(
                      "insert into aMaterial (Material_ID, Material_Name, Use_Flag, Material_BigType, MidType_ID, "
                      "Material_TinyType) values ('G%1', '药%1', 'Y', '01', '-', '01');\n"
                      "insert into aAuditor (ComUnit_ID, List_No, InWare_No, aOrder_ID, Material_ID, StorePos_ID, In_Num, "
                      "Out_Num, Back_Num, Unit_Price, Audit_State, In_Date, iBillType_ID, Should_Amt, Real_Amt) values "
                      "('1', %1, 'I%1', 1, 'G%1', 1, 5, 0, 0, 2, 'V', '2024-04-01', 1, 10, 0);\n")
                      .arg(i);
    const QString shop = server.RunScript(password, script + "commit;\n");
    ASSERT_TRUE(shop.isEmpty()) << shop.toStdString();

    const struct {
        const char *goods, *doc, *sale;
        int listNo;   // 0: the whole document
    } cases[] = {{"G1", "I1", "OUT001", 0}, {"G2", "I2", "OUT002", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doc);
        QMutex lock;
        QStringList deleted, sold, refused, errors;
        // Both stations start waiting on the batch, held by a third.
        const QString stations = server.RunTwoStations(
            password, QStringLiteral("update aAuditor set Unit_Price = 2 where InWare_No = '%1'").arg(c.doc),
            [&](QSqlDatabase& db) {
                const bool deleting = db.connectionName() == QLatin1String("stationA");
                try {
                    if (deleting) {
                        RemoveStockIn(db, {QStringLiteral("1"), QString::fromLatin1(c.doc), c.listNo, false,
                                           QStringLiteral("删除"), QStringLiteral("删除单据 入库单号:")});
                    } else {
                        SaveDocument({Line(QString::fromLatin1(c.goods), 2)}, 'F', QString::fromLatin1(c.sale), db);
                    }
                    QMutexLocker l(&lock);
                    (deleting ? deleted : sold) << QString::fromLatin1(c.doc);
                } catch (const StockInRefused& e) {
                    QMutexLocker l(&lock);
                    refused << QStringLiteral("delete: ") + e.message;
                } catch (const SqlError& e) {
                    QMutexLocker l(&lock);
                    const QString shortage = StockOutRefusal(e);
                    (deleting || shortage.isEmpty() ? errors : refused) << (deleting ? "delete: " : "sale: ") + e.message;
                }
            });
        ASSERT_TRUE(stations.isEmpty()) << stations.toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('|').toStdString();
        ASSERT_EQ(deleted.size() + sold.size(), 1) << refused.join('|').toStdString();
        ASSERT_EQ(refused.size(), 1);
        const QString state = server.Query(
            password, QStringLiteral("select count(*) || ':' || coalesce(cast(sum(Out_Num) as integer), 0) from aAuditor "
                                     "where InWare_No = '%1';\n"
                                     "select count(*) from aOutMemo where OutBase_No = '%2'")
                          .arg(c.doc, c.sale));
        if (sold.isEmpty()) {
            EXPECT_TRUE(refused[0].contains("库存不足")) << refused[0].toStdString();
            EXPECT_EQ(state.simplified(), "0:0 0");
        } else {
            EXPECT_TRUE(refused[0].contains("已出库，不能删除入库信息")) << refused[0].toStdString();
            EXPECT_EQ(state.simplified(), "1:2 1");
        }
    }
}
