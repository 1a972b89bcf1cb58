// The medicine care query: the condition-builder query over the care view, limited to the
// current unit, reopening documents in the care window.
#include "gsp/medicine_care_query.h"

#include "common/document_reopeners.h"
#include "common/picker_services.h"
#include "common/screen_fit.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "gsp/medicine_care.h"
#include "printing/print_services.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QPushButton>

namespace {
// Captions for goods and the Create_Addr column are read from SysPara on every call, so a window
// opened later takes the wording then in force: with a GoodsTitle of 药品 the columns read 药品号 and
// 药品名称.
QList<QueryField> careFields() {
    using K = QueryFieldKind;
    const QString g = SysPara.GoodsTitle;
    return {{"ListNo", "序号", K::Number},
            {"StorePos_Name", "仓库", K::Code},
            {"Care_No", "养护单号"},
            {"Care_Date", "检查日期", K::Date},
            {"RowNo", "行号", K::Number},
            {"Material_ID", g + "号"},
            {"Gen_Name", "通用名称"},
            {"Material_Name", g + "名称", K::Code},
            {"Material_Pattern", "规格型号"},
            {"Create_Addr", SysPara.CreateAddrTitle},
            {"Batch_No", "批号"},
            {"Valid_Date", "有效期至", K::Date},
            {"Care_Num", "数量", K::Number},
            {"Face_Quali", "外观质量"},
            {"Other_Quali", "其他质量问题"},
            {"Do_Desc", "处理结果"},
            {"Care_Man", "养护员"},
            {"Check_Man", "检查人"},
            {"Row_Remark", "备注"},
            {"MaterialBigType_Name", "大类", K::Code},
            {"MidType_Name", "中类", K::Code},
            {"MaterialTinyType_Name", "小类", K::Code},
            {"MaterialUnit_Name", "单位", K::Code},
            {"Input_Date", "录入日期", K::Date},
            {"Remark", "说明"},
            {"StorePos_ID", "仓库编号", K::Text, false},
            {"ComUnit_ID", "单位编号", K::Text, false}};
}
}  // namespace

TMediCareQry_F::TMediCareQry_F(QWidget* parent)
    : TGspDocumentQuery({"V_gMediCare", careFields(), "ListNo", "Care_Date", QStringLiteral("检查日期 从"), QStringLiteral("药品养护查询"),
                         "ReopenMediCare", QStringLiteral("养护记录"), QStringLiteral("浏览养护记录"), QStringLiteral("修改养护记录")},
                        parent) {
    setObjectName(QStringLiteral("MediCareQry_F"));
    // btnPrint has to be set before UpdateActions below, because RowCommands hands this pointer
    // out.
    btnPrint = AddActionButton("btnPrint", QStringLiteral("打印清单"));
    AddGoodsLineItems();
    dxDBGrid1->SetSumColumns({QStringLiteral("Care_Num")});
    connect(btnPrint, &QPushButton::clicked, this, &TMediCareQry_F::btnPrintClick);
    // Runs last in this constructor: a virtual call made while the base was still being
    // constructed would not have reached this class's RowCommands.
    UpdateActions();
}

QList<QObject*> TMediCareQry_F::RowCommands() const { return {btnPrint}; }

QString TMediCareQry_F::FocusedDocument() const { return FocusedText(QStringLiteral("Care_No")); }

// Searches the same column FocusedDocument reads, so a number taken from the one leads back to a
// row of that document in the other.
void TMediCareQry_F::LocateDocument(const QString& no) { dxDBGrid1->LocateRow(QStringLiteral("Care_No"), no); }

void TMediCareQry_F::btnPrintClick() {
    // An empty grid has no focused care number to print.
    if (dxDBGrid1->RecordCount() == 0) return;
    // The trailing 1=1 lets further conditions be appended with "and"; the number of the focused
    // row names the one document wanted.
    PrintBill(QStringLiteral("养护单"), QStringLiteral(" select * from V_gMediCare where 1=1 "), FocusedText(QStringLiteral("Care_No")), QString(), 'V');
}

namespace {
// The value itself is not needed: initialising it runs both registrations during static
// initialisation.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TMediCareQry_F"), [](const WindowRole&) -> QWidget* { return new TMediCareQry_F; });
    RegisterReopener(QStringLiteral("ReopenMediCare"), [](const ReopenRequest& r) {
        TMediCare_F w;
        // A document that cannot be opened ends the request with false before any window is shown.
        if (!w.OpenDocument(r.documentNo, r.mode)) return false;
        FitReopenedWindow(&w, ReopenedFit::WidthOnly);
        w.setWindowModality(Qt::ApplicationModal);
        w.exec();
        // Must follow exec, which returns once the window is closed, and come before the lambda
        // ends, since w lives on the stack.
        DBVarObj->DataChanged = w.DataChanged;
        return true;
    });
    return true;
}();
}  // namespace
