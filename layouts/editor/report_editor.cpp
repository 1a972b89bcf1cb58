/*
 * Runs the report designer window: it owns the report being edited, while the surface draws it and
 * the property panel changes its parts. A report comes in through LoadBody or NewFromFields, and
 * showReport then hands it to the surface. Selecting something on the surface fills the panel, and
 * the panel's signals come back to mark the template as changed and to repaint or rebuild.
 * Editor->modified is the shared state: Save clears it on success, and printing and closing read
 * it to learn whether the save worked. report_ may be null, so commands test it first.
 */
#include "layouts/editor/report_editor.h"

#include "common/message_boxes.h"
#include "layouts/editor/design_surface.h"
#include "layouts/editor/field_chooser.h"
#include "layouts/editor/item_kinds.h"
#include "layouts/editor/page_settings.h"
#include "layouts/editor/property_panel.h"
#include "layouts/editor/report_builder.h"
#include "layouts/editor/sm_report.h"
#include "layouts/editor/template_body.h"
#include "layouts/engine/report.h"
#include "platform/dialog_host.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

QToolButton* button(QToolBar* bar, const QString& name, const QString& text, const QString& hint) {
    auto* b = new QToolButton(bar);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(hint);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}
}  // namespace

TQRSMEditor_F::TQRSMEditor_F(TSMReport* component, QWidget* parent) : QDialog(parent), component_(component) {
    setObjectName(QStringLiteral("QRSMEditor_F"));
    setWindowTitle(u("报表编辑器"));
    setWindowFlag(Qt::Window);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(1000, 700);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    ToolBar1 = new QToolBar(this);
    BtnNew = button(ToolBar1, "BtnNew", u("新建&A"), u("新建报表模板"));
    BtnOpen = button(ToolBar1, "BtnOpen", u("打开&O"), u("打开现有报表模板"));
    BtnSave = button(ToolBar1, "BtnSave", u("保存&S"), u("保存或另存模板文件"));
    btnSaveAs = button(ToolBar1, "btnSaveAs", u("另存为&L"), u("保存或另存模板文件"));
    BtnPrint = button(ToolBar1, "BtnPrint", u("预览/打印"), QString());
    ToolBar1->addSeparator();
    BtnFullPage = button(ToolBar1, "BtnFullPage", u("全页"), QString());
    BtnFitToWin = button(ToolBar1, "BtnFitToWin", u("默认宽度"), QString());
    BtnFitToWidth = button(ToolBar1, "BtnFitToWidth", u("最佳宽度"), QString());
    ToolBar1->addSeparator();
    btnExit = button(ToolBar1, "btnExit", u("返回&X"), QString());
    root->addWidget(ToolBar1);

    auto* middle = new QHBoxLayout;
    Editor = new TDesignSurface(this);
    middle->addWidget(Editor, 1);
    Properties = new TPropertyPanel(this);
    middle->addWidget(Properties);
    root->addLayout(middle, 1);

    ToolBar2 = new QToolBar(this);
    ToolBar2->addWidget(new QLabel(u("添加控件步骤：1.单击控件(如：标签) 2.单击想放置的报表区域(如：表头) 3.修改控件属性(如：标题)"), ToolBar2));
    root->addWidget(ToolBar2);
    auto* kinds = new QToolBar(this);
    BtnLabel = button(kinds, "BtnLabel", u("标签"), u("加入文字标签"));
    BtnText = button(kinds, "BtnText", u("字段"), u("加入数据字段内容"));
    btnSum = button(kinds, "btnSum", u("求和"), u("加入合计值"));
    BtnSys = button(kinds, "BtnSys", u("系统字段"), u("设置日期或页码等"));
    BtnShape = button(kinds, "BtnShape", u("表格线"), u("加入表格线"));
    BtnImage = button(kinds, "BtnImage", u("图片"), u("加入图片或照片"));
    kinds->addSeparator();
    BtnDel = button(kinds, "BtnDel", u("删除"), u("删除选中的控件"));
    BtnBringUp = button(kinds, "BtnBringUp", u("上层"), u("将控件提到最上层"));
    BtnSendBack = button(kinds, "BtnSendBack", u("下层"), u("将控件送至最下层"));
    btnUnSelect = button(kinds, "btnUnSelect", u("不选择"), u("取消当前选择的控件"));
    btnAllView = button(kinds, "btnAllView", u("刷新"), u("刷新所有报表控件，使之可见"));
    kinds->addSeparator();
    BtnOrientLand = button(kinds, "BtnOrientLand", u("横向"), QString());
    BtnOrientPost = button(kinds, "BtnOrientPost", u("纵向"), QString());
    BtnSet = button(kinds, "BtnSet", u("页面设置"), QString());
    kinds->addSeparator();
    lKind = new QLabel(u("控件类型"), kinds);
    eKind = new QLabel(kinds);
    eKind->setStyleSheet(QStringLiteral("color: green"));
    // A widget in a tool bar is shown and hidden through its action, so the one for the label is
    // kept. eKind has no such handle here and is emptied instead.
    kindShown_ = kinds->addWidget(lKind);
    kinds->addWidget(eKind);
    kindShown_->setVisible(false);
    root->addWidget(kinds);
    // The second row of tools follows the hint bar, so showReport and NewFromFields switch both by
    // showing or hiding ToolBar2.
    connect(ToolBar2, &QToolBar::visibilityChanged, kinds, &QWidget::setVisible);
    ToolBar2->hide();
    kinds->hide();

    StatusBar1 = new QStatusBar(this);
    root->addWidget(StatusBar1);

    connect(BtnNew, &QToolButton::clicked, this, &TQRSMEditor_F::BtnNewClick);
    connect(BtnOpen, &QToolButton::clicked, this, &TQRSMEditor_F::BtnOpenClick);
    connect(BtnSave, &QToolButton::clicked, this, [this] { Save(false); });
    connect(btnSaveAs, &QToolButton::clicked, this, [this] { Save(true); });
    connect(BtnPrint, &QToolButton::clicked, this, &TQRSMEditor_F::BtnPrintClick);
    connect(BtnFullPage, &QToolButton::clicked, this, &TQRSMEditor_F::FullPage);
    connect(BtnFitToWin, &QToolButton::clicked, this, &TQRSMEditor_F::FitToWin);
    connect(BtnFitToWidth, &QToolButton::clicked, this, &TQRSMEditor_F::FitToWidth);
    connect(btnExit, &QToolButton::clicked, this, &QDialog::close);
    const struct {
        QToolButton* button;
        const char* kind;
    } arming[] = {{BtnLabel, "TQRLabel"}, {BtnText, "TQRDBText"}, {btnSum, "TQRExpr"},
                  {BtnSys, "TQRSysData"}, {BtnShape, "TQRShape"}, {BtnImage, "TQRImage"}};
    // The entry is captured by copy because the array ends with the constructor; the kind names
    // are literals and remain valid.
    for (const auto& a : arming)
        connect(a.button, &QToolButton::clicked, this, [this, a] { armKind(QString::fromLatin1(a.kind), a.button); });
    connect(BtnDel, &QToolButton::clicked, this, &TQRSMEditor_F::BtnDelClick);
    connect(BtnBringUp, &QToolButton::clicked, this, [this] { BringUp(true); });
    connect(BtnSendBack, &QToolButton::clicked, this, [this] { BringUp(false); });
    // Leaves placing mode as well as the selection: arming with an empty kind means that the next
    // click adds nothing.
    connect(btnUnSelect, &QToolButton::clicked, this, [this] {
        Editor->unselectAll();
        Editor->arm(QString());
        eKind->clear();
        kindShown_->setVisible(false);
    });
    connect(btnAllView, &QToolButton::clicked, this, &TQRSMEditor_F::RefreshAll);
    connect(BtnOrientLand, &QToolButton::clicked, this, [this] { Orient(true); });
    connect(BtnOrientPost, &QToolButton::clicked, this, [this] { Orient(false); });
    connect(BtnSet, &QToolButton::clicked, this, &TQRSMEditor_F::BtnSetClick);
    connect(Editor, &TDesignSurface::selectionChanged, this, &TQRSMEditor_F::selectionChanged);
    connect(Editor, &TDesignSurface::added, this, [this] {
        eKind->clear();
        kindShown_->setVisible(false);
    });
    // A change made on the surface, such as a new position, runs the selection slot again so that
    // the panel shows the current values.
    connect(Editor, &TDesignSurface::changed, this, &TQRSMEditor_F::selectionChanged);
    // A changed property is a change of the template: closing asks before it is lost.
    connect(Properties, &TPropertyPanel::edited, this, [this] {
        Editor->modified = true;
        Editor->viewport()->update();
    });
    // A new band height shifts the bands below it, so a repaint is not enough.
    connect(Properties, &TPropertyPanel::bandResized, this, [this] { Editor->rebuild(); });
    BtnDel->setEnabled(false);
}

