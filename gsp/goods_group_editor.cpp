// The goods group editor: the group's goods in an entry grid, checked and rewritten whole in one
// transaction under the current unit.
#include "gsp/goods_group_editor.h"

#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/unsaved_close.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {
QString goods() { return SysPara.GoodsTitle; }
bool series5() { return SysPara.SeriesNo == QLatin1String("5"); }

// The headings are padded with spaces; Validate trims them before putting them into a message.
QString caption(int col) {
    switch (col) {
    case TMateGroup_F::cID: return QStringLiteral(" ") + goods() + QStringLiteral("编号 ");
    case TMateGroup_F::cName: return QStringLiteral("   ") + goods() + QStringLiteral("名称   ");
    case TMateGroup_F::cClientID: return QStringLiteral("客户编号");
    case TMateGroup_F::cClientName: return QStringLiteral("     客户名称     ");
    case TMateGroup_F::cDest: return series5() ? QStringLiteral("          医 院          ") : QStringLiteral("          目的地          ");
    case TMateGroup_F::cFee: return series5() ? QStringLiteral(" 临床费 ") : QStringLiteral("  费用  ");
    case TMateGroup_F::cDuty: return QStringLiteral("   负责人  ");
    case TMateGroup_F::cNum: return QStringLiteral(" 数量 ");
    }
    return QString();
}

// A number cell as stored: empty is 0.
double number(const QString& text) { return text.trimmed().isEmpty() ? 0 : text.trimmed().toDouble(); }
}  // namespace

