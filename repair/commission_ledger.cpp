// The repairmen's commission ledger: the commission lines of the settlement view summed per
// repairman, with the lines of a row opened through the commission line query.
#include "repair/commission_ledger.h"

#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/excel_export.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "repair/repair_fields.h"
#include "repair/repair_pickers.h"
#include "shell/shell_services.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {
// Serves as both the text first shown and the mark man() compares with; a chooser text written
// elsewhere by hand would be taken for a repairman's name.
const QString kChoose = QStringLiteral("请选择...");
// PrizeMemoClick recognises the total row by the words 合  计 with two spaces between them, so a
// change here has to be made there too.
const QString kTotal = QStringLiteral("    合  计");
QString day(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
}  // namespace

// Builds the form and connects it, but calculates nothing: the ledger is filled by 统计, by F5 or by
// choosing a repairman.
TFixPrize_F::TFixPrize_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FixPrize_F"));
    // Its own caption: the last function's caption may still stand when it opens.
    setWindowTitle(QStringLiteral("维修提成台帐"));
    auto* v = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    eFix_Man = repair_fields::ButtonEdit("eFix_Man", 10);
    eFix_Man->setText(kChoose);
    // Room for a whole name (ten characters) beside the picker's button.
    eFix_Man->setMinimumWidth(eFix_Man->fontMetrics().horizontalAdvance(QString(10, QChar(0x4E2D))) + eFix_Man->Button->sizeHint().width() + 12);
    const QDate today = repair_fields::BusinessDate();
    eStartDate = repair_fields::DateEdit("eStartDate");
    const QDate monthBack = today.addDays(-30);
    // The period starts on the first of the month that lies 30 days back. On 15 June that day is
    // 16 May, so it starts on 1 May; on 31 July it is 1 July, so the period covers July alone.
    eStartDate->setDate(QDate(monthBack.year(), monthBack.month(), 1));
    eEndDate = repair_fields::DateEdit("eEndDate");
    eEndDate->setDate(today);
    btnOK = new QPushButton(QStringLiteral("统计&S"));
    btnPrizeMemo = new QPushButton(QStringLiteral("关联提成明细"));
    btnSave = new QPushButton(QStringLiteral("存成EXCEL &E"));
    btnExit = new QPushButton(QStringLiteral("返回&X"));
    // Both stay disabled until CalcLedger has found at least one repairman.
    btnPrizeMemo->setEnabled(false);
    btnSave->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{new QLabel(QStringLiteral("维修人")), eFix_Man, new QLabel(QStringLiteral("统计日期")),
                                                      eStartDate, new QLabel(QStringLiteral("至")), eEndDate, btnOK, btnPrizeMemo, btnSave,
                                                      btnExit})
        bar->addWidget(w);
    bar->addStretch(1);
    v->addLayout(bar);
    StringGrid1 = new TStringGrid(4, 6);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    v->addWidget(StringGrid1, 1);
    InitGrid();
    auto* menu = new QMenu(StringGrid1);
    QAction* memo = menu->addAction(QStringLiteral("关联提成明细"), this, &TFixPrize_F::PrizeMemoClick);
    memo->setObjectName(QStringLiteral("NPrizeMemo"));
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(StringGrid1, &QWidget::customContextMenuRequested, this, [this, menu, memo](const QPoint& at) {
        // The state of btnPrizeMemo decides for the menu item and the double click too, so
        // CalcLedger has only the button to switch. It is copied each time the menu opens.
        memo->setEnabled(btnPrizeMemo->isEnabled());
        menu->popup(StringGrid1->viewport()->mapToGlobal(at));
    });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] {
        if (btnPrizeMemo->isEnabled()) PrizeMemoClick();
    });
    connect(btnOK, &QPushButton::clicked, this, &TFixPrize_F::btnOKClick);
    connect(btnPrizeMemo, &QPushButton::clicked, this, &TFixPrize_F::PrizeMemoClick);
    connect(btnSave, &QPushButton::clicked, this, &TFixPrize_F::SaveClick);
    connect(btnExit, &QPushButton::clicked, this, &QWidget::close);
    // The picker leaves its choice in the shared CodeResult. An empty Fix_Man keeps the present
    // name and ledger; a chosen one is shown and calculated at once, without pressing 统计.
    connect(eFix_Man, &TComboSMEdit::ButtonClick, this, [this] {
        PickFixMan(man());
        const QString chosen = CodeResult.Field(QStringLiteral("Fix_Man"));
        if (chosen.isEmpty()) return;
        eFix_Man->setText(chosen);
        CalcLedger();
    });
    connect(eFix_Man, &QLineEdit::returnPressed, this, [this] {
        // A disabled widget cannot take the focus, so the grid, disabled since InitGrid, is
        // enabled first.
        StringGrid1->setEnabled(true);
        StringGrid1->setFocus();
    });
    auto* f5 = new QAction(this);
    f5->setShortcut(Qt::Key_F5);
    // Makes F5 work from whichever field of the form has the focus, but not from other windows.
    f5->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(f5);
    connect(f5, &QAction::triggered, this, [this] {
        // The button is disabled while a calculation runs, which keeps F5 from starting a second
        // one inside it.
        if (btnOK->isEnabled()) btnOKClick();
    });
    PrepareForm(this);
}

