// 客户欠款表: the clients' sales and arrears per period or over a range, summed in one
// statement into this workstation's statistics rows.
#include "finance/arrears_table.h"

#include "common/button_edit.h"
#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "finance/money_row_queries.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
const QString kSettingsFile = QStringLiteral("dSupplyStat.emd");

// Clamps the day to the month's length, so day 31 in April gives the 30th.
QDate dayOf(const QDate& month, int day) { return QDate(month.year(), month.month(), qMin(day, month.daysInMonth())); }
QDate firstOf(const QDate& d) { return QDate(d.year(), d.month(), 1); }
QDateTime startOf(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
// The exclusive upper bound of a range: midnight after the last day, compared with "<", so
// documents timed at any hour of that day still count.
QDateTime after(const QDate& d) { return QDateTime(d.addDays(1), QTime(0, 0)); }

// The clients and their names and types for both pages.
QString shown(const QString& amounts, const QString& owing) {
    // The condition on Client_Name also drops rows whose client isn't found in aClient, since the
    // left join leaves their name null. The owing text is added behind an existing where, so it
    // has to begin with "and" or be empty.
    return QStringLiteral(" select c.ClientType_Name,b.Client_Property,a.Item_ID as Client_ID2,b.Client_Name,b.C_Seller,") + amounts +
           QStringLiteral(" from rStatTmp a left join aClient b on a.ComUnit_ID=b.ComUnit_ID and a.Item_ID=b.Client_ID "
                          "left join cClientType c on b.ClientType_ID=c.ClientType_ID where Client_Name<>'' ") +
           owing;
}
// Amt_1 to Amt_4 are the sales and Amt_5 to Amt_8 the arrears, each in the order of
// ArrearsPeriods(): the period before last, the last, the current one and the year.
// RefillArrearsDetail() fills them in that order, so the two must change together.
const char* const kDetailAmounts =
    "a.Amt_1 as GetAmtF,a.Amt_2 as GetAmtP,a.Amt_3 as GetAmt,a.Amt_4 as GetAmtY,a.Amt_5 as OwnAmtF,a.Amt_6 as OwnAmtP,a.Amt_7 as OwnAmt,"
    "a.Amt_8 as OwnAmtY";
// The summary uses the same columns for other figures, so each page refills rStatTmp before
// reading it.
const char* const kSummaryAmounts = "a.Amt_1 as GetAmt,a.Amt_2 as RealAmt,a.Amt_3 as OwnAmt";
}  // namespace

// Returns four periods, oldest first and the year to date last; the detail page's columns and
// captions rely on that count and order.
QList<ArrearsPeriod> ArrearsPeriods(const QDate& e, bool jumpMonth, int d1, int d2) {
    const QDate y{e.year(), 1, 1};
    if (jumpMonth) {
        // For a cut-off of 2024-05-20 with days 26 and 25 the periods are 02-26 to 03-25, 03-26 to
        // 04-25 and 04-26 to 05-20. The current one ends at the cut-off itself, not at day d2.
        const auto span = [&](int back) {
            return ArrearsPeriod{dayOf(e.addMonths(-back), d1), back == 1 ? e : dayOf(e.addMonths(-back + 1), d2)};
        };
        return {span(3), span(2), span(1), {y, e}};
    }
    // By calendar months the same cut-off gives the whole of March, the whole of April and 05-01
    // to 05-20.
    const QDate m = firstOf(e);
    return {{m.addMonths(-2), m.addMonths(-1).addDays(-1)}, {m.addMonths(-1), m.addDays(-1)}, {m, e}, {y, e}};
}

