/*
 * Turns a designed report into a tree of stream components and back. Writing goes down from
 * reportObject through bandObject to itemObject, and the finished tree becomes bytes in one step.
 * Reading parses the bytes into the same tree, then readReport, readBand and itemFrom fill a fresh
 * report that CopyDesign hands to the caller only once everything was accepted. Both directions
 * share the design maps: Taken notes which properties a reader asked for, and the remainder is
 * stored there for the writer to append. A property the writer sets must therefore also be asked
 * for when reading, or it would come out twice.
 */
#include "layouts/editor/template_body.h"

#include "layouts/editor/art_text.h"
#include "layouts/editor/item_kinds.h"
#include "layouts/editor/vcl_stream.h"
#include "layouts/engine/report.h"
#include "platform/print_device.h"

#include <QBuffer>
#include <QSet>
#include <QtEndian>
#include <cmath>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }
using V = TVclValue;

// What of a component the designer does not know, kept in its design map and written back.
const QString kKept = QStringLiteral("vcl");
// A list under this key, one complete stream per child component; writeKeptChildren turns each
// back into a child.
const QString kKeptChildren = QStringLiteral("vclChildren");
// Design key of a band's component name; bandObject makes up a numbered name when it is absent.
const QString kName = QStringLiteral("name");

// Returns false so that a reader can set the reason and leave in one statement; the caller may
// pass a null error.
bool refused(QString* error, const QString& reason) {
    if (error) *error = reason;
    return false;
}
bool damaged(QString* error) { return refused(error, u("报表模板已损坏，无法打开！")); }
bool unknownClass(QString* error, const QByteArray& name) {
    return refused(error, u("报表模板中有无法识别的控件类型“") + QString::fromLatin1(name) + u("”，无法打开！"));
}

// Positions: the engine's pixels here, tenths of a millimetre in Size.Values and Page.Values.
// Rounded to a thousand-millionth: a template read and written again keeps its bytes.
double tenths(double px) { return std::round(px / kPixelsPerMm * 10 * 1e9) / 1e9; }
// The inverse of tenths, left unrounded: the rounding on the way out absorbs the floating-point
// noise of the two conversions.
double pixels(double tenthsOfMm) { return tenthsOfMm * kPixelsPerMm / 10; }
double mmTenths(double mm) { return mm * 10; }

// Colours are TColor values: blue, green and red bytes; a few go by name.
V colour(const QColor& c) { return V::Int((qint64(c.blue()) << 16) | (c.green() << 8) | c.red()); }
// Reads a colour given by number or by name. The low byte is red, so 33023 (0x0080FF) gives red
// 255, green 128, blue 0. A missing value or a name not in the table gives the caller's fallback.
QColor colourOf(const V* v, const QColor& otherwise) {
    if (!v) return otherwise;
    if (v->type == V::Ident) {
        static const QHash<QByteArray, QColor> named = {
            {"clBlack", Qt::black}, {"clWhite", Qt::white}, {"clRed", QColor(255, 0, 0)}, {"clLime", QColor(0, 255, 0)},
            {"clBlue", QColor(0, 0, 255)}, {"clYellow", QColor(255, 255, 0)}, {"clFuchsia", QColor(255, 0, 255)},
            {"clAqua", QColor(0, 255, 255)}, {"clMaroon", QColor(128, 0, 0)}, {"clGreen", QColor(0, 128, 0)},
            {"clNavy", QColor(0, 0, 128)}, {"clOlive", QColor(128, 128, 0)}, {"clPurple", QColor(128, 0, 128)},
            {"clTeal", QColor(0, 128, 128)}, {"clGray", QColor(128, 128, 128)}, {"clSilver", QColor(192, 192, 192)},
            {"clWindow", Qt::white}, {"clWindowText", Qt::black}, {"clBtnFace", QColor(240, 240, 240)}};
        return named.value(v->bytes, otherwise);
    }
    // Only plain 24-bit values can be split into three bytes; a negative or larger number gives
    // the fallback instead of an arbitrary colour.
    if (!v->isInteger() || v->integer < 0 || v->integer > 0xFFFFFF) return otherwise;
    return QColor(int(v->integer & 0xFF), int((v->integer >> 8) & 0xFF), int((v->integer >> 16) & 0xFF));
}

