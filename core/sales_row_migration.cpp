#include "core/sales_row_migration.h"

#include "config/sys_para.h"
#include "core/schema_series.h"

namespace {
bool yes(const QString& v) { return v == QLatin1String("Y"); }

struct Copy {
    QString field;
    bool text;   // text fields copy only non-empty values
};

// "update T set F=(select first 1 h.S from <source> where <join> [and h.S<>'']) where [extra and] F is NULL"
SchemaDataFix fill(bool fb, const QString& target, const QString& field, const QString& source,
                   const QString& sourceTable, const QString& sourceField, const QString& join, bool nonEmpty,
                   const QString& extra = QString()) {
    QString sql = QStringLiteral("update ") + target + QStringLiteral(" set ") + field +
                  QStringLiteral("=(select {top1} h.") + sourceField + QStringLiteral(" from ") + source +
                  QStringLiteral(" where ") + join;
    if (nonEmpty) sql += QStringLiteral(" and h.") + sourceField + QStringLiteral("<>''");
    sql += QStringLiteral(") where ") + extra + field + QStringLiteral(" is NULL");
    return {DialectText(sql, fb), {target + '.' + field, sourceTable + '.' + sourceField}, false};
}

SchemaDataFix plain(const QString& sql, const QStringList& needs) { return {sql, needs, false}; }
}  // namespace

bool IsSalesMigrationMarker(const QString& table, const QString& column) {
    return table.compare(QLatin1String("aIntegral"), Qt::CaseInsensitive) == 0 &&
           QStringList({"isToMemo", "isFromIn", "isToSettle", "isFromClient"}).contains(column, Qt::CaseInsensitive);
}

QString SalesMigrationWarningText() {
    return QStringLiteral("本次升级需较长时间(出库记录数越多，时间越长，从几分钟到几小时)，请点击确定后耐心等待！");
}

