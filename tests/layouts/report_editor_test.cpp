// The custom format through its windows: designing a new list report from the print dialog,
// saving and reopening it, the refusals, page settings and the preview over one document.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "common/result_grid.h"
#include "goods/label_selection.h"
#include "layouts/editor/art_text.h"
#include "layouts/editor/design_surface.h"
#include "layouts/editor/field_chooser.h"
#include "layouts/editor/item_kinds.h"
#include "layouts/editor/page_settings.h"
#include "layouts/editor/property_panel.h"
#include "layouts/editor/report_builder.h"
#include "layouts/editor/report_data.h"
#include "layouts/editor/report_editor.h"
#include "layouts/editor/sm_report.h"
#include "layouts/editor/template_body.h"
#include "layouts/editor/template_file.h"
#include "layouts/engine/report.h"
#include "platform/dialog_host.h"
#include "printing/begin_print.h"
#include "printing/custom_preview.h"
#include "printing/print_services.h"
#include "tests/common/modal_driver.h"
#include "tests/common/picker_tables.h"
#include "tests/printing/print_shop.h"
#include "tests/support/failure_shots.h"
#include "tests/support/utf8_text.h"

#include <QAction>
#include <QApplication>
#include <QInputMethodEvent>
#include <QComboBox>
#include <QCheckBox>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {
QByteArray readAll(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Clicks the design surface inside a band, `at` from the band's top left corner.
void clickBand(TQRSMEditor_F* e, TBandKind kind, QPointF at) {
    TBandGraphic* band = e->Editor->graphicOf(e->report()->band(kind));
    ASSERT_NE(band, nullptr);
    const QPoint view = e->Editor->mapFromScene(band->mapToScene(at));
    QTest::mouseClick(e->Editor->viewport(), Qt::LeftButton, {}, view);
}

// Picks the first `n` columns in the chooser with the mouse and confirms.
void chooseFields(TQRSMdata_F* f, int n) {
    for (int i = 0; i < n; ++i) {
        const QRect r = f->AvailableFields->visualItemRect(f->AvailableFields->item(i));
        QTest::mouseClick(f->AvailableFields->viewport(), Qt::LeftButton, i ? Qt::ControlModifier : Qt::NoModifier, r.center());
    }
    QTest::mouseClick(f->AddOne, Qt::LeftButton);
    QTest::mouseClick(f->ContinueBtn, Qt::LeftButton);
}

// Chinese arrives from the input method as committed text.
void typeChinese(QWidget* edit, const QString& text) {
    QInputMethodEvent typed;
    typed.setCommitString(text);
    QApplication::sendEvent(edit, &typed);
}

void grab(QWidget* w, const QString& name) { FailureShot(w, name); }

QString templateFile(const PrintShop& shop) { return shop.home() + u("RptOut/出库单.er"); }

void writeTemplate(const QString& file, const TTemplateHeader& header, const QByteArray& body) {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(TemplateHeaderBytes(header) + body);
}

// Designing the custom format from the dialog's menu opens an editor with nothing in it.
void designedEmpty(TBeginPrint_F* d) {
    d->NSelfRpt->trigger();
    auto* component = d->findChild<TSMReport*>();
    ASSERT_TRUE(component && component->EditorForm);
    EXPECT_EQ(component->EditorForm->report(), nullptr);
    component->EditorForm->close();
}

// Designs the 出库单 custom format from the print dialog's menu.
void designFromDialog(const std::function<void(TQRSMEditor_F*)>& act) {
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        WhenShown<TQRSMEditor_F>(act);
        d->NSelfRpt->trigger();
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
}
}  // namespace