// One enumeration: its identifiers in the order of our own index.
int indexIn(const QList<QByteArray>& names, const V* v, int otherwise) {
    // A missing property, a value that is no identifier and an identifier not in the list all end
    // in the caller's default.
    if (!v || v->type != V::Ident) return otherwise;
    const qsizetype i = names.indexOf(v->bytes);
    return i < 0 ? otherwise : int(i);
}
// The position is the index that alignIndexOf returns and alignFrom accepts: 0 left, 1 centre, 2
// right.
const QList<QByteArray> kAlignments = {"taLeftJustify", "taCenter", "taRightJustify"};
// The position in this list is the number kept under Design::Shape, so reordering it would change
// the shapes of designed reports. The same holds for kSysData with Design::SysKind and for
// kTextStyles with the art text's textStyle.
const QList<QByteArray> kShapes = {"qrsRectangle", "qrsCircle", "qrsVertLine", "qrsHorLine", "qrsTopAndBottom", "qrsRightAndLeft"};
const QList<QByteArray> kSysData = {"qrsDate", "qrsTime", "qrsPageNumber", "qrsDateTime", "qrsDetailNo", "qrsDetailCount", "qrsReportTitle"};
const QList<QByteArray> kTextStyles = {"qtsNone", "qtsRaise1", "qtsRaise2", "qtsRecess1", "qtsRecess2", "qtsShadow"};
const QList<QByteArray> kOrientations = {"poPortrait", "poLandscape"};
// Pairs instead of a plain list, so the names do not depend on the numeric order of TBandKind.
// bandObject searches it by kind, readBand by name; a new band kind needs an entry here to be
// written with its type and read again.
const std::pair<TBandKind, QByteArray> kBandTypes[] = {
    {TBandKind::Title, "rbTitle"},           {TBandKind::PageHeader, "rbPageHeader"}, {TBandKind::ColumnHeader, "rbColumnHeader"},
    {TBandKind::Detail, "rbDetail"},         {TBandKind::GroupFooter, "rbGroupFooter"}, {TBandKind::PageFooter, "rbPageFooter"},
    {TBandKind::Summary, "rbSummary"}};

// Looks at the horizontal bits only; whatever is neither centred nor right-aligned counts as left.
int alignIndexOf(int align) {
    const int h = align & Qt::AlignHorizontal_Mask;
    return h == Qt::AlignHCenter ? 1 : h == Qt::AlignRight ? 2 : 0;
}
// The stream holds just the horizontal alignment, so vertical centring is added to every result.
int alignFrom(int index) {
    return (index == 1 ? int(Qt::AlignHCenter) : index == 2 ? int(Qt::AlignRight) : int(Qt::AlignLeft)) | Qt::AlignVCenter;
}

// A code without a name is written as "Default", which paperCodeOf reads back as code 0.
QByteArray paperName(int code) {
    const QString name = PaperCodeName(code);
    return name.isEmpty() ? QByteArray("Default") : name.toLatin1();
}
// Finds the code by comparing the name of each code from 1 to 27 with the identifier, so
// PaperCodeName remains the single table for both directions. A name that matches none leaves the
// caller's paper unchanged.
int paperCodeOf(const V* v, int otherwise) {
    if (!v || v->type != V::Ident) return otherwise;
    if (v->bytes == "Default") return 0;
    for (int code = 1; code <= 27; ++code)
        if (PaperCodeName(code).toLatin1() == v->bytes) return code;
    return otherwise;
}

// A picture as a TPicture streams it: the graphic's class name, then its data (a bitmap file
// behind its length).
QByteArray pictureData(const QImage& image) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    // The class name goes out behind its length byte: 7, then the seven letters of TBitmap. The
    // explicit size of 8 covers both.
    QByteArray data("\x07TBitmap", 8);
    char length[4];
    // The length is little-endian in the file whatever the machine's own byte order; pictureFrom
    // reads it the same way.
    qToLittleEndian(qint32(bmp.size()), length);
    return data + QByteArray(length, 4) + bmp;
}
// Skips the class name by its length byte, for example 1 + 7 = 8 bytes for TBitmap, and lets
// QImage recognise the format from the data. Empty data gives a null image.
QImage pictureFrom(const QByteArray& data) {
    if (data.isEmpty()) return {};
    const int nameLength = quint8(data[0]);
    QByteArray rest = data.mid(1 + nameLength);
    // The length is dropped only when it matches what follows: 1004 remaining bytes that start
    // with the number 1000 lose their first four. Otherwise the bytes are taken as the image
    // itself, for graphics streamed without a length.
    if (rest.size() >= 4 && qFromLittleEndian<qint32>(rest.constData()) == rest.size() - 4) rest = rest.mid(4);
    return QImage::fromData(rest);
}

// --- Properties read: those taken are known; the rest is kept.

