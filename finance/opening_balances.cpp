// 期初建帐: the receivables and payables that stood before the program was taken into use, one
// opening row per party, loaded with one statement and saved in one transaction.
#include "finance/opening_balances.h"

#include "common/button_edit.h"
#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "finance/finance_windows.h"
#include "finance/money_rows.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Takes in opening amounts per client or supplier and stores them as type 0 rows in the tables
// that MoneySide names. StartEntry checks the right, turns editing on and has load fill the grid
// with a line per party; Save validates the grid, collects its lines and gives them to
// SaveOpeningRows in one transaction. Between loading and saving the grid is the only store of the
// data, including the row key that decides between update and insert. setEditing switches a tab
// between idle and entry, and Editing reads that state back from the save button. The window holds
// one tab per side and asks about unsaved entries before it closes.
const OpeningSide kOpeningReceivables{&kReceiptSide, "ClientType_ID", "客户", "应收", "实收", "BF", "OpenQrySupplierGetOther",
                                      " and EarnType_ID=0 "};
// Both sides' query filters ask for type 0, the type SaveOpeningRows writes and load looks for.
// The tabs tell the sides apart by the address of these constants, so they must be passed by
// reference and not copied.
const OpeningSide kOpeningPayables{&kPaymentSide, "SupplyType_ID", "供应商", "应付", "实付", "BE", "OpenQrySupplierPayOther",
                                   " and PayType_ID=0 "};

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
// Works on a copy because remove() changes the string in place. Without it the separators would
// reach the conversion: "1,234.50" is passed on as "1234.50".
double amount(const QString& text) { return StrToFloatSafe(QString(text).remove(',')); }
}  // namespace

// A key above 0 updates the row that was loaded, and any other key inserts a new one. Rows with
// zero amounts are written like the rest. All statements run on the caller's transaction.
void SaveOpeningRows(SqlTransaction& tx, const OpeningSide& side, const QString& unit, const QList<OpeningRow>& rows,
                     const QString& handleMan) {
    const MoneySide& s = *side.money;
    for (const OpeningRow& r : rows) {
        if (r.key > 0) {
            // The placeholders %1 to %6 take table and column names, the ? marks take the values
            // in the order listed. The unit is tested along with the key, so a row of another unit
            // is not touched. Date and type are not among the columns set, so an existing row
            // keeps both.
            tx.Exec(QStringLiteral("update %1 set %2=?,%3=?,%4=?,%5=?,HandleMan=? where ComUnit_ID=? and %6=?")
                        .arg(s.Col(s.rows), s.Col(s.rowDue), s.Col(s.rowReal), s.Col(s.rowRemark), s.Col(s.rowParty), s.Col(s.rowKey)),
                    {amount(r.due), amount(r.real), r.remark, r.party, handleMan, unit, r.key});
            continue;
        }
        MoneyRow row;
        row.party = r.party;
        // A new row is dated with the login date, not with the day of the computer.
        row.date = MVars->LogDateText;
        row.due = amount(r.due);
        row.real = amount(r.real);
        row.remark = r.remark;
        // load finds opening rows by this type alone; under another value the row would not come
        // back into the grid, and the next save would insert a second one.
        row.type = 0;
        row.handleMan = handleMan;
        InsertMoneyRow(tx, s, unit, row);
    }
}