TEST(ReportEditor, ANewListReportIsDesignedSavedAndReopenedUnchanged) {
    PrintShop shop;
    shop.addLines("XS001", 40);
    bool designed = false;
    designFromDialog([&](TQRSMEditor_F* e) {
        EXPECT_EQ(e->report(), nullptr);
        WhenShown<TQRSMdata_F>([&](TQRSMdata_F* f) {
            EXPECT_EQ(f->AvailableFields->item(0)->text(), u("行号"));
            // Every column by its name as the operator reads it; the vehicle columns only for the repair series.
            auto listed = [f](const char* name) { return !f->AvailableFields->findItems(u(name), Qt::MatchExactly).isEmpty(); };
            for (const char* name : {"规格型号", "优惠额", "欠款", "条码号", "复核员", "审核日期", "包装数量", "发票费"})
                EXPECT_TRUE(listed(name)) << name;
            for (const char* name : {"车型", "车牌号", "维修里程"}) EXPECT_FALSE(listed(name)) << name;
            chooseFields(f, 5);
        });
        QTest::mouseClick(e->BtnNew, Qt::LeftButton);
        ASSERT_NE(e->report(), nullptr);
        QStringList fields;
        for (const auto& i : e->report()->band(TBandKind::Detail)->items)
            if (KindOf(*i) == "TQRDBText") fields << i->field;
        EXPECT_EQ(fields, (QStringList{u("行号"), u("出库日期"), u("出库单号"), u("商品编号"), u("自设编号")}));
        EXPECT_TRUE(e->ToolBar2->isVisible());

        // A title band from the page settings.
        WhenShown<TQRSMPageSet_F>([&](TQRSMPageSet_F* s) {
            QTest::mouseClick(s->BandBoxes[TBandKind::Title], Qt::LeftButton);
            s->BandLengths[TBandKind::Title]->setFocus();
            QTest::keyClicks(s->BandLengths[TBandKind::Title], "15");
            QTest::mouseClick(s->OK1, Qt::LeftButton);
        });
        QTest::mouseClick(e->BtnSet, Qt::LeftButton);
        ASSERT_NE(e->report()->band(TBandKind::Title), nullptr);
        EXPECT_NEAR(e->report()->band(TBandKind::Title)->height, 15 * kPixelsPerMm, 1e-9);

        // A label typed into the title band.
        QTest::mouseClick(e->BtnLabel, Qt::LeftButton);
        EXPECT_EQ(e->eKind->text(), u("标签"));
        clickBand(e, TBandKind::Title, {20, 5});
        EXPECT_EQ(e->Properties->page(), u(" 标签属性 "));
        e->Properties->eCaption->selectAll();
        typeChinese(e->Properties->eCaption, u("仁和药房销售单"));
        // A field of the quantity in the detail band.
        QTest::mouseClick(e->BtnText, Qt::LeftButton);
        clickBand(e, TBandKind::Detail, {600, 3});
        EXPECT_EQ(e->Properties->page(), u(" 字段属性 "));
        e->Properties->eField->setCurrentText(u("出库数量"));
        // A page number in the footer.
        QTest::mouseClick(e->BtnSys, Qt::LeftButton);
        clickBand(e, TBandKind::PageFooter, {300, 8});
        EXPECT_EQ(e->Properties->page(), u(" 日期/页码属性 "));
        e->Properties->eSysKind->setCurrentText(u("页码"));
        grab(e, "editor");

        QTest::mouseClick(e->BtnSave, Qt::LeftButton);
        EXPECT_FALSE(e->Editor->modified);
        designed = true;
        QTest::keyClick(e, Qt::Key_Escape);
        EXPECT_TRUE(shop.dialogs.texts().isEmpty()) << shop.dialogs.texts().join('|').toStdString();
    });
    ASSERT_TRUE(designed);
    const QByteArray first = readAll(templateFile(shop));
    ASSERT_GT(first.size(), 88);

    // Designing again opens the saved template; saving it unchanged writes the same bytes.
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        d->NSelfRpt->trigger();
        auto* component = d->findChild<TSMReport*>();
        ASSERT_TRUE(component && component->EditorForm);
        TQRSMEditor_F* e = component->EditorForm;
        ASSERT_NE(e->report(), nullptr);
        TReportItem* label = nullptr;
        for (const auto& i : e->report()->band(TBandKind::Title)->items) label = i.get();
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text, u("仁和药房销售单"));
        EXPECT_EQ(e->windowTitle(), u("报表 - ") + templateFile(shop));
        QTest::mouseClick(e->BtnSave, Qt::LeftButton);
        e->close();
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
    EXPECT_EQ(readAll(templateFile(shop)), first);

    // The preview over the document: 40 lines, the designed fields, a page number on each page.
    shop.writeFile("StyleOut.emd", u("自定义格式\n"));
    bool previewed = false;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        WhenShown<TQRSMPreRpt_F>([&](TQRSMPreRpt_F* p) {
            previewed = true;
            const TPageStore& pages = p->pages;
            ASSERT_GE(pages.pageCount(), 2);
            QStringList all;
            for (int i = 0; i < pages.pageCount(); ++i) all << pages.pageTexts(i);
            EXPECT_EQ(all.count(u("仁和药房销售单")), 1);   // the title band prints once
            EXPECT_TRUE(all.contains(u("药品G001")) || all.contains("G001"));
            EXPECT_TRUE(all.contains("G040"));
            EXPECT_TRUE(pages.pageTexts(1).contains("2"));
            EXPECT_EQ(p->panels[3]->text(), QStringLiteral("  ") + templateFile(shop));
            // It opens at the page's width, not at 100%.
            EXPECT_NE(p->QRPreview1->zoom, 100);
            EXPECT_NEAR(p->QRPreview1->width(), p->scroll->viewport()->width(), 20);
            grab(p, "preview");
            p->eFirstPage->setValue(2);
            p->eLastPage->setValue(1);
            QTest::keyClick(p, Qt::Key_F4);
            EXPECT_EQ(shop.dialogs.texts().value(0), u("起始页码不能大于截至页码！"));
            // Saved under the text filter with a name typed without its ending: a text file.
            QString proposed;
            WhenShown<QFileDialog>([&](QFileDialog* f) {
                proposed = QFileInfo(f->selectedFiles().value(0)).fileName();
                f->selectNameFilter(u("文本文件(*.Txt)"));
                f->selectFile(shop.home() + u("销售单"));
                static_cast<QDialog*>(f)->accept();
            });
            QTest::keyClick(p, Qt::Key_F3);
            EXPECT_TRUE(proposed.startsWith(u("自定义报表("))) << proposed.toStdString();
            QFile text(shop.home() + u("销售单.Txt"));
            ASSERT_TRUE(text.open(QIODevice::ReadOnly));
            EXPECT_TRUE(QString::fromUtf8(text.readAll()).contains("G001"));
            EXPECT_FALSE(QFile::exists(shop.home() + u("销售单.xlsx")));
        });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
    EXPECT_TRUE(previewed);
}

