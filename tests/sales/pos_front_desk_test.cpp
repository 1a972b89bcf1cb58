// The front desk as a cashier works it: opened from the menu on its own layout, a sale scanned
// and paid with keys, its receipt printed and previewed, and this machine's screen settings.
#include "config/config_services.h"
#include "core/file_write_notice.h"
#include "core/local_files.h"
#include "platform/pos_devices.h"
#include "sales/checkout.h"
#include "sales/pos_face_set.h"
#include "sales/sale_flow.h"
#include "tests/sales/out_memo_window_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/small_disk.h"
#include "tests/support/synced_writes.h"
#include "tests/support/watched_dialogs.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QRadioButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>
#include <QWindow>

namespace {
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A click on a tick box or radio button where its mark is.
void tick(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(8, b->height() / 2)); }

// A customer display program that appends each amount it is given to `log`.
void fakeDisplay(const QString& log) {
    QFile program(AppSetup.AppPath + "doscreen");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write(QString("#!/bin/sh\nprintf '%s|' \"$@\" >> '" + log + "'\n").toUtf8());
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}
}  // namespace

class PosFrontDeskTest : public OutMemoWindowTest {
protected:
    void SetUp() override {
        OutMemoWindowTest::SetUp();
        addGoods("01020009", "银翘解毒片", "18片", 20.50, 18.00, "6923456789036");
        exec("insert into aAuditor(ComUnit_ID,List_No,Material_ID,StorePos_ID,In_Num,Out_Num,InWare_No,aOrder_ID,iBillType_ID) "
             "values(?,1,'01020009','1',50,0,'RK1',1,1)",
             {kUnit});
        QFile apara(AppSetup.AppPath + "APara.ini");
        ASSERT_TRUE(apara.open(QIODevice::WriteOnly));
        apara.close();
        LoadPosDisplayKeys();
    }
    // The front desk as the menu opens it; `work` runs while it is open, then it is closed.
    void atTheFrontDesk(const std::function<void(TOutMemo_F*)>& work) {
        if (!Main_F) {
            new TMain_F;
            Main_F->resize(1024, 768);
            Main_F->show();
        }
        bool opened = false;
        OnNextModal([&](QWidget* m) {
            auto* w = qobject_cast<TOutMemo_F*>(m);
            opened = w != nullptr;
            if (w) {
                w->resize(1024, 768);
                QApplication::processEvents();
                work(w);
            }
            t.dialogs.answers << IDNO;   // a sale left open is given up
            if (m) m->close();
        });
        Main_F->Item("NPosOut")->trigger();
        EXPECT_TRUE(opened);
    }
    static QString at(TOutMemo_F* w, GridRole role, int row) { return w->StringGrid1->Cells(w->col(role), row); }
    // One goods scanned and paid in cash: the sale's number, empty when it was not saved.  With
    // `nextScan` the scanner sends that code and Enter while the result window is up: to the
    // result window, or wherever the keyboard is as each key comes.
    static QString sellOne(TOutMemo_F* w, const QString& cash = QStringLiteral("100"), const QString& nextScan = {},
                           bool whereTheKeyboardIs = false) {
        const QString before = w->SavedNo;
        QTest::keyClicks(w->StringGrid1, "6923456789036");
        QTest::keyClick(w->StringGrid1, Qt::Key_Return);
        WhenShown<TPopCharge_F>([cash, nextScan, whereTheKeyboardIs](TPopCharge_F* d) {
            d->eAmt->selectAll();
            QTest::keyClicks(d->eAmt, cash);
            if (!nextScan.isEmpty()) scanAtResultWindow(nextScan, whereTheKeyboardIs);
            QTest::keyClick(d->eAmt, Qt::Key_Return);
        });
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        QApplication::processEvents();   // keys the window system still had for the result window
        return w->SavedNo == before ? QString() : w->SavedNo;
    }
    // A scanner's keys ("\x1b" is Esc) and Enter, all queued at once once the result window
    // shows: for the result window, or each for the window that has the keyboard as it comes,
    // as the window system sends them while the sale is handed over to the next.
    static void scanAtResultWindow(const QString& code, bool whereTheKeyboardIs) {
        QTimer::singleShot(0, [code, whereTheKeyboardIs] {
            auto* r = ShownWindow<TPopChargeRlt_F>();
            ASSERT_NE(r, nullptr) << "no result window up";
            const auto post = [r, whereTheKeyboardIs](int key, const QString& text) {
                for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                    if (!whereTheKeyboardIs) {
                        QCoreApplication::postEvent(r->windowHandle(), new QKeyEvent(type, key, Qt::NoModifier, text));
                        continue;
                    }
                    QMetaObject::invokeMethod(
                        qApp,
                        [type, key, text] {
                            // Without a window of the keyboard the window system sends keys to the
                            // top one: the result window while it shows, then the front desk.
                            QWindow* at = QGuiApplication::focusWindow();
                            QWidget* top = ShownWindow<TPopChargeRlt_F>();
                            if (!top) top = QApplication::activeModalWidget();
                            if (!at && top) at = top->windowHandle();
                            ASSERT_NE(at, nullptr) << "no window to type at";
                            qt_handleKeyEvent(at, type, key, Qt::NoModifier, text);
                        },
                        Qt::QueuedConnection);
                }
            };
            for (QChar c : code)
                if (c == QChar(0x1b)) post(Qt::Key_Escape, QString(c));
                else post(Qt::Key_0 + c.digitValue(), QString(c));
            post(Qt::Key_Return, QStringLiteral("\r"));
        });
    }
};

