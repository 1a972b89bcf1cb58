// The GSP sheet grids: the rows of sheets 1, 2 and 9 in a result grid with the sheet's head and
// foot texts, saved as a workbook or printed with them.
#include "gsp/gsp_record_grids.h"

#include "common/excel_export.h"
#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "gsp/gsp_record_print.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Shows a GSP sheet's rows in a grid and sends them, with the sheet's texts, to a workbook or the
// printer. OpenGspRecordGrid has the main window supply the sheet's window, sets its title, period
// and footer, then calls Fill with the sheet's statement. Fill opens the grid and lets
// setOutputEnabled switch the buttons and the grid's menu commands by the outcome. Button and grid
// menu share btnSaveClick for saving and btnPrintClick for printing, and both take the title and
// footer from the window as they stand at that moment.
struct GridColumns {
    QStringList fields, captions;
    QStringList hidden;
    const char* countField;
};

// Fields and captions are paired by position, so a column has to be added or removed at the same
// place in both lists. Any sheet but 1 and 2 gets the order record's columns.
GridColumns columnsOf(int sheet) {
    if (sheet == 1)
        return {{"In_Date", "Material_Name", "Material_Pattern", "ReagentType_Name", "Authorize_No", "Create_Addr", "In_Num",
                 "Batch_No", "SupplierCom_Name", "Buy_Man", "Valid_Date", "Retail_Price", "Job_Price", "In_Name"},
                {"购进日期", "品名", "规格", "剂型", "批准文号", "生产企业", "数量", "批号", "供应商名称", "采购员", "有效期",
                 "零售价", "批发价", "经手人"},
                {"Job_Price", "In_Name"},
                "Material_Name"};
    if (sheet == 2)
        return {{"In_Date", "SupplierCom_Name", "Material_Name", "ReagentType_Name", "Material_Pattern", "MaterialUnit_Name",
                 "In_Num", "Create_Addr", "Batch_No", "Authorize_No", "Reg_Have", "Cert_Have", "Valid_Date", "Face_Chk",
                 "In_Option", "S_Seller", "Chk_Man"},
                {"购进日期", "供应商名称", "品名", "剂型", "规格", "单位", "数量", "生产企业", "批号", "批准文号", "注册商标",
                 "合格证", "有效期", "包装外观检查情况及结论", "意见", "采购员", "验收员"},
                {},
                "Material_Name"};
    return {{"In_Date", "SupplierCom_Name", "Material_Name", "Material_Pattern", "Create_Addr", "In_Num", "Supply_Mode",
             "Record_Man"},
            {"订货日期", "供货单位", "品名", "规格", "生产厂家", "数量", "供货方式及联系电话", "记录人"},
            {},
            "SupplierCom_Name"};
}
}  // namespace

// Used both as the window's object name and as the form name in the entry given to Main_F, so the
// two cannot drift apart.
QString TGspRecordGrid_F::FormName(int sheet) {
    return sheet == 1 ? QStringLiteral("GspBuyRec_F") : sheet == 2 ? QStringLiteral("GspBuyChkRec_F") : QStringLiteral("GspInRec_F");
}

