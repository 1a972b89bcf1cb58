// Sales-out bills with page subtotals printed from documents written straight into aOutMemo:
// pages, blank lines, subtotals and totals, continuous paper, the invoice list and its number.
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "finance/invoice_print_no.h"
#include "layouts/engine/page_store.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "platform/db_connection.h"
#include "printing/preview.h"
#include "tests/common/desktop_recorder.h"
#include "tests/common/modal_driver.h"
#include "tests/printing/print_shop.h"
#include "tests/support/firebird_server.h"
#include "printing/print_services.h"
#include "common/button_edit.h"
#include "finance/finance_services.h"
#include "tests/support/utf8_text.h"

#include <QComboBox>
#include <QFileInfo>
#include <QSet>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace {
// Direct printing of document `no` in a style with the stored settings of the dialog.
const TPageStore& printDirect(PrintShop& shop, const QString& style, const QString& no = QStringLiteral("XS001")) {
    shop.writeFile("StyleOut.emd", style + "\n");
    KeepBillPages(TPageStore());
    PrintBill(u("出库单"), QString(), no, QString(), 'P');
    return LastBillPages();
}
}  // namespace

// Fixed lines a page: the pages, the blank lines of the last page, each page's subtotal and
// the totals of every line, on the 241 mm paper (the dialog's count) and on the 340 mm paper (5).
TEST(OutBills, PagesCarryTheirSubtotalsAndTheLastPageIsFilled) {
    const struct {
        bool paper279;
        int perPage, pages, lastLines;
    } cases[] = {{true, 17, 3, 4}, {false, 5, 8, 3}};
    for (const auto& c : cases) {
        PrintShop shop;
        DesktopRecorder desktop;
        shop.addLines("XS001", 38);
        SqlExec(MainDatabase(), "update cComUnit set RowCount_Out=17, Title_Out='出库单' where ComUnit_ID='1'");
        shop.writeFile("MaxPrnRow.emd", "Y\n");
        shop.setPrn("Prn279", c.paper279 ? "Y" : "N");
        const TPageStore& pages = printDirect(shop, u("样式六(销售出库单)"));
        ASSERT_EQ(pages.pageCount(), c.pages) << c.perPage << shop.dialogs.texts().join('|').toStdString();
        const int last = c.pages;
        EXPECT_EQ(GoodsOnPage(pages, last).size(), c.lastLines);
        EXPECT_EQ(pages.pages[size_t(last - 1)].detailRows, c.perPage) << "blank lines fill the last page";
        double qtyAll = 0, amtAll = 0;
        for (int p = 1; p <= c.pages; ++p) {
            double qty = 0, amt = 0;
            for (int i = (p - 1) * c.perPage + 1; i <= std::min(38, p * c.perPage); ++i) qty += LineQty(i), amt += LineAmount(i);
            qtyAll += qty, amtAll += amt;
            EXPECT_TRUE(PageHas(pages, p, u("本页小计")));
            EXPECT_TRUE(PageHas(pages, p, FormatQty(qty))) << "page " << p << " qty " << qty;
            EXPECT_TRUE(PageHas(pages, p, FormatAmtSep(amt))) << "page " << p << " amount " << amt;
        }
        EXPECT_TRUE(PageHas(pages, last, FormatQty(qtyAll)));
        EXPECT_TRUE(PageHas(pages, last, FormatAmtSep(amtAll)));
        const QString capitals = AmountToCapital(amtAll);
        EXPECT_TRUE(capitals.endsWith(u("整")));
        EXPECT_TRUE(PageHas(pages, last, capitals));
        EXPECT_TRUE(PageHas(pages, 1, u("总店出库单")));
        EXPECT_TRUE(PageHas(pages, 1, u("/ 共 %1 页").arg(c.pages)));
        // No printer here: the pages went into a PDF that the desktop opened, and the operator
        // was told where it is.
        ASSERT_EQ(desktop.opened.size(), 1);
        EXPECT_EQ(shop.dialogs.texts(), QStringList{u("本机没有安装打印机，已打印到PDF文件：\r\n") + desktop.opened.first()});
        EXPECT_EQ(PdfPages(desktop.opened.first()), c.pages);
        const QString text = PdfText(desktop.opened.first());
        EXPECT_TRUE(text.contains(u("药品G038")));
        EXPECT_TRUE(text.contains(capitals));
    }
}

