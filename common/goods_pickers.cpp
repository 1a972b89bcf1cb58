// The goods and stock pickers of the document windows.
#include "common/code_picker.h"
#include "common/message_boxes.h"
#include "core/code_result.h"
#include "common/lookup_table.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "common/picker_services.h"

namespace {

// Starts with " and " like the callers' filters, so these pieces can be chained in any number
// after "where 1=1".
const QString kNoPseudoGoods = QStringLiteral(" and Material_Name<>'客户返利' and Material_Name<>'运输费用' ");

QString selectHead() {
    // With Prior30 on, SQLLang.TopWord and 30 come between "select" and the columns. Both forms
    // end in a space, so the column list can follow directly.
    return SysPara.Prior30.on() ? QStringLiteral(" select ") + SQLLang.TopWord + QStringLiteral(" 30 ") : QStringLiteral(" select ");
}

// Builds the condition on a summed quantity, for use after "group by". SqlNumCast writes the
// converted expression into `cast`; with ">0" the result is " having(cast)>0 ". The trailing space
// lets "order by" follow directly.
QString stockAbove(const QString& expr, const char* op) {
    QString cast;
    DBVarObj->SqlNumCast(expr, cast);
    return QStringLiteral(" having(") + cast + QStringLiteral(")") + QLatin1String(op) + ' ';
}

// A typed code, full name or abbreviation opens the list on the item's abbreviation.
QString abbreviationOf(const QString& text, const QString& where, int keys) {
    // `keys` must equal the number of question marks in `where`, because the same text is bound
    // once for each. Without a match, or with an empty abbreviation, the typed text itself is
    // searched for.
    QVariantList values;
    for (int i = 0; i < keys; ++i) values << text;
    const QString abbr = SqlValue(QStringLiteral("select M_Abbr from aMaterial where ") + where, values);
    return abbr.isEmpty() ? text : abbr;
}

// Splits the columns into the two parallel lists the list window takes. `searchCol` counts from 1
// in `columns`, not in the SQL, and points at M_Abbr in each call: 4 for the goods lists, 3 for
// services, 13 for the batch lists. Moving a column in front of M_Abbr means changing that number.
void pickGoods(const QString& sql, const std::vector<LookupColumn>& columns, int searchCol, const QString& text) {
    QStringList fields, captions;
    for (const LookupColumn& c : columns) {
        fields << QString::fromLatin1(c.field);
        captions << LookupCaption(c.caption);
    }
    // Set before the list opens, and to aMaterial even though the rows come from views.
    CodeResult.crSource = QStringLiteral("aMaterial");
    PopCodeEdit(sql, fields, captions, int(fields.size()), searchCol, text);
}

// Only the columns: PickMaterial puts the select head in front and ",Remain_Num" behind. The
// fields of kColumnsA must all be found here, though in any order.
const char* const kStoreGoodsA =
    " Material_ID,Material_Name,M_Abbr,Gen_Name,Gen_Abbr,MaterialUnit_Name,Material_Pattern,Color_Name,Create_Addr"
    ",Cost_Price,Retail_Price,Job_Price,Pack_Num,MidPack_Num,mFix_Per,Bar_No,SelfDef_No"
    ",StorePos_ID,StorePos_Name,Factory_Code";
// Differs from the list above in having Lowest_Amt where that one has the pack numbers and
// mFix_Per.
const char* const kStoreGoodsIK =
    " Material_ID,Material_Name,M_Abbr,Gen_Name,Gen_Abbr,MaterialUnit_Name,Material_Pattern,Color_Name,Create_Addr"
    ",Cost_Price,Retail_Price,Job_Price,Lowest_Amt,Bar_No,SelfDef_No"
    ",StorePos_ID,StorePos_Name,Factory_Code";

// Remain_Num is selected for this list too but has no column here; kColumnsIK does show it.
// Captions beginning with "@" are turned into text by LookupCaption when the list opens.
const std::vector<LookupColumn> kColumnsA = {
    {"Material_ID", " 编 号 "}, {"Material_Name", "@G"}, {"MaterialUnit_Name", "单位"}, {"M_Abbr", "简码"},
    {"Material_Pattern", "规格型号"}, {"Color_Name", "颜色"}, {"Create_Addr", "@A"}, {"Cost_Price", "进货价"},
    {"Retail_Price", "零售价"}, {"Bar_No", "条形码"}, {"Job_Price", "批发价"}, {"SelfDef_No", "自设编号"},
    {"Gen_Name", "@N"}, {"Gen_Abbr", "@B"}, {"Pack_Num", "小包装数"}, {"MidPack_Num", "中包装数"}, {"mFix_Per", "提成%"},
    {"Factory_Code", "原厂编号"}, {"StorePos_ID", "库房号"}, {"StorePos_Name", "库房"}};
const std::vector<LookupColumn> kColumnsIK = {
    {"Material_ID", " 编 号 "}, {"Material_Name", "@G"}, {"MaterialUnit_Name", "单位"}, {"M_Abbr", "简码"},
    {"Material_Pattern", "规格型号"}, {"Color_Name", "颜色"}, {"Create_Addr", "@A"}, {"Cost_Price", "进货价"},
    {"Retail_Price", "零售价"}, {"Bar_No", "条形码"}, {"Job_Price", "批发价"}, {"Lowest_Amt", "最低售价"},
    {"SelfDef_No", "自设编号"}, {"Gen_Name", "@N"}, {"Gen_Abbr", "@B"}, {"StorePos_ID", "库房号"},
    {"StorePos_Name", "库房"}, {"Remain_Num", "库存数量"}, {"Factory_Code", "原厂编号"}};
const std::vector<LookupColumn> kColumnsM = {
    {"Material_ID", " 编 号 "}, {"Material_Name", "@G"}, {"MaterialUnit_Name", "单位"}, {"M_Abbr", "简码"},
    {"Material_Pattern", "规格型号"}, {"Color_Name", "颜色"}, {"Create_Addr", "@A"}, {"Cost_Price", "进货价"},
    {"Retail_Price", "零售价"}, {"Bar_No", "条形码"}, {"Job_Price", "批发价"}, {"SelfDef_No", "自设编号"},
    {"Gen_Name", "@N"}, {"Gen_Abbr", "@B"}, {"Pack_Num", "小包装数"}, {"MidPack_Num", "中包装数"}, {"mFix_Per", "提成%"},
    {"Factory_Code", "原厂编号"}, {"mRemain_Num", "库存数"}, {"MaterialBigType_Name", "大 类"},
    {"MaterialTinyType_Name", "小 类"}};
const std::vector<LookupColumn> kColumnsService = {
    {"Material_ID", " 编 号 "}, {"Material_Name", "服务项目"}, {"M_Abbr", "简码"}, {"Retail_Price", "服务费"},
    {"MaterialTinyType_Name", "小类"}, {"SelfDef_No", "自设编号"}, {"mFix_Per", "提成%"}};
const std::vector<LookupColumn> kColumnsBatch = {
    {"Material_ID", " 编 号 "}, {"Material_Name", "@G"}, {"MaterialUnit_Name", "单位"}, {"Material_Pattern", "规格型号"},
    {"StorePos_Name", " 仓 库 "}, {"Remain_Num", "库存数"}, {"Retail_Price", "零售价"}, {"Gen_Name", "@N"},
    {"Batch_No", " *批号* "}, {"Create_Date", "生产日期"}, {"Valid_Date", "有效期至"}, {"Create_Addr", "@A"},
    {"M_Abbr", "简码"}, {"Gen_Abbr", "@B"}, {"SelfDef_No", "自设编号"}, {"MaterialBigType_Name", "大类"},
    {"MaterialTinyType_Name", "小类"}, {"Pack_Num", "小包装数"}, {"MidPack_Num", "中包装数"}, {"Bar_No", "条码号"},
    {"Color_Name", "颜色"}, {"StorePos_ID", "仓库编号"}, {"Job_Price", "批发价"}, {"In_Date", "入库日期"},
    {"Cost_Price", "进货价"}, {"Unit_Price", "入库单价"}};
// The store number is OStorePos_ID here, not StorePos_ID as in kColumnsBatch, and the quantity is
// PerOut_Num.
const std::vector<LookupColumn> kColumnsSold = {
    {"Material_ID", " 编 号 "}, {"Material_Name", "@G"}, {"MaterialUnit_Name", "单位"}, {"Material_Pattern", "规格型号"},
    {"StorePos_Name", " 仓 库 "}, {"PerOut_Num", "出库数量"}, {"Retail_Price", "零售价"}, {"Gen_Name", "@N"},
    {"Batch_No", " *批号* "}, {"Create_Date", "生产日期"}, {"Valid_Date", "有效期至"}, {"Create_Addr", "@A"},
    {"M_Abbr", "简码"}, {"Gen_Abbr", "@B"}, {"SelfDef_No", "自设编号"}, {"MaterialBigType_Name", "大类"},
    {"MaterialTinyType_Name", "小类"}, {"Pack_Num", "小包装数"}, {"MidPack_Num", "中包装数"}, {"Bar_No", "条码号"},
    {"Color_Name", "颜色"}, {"OStorePos_ID", "仓库编号"}, {"Job_Price", "批发价"}, {"PerOut_Date", "出库日期"},
    {"OutBase_No", "出库单号"}, {"oBillType_Name", "单据种类"}, {"Client_Name", " 客  户 "}};

// Standard mode looks a goods code up (8 or 10 characters), concise mode a name.
QString batchSearchText(const QString& text) {
    if (text.trimmed().isEmpty()) return text;
    // With SysModel 0, a text of 8 characters is looked up as Material_ID, while one of 9 is
    // searched for as typed. A SysModel other than 0 and 1 never looks anything up.
    if (SysPara.SysModel == 0 && (text.size() == 8 || text.size() == 10))
        return abbreviationOf(text, QStringLiteral("Material_ID=? "), 1);
    if (SysPara.SysModel == 1) return abbreviationOf(text, QStringLiteral("Material_Name=? "), 1);
    return text;
}
}  // namespace

