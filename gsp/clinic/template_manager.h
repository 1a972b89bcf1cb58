#pragma once
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class THistoryMemos;

// The clinic record template manager: the unit's departments and their templates in a tree,
// the chosen template's eleven texts beside it, with 新建, 修改, 删除, 保存 and 取消.
class TRecModal_F : public QDialog {
    Q_OBJECT
public:
    explicit TRecModal_F(QWidget* parent = nullptr);

    char ActionCode = '0';
    int LoadedNo = 0;   // the template last loaded from the tree
    QTreeWidget* TreeView1;
    QPushButton *btnAdd, *btnModify, *btnDel, *btnOK, *btnCancel, *btnExit;
    QLabel* pOprHint;
    QComboBox* eObj_Type;
    QLineEdit* eModal_Name;
    THistoryMemos* Memos;

    void LoadTemplateTree();
    // A template node: its department and name into the header; outside a new entry also its
    // texts, and 修改 and 删除 enabled.
    void TreeView1Click();
    void btnAddClick();
    void btnModifyClick();
    void btnDelClick();
    void btnOKClick();
    void btnCancelClick();
    // True (after saying why) stops the save.
    bool Validate();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;   // Esc: 取消

private:
    void SetEditState(bool idle);
    void SetOprHint(const QString& action);
    void setInputs(bool enabled, bool clear);
    void LoadDepartments();
    void toIdle();
};
