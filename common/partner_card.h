#pragma once
#include "common/record_window.h"
#include "core/sys_para.h"

#include <QStringList>
#include <functional>
#include <utility>
#include <vector>

class QComboBox;
class QWidget;
struct WindowRole;

// What differs between the client and the supplier card: the record, the words of the
// captions and questions, the columns of the duplicate-name check and the settings.
struct PartnerCardSpec {
    RecordWindowSpec record;
    const char* objectName;
    const char* caption;      // the title when the menu gives none; empty: none
    const char* word;         // "客户": "客户修改", "客户审核", "此客户名称已存在，…", "此客户不存在！"
    const char* idColumn;     // of record.table, as the name and abbreviation columns
    const char* nameColumn;
    const char* abbrColumn;
    bool batchBeforeAdd;      // 成批新建 stands before 新建, else before 查询修改
    // The certificate end dates a new record offers this many days after the business date;
    // the next record started after a save keeps the ones last shown.
    std::vector<std::pair<const char*, int>> endDates;
    std::vector<const char*> shownDates;   // date columns shown as yyyy-MM-dd, empty for none
    TFlagSetting TSysPara::*mustAudit;
    // The sum of the partner's money in the books (bound to its ID and the unit): while the
    // accounts carry it, its name stays what the books say.  With `nameKeptWithoutBooks` a
    // partner the books have never seen keeps its name too.
    const char* bookedSql;
    bool nameKeptWithoutBooks;
};

// The card of a partner of the current unit (a client or a supplier): entered new, the next
// one started by itself after each save, or modified and audited for its query and the
// documents.  A card configures it and adds its own widgets and rules.
class TPartnerCard : public TRecordWindow {
    Q_OBJECT
public:
    TPartnerCard(const PartnerCardSpec& spec, QWidget* parent = nullptr);

    QComboBox* eCode_Status = nullptr;
    QPushButton* btnBatAdd;

    // 'E' modify or 'V' audit of the partner the filter finds; false when there is none.
    virtual bool LoadForModify(char mode, const QString& filter) = 0;
    // A new partner for an opener that edits one (role kind 'A'), with the role's condition.
    virtual void StartForOpener(const QString& condition);
    void LoadRecord(const QSqlRecord& row) override;

protected:
    // A choice list with its caption ("l" and the name after the "e") in two cells of `grid`.
    QComboBox* AddChoice(QGridLayout* grid, int row, int col, const char* name, const char* caption, const QStringList& items);
    // A lookup picker run on the edit's text: the code it chose, in `field`, into the edit.
    static void PickCodeInto(QLineEdit* edit, const char* field, const std::function<void(const QString& text)>& pick);
    // Shows or hides an edit or choice with its caption.
    void ShowField(const char* name, bool shown);
    // The audit state, kept by the card itself (the saving procedures leave it alone).
    void SetAuditChoice(QComboBox* audit) { auditState_ = audit; }

    // Modify or audit of the partner: the action, the title and the hint.
    void EnterModify(char mode);
    // The audit state offered to be set: "未审核" when none is stored.
    void OfferAuditState();
    // An audited partner keeps its name, abbreviation and the two certificate dates; the
    // books' partner keeps its name.
    void KeepAuditedName();
    void KeepBookedName();
    // Another partner of that name: asks whether to save all the same; true stops the save.
    // A new partner is compared with every unit's, a modified one with its own unit's.
    bool NameTaken(SqlTransaction& tx, const QString& exceptID);

    void AfterSave(char action) override;
    void ToIdle() override;
    // The edits whose texts the next new record keeps, restored in this order.
    virtual QStringList KeptForNext() const;
    // Starts the next record after a save.
    virtual void StartNext() { btnAddClick(); }
    bool Restarting() const { return restart_; }

    QString CurPartnerID;

private:
    friend QWidget* OpenPartnerCard(TPartnerCard* card, const WindowRole& role);
    PartnerCardSpec spec_;
    QComboBox* auditState_ = nullptr;
    bool restart_ = false;
};

// The card for a role: 'E' or 'V' the partner of the condition (nullptr and "此…不存在！"
// when there is none), 'A' a new one for the opener, otherwise the menu's new partner.
QWidget* OpenPartnerCard(TPartnerCard* card, const WindowRole& role);