// One pass over the documents' first rows instead of an update per period.
void RefillArrearsDetail(SqlTransaction& tx, const QString& unit, const QString& client, const QList<ArrearsPeriod>& periods) {
    // Builds one conditional sum for each amount and period. The target has eight amount columns,
    // so exactly four periods must be passed.
    QStringList sums;
    QVariantList values;
    // Amount outside, period inside: this nesting puts the four sales sums before the four arrears
    // sums, as the column list expects.
    for (const QString& amount : {QStringLiteral("OShould_Amt"), QStringLiteral("OShould_Amt-OReal_Amt")})
        for (const ArrearsPeriod& p : periods) {
            // Without an else, a client with no document in the period gets null rather than 0,
            // and a later "greater than 0" test on it fails.
            sums << QStringLiteral("sum(case when PerOut_Date>=? and PerOut_Date<? then %1 end)").arg(amount);
            values << startOf(p.from) << after(p.to);
        }
    // The values follow the question marks in the text: the date pairs of the sums, then the unit,
    // then the client if one is given.
    values << unit;
    if (!client.isEmpty()) values << client;
    // Clears the previous run's rows in the same transaction as the insert.
    tx.Exec(QStringLiteral("delete from rStatTmp"));
    tx.Exec(QStringLiteral("insert into rStatTmp(ComUnit_ID,Item_ID,Amt_1,Amt_2,Amt_3,Amt_4,Amt_5,Amt_6,Amt_7,Amt_8) "
                           "select ComUnit_ID,Client_ID2,%1 from aOutMemo where RowNo=1 and ComUnit_ID=? %2 group by ComUnit_ID,Client_ID2")
                .arg(sums.join(','), client.isEmpty() ? QString() : QStringLiteral(" and Client_ID2=? ")),
            values);
}

// With the other income one statement over every client instead of two look-ups and an update
// per client.
void RefillArrearsSummary(SqlTransaction& tx, const QString& unit, const QString& client, const QDate& from, const QDate& to,
                          bool otherIncome) {
    tx.Exec(QStringLiteral("delete from rStatTmp"));
    if (!otherIncome) {
        // The same range is bound three times, once for each sum; the dates stand in the sums and
        // not in the where, so a client with documents outside the range still gets a row, with
        // null amounts.
        QVariantList values{startOf(from), after(to), startOf(from), after(to), startOf(from), after(to), unit};
        if (!client.isEmpty()) values << client;
        tx.Exec(QStringLiteral("insert into rStatTmp(ComUnit_ID,Item_ID,Amt_1,Amt_2,Amt_3) select ComUnit_ID,Client_ID2,"
                               "sum(case when PerOut_Date>=? and PerOut_Date<? then OShould_Amt end),"
                               "sum(case when PerOut_Date>=? and PerOut_Date<? then OReal_Amt end),"
                               "sum(case when PerOut_Date>=? and PerOut_Date<? then OShould_Amt-OReal_Amt end) "
                               "from aOutMemo where RowNo=1 and ComUnit_ID=? %1 group by ComUnit_ID,Client_ID2")
                    .arg(client.isEmpty() ? QString() : QStringLiteral(" and Client_ID2=? ")),
                values);
        return;
    }
    // The clients and the sources summed in one pass, as the statements do.
    QVariantList values{unit};
    if (!client.isEmpty()) values << client;
    // The client's question mark stands in the first branch of the union, so its value comes
    // before the dates and the other two units.
    values << startOf(from) << after(to) << unit << unit;
    // Only the first branch carries a unit, so the having clause drops parties that aren't among
    // the chosen clients; that is how a single client limits the other branches too. Its zeros
    // give a client without sales 0 instead of null. Sales of 500 with 300 paid and other income
    // of 100 unpaid give 600, 300 and 300. The aShouldGet branch has no date condition, so its
    // amounts count whatever the range.
    tx.Exec(QStringLiteral("insert into rStatTmp(ComUnit_ID,Item_ID,Amt_1,Amt_2,Amt_3) "
                           "select max(u.Unit),u.Party,sum(u.Due),sum(u.Paid),sum(u.Due)-sum(u.Paid) from ("
                           " select c.ComUnit_ID,c.Client_ID,0,0 from aClient c where c.ComUnit_ID=? %1"
                           " union all select null,Client_ID2,OShould_Amt,OReal_Amt from aOutMemo "
                           "  where RowNo=1 and PerOut_Date>=? and PerOut_Date<? and ComUnit_ID=? "
                           " union all select null,Get_ComName,sGet_Amt,sReal_Amt from aShouldGet where OutListNo='-1' and ComUnit_ID=? "
                           ") u (Unit,Party,Due,Paid) group by u.Party having max(u.Unit) is not null")
                .arg(client.isEmpty() ? QString() : QStringLiteral(" and c.Client_ID=? ")),
            values);
}

