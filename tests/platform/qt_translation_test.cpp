#include "platform/qt_translation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QTranslator>
#include <gtest/gtest.h>
#include <memory>

namespace {
// The words a window shows on its labels and buttons.
QStringList shownWords(QWidget* w) {
    QStringList words;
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
        c.dialog->grab().save(QDir::tempPath() + QStringLiteral("/qt_chinese_%1_dialog.png").arg(c.picture));
        const QStringList words = shownWords(c.dialog);
        EXPECT_TRUE(words.contains(QStringLiteral("取消"))) << words.join('|').toStdString();
        for (const QString& english : c.english) EXPECT_FALSE(words.contains(english)) << english.toStdString();
    }
}
