#pragma once
#include "presales/presale_document_window.h"

class QSpinBox;

GridDocSpec ReservationDocSpec();
PresaleWindowKind ReservationKind();

// 预留单: goods of one warehouse held for a client for some days; a reservation takes no more
// than the warehouse's stock less what other reservations hold.
class TaHold_F : public TPresaleDocWindow {
    Q_OBJECT
public:
    explicit TaHold_F(QWidget* parent = nullptr);

    TComboSMEdit* eStorePos_ID;
    QLabel* eStorePos_Name;
    QSpinBox* eHold_Days;
    QLineEdit *eOutH_Sum, *eOdd_Sum;
    QString LastStorePosID;

    void NewDocument() override;
    void InitGrid() override;
    void CalcTotals() override;
    void ChooseMaterial() override;
    // The stock column's title and every row's stock of the warehouse.
    void RefreshStoreStock();

protected:
    TPresaleHead head() const override;
    bool ValidateOwnHead() override;
    bool ValidateRow(int row) override;
    bool ValidateAfterRows() override;
    void LoadOwnHead(const QSqlRecord& rec) override;
    void LoadOwnRow(int row, const QSqlRecord& rec) override;
    void RememberEntries() override;
    void ClearEntries() override;
    int RefusedRow(const PresaleRefused& e) const override;
    QString StockStore() const override;

private:
    void titleStockColumn();
};
