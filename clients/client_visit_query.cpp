// The follow-up visit query and the due-visit warning over V_aClientVisit.
#include "clients/client_visit_query.h"

#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/product_series.h"
#include "core/user_prompts.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QCloseEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <stdexcept>

namespace {
// The order matters: visitSpec pairs these names with its captions by index. The same list also
// drives the column hiding and the ranges in DueFilter, so a name added here reaches all three.
const char* const kVehicleDates[] = {"DriveCard_Date", "YearChk_Date", "RoadFee_Date", "SecondFix_Date", "Insure_Date", "Maintain_Date"};
const QString kDaysFile = QStringLiteral("ReVisitWarnDays.emd");

// The fields of both windows, in order; the vehicle's (and its plate in the query) only in the
// repair series.
QueryWindowSpec visitSpec(bool plateAlways) {
    using K = QueryFieldKind;
    // Outside the repair series the vehicle's fields stay in the list but are marked not visible.
    // The plate is the exception when plateAlways is set, as the warning window does.
    const bool repair = CurrentSeries().repair;
    QList<QueryField> fields{{"List_No", "序号", K::Number},
                             {"Client_ID", "客户编号"},
                             {"Client_Name", "客户名称", K::Code},
                             {"Tel", "客户电话"},
                             {"Car_No", "车牌号", K::Text, repair || plateAlways},
                             {"BirthDay", "客户生日"},
                             {"Visit_Mode", "回访方式"},
                             {"Visit_Date", "回访日期", K::Date},
                             {"Visit_Man", "回访人"}};
    const char* const vehicleCaptions[] = {"驾驶证到期日", "车辆年检到期日", "养路费到期日", "二级维护到期日", "保险到期日", "定时保养到期日"};
    // Index i joins a name to its caption: i = 2 gives RoadFee_Date with 养路费到期日. The bound 6 is
    // written out, so a new date needs a name, a caption and a higher bound together.
    for (int i = 0; i < 6; ++i) fields << QueryField{kVehicleDates[i], QString::fromUtf8(vehicleCaptions[i]), K::Date, repair};
    fields << QueryField{"Client_Satis", "客户满意程度"} << QueryField{"Matter_Advice", "存在问题和处理建议"}
           << QueryField{"Is_ReVisit", "需要再回访", K::Code} << QueryField{"ReVisit_Date", "下次回访日期", K::Date}
           << QueryField{"Remark", "备注"} << QueryField{"Input_Man", "录入人"} << QueryField{"Input_Date", "录入日期", K::Date};
    // The select ends in "where 1=1 " so that further conditions can be appended as " and ...",
    // which is the form DueFilter returns. The warning leaves dateField empty because its range
    // comes from DueFilter and not from the visit date.
    return QueryWindowSpec{
        .designSql = ListedFieldsSql(fields, QStringLiteral(" from V_aClientVisit where 1=1 ")),
        .fields = fields,
        .keyField = QStringLiteral("List_No"),
        .countField = QStringLiteral("Client_ID"),
        .dateField = plateAlways ? QString() : QStringLiteral("Visit_Date"),
        .dateCaption = QStringLiteral("回访日期 从"),
        .endDayWhole = false,
        .unitCondition = true,
    };
}

void showVehicleColumns(TResultGrid* grid, bool plate) {
    const bool repair = CurrentSeries().repair;
    for (const char* f : kVehicleDates) grid->SetColVisible(QLatin1String(f), repair);
    grid->SetColVisible(QStringLiteral("Car_No"), plate || repair);
}
}  // namespace

