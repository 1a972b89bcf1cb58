/*
 * Shows the export dialog and starts the run that writes the chosen tables. The constructor makes
 * one check box per entry of ExportBoxes and keeps them in boxes_, which the later steps look up
 * by table name; the kind fixed at construction decides which tab, boxes and buttons are offered.
 * A click on export checks the rights, the unit and the ticks, asks for a file name, then gathers
 * the ticks into an ExportChoice and passes it to the writer, whose callback feeds the status
 * line. The end of the code registers the form so that a menu role selects its kind.
 */
#include "config/export_form.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/connection.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "config/exchange_writer.h"
#include "platform/dialog_host.h"
#include "config/config_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <stdexcept>

namespace {
QString goodsWord(const char* text) {
    return QString::fromUtf8(text).replace(QStringLiteral("{goods}"), SysPara.GoodsTitle);
}

// The comparison is exact, including case.
bool isAdmin() { return CurOperator.OperatorID == QLatin1String("ADMIN"); }

QString caption(ExchangeKind kind) {
    switch (kind) {
    case ExchangeKind::Code: return QStringLiteral("代码导出");
    case ExchangeKind::System: return QStringLiteral("系统表导出");
    case ExchangeKind::RemoteStore: return QStringLiteral("采购订单、供应商、报价单、客户 -> 远端仓库");
    case ExchangeKind::HeadFinance: return goodsWord("{goods}字典、入库、出库、日志 -> 总部财务");
    default: return QStringLiteral("数据导出");
    }
}

// Tables of goods classes that are exported together: btnExportFileClick ticks all three as soon
// as one is ticked.
const char* const kClasses[] = {"cMaterialBigType", "cMidType", "cMaterialTinyType"};
}  // namespace