class Taken {
public:
    // Keeps a reference, so the component must outlive this object.
    explicit Taken(const TVclObject& o) : o_(o) {}
    // Notes the name even when the component lacks the property. Asking is what marks a property
    // as known, so a reader also calls this for values it has no use for.
    const V* operator()(const char* name) {
        used_.insert(QByteArray(name));
        return o_.find(name);
    }
    // Goes through operator(), as flag and text do, so the name is marked as taken here too.
    int integer(const char* name, int otherwise) {
        const V* v = (*this)(name);
        return v ? int(v->toInt(otherwise)) : otherwise;
    }
    bool flag(const char* name, bool otherwise) {
        const V* v = (*this)(name);
        return v ? v->toBool(otherwise) : otherwise;
    }
    QString text(const char* name) {
        const V* v = (*this)(name);
        return v ? v->toText() : QString();
    }
    // The properties not taken, as a stream of their own; empty when none.
    QByteArray kept() const {
        // The class name is only a carrier that makes the leftovers a complete stream; writeKept
        // discards it and moves the properties alone.
        TVclObject rest;
        rest.className = "TKept";
        for (const TVclProperty& p : o_.properties)
            if (!used_.contains(p.name)) rest.properties.push_back(p);
        // Empty bytes let keep leave the design map without an entry for a component that is fully
        // known.
        return rest.properties.empty() ? QByteArray() : WriteVclStream(rest);
    }

private:
    const TVclObject& o_;
    QSet<QByteArray> used_;
};

// Call this after the last property has been asked for; one asked for later would already be among
// the kept ones and be written twice.
void keep(QVariantMap& design, const Taken& taken) {
    const QByteArray kept = taken.kept();
    if (!kept.isEmpty()) design[kKept] = kept;
}
// Appends the kept properties behind those already set, in their stored order. If the stored bytes
// do not read as a stream, nothing is added.
void writeKept(TVclObject& o, const QVariantMap& design) {
    TVclObject rest;
    if (!ReadVclStream(design.value(kKept).toByteArray(), rest)) return;
    for (TVclProperty& p : rest.properties) o.properties.push_back(std::move(p));
}
void writeKeptChildren(TVclObject& o, const QVariantMap& design) {
    for (const QVariant& bytes : design.value(kKeptChildren).toList()) {
        TVclObject child;
        if (ReadVclStream(bytes.toByteArray(), child)) o.children.push_back(std::move(child));
    }
}

// --- Font and place, shared by the printables

void writeFont(TVclObject& o, const TReportItem& i) {
    o.set("Font.Color", colour(i.color));
    // A negative height is the character height in pixels at 96 dpi: 12 points become -16, 10.5
    // points become -14.
    o.set("Font.Height", V::Int(-std::lround(i.size * 96 / 72)));
    o.set("Font.Name", V::Text(i.family));
    // Font.Size holds whole points only. A size such as 10.5 is left to Font.Height, from which
    // readFont gets 14 * 72 / 96 = 10.5 again.
    if (i.size == std::round(i.size)) o.set("Font.Size", V::Int(std::lround(i.size)));
    QList<QByteArray> style;
    if (i.bold) style << "fsBold";
    if (i.italic) style << "fsItalic";
    if (i.underline) style << "fsUnderline";
    o.set("Font.Style", V::Flags(style));
}
// Values that are missing leave the item's own font settings as they were, so the item must
// already carry its defaults.
void readFont(Taken& t, TReportItem& i) {
    i.color = colourOf(t("Font.Color"), i.color);
    const V* height = t("Font.Height");
    // Both sizes are asked for before one is chosen, so the one not used is not kept as unknown.
    // Font.Size wins; the height counts only without it and when it is not zero.
    const V* size = t("Font.Size");
    if (size) i.size = size->toDouble(i.size);
    else if (height && height->toInt() != 0) i.size = std::fabs(double(height->toInt())) * 72 / 96;
    if (const V* name = t("Font.Name")) i.family = name->toText();
    if (const V* style = t("Font.Style"); style && style->type == V::Set) {
        i.bold = style->set.contains("fsBold");
        i.italic = style->set.contains("fsItalic");
        i.underline = style->set.contains("fsUnderline");
    }
}

