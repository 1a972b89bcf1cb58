// The goods items of a paper query's row menu: the first history shows the goods' purchase
// orders unless the window shows another history there, then that alone, once.
#include "common/code_picker.h"
#include "common/picker_services.h"
#include "core/operator.h"
#include "purchase/paper_query.h"
#include "tests/common/modal_driver.h"
#include "tests/support/test_database.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

TEST(GoodsRowMenu, TheFirstHistoryShowsThePurchaseOrdersUnlessTheWindowShowsItsOwn) {
    TestDatabase t;
    CurOperator.OperatorID = kAdminID;   // the histories ask for the right to see them
    QMenu menu;
    QAction* last = menu.addAction(QStringLiteral("显示所有列"));
    const auto field = [](const QString& f) {
        return f == QLatin1String("Material_ID") ? QStringLiteral("01010001")
               : f == QLatin1String("Material_Name") ? QStringLiteral("阿莫西林胶囊")
                                                      : QString();
    };
    QStringList ownShown;
    const struct {
        const char* window;
        GoodsHistory history;
        const char* title;   // of the history shown; empty: none
    } cases[] = {
        {"采购订单查询", nullptr, "01010001 阿莫西林胶囊 采购历史"},
        {"报价单查询", ShowOutPriceHistory, "01010001 阿莫西林胶囊 报价历史"},
        {"自有", [&ownShown](const QString& id, const QString& name) { ownShown << id + ' ' + name; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.window);
        QObject owner;
        const GoodsRowMenu goods = AddGoodsRowMenu(&owner, &menu, last, field, false, c.history);
        QString title;
        if (*c.title) WhenShown<TPopCode_F>([&title](TPopCode_F* f) { title = f->windowTitle(); });
        goods.NInDentHis->trigger();
        EXPECT_EQ(title, QString::fromUtf8(c.title)) << t.dialogs.texts().join('|').toStdString();
    }
    EXPECT_EQ(ownShown, QStringList{QStringLiteral("01010001 阿莫西林胶囊")});
}