// Without a printer every print keeps its own PDF, named by the document, the style and the
// time: printing the bill again, in another style or the same, replaces no earlier file.
TEST(OutBills, EachPrintToPdfKeepsItsOwnFile) {
    PrintShop shop;
    DesktopRecorder desktop;
    shop.addLines("XS001", 3);
    shop.writeFile("MaxPrnRow.emd", "Y\n");
    const char* styles[] = {"样式六(销售出库单)", "样式九(含有效期)", "样式六(销售出库单)"};
    for (const char* style : styles) printDirect(shop, u(style));
    ASSERT_EQ(desktop.opened.size(), 3);
    EXPECT_EQ(QSet<QString>(desktop.opened.begin(), desktop.opened.end()).size(), 3);
    for (int i = 0; i < 3; ++i) {
        const QString name = QFileInfo(desktop.opened[i]).fileName();
        EXPECT_TRUE(QFile::exists(desktop.opened[i])) << name.toStdString();
        EXPECT_TRUE(name.contains(u("XS001")) && name.contains(u(styles[i]))) << name.toStdString();
    }
    EXPECT_TRUE(PdfText(desktop.opened[1]).contains(u("药品G003")));
}

// Continuous paper: one page as long as the lines; past 2311 mm the page is cut, the page
// subtotals leave the page, and the totals still cover every line.
TEST(OutBills, ContinuousPaperTotalsCoverEveryLine) {
    const struct {
        int lines;
        bool cut;
    } cases[] = {{200, false}, {600, true}};
    for (const auto& c : cases) {
        PrintShop shop;
        DesktopRecorder desktop;
        shop.addLines("XS001", c.lines);
        shop.writeFile("LinkPage.emd", "Y\n");
        const TPageStore& pages = printDirect(shop, u("样式九(含有效期)"));
        double qty = 0, amt = 0;
        for (int i = 1; i <= c.lines; ++i) qty += LineQty(i), amt += LineAmount(i);
        int goods = 0;
        for (int p = 1; p <= pages.pageCount(); ++p) goods += GoodsOnPage(pages, p).size();
        EXPECT_EQ(goods, c.lines);
        const int last = pages.pageCount();
        EXPECT_TRUE(PageHas(pages, last, FormatQty(qty))) << c.lines;
        EXPECT_TRUE(PageHas(pages, last, FormatAmtSep(amt))) << c.lines;
        EXPECT_TRUE(PageHas(pages, last, AmountToCapital(amt))) << c.lines;
        if (!c.cut) {
            ASSERT_EQ(pages.pageCount(), 1);
            EXPECT_TRUE(PageHas(pages, 1, u("本页小计")));
            EXPECT_EQ(pages.pageTexts(0).count(FormatAmtSep(amt)), 2) << "the page subtotal is the total";
            EXPECT_LT(pages.pages[0].sizeMm.height(), 2311);
        } else {
            EXPECT_GT(pages.pageCount(), 1);
            for (int p = 1; p <= pages.pageCount(); ++p) {
                EXPECT_FALSE(PageHas(pages, p, u("本页小计"))) << p;
                EXPECT_DOUBLE_EQ(pages.pages[size_t(p - 1)].sizeMm.height(), 2311);
            }
        }
    }
}