// Mode 'E' loads the named group for change; otherwise `name` is not used and the grid starts
// empty. The grid and entry_ must exist before the menus and LoadRecord, which work on them.
TMateGroup_F::TMateGroup_F(char mode, const QString& name, QWidget* parent) : QDialog(parent), ActionCode(mode) {
    setObjectName(QStringLiteral("MateGroup_F"));
    setWindowTitle(goods() + QStringLiteral("组"));
    pOprHint = new QLabel(this);
    pOprHint->setFrameShape(QFrame::Panel);
    pOprHint->setFrameShadow(QFrame::Sunken);
    pOprHint->setMinimumWidth(120);
    btnOK = new QPushButton(QStringLiteral("保存(&S)"), this);
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnExit = new QPushButton(QStringLiteral("返回(&X)"), this);
    btnLoc = new QPushButton(QStringLiteral("定位行(&G)"), this);
    btnLoc->setToolTip(QStringLiteral("通过输入简码，可快速定位到某一明细行"));
    btnInsert = new QPushButton(QStringLiteral("插入一行(&I)"), this);
    btnDelete = new QPushButton(QStringLiteral("删除一行(&R)"), this);
    btnHelp = new QPushButton(QStringLiteral("帮助(&H)"), this);
    eMateGroup_Name = new QLineEdit(this);
    eMateGroup_Name->setObjectName(QStringLiteral("eMateGroup_Name"));
    eMateGroup_Name->setMaxLength(20);
    eMateGroup_Name->setMinimumWidth(160);
    lSelID = new QLabel(this);
    // Row 0 holds the headings and column 0 the row numbers, which leaves 16 rows for entry.
    // LoadRecord and nextRow add more when these are full.
    StringGrid1 = new TStringGrid(kCols, 17, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    for (int c = 1; c < kCols; ++c) StringGrid1->SetCells(c, 0, caption(c));
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
    // The goods name is left out along with the headings and row numbers: it is written by the
    // pickers, together with the code it belongs to.
    entry_ = new TEntryGrid(StringGrid1, [](int col, int row) { return col > 0 && row > 0 && col != cName; });
    // The client's code is what gets saved and checked, while the user sees the name column beside
    // it.
    entry_->hideColumn(cClientID);
    // Hidden columns are still loaded and saved, so editing a group with the flow columns off
    // keeps its stored client, destination, fee and person.
    if (!FlowShown())
        for (int c : {cClientName, cDest, cFee, cDuty}) entry_->hideColumn(c);
    // Spread over the editor's own width, so that every shown column stays in view.
    FitGridColumnsTo(StringGrid1, FlowShown() ? 860 : 660);
    SetColumnLooks(StringGrid1, [](int col) -> std::optional<ColumnLook> {
        if (col == cName) return ColumnLook{Qt::AlignLeft | Qt::AlignVCenter, Qt::blue};
        if (col == cFee || col == cNum) return ColumnLook{Qt::AlignRight | Qt::AlignVCenter, {}};
        return std::nullopt;
    });
    // Both widgets pass their keys through eventFilter, which is how F5 works from the name box as
    // well as from the grid.
    StringGrid1->installEventFilter(this);
    eMateGroup_Name->installEventFilter(this);
    entry_->onCellPicked([this](int col, int row) {
        if (col == cID || col == cName) ChooseMaterial(row);
        else if (col == cClientName) ChooseClient(row);
    });

    auto* bar = new QHBoxLayout;
    bar->addWidget(pOprHint);
    for (QPushButton* b : {btnOK, btnCancel, btnExit}) bar->addWidget(b);
    bar->addStretch();
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("组名称"), this));
    head->addWidget(eMateGroup_Name);
    for (QPushButton* b : {btnLoc, btnInsert, btnDelete, btnHelp}) head->addWidget(b);
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("可自定义多个组，每组商品或服务自行设置，便于按组选择"), this));
    auto* main = new QVBoxLayout(this);
    main->addLayout(bar);
    main->addLayout(head);
    main->addWidget(StringGrid1, 1);
    main->addWidget(lSelID);
    resize(FlowShown() ? 900 : 720, 520);

    // Asked through a lambda, so both insert menus can go by the button's state at that moment and
    // not by its state during construction.
    const auto insertAllowed = [this] { return btnInsert->isEnabled(); };
    btnInsert->setMenu(entry_->insertMenu(this, insertAllowed));
    // Shared by the button and the context menu; the menu entry is not disabled along with the
    // button, so the state is tested here.
    const auto deleteRow = [this] {
        if (btnDelete->isEnabled()) entry_->askDeleteRow();
    };
    connect(btnDelete, &QPushButton::clicked, this, deleteRow);
    connect(btnLoc, &QPushButton::clicked, this, &TMateGroup_F::LocateRow);
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp(HelpText()); });
    connect(btnOK, &QPushButton::clicked, this, &TMateGroup_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TMateGroup_F::btnCancelClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);

    PopupMenu1 = new QMenu(this);
    QAction* service = PopupMenu1->addAction(QStringLiteral("选择服务项目"), this, &TMateGroup_F::ChooseServiceItem);
    service->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    PopupMenu1->addAction(btnLoc->text(), this, &TMateGroup_F::LocateRow);
    QMenu* insert = entry_->insertMenu(PopupMenu1, insertAllowed);
    insert->setTitle(btnInsert->text());
    PopupMenu1->addMenu(insert);
    PopupMenu1->addAction(btnDelete->text(), this, deleteRow);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at)); });

    // A group is open for entry from the start; its row tools come with the grid.
    enableTools(mode == 'E');
    // An enabled save button also marks an entry in progress: btnCancelClick and closeEvent ask
    // about unsaved input only while it is enabled.
    btnOK->setEnabled(true);
    if (mode == 'E') {
        LoadRecord(name);
        // The name is the key under which save deletes and rewrites the group, and the test for a
        // name already in use runs only in mode 'A'. An editable name here could overwrite another
        // group and leave the old one behind.
        eMateGroup_Name->setReadOnly(true);
        pOprHint->setText(QStringLiteral("修改"));
    } else {
        pOprHint->setText(QStringLiteral("新建"));
    }
}

// btnOK is not among these buttons; it is switched separately, as it also decides whether closing
// asks a question.
void TMateGroup_F::enableTools(bool enabled) {
    for (QPushButton* b : {btnLoc, btnInsert, btnDelete}) b->setEnabled(enabled);
}

QString TMateGroup_F::HelpText() const {
    QString text = QStringLiteral("录入新数据时，请先点击 新建 按钮！\r\nF2：              弹出代码选择框\r\nF5：              保存\r\n");
    // Tests whether the button was hidden explicitly, so the answer does not depend on the dialog
    // being on screen.
    if (!btnInsert->isHidden()) text += QStringLiteral("Alt + Insert：插入一行\r\nAlt + Delete：删除一行\r\n");
    return text + QStringLiteral("\r\n");
}

