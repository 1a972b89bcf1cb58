// The sales contract printed straight from the contract window and query, always previewed on A4.
#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "layouts/contract_layout.h"
#include "printing/bill_frame.h"
#include "printing/preview.h"
#include "printing/print_services.h"

#include <algorithm>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// A clause longer than its line prints smaller to keep on it, and wraps below 6 points.
void fitToLine(TReportItem& item) {
    const double widthMm = item.width / kPixelsPerMm;
    const double charsWide = GbkLength(item.text) / 2.0;
    if (charsWide <= 0) return;
    const double size = std::min(item.size, widthMm / (charsWide * 0.3528 * 1.05));
    item.size = std::max(6.0, size);
    item.wrap = size < 6.0;
}

void clauses(TBillLayout& l) {
    for (const TQRPact_F::Clause& c : TQRPact_F::Clauses()) {
        TReportItem& item = l.at(QString::fromLatin1(c.name));
        item.text = u(c.prefix) + (l.rows.count() ? l.rows.text(0, QString::fromLatin1(c.field)) : QString());
        fitToLine(item);
    }
}

// The totals are those of the lines printed, service items included.
void totals(TBillLayout& l) {
    double qty = 0, amount = 0;
    for (int r = 0; r < l.rows.count(); ++r) {
        qty += l.rows.value(r, QStringLiteral("Pact_Num")).toDouble();
        amount += l.rows.value(r, QStringLiteral("Pact_Num")).toDouble() * l.rows.value(r, QStringLiteral("UnitPrice")).toDouble();
    }
    l.setText(QStringLiteral("lTotalSumNumPact"), FormatQty(qty));
    l.setText(QStringLiteral("lTotalSumAmtPact"), l.nonePrice ? QString() : FormatAmtSep(amount));
    l.setText(QStringLiteral("lPactBigAmt"), u("合计人民币金额（大写）：") + (l.nonePrice ? QString() : AmountToCapital(amount)));
}

void seller(TBillLayout& l) {
    const auto own = LookupRow(QStringLiteral("select ComUnit_Name,Tel,Post_Addr,PostNo,Fax,linkMan_Name,Client_Bank,Bank_AccNo "
                                              "from cComUnit where ComUnit_ID=?"),
                               {DBVarObj->CurComUnitID});
    const auto v = [&own](const char* f) { return own.value(QString::fromLatin1(f).toUpper()); };
    l.setText(QStringLiteral("lComUnit_Name1"), v("ComUnit_Name"));
    l.setText(QStringLiteral("lComUnit_Name2"), u("供方：") + v("ComUnit_Name"));
    l.setText(QStringLiteral("lPost_Addr1"), v("Post_Addr"));
    l.setText(QStringLiteral("llinkMan_Name"), u("法定代表人：") + v("linkMan_Name"));
    l.setText(QStringLiteral("lTel1"), u("电话：") + v("Tel"));
    l.setText(QStringLiteral("lFax11"), u("传真：") + v("Fax"));
    l.setText(QStringLiteral("lPostNo1"), u("邮编： ") + v("PostNo"));
    l.setText(QStringLiteral("lClient_Bank1"), v("Client_Bank"));
    l.setText(QStringLiteral("lBank_AccNo1"), u("银行帐号： ") + v("Bank_AccNo"));
}

void buyer(TBillLayout& l) {
    const QString client = l.rows.count() ? l.rows.text(0, QStringLiteral("Client_ID2")) : QString();
    const auto row = LookupRow(QStringLiteral("select Fax,linkMan_Name,Tel,Client_Name,Post_Addr,PostNo,Client_Bank,Bank_AccNo "
                                              "from aClient where ComUnit_ID=? and Client_ID=?"),
                               {DBVarObj->CurComUnitID, client});
    const auto v = [&row](const char* f) { return row.value(QString::fromLatin1(f).toUpper()); };
    l.setText(QStringLiteral("lClient_Name2"), v("Client_Name"));
    l.setText(QStringLiteral("lClientFax2"), u("传真：") + v("Fax"));
    l.setText(QStringLiteral("lPost_Addr2"), v("Post_Addr"));
    l.setText(QStringLiteral("llinkMan_Name2"), u("法定代表人：") + v("linkMan_Name"));
    l.setText(QStringLiteral("lTel2"), u("电话：") + v("Tel"));
    l.setText(QStringLiteral("lPostNo2"), u("邮编： ") + v("PostNo"));
    l.setText(QStringLiteral("lClient_Bank2"), v("Client_Bank"));
    l.setText(QStringLiteral("lBank_AccNo2"), u("银行帐号： ") + v("Bank_AccNo"));
}
}  // namespace

void PrintContract(const QString& sql, const QString& number) {
    if (!DBVarObj->CheckPower(QStringLiteral("VH"))) return;
    // An operator who may not see retail prices prints the contract without prices; the
    // setting is this print's own, the next print does not inherit it.
    TBillLayout l(TQRPact_F::QuickRepaPact(), SysPara.GoodsTitle);
    l.nonePrice = !CurOperator.P2;
    TQRPact_F::RuleClausesAndFrameParties(l);
    if (!OpenBillRows(l, {sql + QStringLiteral(" and Pact_No=? and Pact_Num<>0 and ComUnit_ID=? order by RowNo"),
                          {number, DBVarObj->CurComUnitID}}))
        return;
    const QString goods = SysPara.GoodsTitle.isEmpty() ? u("商品") : SysPara.GoodsTitle;
    l.setText(QStringLiteral("QRLabel23"), u("一、") + goods + u("名称、规格型号、单位、单价、总金额"));
    HeadTexts(l, {{"lClientName", "需方：", "Client_Name"}, {"lPact_Date", "签订日期：", "Pact_Date"}, {"lPact_No", "合同编号：", "Pact_No"},
                  {"lPact_Addr", "签订地点：", "Pact_Addr"}});
    // A contract without a name prints no title.
    l.setText(QStringLiteral("lPact_Name"), l.rows.count() ? l.rows.text(0, QStringLiteral("Pact_Name")) : QString());
    clauses(l);
    totals(l);
    seller(l);
    buyer(l);
    // A party's long name, address or bank prints smaller.
    ShrinkLabels(l, {{"lComUnit_Name1", 41, 37, 33}, {"lPost_Addr1", 45, 41, 37}, {"lClient_Name2", 33, 29, 25},
                     {"lPost_Addr2", 35, 31, 27}, {"lClient_Bank2", 35, 31, 27}, {"lClient_Bank1", 45, 41, 37}});
    // Twelve lines a page; the last page is filled with blank lines, an empty contract with twelve.
    const int n = l.rows.count();
    l.RowsPerPage = TQRPact_F::RowsPerPage;
    l.PageCount = std::max(1, (n + l.RowsPerPage - 1) / l.RowsPerPage);
    l.FillRows = n > 0 && n % l.RowsPerPage == 0 ? 0 : l.RowsPerPage - n % l.RowsPerPage;
    l.report.rowsPerPage = l.RowsPerPage;
    l.report.knownPages = l.PageCount;
    l.report.title = l.at(QStringLiteral("lPact_Name")).text;
    PreviewBill(l.report, QStringLiteral("A4"));
}

namespace {
// The contract window and query print by name.
const bool registered = [] {
    RegisterCommand<void(const QString&, const QString&)>(QStringLiteral("PrintContract"), PrintContract);
    return true;
}();
}  // namespace