// Keeps `side` by reference, so it must outlive the tab. Builds the controls, connects them and
// ends in the idle state.
TOpeningTab::TOpeningTab(const OpeningSide& side, QWidget* parent) : QWidget(parent), side_(side) {
    const QString party = u(side.party);
    auto* column = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    column->addLayout(bar);
    const auto button = [&](const QString& caption, const char* name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        bar->addWidget(b);
        return b;
    };
    btnAddBat = button(QStringLiteral("所有") + party + QStringLiteral("&B"), "btnAddBat");
    btnAddBig = button(QStringLiteral("按类别&D"), "btnAddBig");
    btnOK = button(QStringLiteral("保存&S"), "btnOK");
    btnCancel = button(QStringLiteral("取消&C"), "btnCancel");
    btnQry = button(QStringLiteral("查询/修改&Q"), "btnQry");
    btnLoc = button(QStringLiteral("定位行&G"), "btnLoc");
    bar->addWidget(new QLabel(QStringLiteral("经手人"), this));
    eChk_Man = new TComboSMEdit(this);
    eChk_Man->setObjectName(QStringLiteral("eChk_Man"));
    eChk_Man->setMaxLength(20);
    eChk_Man->setFixedWidth(110);
    bar->addWidget(eChk_Man);
    pOprHint = new QLabel(this);
    pOprHint->setMinimumWidth(96);
    bar->addWidget(pOprHint);
    bar->addStretch();

    auto* info = new QHBoxLayout;
    column->addLayout(info);
    lBigType = new QLabel(QStringLiteral("类别："), this);
    lBigType->hide();
    lSelID = new QLabel(this);
    info->addWidget(lBigType);
    info->addStretch();
    info->addWidget(lSelID);

    StringGrid1 = new TStringGrid(kCols, 16, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // The table's own cell editing is switched off; typing reaches the cells through eventFilter
    // and Entry, where each key can be tested.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QString due = u(side.due), real = u(side.real);
    const QStringList titles{party + QStringLiteral("编号"), party + QStringLiteral("名称"), due + QStringLiteral("款"), real + QStringLiteral("款"),
                             QStringLiteral("欠  款"), QStringLiteral("备　注"), QStringLiteral("序号")};
    // Column 0 has no title because load puts the line number there, hence the shift by one. A
    // column added to the grid needs a title in this list too, or the index runs past its end.
    for (int c = 1; c < kCols; ++c) StringGrid1->SetCells(c, 0, titles[c - 1]);
    const bool clients = &side == &kOpeningReceivables;
    const QColor blue(Qt::blue), green(0, 128, 0);
    constexpr Qt::Alignment l = Qt::AlignLeft | Qt::AlignVCenter, r = Qt::AlignRight | Qt::AlignVCenter;
    SetColumnLookList(StringGrid1, {{l, {}}, {l, clients ? blue : green}, {r, clients ? green : blue}, {r, clients ? blue : green},
                                    {r, Qt::red}, {l, {}}, {l, {}}});
    FitGridColumns(StringGrid1);
    StringGrid1->SetColWidths(cName, 220);
    StringGrid1->SetColWidths(cRemark, 240);
    // The key stays out of the user's sight, but load writes it and Save reads it back from this
    // column.
    StringGrid1->SetColWidths(cKey, -1);
    // Row 0 holds the titles. Code and name come from load and the owing amount from CalcTotals,
    // so only due, paid and remark may be edited.
    Entry = new TEntryGrid(StringGrid1, [](int c, int row) { return row >= 1 && (c == cDue || c == cReal || c == cRemark); });
    StringGrid1->installEventFilter(this);
    // cellChanged also fires when the program writes a cell. CalcTotals, load and setEditing
    // therefore block the grid's signals while they write; otherwise CalcTotals would call itself
    // through the owing column.
    connect(StringGrid1, &QTableWidget::cellChanged, this, [this] { CalcTotals(); });
    column->addWidget(StringGrid1, 1);

    auto* foot = new QHBoxLayout;
    column->addLayout(foot);
    const auto total = [&](const QString& caption, const char* name) {
        foot->addWidget(new QLabel(caption, this));
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        foot->addWidget(e, 1);
        return e;
    };
    eSShould_Amt = total(due + QStringLiteral("合计"), "eSShould_Amt");
    eSReal_Amt = total(real + QStringLiteral("合计"), "eSReal_Amt");
    eSOwe_Amt = total(QStringLiteral("欠款合计"), "eSOwe_Amt");

    connect(btnAddBat, &QPushButton::clicked, this, [this] { StartEntry(); });
    connect(btnAddBig, &QPushButton::clicked, this, [this] {
        if (!DBVarObj->CheckPower(u(side_.right))) return;
        // Emptied first, so that a code left by an earlier pick is not taken for a choice when
        // this picker is closed without one.
        CodeResult.ClearRow();
        if (&side_ == &kOpeningReceivables) PickClientType(QString(), QString());
        else PickSupplyType(QString(), QString());
        if (!CodeResult.Code().isEmpty()) StartEntry(CodeResult.Code(), CodeResult.Name());
    });
    connect(btnOK, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnCancel, &QPushButton::clicked, this, &TOpeningTab::Cancel);
    connect(btnQry, &QPushButton::clicked, this, [this] { OpenRoleQuery(u(side_.queryOpener), u(side_.queryFilter), window()); });
    connect(btnLoc, &QPushButton::clicked, this, &TOpeningTab::locate);
    connect(eChk_Man, &TComboSMEdit::ButtonClick, this, [this] {
        SaveInputHistory(eChk_Man);
        PickInputHistory(eChk_Man);
    });
    setEditing(false);
    StringGrid1->setEnabled(false);
    eChk_Man->setEnabled(false);
}

// The state is not kept in a field of its own. isHidden() is used because isVisible() would also
// be false for a tab lying behind the other one, and closeEvent has to ask both. While Save runs
// the button is disabled, so this returns false then.
bool TOpeningTab::Editing() const { return btnOK->isEnabled() && !btnOK->isHidden(); }

// Turning editing on only enables the controls and leaves the filling to load. Turning it off also
// empties the grid and the totals, so whatever has to be kept must be saved before.
void TOpeningTab::setEditing(bool on) {
    btnAddBat->setEnabled(!on);
    btnAddBig->setEnabled(!on);
    btnOK->setEnabled(on);
    btnLoc->setEnabled(on);
    StringGrid1->setEnabled(on);
    eChk_Man->setEnabled(on);
    lSelID->setText(on ? QStringLiteral("双击光标所在行选择") + u(side_.party) : QString());
    if (!on) {
        const QSignalBlocker block(StringGrid1);
        // One empty line stays below the titles. It is cleared cell by cell because reducing the
        // row count does not empty the rows that remain.
        StringGrid1->SetRowCount(2);
        for (int c = 0; c < kCols; ++c) StringGrid1->SetCells(c, 1, QString());
        for (QLineEdit* e : {eSShould_Amt, eSReal_Amt, eSOwe_Amt}) e->clear();
        pOprHint->clear();
        lBigType->hide();
    }
}

// An empty typeID means all parties. Editing is turned on before the data is there, and load turns
// it off again wherever it returns false, so a failed load leaves the tab idle.
bool TOpeningTab::StartEntry(const QString& typeID, const QString& typeName) {
    if (!DBVarObj->CheckPower(u(side_.right))) return false;
    const QString party = u(side_.party);
    pOprHint->setText(typeID.isEmpty() ? QStringLiteral("所有") + party : QStringLiteral("按") + party + QStringLiteral("类别"));
    eChk_Man->setText(ReadLineFile(QStringLiteral("Chk_Man.emd")));
    setEditing(true);
    if (!typeID.isEmpty()) {
        lBigType->setText(party + QStringLiteral("类别：") + typeName);
        lBigType->show();
    }
    if (!load(typeID)) return false;
    Entry->focusCell(cDue, 1);
    return true;
}

// Each party of the unit with the first of his opening rows, if he has one.
bool TOpeningTab::load(const QString& typeID) {
    const MoneySide& s = *side_.money;
    const QString unit = DBVarObj->CurComUnitID;
    // The first unit belongs to the inner select, the second to the outer condition; a type code
    // follows as the third value because its condition is appended last.
    QVariantList values{unit, unit};
    // The inner select finds the lowest key among a party's type 0 rows, and the second join
    // fetches that one row. With opening rows 12 and 15 the party appears once, with row 12, and a
    // save changes row 12 and leaves 15 alone. The left joins keep parties without an opening row;
    // their r columns are null.
    QString sql = QStringLiteral("select a.%1,a.%2,r.%3,r.%4,r.%5,r.%6 from %7 a "
                                 "left join (select %8 as Party,min(%3) as FirstKey from %9 where ComUnit_ID=? and %10=0 group by %8) f "
                                 "on f.Party=a.%1 left join %9 r on r.ComUnit_ID=a.ComUnit_ID and r.%3=f.FirstKey where a.ComUnit_ID=? ")
                      .arg(s.Col(s.partyKey), s.Col(s.partyName), s.Col(s.rowKey), s.Col(s.rowDue), s.Col(s.rowReal), s.Col(s.rowRemark),
                           s.Col(s.partyTable), s.Col(s.rowParty), s.Col(s.rows), s.Col(s.rowType));
    if (!typeID.isEmpty()) {
        sql += QStringLiteral(" and a.%1=? ").arg(u(side_.typeColumn));
        values << typeID;
    }
    sql += QStringLiteral(" order by a.") + s.Col(s.partyKey);
    UserPrompts().StepProgress(10);
    QList<QVariantList> rows;
    try {
        rows = SqlRows(MainDatabase(), sql, values);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        UserPrompts().HideProgress();
        // StartEntry has already turned editing on, so the failed load has to undo it here.
        setEditing(false);
        return false;
    }
    UserPrompts().HideProgress();
    if (rows.isEmpty()) {
        setEditing(false);
        ShowInfo(QStringLiteral("请先录入") + (typeID.isEmpty() ? QString() : QStringLiteral("该类别的")) + u(side_.party) +
                 QStringLiteral("信息！"));
        return false;
    }
    {
        // Covers the whole fill and ends with this scope, so the totals are worked out once below
        // and not after each cell.
        const QSignalBlocker block(StringGrid1);
        StringGrid1->SetRowCount(rows.size() + 1);
        for (int r = 1; r <= rows.size(); ++r) {
            const QVariantList& v = rows[r - 1];
            StringGrid1->SetCells(0, r, QString::number(r));
            StringGrid1->SetCells(cID, r, v[0].toString().trimmed());
            StringGrid1->SetCells(cName, r, v[1].toString().trimmed());
            // An empty key marks a party without an opening row. Save reads it as 0, which makes
            // SaveOpeningRows insert.
            StringGrid1->SetCells(cKey, r, v[2].isNull() ? QString() : v[2].toString());
            // A null amount converts to 0, so a party without an opening row starts with zeros.
            StringGrid1->SetCells(cDue, r, FormatAmt(v[3].toDouble()));
            StringGrid1->SetCells(cReal, r, FormatAmt(v[4].toDouble()));
            StringGrid1->SetCells(cRemark, r, v[5].toString());
        }
    }
    lSelID->setText(QStringLiteral("共计：%1 行").arg(rows.size()));
    // Also fills the owing column, which the loop above leaves out.
    CalcTotals();
    return true;
}

// Works out the owing amount of each line and the three sums. When it returns early, the total
// fields keep their former values until a later change brings a readable amount.
void TOpeningTab::CalcTotals() {
    double due = 0, real = 0;
    const QSignalBlocker block(StringGrid1);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        // Save skips lines by the same test, so the totals cover the lines that would be written.
        if (StringGrid1->Cells(cID, r).trimmed().isEmpty() || StringGrid1->Cells(cName, r).trimmed().isEmpty()) continue;
        const QString d = StringGrid1->Cells(cDue, r);
        // A lone minus is the beginning of a negative amount being typed, so the calculation stops
        // without a warning.
        if (d.trimmed() == QLatin1String("-")) return;
        try {
            CheckNumLimit(d);
        } catch (const InputError&) {
            ShowWarning(u(side_.due) + QStringLiteral("金额录入错误！"));
            return;
        }
        // A due amount of "1,200.00" with 200 paid gives 1000 owing; an overpaid line becomes
        // negative.
        StringGrid1->SetCells(cOwe, r, FormatAmt(amount(d) - amount(StringGrid1->Cells(cReal, r))));
        due += amount(d);
        real += amount(StringGrid1->Cells(cReal, r));
    }
    const bool separated = &side_ == &kOpeningPayables;
    const auto show = [&](QLineEdit* e, double x) { e->setText(separated ? FormatAmtSep(x) : FormatAmt(x)); };
    show(eSShould_Amt, due);
    show(eSReal_Amt, real);
    show(eSOwe_Amt, due - real);
}

