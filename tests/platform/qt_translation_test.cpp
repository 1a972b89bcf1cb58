/*
 * Puts up the file and print dialogs while the translator from InstallQtChinese is held, and reads
 * back the texts they show. The first test compares labels and buttons with English captions; the
 * second fills a temporary folder and reads the headings and cells of the detail view through its
 * model. Both declare the translator before the dialogs, so that these are built with it in place
 * and destroyed before it goes.
 */
#include "platform/qt_translation.h"
#include "tests/support/failure_shots.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The words a window shows on its labels and buttons.
QStringList shownWords(QWidget* w) {
    QStringList words;
    // findChildren goes down the whole tree and finds hidden children too. Before the window is
    // shown isVisible is false for all of them, so the list would come back empty.
    for (QLabel* l : w->findChildren<QLabel*>())
        if (l->isVisible() && !l->text().isEmpty()) words << l->text();
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>())
        if (b->isVisible() && !b->text().isEmpty()) words << b->text();
    return words;
}
}  // namespace

TEST(QtChinese, FileAndPrintDialogsSpeakChinese) {
    QString error;
    std::unique_ptr<QTranslator> chinese(InstallQtChinese(&error));   // deleting it takes it back
    ASSERT_TRUE(chinese) << error.toStdString();

    QFileDialog files(nullptr, QString(), QDir::tempPath(), QStringLiteral("备份文件(*.fbk)"));
    // A native dialog would have no child widgets to read the words from.
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setAcceptMode(QFileDialog::AcceptSave);
    QPrinter printer;
    QPrintDialog print(&printer);
    const struct { QDialog* dialog; const char* picture; QStringList english; } cases[] = {
        {&files, "file", {"Cancel", "&Save", "Look in:", "File &name:", "Files of type:"}},
        {&print, "print", {"Cancel", "&Print", "Print", "Properties", "Copies:"}},
    };
    for (const auto& c : cases) {
        c.dialog->show();
        QApplication::processEvents();
        FailureShot(c.dialog, QStringLiteral("qt_chinese_%1_dialog").arg(c.picture));
        const QStringList words = shownWords(c.dialog);
        EXPECT_TRUE(words.contains(QStringLiteral("取消"))) << words.join('|').toStdString();
        // The list's contains compares whole entries, so a caption must carry its & just as the
        // button's text does.
        for (const QString& english : c.english) EXPECT_FALSE(words.contains(english)) << english.toStdString();
    }
}

TEST(QtChinese, TheFileListShowsSizesKindsAndDatesWithoutEnglish) {
    std::unique_ptr<QTranslator> chinese(InstallQtChinese());
    ASSERT_TRUE(chinese);
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("备份"));
    // The dialog's filter *.fbk passes only orvomedi.fbk; with the folder, which a name filter
    // does not hide, that makes the two rows waited for.
    for (const char* name : {"orvomedi.fbk", "说明"}) {
        QFile f(folder.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'x'));
    }
    QFileDialog files(nullptr, QStringLiteral("恢复数据库"), folder.path(), QStringLiteral("备份文件(*.fbk)"));
    files.setOption(QFileDialog::DontUseNativeDialog);
    files.setViewMode(QFileDialog::Detail);
    files.show();
    auto* list = files.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    // The model spans the file system, so rows and cells are asked for under the view's rootIndex,
    // the opened folder.
    const QAbstractItemModel* m = list->model();
    // The list fills as the folder is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return m->rowCount(list->rootIndex()) >= 2; }));
    FailureShot(&files, QStringLiteral("qt_chinese_file_list"));
    QStringList shown;
    for (int c = 0; c < m->columnCount(list->rootIndex()); ++c) shown << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(shown.mid(0, 2), QStringList({"名称", "大小"}));
    auto* header = list->header();
    EXPECT_EQ(header->model()->headerData(1, Qt::Horizontal).toString(), "大小") << "as the list's head shows it";
    for (int r = 0; r < m->rowCount(list->rootIndex()); ++r) {
        QStringList row;
        for (int c = 0; c < 4; ++c) row << m->index(r, c, list->rootIndex()).data().toString();
        shown << row.mid(1);   // the names are the files' own
        // A folder has no size to show; 3000 bytes are 2.93 times 1024, rounded to 3.
        EXPECT_TRUE(row[1].isEmpty() || row[1] == QStringLiteral("3 KB")) << row.join('|').toStdString();
        // Anchored at both ends: 2024-03-05 09:07 matches, 2024/3/5 9:07 does not.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$")).match(row[3]).hasMatch()) << row[3].toStdString();
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("FBK 文件"))) << shown.join('|').toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("文件夹"))) << shown.join('|').toStdString();
    // Two small Latin letters in a row count as English: "3 KB" and "FBK 文件" pass, "Date Modified"
    // would not.
    for (const QString& text : shown)
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[a-z]{2,}")))) << text.toStdString();
}
