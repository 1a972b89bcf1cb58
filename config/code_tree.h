#pragma once
#include <QHash>
#include <QWidget>
#include <functional>

class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The code tree: every maintainable vocabulary, each entry opening its editor.
class TCodeParent_F : public QWidget {
    Q_OBJECT
public:
    explicit TCodeParent_F(QWidget* parent = nullptr);

    QTreeWidget* TreeView1;
    QPushButton *btnImport, *btnExport, *btnClear, *btnExit;

    QTreeWidgetItem* Entry(const QString& caption) const;   // nullptr when not offered
    void OpenEntry(QTreeWidgetItem* item);

protected:
    QHash<QTreeWidgetItem*, std::function<void()>> opens_;
    void closeEvent(QCloseEvent* event) override;
};
