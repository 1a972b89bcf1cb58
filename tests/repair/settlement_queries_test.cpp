// The settlement queries and the commission ledger over saved settlements: a bill listed once
// with its lines, a line deleted from the list, the commission lines and each repairman's sums.
#include "repair/commission_ledger.h"
#include "repair/settlement_queries.h"

#include "common/button_edit.h"
#include "common/result_grid.h"
#include "common/string_grid.h"
#include "tests/repair/settle_shop.h"

#include <QComboBox>
#include <QDateEdit>
#include <QRegularExpression>
#include <QLineEdit>
#include <QPushButton>

namespace {
class SettlementQueries : public SettleShop {
protected:
    // Two settlements of 2025-04-07: 李工 earns on the oil change and the part, 王工 on the alignment.
    SettlementQueries() {
        TSettlement s = Settlement();
        s.services << Service("FW100001", "更换机油", 33.33, QStringLiteral("李工"), 10)
                   << Service("FW100002", "四轮定位", 120, QStringLiteral("王工"), 5);
        s.services[0].qty = 1;
        TSettleLine part;
        part.materialID = sale_fixture::kG;
        part.name = QStringLiteral("板蓝根颗粒");
        part.qty = 2;
        part.unitPrice = 33.33;
        part.fixMan = QStringLiteral("李工");
        part.fixPer = 10;
        s.parts << part;
        s.due = s.received = 219.99;
        first = SaveSettlement(s);
    }
    QString first;
};
}  // namespace

TEST_F(SettlementQueries, BillsListOnceWithTheirLinesAndALineIsDeleted) {
    TQrybSettle_F q;
    q.show();
    q.RunQuery();
    ASSERT_EQ(q.dxDBGrid1->RecordCount(), 1);
    EXPECT_EQ(q.FocusedText(QStringLiteral("OutBase_No")), first);
    q.LoadDetail();
    EXPECT_EQ(q.dxDBGrid2->RecordCount(), 3);
    // A part of another plate finds nothing; a part of this one finds the bill.
    for (const auto& [plate, bills] : {std::pair{"B999", 0}, {"B123", 1}}) {
        q.eCar_No->setText(QLatin1String(plate));
        q.RunQuery();
        EXPECT_EQ(q.dxDBGrid1->RecordCount(), bills) << plate;
    }
    q.resize(1000, 600);
    Shot(&q, "settlement_query");

    TQrybSettleMemo_F lines(false), prizes(true);
    prizes.RunQuery();
    lines.show();
    lines.RunQuery();
    EXPECT_EQ(lines.dxDBGrid1->RecordCount(), 3);
    // The lines show in their own order, every column by its caption: the view's keys and the
    // bill's totals stay out of sight and out of the field list.
    for (TQueryWindow* w : std::initializer_list<TQueryWindow*>{&lines, &prizes}) {
        TResultModel* m = w->dxDBGrid1->Model();
        QStringList shown;
        for (int c : w->dxDBGrid1->VisibleColumnsInOrder()) shown << m->Caption(c);
        EXPECT_TRUE(shown.join(',').startsWith(w == &lines ? QStringLiteral("结算单号,车牌号,客户类别,结算日期,制单人,客户编号,客户,行号,配件编号")
                                                          : QStringLiteral("结算单号,结算日期,报修单号,服务/配件编号,服务/配件名称,维修人,"
                                                                           "维修费/配件金额,提成%,提成金额")))
            << shown.join(',').toStdString();
        for (int c = 0; c < w->eField->count(); ++c) shown << w->eField->itemText(c);
        for (const QString& s : shown) EXPECT_FALSE(s.contains(QRegularExpression(QStringLiteral("^[A-Za-z_]+$")))) << s.toStdString();
    }
    lines.resize(1000, 600);
    Shot(&lines, "settlement_lines");
    t.dialogs.answers = {IDYES};
    lines.dxDBGrid1->setCurrentIndex(lines.dxDBGrid1->model()->index(0, 0));
    lines.DeleteRowClick();
    EXPECT_EQ(lines.dxDBGrid1->RecordCount(), 2) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select count(*) from bSettle where Settle_No=?", {first}), QStringLiteral("2"));
}

// 删除当前单据 on the query: after the question the order is back to 已领料, the sales rows keep
// no amounts, the settlement rows and the receivable are gone and the log names the bill.
TEST_F(SettlementQueries, DeletingABillGivesTheOrderBackAndLogsIt) {
    TQrybSettle_F q;
    q.show();
    q.RunQuery();
    ASSERT_EQ(q.dxDBGrid1->RecordCount(), 1);
    t.dialogs.answers = {IDNO};
    q.NDel->trigger();
    EXPECT_EQ(value("select count(*) from bSettle where Settle_No=?", {first}), QStringLiteral("3")) << "kept on no";
    t.dialogs.answers = {IDYES};
    q.NDel->trigger();
    EXPECT_EQ(q.dxDBGrid1->RecordCount(), 0) << Messages().join('|').toStdString();
    EXPECT_EQ(value("select CurState from V_bCarFix where Fix_No=?", {fixNo}), QStringLiteral("已领料"));
    EXPECT_EQ(value("select count(*) || '|' || cast(max(OShould_Amt) as integer) || '|' || cast(max(OReal_Amt) as integer) "
                    "from aOutMemo where OutBase_No=?",
                    {first}),
              QStringLiteral("2|0|0"));
    EXPECT_EQ(value("select (select count(*) from bSettle) || '|' || (select count(*) from aShouldGet) from rdb$database"),
              QStringLiteral("0|0"));
    EXPECT_EQ(value("select count(*) from sLog where Opr_Text starting with ?",
                    {QStringLiteral("删除单据 结算单号:") + first + QStringLiteral(" 应收金额219.99 实收金额219.99")}),
              QStringLiteral("1"));
}

