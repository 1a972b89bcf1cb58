#pragma once
// The batch entry windows (suppliers, clients) on a fresh embedded database: unit 01 on
// 2024-05-10 by 张三, and workbooks of the window's shown columns imported through its
// 从Excel导入 with the file question answered by the test.
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "platform/dialog_host.h"
#include "tests/support/test_database.h"
#include "tests/support/test_workbook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

template <class Form>
class BatchEntryTest : public ::testing::Test {
protected:
    TestDatabase t;
    QTemporaryDir dir;
    void SetUp() override {
        DBVarObj->CurComUnitID = QStringLiteral("01");
        MVars->LogDate = QDate(2024, 5, 10);
        MVars->LogDateText = MVars->InputDateText = QStringLiteral("2024-05-10");
        CurOperator = TsOperator{};
        CurOperator.OperatorName = QStringLiteral("张三");
    }
    void TearDown() override { Form::AskImportFile = askImportFile_; }
    QString (*askImportFile_)(QWidget*) = Form::AskImportFile;

    // A workbook of the form's shown titles and these rows.
    QString workbook(const Form& form, const QList<QStringList>& rows, const QString& name) {
        QStringList captions;
        for (int c = 1; c < Form::kColCount; ++c)
            if (form.Shown(c)) captions << form.cell(c, 0).trimmed();
        return WriteTestWorkbook(captions, rows, dir.filePath(name));
    }
    // A window left as it opened closes without a question by 返回 or by its ×; once a name is
    // typed, closing asks whether to save it.
    void expectClosingAsksOnlyAfterTyping(const std::function<std::unique_ptr<Form>()>& make) {
        const struct {
            const char* typed;
            bool byCross;
        } cases[] = {{"", false}, {"", true}, {"华北医药", false}, {"华北医药", true}};
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + (c.byCross ? " ×" : " 返回"));
            const std::unique_ptr<Form> form = make();
            form->show();
            QApplication::setActiveWindow(form.get());
            ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
            ASSERT_TRUE(form->btnOK->isEnabled()) << "the grid has the keyboard from the start";
            for (const QChar ch : QString::fromUtf8(c.typed)) {   // as an input method hands the characters over
                QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
                QApplication::sendEvent(form->StringGrid1, &press);
            }
            t.dialogs.shown.clear();
            t.dialogs.answers = {IDNO};
            if (c.byCross) form->windowHandle()->close();
            else QTest::mouseClick(form->btnExit, Qt::LeftButton);
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(t.dialogs.texts(), *c.typed ? QStringList{"数据尚未保存，要保存吗？"} : QStringList());
        }
    }
    // 从Excel导入 of the file, its question answered yes.
    void import(Form& form, const QString& file) {
        static QString chosen;
        chosen = file;
        Form::AskImportFile = [](QWidget*) { return chosen; };
        t.dialogs.answers = {IDYES};
        form.btnXLSIn->click();
    }
};