// The invoice list over two documents: lines by number then row, the stored print number,
// prices without tax; a preview changes nothing, printing takes the number and stores the next.
TEST(OutBills, InvoiceListPrintsUnderItsOwnNumber) {
    PrintShop shop;
    DesktopRecorder desktop;
    shop.addLine("XS002", 1, "G201", 20, 13, 1);
    shop.addLine("XS001", 2, "G102", 10.60, 6, 3);
    shop.addLine("XS001", 1, "G101", 11.30, 13, 2);
    SqlExec(MainDatabase(), "insert into sPaEx (Para_ID, Para_Name) values ('InvoiceListPrintNo', '2024000007')");
    auto stored = [] { return SqlValue("select Para_Name from sPaEx where Para_ID='InvoiceListPrintNo'"); };
    const QString list = "'XS002','XS001',";

    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* dialog) {
        EXPECT_EQ(dialog->windowTitle(), u("打印发票清单"));
        EXPECT_EQ(dialog->eStyleOut->currentText(), u("发票清单"));
        EXPECT_FALSE(dialog->eStyleOut->isEnabled());
        dialog->eRptMan->setText(u("李制单"));
        WhenShown<TPreview_F>([&](TPreview_F* preview) {
            EXPECT_EQ(preview->windowTitle(), u("发票清单"));
            const QStringList texts = preview->pages.pageTexts(0);
            EXPECT_TRUE(texts.contains(u("打印编码：2024000007")));
            EXPECT_TRUE(texts.contains(u("制单员：李制单"))) << texts.join('|').toStdString();
            const QStringList goods = GoodsOnPage(preview->pages, 1);
            EXPECT_EQ(goods, (QStringList{u("药品G101"), u("药品G102"), u("药品G201")}));
            for (const char* t : {"10.000000", "30.00", "1.80", "31.80", "10.000000", "20.00", "2.60", "22.60"})
                EXPECT_TRUE(texts.contains(u(t))) << t;
            EXPECT_EQ(stored(), "2024000007") << "a preview changes nothing";
            QTest::keyClick(preview, Qt::Key_F4);
            EXPECT_EQ(stored(), "2024000008");
            EXPECT_TRUE(LastBillPages().pageTexts(0).contains(u("打印编码：2024000007")));
        });
        QTest::mouseClick(dialog->btnOK, Qt::LeftButton);
    });
    PrintBill(u("出库单"), QString(), list, QString(), 'V');
    EXPECT_EQ(stored(), "2024000008");
    ASSERT_EQ(desktop.opened.size(), 1);
    EXPECT_TRUE(PdfText(desktop.opened.first()).contains(u("打印编码:2024000007")));

    // 直接打印 F4: the list prints under the next number and stores the one after.
    PrintBill(u("出库单"), QString(), list, QString(), 'P');
    EXPECT_EQ(stored(), "2024000009");
    EXPECT_TRUE(LastBillPages().pageTexts(0).contains(u("打印编码：2024000008")));
}

TEST(OutBills, WithoutThePrintRightNothingPrints) {
    PrintShop shop;
    DesktopRecorder desktop;
    shop.addLines("XS001", 3);
    CurOperator.OperatorID = "U01";
    CurOperator.GroupID = "G9";
    const TPageStore& pages = printDirect(shop, u("样式八(含批号)"));
    EXPECT_TRUE(shop.dialogs.texts().contains(u("权限不够，请与超级管理员联系！")));
    EXPECT_EQ(pages.pageCount(), 0);
    EXPECT_TRUE(desktop.opened.isEmpty());
}

// Options of the dialog that reach the page: service items left out unless asked for (the
// rebate line kept while rebates are in use), the custom margins, the logo of the style.
TEST(OutBills, DialogOptionsReachThePage) {
    PrintShop shop;
    DesktopRecorder desktop;
    shop.addLines("XS001", 2);
    shop.addLine("XS001", 3, "FW01", 5, 0, 1);
    shop.addLine("XS001", 4, "FW02", 5, 0, 1);
    SqlExec(MainDatabase(), "update aMaterial set Material_Name='客户返利' where Material_ID='FW02'");
    SysPara.RidClientPrize = "Y";
    shop.writeFile("MaxPrnRow.emd", "Y\n");
    const TPageStore& plain = printDirect(shop, u("样式八(含批号)"));
    QStringList texts = plain.pageTexts(0);
    EXPECT_FALSE(texts.contains(u("药品FW01"))) << "a service item is left out";
    EXPECT_TRUE(texts.contains(u("客户返利"))) << "the rebate line stays while rebates are in use";
    EXPECT_DOUBLE_EQ(plain.marginLeft, 5);

    shop.setPrn("PrnFW", "Y");
    shop.writeFile("PageMaginOut.emd", "Y\n3\n4\n12.5\n6\n");
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    logo.save(shop.home() + "logo.png");
    shop.setPrn("RptLogoPath8", shop.home() + "logo.png");
    shop.setPrn("ImgLeftMargin8", "");
    const TPageStore& asked = printDirect(shop, u("样式八(含批号)"));
    texts = asked.pageTexts(0);
    EXPECT_TRUE(texts.contains(u("药品FW01")));
    EXPECT_DOUBLE_EQ(asked.marginLeft, 12.5);
    EXPECT_DOUBLE_EQ(asked.marginTop, 3);
    int pictures = 0;
    for (const TPageOp& op : asked.pages[0].ops)
        if (op.kind == TPageOp::Picture) {
            ++pictures;
            EXPECT_DOUBLE_EQ(op.rect.left(), 12.5) << "an empty offset counts as 0";
        }
    EXPECT_EQ(pictures, 1);
}

