#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <array>

// The weekly appointment sheets of the clinic: per unit, ISO week and doctor, a remark and
// free lines of seven day cells (Monday to Sunday), always written whole.

// Monday of ISO week `week` of the week-numbering year `year`; invalid when that year has no
// such week.
QDate IsoWeekMonday(int year, int week);

struct AppointmentSheet {
    int year = 0;
    int week = 0;
    QString doctor;
    QString remark;
    QList<std::array<QString, 7>> lines;
};

// The stored sheet of the unit's year, week and doctor; no lines when none is stored.
// Throws SqlError.
AppointmentSheet LoadAppointmentSheet(int year, int week, const QString& doctor);
// Replaces the stored sheet with exactly these lines in one transaction.  Throws SqlError.
void SaveAppointmentSheet(const AppointmentSheet& sheet);
