#pragma once
#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolBar;
class QToolButton;
class TDesignSurface;
class TPropertyPanel;
class TReport;
class TSMDataSet;
class TSMReport;

// The report editor ("报表编辑器"): the bands of a custom report and the printables in them on a
// design surface, a property page for the one selected, saved through its component.
class TQRSMEditor_F : public QDialog {
    Q_OBJECT
public:
    explicit TQRSMEditor_F(TSMReport* component, QWidget* parent = nullptr);
    ~TQRSMEditor_F() override;

    TDesignSurface* Editor;
    TPropertyPanel* Properties;
    QToolBar *ToolBar1, *ToolBar2;
    QToolButton *BtnNew, *BtnOpen, *BtnSave, *btnSaveAs, *BtnPrint, *BtnFullPage, *BtnFitToWin, *BtnFitToWidth, *btnExit;
    QToolButton *BtnLabel, *BtnText, *btnSum, *BtnSys, *BtnShape, *BtnImage, *BtnDel, *BtnBringUp, *BtnSendBack, *btnUnSelect,
        *btnAllView, *BtnOrientLand, *BtnOrientPost, *BtnSet;
    QLabel *lKind, *eKind;
    QStatusBar* StatusBar1;

    TReport* report() const { return report_.get(); }
    void SetDataSet(std::shared_ptr<TSMDataSet> data);
    void SetStatus(const QString& text);
    // Puts a template's body on the surface; false (the reason shown) when it cannot be read.
    bool LoadBody(const QByteArray& body);

    void BtnNewClick();
    void NewFromFields();
    void BtnOpenClick();
    void Save(bool as);
    void BtnPrintClick();
    void BtnDelClick();
    void BtnSetClick();
    void FitToWin();
    void FitToWidth();
    void FullPage();
    void Orient(bool landscape);
    void BringUp(bool front);
    void RefreshAll();
    void FillFieldList();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void armKind(const QString& kind, QToolButton* button);
    void selectionChanged();
    void showReport();
    bool askToSave(const QString& question);   // false: cancelled
    bool confirmClose();                       // false: the window stays
    TSMReport* component_;
    QAction* kindShown_ = nullptr;   // the label "控件类型", shown while a kind is armed
    std::unique_ptr<TReport> report_;
    std::shared_ptr<TSMDataSet> data_;
};
