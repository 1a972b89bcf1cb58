// The two-grid stock-in and stock-out history of a goods item.
#include "goods/in_out_history.h"

#include "common/result_grid.h"
#include "core/sys_para.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/operator.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QVBoxLayout>

namespace {
bool on(const QString& v) { return v == QLatin1String("Y"); }

QWidget* titled(QWidget* parent, const QString& title, QLabel*& label, TResultGrid*& grid, const char* name) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(title, w);
    label->setAlignment(Qt::AlignCenter);
    grid = new TResultGrid(w);
    grid->setObjectName(QString::fromLatin1(name));
    grid->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    l->addWidget(label);
    l->addWidget(grid, 1);
    return w;
}
}  // namespace

TPopInOutHis_F::TPopInOutHis_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("PopInOutHis_F"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);
    auto* split = new QSplitter(Qt::Horizontal, this);
    split->addWidget(titled(split, QStringLiteral("入库历史"), pIn, dxDBGrid1, "dxDBGrid1"));
    split->addWidget(titled(split, QStringLiteral("出库历史"), pOut, dxDBGrid2, "dxDBGrid2"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(split);
    const QScreen* s = QGuiApplication::primaryScreen();
    const int w = s ? s->availableGeometry().width() : 1024;
    split->setSizes({w / 2 - 30, w / 2 + 30});
}

bool TPopInOutHis_F::Open(const QString& inSql, const QString& outSql) {
    dxDBGrid1->SetCaptions(
        {"In_Date", "In_Num", "Remain_Num", "Out_Num", "Out_Date", "Unit_Price", "In_Amt", "Remain_Amt", "Material_Pattern",
         "Batch_No", "Create_Date", "Valid_Date", "Create_Addr", "MaterialUnit_Name", "List_No", "InWare_No",
         "iBillType_Name", "StorePos_Name", "SupplierCom_Name", "AmtMode_Name", "In_Name", "Input_Man", "Input_Date",
         "Input_Time", "Row_Remark"},
        {"入库日期", "入库数量", "库存数量", "累计出库数量", "最新出库日期", "单价", "入库金额", "库存金额", "规格型号", "批号",
         "生产日期", "有效期至", "产地", "单位", "序号", "入库单号", "单据种类", "仓库", "供应商", "付款方式", "经手人", "录入人",
         "录入日期", "时间", "备注"});
    dxDBGrid2->SetCaptions(
        {"PerOut_Date", "PerOut_Num", "Out_UnitPrice", "CurOut_Amt", "Retail_Price", "Sell_Amt", "Out_Agio",
         "ClientType_Name", "Client_ID2", "Client_Name", "Leaguer_Card", "Client_Property", "OutBase_No", "oBillType_Name",
         "StorePos_Name", "Material_Pattern", "Create_Addr", "MaterialUnit_Name", "Batch_No", "Create_Date", "Valid_Date",
         "SupplierCom_Name", "Co_Seller", "AmtMode_Name", "Out_Name", "Row_Remark", "Input_Man", "Input_Date",
         "Input_Time", "outList_No", "OutInWare_No"},
        {"出库日期", "出库数量", "出库单价", "销售金额", "零售单价", "零售金额", "折扣", "客户类别", "客户编号", "客户", "会员卡号",
         "客户属性", "出库单号", "单据种类", "仓库", "规格型号", "产地", "单位", "批号", "生产日期", "有效期至", "供应商",
         SysPara.SellerTitle, "付款方式", "经手人", "备注", "录入人", "录入日期", "时间", "入库序号", "入库单号"});
    return dxDBGrid1->Open(inSql) && dxDBGrid2->Open(outSql);
}

void TPopInOutHis_F::ApplyColumnOptions() {
    const struct {
        TResultGrid* grid;
        const char* field;
        bool shown;
    } rules[] = {
        {dxDBGrid1, "AmtMode_Name", !on(SysPara.HideAmtMode)},
        {dxDBGrid1, "Batch_No", on(SysPara.ViewBatch_No)},
        {dxDBGrid1, "Valid_Date", on(SysPara.ViewValid_Date)},
        {dxDBGrid1, "Row_Remark", on(SysPara.ViewRow_Remark)},
        {dxDBGrid1, "Unit_Price", CurOperator.P1},
        {dxDBGrid1, "In_Amt", CurOperator.P1},
        {dxDBGrid1, "Remain_Amt", CurOperator.P1},
        {dxDBGrid1, "Material_ID", false},
        {dxDBGrid1, "Material_Name", false},
        {dxDBGrid2, "Out_Name", !on(SysPara.HideHandleMan)},
        {dxDBGrid2, "AmtMode_Name", !on(SysPara.HideAmtMode)},
        {dxDBGrid2, "Leaguer_Card", !on(SysPara.HideScore)},
        {dxDBGrid2, "Co_Seller", on(SysPara.ViewSeller)},
        {dxDBGrid2, "Batch_No", on(SysPara.ViewBatch_No)},
        {dxDBGrid2, "Valid_Date", on(SysPara.ViewValid_Date)},
        {dxDBGrid2, "Create_Date", on(SysPara.ViewCreate_Date)},
        {dxDBGrid2, "Out_Agio", CurOperator.P5},
        {dxDBGrid2, "Retail_Price", CurOperator.P2},
        {dxDBGrid2, "CurOut_Amt", CurOperator.P2},
        {dxDBGrid2, "Out_UnitPrice", CurOperator.P2},
        {dxDBGrid2, "Sell_Amt", CurOperator.P2},
        {dxDBGrid2, "Order_ID", false},
        {dxDBGrid2, "Material_ID", false},
        {dxDBGrid2, "Material_Name", false},
    };
    for (const auto& r : rules)
        if (!r.shown) r.grid->SetColVisible(QString::fromLatin1(r.field), false);
}

void TDBVar::ShowInOutHistory(const QString& id, const QString& name, const QString& store) {
    if (!CheckPower(QStringLiteral("CI")) || !CheckPower(QStringLiteral("CJ"))) return;
    if (id.trimmed().isEmpty()) {
        MVars->ShowWarning(QStringLiteral("请选择") + SysPara.GoodsTitle + QStringLiteral("已存在的行！"));
        return;
    }
    struct ProgressEnd {
        ~ProgressEnd() { DBVarObj->HideProgress(); }
    } progressEnd;
    StepProgress(10);
    QString base = QStringLiteral(" and Material_ID=") + QuotedStr(id) + ' ';
    if (CurOperator.VT) base += QStringLiteral(" and Input_Man=") + QuotedStr(CurOperator.OperatorName) + ' ';
    QString in = base + QStringLiteral(" and In_Num<>0 ");
    QString out = base + QStringLiteral(" and PerOut_Num<>0 ");
    if (!store.isEmpty()) {
        in += QStringLiteral(" and StorePos_ID=") + QuotedStr(store) + ' ';
        out += QStringLiteral(" and OStorePos_ID=") + QuotedStr(store) + ' ';
    }
    if (on(SysPara.Need_InAudit)) in += QStringLiteral(" and Audit_State='通过' ");
    if (on(SysPara.NeedAudit)) out += QStringLiteral(" and Audit_State='通过' ");
    if (CurOperator.XF) out += QStringLiteral(" and Co_Seller=") + QuotedStr(CurOperator.OperatorName) + ' ';
    StepProgress(10);
    TPopInOutHis_F form(QApplication::activeWindow());
    const bool service = id.startsWith(QLatin1String("FW"));
    if (service) in = QStringLiteral(" and 1=0 ");
    form.setWindowTitle(id + ' ' + name + (service ? QStringLiteral(" 服务历史") : QStringLiteral(" 出/入库历史")));
    MVars->FuncCaption = id + ' ' + name;
    StepProgress(10);
    if (!form.Open(QStringLiteral("select * from V_aAuditor where 1=1 ") + in,
                   QStringLiteral("select * from V_aOutMemo where 1=1 ") + out))
        return;
    StepProgress(10);
    const QScreen* s = QGuiApplication::primaryScreen();
    form.setGeometry(0, 88, (s ? s->availableGeometry().width() : 1024) - 1, form.height());
    form.dxDBGrid1->LoadGridLayout();
    form.dxDBGrid2->LoadGridLayout();
    MVars->PrepareForm(&form);
    form.ApplyColumnOptions();
    form.exec();
}