TExportData_F::TExportData_F(ExchangeKind kind, QWidget* parent) : QDialog(parent), kind_(kind) {
    setWindowTitle(caption(kind));
    PageControl = new QTabWidget(this);
    tsCode = new QWidget;
    tsData = new QWidget;
    tsSYS = new QWidget;
    PageControl->addTab(tsCode, QStringLiteral(" 代码表 "));
    PageControl->addTab(tsData, QStringLiteral(" 数据表 "));
    PageControl->addTab(tsSYS, QStringLiteral(" 系统表 "));
    // Counts the boxes placed on each page; a page seen for the first time starts at 0.
    QHash<QWidget*, int> placed;
    for (const ExportBox& b : ExportBoxes()) {
        QWidget* page = b.tab == ExchangeTab::Code ? tsCode : b.tab == ExchangeTab::Data ? tsData : tsSYS;
        auto* grid = qobject_cast<QGridLayout*>(page->layout());
        if (!grid) grid = new QGridLayout(page);
        auto* box = new QCheckBox(goodsWord(b.caption), page);
        box->setObjectName(QStringLiteral("cb") + QString::fromLatin1(b.table));
        box->setChecked(b.ticked);
        // Boxes that are not offered are registered too, because later code looks boxes up by name
        // and uses the pointer unchecked. A table named in this form must therefore keep its entry
        // in ExportBoxes.
        boxes_.insert(QString::fromLatin1(b.table), box);
        // Boxes never offered here take no place in the grid.
        box->setVisible(shown(b));
        if (!shown(b)) continue;
        // Three boxes to a row, counted per page: the fifth offered box has n = 4 and lands in row
        // 1, column 1.
        const int n = placed[page]++;
        grid->addWidget(box, n / 3, n % 3);
    }
    // The stretch goes to the row after the last one, which takes up the spare height and keeps
    // the boxes together at the top.
    for (QWidget* page : {tsCode, tsData, tsSYS})
        if (auto* grid = qobject_cast<QGridLayout*>(page->layout())) grid->setRowStretch(grid->rowCount(), 1);

    // Boxes that go together.
    QCheckBox* price = Box(QStringLiteral("PriceOption"));
    // The price option has meaning only with the goods table, so it is hidden and unticked when
    // that is unticked. isHidden looks at the box's own flag; isVisible would also be false while
    // the dialog is not yet on screen.
    const auto priceFollows = [this, price] {
        price->setVisible(Box(QStringLiteral("aMaterial"))->isChecked());
        if (price->isHidden()) price->setChecked(false);
    };
    connect(Box(QStringLiteral("aMaterial")), &QCheckBox::toggled, this, priceFollows);
    // The signal comes only on a change, so the starting state is applied by hand.
    priceFollows();
    // One way only: ticking sPaEx brings sPara along, but unticking it leaves sPara as it is.
    connect(Box(QStringLiteral("sPaEx")), &QCheckBox::toggled, this, [this](bool on) {
        if (on) Box(QStringLiteral("sPara"))->setChecked(true);
    });
    // sGroup follows in both directions, while sOperator is only ever switched on from here and
    // keeps its tick when sGroupPower is cleared.
    connect(Box(QStringLiteral("sGroupPower")), &QCheckBox::toggled, this, [this](bool on) {
        Box(QStringLiteral("sGroup"))->setChecked(on);
        if (on) Box(QStringLiteral("sOperator"))->setChecked(true);
    });
    connect(Box(QStringLiteral("bCarFix")), &QCheckBox::toggled, Box(QStringLiteral("bCarSubFix")), &QCheckBox::setChecked);

    auto* unitLabel = new QLabel(QStringLiteral("单位编号"), this);
    eComUnit_ID = new TComboSMEdit(this);
    eComUnit_ID->setObjectName(QStringLiteral("eComUnit_ID"));
    auto* nameLabel = new QLabel(QStringLiteral("单位名称"), this);
    eComUnit_Name = new QLineEdit(this);
    eComUnit_Name->setReadOnly(true);
    StatusBar = new QLabel(this);
    StatusBar->setFrameShape(QFrame::Panel);
    StatusBar->setFrameShadow(QFrame::Sunken);
    btnExportFile = new QPushButton(QStringLiteral("导出&E"), this);
    btnSelectAll = new QPushButton(QStringLiteral("全选&A"), this);
    btnSelectNone = new QPushButton(QStringLiteral("全不选&N"), this);
    btnReturn = new QPushButton(QStringLiteral("返回&X"), this);

    auto* unitRow = new QHBoxLayout;
    for (QWidget* w : {static_cast<QWidget*>(unitLabel), static_cast<QWidget*>(eComUnit_ID),
                       static_cast<QWidget*>(nameLabel), static_cast<QWidget*>(eComUnit_Name)})
        unitRow->addWidget(w);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {btnSelectAll, btnSelectNone, btnExportFile, btnReturn}) buttons->addWidget(b);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl);
    layout->addLayout(unitRow);
    layout->addLayout(buttons);
    layout->addWidget(StatusBar);

    // textChanged also fires for setText, so a unit taken from the picker gets its name looked up
    // just like a typed one.
    connect(eComUnit_ID, &QLineEdit::textChanged, this, &TExportData_F::unitChanged);
    connect(eComUnit_ID, &TComboSMEdit::ButtonClick, this, &TExportData_F::pickUnit);
    connect(btnExportFile, &QPushButton::clicked, this, &TExportData_F::btnExportFileClick);
    connect(btnSelectAll, &QPushButton::clicked, this, [this] { tickAll(true); });
    connect(btnSelectNone, &QPushButton::clicked, this, [this] { tickAll(false); });
    connect(btnReturn, &QPushButton::clicked, this, &QDialog::reject);

    PageControl->setTabVisible(0, kind == ExchangeKind::Code);
    PageControl->setTabVisible(1, kind == ExchangeKind::Data || kind == ExchangeKind::Distribution);
    PageControl->setTabVisible(2, kind == ExchangeKind::System);
    PageControl->setCurrentIndex(kind == ExchangeKind::Code ? 0 : kind == ExchangeKind::System ? 2 : 1);
    // The tables of these two kinds do not depend on ticks, so there is nothing to choose: the
    // tabs and the select buttons go, and anyTicked lets them pass.
    const bool fixedList = kind == ExchangeKind::RemoteStore || kind == ExchangeKind::HeadFinance;
    if (fixedList) PageControl->hide();
    if (fixedList || kind == ExchangeKind::Distribution) {
        btnSelectAll->hide();
        btnSelectNone->hide();
    }
    // Everything is unticked and hidden first, so ticks set by default cannot slip into a
    // distribution; then the two boxes the operator may choose are brought back.
    if (kind == ExchangeKind::Distribution) {
        for (auto it = boxes_.cbegin(); it != boxes_.cend(); ++it) {
            it.value()->setChecked(false);
            it.value()->hide();
        }
        Box(QStringLiteral("aRemainNum"))->show();
        Box(QStringLiteral("OperatorRights"))->show();
        btnExportFile->setText(QStringLiteral("分发&E"));
        // The unit starts empty here because the operator has to pick the receiver. No text has
        // changed yet, so the name is set by a direct call.
        unitChanged();
    } else {
        eComUnit_ID->setText(DBVarObj->CurComUnitID);
        // Called directly as well, since setText sends no signal when the text stays the same, as
        // with an empty current unit.
        unitChanged();
    }
    PrepareForm(this);
}