void writePlace(TVclObject& o, const TReportItem& i) {
    o.set("Left", V::Int(std::lround(i.left)));
    o.set("Top", V::Int(std::lround(i.top)));
    o.set("Width", V::Int(std::lround(i.width)));
    o.set("Height", V::Int(std::lround(i.height)));
    // The order is height, left, top, width, and readPlace relies on it. These values keep the
    // fractions that the whole pixels above lose.
    o.set("Size.Values", V::Floats({tenths(i.height), tenths(i.left), tenths(i.top), tenths(i.width)}));
}
// The whole pixels are read first as a fallback, then replaced by Size.Values when it has exactly
// four numbers, because those are more exact.
void readPlace(Taken& t, TReportItem& i) {
    i.left = t.integer("Left", 0), i.top = t.integer("Top", 0), i.width = t.integer("Width", 0), i.height = t.integer("Height", 0);
    if (const V* v = t("Size.Values"); v && v->type == V::List && v->list.size() == 4) {
        const QList<double> s = v->toDoubles();
        i.height = pixels(s[0]), i.left = pixels(s[1]), i.top = pixels(s[2]), i.width = pixels(s[3]);
    }
}

// The ground behind a text: a colour, or none (transparent).
void writeGround(TVclObject& o, const TReportItem& i) {
    // An item without a ground still gets a colour, white; Transparent tells readGround to
    // disregard it.
    o.set("Color", colour(i.fill.isValid() ? i.fill : QColor(Qt::white)));
    o.set("Transparent", V::Bool(!i.fill.isValid()));
}
void readGround(Taken& t, TReportItem& i) {
    // The colour is read even for a transparent text, so that it counts as taken. Without a Color
    // the ground is white, and without Transparent the text is opaque.
    const QColor ground = colourOf(t("Color"), QColor(Qt::white));
    i.fill = t.flag("Transparent", false) ? QColor() : ground;
}

// --- The printables

void writeText(TVclObject& o, const TReportItem& i) {
    o.set("Alignment", V::Identifier(kAlignments[alignIndexOf(i.align)]));
    // Written only when the design has a setting, so a template that did not state AutoSize does
    // not gain it by being saved.
    if (i.design.contains(Design::AutoSize)) o.set("AutoSize", V::Bool(i.design.value(Design::AutoSize).toBool()));
    o.set("Caption", V::Text(i.text));
    writeGround(o, i);
    writeFont(o, i);
    o.set("WordWrap", V::Bool(i.wrap));
}
void readText(Taken& t, TReportItem& i) {
    i.align = alignFrom(indexIn(kAlignments, t("Alignment"), 0));
    if (const V* v = t("AutoSize")) i.design[Design::AutoSize] = v->toBool();
    i.text = t.text("Caption");
    readGround(t, i);
    readFont(t, i);
    i.wrap = t.flag("WordWrap", false);
}

// Builds the component of one printable: class and name, place, the properties of its kind, and
// last what was kept on reading. Each branch has its counterpart in itemFrom, and the two must
// name the same properties.
TVclObject itemObject(const TReportItem& i) {
    TVclObject o;
    const QString kind = KindOf(i);
    o.className = kind.toLatin1();
    o.name = i.name.toLatin1();
    writePlace(o, i);
    if (kind == QLatin1String("TQRShape")) {
        // An index outside the list falls back to the first shape instead of reading past the end.
        o.set("Shape", V::Identifier(kShapes.value(i.design.value(Design::Shape).toInt(), kShapes[0])));
        if (const QColor brush = i.design.value(Design::Brush).value<QColor>(); brush.isValid()) o.set("Brush.Color", colour(brush));
        o.set("Pen.Color", colour(i.color));
        o.set("Pen.Width", V::Int(std::lround(i.pen)));
    } else if (kind == QLatin1String("TQRImage") || kind == QLatin1String("TQRDBImage")) {
        // An image bound to a column stores the column's name; only a fixed image carries its
        // picture in the template.
        if (kind == QLatin1String("TQRDBImage")) o.set("DataField", V::Text(i.field));
        else if (!i.picture.isNull()) o.set("Picture.Data", V::Data(pictureData(i.picture)));
        if (i.design.contains(Design::AutoSize)) o.set("AutoSize", V::Bool(i.design.value(Design::AutoSize).toBool()));
        if (i.design.contains(Design::Stretch)) o.set("Stretch", V::Bool(i.design.value(Design::Stretch).toBool()));
    } else if (kind == QLatin1String("TQRLabel2")) {
        const TArtText a = TArtText::Of(i);
        o.set("AutoSize", V::Bool(a.autoSize));
        o.set("AutoFit", V::Bool(a.autoFit));
        o.set("Alignment", V::Identifier(kAlignments[alignIndexOf(i.align)]));
        o.set("Caption", V::Text(i.text));
        o.set("ShadowColor", colour(a.shadowColor));
        o.set("ShadowDepth", V::Int(a.shadowDepth));
        o.set("TextStyle", V::Identifier(kTextStyles.value(a.textStyle, kTextStyles[0])));
        o.set("XAspectRatio", V::Int(a.xAspect));
        o.set("YAspectRatio", V::Int(a.yAspect));
        o.set("Angle", V::Int(a.angle));
        o.set("FontWidth", V::Int(a.fontWidth));
        o.set("FontHeight", V::Int(a.fontHeight));
        writeGround(o, i);
        writeFont(o, i);
    } else {
        // The remaining kinds are all texts: they share these properties and add their own below.
        writeText(o, i);
        if (kind == QLatin1String("TQRDBText")) o.set("DataField", V::Text(i.field));
        if (kind == QLatin1String("TQRExpr")) {
            // A column named qty is written as sum([qty]), which sumField takes apart again;
            // without a column the expression is empty.
            o.set("Expression", V::Text(i.field.isEmpty() ? QString() : u("sum([") + i.field + u("])")));
            o.set("ResetAfterPrint", V::Bool(i.pageScope));
            o.set("ResultType", V::Text(i.design.value(Design::ResultType).toString()));
        }
        if (kind == QLatin1String("TQRSysData")) {
            o.set("Data", V::Identifier(kSysData.value(i.design.value(Design::SysKind).toInt(), kSysData[0])));
            // The text goes out a second time besides Caption; on reading, Text takes precedence
            // when present.
            o.set("Text", V::Text(i.text));
        }
    }
    writeKept(o, i.design);
    writeKeptChildren(o, i.design);
    return o;
}

