#pragma once
#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class TComboSMEdit;
class TStringGrid;

// 客户购物数量表: how many of each goods the chosen clients bought, one column a client (at
// most 20 a run), with the row and column totals. The clients checked last time are checked
// again.
class TClientNumStat_F : public QDialog {
    Q_OBJECT
public:
    explicit TClientNumStat_F(QWidget* parent = nullptr);

    // The condition on aOutMemo a (and aMaterial b) the launcher's filters make; " and ...".
    QString FExtraWhere;
    QWidget* pClient;
    QTreeWidget* dxTreeList1;   // 客户编号, 是否统计, 客户名称
    QPushButton *btnSelAll, *btnSelNone, *btnOK, *btnSave, *btnExit;
    QLabel *pTitle, *pSubTitle, *pFooter;
    QLabel* lMaterial_ID;
    TComboSMEdit* eMaterial_ID;
    QLineEdit* eMaterial_Name;
    TStringGrid* StringGrid1;

    // One row a client of the unit's sales, checked when it was checked last time.
    void AddClient(const QString& code, const QString& name, bool checked);
    void SelectAll(bool on);
    // Fills the table for the checked clients; false after saying why nothing was computed.
    bool btnOKClick();
    void btnSaveClick();

protected:
    void closeEvent(QCloseEvent* event) override;
};

// Opens the cross table modally (right "VO") over the unit's clients; the condition begins
// with " and ".
void OpenClientNumStat(const QString& store, const QString& maker, const QString& date, const QString& condition,
                       const QString& title);
