// The query windows' grids show their columns in the order their fields are listed, whatever
// order the select or the view gives them, before any saved layout: each window opened as its
// opener makes it, its query run on a fresh database, its titles read from left to right.
#include "common/query_window.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/sys_para.h"
#include "gsp/gsp_record_grids.h"
#include "gsp/gsp_record_sheets.h"
#include "tests/shell/new_shop.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace query_column_order_test {
using Opener = std::function<QWidget*()>;

// A registered query window as its opener makes it, its query run.
Opener registered(const char* window) {
    // Nothing is built yet: the window is made when the returned function is called, so filling
    // the table of cases opens no windows. Only the pointer is captured, so the name must outlive
    // the opener, as a string literal does.
    return [window]() -> QWidget* {
        const QString name = QString::fromLatin1(window);
        QWidget* w = MakeWindow(name, WindowRole{.regName = name, .title = QStringLiteral("查询"), .condition = {}});
        if (auto* q = qobject_cast<TQueryWindow*>(w)) {
            q->ApplyColumnOptions();
            q->RunQuery();
        }
        // The caller owns the window; the tests put it in a unique_ptr at once.
        return w;
    };
}

// A GSP record sheet shown as a grid, its rows read.
Opener gspSheet(int sheet) {
    // One sheet number picks both the window and its statement; with two different ones the grid
    // would get another sheet's columns.
    return [sheet]() -> QWidget* {
        auto* w = new TGspRecordGrid_F(sheet, QStringLiteral("零头"));
        TGspSheetFilter filter;
        // The span only has to be valid: titles are compared, not rows, so an empty result serves
        // as well.
        filter.start = QDate(2024, 1, 1);
        filter.end = QDate(2024, 12, 31);
        w->Fill(GspSheetStatement(sheet, filter, true, DBVarObj->CurComUnitID));
        return w;
    };
}

// One grid to check. A window with two grids takes two cases, each opening a window of its own:
// TaPactQry_F appears with dxDBGrid1 and again with dxDBGrid2.
struct Case {
    const char* name;
    Opener open;
    const char* grid;       // the grid's object name
    // Compared letter for letter, so blanks inside a title count, as in 产 地.
    const char* captions;   // the visible titles from left to right, between bars
    // Null skips the check. The two lists can differ: for 库存盘点明细查询 the condition line offers 批号
    // between 药品名称 and 有效期至, though the grid does not show it.
    const char* fields = nullptr;   // the condition line's field list (我想查询) after its empty item, between bars
};

// The fields 我想查询 offers, after its empty first item.
QString offeredFields(const QWidget* w) {
    // Items 序号 and 仓库 after the empty one give 序号|仓库. A window that is no TQueryWindow gives an
    // empty text.
    QStringList labels;
    if (const auto* q = qobject_cast<const TQueryWindow*>(w))
        for (int i = 1; i < q->eField->count(); ++i) labels << q->eField->itemText(i);
    return labels.join('|');
}

// The titles a grid shows, left to right.
QString shownCaptions(const TResultGrid* grid) {
    QStringList titles;
    // The grid hands over model column numbers, hidden ones left out, so each title is looked up
    // by model number and comes in screen order.
    for (int c : grid->VisibleColumnsInOrder()) titles << grid->Model()->Caption(c);
    return titles.join('|');
}

class QueryColumnOrder : public ::testing::Test {
protected:
    QueryColumnOrder() {
        // Members are built before this body runs, so building the shop cannot overwrite the word.
        // Expected titles such as 药品号 carry it, while 商品编号 in 商品流向查询 stays as it is under the same
        // setting.
        SysPara.GoodsTitle = QStringLiteral("药品");
    }
    NewShop shop{"orvomedi"};
    // Refers into shop, so it has to be declared after it: members are built in the order of
    // declaration.
    TestDatabase& t = shop.t;
};