void PickMaterial(const QString& text, const QString& filter, char mode) {
    QString search = text;
    // A blank text skips the lookup and is passed on as it is. The 3 stands for the three question
    // marks.
    if (!text.trimmed().isEmpty())
        search = abbreviationOf(text, QStringLiteral("Material_ID=? or Material_Name=? or M_Abbr=? "), 3);
    // Mode K takes the caller's filter alone; the other modes also leave out the two pseudo goods.
    const QString f = mode == 'K' ? filter : filter + kNoPseudoGoods;
    const QString head = selectHead();
    if (mode == 'A' || mode == 'I' || mode == 'K') {
        // One row per goods item and store with the stock of its batches, summed in the view.
        QString stock;
        if ((mode == 'A' && DBVarObj->OutBillKind != 'Y') || (mode == 'K' && !SysPara.PermitOut.on())) {
            DBVarObj->SqlNumCast(QStringLiteral("Remain_Num"), stock);
            stock = QStringLiteral(" and ") + stock + QStringLiteral(">0 ");
        }
        const QString sql = head + QLatin1String(mode == 'A' ? kStoreGoodsA : kStoreGoodsIK) +
                            QStringLiteral(",Remain_Num from V_aMateStock where 1=1 ") + f + DBVarObj->UseFlagFilter + stock;
        pickGoods(sql, mode == 'A' ? kColumnsA : kColumnsIK, 4, search);
    } else if (mode == 'M') {
        // Mode M reads V_aMaterial, which has mRemain_Num and no store columns in this query, and
        // no condition on stock is added.
        const QString sql =
            head +
            QStringLiteral(" Material_ID,Material_Name,M_Abbr,Gen_Name,Gen_Abbr,MaterialUnit_Name,Material_Pattern,Color_Name,"
                           "Create_Addr,Cost_Price,Retail_Price,Job_Price,MaterialBigType_Name,MaterialTinyType_Name,Bar_No,"
                           "SelfDef_No,Pack_Num,MidPack_Num,mFix_Per,Factory_Code,mRemain_Num from V_aMaterial where 1=1 ") +
            f + DBVarObj->UseFlagFilter + QStringLiteral(" order by Material_ID");
        pickGoods(sql, kColumnsM, 4, search);
    } else {
        // Any mode letter other than A, I, K and M ends up here, with the goods of big type 'FW'
        // only.
        const QString sql = head +
                            QStringLiteral(" Material_ID,Material_Name,M_Abbr,Retail_Price,MaterialTinyType_Name,SelfDef_No,"
                                           "mFix_Per from V_aMaterial where 1=1 and Material_BigType='FW' ") +
                            f + DBVarObj->UseFlagFilter + QStringLiteral(" order by Material_ID");
        pickGoods(sql, kColumnsService, 3, search);
    }
}

