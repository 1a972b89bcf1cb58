// The quotation query.
#include "presales/quotation_query.h"

#include "common/window_registry.h"
#include "core/command_registry.h"
#include "core/sys_para.h"
#include "printing/print_services.h"
#include "presales/quotation_window.h"

#include <QPushButton>

namespace {
// The quotation's answers to what the shared query leaves open; modifyWarning and detailOrder are
// not set here, so modifying asks nothing and the detail keeps its default order. masterSql,
// fields and masterColumns name the same fourteen columns, so a column added or renamed in one has
// to follow in the other two.
PresaleQueryKind quotationQuery() {
    using K = QueryFieldKind;
    // The initialisers have to keep the order in which the struct declares its members. SysPara is
    // read while this runs, once per query window, so a changed ViewBizType shows only in a query
    // opened afterwards.
    return PresaleQueryKind{
        .kind = PresaleKind::Price,
        .view = QStringLiteral("V_aOutPrice"),
        .masterSql = QStringLiteral("select distinct Price_State,Price_No,Price_Date,oBizType_ID,oBizType_Name, "
                                    "ClientType_ID,ClientType_Name,Client_ID2,Client_Name,Price_Name,Sum_Amt,Input_Man,"
                                    "Input_Date,Remark from V_aOutPrice where RowNo=1"),
        .fields = {{"Price_State", "报价单状态", K::Text},
                   {"Price_No", "报价单号", K::Text},
                   {"Price_Date", "报价日期", K::Date},
                   {"oBizType_Name", "业务类型", K::Code, SysPara.ViewBizType.on()},
                   {"ClientType_Name", "客户类别", K::Code},
                   {"Client_Name", "客户名称", K::Code},
                   {"Price_Name", "负责人", K::Text},
                   {"Sum_Amt", "金额合计", K::Number},
                   {"Input_Man", "录入人", K::Text},
                   {"Input_Date", "录入日期", K::Date},
                   {"Remark", "说明", K::Text},
                   {"Client_ID2", "客户编号", K::Text, false},
                   {"oBizType_ID", "业务类型编号", K::Number, false},
                   {"ClientType_ID", "客户类别编号", K::Text, false}},
        // The grid shows the amount before the person in charge.
        .masterColumns = {"Price_State", "Price_No", "Price_Date", "oBizType_ID", "oBizType_Name", "ClientType_ID", "ClientType_Name",
                          "Client_ID2", "Client_Name", "Sum_Amt", "Price_Name", "Input_Man", "Input_Date", "Remark"},
        .stateLabel = QStringLiteral("报价单状态"),
        .dateCaption = QStringLiteral("报价日期 从"),
        .detailColumns = {"Price_Num"},
        .detailCaptions = {"数量"},
        .detailSums = {"Price_Num"},
        .editRight = QStringLiteral("BQ"),
        .newRight = QStringLiteral("BU"),
        .viewCaption = QStringLiteral("浏览报价单"),
        .printCaption = QStringLiteral("打印价目表&P"),
        .print = [](const QString& number) { PrintPriceList(QStringLiteral(" select * from V_aOutPrice where 1=1 "), number); },
        .reopenName = QStringLiteral("ReopenOutPrice"),
        .newCaption = QStringLiteral("新建报价单"),
        .regName = QStringLiteral("OutPriceQry_F"),
        .newWindow = [](QWidget* owner) -> TPresaleDocWindow* {
            // The window belongs to the owner passed in. Hiding btnBill here affects only windows
            // opened from this query; those built by the registry or by the reopener do not pass
            // through this function.
            auto* w = new TOutPrice_F(owner);
            w->btnBill->hide();
            return w;
        },
        .allowed = [](const QString& state) {
            // The three actions open and close together. The test compares the state's displayed
            // word, not the one-character Price_State of the table, and any other text, even an
            // empty one, counts as open.
            const bool open = state != QStringLiteral("已出库");
            return PresaleAllowed{open, open, open};
        },
    };
}
}  // namespace

// The button exists once the base constructor has run, so it can be hidden in the body.
TOutPriceQry_F::TOutPriceQry_F(QWidget* parent) : TPresaleQry(quotationQuery(), parent) { btnNew->hide(); }

namespace {
// The constant exists so that its initialiser runs at program start; the lambdas only store how to
// build a window, and quotationQuery() is not called until one is wanted.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TOutPriceQry_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TOutPriceQry_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    // A sale brings a quotation back by name: its number, "" when none.
    RegisterCommand<QString()>(QStringLiteral("PickOutPrice"), [] { return PickPresale(new TOutPriceQry_F, QStringLiteral("报价单查询")); });
    return true;
}();
}  // namespace
