/*
 * Composes the ordered list of repair statements that fill empty columns, add fixed rows and
 * backfill derived tables, each with the tables and columns it needs and a critical flag. Nothing
 * is executed here; the caller gets texts in the chosen dialect. Order is part of the content:
 * month sums come first, then the general repairs, the name pieces, the date fills and, for one
 * series, the clinic's service items. Apart from the name of bill type 2, the conditions pick what
 * is still to be repaired, so the list can be run again.
 */
#include "core/schema_data_fixes.h"

#include "core/schema_series.h"
#include "core/sql_lang.h"

#include <QRegularExpression>

// Tells the user to log in as super administrator and run the menu command that upgrades the
// database structure.
QString CriticalUpgradeErrorText() {
    return QStringLiteral("升级时出现严重错误，请用超级管理员登录，然后运行系统菜单下的升级数据库结构命令进行修复！");
}

// Both row limits stand right after "select", so one placeholder serves both dialects: "select
// {top1} X" becomes "select first 1 X" or "select top 1 X". The "{one}" source is not handled
// here; the functions that build the lists replace it themselves.
QString DialectText(QString sql, bool fb) {
    sql.replace(QStringLiteral("{top1}"), fb ? QStringLiteral("first 1") : QStringLiteral("top 1"));
    sql.replace(QStringLiteral("{len}"), fb ? QStringLiteral("char_length") : QStringLiteral("len"));
    return sql;
}