// A sale from the first scan to the next empty sale: the cursor starts at the barcode, a
// scanned code adds its row, a quantity goes on to the next code, the total key opens the
// payment, 100 in cash on 61.50 gives 38.50 change and saves; the receipt on its port and the
// preview hold the same lines, the display got the total and the drawer the amount received.
TEST_F(PosFrontDeskTest, ASaleFromScanToChangeReceiptAndDrawer) {
    // The receipt prints its time: one clock for the printed and the previewed copy.
    SetPosClock([] { return QDateTime(QDate(2024, 5, 20), QTime(10, 30, 0)); });
    SysPara.PosCursorIndex = "2";
    SysPara.PopAmtPos = "N";
    SysPara.UseClientScreen = "Y";
    SysPara.LPTPort = t.home() + "/lp0";
    SysPara.PrnPOSNotCashBox = "Y";
    SysPara.PosCopys = "1";
    const QString display = t.home() + "/display";
    fakeDisplay(display);
    EXPECT_EQ(ReadLineFile("NowCasherAmt.emd"), "") << "a fresh machine has no drawer cash yet";

    atTheFrontDesk([&](TOutMemo_F* w) {
        // The till's layout: no 新建/取消/明细查询, no business type, number or points; the title and the combo.
        EXPECT_TRUE(w->isWindow() && (w->windowFlags() & Qt::FramelessWindowHint));
        for (QWidget* hidden : QList<QWidget*>{w->btnAdd, w->btnCancel, w->btnQry, w->btnHisPrice, w->btnAgio, w->eoBizType_ID,
                                               w->eOutBase_No, w->eClientType_ID, w->eInvoice_No, w->gbScoreChild, w->eTotalOut_Agio})
            EXPECT_FALSE(hidden->isVisible()) << hidden->metaObject()->className() << ' ' << hidden->objectName().toStdString();
        for (QWidget* shown : QList<QWidget*>{w->lPosTitle, w->pCharge, w->ePosPara, w->eClient_ID2})
            EXPECT_TRUE(shown->isVisible());
        EXPECT_TRUE(w->NPosFaceSet->isVisible());
        EXPECT_EQ(w->eClient_ID2->text(), "gr001");
        EXPECT_EQ(w->StringGrid1->RowCount(), 56);
        ASSERT_EQ(w->StringGrid1->Col(), w->col(iBar_No));

        QTest::keyClicks(w->StringGrid1, "6923456789036");
        QTest::keyClick(w->StringGrid1, Qt::Key_Return);
        EXPECT_EQ(at(w, iName, 1), "银翘解毒片");
        EXPECT_EQ(w->StringGrid1->Row(), 2);
        // Back on the row's quantity by the mouse: 3, and Enter goes on to the next code.
        const QModelIndex qty = w->StringGrid1->model()->index(0, w->col(iNum) - 1);
        QTest::mouseClick(w->StringGrid1->viewport(), Qt::LeftButton, {}, w->StringGrid1->visualRect(qty).center());
        ASSERT_EQ(w->StringGrid1->Col(), w->col(iNum));
        QTest::keyClick(w->StringGrid1, '3');
        QTest::keyClick(w->StringGrid1, Qt::Key_Return);
        EXPECT_EQ(w->eOShould_Amt->text(), "61.50");
        EXPECT_EQ(w->StringGrid1->Row(), 2);
        EXPECT_EQ(w->StringGrid1->Col(), w->col(iBar_No));
        Screenshot(w, "pos_sale");

        WhenShown<TPopCharge_F>([](TPopCharge_F* d) {
            EXPECT_EQ(d->eAmtSum->text(), "61.50");
            Screenshot(d, "pos_payment");
            d->eAmt->selectAll();
            QTest::keyClicks(d->eAmt, "100");
            EXPECT_EQ(d->eChange->text(), "38.50");
            QTest::keyClick(d->eAmt, Qt::Key_Return);
        });
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        ASSERT_FALSE(w->SavedNo.isEmpty()) << Messages().join('|').toStdString();
        EXPECT_EQ(value("select OReal_Amt from aOutMemo where OutBase_No=? and RowNo=1", {w->SavedNo}), "61.5");
        EXPECT_EQ(w->ActionCode, 'A') << "the next sale is ready";
        EXPECT_EQ(w->StringGrid1->Col(), w->col(iBar_No));
        EXPECT_TRUE(at(w, iName, 1).isEmpty());

        QTest::keyClick(w->StringGrid1, Qt::Key_F9);
        w->ePosPara->setCurrentIndex(1);
        emit w->ePosPara->activated(1);
        EXPECT_EQ(w->ePosPara->currentIndex(), 0);
    });
    const QByteArray printed = fileBytes(SysPara.LPTPort);
    EXPECT_TRUE(printed.contains("38.50")) << printed.toStdString();
    EXPECT_EQ(fileBytes(WorkFile("小票.txt")), printed);
    EXPECT_EQ(ReadLineFile("NowCasherAmt.emd"), "61.5");
    QDeadlineTimer deadline(20000);
    while (!fileBytes(display).contains("2|61.50|") && !deadline.hasExpired()) QThread::msleep(10);
    EXPECT_TRUE(fileBytes(display).contains("2|61.50|")) << fileBytes(display).toStdString();
}