TEST(ReportEditor, TemplatesOfAnotherKindReadOnlyTemplatesRightsAndTheUnit) {
    PrintShop shop;
    shop.addLines("XS001", 3);
    // Another unit's document under the same number must not print.
    SqlExec(MainDatabase(), "insert into aOutMemo (ComUnit_ID, OutBase_No, Order_ID, RowNo, Material_ID, Client_ID2, oBillType_ID, "
                            "PerOut_Date, Out_UnitPrice, PerOut_Num) values ('2', 'XS001', 900, 1, 'G999', 'C01', 1, '2024-03-05', 5, 1)");
    QDir().mkpath(shop.home() + "RptOut");
    TReport list;
    TReportItem code = NewItemOfKind("TQRDBText");
    code.field = code.text = u("商品编号");
    list.addBand(TBandKind::Detail, 20).add(code);
    const QByteArray body = WriteTemplateBody(list);

    // A template of another kind: refused, the editor stays empty.
    writeTemplate(templateFile(shop), SaveInfoHeader(QString(), u("入库单")), body);
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) { designedEmpty(d); });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
    EXPECT_EQ(shop.dialogs.texts(), QStringList{u("报表模板选择错误!")});

    // A public read-only template previews, over this unit's document only, but is not edited.
    TTemplateHeader readOnly = SaveInfoHeader(QString(), QString());
    readOnly.readOnly = true;
    writeTemplate(templateFile(shop), readOnly, body);
    shop.writeFile("StyleOut.emd", u("自定义格式\n"));
    shop.dialogs.shown.clear();
    QStringList printed;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        WhenShown<TQRSMPreRpt_F>([&](TQRSMPreRpt_F* p) { printed = p->pages.pageTexts(0); });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        designedEmpty(d);
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
    EXPECT_EQ(printed, (QStringList{"G001", "G002", "G003"}));
    EXPECT_EQ(shop.dialogs.texts(), QStringList{u("您无权编辑此报表模板！")});

    // An operator without the right to print sales-out documents sees no preview.
    LogInAs("CLERK", "G1", {});
    shop.dialogs.shown.clear();
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
        EXPECT_EQ(QApplication::activeModalWidget(), d);
    });
    PrintBill(u("出库单"), QString(), "XS001", QString(), 'V');
    EXPECT_EQ(shop.dialogs.texts(), QStringList{u("权限不够，请与超级管理员联系！")});
}

