#pragma once
#include <QString>

class QObject;
class QWidget;

// The Tag of a control: controls that are edited together carry the same number.
void SetTag(QWidget* control, int tag);
int TagOf(const QObject* control);

// The input method a control asks for ("0": the operator's own, set by PrepareForm).
void SetImeName(QWidget* control, const QString& name);
QString ImeNameOf(const QObject* control);
