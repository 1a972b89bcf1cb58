// Custom report templates: the header as written and its checks, the body read back exactly,
// refused bodies, the first layout of a new report, and a template run over a document's rows.
#include "common/value_format.h"
#include "layouts/editor/art_text.h"
#include "layouts/editor/item_kinds.h"
#include "layouts/editor/report_builder.h"
#include "layouts/editor/report_data.h"
#include "layouts/editor/runnable_report.h"
#include "layouts/editor/save_info.h"
#include "layouts/editor/sm_report.h"
#include "layouts/editor/template_body.h"
#include "layouts/editor/template_file.h"
#include "layouts/engine/report.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"
#include "tests/support/utf8_text.h"

#include <QBuffer>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// WriteOnly truncates the file, so the 40 byte file written later holds nothing of the longer ones
// before it. The file closes when f goes out of scope, which puts the bytes on disk before a test
// reads them back. The ASSERT leaves just this helper: the calling test goes on after a failed
// open.
void writeAll(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Rows of a small sale: row number, goods name, quantity and amount.
std::shared_ptr<TSMDataSet> saleRows(int count) {
    // Each appended row must list its values in the column order given here. Goods names and
    // amounts follow from the row number: row 3 is 药品3 with 31.5. The tests for printed texts and
    // totals rely on that.
    auto data = std::make_shared<TSMDataSet>();
    data->setColumns({{u("行号"), QMetaType::Int}, {u("商品名称"), QMetaType::QString}, {u("出库数量"), QMetaType::Double},
                      {u("销售金额"), QMetaType::Double}, {u("规格-型号"), QMetaType::QString}});
    for (int i = 1; i <= count; ++i) data->rows.append({i, u("药品%1").arg(i), 2.0, 10.5 * i, u("盒")});
    return data;
}

// A report holding an item of every kind, as a designer leaves it.
void everyKind(TReport& r) {
    r.title = u("出库单");
    r.setCustomPaper(200, 140);
    r.marginTop = 8;
    r.lastPageFooter = false;
    r.design["columns"] = 1;
    // head is still used after two more bands are added. That holds because the report keeps its
    // bands through pointers, so a growing list does not move them.
    TReportBand& head = r.addBand(TBandKind::PageHeader, 60);
    head.design["frameBottom"] = true;
    TReportBand& detail = r.addBand(TBandKind::Detail, 25);
    TReportBand& foot = r.addBand(TBandKind::PageFooter, 40);
    for (const char* k : {"TQRLabel", "TQRShape", "TQRImage", "TQRDBImage", "TQRLabel2", "TQRSysData"}) {
        TReportItem i = NewItemOfKind(QString::fromLatin1(k), &head);
        if (QLatin1String(k) == QLatin1String("TQRLabel2")) InitArtText(i);
        if (QLatin1String(k) == QLatin1String("TQRImage")) {
            // RGB32 has no alpha channel, so a pixel read back compares equal to the plain red.
            // The pixel checked after the round trip, (1, 1), lies inside these 4 by 3.
            i.picture = QImage(4, 3, QImage::Format_RGB32);
            i.picture.fill(Qt::red);
        }
        head.add(i);
    }
    TReportItem field = NewItemOfKind("TQRDBText", &detail);
    field.field = field.text = u("商品名称");
    field.color = Qt::blue;
    detail.add(field);
    TReportItem sum = NewItemOfKind("TQRExpr", &foot);
    sum.field = u("销售金额");
    sum.design[Design::ResultType] = u("中文");
    foot.add(sum);
    // Naming comes last, once the items are in their bands. The round trip test looks them up by
    // the names given here, such as QRDBText1, QRImage1 and QRExpr1.
    NameItems(r);
}
}  // namespace

