/*
 * Creates line edits, button edits and date edits with their object name and limits set. Each
 * comes back without a parent, so the caller must place it in a layout or own it.
 */
#pragma once
#include "common/button_edit.h"
#include "core/mvars.h"

#include <QDate>
#include <QDateEdit>
#include <QLineEdit>

// The named fields of the repair windows, built the same way in each.
namespace repair_fields {
// Falls back to the computer's date while MVars holds no valid LogDate, so callers get a usable
// date either way.
inline QDate BusinessDate() { return MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate(); }
inline QLineEdit* Edit(const char* name, int maxLength, bool readOnly = false) {
    auto* e = new QLineEdit;
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    e->setReadOnly(readOnly);
    return e;
}
inline TComboSMEdit* ButtonEdit(const char* name, int maxLength) {
    auto* e = new TComboSMEdit;
    e->setObjectName(QLatin1String(name));
    e->setMaxLength(maxLength);
    return e;
}
inline QDateEdit* DateEdit(const char* name) {
    auto* d = new QDateEdit;
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}
}  // namespace repair_fields
