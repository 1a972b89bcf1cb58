#pragma once
#include <QWidget>

class QLabel;
class QPushButton;
class TResultGrid;
struct TGspRecordRequest;
struct TGspStatement;

// The GSP sheets shown as a grid to save as a workbook or print: the purchase record (sheet 1),
// the purchase acceptance (2) and the order record (9). One window per sheet, reused while open.
class TGspRecordGrid_F : public QWidget {
    Q_OBJECT
public:
    TGspRecordGrid_F(int sheet, const QString& certificate, QWidget* parent = nullptr);

    const int Sheet;
    QPushButton *btnExit, *btnSave, *btnPrint;
    QLabel *lStating, *pSubTitle, *pHInt, *pFooter;
    TResultGrid* dxDBGrid1;

    // Runs the sheet's statement; the save and print commands follow whether rows came.
    void Fill(const TGspStatement& statement);
    void btnSaveClick();
    void btnPrintClick();
    // The window's name among the open windows.
    static QString FormName(int sheet);
    QString Certificate() const { return certificate_; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void setOutputEnabled(bool enabled);
    QString certificate_;
};

// Opens (or raises) the sheet's grid window with the launcher's texts and fills it.
void OpenGspRecordGrid(int sheet, const TGspRecordRequest& request);
