// 客户积分查询: the condition-builder window over the points of the sales documents.
#include "clients/score_query.h"

#include "clients/client_query.h"
#include "clients/client_services.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "core/operator.h"
#include "core/sys_para.h"

#include <QAction>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {
// Shared by the footer sums and the amount format in the constructor, so a points column added to
// scoreFields belongs here as well.
const QStringList kPointColumns{"Balance_Integral", "Integral_Consume", "Other_AddCent", "Halve_Enjoyment",
                                "Enlist_AddCent",   "Product_AddCent",  "Individual_Integral"};

bool carsShown() { return SysPara.SeriesNo == QLatin1String("4"); }

// The grid's columns in their order, with the labels and kinds the field list offers.
QList<QueryField> scoreFields() {
    // Points and car fields switched off here stay in the SELECT, since scoreColumns takes each
    // name; ApplyColumnOptions hides their columns.
    const bool points = !SysPara.HideScore.on();
    const bool cars = carsShown();
    using K = QueryFieldKind;
    return {{"ClientType_Name", "客户类别", K::Code},
            {"Client_Name", "客户", K::Code},
            {"Leaguer_Card", "会员卡号", K::Text, points},
            {"Balance_Integral", "本次结余积分", K::Number, points},
            {"Integral_Consume", "当次积分消费", K::Number, points},
            {"Other_AddCent", "其它", K::Number, points},
            {"Halve_Enjoyment", "分享快乐分", K::Number, points},
            {"Enlist_AddCent", "积极参与加分", K::Number, points},
            {"Product_AddCent", "特别加分", K::Number, points},
            {"Individual_Integral", "购物积分", K::Number, points},
            {"Out_Agio", SysPara.AgioTitle.isEmpty() ? QStringLiteral("折扣") : SysPara.AgioTitle, K::Number},
            {"Car_No", "车牌号", K::Text, cars},
            {"Car_Type", "车型", K::Text, cars},
            {"Car_KM", "维修里程", K::Number, cars},
            {"OutBase_No", "出库单号"},
            {"PerOut_Num", "销售数量", K::Number},
            {"PerOut_Date", "销售日期"},
            {"Out_Name", "经手人"},
            {"Post_Addr", "通讯地址"},
            {"IDcard", "身份证号"},
            {"Sex", "性别"},
            {"Tel", "电话"},
            {"Client_ID2", "客户编号"},
            {"Order_ID", "序号", K::Number, false}};
}
// Builds the SELECT list from the same fields the grid uses, so a new field must also exist in
// V_aIntegral.
QString scoreColumns() {
    QStringList names;
    for (const ::QueryField& f : scoreFields()) names << f.field;
    return names.join(',');
}
}  // namespace

// The SQL ends in "where 1=1" so that further conditions can be added as " and ...". Order_ID is
// selected though hidden, because keyField names it.
TQryScore_F::TQryScore_F(QWidget* parent)
    : TQueryWindow(
          QueryWindowSpec{
              .designSql = QStringLiteral(" select ") + scoreColumns() + QStringLiteral(" from V_aIntegral where 1=1 "),
              .fields = scoreFields(),
              .keyField = QStringLiteral("Order_ID"),
              .countField = QStringLiteral("Client_Name"),
              .unitCondition = true,
          },
          parent) {
    setObjectName(QStringLiteral("QryScore_F"));
    setWindowTitle(QStringLiteral("客户积分查询"));
    MarkNamePickedFields(eField);
    dxDBGrid1->SetSumColumns(kPointColumns + QStringList{QStringLiteral("PerOut_Num")});
    dxDBGrid1->Model()->SetMoneyFields(kPointColumns);   // points are kept and shown as amounts

    auto* plate = qobject_cast<QBoxLayout*>(pButtons->layout());
    lCar_No = new QLabel(QStringLiteral("车牌号"), pButtons);
    eCar_No = new QLineEdit(pButtons);
    eCar_No->setObjectName(QStringLiteral("eCar_No"));
    eCar_No->setMaxLength(15);
    eCar_No->setMaximumWidth(120);
    // textEdited comes from typing and not from setText, so putting the capitals back does not
    // call this again; "a12" becomes "A12".
    connect(eCar_No, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) eCar_No->setText(t.toUpper());
    });
    plate->addWidget(lCar_No);
    plate->addWidget(eCar_No);

    N1 = AddMenuItem("N1", QStringLiteral("积分清零"));
    AddMenuSeparator();
    connect(N1, &QAction::triggered, this, &TQryScore_F::N1Click);
    // Comes last because it touches lCar_No and eCar_No, which must exist by then.
    ApplyColumnOptions();
}

void TQryScore_F::ApplyColumnOptions() {
    // The flags date from the window's construction. The discount's own rule has to follow this
    // loop, which would otherwise overwrite it.
    for (const ::QueryField& f : Spec().fields) dxDBGrid1->SetColVisible(f.field, f.visible);
    // The discount is shown to those who may give one.
    dxDBGrid1->SetColVisible(QStringLiteral("Out_Agio"), CurOperator.P5);
    lCar_No->setVisible(carsShown());
    eCar_No->setVisible(carsShown());
}

bool TQryScore_F::RunGatheredQuery() {
    // Text and values are reset together: the spec's SQL holds no placeholders, and values left
    // over would be bound to the wrong ones.
    DesignSql = Spec().designSql;
    DesignValues.clear();
    addPlateCondition();
    return RunQuery();
}

void TQryScore_F::addPlateCondition() {
    const QString plate = eCar_No->text().trimmed();
    // isHidden tells whether the box itself was switched off, so the test also holds before the
    // window is shown.
    if (plate.isEmpty() || eCar_No->isHidden()) return;
    const QString line = QStringLiteral(" 并且 (车牌号 包含 ") + plate + ')';
    // A repeated 查询 with the same plate finds its line and adds nothing; a different plate adds a
    // second condition, and both then apply.
    for (int i = 0; i < eSql->count(); ++i)
        if (eSql->item(i)->text() == line) return;
    // For A12 the value is "%A12%". The SQL part and the list line are added as a pair.
    SqlParts.append({QStringLiteral(" and (Car_No like ?)"), {QLatin1Char('%') + plate + QLatin1Char('%')}});
    eSql->addItem(line);
    bBack->setEnabled(true);
}

void TQryScore_F::N1Click() {
    if (dxDBGrid1->RecordCount() == 0) return;
    ClearClientScore(FocusedText(QStringLiteral("Client_ID2")));
}

namespace {
// Initializing this constant registers the window's factory at program start; a title in the role
// replaces the constructor's.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryScore_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TQryScore_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