// The column of a sum's expression, "sum([列])".
QString sumField(const QString& expression) {
    // Takes what lies between the first opening and the last closing bracket, so a column name may
    // itself contain brackets. In sum([qty]) they are at 4 and 8, which gives the 3 characters
    // from 5. Without such a pair the result is empty.
    const qsizetype open = expression.indexOf('['), close = expression.lastIndexOf(']');
    return open >= 0 && close > open ? expression.mid(open + 1, close - open - 1) : QString();
}

// Starts from a new item of the kind and overwrites what the component states, so properties that
// are absent keep the designer's defaults. The caller has already looked up the kind, and adds the
// component's children afterwards.
TReportItem itemFrom(const TItemKind& kind, const TVclObject& o) {
    TReportItem i = NewItemOfKind(kind.name);
    // Sample content and the automatic size of a new item must not pass for something the template
    // said; AutoSize comes back below only if the component has it.
    i.text.clear(), i.field.clear();
    i.design.remove(Design::AutoSize);
    i.name = QString::fromLatin1(o.name);
    Taken t(o);
    readPlace(t, i);
    if (kind.name == QLatin1String("TQRShape")) {
        i.design[Design::Shape] = indexIn(kShapes, t("Shape"), ShapeRect);
        if (const V* brush = t("Brush.Color")) i.design[Design::Brush] = colourOf(brush, Qt::white);
        i.color = colourOf(t("Pen.Color"), Qt::black);
        i.pen = t.integer("Pen.Width", 1);
    } else if (kind.name == QLatin1String("TQRImage") || kind.name == QLatin1String("TQRDBImage")) {
        // Picture.Data is asked for only on a fixed image, so on a TQRDBImage it stays among the
        // kept properties.
        if (kind.name == QLatin1String("TQRDBImage")) i.field = t.text("DataField");
        else if (const V* data = t("Picture.Data"); data && data->type == V::Binary) i.picture = pictureFrom(data->bytes);
        if (const V* v = t("AutoSize")) i.design[Design::AutoSize] = v->toBool();
        if (const V* v = t("Stretch")) i.design[Design::Stretch] = v->toBool();
    } else if (kind.name == QLatin1String("TQRLabel2")) {
        TArtText a;
        a.autoSize = t.flag("AutoSize", a.autoSize);
        a.autoFit = t.flag("AutoFit", a.autoFit);
        // Art text without an Alignment is centred, unlike the other texts, which readText aligns
        // left.
        i.align = alignFrom(indexIn(kAlignments, t("Alignment"), 1));
        i.text = t.text("Caption");
        a.shadowColor = colourOf(t("ShadowColor"), a.shadowColor);
        a.shadowDepth = t.integer("ShadowDepth", a.shadowDepth);
        a.textStyle = indexIn(kTextStyles, t("TextStyle"), a.textStyle);
        a.xAspect = t.integer("XAspectRatio", a.xAspect);
        a.yAspect = t.integer("YAspectRatio", a.yAspect);
        a.setAngle(t.integer("Angle", a.angle));
        a.fontWidth = t.integer("FontWidth", a.fontWidth);
        a.fontHeight = t.integer("FontHeight", a.fontHeight);
        readGround(t, i);
        readFont(t, i);
        // The settings must be in the item before the picture is drawn, since ArtTextPicture is
        // given nothing but the item; text, font and ground are already set for the same reason.
        // The picture is derived and itemObject does not write it for this kind.
        a.storeIn(i);
        i.picture = ArtTextPicture(i);
    } else {
        readText(t, i);
        if (kind.name == QLatin1String("TQRDBText")) i.field = t.text("DataField");
        if (kind.name == QLatin1String("TQRExpr")) {
            i.field = sumField(t.text("Expression"));
            i.pageScope = t.flag("ResetAfterPrint", true);
            if (const V* v = t("ResultType")) i.design[Design::ResultType] = v->toText();
        }
        if (kind.name == QLatin1String("TQRSysData")) {
            i.design[Design::SysKind] = indexIn(kSysData, t("Data"), SysDate);
            if (const V* v = t("Text")) i.text = v->toText();
        }
    }
    // Last, after each branch has asked for its properties.
    keep(i.design, t);
    return i;
}