// True when the save is stopped.
bool TOpeningTab::Validate() {
    const QString party = u(side_.party);
    // Moves to the cell before the warning appears and returns true, so a check can end with
    // "return stop(...)".
    const auto stop = [&](int col, int row, const QString& message) {
        Entry->focusCell(col, row);
        ShowWarning(message);
        return true;
    };
    if (StringGrid1->Cells(cID, 1).trimmed().isEmpty()) return stop(cID, 1, QStringLiteral("请双击光标所在处选择") + party + QStringLiteral("！"));
    // A missing handler is not an error: the operator's name takes its place. Save reads the field
    // after this method and so gets the filled-in name.
    if (eChk_Man->text().trimmed().isEmpty()) eChk_Man->setText(CurOperator.OperatorName);
    QHash<QString, int> first;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (StringGrid1->Cells(cName, r).trimmed().isEmpty()) continue;
        for (auto [col, word] : {std::pair(int(cDue), side_.due), std::pair(int(cReal), side_.real)}) {
            const QString text = StringGrid1->Cells(col, r).trimmed();
            if (text.isEmpty()) continue;
            bool ok = false;
            QString(text).remove(',').toDouble(&ok);
            try {
                CheckNumLimit(text);
            } catch (const InputError&) {
                ok = false;
            }
            if (!ok) return stop(col, r, u(word) + QStringLiteral("金额录入错误！"));
        }
        // Measured in GBK and not in QString characters, since a Chinese character takes two bytes
        // there: 101 of them make 202 and are refused.
        if (GbkLength(StringGrid1->Cells(cRemark, r)) > 200) return stop(cRemark, r, QStringLiteral("备注超长，最长200位！"));
        const QString id = StringGrid1->Cells(cID, r).trimmed();
        if (id.isEmpty()) continue;
        if (!first.contains(id)) {
            first.insert(id, r);
            continue;
        }
        const int i = first.value(id);
        // Repeated codes are allowed if the user agrees; any answer but yes stops the save at the
        // repeated line.
        if (AskWarning(QStringLiteral("第%1行和%2行的%3重复，\n均为%4，继续吗？").arg(i).arg(r).arg(party, StringGrid1->Cells(cName, i).trimmed())) !=
            IDYES) {
            Entry->focusCell(cID, r);
            return true;
        }
    }
    return false;
}

