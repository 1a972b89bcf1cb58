#pragma once
#include <QString>

// Product series in the schema: some tables, views, procedures and fixed rows belong to the
// clinic and GSP series or to the repair series only.  The series is the lower-cased base
// name of the executable.
enum class SchemaGroup { Every, Clinic, Repair };

bool IsMedicalSeries(const QString& exeName);   // orvomedi, orvobiz, quindle
bool IsRepairSeries(const QString& exeName);    // orvofix
bool IsCarSalesSeries(const QString& exeName);  // orvocar

// The group of a view or procedure: its objects are created only for that series.
SchemaGroup RoutineGroup(const QString& name);
// The group of a table that the upgrade creates only for its series.
SchemaGroup TableGroup(const QString& name);
// Tables whose fixed rows are written only in the medical series.
bool MedicalSeedsOnly(const QString& table);
bool GroupApplies(SchemaGroup group, const QString& exeName);
// Objects that the vehicle-sales series drops and never creates again.
bool DroppedForCarSales(const QString& name);