// The warning window is opened by its function name, not constructed here.
TClientVisitQry_F::TClientVisitQry_F(QWidget* parent) : TQueryWindow(visitSpec(false), parent) {
    setObjectName(QStringLiteral("ClientVisitQry_F"));
    setWindowTitle(QStringLiteral("客户回访查询"));
    dxDBGrid1->SetGroupSummary(QStringLiteral("Client_Name"), QStringLiteral("记录数 0"));
    btnReVisitWarn = AddActionButton("btnReVisitWarn", QStringLiteral("客户回访预警&W"), true);
    connect(btnReVisitWarn, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenClientVisitWarn"), this); });
    // Called here because a virtual call made in the base constructor would not reach this class's
    // override.
    ApplyColumnOptions();
}

void TClientVisitQry_F::ApplyColumnOptions() { showVehicleColumns(dxDBGrid1, false); }

// Builds one "between" per date, joined with "or", so one due date in the range is enough to list
// the visit. Six vehicle dates and ReVisit_Date make 7 ranges with 14 bound values. A null date
// matches no range.
SqlPart TClientVisitWarn_F::DueFilter(const QDate& from, const QDate& to) {
    QStringList dates;
    QVariantList values;
    for (const char* f : kVehicleDates) dates << QLatin1String(f);
    dates << QStringLiteral("ReVisit_Date");
    QStringList ranges;
    for (const QString& d : dates) {
        ranges << QStringLiteral("(") + d + QStringLiteral(" between ? and ?)");
        // The placeholders are positional, so each range must add exactly two values, in the order
        // from, to.
        values << from << to;
    }
    // The outer brackets hold the "or" terms together. Without them, "and" would bind only to the
    // first range, and the others would let rows past the conditions before it.
    return {QStringLiteral(" and (") + ranges.join(QStringLiteral(" or ")) + QStringLiteral(") "), values};
}

// Puts the warning panel on the query window and runs the first search at once, so the window
// opens with its list filled.
TClientVisitWarn_F::TClientVisitWarn_F(QWidget* parent) : TQueryWindow(visitSpec(true), parent) {
    setObjectName(QStringLiteral("ClientVisitWarn_F"));
    setWindowTitle(QStringLiteral("客户回访预警"));
    // The number of days is what closeEvent wrote last time. A line that is empty or not a whole
    // number falls back to 5.
    const QString stored = ReadLineFile(kDaysFile).trimmed();
    bool ok = false;
    const int days = stored.toInt(&ok);
    QHBoxLayout* row = BuildWarnPanel(ok ? days : 5);
    eMaxDays->setObjectName(QStringLiteral("eReVisitWarnDays"));
    // The label is found by its exact text. If no label in the panel has that text, nothing is
    // changed.
    for (QLabel* l : pWarn->findChildren<QLabel*>())
        if (l->text() == QStringLiteral("天提醒")) l->setText(QStringLiteral("天预警"));
    btnSave = new QPushButton(QStringLiteral("存成EXCEL &A"), pWarn);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setEnabled(false);
    const int at = row->indexOf(btnWarnOK);
    row->insertWidget(at + 1, btnSave);
    lRunning = new QLabel(QStringLiteral("正在统计..."), pWarn);
    lRunning->hide();
    // Inserting at count() - 1 puts the label before the row's last item, not after it.
    row->insertWidget(row->count() - 1, lRunning);
    // The warning lists what is due: no hiding of rows, no going back to every visit.
    dxDBGrid1->NHideAnRec->setVisible(false);
    dxDBGrid1->NViewAllRec->setVisible(false);
    connect(btnWarnOK, &QPushButton::clicked, this, &TClientVisitWarn_F::btnOKClick);
    // An empty file name ends the export without writing anything.
    connect(btnSave, &QPushButton::clicked, this, [this] {
        const QString file = AskExportFile(this, windowTitle() + MVars->LogDateText, false);
        if (!file.isEmpty())
            ExportGridToExcel(dxDBGrid1, file, windowTitle(),
                              QStringLiteral("提前") + QString::number(eMaxDays->value()) + QStringLiteral("天预警"), QString(),
                              QStringLiteral("    表格结束"));
    });
    ApplyColumnOptions();
    // Must come last: the search uses btnSave and lRunning, which have to exist by then.
    btnOKClick();
}

void TClientVisitWarn_F::ApplyColumnOptions() { showVehicleColumns(dxDBGrid1, true); }

// Adds the due filter to the design SQL for a single run, then puts the SQL back.
void TClientVisitWarn_F::btnOKClick() {
    // The disabled button doubles as a busy mark: a second call that arrives during a running
    // search returns here.
    if (!btnWarnOK->isEnabled()) return;
    btnWarnOK->setEnabled(false);
    lRunning->show();
    UserPrompts().StepProgress(20);
    const QDate from = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    // The range starts at the business date, or today when that is not valid. With 5 days, 1 March
    // gives 1 to 6 March, six calendar days since both ends count.
    const SqlPart due = DueFilter(from, from.addDays(eMaxDays->value()));
    // Kept for restoring after the run. Otherwise each click would add another range, and the rows
    // would have to meet the old ranges as well as the new one.
    const QString design = DesignSql;
    const QVariantList designValues = DesignValues;
    DesignSql += due.sql;
    DesignValues += due.values;
    // Export and print follow the row count only after a successful query; on failure they keep
    // their earlier state.
    if (RunQuery()) {
        const bool rows = dxDBGrid1->RecordCount() > 0;
        btnSave->setEnabled(rows);
        dxDBGrid1->N_EXCEL->setEnabled(rows);
        dxDBGrid1->NPrint->setEnabled(rows);
    }
    DesignSql = design;
    DesignValues = designValues;
    UserPrompts().HideProgress();
    lRunning->hide();
    btnWarnOK->setEnabled(true);
}

// Stores the days for the next opening. A failed write is shown to the user, but the event still
// goes on to the base class, so it does not keep the window open.
void TClientVisitWarn_F::closeEvent(QCloseEvent* event) {
    try {
        WriteLineFile(kDaysFile, QString::number(eMaxDays->value()));
    } catch (const std::runtime_error& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    TQueryWindow::closeEvent(event);
}

namespace {
// The initialiser runs at program start, before any window is asked for, and its only work is the
// registration. The role is not used by either window.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TClientVisitQry_F"), [](const WindowRole&) -> QWidget* { return new TClientVisitQry_F; });
    RegisterWindow(QStringLiteral("TClientVisitWarn_F"), [](const WindowRole&) -> QWidget* { return new TClientVisitWarn_F; });
    return true;
}();
}  // namespace