// A shelf price typed with a third decimal: 2 × 9.605 is sold at 9.61 a piece, 19.22 in all,
// and the points, the discount, the saved document and the receipt all count from those
// rounded amounts: 19.22 points, no discount printed, the list price kept as 9.61.
TEST_F(PosFrontDeskTest, PointsAndDiscountCountFromTheRoundedAmountsTheSaleStores) {
    SysPara.PosCursorIndex = "2";
    SysPara.PopAmtPos = "N";
    SysPara.LPTPort = t.home() + "/lp0";
    SysPara.PrnPOSNotCashBox = "Y";
    SysPara.PosCopys = "1";
    SysPara.PosNoneScore = "N";
    SysPara.PrintPOSAfterSave = "Y";
    SysPara.ScoreRate = "1";
    atTheFrontDesk([&](TOutMemo_F* w) {
        QTest::keyClicks(w->StringGrid1, "6923456789036");
        QTest::keyClick(w->StringGrid1, Qt::Key_Return);
        ASSERT_EQ(at(w, iName, 1), "银翘解毒片");
        const auto click = [&](GridRole role) {
            const QModelIndex cell = w->StringGrid1->model()->index(0, w->col(role) - 1);
            QTest::mouseClick(w->StringGrid1->viewport(), Qt::LeftButton, {}, w->StringGrid1->visualRect(cell).center());
            ASSERT_EQ(w->StringGrid1->Col(), w->col(role));
        };
        click(iNum);
        QTest::keyClick(w->StringGrid1, '2');
        click(iUnitPrice);
        QTest::keyClicks(w->StringGrid1, "9.605");
        QTest::keyClick(w->StringGrid1, Qt::Key_Return);
        EXPECT_EQ(at(w, iUnitPrice, 1), "9.605") << "the typed price stays as typed";
        EXPECT_EQ(at(w, iOutPrice, 1), "9.61");
        EXPECT_EQ(at(w, iScore, 1), "19.22");
        EXPECT_EQ(w->eOShould_Amt->text(), "19.22");
        Screenshot(w, "pos_rounded_price");

        WhenShown<TPopCharge_F>([](TPopCharge_F* d) {
            d->eAmt->selectAll();
            QTest::keyClicks(d->eAmt, "20");
            QTest::keyClick(d->eAmt, Qt::Key_Return);
        });
        QTest::keyClick(w->StringGrid1, Qt::Key_F5);
        ASSERT_FALSE(w->SavedNo.isEmpty()) << Messages().join('|').toStdString();
        // Whole hundredths: the engine prints doubles with all their digits.
        EXPECT_EQ(value("select cast(OShould_Amt * 100 as integer) || '|' || cast(Individual_Integral * 100 as integer) || '|' || "
                        "cast(Balance_Integral * 100 as integer) || '|' || cast(Score_Amt * 100 as integer) || '|' || "
                        "cast(Retail_Price * 100 as integer) from aOutMemo where OutBase_No=? and RowNo=1",
                        {w->SavedNo}),
                  "1922|1922|1922|1922|961");
    });
    const QByteArray printed = fileBytes(SysPara.LPTPort);
    EXPECT_TRUE(printed.contains(PosBytes("积分：19.22"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(PosBytes("优惠"))) << printed.toStdString();
}

// Each of the seven settings changed in the dialog is stored in APara.ini, read back at the next
// start and followed by the front desk at its next opening; a start field a setting hides is
// never the chosen one; cancel stores nothing.
TEST_F(PosFrontDeskTest, ScreenSettingsAreStoredReadBackAndFollowed) {
    {
        TPosFaceSet_F d;
        EXPECT_TRUE(d.cbPopCashPos->isChecked() && d.cbPopAmtPos->isChecked());
        EXPECT_TRUE(d.rbCardNo->isChecked());
        d.show();
        for (QCheckBox* c : {d.cbPopCashPos, d.cbPopAmtPos, d.cbHidePosSeller, d.cbHidePosAmtMode}) tick(c);
        Screenshot(&d, "pos_face_set");
        QTest::mouseClick(d.btnCancel, Qt::LeftButton);
        EXPECT_FALSE(d.Accepted);
        EXPECT_EQ(DBVarObj->ReadAPara("Pos", "PopCashPos", "absent"), "absent");
    }
    const struct {
        const char* key;
        QCheckBox* TPosFaceSet_F::*box;
        const char* stored;
    } boxes[] = {
        {"PopCashPos", &TPosFaceSet_F::cbPopCashPos, "N"},       {"PopAmtPos", &TPosFaceSet_F::cbPopAmtPos, "N"},
        {"HidePosSeller", &TPosFaceSet_F::cbHidePosSeller, "Y"}, {"HidePosClient", &TPosFaceSet_F::cbHidePosClient, "Y"},
        {"HidePosAmtMode", &TPosFaceSet_F::cbHidePosAmtMode, "Y"}, {"HidePosBarNo", &TPosFaceSet_F::cbHidePosBarNo, "Y"},
    };
    {
        TPosFaceSet_F d;
        d.show();
        tick(d.rbBarNo);
        for (const auto& b : boxes) tick(d.*b.box);
        // Client and barcode hidden: their start fields go, the goods code takes the choice.
        for (QRadioButton* r : {d.rbClient, d.rbCardNo, d.rbBarNo}) EXPECT_FALSE(r->isVisible() || r->isChecked());
        EXPECT_TRUE(d.rbMateNo->isChecked());
        QTest::mouseClick(d.btnOK, Qt::LeftButton);
        EXPECT_TRUE(d.Accepted);
    }
    SysPara = TSysPara();
    LoadPosDisplayKeys();
    for (const auto& b : boxes) EXPECT_EQ(DBVarObj->ReadAPara("Pos", b.key, ""), b.stored) << b.key;
    EXPECT_EQ(SysPara.PopCashPos.text + SysPara.PopAmtPos.text + SysPara.HidePosSeller.text + SysPara.HidePosClient.text +
                  SysPara.HidePosAmtMode.text + SysPara.HidePosBarNo.text + SysPara.PosCursorIndex.text,
              "NNYYYY3");

    SysPara.PermitOut = "Y";
    atTheFrontDesk([&](TOutMemo_F* w) {
        for (QWidget* hidden : QList<QWidget*>{w->eCo_Seller, w->eClient_ID2, w->eLeaguer_Card, w->eAmtMode_ID})
            EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
        EXPECT_EQ(w->StringGrid1->ColWidths(w->col(iBar_No)), -1);
        EXPECT_EQ(w->StringGrid1->Col(), w->col(iID));
        EXPECT_EQ(w->eClient_ID2->text(), "gr001") << "a hidden client is still the walk-in customer";

        // Shown again through the function menu's dialog, the desk follows at once.
        WhenShown<TPosFaceSet_F>([](TPosFaceSet_F* d) {
            tick(d->cbHidePosClient);
            tick(d->cbHidePosBarNo);
            tick(d->rbCardNo);
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
        w->NPosFaceSet->trigger();
        EXPECT_TRUE(w->eLeaguer_Card->isVisible());
        EXPECT_EQ(w->focusWidget(), w->eLeaguer_Card);
        EXPECT_GT(w->StringGrid1->ColWidths(w->col(iBar_No)), 0);
    });
}

// The cashier scans the next goods as soon as a sale is paid, the result window still up: the
// key that closes it and all after it arrive, whole and in order, where the next sale's cursor
// stands, whether the window system sends them to the result window or, as it closes, to the
// window behind; a code that finds no goods is told and stays in its cell.  Esc closing the
// window only closes it: the scan after it goes where the settings put the cursor, and the
// sale's date stays.
TEST_F(PosFrontDeskTest, AScanThatClosesTheResultWindowArrivesWhole) {
    SysPara.PopAmtPos = "Y";
    SysPara.PrintPOSAfterSave = SysPara.UseClientScreen = "N";
    const struct {
        const char* cursor;
        const char* scan;
        bool whereTheKeyboardIs;
        const char* row1Name;   // what the next sale's grid holds
        const char* row1Code;
        const char* card;
        const char* told;
    } cases[] = {
        {"2", "6923456789036", false, "银翘解毒片", "6923456789036", "", ""},
        {"2", "6900000000011", false, "", "6900000000011", "", "没有条码号为“6900000000011”的药品！"},
        {"0", "6923456789036", false, "", "", "6923456789036", ""},
        {"2", "6923456789036", true, "银翘解毒片", "6923456789036", "", ""},
        {"2", "6900000000011", true, "", "6900000000011", "", "没有条码号为“6900000000011”的药品！"},
        {"0", "6923456789036", true, "", "", "6923456789036", ""},
        {"2", "\x1b" "6923456789036", false, "银翘解毒片", "6923456789036", "", ""},
        {"2", "\x1b" "6923456789036", true, "银翘解毒片", "6923456789036", "", ""},
    };
    for (const auto& c : cases) {
        SysPara.PosCursorIndex = c.cursor;
        t.dialogs.shown.clear();
        const std::string which = std::string(c.cursor) + ' ' + QString(c.scan).replace(QChar(0x1b), "Esc ").toStdString() +
                                  (c.whereTheKeyboardIs ? " where the keyboard is" : " at the result window");
        atTheFrontDesk([&](TOutMemo_F* w) {
            const QDate saleDate = w->ePerOut_Date->date();
            ASSERT_FALSE(sellOne(w, "100", c.scan, c.whereTheKeyboardIs).isEmpty()) << Messages().join('|').toStdString();
            EXPECT_EQ(at(w, iName, 1), c.row1Name) << which;
            EXPECT_EQ(at(w, iBar_No, 1), c.row1Code) << which;
            EXPECT_EQ(w->eLeaguer_Card->text(), c.card) << which;
            EXPECT_EQ(Messages().filter("没有").join('|'), c.told) << which;
            EXPECT_EQ(w->ePerOut_Date->date(), saleDate) << which;
            if (QString(c.cursor) == "2") {
                EXPECT_EQ(w->focusWidget(), w->StringGrid1) << which;
            }
        });
    }
}

// At the till a code that finds no goods is told and left selected: the next scan replaces it.
// An empty sale, fresh or after a sale, offers neither 保存 nor the row commands, whatever
// brings the cursor or a key to its grid (F5 then does nothing); its first goods row offers them.
TEST_F(PosFrontDeskTest, AnUnknownCodeGivesWayToTheNextScanAndAnEmptySaleOffersOnlyWhatItCan) {
    SysPara.PosCursorIndex = "2";
    SysPara.PopAmtPos = SysPara.PrintPOSAfterSave = SysPara.UseClientScreen = "N";
    const auto offered = [](TOutMemo_F* w) {
        QString on;
        for (QPushButton* b : {w->btnOK, w->btnInsert, w->btnDelete, w->btnLoc}) on += b->isEnabled() ? '1' : '0';
        return on;
    };
    const auto toTheGrid = [](TOutMemo_F* w) {
        w->eClient_ID2->setFocus();
        const QModelIndex cell = w->StringGrid1->model()->index(0, w->col(iBar_No) - 1);
        QTest::mouseClick(w->StringGrid1->viewport(), Qt::LeftButton, {}, w->StringGrid1->visualRect(cell).center());
    };
    atTheFrontDesk([&](TOutMemo_F* w) {
        for (const char* when : {"a fresh till", "after a sale"}) {
            if (QString(when) == "after a sale") {
                ASSERT_FALSE(sellOne(w).isEmpty()) << Messages().join('|').toStdString();
            }
            t.dialogs.shown.clear();
            EXPECT_EQ(offered(w), "0000") << when;
            toTheGrid(w);
            ASSERT_EQ(w->StringGrid1->Col(), w->col(iBar_No)) << when;
            EXPECT_EQ(offered(w), "0000") << when << ", the grid clicked";
            QTest::keyClicks(w->StringGrid1, "6000000000028");
            QTest::keyClick(w->StringGrid1, Qt::Key_Return);
            EXPECT_EQ(Messages().join('|'), "没有条码号为“6000000000028”的药品！") << when;
            EXPECT_EQ(offered(w), "0000") << when << ", an unknown code typed";
            QTest::keyClick(w->StringGrid1, Qt::Key_F5);
            EXPECT_EQ(Messages().size(), 1) << when << ": " << Messages().join('|').toStdString();
            QTest::keyClicks(w->StringGrid1, "6923456789036");
            QTest::keyClick(w->StringGrid1, Qt::Key_Return);
            EXPECT_EQ(at(w, iBar_No, 1), "6923456789036") << when;
            EXPECT_EQ(at(w, iName, 1), "银翘解毒片") << when;
            EXPECT_EQ(offered(w), "1111") << when << ", a goods row";
        }
    });
}

// The cashier presses the payment key and types on at once: until the checkout has the keyboard
// the window system still sends the keys to the sales window, then to the checkout; all of them
// arrive, in order, in 收现.  Cash pays the sale; a barcode scanned there is no cash: told,
// nothing saved.
TEST_F(PosFrontDeskTest, KeysTypedRightAfterThePaymentKeyArriveInTheCheckout) {
    SysPara.PopAmtPos = SysPara.PrintPOSAfterSave = SysPara.UseClientScreen = "N";
    SysPara.PosCursorIndex = "2";
    const struct {
        const char* typed;
        bool saved;
        const char* change;
        const char* told;
    } cases[] = {
        {"100", true, "79.50", ""},
        {"6900000000002", false, "", "收现金额6900000000002超出范围"},
    };
    for (const auto& c : cases) {
        t.dialogs.shown.clear();
        atTheFrontDesk([&](TOutMemo_F* w) {
            const int salesBefore = value("select count(*) from aOutMemo").toInt();
            QTest::keyClicks(w->StringGrid1, "6923456789036");
            QTest::keyClick(w->StringGrid1, Qt::Key_Return);
            const auto post = [](QWindow* to, int key, const QString& text) {
                QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, key, Qt::NoModifier, text));
                QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, key, Qt::NoModifier, text));
            };
            const auto type = [post](QWindow* to, const QString& digits) {
                for (QChar ch : digits) post(to, Qt::Key_0 + ch.digitValue(), QString(ch));
            };
            // The payment key and the first digits reach the sales window, the rest the checkout.
            const QString typed(c.typed);
            post(w->windowHandle(), Qt::Key_F5, {});
            type(w->windowHandle(), typed.left(2));
            QTimer::singleShot(0, [=] {
                auto* d = ShownWindow<TPopCharge_F>();
                ASSERT_NE(d, nullptr) << "no checkout up";
                // The window behind stays as it is: 返回 and 保存 clicked, and a close, do nothing.
                QTest::mouseClick(w->btnExit, Qt::LeftButton);
                QTest::mouseClick(w->btnOK, Qt::LeftButton);
                w->close();
                EXPECT_TRUE(w->isVisible() && d->isVisible());
                type(d->windowHandle(), typed.mid(2));
                post(d->windowHandle(), Qt::Key_Return, QStringLiteral("\r"));
                // Keys that did not arrive would leave the checkout waiting: given up once all are through.
                QTimer::singleShot(0, [] {
                    if (auto* d = ShownWindow<TPopCharge_F>()) d->btnCancel->click();
                });
            });
            QApplication::processEvents();
            EXPECT_EQ(!w->SavedNo.isEmpty(), c.saved) << c.typed << ' ' << Messages().join('|').toStdString();
            EXPECT_EQ(value("select count(*) from aOutMemo").toInt(), salesBefore + (c.saved ? 1 : 0)) << c.typed;
            if (c.saved) {
                EXPECT_EQ(w->LastReceipt.cash, c.typed);
                EXPECT_EQ(w->LastReceipt.change, c.change);
            }
            EXPECT_EQ(Messages().filter("收现").join('|').left(QString(c.told).size()), c.told) << c.typed;
        });
    }
}

