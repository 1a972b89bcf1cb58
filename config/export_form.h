#pragma once
#include "config/exchange_tables.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TComboSMEdit;

// 数据导出: the tables of the kind's tab ticked by the operator (fixed in modes 'K' and 'O'),
// written into one exchange file.
class TExportData_F : public QDialog {
public:
    explicit TExportData_F(ExchangeKind kind, QWidget* parent = nullptr);

    char Mode() const;   // 'C', 'F', 'K', 'O'; 0 for code and system tables
    QCheckBox* Box(const QString& table) const;   // "cb" + table
    void btnExportFileClick();
    void ExportAll(const QString& file);

    QTabWidget* PageControl;
    QWidget* tsCode;
    QWidget* tsData;
    QWidget* tsSYS;
    TComboSMEdit* eComUnit_ID;
    QLineEdit* eComUnit_Name;
    QLabel* StatusBar;
    QPushButton* btnExportFile;
    QPushButton* btnSelectAll;
    QPushButton* btnSelectNone;
    QPushButton* btnReturn;

private:
    void unitChanged();
    void pickUnit();
    void tickAll(bool on);
    bool shown(const ExportBox& box) const;
    ExchangeTab currentTab() const;
    bool anyTicked(ExchangeTab tab) const;
    ExportChoice choice() const;

    ExchangeKind kind_;
    QHash<QString, QCheckBox*> boxes_;
};
