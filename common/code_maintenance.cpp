// Code maintenance from the picker: new, modify and delete of the listed code table under its
// right and its checks, and the extra search boxes of goods and client lists.
#include "common/code_maintenance.h"

#include "common/code_picker.h"
#include "common/message_boxes.h"
#include "core/code_result.h"
#include "common/result_grid.h"
#include "common/sql_conditions.h"
#include "core/code_vocabulary.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "platform/dialog_host.h"
#include "core/sql_transaction.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QHash>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <optional>

namespace {
// The map is a local static, built on first use, so an editor can be registered during static
// initialisation in whatever order the source files start up.
QHash<QString, CodeEditor>& editors() {
    static QHash<QString, CodeEditor> e;
    return e;
}

// Each value stands for one test that passes() in EditCode turns into a call. Code and CodeByName
// ask the same CodeInUse, the first with the row's key and the second with its name.
enum class Check { None, CanEdit, StorePos, Supplier, Material, CodeByName, Code };

// One listed kind: the right that guards it, its key field, the checks before modify and
// delete, and the checks before delete only.
struct CodeKind {
    // Doubles as the table name: EditCode joins it into the delete statement as it stands.
    QString kind;
    QString right;
    // Also the source of the name column in CodeByName checks, so it must end in _ID there.
    QString key;
    Check beforeEdit;      // before 'E' and 'D'
    Check beforeDelete1;   // before 'D' only, in order
    Check beforeDelete2;
    bool unitFilter;       // the row belongs to the current company unit
};

// The master records; the code tables follow from their vocabulary.
const CodeKind kRecordKinds[] = {
    {"aMaterial", "A4", "Material_ID", Check::None, Check::Material, Check::None, false},
    {"cSupplierCom", "BB", "SupplierCom_ID", Check::None, Check::Supplier, Check::None, true},
    {"aClient", "BA", "Client_ID", Check::None, Check::None, Check::None, true},   // checks below
    {"aStuff", "EE", "Stuff_ID", Check::None, Check::None, Check::None, false},
    {"aMateGroup", "XI", "MateGroup_Name", Check::None, Check::None, Check::None, false},
};

// A table with system codes normally runs CanEdit before both modify and delete. With
// systemRowsEditable set, CanEdit moves to the delete checks and the in-use test becomes the
// second of them, so 'E' passes untested while 'D' must pass both.
CodeKind codeTableKind(const CodeTable& t) {
    const bool system = *t.systemCodes != '\0';
    // Warehouses belong to a unit: their use is counted in that unit.
    const bool warehouse = QLatin1String(t.table) == QLatin1String("aStorePos");
    // The warehouse test wins over usedByName.
    const Check inUse = warehouse ? Check::StorePos : t.usedByName ? Check::CodeByName : Check::Code;
    if (system && t.systemRowsEditable)   // modified freely, deleted never
        return {t.table, t.pickerRight, t.keyColumn(), Check::None, Check::CanEdit, inUse, warehouse};
    return {t.table, t.pickerRight, t.keyColumn(), system ? Check::CanEdit : Check::None, inUse, Check::None, warehouse};
}

// The master records are looked up first, then the code tables. An empty result makes EditCode
// return without doing anything.
std::optional<CodeKind> findKind(const QString& kind) {
    for (const CodeKind& k : kRecordKinds)
        if (kind == k.kind) return k;
    const CodeTable* t = FindCodeTable(kind);
    // A code table without a picker right can't be maintained from here, and the name must match
    // exactly, because it goes into SQL later.
    if (t && *t->pickerRight && kind == QLatin1String(t->table)) return codeTableKind(*t);
    return std::nullopt;
}

bool isUnitPartner(const QString& kind, const QString& level) {
    const bool unitLevel = level == QLatin1String("02") || level == QLatin1String("04");
    return unitLevel && (kind == QLatin1String("aClient") || kind == QLatin1String("cSupplierCom"));
}
}  // namespace

// Registering a kind again replaces its editor; an empty function removes it.
void RegisterCodeEditor(const QString& kind, CodeEditor editor) {
    if (editor) editors().insert(kind, std::move(editor));
    else editors().remove(kind);
}
bool HasCodeEditor(const QString& kind) { return editors().contains(kind); }
// Returns a copy, so later registrations don't alter it. Handing it to RestoreCodeEditors puts the
// whole map back and drops whatever was added in between.
QHash<QString, CodeEditor> RegisteredCodeEditors() { return editors(); }
void RestoreCodeEditors(const QHash<QString, CodeEditor>& saved) { editors() = saved; }