// Pos界面参数设置 confirmed without a change leaves the desk as it stood, on an empty sale and
// on the next one after a save, for the cursor on the card and on the barcode: the same buttons
// enabled, the grid within 1024 pixels without a sideways scroll bar, the same captions.
TEST_F(PosFrontDeskTest, ScreenSettingsConfirmedLeaveTheDeskAsItStood) {
    SysPara.PopAmtPos = SysPara.PrintPOSAfterSave = SysPara.UseClientScreen = "N";
    struct State {
        QList<bool> enabled;
        bool sideways = false;
        QStringList captions;
        bool operator==(const State&) const = default;
    };
    const auto stateOf = [](TOutMemo_F* w) {
        State s;
        for (QWidget* b : QList<QWidget*>{w->btnOK, w->btnInsert, w->btnDelete, w->btnLoc, w->btnPrintPos}) s.enabled << b->isEnabled();
        s.sideways = w->StringGrid1->horizontalScrollBar()->isVisible();
        for (int c = 1; c < w->StringGrid1->ColCount(); ++c)
            if (w->StringGrid1->ColWidths(c) > 0) s.captions << w->StringGrid1->Cells(c, 0);
        return s;
    };
    const auto print = [](const State& s) {
        QString text;
        for (bool e : s.enabled) text += e ? '1' : '0';
        return (text + (s.sideways ? " sideways " : " fits ") + s.captions.join(',')).toStdString();
    };
    for (const char* cursor : {"0", "2"})
        for (const bool afterSale : {false, true}) {
            SysPara.PosCursorIndex = cursor;
            atTheFrontDesk([&](TOutMemo_F* w) {
                w->showNormal();   // a shop's screen: the test screen is narrower
                w->resize(1024, 768);
                QApplication::processEvents();
                if (afterSale) {
                    ASSERT_FALSE(sellOne(w).isEmpty()) << Messages().join('|').toStdString();
                }
                const State before = stateOf(w);
                EXPECT_FALSE(before.sideways) << cursor << afterSale;
                EXPECT_FALSE(before.enabled[0]) << "保存 on an empty sale " << cursor << afterSale;
                EXPECT_TRUE(before.captions.contains("库存数")) << print(before);
                WhenShown<TPosFaceSet_F>([](TPosFaceSet_F* d) { QTest::mouseClick(d->btnOK, Qt::LeftButton); });
                w->NPosFaceSet->trigger();
                QApplication::processEvents();
                Screenshot(w, QStringLiteral("pos_after_settings_") + cursor + (afterSale ? "_sold" : ""));
                EXPECT_EQ(stateOf(w), before) << cursor << ' ' << afterSale << "\nbefore " << print(before) << "\nafter  "
                                              << print(stateOf(w));
            });
        }
}

