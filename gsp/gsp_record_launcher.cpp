// The GSP record launcher: the sheet tree, the period, categories, names and paper of a sheet,
// and the run of the builder behind the GSP right.
#include "gsp/gsp_record_launcher.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "shell/shell_services.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Lets the operator choose a GSP sheet and its conditions, then starts the sheet's builder.
// Choosing a leaf of the tree sets the combo box, whose text serves as the current sheet for
// ShowReportOptions and Request. The category codes depend on each other from coarse to fine: a
// change to one looks up its name and clears the finer ones. btnOKClick checks the dates, stores
// the two names, checks the right and passes the collected Request to PrintGspRecord.
// SysPara.FourDir decides whether the middle category is shown and narrows the fine one.
QDateEdit* dateEdit(QWidget* parent, const char* name, const QDate& date) {
    auto* e = new QDateEdit(date, parent);
    e->setObjectName(QLatin1String(name));
    e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    e->setCalendarPopup(true);
    return e;
}

// Hands the widget back with its own type, so that creating, naming and assigning it fit in one
// expression.
template <class T>
T* named(T* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

// The log date goes before the computer's clock, which serves when the log date is not valid.
QDate businessDate() { return MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate(); }
}  // namespace

TGspRecordLauncher_F::TGspRecordLauncher_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("BeginRptB_F"));
    // Read once, here, so MVars->FormCaption must be set before the window is made.
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("GSP记录表") : MVars->FormCaption);
    tvRpt = named(new QTreeWidget(this), "tvRpt");
    tvRpt->setHeaderHidden(true);
    tvRpt->setMinimumWidth(230);
    tvRpt->setStyleSheet(QStringLiteral("QTreeWidget { background: #DCFFB9; }"));
    cbRptName = named(new QComboBox(this), "cbRptName");
    // Disabled because the tree sets it; the user never picks in it directly.
    cbRptName->setEnabled(false);
    eStartDate = dateEdit(this, "eStartDate", QDate(2011, 6, 1));
    eEndDate = dateEdit(this, "eEndDate", businessDate());
    eRptDate = dateEdit(this, "eRptDate", businessDate());
    eInWare_No = named(new QLineEdit(this), "eInWare_No");
    eRptMan = named(new TComboSMEdit(this), "eRptMan");
    eAcceptMan = named(new TComboSMEdit(this), "eAcceptMan");
    eRptTitle = named(new QLineEdit(this), "eRptTitle");
    eFitCert = named(new QLineEdit(this), "eFitCert");
    eMaterial_BigType = named(new TComboSMEdit(this), "eMaterial_BigType");
    eMidType_ID = named(new TComboSMEdit(this), "eMidType_ID");
    eMaterial_TinyType = named(new TComboSMEdit(this), "eMaterial_TinyType");
    eMaterialBigType_Name = named(new QLabel(this), "eMaterialBigType_Name");
    eMidType_Name = named(new QLabel(this), "eMidType_Name");
    eMaterialTinyType_Name = named(new QLabel(this), "eMaterialTinyType_Name");
    // QLineEdit cuts longer text to these lengths whether it is typed or set by code, so a picked
    // code is cut too: 3 characters for the big class, 2 for the middle and the fine one.
    eMaterial_BigType->setMaxLength(3);
    eMidType_ID->setMaxLength(2);
    eMaterial_TinyType->setMaxLength(2);
    ePaperSize = named(new QComboBox(this), "ePaperSize");
    ePaperSize->addItems({QStringLiteral("A4"), QStringLiteral("A3")});
    btnOK = named(new QPushButton(QStringLiteral("预览/打印&P"), this), "btnOK");
    btnExit = named(new QPushButton(QStringLiteral("返回&X"), this), "btnExit");
    lAmtPower = named(new QLabel(QStringLiteral("注：报表中金额列如显示为*号，则表示当前操作员无权查看金额信息。"), this), "lAmtPower");
    lAmtPower->setStyleSheet(QStringLiteral("color: red;"));
    lAmtPower->setVisible(CurOperator.OperatorID != QLatin1String("ADMIN"));
    // The maker and the acceptance man of the last run are offered again.
    eRptMan->setText(ReadLineFile(QStringLiteral("RptMan.emd")).trimmed());
    eAcceptMan->setText(ReadLineFile(QStringLiteral("RptAcceptMan.emd")).trimmed());
    // Replaces the name just read from the file and locks the field to the operator's name, which
    // SaveInputs then stores as the last maker.
    if (SysPara.RptManIsOpr.on()) {
        eRptMan->setText(CurOperator.OperatorName);
        eRptMan->setEnabled(false);
    }

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("报表名称"), cbRptName);
    auto* period = new QHBoxLayout;
    period->addWidget(eStartDate);
    period->addWidget(new QLabel(QStringLiteral("至"), this));
    period->addWidget(eEndDate);
    form->addRow(QStringLiteral("统计日期"), period);
    // Returns the label, code and name of the row so that they can be hidden together. The list is
    // kept for the middle row alone, since the other two stay visible.
    auto category = [&](const char* caption, TComboSMEdit* code, QLabel* name) {
        auto* row = new QHBoxLayout;
        row->addWidget(code);
        row->addWidget(name, 1);
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        form->addRow(label, row);
        return QList<QWidget*>{label, code, name};
    };
    category("大类", eMaterial_BigType, eMaterialBigType_Name);
    midRow_ = category("中类", eMidType_ID, eMidType_Name);
    category("小类", eMaterial_TinyType, eMaterialTinyType_Name);
    auto row = [&](const char* caption, QWidget* field) {
        auto* label = new QLabel(QString::fromUtf8(caption), this);
        form->addRow(label, field);
        return QList<QWidget*>{label, field};
    };
    // Two form rows that appear and vanish together are joined in one list; titleRow_ is made the
    // same way.
    numberRow_ = row("入库单号", eInWare_No) + row("验收员", eAcceptMan);
    paperRow_ = row("纸张大小", ePaperSize);
    titleRow_ = row("标题", eRptTitle) + row("合格证", eFitCert);
    row("制表人", eRptMan);
    row("制表日期", eRptDate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnExit);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(lAmtPower);
    right->addStretch();
    right->addLayout(buttons);
    auto* main = new QHBoxLayout(this);
    main->addWidget(tvRpt);
    main->addLayout(right, 1);

    connect(tvRpt, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        // The two group nodes have children and are passed over, as is the null item Qt reports
        // when the tree is emptied.
        if (!item || item->childCount() > 0) return;
        cbRptName->setCurrentText(item->text(0));
        ShowReportOptions();
    });
    connect(eMaterial_BigType, &TComboSMEdit::ButtonClick, this, [this] { pickCategory(0); });
    connect(eMidType_ID, &TComboSMEdit::ButtonClick, this, [this] { pickCategory(1); });
    connect(eMaterial_TinyType, &TComboSMEdit::ButtonClick, this, [this] { pickCategory(2); });
    // A typed class code shows its name; a coarser class leaves the finer ones of the old one behind.
    connect(eMaterial_BigType, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Stays empty for a blank code, which clears the label.
        QString name;
        if (!text.trimmed().isEmpty())
            LookupValue(QStringLiteral("MaterialBigType_ID"), QStringLiteral("MaterialBigType_Name"), QStringLiteral("cMaterialBigType"),
                               text.trimmed(), name);
        eMaterialBigType_Name->setText(name);
        // Clearing a field that held text fires its own handler, and that one empties its name
        // label.
        eMidType_ID->clear();
        eMaterial_TinyType->clear();
    });
    connect(eMidType_ID, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Looked up together with the big class, because a middle code is identified within its
        // big class and not by itself.
        eMidType_Name->setText(text.trimmed().isEmpty() ? QString()
                                                        : SqlValue(QStringLiteral("select MidType_Name from cMidType where MaterialBigType_ID=? and MidType_ID=?"),
                                                                          {eMaterial_BigType->text().trimmed(), text.trimmed()}));
        eMaterial_TinyType->clear();
    });
    connect(eMaterial_TinyType, &QLineEdit::textChanged, this, [this](const QString& text) {
        const bool fourDir = SysPara.FourDir.on();
        QVariantList keys{eMaterial_BigType->text().trimmed(), text.trimmed()};
        // The values must follow the order of the question marks: big, fine without the middle
        // level; big, middle, fine with it. Hence the insert at index 1.
        if (fourDir) keys.insert(1, eMidType_ID->text().trimmed());
        eMaterialTinyType_Name->setText(
            text.trimmed().isEmpty() ? QString()
                                     : SqlValue(QStringLiteral("select MaterialTinyType_Name from cMaterialTinyType where MaterialBigType_ID=?") +
                                                           (fourDir ? QStringLiteral(" and MidType_ID=?") : QString()) +
                                                           QStringLiteral(" and MaterialTinyType_ID=?"),
                                                       keys));
    });
    for (TComboSMEdit* e : {eRptMan, eAcceptMan})
        connect(e, &TComboSMEdit::ButtonClick, this, [e] {
            // The text now in the field goes into the history before the pick, which may replace
            // it.
            SaveInputHistory(e);
            PickInputHistory(e);
        });
    connect(btnOK, &QPushButton::clicked, this, &TGspRecordLauncher_F::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });
    // Comes last because it selects the first sheet: that fires currentItemChanged, and the
    // handler connected above needs the row lists to be filled.
    FillReportTree();
}