// True means only that an editor was found and called, not that the user saved anything.
bool OpenCodeEditor(const QString& kind, char mode, const QString& idOrFilter, const QString& extra) {
    const auto editor = editors().constFind(kind);
    if (editor == editors().constEnd()) {
        ShowNotProvided(QStringLiteral("此资料的编辑窗口"));
        return false;
    }
    (*editor)(mode, idOrFilter, extra);
    return true;
}

// The order is: kind, current row, right, checks, then the delete or the editor, and last the
// reload of the list. Every refusal before that returns with the list as it was. Mode 'A' works on
// an empty list; other modes need a current row.
void TPopCode_F::EditCode(char mode) {
    const QString kind = source_;
    const std::optional<CodeKind> k = findKind(kind);
    if (!k) return;
    TResultModel* m = DBGrid_Code->Model();
    const bool hasRow = DBGrid_Code->IsOpen() && m->rowCount() > 0 && DBGrid_Code->currentIndex().isValid();
    if (mode != 'A' && !hasRow) return;
    if (!DBVarObj->CheckPower(k->right)) return;
    const int row = DBGrid_Code->currentIndex().row();
    // Gives an empty string without a current row, so 'A' on an empty list goes on with an empty
    // id.
    auto rowText = [&](const QString& field) { return hasRow ? m->RawText(row, m->FieldIndex(field)) : QString(); };
    QString id = rowText(k->key);
    // A client or supplier that is one of the company units is kept in the unit table.
    const QString level = kind == QLatin1String("aClient") ? rowText(QStringLiteral("ClientType_ID"))
                                                           : rowText(QStringLiteral("Supplier_Level"));
    // Decides three things below: which in-use test runs, which rows are deleted and which
    // condition the editor receives.
    const bool unitPartner = isUnitPartner(kind, level);

    auto passes = [&](Check c) {
        switch (c) {
        case Check::None: return true;
        case Check::CanEdit: return CanEditCode(kind, id);
        case Check::StorePos: return !StorePosInUse(id, DBVarObj->CurComUnitID);
        case Check::Supplier:
            return unitPartner ? !ComUnitInUse(id) : !SupplierInUse(id, DBVarObj->CurComUnitID);
        case Check::Material: return !MaterialInUse(id);
        case Check::Code: return !CodeInUse(kind, id);
        case Check::CodeByName: {
            // Works on a copy because replace() changes the string in place; a key X_ID gives the
            // column X_Name.
            const QString nameField = QString(k->key).replace(QStringLiteral("_ID"), QStringLiteral("_Name"));
            return !CodeInUse(kind, rowText(nameField));
        }
        }
        return false;
    };
    if (mode == 'E' || mode == 'D') {
        if (kind == QLatin1String("aClient")) {
            // A client's in-use test comes before its may-edit test.
            if (unitPartner) {
                // For a unit partner this is the only test, so modifying one goes straight to the
                // editor.
                if (mode == 'D' && ComUnitInUse(id)) return;
            } else {
                if (mode == 'D' && ClientInUse(id, DBVarObj->CurComUnitID)) return;
                if (!CanEditClient(id)) return;
            }
        } else {
            if (!passes(k->beforeEdit)) return;
            // The second check isn't run once the first has refused.
            if (mode == 'D' && !(passes(k->beforeDelete1) && passes(k->beforeDelete2))) return;
        }
    }

    if (mode == 'D') {
        if (AskYesNo(QStringLiteral("确实要删除这条记录吗？")) != IDYES) return;
        try {
            // A unit partner's unit row and its client and supplier rows go in one transaction, so
            // they are removed together or not at all. The last two deletes are limited to the
            // current unit.
            RunSave([&](SqlTransaction& tx) {
                if (unitPartner) {
                    tx.Exec(QStringLiteral("delete from cComUnit where ComUnit_ID = ?"), {id});
                    tx.Exec(QStringLiteral("delete from aClient where Client_ID = ? and ComUnit_ID = ?"), {id, DBVarObj->CurComUnitID});
                    tx.Exec(QStringLiteral("delete from cSupplierCom where SupplierCom_ID = ? and ComUnit_ID = ?"),
                            {id, DBVarObj->CurComUnitID});
                } else {
                    // Table and column names can't be bound, so they are joined in; findKind has
                    // already matched them against the known kinds. The id is bound.
                    QString sql = QStringLiteral("delete from ") + kind + QStringLiteral(" where ") + k->key +
                                  QStringLiteral(" = ?");
                    QVariantList values{id};
                    // Leaves a row with the same id in another company unit alone.
                    if (k->unitFilter) {
                        sql += QStringLiteral(" and ComUnit_ID = ?");
                        values << DBVarObj->CurComUnitID;
                    }
                    tx.Exec(sql, values);
                }
            });
        } catch (const SqlError& e) {
            ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        }
        // The row after the deleted one is where the list goes on.
        if (row + 1 < m->rowCount()) id = m->RawText(row + 1, m->FieldIndex(k->key));
    } else if (kind != QLatin1String("aMateGroup") || mode != 'D') {
        // Plain code tables hand their editor the bare id; the kinds below replace it with a
        // condition starting with " and ".
        QString arg = id;
        QString extra;
        if (kind == QLatin1String("aMaterial")) {
            arg = QStringLiteral(" and Material_ID=") + QuotedStr(id);
            // An id such as FW001 gives F; any other, an empty one included, gives M.
            extra = id.startsWith(QLatin1String("FW")) ? QStringLiteral("F") : QStringLiteral("M");
        } else if (kind == QLatin1String("aClient") || kind == QLatin1String("cSupplierCom")) {
            // A unit partner is addressed by its unit id alone, any other client or supplier by
            // its key within the current unit.
            arg = unitPartner ? QStringLiteral(" and ComUnit_ID=") + QuotedStr(id)
                              : QStringLiteral(" and ") + k->key + '=' + QuotedStr(id) +
                                    QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID);
            extra = level;
        } else if (kind == QLatin1String("aMateGroup")) {
            arg = QStringLiteral(" and MateGroup_Name=") + QuotedStr(id);
        }
        // Without a registered editor nothing can have changed, so the reload is skipped.
        if (!OpenCodeEditor(kind, mode, arg, extra)) return;
    }
    CodeResult.crSource = kind;
    if (byPieces_) Edit_codeChange();   // the goods of the typed text again, a new one among them
    else reopen(DBGrid_Code->CurrentSql(), DBGrid_Code->CurrentValues());
    // After 'E' this returns to the same row. After 'D' id already names the following row:
    // deleting the second of five selects the former third.
    if ((mode == 'E' || mode == 'D') && !id.isEmpty()) locate(k->key, id);
}