void TMateGroup_F::btnCancelClick() {
    // A true result from KeepChanges leaves everything as it is. The question is skipped when no
    // name has been entered or saving is already switched off.
    if (!eMateGroup_Name->text().trimmed().isEmpty() && btnOK->isEnabled() && KeepChanges(ActionCode)) return;
    // Idle: nothing open, nothing to enter; only closing remains (the opener hides 新建).
    eMateGroup_Name->clear();
    eMateGroup_Name->setEnabled(false);
    ClearGrid(StringGrid1);
    StringGrid1->setEnabled(false);
    enableTools(false);
    btnOK->setEnabled(false);
    // '0' is neither 'A' nor 'E', so the dialog is in no entry mode from here on.
    ActionCode = '0';
    pOprHint->clear();
    lSelID->clear();
    DBVarObj->DataChanged = false;
}

// Lets the user pick a goods item and moves the cursor to its row in the grid; the grid's contents
// do not change.
void TMateGroup_F::LocateRow() {
    if (!btnLoc->isEnabled()) return;
    QString head;
    // Puts an SQL substring expression for the first two characters of Material_ID into `head`.
    // The condition built from it below leaves out codes that start with FW.
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), head);
    // Cleared before the picker opens, so that leaving it without a choice reads as an empty code
    // and not as the row of an earlier pick. The other pickers here do the same.
    CodeResult.ClearRow();
    PickMaterial(QString(), QStringLiteral(" and ") + head + QStringLiteral("<>'FW' "), 'M');
    const QString code = CodeResult.Field(QStringLiteral("Material_ID"));
    if (!code.isEmpty()) LocateInGrid(code, StringGrid1, cID);
}

void TMateGroup_F::ChooseServiceItem() {
    if (!open()) return;
    // Keeps the item out of the heading row when the grid's current row is 0.
    const int row = std::max(1, StringGrid1->Row());
    CodeResult.ClearRow();
    PickMaterial(QString(), QString(), 'F');
    const QString code = CodeResult.Field(QStringLiteral("Material_ID"));
    if (code.isEmpty()) return;
    // Code and name are written as a pair, since Validate and save pass over a row that lacks
    // either one.
    StringGrid1->SetCells(cID, row, code);
    StringGrid1->SetCells(cName, row, CodeResult.Field(QStringLiteral("Material_Name")));
    btnOK->setEnabled(true);
    if (FlowShown()) entry_->focusCell(cClientName, row);
    else nextRow(row);
}

bool TMateGroup_F::FlowShown() const { return SysPara.ViewMateFlow.on(); }

// Fills the grid from the stored group in List_No order, which is the row order of the last save.
void TMateGroup_F::LoadRecord(const QString& name) {
    try {
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select Material_ID,Material_Name,Client_ID,Client_Name,Flow_Dest,Flow_Fee,Duty_Man,"
                                             "Mate_Num from V_aMateGroup where MateGroup_Name=? and ComUnit_ID=? order by List_No"),
                              {name, DBVarObj->CurComUnitID});
        eMateGroup_Name->setText(name.trimmed());
        int row = 0;
        while (q.next()) {
            ++row;
            // The grid starts with 17 rows counting the heading, so the 17th item finds row 17
            // missing and raises the count to 18.
            if (row >= StringGrid1->RowCount()) StringGrid1->SetRowCount(row + 1);
            StringGrid1->SetCells(0, row, QString::number(row));
            for (int c = cID; c < kCols; ++c) {
                // Result column c - 1 feeds grid column c, so the select list and the column
                // constants must keep the same order. Adding a column means changing both.
                const QVariant v = q.value(c - 1);
                const bool num = c == cFee || c == cNum;
                // A null number shows as a blank cell, not as 0.
                StringGrid1->SetCells(c, row, num ? (v.isNull() ? QString() : FormatQtyRaw(v)) : v.toString().trimmed());
            }
        }
        lSelID->setText(QStringLiteral("共计：%1 行").arg(row));
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
}

// The cell's present code goes to the picker as its starting text, so a partly typed code can be
// completed. Leaving without a choice changes nothing in the row.
void TMateGroup_F::ChooseMaterial(int row) {
    CodeResult.ClearRow();
    PickMaterial(StringGrid1->Cells(cID, row), QString(), 'M');
    const QString code = CodeResult.Field(QStringLiteral("Material_ID"));
    if (code.isEmpty()) return;
    StringGrid1->SetCells(cID, row, code);
    StringGrid1->SetCells(cName, row, CodeResult.Field(QStringLiteral("Material_Name")));
    if (FlowShown()) entry_->focusCell(cClientName, row);
    else nextRow(row);
}

