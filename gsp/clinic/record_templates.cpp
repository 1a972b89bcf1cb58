// The clinic record templates: read, saved and deleted for the current unit.
#include "gsp/clinic/record_templates.h"

#include "common/message_boxes.h"
#include "core/sql_exec.h"
#include "gsp/clinic/history_texts.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/text_limits.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTreeWidget>

namespace {
// Read anew at each call, so every statement below is limited to the unit current at that moment.
QString unit() { return DBVarObj->CurComUnitID; }
}  // namespace

QStringList TemplateDepartments() {
    QStringList out;
    for (const QVariantList& row :
         SqlRows(MainDatabase(), QStringLiteral("select distinct Obj_Type from gRecModal where ComUnit_ID=? order by Obj_Type"), {unit()}))
        out << row.value(0).toString().trimmed();
    return out;
}

// List_No is selected ahead of the history columns, so text i of the list comes from result column
// i + 1. The texts follow the order of kHistoryTexts, which SaveTemplate relies on when it writes
// them back.
std::optional<RecordTemplate> FindTemplate(const QString& department, const QString& name) {
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select List_No,") + HistoryColumnList() +
                              QStringLiteral(" from gRecModal where Obj_Type=? and Modal_Name=? and ComUnit_ID=?"),
                          {department, name, unit()});
    if (!q.next()) return std::nullopt;
    RecordTemplate t{q.value(0).toInt(), department, name, {}};
    for (int i = 1; i <= int(kHistoryTexts.size()); ++i) t.texts << q.value(i).toString();
    return t;
}

bool SaveTemplate(RecordTemplate& t, char action) {
    // Each text is paired with its column and the caption a message can name; spaces inside the
    // history captions are removed first.
    QList<SavedText> texts{{QStringLiteral("Obj_Type"), QStringLiteral("科别"), t.department},
                           {QStringLiteral("Modal_Name"), QStringLiteral("名称"), t.name}};
    // QStringList::value gives an empty string past the end, so a template with fewer texts than
    // kHistoryTexts is stored with the rest empty.
    for (int i = 0; i < int(kHistoryTexts.size()); ++i)
        texts << SavedText{QString::fromLatin1(kHistoryTexts[i].column), QString::fromUtf8(kHistoryTexts[i].caption).remove(' '),
                           t.texts.value(i)};
    // Lengths are checked before the transaction opens, so an over-long text stops the save
    // without touching the table.
    CheckTexts(MainDatabase(), QStringLiteral("gRecModal"), texts);
    bool duplicate = false;
    // The number is kept in a local until RunSave returns, so an exception leaves the caller's
    // template unchanged.
    int listNo = t.listNo;
    RunSave([&](SqlTransaction& tx) {
        // An edit leaves its own row out of the count, otherwise saving template 7 under its old
        // name would find itself. An addition passes -1 and is compared with every stored row of
        // the unit.
        duplicate = tx.Value(QStringLiteral("select count(*) from gRecModal where Obj_Type=? and Modal_Name=? and ComUnit_ID=? "
                                            "and List_No<>?"),
                             {t.department, t.name, unit(), action == 'E' ? t.listNo : -1})
                        .toInt() > 0;
        if (duplicate) return;
        QVariantList values{t.department, t.name};
        for (int i = 0; i < int(kHistoryTexts.size()); ++i) values << t.texts.value(i);
        if (action == 'E') {
            QStringList sets{QStringLiteral("Obj_Type=?"), QStringLiteral("Modal_Name=?")};
            for (const HistoryText& h : kHistoryTexts) sets << QString::fromLatin1(h.column) + QStringLiteral("=?");
            tx.Exec(QStringLiteral("update gRecModal set ") + sets.join(',') + QStringLiteral(" where List_No=? and ComUnit_ID=?"),
                    values + QVariantList{t.listNo, unit()});
            return;
        }
        // Taken after the duplicate check and inside the same transaction, so a refused name uses
        // up no number.
        listNo = int(DBVarObj->TakeRowKey(tx, unit(), QStringLiteral("RecModal"), QStringLiteral("gRecModal"), QStringLiteral("List_No")));
        // The fifteen placeholders are unit, number, department, name and eleven texts. Another
        // history text needs one more here, while the update above builds its list from
        // kHistoryTexts.
        tx.Exec(QStringLiteral("insert into gRecModal (ComUnit_ID,List_No,Obj_Type,Modal_Name,") + HistoryColumnList() +
                    QStringLiteral(") values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                QVariantList{unit(), listNo} + values);
    });
    if (!duplicate) t.listNo = listNo;
    return !duplicate;
}

void DeleteTemplate(int listNo) {
    RunSave([&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("delete from gRecModal where List_No=? and ComUnit_ID=?"), {listNo, unit()});
    });
}

// Relies on the query's order: rows of one department arrive together, so comparing with the last
// top node is enough to start a new one. Unsorted rows would give a department several nodes.
void FillTemplateTree(QTreeWidget* tree) {
    tree->clear();
    QTreeWidgetItem* department = nullptr;
    for (const QVariantList& row :
         SqlRows(MainDatabase(),
                 QStringLiteral("select Obj_Type, Modal_Name from gRecModal where ComUnit_ID=? order by Obj_Type, Modal_Name"),
                 {unit()})) {
        const QString name = row.value(0).toString().trimmed();
        if (!department || department->text(0) != name) department = new QTreeWidgetItem(tree, {name});
        new QTreeWidgetItem(department, {row.value(1).toString().trimmed()});
    }
    tree->expandAll();
}

std::optional<std::pair<QString, QString>> TemplateOfNode(const QTreeWidgetItem* node) {
    if (!node || !node->parent()) return std::nullopt;
    return std::pair{node->parent()->text(0), node->text(0)};
}

// The department is checked first, and only the first empty field is reported. Text of blanks
// alone counts as empty, but the fields themselves are not trimmed.
bool TemplateEntryRefused(QComboBox* department, QLineEdit* name) {
    const std::pair<QWidget*, QString> required[] = {{department, QStringLiteral("科别")}, {name, QStringLiteral("名称")}};
    for (const auto& [field, word] : required) {
        const QString text = field == department ? department->currentText() : name->text();
        if (!text.trimmed().isEmpty()) continue;
        field->setFocus();
        ShowInfo(word + QStringLiteral("不能为空！"));
        return true;
    }
    return false;
}

// Turns the three ways a save can fail, a taken name, an over-long text and a database error, into
// messages, so a caller needs only the result and can keep its window open on false.
bool StoreTemplate(RecordTemplate& t, char action, QWidget* department) {
    try {
        if (SaveTemplate(t, action)) return true;
        ShowInfo(QStringLiteral("此科别此名称已存在！"));
        department->setFocus();
    } catch (const TextTooLong& e) {
        ShowWarning(e.message);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    return false;
}