TEST_F(SettlementQueries, TheLedgerSumsEachRepairmansRoundedCommissions) {
    TQrybSettleMemo_F lines(true);
    lines.RunQuery();
    EXPECT_EQ(lines.dxDBGrid1->RecordCount(), 3);   // every line earns a commission

    TFixPrize_F ledger;
    ledger.resize(640, 400);   // a small window squeezes the bar
    ledger.show();
    // The repairman's picker shows its whole prompt beside its button.
    EXPECT_GE(ledger.eFix_Man->width() - ledger.eFix_Man->Button->width() - 8,
              ledger.eFix_Man->fontMetrics().horizontalAdvance(QStringLiteral("请选择...")));
    Shot(&ledger, "commission_ledger");
    EXPECT_EQ(ledger.eStartDate->date(), QDate(2025, 3, 1));
    QTest::mouseClick(ledger.btnOK, Qt::LeftButton);
    TStringGrid* g = ledger.StringGrid1;
    ASSERT_EQ(g->RowCount(), 4);   // head, two repairmen, total
    QStringList rows;
    for (int r = 1; r < g->RowCount(); ++r) rows << g->Cells(1, r).trimmed() + ':' + g->Cells(2, r) + ':' + g->Cells(3, r);
    rows.sort();
    // 李工: 33.33 at 10 % is 3.33, 2 × 33.33 at 10 % is 6.67, each rounded before the sum.
    EXPECT_EQ(rows.join(','), QStringLiteral("合  计:219.99:16.00,李工:99.99:10,王工:120:6"));
    EXPECT_TRUE(ledger.btnPrizeMemo->isEnabled());
    ledger.resize(700, 300);
    Shot(&ledger, "commission_ledger");

    // An end before the start is refused; a period without lines leaves the total alone.
    ledger.eEndDate->setDate(QDate(2025, 2, 1));
    QTest::mouseClick(ledger.btnOK, Qt::LeftButton);
    EXPECT_TRUE(Messages().contains(QStringLiteral("起始日期不能大于截至日期！")));
    ledger.eStartDate->setDate(QDate(2025, 1, 1));
    QTest::mouseClick(ledger.btnOK, Qt::LeftButton);
    EXPECT_EQ(g->RowCount(), 2);
    EXPECT_FALSE(ledger.btnSave->isEnabled());
}

// The lower grid's goods actions follow the focused line: a part has stock and history, a
// service item only its card.
TEST_F(SettlementQueries, TheLinesGoodsActionsFollowTheFocusedLine) {
    TQrybSettle_F q;
    q.show();
    q.RunQuery();
    q.LoadDetail();
    ASSERT_EQ(q.dxDBGrid2->RecordCount(), 3);
    EXPECT_TRUE(q.NMaterial->isEnabled());
    for (int r = 0; r < 3; ++r) {
        q.dxDBGrid2->setCurrentIndex(q.dxDBGrid2->model()->index(r, 1));
        emit q.dxDBGrid2->Menu()->aboutToShow();
        const bool service = q.dxDBGrid2->FocusedText(QStringLiteral("Material_ID")).startsWith(QLatin1String("FW"));
        EXPECT_EQ(q.NRemainNum->isEnabled(), !service) << r;
        EXPECT_EQ(q.NHistory->isEnabled(), !service) << r;
    }
    q.eCar_No->setText(QStringLiteral("B999"));
    q.RunQuery();
    EXPECT_FALSE(q.NMaterial->isEnabled());
    EXPECT_NE(q.dxDBGrid2->Menu()->actions().indexOf(q.NMaterial), -1);
}

// The deletion's log line keeps the amounts as their fields read, without padded decimals.
TEST_F(SettlementQueries, TheDeletionsLogLineWritesTheAmountsAsTheirFieldsRead) {
    SqlExec(MainDatabase(), "update bSettle set OShould_Amt=11.9, OReal_Amt=12 where Settle_No=?", {first});
    TQrybSettle_F q;
    q.show();
    q.RunQuery();
    ASSERT_EQ(q.dxDBGrid1->RecordCount(), 1);
    t.dialogs.answers = {IDYES};
    q.NDel->trigger();
    EXPECT_EQ(value("select count(*) from sLog where Opr_Text starting with ?",
                    {QStringLiteral("删除单据 结算单号:") + first + QStringLiteral(" 应收金额11.9 实收金额12")}),
              QStringLiteral("1"))
        << value("select list(Opr_Text, '|') from sLog").toStdString();
}

// The ledger is captioned as itself, whatever function set the caption before it opened.
TEST_F(SettlementQueries, TheLedgerIsCaptionedAsItself) {
    for (const char* before : {"结算单据查询", "采购退货", ""}) {
        MVars->FuncCaption = QString::fromUtf8(before);
        TFixPrize_F ledger;
        EXPECT_EQ(ledger.windowTitle(), QStringLiteral("维修提成台帐")) << before;
    }
}
