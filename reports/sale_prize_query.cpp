/*
 * Shows commissions from the view V_rSalePrize whose payment date is set. The specification
 * supplies the statement, the fields and the date line, while FormConditions adds the standing
 * condition that leaves unpaid rows out. A menu action opens the goods card of the focused row and
 * is enabled only while the grid holds rows. The window class is registered under its name during
 * static initialization.
 */
#include "reports/sale_prize_query.h"

#include "common/window_registry.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "config/config_services.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>

namespace {

QueryWindowSpec salePrizeSpec() {
    using K = QueryFieldKind;
    // The goods word is put before the captions of Material_ID and Material_Name, so these follow
    // the setting in force when the window is built.
    const QString word = SysPara.GoodsTitle;
    const auto f = [](const char* field, const QString& label, K kind) { return QueryField{QString::fromLatin1(field), label, kind}; };
    // Captions are decoded as UTF-8 because they are Chinese; field names are ASCII and go through
    // Latin-1 in f.
    const auto t = [](const char* s) { return QString::fromUtf8(s); };
    return QueryWindowSpec{
        .designSql = QStringLiteral(
            " select Give_Date,C_Seller,PerOut_Date,sGet_Date,Client_Name,Material_ID,Material_Name,MaterialUnit_Name,"
            "Material_Pattern,PerOut_Num,Out_UnitPrice,SellAmt,Tax_Amt,Cost_Amt,IsFixAmt,DeDuct_Amt,Award_Amt,Forfeit_Amt,"
            "Real_Amt,Back_Amt,Pay_Amt,Seller_Sign,Leader_Sign,Deposit_Amt,Remark,Input_Man,Input_Date,ListNo "
            "from V_rSalePrize where 1=1 "),
        .fields = {f("Give_Date", t("发放日期"), K::Date), f("C_Seller", t("业务员"), K::Text),
                   f("PerOut_Date", t("销售日期"), K::Date), f("sGet_Date", t("回款日期"), K::Date),
                   f("Client_Name", t("客户"), K::Code), f("Material_ID", word + t("号"), K::Text),
                   f("Material_Name", word + t("名称"), K::Code), f("MaterialUnit_Name", t("单位"), K::Code),
                   f("Material_Pattern", t("规格型号"), K::Text), f("PerOut_Num", t("数量"), K::Number),
                   f("Out_UnitPrice", t("单价"), K::Number), f("SellAmt", t("销售金额"), K::Number),
                   f("Tax_Amt", t("税款"), K::Number), f("Cost_Amt", t("低价"), K::Number),
                   f("IsFixAmt", t("按固定金额提成"), K::Text), f("DeDuct_Amt", t("提成"), K::Number),
                   f("Award_Amt", t("奖励"), K::Number), f("Forfeit_Amt", t("罚款"), K::Number),
                   f("Real_Amt", t("实提金额"), K::Number), f("Back_Amt", t("退还金额"), K::Number),
                   f("Pay_Amt", t("支付现金总额"), K::Number), f("Seller_Sign", t("本人确认"), K::Text),
                   f("Leader_Sign", t("领导审批"), K::Text), f("Deposit_Amt", t("发押金情况"), K::Number),
                   f("Remark", t("备注"), K::Text), f("Input_Man", t("录入人"), K::Text),
                   f("Input_Date", t("录入日期"), K::Date), f("ListNo", t("序号"), K::Number)},
        .keyField = QStringLiteral("C_Seller"),
        .countField = QStringLiteral("PerOut_Date"),
        .dateField = QStringLiteral("Give_Date"),
        .dateCaption = QStringLiteral("发放日期 从"),
        .endDayWhole = false,
        .unitCondition = true,
    };
}
}  // namespace

TSalePrizeQry_F::TSalePrizeQry_F(QWidget* parent) : TQueryWindow(salePrizeSpec(), parent) {
    setObjectName(QStringLiteral("SalePrizeQry_F"));
    // If the button panel has no box layout the cast gives null and the note is simply left out.
    if (auto* box = qobject_cast<QBoxLayout*>(pButtons->layout()))
        box->addWidget(new QLabel(QStringLiteral("发放日期不为空时表示提成已发！"), pButtons));
    // Quantities and amounts are totalled; Out_UnitPrice is left out, since a sum of unit prices
    // means nothing.
    dxDBGrid1->SetSumColumns({QStringLiteral("PerOut_Num"), QStringLiteral("SellAmt"), QStringLiteral("Tax_Amt"),
                              QStringLiteral("Cost_Amt"), QStringLiteral("DeDuct_Amt"), QStringLiteral("Award_Amt"),
                              QStringLiteral("Forfeit_Amt"), QStringLiteral("Real_Amt"), QStringLiteral("Back_Amt"),
                              QStringLiteral("Pay_Amt"), QStringLiteral("Deposit_Amt")});
    NMaterial = AddMenuItem("NMaterial", SysPara.GoodsTitle + QStringLiteral("字典"));
    AddMenuSeparator();
    connect(NMaterial, &QAction::triggered, this, [this] {
        const QString code = FocusedText(QStringLiteral("Material_ID"));
        // The action works on a focused row, so a closed or empty grid ends it here even if the
        // menu state is out of date.
        if (!dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0) return;
        // Codes that begin with FW open the card as kind 'F', all others as 'M': FW001 gives 'F',
        // A100 gives 'M'.
        EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(code) + ' ', code.startsWith(QLatin1String("FW")) ? 'F' : 'M');
    });
    // Must come after NMaterial is created, because UpdateActions uses the pointer; it also starts
    // the action off disabled while there are no rows.
    UpdateActions();
}

// Only commissions paid out: an unpaid one has no payment date.
SqlPart TSalePrizeQry_F::FormConditions() const {
    // The null date is bound as a date when its text parses as one, otherwise as the text itself.
    // A Give_Date that is NULL in the database drops out as well, because NULL<>value is not true
    // in SQL.
    const QDate none = QDate::fromString(SQLLang.NullDate, Qt::ISODate);
    return {QStringLiteral(" and Give_Date<>? "), {none.isValid() ? QVariant(none) : QVariant(SQLLang.NullDate)}};
}

void TSalePrizeQry_F::UpdateActions() { NMaterial->setEnabled(dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0); }

namespace {
const bool registered = [] {
    // The factory builds a new window per call and replaces the title only when the role brings
    // one.
    RegisterWindow(QStringLiteral("TSalePrizeQry_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TSalePrizeQry_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
