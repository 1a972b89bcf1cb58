#pragma once
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "platform/dialog_host.h"
#include "core/operator.h"
#include "tests/support/failure_shots.h"
#include "tests/support/test_database.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

// Types as a keyboard with an input method does: Chinese characters arrive as key text.
inline void TypeText(QWidget* w, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, char(c.unicode()));
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &release);
    }
}

// A fresh database, ADMIN logged in, unit "1" current; windows are driven by keys.
class RecordWindowTest : public ::testing::Test {
protected:
    RecordWindowTest() {
        CurOperator = TsOperator();
        CurOperator.OperatorID = QStringLiteral("ADMIN");
        CurOperator.OperatorName = QStringLiteral("管理员");
        DBVarObj->CurComUnitID = QStringLiteral("1");
        DBVarObj->CurComUnitName.clear();
        DBVarObj->DataChanged = false;
    }
    ~RecordWindowTest() override {
        CurOperator = TsOperator();
        DBVarObj->CurComUnitID.clear();
    }
    static QString value(const QString& sql, const QVariantList& values = {}) { return SqlValue(sql, values); }
    static void type(QWidget* w, const QString& text) { TypeText(w, text); }
    static void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    QStringList Messages() const { return t.dialogs.texts(); }
    TestDatabase t;
};

// Acts on the next modal window once its event loop runs.
inline void OnModal(std::function<void(QWidget*)> act) {
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
}

// Chooses the row whose first column is `id` in the next picker, or cancels it.
inline void PickRow(const QString& id) {
    OnModal([id](QWidget* w) {
        auto* p = qobject_cast<TPopCode_F*>(w);
        ASSERT_NE(p, nullptr);
        TResultModel* m = p->DBGrid_Code->Model();
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->RawText(r, 0).trimmed() == id) {
                p->DBGrid_Code->setCurrentIndex(m->index(r, 0));
                p->btnOKClick();
                return;
            }
        p->reject();
    });
}

// A picture of a window, looked at by eye.
inline void Shot(QWidget* w, const QString& name) { FailureShot(w, QStringLiteral("units_") + name); }