// Checks the header at fixed byte offsets first, then writes one file per case and loads it
// through a component, comparing the result, the body and the dialogs shown. Existing template
// files depend on these offsets, so a changed field width has to fail here.
TEST(CustomTemplate, HeaderAsWrittenAndTheChecksOnReading) {
    TestDatabase db;
    const QByteArray h = TemplateHeaderBytes(SaveInfoHeader(QString(), QString()));
    // An ASSERT, because the at() calls below need all 88 bytes to be there.
    ASSERT_EQ(h.size(), 88);
    EXPECT_EQ(h.left(22), QByteArray(22, '\0'));
    // A length byte precedes the text: QRMemo and the line break make 8 characters, so the field
    // takes 9 bytes from offset 22.
    EXPECT_EQ(h.mid(22, 9), QByteArray("\x08QRMemo\r\n"));
    EXPECT_EQ(h.at(43), 0);
    EXPECT_EQ(h.at(54), 0);
    // The literal is split because a hex escape takes in every hex digit that follows: unsplit,
    // the digits of the year would become part of \x0a. The length is 10, so 11 bytes are
    // compared.
    EXPECT_EQ(h.mid(75, 11), QByteArray("\x0a" "2001-02-08"));
    EXPECT_EQ(h.at(86), 1);
    EXPECT_EQ(h.at(87), 0);
    // A long author loses whole characters: five Chinese characters fill the ten bytes.
    const QByteArray longer = TemplateHeaderBytes(SaveInfoHeader(u("王小明店长助理"), u("出库单")));
    TTemplateHeader read;
    ASSERT_TRUE(ReadTemplateHeader(longer, read));
    EXPECT_EQ(read.author, u("王小明店长"));
    EXPECT_EQ(read.kind, u("出库单"));

    const QString file = db.home() + "t.er";
    // The component's report kind stays unset, so a file marked 出库单 is refused as the wrong
    // template. A private file opens for its own author and is refused to an empty one. A
    // read-only file loads for a run but not for editing. Refusals are compared exactly, and they
    // mix ASCII and full-width exclamation marks.
    const struct {
        const char* fileKind;
        const char* fileAuthor;
        bool isPublic, readOnly;
        const char* author;   // the component's
        bool forEdit;
        const char* refusal;  // empty: read
    } cases[] = {
        {"", "", true, false, "", true, ""},
        {"出库单", "", true, false, "", false, "报表模板选择错误!"},
        {"", "张三", false, false, "", false, "您无权打开此报表模板!"},
        {"", "张三", false, false, "张三", true, ""},
        {"", "", true, true, "", false, ""},
        {"", "", true, true, "", true, "您无权编辑此报表模板！"},
    };
    for (const auto& c : cases) {
        TTemplateHeader header = SaveInfoHeader(u(c.fileAuthor), u(c.fileKind));
        header.isPublic = c.isPublic, header.readOnly = c.readOnly;
        writeAll(file, TemplateHeaderBytes(header) + "body");
        // Dialogs add up over the cases; without this, texts() would still hold the refusals of
        // earlier ones.
        db.dialogs.shown.clear();
        TSMReport component;
        component.Author = u(c.author);
        QByteArray body;
        const bool ok = c.forEdit ? component.LoadTemplateForEdit(body, file) : component.LoadTemplate(body, file);
        // The first character of an empty refusal is the terminating zero, so !*c.refusal is true
        // exactly for the cases that must be read.
        EXPECT_EQ(ok, !*c.refusal) << c.refusal;
        // A load hands back just what follows the header, and a refused one leaves the body empty.
        EXPECT_EQ(body, ok ? QByteArray("body") : QByteArray()) << c.refusal;
        EXPECT_EQ(db.dialogs.texts(), *c.refusal ? QStringList{u(c.refusal)} : QStringList()) << c.refusal;
        if (*c.refusal) {
            EXPECT_EQ(db.dialogs.shown.value(0).caption, u("报表"));
        }
    }

    // A file shorter than a header, and a missing one.
    writeAll(file, QByteArray(40, '\0'));
    // Cleared once for both loads below, so the expected list also fixes the order: the short
    // file's message, then the missing file's, which starts with its path.
    db.dialogs.shown.clear();
    TSMReport component;
    QByteArray body;
    EXPECT_FALSE(component.LoadTemplate(body, file));
    EXPECT_FALSE(component.LoadTemplate(body, db.home() + "none.er"));
    EXPECT_EQ(db.dialogs.texts(), (QStringList{u("报表模板选择错误!"), db.home() + u("none.er  文件丢失！")}));
}

