#pragma once
#include "common/query_window.h"
#include "core/sys_para.h"

#include <functional>
#include <span>

class QAction;
class QHBoxLayout;
class QPushButton;
struct WindowRole;

// A warning role of a partner query: the role's name and caption, the date it tests, and the
// day count kept in APara.ini [LocalPara].
struct PartnerWarnMode {
    const char* regName;
    const char* caption;
    const char* column;
    TNumberSetting TSysPara::*days;
    const char* daysKey;
};

// What differs between the client and the supplier lists.
struct PartnerQuerySpec {
    const char* objectName;
    const char* caption;
    const char* word;          // "客户": "确实要更新客户简码吗？"
    const char* table;
    const char* keyColumn;
    const char* abbrColumn;
    const char* abbrItem;      // the object name of 更新简码
    const char* auditColumn;
    TFlagSetting TSysPara::*mustAudit;
    const char* editRight;     // 修改, 删除 and 设置使用状态
    const char* auditRight;    // 审核
    int certAuditKind;         // what 刷新审核状态 refreshes: 1 the suppliers, 2 the clients
    std::span<const PartnerWarnMode> warnModes;
    // Whether the operator may change the partner (after its own message when not); none: always.
    bool (*mayEdit)(const QString& id);
    // Shows the partner of the filter (" and <key>='…' and ComUnit_ID='…' ") in its card.
    void (*openCard)(char mode, const QString& filter, const QString& level);
};

// 修改 ('E') or 审核 ('V') of the focused partner of `list` in its card, under the rights; the
// list is listed again at it when the card changed it.
void ModifyFocusedPartner(TQueryWindow* list, char mode, const PartnerQuerySpec& partner);
// 删除 of the focused partner of `list` under the edit right, unless `refused` (after its own
// message) keeps it: asked, deleted from the unit in one transaction, listed again at the next.
void DeleteFocusedPartner(TQueryWindow* list, const PartnerQuerySpec& partner,
                          const std::function<bool(const QString& id)>& refused);

// The list of a unit's partners (clients or suppliers) by any combination of conditions, with
// 修改, 删除, 审核, 刷新审核状态, 设置使用状态 and 更新简码.  Opened in a warning role (by its
// registration name) it lists the partners whose date falls within a number of days instead,
// filled at once.  A list configures it and adds its own actions.
class TPartnerQuery : public TQueryWindow {
    Q_OBJECT
public:
    TPartnerQuery(const QueryWindowSpec& query, const PartnerQuerySpec& partner, QWidget* parent = nullptr);

    QPushButton *btnEdit = nullptr, *btnDel = nullptr, *btnAudit = nullptr, *btnSetAuditState = nullptr;
    QAction* NSetCodeStatus = nullptr;
    QPushButton* btnOK = nullptr;   // 查询 of the warning panel

    virtual void btnDelClick() = 0;
    // 修改 ('E') and 审核 ('V') of the focused partner in its card.
    void EditFocused(char mode);
    void NSetCodeStatusClick();
    void btnSetAuditStateClick();
    // 查询 of the warning panel: lists the partners of the warning.
    virtual void btnOKClick() = 0;
    void ApplyColumnOptions() override;

protected:
    // 修改, 删除, 审核 and 刷新审核状态 after the list's own buttons.
    void AddPartnerButtons();
    // 设置使用状态 and 更新简码 after the list's own menu items; gives 更新简码.
    QAction* AddPartnerItems();
    // In a warning role: the warning panel in place of the condition panel, filled at once.
    void OpenWarnRole(const WindowRole& role);
    // The list's own widgets on the warning panel's row, before 查询 is connected.
    virtual void AddWarnWidgets(QHBoxLayout* row) { Q_UNUSED(row); }
    // The day count of the warning panel, kept for the next login.
    int KeepWarnDays();

    const PartnerWarnMode* mode_ = nullptr;

private:
    PartnerQuerySpec partner_;
};
