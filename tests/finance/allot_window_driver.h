#pragma once
#include "finance/allot_window.h"

#include <QApplication>
#include <QInputDialog>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

// A money window of a new receipt or payment with the party chosen: `amount` typed into the
// amount box (a null text when the party's prepayment is offset instead).
template <class W>
std::unique_ptr<W> OpenAllotWindow(const QString& code, const QString& name, const QString& amount) {
    auto w = std::make_unique<W>();
    w->show();
    w->btnAddClick();
    if (!amount.isNull())
        QTimer::singleShot(0, [amount] {
            auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            box->setTextValue(amount);
            box->accept();
        });
    w->ChooseParty(code, name);
    return w;
}

// Marks the list's documents with the space key, in the order given.
inline void MarkDocuments(TAllotWindow& w, std::initializer_list<const char*> nos) {
    for (const char* no : nos) {
        const auto found = w.dxTreeList1->findItems(no, Qt::MatchExactly, TAllotWindow::lNo);
        ASSERT_EQ(found.size(), 1) << no;
        w.dxTreeList1->setFocus();
        w.dxTreeList1->setCurrentItem(found[0], TAllotWindow::lMark);
        QTest::keyClick(w.dxTreeList1, Qt::Key_Space);
    }
}
