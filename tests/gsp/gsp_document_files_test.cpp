// The GSP document-file tree: the fixed list and the folder's files, opened by the desktop,
// the question for a missing file and the message for a missing folder.
#include "gsp/gsp_document_files.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "tests/common/desktop_recorder.h"
#include "tests/config/record_window_fixture.h"
#include "tests/support/utf8_text.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {
// The tests put files into the folder that the window looks in, open entries of its tree, and read
// from the desktop recorder which paths would have been opened. The folder is made by the first
// put, so until then a test runs with the folder missing. Tree texts serve as the handle: entry
// finds a node by its full text and entries lists what stands under the root. Dialog answers and
// the file to be chosen are queued before the call that asks for them.
struct GspFiles : TestDatabase {
    // Creates the folder when needed and an empty file in it; the name and ending are what these
    // tests depend on. The method returns void because ASSERT_TRUE needs that.
    void put(const QString& name) {
        QDir().mkpath(TGSPRpt_F::GspFolder());
        QFile f(TGSPRpt_F::GspFolder() + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    DesktopRecorder desktop;
};

// The text must match in full, including the number of a fixed entry such as "10." or the ending
// of a listed file. With no match the result is null.
QTreeWidgetItem* entry(TGSPRpt_F& f, const QString& text) {
    return f.TreeView1->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(0);
}
QStringList entries(TGSPRpt_F& f) {
    QStringList l;
    QTreeWidgetItem* root = f.TreeView1->topLevelItem(0);
    for (int i = 0; root && i < root->childCount(); ++i) l << root->child(i)->text(0);
    return l;
}
}  // namespace

TEST(GspDocumentFiles, FixedListOpensTheWorkbookOrElseTheDocumentAndAsksForAMissingOne) {
    GspFiles t;
    TGSPRpt_F f;
    EXPECT_EQ(f.TreeView1->topLevelItem(0)->text(0), u("GSP报表"));
    // The numbers run to 62 but 60 is left out, which makes 61.
    EXPECT_EQ(f.lCount->text(), u("共 61 个"));
    EXPECT_EQ(entries(f).first(), u("1.《规范》培训年度计划"));
    EXPECT_EQ(entries(f).last(), u("62.中药材、饮片质量验收记录"));
    // After joining with commas, ",60." can match just an entry that begins with 60, not one that
    // has those digits further in.
    EXPECT_FALSE(entries(f).join(',').contains(u(",60.")));
    // isHidden reads the button's own hidden state, so it works although the window has not been
    // shown.
    EXPECT_TRUE(f.btnFreshDir->isHidden());
    f.resize(520, 600);
    Shot(&f, QStringLiteral("gsp_document_files"));

    // The file name is the entry's text without its number. With the .doc alone that one is
    // opened; once the .xls is there too, the workbook goes first.
    t.put(u("个人《规范》培训记录.doc"));
    f.OpenGspFile(entry(f, u("10.个人《规范》培训记录")));
    t.put(u("个人《规范》培训记录.xls"));
    f.OpenGspFile(entry(f, u("10.个人《规范》培训记录")));
    EXPECT_EQ(t.desktop.opened, QStringList({TGSPRpt_F::GspFolder() + u("个人《规范》培训记录.doc"),
                                             TGSPRpt_F::GspFolder() + u("个人《规范》培训记录.xls")}));
    EXPECT_TRUE(t.dialogs.shown.isEmpty());

    // A missing file: No leaves it; Yes opens the file chosen instead.
    const QString question = QDir::toNativeSeparators(TGSPRpt_F::GspFolder() + u("个人培训记录")) + u(" 文件丢失，要自己查找吗？");
    // The No belongs to the first opening and the Yes to the second, so one file request is
    // expected for two questions.
    t.dialogs.answers << IDNO << IDYES;
    t.put(u("培训.xls"));
    t.dialogs.files << TGSPRpt_F::GspFolder() + u("培训.xls");
    f.OpenGspFile(entry(f, u("12.个人培训记录")));
    f.OpenGspFile(entry(f, u("12.个人培训记录")));
    EXPECT_EQ(t.dialogs.texts(), QStringList({question, question}));
    EXPECT_EQ(t.dialogs.fileRequests.size(), 1);
    EXPECT_EQ(t.desktop.opened.last(), TGSPRpt_F::GspFolder() + u("培训.xls"));
    EXPECT_EQ(t.desktop.opened.size(), 3);
}

TEST(GspDocumentFiles, FolderListingShowsItsFilesOpensDocumentsOnlyAndIsRemembered) {
    GspFiles t;
    {
        TGSPRpt_F f;
        // The click is placed near the left edge because a check box wider than its box and text
        // ignores clicks on the empty part.
        QTest::mouseClick(f.cbAutoListGspFile, Qt::LeftButton, {}, QPoint(5, f.cbAutoListGspFile->height() / 2));
        ASSERT_TRUE(f.cbAutoListGspFile->isChecked());
        // Nothing has been put yet, so the folder is missing. The box stays checked and the tree
        // is left empty.
        EXPECT_EQ(t.dialogs.texts(), QStringList{QDir::toNativeSeparators(TGSPRpt_F::GspFolder()) +
                                                 u("目录不存在！请手工创建该目录，并在目录中放入相关的gsp文件")});
        EXPECT_EQ(f.TreeView1->topLevelItem(0)->childCount(), 0);
        EXPECT_FALSE(f.btnFreshDir->isHidden());

        t.put(u("库房温湿度记录表.xls"));
        t.put(u("质量档案.docx"));
        t.put(u("setup.sh"));
        QDir().mkpath(TGSPRpt_F::GspFolder() + u("旧表"));
        QTest::mouseClick(f.btnFreshDir, Qt::LeftButton);
        // The subfolder is left out and the order is not the one the files were made in: names
        // come sorted, the Latin one first.
        EXPECT_EQ(entries(f), QStringList({u("setup.sh"), u("库房温湿度记录表.xls"), u("质量档案.docx")}));
        EXPECT_EQ(f.lCount->text(), u("共 3 个"));
        f.OpenGspFile(entry(f, u("质量档案.docx")));
        t.dialogs.shown.clear();
        f.OpenGspFile(entry(f, u("setup.sh")));
        // A file that is no document is listed but not handed to the desktop, so the single opened
        // path is the .docx.
        EXPECT_EQ(t.desktop.opened, QStringList{TGSPRpt_F::GspFolder() + u("质量档案.docx")});
        EXPECT_EQ(t.dialogs.texts(), QStringList{TGSPRpt_F::GspFolder() + u("setup.sh 不是文档文件，不能打开！")});
        f.reject();
    }
    EXPECT_EQ(DBVarObj->ReadAPara(u("LocalPara"), u("AutoListGspFile"), u("N")), u("Y"));
    // A new window reads the stored choice and lists the folder by itself, with no click on the
    // box or on refresh.
    TGSPRpt_F again;
    EXPECT_TRUE(again.cbAutoListGspFile->isChecked());
    EXPECT_EQ(again.lCount->text(), u("共 3 个"));
}