TEST(ReportEditor, TheChooserTakesNineFieldsAndThePageSettingsRefuseATooLargeMargin) {
    PrintShop shop;
    shop.addLines("XS001", 2);
    designFromDialog([&](TQRSMEditor_F* e) {
        bool stayed = false;
        WhenShown<TQRSMdata_F>([&](TQRSMdata_F* f) {
            chooseFields(f, 10);
            stayed = f->isVisible();
            EXPECT_EQ(shop.dialogs.texts(), QStringList{u("新建时最多只能选中9个字段，在修改时可以继续增加字段")});
            QTest::mouseClick(f->SelectedFields->viewport(), Qt::LeftButton, {},
                              f->SelectedFields->visualItemRect(f->SelectedFields->item(9)).center());
            QTest::mouseClick(f->RemoveOne, Qt::LeftButton);
            QTest::mouseClick(f->ContinueBtn, Qt::LeftButton);
        });
        QTest::mouseClick(e->BtnNew, Qt::LeftButton);
        EXPECT_TRUE(stayed);
        ASSERT_NE(e->report(), nullptr);

        shop.dialogs.shown.clear();
        WhenShown<TQRSMPageSet_F>([&](TQRSMPageSet_F* s) {
            grab(s, "page-settings");
            EXPECT_EQ(s->Topmargin->text(), "10.00");
            s->Topmargin->setFocus();
            s->Topmargin->selectAll();
            QTest::keyClicks(s->Topmargin, "1200");
            QTest::keyClick(s->Topmargin, Qt::Key_Return);
            EXPECT_EQ(s->Topmargin->text(), "10.00");
            EXPECT_EQ(shop.dialogs.texts(), QStringList{"Value too big"});
            // A margin that leaves no room on the paper is not applied.
            s->Topmargin->setText("290");
            QTest::mouseClick(s->OK1, Qt::LeftButton);
            EXPECT_TRUE(s->isVisible());
            QTest::mouseClick(s->Cancel1, Qt::LeftButton);
        });
        QTest::mouseClick(e->BtnSet, Qt::LeftButton);
        EXPECT_EQ(e->report()->marginTop, 10);
        // Leaving with a new report not saved asks; No leaves it unsaved.
        shop.dialogs.answers = {IDNO};
        e->Editor->modified = true;
        QTest::keyClick(e, Qt::Key_Escape);
        EXPECT_EQ(shop.dialogs.texts().last(), u("当前报表已经改动，是否保存?"));
    });
    EXPECT_FALSE(QFile::exists(templateFile(shop)));
}

