#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TEntryGrid;
class TStringGrid;

// The goods group editor: a named list of goods of the current unit, each with a quantity and,
// where goods flow is kept, the client, destination, fee and person it usually goes with.
// A save rewrites the whole group in one transaction.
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
    QPushButton *btnOK, *btnCancel, *btnExit, *btnInsert, *btnDelete;
    TStringGrid* StringGrid1;

    void LoadRecord(const QString& name);
    // True (after saying why) refuses the save.
    bool Validate();
    void btnOKClick();
    void ChooseMaterial(int row);
    void ChooseClient(int row);
    bool FlowShown() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void gridEnter();
    void nextRow(int row);
    bool save();
    TEntryGrid* entry_;
    bool saved_ = false;
};
