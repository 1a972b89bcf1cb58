#pragma once
#include "common/entry_values.h"
#include "core/function_caption_scope.h"

#include <QDialog>
#include <QHash>
#include <QString>
#include <QVariantList>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QSqlRecord;
class QTabWidget;
class SqlTransaction;
class QMdiSubWindow;
class SaveInFlight;

// One edit of a record: its object name ("eStuff_Name", the column after the "e"), caption,
// length limit and kind.  Every edit carries Tag 0: the tool bar switches them together.
// A code edit with a `nameTable` shows beside it the name of its code, looked up whenever
// the code changes, in a panel named after the table's name column ("eMaterialUnit_Name").
struct RecordField {
    enum Kind { Text, Picker, ReadOnly };
    const char* name;
    const char* caption;
    int maxLength = 0;
    Kind kind = Text;
    bool chinese = false;   // asks for the operator's input method
    int span = 1;           // grid columns taken
    const char* nameTable = nullptr;
    int page = 0;           // 0 the record panel; n the n-th page of `pages` below it
};

// What a record-entry window shows: its edits in a grid of `columns` columns, the edit whose
// text makes a record worth saving (the name), and whether the 查询 button is offered.  The
// texts typed are measured before a save against the columns of `table` (each edit's column
// is its name after the "e") and, with `gbkLimits`, against the edits' limits counted in GBK
// bytes, as the window's rules count them.
struct RecordWindowSpec {
    std::vector<RecordField> fields;
    int columns = 2;
    const char* keyField = nullptr;
    bool hasQuery = true;
    const char* table = nullptr;
    bool gbkLimits = false;
    std::vector<const char*> pages{};   // captions of the pages under the record panel
};

// The record-entry window: one record in header fields with 新建, 修改, 删除, 保存, 取消,
// 返回 and 查询.  A form configures it with its fields and gives the four roles
// (SetOprHint, SetEditState, Validate, LoadRecord) and its statements; the tool bar, the
// action code, the Enter-as-Tab keys, F5, Esc and the close question are the same for all.
// It runs as a function window (an MDI child) or modally.
class TRecordWindow : public QDialog {
    Q_OBJECT
public:
    TRecordWindow(const RecordWindowSpec& spec, QWidget* parent = nullptr);
    ~TRecordWindow() override;

    // Tool bar (Tag -1) and record panel (its edits Tag 0).
    QFrame* Panel1;
    QLabel* pOprHint;
    QPushButton *btnAdd, *btnModify, *btnDel, *btnOK, *btnCancel, *btnExit, *btnQry;
    QWidget* pBack;
    QGridLayout* pBackGrid;
    QTabWidget* pPages = nullptr;   // the window's pages, when it has any

    char ActionCode = '0';

    QLineEdit* Edit(const QString& name) const;   // by object name, "eStuff_Name"
    QLabel* Label(const QString& name) const;     // the caption of that edit
    QString Text(const QString& name) const;      // its text, as typed
    QLabel* NamePanel(const QString& name) const; // the name beside a code edit, or nullptr
    QWidget* FieldCell(const QString& name) const; // what stands in the grid: the edit, or edit and name
    // Puts `beside` at the right of `field` in the field's cell of the record grid; the field
    // keeps the rest of the cell.
    void PlaceBeside(QWidget* field, QWidget* beside);
    // The name of a code edit's code; by default from its name table.  Windows whose codes
    // depend on other edits (a small class on its big class) answer for those.
    virtual QString NameOfCode(const QString& name, const QString& code) const;

    // The four roles.
    virtual void SetOprHint(const QString& word);   // empty: idle
    virtual void SetEditState(bool idle);
    virtual bool Validate();                        // true stops the save
    virtual void LoadRecord(const QSqlRecord& row); // every edit named after a column of the row

    virtual void btnAddClick();
    virtual void btnModifyClick();
    virtual void btnDelClick();
    virtual void btnOKClick();
    virtual void btnCancelClick();
    virtual void btnExitClick();
    virtual void btnQryClick() {}

    // The first of these edits left empty: "<caption>不能为空！" and the focus on it; true
    // stops the save.
    bool RequireFields(std::initializer_list<const char*> names);