// Tree and combo box get identical names, since the handler finds the sheet in the combo box by
// the node's text.
void TGspRecordLauncher_F::FillReportTree() {
    tvRpt->clear();
    cbRptName->clear();
    QTreeWidgetItem* groups[2] = {new QTreeWidgetItem(tvRpt, {QStringLiteral("1.采购")}),
                                  new QTreeWidgetItem(tvRpt, {QStringLiteral("2.销售")})};
    for (int s = 1; s <= kGspSheetCount; ++s) {
        const QString name = GspSheetName(s, SysPara.GoodsTitle);
        // A group text beginning with 1 goes under 采购, anything else under 销售.
        new QTreeWidgetItem(groups[GspSheetGroup(s).startsWith('1') ? 0 : 1], {name});
        cbRptName->addItem(name);
    }
    tvRpt->expandAll();
    // Selected after the combo box is filled, because a box that is not editable accepts just the
    // texts among its items.
    tvRpt->setCurrentItem(groups[0]->child(0));
}

// The sheet's number is recovered from its name, so GspSheetNumber has to get the same GoodsTitle
// with which GspSheetName built the names.
void TGspRecordLauncher_F::ShowReportOptions() {
    const int sheet = GspSheetNumber(cbRptName->currentText(), SysPara.GoodsTitle);
    for (QWidget* w : midRow_) w->setVisible(SysPara.FourDir.on());
    for (QWidget* w : numberRow_) w->setVisible(GspSheetShowsNumber(sheet));
    for (QWidget* w : paperRow_) w->setVisible(GspSheetShowsPaper(sheet));
    for (QWidget* w : titleRow_) w->setVisible(GspSheetShowsTitle(sheet));
    if (GspSheetShowsTitle(sheet)) {
        // Read anew whenever such a sheet is chosen, replacing what was typed. The title is kept
        // under the report's name, the certificate under one fixed key.
        eRptTitle->setText(DBVarObj->ReadAParaHold(QStringLiteral("RptTitleGJYS"), cbRptName->currentText()));
        eFitCert->setText(DBVarObj->ReadAParaHold(QStringLiteral("FitCertGJYS"), QStringLiteral("零头")));
    }
}

