#pragma once
#include "presales/presale_document_window.h"

GridDocSpec ContractDocSpec();
PresaleWindowKind ContractKind();

// 合同: a client's contract with its clauses and each row's delivery date; the rows show what
// the sales delivered of them.
class TaPact_F : public TPresaleDocWindow {
    Q_OBJECT
public:
    explicit TaPact_F(QWidget* parent = nullptr);

    TComboSMEdit *ePact_Addr, *ePact_Name, *eSupplier_Com, *eTrafficMode_ID;
    QLabel *eSupplierCom_Name, *eTrafficMode_Name;
    QPushButton* btnSupHis;
    QLineEdit *eTraffic_Fee, *eDeliver_Sum, *eOdd_Sum;
    // The clause texts by their columns, in table order (Quali_Term … Other_Matter without the
    // transport mode and the freight).
    QList<TComboSMEdit*> Clauses;

    void NewDocument() override;
    void CalcTotals() override;
    bool CanSelectCell(int col, int row) const override;

protected:
    TPresaleHead head() const override;
    bool ValidateOwnHead() override;
    bool ValidateRow(int row) override;
    bool ValidateAfterRows() override;
    void LoadOwnHead(const QSqlRecord& rec) override;
    void LoadOwnRow(int row, const QSqlRecord& rec) override;
    void SaveInputHistories() override;
    void ClearEntries() override;
    void gridEnter() override;

private:
    void buildTerms();
    void ensureOwnSupplier();
    // The next number of the client's contract prefix for the date; none without a client.
    void renumberByClient();
    // The fields whose input history a save keeps: place, name, person in charge, clauses.
    QList<QLineEdit*> historyFields() const;
};