void PickMaterialBatch(const QString& text, const QString& filter) {
    QString f = filter + kNoPseudoGoods;
    // With Need_InAudit on, stock whose receipt has not passed the audit is left out before
    // anything is summed.
    if (SysPara.Need_InAudit.on()) f += QStringLiteral(" and Audit_State='通过' ");
    // One row per store, item and batch: quantities are added up, prices and dates take their
    // minimum. Two records of a batch with 5 and 3 left at cost 10 and 12 show as 8 at 10. Every
    // column outside min() and sum() must also stand in "group by". The stock test works on the
    // sum, so 5 and -5 give 0, and the row appears only when OutBillKind is 'Y'.
    const QString sql =
        selectHead() +
        QStringLiteral(" StorePos_ID,StorePos_Name,Material_ID,Material_Name,Gen_Name,Gen_Abbr,"
                       "MaterialUnit_Name,M_Abbr,Material_Pattern,Create_Addr,min(Retail_Price) as Retail_Price,"
                       "MaterialBigType_Name,MaterialTinyType_Name,"
                       "Bar_No,Color_Name,SelfDef_No,Pack_Num,MidPack_Num,min(Job_Price) as Job_Price,Batch_No,"
                       "sum(Remain_Num) as Remain_Num,min(Create_Date) as Create_Date,"
                       "min(Valid_Date) as Valid_Date,min(In_Date) as In_Date,min(Cost_Price) as Cost_Price,"
                       "min(Unit_Price) as Unit_Price from V_aAuditor where 1=1 ") +
        f +
        QStringLiteral(" group by StorePos_ID,StorePos_Name,Material_ID,Material_Name,"
                       "Gen_Name,Gen_Abbr,MaterialUnit_Name,M_Abbr,Material_Pattern,"
                       "Create_Addr,MaterialBigType_Name,MaterialTinyType_Name,Bar_No,"
                       "Color_Name,SelfDef_No,Pack_Num,MidPack_Num,Batch_No ") +
        stockAbove(QStringLiteral("sum(Remain_Num)"), DBVarObj->OutBillKind == 'Y' ? ">=0" : ">0") +
        QStringLiteral("order by Material_ID,Batch_No ");
    pickGoods(sql, kColumnsBatch, 13, batchSearchText(text.trimmed()));
}