char TExportData_F::Mode() const {
    switch (kind_) {
    case ExchangeKind::Data: return 'C';
    case ExchangeKind::Distribution: return 'F';
    case ExchangeKind::RemoteStore: return 'K';
    case ExchangeKind::HeadFinance: return 'O';
    default: return 0;
    }
}

// Gives null for a name without a box; the status line in ExportAll relies on that to fall back to
// the table name.
QCheckBox* TExportData_F::Box(const QString& table) const { return boxes_.value(table); }

// Decides from the system settings, and for Distribution from the form's kind, whether a box is
// offered. With series "4", for example, the Repair boxes appear and the Medicine ones do not.
bool TExportData_F::shown(const ExportBox& b) const {
    const QString& s = SysPara.SeriesNo;
    switch (b.shown) {
    case BoxShown::Always: return true;
    case BoxShown::Never: return false;
    case BoxShown::FourDir: return SysPara.FourDir.on();
    case BoxShown::Medicine: return s == QLatin1String("1") || s == QLatin1String("3") || s == QLatin1String("5");
    case BoxShown::Repair: return s == QLatin1String("4");
    case BoxShown::BizType: return SysPara.ViewBizType.on();
    case BoxShown::Traffic: return SysPara.ViewTraffic.on();
    case BoxShown::Receipt: return SysPara.ViewReceipt.on();
    case BoxShown::Hold: return SysPara.ViewHold.on();
    case BoxShown::Pact: return SysPara.ViewPact.on();
    case BoxShown::Distribution: return kind_ == ExchangeKind::Distribution;
    }
    return false;
}

// The name shown doubles as the validity check: btnExportFileClick refuses to go on while it is
// blank. An empty unit therefore gets the text for all units, except in a distribution, which
// needs one definite receiver.
void TExportData_F::unitChanged() {
    const QString unit = eComUnit_ID->text().trimmed();
    if (unit.isEmpty()) {
        eComUnit_Name->setText(kind_ == ExchangeKind::Distribution ? QString() : QStringLiteral("所有单位"));
        return;
    }
    QString name;
    LookupValue(QStringLiteral("ComUnit_ID"), QStringLiteral("ComUnit_Name"), QStringLiteral("cComUnit"), unit, name);
    eComUnit_Name->setText(name.trimmed());
}

void TExportData_F::pickUnit() {
    // CodeResult is shared, so a row left from an earlier pick must be cleared first; otherwise
    // closing the picker without a choice could bring back that old unit.
    CodeResult.ClearRow();
    // In a distribution the list leaves out the current unit, which is the sender.
    PickComUnit(eComUnit_ID->text(), kind_ == ExchangeKind::Distribution
                                                    ? QStringLiteral(" and ComUnit_ID<>") + QuotedStr(DBVarObj->CurComUnitID) + ' '
                                                    : QString());
    if (const QString unit = CodeResult.Field(QStringLiteral("ComUnit_ID")); !unit.isEmpty()) eComUnit_ID->setText(unit);
}

