// The vehicle order's layout: the receipt sentence with its data underlined, the buyer's
// particulars, the statement and both signatures, on one A4 page.
#include "core/sql_exec.h"
#include "printing/preview.h"
#include "repair/repair_prints.h"

#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// Lays out one vehicle order as a printed page and previews it. The builder fetches a row by order
// number and current unit, then places captions and values at fixed millimetre positions on a
// single title band, adding text and lines through two small helpers that convert to pixels. It
// hands the finished print to its caller, or null once an SQL error has been reported. A command
// registered during static initialisation ties building to previewing, so a window can ask for the
// print by name.
double px(double mm) { return mm * kPixelsPerMm; }

// Positions and width are in millimetres, size is the font size. The returned reference points at
// the text item, not at its underline; callers that adjust it do so before they add anything else
// to the band.
TReportItem& put(TReportBand& b, const QString& name, const QString& text, double l, double t, double w, double size = 12,
                 bool underlined = false) {
    TReportItem i;
    i.name = name, i.text = text, i.left = px(l), i.top = px(t), i.width = px(w), i.height = px(8), i.size = size, i.wrap = true;
    TReportItem& item = b.add(i);
    if (underlined) {
        TReportItem rule;
        rule.kind = TReportItem::Line;
        rule.name = name + QStringLiteral("_rule");
        // The underline sits half a millimetre above the bottom of the 8 mm text box: a value at
        // top 28 gets its line at 35.5, well clear of the next sentence row at 40.
        rule.left = px(l), rule.top = px(t + 7.5), rule.width = px(w);
        b.add(rule);
    }
    return item;
}

// Left stays at its default, and 190 matches the band's full text width.
void rule(TReportBand& b, const QString& name, double top) {
    TReportItem r;
    r.kind = TReportItem::Line;
    r.name = name, r.top = px(top), r.width = px(190);
    b.add(r);
}
}  // namespace