// Returns true only once the rows are written. After a refused check or an SQL error the grid
// keeps its contents and the button is enabled again, so the user can correct and retry.
bool TOpeningTab::Save() {
    if (!Editing()) return false;
    // Also makes Editing() false, so F5 or a second call during the checks and the write returns
    // at the top.
    btnOK->setEnabled(false);
    if (Validate()) {
        btnOK->setEnabled(true);
        return false;
    }
    QList<OpeningRow> rows;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        const QString id = StringGrid1->Cells(cID, r).trimmed();
        if (id.isEmpty() || StringGrid1->Cells(cName, r).trimmed().isEmpty()) continue;
        // The amounts stay text until SaveOpeningRows converts them. An empty key becomes 0
        // through toLongLong, which stands for a new row.
        rows << OpeningRow{id, StringGrid1->Cells(cKey, r).trimmed().toLongLong(), StringGrid1->Cells(cDue, r), StringGrid1->Cells(cReal, r),
                           StringGrid1->Cells(cRemark, r)};
    }
    const QString handleMan = eChk_Man->text().trimmed();
    UserPrompts().StepProgress(10);
    try {
        RunSave([&](SqlTransaction& tx) { SaveOpeningRows(tx, side_, DBVarObj->CurComUnitID, rows, handleMan); });
    } catch (const SqlError& e) {
        UserPrompts().HideProgress();
        ReportSaveError(e);
        btnOK->setEnabled(true);
        return false;
    }
    UserPrompts().HideProgress();
    SaveInputHistory(eChk_Man);
    eChk_Man->clear();
    // The grid must be emptied after a save: rows just inserted have no key in it, so saving the
    // same lines again would insert them a second time.
    setEditing(false);
    return true;
}