void TMateGroup_F::ChooseClient(int row) {
    CodeResult.ClearRow();
    // The condition is passed as SQL text and not as a bound value, so the unit has to be quoted.
    // It limits the choice to the current unit's clients, the same limit that Validate checks
    // again before saving.
    PickClient(QString(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
    const QString code = CodeResult.Code();
    if (code.isEmpty()) return;
    // The hidden code and the visible name must change together; gridEnter tests the code to
    // decide whether a client is still to be picked.
    StringGrid1->SetCells(cClientID, row, code);
    StringGrid1->SetCells(cClientName, row, CodeResult.Name());
    entry_->focusCell(cDest, row);
}

void TMateGroup_F::nextRow(int row) {
    // With 17 rows, leaving row 16 raises the count to 18 and numbers the new row 17. The row has
    // to exist before the focus can move to it.
    if (row + 1 >= StringGrid1->RowCount()) {
        StringGrid1->SetRowCount(row + 2);
        StringGrid1->SetCells(0, row + 1, QString::number(row + 1));
    }
    entry_->focusCell(FlowShown() ? cID : cNum, row + 1);
}

// Enter on a goods code without a name, or on a client name without a code, opens the picker; once
// filled, the same key moves on. With the flow columns shown the path ends at cDuty, otherwise at
// cNum, and then continues in the next row.
void TMateGroup_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == cID && StringGrid1->Cells(cName, r).trimmed().isEmpty()) return ChooseMaterial(r);
    if ((c == cClientName) && StringGrid1->Cells(cClientID, r).trimmed().isEmpty()) return ChooseClient(r);
    if (c == cNum || (c == cDuty && FlowShown())) return nextRow(r);
    // When there is no further cell to the right, entry goes on in the next row.
    if (!entry_->stepRight()) nextRow(r);
}

// Returning true consumes a key, false lets the widget handle it. The order matters: F5 comes
// first because it serves both widgets, then the name box, then the grid's commands, and plain
// typing comes last.
bool TMateGroup_F::eventFilter(QObject* watched, QEvent* event) {
    // In a new group the row buttons start disabled and come on when the grid first gets the
    // focus.
    if (watched == StringGrid1 && event->type() == QEvent::FocusIn && open()) enableTools(true);
    // A goods code the keys left incomplete clears its row.
    if (watched == StringGrid1 && event->type() == QEvent::KeyRelease && open() && StringGrid1->Col() == cID)
        CheckRowKey(StringGrid1, cID, 'M');
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->key() == Qt::Key_F5) {
        btnOKClick();
        return true;
    }
    if (watched == eMateGroup_Name) {
        // Keys other than Enter go to the line edit as usual; Enter jumps to the goods code of the
        // first row.
        if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
        StringGrid1->setFocus();
        entry_->focusCell(cID, 1);
        return true;
    }
    if (watched != StringGrid1) return QDialog::eventFilter(watched, event);
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    // With nothing open for entry, the grid's keys are swallowed, so no cell can be changed.
    if (!open()) return true;
    // Row insertion and deletion by key follow the state of the same buttons as the menus do.
    if (entry_->rowKey(e, btnInsert->isEnabled(), [this] {
            if (btnDelete->isEnabled()) entry_->askDeleteRow();
        }))
        return true;
    // Has to come before the typing step, which would otherwise receive the key.
    if ((e->modifiers() & Qt::ControlModifier) && e->key() == Qt::Key_B) {
        ChooseServiceItem();
        return true;
    }
    // F2 opens a picker on the goods code and name; on other columns it is consumed without
    // effect.
    if (e->key() == Qt::Key_F2) {
        if (c == cID || c == cName) ChooseMaterial(r);
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        gridEnter();
        return true;
    }
    // The client is picked, a filled goods code stays, numbers take digits and one point.
    return entry_->typeKey(e, false, [&](const QString& typed) {
        // True refuses the key. A goods code counts as filled once its name is there, so replacing
        // it goes through the picker, which sets both cells.
        if (c == cName || c == cClientName || (c == cID && !StringGrid1->Cells(cName, r).trimmed().isEmpty())) return true;
        // The empty test has to come before typed.at(0), which needs at least one character.
        return (c == cFee || c == cNum) && !typed.isEmpty() && RejectNumKey(typed.at(0), entry_->typedBase());
    });
}

