#pragma once
#include <QDialog>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QPushButton;

// 病历保存到模板: stores the eleven history texts of the record being entered as a new
// template of a department of the unit, under a name unique in that department.
class TRecModalSave_F : public QDialog {
    Q_OBJECT
public:
    // `texts`: the record's history texts in their stored order.
    explicit TRecModalSave_F(const QStringList& texts, QWidget* parent = nullptr);

    QComboBox* eObj_Type;
    QLineEdit* eModal_Name;
    QPushButton *btnOK, *btnCancel;
    bool Saved = false;   // a template was stored

    void btnOKClick();
    // True (after saying why) stops the save.
    bool Validate();

private:
    void LoadDepartments();
    QStringList texts_;
};