// Two workstations print invoice lists through the shop's Firebird server at the same moment:
// each list carries its own number and the stored number moves on by two.
TEST(OutBills, TwoStationsPrintingAtOnceThroughAServerTakeDifferentNumbers) {
    PrintShop shop;
    const QString password = QStringLiteral("Invoice-Pair-3");
    FirebirdServer server;
    const QString why = server.Start(password);
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString copied = server.UseDatabase(TestDatabase::TemplateFile());
    ASSERT_TRUE(copied.isEmpty()) << copied.toStdString();
    ASSERT_TRUE(server.RunScript(password, "insert into sPaEx (Para_ID, Para_Name) values ('InvoiceListPrintNo', '2024000030');\ncommit;\n").isEmpty());
    const QString address = server.DatabaseAddress();
    const int cut = address.lastIndexOf(':');
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    QString taken[2], errors[2];
    std::vector<std::thread> stations;
    for (int i = 0; i < 2; ++i)
        stations.emplace_back([&, i] {
            TConnection c(QStringLiteral("station%1").arg(i));
            QString error;
            if (!c.OpenFirebird(address.left(cut), address.mid(cut + 1), "SYSDBA", password, &error)) {
                errors[i] = error;
                return;
            }
            start.wait();
            try {
                RunSave(c.Database(), [&](SqlTransaction& tx) { taken[i] = TakeInvoiceListPrintNo(tx); });
            } catch (const SqlError& e) {
                errors[i] = e.message;
            }
        });
    go.set_value();
    for (std::thread& t : stations) t.join();
    for (const QString& e : errors) ASSERT_TRUE(e.isEmpty()) << e.toStdString();
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_EQ(QStringList({taken[0], taken[1]}).filter("202400003").size(), 2);
    EXPECT_EQ(server.Query(password, "select Para_Name from sPaEx where Para_ID='InvoiceListPrintNo'"), "2024000032");
}

// 样式十八: the dialog's lines a page with page subtotals and the total in capitals; in the
// paper-saving mode every line on one page without subtotals, and a bill without lines one page
// of the dialog's count.
TEST(OutBills, RuledBillPagesOrSavesPaper) {
    PrintShop shop;
    DesktopRecorder desktop;
    shop.addLines("XS001", 20);
    SqlExec(MainDatabase(), "update cComUnit set RowCount_Out=17, Title_Out='出库单' where ComUnit_ID='1'");
    shop.writeFile("StyleOut.emd", u("样式十八(同二)\n"));
    shop.writeFile("MaxPrnRow.emd", "Y\n");
    double qty = 0, amt = 0;
    for (int i = 1; i <= 20; ++i) qty += LineQty(i), amt += LineAmount(i);
    auto print = [](const char* no) -> const TPageStore& {
        KeepBillPages(TPageStore());
        PrintBill(u("出库单"), QString(), QString::fromLatin1(no), QString(), 'P');
        return LastBillPages();
    };
    const TPageStore& paged = print("XS001");
    ASSERT_EQ(paged.pageCount(), 2) << shop.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(paged.pages[1].detailRows, 17);
    EXPECT_EQ(GoodsOnPage(paged, 2).size(), 3);
    EXPECT_TRUE(PageHas(paged, 1, u("本页小计")));
    EXPECT_TRUE(PageHas(paged, 2, u("总   计：") + AmountToCapital(amt)));
    EXPECT_TRUE(PageHas(paged, 2, FormatQty(qty)));
    EXPECT_TRUE(PageHas(paged, 1, u("客户名称：仁和诊所")));

    shop.writeFile("MaxPrnRow.emd", "N\n");
    shop.writeFile("LessPaper.emd", "Y\n");
    const TPageStore& saving = print("XS001");
    ASSERT_EQ(saving.pageCount(), 1);
    EXPECT_EQ(GoodsOnPage(saving, 1).size(), 20);
    EXPECT_FALSE(PageHas(saving, 1, u("本页小计")));
    EXPECT_TRUE(PageHas(saving, 1, FormatAmtSep(amt)));
    const TPageStore& empty = print("XS404");
    ASSERT_EQ(empty.pageCount(), 1) << "a bill without lines prints one page, not a division by zero";
    EXPECT_EQ(empty.pages[0].detailRows, 17);
}

