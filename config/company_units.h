#pragma once
#include "common/record_window.h"

#include <QStringList>

class QComboBox;
class QGroupBox;
class QRadioButton;

// The company-unit form: the own unit (Level "00"), subordinate units ("02") or superior and
// peer units ("04"), each mirrored as a client and a supplier of the current unit.
class TcComUnitIn_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TcComUnitIn_F(QWidget* parent = nullptr);

    QString Level = QStringLiteral("00");

    // The number-format rows: prefix edit and format list per format column of cComUnit.
    QLineEdit* FormatPrefix(const QString& column) const;
    QComboBox* FormatList(const QString& column) const;
    QGroupBox* gbPact;
    QRadioButton *rbPactClient, *rbPactUnit;
    QGroupBox* gbCard;
    QRadioButton *rbCardType, *rbClientType, *rbCardInput, *rbCardFixed;

    static QString NextComUnitID();
    void LoadRecord(const QSqlRecord& row) override;
    // Loads the unit for modification, as the client and supplier openers do.
    void LoadForModify(const QString& filter);
    void btnAddClick() override;
    void btnModifyClick() override;
    void btnQryClick() override;

protected:
    bool Validate() override;
    bool ChooseRecord() override;
    bool SaveRecord(SqlTransaction& tx, char action) override;
    bool CanDelete() override;
    void AfterSave(char action) override;
    void ToIdle() override;
    bool CanClose() override;
    void SetEditState(bool idle) override;

private:
    void buildFormats();
    void applyPactRule();
    bool loadUnit(const QString& sql, const QVariantList& values);
    void mirrorUnitRows(SqlTransaction& tx, int kind, const QString& id, const QString& name, const QString& abbr);
    void saveUnitOptions(SqlTransaction& tx);
    QString formatValue(const QString& column) const;
    QString proposedID_;
    QString rowLevel_;
    QString savedID_;   // shown again once the form is back to idle
};

// The registered name of the unit form of a level: "cComUnitInB_F", "cComUnitInX_F", "cComUnitInP_F".
// The client and the supplier row by which `unit` knows the company unit `id` of `level`,
// written anew.
void WriteUnitMirrorRows(SqlTransaction& tx, const QString& unit, const QString& id, const QString& level,
                         const QString& name, const QString& abbr);
