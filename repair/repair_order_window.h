#pragma once
#include "common/grid_document_window.h"
#include "repair/repair_orders.h"

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class TComboSMEdit;

// 报修单: the grid document window over one repair order: the owner and the car on " 基本信息 ",
// the accessories found on " 随车附件 ", the service rows in the grid and their fee total.  A
// new order takes its numbers when it is saved; a saved one reopens to be changed or browsed.
class TCarFix_F : public TGridDocWindow {
    Q_OBJECT
public:
    // The service row's own columns after the item code and name.
    enum : GridRole { kWorkItem = kFirstDocumentRole, kFixMan, kWorkFee, kKeepFix, kRowRemark, kConSign };

    explicit TCarFix_F(QWidget* parent = nullptr);

    QTabWidget* PageControl1;
    TComboSMEdit *eClientType_ID, *eSendCar_Man, *eFixMode_ID, *eCar_Type, *eCar_No, *eCar_Color, *eRecept_Man, *eCheck_Man,
        *eSend_Man, *eWork_Man;
    QLabel *eClientType_Name, *eFixMode_Name, *eCurState;
    QLineEdit *eClient_ID, *eCarCom_Name, *eCarCom_Abbr, *ePost_Addr, *eTel, *eMobile, *eGetCar_Man, *eEngine_No, *eVIN_No,
        *eLive_Oil, *eCar_KM, *eFix_No, *eFixYear_No, *eWork_Fee, *eInnerFace, *eFixRemark;
    QDateEdit *eGetCar_Date, *eUpCar_Date, *eGoCar_Date, *eReturn_Date;
    QCheckBox* cbIsCareWarn;
    QList<QCheckBox*> FollowChecks;   // CheckBox1 … CheckBox34
    QPushButton* btnQuickPrint;

    QString LastClientTypeID;
    int FixID = 0;
    QString OldSendCarMan;
    bool Browsing = false;

    // Fills the window with the unit's order of this number: 'E' to change it, any other
    // letter to browse it.  False when the unit has no such order.
    bool LoadOrder(const QString& fixNo, char mode);

    void NewDocument() override;
    void InitGrid() override;
    void SetOprHint(const QString& action) override;
    void CalcTotals() override;
    bool Validate() override;
    void ChooseMaterial() override;
    bool CanSelectCell(int col, int row) const override;
    void PrintDocument(char mode) override;

    QString GetFollowChecks() const;
    void SetFollowChecks(const QString& followSlave);
    void ClientTypeChanged();
    void PickClientTypeButton();
    void PickClientButton();
    void SendCarManExit();
    void PickCarNoButton();
    void PickFixModeButton();
    void ToggleConSign(int row);

protected:
    bool SaveNewDocument(QString& savedNo) override;
    bool SaveModifiedDocument() override;
    bool DeleteSavedRow(int) override { return true; }
    void RememberEntries() override;
    void SaveInputHistories() override;
    void ClearEntries() override;
    void LeaveGrid() override;
    void HideDocumentColumns() override;
    void gridEnter() override;
    void gridKeyPress(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHead();
    QWidget* buildFoot();
    void refreshPreview();
    void lookUpServiceItem(int row);
    void serviceChosen(int row);
    TRepairOrder order() const;
    QList<TRepairLine> lines() const;
    // The row's fee without separators, within the number limit; else says so.
    bool feeValid(int row, QString& fee) const;
    bool refuseEmpty(QWidget* field, const QString& caption, bool empty);
    QList<TComboSMEdit*> histories() const;
};
