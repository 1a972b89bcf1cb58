#pragma once
#include <QDate>
#include <QDialog>
#include <QVariantMap>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SqlTransaction;
class TComboSMEdit;

// A prescription check registration (验方) of a sale: by column of gRecipe (Recipe_Date,
// Recipe_Sour, …, Recipe_Content, Remark); List_No and Recipe_No are the save's.

// Adds the registration to the sale `outBaseNo` of the current unit inside the sale's own
// transaction: its number is the unit's next registration number, its prescription number the
// same.  Gives the number.  Throws SqlError (TextTooLong for a text longer than its column).
int AddRecipeCheck(SqlTransaction& tx, const QVariantMap& values, const QString& outBaseNo, const QDate& saleDate);
// The same registration as the sale's SQL Server batch writes it, after the batch has put the
// sale's number into @NewNo.
QString RecipeCheckMsText(const QVariantMap& values, const QString& unit, const QDate& saleDate);
// Changes a registration of the unit in one transaction; its number, prescription number and
// sale stay.  Throws SqlError.
void ChangeRecipeCheck(int listNo, const QVariantMap& values);

// The prescription check window: 登记验方 of a sale being entered ('A': the registration is
// kept for the sale's save) or 修改处方 of a saved one (any other mode: saved here).
class TRecipe_F : public QDialog {
    Q_OBJECT
public:
    TRecipe_F(char mode, const QString& outBaseNo, const QDate& outDate, int listNo, const QStringList& lines, QWidget* parent = nullptr);

    QLineEdit *eRecipe_No, *eOutBase_No, *eSick_Name, *eSick_Age, *eSick_Addr, *eSick_Tel, *eDiag_Rlt, *eSensi_His, *eRemark;
    QDateEdit *eRecipe_Date, *ePerOut_Date;
    QComboBox *eRecipe_Sour, *eFee_Type, *eSick_Sex, *eAudit_Rlt;
    TComboSMEdit *eDr_Man, *eAudit_Man, *eCreate_Man, *eCheck_Man, *eSend_Man;
    QPlainTextEdit *eIll_Content, *eRecipe_Content;
    QLabel* lRecipe_No;
    QPushButton *btnOK, *btnCancel;

    char ActionCode;
    int ListNo;
    bool Saved = false;
    // The entry as gRecipe's columns, for the sale's save.
    QVariantMap Values() const;

    void btnOKClick();
    // True (after saying why) stops the save.
    bool Validate();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void load(int listNo);
    // Each column's entry field, in table order; in the order they stand, with the sale's.
    QList<std::pair<QString, QWidget*>> fields() const;
    QList<std::pair<QString, QWidget*>> layoutOrder() const;
    QList<TComboSMEdit*> people() const;
};
