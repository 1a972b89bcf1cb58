#pragma once
// A shop on its first day, logged in to a 1024 × 768 main window, and the pieces that walk
// every window of its menu and navigator: which items a person can reach, and a watch that
// meets each modal window as it shows.
#include "core/sql_exec.h"
#include "tests/shell/shell_fixture.h"

#include "common/button_edit.h"
#include "core/sql_transaction.h"
#include "shell/login.h"
#include "shell/main_menu.h"
#include "shell/navigator.h"
#include "tests/core/business_rows.h"

#include <QAction>
#include <QDialog>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

inline const QRect kShopScreen(0, 0, 1024, 768);

// Menu items that end or lock the session, or hand over to the desktop (a browser, a folder).
inline bool IsSessionCommand(const char* item) {
    static const QSet<QString> commands{"NExit", "NReLog", "NLockScreen", "N21", "NLinkHome", "NSetHomePage", "NHelp"};
    return commands.contains(QString::fromLatin1(item));
}
// Navigator links that hand over to the desktop.
inline bool IsDesktopLink(const QString& text) { return text == QStringLiteral("下载升级补丁"); }

// Hands each modal window that shows while it lives to `act`, nested ones too (each check runs
// from a fresh timer, so that a window opened by `act` is met as well).
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget*)> act) : state_(std::make_shared<State>()) {
        state_->act = std::move(act);
        arm(state_);
    }
    ~ModalWatch() { state_->active = false; }

private:
    struct State {
        bool active = true;
        QSet<QWidget*> seen;
        std::function<void(QWidget*)> act;
    };
    static void arm(const std::shared_ptr<State>& s) {
        QTimer::singleShot(1, [s] {
            if (!s->active) return;
            arm(s);
            QWidget* w = QApplication::activeModalWidget();
            if (!w || s->seen.contains(w)) return;
            s->seen.insert(w);
            s->act(w);
        });
    }
    std::shared_ptr<State> state_;
};

// Ends a modal window whatever it would rather do.
inline void CloseModalWindow(QWidget* w) {
    QPointer<QWidget> alive(w);
    if (auto* d = qobject_cast<QDialog*>(w)) d->done(QDialog::Rejected);
    if (alive && alive->isVisible()) alive->close();
}

// A shop on its first day in the given series: unit 01 with its warehouse, two goods, a supplier
// and a client, the administrator logged in (password "abc") in a 1024 × 768 main window.
class NewShop {
public:
    explicit NewShop(const char* series) : t(QString::fromLatin1(series)) {
        seed();
        logIn();
    }
    ~NewShop() { delete Navigator(); }
    TestDatabase t;

private:
    void seed() {
        const QSqlDatabase db = MainDatabase();
        InsertRow(db, "cComUnit", {{"ComUnit_ID", "01"}, {"ComUnit_Name", "澜舟大药房总店"}});
        InsertRow(db, "aStorePos", {{"ComUnit_ID", "01"}, {"StorePos_ID", 1}, {"StorePos_Name", "主仓库"}});
        InsertRow(db, "cMaterialUnit", {{"MaterialUnit_ID", "01"}, {"MaterialUnit_Name", "盒"}});
        InsertRow(db, "cMaterialBigType", {{"MaterialBigType_ID", "01"}, {"MaterialBigType_Name", "西药"}});
        InsertRow(db, "cMaterialTinyType", {{"MaterialBigType_ID", "01"}, {"MidType_ID", "-"}, {"MaterialTinyType_ID", "01"},
                                            {"MaterialTinyType_Name", "抗生素"}});
        for (const auto& [id, name] : {std::pair{"G1", "阿莫西林胶囊"}, std::pair{"G2", "板蓝根颗粒"}})
            InsertRow(db, "aMaterial", {{"Material_ID", id}, {"Material_Name", name}, {"Use_Flag", "Y"},
                                        {"Material_BigType", "01"}, {"MidType_ID", "-"}, {"Material_TinyType", "01"},
                                        {"Material_Unit", "01"}});
        InsertRow(db, "cSupplierCom", {{"ComUnit_ID", "01"}, {"SupplierCom_ID", "S1"}, {"SupplierCom_Name", "华东医药公司"}});
        InsertRow(db, "aClient", {{"ComUnit_ID", "01"}, {"Client_ID", "C1"}, {"Client_Name", "张三"}});
    }

    void logIn() {
        ASSERT_TRUE(SaveOperatorPassword("ADMIN", "abc"));
        Tlog_F login;
        login.show();
        QApplication::setActiveWindow(&login);
        QTest::keyClicks(login.eOperator_ID, "ADMIN");
        QTest::keyClick(login.eOperator_ID, Qt::Key_Return);
        QTest::keyClicks(login.ePassWord, "abc");
        QTest::keyClick(login.ePassWord, Qt::Key_Return);
        if (login.focusWidget() == login.btnOK) QTest::keyClick(login.btnOK, Qt::Key_Return);
        ASSERT_NE(Main_F, nullptr) << t.dialogs.texts().join('|').toStdString();
        Main_F->showNormal();
        Main_F->setGeometry(kShopScreen);
        QApplication::processEvents();
    }
};

// An item the operator can get to: shown, in menus that are shown.
inline bool ReachableMenuItem(const MenuItemDef& d) {
    for (const MenuItemDef* i = &d; i; i = i->parent ? FindMenuItem(QString::fromLatin1(i->parent)) : nullptr) {
        const QAction* a = Main_F->Item(QString::fromLatin1(i->name));
        if (!a || !a->isVisible()) return false;
    }
    return true;
}

// Hands `visit` what opens each menu item the operator can reach (leaving out the session's
// own commands) and each navigator link, with a name for it; the window classes the menu opens.
using WindowVisit = std::function<void(const QString& what, const std::function<void()>& open)>;
inline QSet<QString> VisitMenuAndNavigator(const WindowVisit& visit) {
    QSet<QString> reached;
    for (const MenuItemDef& d : MainMenuItems()) {
        if (!d.caption || d.submenu || !ReachableMenuItem(d) || IsSessionCommand(d.name)) continue;
        if (d.window) reached << QString::fromLatin1(d.window);
        QAction* item = Main_F->Item(QString::fromLatin1(d.name));
        visit(QStringLiteral("菜单 ") + MenuCaption(d), [item] { item->trigger(); });
    }
    EXPECT_NE(Navigator(), nullptr);
    if (Navigator())
        for (TLinkLabel* link : Navigator()->findChildren<TLinkLabel*>())
            if (link->isVisible() && !IsDesktopLink(link->text()))
                visit(QStringLiteral("导航 ") + link->text(), [link] { emit link->clicked(); });
    return reached;
}
