#pragma once
#include <QString>
#include <functional>

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class TComboSMEdit;

// The bottom bar of the goods cross tables: a goods code (picked among the goods other than
// services; disabled until a run enables it) with its name, and 统计, 存成EXCEL, 返回.  A goods
// whose name is found runs the table again through `rerun` while 统计 is enabled.
struct TGoodsStatBar {
    QLabel* lMaterial_ID;
    TComboSMEdit* eMaterial_ID;
    QLineEdit* eMaterial_Name;
    QPushButton *btnOK, *btnSave, *btnExit;
    QHBoxLayout* layout;
};
TGoodsStatBar BuildGoodsStatBar(QDialog* owner, const QString& label, const std::function<void()>& rerun);
