#pragma once
#include <QList>
#include <QString>
#include <QVariantList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SqlTransaction;
class TComboSMEdit;
class TEntryGrid;
class TStringGrid;
struct MoneySide;

// What differs between the clients' opening receivables and the suppliers' opening payables.
struct OpeningSide {
    const MoneySide* money;      // the rows and the parties
    const char* typeColumn;      // ClientType_ID / SupplyType_ID
    const char* party;           // 客户 / 供应商
    const char* due;             // 应收 / 应付
    const char* real;            // 实收 / 实付
    const char* right;           // BF / BE
    const char* queryOpener;     // the opening rows singly, in the other income or expense query
    const char* queryFilter;
};
extern const OpeningSide kOpeningReceivables;
extern const OpeningSide kOpeningPayables;

// An opening balance of a party as the grid holds it; `key` the row that holds it, 0 for none.
struct OpeningRow {
    QString party;
    qint64 key = 0;
    QString due, real, remark;
};

// Writes the opening balances in the caller's transaction: a row with a key is rewritten, one
// without gets the unit's next key.
void SaveOpeningRows(SqlTransaction& tx, const OpeningSide& side, const QString& unit, const QList<OpeningRow>& rows,
                     const QString& handleMan);

// One tab of 期初建帐: every party of the unit (or of one type) with his opening balance,
// typed and saved together.
class TOpeningTab : public QWidget {
    Q_OBJECT
public:
    enum { cID = 1, cName, cDue, cReal, cOwe, cRemark, cKey, kCols };

    TOpeningTab(const OpeningSide& side, QWidget* parent = nullptr);

    QPushButton *btnAddBat, *btnAddBig, *btnOK, *btnCancel, *btnQry, *btnLoc;
    TComboSMEdit* eChk_Man;
    QLabel *pOprHint, *lSelID, *lBigType;
    QLineEdit *eSShould_Amt, *eSReal_Amt, *eSOwe_Amt;
    TStringGrid* StringGrid1;
    TEntryGrid* Entry;

    // 所有客户 / 按类别: after the right, the parties of the unit (of the type) with their balances.
    bool StartEntry(const QString& typeID = QString(), const QString& typeName = QString());
    bool Validate();
    bool Save();
    void Cancel();
    void CalcTotals();
    bool Editing() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool load(const QString& typeID);
    void setEditing(bool on);
    void gridEnter();
    void locate();

    const OpeningSide& side_;
};

// 期初建帐: the opening receivables of the clients and payables of the suppliers.
class TIniAmt_F : public QWidget {
    Q_OBJECT
public:
    explicit TIniAmt_F(QWidget* parent = nullptr);
    QTabWidget* PageControl1;
    TOpeningTab *tsClient, *tsSupplier;
    QPushButton* btnExit;

protected:
    void closeEvent(QCloseEvent* event) override;
};
