#pragma once
#include <QDialog>

class QComboBox;
class QLineEdit;
class QPushButton;

// The figures of the tax and fee calculator; each from its input(s) as typed.
struct BusinessTax {
    double tax, cityTax, eduFee, total;
};
// Monthly depreciation: a residual value of 5 %, written off over 60 months.
double MonthlyDepreciation(double fixedAsset);
// Business tax at `ratePercent` of the income, with the city construction tax (5 %) and the
// education surcharge (3 %) on it.
BusinessTax BusinessTaxOf(double income, double ratePercent);
// Individual income tax on a monthly wage above the 2000 allowance by the brackets; 0 or less
// means no tax.
double IncomeTaxOf(double wage);
struct WelfareFees {
    double welfare, education, total;
};
// The welfare (14 %) and education (1.5 %) funds on a wage total.
WelfareFees WelfareFeesOf(double wageTotal);

// 税费计算器: computes as the operator types; stores nothing.
class TTaxFeeCal_F : public QDialog {
    Q_OBJECT
public:
    explicit TTaxFeeCal_F(QWidget* parent = nullptr);

    QLineEdit *eFixAmt, *eDepreciaAmt;
    QLineEdit *eEarnAmt, *eSaleTax, *eCityTax, *eEduFee, *eEarnTaxSun;
    QComboBox* ecess;
    QLineEdit *eWageAmt, *eSingleTax;
    QLineEdit *eTotalWage, *eWealFee, *eTeachFee, *eWageFeeSum;
    QPushButton* btnExit;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void depreciation();
    void businessTax();
    void incomeTax();
    void welfare();
};