// The clinic's front desk sells over the counter: it has no prescriptions to import.
TEST_F(PosFrontDeskTest, TheClinicsFrontDeskOffersNoRecipeImport) {
    SysPara.SeriesNo = "1";
    atTheFrontDesk([](TOutMemo_F* w) { EXPECT_FALSE(w->btnLoadRecHis->isVisible()); });
}

// A sale writes each file it changes once, whole: APara.ini with the last sale's number and
// amounts, and the drawer's cash.
TEST_F(PosFrontDeskTest, ASaleWritesEachFileItChangesOnce) {
    SysPara.PopAmtPos = SysPara.PrintPOSAfterSave = SysPara.UseClientScreen = "N";
    atTheFrontDesk([&](TOutMemo_F* w) {
        sellOne(w);   // the first sale makes what only the first makes (the handler's history)
        const SyncedWrites writes;
        const QString no = sellOne(w, "50");   // every key of the last sale changes
        ASSERT_FALSE(no.isEmpty()) << Messages().join('|').toStdString();
        QStringList placed = writes.Placed(t.home());
        placed.sort();
        EXPECT_EQ(placed, QStringList({"APara.ini", "NowCasherAmt.emd"}));
        EXPECT_EQ(writes.Syncs(t.home()), placed.size());
        const TIniFile apara(AppSetup.AppPath + "APara.ini");
        EXPECT_EQ(apara.ReadString("Prn", "LastOutBase_No", ""), no);
        EXPECT_EQ(apara.ReadString("Prn", "LastOReal_Amt", ""), "20.50");
        EXPECT_EQ(apara.ReadString("Prn", "LastOutAmt", ""), "50");
    });
}

