/*
 * Keeps the last picker's answer as parallel names and values joined by index, so both must be
 * replaced together. A history request is kept apart: ClearRow leaves it standing, Clear drops it.
 */
#include "core/code_result.h"

#include <QDebug>

TCodeResult CodeResult;

void TCodeResult::Clear() {
    ClearRow();
    crSource.clear();
    ClearHistory();
}

void TCodeResult::ClearRow() {
    for (QString& f : crFields) f.clear();
    crNames.clear();
}

void TCodeResult::SetRow(const QStringList& names, const QStringList& values) {
    // Names past the 27th are cut, as crFields has no slot for them. A short values list is
    // allowed: three names with two values leave the third field empty.
    crNames = names.mid(0, kFieldCount);
    for (int i = 0; i < crNames.size(); ++i) crFields[i] = values.value(i);
}

QString TCodeResult::Field(const QString& name) const {
    for (int i = 0; i < crNames.size(); ++i)
        if (crNames[i].compare(name, Qt::CaseInsensitive) == 0) return crFields[i];
    // A caller reading a field its picker does not list is a fault of the caller: say so.
    if (!crNames.isEmpty()) qWarning() << "CodeResult: the picker lists no field" << name << "of" << crNames;
    return {};
}

QStringList TCodeResult::Fields(const QStringList& names) const {
    QStringList values;
    for (const QString& name : names) values << Field(name);
    return values;
}

void TCodeResult::AskHistory(const QString& title, bool takeBack) {
    crHistory = true;
    crHistoryTitle = title;
    crHistoryTakeBack = takeBack;
}

void TCodeResult::ClearHistory() {
    crHistory = false;
    crHistoryTitle.clear();
    crHistoryTakeBack = false;
}
