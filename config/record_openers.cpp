// The record editor openers: the entry form of a master record, modal and in its mode, from
// pickers, queries and the code tree.  A card that does not exist yet says so and changes
// nothing.
#include "config/record_openers.h"

#include "common/code_maintenance.h"
#include "common/message_boxes.h"
#include "common/record_window.h"
#include "common/window_registry.h"
#include "config/company_units.h"
#include "config/record_queries.h"
#include "core/dbvar.h"
#include "core/function_caption_scope.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/command_registry.h"
#include "config/config_services.h"
#include "shell/shell_services.h"

#include <QDialog>
#include <QRegularExpression>
#include <memory>

namespace {
// Only "02" and "04" lead to the unit form. Any other level, an empty one included, stays with the
// ordinary client or supplier card.
bool isUnitLevel(const QString& level) { return level == QLatin1String("02") || level == QLatin1String("04"); }

// A client or supplier that stands for a company unit is edited in the unit form.
void openUnitForm(char mode, const QString& filter, const QString& level) {
    const QString word = level == QLatin1String("02") ? QStringLiteral("下属单位") : QStringLiteral("上级/平级单位");
    TcComUnitIn_F form;
    form.setWindowTitle((mode == 'A' ? QStringLiteral("新建") : QStringLiteral("修改")) + word);
    // The level is set before the add or load call below, so either one runs with it already in
    // place.
    form.Level = level;
    form.HideListButtons();
    // A new unit starts blank and leaves the filter unused; every other mode loads the record the
    // filter selects.
    if (mode == 'A') form.btnAddClick();
    else form.LoadForModify(filter);
    form.ShowModal();
}

}  // namespace

// For a new client the type comes from DBVarObj->CurClientTypeID and the clientTypeID argument is
// ignored; in the other modes the caller's type decides between unit form and card.
void EditClient(char mode, const QString& filter, const QString& clientTypeID) {
    if (mode == 'D') return;
    const QString type = mode == 'A' ? DBVarObj->CurClientTypeID : clientTypeID;
    if (isUnitLevel(type)) return openUnitForm(mode, filter, type);
    // The card belongs to the clients, which register it.
    const QString card = QStringLiteral("TClientIn_F");
    if (!HasWindow(card)) return ShowNotProvided(QStringLiteral("客户档案"));
    // 'A' and 'V' pass through and any other letter becomes 'E', so the card receives one of three
    // modes.
    const char kind = mode == 'A' || mode == 'V' ? mode : 'E';
    // The role is filled by position. Its last value has two meanings: the client type when
    // adding, the record filter otherwise.
    auto* form = qobject_cast<TRecordWindow*>(
        MakeWindow(card, {QStringLiteral("ClientIn_F"), QStringLiteral("客户档案"), kind, -1, mode == 'A' ? type : filter}));
    if (!form) return;
    form->ShowModal();
    // ShowModal has returned by now, and this function owns the form it asked for, so it must free
    // it here.
    delete form;
}

// Unlike EditClient, only mode 'E' can reach the unit form. Adding or viewing opens the supplier
// card even when the level is "02" or "04".
void EditSupplier(char mode, const QString& filter, const QString& level) {
    if (mode == 'D') return;
    if (mode == 'E' && isUnitLevel(level)) return openUnitForm(mode, filter, level);
    // The card belongs to purchasing, which registers it.
    const QString card = QStringLiteral("TSupplierComIn_F");
    if (!HasWindow(card)) return ShowNotProvided(QStringLiteral("供应商档案"));
    const char kind = mode == 'A' || mode == 'V' ? mode : 'E';
    auto* form = qobject_cast<TRecordWindow*>(
        MakeWindow(card, {QStringLiteral("SupplierComIn_F"), QStringLiteral("供应商"), kind, -1, filter}));
    if (!form) return;
    form->ShowModal();
    delete form;
}

