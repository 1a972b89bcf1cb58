#pragma once
#include <QDialog>
#include <QList>
#include <QStringList>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class TEntryGrid;
class TStringGrid;

// Many clients of one client type at once: typed into the grid, one client a row, or imported
// from a workbook made from the grid's template.  Coded values are given by their names; a
// name the code table lacks is added to it.  All rows are saved in one transaction.
class TClientBat_F : public QDialog {
    Q_OBJECT
public:
    explicit TClientBat_F(const QString& clientTypeID, QWidget* parent = nullptr);

    static constexpr int kColCount = 63;
    static constexpr int kImportRows = 10000;
    enum Col { cID = 1, cName = 2, cSex = 12, cProvinceID = 17, cProvince = 18, cCityID = 19, cCity = 20, cAgio = 40, cBirthCal = 56 };

    QLineEdit *eClientType_ID;
    QLabel *eClientType_Name, *lRowCount;
    TStringGrid* StringGrid1;
    QPushButton *btnOK, *btnExit, *btnXLSIn, *btnXLSOut, *btnInsert, *btnDelete, *btnHelp;
    QProgressBar* SMProgressBar1;
    bool Imported = false;

    QString cell(int col, int row) const;
    void setCell(int col, int row, const QString& text);
    bool Shown(int col) const;
    int LastDataRow() const;

    bool Validate();   // true stops the save
    void btnOKClick();
    void btnXLSOutClick();
    void btnXLSInClick();
    // Fills the grid from the cells of a sheet (row 0 the titles), texts as typed; the rows taken.
    int ImportSheetRows(const QList<QStringList>& sheet);
    // Asked for the workbook to import (tests answer it); empty: cancelled.
    static QString (*AskImportFile)(QWidget* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void gridKeyPress(QKeyEvent* e);
    void gridEnter();
    void pickCodeName(int col, int row);
    void cellDoubleClicked(int col, int row);
    bool checkRow(int row);
    void focusCell(int col, int row);
    TEntryGrid* Entry;
    QString typeID_;
    bool saving_ = false;
};