TEST(ReportEditor, PropertyPagesRefreshDeleteAndArtText) {
    PrintShop shop;
    TReport r;
    TReportBand& head = r.addBand(TBandKind::PageHeader, 80);
    TReportItem label = NewItemOfKind("TQRLabel", &head);
    label.text = u("远处的标签");
    label.left = 2000, label.width = 100;
    head.add(label);
    TReportItem art = NewItemOfKind("TQRLabel2", &head);
    InitArtText(art);
    art.left = 200, art.top = 10;
    head.add(art);
    TReportBand& foot = r.addBand(TBandKind::Summary, 40);
    TReportItem sum = NewItemOfKind("TQRExpr", &foot);
    sum.left = 50;
    foot.add(sum);
    NameItems(r);
    TSMReport component;
    component.FileName = shop.home() + "t.er";
    TQRSMEditor_F e(&component);
    auto data = std::make_shared<TSMDataSet>();
    data->setColumns({{u("商品名称"), QMetaType::QString}, {u("销售金额"), QMetaType::Double}});
    e.SetDataSet(data);
    ASSERT_TRUE(e.LoadBody(WriteTemplateBody(r)));
    e.resize(1100, 650);
    e.show();
    auto click = [&](const char* name) {
        TItemGraphic* g = e.Editor->graphicOf(e.report()->item(QString::fromLatin1(name)));
        const QPointF centre = g->mapToScene(g->boundingRect().center());
        QTest::mouseClick(e.Editor->viewport(), Qt::LeftButton, {}, e.Editor->mapFromScene(centre));
        return g;
    };

    // Refresh brings the label lying right of its band back, flush with the edge less 3.
    QTest::mouseClick(e.btnAllView, Qt::LeftButton);
    const double width = BandWidth(*e.report());
    EXPECT_EQ(e.report()->at("QRLabel1").left, width - 3 - 100);
    click("QRLabel1");
    EXPECT_EQ(e.Properties->page(), u(" 标签属性 "));
    EXPECT_TRUE(e.BtnDel->isEnabled());

    // A sum in capitals shows "大写" once, however often the format is chosen.
    click("QRExpr1");
    EXPECT_EQ(e.Properties->page(), u("合计值属性"));
    e.Properties->eSumField->setCurrentText(u("销售金额"));
    EXPECT_EQ(e.Properties->eSumField->count(), 1);   // only the numeric columns are summed
    for (int i = 0; i < 2; ++i) e.Properties->eFormat->setCurrentIndex(1), e.Properties->eFormat->setCurrentIndex(0), e.Properties->eFormat->setCurrentIndex(1);
    const TReportItem& s = e.report()->at("QRExpr1");
    EXPECT_EQ(s.field, u("销售金额"));
    EXPECT_EQ(s.text, u("销售金额"));
    EXPECT_EQ(s.design.value(Design::ResultType).toString(), u("中文"));

    // The art text turns a quarter.
    click("QRLabel21");
    EXPECT_EQ(e.Properties->page(), u(" 艺术字属性 "));
    e.Properties->eAngle->setValue(90);
    EXPECT_EQ(TArtText::Of(e.report()->at("QRLabel21")).angle, 900);
    e.Properties->eArtStyle->setCurrentText(u("自订阴影"));
    grab(&e, "editor-art-text");

    // The band's font goes to its labels.
    TBandGraphic* band = e.Editor->graphicOf(e.report()->band(TBandKind::PageHeader));
    QTest::mouseClick(e.Editor->viewport(), Qt::LeftButton, {}, e.Editor->mapFromScene(band->mapToScene(QPointF(5, 75))));
    EXPECT_EQ(e.Properties->page(), u(" 报表区域属性 "));
    e.Properties->eSize->setCurrentText("12");
    EXPECT_EQ(e.report()->at("QRLabel1").size, 12);

    // Deleting asks first; No keeps the label, Yes takes it away.
    click("QRLabel1");
    shop.dialogs.answers = {IDNO, IDYES};
    QTest::mouseClick(e.BtnDel, Qt::LeftButton);
    EXPECT_NE(e.report()->item("QRLabel1"), nullptr);
    QTest::mouseClick(e.BtnDel, Qt::LeftButton);
    EXPECT_EQ(e.report()->item("QRLabel1"), nullptr);
    // What was cut lies on the clipboard, in its band, as a body that reads back.
    TReport cut;
    const QMimeData* clip = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(clip && clip->hasFormat(ClipboardItemsType()));
    ASSERT_TRUE(ReadTemplateBody(clip->data(ClipboardItemsType()), cut, nullptr));
    ASSERT_EQ(cut.bands().size(), 1u);
    EXPECT_EQ(cut.bands().front()->kind, TBandKind::PageHeader);
    ASSERT_EQ(cut.bands().front()->items.size(), 1u);
    EXPECT_EQ(cut.at("QRLabel1").text, u("远处的标签"));
    EXPECT_EQ(shop.dialogs.texts(), (QStringList{u("确实要删除当前所选项目吗？"), u("确实要删除当前所选项目吗？")}));
    EXPECT_TRUE(e.Editor->modified);
    shop.dialogs.answers = {IDNO};
    e.close();
}

TEST(ReportEditor, ACancelledSaveAsWritesNothingAndOpenLoadsTheChosenTemplate) {
    PrintShop shop;
    TReport r;
    TReportItem label = NewItemOfKind("TQRLabel");
    label.text = u("抬头");
    r.addBand(TBandKind::PageHeader, 50).add(label);
    NameItems(r);
    const QString chosen = shop.home() + u("我的格式.er");
    writeTemplate(chosen, SaveInfoHeader(QString(), QString()), WriteTemplateBody(r));

    TSMReport component;
    component.FileName = shop.home() + u("当前.er");
    SMStruct.SaveDirect = false;
    TQRSMEditor_F e(&component);
    shop.dialogs.files = {chosen};
    QTest::mouseClick(e.BtnOpen, Qt::LeftButton);
    ASSERT_NE(e.report(), nullptr);
    EXPECT_EQ(e.report()->at("QRLabel1").text, u("抬头"));
    EXPECT_EQ(SMStruct.FileName, chosen);
    EXPECT_TRUE(e.Editor->modified);

    // Save as, cancelled: no file is written and the change is still to be saved.
    QFile::remove(chosen);
    QTest::mouseClick(e.btnSaveAs, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(chosen));
    EXPECT_FALSE(QFile::exists(component.FileName));
    EXPECT_TRUE(e.Editor->modified);
    // Save as to a name without its ending: the template goes to that name with ".er".
    shop.dialogs.files = {shop.home() + u("另一个")};
    QTest::mouseClick(e.btnSaveAs, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(shop.home() + u("另一个.er")));
    EXPECT_FALSE(e.Editor->modified);
    EXPECT_EQ(SMStruct.FileName, shop.home() + u("另一个.er"));
    EXPECT_EQ(shop.dialogs.fileRequests.value(1).filter, u("自定义报表(*.er)"));
}

