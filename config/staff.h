#pragma once
#include "common/record_window.h"

#include <QStringList>

// The staff form: one employee of aStuff at a time (staff belong to no company unit).
class TStuff_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TStuff_F(QWidget* parent = nullptr);

    QString CurStuffID;   // the record modified or deleted

    // The seven typed values in the column order of aStuff, as saved.
    QStringList Values() const;
    void btnQryClick() override;
    // Loads the person for modification, as the staff opener does.
    void LoadForModify(const QString& stuffID);

protected:
    bool ChooseRecord() override;
    bool SaveRecord(SqlTransaction& tx, char action) override;

private:
    void loadStaff(const QString& stuffID);
    void pickOperatorName();
};

// The SQL Server batch that adds one person with the next Stuff_ID, values quoted.
QString StaffInsertSqlServerText(const QStringList& values);
