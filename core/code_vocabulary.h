#pragma once
#include <QString>
#include <QStringList>
#include <array>
#include <span>

// The code tables: small vocabularies that documents and master records refer to by code.
// One row per table, read by the code-table step of the upgrade, the picker's maintenance,
// the menu editors and the checks before a code is changed or deleted.  Their columns, keys
// and fixed rows are their table definitions (config/schema/NAME.table.cpp).

// A column that refers to a code: a row there keeps the code from being deleted.
struct CodeUse {
    const char* table = nullptr;
    const char* column = nullptr;
    const char* message = nullptr;   // nullptr: "此代码已被使用，不能删除！"
    bool repairOnly = false;         // the table exists in the repair series only
};

struct CodeTable {
    const char* table;
    const char* caption;
    bool readOnly;               // offered in pickers, never edited
    const char* systemCodes;     // codes the program inserts or relies on: "-1,0,1"
    bool systemRowsEditable;     // system rows may be modified (not their names), only never deleted
    const char* pickerRight;     // new, modify and delete from the picker; "" where it offers none
    const char* editorRight;     // the menu editor; "" where there is none
    int codeLength, nameLength;  // the menu editor's entry widths
    bool usedByName;             // goods keep the name, not the code
    std::array<CodeUse, 2> uses;

    QString keyColumn() const;   // "AmtMode_ID" of cAmtMode, "oBizType_ID" of coBizType
    QString nameColumn() const;
    QStringList systemCodeList() const;
    bool isSystemCode(const QString& code) const;
};
std::span<const CodeTable> CodeTables();
// By table, without regard to case; the view of a table ("V_aStorePos") finds the table.
const CodeTable* FindCodeTable(const QString& table);