// The sql text must already hold a where clause, because further conditions are appended with
// "and"; a blank one falls back to the whole view. When no row matches, the record stays empty and
// the page is still built, so null means an SQL error only.
std::unique_ptr<TRepairPrint> BuildVehicleOrderPrint(const QString& sql, const QString& carPreNo) {
    QSqlRecord o;
    const QString base = sql.trimmed().isEmpty() ? QStringLiteral(" select * from V_bCarPre where 1=1 ") : sql;
    try {
        // Number and unit are bound as parameters, and the unit condition keeps an order of
        // another unit from being printed here under the same number.
        QSqlQuery q = SqlExec(MainDatabase(), base + QStringLiteral(" and CarPre_No=? and ComUnit_ID=? "), {carPreNo, DBVarObj->CurComUnitID});
        if (q.next()) o = q.record();
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return nullptr;
    }
    const auto t = [&](const char* f) { return DisplayText(o.value(QLatin1String(f))); };
    const auto amt = [&](const char* f) { return FormatAmt(o.value(QLatin1String(f))); };
    auto p = std::make_unique<TRepairPrint>();
    p->report.name = QStringLiteral("QuickRepCarPre");
    p->report.setPaper(9);
    // A4 is 210 mm wide, so margins of 10 on both sides leave the 190 that the rows below fill; an
    // item's left plus width should not pass it.
    p->report.marginTop = p->report.marginBottom = p->report.marginLeft = p->report.marginRight = 10;
    TReportBand& b = p->report.addBand(TBandKind::Title, px(190));
    TReportItem& title = put(b, QStringLiteral("lTitleCarPre"), DBVarObj->CurComUnitName + QStringLiteral("车辆订购单"), 0, 0, 190, 18);
    title.align = 0x0004 | 0x0080;
    title.height = px(11);
    put(b, QStringLiteral("lCarPre_No"), QStringLiteral("订购单号：") + t("CarPre_No"), 0, 14, 95, 11);
    put(b, QStringLiteral("lCarPre_Date"), QStringLiteral("订购日期：") + t("CarPre_Date").left(10), 120, 14, 70, 11);
    rule(b, QStringLiteral("rule1"), 22);
    // The sentence: fixed words, then the data on its underline.
    const struct {
        const char* name;
        QString text;
        double left, top, width;
        bool data;
    } sentence[] = {
        {"l1", QStringLiteral("今收到"), 0, 28, 15, false},          {"lBuy_Name", t("Buy_Name"), 15, 28, 50, true},
        {"l2", QStringLiteral("订金"), 66, 28, 10, false},           {"lPrePay_Amt", amt("PrePay_Amt"), 76, 28, 28, true},
        {"l3", QStringLiteral("元，用于订购"), 105, 28, 28, false},   {"lCarPre_Type", t("Car_Type"), 133, 28, 35, true},
        {"l4", QStringLiteral("车型，"), 169, 28, 21, false},
        {"l5", QStringLiteral("颜色"), 0, 40, 10, false},            {"lCar_Status", t("Car_Status"), 10, 40, 25, true},
        {"l6", QStringLiteral("数量"), 36, 40, 10, false},           {"lPre_Num", FormatQty(o.value(QStringLiteral("Pre_Num"))), 46, 40, 15, true},
        {"l7", QStringLiteral("单车价格"), 62, 40, 20, false},       {"lUnitPrice", amt("UnitPrice"), 82, 40, 30, true},
        {"l8", QStringLiteral("元，需我公司协助办理"), 113, 40, 45, false}, {"lPlate_Name", t("Plate_Name"), 157, 40, 19, true},
        {"l9", QStringLiteral("牌照，"), 176, 40, 14, false},
        {"l10", QStringLiteral("办理费用为"), 0, 52, 24, false},      {"lPlate_Fee", amt("Plate_Fee"), 24, 52, 26, true},
        {"l11", QStringLiteral("元，合计总价为"), 51, 52, 33, false},
        {"lAll_Amt",
         AmountToCapital(o.value(QStringLiteral("All_Amt"))) + QStringLiteral("  ￥") + FormatAmtSep(o.value(QStringLiteral("All_Amt"))),
         84, 52, 106, true},
    };
    // Only entries flagged as data get an underline. Rows stand 12 mm apart (28, 40, 52), so a
    // longer sentence needs the blocks from 66 downwards moved too.
    for (const auto& s : sentence) put(b, QLatin1String(s.name), s.text, s.left, s.top, s.width, 12, s.data);
    const struct {
        const char* name;
        const char* caption;
        const char* field;
        double left, top, width;
    } lines[] = {
        {"lTelCarPre", "车主电话：", "Tel", 0, 66, 95},   {"lIDNo", "身份证号：", "IDNo", 95, 66, 95},
        {"lPick_Date", "提货日期：", "Pick_Date", 0, 76, 95}, {"lAddr", "现住址：", "Addr", 0, 86, 190},
        {"lContent", "补充内容：", "Content", 0, 96, 190},
    };
    // Only the pick-up date is cut to its first ten characters, which drops a time part; left(-1)
    // returns the other texts whole.
    for (const auto& l : lines)
        put(b, QLatin1String(l.name), QString::fromUtf8(l.caption) + t(l.field).left(QLatin1String(l.field) == QLatin1String("Pick_Date") ? 10 : -1),
            l.left, l.top, l.width, 11);
    rule(b, QStringLiteral("rule2"), 106);
    TReportItem& statement = put(b, QStringLiteral("lStatement"), QStringLiteral("声明：") + t("Statement"), 0, 110, 190, 10.5);
    statement.kind = TReportItem::RichText;
    // Replaces the 8 mm height given by put: from 110 the statement may run to 144, which leaves 6
    // mm before the signatures at 150.
    statement.height = px(34);
    put(b, QStringLiteral("lBuySign_Name"), QStringLiteral("购车人签字：") + t("BuySign_Name"), 0, 150, 95, 11);
    put(b, QStringLiteral("lBuySign_Date"), QStringLiteral("签字日期：") + t("BuySign_Date").left(10), 0, 162, 95, 11);
    put(b, QStringLiteral("lCom_Name"), DBVarObj->CurComUnitName, 110, 150, 80, 11);
    put(b, QStringLiteral("lComSign_Date"), QStringLiteral("签字日期：") + t("ComSign_Date").left(10), 110, 162, 80, 11);
    // Everything stands on the title band, so the report is told at once that there are no data
    // rows to step through.
    p->report.needData = [] { return false; };
    p->report.title = DBVarObj->CurComUnitName + QStringLiteral("车辆订购单");
    return p;
}

namespace {
// The constant exists for its initialiser, which registers the command before main runs.
const bool registered = [] {
    // The vehicle order window's and query's 打印: previewed, whatever the direct-print setting.
    RegisterCommand<void(const QString&, const QString&)>(QStringLiteral("PrintCarPre"), [](const QString& sql, const QString& no) {
        if (no.trimmed().isEmpty()) return;
        std::unique_ptr<TRepairPrint> p = BuildVehicleOrderPrint(sql, no);
        // The builder has already shown the SQL error, so nothing more is said here.
        if (!p) return;
        // The print is owned by this lambda and destroyed when it ends, so the preview must not
        // use the report after returning.
        PreviewBill(p->report, p->paper);
    });
    return true;
}();
}  // namespace