namespace {
// The ledger's cells: numbers right-aligned, the commission in red, the total row (the last)
// wholly in blue.
class LedgerLook : public QStyledItemDelegate {
public:
    explicit LedgerLook(TStringGrid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The model does not count the grid's row-number column, so one is added to get the
        // numbering SetCells uses: model column 2 becomes 3, the commission.
        const int c = index.column() + 1;
        option->displayAlignment = c >= 2 ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        // The last row is taken as the total, whatever it holds, so CalcLedger must size the grid
        // to end exactly there. The test for it comes before the one for the commission, which
        // makes the total's commission blue, not red.
        const bool total = index.row() == grid_->rowCount() - 1;
        option->palette.setColor(QPalette::Text, total ? QColor(Qt::blue) : c == 3 ? QColor(Qt::red) : QColor(Qt::black));
    }

private:
    TStringGrid* grid_;
};
}  // namespace

// Sets up the empty ledger: row 0 holds the heads, column 0 the row numbers, and columns 1 to 3
// the name, amount and commission that CalcLedger fills.
void TFixPrize_F::InitGrid() {
    StringGrid1->SetColCount(4);
    StringGrid1->SetRowCount(6);
    const QStringList heads{QString(), QStringLiteral("维修人"), QStringLiteral("维修费/配件金额"), QStringLiteral("提成金额")};
    for (int c = 1; c < 4; ++c) StringGrid1->SetCells(c, 0, heads[c]);
    const int widths[] = {205, 171, 165};
    for (int c = 1; c < 4; ++c) StringGrid1->SetColWidths(c, widths[c - 1]);
    NumberRows(StringGrid1);
    StringGrid1->setItemDelegate(new LedgerLook(StringGrid1));
    StringGrid1->setEnabled(false);
}

// An empty result stands for all repairmen: it comes from an empty box as well as from the
// untouched chooser text. CalcLedger and SaveClick both rely on this.
QString TFixPrize_F::man() const {
    const QString t = eFix_Man->text().trimmed();
    return t == kChoose ? QString() : t;
}

// Returns true when the dates are wrong, after telling the user and moving to the end date. Equal
// dates pass and give a period of one day.
bool TFixPrize_F::CheckDates() {
    if (eEndDate->date() >= eStartDate->date()) return false;
    eEndDate->setFocus();
    ShowInfo(QStringLiteral("起始日期不能大于截至日期！"));
    return true;
}

void TFixPrize_F::btnOKClick() {
    btnOK->setEnabled(false);
    if (!CheckDates()) CalcLedger();
    // Reached on failure as well, since CalcLedger catches the SqlError of its query itself.
    btnOK->setEnabled(true);
}

