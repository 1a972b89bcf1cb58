#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QWidget;
class QTreeWidgetItem;

// Clinic record templates of the current unit: the eleven history texts under a department
// (科别) and a name, unique per unit, department and name.
struct RecordTemplate {
    int listNo = 0;
    QString department;
    QString name;
    QStringList texts;   // in the stored order of the history texts
};

// The unit's departments, each once, in order.
QStringList TemplateDepartments();
// The template of the department and name, when the unit has it.  Throws SqlError.
std::optional<RecordTemplate> FindTemplate(const QString& department, const QString& name);
// Adds ('A', numbered from the unit's counter) or changes ('E', by its number) a template in
// one transaction.  False when another template of the unit has the department and name:
// nothing is written.  Throws SqlError (TextTooLong for a text longer than its column).
bool SaveTemplate(RecordTemplate& t, char action);
// Throws SqlError.
void DeleteTemplate(int listNo);

// The entry of a template's department and name: true (after saying which is empty and focusing
// it) stops a save.
bool TemplateEntryRefused(QComboBox* department, QLineEdit* name);
// SaveTemplate, saying why when it stores nothing (the duplicate focuses `department`); true when
// the template is stored.
bool StoreTemplate(RecordTemplate& t, char action, QWidget* department);

// The departments as top nodes with their templates below, expanded.
void FillTemplateTree(QTreeWidget* tree);
// The department and name of a template node; nothing for a department node.
std::optional<std::pair<QString, QString>> TemplateOfNode(const QTreeWidgetItem* node);