// The level, 0 big, 1 middle, 2 fine, indexes both arrays. A finer level asks for the coarser code
// first, because that code limits what its picker offers.
void TGspRecordLauncher_F::pickCategory(int level) {
    TComboSMEdit* codes[3] = {eMaterial_BigType, eMidType_ID, eMaterial_TinyType};
    QLabel* names[3] = {eMaterialBigType_Name, eMidType_Name, eMaterialTinyType_Name};
    const QString big = eMaterial_BigType->text().trimmed();
    if (level > 0 && big.isEmpty()) {
        ShowWarning(QStringLiteral("请先选择大类"));
        eMaterial_BigType->setFocus();
        return;
    }
    // Without FourDir the fine class hangs directly on the big one, so no middle code is asked
    // for.
    if (level == 2 && SysPara.FourDir.on() && eMidType_ID->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请先选择中类"));
        eMidType_ID->setFocus();
        return;
    }
    // CodeResult is shared, so it is emptied before the pick; otherwise a code left from an
    // earlier one could pass for this choice when nothing is picked.
    CodeResult.ClearRow();
    // The condition begins with "and" so that it can follow others; the spaces at both ends keep
    // it apart from its neighbours, such as the middle class condition added for level 2.
    const QString bigFilter = QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(big) + ' ';
    if (level == 0) PickBigType(QString(), QString());
    else if (level == 1) PickMidType(QString(), bigFilter);
    else PickTinyType(QString(), bigFilter + (SysPara.FourDir.on() && !eMidType_ID->text().isEmpty()
                                                  ? QStringLiteral(" and MidType_ID=") + QuotedStr(eMidType_ID->text()) + ' '
                                                  : QString()));
    if (CodeResult.Code().isEmpty()) return;
    // The code is set first: its textChanged handler clears the finer codes and writes the
    // looked-up name. The picked name comes after it and is the one that stays.
    codes[level]->setText(CodeResult.Code());
    names[level]->setText(CodeResult.Name());
}

