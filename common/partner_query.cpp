// The partner query: what the client and the supplier lists share.
#include "common/partner_query.h"

#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>

// Opens, deletes and lists partners for windows whose differences sit in a PartnerQuerySpec of
// table, column and right names. The two free functions work on a given query window, and
// TPartnerQuery calls the first with its own copy of the spec. Each action checks for rows and the
// operator's right first, then acts on the focused key. A changed or deleted row leads to
// ReopenAt, so the key to return to must be known by then. In a warning role, mode_ points at the
// matching entry and selects the day setting used.
void ModifyFocusedPartner(TQueryWindow* list, char mode, const PartnerQuerySpec& partner) {
    if (list->dxDBGrid1->RecordCount() == 0 ||
        !DBVarObj->CheckPower(QLatin1String(mode == 'V' ? partner.auditRight : partner.editRight)))
        return;
    const QString id = list->FocusedText(QLatin1String(partner.keyColumn));
    if (partner.mayEdit && !partner.mayEdit(id)) return;
    // Cleared just before the card opens, so that a true value afterwards can only come from this
    // card and not from an earlier edit.
    DBVarObj->DataChanged = false;
    // The filter starts with " and " because it continues a where clause. With key column
    // Client_ID and id 007 it carries the key condition first, then the current unit's, and ends
    // in a blank.
    partner.openCard(mode,
                     QStringLiteral(" and ") + QLatin1String(partner.keyColumn) + '=' + QuotedStr(id) +
                         QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ',
                     QStringLiteral("03"));
    if (DBVarObj->DataChanged) list->ReopenAt(id);
    UserPrompts().SetFunctionCaption(list->windowTitle());
}

// The checks run from silent to asking: rows and right, then `refused`, then the question. The
// operator is thus never asked about a partner that may not go.
void DeleteFocusedPartner(TQueryWindow* list, const PartnerQuerySpec& partner,
                          const std::function<bool(const QString& id)>& refused) {
    if (list->dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QLatin1String(partner.editRight))) return;
    const QString unit = DBVarObj->CurComUnitID, id = list->FocusedText(QLatin1String(partner.keyColumn));
    if (refused(id)) return;
    if (AskYesNo(QStringLiteral("确实要删除这条记录吗？")) != IDYES) return;
    // Taken while the row is still in the grid, since the neighbour can't be found from a row that
    // is gone.
    const QString next = list->NextKey();
    try {
        RunSave([&](SqlTransaction& tx) {
            // Table and column names can't be bound, so they come from the spec. The values are
            // bound in the order of the question marks: id, then unit.
            tx.Exec(QStringLiteral("delete from %1 where %2=? and ComUnit_ID=?")
                        .arg(QLatin1String(partner.table), QLatin1String(partner.keyColumn)),
                    {id, unit});
        });
    } catch (const SqlError& e) {
        // A failed delete leaves the list as it is, with the focus still on the partner.
        ReportSaveError(e);
        return;
    }
    list->ReopenAt(next);
}

TPartnerQuery::TPartnerQuery(const QueryWindowSpec& query, const PartnerQuerySpec& partner, QWidget* parent)
    : TQueryWindow(query, parent), partner_(partner) {
    setObjectName(QLatin1String(partner.objectName));
    setWindowTitle(QString::fromUtf8(partner.caption));
    // Rows written before the states existed get them: every unit's.
    const QString table = QLatin1String(partner.table), audit = QLatin1String(partner.auditColumn);
    // With auditing switched off the NULL states stay, and the first window opened after it is
    // switched on fills them.
    if ((SysPara.*partner.mustAudit).on())
        ExecBound(QStringLiteral("update %1 set %2='未审核' where %2 is NULL").arg(table, audit));
    ExecBound(QStringLiteral("update %1 set Code_Status='使用' where Code_Status is NULL").arg(table));
}

