// Every window a new shop can reach, met as a person meets it: each menu item, each link of the
// navigator and each registered window of the series, opened in a 1024 × 768 main window on a
// fresh database with a few rows. Each window opens without an error, shows every button where
// it can be reached, starts a new record with the caret in a field, speaks Chinese, and gives
// back the column layout it wrote. A picture of each lands in the output folder.
#include "tests/shell/new_shop.h"

#include "common/button_edit.h"
#include "common/query_window.h"
#include "common/record_window.h"
#include "common/result_grid.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/qt_translation.h"
#include "shell/login.h"
#include "shell/main_menu.h"
#include "shell/navigator.h"
#include "tests/common/modal_driver.h"
#include "tests/core/business_rows.h"
#include "tests/support/failure_shots.h"
#include "tests/support/filter_row.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QDir>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <algorithm>
#include <memory>
#include <optional>

namespace {
// Faults the check found in windows of the business subsystems, left to them: the start of
// "<window>: <fault>".
const char* const kKnownFaults[] = {
    // The repair series' queries on another series' database, and the clinic's and GSP's on the
    // repair series': their views belong to their own series, whose menus alone open them.
    "TCarFixQry_F: 出错", "TCarMemoQry_F: 出错", "TCarPreQry_F: 出错", "TQryFixPrize_F: 出错",
    "TQrybSettleMemo_F: 出错", "TQrybSettle_F: 出错", "TMediCareQry_F: 出错", "TRecRecipeQry_F: 出错",
    "TRecipeQry_F: 出错", "TgEquipment_F: 出错", "TgNotQuaMedi_F: 出错", "TgStoreRec_F: 出错", "TgTrainRec_F: 出错",
};

// Latin words a window may show: names of things that have no Chinese name.
// (names the captions of the program give: Excel, Word, Email, Pos, kg)
const QSet<QString> kLatinWords{"Excel", "Word", "Email", "Mail", "Pos", "Windows", "kg"};

QString withoutMnemonic(QString text) {
    text.remove(QRegularExpression(QStringLiteral("&(?=\\S)")));
    return text;
}

// An English word in a text: a run of Latin letters with a small letter in it ("Cancel", "Name");
// abbreviations in capitals (GSP, POS, ID) pass.
QString englishWord(const QString& text) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    // Folders and files shown are data.
    static const QRegularExpression path(QStringLiteral("\\S*[/\\\\]\\S*|\\S+\\.[A-Za-z]{2,4}\\b"));
    for (auto m = word.globalMatch(withoutMnemonic(text).remove(path)); m.hasNext();) {
        const QString w = m.next().captured();
        if (w != w.toUpper() && !kLatinWords.contains(w)) return w;
    }
    return {};
}

bool shown(const QWidget* w, const QWidget* window) { return w->isVisibleTo(window) && w->isVisible(); }

// The texts the window itself shows: its caption, labels, buttons, group and tab titles and
// column titles (the rows and the typed texts are data).
QStringList ownTexts(QWidget* window) {
    QStringList texts{window->windowTitle()};
    for (QLabel* l : window->findChildren<QLabel*>())
        if (shown(l, window) && l->textFormat() != Qt::RichText && !l->objectName().startsWith('e')) texts << l->text();
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (shown(b, window)) texts << b->text();
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (shown(g, window)) texts << g->title();
    for (QTabBar* t : window->findChildren<QTabBar*>())
        if (shown(t, window))
            for (int i = 0; i < t->count(); ++i) texts << t->tabText(i);
    for (QHeaderView* h : window->findChildren<QHeaderView*>()) {
        if (!shown(h, window) || !h->model()) continue;
        for (int s = 0; s < h->count(); ++s)
            if (!h->isSectionHidden(s)) texts << h->model()->headerData(s, h->orientation()).toString();
    }
    return texts;
}

