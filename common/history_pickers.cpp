// The history lists of goods, clients and suppliers, and the history commands that open them.
#include "common/code_picker.h"
#include "common/message_boxes.h"
#include "core/code_result.h"
#include "common/list_dialogs.h"
#include "common/lookup_table.h"
#include "core/sys_para.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/operator.h"
#include "common/picker_services.h"

namespace {

// One history list: the rows of one view of the current unit with the caller's filter.  The
// columns that need a price right are neither listed nor selected without it.
struct HistoryList {
    // runHistory compares this text with qstrcmp and keeps the last match, so a new entry needs a
    // kind of its own.
    const char* kind;
    const char* select;   // "select" or "select distinct"; "select *" when `star`
    bool star;
    const char* from;     // " from V_x where ComUnit_ID=%unit "
    LookupCondition audit;
    const char* fixed;    // after the audit condition, before the filter
    const char* order;
    // nullptr means `order` serves both cases. InPrice needs it: without P1, Unit_Price leaves the
    // select list, and many databases refuse a "select distinct" ordered by a column it does not
    // select, so In_Num takes over.
    const char* orderWithoutRight;   // when it differs
    int right;                       // the right that decides the price columns: 1 P1, 2 P2
    std::vector<LookupColumn> columns;
    // Handed on unchanged whether or not price columns were dropped, so the columns marked with a
    // right must stand after this place in the list; one put before it would shift the search to
    // another column.
    int searchCol;
    // Three cases: nullptr leaves CodeResult.crSource alone, "" sets it to `source` every time,
    // and other text sets it only when the filter contains that text.
    const char* sourceMarker;   // the filter names a store: the list offers "显示所有"
    const char* source;
};

// The number after a column's caption only marks it as a price column; whether marked columns are
// dropped is decided by the entry's own `right`. Tax_Rate is marked in InPrice and goes with the
// prices, while in In it is unmarked and stays.
const HistoryList kHistories[] = {
    {"InDent", "select", true, " from V_aInDent where ComUnit_ID=%unit ", {}, "", "", nullptr, 1,
     {{"Material_Name", "@G名称"}, {"Deliver_Date", "交货日期"}, {"SupplierCom_Name", "供应商"}, {"InDent_No", "订单号"},
      {"In_Num", "采购数量"}, {"Unit_Price", "单 价", 1}, {"In_Amt", "金   额", 1}, {"Tax_Rate", "税率"}, {"In_Name", "经手人"}},
     4, nullptr, ""},
    {"In", "select", false, " from V_aAuditor where ComUnit_ID=%unit ", {" and Audit_State='通过' ", &TSysPara::Need_InAudit},
     " and In_Num<>0 ", " order by StorePos_ID ", nullptr, 1,
     {{"Material_Name", "@G名称"}, {"M_Abbr", "简码"}, {"In_Date", "入库日期"}, {"InWare_No", "入库单号"},
      {"iBillType_Name", "单据种类"}, {"Invoice_No", "票据号"}, {"SupplierCom_Name", "供应商"}, {"StorePos_Name", "仓库"},
      {"In_Num", "数量"}, {"Unit_Price", "单 价", 1}, {"In_Amt", "金   额", 1}, {"Batch_No", "批 号"},
      {"Valid_Date", "有效期"}, {"In_Name", "经手人"}, {"Tax_Rate", "税率"}},
     2, " and StorePos_ID=", "InHis"},
    {"Out", "select", false, " from V_aOutMemo where ComUnit_ID=%unit ", {" and Audit_State='通过' ", &TSysPara::NeedAudit},
     " and PerOut_Num<>0 ", " order by OStorePos_ID ", nullptr, 2,
     {{"Material_Name", "@G名称"}, {"M_Abbr", "简码"}, {"Create_Addr", "@A"}, {"PerOut_Date", "出库日期"},
      {"OutBase_No", "出库单号"}, {"oBillType_Name", "单据种类"}, {"Invoice_No", "票据号"}, {"Client_Name", " 客 户 "},
      {"StorePos_Name", "仓　库"}, {"PerOut_Num", "数量"}, {"Out_UnitPrice", "单 价", 2}, {"CurOut_Amt", "金   额", 2},
      {"Batch_No", "批 号"}, {"Out_Name", "经手人"}},
     2, " and OStorePos_ID=", "OutHis"},
    {"SalePrice", "select distinct", false, " from V_aOutMemo where ComUnit_ID=%unit ",
     {" and (Audit_State='V' or Audit_State='通过') ", &TSysPara::NeedAudit}, " and PerOut_Num<>0 ",
     " order by PerOut_Date DESC ", nullptr, 2,
     {{"oBillType_Name", "单据种类"}, {"PerOut_Date", "出库日期"}, {"OutBase_No", "出库单号"}, {"Client_Name", " 客 户 "},
      {"StorePos_Name", "仓　库"}, {"PerOut_Num", "数量"}, {"Retail_Price", "销售价", 2}, {"Out_Agio", "折扣", 2},
      {"Out_UnitPrice", "折后单价", 2}, {"CurOut_Amt", "金   额", 2}, {"Out_Name", "经手人"}},
     4, "", "SellPriceHis"},
    {"InPrice", "select distinct", false, " from V_aAuditor where ComUnit_ID=%unit ",
     {" and Audit_State='通过' ", &TSysPara::Need_InAudit}, " and In_Num<>0 ", " order by Unit_Price ", " order by In_Num ", 1,
     {{"iBillType_Name", "单据种类"}, {"In_Date", "入库日期"}, {"InWare_No", "入库单号"}, {"SupplierCom_Name", " 供应商 "},
      {"StorePos_Name", "仓库"}, {"In_Num", "数量"}, {"Unit_Price", "单 价", 1}, {"In_Amt", "金   额", 1},
      {"In_Name", "经手人"}, {"Tax_Rate", "税率", 1}},
     4, nullptr, ""},
    {"Service", "select", false, " from V_aOutMemo where ComUnit_ID=%unit ", {}, "", "", nullptr, 2,
     {{"Material_Name", "服务名称"}, {"PerOut_Date", "服务日期"}, {"OutBase_No", "业务单号"}, {"Invoice_No", "票据号"},
      {"CurOut_Amt", "金   额", 2}},
     3, nullptr, ""},
    {"OutPrice", "select", true, " from V_aOutPrice where ComUnit_ID=%unit ", {}, "", "", nullptr, 2,
     {{"Material_Name", "@G名称"}, {"Client_Name", "客  户"}, {"Price_Date", "报价日期"}, {"Price_No", "报价单号"},
      {"Out_Agio", "@D"}, {"Price_Num", "数量"}, {"UnitPrice", "单 价", 2}, {"Sum_Amt", "金   额", 2},
      {"Price_Name", "负责人"}, {"oBizType_Name", "业务类型"}, {"ClientType_Name", "客户类别"}},
     4, nullptr, ""},
    {"Chk", "select", true, " from V_aCheck where ComUnit_ID=%unit ", {}, "", " order by StorePos_ID ", nullptr, 0,
     {{"Material_Name", "@G名称"}, {"StorePos_Name", "仓　库"}, {"Chk_Date", "盘点日期"}, {"Chk_No", "盘点单号"},
      {"Remain_Num", "盘时库存"}, {"Chk_Num", "盘点数量"}, {"Odd_Num", "盈亏数量"}, {"Chk_Name", "经手人"}},
     4, nullptr, ""},
};

// Any value other than 1 or 2 counts as held, so the 0 of Chk drops no column.
bool holds(int right) { return right == 1 ? CurOperator.P1 : right == 2 ? CurOperator.P2 : true; }

// Joins the pieces of one kHistories entry into a statement and opens it in the picker. The filter
// is spliced in as SQL text behind an open where clause, so it must be empty or start with " and
// ", with its values already quoted by the caller.
void runHistory(const char* kind, const QString& filter) {
    const HistoryList* h = nullptr;
    for (const HistoryList& l : kHistories)
        if (qstrcmp(l.kind, kind) == 0) h = &l;
    // An unknown kind opens nothing and leaves CodeResult as it was.
    if (!h) return;
    const bool right = holds(h->right);
    QStringList fields, captions;
    for (const LookupColumn& c : h->columns) {
        // Fields and captions are skipped together, which keeps the two lists in step for PopCode.
        if (c.right && !right) continue;
        fields << QString::fromLatin1(c.field);
        captions << LookupCaption(c.caption);
    }
    const QString select = QStringLiteral(" ") + QLatin1String(h->select) + ' ' +
                           (h->star ? QStringLiteral("*") : fields.join(','));
    const QString order = QLatin1String(!right && h->orderWithoutRight ? h->orderWithoutRight : h->order);
    // Only the from text goes through FillLookupWords; a word such as %unit inside the filter
    // stays as typed. The pieces are joined without separators, so each one brings its own spaces.
    const QString sql = select + FillLookupWords(QLatin1String(h->from)) + LookupConditions({h->audit}) +
                        QLatin1String(h->fixed) + filter + order;
    // Has to come before PopCode, which opens the list. When the marker is not found, crSource
    // keeps what the caller put there: ShowClientBuyHistory sets ClientHis, and its filter on
    // Client_ID2 does not match the store marker of Out.
    if (h->sourceMarker && (!*h->sourceMarker || filter.contains(QLatin1String(h->sourceMarker))))
        CodeResult.crSource = QString::fromLatin1(h->source);
    PopCode(sql, fields, captions, int(fields.size()), h->searchCol, QString());
}

// A goods command: its right, the refusal of a row without ID, the history-mode caption.
bool openGoodsHistory(const QString& rights, const QString& id, const QString& caption, bool takeBack) {
    // `rights` may name several rights separated by commas, and every one must be held; the first
    // one refused ends the command.
    for (const QString& r : rights.split(',', Qt::SkipEmptyParts))
        if (!DBVarObj->CheckPower(r)) return false;
    if (id.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择") + SysPara.GoodsTitle + QStringLiteral("已存在的行！"));
        return false;
    }
    // Reached only after both checks, so a refused command does not ask for the history mode. The
    // callers open their list only on true, with the caption already set.
    CodeResult.AskHistory(caption, takeBack);
    return true;
}

// The space at both ends lets these conditions be chained in any order behind a where clause.
QString goodsCondition(const QString& id) { return QStringLiteral(" and Material_ID=") + QuotedStr(id) + ' '; }
QString ownEntries() { return QStringLiteral(" and Input_Man=") + QuotedStr(CurOperator.OperatorName) + ' '; }
QString ownSales() { return QStringLiteral(" and Co_Seller=") + QuotedStr(CurOperator.OperatorName) + ' '; }
// The suffix brings its own separator, a space or a colon, and is read as UTF-8 because it holds
// Chinese text.
QString caption(const QString& id, const QString& name, const char* suffix) {
    return id + ' ' + name + QString::fromUtf8(suffix);
}
}  // namespace