TGspRecordGrid_F::TGspRecordGrid_F(int sheet, const QString& certificate, QWidget* parent)
    : QWidget(parent), Sheet(sheet), certificate_(certificate) {
    setObjectName(FormName(sheet));
    btnExit = new QPushButton(QStringLiteral("返回(&X)"), this);
    btnSave = new QPushButton(sheet == 9 ? QStringLiteral("存成EXCEL (&A)") : QStringLiteral("存成Excel(&A)"), this);
    btnPrint = new QPushButton(QStringLiteral("直接打印(&P)"), this);
    // Sheet 9 has no print button; it is printed from the grid's menu.
    btnPrint->setVisible(sheet != 9);
    lStating = new QLabel(QStringLiteral("正在统计..."), this);
    lStating->hide();
    pSubTitle = new QLabel(this);
    pSubTitle->setAlignment(Qt::AlignCenter);
    pHInt = new QLabel(this);
    pFooter = new QLabel(this);
    dxDBGrid1 = new TResultGrid(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    dxDBGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));
    const GridColumns c = columnsOf(sheet);
    dxDBGrid1->SetCaptions(c.fields, c.captions);
    dxDBGrid1->SetSumColumns({QStringLiteral("In_Num")});
    dxDBGrid1->SetCountColumn(QString::fromLatin1(c.countField));
    // On sheet 1 this hides Job_Price and In_Name, which still have their captions set.
    for (const QString& f : c.hidden) dxDBGrid1->SetColVisible(f, false);
    dxDBGrid1->NHideAnRec->setVisible(false);
    dxDBGrid1->NViewAllRec->setVisible(false);
    dxDBGrid1->NSearchBySelected->setVisible(false);
    dxDBGrid1->NNotSelSearch->setVisible(false);

    auto* top = new QHBoxLayout;
    top->addWidget(btnExit);
    top->addWidget(btnSave);
    top->addWidget(btnPrint);
    top->addWidget(lStating, 1);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(pSubTitle);
    main->addWidget(pHInt);
    main->addWidget(dxDBGrid1, 1);
    main->addWidget(pFooter);
    // Output stays off until Fill has found rows.
    setOutputEnabled(false);
    connect(btnSave, &QPushButton::clicked, this, &TGspRecordGrid_F::btnSaveClick);
    connect(btnPrint, &QPushButton::clicked, this, &TGspRecordGrid_F::btnPrintClick);
    // The grid menu's export and print are this window's, with its texts.
    dxDBGrid1->SetExcelSaver([this] { btnSaveClick(); });
    dxDBGrid1->SetPrinter([this] { btnPrintClick(); });
    connect(btnExit, &QPushButton::clicked, this, [this] {
        // Closing the MDI frame passes the close on to this widget, so closeEvent runs either way.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });
}

void TGspRecordGrid_F::setOutputEnabled(bool enabled) {
    btnSave->setEnabled(enabled);
    btnPrint->setEnabled(enabled);
    // The order record's menu commands stay on: an empty sheet is still a form to fill by hand.
    const bool menu = enabled || Sheet == 9;
    dxDBGrid1->N_EXCEL->setEnabled(menu);
    dxDBGrid1->NPrint->setEnabled(menu);
}

// A failed statement and one without rows end alike, with both buttons off. The summary formats
// are set after a successful opening, whether or not rows came.
void TGspRecordGrid_F::Fill(const TGspStatement& statement) {
    const bool ok = dxDBGrid1->Open(statement.sql, statement.values);
    StepProgress(8);
    if (ok) dxDBGrid1->SetSummaryFormats();
    setOutputEnabled(ok && dxDBGrid1->RecordCount() > 0);
}

void TGspRecordGrid_F::btnSaveClick() {
    // The grid's menu gets here without the button, so the button's state is checked again. Sheet
    // 9 goes on even without rows, in step with the menu commands that setOutputEnabled leaves on
    // for it.
    if (!btnSave->isEnabled() && Sheet != 9) return;
    const QString caption = windowTitle();
    // The suggested name is the title with the log date in brackets. An empty answer ends the save
    // before anything is exported.
    const QString file = AskExportFile(this, caption + '(' + MVars->LogDateText + ')', false);
    if (file.isEmpty()) return;
    ExportGridToExcel(dxDBGrid1, file, caption, QStringLiteral("打印日期：") + MVars->LogDateText, pSubTitle->text(),
                      pFooter->text());
}

void TGspRecordGrid_F::btnPrintClick() {
    // Same rule as for saving: on sheet 9 the hidden button may be disabled while the menu still
    // prints.
    if (!btnPrint->isEnabled() && Sheet != 9) return;
    PrintGridReport(dxDBGrid1, windowTitle(), pFooter->text());
}

void TGspRecordGrid_F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    SetFunctionCaption(windowTitle());
}

void TGspRecordGrid_F::closeEvent(QCloseEvent* event) {
    dxDBGrid1->SaveGridLayout();
    // Names the title, as showEvent did when it set the caption, so the title should not change in
    // between without the caption being set again.
    ClearFunctionCaptionOf(windowTitle());
    QWidget::closeEvent(event);
}

void OpenGspRecordGrid(int sheet, const TGspRecordRequest& r) {
    const QString name = GspSheetName(sheet, SysPara.GoodsTitle);
    // Sheet 2 goes by the title typed in the launcher, the others by the unit's name followed by
    // the sheet's name.
    const QString caption = sheet == 2 ? r.title : DBVarObj->CurComUnitName + name;
    TGspRecordGrid_F* w = nullptr;
    if (Main_F) {
        // The maker holds sheet and r by reference, so it must not be kept or called after this
        // function returns.
        const FunctionEntry entry{QString(), TGspRecordGrid_F::FormName(sheet), nullptr,
                                  [&](QWidget*) -> QWidget* { return new TGspRecordGrid_F(sheet, r.fitCert); }, {}};
        w = qobject_cast<TGspRecordGrid_F*>(Main_F->OpenQueryFunction(entry, sheet == 2 ? r.title : name));
    }
    // Without a main window, or when no window of this type came back, the progress display still
    // has to be taken down before leaving.
    if (!w) {
        HideProgress();
        return;
    }
    w->setWindowTitle(caption);
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->parentWidget())) sub->setWindowTitle(caption);
    w->lStating->show();
    w->pSubTitle->setText(r.dateText);
    w->pHInt->hide();
    w->pFooter->setText(QStringLiteral("  制表人：") + r.rptMan + QStringLiteral("   制表日期：") + r.rptDate);
    TGspSheetFilter filter = r.filter;
    // The certificate stays what it was when the window was made.
    filter.certificate = w->Certificate();
    w->Fill(GspSheetStatement(sheet, filter, true, DBVarObj->CurComUnitID));
    w->lStating->hide();
    HideProgress();
}
