// 税费计算器: depreciation, business tax, income tax and the welfare funds, worked out as typed.
#include "finance/tax_fee_calculator.h"

#include "common/value_format.h"
#include "common/window_registry.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

// Works out four independent sets of figures while the operator types. The arithmetic sits in
// plain functions without window state; the dialog's private handlers read the edits, call the
// matching function and write the read-only result boxes. A change of an input's text reruns the
// handler of its group, and an empty input clears that group's results instead of showing zeros.
// No button starts a calculation, and the groups share no data, so one can be changed without
// touching the others.
double MonthlyDepreciation(double fixedAsset) { return fixedAsset * 0.95 / 60; }

// The rate is a percentage, 5 and not 0.05. An income of 10000 at 5 gives tax 500, then 25 and 15
// taken on that 500, and a total of 540.
BusinessTax BusinessTaxOf(double income, double ratePercent) {
    const double tax = ratePercent / 100 * income;
    const double city = tax * 0.05, edu = tax * 0.03;
    return {tax, city, edu, tax + city + edu};
}

// The deduction takes back what the higher rate overcharges on the lower slices, so neighbouring
// brackets agree at their border. A wage of 5000 leaves 3000 taxable: 3000 * 0.15 - 125 = 325, the
// same as 25 + 150 + 150 slice by slice.
double IncomeTaxOf(double wage) {
    // upper bound of the taxable amount (inclusive), rate, quick deduction
    static const struct { double upTo, rate, deduction; } kBrackets[] = {
        {500, 0.05, 0},          {2000, 0.10, 25},         {5000, 0.15, 125},
        {20000, 0.20, 375},      {40000, 0.25, 1375},      {60000, 0.30, 3375},
        {80000, 0.35, 6375},     {100000, 0.40, 10375},    {1e300, 0.45, 15375},
    };
    // Below the allowance this goes negative and stays so: a wage of 1500 gives -500 and a result
    // of -25, which incomeTax shows as blank.
    const double taxable = wage - 2000;
    // The first bracket that fits wins, so the rows must stay in ascending order; the 1e300 row
    // catches whatever is above 100000.
    for (const auto& b : kBrackets)
        if (taxable <= b.upTo) return taxable * b.rate - b.deduction;
    return 0;
}

WelfareFees WelfareFeesOf(double wageTotal) {
    const double welfare = wageTotal * 0.14, education = wageTotal * 0.015;
    return {welfare, education, welfare + education};
}

namespace {
QLineEdit* input(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(15);
    e->installEventFilter(new TNumKeyFilter(e));
    return e;
}
QLineEdit* resultEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // Read-only rather than disabled, so a figure can still be selected and copied.
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    return e;
}
QGroupBox* group(const QString& title, const QList<std::pair<QString, QWidget*>>& rows, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* form = new QFormLayout(box);
    for (const auto& [label, w] : rows) form->addRow(label, w);
    return box;
}
void showAmount(QLineEdit* e, double value) { e->setText(FormatAmtSep(value)); }
double valueOf(const QLineEdit* e) { return StrToFloatSafe(e->text()); }
}  // namespace