// Touches only the page in view, and on it only boxes that are offered; a hidden box keeps its
// state.
void TExportData_F::tickAll(bool on) {
    for (QCheckBox* b : std::as_const(boxes_))
        if (b->parentWidget() == PageControl->currentWidget() && !b->isHidden()) b->setChecked(on);
}

// Derived from the kind and not from the tab widget, which is hidden for the kinds with a fixed
// list.
ExchangeTab TExportData_F::currentTab() const {
    if (kind_ == ExchangeKind::Code) return ExchangeTab::Code;
    return kind_ == ExchangeKind::System ? ExchangeTab::System : ExchangeTab::Data;
}

// Code boxes form one group, data and system boxes together the other. Visibility is not looked
// at, which is what lets the hidden aAuditor tick of a distribution count.
bool TExportData_F::anyTicked(ExchangeTab tab) const {
    if (kind_ == ExchangeKind::RemoteStore || kind_ == ExchangeKind::HeadFinance) return true;
    for (const ExportBox& b : ExportBoxes()) {
        const bool group = tab == ExchangeTab::Code ? b.tab == ExchangeTab::Code : b.tab != ExchangeTab::Code;
        if (group && Box(QString::fromLatin1(b.table))->isChecked()) return true;
    }
    return false;
}

ExportChoice TExportData_F::choice() const {
    ExportChoice c;
    c.kind = kind_;
    for (const ExportBox& b : ExportBoxes()) {
        QCheckBox* box = Box(QString::fromLatin1(b.table));
        // isHidden concerns the box itself, not its page, so a ticked box on a page that is not in
        // view is still collected. The kind travels along in the same choice.
        if (box->isChecked() && !box->isHidden()) c.ticked << QString::fromLatin1(b.table);
    }
    // Distribution always carries the unit's stock-in rows.
    if (kind_ == ExchangeKind::Distribution) c.ticked << QStringLiteral("aAuditor");
    c.fourDir = SysPara.FourDir.on();
    c.series = SysPara.SeriesNo;
    c.targetUnit = eComUnit_ID->text().trimmed();
    c.currentUnit = DBVarObj->CurComUnitID;
    return c;
}

// The checks run from rights to unit to tables, and each failure returns before the file dialog
// opens. The ticks that belong together are completed before anyTicked looks at them.
void TExportData_F::btnExportFileClick() {
    if (kind_ == ExchangeKind::System && !isAdmin()) {
        ShowWarning(QStringLiteral("对不起，只有以超级管理员登录才能使用此功能！"));
        return;
    }
    if (kind_ == ExchangeKind::Code) {
        bool anyClass = false;
        for (const char* t : kClasses) anyClass = anyClass || Box(QString::fromLatin1(t))->isChecked();
        if (anyClass)
            for (const char* t : kClasses) Box(QString::fromLatin1(t))->setChecked(true);
    }
    if (kind_ == ExchangeKind::Distribution) {
        if (eComUnit_ID->text().trimmed().isEmpty()) {
            ShowWarning(QStringLiteral("请选择要分发的单位"));
            eComUnit_ID->setFocus();
            return;
        }
        // The box is hidden, but its tick makes anyTicked succeed even if the operator chose
        // neither of the two offered boxes. choice() skips hidden boxes and so adds the table
        // itself.
        Box(QStringLiteral("aAuditor"))->setChecked(true);
    }
    if (eComUnit_Name->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("单位名称不正确！"));
        eComUnit_ID->setFocus();
        return;
    }
    if (!anyTicked(currentTab())) {
        ShowInfo(QStringLiteral("请先选择要导出的表！"));
        return;
    }
    const QString ext = ExchangeExtension(kind_, AppSetup.IsFirebird());
    // With no unit entered, the name box holds the text for all units, so the current unit's name
    // is used in the file name instead.
    const QString unitName = eComUnit_ID->text().trimmed().isEmpty() ? DBVarObj->CurComUnitName : eComUnit_Name->text();
    const QString file = DialogHost::current().chooseFile(
        {.save = true,
         .folder = AppSetup.WorkPath,
         .filter = ext + QStringLiteral("文件(*.") + ext + ')',
         .proposed = unitName + '(' + MVars->LogDate.toString(QStringLiteral("yyyy-MM-dd")) + ')' + ExchangeWord(kind_) +
                     '.' + ext});
    // An empty name means the dialog was cancelled, and nothing has been changed on disk by then.
    if (!file.isEmpty()) ExportAll(file);
}