// The receivables tab asks through KeepChanges first and stays in entry if that returns true; the
// payables tab drops its entries at once.
void TOpeningTab::Cancel() {
    if (&side_ == &kOpeningReceivables && Editing() && KeepChanges('A')) return;
    SaveInputHistory(eChk_Man);
    eChk_Man->clear();
    setEditing(false);
}

void TOpeningTab::locate() {
    // Emptied so that leaving the picker without a choice does not jump to the party of an earlier
    // pick.
    CodeResult.ClearRow();
    if (&side_ == &kOpeningReceivables) PickClient(QString(), QString());
    else PickSupplier(QString(), QString());
    if (!CodeResult.Code().isEmpty()) LocateInGrid(CodeResult.Code(), StringGrid1, cID);
    UserPrompts().SetFunctionCaption(window()->windowTitle());
}

// Takes over the key presses of the grid: F5 saves, Enter moves on, and the rest goes to
// EditCellByKey. Returning true keeps the table from handling the key a second time.
bool TOpeningTab::eventFilter(QObject* watched, QEvent* event) {
    if (watched != StringGrid1 || event->type() != QEvent::KeyPress) return QWidget::eventFilter(watched, event);
    auto* e = static_cast<QKeyEvent*>(event);
    if (e->key() == Qt::Key_F5) {
        Save();
        return true;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        gridEnter();
        return true;
    }
    const int c = StringGrid1->Col();
    // The callback decides whether a key may change the cell. In the amount columns RejectNumKey
    // judges the character against the text typed so far; a key without text skips that test
    // because it has no first character. The remark takes any character, the other columns none.
    EditCellByKey(Entry, e, true, [&] {
        const QString typed = e->text();
        if ((c == cDue || c == cReal) && !typed.isEmpty() && RejectNumKey(typed.at(0), Entry->typedBase())) return false;
        return c == cDue || c == cReal || c == cRemark;
    });
    return true;
}

