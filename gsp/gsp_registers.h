#pragma once
#include "common/record_window.h"

#include <QHash>
#include <QStringList>
#include <functional>

class TResultGrid;

// The four GSP registers (storage conditions, staff training, equipment, unqualified
// medicines): numbered records of the current unit entered in a record-entry window with the
// unit's register listed below.

// A saved column of a register: the edit it is typed in and how its text is stored.
struct RegisterColumn {
    // Range: a required temperature or humidity, kept as typed ("15-25").
    enum Kind { Text, Number, Date, Time, Range };
    const char* edit;   // "eMark_Date": the column after the "e"
    Kind kind = Text;
};

class TGspRegister_F;

struct GspRegisterSpec {
    const char* className;   // "TgStoreRec_F"
    const char* formName;    // "gStoreRec_F"
    const char* table;       // "gStoreRec"
    const char* view;        // "V_gStoreRec"
    RecordWindowSpec record;
    std::vector<RegisterColumn> columns;   // saved in this order
    const char* required = nullptr;        // an edit that may not stay empty
    const char* requiredCaption = nullptr; // its name in the refusal
    const char* firstEdit = nullptr;       // focused by 新建 and 修改
    // The list: fields and captions in order, the hidden ones, the count and sum columns.
    std::vector<std::pair<const char*, const char*>> list;
    QStringList hidden;
    const char* countField = nullptr;
    QStringList sumFields;
    // The picker of 修改 and 删除 (ListNo first).
    void (*picker)(const QString& text, const QString& filter) = nullptr;
    // Values a new record starts from (dates of the business date).
    std::function<void(TGspRegister_F&)> defaults;
    // Columns whose footer shows their average: the field and the footer's text.
    std::vector<std::pair<const char*, const char*>> averages = {};
};

class TGspRegister_F : public TRecordWindow {
    Q_OBJECT
public:
    TGspRegister_F(const GspRegisterSpec& spec, QWidget* parent = nullptr);

    const GspRegisterSpec& Spec;
    TResultGrid* dxDBGrid1;
    int ListNo = 0;   // the record in hand

    bool Validate() override;
    void LoadRecord(const QSqlRecord& row) override;
    void btnAddClick() override;
    // Reopens the unit's list.
    void RefreshList();
    // The record of this number of the current unit into the edits; false when there is none.
    bool LoadListNo(int listNo);
    // The value of an edit as stored (a number, a date, a date and time or a text).
    QVariant StoredValue(const RegisterColumn& column) const;
    // The registration day of a storage record: the check times fall on it.
    QDate MarkDate() const;
    // A list row clicked or reached by the keys shows its record in the fields, unless a
    // record is being entered.
    void ShowListRow(int row);
    // The list's statement: the list's columns, dates as days and times as times of day.
    QString ListSql() const;

protected:
    bool ChooseRecord() override;
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void AfterSave(char action) override;
    QLineEdit* FirstEdit() const override;
    void showEvent(QShowEvent* event) override;

private:
    RegisterColumn::Kind ListKind(const QString& field) const;
    QHash<QString, QString> EditTexts() const;
    QHash<QString, QString> offered_;   // what 新建 put into the fields
    bool shownOnly_ = false;            // the fields show a list row, not a record in hand
};

// The storage-condition record's check times: the registration day at the current time.
void ResetCheckTimes(TGspRegister_F& w);
const GspRegisterSpec& GspRegisterSpecOf(const QString& className);