TEST_F(QueryColumnOrder, EveryQueryGridShowsItsColumnsInTheListedOrder) {
    // Each list is one joined string, so a missing, added or swapped title fails its case: 仓库|药品号
    // does not pass for 药品号|仓库.
    const Case cases[] = {
        {"药品养护查询", registered("TMediCareQry_F"), "dxDBGrid1",
         "序号|仓库|养护单号|检查日期|行号|药品号|通用名称|药品名称|规格型号|产 地|批号|有效期至|数量|外观质量|其他质量问题|处理结果|养护员|检查人|备注|大类|中类|小类|单位|录入日期|说明",
         "序号|仓库|养护单号|检查日期|行号|药品号|通用名称|药品名称|规格型号|产 地|批号|有效期至|数量|外观质量|其他质量问题|处理结果|养护员|检查人|备注|大类|中类|小类|单位|录入日期|说明"},
        {"GSP 药品购进记录", gspSheet(1), "dxDBGrid1",
         "购进日期|品名|规格|剂型|批准文号|生产企业|数量|批号|供应商名称|采购员|有效期|零售价"},
        {"GSP 药品购进验收记录", gspSheet(2), "dxDBGrid1",
         "购进日期|供应商名称|品名|剂型|规格|单位|数量|生产企业|批号|批准文号|注册商标|合格证|有效期|包装外观检查情况及结论|意见|采购员|验收员"},
        {"GSP 药品订货记录", gspSheet(9), "dxDBGrid1", "订货日期|供货单位|品名|规格|生产厂家|数量|供货方式及联系电话|记录人"},
        {"库存盘点明细查询", registered("TChkQry_F"), "dxDBGrid1",
         "索引号|盘点编号|盘点日期|仓库|行号|药品号|药品名称|有效期至|简码|库存数量|盘点数量|盈亏数量|盈亏金额|备注|库存下限|大类|小类|单位|规格型号|产 地|颜色|经手人|录入人|录入日期|说明",
         "索引号|盘点编号|盘点日期|仓库|行号|药品号|药品名称|批号|有效期至|简码|库存数量|盘点数量|盈亏数量|盈亏金额|备注|库存下限|大类|小类|单位|规格型号|产 地|颜色|经手人|录入人|录入日期|说明"},
        {"合同查询", registered("TaPactQry_F"), "dxDBGrid1",
         "合同状态|合同编号|签订日期|签订地点|客户类别|需方|供方|金额合计|合同名称|负责人|质量要求和期限|交（提）货地点|货运方式名称|运费|运输及费用说明|损耗及计算方法|包装标准|验收标准|备品及供应方法|结算方式及期限|合同附件|违约责任|纠纷解决方式|其他约定事项|说明|录入日期|录入人"},
        {"合同查询的明细", registered("TaPactQry_F"), "dxDBGrid2",
         "行号|药品号|药品名称|规格|单位|数量|交货数量|剩余数量|零售价|零售金额|折扣|单价|销售金额|产 地|大类|小类|颜色"},
        {"预留单据查询", registered("TaHoldQry_F"), "dxDBGrid1",
         "预留单状态|预留单号|预留日期|仓库|客户类别|客户名称|金额合计|负责人|预留天数|录入人|录入日期|说明"},
        {"入库单查询", registered("TQryBillIn_F"), "dxDBGrid1",
         "单据种类|入库单号|入库日期|供应商|仓库|票据号|应付金额|实付金额|欠款|经手人|付款期限(天)|应付款日期|付款方式|录入人|录入日期|时间|采购订单号|供应商出库单号|来源单号|说明"},
        {"应收款查询", registered("TQryShouldGet_F"), "dxDBGrid1",
         "客户类别|客户属性|客户编号|客户|出库日期|出库单号|应收金额|实收金额|欠款"},
        {"销售开票信息查询", registered("TSaleInvoiceQry_F"), "dxDBGrid1",
         "开票类型|出库单号|客户名称|药品号|药品名称|规格型号|出库日期|出库数量|销售单价|销售金额|开票数量|回款金额|开票日期|开票状态|行号|发票号|开票人|回款日期|备注|客户编号|客户属性|客户类别|出库经手人|出库序号"},
        {"采购开票信息查询", registered("TBuyInvoiceQry_F"), "dxDBGrid1",
         "开票类型|入库单号|开票状态|供应商|行号|药品号|药品名称|规格型号|开票数量|付款金额|开票日期|发票号|开票人|付款日期|入库日期|入库数量|入库单价|入库金额|入库经手人|备注|序号|供应商编号"},
        {"商品流向查询", registered("TMateFlowQry_F"), "dxDBGrid1",
         "编号|年度|月份|客户编号|客户名称|状态|商品编号|商品名称|单位|规格型号|  目的地  |日期(数量)|数量|  费用  |金额|负责人|录入人|录入日期|备注"},
        {"出库单查询", registered("TQryBillOut_F"), "dxDBGrid1",
         "单据种类|出库单号|出库日期|仓库|客户类别|客户属性|客户编号|客户|应收金额|实收金额|未收款|票据号|付款方式|城市|经手人|录入人|录入日期|时间|录入时间|报价单号|来源单号|病历号|会员卡号|说明|药品流通监管码"},
        {"库存查询", registered("TQryHaveNum_F"), "dxDBGrid1",
         "仓库|药品号|药品名称|规格型号|入库数量|库存数量|累计出库数量|库存金额|入库金额|含税入库金额|默认零售价|默认预售金额|默认预售利润|默认批发价|默认预批发金额|默认预批发利润|货位|大类|小类|单位|产 地|商品状态|颜色"},
        {"应付款查询", registered("TQryNeedPay_F"), "dxDBGrid1",
         "供应商编号|供应商|采购员|业务单号|业务日期|应付金额|实付金额|欠款"},
        {"其他单位库存", registered("TQryRemainNum_F"), "dxDBGrid1",
         "单位编号|单位名称|截止日期|药品号|药品名称|库存数量|经手人"},
        {"处方查询", registered("TRecipeQry_F"), "dxDBGrid1",
         "序号|销售单号|销售日期|处方单号|开方日期|处方来源|费别|病人姓名|病人性别|病人年龄|病人住址|病人电话|病情主述|诊断结果|过敏史|医生姓名|审方人|审方结果|调剂员|复核人|发药员|处方内容|说明"},
        {"客户回访查询", registered("TClientVisitQry_F"), "dxDBGrid1",
         "序号|客户编号|客户名称|客户电话|客户生日|回访方式|回访日期|回访人|客户满意程度|存在问题和处理建议|需要再回访|下次回访日期|备注|录入人|录入日期"},
        {"收入查询", registered("TQrySupplierGet_F"), "dxDBGrid1",
         "序号|收入类型|业务单号|客户类别|客户属性|客户编号|客户|收款日期|发票号|应收金额|实收金额|抵消预收金额|欠款|经手人|录入人|录入日期|备注"},
        {"支出查询", registered("TQrySupplierPay_F"), "dxDBGrid1",
         "序号|支出类型|往来单位|业务单号|付款日期|应付金额|实付金额|支票号|是否抵消预付|抵消预付金额|欠款|付款编号|经手人|录入人|录入日期|备注"},
        {"提成查询", registered("TSalePrizeQry_F"), "dxDBGrid1",
         "发放日期|业务员|销售日期|回款日期|客户|药品号|药品名称|单位|规格型号|数量|单价|销售金额|税款|低价|按固定金额提成|提成|奖励|罚款|实提金额|退还金额|支付现金总额|本人确认|领导审批|发押金情况|备注|录入人|录入日期|序号"},
        {"报价单查询", registered("TOutPriceQry_F"), "dxDBGrid1",
         "报价单状态|报价单号|报价日期|客户类别|客户名称|金额合计|负责人|录入人|录入日期|说明"},
        {"报价单查询的明细", registered("TOutPriceQry_F"), "dxDBGrid2",
         "行号|药品号|药品名称|数量|零售价|零售金额|折扣|单价|销售金额|规格|产 地|单位|大类|小类|颜色"},
        {"预留单据查询的明细", registered("TaHoldQry_F"), "dxDBGrid2",
         "行号|药品号|药品名称|数量|已出库数量|剩余数量|零售价|零售金额|折扣|单价|销售金额|规格|产 地|单位|大类|小类|颜色"},
        {"采购订单查询", registered("TInDentQry_F"), "dxDBGrid1",
         "订单状态|订单号|自设单号|开单日期|交货日期|交货地点|供应商|金额合计|税率|含税金额合计|经手人|录入人|录入日期|说明"},
        {"采购订单明细查询", registered("TInDentMemoQry_F"), "dxDBGrid1",
         "订单状态|序号|行号|订单号|自设单号|开单日期|药品号|药品名称|供应商|仓库|采购数量|已入库数量|剩余数量|单价|采购金额|税率|含税单价|含税采购金额|大类|交货日期|交货地点|小类|单位|规格型号|产 地|颜色|最低库存|经手人|录入人|录入日期|说明"},
        {"回执单查询", registered("TReceiptQry_F"), "dxDBGrid1",
         "回执单状态|回执单号|自设单号|开单日期|采购订单号|交货日期|交货地点|供应商|金额合计|税率|含税金额合计|经手人|录入人|录入日期|说明"},
        {"回执单明细查询", registered("TReceiptMemoQry_F"), "dxDBGrid1",
         "回执单状态|序号|行号|回执单号|自设单号|开单日期|采购订单号|药品号|药品名称|供应商|仓库|供货数量|已入库数量|剩余数量|单价|采购金额|税率|含税单价|含税采购金额|交货地点|交货日期|大类|小类|单位|规格型号|产 地|颜色|最低库存|经手人|录入人|录入日期|说明"},
        {"客户积分查询", registered("TQryScore_F"), "dxDBGrid1",
         "客户类别|客户|会员卡号|本次结余积分|当次积分消费|其它|分享快乐分|积极参与加分|特别加分|购物积分|折扣|出库单号|销售数量|销售日期|经手人|通讯地址|身份证号|性别|电话|客户编号"},
        {"供应商查询", registered("TQrycSupplierCom_F"), "dxDBGrid1",
         "使用状态|供应商级别|供应商编号|供应商名称|GSP/GMP有效期至|许可证有效期至|营业执照有效期至|授权委托书人|授权书有效期至|供应商简码|付款期限|负责人|联系电话|手机|通讯地址|邮编|电子邮箱|传真|法人代表|开户行|银行帐号|税号|网址|注册资金(万元)|营执照号|经营品种|开始合作日期|采购员|许可证号|GSP/GMP证号|备注|录入人|录入日期"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> w(c.open());
        // A window or grid not found ends the whole test, the cases after it included; a wrong
        // title only marks this case and the loop goes on.
        ASSERT_NE(w, nullptr);
        auto* grid = w->findChild<TResultGrid*>(QString::fromLatin1(c.grid));
        ASSERT_NE(grid, nullptr);
        // As UTF-8 std::string both sides print readably when they differ.
        EXPECT_EQ(shownCaptions(grid).toStdString(), std::string(c.captions));
        if (c.fields) {
            EXPECT_EQ(offeredFields(w.get()).toStdString(), std::string(c.fields));
        }
        // The loop does not empty the list, so one message also fails the cases after it; the
        // first trace reported names the window it came from.
        EXPECT_EQ(t.dialogs.texts(), QStringList()) << "the query ran without a message";
    }
}

// No query grid titles a column with its bare database name: a view's column that its window
// does not list stays out of sight.
TEST_F(QueryColumnOrder, NoQueryGridShowsAColumnUnderItsDatabaseName) {
    // Collected over all windows, so one failure lists every offending column at once.
    QStringList untitled;
    const auto windows = RegisteredWindows();
    for (auto it = windows.cbegin(); it != windows.cend(); ++it) {
        // Built even when it turns out to be no query window, since only the object tells its
        // type; the unique_ptr frees it on continue.
        const std::unique_ptr<QWidget> w(MakeWindow(it.key(), WindowRole{.regName = it.key(), .title = QStringLiteral("查询"), .condition = {}}));
        auto* q = qobject_cast<TQueryWindow*>(w.get());
        if (!q) continue;
        q->ApplyColumnOptions();
        q->RunQuery();
        // A title the window gives a field on purpose stands.
        const auto titled = [q](const QString& field) {
            // Compared without regard to case, as Firebird gives unquoted names back in capitals.
            return std::any_of(q->Spec().fields.cbegin(), q->Spec().fields.cend(),
                               [&](const QueryField& f) { return f.field.compare(field, Qt::CaseInsensitive) == 0; });
        };
        // Takes in master and detail grids alike. A column is reported only when it is visible,
        // its title equals its field name and the window does not list it. An unlisted column AB
        // titled ab in dxDBGrid1 of TChkQry_F would add the entry TChkQry_F dxDBGrid1 AB.
        for (const TResultGrid* grid : q->findChildren<TResultGrid*>())
            for (int c : grid->VisibleColumnsInOrder())
                if (grid->Model()->Caption(c).compare(grid->Model()->FieldName(c), Qt::CaseInsensitive) == 0 &&
                    !titled(grid->Model()->FieldName(c)))
                    untitled << it.key() + ' ' + grid->objectName() + ' ' + grid->Model()->FieldName(c);
    }
    // Sorted, so the report reads the same whatever order the registry and the grids are walked
    // in.
    untitled.sort();
    EXPECT_EQ(untitled.join('\n').toStdString(), "");
}
}  // namespace query_column_order_test