    // Hides the 查询, 新建, 修改 and 删除 of a window that edits one record for its opener.
    void HideListButtons();
    // Shows the window modally, as the openers do.
    int ShowModal();

protected:
    // What 修改 and 删除 do before the record is shown: choose it and load it; false when
    // nothing was chosen.
    virtual bool ChooseRecord() { return false; }
    // The statements of a save, in the action's transaction; throw SqlError to fail.  A
    // refusal (duplicate, in use) shows its message and returns false: nothing is written.
    virtual bool SaveRecord(SqlTransaction& tx, char action) = 0;
    // Before the delete question: false (after its own warning) keeps the record.
    virtual bool CanDelete() { return true; }
    // After a successful save, before the window returns to idle.
    virtual void AfterSave(char action) {}
    // Back to idle after a save or a cancel.
    virtual void ToIdle();
    // Enter in an edit; the default moves on (the last edit to 保存), the key field only
    // when it holds a name.
    virtual void EnterIn(QLineEdit* edit);
    // The edit a new record starts in: the name, else the first one that takes typing or a
    // code by its picker.
    virtual QLineEdit* FirstEdit() const;
    // The keyboard in that edit while a record is being entered, unless a typable edit of
    // the window already holds it.
    void FocusEntry();
    bool Typable(const QLineEdit* e) const;
    // A question at closing; false keeps the window open.
    virtual bool CanClose();
    // The entries as the record stands shown, before the operator changes any; a record
    // being modified that is closed as it was shown asks nothing.
    void KeepAsShown();
    bool ChangedSinceShown() const;
    // Typed input that 取消 would throw away: a name typed, or a record being modified that
    // differs from how it was shown.
    bool HoldsUnsavedEntry() const;
    // What a save would keep and closing would drop: a deletion not yet confirmed, a record
    // being modified that differs from how it was shown, a new one whose name is typed or
    // whose entries differ from what 新建 offered.
    bool HoldsWhatWouldBeSaved() const;

    // Runs the save of the current action in one transaction; false after a refusal or a
    // reported error.  A typed text too long for its column or limit is refused first, with
    // its edit focused, and nothing is written.
    bool RunSave();
    // The table the record's texts are saved into and the column of a text edit; an empty
    // column leaves the edit unmeasured.  By default the configured table and the edit's name
    // after the "e".
    virtual QString SavedTable() const { return table_; }
    virtual QString TextColumn(const QString& edit) const { return edit.mid(1); }
    // Asks "确实要删除这条记录吗？"; true on Yes.
    bool ConfirmDelete();

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void reject() override;   // Esc: 取消

    QString keyField_;
    QLineEdit* lastEdit_ = nullptr;
    bool listHidden_ = false;   // edits one record for an opener

private:
    void build(const RecordWindowSpec& spec);
    QWidget* withNamePanel(QLineEdit* edit, const QString& table);
    bool textsFit();
    // Whether the save whose commit lost its answer went through, asked of the database; false
    // when none is in doubt, nothing while it cannot be asked (told).
    std::optional<bool> savedInDoubt();
    // The captions of the text fields by the column each is saved in (the edit's name after
    // the "e" where no column is measured).
    QHash<QString, QString> fieldCaptions() const;
    QString table_;
    bool gbkLimits_ = false;
    std::vector<RecordField> textFields_;
    QHash<QString, QLineEdit*> edits_;
    std::vector<QLineEdit*> order_;   // the edits in the order they stand
    QHash<QString, QLabel*> labels_;
    QHash<QString, QLabel*> namePanels_;
    QHash<QString, QWidget*> cells_;
    QHash<QString, QString> nameTables_;
    QHash<const QLineEdit*, QWidget*> pageOf_;   // the page of an edit on one
    bool closing_ = false;
    bool shownOnce_ = false;
    std::optional<TFunctionCaptionScope> caption_;   // while shown as a window of its own
    TShownEntries asShown_;
    TShownEntries recordAsShown_;   // the record panel's entries alone
    std::unique_ptr<SaveInFlight> inFlight_;   // the record's save, offered again after a failure
};
