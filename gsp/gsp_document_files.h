#pragma once
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The blank GSP forms and registers kept as workbooks and documents in the home folder's
// "gsp" folder: a fixed list of their names, or the folder's own files, opened on a click.
class TGSPRpt_F : public QDialog {
    Q_OBJECT
public:
    explicit TGSPRpt_F(QWidget* parent = nullptr);

    QCheckBox* cbAutoListGspFile;
    QPushButton *btnFreshDir, *btnExit;
    QTreeWidget* TreeView1;
    QLabel* lCount;

    void ListGspFiles();
    void OpenGspFile(QTreeWidgetItem* item);
    // The document folder: the home folder's "gsp/".
    static QString GspFolder();
    // The 61 documents of the fixed list, "N.name".
    static const QStringList& FixedList();

protected:
    void done(int r) override;
};