// The kind matters only when adding, where it selects the dictionary to open. For an existing
// record the filter is first resolved to a goods code.
void EditMaterial(char mode, const QString& filter, char kind) {
    if (mode == 'D') return;
    if (mode == 'A') {
        OpenWareIni(kind);
        return;
    }
    // The filter names the goods: " and Material_ID='…' ".
    const QString code = SqlValue(QStringLiteral("select Material_ID from aMaterial where 1=1 ") + filter);
    if (code.isEmpty()) {
        ShowInfo(QStringLiteral("此") + GoodsWord() + QStringLiteral("不存在！"));
        return;
    }
    // The card belongs to the goods subsystem, which registers it.
    if (!HasWindow(QStringLiteral("TWareHouseIn_F"))) return ShowNotProvided(GoodsWord() + QStringLiteral("字典 － 修改"));
    WindowRole role;
    // This card gets the code just read, not the filter that the client and supplier cards take.
    role.condition = code;
    role.title = GoodsWord() + QStringLiteral("字典 － 修改");
    // A group that may not change goods (XX) only looks at the card: no 保存, nothing editable.
    role.kind = DBVarObj->CheckPower(QStringLiteral("XX")) ? 'B' : mode;
    // The unique_ptr frees the window on every path, also when it is not a QDialog and is
    // therefore never shown.
    std::unique_ptr<QWidget> card(MakeWindow(QStringLiteral("TWareHouseIn_F"), role));
    if (auto* dialog = qobject_cast<QDialog*>(card.get())) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->exec();
    }
}

void EditMateGroup(char mode, const QString& filter) {
    if (mode == 'D' || !DBVarObj->CheckPower(QStringLiteral("A4"))) return;
    // The group editor belongs to GSP, which registers it.
    if (!HasWindow(QStringLiteral("TMateGroup_F"))) return ShowNotProvided(GoodsWord() + QStringLiteral("组"));
    // The group's name, as the picker quotes it in its filter.
    static const QRegularExpression quoted(QStringLiteral("MateGroup_Name\\s*=\\s*'((?:[^']|'')*)'"));
    WindowRole role;
    role.kind = mode;
    role.title = GoodsWord() + QStringLiteral("组");
    // The pattern keeps doubled quotes inside the name and this step halves them: from
    // MateGroup_Name='A''B' it captures A''B and stores A'B. A filter without such a name gives an
    // empty condition.
    role.condition = quoted.match(filter).captured(1).replace(QStringLiteral("''"), QStringLiteral("'"));
    std::unique_ptr<QWidget> editor(MakeWindow(QStringLiteral("TMateGroup_F"), role));
    if (auto* dialog = qobject_cast<QDialog*>(editor.get())) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->exec();
    }
}

// Kind 'F' opens the service items and any other value the goods dictionary, each behind its own
// right. A missing right ends the call without a message.
void OpenWareIni(char kind) {
    QString caption;
    if (kind == 'F') {
        if (!DBVarObj->CheckPower(QStringLiteral("V3"))) return;
        // This runs after the right check, so a user without "V3" never triggers it; a false
        // result stops the opening.
        if (!RunCommand<bool()>(QStringLiteral("EnsureServiceClass"))) return;
        caption = QStringLiteral("服务项目(指为客户提供的服务项目)");
    } else {
        if (!DBVarObj->CheckPower(QStringLiteral("A4"))) return;
        caption = GoodsWord() + QStringLiteral("字典");
    }
    // The dictionary belongs to the goods subsystem, which registers it.
    if (!HasWindow(QStringLiteral("TWareIni_F"))) return ShowNotProvided(caption);
    // Set only once the checks have passed, so a refused opening leaves the previous caption in
    // place.
    MVars->FuncCaption = caption;
    WindowRole role;
    role.title = caption;
    role.kind = kind == 'F' ? 'F' : 'M';
    std::unique_ptr<QWidget> form(MakeWindow(QStringLiteral("TWareIni_F"), role));
    if (auto* dialog = qobject_cast<QDialog*>(form.get())) {
        // The object needs a name: it then lasts to the end of this block and covers the whole
        // exec(), whereas an unnamed temporary would be gone before the dialog opened.
        const TFunctionCaptionScope shown(caption);
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->exec();
    }
}

void OpenStuffQry(QWidget* caller) { OpenFunctionWindow(QStringLiteral("OpenStuffQry"), caller); }
void OpenQrycComUnit(QWidget* caller) { OpenFunctionWindow(QStringLiteral("OpenQrycComUnit"), caller); }

