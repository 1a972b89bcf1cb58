// The goods dictionary of a workstation whose link to the shop's Firebird server breaks: opening
// it tells the lost connection once and opens no empty window; in an open one, a lookup behind
// a button tells the lost connection, never that a class is missing, and the window stays.
#include "common/result_grid.h"
#include "config/config_services.h"
#include "core/database_errors.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "goods/goods_dictionary.h"
#include "tests/support/failure_shots.h"
#include "tests/support/server_workstation.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace goods_dictionary_lost_connection_test {
const QString kDictionaryPassword = QStringLiteral("Dict-Cut-6");

// One big class 西药 with its small class 感冒药 and one goods in it.
const QString kGoods = QStringLiteral(
    "insert into cMaterialBigType (MaterialBigType_ID, MaterialBigType_Name) values ('01', '西药');\n"
    "insert into cMaterialTinyType (MaterialBigType_ID, MidType_ID, MaterialTinyType_ID, MaterialTinyType_Name) "
    "values ('01', '-', '02', '感冒药');\n"
    "insert into cMaterialUnit (MaterialUnit_ID, MaterialUnit_Name) values ('1', '袋');\n"
    "insert into aMaterial (Material_ID, Material_Name, M_Abbr, Material_BigType, MidType_ID, Material_TinyType, "
    "Material_Unit, Use_Flag) values ('01020001', '板蓝根颗粒', 'BLGKL', '01', '-', '02', '1', 'Y');\n");

// 药品字典 from the menu as the operator's next action: the goods it listed when it opened
// (closed again at once), or -1 when no window opened.
int openDictionary() {
    QApplication::processEvents();
    int listed = -1;
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TWareIni_F*>(QApplication::activeModalWidget());
        if (!w) return;
        listed = w->dxDBGrid1->RecordCount();
        w->close();
    });
    OpenWareIni('M');
    QApplication::processEvents();   // the check above has run whatever opened
    return listed;
}

class Workstation {
public:
    QString Open() {
        const QString why = station.StartLinked(kDictionaryPassword, kGoods);
        CurOperator.OperatorID = kAdminID;
        SysPara.GoodsTitle = QStringLiteral("药品");
        SysPara.FourDir = QStringLiteral("N");
        return why;
    }
    std::string Told() const { return station.dialogs.texts().join('|').toStdString(); }
    ServerWorkstation station;
};
}  // namespace goods_dictionary_lost_connection_test

using namespace goods_dictionary_lost_connection_test;

TEST(GoodsDictionaryLostConnection, OpeningItWithTheServerAwayTellsItOnceAndOpensNoEmptyWindow) {
    Workstation w;
    ASSERT_EQ(w.Open(), "");
    w.station.server.Stop();
    for (int action = 0; action < 2; ++action) {   // the first meets the break, the second a server still away
        w.station.dialogs.shown.clear();
        EXPECT_EQ(openDictionary(), -1) << action;
        EXPECT_EQ(w.Told(), kConnectionLostMessage.toStdString()) << action;
    }
    ASSERT_EQ(w.station.server.Start(kDictionaryPassword), "");
    w.station.dialogs.shown.clear();
    EXPECT_EQ(openDictionary(), 1) << w.Told();
    EXPECT_EQ(w.Told(), "");
}

TEST(GoodsDictionaryLostConnection, ALookupBehindAButtonTellsALostConnectionNotAMissingClass) {
    Workstation w;
    ASSERT_EQ(w.Open(), "");
    TWareIni_F form('M');
    form.resize(1000, 600);
    form.show();
    ASSERT_EQ(form.dxDBGrid1->RecordCount(), 1);
    const int classes = form.TreeView1->topLevelItem(0)->childCount();
    w.station.server.Stop();
    for (int action = 0; action < 2; ++action) {
        QApplication::processEvents();
        w.station.dialogs.shown.clear();
        // 小类 asks first whether any big class exists.
        QTest::mouseClick(form.btnAddSmall, Qt::LeftButton);
        EXPECT_EQ(w.Told(), kConnectionLostMessage.toStdString()) << action;
    }
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.TreeView1->topLevelItem(0)->childCount(), classes) << "the tree stays as it was";
    EXPECT_EQ(form.dxDBGrid1->RecordCount(), 1) << "the goods stay as they were";
    FailureShot(&form, QStringLiteral("crash-goods_dictionary_lost_connection"));
}