// 样式十九: 17 lines a page of 40 with page subtotals, whole packages a line and the document's
// totals in capitals; a return line counts its packages as a sale's.
TEST(OutBills, PackCountBillPagesWithWholePackages) {
    PrintShop shop;
    DesktopRecorder desktop;
    shop.addLines("XS001", 39);
    shop.addLine("XS001", 40, "G040", 5, 13, -30);
    SqlExec(MainDatabase(), "update aMaterial set Pack_Num=2");
    SqlExec(MainDatabase(), "update aMaterial set Pack_Num=12 where Material_ID='G040'");
    SqlExec(MainDatabase(), "update cComUnit set RowCount_Out=17, Title_Out='销售单' where ComUnit_ID='1'");
    shop.writeFile("MaxPrnRow.emd", "Y\n");
    const TPageStore& pages = printDirect(shop, u("样式十九(件数)"));
    ASSERT_EQ(pages.pageCount(), 3) << shop.dialogs.texts().join('|').toStdString();
    EXPECT_EQ(pages.pages[2].detailRows, 17);
    EXPECT_EQ(GoodsOnPage(pages, 3).size(), 6);
    EXPECT_EQ(pages.pages[0].sizeMm.height(), 168);
    double qtyAll = 0, amtAll = 0;
    for (int p = 1; p <= 3; ++p) {
        double qty = 0, amt = 0;
        for (int i = (p - 1) * 17 + 1; i <= std::min(39, p * 17); ++i) qty += LineQty(i), amt += LineAmount(i);
        if (p == 3) qty -= 30, amt -= 150;
        qtyAll += qty, amtAll += amt;
        EXPECT_TRUE(PageHas(pages, p, FormatQty(qty))) << p;
        EXPECT_TRUE(PageHas(pages, p, FormatAmtSep(amt))) << p;
    }
    EXPECT_TRUE(PageHas(pages, 3, AmountToCapital(amtAll)));
    EXPECT_TRUE(PageHas(pages, 3, FormatQty(qtyAll)));
    const QStringList last = pages.pageTexts(2);
    // The line's batch, then (no validity date) its whole packages.
    EXPECT_EQ(last.at(last.indexOf(u("B40")) + 1), u("2")) << "-30 in packages of 12: " << last.join('|').toStdString();
    for (const char* t : {"销售单", "销往单位：仁和诊所", "单据编号：XS001", "件数", "复核员：：", "/ 共 3 页"})
        EXPECT_TRUE(PageHas(pages, 1, u(t))) << t;
}

// 销售汇总单 sums every line, service items too; 消费单 prints the service items first, then the
// goods under "药物费用", the total of every line, the amount paid and the change.
TEST(OutBills, SummarySheetAndConsumptionTicket) {
    PrintShop shop;
    DesktopRecorder desktop;
    shop.addLine("XS001", 1, "G001", 11, 13, 2);
    shop.addLine("XS001", 2, "FW01", 20, 13, 1);
    shop.addLine("XS001", 3, "G002", 12, 13, 3);
    SqlExec(MainDatabase(), "update cComUnit set Title_Out='消费单' where ComUnit_ID='1'");
    const QStringList sheet = printDirect(shop, u("销售汇总单")).pageTexts(0);
    for (const char* t : {"总店销售汇总单", "客户名称：仁和诊所", "销售日期：2024-03-05", "销售金额：78.00", "数量总计：6", "付款人："})
        EXPECT_TRUE(sheet.contains(u(t))) << t << ": " << sheet.join('|').toStdString();

    shop.writeFile("StyleOut.emd", u("样式十七(消费单)\n"));
    KeepBillPages(TPageStore());
    PrintBill(u("出库单"), QStringLiteral("100"), QStringLiteral("XS001"), QString(), 'P');
    const QStringList ticket = LastBillPages().pageTexts(0);
    const auto at = [&](const char* t) { return ticket.indexOf(u(t)); };
    ASSERT_GE(at("药物费用"), 0) << ticket.join('|').toStdString();
    EXPECT_LT(at("药品FW01"), at("药物费用"));
    EXPECT_GT(at("药品G001"), at("药物费用"));
    EXPECT_GT(at("药品G002"), at("药物费用"));
    for (const char* t : {"流水号:XS001", "客户:仁和诊所", "总金额:78.00", "实收:100.00", "找零:22.00", "消费单"})
        EXPECT_TRUE(ticket.contains(u(t))) << t << ": " << ticket.join('|').toStdString();
    EXPECT_FALSE(shop.readFile("PrnFW.emd") == QStringLiteral("Y")) << "the dialog's choice is left as it is";
}

