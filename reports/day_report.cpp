// The sales day report dialog: the time window, the remembered hours and the report of the
// window's sales per operator.
#include "reports/day_report.h"

#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "layouts/seller_stat_layouts.h"
#include "reports/stat_preview.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace {
// Each file holds one hour as text. Both are read when the dialog is built and written in done().
const QString kHour1File = QStringLiteral("DayRptHour1.emd");
const QString kHour2File = QStringLiteral("DayRptHour2.emd");

// Text that is not a number, an empty line included, gives 12. A number outside the hours is
// returned as it is and relies on the spin box to limit it.
int rememberedHour(const QString& file) {
    bool ok = false;
    const int v = ReadLineFile(file).trimmed().toInt(&ok);
    return ok ? v : 12;
}

// The date logged in with comes first; the computer's date serves when that one is not valid.
QDate businessDate() { return MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate(); }

// Midnight of the day, so that days can be compared with "from" and "before" even when Input_Date
// holds a time.
QDateTime dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
}  // namespace

// The nine values must stay in the order of the nine question marks. From hour 8 of the 1st to
// hour 12 of the 3rd, the first bracket takes everything from the 2nd on plus the 1st from hour 8;
// the second takes everything before the 3rd plus the 3rd up to hour 11. Both must hold, so the
// 2nd counts in full. With one day for both dates, the first half of each bracket cannot hold
// together with the other bracket, and hours 8 to 11 remain.
TSqlFragment DayReportWindow(const QDate& start, int hour1, const QDate& end, int hour2) {
    // From hour 1 of the start day up to before hour 2 of the end day, the entry hour being a
    // number: on one day that is the hours between, across days every day between as well.
    return TSqlFragment{QStringLiteral(" and a.ComUnit_ID=?"
                                       " and (a.Input_Date>=? or (a.Input_Date>=? and a.Input_Date<? and a.Input_Time>=?))"
                                       " and (a.Input_Date<? or (a.Input_Date>=? and a.Input_Date<? and a.Input_Time<?)) "),
                        {DBVarObj->CurComUnitID, dayStart(start.addDays(1)), dayStart(start), dayStart(start.addDays(1)), hour1,
                         dayStart(end), dayStart(end), dayStart(end.addDays(1)), hour2}};
}