// The page settings show lengths in the report's unit once a unit is applied, keep what was not
// changed exactly, and set the columns a page, which the designer then shows a column wide.
TEST(ReportEditor, PageSettingsInInchesAndColumnsAPage) {
    PrintShop shop;
    TReport r;
    r.addBand(TBandKind::PageHeader, 40);
    TReportItem name = NewItemOfKind("TQRDBText");
    name.field = name.text = u("商品名称");
    r.addBand(TBandKind::Detail, 30).add(name);
    NameItems(r);
    TSMReport component;
    component.FileName = shop.home() + "t.er";
    TQRSMEditor_F e(&component);
    ASSERT_TRUE(e.LoadBody(WriteTemplateBody(r)));
    e.resize(1000, 600);
    e.show();
    auto retype = [](QLineEdit* edit, const char* text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    WhenShown<TQRSMPageSet_F>([&](TQRSMPageSet_F* s) {
        s->Units->setFocus();
        QTest::keyClick(s->Units, Qt::Key_Down);
        EXPECT_EQ(s->Units->currentText(), "Inches");
        QTest::mouseClick(s->Apply1, Qt::LeftButton);
        EXPECT_EQ(s->Topmargin->text(), "0.39");
        EXPECT_EQ(s->PageWidth->text(), "8.27");
        EXPECT_EQ(s->BandLengths[TBandKind::Detail]->text(), QString::number(30 / kPixelsPerMm / 25.4, 'f', 2));
        // Applying again changes nothing that was not typed, though inches round it.
        QTest::mouseClick(s->Apply1, Qt::LeftButton);
        EXPECT_EQ(e.report()->marginTop, 10);
        EXPECT_EQ(e.report()->marginLeft, 5);
        EXPECT_NEAR(e.report()->band(TBandKind::Detail)->height, 30, 1e-9);

        retype(s->Topmargin, "1");
        // Twenty columns an inch apart leave no room on A4: refused, nothing applied.
        s->Columns->setFocus();
        s->Columns->selectAll();
        QTest::keyClicks(s->Columns, "20");
        retype(s->ColumnMargin, "1");
        QTest::mouseClick(s->OK1, Qt::LeftButton);
        EXPECT_TRUE(s->isVisible());
        EXPECT_EQ(shop.dialogs.texts().value(0), u("列数或列间距过大，每列已没有可以打印的地方！"));
        EXPECT_EQ(e.report()->marginTop, 10);
        s->Columns->selectAll();
        QTest::keyClicks(s->Columns, "2");
        retype(s->ColumnMargin, "0.5");
        grab(s, "page-settings-inches");
        QTest::mouseClick(s->OK1, Qt::LeftButton);
    });
    QTest::mouseClick(e.BtnSet, Qt::LeftButton);
    const TReport& set = *e.report();
    EXPECT_NEAR(set.marginTop, 25.4, 1e-9);
    EXPECT_EQ(set.columns, 2);
    EXPECT_NEAR(set.columnSpaceMm, 12.7, 1e-9);
    EXPECT_EQ(set.design.value("units").toString(), "Inches");
    // The detail band is a column wide on the surface, the page header the whole width.
    EXPECT_NEAR(e.Editor->graphicOf(set.band(TBandKind::Detail))->width, (210 - 10 - 12.7) / 2 * kPixelsPerMm, 1e-6);
    EXPECT_NEAR(e.Editor->graphicOf(set.band(TBandKind::PageHeader))->width, 200 * kPixelsPerMm, 1e-6);
    grab(&e, "editor-columns");

    // Saved and read back, the template keeps its columns and unit.
    TReport back;
    ASSERT_TRUE(ReadTemplateBody(WriteTemplateBody(set), back, nullptr));
    EXPECT_EQ(back.columns, 2);
    EXPECT_NEAR(back.columnSpaceMm, 12.7, 1e-9);
    EXPECT_EQ(back.design.value("units").toString(), "Inches");
    shop.dialogs.answers = {IDNO};
    e.close();
}

// A price-label format designed from the print dialog starts as a card of captions over values;
// three labels across the page, it prints each chosen goods once, down one column and on into
// the next.
TEST(ReportEditor, APriceLabelFormatPrintsItsGoodsInColumns) {
    PrintShop shop;
    shop.addInLines("RK001", 8);
    const QString sql = QStringLiteral(" select * from v_aMaterial where Material_ID between ? and ?");
    const QVariantList chosen = {"G001", "G007"};
    const QString file = shop.home() + u("RptPrice/价签.er");
    bool designed = false;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        WhenShown<TQRSMEditor_F>([&](TQRSMEditor_F* e) {
            WhenShown<TQRSMdata_F>([&](TQRSMdata_F* f) {
                EXPECT_EQ(f->AvailableFields->item(0)->text(), u("商品号"));
                chooseFields(f, 2);
            });
            QTest::mouseClick(e->BtnNew, Qt::LeftButton);
            ASSERT_NE(e->report(), nullptr);
            EXPECT_EQ(e->report()->bands().size(), 1u);
            EXPECT_EQ(e->report()->band(TBandKind::Detail)->height, 150);
            WhenShown<TQRSMPageSet_F>([&](TQRSMPageSet_F* s) {
                s->Columns->setFocus();
                s->Columns->selectAll();
                QTest::keyClicks(s->Columns, "3");
                QTest::mouseClick(s->OK1, Qt::LeftButton);
            });
            QTest::mouseClick(e->BtnSet, Qt::LeftButton);
            EXPECT_EQ(e->report()->columns, 3);
            grab(e, "editor-price-label");
            QTest::mouseClick(e->BtnSave, Qt::LeftButton);
            designed = !e->Editor->modified;
            QTest::keyClick(e, Qt::Key_Escape);
        });
        d->NSelfRpt->trigger();
    });
    PrintBill(u("价签"), sql, QString(), QString(), 'V', chosen);
    ASSERT_TRUE(designed);
    ASSERT_TRUE(QFile::exists(file));

    // Printed: 1044 pixels of page hold six labels of 150 down a column.
    shop.writeFile("StylePrice.emd", u("自定义格式\n"));
    bool previewed = false;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        WhenShown<TQRSMPreRpt_F>([&](TQRSMPreRpt_F* p) {
            previewed = true;
            ASSERT_EQ(p->pages.pageCount(), 1);
            QStringList names;
            QList<double> lefts, tops;
            for (const TPageOp& op : p->pages.pages.front().ops)
                if (op.text.startsWith(u("药品G"))) names << op.text, lefts << op.rect.left(), tops << op.rect.top();
            EXPECT_EQ(names, (QStringList{u("药品G001"), u("药品G002"), u("药品G003"), u("药品G004"), u("药品G005"), u("药品G006"),
                                          u("药品G007")}));
            ASSERT_EQ(lefts.size(), 7);
            EXPECT_EQ(lefts[5], lefts[0]);
            EXPECT_NEAR(lefts[6] - lefts[0], (210 - 5 - 5) / 3.0, 1e-6);
            EXPECT_EQ(tops[6], tops[0]);
            grab(p, "preview-price-label");
        });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    PrintBill(u("价签"), sql, QString(), QString(), 'V', chosen);
    EXPECT_TRUE(previewed);
}

