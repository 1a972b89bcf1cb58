// The GSP record launcher's own behaviour: what it keeps between openings, the period check and
// the class filters typed or picked.
#include "gsp/gsp_record_launcher.h"

#include "core/operator.h"
#include "tests/gsp/gsp_shop.h"
#include "tests/support/failure_shots.h"
#include "tests/support/utf8_text.h"

#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

// The maker and the acceptance man come back at the next opening; a period the wrong way round
// is refused before anything runs, with the focus on its end.
TEST(GspRecordLauncher, KeepsItsNamesAndRefusesAPeriodTheWrongWayRound) {
    GspShop shop;
    CurOperator.OperatorID = QStringLiteral("ADMIN");
    {
        TGspRecordLauncher_F f;
        f.show();
        EXPECT_FALSE(f.lAmtPower->isVisible());
        f.eRptMan->setText(u("王店长"));
        f.eAcceptMan->setText(u("赵验收"));
        f.eStartDate->setDate(QDate(2024, 4, 1));
        f.eEndDate->setDate(QDate(2024, 3, 31));
        QTest::mouseClick(f.btnOK, Qt::LeftButton);
        EXPECT_EQ(shop.dialogs.texts(), QStringList{u("起始日期不能大于截至日期！")});
        EXPECT_EQ(shop.dialogs.shown.value(0).icon, MsgIcon::Information);
        EXPECT_EQ(f.focusWidget(), f.eEndDate);
        EXPECT_TRUE(f.btnOK->isEnabled());
        f.close();
    }
    CurOperator.OperatorID = QStringLiteral("CLERK");
    TGspRecordLauncher_F f;
    f.show();
    EXPECT_EQ(f.eRptMan->text(), u("王店长"));
    EXPECT_EQ(f.eAcceptMan->text(), u("赵验收"));
    EXPECT_TRUE(f.lAmtPower->isVisible()) << "the masked amounts are explained to an operator other than ADMIN";
    f.resize(760, 520);
    FailureShot(&f, QStringLiteral("gsp_launcher"));
}

// A typed class code shows its name and empties the finer ones; the finer pickers ask for the
// coarser class first.
TEST(GspRecordLauncher, ClassCodesTypedOrPickedInOrder) {
    GspShop shop;
    SqlExec(MainDatabase(), "insert into cMidType (MaterialBigType_ID, MidType_ID, MidType_Name) values ('01', '1', '抗生素')");
    SysPara.FourDir = QStringLiteral("Y");
    TGspRecordLauncher_F f;
    f.show();
    QTest::mouseClick(f.eMaterial_TinyType->Button, Qt::LeftButton);
    EXPECT_EQ(shop.dialogs.texts().value(0), u("请先选择大类"));
    EXPECT_EQ(f.focusWidget(), f.eMaterial_BigType);
    QTest::keyClicks(f.eMaterial_BigType, "01");
    EXPECT_EQ(f.eMaterialBigType_Name->text(), u("西药"));
    QTest::mouseClick(f.eMaterial_TinyType->Button, Qt::LeftButton);
    EXPECT_EQ(shop.dialogs.texts().value(1), u("请先选择中类"));
    EXPECT_EQ(f.focusWidget(), f.eMidType_ID);
    QTest::keyClicks(f.eMidType_ID, "1");
    EXPECT_EQ(f.eMidType_Name->text(), u("抗生素"));
    f.eMaterial_BigType->setText(QStringLiteral("02"));
    EXPECT_EQ(f.eMaterialBigType_Name->text(), u("中药"));
    EXPECT_TRUE(f.eMidType_ID->text().isEmpty());
    EXPECT_TRUE(f.eMidType_Name->text().isEmpty());
    EXPECT_EQ(f.Request().filter.bigType, QStringLiteral("02"));
}
