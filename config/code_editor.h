#pragma once
#include "common/record_window.h"
#include "core/code_vocabulary.h"

#include <optional>

class QCheckBox;
class QComboBox;
class TResultGrid;
class TComboSMEdit;

// The code-table editor: one vocabulary of code and name (with a parent class, a province or
// the current unit where the table has one), its rows listed under the edits.
class TCodeIn_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TCodeIn_F(QWidget* parent = nullptr);

    QString TableName, CodeCaption, IDField, NameField;
    // Restricts the list of the class tables to the siblings of a new class.
    QString ExtraBigType, ExtraMidType;

    TComboSMEdit* eMaterial_BigType;
    QLabel* eMaterialBigType_Name;
    TComboSMEdit* eMidType_ID;
    QLabel* eMidType_Name;
    QComboBox* eClientType_IsDE;
    QCheckBox* cbNo_Agio;
    QPushButton* btnUpdateAbbr;
    TResultGrid* DBGrid1;

    void OpenTable(const QString& table, const QString& caption);
    void OpenInMode(char mode, const QString& code, const QString& table, const QString& caption);
    // Sets the members and the layout for a table without showing the form.
    void SetTable(const QString& table, const QString& caption);
    bool LoadList();
    void NextCode();
    void LoadCurrentRow();
    std::optional<QString> CurrentRowCode();
    void UnlockCodeEntry();
    void ChangeCode(const QString& newCode);

    void btnAddClick() override;
    void btnModifyClick() override;
    void btnDelClick() override;
    void btnCancelClick() override;
    void btnUpdateAbbrClick();

protected:
    bool Validate() override;
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void ToIdle() override;
    void EnterIn(QLineEdit* edit) override;
    QLineEdit* FirstEdit() const override;
    QString SavedTable() const override { return writeTable(); }
    QString TextColumn(const QString& edit) const override;

private:
    enum class Kind { Other, Province, City, StorePos, BigType, MidType, TinyType, ClientType };
    Kind kind_ = Kind::Other;
    enum class Column { Code, Name, Parent, Mid, MidName, NoAgio, ShortName, IsDE };
    int column(Column c) const;   // in the list, -1 when the table has none
    bool fourDir() const;
    bool handTyped() const;
    bool isClass() const { return kind_ == Kind::BigType || kind_ == Kind::MidType || kind_ == Kind::TinyType; }
    QString writeTable() const;
    // The parent key of the dependent tables: condition and values.
    QString keyFilter(QVariantList& values) const;
    QString counterScope() const;
    bool deleteCurrent();
    void parentChanged();
    QString proposed_;
};

// Runs the menu editor of a code table: its right, then the editor in the mode (blank: full editor).
void OpenCodeEditor(const CodeTable& kind, char mode, const QString& code);
