#pragma once
#include <QString>

class QObject;
class QTreeView;
class QWidget;

// The Tag of a control: controls that are edited together carry the same number.
void SetTag(QWidget* control, int tag);
int TagOf(const QObject* control);

// The input method a control asks for ("0": the operator's own, set by PrepareForm).
void SetImeName(QWidget* control, const QString& name);
QString ImeNameOf(const QObject* control);

// What every window does at creation: edits select their text on entry and ask for the
// operator's input method; date pickers and grids ask for none.
void PrepareForm(QWidget* form);
// Enter moves on: the next control of the same window that takes the focus.
void NextControl(QWidget* sender);
QWidget* TopParent(QWidget* control);
void FocusTo(QWidget* control, bool selectAll);
void ActivateEdit(QWidget* edit, bool focus, bool selectAll);
void DisableEdit(QWidget* edit, bool clear);
// The controls of one Tag switched off or on together, emptied when `clear`.
void DisableByTag(QWidget* form, bool clear, int tag);
void EnableByTag(QWidget* owner, bool clear, int tag);
void SetCheckBoxes(QWidget* form, bool enabled, bool checked);
void ShowExportChecks(QWidget* form, bool visible);
bool IsTagChecked(QWidget* form, int tag);
void ExpandTopNodes(QTreeView* tree);
