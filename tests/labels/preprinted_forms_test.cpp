// The VAT invoice list and the clinic fee receipt on their pre-printed forms, from the print
// dialog's 出库单 styles; the pages read back from the preview, the PDF measured.
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "layouts/engine/page_store.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "layouts/engine/report.h"
#include "printing/preview.h"
#include "printing/print_styles.h"
#include "printing/vat_prints.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "tests/support/utf8_text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {
struct PrePrintedForms : ::testing::Test {
    PrintShop shop;
    DesktopRecorder desktop;
    void SetUp() override { SysPara.SeriesNo = QStringLiteral("1"); }

    static void exec(const QString& sql, const QVariantList& values = {}) { SqlExec(MainDatabase(), sql, values); }
    // The pages the style previews for document `no`; `setUp` sets the dialog, `inPreview` acts
    // in the preview before it closes.
    TPageStore preview(const QString& style, const QString& no, const std::function<void(TBeginPrint_F&)>& setUp = {},
                       const std::function<void(TPreview_F&)>& inPreview = {}) {
        TBeginPrint_F dialog;
        BeginPrint_F = &dialog;
        dialog.BillNo = no;
        dialog.eType->setText(u("出库单"));
        dialog.LoadSettings();
        dialog.eStyleOut->setCurrentText(style);
        EXPECT_EQ(dialog.eStyleOut->currentText(), style);
        if (setUp) setUp(dialog);
        TPageStore pages;
        WhenShown<TPreview_F>([&](TPreview_F* p) {
            pages = p->pages;
            pages.layOutAll();
            if (inPreview) inPreview(*p);
        });
        dialog.btnOKClick();
        QApplication::processEvents();
        BeginPrint_F = nullptr;
        return pages;
    }
    static const TPageOp* op(const TPageStore& pages, const QString& text) {
        for (const TPageOp& o : pages.pages.at(0).ops)
            if (o.kind == TPageOp::Text && o.text == text) return &o;
        return nullptr;
    }
    // The texts of the page laid left to right along one line (ops whose tops are within 1 mm).
    static QStringList lineAt(const TPageStore& pages, int page, const QString& anchor) {
        const TPageOp* a = nullptr;
        for (const TPageOp& o : pages.pages.at(size_t(page)).ops)
            if (o.kind == TPageOp::Text && o.text == anchor) a = &o;
        if (!a) return {};
        std::vector<std::pair<double, QString>> texts;
        for (const TPageOp& o : pages.pages.at(size_t(page)).ops)
            if (o.kind == TPageOp::Text && std::abs(o.rect.top() - a->rect.top()) < 1) texts.emplace_back(o.rect.left(), o.text);
        std::sort(texts.begin(), texts.end());
        QStringList out;
        for (const auto& t : texts) out << t.second;
        return out;
    }
    // Document `no` printed in `style` without a printer: the PDF in the home folder.
    QString printedPdf(const QString& style, const QString& no, const std::function<void(TBeginPrint_F&)>& setUp = {}) {
        preview(style, no, setUp, [](TPreview_F& p) { p.PrintRange(); });
        // Each print goes to a file of its own named by the title first: the newest of them.
        const QDir folder(AppSetup.WorkPath.isEmpty() ? AppSetup.AppPath : AppSetup.WorkPath);
        const QStringList printed = folder.entryList({style + "*.pdf"}, QDir::Files, QDir::Time);
        return printed.isEmpty() ? QString() : folder.filePath(printed.first());
    }
    // The PDF's first page rendered at 10 dots a millimetre.
    QImage rendered(const QString& pdf) const {
        QProcess render;
        render.start("pdftoppm", {"-r", "254", "-png", "-singlefile", pdf, shop.home() + "/page"});
        render.waitForFinished(60000);
        return QImage(shop.home() + "/page.png");
    }
    // Where each word of the PDF's first page starts, in millimetres from the page's top left.
    QHash<QString, QPointF> wordPlaces(const QString& pdf) const {
        QProcess text;
        text.start("pdftotext", {"-bbox", "-f", "1", "-l", "1", pdf, "-"});
        text.waitForFinished(60000);
        static const QRegularExpression word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)"[^>]*>([^<]*)</word>)re");
        QHash<QString, QPointF> places;
        for (auto m = word.globalMatch(QString::fromUtf8(text.readAllStandardOutput())); m.hasNext();) {
            const auto w = m.next();
            places.insert(w.captured(3), QPointF(w.captured(1).toDouble(), w.captured(2).toDouble()) * 25.4 / 72);
        }
        return places;
    }
    void classes() {
        exec("insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('01', '中西药')");
        exec("insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('02', '检查费')");
        exec("insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('03', '日用品')");
        shop.addLine("MZ01", 1, "G001", 12.5, 0, 2);
        shop.addLine("MZ01", 2, "G002", 30, 0, 1);
        shop.addLine("MZ01", 3, "G003", 8, 0, 1);
        exec("update aMaterial set Material_BigType='01', Material_Pattern='0.25g', SelfPay_Type='10%' where Material_ID='G001'");
        exec("update aMaterial set Material_BigType='02' where Material_ID='G002'");
        exec("update aMaterial set Material_BigType='03' where Material_ID='G003'");
    }
};
}  // namespace