void TFixPrize_F::CalcLedger() {
    // The settlement rows themselves, summed as the line view prices them: the view's joins to
    // goods, classes, warehouses and payment modes add nothing to the sums.
    QString sql = QStringLiteral("select Fix_Man,sum(Settle_Num*UnitPrice) as Settle_Amt,sum(cast(Settle_Num*UnitPrice*Fix_Per/100 as "
                                 "numeric(15,2))) as Fix_Prize from bSettle where Fix_Per<>0 and Fix_Man<>'' and Settle_Date between ? "
                                 "and ? and ComUnit_ID=?");
    // The values stand in the order of the question marks, and both end dates belong to the
    // period. The repairman's condition comes last in the text, so his value is appended last; the
    // group by can only follow after it.
    QVariantList values{day(eStartDate->date()), day(eEndDate->date()), DBVarObj->CurComUnitID};
    if (!man().isEmpty()) {
        sql += QStringLiteral(" and Fix_Man=?");
        values << man();
    }
    QList<QVariantList> rows;
    try {
        rows = SqlRows(MainDatabase(), sql + QStringLiteral(" group by Fix_Man"), values);
    } catch (const SqlError& e) {
        // Leaves before the grid is cleared, so after a failed query the former ledger and the
        // button states remain.
        return ReportSqlError(e.sql, e.message);
    }
    ClearGridCells(StringGrid1);
    // One row for the heads and one for the total are added: three repairmen give five rows, with
    // the men in rows 1 to 3 and the total in row 4. With no repairmen the total stands directly
    // under the heads.
    StringGrid1->SetRowCount(int(rows.size()) + 2);
    double amount = 0, prize = 0;
    for (int i = 0; i < rows.size(); ++i) {
        StringGrid1->SetCells(1, i + 1, rows[i].value(0).toString().trimmed());
        // Up to 15 significant digits without trailing zeros, so 1234.50 is shown as 1234.5; only
        // the total row goes through FormatAmtSep.
        StringGrid1->SetCells(2, i + 1, QString::number(rows[i].value(1).toDouble(), 'g', 15));
        StringGrid1->SetCells(3, i + 1, QString::number(rows[i].value(2).toDouble(), 'g', 15));
        amount += rows[i].value(1).toDouble();
        prize += rows[i].value(2).toDouble();
    }
    NumberRows(StringGrid1);
    const int total = int(rows.size()) + 1;
    // NumberRows has just numbered the rows, so the total's number is blanked after it, not
    // before.
    StringGrid1->SetCells(0, total, QString());
    StringGrid1->SetCells(1, total, kTotal);
    StringGrid1->SetCells(2, total, FormatAmtSep(amount));
    StringGrid1->SetCells(3, total, FormatAmtSep(prize));
    // The picker and 统计 work on a visible form; one not yet shown is left without a focus change.
    if (isVisible()) {
        StringGrid1->setEnabled(true);
        StringGrid1->setFocus();
    }
    btnSave->setEnabled(!rows.isEmpty());
    btnPrizeMemo->setEnabled(!rows.isEmpty());
}

// Opens the lines behind the selected row. Row 0, the heads, is lifted to row 1, and the total row
// gives an empty name, which asks for the lines of all repairmen.
void TFixPrize_F::PrizeMemoClick() {
    QString name = StringGrid1->Cells(1, qMax(1, StringGrid1->Row())).trimmed();
    if (name.contains(QStringLiteral("合  计")) || StringGrid1->Cells(1, qMax(1, StringGrid1->Row())).contains(QStringLiteral("合  计"))) name.clear();
    // The condition starts with and, so it can only be appended to an existing where clause. Its
    // dates are written by day(), in the same form the ledger's own query binds.
    OpenFixPrizeOfMan(name, QStringLiteral(" and Settle_Date between '") + day(eStartDate->date()) + QStringLiteral("' and '") +
                                day(eEndDate->date()) + QStringLiteral("' "));
    SetFunctionCaption(windowTitle());
}

void TFixPrize_F::SaveClick() {
    // The name goes into both the report name and its heading line, so an export for everyone
    // needs a word in place of the empty name.
    const QString name = man().isEmpty() ? QStringLiteral("所有人员") : man();
    ExportStringGridReport(StringGrid1, QStringLiteral("维修人收入提成-") + name, QStringLiteral("维修人收入提成台帐"),
                           QStringLiteral("维修人：") + name + QStringLiteral(" 统计日期：") + day(eStartDate->date()) +
                                      QStringLiteral("至") + day(eEndDate->date()),
                           QString(), QString());
}

namespace {
const bool registered = [] {
    // The role is ignored: this window opens in one form only and keeps the caption its
    // constructor sets.
    RegisterWindow(QStringLiteral("TFixPrize_F"), [](const WindowRole&) -> QWidget* { return new TFixPrize_F; });
    return true;
}();
}  // namespace
