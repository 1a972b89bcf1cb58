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

#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    // 从Excel导入 of the file, its question answered yes.
    void import(Form& form, const QString& file) {
        static QString chosen;
        chosen = file;
        Form::AskImportFile = [](QWidget*) { return chosen; };
        t.dialogs.answers = {IDYES};
        form.btnXLSIn->click();
    }
};