TQRSMEditor_F::~TQRSMEditor_F() {
    // Members are destroyed before QWidget deletes the child widgets, so the surface would outlive
    // the report it points to.
    Editor->setReport(nullptr);
}

void TQRSMEditor_F::SetDataSet(std::shared_ptr<TSMDataSet> data) {
    data_ = std::move(data);
    FillFieldList();
}

void TQRSMEditor_F::SetStatus(const QString& text) { StatusBar1->showMessage(text); }

void TQRSMEditor_F::FillFieldList() {
    // Without data the panel keeps its present lists.
    if (data_) Properties->setFields(data_->fieldNames(), data_->sumFieldNames());
}

// Common last step for a loaded and for a newly built report. The panel stays hidden until
// something is selected.
void TQRSMEditor_F::showReport() {
    Editor->setReport(report_.get());
    Editor->setZoom(100);
    FillFieldList();
    ToolBar2->show();
    Properties->hide();
}

bool TQRSMEditor_F::LoadBody(const QByteArray& body) {
    // Read into a report of its own, so a body that cannot be read leaves the one on screen
    // untouched.
    auto read = std::make_unique<TReport>();
    QString error;
    if (!ReadTemplateBody(body, *read, &error)) {
        DialogHost::current().messageBox({u("报表"), error, MsgIcon::Error, {IDOK}, IDOK});
        return false;
    }
    report_ = std::move(read);
    showReport();
    Editor->modified = true;   // a loaded template is saved again on closing when the operator says so
    setWindowTitle(u("报表 - ") + component_->FileName);
    return true;
}