void TExportData_F::ExportAll(const QString& file) {
    StatusBar->setText(QStringLiteral("开始导出..."));
    StepProgress(5);
    ExportRun run;
    run.file = file;
    // An empty unit box falls back to the current unit, so the header still names a unit.
    run.headerUnit = eComUnit_ID->text().trimmed().isEmpty() ? DBVarObj->CurComUnitID : eComUnit_ID->text().trimmed();
    run.currentUnit = DBVarObj->CurComUnitID;
    run.operatorName = CurOperator.OperatorName;
    run.firebird = AppSetup.IsFirebird();
    run.choice = choice();
    // Called by the writer after each step, including steps whose table had no rows. A step
    // without a matching box is reported under its table name.
    run.tableDone = [this](const ExportStep& step) {
        StepProgress(5);
        QCheckBox* box = Box(step.box);
        StatusBar->setText((box ? box->text() : step.table) + QStringLiteral("表导出完毕！"));
    };
    bool written = false;
    try {
        // The leading :: is needed: inside this class the plain name means the member function,
        // which takes a file name.
        written = ::ExportAll(MainDatabase(), run);
    } catch (const std::exception& e) {
        // The progress display is closed on this path too, or it would stay up behind the error
        // message. The text of the exception is UTF-8, as ExchangeFile builds it.
        HideProgress();
        StatusBar->setText(QStringLiteral("数据导出失败！"));
        ShowError(QStringLiteral("数据导出失败！\r\n") + QString::fromUtf8(e.what()));
        return;
    }
    HideProgress();
    StatusBar->setText(QStringLiteral("数据导出完毕！"));
    // A run without rows is no failure, but the operator must be told that there is no file to
    // pass on.
    ShowInfo(written ? QStringLiteral("数据导出完毕！") : QStringLiteral("数据导出完毕！\r\n所选的表中没有数据，未生成文件。"));
}

namespace {
// The menu's roles of the form; any other opens the code export.
const struct {
    const char* regName;
    ExchangeKind kind;
} kRoles[] = {
    {"ExportDataEA_F", ExchangeKind::Data},
    {"ExportDataEF_F", ExchangeKind::Distribution},
    {"ExportDataSYS_F", ExchangeKind::System},
    {"ExportDataX5_F", ExchangeKind::RemoteStore},
    {"ExportDataX7_F", ExchangeKind::HeadFinance},
};

// Exists for its side effect: initialising this constant registers the form during static
// initialisation. Only the inner function, called when a window is wanted, may use settings or the
// database, because the constructor needs them loaded.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TExportData_F"), [](const WindowRole& role) -> QWidget* {
        for (const auto& r : kRoles)
            if (role.regName == QLatin1String(r.regName)) return new TExportData_F(r.kind);
        return new TExportData_F(ExchangeKind::Code);
    });
    return true;
}();
}  // namespace

// Without the right AY this returns before a form is made. The form is created directly with the
// Code kind, so the role table plays no part here.
void OpenCodeExport() {
    if (!DBVarObj->CheckPower(QStringLiteral("AY"))) return;
    ShowModalWindow(new TExportData_F(ExchangeKind::Code));
    SetExchangeExts();
}

