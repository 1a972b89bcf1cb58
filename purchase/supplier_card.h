#pragma once
#include "common/record_window.h"

class QComboBox;

// The supplier card: one supplier of the current unit, entered new (the next one starts by
// itself after each save), or modified and audited for the supplier query.
class TSupplierComIn_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TSupplierComIn_F(QWidget* parent = nullptr);

    QComboBox *eCode_Status, *eAudit_SState;
    QPushButton* btnBatAdd;
    QString LastSupplyTypeID, LastProvinceID;

    // 'E' modify or 'V' audit of the supplier the filter (" and SupplierCom_ID='…'") finds;
    // false when there is none.
    bool LoadForModify(char mode, const QString& filter);
    void btnAddClick() override;
    void btnQryClick() override;
    bool Validate() override;
    void LoadRecord(const QSqlRecord& row) override;
    // With supplier types in use: the next self number for the shown type and province.
    void RefreshSelfNo();

protected:
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void AfterSave(char action) override;
    void ToIdle() override;

private:
    bool useType() const;
    bool nameTaken(SqlTransaction& tx, const QString& exceptID);
    QString CurSupplierID;
    bool restart_ = false;
    bool keepSelfNo_ = false;
};
