/*
 * Edits one printable or band through a single form whose controls are built once and shown row by
 * row as the page needs. showItem and showBand copy values into the controls with filling_ set, so
 * the signals this raises are dropped. A change by the user runs apply, which writes the controls
 * back, syncs the graphic, fills the page again and emits edited; a band goes through applyBand
 * instead. After a page is shown, one of item_ and band_ is set and the other is null. The group
 * title doubles as the page key for filling and for writing back.
 */
#include "layouts/editor/property_panel.h"

#include "core/mvars.h"
#include "layouts/editor/art_text.h"
#include "layouts/editor/design_surface.h"
#include "layouts/editor/item_kinds.h"
#include "platform/dialog_host.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// While a page is filled its controls' signals change nothing.
struct FilledScope {
    // The earlier value is kept and put back, not plain false, so a scope opened inside another
    // one does not end the outer one's protection.
    explicit FilledScope(bool& flag) : flag(flag), was(flag) { flag = true; }
    ~FilledScope() { flag = was; }
    bool& flag;
    bool was;
};

const QStringList kSizes = {"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28", "36", "48", "72"};

// ChooseColor needs a function of exactly two parameters; QColorDialog::getColor has further
// defaulted ones, so its own address would not fit the pointer.
QColor dialogColor(const QColor& current, QWidget* parent) { return QColorDialog::getColor(current, parent); }

// Maps alignment flags to the combo's order 0 left, 1 centre, 2 right. The mask drops the vertical
// part first: AlignHCenter | AlignVCenter is 0x84, masked 0x04, so index 1. Whatever is neither
// centre nor right counts as left.
int alignIndex(int align) {
    const int h = align & Qt::AlignHorizontal_Mask;
    return h == Qt::AlignHCenter ? 1 : h == Qt::AlignRight ? 2 : 0;
}
// Reverse of alignIndex. Index -1 (no selection) gives left, and the vertical part is set to
// centre whatever the item had before.
int alignOf(int index) {
    const int h = index == 1 ? int(Qt::AlignHCenter) : index == 2 ? int(Qt::AlignRight) : int(Qt::AlignLeft);
    return h | Qt::AlignVCenter;
}

// The colour lives in a dynamic property of the button, and the icon merely pictures it. A button
// that was never given one yields an invalid QColor.
QColor colorOf(const QToolButton* b) { return b->property("color").value<QColor>(); }
void showColor(QToolButton* b, const QColor& c) {
    b->setProperty("color", c);
    QPixmap swatch(14, 14);
    // An invalid colour means none: it shows as an empty swatch, while the property keeps it
    // invalid, so apply writes back "none" and not black.
    swatch.fill(c.isValid() ? c : QColor(Qt::transparent));
    b->setIcon(QIcon(swatch));
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

// Which rows each page shows.
const QHash<QString, QStringList>& pageRows() {
    static const QHash<QString, QStringList> rows = {
        {u(" 标签属性 "), {"caption", "font", "size", "styles", "colors", "position", "align"}},
        {u(" 字段属性 "), {"field", "font", "size", "fieldHeight", "styles", "colors", "position", "align"}},
        {u(" 日期/页码属性 "), {"sysKind", "font", "size", "styles", "colors", "position", "align"}},
        {u(" 表格线属性 "), {"shape", "pen", "size2", "position", "colors"}},
        {u(" 图片属性 "), {"picture", "position", "size2"}},
        {u("合计值属性"), {"sumField", "format", "font", "size", "styles", "colors", "position", "align"}},
        {u(" 报表区域属性 "), {"font", "size", "styles", "colors", "frame", "frameWidth", "bandHeight"}},
        {u(" 艺术字属性 "), {"caption", "font", "artStyle", "artSize", "angle", "artAlign", "shadow", "fit", "styles", "colors"}},
    };
    return rows;
}
}  // namespace

