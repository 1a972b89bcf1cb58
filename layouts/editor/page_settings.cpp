/*
 * Shows a report's page settings in a dialog and writes them back to the same report. LoadSettings
 * fills the controls from the report, and ApplySettings checks the lengths against the paper
 * before it writes. Lengths are millimetres inside and pass through showLength and readLength,
 * which convert by the unit factors LoadSettings has set, so the unit must be known before a
 * length is shown. Each length edit carries its own state in properties: the exact millimetres and
 * the text shown for them, and the text to fall back on after a value that is too big.
 */
#include "layouts/editor/page_settings.h"

#include "common/message_boxes.h"
#include "layouts/editor/item_kinds.h"
#include "layouts/engine/report.h"
#include "platform/print_device.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
QString mm(double v) { return QString::number(v, 'f', 2); }

// Loading and applying both walk this list; a band kind not in it, such as GroupFooter, is left
// alone by the dialog.
const TBandKind kBandOrder[] = {TBandKind::PageHeader, TBandKind::Title, TBandKind::ColumnHeader,
                                TBandKind::Detail, TBandKind::Summary, TBandKind::PageFooter};

// The units lengths are shown in, by the millimetres one holds across and down the page. A
// character is a text printer's: ten to the inch across, six lines to the inch down.
struct TLengthUnit {
    const char* name;
    double across, down;
};
constexpr TLengthUnit kUnits[] = {{"MM", 1, 1},
                                  {"Inches", 25.4, 25.4},
                                  {"Pixes", 1 / kPixelsPerMm, 1 / kPixelsPerMm},
                                  {"Characters", 2.54, 25.4 / 6},
                                  {"Native", 0.1, 0.1}};

// An unknown or empty name gives the first entry, millimetres.
const TLengthUnit& unitNamed(const QString& name) {
    for (const TLengthUnit& unit : kUnits)
        if (name == QLatin1String(unit.name)) return unit;
    return kUnits[0];
}
}  // namespace

// A code without a valid size gives an empty name, which the paper list uses to leave out such
// codes. The name is also the key by which ApplySettings finds the code again.
QString PaperListName(int code) {
    if (code == kCustomPaper) return QStringLiteral("Custom Size");
    const QSizeF s = PaperCodeSizeMm(code);
    if (!s.isValid()) return {};
    return PaperCodeName(code) + QStringLiteral(" %1 x %2 mm").arg(s.width()).arg(s.height());
}

QLineEdit* TQRSMPageSet_F::numberEdit() {
    auto* e = new QLineEdit(this);
    // The pattern lets through an empty text and a lone ".", which are no numbers, so readLength
    // must still check the conversion.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), e));
    // The dialog watches the edit for its FocusIn event, where eventFilter stores the text
    // checkValue may have to restore.
    e->installEventFilter(this);
    edits_ << e;
    connect(e, &QLineEdit::editingFinished, this, [this, e] { checkValue(e); });
    return e;
}