TEST(CustomTemplate, BodyReadsBackToTheSameBytesAndRefusesWhatItDoesNotKnow) {
    TReport r;
    everyKind(r);
    const QByteArray once = WriteTemplateBody(r);
    TReport back;
    QString error;
    ASSERT_TRUE(ReadTemplateBody(once, back, &error)) << error.toStdString();
    // Equal bytes show that whatever is written is also read back. A property the writer leaves
    // out would slip through, which is why single values are checked below as well.
    EXPECT_EQ(WriteTemplateBody(back), once);
    EXPECT_EQ(back.title, u("出库单"));
    EXPECT_FALSE(back.lastPageFooter);
    EXPECT_EQ(back.pageSizeMm(), QSizeF(200, 140));
    ASSERT_EQ(back.bands().size(), 3u);
    EXPECT_TRUE(back.band(TBandKind::PageHeader)->design.value("frameBottom").toBool());
    const TReportItem& field = back.at("QRDBText1");
    EXPECT_EQ(KindOf(field), "TQRDBText");
    EXPECT_EQ(field.field, u("商品名称"));
    EXPECT_EQ(field.color, QColor(Qt::blue));
    EXPECT_EQ(back.at("QRImage1").picture.pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(back.at("QRExpr1").design.value(Design::ResultType).toString(), u("中文"));

    // A kind nobody registered, a cut body, bytes after the end: refused, the report untouched.
    QByteArray unknown = once;
    // Both names have nine characters and keep the same length byte. The swap therefore shifts
    // nothing in the body, and the unknown kind is the one thing wrong with it.
    const QByteArray kind("\x09TQRLabel2"), other("\x09TQRChart2");
    // Without a match the replace would change nothing, and the first case would hand in a good
    // body.
    ASSERT_TRUE(unknown.contains(kind));
    unknown.replace(kind, other);
    const struct {
        QByteArray body;
        const char* message;
    } refused[] = {
        {unknown, "报表模板中有无法识别的控件类型“TQRChart2”，无法打开！"},
        {once.left(once.size() / 2), "报表模板已损坏，无法打开！"},
        {once + "x", "报表模板已损坏，无法打开！"},
        {QByteArray("TPF0"), "报表模板已损坏，无法打开！"},
    };
    for (const auto& c : refused) {
        // The target starts with one band of height 7, so a reader that cleared or filled the
        // report before finding the error would show up in the checks below.
        TReport kept;
        kept.addBand(TBandKind::Detail, 7);
        QString why;
        EXPECT_FALSE(ReadTemplateBody(c.body, kept, &why));
        EXPECT_EQ(why, u(c.message));
        ASSERT_EQ(kept.bands().size(), 1u);
        EXPECT_EQ(kept.bands().front()->height, 7);
    }
}

TEST(CustomTemplate, NewListAndLabelLayoutsFromChosenColumns) {
    TestDatabase db;
    const auto data = saleRows(3);
    TReport list;
    // 'R' builds a list with a caption and a field per column; 'D', further down, builds a label
    // on a single detail band.
    BuildListReport(list, *data, {u("行号"), u("商品名称"), u("规格-型号"), u("销售金额")}, 'R', u("出库单"));
    for (TBandKind k : {TBandKind::PageHeader, TBandKind::ColumnHeader, TBandKind::Detail, TBandKind::PageFooter, TBandKind::Summary})
        EXPECT_NE(list.band(k), nullptr);
    QStringList captions, fields;
    for (const auto& i : list.band(TBandKind::ColumnHeader)->items)
        if (KindOf(*i) == "TQRLabel") captions << i->text;
    for (const auto& i : list.band(TBandKind::Detail)->items)
        if (KindOf(*i) == "TQRDBText") fields << i->field;
    // The hyphenated column is left out; every value stands under its caption.
    EXPECT_EQ(captions, (QStringList{u(" 行号 "), u(" 商品名称 "), u(" 销售金额 ")}));
    EXPECT_EQ(fields, (QStringList{u("行号"), u("商品名称"), u("销售金额")}));
    // Finds the first item of a band with exactly this text; captions carry a space on each side,
    // fields do not. The pointer still belongs to the report. The cast on the null result gives
    // both returns the same type, which the deduced return type needs.
    const auto find = [&](TBandKind band, const QString& text) {
        for (const auto& i : list.band(band)->items)
            if (i->text == text) return i.get();
        return static_cast<TReportItem*>(nullptr);
    };
    // Both items must exist before the next lines dereference them.
    ASSERT_TRUE(find(TBandKind::Detail, u("商品名称")) && find(TBandKind::ColumnHeader, u(" 商品名称 ")));
    EXPECT_EQ(find(TBandKind::Detail, u("商品名称"))->left, find(TBandKind::ColumnHeader, u(" 商品名称 "))->left);
    EXPECT_EQ(find(TBandKind::Detail, u("销售金额"))->align & Qt::AlignRight, Qt::AlignRight);
    EXPECT_FALSE(list.landscape);
    EXPECT_EQ(list.item("QRSysData1")->design.value(Design::SysKind).toInt(), int(SysDateTime));
    EXPECT_EQ(list.item("QRSysData2")->design.value(Design::SysKind).toInt(), int(SysPageNumber));

    // Nine wide columns do not fit a portrait page: the page turns once.
    auto wide = std::make_shared<TSMDataSet>();
    QList<TSMColumn> columns;
    QStringList names;
    // The comma keeps both appends inside the loop, so names lists the same nine columns in the
    // same order.
    for (int i = 1; i <= 9; ++i) columns << TSMColumn{u("很长很长的栏目名称第%1栏").arg(i), QMetaType::QString}, names << columns.last().name;
    wide->setColumns(columns);
    TReport turned;
    BuildListReport(turned, *wide, names, 'R', u("出库单"));
    EXPECT_TRUE(turned.landscape);

    TReport label;
    BuildListReport(label, *data, {u("商品名称"), u("销售金额")}, 'D', u("价签"));
    ASSERT_EQ(label.bands().size(), 1u);
    EXPECT_EQ(label.band(TBandKind::Detail)->height, 150);
    // In a label, a caption stands at 35 with its value 20 below it, and the next column starts
    // further right. The title becomes the label after the two captions, hence QRLabel3.
    EXPECT_EQ(label.at("QRLabel1").top, 35);
    EXPECT_EQ(label.at("QRDBText1").top, 55);
    EXPECT_GT(label.at("QRLabel2").left, label.at("QRLabel1").left);
    EXPECT_EQ(label.at("QRLabel3").text, u("价签"));

    // An unknown column name throws instead of being skipped, unlike the hyphenated column above.
    EXPECT_THROW(BuildListReport(label, *data, {u("没有的栏")}, 'R', u("价签")), std::runtime_error);
}

TEST(CustomTemplate, ARunPrintsTheDesignedItemsOverTheRows) {
    TestDatabase db;
    const auto data = saleRows(40);
    TReport designed;
    BuildListReport(designed, *data, {u("行号"), u("商品名称"), u("销售金额")}, 'R', u("出库单"));
    TReportItem sum = NewItemOfKind("TQRExpr", designed.band(TBandKind::Summary));
    // The summary totals this column over the rows, and the result type 中文 makes it print as a
    // capital amount, the form AmountToCapital gives.
    sum.field = u("销售金额");
    sum.design[Design::ResultType] = u("中文");
    sum.width = 300;
    designed.band(TBandKind::Summary)->add(sum);
    TReportItem art = NewItemOfKind("TQRLabel2");
    InitArtText(art);
    art.text = u("澜舟药房");
    designed.band(TBandKind::PageHeader)->add(art);
    // The total and the art text were added by hand after the layout was built, so the items are
    // named again before the run.
    NameItems(designed);
    designed.design["frameLeft"] = true;

    const std::unique_ptr<TReport> run = RunnableReport(designed, *data);
    const TPageStore pages = run->run();
    // The second page is read by index below, so a single page must stop the test here.
    ASSERT_GE(pages.pageCount(), 2);
    QStringList all;
    int pictures = 0, lines = 0, frameSides = 0;
    for (int p = 0; p < pages.pageCount(); ++p) {
        all << pages.pageTexts(p);
        for (const TPageOp& op : pages.pages[size_t(p)].ops) {
            pictures += op.kind == TPageOp::Picture, lines += op.kind == TPageOp::Line;
            // A frame side is told from other lines by its length: the 297 mm page less 10 mm at
            // top and bottom, 277 mm. Each comparison adds 0 or 1.
            frameSides += op.kind == TPageOp::Line && std::abs(op.rect.height() - (297 - 10 - 10)) < 0.01;
        }
    }
    EXPECT_EQ(frameSides, pages.pageCount());   // the page frame's left side on every page
    EXPECT_TRUE(all.contains(u("药品1")));
    EXPECT_TRUE(all.contains(u("药品40")));
    EXPECT_EQ(all.count(u("出库单")), pages.pageCount());
    // Page indexes start at 0, so this is the second page. contains compares whole texts, so a
    // name like 药品2 does not count as a match.
    EXPECT_TRUE(pages.pageTexts(1).contains("2"));   // the page number
    // 10.5 × (1 + … + 40) = 8610
    EXPECT_TRUE(all.contains(AmountToCapital(8610.0)));
    EXPECT_EQ(pictures, pages.pageCount());           // the art text prints on every page
    // Counts lines of every sort, the frame sides included; 40 rows must bring more than 80.
    EXPECT_GT(lines, 40 * 2);                         // ruled columns
}

TEST(CustomTemplate, ArtTextSizesItselfToItsRotatedText) {
    TReportItem art = NewItemOfKind("TQRLabel2");
    InitArtText(art);
    TArtText a = TArtText::Of(art);
    EXPECT_FALSE(a.autoSize);
    EXPECT_TRUE(a.autoFit);
    // Angles are in tenths of a degree and wrap into one full turn of 3600: -10 becomes 3590, and
    // 7250 less two turns leaves 50.
    for (const auto& [set, stored] : {std::pair{-10, 3590}, {3600, 0}, {7250, 50}}) {
        a.setAngle(set);
        EXPECT_EQ(a.angle, stored) << set;
    }
    // Fit off and on again comes back to the same box, up to rounding.
    const double w = art.width, h = art.height;
    // Read again from the item, which drops the angles tried in the loop, since those were set on
    // the copy alone.
    a = TArtText::Of(art);
    a.setAutoFit(false, art);
    a.setAutoFit(true, art);
    EXPECT_NEAR(art.width, w, 1);
    EXPECT_NEAR(art.height, h, 1);

    // Auto sized, unrotated: the box is the text plus the shadow steps and 4.
    a.setAutoSize(true);
    a.setAngle(0);
    // Drawing takes its settings from the item, so changes to the copy count once they are stored.
    // The same goes for the quarter turn below.
    a.storeIn(art);
    art.text = "WWWW";
    QImage canvas(400, 400, QImage::Format_ARGB32);
    QPainter p(&canvas);
    QSizeF fitted, turned;
    DrawArtText(p, art, QRectF(0, 0, 400, 400), 100, &fitted);
    a.setAngle(900);
    a.storeIn(art);
    DrawArtText(p, art, QRectF(0, 0, 400, 400), 100, &turned);
    EXPECT_GT(fitted.width(), fitted.height());
    // Taking the shadow steps and the 4 off each side leaves the bare text. A text of 60 by 20,
    // for example, would give a box of 66 by 26, and 26 by 66 after the turn. The tolerance of 1
    // allows for rounding.
    EXPECT_NEAR(turned.width() - 2 - 4, fitted.height() - 1 * 2 - 4, 1);   // a quarter turn swaps the sides
    EXPECT_NEAR(turned.height() - 1 * 2 - 4, fitted.width() - 2 - 4, 1);
}

// An image field prints the picture each row holds in its column; a row without one prints
// nothing there, nor does an image field bound to no column.
TEST(CustomTemplate, ImageFieldsPrintEachRowsPicture) {
    TestDatabase db;
    // PNG loses no colour, so the printed pixels can be compared exactly with the ones filled in
    // here.
    const auto png = [](QColor colour) {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(colour);
        QByteArray bytes;
        QBuffer out(&bytes);
        image.save(&out, "PNG");
        return bytes;
    };
    auto data = std::make_shared<TSMDataSet>();
    data->setColumns({{u("商品名称"), QMetaType::QString}, {u("图片"), QMetaType::QByteArray}});
    data->rows.append({u("红药"), png(Qt::red)});
    // The null value stands between two filled rows, so the distance between the printed pictures
    // shows whether this row still takes its place.
    data->rows.append({u("无图"), QVariant()});
    data->rows.append({u("蓝药"), png(Qt::blue)});
    TReport designed;
    TReportBand& detail = designed.addBand(TBandKind::Detail, 60);
    TReportItem bound = NewItemOfKind("TQRDBImage", &detail);
    bound.field = u("图片");
    bound.left = 100, bound.width = 30, bound.height = 40;
    detail.add(bound);
    detail.add(NewItemOfKind("TQRDBImage", &detail));   // bound to nothing
    NameItems(designed);

    const TPageStore pages = RunnableReport(designed, *data)->run();
    ASSERT_EQ(pages.pageCount(), 1);
    std::vector<TPageOp> pictures;
    for (const TPageOp& op : pages.pages.front().ops)
        if (op.kind == TPageOp::Picture) pictures.push_back(op);
    // Three rows with two image items each could give six pictures; the row without an image and
    // the unbound item leave two.
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].picture.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(pictures[1].picture.pixelColor(2, 2), QColor(Qt::blue));
    // The image is 6 by 4 and the box 30 by 40. Keeping its proportions it would be just 20 high,
    // so the full 40 shows that it is stretched both ways.
    EXPECT_NEAR(pictures[0].rect.height(), 40 / kPixelsPerMm, 1e-9);   // stretched to its box
    // The pictures belong to the first and third rows, two bands of 60 apart: the row without a
    // picture keeps its full height.
    EXPECT_NEAR(pictures[1].rect.top() - pictures[0].rect.top(), 2 * 60 / kPixelsPerMm, 1e-9);
}