// Returns true when something is wrong and false when the group may be saved, so btnOKClick
// negates it. It stops at the first problem, with the focus already on the input concerned and the
// message shown.
bool TMateGroup_F::Validate() {
    const QString name = eMateGroup_Name->text().trimmed();
    if (name.isEmpty()) {
        eMateGroup_Name->setFocus();
        ShowInfo(QStringLiteral("组名称不能为空！"));
        return true;
    }
    // Just the first row must have a goods code; later rows may stay blank and are passed over.
    if (StringGrid1->Cells(cID, 1).trimmed().isEmpty()) {
        entry_->focusCell(cID, 1);
        ShowWarning(QStringLiteral("请双击光标所在处选择") + goods() + QStringLiteral("！"));
        return true;
    }
    const auto refuse = [this](int col, int row, const QString& text) {
        entry_->focusCell(col, row);
        ShowError(text);
        return true;
    };
    const int last = StringGrid1->RowCount() - 1;
    for (int r = 1; r <= last; ++r) {
        const QString code = StringGrid1->Cells(cID, r).trimmed();
        // The same test as in save: a row without code or name is neither checked nor stored. The
        // two tests have to stay alike, or rows would be saved unchecked.
        if (code.isEmpty() || StringGrid1->Cells(cName, r).trimmed().isEmpty()) continue;
        for (int c : {cNum, cFee}) {
            bool ok = true;
            const QString t = StringGrid1->Cells(c, r).trimmed();
            // A blank number is allowed and will be stored as 0. Text that does not parse is
            // caught here, before number() would quietly turn it into 0.
            if (!t.isEmpty()) t.toDouble(&ok);
            // The limit holds for both signs: 9999999999999 passes, 10000000000000 and
            // -10000000000000 are refused.
            if (!ok || std::abs(number(t)) > 9999999999999.0)
                return refuse(c, r, StringGrid1->Cells(c, 0).trimmed() + QStringLiteral("录入错误！"));
        }
        if (!FlowShown()) {
            // Comparing with later rows alone covers each pair once. If rows 2 and 5 hold the same
            // code, the message names both and the cursor goes to row 5. With the flow columns
            // shown this test does not run, so one item may stand in several rows, for example for
            // different clients.
            for (int later = r + 1; later <= last; ++later)
                if (StringGrid1->Cells(cID, later).trimmed() == code && !StringGrid1->Cells(cName, later).trimmed().isEmpty()) {
                    entry_->focusCell(cID, later);
                    ShowInfo(QStringLiteral("第%1行和%2行的").arg(r).arg(later) + goods() + QStringLiteral("重复，\r\n均为") +
                             StringGrid1->Cells(cName, r).trimmed());
                    return true;
                }
            // The remaining checks concern the flow columns, which are hidden in this case.
            continue;
        }
        // The person is carried into the flow rows, where UpdateFlowStatus passes over rows that
        // have none.
        if (StringGrid1->Cells(cDuty, r).trimmed().isEmpty())
            return refuse(cDuty, r, StringGrid1->Cells(cDuty, 0).trimmed() + QStringLiteral("不能为空！"));
        const QString client = StringGrid1->Cells(cClientID, r).trimmed();
        // A row may have no client; a code that is given must belong to the current unit.
        // SqlValue's result is compared as text, hence "0".
        if (!client.isEmpty() &&
            SqlValue(QStringLiteral("select count(*) from aClient where Client_ID=? and ComUnit_ID=?"),
                            {client, DBVarObj->CurComUnitID}) == QLatin1String("0"))
            return refuse(cClientName, r, QStringLiteral("客户输入错误！"));
        // Measures the cell untrimmed, although save trims it, so surrounding spaces count towards
        // the limit. A length of 70 passes and 71 is refused.
        if (GbkLength(StringGrid1->Cells(cDest, r)) > 70)
            return refuse(cDest, r, StringGrid1->Cells(cDest, 0).trimmed() + QStringLiteral("超长，最长70位！"));
        if (GbkLength(StringGrid1->Cells(cDuty, r)) > 20)
            return refuse(cDuty, r, StringGrid1->Cells(cDuty, 0).trimmed() + QStringLiteral("超长，最长20位！"));
    }
    return false;
}

