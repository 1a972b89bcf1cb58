// 客户销售汇总表: the receipts summary's window over the sales rows instead of the receipts.
#include "reports/client_sales_summary.h"

#include "common/button_edit.h"
#include "common/excel_export.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "finance/money_row_queries.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>

namespace {
// The where text is pasted behind "1=1", so it must be empty or begin with " and ". The having
// drops groups whose amount is 0: a sale of 3 at 10 and a return of -3 at 10 sum to 0, and that
// client is not listed.
QString salesSql(const QString& where) {
    return QStringLiteral(" select ClientType_Name,Client_ID2,Client_Name,Co_Seller,Client_Property,sum(PerOut_Num*Out_UnitPrice) as OShould_Amt "
                          "from V_aOutMemo where 1=1 ") +
           where + QStringLiteral(" group by ClientType_Name,Client_ID2,Client_Name,Co_Seller,Client_Property having(sum(PerOut_Num*Out_UnitPrice))<>0");
}
QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
}  // namespace

// Turns the base class's window into the sales version: the link button and its menu entry are
// hidden, a filter for transfers is added, and the grid is opened on the sales statement.
TQryClientSale_F::TQryClientSale_F(QWidget* parent) : TQryComeSum_F(parent) {
    setObjectName(QStringLiteral("QryClientSale_F"));
    setWindowTitle(QStringLiteral("客户销售汇总表"));
    btnLink->hide();
    NLink->setVisible(false);
    cbKuNone = new QCheckBox(QStringLiteral("不包含库间调拨"), this);
    // Relies on the base window's structure: the layout around btnOK must have a second item, and
    // that item must be the row holding the button. Inserting at the button's index puts the check
    // box just before it.
    if (auto* row = qobject_cast<QBoxLayout*>(btnOK->parentWidget()->layout()->itemAt(1)->layout()))
        row->insertWidget(row->indexOf(btnOK), cbKuNone);
    const QString seller = SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle;
    // The condition 1=0 matches no row, so the grid gets its columns without data. The captions,
    // sums and groups set below refer to those columns by name.
    dxDBGrid1->Open(salesSql(QStringLiteral(" and 1=0 ")));
    dxDBGrid1->SetCaptions({"ClientType_Name", "Client_Property", "Client_ID2", "Client_Name", "Co_Seller", "OShould_Amt"},
                           {"客户类别", "客户属性", "客户编号", "客户", seller, "销售金额"});
    dxDBGrid1->SetSumColumns({"OShould_Amt"});
    dxDBGrid1->SetCountColumn(QStringLiteral("ClientType_Name"));
    ShowGroups(*dxDBGrid1, "Client_ID2", "记录数 0", {"OShould_Amt"});
    dxDBGrid1->LoadGridLayout();
    // Applied after the saved layout is loaded, so the parameter has the last word on whether the
    // seller column shows.
    ApplySellerColumn();
    // Called from a constructor, this runs the version in this class. Export, print and save start
    // disabled because the grid is still empty.
    showRows(false);
}

void TQryClientSale_F::ApplySellerColumn() { dxDBGrid1->SetColVisible(QStringLiteral("Co_Seller"), SysPara.ViewSeller.on()); }

// Reads the filter controls afresh at each call. The period is half open: an end date of the 31st
// becomes "before the 1st of the next month", so a sale late on the 31st still counts even if
// PerOut_Date holds a time.
QString TQryClientSale_F::BuildWhere() const {
    QString w = QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + QStringLiteral(" and PerOut_Date>=") +
                QuotedStr(ymd(eStartDate->date())) + QStringLiteral(" and PerOut_Date<") + QuotedStr(ymd(eEndDate->date().addDays(1))) + ' ';
    const QString seller = eCo_Seller->text().trimmed(), clientProperty = eClient_Property->text().trimmed();
    // Typed values go through QuotedStr because this statement is plain text without bound values.
    // A field left blank, or holding just spaces, adds no condition.
    if (!seller.isEmpty()) w += QStringLiteral(" and Co_Seller=") + QuotedStr(seller) + ' ';
    if (!clientProperty.isEmpty()) w += QStringLiteral(" and Client_Property=") + QuotedStr(clientProperty) + ' ';
    if (!eClientType_Name->text().trimmed().isEmpty()) w += QStringLiteral(" and ClientType_Name=") + QuotedStr(eClientType_Name->text().trimmed()) + ' ';
    // A typed code that names no client of the unit filters nothing.
    if (!eClient_Name->text().trimmed().isEmpty()) w += QStringLiteral(" and Client_ID2=") + QuotedStr(eClient_ID->text().trimmed()) + ' ';
    if (cbKuNone->isChecked()) w += QStringLiteral(" and oBillType_ID<>2 ");
    return w;
}

QString TQryClientSale_F::StatisticsSql() const { return salesSql(BuildWhere()); }

// Switches the grid's export and print actions together with the save button, so the three cannot
// disagree.
void TQryClientSale_F::showRows(bool rows) {
    for (QAction* a : {dxDBGrid1->N_EXCEL, dxDBGrid1->NPrint}) a->setEnabled(rows);
    btnSave->setEnabled(rows);
}

// The proposed file name is made of the window title, the end date and the seller. An empty answer
// from AskExportFile ends the method before anything is written. The second heading line carries
// the period, and the seller when one is entered.
void TQryClientSale_F::SaveToExcel() {
    const QString start = ymd(eStartDate->date()), end = ymd(eEndDate->date()), seller = eCo_Seller->text().trimmed();
    const QString file = AskExportFile(this, windowTitle() + end + seller, false);
    if (file.isEmpty()) return;
    QString line2 = QStringLiteral("统计日期：") + start + QStringLiteral(" 至 ") + end;
    if (!seller.isEmpty()) line2 += QStringLiteral("  ") + SysPara.SellerTitle + QStringLiteral("：") + seller;
    ExportGridToExcel(dxDBGrid1, file, MVars->FuncCaption, line2, QString(), QStringLiteral("    表格结束"));
}

namespace {
// The initialiser runs during static initialisation and makes the window available by its class
// name. The window is created without a parent, so the caller has to place or own it.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryClientSale_F"), [](const WindowRole&) -> QWidget* { return new TQryClientSale_F; });
    return true;
}();
}  // namespace
