/*
 * Calls the functions that open record windows and checks which window appears, with which
 * caption, level and mode, or which message refuses it. A modal window blocks its caller, so the
 * test hands OnModal a callback before the opening call, and the callback inspects and closes the
 * window. The last test checks the registries through which other code reaches these editors and
 * empties the entries again.
 */
#include "config/company_units.h"
#include "config/record_openers.h"

#include "common/code_maintenance.h"
#include "common/window_registry.h"
#include "core/sql_exec.h"
#include "tests/common/picker_tables.h"
#include "tests/config/record_window_fixture.h"
#include "config/config_services.h"

#include <QPushButton>

TEST_F(RecordWindowTest, ClientsAndSuppliersThatAreUnitsOpenTheUnitForm) {
    const struct {
        char mode;
        const char* type;
        bool supplier;
        const char* caption;
        char action;
    } cases[] = {
        {'A', "02", false, "新建下属单位", 'A'},
        {'E', "04", false, "修改上级/平级单位", 'E'},
        {'E', "02", true, "修改下属单位", 'E'},
    };
    // The unit has level 04, yet the supplier case expects the form to show 02: the level comes
    // from the requested type, not from the row.
    ExecBound("insert into cComUnit(ComUnit_ID,ComUnit_Name,ComUnit_Level) values('7','北店','04')");
    for (const auto& c : cases) {
        DBVarObj->CurClientTypeID = QLatin1String(c.type);
        // The checks in the callback run only if a window opens, so this flag catches a call that
        // opened nothing.
        bool seen = false;
        OnModal([&](QWidget* w) {
            auto* f = qobject_cast<TcComUnitIn_F*>(w);
            ASSERT_NE(f, nullptr);
            seen = true;
            EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.caption));
            EXPECT_EQ(f->Level, QLatin1String(c.type));
            EXPECT_EQ(f->ActionCode, c.action);
            EXPECT_FALSE(f->btnAdd->isVisible());
            EXPECT_FALSE(f->btnQry->isVisible());
            if (c.action == 'E') {
                EXPECT_EQ(f->Edit("eComUnit_Name")->text(), "北店");
                EXPECT_FALSE(f->Edit("eComUnit_ID")->isEnabled());
            }
            t.dialogs.answers = {IDYES};   // drop what was loaded
            f->btnCancel->click();
            t.dialogs.answers.clear();
            f->btnExit->click();
            // Closes the form if the exit button did not, so the modal loop ends and the test
            // cannot hang.
            if (f->isVisible()) f->done(0);
        });
        const QString filter = " and ComUnit_ID='7' ";
        // Adding a client passes 03 although the form must show 02, which proves that the level is
        // taken from CurClientTypeID.
        if (c.supplier) EditSupplier(c.mode, filter, QLatin1String(c.type));
        else EditClient(c.mode, filter, c.mode == 'A' ? QString("03") : QString::fromLatin1(c.type));
        EXPECT_TRUE(seen) << c.caption;
    }
}

TEST_F(RecordWindowTest, AClientNotThereOrADeleteOpensNoCard) {
    EditClient('E', " and Client_ID='1' ", "03");
    // Deleting is passed over in silence; the single message expected below belongs to the edit of
    // a missing client.
    EditClient('D', QString(), "02");
    EXPECT_EQ(Messages(), QStringList{"此客户不存在！"});
}

TEST_F(RecordWindowTest, ServiceItemsNeedTheirRightAndTheServiceClassFirst) {
    // Removes the service class, so that finding it later proves OpenWareIni created it.
    ExecAll({"delete from cMaterialTinyType where MaterialBigType_ID='FW'", "delete from cMaterialBigType where MaterialBigType_ID='FW'"});
    LogInAs("CLERK", "G1", {"A4"});
    OpenWareIni('F');
    EXPECT_EQ(Messages(), QStringList{"权限不够，请与超级管理员联系！"});
    // The right is checked before the class is created, so a refused operator leaves no row
    // behind.
    EXPECT_EQ(value("select count(*) from cMaterialBigType where MaterialBigType_ID='FW'"), "0");

    LogInAs("CLERK", "G1", {"V3"});
    QString title;
    OnModal([&title](QWidget* w) {
        ASSERT_NE(w, nullptr);
        title = w->windowTitle();
        w->close();
    });
    OpenWareIni('F');
    EXPECT_EQ(value("select MaterialBigType_Name from cMaterialBigType where MaterialBigType_ID='FW'"), "服务");
    EXPECT_EQ(title, "服务项目(指为客户提供的服务项目)");
}

TEST_F(RecordWindowTest, ThePickerReachesTheRegisteredEditors) {
    RegisterRecordEditors();
    for (const char* kind : {"aStuff", "cMaterialUnit", "aStorePos", "aClient", "cSupplierCom", "aMaterial", "aMateGroup"})
        EXPECT_TRUE(HasCodeEditor(QLatin1String(kind))) << kind;
    // The registry is shared by the whole process, so the entries are emptied for the tests that
    // follow.
    for (const char* kind : {"aStuff", "cMaterialUnit", "aStorePos", "aClient", "cSupplierCom", "aMaterial", "aMateGroup"})
        RegisterCodeEditor(QLatin1String(kind), {});
    for (const char* w : {"TStuffQry_F", "TQrycComUnit_F"}) {
        EXPECT_TRUE(HasWindow(QLatin1String(w))) << w;
        RegisterWindow(QLatin1String(w), nullptr);
    }
}