// Enter walks from due to paid to remark and on to the due amount of the next line, skipping the
// owing column; from the remaining columns it steps right.
void TOpeningTab::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == cDue) return Entry->focusCell(cReal, r);
    if (c == cReal) return Entry->focusCell(cRemark, r);
    // Held at the last line: with 5 rows including the titles, row 4 gives qMin(5, 4) and stays in
    // row 4.
    if (c == cRemark) return Entry->focusCell(cDue, qMin(r + 1, StringGrid1->RowCount() - 1));
    Entry->stepRight();
}

TIniAmt_F::TIniAmt_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("IniAmt_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("期初建帐") : MVars->FormCaption);
    auto* column = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    tsClient = new TOpeningTab(kOpeningReceivables, PageControl1);
    tsSupplier = new TOpeningTab(kOpeningPayables, PageControl1);
    tsClient->setObjectName(QStringLiteral("tsClient"));
    tsSupplier->setObjectName(QStringLiteral("tsSupplier"));
    PageControl1->addTab(tsClient, QStringLiteral(" 应收款 "));
    PageControl1->addTab(tsSupplier, QStringLiteral(" 应付款 "));
    column->addWidget(PageControl1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    btnExit = new QPushButton(QStringLiteral("返回&X"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    bottom->addWidget(btnExit);
    column->addLayout(bottom);
    // Entry by supplier type is offered only if the system setting for supplier types is on; the
    // clients' button does not depend on it.
    tsSupplier->btnAddBig->setVisible(SysPara.UseSupplyType.on());
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
}

// Asks for each tab in entry, receivables first. Yes also refuses the close: the tab comes to the
// front and is saved, and the window stays open, so entries that fail the checks are not lost and
// the user closes again afterwards.
void TIniAmt_F::closeEvent(QCloseEvent* event) {
    for (TOpeningTab* tab : {tsClient, tsSupplier}) {
        if (!tab->Editing()) continue;
        const int answer = AskYesNoCancel(QStringLiteral("数据尚未保存，要保存吗？"));
        if (answer == IDCANCEL || answer == IDYES) {
            event->ignore();
            if (answer == IDYES) {
                PageControl1->setCurrentWidget(tab);
                tab->Save();
            }
            return;
        }
        // Reached when the entries are given up. The loop goes on, so the other tab can still stop
        // the close.
        DBVarObj->DataChanged = false;
    }
    UserPrompts().ClearFunctionCaption();
    QWidget::closeEvent(event);
}

namespace {
// Runs during static initialisation so that the window can be opened by its name later. The
// factory creates the window without a parent and leaves it to its caller.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TIniAmt_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TIniAmt_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