QColor (*TPropertyPanel::ChooseColor)(const QColor&, QWidget*) = dialogColor;

TPropertyPanel::TPropertyPanel(QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("PropertyPanel"));
    setMinimumWidth(260);
    form_ = new QFormLayout(this);
    makeRows();
    // Nothing is selected yet; showRows makes the panel visible with the first page.
    hide();
}

// Builds the controls of all pages together. The small helpers connect each control as they make
// it, so a control made without them has to be connected by hand, as the check boxes are.
void TPropertyPanel::makeRows() {
    auto spin = [this](int lo, int hi) {
        auto* s = new QSpinBox(this);
        s->setRange(lo, hi);
        // Without this, typing 120 would apply 1, then 12, then 120, and apply refills the page
        // each time, under the user's typing.
        s->setKeyboardTracking(false);
        connect(s, &QSpinBox::valueChanged, this, &TPropertyPanel::apply);
        return s;
    };
    auto combo = [this](const QStringList& items, bool editable = false) {
        auto* c = new QComboBox(this);
        c->addItems(items);
        c->setEditable(editable);
        // Connected after addItems, because inserting the first entry already changes the current
        // text.
        connect(c, &QComboBox::currentTextChanged, this, &TPropertyPanel::apply);
        return c;
    };
    auto toggle = [this](const QString& text) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setCheckable(true);
        connect(b, &QToolButton::toggled, this, &TPropertyPanel::apply);
        return b;
    };
    auto colorButton = [this](const QString& text) {
        auto* b = new QToolButton(this);
        b->setText(text);
        // A click changes nothing by itself: chooseColor calls apply once a colour was really
        // chosen.
        connect(b, &QToolButton::clicked, this, [this, b] { chooseColor(b); });
        return b;
    };
    // Puts the widgets side by side into a holder, which becomes the field of the form row. rows_
    // keeps the holder because setRowVisible finds a row by its widget and hides the label along
    // with it. The stretch keeps the controls packed to the left.
    auto row = [this](const QString& key, const QString& label, std::initializer_list<QWidget*> widgets) {
        QWidget* holder = new QWidget(this);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w : widgets) h->addWidget(w);
        h->addStretch(1);
        form_->addRow(label, holder);
        rows_.insert(key, holder);
    };
    const QStringList families = QFontDatabase::families();
    eCaption = new QLineEdit(this);
    // textEdited comes from typing alone, unlike textChanged, so setText in showItem does not
    // raise it.
    connect(eCaption, &QLineEdit::textEdited, this, &TPropertyPanel::apply);
    // The two field lists stay empty until setFields is called with the names of the data.
    eField = combo({});
    eSumField = combo({});
    eFormat = combo({u("数字格式"), u("中文大写金额格式")});
    eSysKind = combo(SysKinds());
    eShape = combo(ShapeKinds());
    ePen = spin(0, 20);
    eFont = combo(QStringList{u("宋体"), u("黑体"), u("楷体_GB2312"), u("仿宋_GB2312"), QStringLiteral("Arial")} + families);
    // Editable, so a size outside the list, such as 10.5, can be typed.
    eSize = combo(kSizes, true);
    eFieldHeight = spin(0, 100);
    btnBold = toggle(u("粗")), btnItalic = toggle(u("斜")), btnUnderline = toggle(u("下划线"));
    btnFontColor = colorButton(u("字体颜色")), btnFillColor = colorButton(u("填充颜色")), btnPenColor = colorButton(u("线条颜色"));
    btnShadowColor = colorButton(u("阴影颜色"));
    // QSpinBox clamps what it is given, and apply stores what the boxes show, so these ranges also
    // bound the positions and sizes the panel can write.
    eLeft = spin(-5, 1000), eTop = spin(-5, 1000);
    eWidth = spin(1, 5000), eHeight = spin(1, 5000);
    eAlign = combo({u("左对齐"), u("居中"), u("右对齐")});
    btnLoadPicture = new QPushButton(u("载入图片..."), this);
    connect(btnLoadPicture, &QPushButton::clicked, this, &TPropertyPanel::loadPicture);
    cbOriginalSize = new QCheckBox(u("设定为原图文件大小"), this);
    connect(cbOriginalSize, &QCheckBox::toggled, this, &TPropertyPanel::apply);
    cbFrameTop = new QCheckBox(u("上边框"), this), cbFrameBottom = new QCheckBox(u("下边框"), this);
    cbFrameLeft = new QCheckBox(u("左边框"), this), cbFrameRight = new QCheckBox(u("右边框"), this);
    for (QCheckBox* c : {cbFrameTop, cbFrameBottom, cbFrameLeft, cbFrameRight}) connect(c, &QCheckBox::toggled, this, &TPropertyPanel::apply);
    eFrameWidth = spin(0, 20);
    eBandHeight = spin(1, 3000);
    eArtStyle = combo(ArtTextStyles());
    eFontWidth = spin(8, 800), eFontHeight = spin(8, 800);
    eAngle = spin(0, 360);
    eDepth = spin(1, 20);
    // These three are plain toggles without a button group. They exclude each other because apply
    // looks at which one was clicked and then refills the page.
    btnAlignLeft = toggle(u("左")), btnAlignCenter = toggle(u("中")), btnAlignRight = toggle(u("右"));
    cbAutoSize = new QCheckBox(u("自动大小"), this), cbAutoFit = new QCheckBox(u("自动适应"), this);
    for (QCheckBox* c : {cbAutoSize, cbAutoFit}) connect(c, &QCheckBox::toggled, this, &TPropertyPanel::apply);

    row("caption", u("标题"), {eCaption});
    row("field", u("字段"), {eField});
    row("sumField", u("求和字段"), {eSumField});
    row("format", u("格式"), {eFormat});
    row("sysKind", u("类型"), {eSysKind});
    row("shape", u("样式"), {eShape});
    row("pen", u("线宽"), {ePen});
    row("font", u("字体"), {eFont});
    row("artStyle", u("字形"), {eArtStyle});
    row("size", u("大小"), {eSize});
    row("fieldHeight", u("字高"), {eFieldHeight});
    row("artSize", u("宽度/高度"), {eFontWidth, eFontHeight});
    row("angle", u("旋转"), {eAngle});
    row("styles", QString(), {btnBold, btnItalic, btnUnderline});
    row("colors", QString(), {btnFontColor, btnFillColor, btnPenColor});
    row("picture", QString(), {btnLoadPicture, cbOriginalSize});
    row("position", u("左右/上下"), {eLeft, eTop});
    row("size2", u("宽度/高度"), {eWidth, eHeight});
    row("align", u("对齐方式"), {eAlign});
    row("artAlign", u("对齐方式"), {btnAlignLeft, btnAlignCenter, btnAlignRight});
    row("shadow", u("阴影"), {btnShadowColor, eDepth});
    row("fit", QString(), {cbAutoSize, cbAutoFit});
    row("frame", QString(), {cbFrameTop, cbFrameBottom, cbFrameLeft, cbFrameRight});
    row("frameWidth", u("边框线宽"), {eFrameWidth});
    row("bandHeight", u("高度"), {eBandHeight});
}

