#include "common/document_reopeners.h"

#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/not_provided.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"

#include <QLatin1StringView>

namespace {
struct ModeRight {
    char mode;
    const char* right;
};

// One row per kind of saved document: its reopener, the modes it opens in besides browse with
// the right each needs, whether it browses at all, and the modes in which another operator's
// document is refused ("*": every mode).
struct ReopenerRow {
    const char* name;
    ModeRight modes[4];
    bool browses;
    const char* ownDataModes;
};

const ReopenerRow kReopeners[] = {
    {"ReopenOutMemo", {{'E', "BY"}, {'Q', "BY"}, {'V', "V8"}, {'F', "W6"}}, true, "*"},
    {"ReopenInMemo", {{'E', "BZ"}, {'C', "BZ"}, {'V', "V7"}, {'F', "WE"}}, true, "*"},
    {"ReopenInDent", {{'E', "BR"}}, true, "E"},
    {"ReopenInDentToStockIn", {{'1', "BC"}}, false, "*"},
    {"ReopenReceipt", {{'E', "VM"}}, true, "E"},
    // Taking a receipt into stock changes it as much as taking an order in: the same check.
    {"ReopenReceiptToStockIn", {{'1', "BC"}}, false, "*"},
    {"ReopenMediCare", {{'E', ""}}, true, ""},
    {"ReopenSupplyIn", {{'E', "VR"}}, true, "E"},
    {"ReopenGoAmt", {{'E', "W3"}}, true, "E"},
    {"ReopenRecRecipe", {{'E', "XR"}}, true, "E"},
    {"ReopenMateFlow", {{'E', "XL"}}, true, ""},
    {"ReopenOutPrice", {{'E', "BQ"}}, true, "E"},
    {"ReopenaHold", {{'E', "VE"}}, true, "E"},
    {"ReopenaPact", {{'E', "VG"}}, true, "E"},
    {"ReopenCarFix", {{'E', "BX"}}, true, ""},
    // Collecting a settlement's debt needs no right of its own.
    {"ReopenCarSettle", {{'E', "VJ"}, {'Q', ""}}, true, ""},
};

const ReopenerRow* rowOf(const QString& name) {
    for (const ReopenerRow& r : kReopeners)
        if (name == QLatin1StringView(r.name)) return &r;
    return nullptr;
}

const ModeRight* modeOf(const ReopenerRow& row, char mode) {
    for (const ModeRight& m : row.modes)
        if (m.mode && m.mode == mode) return &m;
    return nullptr;
}
}  // namespace

bool ReopenRequest::PassesOwnData(const QString& inputMan) const {
    const ReopenerRow* row = rowOf(name);
    if (!row) return DBVarObj->CheckOwnData(inputMan.trimmed());
    const QLatin1StringView modes(row->ownDataModes);
    if (modes != QLatin1StringView("*") && !modes.contains(QLatin1Char(mode))) return true;
    return DBVarObj->CheckOwnData(inputMan.trimmed());
}

char ReopenMode(const QString& name, char mode) {
    const ReopenerRow* row = rowOf(name);
    if (!row) return mode;
    if (modeOf(*row, mode)) return mode;
    return row->browses ? '0' : 0;
}

QString ReopenRight(const QString& name, char mode) {
    const ReopenerRow* row = rowOf(name);
    const ModeRight* m = row ? modeOf(*row, mode) : nullptr;
    return m ? QString::fromLatin1(m->right) : QString();
}

void RegisterReopener(const QString& name, DocumentLoader load) {
    if (!load) return RegisterCommand<ReopenerCommand>(name, {});
    RegisterCommand<ReopenerCommand>(name, [name, load](char mode, const QString& documentNo) {
        ReopenRequest request{name, ReopenMode(name, mode), documentNo.trimmed()};
        if (!request.mode || request.documentNo.isEmpty()) return false;
        // The right of the mode is checked here, whoever calls: rights fail closed.
        const QString right = ReopenRight(name, request.mode);
        if (!right.isEmpty() && !DBVarObj->CheckPower(right)) return false;
        DBVarObj->DataChanged = false;
        try {
            return load(request) && DBVarObj->DataChanged;
        } catch (const SqlError& e) {   // the document could not be read (a lost connection): nothing opens
            ReportSaveError(e);
            return false;
        }
    });
}

void RegisterDocumentReopener(const QString& name, DocumentReopener reopen) {
    if (!reopen) return RegisterReopener(name, {});
    RegisterReopener(name, [reopen](const ReopenRequest& r) {
        reopen(r.mode, r.documentNo);
        return true;
    });
}

bool ReopenDocument(const QString& name, char mode, const QString& documentNo, const QString& what) {
    const auto reopen = FindCommand<ReopenerCommand>(name);
    if (!reopen) {
        ShowNotProvided(what);
        return false;
    }
    return reopen(mode, documentNo);
}
