#pragma once
#include "common/partner_query.h"

class QAction;
class QComboBox;
class QPushButton;
struct WindowRole;

// The field lists of the client and member queries show the seven code fields picked by their
// name (membership, education, occupation, family, income, city, province) in bold red.
void MarkNamePickedFields(QComboBox* fieldList);

// What the client and member lists share: the operator's restrictions XC and XE (only the
// clients he entered, or whose salesperson he is), kept whatever is shown; 修改 ('E') or 审核
// ('V') of the focused client in its card, listed again at it when the card changed it; and
// 删除 of the focused client after its refusals (money on its card, made by a loan, in use).
SqlPart ClientRestrictions();
extern const PartnerQuerySpec kClientPartner;
void ModifyFocusedClient(TQueryWindow* list, char mode);
void DeleteFocusedClient(TQueryWindow* list);
// The company units standing as clients, left out of the lists (not of 显示所有记录).
SqlPart ExceptCompanyUnitClients();

// 客户查询: the clients of the current unit by any combination of conditions; clients are
// modified, audited, suspended, deleted and exported from here.  Opened in the role of a
// reminder (by its registration name) it lists the clients whose birthday, membership end or
// certificate falls within a number of days instead, filled at once.
class TQryClient_F : public TPartnerQuery {
    Q_OBJECT
public:
    explicit TQryClient_F(const WindowRole& role, QWidget* parent = nullptr);

    QPushButton *btnScore, *btnHistory;
    // 更新简码: the clients of the unit whose abbreviation is not that of their name get it.
    QAction *NScore, *NHistory, *NUpdateAbbr, *NSendMsgAll;
    // The reminder panel's own widgets
    QComboBox* eBirth_Cal = nullptr;
    QPushButton* btnToExcel = nullptr;

    void btnDelClick() override;
    void btnScoreClick();
    void btnHistoryClick();
    // 短信群发: the listed clients' names, types and mobile numbers in a workbook.
    void NSendMsgAllClick();
    // 查询 of the reminder panel: keeps the day count for the next login and lists the clients.
    void btnOKClick() override;
    void UpdateActions() override;
    void ApplyColumnOptions() override;
    SqlPart FormConditions() const override;

    // The solar dates of this year's lunar birthdays of the listed clients, kept in Cn_Birth:
    // only those that differ are written.  The count written (0 also on a failure, reported).
    int RefreshLunarBirthdays();
    // The workbook of 短信群发 for the listed clients; false with the reason in *error.
    bool WriteSmsWorkbook(const QString& fileName, QString* error) const;
    // The suggested name of that workbook: no character a file name cannot hold.
    static QString SmsFileName(const QString& dateText);

protected:
    void AddWarnWidgets(QHBoxLayout* row) override;

private:
    QString designSql() const;
};
