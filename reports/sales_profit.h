#pragma once
#include <QVariantList>
#include <QWidget>

class QAction;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class TComboSMEdit;
class TResultGrid;

// 销售利润表: cost, sales and profit of the unit's sales rows of a period, on six pages (goods
// summary, rows, and totals by salesperson, client, supplier and day).  Each 统计 queries the
// page that is showing; the others keep what they showed.
class TQryProfit_F : public QWidget {
public:
    enum Page { Summary, Detail, BySeller, ByClient, BySupplier, ByDate, PageCount };

    explicit TQryProfit_F(QWidget* parent = nullptr);

    TComboSMEdit *eCo_Seller, *eMaterial_ID, *eStorePos_ID;
    QLineEdit* eMaterial_Name;
    QLabel* eStorePos_Name;
    QDateEdit *eStartDate, *eEndDate;
    QCheckBox *cbNoneInPriceZero, *cbNoneOutPriceZero, *cbNoneKJ, *cbNoneOwe;
    QRadioButton *rbThisMonth, *rbPriorMonth, *rbToday;
    QPushButton *btnOK, *btnSave, *btnHelp, *btnExit;
    QTabWidget* PageControl1;
    TResultGrid* grids[PageCount];
    QAction* NMaterial;

    struct Where {
        QString sql;
        QVariantList values;
    };
    Where BuildWhere() const;
    // The showing page's statement over a condition.
    static QString PageSql(Page page, const QString& where);
    // 统计 of the showing page: false when refused or failed.
    bool RunStatistics();
    void ApplyColumnOptions();
    void SaveToExcel();
    static QString FormulaText();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Page showing() const;
    QString reportName(Page page) const;
    void loadDateMode();
    void saveDateMode() const;
    void updateExports();
};