// A one-line document of 2,340.00 at 17 % tax prints 2,000.00 without VAT in the line's digit
// boxes and in the footer's, fen on the right; the page takes 15 lines, blank ones after it;
// without prices the boxes stay empty; service items never print.
TEST_F(PrePrintedForms, TheVatListSpreadsTheAmountWithoutTaxOverItsDigitBoxes) {
    shop.addLine("VT01", 1, "G001", 2340, 17, 1);
    shop.addLine("VT01", 2, "FW01", 50, 17, 1);
    exec("update aOutMemo set Invoice_No='No.0815', Out_Name='孙开票' where OutBase_No='VT01'");
    const TPageStore pages = preview(u("增值税发票清单(套打)"), "VT01");
    ASSERT_EQ(pages.pageCount(), 1) << shop.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(pages.pages[0].sizeMm, QSizeF(210, 297));
    EXPECT_EQ(pages.pages[0].detailRows, 15);
    const QStringList boxes{"2", "0", "0", "0", "0", "0"};
    EXPECT_EQ(lineAt(pages, 0, u("药品G001")), QStringList({u("药品G001"), FormatQty(1), FormatRate(2000)}) + boxes);
    EXPECT_EQ(lineAt(pages, 0, u("孙开票")), QStringList({u("孙开票"), "2024", "03", "05"}));
    const QStringList texts = pages.pageTexts(0);
    EXPECT_EQ(texts.count("2"), 2) << "the line's box and the footer's";
    for (const QString& t : {u("总店"), u("仁和诊所"), u("No.0815")}) EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    EXPECT_FALSE(texts.contains(u("药品FW01")));

    const TPageStore bare = preview(u("增值税发票清单(套打)"), "VT01", [](TBeginPrint_F& d) { d.cbNonePrice->setChecked(true); });
    EXPECT_EQ(lineAt(bare, 0, u("药品G001")), QStringList({u("药品G001"), FormatQty(1)}));
    EXPECT_FALSE(bare.pageTexts(0).contains("2"));
}