void TPropertyPanel::setFields(const QStringList& fields, const QStringList& sumFields) {
    // Clearing and refilling changes the current text; unblocked, that would run apply and write
    // the first name of the list into the selected item.
    const QSignalBlocker a(eField), b(eSumField);
    eField->clear();
    eField->addItems(fields);
    eSumField->clear();
    eSumField->addItems(sumFields);
}

void TPropertyPanel::showRows(const QStringList& keys) {
    // Goes over all rows, not just the listed ones, so rows left from the previous page disappear.
    for (auto it = rows_.constBegin(); it != rows_.constEnd(); ++it) form_->setRowVisible(it.value(), keys.contains(it.key()));
    show();
}

namespace {
// For an editable combo the text is set as well: size 10.5 is not in the list, so the index
// becomes -1, yet "10.5" is displayed and apply can read it back.
void selectText(QComboBox* c, const QString& text) {
    c->setCurrentIndex(c->findText(text));   // a value not in the list leaves no selection
    if (c->isEditable()) c->setEditText(text);
}
}  // namespace

// Fills the controls from the item, also those of hidden rows, then shows the rows of its page.
// apply calls it again after each change.
void TPropertyPanel::showItem(TItemGraphic* graphic) {
    // Both pointers change together, since apply tests band_ first and would otherwise write into
    // the earlier band.
    item_ = graphic, band_ = nullptr;
    // Has to stand before the first setter: setChecked, setValue and setCurrentIndex emit the same
    // signals as the user's changes, and apply would then store a half-filled page.
    const FilledScope scope(filling_);
    TReportItem& i = *graphic->item;
    const QString kind = KindOf(i);
    const TItemKind* k = FindItemKind(kind);
    // A kind not found gives an empty title and with it a page without rows.
    setTitle(k ? k->page : QString());
    eCaption->setText(i.text);
    // Both lists get the same field; apply later reads the one that belongs to the page.
    selectText(eField, i.field);
    selectText(eSumField, i.field);
    // The stored value is a word, not an index, so whatever is not the Chinese one falls back to
    // the number format.
    eFormat->setCurrentIndex(i.design.value(Design::ResultType).toString() == u("中文") ? 1 : 0);
    eSysKind->setCurrentIndex(i.design.value(Design::SysKind).toInt());
    eShape->setCurrentIndex(i.design.value(Design::Shape).toInt());
    ePen->setValue(int(i.pen));
    selectText(eFont, i.family);
    selectText(eSize, QString::number(i.size));
    // The boxes hold whole numbers and the cast drops the fraction: 12.7 shows as 12.
    eFieldHeight->setValue(int(i.height));
    btnBold->setChecked(i.bold), btnItalic->setChecked(i.italic), btnUnderline->setChecked(i.underline);
    showColor(btnFontColor, i.color);
    // A shape keeps its fill colour in the design map under Brush, other kinds in fill; apply
    // makes the same distinction.
    showColor(btnFillColor, kind == QLatin1String("TQRShape") ? i.design.value(Design::Brush).value<QColor>() : i.fill);
    showColor(btnPenColor, i.color);
    eLeft->setValue(int(i.left)), eTop->setValue(int(i.top));
    eWidth->setValue(int(i.width)), eHeight->setValue(int(i.height));
    eAlign->setCurrentIndex(alignIndex(i.align));
    cbOriginalSize->setChecked(i.design.value(Design::AutoSize).toBool());
    cbOriginalSize->setEnabled(!i.picture.isNull());
    btnLoadPicture->setEnabled(kind == QLatin1String("TQRImage"));
    const TArtText a = TArtText::Of(i);
    eArtStyle->setCurrentIndex(a.textStyle);
    eFontWidth->setValue(a.fontWidth), eFontHeight->setValue(a.fontHeight);
    // With automatic fitting the letter size does not come from these boxes, so they are locked,
    // and apply skips them under the same condition.
    eFontWidth->setEnabled(!a.autoFit), eFontHeight->setEnabled(!a.autoFit);
    // The angle is stored in tenths of a degree: 450 shows as 45.
    eAngle->setValue(a.angle / 10);
    eDepth->setValue(a.shadowDepth);
    showColor(btnShadowColor, a.shadowColor);
    const int h = alignIndex(i.align);
    btnAlignLeft->setChecked(h == 0), btnAlignCenter->setChecked(h == 1), btnAlignRight->setChecked(h == 2);
    cbAutoSize->setChecked(a.autoSize), cbAutoFit->setChecked(a.autoFit);
    showRows(pageRows().value(title()));
    const bool shape = kind == QLatin1String("TQRShape");
    // The colour row is shared by several pages, so it is narrowed here to the buttons that mean
    // something for this kind.
    btnFontColor->setVisible(!shape);
    btnPenColor->setVisible(shape);
    btnFillColor->setVisible(kind != QLatin1String("TQRLabel2"));
    // Relies on the order of the shape kinds: those up to ShapeCircle can be filled, those after
    // it cannot. apply repeats the test when the kind changes.
    btnFillColor->setEnabled(!shape || i.design.value(Design::Shape).toInt() <= ShapeCircle);
}

