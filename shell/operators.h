#pragma once
#include "common/record_window.h"

class TResultGrid;

// The operators who may log in: the list of V_sOperator under one record with its group.
// Passwords are never read back: a typed one is stored as its hash, two empty edits on
// 修改 keep the stored one.
class TOperator_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TOperator_F(QWidget* parent = nullptr);

    TResultGrid* dxDBGrid1;
    QPushButton* btnGroup;

    // The grid's current row into the edits (outside new mode); false without a row.
    bool LoadRecord();
    void SetOprHint(const QString& word) override;   // " 当前操作：[新建]", empty when idle
    void btnModifyClick() override;
    void btnDelClick() override;
    void btnGroupClick();
    // The grid menu's export (right C3) and list print (right C1), closed by the row count.
    void ExportList();
    void PrintList();

protected:
    bool ChooseRecord() override { return LoadRecord(); }
    bool Validate() override;
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void AfterSave(char) override { saved_ = true; }
    void ToIdle() override;
    void EnterIn(QLineEdit* edit) override;

private:
    bool adminOnShow() const;   // the edits hold ADMIN ("admin", blanks around it too)
    void pickStaff();
    void pickGroup();
    QString savedID_;
    bool saved_ = false;
};
