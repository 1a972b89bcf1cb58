// The cash day report as a bill layout: its columns, head and footer texts, totals and net.
#include "layouts/money_stat_layouts.h"

#include "common/value_format.h"

namespace {
using F = TCellFormat;

// The row position counts from 0, so the first row is printed as 1.
QString rowNumber(TBillLayout& l) { return QString::number(l.rows.position() + 1); }
}  // namespace

// The spec is built once, on the first call, and handed out as a const reference to the same
// object. DayReport finds the items by the names given here, so a renamed item has to be renamed
// there too. In the sums list nullptr stands where other reports name their page subtotal item, so
// the day report has final totals only.
const TBillLayoutSpec& TRptStatMoney_F::QuickRepDay() {
    static const TBillLayoutSpec spec = [] {
        TBillLayoutSpec s{"TRptStatMoney_F", "QuickRepDay", "现金收支日报", 210, 297, 10, 10, 8, 8, "A4", 9, 6, "lTitle",
                          {{"lComName", "单位名称：", 0, 0, 110}, {"lStatDate", "", 0, 115}},
                          {
                              {"lNo", "序号", "", 6, F::Text, false, 1, {}, false, false, rowNumber},
                              {"QRDBText1", "收支类型", "EarnType_Name", 16},
                              {"QRDBText2", "往来单位", "Client_Name", 28, F::Text, false, 0, {{33, 7}, {27, 8}}},
                              {"QRDBText3", "收入", "sReal_Amt", 13, F::Amt},
                              {"QRDBText4", "支出", "pReal_Amt", 13, F::Amt},
                              {"QRDBText5", "经手人", "HandleMan", 10},
                              {"QRDBText6", "备注", "GetRemark", 20, F::Text, false, 0, {{25, 7}, {21, 8}}},
                          },
                          nullptr,
                          {{"QRDBText3", nullptr, "lSumIncome"}, {"QRDBText4", nullptr, "lSumExpense"}},
                          nullptr,
                          {{"lRptMan", "制表人：", 0, 0, 80}, {"lRptDate", "制表日期：", 0, 90, 80}},
                          nullptr,
                          nullptr,
                          "QRExprPage",
                          "lTolPage"};
        s.summaryCaption = "合      计";
        return s;
    }();
    return spec;
}

std::shared_ptr<TBillLayout> TRptStatMoney_F::DayReport(TRowSet rows, const QString& title, const QString& unitName,
                                                        const QString& maker, const QString& date, const QString& day) {
    auto layout = std::make_shared<TBillLayout>(QuickRepDay(), QString());
    // Each text is passed whole, label included, which is why the labels of the spec are repeated
    // here. lStatDate has no label in the spec and gets the day alone.
    layout->setText(QStringLiteral("lTitle"), title);
    layout->setText(QStringLiteral("lComName"), QStringLiteral("单位名称：") + unitName);
    layout->setText(QStringLiteral("lRptMan"), QStringLiteral("制表人：") + maker);
    layout->setText(QStringLiteral("lRptDate"), QStringLiteral("制表日期：") + date);
    layout->setText(QStringLiteral("lStatDate"), day);
    // Both sums are taken while the parameter still holds the rows; further down they are moved
    // into the layout.
    double income = 0, expense = 0;
    for (int r = 0; r < rows.count(); ++r) {
        income += rows.value(r, QStringLiteral("sReal_Amt")).toDouble();
        expense += rows.value(r, QStringLiteral("pReal_Amt")).toDouble();
    }
    // The net is taken of the totals as printed.
    const QString incomeText = FormatAmt(income), expenseText = FormatAmt(expense);
    layout->setText(QStringLiteral("lSumIncome"), incomeText);
    layout->setText(QStringLiteral("lSumExpense"), expenseText);
    // The net after the totals, over the handler's and the remark's columns.
    const TReportItem& handler = layout->at(QStringLiteral("QRDBText5"));
    // The spec has no entry for the net, so its item is built by hand. With printed totals of
    // 100.10 and 40.05 it shows 60.05, whatever further digits the raw sums carry.
    TReportItem net;
    net.name = QStringLiteral("lRemain_Amt");
    net.text = QStringLiteral("收支净额： ") + FormatAmtSep(StrToFloatSafe(incomeText) - StrToFloatSafe(expenseText));
    net.left = handler.left;
    const TBillLayoutSpec& spec = QuickRepDay();
    // The width between the margins is 210 - 8 - 8 = 194 mm; turned into pixels and less the
    // handler's left edge, it is what remains for the net.
    net.width = (spec.widthMm - spec.left - spec.right) * kPixelsPerMm - handler.left;
    net.height = layout->bandHeight(TBandKind::Summary);
    net.size = spec.fontSize;
    layout->report.band(TBandKind::Summary)->add(net);
    // From here on the rows belong to the layout, so the page count below must ask layout->rows
    // and not the parameter.
    layout->rows = std::move(rows);
    layout->rows.first();
    layout->PageCount = layout->report.pagesFor(layout->rows.count());
    // The report gets the same count that lTolPage prints, so the two agree.
    layout->report.knownPages = layout->PageCount;
    layout->setText(QStringLiteral("lTolPage"), QStringLiteral(" / 共 %1 页").arg(layout->PageCount));
    layout->report.title = title;
    return layout;
}