// Each search starts from sqlText_, not from the statement now listed, so the text of one box
// replaces the search of another instead of narrowing it.
void TPopCode_F::SearchBoxChange(QLineEdit* box) {
    if (!pEdit->isVisible() || !DBGrid_Code->IsOpen()) return;
    HideStockColumn();
    const QString t = box->text();
    // This is the prompt shown in the box, not something to search for.
    if (t == QStringLiteral("请输入查找内容")) return;
    QVariantList values;
    QString condition;
    if (t.isEmpty()) {
        reopen(sqlText_);
        return;
    }
    // For clients this box searches the telephone column. In the pattern branch on Firebird, lower
    // and upper case are tried with "or"; the parentheses keep that "or" from bypassing the
    // conditions already in sqlText_.
    if (box == eSelfDef_No)
        condition = QStringLiteral(" and ") +
                    LikeCondition(source_ == QLatin1String("aClient") ? QStringLiteral("Tel") : QStringLiteral("SelfDef_No"), t, values);
    else if (box == eGen_Abbr)
        condition = QStringLiteral(" and ") + LikeCondition(QStringLiteral("Gen_Abbr"), t.toUpper(), values);
    else if (box == eMaterial_Pattern)
        condition = AppSetup.IsFirebird()
                        ? QStringLiteral(" and (") + LikeCondition(QStringLiteral("Material_Pattern"), t.toLower(), values) +
                              QStringLiteral(" or ") + LikeCondition(QStringLiteral("Material_Pattern"), t.toUpper(), values) +
                              QStringLiteral(" ) ")
                        : QStringLiteral(" and ") + LikeCondition(QStringLiteral("Material_Pattern"), t, values) + ' ';
    else if (box == eFactory_Code)
        condition = QStringLiteral(" and ") + LikeCondition(QStringLiteral("Factory_Code"), t, values);
    // The condition was added at the very end of the statement, so the text passes through
    // MoveConditions before it is opened. A box not handled above adds no condition and gets the
    // full list.
    reopen(MoveConditions(sqlText_ + condition), values);
}

