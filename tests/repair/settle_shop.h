#pragma once
// The repair shop with stock: unit "1" numbering its sales "XS;YYMM-00001" and its orders as
// RepairShop does, warehouse 1 主仓库, part 01010001 (板蓝根颗粒, batches of 5 and 8), the client
// gr001, the settlement views and procedures, and the repair order WX250407001 with the
// service item 更换机油.
#include "repair/repair_orders.h"
#include "repair/settlements.h"
#include "sales/sale_save.h"
#include "tests/repair/repair_shop.h"
#include "tests/sales/sale_fixture.h"

class SettleShop : public RepairShop {
protected:
    SettleShop() {
        using namespace stock_fixture;
        for (const char* view : {"V_bSettle", "V_bSettleMemo"})
            if (!FbCatalogue(MainDatabase()).ViewExists(QLatin1String(view)))
                SqlExec(MainDatabase(), ProgramSchema(true).view(QLatin1String(view))->text);
        for (const char* name : {"P_bSettle", "P_bSettle_D"})
            SqlExec(MainDatabase(), ReplacingFbText(ProgramSchema(true).procedure(QLatin1String(name))->text));
        SqlExec(MainDatabase(), "update cComUnit set OutBase_Fmt='XS;YYMM-00001' where ComUnit_ID='1'");
        DBVarObj->LoadNumberFormats();
        EnsureNumbering(MainDatabase());
        MVars->InputDateText = QStringLiteral("2025-04-07");
        for (const char* key : {"PermitOut", "NeedAudit", "AccDefAmt"}) sale_fixture::Para(QLatin1String(key), QStringLiteral("N"));
        SysPara.OutArith = QStringLiteral("F");
        SysPara.Store_Fix = QStringLiteral("Y");
        AddGoods(sale_fixture::kG, QStringLiteral("板蓝根颗粒"), QStringLiteral("10g*20袋"));
        g1 = AddBatch(sale_fixture::kG, 5, "2025-02-10");
        g2 = AddBatch(sale_fixture::kG, 8, "2025-03-01");
        sale_fixture::AddClient(QStringLiteral("gr001"), QStringLiteral("普通个人客户"));
        SqlExec(MainDatabase(), "insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name) values('1',1,?)", {QStringLiteral("主仓库")});
        fixNo = NewOrder(QStringLiteral("苏B12345"));
    }

    // A repair order of gr001's car with the oil change; its number.
    static QString NewOrder(const QString& carNo) {
        TRepairOrder o;
        o.clientID = QStringLiteral("gr001");
        o.sendCarMan = QStringLiteral("普通个人客户");
        o.clientTypeID = QStringLiteral("01");
        o.carType = QStringLiteral("桑塔纳");
        o.carNo = carNo;
        o.workMan = QStringLiteral("李工");
        o.upCarDate = QDate(2025, 4, 7);
        o.lines << TRepairLine{1, QStringLiteral("FW100001"), QStringLiteral("更换机油"), QString(), QStringLiteral("李工"), QString(),
                               QStringLiteral("N"), QString(), 80};
        SaveNewRepairOrder(o, QStringLiteral("私家车"), QDate(2025, 4, 7), QStringLiteral("王师傅"));
        return o.fixNo;
    }

    // The materials drawn for the order by the sales-out save: the part and, when asked, the oil change.
    QString Requisition(double qty, bool withService) {
        QList<TSaleLine> lines{sale_fixture::Line(sale_fixture::kG, qty, 12)};
        if (withService) {
            TSaleLine s = sale_fixture::Line(QStringLiteral("FW100001"), 1, 80);
            s.name = QStringLiteral("更换机油");
            lines << s;
        }
        TSaleDoc d = sale_fixture::Sale(lines, QStringLiteral("gr001"));
        d.outDate = QStringLiteral("2025-04-07");
        d.fixNo = fixNo;
        return SaveSale(MainDatabase(), d);
    }

    // The part's rows drawn by requisition `req`, settled at `price`.
    static QList<TSettleLine> DrawnParts(const QString& req, double price) {
        QList<TSettleLine> lines;
        QSqlQuery parts = SqlExec(MainDatabase(), "select Order_ID, PerOut_Num from aOutMemo where OutBase_No=? and Material_ID=? order by RowNo",
                                  {req, sale_fixture::kG});
        while (parts.next()) {
            TSettleLine p;
            p.orderID = parts.value(0).toInt();
            p.materialID = sale_fixture::kG;
            p.name = QStringLiteral("板蓝根颗粒");
            p.qty = parts.value(1).toDouble();
            p.unitPrice = p.retailPrice = price;
            lines << p;
        }
        return lines;
    }

    // A settlement of the order with its header filled as the window fills it.
    TSettlement Settlement(const QString& no = QString()) const {
        TSettlement s;
        s.no = no;
        s.fixNo = fixNo;
        s.clientID = QStringLiteral("gr001");
        s.clientName = QStringLiteral("普通个人客户");
        s.clientTypeID = QStringLiteral("01");
        s.clientTypeName = QStringLiteral("私家车");
        s.carType = QStringLiteral("桑塔纳");
        s.carNo = QStringLiteral("苏B12345");
        s.workMan = QStringLiteral("李工");
        s.signMan = QStringLiteral("小王");
        s.settleDate = QDate(2025, 4, 7);
        return s;
    }
    static TSettleLine Service(const char* id, const char* name, double fee, const QString& fixMan = QString(), double per = 0) {
        TSettleLine l;
        l.materialID = QLatin1String(id);
        l.name = QString::fromUtf8(name);
        l.unitPrice = l.retailPrice = fee;
        l.fixMan = fixMan;
        l.fixPer = per;
        return l;
    }

    QString fixNo;
    stock_fixture::Batch g1, g2;
};
