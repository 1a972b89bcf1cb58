// The grid windows over report work tables: one design, configured per report.
#include "reports/work_table_grid.h"

#include "common/excel_export.h"
#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

// Builds one result-grid window from a spec, which is copied into spec_, and opens it inside the
// main window. OpenWorkTableGrid finds or creates the window by the spec's key, writes the head
// texts and puts up the red label; the caller then fills the work table and calls OpenRows.
// OpenRows runs the query, takes the label down and sets the buttons by whether rows came. Export
// and print read the open grid and the window title, so both must be in place first.
TWorkTableGrid_F::TWorkTableGrid_F(const TWorkTableGridSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setObjectName(QLatin1String(spec.key));
    setWindowTitle(MVars->FormCaption);
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    btnSave = new QPushButton(QStringLiteral("存成EXCEL (&A)"), Panel1);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setEnabled(false);
    btnExit = new QPushButton(QStringLiteral("返回(&X)"), Panel1);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    lStating = new QLabel(QStringLiteral("正在统计..."), Panel1);
    lStating->setObjectName(QStringLiteral("lStating"));
    lStating->setStyleSheet(QStringLiteral("color: red;"));
    lStating->hide();
    lHint = new QLabel(QString::fromUtf8(spec.description), Panel1);
    lHint->setObjectName(QStringLiteral("lHint"));
    lHint->setStyleSheet(QStringLiteral("color: navy;"));
    auto* top = new QHBoxLayout(Panel1);
    top->setContentsMargins(4, 2, 4, 2);
    // Without a jump btnLink keeps the nullptr of its declaration, so later code has to test the
    // pointer before using it.
    if (spec.linkButton) {
        btnLink = new QPushButton(QStringLiteral("关联业务信息(&H)"), Panel1);
        btnLink->setObjectName(QStringLiteral("btnLink"));
        btnLink->setEnabled(false);
        top->addWidget(btnLink);
        connect(btnLink, &QPushButton::clicked, this, &TWorkTableGrid_F::btnLinkClick);
    }
    top->addWidget(btnSave);
    top->addWidget(btnExit);
    top->addSpacing(20);
    top->addWidget(lHint);
    top->addWidget(lStating, 1);

    pSubTitle = new QLabel(this);
    pSubTitle->setObjectName(QStringLiteral("pSubTitle"));
    pHInt = new QLabel(this);
    pHInt->setObjectName(QStringLiteral("pHInt"));
    pHInt->setVisible(spec.hintLine);
    pHInt->setIndent(6);
    pFooter = new QLabel(this);
    pFooter->setObjectName(QStringLiteral("pFooter"));

    dxDBGrid1 = new TResultGrid(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    QStringList fields, captions, sums;
    // Captions are UTF-8 and field names plain Latin-1. sums is a subset of fields: the age
    // warning's fourteen columns leave only Owe_Num and iwIn_Amt in it, and the same list serves
    // the grid footer and the group footers.
    for (const TWorkGridColumn& c : spec.columns) {
        fields << QLatin1String(c.field);
        captions << QString::fromUtf8(c.caption);
        if (c.sum) sums << QLatin1String(c.field);
    }
    dxDBGrid1->SetCaptions(fields, captions);
    dxDBGrid1->SetSumColumns(sums);
    dxDBGrid1->SetCountColumn(QLatin1String(spec.countField));
    dxDBGrid1->SetGroupPanelVisible(true);
    dxDBGrid1->SetGroupSummary(QLatin1String(spec.nameField), QString::fromUtf8(spec.groupCount), sums);
    dxDBGrid1->SetHeaderSorting(spec.headerSorting);
    // The rows are a run's result: no record filters, only the column commands and the output.
    for (QAction* a : {dxDBGrid1->NSearchBySelected, dxDBGrid1->NNotSelSearch, dxDBGrid1->NHideAnRec, dxDBGrid1->NViewAllRec})
        a->setVisible(false);
    dxDBGrid1->NColunnSet->setVisible(spec.columnSetup);
    dxDBGrid1->NViewFixCol->setEnabled(false);
    // Both callbacks hold a bare this; that works because the grid is a child of the window and is
    // deleted with it.
    dxDBGrid1->SetExcelSaver([this] { btnSaveClick(); });
    dxDBGrid1->SetPrinter([this] { NPrintClick(); });
    if (btnLink) connect(dxDBGrid1, &QAbstractItemView::doubleClicked, this, &TWorkTableGrid_F::btnLinkClick);
    connect(btnSave, &QPushButton::clicked, this, &TWorkTableGrid_F::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        // Closing the MDI frame makes Qt close the widget inside it too, so closeEvent still runs
        // and the layout is kept.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });

    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(2);
    main->addWidget(Panel1);
    main->addWidget(pSubTitle);
    main->addWidget(pHInt);
    main->addWidget(dxDBGrid1, 1);
    main->addWidget(pFooter);
    // Comes last because the options hide columns of dxDBGrid1, which must have its fields by
    // then. It runs once, when the window is built, not at each new query.
    if (spec.columnOptions) spec.columnOptions(*this);
}

// Works one way only: true leaves the column as it is and does not bring back one hidden earlier.
void TWorkTableGrid_F::HideUnless(const char* field, bool visible) {
    if (!visible) dxDBGrid1->SetColVisible(QLatin1String(field), false);
}

void TWorkTableGrid_F::SetStating(const QString& text) {
    lStating->setText(text);
    lStating->setVisible(!text.isEmpty());
}

// The label comes down on failure as well, and a failed or empty query turns the buttons off again
// after an earlier run had turned them on. RecordCount is asked only after a successful open.
bool TWorkTableGrid_F::OpenRows(const QString& sql, const QVariantList& values) {
    const bool ok = dxDBGrid1->Open(sql.isEmpty() ? spec_.designSql : sql, values);
    if (ok) dxDBGrid1->SetSummaryFormats();
    const bool rows = ok && dxDBGrid1->RecordCount() > 0;
    btnSave->setEnabled(rows);
    if (btnLink) btnLink->setEnabled(rows);
    SetStating(QString());
    return ok;
}

void TWorkTableGrid_F::btnSaveClick() {
    // The grid's own saver callback also leads here, so the disabled state of btnSave does not
    // replace this test.
    if (!dxDBGrid1->IsOpen()) return;
    const QString caption = windowTitle();
    const QString file = AskExportFile(this, caption + '(' + MVars->LogDateText + ')', false);
    if (file.isEmpty()) return;
    // The age warning names its limit date where the others name the business date.
    const QString line2 = spec_.hintLine && !pHInt->text().isEmpty() && QLatin1String(spec_.key) == QLatin1String("InDateWarn_F")
                              ? pHInt->text()
                              : MVars->LogDateText;
    ExportGridToExcel(dxDBGrid1, file, caption, line2, pSubTitle->text(), pFooter->text());
}

void TWorkTableGrid_F::NPrintClick() {
    if (!dxDBGrid1->IsOpen()) return;
    PrintGridReport(dxDBGrid1, windowTitle(), pFooter->text());
}

void TWorkTableGrid_F::btnLinkClick() {
    // A double click on the grid arrives here without passing through btnLink, so the conditions
    // that enable the button are tested again.
    if (!btnLink || !dxDBGrid1->IsOpen() || dxDBGrid1->RecordCount() == 0) return;
    // Only the date part is parsed: "2024-03-05 14:30:00" becomes 2024-03-05. A blank or
    // differently written date is invalid and ends the jump below.
    const QDate day = QDate::fromString(dxDBGrid1->FocusedText(QStringLiteral("Biz_Date")).left(10), QStringLiteral("yyyy-MM-dd"));
    const QString goods = dxDBGrid1->FocusedText(QStringLiteral("Material_ID"));
    if (!day.isValid() || goods.isEmpty()) return;
    const QString title = dxDBGrid1->FocusedText(QStringLiteral("Material_Name"));
    // The whole day, whether the rows hold a time of day or not.
    const auto onDay = [&](const char* column) {
        // A half-open range: for 2024-02-29 it gives >='2024-02-29' and <'2024-03-01', as addDays
        // carries over the month end. One arg call fills all the places at once, so a percent sign
        // in a goods number is not taken for a placeholder.
        return QStringLiteral(" and %1>=%2 and %1<%3 and Material_ID=%4 ")
            .arg(QLatin1String(column), QuotedStr(day.toString(QStringLiteral("yyyy-MM-dd"))),
                 QuotedStr(day.addDays(1).toString(QStringLiteral("yyyy-MM-dd"))), QuotedStr(goods));
    };
    // Rows of any other bill type, or with none, go to the sales query.
    if (dxDBGrid1->FocusedText(QStringLiteral("BillType_Name")) == QStringLiteral("入库"))
        OpenLinkedQryAuditorWhere(title, onDay("In_Date"));
    else
        OpenLinkedQryOutMemoWhere(title, onDay("PerOut_Date"));
    SetFunctionCaption(windowTitle());
}

void TWorkTableGrid_F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SetFunctionCaption(windowTitle());
}

void TWorkTableGrid_F::closeEvent(QCloseEvent* event) {
    if (spec_.savedLayout) dxDBGrid1->SaveGridLayout();
    ClearFunctionCaptionOf(windowTitle());
    QWidget::closeEvent(event);
}

TWorkTableGrid_F* OpenWorkTableGrid(const TWorkTableGridSpec& spec, const QString& code, const TWorkGridTexts& texts) {
    if (!Main_F) return nullptr;
    // The lambda refers to spec instead of copying it, so spec must live for as long as the entry
    // may be run; the window then keeps its own copy.
    const FunctionEntry entry{code, QLatin1String(spec.key), nullptr, [&](QWidget*) -> QWidget* { return new TWorkTableGrid_F(spec); }, {}};
    // Has to be read before OpenQueryFunction, after which the window is there in both cases. It
    // keeps a newly made window from being forced out of its maximized state.
    const bool wasOpen = Main_F->FindOpenForm(QLatin1String(spec.key)) != nullptr;
    auto* w = qobject_cast<TWorkTableGrid_F*>(Main_F->OpenQueryFunction(entry, texts.title));
    if (!w) return nullptr;
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) {
        // A window run again comes back to its normal size.
        if (wasOpen && (sub->isMaximized() || sub->isMinimized())) sub->showNormal();
        sub->setWindowTitle(texts.title);
    }
    // The frame's title is set separately above; the widget's own title is what export, print and
    // the function caption use.
    w->setWindowTitle(texts.title);
    w->pSubTitle->setText(texts.subTitle);
    w->pHInt->setText(texts.hint);
    w->pFooter->setText(texts.footer);
    w->SetStating(QStringLiteral("正在统计..."));
    return w;
}
