#pragma once
#include "finance/sale_prize_statements.h"

#include <QDialog>
#include <QList>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <QWidget>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class SqlTransaction;
class TBackgroundQuery;
class TComboSMEdit;
class TEntryGrid;
class TStringGrid;

// One commission row as the ledger saves it: its stored key (0: not stored yet) and the
// salesperson's sale it stands for, with what was reckoned and signed for it.
struct SalePrizeRow {
    int listNo = 0;
    QString saleDate, paybackDate, clientID, materialID;
    QString quantity, price, tax, floorAmount, commission, award, forfeit, real, back, pay;
    QString sellerSign, leaderSign, giveDate, deposit, remark, isFixed, ratePercent, fixedPerUnit;
};

// Writes the rows in the caller's transaction: a stored row is rewritten, a new one gets the
// unit's next key.  Dates left empty are the empty date.
void SaveSalePrizeRows(SqlTransaction& tx, const QString& unit, const QString& seller, const QList<SalePrizeRow>& rows);
// The batch that does the same under SQL Server.
QString SalePrizeSqlServerText(const QString& unit, const QString& seller, const QList<SalePrizeRow>& rows);

// 业务员销售提成台帐: a salesperson's sales whose money came back in a year (or a month of it),
// each with its commission, tax, award or forfeit, what is paid out and when.
class TSalePrize_F : public QWidget {
    Q_OBJECT
public:
    enum Col {
        cNo, cListNo, cSaleDate, cBackDate, cClientID, cClient, cGoodsID, cGoods, cUnit, cPattern, cQty, cPrice, cSales, cTax, cCost,
        cIsFix, cPer, cFix, cDeduct, cAward, cForfeit, cReal, cBack, cPay, cSellerSign, cLeaderSign, cGiveDate, cDeposit, cRemark, kCols
    };
    static constexpr int kFirstRow = 2;   // row 1 holds how the columns are reckoned
    static constexpr int kPageLines = 500;

    explicit TSalePrize_F(QWidget* parent = nullptr);
    ~TSalePrize_F() override;

    QPushButton *btnAdd, *btnOK, *btnCancel, *btnExit, *btnSave, *btnSetPercent, *btnHelp, *btnQry;
    TComboSMEdit* eCo_Seller;
    QSpinBox *eYear, *eMonth;
    QCheckBox* cbIsMonth;
    QRadioButton *rbNot, *rbYes, *rbAll;
    QLabel* lWardSellerMode;
    QComboBox* eWardSellerMode;
    TStringGrid* StringGrid1;
    TEntryGrid* Entry;

    void btnAddClick();
    // The salesperson's rows of the period as the filters say; false when none were loaded.
    bool LoadRows();
    void CalcTotals();
    bool Validate();
    // 保存: every shown row in one transaction; false when refused or failed.
    bool btnOKClick();
    void btnCancelClick();
    void ChooseSeller(const QString& seller);
    void InitGrid();
    // The last data row (the totals row follows it); below kFirstRow when there is none.
    int LastDataRow() const;
    // The lines of the period, shown or not yet.
    int LineCount() const { return lineCount_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setEditing(bool on);
    void clearRows();
    // The figures of line `line` and, when asked, the texts of its cells (kCols of them).
    PrizeFigures reckon(int line, QStringList* cells) const;
    // The same of a sale with its stored row (none: nullptr).
    PrizeFigures reckonSale(const QVariantList& sale, const QVariantList* stored, QStringList* cells) const;
    PrizeFigures fillRow(int row, int line);
    // The next page of lines in the grid, before the totals row; the lines up to `lines`.
    void showMore();
    void showUpTo(int lines);
    void showMoreAtTheEnd();
    // Every line in the grid (what needs them all reads them first).
    void showAll();
    PrizeSheet sheet() const;
    PrizeRun run() const;
    // Starts reading the period's lines in the background with the totals of them all; false
    // where that cannot be (the caller reads them all at once).  Throws SqlError.
    bool startReading(const QVariantList& period);
    // The next lines paid back at one moment, in ledger order, with their stored rows; false at
    // the end.
    bool readGroup();
    bool endReading(const QString& error);
    void addLine(QVariantList sale);
    // Reads lines until `count` are listed or none are left.
    void readLines(int count);
    void gridEnter();
    bool gridKey(QKeyEvent* e);
    void reloadUnlessUnchosen();
    void exportToExcel();
    void showRules();
    void setPercents();
    QString seller() const;
    PrizeSheetStyle style() const;
    RewardMode mode() const;
    double cellNum(int col, int row) const;

    // The period's sales read so far and their stored rows, and per line listed its sale and
    // stored row (-1: none), as matched ahead by the sales' row keys.  The grid holds the first `loaded_` lines from kFirstRow, a page more
    // as the operator scrolls to their end; the totals row adds what every line's sums hold
    // beyond those shown.  Lines are read a group at a time from `nextSale_`.
    QList<QVariantList> sales_, stored_;
    std::vector<std::pair<int, int>> lines_;
    QHash<qint64, int> matchOf_;   // sale row key → stored row
    std::function<bool(QVariantList&, QString&)> nextSale_;
    std::unique_ptr<TBackgroundQuery> reader_;
    QVariantList pending_;   // the first sale of the next group
    bool hasPending_ = false;
    PrizeFigures allSums_, shownSums_;
    int lineCount_ = 0;
    int loaded_ = 0;
};

// 提成百分比设置: the percentages of the ledger, where the rates come from and the sheet's style.
class TSetPercent_F : public QDialog {
    Q_OBJECT
public:
    TSetPercent_F(bool awardShown, QWidget* parent = nullptr);

    QLineEdit *ePercentTax, *ePercentPrize, *ePercentAward, *ePercentForfeit;
    QCheckBox *cbPrizeFromDic, *cbPrizeNoneZero;
    QComboBox* ePrizeSheetStyle;
    QPushButton *btnOK, *btnCancel;

    // 确定: the percentages stored; false when the store failed (the dialog stays).
    bool btnOKClick();

protected:
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
