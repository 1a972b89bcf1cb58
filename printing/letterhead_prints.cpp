// The price list of a quotation and the purchase order, printed straight from their windows
// under the own unit's letterhead and always previewed.
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "layouts/letterhead_layouts.h"
#include "printing/bill_frame.h"
#include "printing/print_services.h"

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// "前缀：" + a looked-up value into a label.
void lookedUp(TBillLayout& l, const char* name, const char* prefix, const QHash<QString, QString>& row, const char* field) {
    l.setText(QString::fromLatin1(name), u(prefix) + row.value(QString::fromLatin1(field).toUpper()));
}

struct TUnitLines {
    const char *addr, *post, *tel, *fax, *mail, *web;
};

void unitLines(TBillLayout& l, const QHash<QString, QString>& unit, const TUnitLines& n) {
    lookedUp(l, n.addr, "地址：", unit, "Post_Addr");
    lookedUp(l, n.post, "邮编：", unit, "PostNo");
    lookedUp(l, n.tel, "电话：", unit, "Tel");
    lookedUp(l, n.fax, "传真：", unit, "Fax");
    lookedUp(l, n.mail, "E_Mail： ", unit, "E_Mail");
    lookedUp(l, n.web, "网址： ", unit, "Web_Addr");
}

QHash<QString, QString> ownUnit() {
    return LookupRow(QStringLiteral("select ComUnit_Name,Tel,Post_Addr,PostNo,Fax,E_Mail,Web_Addr from cComUnit where ComUnit_ID=?"),
                     {DBVarObj->CurComUnitID});
}

// The totals and the unit's lines print once after the last line; the preview keeps the
// layout's paper and margins.
void preview(TBillLayout& l, const QString& qtyField, const QString& amtField) {
    l.report.pageFooterAsSummary();
    l.sumOutPages(qtyField, amtField);
    if (const char* capitals = l.spec().capitalsName; capitals && !l.nonePrice)
        l.setText(QString::fromLatin1(capitals), u("大写合计：") + l.at(QString::fromLatin1(capitals)).text);
    l.report.title = l.at(QString::fromLatin1(l.spec().titleName)).text;
    MVars->PreviewBill(l.report, QString());
}
}  // namespace

void PrintPriceList(const QString& sql, const QString& number) {
    if (!DBVarObj->CheckPower(QStringLiteral("BV"))) return;
    // An operator who may not see retail prices prints none.
    // The print's own setting: the next print does not inherit it.
    TBillLayout l(TQROut3_F::QuickRepOutPrice(), SysPara.GoodsTitle);
    l.nonePrice = !CurOperator.P2;
    const QString unit = DBVarObj->CurComUnitID;
    if (!OpenBillRows(l, {sql + QStringLiteral(" and Price_No=? and ComUnit_ID=? order by RowNo"), {number, unit}})) return;
    HeadTexts(l, {{"lClientName", "客户名称：", "Client_Name"}, {"lPrice_Date", "报价日期：", "Price_Date"}, {"lPrice_No", "报价单号：", "Price_No"}});
    l.setText(QStringLiteral("lTitleOut21"), DBVarObj->CurComUnitName + u("价目表"));
    unitLines(l, ownUnit(), {"lPost_Addr1", "lPostNo1", "lTel1", "lFax11", "lE_Mail1", "lWeb_Addr1"});
    const QString client = l.rows.count() ? l.rows.text(0, QStringLiteral("Client_ID2")) : QString();
    const auto addressee = LookupRow(QStringLiteral("select Fax,linkMan_Name from aClient where ComUnit_ID=? and Client_ID=?"), {unit, client});
    lookedUp(l, "lClientFax2", "To： ", addressee, "Fax");
    l.setText(QStringLiteral("llinkMan_Name2"), u("  ") + addressee.value(QStringLiteral("LINKMAN_NAME")) + u("  收"));
    preview(l, QStringLiteral("Price_Num"), QStringLiteral("CurOut_Amt"));
}

void PrintInDent(const QString& sql, const QString& number, const QVariantList& values) {
    if (!DBVarObj->CheckPower(QStringLiteral("BS"))) return;
    // An operator who may not see purchase prices prints none.
    TBillLayout l(TQROut3_F::QuickRepaIndent(), SysPara.GoodsTitle);
    l.nonePrice = !CurOperator.P1;
    const QString unit = DBVarObj->CurComUnitID;
    if (!OpenBillRows(l, {sql + QStringLiteral(" and InDent_No=? and ComUnit_ID=? order by RowNo"), values + QVariantList{number, unit}}))
        return;
    HeadTexts(l, {{"lSupplierCom", "供货单位：", "SupplierCom_Name"}, {"lDeliver_Date", "交货日期：", "Deliver_Date"},
                  {"lInDent_No", "订单号：", "InDent_No"}, {"lInput_Man", "制单人：", "Input_Man"}, {"lHandle_Man", "经手人：", "Handle_Man"}});
    const auto own = ownUnit();
    lookedUp(l, "lComUnit_Name2", "订货单位：", own, "ComUnit_Name");
    unitLines(l, own, {"lPost_Addr2", "lPostNo2", "lTel2", "lFax12", "lE_Mail2", "lWeb_Addr2"});
    // The code column by the unit's choice: own numbers, the maker's codes, or the goods codes.
    const QString choice = SysPara.IndentPrnNo.trimmed();
    if (choice == QLatin1String("2") || choice == QLatin1String("3")) {
        l.setText(QStringLiteral("cCodeTitle"), choice == QLatin1String("2") ? u("自设编号") : u("原厂编号"));
        l.lookups.insert(QString::fromLatin1(TQROut3_F::CodeField), choice == QLatin1String("2") ? u("SelfDef_No") : u("Factory_Code"));
    }
    preview(l, QStringLiteral("In_Num"), QStringLiteral("In_Amt"));
}

namespace {
// The quotation and purchase order windows and queries print by name.
const bool registered = [] {
    RegisterCommand<void(const QString&, const QString&)>(QStringLiteral("PrintPriceList"), PrintPriceList);
    RegisterCommand<void(const QString&, const QVariantList&, const QString&)>(
        QStringLiteral("PrintInDent"), [](const QString& sql, const QVariantList& values, const QString& number) { PrintInDent(sql, number, values); });
    return true;
}();
}  // namespace
