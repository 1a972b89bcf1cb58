#pragma once
#include "common/record_window.h"

#include <QStringList>

class QCheckBox;
class QTabWidget;

// An operator group and its permission codes, one box per code on the tabs of the code
// table; a group and its rights are saved together.
class TsGroupPower_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TsGroupPower_F(QWidget* parent = nullptr);

    QLabel* lSelID;
    QPushButton *btnSelectAll, *btnSelectNone;
    QTabWidget* PageControl1;

    // The box of a code ("BD"); the second box of a code that has two: second = true.
    QCheckBox* Box(const QString& code, bool second = false) const;
    // The codes whose boxes are ticked, each once, in the order of the boxes.
    QStringList CheckedCodes() const;
    void LoadRights(const QString& group);

    void SetOprHint(const QString& word) override;   // " 当前操作：[新建]", empty when idle
    void btnAddClick() override;
    void btnModifyClick() override;
    void SelectAll(bool checked);

protected:
    bool ChooseRecord() override;
    bool Validate() override;
    bool SaveRecord(SqlTransaction& tx, char action) override;

private:
    void buildTabs();
    void tie(QCheckBox* box);
    QList<QCheckBox*> boxes_;
};

// Rewrites a group's rights to exactly `codes` in the caller's transaction: only the codes
// that change are written, so a station checking a kept code never misses it.
void SaveGroupRights(SqlTransaction& tx, const QString& group, const QStringList& codes);