QList<SalesMigrationStage> SalesRowMigration(bool fb, const QString& exe, const TSysPara& p) {
    QList<SalesMigrationStage> stages;
    const bool repair = IsRepairSeries(exe);

    // Header and points fields from the header table.
    SalesMigrationStage memo{QStringLiteral("isToMemo"), {}};
    const QString pointsJoin = QStringLiteral(
        "aOutMemo.Order_ID=h.Order_ID and h.ScoreOutBase_No=aOutMemo.OutBase_No and aOutMemo.ComUnit_ID=h.ComUnit_ID");
    const QStringList points = {"Individual_Integral", "Product_AddCent",  "Enlist_AddCent", "Halve_Enjoyment",
                                "Other_AddCent",       "Integral_Consume", "Balance_Integral", "Client_Prize"};
    for (const QString& f : points)
        memo.statements << fill(fb, "aOutMemo", f, "aIntegral h", "aIntegral", f, pointsJoin, false, "RowNo=1 and ");
    memo.statements << fill(fb, "aOutMemo", "TrafficFee", "aIntegral h", "aIntegral", "Traffic_Fee", pointsJoin, false,
                            "RowNo=1 and ");
    for (const QString& f : points + QStringList{"Traffic_Fee"})
        memo.statements << plain("update aOutMemo set " + f + "=0 where " + f + " is NULL", {"aOutMemo." + f});

    QList<Copy> header;
    if (repair)
        header << Copy{"Car_Type", true} << Copy{"Car_No", true} << Copy{"Car_KM", false} << Copy{"Fix_No", true}
               << Copy{"DrawMate_Man", true} << Copy{"Work_Man", true} << Copy{"Settle_Date", false}
               << Copy{"CurState", true};
    if (IsMedicalSeries(exe)) header << Copy{"MediFlow_Code", true};
    if (yes(p.NeedAudit)) header << Copy{"Audit_Man", true} << Copy{"Audit_Date", false} << Copy{"Audit_State", true};
    header << Copy{"AmtMode_ID", false} << Copy{"oBillType_ID", false} << Copy{"oBizType_ID", false};
    if (yes(p.ViewTraffic)) header << Copy{"TrafficMode_ID", false};
    if (yes(p.ViewChkMan)) header << Copy{"Chk_Man", true};
    if (yes(p.ViewKeepMan)) header << Copy{"Keep_Man", true};
    if (yes(p.ViewAccMan)) header << Copy{"Acc_Man", true};
    if (yes(p.ViewSeller)) header << Copy{"Co_Seller", true};
    header << Copy{"Price_No", true};
    if (yes(p.ViewHold)) header << Copy{"Hold_No", true};
    header << Copy{"Pact_No", true} << Copy{"AutoAgio_State", true} << Copy{"IsCashPrize", true}
           << Copy{"Head_No", true} << Copy{"Input_DateTime", false};
    if (yes(p.ProfitRidInvoice)) header << Copy{"IS_InVoice", true};
    if (yes(p.ViewReceiveMan)) header << Copy{"Receive_Man", true};
    const QString headerJoin = QStringLiteral("h.ScoreOutBase_No=aOutMemo.OutBase_No and aOutMemo.ComUnit_ID=h.ComUnit_ID");
    for (const Copy& c : header)
        memo.statements << fill(fb, "aOutMemo", c.field, "aIntegral h", "aIntegral", c.field, headerJoin, c.text);
    if (yes(p.ViewGetDays))
        memo.statements << fill(fb, "aOutMemo", "Get_Days", "aIntegral h", "aIntegral", "Get_Days",
                                headerJoin + QStringLiteral(" and h.Get_Days>=0"), false);
    memo.statements << plain("update aOutMemo set Input_DateTime=PerOut_Date where Input_DateTime is NULL",
                             {"aOutMemo.Input_DateTime", "aOutMemo.PerOut_Date"})
                    << plain("update aOutMemo set Get_Days=0 where Get_Days is NULL", {"aOutMemo.Get_Days"});
    stages << memo;

    // Client fields from the client record, batch fields from the consumed stock batch.
    SalesMigrationStage in{QStringLiteral("isFromIn"), {}};
    const QString clientJoin = QStringLiteral("h.Client_ID=aOutMemo.Client_ID2 and h.ComUnit_ID=aOutMemo.ComUnit_ID");
    for (const Copy& c : {Copy{"Client_Name", false}, Copy{"Leaguer_Card", false}, Copy{"Client_Property", true},
                          Copy{"Post_Addr", true}, Copy{"IDcard", true}, Copy{"Sex", false}, Copy{"Tel", true},
                          Copy{"Mobile", true}, Copy{"linkMan_Name", true}})
        in.statements << fill(fb, "aOutMemo", c.field, "aClient h", "aClient", c.field, clientJoin, c.text);
    SchemaDataFix city = fill(fb, "aOutMemo", "City_Name", "aClient h left join cCity gc on h.City_ID=gc.City_ID",
                              "cCity", "City_Name", clientJoin + QStringLiteral(" and gc.City_Name<>''"), false);
    city.sql.replace(QStringLiteral("select first 1 h.City_Name"), QStringLiteral("select first 1 gc.City_Name"));
    city.sql.replace(QStringLiteral("select top 1 h.City_Name"), QStringLiteral("select top 1 gc.City_Name"));
    city.needs << QStringLiteral("aClient.City_ID");
    in.statements << city;
    const QString batchJoin = QStringLiteral(
        "aOutMemo.OutList_No=h.List_No and aOutMemo.OutInWare_No=h.InWare_No and aOutMemo.Material_ID=h.Material_ID"
        " and h.ComUnit_ID=aOutMemo.ComUnit_ID");
    for (const Copy& c : {Copy{"iBillType_ID", false}, Copy{"Unit_Price", false}, Copy{"Batch_No", true},
                          Copy{"Valid_Date", true}, Copy{"Create_Date", false}, Copy{"Face_Quali", true},
                          Copy{"Supplier_Com", false}})
        in.statements << fill(fb, "aOutMemo", c.field, "aAuditor h", "aAuditor", c.field, batchJoin, c.text);
    in.statements << plain(fb ? QStringLiteral("update aClient set ClientType_ID=SUBSTRING(Client_ID from 1 for 2) where "
                                               "ClientType_ID<>SUBSTRING(Client_ID from 1 for 2) and "
                                               "CHARACTER_LENGTH(Client_ID)=8")
                              : QStringLiteral("update aClient set ClientType_ID=substring(Client_ID,1,2) where "
                                               "ClientType_ID<>substring(Client_ID,1,2) and len(Client_ID)=8"),
                           {"aClient.ClientType_ID"})
                 << plain("update aOutMemo set Unit_Price=0 where Unit_Price is NULL", {"aOutMemo.Unit_Price"});
    stages << in;

    if (!repair) return stages;
    // Settlement rows take the header of their sales document's first row (the same source in
    // both dialects: the rows already carry it after the first stage).
    SalesMigrationStage settle{QStringLiteral("isToSettle"), {}};
    const QString settleJoin = QStringLiteral(
        "h.OutBase_No=bSettle.Settle_No and h.RowNo=1 and bSettle.ComUnit_ID=h.ComUnit_ID");
    for (const Copy& c : {Copy{"Fix_No", false}, Copy{"Car_Type", true}, Copy{"Car_No", false}, Copy{"Car_KM", false},
                          Copy{"Work_Man", true}, Copy{"Settle_Date", false}, Copy{"AmtMode_ID", false}})
        settle.statements << fill(fb, "bSettle", c.field, "aOutMemo h", "aOutMemo", c.field, settleJoin, c.text);
    for (const QString& f : {QStringLiteral("OShould_Amt"), QStringLiteral("OReal_Amt")})
        settle.statements << fill(fb, "bSettle", f, "aOutMemo h", "aOutMemo", f, settleJoin, false, "RowNo=1 and ");
    settle.statements << plain("update bSettle set Settle_Date=Input_Date where Settle_Date is NULL",
                               {"bSettle.Settle_Date"})
                      << plain("update bSettle set OShould_Amt=0 where OShould_Amt is NULL", {"bSettle.OShould_Amt"})
                      << plain("update bSettle set OReal_Amt=0 where OReal_Amt is NULL", {"bSettle.OReal_Amt"});
    stages << settle;

    SalesMigrationStage client{QStringLiteral("isFromClient"), {}};
    const QString settleClient = QStringLiteral("h.ComUnit_ID=bSettle.ComUnit_ID and bSettle.Client_ID=h.Client_ID");
    for (const QString& f : {QStringLiteral("Client_Name"), QStringLiteral("Leaguer_Card")})
        client.statements << fill(fb, "bSettle", f, "aClient h", "aClient", f, settleClient, false);
    SchemaDataFix type = fill(fb, "bSettle", "ClientType_Name",
                              "aClient h left join cClientType cc on cc.ClientType_ID=h.ClientType_ID", "cClientType",
                              "ClientType_Name", settleClient, false);
    type.sql.replace(QStringLiteral(" h.ClientType_Name from"), QStringLiteral(" cc.ClientType_Name from"));
    client.statements << type;
    stages << client;
    return stages;
}
