// Template bodies as component streams ("TPF0"): a stream built byte by byte with every kind of
// value loads and keeps what the designer does not know; a cut or malformed stream is refused
// with the report untouched, and no stream, however damaged, brings the reading down.
#include "layouts/editor/art_text.h"
#include "layouts/editor/item_kinds.h"
#include "layouts/editor/template_body.h"
#include "layouts/editor/vcl_stream.h"
#include "layouts/engine/report.h"
#include "tests/support/utf8_text.h"

#include <QBuffer>
#include <QDataStream>
#include <QStringEncoder>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

namespace {
// The bytes of a stream, written out as the format gives them.
struct Bytes {
    // Grows as the calls are chained. The helpers only append and check nothing, so a test can
    // write a malformed stream as easily as a whole one.
    QByteArray b;
    // The comma operator drops what append returns and hands back *this, which lets the calls be
    // chained.
    Bytes& raw(const QByteArray& bytes) { return b.append(bytes), *this; }
    Bytes& byte(int v) { return b.append(char(v)), *this; }
    template <class T>
    Bytes& le(T v) {
        // The bytes are laid out low byte first whatever the machine's own order, so
        // le(qint16(794)) gives 1A 03.
        char r[sizeof(T)];
        qToLittleEndian(v, r);
        return b.append(r, sizeof(T)), *this;
    }
    // The length is one byte and counts bytes, not characters. Text of 256 bytes or more would get
    // a wrong length, because byte() keeps only the low eight bits.
    Bytes& str(const QByteArray& s) { return byte(int(s.size())).raw(s); }   // length byte + bytes
    Bytes& prop(const char* name) { return str(name); }
    Bytes& gbkString(const QString& text) {
        // Encoded before it is measured: the two characters of 宋体 become four GB18030 bytes, so
        // the length byte is 4.
        QStringEncoder e("GB18030");
        return byte(6).str(e.encode(text));
    }
    Bytes& ident(const char* name) { return byte(7).str(name); }
    // The caller chooses the width. A value outside -128 to 127 would wrap here, which is why a
    // width of 794 goes through int16.
    Bytes& int8(int v) { return byte(2).le(qint8(v)); }
    Bytes& int16(int v) { return byte(3).le(qint16(v)); }
    Bytes& int32(qint32 v) { return byte(4).le(v); }
    Bytes& int64(qint64 v) { return byte(19).le(v); }
    Bytes& extended(double v) {   // values with short mantissas: exact in 80 bits
        int e = 0;
        // frexp gives a mantissa from 0.5 up to 1, so scaling by 2^64 sets the top bit, which the
        // 80-bit format stores explicitly. For 100 it gives 0.78125 and e = 7, hence the mantissa
        // C800000000000000 in hex.
        const double m = std::frexp(std::fabs(v), &e);
        byte(5).le(quint64(v == 0 ? 0 : std::ldexp(m, 64)));
        // The sign and exponent follow the mantissa, ten bytes in all. The bias is 16382 rather
        // than 16383 because frexp's mantissa is half the usual 1.x form: 100 gives 7 + 16382 =
        // 16389. Zero has no exponent of its own and is written as all zero bits.
        return le(quint16((v < 0 ? 0x8000 : 0) | (v == 0 ? 0 : e + 16382)));
    }
    // The same zero byte closes a property list, a list of children, a value list, a collection
    // item and a collection, so the number and order of end() calls decide the nesting.
    Bytes& end() { return byte(0); }
};

// A report of one page-header band, as another installation writes it: every type of value.
QByteArray everyValueType() {
    // A plain red picture, so that one pixel read after loading shows whether the image came
    // through.
    QImage red(3, 2, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "BMP");
    Bytes picture;
    // A picture is wrapped in its class name and a four-byte size before the BMP bytes. The
    // property that carries it later adds an outer length, which counts this wrapper too.
    picture.str("TBitmap").le(qint32(bmp.size())).raw(bmp);

    Bytes s;
    s.raw("TPF0").str("TQuickRep").str("QuickRep1");
    s.prop("Left").int8(0).prop("Top").int8(0).prop("Width").int16(794).prop("Height").int16(1123);
    // Byte 9 stands for true and byte 8 for false. Neither is followed by any data.
    s.prop("Frame.Color").ident("clBlack").prop("Frame.DrawTop").byte(9).prop("Frame.DrawLeft").byte(8);
    s.prop("DataSet").ident("ADOQuery1");
    s.prop("Font.Charset").ident("GB2312_CHARSET").prop("Font.Height").int8(-12).prop("Font.Name").gbkString(u("宋体"));
    s.prop("Functions.Strings").byte(1).gbkString("PAGENUMBER").gbkString("COLUMNNUMBER").end();
    // Binary data has a four-byte length, here 3 for the character 0 and two quotes. It is kept as
    // bytes and not read as text.
    s.prop("Functions.DATA").byte(10).le(qint32(3)).raw("0''");
    // A set is a run of names ended by an empty one. The empty string writes a single zero length
    // byte, so no end() follows.
    s.prop("Options").byte(11).str("FirstPageHeader").str("LastPageFooter").str("");
    // A small number in a wide integer: the reader has to go by the type byte, not by the size of
    // the value.
    s.prop("Page.Columns").int32(2);
    s.prop("Page.Orientation").ident("poLandscape");
    s.prop("Page.PaperSize").ident("A4");
    // Tenths of a millimetre in the order bottom margin, length, top margin, width, left margin,
    // right margin, column space. The test expects 10, 8, 5 and 4 mm for the margins and 1 mm
    // between columns.
    s.prop("Page.Values").byte(1).extended(100).extended(2970).extended(80).extended(2100).extended(50).extended(40).extended(10).end();
    s.prop("PrinterSettings.Copies").int8(1).prop("PrinterSettings.Duplex").byte(8).prop("PrinterSettings.FirstPage").int32(0);
    s.prop("PrintIfEmpty").byte(9);
    // The long string form has a four-byte length instead of one byte. It counts the encoded
    // bytes: three characters of two bytes each make 6.
    s.prop("ReportTitle").byte(12).le(qint32(6)).raw(QStringEncoder("GB18030").encode(u("出库单")));
    s.prop("SnapToGrid").byte(9).prop("Units").ident("MM").prop("Zoom").int8(100);
    // Too large for 32 bits, so a reader that narrowed it would not write the same bytes back.
    s.prop("Tag").int64(Q_INT64_C(12345678901));
    s.prop("PrevFormStyle").byte(13);                               // nil
    s.prop("ScaleFactor").byte(15).le(quint32(0x3FC00000));          // single 1.5
    // Currency is a 64-bit integer scaled by 10000: 123450000 / 10000 = 12345, the value checked
    // after the round trip.
    s.prop("Budget").byte(16).le(qint64(123450000));                 // currency 12345
    s.prop("Created").byte(17).le(quint64(0x40E5F2C000000000ull));   // date 44950
    s.prop("Note").byte(20).le(qint32(6)).raw(u("备注").toUtf8());
    // Each item opens with byte 1 and closes its own property list. The second has the integer 5
    // in front as its order, the first has none, and the last end() closes the collection.
    s.prop("Bands").byte(14)                                          // a collection of two items, one with its order
        .byte(1).prop("Caption").gbkString("one").end()
        .int8(5).byte(1).prop("Caption").gbkString("two").prop("Width").int16(300).end()
        .end();
    s.end();   // the report's properties

    s.str("TQRBand").str("PageHeaderBand1");
    s.prop("Left").int8(38).prop("Top").int8(38).prop("Width").int16(718).prop("Height").int8(80);
    s.prop("Frame.DrawBottom").byte(9);
    s.prop("AlignToBottom").byte(8).prop("Color").ident("clWhite").prop("ForceNewColumn").byte(8);
    // For a band the values are height and width: 212 is 21.2 mm, from which the test expects the
    // band's height.
    s.prop("Size.Values").byte(1).extended(212).extended(1900).end();
    s.prop("BandType").ident("rbPageHeader");
    s.end();

    s.str("TQRLabel").str("QRLabel1");
    s.prop("Left").int8(10).prop("Top").int8(20).prop("Width").int8(80).prop("Height").int8(17);
    // For an item the order is height, left, top, width. These win over the pixel properties: the
    // test expects a left edge of 2.5 mm from the 25 here, not the 10 pixels given above.
    s.prop("Size.Values").byte(1).extended(45).extended(25).extended(50).extended(210).end();
    s.prop("Alignment").ident("taCenter").prop("AlignToBand").byte(8).prop("AutoSize").byte(9);
    // The length of a wide string counts UTF-16 units, not bytes: 4 here, followed by eight bytes.
    s.prop("Caption").byte(18).le(qint32(4));
    for (QChar c : u("购货单位")) s.le(quint16(c.unicode()));
    s.prop("Color").ident("clWhite").prop("Transparent").byte(8);
    // The colour is held as blue, green, red from the high byte down, so 0xFF0000 is blue. The
    // shadow colour 0x0000FF further on is red.
    s.prop("Font.Charset").ident("GB2312_CHARSET").prop("Font.Color").int32(0xFF0000);
    // A negative height is the character height in pixels: 16 * 72 / 96 = 12 points, the size the
    // test expects.
    s.prop("Font.Height").int8(-16).prop("Font.Name").gbkString(u("黑体"));
    s.prop("Font.Style").byte(11).str("fsBold").str("fsUnderline").str("");
    s.prop("ParentFont").byte(8).prop("WordWrap").byte(9).prop("FontSize").int8(12);
    s.end().end();   // properties, children

    // The flag byte stands where the other children have the length of their class name, and the
    // position follows as an ordinary typed integer. A reader that took the flag for a length
    // would lose its place in everything after it.
    s.byte(0xF2).int8(3).str("TQRImage").str("QRImage1");   // flagged, with its position among the children
    s.prop("Left").int16(200).prop("Top").int8(4).prop("Width").int8(60).prop("Height").int8(40);
    s.prop("Picture.Data").byte(10).le(qint32(picture.b.size())).raw(picture.b);
    s.prop("Stretch").byte(9);
    s.end().end();

    s.str("TQRLabel2").str("QRLabel21");
    s.prop("Left").int16(300).prop("Top").int8(4).prop("Width").int8(120).prop("Height").int8(40);
    s.prop("Caption").gbkString(u("艺术字")).prop("Angle").int16(450).prop("TextStyle").ident("qtsShadow");
    s.prop("ShadowColor").int32(0x0000FF).prop("ShadowDepth").int8(3).prop("FontWidth").int8(12).prop("FontHeight").int8(24);
    s.end().end();

    s.str("TQRExpr").str("QRExpr1");
    s.prop("Left").int16(400).prop("Top").int8(4).prop("Width").int8(90).prop("Height").int8(17);
    // The loaded item keeps only the column name inside the brackets as its field, and
    // ResetAfterPrint being false makes the sum run over the whole report instead of one page.
    s.prop("Expression").gbkString(u("sum([销售金额])")).prop("ResetAfterPrint").byte(8).prop("Mask").gbkString("#,##0.00");
    s.end().end();

    s.end();   // the band's children
    s.end();   // the report's children
    return s.b;
}

// What a template holds, compared as the designer sees it.
QString describe(const TReport& r) {
    // Bands and items are listed in their stored order, so a changed order shows as a difference
    // too.
    QStringList out{QStringLiteral("%1|%2|%3x%4|%5 %6 %7 %8|%9|%10")
                        .arg(r.title)
                        .arg(r.paperCode)
                        .arg(r.customMm.width())
                        .arg(r.customMm.height())
                        .arg(r.marginTop)
                        .arg(r.marginBottom)
                        .arg(r.marginLeft)
                        .arg(r.marginRight)
                        .arg(r.columns)
                        .arg(r.landscape)};
    for (const auto& b : r.bands()) {
        out << QStringLiteral("band %1 %2").arg(int(b->kind)).arg(b->height, 0, 'f', 2);
        // Places and sizes are rounded to two decimals, and pictures and design properties are
        // left out. The comparison of written bytes in the test covers what this text cannot show.
        for (const auto& i : b->items)
            out << QStringLiteral("%1 %2 %3,%4 %5x%6 '%7' [%8] %9 %10 %11%12%13 %14 %15 %16")
                       .arg(KindOf(*i), i->name)
                       .arg(i->left, 0, 'f', 2)
                       .arg(i->top, 0, 'f', 2)
                       .arg(i->width, 0, 'f', 2)
                       .arg(i->height, 0, 'f', 2)
                       .arg(i->text, i->field, i->family)
                       .arg(i->size)
                       .arg(i->bold)
                       .arg(i->italic)
                       .arg(i->underline)
                       .arg(i->color.name(), i->fill.isValid() ? i->fill.name() : QStringLiteral("none"))
                       .arg(i->align);
    }
    return out.join('\n');
}
}  // namespace