void PickSoldBatch(const QString& text, const QString& filter) {
    const QString f = filter + kNoPseudoGoods;
    // Document number, date, client and both sale prices are part of the grouping, so a batch sold
    // on two documents gives two rows. The "is NULL" is needed because NULL<>4 is not true in SQL
    // and rows without a bill type would drop out.
    const QString sql =
        selectHead() +
        QStringLiteral(" OStorePos_ID,StorePos_Name,Material_ID,Material_Name,Gen_Name,Gen_Abbr,"
                       "MaterialUnit_Name,M_Abbr,Material_Pattern,Create_Addr,Retail_Price,MaterialBigType_Name,"
                       "MaterialTinyType_Name,Bar_No,Color_Name,SelfDef_No,Pack_Num,MidPack_Num,Job_Price,Batch_No,"
                       "min(Create_Date) as Create_Date,sum(PerOut_Num) as PerOut_Num,"
                       "min(Valid_Date) as Valid_Date,oBillType_Name,OutBase_No,PerOut_Date,Client_Name from V_aOutMemo"
                       " where 1=1 and (oBillType_ID<>4 or oBillType_ID is NULL) ") +
        f +
        QStringLiteral(" group by OStorePos_ID,StorePos_Name,oBillType_Name,OutBase_No,PerOut_Date,Client_Name,Material_ID,"
                       "Material_Name,Gen_Name,Gen_Abbr,MaterialUnit_Name,M_Abbr,Material_Pattern,"
                       "Create_Addr,Retail_Price,MaterialBigType_Name,MaterialTinyType_Name,Bar_No,"
                       "Color_Name,SelfDef_No,Pack_Num,MidPack_Num,Job_Price,Batch_No ") +
        stockAbove(QStringLiteral("sum(PerOut_Num)"), DBVarObj->OutBillKind == 'Y' ? ">=0" : ">0") +
        QStringLiteral(" order by OutBase_No Desc ");
    pickGoods(sql, kColumnsSold, 13, batchSearchText(text));
}

