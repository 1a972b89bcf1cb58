#pragma once
#include <QDate>
#include <QWidget>

class SqlTransaction;

class QAction;
class QLabel;
class QPushButton;
class QSpinBox;
class TResultGrid;

// Refills this workstation's slow-selling rows of a unit: each batch group with stock, its
// sales over the `maxDays` days up to `today`.
void RefillUnSalable(SqlTransaction& tx, const QString& unit, const QDate& today, int maxDays);

// Slow sellers: batch groups of the current unit with stock whose sales over the last N days
// are below P percent of that stock.  N and P are remembered on this computer.
class TQryUnSalable_F : public QWidget {
    Q_OBJECT
public:
    explicit TQryUnSalable_F(QWidget* parent = nullptr);

    QSpinBox* eMaxDays;
    QSpinBox* eMinPercent;
    QLabel* lStating;
    TResultGrid* dxDBGrid1;
    QPushButton* btnOK;
    QPushButton* btnSave;
    QPushButton* btnExit;
    QAction* NRemain_Num;   // 库存数量 (F3) of the grid menu

    void btnOKClick();
    void btnSaveClick();
    // The stock of the focused row's goods; nothing without rows.
    void NRemain_NumClick();
    void ApplyColumnOptions();
    // The definition line of the exports: "滞销定义，在N天内，销量小于库存的P%".
    QString Definition() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setSaveEnabled(bool enabled);   // 存成EXCEL with the menu's export and print
    bool closed_ = false;
};