// --- Bands and the report

// The frame drawn around a band or the page: its sides, colour and width.
const std::pair<const char*, const char*> kFrameSides[] = {
    {"frameTop", "Frame.DrawTop"}, {"frameBottom", "Frame.DrawBottom"}, {"frameLeft", "Frame.DrawLeft"}, {"frameRight", "Frame.DrawRight"}};
// Writes only the entries the design map holds, so a band or page whose template had no frame
// properties is saved without them.
void writeFrame(TVclObject& o, const QVariantMap& d) {
    if (d.contains(QStringLiteral("frameColor"))) o.set("Frame.Color", colour(d.value(QStringLiteral("frameColor")).value<QColor>()));
    for (const auto& [key, property] : kFrameSides)
        if (d.contains(QLatin1String(key))) o.set(property, V::Bool(d.value(QLatin1String(key)).toBool()));
    if (d.contains(QStringLiteral("frameWidth"))) o.set("Frame.Width", V::Int(d.value(QStringLiteral("frameWidth")).toInt()));
}
// Enters only the properties that are present, which is what writeFrame goes by. A colour that
// cannot be read becomes black.
void readFrame(Taken& t, QVariantMap& d) {
    if (const V* v = t("Frame.Color")) d[QStringLiteral("frameColor")] = colourOf(v, Qt::black);
    for (const auto& [key, property] : kFrameSides)
        if (const V* v = t(property)) d[QLatin1String(key)] = v->toBool();
    if (const V* v = t("Frame.Width")) d[QStringLiteral("frameWidth")] = int(v->toInt(1));
}

// The number serves for the made-up name, so a third band without a name becomes QRBand3. The
// caller passes in top, the heights of the bands above added up.
TVclObject bandObject(const TReport& r, const TReportBand& b, int number, double top) {
    TVclObject o;
    o.className = "TQRBand";
    o.name = b.design.value(kName, QStringLiteral("QRBand%1").arg(number)).toString().toLatin1();
    const double width = BandWidth(r, b.kind);
    o.set("Left", V::Int(std::lround(r.marginLeft * kPixelsPerMm)));
    o.set("Top", V::Int(std::lround(top)));
    o.set("Width", V::Int(std::lround(width)));
    o.set("Height", V::Int(std::lround(b.height)));
    writeFrame(o, b.design);
    if (b.design.contains(QStringLiteral("fontName"))) o.set("Font.Name", V::Text(b.design.value(QStringLiteral("fontName")).toString()));
    if (b.design.contains(QStringLiteral("fontSize")))
        o.set("Font.Size", V::Int(std::lround(b.design.value(QStringLiteral("fontSize")).toDouble())));
    // A band has two values here, height and width, where a printable has four.
    o.set("Size.Values", V::Floats({tenths(b.height), tenths(width)}));
    for (const auto& [kind, name] : kBandTypes)
        if (kind == b.kind) o.set("BandType", V::Identifier(name));
    writeKept(o, b.design);
    // The items go out in the band's own order, followed by the children kept as streams.
    for (const auto& i : b.items) o.children.push_back(itemObject(*i));
    writeKeptChildren(o, b.design);
    return o;
}