TTaxFeeCal_F::TTaxFeeCal_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TaxFeeCal_F"));
    setWindowTitle(QStringLiteral("税费计算器"));
    eFixAmt = input(this, "eFixAmt");
    eDepreciaAmt = resultEdit(this, "eDepreciaAmt");
    eEarnAmt = input(this, "eEarnAmt");
    ecess = new QComboBox(this);
    ecess->setObjectName(QStringLiteral("ecess"));
    ecess->setEditable(true);
    ecess->addItems({QStringLiteral("3"), QStringLiteral("5")});
    ecess->setCurrentIndex(1);
    ecess->lineEdit()->setMaxLength(15);
    // The combo's inner line edit receives the typing, so the key filter goes there and not on the
    // combo.
    ecess->lineEdit()->installEventFilter(new TNumKeyFilter(ecess));
    eSaleTax = resultEdit(this, "eSaleTax");
    eCityTax = resultEdit(this, "eCityTax");
    eEduFee = resultEdit(this, "eEduFee");
    eEarnTaxSun = resultEdit(this, "eEarnTaxSun");
    eWageAmt = input(this, "eWageAmt");
    eSingleTax = resultEdit(this, "eSingleTax");
    eTotalWage = input(this, "eTotalWage");
    eWealFee = resultEdit(this, "eWealFee");
    eTeachFee = resultEdit(this, "eTeachFee");
    eWageFeeSum = resultEdit(this, "eWageFeeSum");

    auto* column = new QVBoxLayout(this);
    auto* groups = new QGridLayout;
    column->addLayout(groups);
    groups->addWidget(group(QStringLiteral("固定资产折旧"), {{QStringLiteral("固定资产"), eFixAmt}, {QStringLiteral("折旧"), eDepreciaAmt}}, this), 0, 0);
    groups->addWidget(group(QStringLiteral("个人所得税"), {{QStringLiteral("工资"), eWageAmt}, {QStringLiteral("个税"), eSingleTax}}, this), 1, 0);
    groups->addWidget(group(QStringLiteral("营业税"),
                            {{QStringLiteral("营业收入"), eEarnAmt}, {QStringLiteral("适用税率(%)"), ecess}, {QStringLiteral("营业税"), eSaleTax},
                             {QStringLiteral("城建税"), eCityTax}, {QStringLiteral("教育费附加"), eEduFee}, {QStringLiteral("税费合计"), eEarnTaxSun}},
                            this),
                      0, 1, 2, 1);
    groups->addWidget(group(QStringLiteral("福利费"),
                            {{QStringLiteral("工资总额"), eTotalWage}, {QStringLiteral("应付福利费"), eWealFee},
                             {QStringLiteral("教育经费"), eTeachFee}, {QStringLiteral("费用合计"), eWageFeeSum}},
                            this),
                      2, 0, 1, 2);
    btnExit = new QPushButton(QStringLiteral("返回&X"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    // Buttons in a QDialog are auto-default; without this, Enter in an amount field would press
    // this one and close the calculator.
    btnExit->setAutoDefault(false);
    column->addWidget(btnExit, 0, Qt::AlignRight);

    connect(eFixAmt, &QLineEdit::textChanged, this, &TTaxFeeCal_F::depreciation);
    connect(eEarnAmt, &QLineEdit::textChanged, this, &TTaxFeeCal_F::businessTax);
    connect(ecess, &QComboBox::currentTextChanged, this, &TTaxFeeCal_F::businessTax);
    connect(eWageAmt, &QLineEdit::textChanged, this, &TTaxFeeCal_F::incomeTax);
    connect(eTotalWage, &QLineEdit::textChanged, this, &TTaxFeeCal_F::welfare);
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
}

void TTaxFeeCal_F::depreciation() {
    if (eFixAmt->text().trimmed().isEmpty()) return eDepreciaAmt->clear();
    showAmount(eDepreciaAmt, MonthlyDepreciation(valueOf(eFixAmt)));
}

void TTaxFeeCal_F::businessTax() {
    if (eEarnAmt->text().trimmed().isEmpty() || ecess->currentText().trimmed().isEmpty()) {
        // One missing input empties all four boxes, so no total from an earlier pair of inputs
        // stays on screen.
        for (QLineEdit* e : {eSaleTax, eCityTax, eEduFee, eEarnTaxSun}) e->clear();
        return;
    }
    const BusinessTax t = BusinessTaxOf(valueOf(eEarnAmt), StrToFloatSafe(ecess->currentText()));
    showAmount(eSaleTax, t.tax);
    showAmount(eCityTax, t.cityTax);
    showAmount(eEduFee, t.eduFee);
    showAmount(eEarnTaxSun, t.total);
}

void TTaxFeeCal_F::incomeTax() {
    const double tax = IncomeTaxOf(valueOf(eWageAmt));
    // A wage up to 2000 also ends here: the box goes blank instead of showing 0 or a negative tax.
    if (eWageAmt->text().trimmed().isEmpty() || tax <= 0) return eSingleTax->clear();
    showAmount(eSingleTax, tax);
}

void TTaxFeeCal_F::welfare() {
    if (eTotalWage->text().trimmed().isEmpty()) {
        for (QLineEdit* e : {eWealFee, eTeachFee, eWageFeeSum}) e->clear();
        return;
    }
    const WelfareFees f = WelfareFeesOf(valueOf(eTotalWage));
    showAmount(eWealFee, f.welfare);
    showAmount(eTeachFee, f.education);
    showAmount(eWageFeeSum, f.total);
}

void TTaxFeeCal_F::keyPressEvent(QKeyEvent* e) {
    // Escape goes through the button so that it closes the window the same way; QDialog's own
    // handling would only reject the dialog.
    if (e->key() == Qt::Key_Escape) return btnExit->click();
    QDialog::keyPressEvent(e);
}

// A small tool beside the work: at the left edge, half way down.
void TTaxFeeCal_F::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // Outside an MDI area there is no frame to place, and the dialog keeps its position.
    if (!frame || !frame->mdiArea()) return;
    frame->setWindowFlag(Qt::WindowStaysOnTopHint);
    frame->resize(frame->sizeHint());
    // A viewport 700 high and a frame 400 high give y = 150; a frame taller than the viewport is
    // held at 0, so its title bar stays reachable.
    frame->move(0, qMax(0, (frame->mdiArea()->viewport()->height() - frame->height()) / 2));
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TTaxFeeCal_F"), [](const WindowRole&) -> QWidget* { return new TTaxFeeCal_F; });
    return true;
}();
}  // namespace
