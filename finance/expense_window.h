#pragma once
#include "common/record_window.h"

// 支出管理: one expense of the payables table at a time, entered, modified or deleted.  The
// payable of a stock-in document is only paid here, never retyped or deleted.
class TSupplierPay_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TSupplierPay_F(QWidget* parent = nullptr);

    QPushButton *btnGoAmt, *btnBill, *btnPayQry, *btnOther, *btnCacu;
    QString ListNo, InListNo;

    void btnAddClick() override;
    void btnModifyClick() override;
    void btnDelClick() override;
    bool Validate() override;
    void SetOprHint(const QString& word) override;
    QString NameOfCode(const QString& name, const QString& code) const override;
    // The record of the list number, as 修改 and 删除 load it; false when there is none.
    bool LoadListNo(const QString& listNo);

protected:
    bool ChooseRecord() override;
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void AfterSave(char action) override;
    void ToIdle() override;

private:
    bool isStockInPayable() const;
    void showInDate();
    void typeChanged();
};