void RegisterRecordEditors() {
    RegisterWindow(QStringLiteral("TStuffQry_F"), [](const WindowRole&) -> QWidget* { return new TStuffQry_F; });
    RegisterWindow(QStringLiteral("TQrycComUnit_F"), [](const WindowRole&) -> QWidget* { return new TQrycComUnit_F; });
    // Adapts a two-argument editor to the three-argument form the registry calls, dropping the
    // last argument. The function pointer is captured by value because the parameter ends when
    // this helper returns.
    auto code = [](void (*open)(char, const QString&)) {
        return [open](char mode, const QString& id, const QString&) { open(mode, id); };
    };
    RegisterCodeEditor(QStringLiteral("aStuff"), code(&EditStaff));
    RegisterCodeEditor(QStringLiteral("aStorePos"), code(&EditStorePos));
    RegisterCodeEditor(QStringLiteral("cMaterialUnit"), code(&EditMaterialUnit));
    RegisterCodeEditor(QStringLiteral("cColor"), code(&EditColor));
    RegisterCodeEditor(QStringLiteral("cEarnType"), code(&EditEarnType));
    RegisterCodeEditor(QStringLiteral("cPayType"), code(&EditPayType));
    RegisterCodeEditor(QStringLiteral("cAmtMode"), code(&EditAmtMode));
    RegisterCodeEditor(QStringLiteral("cTrafficMode"), code(&EditTrafficMode));
    RegisterCodeEditor(QStringLiteral("cFixMode"), code(&EditFixMode));
    RegisterCodeEditor(QStringLiteral("cBalanceMode"), code(&EditBalanceMode));
    RegisterCodeEditor(QStringLiteral("cSupplyType"), code(&EditSupplyType));
    RegisterCodeEditor(QStringLiteral("coBizType"), code(&EditBizType));
    RegisterCodeEditor(QStringLiteral("cCardType"), code(&EditCardType));
    RegisterCodeEditor(QStringLiteral("cClientType"), code(&EditClientType));
    RegisterCodeEditor(QStringLiteral("cReagentType"), code(&EditReagentType));
    RegisterCodeEditor(QStringLiteral("cMateKind"), code(&EditMateKind));
    RegisterCodeEditor(QStringLiteral("cSelfDefKind"), code(&EditSelfDefKind));
    RegisterCodeEditor(QStringLiteral("cMediKind"), code(&EditMediKind));
    // The client, supplier and goods editors need the third argument, as type, level or kind, so
    // they bypass the adapter.
    RegisterCodeEditor(QStringLiteral("aClient"), [](char mode, const QString& filter, const QString& type) {
        EditClient(mode, filter, type);
    });
    RegisterCodeEditor(QStringLiteral("cSupplierCom"), [](char mode, const QString& filter, const QString& level) {
        EditSupplier(mode, filter, level);
    });
    RegisterCodeEditor(QStringLiteral("aMaterial"), [](char mode, const QString& filter, const QString& kind) {
        // The empty test must come first, as at(0) needs at least one character. An empty kind
        // becomes 'M', and "F" gives 'F', which opens the service items when adding.
        EditMaterial(mode, filter, kind.isEmpty() ? 'M' : kind.at(0).toLatin1());
    });
    RegisterCodeEditor(QStringLiteral("aMateGroup"),
                       [](char mode, const QString& filter, const QString&) { EditMateGroup(mode, filter); });
}

namespace {
// The program registers the editors as it starts.
const bool registered = [] {
    // This initializer only stores commands. The windows and code editors are registered later,
    // when the RegisterRecordEditors command is run.
    RegisterCommand<void()>(QStringLiteral("RegisterRecordEditors"), [] { RegisterRecordEditors(); });
    RegisterCommand<void(char, const QString&, char)>(QStringLiteral("EditMaterial"), [](char mode, const QString& filter, char kind) {
        EditMaterial(mode, filter, kind);
    });
    RegisterCommand<void(char)>(QStringLiteral("OpenWareIni"), [](char kind) { OpenWareIni(kind); });
    return true;
}();
}  // namespace