// On a full disk every sale is saved and fails to note itself in the home folder's files; each
// file is told once in the run, not at every sale.
TEST_F(PosFrontDeskTest, AFullDiskIsToldOncePerFileNotAtEverySale) {
    SmallDisk disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    SysPara.PopAmtPos = SysPara.PrintPOSAfterSave = SysPara.UseClientScreen = "N";
    PutFile(disk.Path() + "APara.ini", "[Prn]\nLastOutAmt=5\n");
    PutFile(disk.Path() + "NowCasherAmt.emd", "300\n");
    atTheFrontDesk([&](TOutMemo_F* w) {
        AppSetup.AppPath = disk.Path();
        ASSERT_TRUE(disk.Fill());
        for (int sale = 0; sale < 3; ++sale) EXPECT_FALSE(sellOne(w).isEmpty()) << sale;
        AppSetup.AppPath = t.home();
    });
    EXPECT_EQ(value("select count(distinct OutBase_No) from aOutMemo"), "3");
    for (const char* file : {"APara.ini", "NowCasherAmt.emd", "Handle_Man.emd"})
        EXPECT_EQ(Messages().filter(QString::fromLatin1(file)).size(), 1) << file << ": " << Messages().join('|').toStdString();
    EXPECT_EQ(BytesOfFile(disk.Path() + "NowCasherAmt.emd"), "300\n");
}