void TPartnerQuery::AddPartnerButtons() {
    btnEdit = AddActionButton("btnEdit", QStringLiteral("修改&E"));
    btnDel = AddActionButton("btnDel", QStringLiteral("删除&D"));
    btnAudit = AddActionButton("btnAudit", QStringLiteral("审核&U"));
    btnSetAuditState = AddActionButton("btnSetAuditState", QStringLiteral("刷新审核状态"), true);
    const bool audited = (SysPara.*partner_.mustAudit).on();
    // Both buttons are created in either case and only hidden, so the pointers are valid whatever
    // the setting.
    btnAudit->setVisible(audited);
    btnSetAuditState->setVisible(audited);
    connect(btnEdit, &QPushButton::clicked, this, [this] { EditFocused('E'); });
    connect(btnDel, &QPushButton::clicked, this, [this] { btnDelClick(); });
    connect(btnAudit, &QPushButton::clicked, this, [this] { EditFocused('V'); });
    connect(btnSetAuditState, &QPushButton::clicked, this, &TPartnerQuery::btnSetAuditStateClick);
}

QAction* TPartnerQuery::AddPartnerItems() {
    NSetCodeStatus = AddMenuItem("NSetCodeStatus", QStringLiteral("设置使用状态"));
    QAction* updateAbbr = AddMenuItem(partner_.abbrItem, QStringLiteral("更新简码"));
    connect(NSetCodeStatus, &QAction::triggered, this, &TPartnerQuery::NSetCodeStatusClick);
    connect(updateAbbr, &QAction::triggered, this, [this] {
        UpdateAbbreviations(QStringLiteral("确实要更新") + QString::fromUtf8(partner_.word) + QStringLiteral("简码吗？"),
                            QLatin1String(partner_.table), Spec().keyField, Spec().countField, QLatin1String(partner_.abbrColumn));
    });
    return updateAbbr;
}

// A role that matches no entry leaves mode_ null and the window an ordinary query. mode_ points
// into the array behind the warnModes span, so that array must outlive the window. A role's day
// count of 0 or more wins, and a negative one falls back to the stored setting.
void TPartnerQuery::OpenWarnRole(const WindowRole& role) {
    for (const PartnerWarnMode& m : partner_.warnModes)
        if (role.regName == QLatin1String(m.regName)) {
            mode_ = &m;
            break;
        }
    if (!mode_) return;
    setObjectName(QString::fromLatin1(mode_->regName));
    setWindowTitle(QString::fromUtf8(mode_->caption));
    // The warning replaces the condition panel: the day count is asked for.
    QHBoxLayout* row = BuildWarnPanel(role.warnDays >= 0 ? role.warnDays : (SysPara.*mode_->days).toInt());
    btnOK = btnWarnOK;
    AddWarnWidgets(row);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // Runs the same handler as a click, so the list is filled without waiting for the operator.
    btnOKClick();
}

// Updates the setting in memory as well as the stored parameter, so a window opened later in this
// session starts with the same count. Needs mode_ set, so call it only after OpenWarnRole found
// its role.
int TPartnerQuery::KeepWarnDays() {
    const QString days = QString::number(eMaxDays->value());
    (SysPara.*mode_->days).text = days;
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QString::fromLatin1(mode_->daysKey), days);
    return eMaxDays->value();
}

void TPartnerQuery::EditFocused(char mode) { ModifyFocusedPartner(this, mode, partner_); }

void TPartnerQuery::NSetCodeStatusClick() {
    if (dxDBGrid1->RecordCount() == 0 || !DBVarObj->CheckPower(QLatin1String(partner_.editRight))) return;
    ToggleCodeStatus(QLatin1String(partner_.table));
}

void TPartnerQuery::btnSetAuditStateClick() {
    if (AskYesNo(QStringLiteral("证照过期的自动刷新为未审核，继续吗？")) != IDYES) return;
    RunCommand<void(int)>(QStringLiteral("RefreshCertAudit"), partner_.certAuditKind);
    UserPrompts().SetFunctionCaption(windowTitle());
}

void TPartnerQuery::ApplyColumnOptions() {
    for (const ::QueryField& f : Spec().fields) dxDBGrid1->SetColVisible(f.field, f.visible);
}