// Reads the band's design map, where a key may be missing: the font is then 宋体 in size 9, text and
// frame are black and the frame width is 1. As applyBand writes all of these keys, the first
// change stores the defaults shown here. A missing background stays an invalid colour and shows as
// an empty swatch.
void TPropertyPanel::showBand(TBandGraphic* graphic) {
    band_ = graphic, item_ = nullptr;
    const FilledScope scope(filling_);
    const QVariantMap& d = graphic->band->design;
    setTitle(u(" 报表区域属性 "));
    selectText(eFont, d.value(QStringLiteral("fontName"), u("宋体")).toString());
    selectText(eSize, d.value(QStringLiteral("fontSize"), 9).toString());
    btnBold->setChecked(d.value(QStringLiteral("bold")).toBool());
    btnItalic->setChecked(d.value(QStringLiteral("italic")).toBool());
    btnUnderline->setChecked(d.value(QStringLiteral("underline")).toBool());
    showColor(btnFontColor, d.value(QStringLiteral("fontColor"), QColor(Qt::black)).value<QColor>());
    showColor(btnFillColor, d.value(QStringLiteral("color")).value<QColor>());
    showColor(btnPenColor, d.value(QStringLiteral("frameColor"), QColor(Qt::black)).value<QColor>());
    cbFrameTop->setChecked(d.value(QStringLiteral("frameTop")).toBool());
    cbFrameBottom->setChecked(d.value(QStringLiteral("frameBottom")).toBool());
    cbFrameLeft->setChecked(d.value(QStringLiteral("frameLeft")).toBool());
    cbFrameRight->setChecked(d.value(QStringLiteral("frameRight")).toBool());
    eFrameWidth->setValue(d.value(QStringLiteral("frameWidth"), 1).toInt());
    eBandHeight->setValue(int(graphic->band->height));
    showRows(pageRows().value(title()));
    // showItem may have hidden or disabled some of these for the printable shown before; a band
    // uses all three.
    for (QToolButton* b : {btnFontColor, btnFillColor, btnPenColor}) b->setVisible(true), b->setEnabled(true);
}