// Returns true once the group is stored. A database error or a name already in use is reported
// here and gives false, which leaves the dialog open with its input.
bool TMateGroup_F::save() {
    const QString name = eMateGroup_Name->text().trimmed();
    const QString unit = DBVarObj->CurComUnitID;
    bool taken = false;
    try {
        ::RunSave([&](SqlTransaction& tx) {
            // A new group may not take the name of one the unit has.
            if (ActionCode == 'A' &&
                tx.Value(QStringLiteral("select count(*) from aMateGroup where MateGroup_Name=? and ComUnit_ID=?"), {name, unit})
                        .toInt() > 0) {
                // Leaves the lambda before the delete, so the existing group keeps its rows. The
                // warning waits until RunSave has returned, and so is not shown in the middle of
                // the transaction.
                taken = true;
                return;
            }
            // An edited group is replaced whole: rows removed from the grid vanish because they
            // are not inserted again. A new group has passed the name check, so there is nothing
            // for this to remove.
            tx.Exec(QStringLiteral("delete from aMateGroup where MateGroup_Name=? and ComUnit_ID=?"), {name, unit});
            for (int r = 1; r < StringGrid1->RowCount(); ++r) {
                const auto cell = [&](int c) { return StringGrid1->Cells(c, r).trimmed(); };
                if (cell(cID).isEmpty() || cell(cName).isEmpty()) continue;
                // Keys are taken in grid order, and both LoadRecord and FlowLinesOfGroup sort by
                // List_No, so the rows return in the order shown here as long as the keys rise.
                const qint64 key = DBVarObj->TakeRowKey(tx, QStringLiteral(""), QStringLiteral("MateGroup"), QStringLiteral("aMateGroup"),
                                                        QStringLiteral("List_No"));
                // Goods and client names are not written; they are read back through V_aMateGroup.
                // The fee and quantity go through number(), so a blank cell becomes 0.
                tx.Exec(QStringLiteral("insert into aMateGroup(List_No,MateGroup_Name,Material_ID,ComUnit_ID,Client_ID,Flow_Dest,"
                                       "Flow_Fee,Duty_Man,Mate_Num) values (?,?,?,?,?,?,?,?,?)"),
                        {key, name, cell(cID), unit, cell(cClientID), cell(cDest), number(cell(cFee)), cell(cDuty),
                         number(cell(cNum))});
            }
        });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    if (taken) {
        eMateGroup_Name->setFocus();
        ShowWarning(QStringLiteral("此组名称已存在！"));
        return false;
    }
    return true;
}

void TMateGroup_F::btnOKClick() {
    // F5 and the closing question call this directly, without a click on the button, so its state
    // has to be tested here.
    if (!btnOK->isEnabled() || !open()) return;
    // Off while checking and saving, so an F5 arriving while a message is open ends at the test
    // above and cannot start a second save.
    btnOK->setEnabled(false);
    const bool ok = !Validate() && save();
    // Switched on again before the result is looked at, so that after a refusal the user can
    // correct the input and save again.
    btnOK->setEnabled(true);
    if (!ok) return;
    // Set before accept, so that a close event arriving with it asks nothing.
    saved_ = true;
    accept();
}

void TMateGroup_F::closeEvent(QCloseEvent* event) {
    // Closes without a question after a save, when saving is switched off as after a cancel, or
    // while the group has no name. Rows entered without a name therefore do not bring up the
    // question.
    if (saved_ || !btnOK->isEnabled() || eMateGroup_Name->text().trimmed().isEmpty()) return QDialog::closeEvent(event);
    // The helper receives the save as a callback and decides whether the window may go; on false
    // the event is ignored and the dialog stays open.
    if (!ClosesWithoutSaving([this] { btnOKClick(); })) return event->ignore();
    QDialog::closeEvent(event);
}

namespace {
// The goods group picker's 新增 and 修改 open the editor by name: the role's kind is the mode
// and its condition the group's name.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TMateGroup_F"), [](const WindowRole& role) -> QWidget* {
        // Any kind other than 'E' opens a new group, and the constructor then leaves the condition
        // unread.
        return new TMateGroup_F(role.kind == 'E' ? 'E' : 'A', role.condition);
    });
    return true;
}();
}  // namespace
