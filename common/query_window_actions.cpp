// What the record lists built on the query window share: their buttons and menu items, the
// focused row, the list again on a record, the in-use status, the abbreviations and the
// warning panel.
#include "common/query_window.h"

#include "common/message_boxes.h"
#include "common/pinyin.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>

// The button belongs to pButtons, so Qt deletes it with that panel. It is placed only when the
// panel's layout is a box layout; with another layout or none it is still created but has to be
// positioned by the caller.
QPushButton* TQueryWindow::AddActionButton(const char* name, const QString& caption, bool enabled) {
    auto* b = new QPushButton(caption, pButtons);
    b->setObjectName(QString::fromLatin1(name));
    b->setEnabled(enabled);
    if (auto* box = qobject_cast<QBoxLayout*>(pButtons->layout())) box->addWidget(b);
    return b;
}

// The first call, here or in AddMenuSeparator, remembers the menu's first action as the anchor,
// and later calls insert before that same action. Adding A, then a separator, then B gives A,
// separator, B, standard items.
QAction* TQueryWindow::AddMenuItem(const char* name, const QString& caption) {
    QMenu* menu = dxDBGrid1->Menu();
    // Before the standard items, after the copy's earlier ones.
    if (!firstStandardItem_) firstStandardItem_ = menu->actions().value(0);
    auto* a = new QAction(caption, this);
    a->setObjectName(QString::fromLatin1(name));
    menu->insertAction(firstStandardItem_, a);
    return a;
}

QAction* TQueryWindow::AddKeyedMenuItem(QWidget* owner, QMenu* menu, QAction* before, const QString& caption,
                                        const QKeySequence& key) {
    auto* a = new QAction(caption, owner);
    a->setShortcut(key);
    // The key works while the focus is in `owner` or one of its children, which needs the action
    // added to `owner` as well as to the menu.
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    menu->insertAction(before, a);
    owner->addAction(a);
    return a;
}

void TQueryWindow::AddMenuSeparator() {
    if (!firstStandardItem_) firstStandardItem_ = dxDBGrid1->Menu()->actions().value(0);
    dxDBGrid1->Menu()->insertSeparator(firstStandardItem_);
}

QString TQueryWindow::FocusedText(const QString& field) const {
    const TResultModel* m = dxDBGrid1->Model();
    const int row = dxDBGrid1->currentIndex().isValid() ? dxDBGrid1->currentIndex().row() : 0;
    return m->Text(row, m->FieldIndex(field)).trimmed();
}

QString TQueryWindow::NextKey() const {
    TResultModel* m = dxDBGrid1->Model();
    const int row = dxDBGrid1->currentIndex().isValid() ? dxDBGrid1->currentIndex().row() : 0;
    // A paged list may hold only its first rows so far. With 50 loaded and row 49 focused, row 50
    // exists only after this fetch; without it the focused row would be taken for the last one.
    if (row + 1 >= m->rowCount() && m->canFetchMore()) m->fetchMore();
    return row + 1 < m->rowCount() ? m->Text(row + 1, m->FieldIndex(Spec().keyField)).trimmed() : FocusedText(Spec().keyField);
}

void TQueryWindow::ReopenAt(const QString& key) {
    RunQuery();
    dxDBGrid1->LocateRow(Spec().keyField, key);
}

void TQueryWindow::ToggleCodeStatus(const QString& table) {
    const QString unit = DBVarObj->CurComUnitID, key = FocusedText(Spec().keyField);
    // Only 使用 switches to 暂停; every other text, a blank one included, switches to 使用.
    const QString status = FocusedText(QStringLiteral("Code_Status")) == QStringLiteral("使用") ? QStringLiteral("暂停") : QStringLiteral("使用");
    if (AskYesNo(QStringLiteral("确实要将") + key + QStringLiteral("( ") + FocusedText(Spec().countField) +
                 QStringLiteral(" )设置为") + status + QStringLiteral("状态吗？")) != IDYES)
        return;
    try {
        // The same code in another unit is another record and keeps its status.
        RunSave([&](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("update ") + table + QStringLiteral(" set Code_Status=? where ") + Spec().keyField +
                        QStringLiteral("=? and ComUnit_ID=?"),
                    {status, key, unit});
        });
    } catch (const SqlError& e) {
        ReportSaveError(e);
        return;
    }
    // Reached only once the save has succeeded. `key` was read before the question, so the cursor
    // can return to the same record after the rows are read again.
    ReopenAt(key);
    DBVarObj->DataChanged = true;
}