// The List functions share one signature, and these eight ignore the first argument. They check no
// command right and set no caption; the Show commands below do both before calling them. Only the
// price columns are still decided here, inside runHistory.
void ListInDentHistory(const QString&, const QString& f) { runHistory("InDent", f); }
void ListInHistory(const QString&, const QString& f) { runHistory("In", f); }
void ListOutHistory(const QString&, const QString& f) { runHistory("Out", f); }
void ListSalePriceHistory(const QString&, const QString& f) { runHistory("SalePrice", f); }
void ListInPriceHistory(const QString&, const QString& f) { runHistory("InPrice", f); }
void ListServiceHistory(const QString&, const QString& f) { runHistory("Service", f); }
void ListOutPriceHistory(const QString&, const QString& f) { runHistory("OutPrice", f); }
void ListChkHistory(const QString&, const QString& f) { runHistory("Chk", f); }

// Builds its own grouped statement instead of using kHistories, because the stock is a sum and its
// grouping changes with the settings. The amount column needs P1.
void ListGoodsStock(const QString&, const QString& filter) {
    const bool batch = SysPara.OutArith == QLatin1String("B") || SysPara.ViewBatch_No.on();
    const bool amount = CurOperator.P1;
    const bool hold = SysPara.ViewHold.on();
    QString keys = QStringLiteral("Material_Name,Material_Pattern,StorePos_Name");
    // The batch columns join the grouping as well as the select. Goods with 5 pieces of one batch
    // and 3 of another in the same store then give two rows instead of one row of 8.
    if (batch) keys = QStringLiteral("Batch_No,Create_Date,Valid_Date,") + keys;
    QString select = QStringLiteral(" select ") + keys + QStringLiteral(",sum(Remain_Num) as Remain_Num");
    if (amount) select += QStringLiteral(", sum(Remain_Amt) as Remain_Amt");
    QString group = keys;
    if (hold) {
        // The statement gives 0 as HoldNum for each row. StorePos_ID and Material_ID are selected
        // but not listed as columns, and since they are not aggregated they must also stand in the
        // group by below.
        select += QStringLiteral(",0 as HoldNum,StorePos_ID,Material_ID");
        group = QStringLiteral("StorePos_ID,Material_ID,") + keys;
    }
    QString having;
    // SqlNumCast writes the expression for the sum into `having`; the statement compares it with
    // 0, so groups whose entries cancel out, such as 10 and -10, are left out.
    DBVarObj->SqlNumCast(QStringLiteral("sum(Remain_Num)"), having);
    const QString sql = select + QStringLiteral(" from V_aAuditor  where 1=1  and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) +
                        ' ' + filter + (SysPara.Need_InAudit.on() ? QStringLiteral(" and Audit_State='通过' ") : QString()) +
                        QStringLiteral(" group by ") + group + QStringLiteral(" having(") + having + QStringLiteral(")<>0 ");
    // The optional columns are appended after these four, although the batch columns come first in
    // the select. That way the search column 3 means the same column under every setting.
    QStringList fields = {"Material_Name", "Material_Pattern", "StorePos_Name", "Remain_Num"};
    QStringList captions = {SysPara.GoodsTitle + QStringLiteral("名称"), QStringLiteral("规格型号"), QStringLiteral("仓　库"),
                            QStringLiteral("库存数量")};
    if (amount) {
        fields << QStringLiteral("Remain_Amt");
        captions << QStringLiteral("库存金额");
    }
    if (batch) {
        fields << QStringLiteral("Batch_No") << QStringLiteral("Create_Date") << QStringLiteral("Valid_Date");
        captions << QStringLiteral("批 号") << QStringLiteral("生产日期") << QStringLiteral("有效期");
    }
    if (!hold) {
        PopCode(sql, fields, captions, int(fields.size()), 3, QString());
        return;
    }
    fields << QStringLiteral("HoldNum");
    captions << QStringLiteral("预留数量");
    ShowPopGrid(sql, fields, captions, int(fields.size()), 3, QString());
}

// Lists what is still held back: the held quantity less what has already gone out. With 10 held
// and 4 out the row shows 6, and at a Retail_Price of 5 its amount is 30. The amount needs P2, and
// only the two states that are not fully delivered are counted.
void ListGoodsHold(const QString& text, const QString& filter) {
    QString having;
    DBVarObj->SqlNumCast(QStringLiteral("sum(Hold_Num-OutH_Num)"), having);
    const bool amount = CurOperator.P2;
    const QString sql =
        QStringLiteral(" select Material_Name,Material_Pattern,StorePos_Name,sum(Hold_Num-OutH_Num) as Hold_Num") +
        (amount ? QStringLiteral(", sum((Hold_Num-OutH_Num)*Retail_Price) as Hold_Amt") : QString()) +
        QStringLiteral(" from V_aHold  where 1=1  and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ' + filter +
        QStringLiteral(" and ((Hold_State='未出库') or (Hold_State='部分出库'))  ") +
        QStringLiteral(" group by Material_Name,Material_Pattern,StorePos_Name having(") + having + QStringLiteral(")<>0 ");
    QStringList fields = {"Material_Name", "Material_Pattern", "StorePos_Name", "Hold_Num"};
    QStringList captions = {SysPara.GoodsTitle + QStringLiteral("名称"), QStringLiteral("规格型号"), QStringLiteral("仓　库"),
                            QStringLiteral("预留数量")};
    if (amount) {
        fields << QStringLiteral("Hold_Amt");
        captions << QStringLiteral("预留金额");
    }
    // Unlike the other lists here, this one passes the caller's text on to the picker.
    PopCode(sql, fields, captions, int(fields.size()), 3, text);
}

// ---------------------------------------------------------------- the history commands

void ShowClientBuyHistory(const QString& id, const QString& name) {
    // An empty ID ends the command silently here, while the goods commands show a warning for it.
    if (!DBVarObj->CheckPower(QStringLiteral("CC")) || id.trimmed().isEmpty()) return;
    CodeResult.AskHistory(caption(id, name, " 购物历史"), false);
    // Set after AskHistory and before the list opens.
    CodeResult.crSource = QStringLiteral("ClientHis");
    ListOutHistory(QString(), QStringLiteral(" and Client_ID2=") + QuotedStr(id) + ' ');
}

void ShowSupplierHistory(const QString& id, const QString& name) {
    if (!DBVarObj->CheckPower(QStringLiteral("CD")) || id.trimmed().isEmpty()) return;
    CodeResult.AskHistory(caption(id, name, " 供货历史"), false);
    // Stays in force because the filter on Supplier_Com does not contain the store marker of the
    // In history.
    CodeResult.crSource = QStringLiteral("SupplierHis");
    ListInHistory(QString(), QStringLiteral(" and Supplier_Com=") + QuotedStr(id) + ' ');
}

void ShowInDentHistory(const QString& id, const QString& name) {
    if (openGoodsHistory(QStringLiteral("CM"), id, caption(id, name, " 采购历史"), false))
        ListInDentHistory(QString(), goodsCondition(id));
}

void ShowInHistory(const QString& id, const QString& name, const QString& store) {
    if (!openGoodsHistory(QStringLiteral("CI"), id, caption(id, name, " 入库历史"), false)) return;
    QString f = goodsCondition(id);
    // Besides narrowing the rows, this text is the marker runHistory looks for, so giving a store
    // also sets crSource to InHis.
    if (!store.isEmpty()) f += QStringLiteral(" and StorePos_ID=") + QuotedStr(store) + ' ';
    if (CurOperator.VT) f += ownEntries();
    ListInHistory(QString(), f);
}

// IDs starting with FW are services: they need the same right CJ but get another caption and
// another list.
void ShowOutHistory(const QString& id, const QString& name, const QString& store) {
    const bool service = id.startsWith(QLatin1String("FW"));
    if (!openGoodsHistory(QStringLiteral("CJ"), id, caption(id, name, service ? " 服务历史" : " 出库历史"), false)) return;
    // Services leave here, so the store, VT and XF conditions below apply to goods only.
    if (service) return ListServiceHistory(QString(), goodsCondition(id));
    QString f = goodsCondition(id);
    if (!store.isEmpty()) f += QStringLiteral(" and OStorePos_ID=") + QuotedStr(store) + ' ';
    if (CurOperator.VT) f += ownEntries();
    // With both VT and XF set the conditions add up: a row must be entered by the operator and
    // also name the operator in Co_Seller.
    if (CurOperator.XF) f += ownSales();
    ListOutHistory(QString(), f);
}

void ShowSalePriceHistory(const QString& client, const QString& id, const QString& name, const QString& pattern) {
    if (!openGoodsHistory(QStringLiteral("CJ"), id, id + ' ' + name + ' ' + pattern + QStringLiteral(" 历次销售价"), true))
        return;
    QString f = goodsCondition(id);
    // An empty client lists the sales to all clients.
    if (!client.isEmpty()) f += QStringLiteral(" and Client_ID2=") + QuotedStr(client) + ' ';
    ListSalePriceHistory(QString(), f);
}

// Runs the sale price history and reads the answer back from CodeResult, relying on the take-back
// mode that ShowSalePriceHistory asks for. Gives an empty optional when Retail_Price comes back
// empty.
std::optional<ChosenSalePrice> ChooseSalePriceFromHistory(const QString& client, const QString& id, const QString& name,
                                                          const QString& pattern) {
    // The command may return without opening a list, for want of the right or the ID; without
    // this, a row left by an earlier pick would pass for the answer.
    CodeResult.ClearRow();
    ShowSalePriceHistory(client, id, name, pattern);
    const QString price = CodeResult.Field(QStringLiteral("Retail_Price"));
    std::optional<ChosenSalePrice> chosen;
    if (!price.isEmpty())
        chosen = ChosenSalePrice{price, CodeResult.Field(QStringLiteral("Out_Agio")), CodeResult.Field(QStringLiteral("Out_UnitPrice"))};
    // The three texts are already in `chosen`; clearing the row keeps the next reader of
    // CodeResult from taking this price for its own.
    CodeResult.ClearRow();
    return chosen;
}

// Asks for take-back like the sale price history, but leaves the picked row in CodeResult for the
// caller to read.
void ShowInPriceHistory(const QString& id, const QString& name, const QString& pattern) {
    if (openGoodsHistory(QStringLiteral("CI"), id, id + ' ' + name + ' ' + pattern + QStringLiteral(" 历次进货价"), true))
        ListInPriceHistory(QString(), goodsCondition(id));
}

void ShowOutPriceHistory(const QString& id, const QString& name) {
    if (openGoodsHistory(QStringLiteral("CY"), id, caption(id, name, " 报价历史"), false))
        ListOutPriceHistory(QString(), goodsCondition(id));
}

void ShowChkHistory(const QString& id, const QString& name) {
    if (openGoodsHistory(QStringLiteral("CL"), id, caption(id, name, " 盘点历史"), false))
        ListChkHistory(QString(), goodsCondition(id));
}

// Adds no store condition, so the goods' stock is listed for each store of the current unit.
void ShowRemainNum(const QString& id, const QString& name) {
    if (openGoodsHistory(QStringLiteral("EC"), id, caption(id, name, "： 最新库存"), false))
        ListGoodsStock(QString(), goodsCondition(id));
}

void ShowHoldNum(const QString& id, const QString& name) {
    if (openGoodsHistory(QStringLiteral("VB"), id, caption(id, name, " 预留数量"), false))
        ListGoodsHold(QString(), goodsCondition(id));
}