// A button is reached when no frame around it cuts it off, or the frame that does scrolls.
QString unreachableButton(QWidget* window) {
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (!shown(b, window) || b->size().isEmpty() || qobject_cast<QTabBar*>(b->parentWidget()) ||
            qobject_cast<QLineEdit*>(b->parentWidget()))
            continue;   // a picker's button stands in its edit
        if (b->inherits("QMdiSubWindow") || b->parentWidget()->inherits("QAbstractScrollArea") ||
            b->parentWidget()->inherits("QScrollBar"))
            continue;   // the frame's own controls
        if (auto* p = qobject_cast<QPushButton*>(b); p && ButtonTextCut(p)) return QStringLiteral("按钮文字被截断：") + b->text();
        QRect r(b->mapToGlobal(QPoint(0, 0)), b->size());
        bool scrolls = false;
        for (QWidget* a = b->parentWidget(); a && !scrolls; a = a->parentWidget()) {
            const QRect frame(a->mapToGlobal(QPoint(0, 0)), a->size());
            if (!frame.contains(r)) {
                auto* area = qobject_cast<QAbstractScrollArea*>(a->parentWidget());
                const bool viewport = area && area->viewport() == a;
                if (!viewport || (area->horizontalScrollBar()->maximum() == 0 && area->verticalScrollBar()->maximum() == 0 &&
                                  !qobject_cast<QMdiArea*>(area)))   // the work area's scroll bars follow later
                    return QStringLiteral("按钮被遮住：") + b->text() + QStringLiteral(" 于 ") + a->metaObject()->className();
                scrolls = true;
            }
            if (a->isWindow()) break;
        }
    }
    return {};
}

// What a grid shows of its columns: order, widths, hidden ones and footers.
QStringList gridState(const TResultGrid* g) {
    QStringList state;
    for (int c : g->ColumnsInOrder())
        state << QStringLiteral("%1 %2 %3 %4")
                     .arg(g->Model()->FieldName(c))
                     .arg(g->isColumnHidden(c) ? -1 : g->columnWidth(c))
                     .arg(g->ColumnTag(c))
                     .arg(g->FooterText(c));
    return state;
}

class EveryWindow : public ::testing::TestWithParam<const char*> {
protected:
    EveryWindow() : shop(GetParam()), t(shop.t) {
        chinese_.reset(InstallQtChinese());   // as the program starts
    }

