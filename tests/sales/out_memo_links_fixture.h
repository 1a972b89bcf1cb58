#pragma once
// The sales window opened on a new sale of the small drugstore, for the links a sale takes
// from other records (a clinic record, a repair order), with its rows as text.
#include "common/string_grid.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "tests/sales/sale_fixture.h"
#include "tests/shell/shell_fixture.h"

#include <QTest>
#include <memory>

class SaleLinkWindowTest : public ShellTest {
protected:
    TOutMemo_F* open() {
        w_.reset(OpenOutMemo('N'));
        w_->resize(1280, 720);
        w_->show();
        w_->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w_.get()));
        return w_.get();
    }
    QString at(GridRole role, int row) const { return w_->StringGrid1->Cells(w_->col(role), row); }
    // The goods rows as "code x quantity", with "@ unit price" when asked.
    QStringList rows(bool priced = false) const {
        QStringList out;
        for (int r = 1; r <= w_->LastDataRow(); ++r)
            if (!at(iID, r).trimmed().isEmpty())
                out << at(iID, r).trimmed() + 'x' + at(iNum, r) + (priced ? '@' + at(iUnitPrice, r) : QString());
        return out;
    }

    std::unique_ptr<sale_fixture::Shop> shop_;
    std::unique_ptr<TOutMemo_F> w_;
};