TVclObject reportObject(const TReport& r) {
    TVclObject o;
    o.className = "TQuickRep";
    o.name = (r.name.isEmpty() ? QStringLiteral("QuickRep1") : r.name).toLatin1();
    const QSizeF page = r.pageSizeMm();
    const QVariantMap& d = r.design;
    o.set("Left", V::Int(0));
    o.set("Top", V::Int(0));
    // The pixel size comes from the page as it is printed, while Page.Values below holds the
    // custom paper size; the reader uses only the latter.
    o.set("Width", V::Int(std::lround(page.width() * kPixelsPerMm)));
    o.set("Height", V::Int(std::lround(page.height() * kPixelsPerMm)));
    writeFrame(o, d);
    if (d.contains(QStringLiteral("fontName"))) o.set("Font.Name", V::Text(d.value(QStringLiteral("fontName")).toString()));
    if (d.contains(QStringLiteral("fontSize"))) o.set("Font.Size", V::Int(d.value(QStringLiteral("fontSize")).toInt()));
    QList<QByteArray> options;
    if (r.firstPageHeader) options << "FirstPageHeader";
    if (r.lastPageFooter) options << "LastPageFooter";
    o.set("Options", V::Flags(options));
    o.set("Page.Columns", V::Int(r.columns));
    o.set("Page.Orientation", V::Identifier(kOrientations[r.landscape ? 1 : 0]));
    o.set("Page.PaperSize", V::Identifier(paperName(r.paperCode)));
    // The order is bottom margin, paper length, top margin, paper width, left margin, right
    // margin, column spacing, and readReport picks them by position. A margin of 10 mm is written
    // as 100.
    o.set("Page.Values", V::Floats({mmTenths(r.marginBottom), mmTenths(r.customMm.height()), mmTenths(r.marginTop),
                                    mmTenths(r.customMm.width()), mmTenths(r.marginLeft), mmTenths(r.marginRight),
                                    mmTenths(r.columnSpaceMm)}));
    o.set("ReportTitle", V::Text(r.title));
    o.set("Units", V::Identifier(d.value(QStringLiteral("units"), QStringLiteral("MM")).toString().toLatin1()));
    writeKept(o, d);
    double top = 0;
    int number = 0;
    for (const auto& b : r.bands()) {
        o.children.push_back(bandObject(r, *b, ++number, top));
        // Adds the unrounded heights, so rounding does not build up down the page: bands of 40 and
        // 25 pixels put the third at 65.
        top += b->height;
    }
    writeKeptChildren(o, d);
    return o;
}

// A child the designer does not edit but a template may hold (the data set) is kept as it is.
bool keptChild(const TVclObject& child, QVariantMap& design) {
    if (child.className != "TDataSet") return false;
    // The map hands out a copy of the list, so the longer list has to be stored again.
    QVariantList kept = design.value(kKeptChildren).toList();
    kept << WriteVclStream(child);
    design[kKeptChildren] = kept;
    return true;
}

bool readBand(const TVclObject& o, TReport& read, QString* error) {
    Taken t(o);
    const V* type = t("BandType");
    // A band without a BandType is taken as the title band.
    const QByteArray typeName = type && type->type == V::Ident ? type->bytes : QByteArray("rbTitle");
    const TBandKind* kind = nullptr;
    for (const auto& bt : kBandTypes)
        if (bt.second == typeName) kind = &bt.first;
    if (!kind) return refused(error, u("报表模板中有无法识别的报表带“") + QString::fromLatin1(typeName) + u("”，无法打开！"));
    // A report holds one band of each kind, so a second one of the same kind makes the template
    // count as damaged.
    if (read.band(*kind)) return damaged(error);
    double height = t.integer("Height", 0);
    // The first of the two values is the height, more exact than the whole pixels of Height.
    if (const V* v = t("Size.Values"); v && v->type == V::List && v->list.size() == 2) height = pixels(v->list[0].toDouble());
    // bandObject works these out anew from the page and the bands above. They are asked for only
    // so that they are not kept and written a second time.
    for (const char* derived : {"Left", "Top", "Width"}) t(derived);
    TReportBand& band = read.addBand(*kind, height);
    if (!o.name.isEmpty()) band.design[kName] = QString::fromLatin1(o.name);
    readFrame(t, band.design);
    if (const V* v = t("Font.Name")) band.design[QStringLiteral("fontName")] = v->toText();
    if (const V* v = t("Font.Size")) band.design[QStringLiteral("fontSize")] = v->toInt();
    keep(band.design, t);
    for (const TVclObject& child : o.children) {
        if (keptChild(child, band.design)) continue;
        const TItemKind* k = FindItemKind(QString::fromLatin1(child.className));
        if (!k) return unknownClass(error, child.className);
        // The children of a printable are checked before the item is built: a known printable
        // class or a data set passes, anything else refuses the whole template.
        for (const TVclObject& grandchild : child.children)
            if (!FindItemKind(QString::fromLatin1(grandchild.className)) && grandchild.className != "TDataSet")
                return unknownClass(error, grandchild.className);
        TReportItem item = itemFrom(*k, child);
        // They do not become items of the report; each is stored as a stream in the item's design,
        // and itemObject writes them back below the item.
        for (const TVclObject& grandchild : child.children) {
            QVariantList kept = item.design.value(kKeptChildren).toList();
            kept << WriteVclStream(grandchild);
            item.design[kKeptChildren] = kept;
        }
        band.add(std::move(item));
    }
    return true;
}