// Builds both pages, opens their grids without rows to get the columns, then reads the saved
// settings over the defaults and connects the signals last. The caller has to ask Loaded() before
// showing the window.
TSupplyStat_F::TSupplyStat_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("SupplyStat_F"));
    setWindowTitle(QStringLiteral("客户欠款表"));
    // Falls back to today when no valid login date is set; both pages take their first dates from
    // it.
    const QDate logDate = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    auto* column = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    column->addLayout(top);
    top->addWidget(new QLabel(QStringLiteral("客户"), this));
    eClient_ID = new TComboSMEdit(this);
    eClient_ID->setObjectName(QStringLiteral("eClient_ID"));
    eClient_ID->setMaxLength(12);
    eClient_ID->setFixedWidth(110);
    top->addWidget(eClient_ID);
    eClient_Name = new QLabel(this);
    eClient_Name->setFrameShape(QFrame::Panel);
    eClient_Name->setFrameShadow(QFrame::Sunken);
    eClient_Name->setMinimumWidth(160);
    top->addWidget(eClient_Name);
    btnBuyHis = new QPushButton(QStringLiteral("客户历史"), this);
    btnBuyHis->setVisible(false);
    top->addWidget(btnBuyHis);
    cbNoneOweZero = new QCheckBox(QStringLiteral("欠款为0的不显示"), this);
    cbNoneOweZero->setChecked(true);
    top->addWidget(cbNoneOweZero);
    top->addStretch();
    btnOK = new QPushButton(QStringLiteral("统计&Q"), this);
    btnSave = new QPushButton(QStringLiteral("存成EXCEL &A"), this);
    btnExit = new QPushButton(QStringLiteral("返回&X"), this);
    for (QPushButton* b : {btnOK, btnSave, btnExit}) top->addWidget(b);
    btnSave->setEnabled(false);

    PageControl1 = new QTabWidget(this);
    column->addWidget(PageControl1, 1);
    auto* detail = new QWidget(PageControl1);
    auto* detailColumn = new QVBoxLayout(detail);
    auto* detailBar = new QHBoxLayout;
    detailColumn->addLayout(detailBar);
    detailBar->addWidget(new QLabel(QStringLiteral("截止日期"), detail));
    eEnd_Date = new QDateEdit(logDate, detail);
    eEnd_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eEnd_Date->setCalendarPopup(true);
    detailBar->addWidget(eEnd_Date);
    auto* mode = new QGroupBox(QStringLiteral("统计方式"), detail);
    auto* modeRow = new QHBoxLayout(mode);
    rbJumpMonth = new QRadioButton(QStringLiteral("上月"), mode);
    ePeriod1 = new QSpinBox(mode);
    ePeriod2 = new QSpinBox(mode);
    // Up to 31 is allowed for any month because dayOf() shortens the day where the month has
    // fewer.
    for (QSpinBox* s : {ePeriod1, ePeriod2}) s->setRange(1, 31);
    ePeriod1->setValue(26);
    ePeriod2->setValue(25);
    rbOneMonth = new QRadioButton(QStringLiteral("本月  01  日 至 月末"), mode);
    modeRow->addWidget(rbJumpMonth);
    modeRow->addWidget(ePeriod1);
    modeRow->addWidget(new QLabel(QStringLiteral("日 至 本月"), mode));
    modeRow->addWidget(ePeriod2);
    modeRow->addWidget(new QLabel(QStringLiteral("日"), mode));
    modeRow->addSpacing(16);
    modeRow->addWidget(rbOneMonth);
    rbJumpMonth->setChecked(true);
    detailBar->addWidget(mode);
    detailBar->addStretch();
    dxDBGrid1 = new TResultGrid(detail);
    detailColumn->addWidget(dxDBGrid1, 1);
    PageControl1->addTab(detail, QStringLiteral("明细表"));

    auto* summary = new QWidget(PageControl1);
    auto* summaryColumn = new QVBoxLayout(summary);
    auto* summaryBar = new QHBoxLayout;
    summaryColumn->addLayout(summaryBar);
    summaryBar->addWidget(new QLabel(QStringLiteral("统计日期"), summary));
    eStartDate2 = new QDateEdit(QDate(logDate.year(), 1, 1), summary);
    eEndDate2 = new QDateEdit(logDate, summary);
    for (QDateEdit* e : {eStartDate2, eEndDate2}) {
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
    }
    summaryBar->addWidget(eStartDate2);
    summaryBar->addWidget(new QLabel(QStringLiteral("至"), summary));
    summaryBar->addWidget(eEndDate2);
    cbUseIniAmt = new QCheckBox(QStringLiteral("包含其它收入"), summary);
    cbUseIniAmt->setChecked(true);
    summaryBar->addWidget(cbUseIniAmt);
    summaryBar->addStretch();
    dxDBGrid2 = new TResultGrid(summary);
    summaryColumn->addWidget(dxDBGrid2, 1);
    PageControl1->addTab(summary, QStringLiteral("汇总表"));

    const QStringList who{"ClientType_Name", "Client_Property", "Client_ID2", "Client_Name", "C_Seller"};
    const QStringList whoCaptions{"客户类别", "客户属性", "客户编号", "客户", "默认业务员"};
    // These eight amount captions serve until the first run, when runDetail() replaces them with
    // the dates of the periods.
    dxDBGrid1->SetCaptions(who + QStringList{"GetAmtF", "GetAmtP", "GetAmt", "GetAmtY", "OwnAmtF", "OwnAmtP", "OwnAmt", "OwnAmtY"},
                           whoCaptions + QStringList{"上上期收入", "上期收入", "本期收入", "本年累计收入", "上上期欠款", "上期欠款", "本期欠款", "本年累计欠款"});
    // The summary names its clients' column in full.
    QStringList summaryCaptions = whoCaptions;
    summaryCaptions[3] = QStringLiteral("客户名称");
    dxDBGrid2->SetCaptions(who + QStringList{"GetAmt", "RealAmt", "OwnAmt"}, summaryCaptions + QStringList{"应收款", "实收款", "欠款额"});
    // The periods' sales are amounts though their captions name only the period.
    dxDBGrid1->Model()->SetMoneyFields({"GetAmtF", "GetAmtP", "GetAmt", "GetAmtY"});
    for (TResultGrid* g : {dxDBGrid1, dxDBGrid2}) {
        g->SetCountColumn(QStringLiteral("Client_ID2"));
        // The columns come from the statements run without rows; the first that fails is told
        // and the window does not open.
        loaded_ = loaded_ && g->Open(shown(QLatin1String(g == dxDBGrid1 ? kDetailAmounts : kSummaryAmounts), QStringLiteral(" and 1=0 ")));
        // Export and print stay off until showResult() finds rows.
        g->N_EXCEL->setEnabled(false);
        g->NPrint->setEnabled(false);
    }
    readSettings();
    ApplyColumnOptions();

    connect(eClient_ID, &TComboSMEdit::ButtonClick, this, [this] {
        PickClient(QString(), QStringLiteral("  and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
        // An empty code means nothing was picked, and the client already entered stays.
        if (CodeResult.Code().isEmpty()) return;
        // Changing the text fires textChanged, which looks the name up; the picker's own name is
        // set after it and so is the one that stays.
        eClient_ID->setText(CodeResult.Code());
        eClient_Name->setText(CodeResult.Name());
    });
    // Runs at each change of the text, typed or set by the picker, so the name always belongs to
    // the code shown. A code with no match in the current unit is looked up as well, and an empty
    // one clears the name without a query.
    connect(eClient_ID, &QLineEdit::textChanged, this, [this](const QString& text) {
        const QString code = text.trimmed();
        btnBuyHis->setVisible(!code.isEmpty());
        eClient_Name->setText(code.isEmpty() ? QString()
                                             : SqlValue(QStringLiteral("select Client_Name from aClient where Client_ID=? and ComUnit_ID=?"),
                                                               {code, DBVarObj->CurComUnitID}));
    });
    connect(btnBuyHis, &QPushButton::clicked, this, [this] { ShowClientBuyHistory(eClient_ID->text().trimmed(), eClient_Name->text()); });
    connect(btnOK, &QPushButton::clicked, this, &TSupplyStat_F::RunStatistics);
    // The grids' own export and the button both end in exportPage(), so they share its checks and
    // titles.
    for (TResultGrid* g : {dxDBGrid1, dxDBGrid2}) g->SetExcelSaver([this, g] { exportPage(g); });
    // The page is looked up at the click, so the button exports whichever one is in front.
    connect(btnSave, &QPushButton::clicked, this, [this] { exportPage(PageControl1->currentIndex() == 0 ? dxDBGrid1 : dxDBGrid2); });
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
    // Lets eventFilter() see the date field's keys, so that Enter there runs the statistics.
    eEnd_Date->installEventFilter(this);
}

// Applies the system option to both grids; it only shows or hides the salesperson, which the
// statements select in either case.
void TSupplyStat_F::ApplyColumnOptions() {
    for (TResultGrid* g : {dxDBGrid1, dxDBGrid2}) g->SetColVisible(QStringLiteral("C_Seller"), SysPara.ViewSeller.on());
}

// Returning true keeps the Enter key from the date field after the run; all other events go on to
// the base class.
bool TSupplyStat_F::eventFilter(QObject* watched, QEvent* e) {
    if (watched == eEnd_Date && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            RunStatistics();
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// Runs the page in front and returns whether it got through. A database error is reported here and
// gives false, after which the progress display is closed and the button enabled again just as on
// success.
bool TSupplyStat_F::RunStatistics() {
    // Stays off during the run, so a second click can't start another one over the same statistics
    // rows.
    btnOK->setEnabled(false);
    UserPrompts().StepProgress(20);
    bool ok = false;
    try {
        ok = PageControl1->currentIndex() == 0 ? runDetail() : runSummary();
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    UserPrompts().HideProgress();
    btnOK->setEnabled(true);
    return ok;
}

bool TSupplyStat_F::runDetail() {
    const QDate cutOff = eEnd_Date->date();
    // The day boxes are passed in both modes, but ArrearsPeriods() uses them only for the
    // jump-month one.
    const QList<ArrearsPeriod> periods = ArrearsPeriods(cutOff, rbJumpMonth->isChecked(), ePeriod1->value(), ePeriod2->value());
    const QString unit = DBVarObj->CurComUnitID, client = eClient_ID->text().trimmed();
    // The refill is done in its own transaction before showResult() reads the rows back through
    // shown().
    RunSave([&](SqlTransaction& tx) { RefillArrearsDetail(tx, unit, client, periods); });
    // First index sales or arrears, second the period, in the order of ArrearsPeriods(), so that
    // each caption gets the dates its column was summed over.
    const char* const fields[2][4] = {{"GetAmtF", "GetAmtP", "GetAmt", "GetAmtY"}, {"OwnAmtF", "OwnAmtP", "OwnAmt", "OwnAmtY"}};
    QStringList fieldNames, captions;
    for (int kind = 0; kind < 2; ++kind)
        for (int p = 0; p < 4; ++p) {
            fieldNames << QLatin1String(fields[kind][p]);
            // Each title is the period's first and last day followed by 销售 or 欠款, so the columns
            // tell what was really summed even after the date fields are changed.
            captions << DateCode(4, periods[p].from) + QStringLiteral("至") + DateCode(4, periods[p].to) +
                            (kind == 0 ? QStringLiteral("销售") : QStringLiteral("欠款"));
        }
    dxDBGrid1->SetCaptions(fieldNames, captions);
    // One period with arrears is enough to keep a client. Periods without documents hold null,
    // which fails the test, so a client with nothing but nulls is left out.
    showResult(dxDBGrid1,
               shown(QLatin1String(kDetailAmounts),
                     cbNoneOweZero->isChecked() ? QStringLiteral(" and (Amt_5>0 or Amt_6>0 or Amt_7>0 or Amt_8>0) ") : QString()),
               QStringLiteral("客户欠款明细表"), cutOff);
    return true;
}

// Works as runDetail() does, with a free date range in place of the four periods; its end date
// becomes the cut-off day in the titles.
bool TSupplyStat_F::runSummary() {
    const QString unit = DBVarObj->CurComUnitID, client = eClient_ID->text().trimmed();
    const QDate from = eStartDate2->date(), to = eEndDate2->date();
    const bool other = cbUseIniAmt->isChecked();
    RunSave([&](SqlTransaction& tx) { RefillArrearsSummary(tx, unit, client, from, to, other); });
    showResult(dxDBGrid2, shown(QLatin1String(kSummaryAmounts), cbNoneOweZero->isChecked() ? QStringLiteral(" and a.Amt_3>0 ") : QString()),
               QStringLiteral("客户欠款汇总表"), to);
    return true;
}

void TSupplyStat_F::showResult(TResultGrid* grid, const QString& sql, const QString& title, const QDate& date) {
    // Remembers the title and date of this run for each page, so a later export is labelled with
    // the day the figures were made for and not with what the date field says by then.
    shown_[grid == dxDBGrid1 ? 0 : 1] = {title, date};
    // The print is titled by the window, its cut-off day beside it.
    grid->ReportTitle = windowTitle() + QStringLiteral("  截止日期：") + DateToYMD(date);
    grid->Open(sql);
    // The period titles are long: each column as wide as its title or its figures.
    grid->resizeColumnsToContents();
    const bool rows = grid->RecordCount() > 0;
    // One button serves both pages and follows the page run last; exportPage() therefore checks
    // the rows again itself.
    btnSave->setEnabled(rows);
    grid->N_EXCEL->setEnabled(rows);
    grid->NPrint->setEnabled(rows);
}

void TSupplyStat_F::exportPage(TResultGrid* grid) {
    // Needed because the button may be enabled by the other page while this grid is still empty.
    if (grid->RecordCount() == 0) return;
    const Shown& s = shown_[grid == dxDBGrid1 ? 0 : 1];
    const QString day = DateToYMD(s.date);
    const QString file = AskExportFile(this, s.title + day, false);
    // No file name means no export.
    if (file.isEmpty()) return;
    ExportGridToExcel(grid, file, s.title, QStringLiteral("截止日期：") + day, QString(), QStringLiteral("    表格结束"));
}

// The settings file: "1", the two days, when 上月 is chosen; "2" when 本月 is.
void TSupplyStat_F::readSettings() {
    // Skipping empty parts drops the piece after the last line break, so the three lines written
    // by writeSettings() count as three here.
    const QStringList lines = ReadTextFile(kSettingsFile).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // With nothing read, the constructor's choice stays: jump month with days 26 and 25.
    if (lines.isEmpty()) return;
    // Any other content, a damaged file included, falls to the calendar month.
    if (lines.size() == 3 && lines[0].trimmed() == QLatin1String("1")) {
        rbJumpMonth->setChecked(true);
        // Text that isn't a number reads as 0, which the spin box raises to its minimum of 1.
        ePeriod1->setValue(lines[1].trimmed().toInt());
        ePeriod2->setValue(lines[2].trimmed().toInt());
    } else {
        rbOneMonth->setChecked(true);
    }
}

// Must keep the form readSettings() expects, for example 1, 26 and 25 on three lines. The two days
// are saved only in jump-month mode, so after a close in the other mode they come back as the
// defaults.
void TSupplyStat_F::writeSettings() const {
    const QString text = rbJumpMonth->isChecked() ? QStringLiteral("1\n%1\n%2\n").arg(ePeriod1->value()).arg(ePeriod2->value()) : QStringLiteral("2\n");
    try {
        WriteTextFile(kSettingsFile, text);
    } catch (const std::exception& e) {
        // A failed write is only told to the user; the window still closes.
        ShowWarning(QString::fromUtf8(e.what()));
    }
}

// The settings and both grids' layouts are saved on closing, while the widgets they are read from
// still exist.
void TSupplyStat_F::closeEvent(QCloseEvent* e) {
    writeSettings();
    dxDBGrid1->SaveGridLayout();
    dxDBGrid2->SaveGridLayout();
    UserPrompts().ClearFunctionCaption();
    QWidget::closeEvent(e);
}

namespace {
// Initialised at program start, which registers the window under its name before anything asks for
// it; the value itself has no other use.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TSupplyStat_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TSupplyStat_F;
        // A window whose grids couldn't be opened is deleted here, and the caller gets null
        // instead.
        if (!w->Loaded()) {
            delete w;
            return nullptr;
        }
        // The role's title also reaches the printed report, since showResult() builds the report
        // title from the window title.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
