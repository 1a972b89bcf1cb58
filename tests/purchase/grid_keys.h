#pragma once
#include "common/code_picker.h"
#include "common/result_grid.h"
#include "tests/common/modal_driver.h"

#include <QTest>

// Chooses the picker's row whose field holds the value, and takes it with Enter.
inline void ChoosePickerRow(TPopCode_F* f, const char* field, const char* value) {
    TResultModel* m = f->DBGrid_Code->Model();
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->RawText(r, m->FieldIndex(QLatin1String(field))).trimmed() == QLatin1String(value))
            f->DBGrid_Code->setCurrentIndex(m->index(r, f->DBGrid_Code->VisibleColumnsInOrder().value(0)));
    QTest::keyClick(f->DBGrid_Code, Qt::Key_Return);
}

// A key on the widget that opens a picker, answered with the row whose field holds the value.
inline void PickWithKey(QWidget* target, Qt::Key key, const char* field, const char* value) {
    WhenShown<TPopCode_F>([field, value](TPopCode_F* f) { ChoosePickerRow(f, field, value); });
    QTest::keyClick(target, key);
}