bool readReport(const TVclObject& o, TReport& read, QString* error) {
    if (o.className != "TQuickRep") return unknownClass(error, o.className);
    Taken t(o);
    QVariantMap& d = read.design;
    read.name = QString::fromLatin1(o.name);
    // Position and size of the page follow from the paper when written, so they are only marked as
    // known.
    for (const char* derived : {"Left", "Top", "Width", "Height"}) t(derived);
    readFrame(t, d);
    if (const V* v = t("Font.Name")) d[QStringLiteral("fontName")] = v->toText();
    if (const V* v = t("Font.Size")) d[QStringLiteral("fontSize")] = int(v->toInt(9));
    if (const V* v = t("Options"); v && v->type == V::Set) {
        read.firstPageHeader = v->set.contains("FirstPageHeader");
        read.lastPageFooter = v->set.contains("LastPageFooter");
    }
    // A missing, zero or negative number of columns becomes 1.
    read.columns = std::max(1, t.integer("Page.Columns", 1));
    read.landscape = indexIn(kOrientations, t("Page.Orientation"), 0) == 1;
    read.paperCode = paperCodeOf(t("Page.PaperSize"), read.paperCode);
    // Used only when all seven values are there. For example 100, 2970, 100, 2100, 100, 100, 0
    // gives margins of 10 mm and a paper of 210 by 297 mm.
    if (const V* v = t("Page.Values"); v && v->type == V::List && v->list.size() == 7) {
        const QList<double> p = v->toDoubles();
        read.marginBottom = p[0] / 10, read.marginTop = p[2] / 10, read.marginLeft = p[4] / 10, read.marginRight = p[5] / 10;
        // The custom size is replaced only when both sides are positive; otherwise the report's
        // default stays.
        if (p[1] > 0 && p[3] > 0) read.customMm = QSizeF(p[3] / 10, p[1] / 10);
        read.columnSpaceMm = p[6] / 10;
    }
    read.title = t.text("ReportTitle");
    if (const V* v = t("Units")) d[QStringLiteral("units")] = v->toText();
    keep(d, t);
    for (const TVclObject& child : o.children) {
        if (keptChild(child, d)) continue;
        // Directly below the report only bands and data sets are accepted.
        if (child.className != "TQRBand") return unknownClass(error, child.className);
        if (!readBand(child, read, error)) return false;
    }
    return true;
}
}  // namespace

QByteArray WriteTemplateBody(const TReport& report) { return WriteVclStream(reportObject(report)); }

bool ReadTemplateBody(const QByteArray& body, TReport& report, QString* error) {
    if (body.startsWith("ORRT")) return ReadOwnTemplateBody(body, report, error);
    TVclObject root;
    if (!ReadVclStream(body, root)) return damaged(error);
    // Everything is read into a report of its own, so a refusal halfway leaves the caller's report
    // untouched.
    TReport read;
    if (!readReport(root, read, error)) return false;
    CopyDesign(read, report);
    return true;
}

// Replaces what the target holds: its bands are removed first, then the settings and bands are
// copied one by one. Both template readers end here, so a new report setting needs a line here or
// it is lost on opening. The two reports must be different objects, as the first loop would
// otherwise empty the source.
void CopyDesign(const TReport& from, TReport& to) {
    while (!to.bands().empty()) to.removeBand(to.bands().front()->kind);
    to.name = from.name;
    to.title = from.title;
    to.paperCode = from.paperCode;
    to.customMm = from.customMm;
    to.landscape = from.landscape;
    to.marginTop = from.marginTop, to.marginBottom = from.marginBottom;
    to.marginLeft = from.marginLeft, to.marginRight = from.marginRight;
    to.rowsPerPage = from.rowsPerPage;
    to.firstPageHeader = from.firstPageHeader;
    to.lastPageFooter = from.lastPageFooter;
    to.columns = from.columns;
    to.columnSpaceMm = from.columnSpaceMm;
    // The design map brings along the kept properties and children, which a later save needs.
    to.design = from.design;
    for (const auto& b : from.bands()) {
        TReportBand& band = to.addBand(b->kind, b->height);
        band.design = b->design;
        for (const auto& i : b->items) {
            TReportItem copy = *i;
            // The handler belongs to the report the item was copied from and is not carried over.
            copy.onPrint = {};
            band.add(std::move(copy));
        }
    }
}