// Goods chosen in 选择打印价签 reach the custom price-label format: a label a listed goods, its
// name and retail price, in the list's order, and nothing of the goods left out of the list.
TEST(ReportEditor, GoodsChosenForLabelsPrintOnTheCustomFormat) {
    PrintShop shop;
    const auto code = [](int i) { return QStringLiteral("G%1").arg(i, 3, 10, QLatin1Char('0')); };
    {
        SqlTransaction tx(MainDatabase());
        tx.Exec("insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('01', '西药')");
        for (int i = 1; i <= 5; ++i)
            tx.Exec("insert into aMaterial (Material_ID, Material_Name, Material_BigType, MidType_ID, Material_TinyType, "
                    "Retail_Price, Use_Flag) values (?, ?, '01', '-', '', ?, 'Y')",
                    {code(i), u("药品") + code(i), 10 + i});
        tx.Commit();
    }
    // A card of the name over the retail price, as 新建 lays it out for price labels.
    TSMDataSet columns;
    columns.setColumns({{u("商品名称"), QMetaType::QString}, {u("零售价"), QMetaType::Double}});
    TReport card;
    BuildListReport(card, columns, {u("商品名称"), u("零售价")}, 'D', u("价签"));
    ASSERT_TRUE(QDir().mkpath(shop.home() + "RptPrice"));
    writeTemplate(shop.home() + u("RptPrice/价签.er"), SaveInfoHeader(QString(), QString()), WriteTemplateBody(card));
    shop.writeFile("StylePrice.emd", u("自定义格式\n"));

    TPrintLblSel_F w;
    w.show();
    TResultGrid* search = w.dxDBGridSearch;
    for (int goods : {4, 2}) {
        const TResultModel* m = search->Model();
        int row = 0;
        while (row < m->rowCount() && m->RawText(row, m->FieldIndex(QStringLiteral("Material_ID"))).trimmed() != code(goods)) ++row;
        ASSERT_LT(row, m->rowCount()) << code(goods).toStdString();
        QTest::mouseClick(search->viewport(), Qt::LeftButton, {}, search->visualRect(m->index(row, 1)).center());
        QTest::mouseClick(w.btnAdd, Qt::LeftButton);
    }
    QStringList labels;
    WhenShown<TBeginPrint_F>([&](TBeginPrint_F* d) {
        EXPECT_EQ(d->eStylePrice->currentText(), u("自定义格式"));
        WhenShown<TQRSMPreRpt_F>([&](TQRSMPreRpt_F* p) {
            ASSERT_EQ(p->pages.pageCount(), 1);
            for (const TPageOp& op : p->pages.pages.front().ops)
                if (op.kind == TPageOp::Text && op.text != u("价签") && !op.text.trimmed().isEmpty() && !op.text.startsWith(' ')) labels << op.text;
            grab(p, "preview-chosen-labels");
        });
        QTest::mouseClick(d->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(w.btnPrint, Qt::LeftButton);
    EXPECT_EQ(labels, (QStringList{u("药品G004"), u("14"), u("药品G002"), u("12")}));
}

// 预览/打印 in the editor saves the template, previews it over the window's rows with the file
// named in the preview, and brings a printable lying outside its band back into sight; without
// a report it says so.
TEST(ReportEditor, PreviewFromTheEditorSavesPreviewsAndRefreshes) {
    PrintShop shop;
    TSMReport component;
    auto data = std::make_shared<TSMDataSet>();
    data->setColumns({{u("商品名称"), QMetaType::QString}});
    for (const char* name : {"阿莫西林", "板蓝根"}) data->rows.append({u(name)});
    {
        TQRSMEditor_F empty(&component);
        QTest::mouseClick(empty.BtnPrint, Qt::LeftButton);
        EXPECT_EQ(shop.dialogs.texts(), QStringList{u("当前没有要预览的报表!")});
    }

    TReport r;
    TReportBand& detail = r.addBand(TBandKind::Detail, 40);
    TReportItem field = NewItemOfKind("TQRDBText", &detail);
    field.field = field.text = u("商品名称");
    detail.add(field);
    TReportItem far = NewItemOfKind("TQRLabel", &detail);
    far.text = u("远处的标签");
    far.left = 2000, far.width = 100;
    detail.add(far);
    NameItems(r);
    const QString file = shop.home() + "preview.er";
    writeTemplate(file, SaveInfoHeader(QString(), QString()), WriteTemplateBody(r));
    component.DesignReport(data, file, 'R', true);
    TQRSMEditor_F* e = component.EditorForm;
    ASSERT_TRUE(e && e->report());
    QStringList texts;
    QString named;
    WhenShown<TQRSMPreRpt_F>([&](TQRSMPreRpt_F* p) {
        texts = p->pages.pageTexts(0);
        named = p->panels[3]->text();
    });
    QTest::mouseClick(e->BtnPrint, Qt::LeftButton);
    EXPECT_FALSE(e->Editor->modified) << "saved before the preview";
    EXPECT_EQ(named, QStringLiteral("  ") + file);
    EXPECT_TRUE(texts.contains(u("阿莫西林")) && texts.contains(u("板蓝根")));
    EXPECT_EQ(e->report()->at("QRLabel1").left, BandWidth(*e->report()) - 3 - 100);
    e->close();
}