    // Runs what opens one or more windows and checks each as it shows: a modal one while it
    // runs, the others once the command returns; then closes them.
    void Visit(const QString& what, const std::function<void()>& open) {
        SCOPED_TRACE(what.toStdString());
        t.dialogs.shown.clear();
        QSet<QWidget*> seen;
        std::optional<ModalWatch> modal(std::in_place, [&](QWidget* w) {
            seen.insert(w);
            Check(what, w);
            CloseModalWindow(w);
        });
        const QList<QWidget*> before = QApplication::topLevelWidgets();
        open();
        QApplication::processEvents();
        modal.reset();
        // Back to the main window once the dialogs are gone, as a window manager hands it back.
        QApplication::setActiveWindow(Main_F);
        for (QMdiSubWindow* sub : Main_F->MdiArea->subWindowList()) {
            if (sub->objectName() == QLatin1String("Navi_F") || !sub->widget()) continue;
            Check(what, sub->widget());
            sub->close();
            QApplication::processEvents();
            delete sub;   // closed whatever its window asked
        }
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !before.contains(w) && !qobject_cast<QMenu*>(w) && w != Main_F && !seen.contains(w)) {
                Check(what, w);
                w->close();
            }
        QApplication::processEvents();
        // A window never makes the main window outgrow the screen.
        if (Main_F->width() > kShopScreen.width() || Main_F->height() > kShopScreen.height()) {
            fault(what, QStringLiteral("主窗口被撑大：%1×%2").arg(Main_F->width()).arg(Main_F->height()));
            Main_F->setGeometry(kShopScreen);
        }
        for (const MessageRequest& m : t.dialogs.shown)
            if (m.icon == MsgIcon::Error) fault(what, QStringLiteral("出错：") + m.text.left(80));
        ++visited_;
    }

    // One fault of a window: "<title>: <what is wrong>".
    void fault(const QString& title, const QString& text) { faults_ << title + QStringLiteral(": ") + text; }
    void fault(const QString& what, const QString& title, const QString& text) {
        fault(title == QLatin1String("窗口") ? what : title, text);   // a registered window by its class
    }

    void Check(const QString& what, QWidget* w) {
        QApplication::processEvents();
        const QString title = w->windowTitle().isEmpty() ? what : w->windowTitle();
        const bool child = Main_F->MdiArea->isAncestorOf(w);
        const QImage picture = (child ? Main_F : w)->grab().toImage();   // kept when the window shows a fault
        const qsizetype faultsBefore = faults_.size();

        if (const QString cut = unreachableButton(w); !cut.isEmpty()) fault(what, title, cut);
        if (!child && (w->width() > kShopScreen.width() || w->height() > kShopScreen.height()))
            fault(what, title, QStringLiteral("窗口大于屏幕：%1×%2").arg(w->width()).arg(w->height()));
        for (const QString& text : ownTexts(w))
            if (const QString word = englishWord(text); !word.isEmpty()) fault(what, title, QStringLiteral("英文：") + text);
        // A query window's filter rows fit the room it stands in: no label over a box, every
        // caption and date whole.
        const QWidget* room = child ? Main_F->MdiArea->viewport() : w;
        QList<TQueryWindow*> queries = w->findChildren<TQueryWindow*>();
        if (auto* q = qobject_cast<TQueryWindow*>(w)) queries << q;
        for (const TQueryWindow* q : queries)
            for (const QString& f : FilterRowFaults(q, QRect(room->mapToGlobal(QPoint(0, 0)), room->size()))) fault(what, title, f);
        if (auto* r = dynamic_cast<TRecordWindow*>(w); r && !newRecordTakesTyping(r))
            fault(what, title, QStringLiteral("新记录的光标不在可录入的栏内"));
        for (TResultGrid* g : w->findChildren<TResultGrid*>())
            if (g->Model()->columnCount() > 1) checkLayoutRoundTrip(g);
        if (faults_.size() > faultsBefore) FailureShot(picture, QStringLiteral("%1-%2").arg(visited_ + 1, 3, 10, QChar('0')).arg(title.left(24)));
    }

    static bool newRecordTakesTyping(TRecordWindow* r) {
        if (r->ActionCode != 'A' && r->btnAdd->isVisible() && r->btnAdd->isEnabled()) {
            r->btnAdd->click();
            QApplication::processEvents();
        }
        if (r->ActionCode != 'A') return true;
        if (!QTest::qWaitForWindowActive(r->window())) return false;
        auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return edit && r->isAncestorOf(edit) && edit->isEnabled() && (!edit->isReadOnly() || qobject_cast<TComboSMEdit*>(edit));
    }

    static void checkLayoutRoundTrip(TResultGrid* g) {
        QHeaderView* h = g->horizontalHeader();
        const int n = g->Model()->columnCount();
        g->LoadGridLayout();   // as the window's opener does once it has its caption
        h->moveSection(h->visualIndex(n - 1), 0);   // the last column first, the first one wider
        g->setColumnWidth(0, g->columnWidth(0) + 37);
        const QStringList written = gridState(g);
        g->SaveGridLayout();
        for (int c = 0; c < n; ++c) {
            h->moveSection(h->visualIndex(c), c);
            g->setColumnWidth(c, 40);
        }
        g->LoadGridLayout();
        EXPECT_EQ(gridState(g), written) << g->LayoutFileName().toStdString();
    }

    NewShop shop;
    TestDatabase& t;
    int visited_ = 0;
    QStringList faults_;
    std::unique_ptr<QTranslator> chinese_;
};
}  // namespace

TEST_P(EveryWindow, OpensFitsTakesTypingSpeaksChineseAndKeepsItsLayout) {
    const QSet<QString> reached = VisitMenuAndNavigator([this](const QString& what, const std::function<void()>& open) { Visit(what, open); });
    const auto windows = RegisteredWindows();
    for (auto w = windows.cbegin(); w != windows.cend(); ++w) {
        if (reached.contains(w.key())) continue;
        Visit(w.key(), [&] {
            QWidget* made = MakeWindow(w.key(), WindowRole{.regName = w.key(), .title = QStringLiteral("窗口"), .condition = {}});
            if (!made) return;
            made->setWindowTitle(QStringLiteral("窗口"));
            // A dialog runs modally; any other window stands maximised in the work area.
            if (qobject_cast<QDialog*>(made)) return ShowModalWindow(made);
            QMdiSubWindow* sub = Main_F->MdiArea->addSubWindow(made);
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->showMaximized();
        });
    }
    std::printf("%d windows of %s\n", visited_, GetParam());
    QStringList fresh;
    for (const QString& f : faults_) {
        const bool known = std::any_of(std::begin(kKnownFaults), std::end(kKnownFaults),
                                       [&](const char* k) { return f.startsWith(QString::fromUtf8(k)); });
        std::printf("%s %s\n", known ? "known" : "FAULT", qPrintable(f));
        if (!known) fresh << f;
    }
    EXPECT_TRUE(fresh.isEmpty()) << fresh.join('\n').toStdString();
}