TQRSMPageSet_F::TQRSMPageSet_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("QRSMPageSet_F"));
    setWindowTitle(u("报表设置"));
    auto* root = new QGridLayout(this);

    auto* paper = new QGroupBox(u("纸张"), this);
    auto* pg = new QGridLayout(paper);
    PaperSize = new QComboBox(paper);
    QStringList papers;
    for (int code = 1; code <= kCustomPaper; ++code)
        if (!PaperListName(code).isEmpty()) papers << PaperListName(code);
    // Sorting by text breaks any link between row and paper code, so the choice is looked up by
    // its text, never by its index.
    papers.sort();
    PaperSize->addItems(papers);
    PageWidth = numberEdit(), PageLength = numberEdit();
    OrientationCB = new QComboBox(paper);
    OrientationCB->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
    pg->addWidget(PaperSize, 0, 0, 1, 2);
    pg->addWidget(new QLabel(u("宽度"), paper), 1, 0), pg->addWidget(PageWidth, 1, 1);
    pg->addWidget(new QLabel(u("长度"), paper), 2, 0), pg->addWidget(PageLength, 2, 1);
    pg->addWidget(new QLabel(u("方向"), paper), 3, 0), pg->addWidget(OrientationCB, 3, 1);
    root->addWidget(paper, 0, 0);

    auto* margins = new QGroupBox(u("页边距"), this);
    auto* mg = new QGridLayout(margins);
    Topmargin = numberEdit(), BottomMargin = numberEdit(), LeftMargin = numberEdit(), RightMargin = numberEdit();
    ColumnMargin = numberEdit();
    Columns = new QSpinBox(margins);
    // At least one column, so the number of gaps, columns less one, is never negative in
    // ApplySettings.
    Columns->setRange(1, 99);
    const struct {
        const char* caption;
        QWidget* edit;
    } marginRows[] = {{"上", Topmargin}, {"下", BottomMargin}, {"左", LeftMargin}, {"右", RightMargin}, {"列间距", ColumnMargin}, {"列数/页", Columns}};
    int row = 0;
    for (const auto& r : marginRows) mg->addWidget(new QLabel(u(r.caption), margins), row, 0), mg->addWidget(r.edit, row++, 1);
    root->addWidget(margins, 0, 1);

    auto* other = new QGroupBox(u("其它"), this);
    auto* og = new QGridLayout(other);
    Units = new QComboBox(other);
    for (const TLengthUnit& unit : kUnits) Units->addItem(QString::fromLatin1(unit.name));
    FontName = new QComboBox(other);
    QStringList fonts = QFontDatabase::families();
    // These two are offered even where the system does not list them, as the first is the default
    // font LoadSettings looks for; duplicates are removed when the system has them too.
    fonts << u("宋体") << u("黑体");
    fonts.removeDuplicates();
    fonts.sort();
    FontName->addItems(fonts);
    FontSize = new QComboBox(other);
    FontSize->setEditable(true);
    FontSize->addItems({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"});
    og->addWidget(new QLabel(u("单位"), other), 0, 0), og->addWidget(Units, 0, 1);
    og->addWidget(new QLabel(u("字体"), other), 1, 0), og->addWidget(FontName, 1, 1);
    og->addWidget(new QLabel(u("字号"), other), 2, 0), og->addWidget(FontSize, 2, 1);
    root->addWidget(other, 1, 0);

    auto* frame = new QGroupBox(u("边框"), this);
    auto* fg = new QGridLayout(frame);
    PageFrameTop = new QCheckBox(u("上"), frame), PageFrameBottom = new QCheckBox(u("下"), frame);
    PageFrameLeft = new QCheckBox(u("左"), frame), PageFrameRight = new QCheckBox(u("右"), frame);
    fg->addWidget(PageFrameTop, 0, 0), fg->addWidget(PageFrameBottom, 0, 1), fg->addWidget(PageFrameLeft, 0, 2), fg->addWidget(PageFrameRight, 0, 3);
    ColorButton = new QPushButton(u("选择..."), frame);
    ColorButton->setAutoDefault(false);   // Enter in a length edit only checks the length
    connect(ColorButton, &QPushButton::clicked, this, [this] {
        const QColor c = QColorDialog::getColor(frameColor_, this);
        // A cancelled colour dialog returns an invalid colour, and the old one stays.
        if (c.isValid()) frameColor_ = c;
    });
    PageFramePenWidth = new QSpinBox(frame);
    PageFramePenWidth->setRange(0, 20);
    fg->addWidget(new QLabel(u("颜色"), frame), 1, 0), fg->addWidget(ColorButton, 1, 1);
    fg->addWidget(new QLabel(u("边框宽度"), frame), 1, 2), fg->addWidget(PageFramePenWidth, 1, 3);
    root->addWidget(frame, 1, 1);

    auto* bands = new QGroupBox(u("数据分区"), this);
    auto* bg = new QGridLayout(bands);
    const struct {
        TBandKind kind;
        const char* caption;
    } bandRows[] = {{TBandKind::Title, "标题区"}, {TBandKind::PageHeader, "页头区"}, {TBandKind::ColumnHeader, "数据列头"},
                    {TBandKind::Detail, "数据区"}, {TBandKind::PageFooter, "页尾区"}, {TBandKind::Summary, "合计区"}};
    row = 0;
    for (const auto& b : bandRows) {
        // The maps are keyed by band kind, and loading and applying look up each kind of
        // kBandOrder in them, so a kind added there needs a row here as well.
        BandBoxes[b.kind] = new QCheckBox(u(b.caption), bands);
        BandLengths[b.kind] = numberEdit();
        BandLengths[b.kind]->setMinimumWidth(80);
        bg->addWidget(BandBoxes[b.kind], row, 0);
        bg->addWidget(new QLabel(u("长度"), bands), row, 1);
        bg->addWidget(BandLengths[b.kind], row++, 2);
    }
    FirstPageHeader = new QCheckBox(u("打印第一页的页头"), bands);
    LastPageFooter = new QCheckBox(u("打印最后一页的页尾"), bands);
    bg->addWidget(FirstPageHeader, row++, 0, 1, 3);
    bg->addWidget(LastPageFooter, row, 0, 1, 3);
    root->addWidget(bands, 0, 2, 2, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Apply1 = new QPushButton(u("应用(&A)"), this);
    OK1 = new QPushButton(u("确定&O"), this);
    Cancel1 = new QPushButton(u("取消&X"), this);
    for (QPushButton* b : {Apply1, OK1, Cancel1}) b->setAutoDefault(false), buttons->addWidget(b);
    root->addLayout(buttons, 2, 0, 1, 3);
    connect(Apply1, &QPushButton::clicked, this, [this] {
        // Loading again after a successful apply shows the lengths in a newly chosen unit; after a
        // failed one the typed values stay for correction.
        if (ApplySettings()) LoadSettings();
    });
    connect(OK1, &QPushButton::clicked, this, [this] {
        if (ApplySettings()) accept();
    });
    connect(Cancel1, &QPushButton::clicked, this, &QDialog::reject);
}

// With nullptr the controls keep what they show, and ApplySettings returns false.
void TQRSMPageSet_F::SetReport(TReport* report) {
    report_ = report;
    if (report_) LoadSettings();
}

void TQRSMPageSet_F::showLength(QLineEdit* edit, double millimetres, bool down) {
    // Only the text is rounded; the exact value goes along as a property. 297 mm in inches shows
    // as 11.69, which read back would be 296.926 mm.
    edit->setText(mm(millimetres / (down ? unitDown_ : unitAcross_)));
    edit->setProperty("mm", millimetres);
    edit->setProperty("shown", edit->text());
}

bool TQRSMPageSet_F::readLength(QLineEdit* edit, double& millimetres, bool down) const {
    // A length shown and not changed keeps its exact value, whatever the unit rounded it to.
    if (edit->text() == edit->property("shown").toString() && edit->property("mm").isValid()) {
        millimetres = edit->property("mm").toDouble();
        return true;
    }
    bool ok = false;
    const double v = edit->text().toDouble(&ok);
    // An empty edit ends here too, so each page length must hold a number.
    if (!ok) {
        ShowError(u("“") + edit->text() + u("”不是有效的数字！"));
        return false;
    }
    // Typed numbers are in the unit last loaded: 2 with inches showing is 2 * 25.4 = 50.8 mm.
    millimetres = v * (down ? unitDown_ : unitAcross_);
    return true;
}

// Needs a report: SetReport calls it only with one, and the apply button only after ApplySettings
// has succeeded, which it cannot without one.
void TQRSMPageSet_F::LoadSettings() {
    const TReport& r = *report_;
    const TLengthUnit& unit = unitNamed(r.design.value(QStringLiteral("units"), QStringLiteral("MM")).toString());
    unitAcross_ = unit.across, unitDown_ = unit.down;
    PaperSize->setCurrentIndex(PaperSize->findText(PaperListName(r.paperCode)));
    // The edits show the paper upright, so a landscape size is turned back. ApplySettings likewise
    // passes on the upright size and sets the orientation after it.
    const QSizeF size = r.landscape ? r.pageSizeMm().transposed() : r.pageSizeMm();
    showLength(PageWidth, size.width(), false);
    showLength(PageLength, size.height(), true);
    OrientationCB->setCurrentIndex(r.landscape ? 1 : 0);
    showLength(Topmargin, r.marginTop, true), showLength(BottomMargin, r.marginBottom, true);
    showLength(LeftMargin, r.marginLeft, false), showLength(RightMargin, r.marginRight, false);
    showLength(ColumnMargin, r.columnSpaceMm, false);
    Columns->setValue(r.columns);
    const QString font = r.design.value(QStringLiteral("fontName"), u("宋体")).toString();
    FontName->setCurrentIndex(FontName->findText(font));
    FontSize->setEditText(r.design.value(QStringLiteral("fontSize"), 9).toString());
    PageFrameTop->setChecked(r.design.value(QStringLiteral("frameTop")).toBool());
    PageFrameBottom->setChecked(r.design.value(QStringLiteral("frameBottom")).toBool());
    PageFrameLeft->setChecked(r.design.value(QStringLiteral("frameLeft")).toBool());
    PageFrameRight->setChecked(r.design.value(QStringLiteral("frameRight")).toBool());
    frameColor_ = r.design.value(QStringLiteral("frameColor"), QColor(Qt::black)).value<QColor>();
    PageFramePenWidth->setValue(r.design.value(QStringLiteral("frameWidth"), 0).toInt());
    Units->setCurrentIndex(std::max(0, int(Units->findText(QString::fromLatin1(unit.name)))));
    for (TBandKind k : kBandOrder) {
        const TReportBand* b = r.band(k);
        BandBoxes[k]->setChecked(b != nullptr);
        // Band heights are kept in pixels and shown as lengths. The edit of an absent band is not
        // touched, so it is blank until that band has once been shown or a height typed.
        if (b) showLength(BandLengths[k], b->height / kPixelsPerMm, true);
    }
    FirstPageHeader->setChecked(r.firstPageHeader);
    LastPageFooter->setChecked(r.lastPageFooter);
    // An edit that has the focus during loading gets no new FocusIn, so the text to fall back on
    // is renewed here for all of them.
    for (QLineEdit* e : edits_) e->setProperty("held", e->text());
}

bool TQRSMPageSet_F::ApplySettings() {
    if (!report_) return false;
    TReport& r = *report_;
    double width = 0, length = 0, top = 0, bottom = 0, left = 0, right = 0, space = 0;
    // All page lengths are read into locals first, so an unreadable one returns before the report
    // has been changed.
    if (!readLength(PageWidth, width, false) || !readLength(PageLength, length, true) || !readLength(Topmargin, top, true) ||
        !readLength(BottomMargin, bottom, true) || !readLength(LeftMargin, left, false) || !readLength(RightMargin, right, false) ||
        !readLength(ColumnMargin, space, false))
        return false;
    int code = kCustomPaper;
    for (int c = 1; c <= kCustomPaper; ++c)
        if (PaperListName(c) == PaperSize->currentText()) code = c;
    // A listed paper takes its size from its code, and the typed width and length count only for a
    // custom one. A custom side of 0 is refused by the margin test below, as even margins of 0
    // reach it.
    const QSizeF paper = code == kCustomPaper ? QSizeF(width, length) : PaperCodeSizeMm(code);
    // Margins that leave no room on the paper would print nothing at all.
    if (top + bottom >= paper.height() || left + right >= paper.width()) {
        ShowWarning(u("页边距过大，纸张上已没有可以打印的地方！"));
        return false;
    }
    // The width left for columns depends on the orientation: A4 upright with side margins of 10 mm
    // and three columns 5 mm apart leaves 210 - 20 - 10 = 180 mm, while landscape starts from 297.
    const double across = OrientationCB->currentIndex() == 1 ? paper.height() : paper.width();
    if (across - left - right - (Columns->value() - 1) * space <= 0) {
        ShowWarning(u("列数或列间距过大，每列已没有可以打印的地方！"));
        return false;
    }
    // Set once the page checks have passed and before the first write, so it also tells of an
    // apply that stops later at a band height.
    Applied = true;
    // Landscape is switched off while the upright paper size is set, and the chosen orientation
    // follows once the size is in place.
    r.landscape = false;
    if (code == kCustomPaper) r.setCustomPaper(width, length);
    else r.setPaper(code);
    r.landscape = OrientationCB->currentIndex() == 1;
    r.marginTop = top, r.marginBottom = bottom, r.marginLeft = left, r.marginRight = right;
    r.columnSpaceMm = space;
    r.columns = Columns->value();
    r.design[QStringLiteral("fontName")] = FontName->currentText();
    r.design[QStringLiteral("fontSize")] = FontSize->currentText().toInt();
    r.design[QStringLiteral("frameLeft")] = PageFrameLeft->isChecked();
    r.design[QStringLiteral("frameRight")] = PageFrameRight->isChecked();
    r.design[QStringLiteral("frameTop")] = PageFrameTop->isChecked();
    r.design[QStringLiteral("frameBottom")] = PageFrameBottom->isChecked();
    r.design[QStringLiteral("frameColor")] = frameColor_;
    r.design[QStringLiteral("frameWidth")] = PageFramePenWidth->value();
    for (TBandKind k : kBandOrder) {
        if (!BandBoxes[k]->isChecked()) {
            r.removeBand(k);
            continue;
        }
        TReportBand* b = r.band(k);
        // A newly ticked band starts at kNewBandHeight and keeps that height if its edit is blank;
        // a band that exists is reused, not made again.
        if (!b) b = &r.addBand(k, kNewBandHeight);
        double h = 0;
        if (!BandLengths[k]->text().isEmpty()) {
            // Unlike the page lengths, heights are read while the report is being written: a lone
            // "." here returns false with the paper, the margins and the bands before this one
            // already applied.
            if (!readLength(BandLengths[k], h, true)) return false;
            b->height = h * kPixelsPerMm;
        }
    }
    // The unit chosen in the box plays no part in reading the lengths above, which use the factors
    // of the last load. So 50.00 typed under MM stays 50 mm when Inches is chosen, and the next
    // load shows 1.97.
    r.design[QStringLiteral("units")] = Units->currentText();
    r.firstPageHeader = FirstPageHeader->isChecked();
    r.lastPageFooter = LastPageFooter->isChecked();
    return true;
}

void TQRSMPageSet_F::checkValue(QLineEdit* edit) {
    // Blank is allowed while editing: for a band it means that the height stays as it is.
    if (edit->text().isEmpty()) return;
    bool ok = false;
    const double v = edit->text().toDouble(&ok);
    // A text that is no number is left standing, and readLength reports it on applying.
    if (!ok) return;
    if (v > 1000) {
        ShowWarning(QStringLiteral("Value too big"));
        // 1000 itself passes; anything above goes back to the text from the last focus, load or
        // accepted entry.
        edit->setText(edit->property("held").toString());
        return;
    }
    // The same two decimals as showLength writes, so merely passing through an edit leaves its
    // text equal to the shown one and readLength still returns the exact value. A typed 5 becomes
    // 5.00.
    edit->setText(mm(v));
    edit->setProperty("held", edit->text());
}

bool TQRSMPageSet_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        if (auto* e = qobject_cast<QLineEdit*>(watched)) e->setProperty("held", e->text());
    // The event is only observed: the base class decides on it, so the edit still gets its focus.
    return QDialog::eventFilter(watched, event);
}