// Takes the first write found anywhere in the text, so it also works inside an "execute block":
// the goods-name repair yields aMaterial. The name ends at the first character that is not a
// letter, digit or underscore, as in "insert into T(A)". A text without a write gives an empty
// string.
QString WrittenTable(const QString& sql) {
    static const QRegularExpression written(QStringLiteral("\\b(?:update|insert\\s+into|delete\\s+from)\\s+(\\w+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    return written.match(sql).captured(1);
}

QList<SchemaDataFix> SchemaDataFixes(bool fb, const QString& exe, const QString& businessDate) {
    const QString day = QuotedStr(businessDate);
    struct Row {
        // Holds Chinese literals as UTF-8 and may contain the placeholders that add() replaces.
        const char* sql;
        // Entries are either a bare table or "table.column"; they are passed on unchanged with the
        // statement.
        QStringList needs;
        // Set by a single row, the one that fills aOutMemo.OutInWare_No; the others keep the
        // default.
        bool critical = false;
    };
    // Several rows depend on their place. TrafficFee is copied from aIntegral only where
    // InvoiceFee is still NULL, so that copy must precede both zero fills: with InvoiceFee set to
    // 0 first, it would find no row. The stored-value card is looked up by name in cAmtMode, so
    // documents must move before its old row is deleted. If the card had code 5, documents with 5
    // become -1, row 5 is deleted, and row -1 is inserted when absent.
    QList<Row> rows = {
        {"update coBillType set oBillType_Name='库间调拨单' where oBillType_ID=2", {"coBillType"}},
        {"update cSupplierCom set Code_Status='使用' where Code_Status is NULL", {"cSupplierCom.Code_Status"}},
        {"update aClient set Code_Status='使用' where Code_Status is NULL", {"aClient.Code_Status"}},
        {"update aClient set Card_Status='Y' where Card_Status is NULL", {"aClient.Card_Status"}},
        {"update aClient set CardAdd_Amt=0 where CardAdd_Amt is NULL", {"aClient.CardAdd_Amt"}},
        {"update aClient set CardRemain_Amt=0 where CardRemain_Amt is NULL", {"aClient.CardRemain_Amt"}},
        {"update aClient set Birth_Cal='阳历' where Birth_Cal is NULL", {"aClient.Birth_Cal"}},
        // The birthdays' month and day of clients written before their trigger (it keeps the rest).
        {"update aClient set BirthDay=BirthDay where Birth_MD is NULL and BirthDay>'1900-01-01'", {"aClient.Birth_MD"}},
        {"update aAuditor set Pre_RetailPrice=0 where Pre_RetailPrice is NULL", {"aAuditor.Pre_RetailPrice"}},
        {"update aAuditor set Pre_JobPrice=0 where Pre_JobPrice is NULL", {"aAuditor.Pre_JobPrice"}},
        {"update aAuditor set Back_Num=0 where Back_Num is NULL", {"aAuditor.Back_Num"}},
        {"update aMaterial set MidType_ID='-' where MidType_ID is NULL", {"aMaterial.MidType_ID"}},
        {"update cMaterialTinyType set MidType_ID='-' where MidType_ID is NULL", {"cMaterialTinyType.MidType_ID"}},
        // Only rows it can fill: a row whose batch is gone would be rewritten by every upgrade.
        {"update aOutMemo set OutInWare_No=(select {top1} InWare_No from aAuditor a where a.List_No=aOutMemo.OutList_No"
         " and a.ComUnit_ID=aOutMemo.ComUnit_ID) where OutInWare_No is NULL and exists (select * from aAuditor a"
         " where a.List_No=aOutMemo.OutList_No and a.ComUnit_ID=aOutMemo.ComUnit_ID)",
         {"aOutMemo.OutInWare_No", "aOutMemo.OutList_No", "aAuditor.InWare_No"},
         true},
        {"update aShouldGet set Cs_Seller=(select {top1} Co_Seller from aOutMemo a where a.OutBase_No=aShouldGet.OutListNo"
         " and a.ComUnit_ID=aShouldGet.ComUnit_ID) where Cs_Seller is NULL and exists (select * from aOutMemo a"
         " where a.OutBase_No=aShouldGet.OutListNo and a.ComUnit_ID=aShouldGet.ComUnit_ID)",
         {"aShouldGet.Cs_Seller", "aOutMemo.Co_Seller"}},
        {"insert into cEarnType(EarnType_ID,EarnType_Name) select 0,'期初应收款' from {one} where not exists"
         " (select * from cEarnType where EarnType_ID=0)",
         {"cEarnType"}},
        {"insert into cPayType(PayType_ID,PayType_Name) select 0,'期初应付款' from {one} where not exists"
         " (select * from cPayType where PayType_ID=0)",
         {"cPayType"}},
        {"insert into cAmtMode(AmtMode_ID,AmtMode_Name) select 0,'欠款' from {one} where not exists"
         " (select * from cAmtMode where AmtMode_ID=0)",
         {"cAmtMode"}},
        // The stored-value card moves to code -1 before the row -1 is added under its own name.
        {"update aOutMemo set AmtMode_ID=-1 where AmtMode_ID in (select AmtMode_ID from cAmtMode"
         " where AmtMode_Name='储值卡刷卡' and AmtMode_ID<>-1)",
         {"aOutMemo.AmtMode_ID", "cAmtMode"}},
        {"update aIntegral set AmtMode_ID=-1 where AmtMode_ID in (select AmtMode_ID from cAmtMode"
         " where AmtMode_Name='储值卡刷卡' and AmtMode_ID<>-1)",
         {"aIntegral.AmtMode_ID", "cAmtMode"}},
        {"delete from cAmtMode where AmtMode_Name='储值卡刷卡' and AmtMode_ID<>-1", {"cAmtMode"}},
        {"insert into cAmtMode(AmtMode_ID,AmtMode_Name) select -1,'储值卡刷卡' from {one} where not exists"
         " (select * from cAmtMode where AmtMode_ID=-1)",
         {"cAmtMode"}},
        {"update aOutMemo set TrafficFee=(select {top1} Traffic_Fee from aIntegral h where h.ComUnit_ID=aOutMemo.ComUnit_ID"
         " and h.Order_ID=aOutMemo.Order_ID and h.ScoreOutBase_No=aOutMemo.OutBase_No)"
         " where RowNo=1 and TrafficFee is NULL and InvoiceFee is NULL",
         {"aOutMemo.TrafficFee", "aOutMemo.InvoiceFee", "aIntegral.Traffic_Fee"}},
        {"update aOutMemo set TrafficFee=0 where TrafficFee is NULL", {"aOutMemo.TrafficFee"}},
        {"update aOutMemo set CardFee=0 where CardFee is NULL", {"aOutMemo.CardFee"}},
        {"update aOutMemo set InvoiceFee=0 where InvoiceFee is NULL", {"aOutMemo.InvoiceFee"}},
        {"update aShouldGet set Rid_Amt=0 where Rid_Amt is NULL", {"aShouldGet.Rid_Amt"}},
        {"update aShouldGet set RidMark='' where RidMark is NULL", {"aShouldGet.RidMark"}},
        {"update aMaterial set IsAgentSale='否' where IsAgentSale is NULL", {"aMaterial.IsAgentSale"}},
        // The search copies of goods that existed before their trigger (the trigger keeps the rest).
        {"insert into aMateAbbr(Material_ID,M_Abbr) select Material_ID,M_Abbr from aMaterial a"
         " where not exists (select * from aMateAbbr s where s.Material_ID=a.Material_ID)",
         {"aMateAbbr", "aMaterial.M_Abbr"}},
        {"insert into aMateName(Material_ID,Material_Name) select Material_ID,Material_Name from aMaterial a"
         " where not exists (select * from aMateName s where s.Material_ID=a.Material_ID)",
         {"aMateName", "aMaterial.Material_Name"}},
        // The last payback date of documents paid before their trigger (the trigger keeps the rest).
        {"insert into aOutBackDate(ComUnit_ID,OutListNo,Back_Date) select s.ComUnit_ID,s.OutListNo,max(s.sGet_Date)"
         " from aShouldGet s where s.OutListNo not in ('','-1') and s.sGet_Date is not null and not exists"
         " (select * from aOutBackDate b where b.ComUnit_ID=s.ComUnit_ID and b.OutListNo=s.OutListNo)"
         " group by s.ComUnit_ID,s.OutListNo",
         {"aOutBackDate", "aShouldGet.OutListNo"}},
    };
    QList<SchemaDataFix> out;
    auto add = [&](const QString& sql, const QStringList& needs, bool critical = false) {
        // The shared placeholders go first, then the one-row source. T-SQL loses the whole " from
        // {one}", leaving "select 0,'x' where not exists ...", which it accepts without a FROM.
        QString s = DialectText(sql, fb);
        // A one-row source for "insert … select … where not exists": a FROM is required in Firebird.
        s.replace(QStringLiteral(" from {one}"), fb ? QStringLiteral(" from RDB$DATABASE") : QString());
        out << SchemaDataFix{s, needs, critical};
    };
    // The analyses' month sums of batches and sales rows saved before their triggers (the
    // triggers keep the rest): the batches' and rows' sums by unit, month, audit and goods kind.
    // Written while their tables are empty, before any other repair: the repairs below that
    // change sales rows add their differences through the triggers.
    const auto monthSums = [&](const char* into, const char* from, const char* date, const char* sums) {
        // Year and month become one number that sorts by time: a date in March 2024 gives
        // 2024*100+3 = 202403.
        const QString month = fb ? QStringLiteral("extract(year from %1)*100+extract(month from %1)").arg(QLatin1String(date))
                                 : QStringLiteral("year(%1)*100+month(%1)").arg(QLatin1String(date));
        // The same text serves as select list and as group by, so the two cannot drift apart.
        // Goods codes starting with FW count as services; a NULL code does too, because "not like"
        // on NULL is not true and the case falls to its else.
        const QString keys = month + QStringLiteral(",case when Audit_State='V' then 1 else 0 end,"
                                                    "case when Material_ID not like 'FW%' then 0 else 1 end");
        QString columns, values;
        // The list is split at ";" and each entry at its first "=", so an expression may contain
        // "=" but no ";".
        for (const QString& s : QString::fromLatin1(sums).split(QLatin1Char(';'))) {
            const QString name = s.section(QLatin1Char('='), 0, 0), expr = s.section(QLatin1Char('='), 1);
            // Each sum fills two columns, the total and the number of rows that contributed to it.
            columns += QStringLiteral(",%1,%1_Rows").arg(name);
            // Count skips NULL while the sum treats it as 0, so a total of 0 can be told apart
            // from no value at all. Two batches with In_Num*Unit_Price of 6 and NULL give In_Amt 6
            // and In_Amt_Rows 1.
            values += QStringLiteral(",sum(coalesce(%1,0)),count(%1)").arg(expr);
        }
        // The condition looks at the whole target table: one row in it, of any unit or month,
        // stops the fill, so a partly filled table is not completed. Rows without a date are left
        // out because they belong to no month. All six arguments are set in one call, so a "%"
        // inside an inserted text is not taken for a placeholder.
        add(QStringLiteral("insert into %1(ComUnit_ID,Sum_Month,Audited,Is_Service%2) select ComUnit_ID,%3%4 from %5"
                           " where %6 is not null and not exists (select * from %1) group by ComUnit_ID,%3")
                .arg(QLatin1String(into), columns, keys, values, QLatin1String(from), QLatin1String(date)),
            {QLatin1String(into), QStringLiteral("%1.%2").arg(QLatin1String(from), QLatin1String(date))});
    };
    // A batch with In_Num 10, Out_Num 4 and Unit_Price 5 adds 10 to In_Num, 50 to In_Amt, 6 to
    // Stock_Num and 30 to Stock_Amt.
    monthSums("aInMonthSum", "aAuditor", "In_Date",
              "In_Num=In_Num;In_Amt=In_Num*Unit_Price;Stock_Num=In_Num-Out_Num;Stock_Amt=Unit_Price*(In_Num-Out_Num)");
    monthSums("aOutMonthSum", "aOutMemo", "PerOut_Date", "Out_Num=PerOut_Num;Sale_Amt=PerOut_Num*Out_UnitPrice");
    // The profit: rows with a stock-in price under the goods code '', the others by goods.
    const QString saleMonth = fb ? QStringLiteral("extract(year from PerOut_Date)*100+extract(month from PerOut_Date)")
                                 : QStringLiteral("year(PerOut_Date)*100+month(PerOut_Date)");
    // The inner select names Goods so that the outer one can both test it and group by it. Two
    // pieces sold at 10 with stock-in price 6 and fees 1 add 2*(10-6)-1 = 7 to Profit under ''.
    // Without a stock-in price the same sale adds 2*10-1 = 19 to Sale_Less_Fees, 2 to Cost_Num and
    // 1 to Cost_Rows under its goods code, and nothing to Profit. A row with neither price nor
    // goods code is left out.
    add(QStringLiteral("insert into aProfitMonthSum(ComUnit_ID,Sum_Month,Audited,Material_ID,Profit,Profit_Rows,Sale_Less_Fees,"
                       "Cost_Num,Cost_Rows) select ComUnit_ID,%1,case when Audit_State='V' then 1 else 0 end,Goods,"
                       "sum(case when Goods='' then coalesce(PerOut_Num*(Out_UnitPrice-Unit_Price)-Fees,0) else 0 end),"
                       "sum(case when Goods='' and PerOut_Num*(Out_UnitPrice-Unit_Price) is not null then 1 else 0 end),"
                       "sum(case when Goods<>'' then coalesce(PerOut_Num*Out_UnitPrice-Fees,0) else 0 end),"
                       "sum(case when Goods<>'' and PerOut_Num*Out_UnitPrice is not null then PerOut_Num else 0 end),"
                       "sum(case when Goods<>'' and PerOut_Num*Out_UnitPrice is not null then 1 else 0 end)"
                       " from (select ComUnit_ID,PerOut_Date,Audit_State,PerOut_Num,Out_UnitPrice,Unit_Price,"
                       "coalesce(CardFee,0)+coalesce(InvoiceFee,0) as Fees,"
                       "case when coalesce(Unit_Price,0)<>0 then '' else Material_ID end as Goods from aOutMemo) d"
                       " where PerOut_Date is not null and Goods is not null and not exists (select * from aProfitMonthSum)"
                       " group by ComUnit_ID,%1,case when Audit_State='V' then 1 else 0 end,Goods")
            .arg(saleMonth),
        {"aProfitMonthSum", "aOutMemo.CardFee", "aOutMemo.InvoiceFee"});
    // The texts are decoded as UTF-8 because their Chinese values would be garbled as Latin-1.
    // They follow the month sums, so those are taken from the sales rows before these repairs
    // change them.
    for (const Row& r : rows) add(QString::fromUtf8(r.sql), r.needs, r.critical);
    // The name pieces of goods saved before their trigger: their rows touched, with the
    // Firebird trigger told to write the pieces of an unchanged row (the trigger keeps the rest).
    add(fb ? QStringLiteral("execute block as declare x integer; begin "
                            "x = rdb$set_context('USER_TRANSACTION', 'AMATEGRAM_FILL', '1'); "
                            "update aMaterial a set Material_Name=Material_Name where not exists "
                            "(select * from aMateGram g where g.Material_ID=a.Material_ID); end")
           : QStringLiteral("update aMaterial set Material_Name=Material_Name where not exists "
                            "(select * from aMateGram g where g.Material_ID=aMaterial.Material_ID)"),
        {"aMateGram", "aMaterial.M_Abbr", "aMaterial.Material_Name"});
    // The patient-name pieces of clinic records saved before their trigger, the same way.
    add(fb ? QStringLiteral("execute block as declare x integer; begin "
                            "x = rdb$set_context('USER_TRANSACTION', 'GRECHISGRAM_FILL', '1'); "
                            "update gRecHis a set Client_Name=Client_Name where coalesce(a.Client_Name,'')<>'' and not exists "
                            "(select * from gRecHisGram g where g.ComUnit_ID=a.ComUnit_ID and g.RecMedi_No=a.RecMedi_No); end")
           : QStringLiteral("update gRecHis set Client_Name=Client_Name where coalesce(Client_Name,'')<>'' and not exists "
                            "(select * from gRecHisGram g where g.ComUnit_ID=gRecHis.ComUnit_ID and g.RecMedi_No=gRecHis.RecMedi_No)"),
        {"gRecHisGram", "gRecHis.Client_Name"});
    // The date is put in as a quoted literal. Once filled, the column is no longer NULL, so a
    // later upgrade with another business date leaves it alone.
    add("update cSupplierCom set ImPower_Date=" + day + " where ImPower_Date is NULL", {"cSupplierCom.ImPower_Date"});
    add("update aMaterial set mtInput_Date=" + day + " where mtInput_Date is NULL", {"aMaterial.mtInput_Date"});
    // The fixed service items of the clinic, in its own series only.
    if (exe.toLower() == QLatin1String("orvomedi")) out += ClinicServiceItemFixes(fb, businessDate);
    return out;
}

// Builds the rows from the top down: big type, small type, then the goods that refer to both. Each
// insert tests for its own row first, so entries the clinic has since edited are not overwritten.
QList<SchemaDataFix> ClinicServiceItemFixes(bool fb, const QString& businessDate) {
    QList<SchemaDataFix> out;
    // Replaces only the one-row source, without DialectText: a text added here must not use
    // "{top1}" or "{len}".
    const auto add = [&](const QString& sql, const QStringList& needs) {
        QString s = sql;
        s.replace(QStringLiteral(" from {one}"), fb ? QStringLiteral(" from RDB$DATABASE") : QString());
        out << SchemaDataFix{s, needs, false};
    };
    // The fixed service items of the clinic: registration, Chinese and Western medicine fees.
    const QStringList goods = {"aMaterial.Material_ID", "aMaterial.Retail_Price", "cMaterialTinyType.MidType_ID"};
    add(QStringLiteral("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) select 'FW','服务'"
                       " from {one} where not exists (select * from cMaterialBigType where MaterialBigType_ID='FW')"),
        {"cMaterialBigType"});
    // Must come before the goods: it is skipped as soon as FW000000 exists, so with the items
    // inserted first the small type '00' would not be created. For the same reason, a clinic that
    // has the item but removed or renumbered the small type does not get it back.
    add(QStringLiteral("insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,"
                       "MaterialTinyType_Name) select 'FW','-','00','处方费用' from {one} where not exists"
                       " (select * from aMaterial where Material_ID='FW000000') and not exists (select * from"
                       " cMaterialTinyType where MaterialBigType_ID='FW' and MaterialTinyType_ID='00')"),
        goods);
    // Each entry gives code, name, search abbreviation and retail price. The price is a text
    // because it goes into the statement unquoted, as a number: FW000000 starts at 2, the other
    // two at 0.
    const char* items[][4] = {{"FW000000", "挂号费", "GHF", "2"}, {"FW000001", "中药费", "ZYF", "0"},
                              {"FW000002", "西药费", "XYF", "0"}};
    // The code serves twice, as the new Material_ID and in the test for an existing row, so each
    // item is judged alone: with only FW000001 absent, only that one is added. Its type codes
    // 'FW', '-' and '00' must match the small type inserted above.
    for (const auto& it : items)
        add(QStringLiteral("insert into aMaterial(Material_ID,Material_Name,Material_BigType,MidType_ID,"
                           "Material_TinyType,Use_Flag,M_Abbr,Retail_Price,IsAgentSale,mtInput_Date) select '%1','%2','FW','-','00','Y',"
                           "'%3',%4,'否',%5 from {one} where not exists (select * from aMaterial where Material_ID='%1')")
                .arg(QString::fromUtf8(it[0]), QString::fromUtf8(it[1]), QString::fromUtf8(it[2]),
                     QString::fromUtf8(it[3]), QuotedStr(businessDate)),
            goods + QStringList{"aMaterial.IsAgentSale", "aMaterial.mtInput_Date"});
    return out;
}