TBeginDayRpt_F::TBeginDayRpt_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BeginDayRpt_F"));
    setWindowTitle(QStringLiteral("打印销售日报"));
    // With a business date of the 5th the dialog proposes the 3rd to the 4th, and with both hours
    // at 12 that is noon to noon.
    eStartTime = new QDateEdit(businessDate().addDays(-2), this);
    eEndTime = new QDateEdit(businessDate().addDays(-1), this);
    for (QDateEdit* d : {eStartTime, eEndTime}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    eStartTime->setObjectName(QStringLiteral("eStartTime"));
    eEndTime->setObjectName(QStringLiteral("eEndTime"));
    eHour1 = new QSpinBox(this);
    eHour1->setObjectName(QStringLiteral("eHour1"));
    // The range is set before the value, so a remembered number such as 30 is cut to 24. Hour 24
    // takes nothing of the start day itself.
    eHour1->setRange(0, 24);
    eHour1->setValue(rememberedHour(kHour1File));
    eHour2 = new QSpinBox(this);
    eHour2->setObjectName(QStringLiteral("eHour2"));
    // The end hour is exclusive: 24 takes the whole end day, and 0 would take none of it, so the
    // range begins at 1.
    eHour2->setRange(1, 24);
    eHour2->setValue(rememberedHour(kHour2File));
    cbNotFW = new QCheckBox(QStringLiteral("不包含服务项目"), this);
    cbNotFW->setObjectName(QStringLiteral("cbNotFW"));
    cbNotFW->setChecked(true);
    btnOK = new QPushButton(QStringLiteral("预览/打印(&P)"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("取消(&C)"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("统计时间"), this), 0, 0);
    grid->addWidget(eStartTime, 0, 1);
    grid->addWidget(eHour1, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("时 至"), this), 0, 3);
    grid->addWidget(eEndTime, 1, 1);
    grid->addWidget(eHour2, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("时"), this), 1, 3);
    grid->addWidget(cbNotFW, 2, 1, 1, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 3, 0, 1, 4);
    // The size hint depends on the finished layout, so the size is fixed after the last widget is
    // added.
    setFixedSize(sizeHint());
    connect(btnOK, &QPushButton::clicked, this, &TBeginDayRpt_F::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Checks the dates and the operator's right, builds the query and previews it. Each early return
// leaves the dialog open with its entries.
void TBeginDayRpt_F::btnOKClick() {
    // Equal dates pass; the two hours then bound that single day.
    if (eStartTime->date() > eEndTime->date()) {
        eEndTime->setFocus();
        ShowInfo(QStringLiteral("起始日期不能大于截至日期！"));
        return;
    }
    // Asked before the progress display and the query start, so a refusal costs no work.
    if (!DBVarObj->CheckPower(QStringLiteral("DP"))) return;
    StepProgress(20);
    const QString start = eStartTime->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = eEndTime->date().toString(QStringLiteral("yyyy-MM-dd"));
    TSqlFragment sql{QStringLiteral("select a.ComUnit_ID, c.MaterialBigType_Name,b.Material_Name, a.Input_Man,a.Input_Time, a.Input_Date,"
                                    "sum(a.PerOut_Num) as PerOut_Num, sum(a.PerOut_Num*a.Unit_Price) as CurIn_Amt,"
                                    " sum(a.PerOut_Num*a.Out_UnitPrice) as CurOut_Amt from aOutMemo a"
                                    " left join aMaterial b on a.Material_ID=b.Material_ID"
                                    " left join cMaterialBigType c on b.Material_BigType = c.MaterialBigType_ID where 1=1 "),
                     {}};
    // Besides the hours this fragment limits the rows to the current unit. Like the conditions
    // after it, it begins with " and " and needs the "where 1=1" in front.
    sql.add(DayReportWindow(eStartTime->date(), eHour1->value(), eEndTime->date(), eHour2->value()));
    // When auditing is required, just the rows marked 'V' count.
    if (SysPara.NeedAudit.on()) sql.add(QStringLiteral(" and a.Audit_State='V' "));
    if (cbNotFW->isChecked()) sql.add(QStringLiteral(" and a.Material_ID not like 'FW%' "));
    // Date and hour are part of the group, so the same goods entered by one operator at hours 9
    // and 10 give two rows.
    sql.add(QStringLiteral(" group by a.ComUnit_ID, a.Input_Man,a.Input_Date,a.Input_Time,c.MaterialBigType_Name,b.Material_Name "));
    // SkipZero judges each of these groups on its own: 2 sold at hour 9 and -2 at hour 10 remain
    // as two rows, while 2 and -2 within hour 9 disappear.
    if (SkipZero) sql.add(NumHaving());
    sql.add(QStringLiteral(" order by a.Input_Man,a.Input_Date,a.Input_Time "));
    const bool shown = PreviewStatReport(
        {&TRptStatSeller_F::QuickRepSellerDay(), QString(), sql,
         {{"lComName2", QStringLiteral("单位名称：") + DBVarObj->CurComUnitName},
          {"lRptMan2", QStringLiteral("制表人：") + MVars->RptMaker},
          {"lRptDate2", QStringLiteral("制表日期：") + MVars->RptDate},
          {"lDate", QStringLiteral("时间：") + start + QStringLiteral("  %1 时 至 ").arg(eHour1->value()) + end +
                        QStringLiteral("  %1 时").arg(eHour2->value())},
          {"QRLabel11Title", SysPara.GoodsTitle + QStringLiteral("名称")}},
         {}, &TRptStatSeller_F::WriteProfit});
    // Without a preview the dialog stays open, so the window can be changed and tried again.
    if (shown) accept();
}

// QDialog sends accept, reject and the closing of the window through done(), which makes this the
// one place for saving the hours. A failed write is shown to the user, and the base call still
// follows, so it cannot keep the dialog open.
void TBeginDayRpt_F::done(int result) {
    // The hours are kept however the dialog ends.
    try {
        WriteLineFile(kHour1File, eHour1->text());
        WriteLineFile(kHour2File, eHour2->text());
    } catch (const std::runtime_error& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
    QDialog::done(result);
}

namespace {
// The launcher (and the login, by parameter) open the dialog by name; the role's kind 'Y'
// leaves out goods whose quantity sums to 0.
const bool registered = [] {
    // SkipZero is set after construction, which is early enough because btnOKClick is where it is
    // read.
    RegisterWindow(QStringLiteral("TBeginDayRpt_F"), [](const WindowRole& role) -> QWidget* {
        auto* d = new TBeginDayRpt_F;
        d->SkipZero = role.kind == 'Y';
        return d;
    });
    return true;
}();
}  // namespace