// A snapshot of the fields at the moment of the call. The codes are passed as they stand, without
// trimming, and the class names are whatever the lookups or the picker left in the labels.
TGspRecordRequest TGspRecordLauncher_F::Request() const {
    TGspRecordRequest r;
    r.sheetName = cbRptName->currentText();
    TGspSheetFilter& f = r.filter;
    f.start = eStartDate->date();
    f.end = eEndDate->date();
    f.inWareNo = eInWare_No->text();
    f.bigType = eMaterial_BigType->text();
    f.midType = eMidType_ID->text();
    f.tinyType = eMaterial_TinyType->text();
    f.bigName = eMaterialBigType_Name->text();
    f.midName = eMidType_Name->text();
    f.tinyName = eMaterialTinyType_Name->text();
    f.midShown = SysPara.FourDir.on();
    const QString start = f.start.toString(QStringLiteral("yyyy-MM-dd")), end = f.end.toString(QStringLiteral("yyyy-MM-dd"));
    // When both dates are equal the text gives the day once; otherwise the two dates are joined by
    // 至.
    r.dateText = QStringLiteral("统计日期：") + start + (start == end ? QString() : QStringLiteral(" 至 ") + end);
    r.rptMan = eRptMan->text();
    r.rptDate = eRptDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    r.acceptMan = eAcceptMan->text();
    r.title = eRptTitle->text();
    r.fitCert = eFitCert->text();
    r.paper = ePaperSize->currentText();
    return r;
}

bool TGspRecordLauncher_F::CheckDateRange() {
    // Equal dates pass as a period of one day.
    if (eStartDate->date() <= eEndDate->date()) return true;
    eEndDate->setFocus();
    ShowInfo(QStringLiteral("起始日期不能大于截至日期！"));
    return false;
}

void TGspRecordLauncher_F::SaveInputs() const {
    // A failed write becomes a warning, so that closing the window or running the sheet goes on.
    // Both names share one try: if the first write throws, the second is not attempted.
    try {
        WriteLineFile(QStringLiteral("RptMan.emd"), eRptMan->text());
        WriteLineFile(QStringLiteral("RptAcceptMan.emd"), eAcceptMan->text());
    } catch (const std::runtime_error& e) {
        ShowWarning(QString::fromUtf8(e.what()));
    }
}

void TGspRecordLauncher_F::closeEvent(QCloseEvent* event) {
    SaveInputHistory(eRptMan);
    SaveInputs();
    ClearFunctionCaption();
    QWidget::closeEvent(event);
}

void TGspRecordLauncher_F::btnOKClick() {
    // The disabled button also marks a run in progress, so a second call made while one is still
    // going is turned away here.
    if (!btnOK->isEnabled() || !CheckDateRange()) return;
    // The window may be destroyed while the builder runs. The pointer then turns null, and btnOK,
    // which went with the window, must not be touched.
    QPointer<TGspRecordLauncher_F> self(this);
    btnOK->setEnabled(false);
    SaveInputs();
    StepProgress(10);
    // The names are already stored at this point, even when the right is refused; in that case
    // nothing is built and the progress display is simply taken down.
    if (DBVarObj->CheckPower(QStringLiteral("V9"))) PrintGspRecord(Request());
    HideProgress();
    if (self) btnOK->setEnabled(true);
}

namespace {
// The role is not used, as the constructor takes the title from MVars->FormCaption.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TGspRecordLauncher_F"), [](const WindowRole&) -> QWidget* { return new TGspRecordLauncher_F; });
    return true;
}();
}  // namespace