// The fee receipt sums each line into the first category one of its class names contains
// (中西药 is 西药), leaves out lines of no category, prints the total in figures and capitals and
// the items two a line.
TEST_F(PrePrintedForms, TheFeeReceiptSumsItsCategoriesAndPrintsItemsTwoALine) {
    classes();
    const TPageStore pages = preview(u("门诊收费专用收据(套打)"), "MZ01");
    ASSERT_EQ(pages.pageCount(), 1) << shop.dialogs.texts().join('|').toStdString();
    EXPECT_NEAR(pages.pages[0].sizeMm.width(), 188.65, 0.01);
    EXPECT_NEAR(pages.pages[0].sizeMm.height(), 132, 0.01);
    const QStringList texts = pages.pageTexts(0);
    for (const QString& t : {FormatAmt(25), FormatAmt(30), FormatAmt(55), AmountToCapital(55), u("仁和诊所"),
                             u("王店长"), u("药品G001(0.25g)"), u("2×12.5000=25.0000"), u("10%"), u("药品G003()")})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString() << ": " << texts.join('|').toStdString();
    EXPECT_EQ(pages.pages[0].detailRows, 2);
    EXPECT_EQ(lineAt(pages, 0, u("药品G003()")).size(), 2) << "the second line's right half is empty";

    const struct {
        const char* big;
        const char* mid;
        const char* tiny;
        int category;
    } cases[] = {{"中西药", "", "", 1}, {"日用品", "", "", -1}, {"器械", "b超室", "", 7}, {"其它", "", "CT片", 10}, {"", "", "草药", 11}};
    for (const auto& c : cases) EXPECT_EQ(FeeCategory(u(c.big), u(c.mid), u(c.tiny)), c.category) << c.big << c.mid << c.tiny;

    const TPageStore bare = preview(u("门诊收费专用收据(套打)"), "MZ01", [](TBeginPrint_F& d) { d.cb("cbNotPrnMateMemo")->setChecked(true); });
    EXPECT_EQ(bare.pages[0].detailRows, 0);
    EXPECT_FALSE(bare.pageTexts(0).contains(u("药品G001(0.25g)")));
    EXPECT_TRUE(bare.pageTexts(0).contains(FormatAmt(55)));
}