void TPropertyPanel::chooseColor(QToolButton* button) {
    const QColor chosen = ChooseColor(colorOf(button), this);
    // An invalid colour is how the dialog reports that it was cancelled; the button then keeps its
    // colour.
    if (!chosen.isValid()) return;
    // The button has to carry the new colour before apply runs, because apply reads it from there.
    showColor(button, chosen);
    apply();
}

// Slot of nearly all controls. It does not ask which one changed but writes the whole page back,
// so a control must show the item's value before a user can touch another one. Conditions on the
// page keep values of hidden rows out of the item.
void TPropertyPanel::apply() {
    if (filling_) return;
    if (band_) return applyBand();
    if (!item_) return;
    TReportItem& i = *item_->item;
    const QString kind = KindOf(i);
    const QString page = title();
    if (page == u(" 标签属性 ") || page == u(" 艺术字属性 ")) i.text = eCaption->text();
    // Index -1 means the item's field is not among the offered names; it is then kept instead of
    // being blanked by a change to, say, the font.
    if (page == u(" 字段属性 ") && eField->currentIndex() >= 0) i.field = i.text = eField->currentText();
    if (page == u("合计值属性")) {
        if (eSumField->currentIndex() >= 0) i.field = i.text = eSumField->currentText();
        i.design[Design::ResultType] = eFormat->currentIndex() == 1 ? u("中文") : u("数字");
    }
    if (page == u(" 日期/页码属性 ")) {
        i.design[Design::SysKind] = eSysKind->currentIndex();
        i.text = eSysKind->currentText();
    }
    if (kind == QLatin1String("TQRShape")) {
        i.design[Design::Shape] = eShape->currentIndex();
        i.pen = ePen->value();
        i.color = colorOf(btnPenColor);
        i.design[Design::Brush] = colorOf(btnFillColor);
        // The page is filled again below, but the fill button already follows the newly chosen
        // shape here.
        btnFillColor->setEnabled(eShape->currentIndex() <= ShapeCircle);
    } else {
        // The list is not editable, so a family it lacks leaves index -1 and an empty text. The
        // item's family then survives changes to its other properties.
        if (eFont->currentIndex() >= 0 || !eFont->currentText().isEmpty()) i.family = eFont->currentText();
        if (const double size = eSize->currentText().toDouble(); size > 0) i.size = size;
        i.bold = btnBold->isChecked(), i.italic = btnItalic->isChecked(), i.underline = btnUnderline->isChecked();
        i.color = colorOf(btnFontColor);
        i.fill = colorOf(btnFillColor);
    }
    i.left = eLeft->value(), i.top = eTop->value();
    // Other pages do not show width and height, so those items keep their own size here.
    if (page == u(" 表格线属性 ") || page == u(" 图片属性 ")) i.width = eWidth->value(), i.height = eHeight->value();
    if (page == u(" 字段属性 ")) i.height = eFieldHeight->value();
    if (page == u(" 图片属性 ") && !i.picture.isNull()) {
        i.design[Design::AutoSize] = cbOriginalSize->isChecked();
        // Stretch is the opposite of AutoSize: a picture is either shown in its own size or drawn
        // to fit the frame.
        i.design[Design::Stretch] = !cbOriginalSize->isChecked();
        // Overrides the width and height taken from the boxes above: with the box ticked, a
        // picture of 640 by 480 returns to that size whatever was typed.
        if (cbOriginalSize->isChecked()) i.width = i.picture.width(), i.height = i.picture.height();
    }
    if (page == u(" 艺术字属性 ")) {
        // Works on a copy built from the item; nothing of it reaches the item before storeIn.
        TArtText a = TArtText::Of(i);
        a.textStyle = eArtStyle->currentIndex();
        if (!a.autoFit) a.fontWidth = eFontWidth->value(), a.fontHeight = eFontHeight->value();
        // 45 becomes 450, and 360 becomes 0, so a full turn is stored as no turn.
        a.setAngle(eAngle->value() % 360 * 10);
        a.shadowDepth = eDepth->value();
        a.shadowColor = colorOf(btnShadowColor);
        // The stored values still tell which box was toggled. One of them is handled per pass,
        // since the setters may change the other flag too and the refill then shows the result.
        if (cbAutoSize->isChecked() != a.autoSize) a.setAutoSize(cbAutoSize->isChecked());
        else if (cbAutoFit->isChecked() != a.autoFit) a.setAutoFit(cbAutoFit->isChecked(), i);
        // Clicking right while centre is down leaves both down for a moment, so the sender decides
        // and not the checked state. Clicking the pressed centre button releases it, but the
        // sender still gives 1 and the refill presses it again. For other controls the alignment
        // stays as it was.
        const int h = sender() == btnAlignRight ? 2 : sender() == btnAlignCenter ? 1 : sender() == btnAlignLeft ? 0 : alignIndex(i.align);
        i.align = alignOf(h);
        a.storeIn(i);
    } else if (page != u(" 表格线属性 ") && page != u(" 图片属性 ")) {
        i.align = alignOf(eAlign->currentIndex());
    }
    const bool autoSized = i.design.value(Design::AutoSize).toBool() && (kind == QLatin1String("TQRLabel") || kind == QLatin1String("TQRDBText"));
    // Comes after text, font and size have been written, because the fit is measured from them.
    if (autoSized) FitToText(i);
    item_->sync();
    showItem(item_);   // toggles that depend on each other show the label's values
    // Last, so that listeners meet an item that is finished and in step with its graphic.
    emit edited();
}