// A save writes the save information's first state as the header, whoever the author is.
TEST(CustomTemplate, ASaveTakesItsHeaderFromTheSaveInformation) {
    TestDatabase db;
    TSMReport component;
    component.Author = u("张三");
    component.ReportKind = u("价签");
    const QString file = db.home() + "saved.er";
    // No header is passed in: author and kind come from the component, while the date, description
    // and both flags come from the save information.
    ASSERT_TRUE(component.SaveTemplate("body", file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    TTemplateHeader h;
    ASSERT_TRUE(ReadTemplateHeader(bytes, h));
    EXPECT_EQ(h.description, "QRMemo\r\n");
    EXPECT_EQ(h.author, u("张三"));
    EXPECT_EQ(h.kind, u("价签"));
    EXPECT_EQ(h.date, "2001-02-08");
    EXPECT_TRUE(h.isPublic);
    EXPECT_FALSE(h.readOnly);
    // The body follows the header directly and is stored unchanged.
    EXPECT_EQ(bytes.mid(kTemplateHeaderSize), "body");

    // The form's starting choices, public and modifiable, must agree with the flags just read from
    // the saved header.
    TQRSMSave_F form(u("张三"));
    EXPECT_EQ(form.windowTitle(), u("保存信息"));
    EXPECT_EQ(form.lAuthor->text(), u("张三"));
    EXPECT_TRUE(form.rbPublic->isChecked() && form.rbModifiable->isChecked());
    FailureShot(&form, QStringLiteral("save-info"));
}