void TQueryWindow::UpdateAbbreviations(const QString& question, const QString& table, const QString& keyColumn,
                                       const QString& nameColumn, const QString& abbrColumn) {
    if (AskYesNo(question) != IDYES) return;
    const QString unit = DBVarObj->CurComUnitID;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // All of the unit's rows or none; a row whose abbreviation is right is left alone.
        RunSave([&](SqlTransaction& tx) {
            // The changes are gathered first and written after the select has been read to its
            // end, so no update runs on the connection while its rows are still being fetched.
            QList<QPair<QString, QString>> changed;
            QSqlQuery q = tx.Exec(QStringLiteral("select ") + keyColumn + ',' + nameColumn + ',' + abbrColumn + QStringLiteral(" from ") +
                                      table + QStringLiteral(" where ComUnit_ID=?"),
                                  {unit});
            while (q.next()) {
                const QString abbr = GetAbbr(q.value(1).toString());
                // The stored value is trimmed so that padding alone does not count as a
                // difference: "ABC  " against "ABC" causes no update.
                if (abbr != q.value(2).toString().trimmed()) changed.append({q.value(0).toString(), abbr});
            }
            for (const auto& [key, abbr] : changed)
                tx.Exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + abbrColumn + QStringLiteral("=? where ") + keyColumn +
                            QStringLiteral("=? and ComUnit_ID=?"),
                        {abbr, key, unit});
        });
    } catch (const SqlError& e) {
        // Each override cursor needs one restore, on this path as on the successful one, and it
        // comes before the message so that the box does not show the wait cursor.
        QApplication::restoreOverrideCursor();
        ReportSaveError(e);
        return;
    }
    QApplication::restoreOverrideCursor();
    ShowInfo(QStringLiteral("更新完毕！"));
}

// Needs the condition panel to exist already, as it is found through bAppend. The returned row
// ends in a stretch, so a copy's widget goes in by index: the items before 返回 take 0 to 3, and
// insertWidget(4, w) puts w just before it.
QHBoxLayout* TQueryWindow::BuildWarnPanel(int days) {
    bAppend->parentWidget()->hide();
    pWarn = new QWidget(this);
    pWarn->setObjectName(QStringLiteral("pWarn"));
    auto* row = new QHBoxLayout(pWarn);
    eMaxDays = new QSpinBox(pWarn);
    eMaxDays->setObjectName(QStringLiteral("eMaxDays"));
    // Set before the value, because a spin box starts with a maximum of 99 and would cut 180 days
    // down to that.
    eMaxDays->setRange(0, 10000);
    eMaxDays->setValue(days);
    btnWarnOK = new QPushButton(QStringLiteral("查询&Q"), pWarn);
    btnWarnOK->setObjectName(QStringLiteral("btnOK"));
    // Lets Enter press the button while it has the focus; outside a dialog this is off by default.
    btnWarnOK->setAutoDefault(true);
    auto* back = new QPushButton(QStringLiteral("返回&X"), pWarn);
    row->addWidget(new QLabel(QStringLiteral("提前"), pWarn));
    row->addWidget(eMaxDays);
    row->addWidget(new QLabel(QStringLiteral("天提醒"), pWarn));
    row->addWidget(btnWarnOK);
    row->addWidget(back);
    row->addStretch();
    if (auto* column = qobject_cast<QBoxLayout*>(layout())) column->insertWidget(0, pWarn);
    connect(back, &QPushButton::clicked, this, &TQueryWindow::CloseWindow);
    return row;
}