// Writes the band page back. The map's keys and the defaults for missing ones are those showBand
// reads, so a new property needs both places.
void TPropertyPanel::applyBand() {
    TReportBand& b = *band_->band;
    QVariantMap& d = b.design;
    d[QStringLiteral("fontName")] = eFont->currentText();
    d[QStringLiteral("fontSize")] = eSize->currentText().toDouble();
    d[QStringLiteral("bold")] = btnBold->isChecked();
    d[QStringLiteral("italic")] = btnItalic->isChecked();
    d[QStringLiteral("underline")] = btnUnderline->isChecked();
    d[QStringLiteral("fontColor")] = colorOf(btnFontColor);
    d[QStringLiteral("color")] = colorOf(btnFillColor);
    d[QStringLiteral("frameColor")] = colorOf(btnPenColor);
    d[QStringLiteral("frameTop")] = cbFrameTop->isChecked();
    d[QStringLiteral("frameBottom")] = cbFrameBottom->isChecked();
    d[QStringLiteral("frameLeft")] = cbFrameLeft->isChecked();
    d[QStringLiteral("frameRight")] = cbFrameRight->isChecked();
    d[QStringLiteral("frameWidth")] = eFrameWidth->value();
    // The band's font goes to every label directly in it.
    for (const auto& i : b.items)
        if (KindOf(*i) == QLatin1String("TQRLabel")) {
            i->family = eFont->currentText();
            if (const double size = eSize->currentText().toDouble(); size > 0) i->size = size;
            i->bold = btnBold->isChecked(), i->italic = btnItalic->isChecked(), i->underline = btnUnderline->isChecked();
            i->color = colorOf(btnFontColor);
        }
    // Compared before the next line overwrites the old height; the bands are stacked again just
    // when it differs.
    const bool resized = b.height != eBandHeight->value();
    b.height = eBandHeight->value();
    band_->update();
    emit edited();
    // Sent last, because the editor answers by rebuilding the surface, and nothing here uses band_
    // after that.
    if (resized) emit bandResized();
}