// A day at the till on a home disk that filled up after the login: every sale is saved; the
// drawer cash and the last sale's keys the disk could not take are kept and written once there
// is room, by the next sale or at the exit (the disk still full then, the exit names the drawer's
// cash and waits for room), and the drawer then holds all that was taken.
TEST_F(PosFrontDeskTest, TheDrawerKeepsADayOfSalesOnAFullDiskUntilThereIsRoom) {
    SmallDisk disk;
    if (!disk.Why().isEmpty()) GTEST_SKIP() << disk.Why().toStdString();
    SysPara.PopAmtPos = SysPara.PrintPOSAfterSave = SysPara.UseClientScreen = "N";
    const struct {
        const char* when;
        int salesAfterFreed;
        bool freedAtTheExitsQuestion;
    } cases[] = {{"freed while the program runs", 1, false}, {"freed before the exit", 0, false}, {"freed when the exit asks", 0, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        t.dialogs.shown.clear();
        PutFile(disk.Path() + "APara.ini", "[Hold]\r\nHd5=FB\r\n\r\n[Prn]\r\nLastOutAmt=5\r\n\r\n");
        PutFile(disk.Path() + "NowCasherAmt.emd", "300\n");
        QString last;
        atTheFrontDesk([&](TOutMemo_F* w) {
            AppSetup.AppPath = disk.Path();
            ASSERT_TRUE(disk.Fill());
            for (int sale = 0; sale < 3; ++sale) EXPECT_FALSE((last = sellOne(w)).isEmpty()) << sale;
            if (!c.freedAtTheExitsQuestion) disk.Free();
            for (int sale = 0; sale < c.salesAfterFreed; ++sale) EXPECT_FALSE((last = sellOne(w)).isEmpty());
            AppSetup.AppPath = t.home();
        });
        if (c.freedAtTheExitsQuestion) {
            QString asked;
            const WatchedDialogs watch(t.dialogs, [&](const MessageRequest& r) {
                if (!r.buttons.contains(IDRETRY)) return;
                asked = r.text;
                disk.Free();
            });
            t.dialogs.answers = {IDRETRY};
            WritePutOffFilesAtExit();
            EXPECT_TRUE(asked.contains(disk.Path() + "NowCasherAmt.emd（钱箱现金 361.50，交班要用）")) << asked.toStdString();
            EXPECT_TRUE(asked.contains(disk.Path() + "APara.ini（本机的设置）")) << asked.toStdString();
        } else if (c.salesAfterFreed == 0) {
            WritePutOffFilesAtExit();
        }
        const int sales = 3 + c.salesAfterFreed;
        EXPECT_EQ(BytesOfFile(disk.Path() + "NowCasherAmt.emd"), QString::number(300 + sales * 20.5, 'g', 15).toUtf8() + "\n");
        const QByteArray apara = BytesOfFile(disk.Path() + "APara.ini");
        EXPECT_TRUE(apara.startsWith("[Hold]\r\nHd5=FB\r\n\r\n[Prn]\r\nLastOutAmt=100\r\n")) << apara.toStdString();
        const TIniFile kept(disk.Path() + "APara.ini");
        EXPECT_EQ(kept.ReadString("Prn", "LastOutBase_No", ""), last);
        EXPECT_EQ(kept.ReadString("Prn", "LastOReal_Amt", ""), "20.50");
    }
}