void PickMaterialSplitUnit(const QString& text, const QString& filter) {
    // Each item can give two rows, one for its middle unit and one for its tiny unit, each with
    // its own price. The filter is added to both halves, or one half would list all goods. "union"
    // also removes equal rows, so an item whose two units and prices are the same appears once.
    const QString sql = QStringLiteral(" select Material_ID,Material_Name,Mid_Unit as Cur_Unit,Mid_RetailPrice as Cur_Price from aMaterial "
                                       "where 1=1 ") +
                        filter +
                        QStringLiteral(" union select Material_ID,Material_Name,Tiny_Unit as Cur_Unit,Tiny_RetailPrice as Cur_Price "
                                       "from aMaterial where 1=1 ") +
                        filter;
    QStringList fields, captions;
    for (const LookupColumn& c : std::vector<LookupColumn>{{"Material_ID", "@G编号"}, {"Material_Name", "@G名称"}, {"Cur_Unit", "计量单位"},
                                                           {"Cur_Price", "零售价"}}) {
        fields << QString::fromLatin1(c.field);
        captions << LookupCaption(c.caption);
    }
    // Goes through PopCode and not pickGoods, so CodeResult.crSource is not set here. The text is
    // searched for as typed in column 1, Material_ID.
    PopCode(sql, fields, captions, int(fields.size()), 1, text);
}

void ShowSamePatternStock(const QString& materialID, const QString& patterns) {
    QStringList quoted;
    // Empty parts are skipped, so "A1,,B2" becomes in ('A1','B2'); spaces around a part are kept
    // and count in the comparison.
    for (const QString& p : patterns.split(','))
        if (!p.isEmpty()) quoted << QuotedStr(p);
    // An empty list would give "in ()", which is not valid SQL, so the query is not even built.
    if (quoted.isEmpty()) {
        ShowInfo(QStringLiteral("当前记录的可替代型号不能为空"));
        return;
    }
    // The blank text opens the list without a search, and the item itself is excluded by its code.
    // Mode K gives the rows per store, without stockless ones unless PermitOut is on.
    PickMaterial(QString(),
                 QStringLiteral(" and Material_Pattern in (") + quoted.join(',') + QStringLiteral(") and Material_ID<>") +
                     QuotedStr(materialID) + ' ',
                 'K');
}