// A stream with a value of every type loads: the report, band and printables take what they
// mean; what the designer does not know (the data set, printer settings, functions, the
// collection, values of every width) is written back with the same bytes; and a report written
// here and read back is the same, to the byte.
TEST(TemplateStream, EveryValueTypeLoadsAndWhatIsNotKnownIsKept) {
    const QByteArray foreign = everyValueType();
    TReport r;
    QString error;
    ASSERT_TRUE(ReadTemplateBody(foreign, r, &error)) << error.toStdString();
    EXPECT_EQ(r.title, u("出库单"));
    EXPECT_TRUE(r.landscape);
    EXPECT_EQ(r.columns, 2);
    EXPECT_EQ(r.paperCode, 9);
    EXPECT_DOUBLE_EQ(r.marginBottom, 10);
    EXPECT_DOUBLE_EQ(r.marginTop, 8);
    EXPECT_DOUBLE_EQ(r.marginLeft, 5);
    EXPECT_DOUBLE_EQ(r.marginRight, 4);
    EXPECT_DOUBLE_EQ(r.columnSpaceMm, 1);
    EXPECT_TRUE(r.firstPageHeader && r.lastPageFooter);
    ASSERT_EQ(r.bands().size(), 1u);
    const TReportBand& band = *r.bands().front();
    EXPECT_EQ(band.kind, TBandKind::PageHeader);
    EXPECT_NEAR(band.height, 21.2 * kPixelsPerMm, 1e-9);
    EXPECT_TRUE(band.design.value("frameBottom").toBool());
    const TReportItem& label = r.at("QRLabel1");
    EXPECT_EQ(label.text, u("购货单位"));
    EXPECT_EQ(label.family, u("黑体"));
    EXPECT_DOUBLE_EQ(label.size, 12);
    EXPECT_TRUE(label.bold && label.underline && !label.italic);
    EXPECT_EQ(label.color, QColor(0, 0, 255)) << "TColor holds blue in its high byte";
    EXPECT_EQ(label.fill, QColor(Qt::white));
    // The field holds vertical alignment bits as well, so the horizontal part is masked out before
    // comparing.
    EXPECT_EQ(label.align & Qt::AlignHorizontal_Mask, int(Qt::AlignHCenter));
    EXPECT_TRUE(label.wrap);
    EXPECT_NEAR(label.left, 2.5 * kPixelsPerMm, 1e-9) << "Size.Values in tenths of a millimetre";
    EXPECT_NEAR(label.width, 21 * kPixelsPerMm, 1e-9);
    const TReportItem& image = r.at("QRImage1");
    ASSERT_FALSE(image.picture.isNull());
    EXPECT_EQ(image.picture.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_TRUE(image.design.value(Design::Stretch).toBool());
    const TReportItem& art = r.at("QRLabel21");
    const TArtText a = TArtText::Of(art);
    EXPECT_EQ(art.text, u("艺术字"));
    EXPECT_EQ(a.angle, 450);
    EXPECT_EQ(a.textStyle, int(TArtText::Shadow));
    EXPECT_EQ(a.shadowColor, QColor(Qt::red));
    EXPECT_EQ(a.shadowDepth, 3);
    EXPECT_FALSE(art.picture.isNull()) << "art text prints as a picture of itself";
    const TReportItem& sum = r.at("QRExpr1");
    EXPECT_EQ(sum.field, u("销售金额"));
    EXPECT_FALSE(sum.pageScope);

    // Written back: every property the designer does not map comes back with its own bytes.
    const QByteArray written = WriteTemplateBody(r);
    // Both streams are parsed into plain objects because the written one need not match the
    // foreign one byte for byte as a whole; only the single values are compared.
    TVclObject in, out;
    ASSERT_TRUE(ReadVclStream(foreign, in));
    ASSERT_TRUE(ReadVclStream(written, out));
    // A std::function, because the lambda calls itself for the children. The ASSERT macros inside
    // return only from the current call, not from the test.
    const std::function<void(const TVclObject&, const TVclObject&)> sameUnknowns = [&](const TVclObject& a, const TVclObject& b) {
        SCOPED_TRACE(a.name.toStdString());
        for (const char* name : {"DataSet", "Font.Charset", "Functions.Strings", "Functions.DATA", "PrinterSettings.Copies",
                                 "PrinterSettings.Duplex", "PrinterSettings.FirstPage", "PrintIfEmpty", "SnapToGrid", "Zoom",
                                 "Tag", "PrevFormStyle", "ScaleFactor", "Budget", "Created", "Note", "Bands", "AlignToBottom",
                                 "Color", "ForceNewColumn", "AlignToBand", "ParentFont", "FontSize", "Mask"}) {
            const TVclValue* was = a.find(name);
            // A name the object never had is skipped. Color is compared on the band alone: on a
            // label the designer maps it to the fill, so its bytes may be written anew.
            if (!was || (QByteArray(name) == "Color" && a.className != "TQRBand")) continue;
            const TVclValue* now = b.find(name);
            ASSERT_NE(now, nullptr) << name;
            // Each value is put alone into an otherwise identical object, so any difference
            // between the two written streams comes from the value itself, its type byte included.
            TVclObject x, y;
            x.className = y.className = "T";
            x.properties.push_back({name, *was});
            y.properties.push_back({name, *now});
            EXPECT_EQ(WriteVclStream(x), WriteVclStream(y)) << name;
        }
        // Children are paired by position, so the counts must agree before the loop indexes both
        // lists.
        ASSERT_EQ(a.children.size(), b.children.size());
        for (size_t k = 0; k < a.children.size(); ++k) sameUnknowns(a.children[k], b.children[k]);
    };
    sameUnknowns(in, out);
    const TVclValue* budget = out.find("Budget");
    ASSERT_NE(budget, nullptr);
    EXPECT_DOUBLE_EQ(budget->toDouble(), 12345);
    EXPECT_EQ(out.find("Note")->toText(), u("备注"));
    EXPECT_EQ(out.find("Bands")->items.size(), 2u);
    EXPECT_TRUE(out.find("Bands")->items[1].hasOrder);

    // Ours read back: the same report, and the same bytes when written again.
    TReport back;
    ASSERT_TRUE(ReadTemplateBody(written, back, &error)) << error.toStdString();
    EXPECT_EQ(describe(back), describe(r));
    // Compared with our own first output, not with the foreign stream: once written here, a
    // template must stop changing when it is read and saved again.
    EXPECT_EQ(WriteTemplateBody(back), written);
}

// Cut or malformed, a stream is refused with the reason and the report as it was; a stream
// with any one byte spoiled or cut anywhere is read or refused, never more.
TEST(TemplateStream, DamagedStreamsAreRefusedAndNeverBringTheReadingDown) {
    // The test above loads this same stream, so a refusal below comes from the damage done to it.
    const QByteArray good = everyValueType();
    const QString damaged = u("报表模板已损坏，无法打开！");
    using Part = std::function<void(Bytes&)>;
    const Part none = [](Bytes&) {};
    // Writes the frame around the two parts: props must leave its list open, since the zero that
    // closes it is added here, and children must close each object it starts.
    const auto report = [](const Part& props, const Part& children) {
        Bytes s;
        s.raw("TPF0").str("TQuickRep").str("R");
        props(s);
        s.end();
        children(s);
        return s.end().b;
    };
    const auto band = [](Bytes& s, const char* type, const Part& children) {
        s.str("TQRBand").str("B");
        // A null type leaves the property out altogether.
        if (type) s.prop("BandType").ident(type);
        s.end();
        children(s);
        s.end();
    };
    // Adds the signature only. The part has to write every closing zero itself, which lets a case
    // leave one out.
    const auto bare = [](const Part& part) {
        Bytes s;
        s.raw("TPF0");
        part(s);
        return s.b;
    };
    const struct {
        const char* what;
        QByteArray body;
        // Faults in the bytes give the general message, as do two detail bands; a class or band
        // type that is not recognised is named in its own message.
        QString message;
    } cases[] = {
        {"empty", QByteArray(), damaged},
        {"no signature", good.mid(4), damaged},
        {"signature alone", "TPF0", damaged},
        {"cut in the middle", good.left(good.size() / 2), damaged},
        {"one byte short", good.chopped(1), damaged},
        {"a byte too many", good + '\0', damaged},
        {"a type that is none", report([](Bytes& s) { s.prop("Tag").byte(21); }, none), damaged},
        {"a binary of negative length", report([](Bytes& s) { s.prop("Tag").byte(10).le(qint32(-1)); }, none), damaged},
        {"a binary longer than the stream", report([](Bytes& s) { s.prop("Tag").byte(10).le(qint32(1 << 20)); }, none), damaged},
        {"a wide string beyond reason", report([](Bytes& s) { s.prop("Tag").byte(18).le(qint32(0x7FFFFFFF)); }, none), damaged},
        {"a set without its end", bare([](Bytes& s) { s.str("TQuickRep").str("R").prop("Options").byte(11).str("fsXX"); }), damaged},
        {"a collection item without its list", report([](Bytes& s) { s.prop("Tag").byte(14).byte(6).str("x").end(); }, none), damaged},
        {"an empty class name", bare([](Bytes& s) { s.str("").str("R").end().end(); }), damaged},
        {"nesting beyond reason",
         report(
             [](Bytes& s) {
                 s.prop("Tag");
                 // The lists are opened and closed the same number of times, so the stream is well
                 // formed and the depth of 200 is the only ground for refusing it.
                 for (int i = 0; i < 200; ++i) s.byte(1);
                 for (int i = 0; i < 200; ++i) s.end();
             },
             none),
         damaged},
        {"a root that is no report", bare([](Bytes& s) { s.str("TQRBand").str("R").end().end(); }),
         u("报表模板中有无法识别的控件类型“TQRBand”，无法打开！")},
        {"a class not registered",
         report(none, [&](Bytes& s) { band(s, nullptr, [](Bytes& c) { c.str("TQRChart").str("C").end().end(); }); }),
         u("报表模板中有无法识别的控件类型“TQRChart”，无法打开！")},
        {"a band of an unknown type", report(none, [&](Bytes& s) { band(s, "rbChild", none); }),
         u("报表模板中有无法识别的报表带“rbChild”，无法打开！")},
        {"two detail bands", report(none, [&](Bytes& s) { band(s, "rbDetail", none), band(s, "rbDetail", none); }), damaged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TReport kept;
        // A band of a height found in no case's stream. If it is still there alone with height 7
        // after the refusal, the report was not cleared or partly filled.
        kept.addBand(TBandKind::Detail, 7);
        QString why;
        EXPECT_FALSE(ReadTemplateBody(c.body, kept, &why));
        EXPECT_EQ(why, c.message);
        ASSERT_EQ(kept.bands().size(), 1u);
        EXPECT_EQ(kept.bands().front()->height, 7);
    }
    // Every cut and every spoiled byte: read or refused, and a refusal changes nothing.
    for (qsizetype n = 0; n < good.size(); ++n) {
        TReport kept;
        kept.addBand(TBandKind::Detail, 7);
        // Runs from the empty stream to one byte short of the whole, and each of these must be
        // refused. The null error pointer also checks that a caller may leave out the reason.
        ASSERT_FALSE(ReadTemplateBody(good.left(n), kept, nullptr)) << n;
        ASSERT_EQ(kept.bands().size(), 1u);
        // A zero can end a list or a name early, 0x7F makes lengths too long, and 0xFF can turn a
        // four-byte length negative.
        for (char spoil : {'\x00', '\x7F', '\xFF'}) {
            QByteArray bent = good;
            bent[n] = spoil;
            TReport any;
            // The result is not checked, because a spoiled byte inside a caption, or one that
            // already had this value, still leaves a readable stream. What counts is that the call
            // returns.
            ReadTemplateBody(bent, any, nullptr);
        }
    }
}

// A template that an earlier version of this program saved in its own stream still opens, and
// is saved again as a component stream.
TEST(TemplateStream, TemplatesOfEarlierVersionsStillOpen) {
    QByteArray old;
    QDataStream out(&old, QIODevice::WriteOnly);
    // Fixes how the maps and strings are encoded; otherwise the bytes would follow the Qt version
    // the test is built with.
    out.setVersion(QDataStream::Qt_6_0);
    // The casts matter, since QDataStream writes each value in the width of its type. The maps
    // hold the properties of the report, the band and the item in turn, and each quint32(1) is the
    // count of what follows: one band, then one item.
    out << quint32(0x4F525254) << quint16(1) << QVariantMap{{"title", u("旧单")}} << quint32(1) << qint32(TBandKind::Detail) << 30.0
        << QVariantMap() << quint32(1) << QStringLiteral("TQRLabel") << QVariantMap{{"name", "QRLabel1"}, {"text", u("旧标签")}};
    TReport r;
    QString error;
    // The same entry point reads both formats, so callers need not know which one a stored
    // template has.
    ASSERT_TRUE(ReadTemplateBody(old, r, &error)) << error.toStdString();
    EXPECT_EQ(r.title, u("旧单"));
    EXPECT_EQ(r.at("QRLabel1").text, u("旧标签"));
    // Saving does not keep the old format: the template is written with the component stream's
    // signature.
    EXPECT_TRUE(WriteTemplateBody(r).startsWith("TPF0"));
}
