#pragma once
// A repair shop on a fresh database: unit "1" numbering its orders "WX;YYMMDD001" on the
// business date 2025-04-07, the repair views and numbering of the repair series, a private
// and a rental client type, and a few service items.
#include "core/fb_catalogue.h"
#include "core/schema_catalogue.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "tests/config/record_window_fixture.h"

#include <QDate>

class RepairShop : public RecordWindowTest {
protected:
    RepairShop() {
        SysPara.SeriesNo = QStringLiteral("4");
        SysPara.GoodsTitle = QStringLiteral("配件");
        SysPara.CarNoPre = QStringLiteral("苏B");
        MVars->LogDate = QDate(2025, 4, 7);
        MVars->LogDateText = QStringLiteral("2025-04-07");
        CurOperator.OperatorName = QStringLiteral("王师傅");
        // The repair objects belong to the repair series: the login's upgrade makes them there.
        for (const char* view : {"V_bCarFix", "V_bCarSubFix", "V_bCarPre"})
            if (!FbCatalogue(MainDatabase()).ViewExists(QLatin1String(view)))
                SqlExec(MainDatabase(), ProgramSchema(true).view(QLatin1String(view))->text);
        for (const char* name : {"P_GetMaxNo_Fix", "P_GetMaxNo_YearFix"})
            SqlExec(MainDatabase(), ReplacingFbText(ProgramSchema(true).procedure(QLatin1String(name))->text));
        SqlExec(MainDatabase(), "update or insert into cComUnit (ComUnit_ID, ComUnit_Name, Fix_Fmt) values ('1', ?, 'WX;YYMMDD001') "
                                "matching (ComUnit_ID)", {QStringLiteral("顺达汽修")});
        DBVarObj->LoadNumberFormats();
        for (const auto& [id, name] : {std::pair{"01", "私家车"}, {"10", "长途租赁"}})
            SqlExec(MainDatabase(), "update or insert into cClientType (ClientType_ID, ClientType_Name) values (?, ?) matching (ClientType_ID)",
                    {QLatin1String(id), QString::fromUtf8(name)});
        SqlExec(MainDatabase(), "update or insert into cFixMode (FixMode_ID, FixMode_Name) values (1, ?) matching (FixMode_ID)",
                {QStringLiteral("小修")});
        for (const auto& [id, name, fee] : {std::tuple{"FW100001", "更换机油", 80.0}, {"FW100002", "四轮定位", 120.0}})
            SqlExec(MainDatabase(), "insert into aMaterial (Material_ID, Material_Name, Material_BigType, Retail_Price, Use_Flag) "
                                    "values (?, ?, 'FW', ?, 'Y')",
                    {QLatin1String(id), QString::fromUtf8(name), fee});
    }
};