namespace {
class FirstMinute : public ::testing::Test {
protected:
    FirstMinute() : shop("orvomedi"), t(shop.t) {}
    NewShop shop;
    TestDatabase& t;

    QWidget* front() const {
        QMdiSubWindow* sub = Main_F->MdiArea->activeSubWindow();
        return sub ? sub->widget() : nullptr;
    }
    void closeAll() {
        for (QMdiSubWindow* sub : Main_F->MdiArea->subWindowList())
            if (sub->objectName() != QLatin1String("Navi_F")) {
                sub->close();
                QApplication::processEvents();
                delete sub;   // closed whatever its window asked
            }
    }
};

// The edit that takes the first keystroke and that it landed there, typed by whoever holds the keyboard.
void typeAtOnce(TRecordWindow* w, const QStringList& expected, const QString& text) {
    EXPECT_TRUE(QTest::qWaitForWindowActive(w->window()));
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr) << "nothing holds the keyboard";
    EXPECT_TRUE(expected.contains(focus->objectName())) << focus->objectName().toStdString();
    EXPECT_EQ(QApplication::activeWindow(), w->window());
    for (const QChar ch : text) {   // as an input method hands over each character
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(focus, &press);
    }
    auto* edit = qobject_cast<QLineEdit*>(focus);
    ASSERT_NE(edit, nullptr);
    // A code chosen only by its picker (the client type) takes no text.
    if (!edit->isReadOnly()) {
        EXPECT_TRUE(edit->text().contains(text)) << edit->text().toStdString();
    }
}
}  // namespace

