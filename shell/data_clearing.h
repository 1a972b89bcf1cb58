#pragma once
#include <QDate>
#include <QDialog>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class SqlTransaction;

// What a 清库 button empties, all in one transaction.
enum class ClearChoice { Business, Clients, Suppliers, Everything, Gsp, Repair, CarOrders, CashFlow, ZeroStock };
void RunClearChoice(SqlTransaction& tx, ClearChoice choice);

// The unit's paid stock-out rows of the range go; with keepScore each client's points of those
// rows stay as one LS-JF row (bill type 7).  The sums and the delete see one snapshot.  Gives
// the number of summary rows; `progress` hears 0 … 100.
int CleanOutRows(SqlTransaction& tx, const QString& unit, const QDate& start, const QDate& end, bool keepScore,
                 const std::function<void(int)>& progress = {});
// The unit's paid stock-in documents of the range whose rows are all sold out go.
void CleanInRows(SqlTransaction& tx, const QString& unit, const QDate& start, const QDate& end);

// The data-clearing dialog: thinning out old paid documents, or emptying groups of tables.
class TClearDB_F : public QDialog {
    Q_OBJECT
public:
    explicit TClearDB_F(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    QWidget *tsClean, *tsClear;
    QDateEdit *eStartDate, *eEndDate, *eStartDateIn, *eEndDateIn;
    QCheckBox* cbSaveScore;
    QPushButton *btnCleanOut, *btnCleanIn;
    QPushButton *btnBiz, *btnClient, *btnSupplier, *btnComUnit, *btnGSP, *btnFix, *btnCarPre, *btnCashFlow, *Button2;
    QLabel* lCashFlow;
    QPushButton* btnExit;

    void btnCleanOutClick();
    void btnCleanInClick();
    void Clear(ClearChoice choice);

private:
    QPushButton* clearButton(const char* name, const char* caption, ClearChoice choice);
};