// 样式二(含空白线): the dialog's lines a page, the last page one blank line short so that the
// total follows the last line; a bill filling its last page prints no blank line. The page is
// five millimetres a line for one line more than a page holds (146 mm at 17), or for the lines a
// page alone when the bill's lines are a multiple of one more (141 mm).
TEST(OutBills, LinedBillKeepsRoomForItsTotal) {
    PrintShop shop;
    DesktopRecorder desktop;
    SqlExec(MainDatabase(), "update cComUnit set RowCount_Out=17, Title_Out='出库单' where ComUnit_ID='1'");
    shop.writeFile("MaxPrnRow.emd", "Y\n");
    const struct {
        int lines, pages, lastRows;
        double lengthMm;
    } cases[] = {{40, 3, 16, 146}, {34, 2, 17, 146}, {36, 3, 16, 141}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines);
        SqlExec(MainDatabase(), "delete from aOutMemo");
        shop.addLines("XS001", c.lines);
        double amt = 0;
        for (int i = 1; i <= c.lines; ++i) amt += LineAmount(i);
        const TPageStore& pages = printDirect(shop, u("样式二(含空白线)"));
        ASSERT_EQ(pages.pageCount(), c.pages) << shop.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(pages.pages[size_t(c.pages - 1)].detailRows, c.lastRows);
        for (const TPage& p : pages.pages) {
            EXPECT_NEAR(p.sizeMm.height(), c.lengthMm, 0.01);
            for (const TPageOp& op : p.ops) EXPECT_LE(op.rect.bottom(), c.lengthMm - 5 + 0.01) << "within the bottom margin: " << op.text.toStdString();
        }
        for (int p = 1; p < c.pages; ++p) EXPECT_FALSE(PageHas(pages, p, u("合    计"))) << p;
        EXPECT_TRUE(PageHas(pages, c.pages, u("合    计")));
        EXPECT_TRUE(PageHas(pages, c.pages, u("大写合计：") + AmountToCapital(amt)));
        EXPECT_TRUE(PageHas(pages, c.pages, FormatAmtSep(amt)));
        EXPECT_FALSE(pages.pageTexts(0).join('|').contains(u("/ 共"))) << "no page count";
        EXPECT_FALSE(PageHas(pages, 1, u("本页小计")));
    }
}

// 样式十二: the dialog's lines a page with page subtotals (without a count, one page of continuous
// paper: the style offers no paper saving), the client's address, telephone and contact person,
// and the totals in capitals on every page.
TEST(OutBills, PageSumBillPagesByTheDialogOrTenLines) {
    PrintShop shop;
    DesktopRecorder desktop;
    shop.addLines("XS001", 40);
    SqlExec(MainDatabase(), "insert into aClient (ComUnit_ID, Client_ID, Client_Name, Receive_Man) values ('1', 'C01', '仁和诊所', '刘收货')");
    SqlExec(MainDatabase(), "update cComUnit set RowCount_Out=17, Title_Out='出库单' where ComUnit_ID='1'");
    double amtAll = 0;
    for (int i = 1; i <= 40; ++i) amtAll += LineAmount(i);
    const struct {
        bool continuous;
        int perPage, pages;
    } cases[] = {{false, 17, 3}, {true, 40, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.perPage);
        shop.writeFile("MaxPrnRow.emd", c.continuous ? "N\n" : "Y\n");
        const TPageStore& pages = printDirect(shop, u("样式十二(页小计)"));
        ASSERT_EQ(pages.pageCount(), c.pages) << shop.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(pages.pages[size_t(c.pages - 1)].detailRows, c.perPage);
        for (int p = 1; p <= c.pages; ++p) {
            double amt = 0;
            for (int i = (p - 1) * c.perPage + 1; i <= std::min(40, p * c.perPage); ++i) amt += LineAmount(i);
            EXPECT_TRUE(PageHas(pages, p, FormatAmtSep(amt))) << p;
            EXPECT_TRUE(PageHas(pages, p, AmountToCapital(amtAll))) << p;
        }
        for (const char* t : {"总店出库单", "客户名称：仁和诊所", "联系人：刘收货", "单号：XS001", "日期：2024-03-05", "合计金额", "生产日期"})
            EXPECT_TRUE(PageHas(pages, 1, u(t))) << t;
    }
}