// True lets the caller go on. Nothing is asked when there is no report or no change, and Cancel is
// the answer that stops the caller.
bool TQRSMEditor_F::askToSave(const QString& question) {
    if (!Editor->modified || !report_) return true;
    const int answer = AskYesNoCancel(question);
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) Save(false);
    return true;
}

void TQRSMEditor_F::BtnNewClick() {
    if (!askToSave(u("当前打开的报表已经改动，是否保存?"))) return;
    NewFromFields();
}

// Drops the current report without asking, as BtnNewClick has asked already. If there is no data
// or the chooser is cancelled, the window stays without a report and its tools stay hidden.
void TQRSMEditor_F::NewFromFields() {
    Properties->hide();
    ToolBar2->hide();
    SetStatus(u("新建报表"));
    // A file that does not exist yet cannot be overwritten, so the first save may go straight to
    // that name.
    if (!QFileInfo::exists(SMStruct.FileName)) {
        SMStruct.SaveDirect = true;
        SetStatus(u("新建报表：") + SMStruct.FileName);
    }
    // The surface has to let go of the report before it is deleted on the next line.
    Editor->setReport(nullptr);
    report_.reset();
    if (data_) {
        TQRSMdata_F chooser(data_, this);
        if (chooser.exec() == QDialog::Accepted) {
            // Built aside and handed over when complete: if a chosen name is unknown,
            // BuildListReport throws and report_ stays empty instead of half filled.
            auto fresh = std::make_unique<TReport>();
            fresh->title = SMStruct.Title;
            fresh->design[QStringLiteral("units")] = QStringLiteral("MM");
            BuildListReport(*fresh, *data_, chooser.FieldList, SMStruct.Mode, SMStruct.Title);
            report_ = std::move(fresh);
            showReport();
        }
    }
    // A fresh layout counts as unchanged, so closing it right away asks nothing.
    Editor->modified = false;
    BtnDel->setEnabled(false);
}

void TQRSMEditor_F::BtnOpenClick() {
    if (askToSave(u("当前打开的报表已经改动，是否保存?"))) {
        QByteArray body;
        if (component_->OpenTemplateForEdit(body)) LoadBody(body);
    }
    SetStatus(u("编辑") + windowTitle());
    // The component knows which file was opened; taking its name over makes the next direct save
    // go to that file.
    SMStruct.FileName = component_->FileName;
    BtnDel->setEnabled(false);
}

