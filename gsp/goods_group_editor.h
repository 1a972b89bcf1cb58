#pragma once
#include <QDialog>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TEntryGrid;
class TStringGrid;

// The goods group editor: a named list of goods of the current unit, each with a quantity and,
// where goods flow is kept, the client, destination, fee and person it usually goes with.
// A save rewrites the whole group in one transaction; 取消 leaves the editor idle, to be closed.
class TMateGroup_F : public QDialog {
    Q_OBJECT
public:
    // The grid's columns.
    enum Col { cID = 1, cName, cClientID, cClientName, cDest, cFee, cDuty, cNum, kCols };

    // 'A' a new group; 'E' the group of `name`.
    TMateGroup_F(char mode, const QString& name, QWidget* parent = nullptr);

    char ActionCode;
    QLabel *pOprHint, *lSelID;
    QLineEdit* eMateGroup_Name;
    QPushButton *btnOK, *btnCancel, *btnExit, *btnLoc, *btnInsert, *btnDelete, *btnHelp;
    TStringGrid* StringGrid1;
    QMenu* PopupMenu1;   // the grid's: 选择服务项目, 定位行, 插入一行, 删除一行

    void LoadRecord(const QString& name);
    // True (after saying why) refuses the save.
    bool Validate();
    void btnOKClick();
    void ChooseMaterial(int row);
    void ChooseClient(int row);
    // 选择服务项目 (Ctrl+B): a service item into the current row.
    void ChooseServiceItem();
    // 定位行: the cursor onto the row of a goods item picked (service items are not offered).
    void LocateRow();
    void btnCancelClick();
    QString HelpText() const;
    bool FlowShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    bool open() const { return ActionCode != '0'; }
    // The row tools: enabled while a group is open and its grid was entered.
    void enableTools(bool enabled);
    void gridEnter();
    void nextRow(int row);
    bool save();
    TEntryGrid* entry_;
    bool saved_ = false;
};