// The receipt number shown is the one after the number typed; it is taken and stored only when
// the receipt prints, after the last one any station took; one that is not a number prints as
// typed and stays.
TEST_F(PrePrintedForms, TheReceiptNumberAdvancesOnlyWhenItPrints) {
    classes();
    const struct {
        const char* typed;
        const char* storedBefore;
        const char* shown;
        const char* printed;
    } cases[] = {{"000123", "", "124", "124"}, {"000123", "500", "124", "501"}, {"A-77", "", "A-77", "A-77"}, {"", "", "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        exec("delete from sPaEx where Para_ID='MaxMediFeeBarNo'");
        if (*c.storedBefore) exec("insert into sPaEx (Para_ID, Para_Name) values ('MaxMediFeeBarNo', ?)", {QString::fromLatin1(c.storedBefore)});
        QString dialogAfter;
        const TPageStore shown = preview(u("门诊收费专用收据(套打)"), "MZ01", [&](TBeginPrint_F& d) { d.eMediBarNo->setText(c.typed); },
                                         [&](TPreview_F&) { dialogAfter = BeginPrint_F->eMediBarNo->text(); });
        if (*c.shown) {
            EXPECT_TRUE(shown.pageTexts(0).contains(c.shown));
        }
        EXPECT_EQ(SqlValue("select Para_Name from sPaEx where Para_ID='MaxMediFeeBarNo'").trimmed(), QString::fromLatin1(c.storedBefore))
            << "a preview takes no number";
        preview(u("门诊收费专用收据(套打)"), "MZ01", [&](TBeginPrint_F& d) { d.eMediBarNo->setText(c.typed); },
                [&](TPreview_F& p) {
                    p.PrintRange();
                    dialogAfter = BeginPrint_F->eMediBarNo->text();
                });
        if (*c.printed) {
            EXPECT_TRUE(LastBillPages().pageTexts(0).contains(c.printed)) << LastBillPages().pageTexts(0).join('|').toStdString();
        }
        EXPECT_EQ(dialogAfter, QString::fromLatin1(c.printed));
        if (QString::fromLatin1(c.typed).toULongLong() > 0) {
            EXPECT_EQ(SqlValue("select Para_Name from sPaEx where Para_ID='MaxMediFeeBarNo'").trimmed(), QString::fromLatin1(c.printed));
        }
    }
}

// Paper position 2 moves the fields by the form's offsets on a 162-mm page and is remembered for
// the next print; the receipt prints at exact scale: its 178.65-mm rule measures so in the PDF.
TEST_F(PrePrintedForms, PaperPositionTwoMovesTheFieldsAndThePdfKeepsScale) {
    classes();
    const TPageStore first = preview(u("门诊收费专用收据(套打)"), "MZ01");
    const TPageStore second = preview(u("门诊收费专用收据(套打)"), "MZ01", [](TBeginPrint_F& d) { d.rbDoorFeePrnPos2->setChecked(true); });
    EXPECT_NEAR(second.pages[0].sizeMm.height(), 162, 0.01);
    const struct {
        const char* text;
        double left, top;   // designer pixels
    } moved[] = {{"仁和诊所", -25, 5}, {"王店长", -25, 40}, {"2024-03-05", -55, 45}};
    const QString date = MVars->LogDateText;
    for (const auto& m : moved) {
        const QString t = QString::fromUtf8(m.text) == QLatin1String("2024-03-05") ? date : u(m.text);
        const TPageOp* a = op(first, t);
        const TPageOp* b = op(second, t);
        ASSERT_TRUE(a && b) << m.text;
        EXPECT_NEAR(b->rect.left() - a->rect.left(), m.left / kPixelsPerMm, 0.01) << m.text;
        EXPECT_NEAR(b->rect.top() - a->rect.top(), m.top / kPixelsPerMm, 0.01) << m.text;
    }
    EXPECT_EQ(SqlValue("select Para_Name from sPaEx where Para_ID='DoorFeePrnPos'").trimmed(), QStringLiteral("2"));
    TBeginPrint_F reopened;
    BeginPrint_F = &reopened;
    reopened.eType->setText(u("出库单"));
    reopened.LoadSettings();
    reopened.eStyleOut->setCurrentText(u("门诊收费专用收据(套打)"));
    EXPECT_TRUE(reopened.rbDoorFeePrnPos2->isChecked());
    BeginPrint_F = nullptr;

    // Printed without a printer: the PDF in the home folder, rendered at 10 dots a millimetre.
    const QString pdf = printedPdf(u("门诊收费专用收据(套打)"), "MZ01", [](TBeginPrint_F& d) { d.rbDoorFeePrnPos1->setChecked(true); });
    ASSERT_TRUE(QFile::exists(pdf));
    const QImage page = rendered(pdf);
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width() / 10.0, 188.65, 0.5);
    int longest = 0;
    for (int y = 0; y < page.height(); ++y) {
        int run = 0;
        for (int x = 0; x < page.width(); ++x) {
            run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
    }
    EXPECT_NEAR(longest / 10.0, 178.65, 0.5);
}

// The VAT list prints at exact scale: its A4 page, and fields the form puts 113 mm apart across
// and a page header and footer more than 150 mm apart down measure so in the PDF.
TEST_F(PrePrintedForms, TheVatListPdfKeepsTheFormsScale) {
    shop.addLine("VT01", 1, "G001", 2340, 17, 1);
    exec("update aOutMemo set Invoice_No='No.0815', Out_Name='孙开票' where OutBase_No='VT01'");
    const TPageStore pages = preview(u("增值税发票清单(套打)"), "VT01");
    const QString pdf = printedPdf(u("增值税发票清单(套打)"), "VT01");
    ASSERT_TRUE(QFile::exists(pdf));
    const QImage page = rendered(pdf);
    EXPECT_NEAR(page.width() / 10.0, 210, 0.5);
    EXPECT_NEAR(page.height() / 10.0, 297, 0.5);

    const QHash<QString, QPointF> at = wordPlaces(pdf);
    for (const char* w : {"总店", "No.0815", "孙开票"}) ASSERT_TRUE(at.contains(u(w))) << w << ": " << QStringList(at.keys()).join('|').toStdString();
    EXPECT_NEAR(at[u("总店")].x(), 10 + 22, 0.5) << "the left margin and the field's place";
    EXPECT_NEAR(at["No.0815"].x() - at[u("总店")].x(), 113, 0.5);
    const double down = op(pages, u("孙开票"))->rect.top() - op(pages, u("总店"))->rect.top();
    ASSERT_GT(down, 150);
    EXPECT_NEAR(at[u("孙开票")].y() - at[u("总店")].y(), down, 0.5);
}
