#pragma once
#include "common/partner_card.h"

class QComboBox;

// The supplier card: one supplier of the current unit, entered new (the next one starts by
// itself after each save), or modified and audited for the supplier query.
class TSupplierComIn_F : public TPartnerCard {
    Q_OBJECT
public:
    explicit TSupplierComIn_F(QWidget* parent = nullptr);

    QComboBox* eAudit_SState;
    QString LastSupplyTypeID, LastProvinceID;

    // 'E' modify or 'V' audit of the supplier the filter (" and SupplierCom_ID='…'") finds;
    // false when there is none.
    bool LoadForModify(char mode, const QString& filter) override;
    void btnAddClick() override;
    void btnQryClick() override;
    bool Validate() override;
    void LoadRecord(const QSqlRecord& row) override;
    // With supplier types in use: the next self number for the shown type and province.
    void RefreshSelfNo();

protected:
    bool SaveRecord(SqlTransaction& tx, char action) override;

private:
    bool useType() const;
    bool keepSelfNo_ = false;
};