// Writes the template and reports the outcome through Editor->modified, which is cleared on
// success alone.
void TQRSMEditor_F::Save(bool as) {
    if (!report_) {
        ShowInfo(u("当前没有要保存的报表模板！"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QByteArray body = WriteTemplateBody(*report_);
    // The direct way needs both a plain save and SaveDirect; without SaveDirect even a plain save
    // goes through SaveTemplateAs.
    const bool saved = !as && SMStruct.SaveDirect ? component_->SaveTemplate(body, SMStruct.FileName) : component_->SaveTemplateAs(body);
    QApplication::restoreOverrideCursor();
    if (saved) {
        Editor->modified = false;
        // Saving under another name changes the file, so the name is read back for the next save
        // and the title.
        SMStruct.FileName = component_->FileName;
        setWindowTitle(u("报表 - ") + component_->FileName);
    }
    SetStatus(u("编辑报表 - ") + SMStruct.FileName);
    BtnDel->setEnabled(false);
}

// The preview is made from the saved file, not from the report in memory, so saving comes first.
void TQRSMEditor_F::BtnPrintClick() {
    if (!report_) {
        ShowInfo(u("当前没有要预览的报表!"));
        return;
    }
    // Lets the save below write to the known name. It stays set, so later plain saves take the
    // direct way too.
    SMStruct.SaveDirect = true;
    Save(false);
    if (Editor->modified) return;   // not saved: the reason was shown
    component_->PreviewReport(data_, SMStruct.FileName);
}

void TQRSMEditor_F::BtnDelClick() {
    if (!report_) {
        ShowInfo(u("当前没有要删除的项目!"));
        return;
    }
    if (DialogHost::current().messageBox({u("询问"), u("确实要删除当前所选项目吗？"), MsgIcon::Warning, {IDYES, IDNO}, IDNO}) != IDYES) return;
    if (!Editor->deleteSelection()) ShowInfo(u("请选择要要删除的项目!"));
    Properties->hide();
}

void TQRSMEditor_F::BtnSetClick() {
    if (!report_) return;
    Editor->unselectAll();
    TQRSMPageSet_F settings(this);
    settings.SetReport(report_.get());
    // Applied covers settings that were taken over before the dialog was cancelled; they have
    // changed the report just the same.
    if (settings.exec() == QDialog::Accepted || settings.Applied) {
        Editor->modified = true;
        Editor->rebuild();
    }
}

void TQRSMEditor_F::FitToWin() {
    if (!report_) {
        DialogHost::current().messageBox({u("提示"), u("请先选定一个报表!"), MsgIcon::Information, {IDOK}, IDOK});
        return;
    }
    Editor->setZoom(100);
    Editor->horizontalScrollBar()->setValue(0);
    Editor->verticalScrollBar()->setValue(0);
}

// FitToWin first resets zoom and scrolling and, without a report, shows the message; the test
// after it then merely leaves.
void TQRSMEditor_F::FitToWidth() {
    FitToWin();
    if (!report_) return;
    // Zoom is in percent, and 95 instead of 100 leaves a margin: a view 800 wide and a page 1000
    // wide give 76.
    Editor->setZoom(std::round(Editor->viewport()->width() / (report_->pageSizeMm().width() * kPixelsPerMm) * 95));
}

void TQRSMEditor_F::FullPage() {
    FitToWin();
    if (!report_) return;
    const QSizeF mm = report_->pageSizeMm();
    const double a = std::round(Editor->viewport()->width() / (mm.width() * kPixelsPerMm) * 95);
    const double b = std::round(Editor->viewport()->height() / (mm.height() * kPixelsPerMm) * 95);
    // The smaller zoom lets both directions fit: with 76 for the width and 41 for the height the
    // page is shown at 41.
    Editor->setZoom(std::min(a, b));
}

void TQRSMEditor_F::Orient(bool landscape) {
    // Choosing the orientation the page already has does not mark the template as changed.
    if (!report_ || report_->landscape == landscape) return;
    report_->landscape = landscape;
    Editor->modified = true;
    Editor->rebuild();
}

// Changes the item's place in its band's list, the end for front and the start for back. With
// several items selected just the first one moves.
void TQRSMEditor_F::BringUp(bool front) {
    const QList<TItemGraphic*> chosen = Editor->selectedItems();
    if (!report_ || chosen.isEmpty()) return;
    TItemGraphic* g = chosen.first();
    auto& items = g->band->items;
    const auto it = std::find_if(items.begin(), items.end(), [g](const auto& i) { return i.get() == g->item; });
    if (it == items.end()) return;
    // Ownership is moved out before the entry is erased; erasing first would delete the item.
    auto held = std::move(*it);
    items.erase(it);
    TReportItem* item = held.get();
    if (front) items.push_back(std::move(held));
    else items.insert(items.begin(), std::move(held));
    Editor->modified = true;
    Editor->rebuild();
    // The rebuild makes new graphics, so the old g is no longer used and the selection is restored
    // through the item, whose address did not change.
    if (TItemGraphic* again = Editor->graphicOf(item)) again->setSelected(true);
}

// Brings items back into view: sizes of zero or less become 5, negative positions become 0, and
// items starting beyond the right or lower edge are pulled in.
void TQRSMEditor_F::RefreshAll() {
    if (!report_) return;
    for (const auto& b : report_->bands())
        for (const auto& i : b->items) {
            const double width = BandWidth(*report_, b->kind);
            const bool shape = KindOf(*i) == QLatin1String("TQRShape");
            // Sizes are repaired first because the positions below are calculated from them.
            if (i->width <= 0) i->width = 5;
            if (i->height <= 0) i->height = 5;
            if (i->left < 0) i->left = 0;
            if (i->top < 0) i->top = 0;
            const double right = width - 3, bottom = b->height - 4;
            // In a band 700 wide the limit is 697: a label at 800 that is 60 wide moves to 637,
            // while an upright rule 4 wide moves to 695 and so stays on the edge.
            if (i->left > right) i->left = shape ? right - std::round(i->width / 2) : right - i->width;
            if (i->top > bottom) i->top = shape ? bottom : bottom - i->height;
        }
    Editor->rebuild();
}

// Prepares the surface to place a printable of this kind at the next click; its added signal then
// clears the kind shown here.
void TQRSMEditor_F::armKind(const QString& kind, QToolButton* button) {
    if (!report_) return;
    Editor->unselectAll();
    Editor->arm(kind);
    eKind->setText(button->text());
    kindShown_->setVisible(true);
}

void TQRSMEditor_F::selectionChanged() {
    const QList<TItemGraphic*> items = Editor->selectedItems();
    const QList<TBandGraphic*> bands = Editor->selectedBands();
    if (items.size() + bands.size() == 0) {
        Properties->hide();
        BtnDel->setEnabled(false);
        return;
    }
    // With several things selected there is no single page to show, so panel and delete button
    // stay as they are.
    if (items.size() + bands.size() != 1) return;
    if (!items.isEmpty()) {
        // A picture chosen may be given another file: the template counts as changed.
        if (KindOf(*items.first()->item) == QLatin1String("TQRImage")) Editor->modified = true;
        // Neighbours have the default value 0, so the selected item is drawn above them and its
        // handles are not covered.
        items.first()->setZValue(1);
        Properties->showItem(items.first());
        BtnDel->setEnabled(true);
    } else {
        Properties->showBand(bands.first());
        // Bands cannot be deleted from here, printables can.
        BtnDel->setEnabled(false);
    }
}

bool TQRSMEditor_F::confirmClose() {
    if (!Editor->modified || !report_) return true;
    const int answer = AskYesNoCancel(u("当前报表已经改动，是否保存?"));
    if (answer == IDCANCEL) return false;
    if (answer == IDYES) {
        Save(false);
        if (Editor->modified) return false;   // not saved: the window stays with the template
    }
    // Needed after No as well: QDialog::closeEvent calls reject, which comes back here, and a flag
    // still set would ask the same question twice.
    Editor->modified = false;
    return true;
}

void TQRSMEditor_F::closeEvent(QCloseEvent* e) {
    if (!confirmClose()) {
        // Ignoring the event is what keeps the window open after Cancel or a failed save.
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void TQRSMEditor_F::reject() {
    // Esc and the window's own close both ask about unsaved changes first.
    if (confirmClose()) QDialog::reject();
}
