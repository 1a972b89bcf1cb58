#pragma once
#include <QDialog>
#include <QStringList>

class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QAction;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTableWidget;

// Small modal choosers.  The list choosers put the chosen line into CodeResult's field "Line"
// (empty when nothing was chosen).

// A plain list chooser "请选择...".
class TcListBox_F : public QDialog {
    Q_OBJECT
public:
    explicit TcListBox_F(const QString& caption, const QStringList& items, QWidget* parent = nullptr);
    QListWidget* ListBox1;
    QPushButton *btnOK, *btnCancel;
    void btnOKClick();
    void btnCancelClick();
};

// A list chooser with a search box over a list file that the operator may edit.
class TcListEdit_F : public QDialog {
    Q_OBJECT
public:
    TcListEdit_F(const QString& caption, const QStringList& items, const QString& currentText,
                 const QString& listFile, QWidget* parent = nullptr);
    QListWidget* ListBox1;
    QLineEdit* eSearch;
    QPushButton *btnOK, *btnCancel, *btnEdit;
    QLabel* pHint;
    void btnOKClick();
    void btnCancelClick();
    void btnEditClick();
    void eSearchChange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setItems(const QStringList& items);
    QString listFile_;
};

// The editor of a list file: one choice a line.
class TMemoEdit_F : public QDialog {
    Q_OBJECT
public:
    explicit TMemoEdit_F(const QString& fileName, QWidget* parent = nullptr);
    QPlainTextEdit* Memo1;
    QPushButton *btnOK, *btnCancel;
    bool Saved() const { return saved_; }
    void btnOKClick();

private:
    QString fileName_;
    bool saved_ = false;
};

// The generic pick list: the rows of any select in a string grid, with totals and export.
// True when OK was pressed on a list with rows.
bool ShowPopGrid(const QString& sql, const QStringList& fieldNames, const QStringList& captions, int fieldCount,
                 int searchColumn = 0, const QString& searchText = QString());

class TPopGrid_F : public QDialog {
    Q_OBJECT
public:
    explicit TPopGrid_F(QWidget* parent = nullptr);
    bool Fill(const QString& sql, const QStringList& fieldNames, const QStringList& captions, int fieldCount);
    QTableWidget* StringGrid1;
    QLabel* lViewSum;
    QPushButton *btnOK, *btnCancel;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel0;
    QWidget* pSum;
    QLineEdit* eSum;
    QMenu* PopupMenu1;
    QAction *NViewSum, *Excel1;
    bool Result() const { return result_; }
    void btnOKClick();
    void NViewSumClick();
    void Excel1Click();

private:
    int records_ = 0;
    bool result_ = false;
};

// One date: OK or Enter sets the result flag.
class TPopDate_F : public QDialog {
    Q_OBJECT
public:
    explicit TPopDate_F(const QString& caption = QStringLiteral("选择日期"), QWidget* parent = nullptr);
    QDateEdit* eSelect_Date;
    QPushButton *btnOK, *btnCancel;
    bool Result() const { return result_; }

private:
    bool result_ = false;
};
