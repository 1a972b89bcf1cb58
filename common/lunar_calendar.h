#pragma once
#include <QDate>
#include <QString>

// The Chinese lunar calendar.  Outside the lunar years 1901-2050 the texts are empty.
QString LunarDateText(const QDate& date);       // the lunar date as "year-month-day"
QString LunarToSolarText(const QDate& date);    // the solar day of the lunar date given as one
QString LunarDayCaption(const QDate& date);     // the names of year, month and day, and the solar term
