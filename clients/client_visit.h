#pragma once
#include "common/record_window.h"

#include <QDate>
#include <QStringList>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QPlainTextEdit;
class SqlTransaction;

// One follow-up visit as saved: the dates empty (invalid) where none was given.
struct ClientVisit {
    QString unit{}, clientID{}, visitMode{}, satisfaction{}, visitMan{}, matterAdvice{}, isReVisit{}, remark{}, inputMan{};
    QDate driveCard{}, yearCheck{}, roadFee{}, secondFix{}, insure{}, maintain{};   // the vehicle's due dates
    QDate reVisit{}, visitDate{}, inputDate{};
};
// Adds a visit in the caller's transaction under the next number over every unit, which it
// gives.  Throws SqlError.
int AddClientVisit(SqlTransaction& tx, const ClientVisit& v);
// Rewrites the unit's visit `listNo` (its operator and entry date stay); false when the unit
// has no such visit.
bool ModifyClientVisit(SqlTransaction& tx, int listNo, const ClientVisit& v);
// The SQL Server batch of the same call.
QString ClientVisitSqlServerText(char action, int listNo, const ClientVisit& v);

// 客户回访: one follow-up visit of a client of the unit per record, with the vehicle's due
// dates in the repair series.
class TClientVisit_F : public TRecordWindow {
    Q_OBJECT
public:
    explicit TClientVisit_F(QWidget* parent = nullptr);

    QDateEdit* eVisit_Date;
    QComboBox* eIs_ReVisit;
    QPlainTextEdit* eMatter_Advice;
    QGroupBox* gbDates;   // 日期提醒
    QDateEdit *eDriveCard_Date, *eYearChk_Date, *eInsure_Date, *eRoadFee_Date, *eSecondFix_Date, *eMaintain_Date;
    int ListNo = 0;   // the visit in work

    void btnAddClick() override;
    void btnModifyClick() override;
    bool Validate() override;
    void btnQryClick() override;

    // The visit as the window holds it.
    ClientVisit Visit() const;

protected:
    bool ChooseRecord() override;
    bool SaveRecord(SqlTransaction& tx, char action) override;
    void AfterSave(char action) override;
    void ToIdle() override;
    void EnterIn(QLineEdit* edit) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadVisit(int listNo);
    void rememberInputs();
    QList<QDateEdit*> vehicleDates() const;
    bool renew_ = false;   // a new visit saved: the next one starts at once
};
