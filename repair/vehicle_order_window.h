#pragma once
#include "common/record_window.h"
#include "repair/vehicle_orders.h"

class QDateEdit;
class QPlainTextEdit;

// 车辆订购单: the record-entry window over one vehicle order of the unit, its total reckoned as
// typed, its buyer found or made a client, printed after a save or load.
class TCarPre_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TCarPre_F(QWidget* parent = nullptr);

    QDateEdit* eCarPre_Date;
    QPlainTextEdit* eStatement;
    QPushButton* btnPrint;
    QString PrintNo;   // the order loaded or saved last

    void btnAddClick() override;
    bool Validate() override;
    void btnQryClick() override;
    void CalcAllAmt();
    // The order as the window holds it.
    TVehicleOrder Order() const;

protected:
    bool ChooseRecord() override;
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void AfterSave(char action) override;
    void ToIdle() override;
    QString TextColumn(const QString& edit) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNumber(bool shown);
    void loadOrder(const QString& no);
    QString savedNo_, buyerID_;
    bool printAfterIdle_ = false;   // a saved order stays printable once the window is idle
};
