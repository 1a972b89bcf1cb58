#pragma once
#include "layouts/intelli_bill.h"

#include <QDialog>
#include <QString>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTextEdit;
class TComboSMEdit;

// 设置智能样式-销售出库单: the operator chooses the head fields, the table columns and the tail
// fields of the shop's own sales-out bill, with their places, and the paper; every close and
// every format preview writes the settings as they stand.
class TIntelliRptOut_F : public QDialog {
public:
    explicit TIntelliRptOut_F(QWidget* parent = nullptr);

    QString BillNo;   // the document the format preview prints; empty: some document of the unit

    TComboSMEdit* eIntelliTitle_Out;
    QLineEdit* eTitleTop;
    std::array<QLineEdit*, 9> eHCaption, eHL, eHT;
    std::array<QComboBox*, 9> eHField;
    std::array<QLineEdit*, 14> eBCaption, eBW;
    std::array<QComboBox*, 14> eBField;
    std::array<QLineEdit*, 6> eTCaption, eTL, eTT;
    std::array<QComboBox*, 6> eTField;
    QTextEdit* eIntelliTail;
    QLineEdit* eTailTop;
    QLineEdit *ePageWidth, *ePageLength, *eHeadLength, *eTailLength;
    QComboBox* eRowHeight;
    QLineEdit *eLeftMargin, *eRightMargin, *eTopMargin, *eBottomMargin;
    QPushButton *btnOK, *btnExit;

    // The settings of the program folder, or the factory layout when there are none.
    void LoadIntelliSettings();
    void SaveIntelliSettings();
    // Prints document `billNo` in the layout the controls show.
    void PrintIntelliBill(const QString& billNo);
    TIntelliLayout Layout() const;
    // Refuses a layout that cannot be printed, with the reason; true when it can.
    bool CheckLayout();

    void done(int result) override;

private:
    void showLayout(const TIntelliLayout& layout);
};

// The print dialog's style "智能样式": the saved layout, document `billNo`.
void PrintIntelliStyle(const QString& billNo);
// The print dialog's menu "设计智能样式...": the designer over document `billNo`.
void DesignIntelliStyle(const QString& billNo);