// Gives the selected item a picture from a file. It writes the item directly and does not go
// through apply, whose boxes still hold the old size.
void TPropertyPanel::loadPicture() {
    if (!item_) return;
    FileRequest ask;
    ask.caption = u("载入图片");
    ask.folder = pictureFolder;
    ask.filter = u("图片文件(*.BMP *.EMF *.ICO *.JPG *.TIF *.PSD *.PCX *.DCX *.EPS *.PCD *.bmp *.ico *.jpg *.png *.PNG)");
    const QString file = DialogHost::current().chooseFile(ask);
    // An empty name means the choice was cancelled.
    if (file.isEmpty()) return;
    // Remembered before the file is read, so after an unreadable file the next attempt starts in
    // the same folder.
    pictureFolder = QFileInfo(file).absolutePath();
    QImageReader reader(file);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        DialogHost::current().messageBox({QString(), u("无法载入图片文件,可能是格式不符合 !"), MsgIcon::Information, {IDOK}, IDOK});
        return;
    }
    TReportItem& i = *item_->item;
    i.picture = picture;
    // A new picture starts in its own size; showItem then ticks and enables the box for it.
    i.design[Design::AutoSize] = true;
    i.width = picture.width(), i.height = picture.height();
    item_->sync();
    showItem(item_);
    emit edited();
}