TEST_F(FirstMinute, NewRecordWindowsTakeTheFirstKeystroke) {
    const struct {
        const char* what;
        std::function<void()> open;
        QStringList fields;
    } cases[] = {
        {"供应商档案", [] { Main_F->Item("NBB")->trigger(); }, {"eSupplyType_ID", "eSupplierCom_Name"}},
        {"客户档案", [] { Main_F->Item("NBA")->trigger(); }, {"eClientType_ID"}},
        {"药品字典 → 新建", [] { emit Navigator()->Link("lMateInfor")->clicked(); }, {"eMaterial_Name"}},
        {"计量单位维护", [] { EditMaterialUnit('A', QString()); }, {"eCode_Name"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int typed = 0;
        auto check = [&](TRecordWindow* w) {
            ++typed;
            typeAtOnce(w, c.fields, QStringLiteral("瓶"));
        };
        {
            ModalWatch watch([&](QWidget* w) {
                if (auto* r = dynamic_cast<TRecordWindow*>(w)) {
                    check(r);
                    if (r->Edit("eCode_Name")) {   // the unit is saved as typed: F5 right after
                        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : r, Qt::Key_F5);
                        EXPECT_FALSE(t.dialogs.texts().join('|').contains("不能为空")) << t.dialogs.texts().join('|').toStdString();
                    }
                } else if (auto* add = w->findChild<QPushButton*>("btnAdd"); add && add->isVisible()) {
                    add->click();   // the dictionary's 新建 opens the goods card
                }
                CloseModalWindow(w);
            });
            c.open();
            QApplication::processEvents();
        }
        if (auto* r = dynamic_cast<TRecordWindow*>(front())) check(r);
        EXPECT_EQ(typed, 1);
        closeAll();
    }
    EXPECT_EQ(SqlValue("select count(*) from cMaterialUnit where MaterialUnit_Name='瓶'"), "1");
}

TEST_F(FirstMinute, TheMemberListComesBackAsItWasLeftAfterOtherWindows) {
    auto openMembers = [this]() -> TResultGrid* {
        Main_F->Item("NInsiderQry")->trigger();
        QApplication::processEvents();
        return front() ? front()->findChild<TResultGrid*>("dxDBGrid1") : nullptr;
    };
    TResultGrid* grid = openMembers();
    ASSERT_NE(grid, nullptr);
    QHeaderView* h = grid->horizontalHeader();
    const int mobile = grid->Model()->FieldIndex("Mobile");
    h->moveSection(h->visualIndex(mobile), 0);
    grid->setColumnWidth(mobile, 151);
    const QStringList left = gridState(grid);
    closeAll();
    Main_F->Item("NVQ")->trigger();   // another list, whose caption stays the last one shown
    QApplication::processEvents();
    closeAll();
    grid = openMembers();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(gridState(grid), left);
    EXPECT_EQ(grid->VisibleColumnsInOrder().value(2), grid->Model()->FieldIndex("Client_Name"));
    EXPECT_TRUE(grid->FooterText(grid->Model()->FieldIndex("Client_Name")).startsWith("记录数"));
}

TEST_F(FirstMinute, TheToolBarNamesTheWindowInFront) {
    Main_F->Item("NVW")->trigger();
    QApplication::processEvents();
    ASSERT_NE(front(), nullptr);
    const QString leader = front()->windowTitle().remove(' ');
    EXPECT_EQ(Main_F->pFunction->text(), leader);
    Main_F->Item("NEE")->trigger();
    QApplication::processEvents();
    ASSERT_NE(front(), nullptr);
    EXPECT_EQ(Main_F->pFunction->text(), front()->windowTitle().remove(' '));
    EXPECT_NE(Main_F->pFunction->text(), leader);
    for (QMdiSubWindow* sub : Main_F->MdiArea->subWindowList())
        if (sub->widget()->windowTitle().remove(' ') == leader) Main_F->MdiArea->setActiveSubWindow(sub);
    QApplication::processEvents();
    EXPECT_EQ(Main_F->pFunction->text(), leader);
    EXPECT_EQ(QString(MVars->FuncCaption).remove(QChar(0x20)), leader);
}

TEST_F(FirstMinute, CrowdedWindowsShowEveryButtonAt1024) {
    SysPara.PermitOut = "Y";   // sales out without stock
    const char* items[] = {"NBD", "NBJ", "NBL", "NMateBad", "NAC"};
    for (const char* item : items) {
        SCOPED_TRACE(item);
        Main_F->Item(item)->trigger();
        QApplication::processEvents();
        ASSERT_NE(front(), nullptr) << t.dialogs.texts().join('|').toStdString();
        EXPECT_EQ(unreachableButton(front()), QString());
        closeAll();
    }
    ModalWatch watch([](QWidget* w) {
        EXPECT_LE(w->frameGeometry().width(), kShopScreen.width());
        EXPECT_EQ(unreachableButton(w), QString());
        CloseModalWindow(w);
    });
    emit Navigator()->Link("lMateInfor")->clicked();
}

// The stock-out windows open in the work area of a 1024 × 768 screen without scrolling: their
// tool bar gives way rather than widen them, and every button still shows its whole text.
TEST_F(FirstMinute, StockOutWindowsFitTheWorkAreaAt1024) {
    SysPara.PermitOut = "Y";   // sales out without stock
    for (const char* item : {"NBD", "NBI", "NBJ", "NBL", "NMateBad"}) {
        SCOPED_TRACE(item);
        Main_F->Item(item)->trigger();
        QApplication::processEvents();
        QMdiSubWindow* sub = Main_F->MdiArea->activeSubWindow();
        ASSERT_NE(sub, nullptr) << t.dialogs.texts().join('|').toStdString();
        EXPECT_LE(sub->width(), Main_F->MdiArea->viewport()->width());
        EXPECT_EQ(Main_F->MdiArea->horizontalScrollBar()->maximum(), 0);
        EXPECT_EQ(unreachableButton(sub->widget()), QString());
        closeAll();
    }
}

INSTANTIATE_TEST_SUITE_P(Series, EveryWindow, ::testing::Values("orvomedi", "orvofix"));
