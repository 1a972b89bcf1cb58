// The five prescription layouts of a clinic record, described in millimetres on the report
// engine and filled from the record of the current unit: its head, its prescription lines (ten a
// page, blank lines after the last) and its fees.
#include "gsp/clinic/recipe_prints.h"

#include "common/button_edit.h"
#include "common/value_format.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "layouts/mm_band.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"
#include "printing/print_services.h"

#include <QCheckBox>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
constexpr int kLeft = TMmBand::kLeft, kCentre = TMmBand::kCentre, kRight = TMmBand::kRight;
QString u(const char* s) { return QString::fromUtf8(s); }

// The record's head, its prescription lines and its fees.
struct RecordData {
    // Stays empty when gRecHis holds no row for the number; readRecord still reports success then,
    // and the form is built with blank head texts.
    QSqlRecord head;
    // A column the record lacks yields an invalid QVariant rather than an error, so a misspelled
    // field name shows up as nothing more than an empty label.
    QString text(const char* field) const { return DisplayText(head.value(QLatin1String(field))).trimmed(); }
    // Ten characters are the length of a yyyy-mm-dd date, so a time that follows it is dropped.
    QString date() const { return text("See_Date").left(10); }
    // The Chinese and the Western diagnosis, one blank between; an empty one is left empty.
    QString diagnosis() const { return text("Init_Diag") + QLatin1Char(' ') + text("wInit_Diag"); }
};

// The lines of both prescriptions: Chinese (1) before Western (2), each in its row order. Every
// line prints, also two that agree in every column.
QString linesSql(TRecipeStyle style) {
    // Both halves of the union must give the same columns in the same order. The Chinese view's
    // Do_Num is the total quantity, while in the Western view Sum_Num is the total and Do_Num the
    // single dose. The injection sheet needs both numbers, so the Chinese half repeats its Do_Num
    // as Sum_Num with the unit 克; the other styles need the total alone, so the Western Sum_Num is
    // renamed Do_Num.
    const bool injection = style == TRecipeStyle::Injection;
    const QString cn = injection ? u("Do_Num as Sum_Num,Do_Num,'克' as DoNum_Unit,") : u("Do_Num,");
    const QString west = injection ? u("Sum_Num,Do_Num,DoNum_Unit,") : u("Sum_Num as Do_Num,");
    const QString rest = u("Unit_Price,Do_Amt,MaterialUnit_Name,Material_Pattern,Usage");
    // The sort goes by position because it applies to the whole union: 1 is Kind and 2 is RowNo. A
    // column put in front of these two would change the order of the printed lines.
    return u("select 1 as Kind,RowNo,Material_Name,") + cn + rest + u(" from V_gReciCn where RecMedi_No=? and ComUnit_ID=? ") +
           u("union all select 2,RowNo,Material_Name,") + west + rest + u(" from V_gReciWest where RecMedi_No=? and ComUnit_ID=? order by 1,2");
}

// Reads the lines into `rows` and the head into `d`. A failed statement is reported here and gives
// false, so callers add no message of their own; a number without a record is not a failure.
bool readRecord(TRowSet& rows, TRecipeStyle style, const QString& no, RecordData& d) {
    const QString unit = DBVarObj->CurComUnitID;
    try {
        // The number and unit are bound twice, once for each half of the union.
        QSqlQuery lines = SqlExec(MainDatabase(), linesSql(style), {no, unit, no, unit});
        rows.fill(lines);
        QSqlQuery head = SqlExec(MainDatabase(), u("select * from gRecHis where RecMedi_No=? and ComUnit_ID=?"), {no, unit});
        if (head.next()) d.head = head.record();
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, u("  ") + e.message);
        return false;
    }
    return true;
}

// The sum of the record's fee rows, of those whose name holds `word` when given.
double feeSum(const QString& no, const QString& word = QString()) {
    // The coalesce turns the null sum of a record without matching fee rows into 0. The word may
    // stand anywhere in the fee's name, since it is bound with a % on both sides; without a word
    // the clause and its value are both left out, which keeps placeholders and values in step.
    return SqlValue(u("select coalesce(sum(Fee_Amt),0) from V_gReciFee where RecMedi_No=? and ComUnit_ID=?") +
                       (word.isEmpty() ? QString() : u(" and Material_Name like ?")),
                   word.isEmpty() ? QVariantList{no, DBVarObj->CurComUnitID} : QVariantList{no, DBVarObj->CurComUnitID, u("%") + word + u("%")})
        .toDouble();
}

// Ten lines a page; the last page is filled with blank ones (a page of them without lines).
void pageByTen(TRecipePrint& p) {
    // 23 lines give (23 + 9) / 10 = 3 pages and 10 - 3 = 7 blank lines; 20 lines give 2 pages and
    // no blank ones; no lines give 1 page of 10 blank ones.
    const int n = p.rows.count();
    p.PageCount = std::max(1, (n + p.RowsPerPage - 1) / p.RowsPerPage);
    p.FillRows = p.RowsPerPage - n % p.RowsPerPage;
    // A full last page leaves the remainder 0 and so a FillRows of 10, which would add a page of
    // blanks beyond PageCount. The test for n > 0 keeps those ten for a prescription without
    // lines.
    if (p.FillRows == p.RowsPerPage && n > 0) p.FillRows = 0;
    p.report.rowsPerPage = p.RowsPerPage;
    p.report.knownPages = p.PageCount;
}

// A print of the lines on its paper, paged before its bands are laid out (they show the count).
std::unique_ptr<TRecipePrint> newPrint(TRowSet& lines, const char* name, double width, double length, const char* paper) {
    auto p = std::make_unique<TRecipePrint>();
    // The caller's row set is given up here, so a form must read the lines from p->rows
    // afterwards, as the drug fee sum in feesForm does.
    p->rows = std::move(lines);
    p->report.name = QLatin1String(name);
    p->report.setCustomPaper(width, length);
    // The side margins take 11 + 10 = 21 mm off the paper, and each form's `w` is what remains:
    // 210 - 21 = 189, 180.56 - 21 = 159.56, 140 - 21 = 119 and 190 - 21 = 169. A change here has
    // to be carried into those constants.
    p->report.marginTop = 6, p->report.marginBottom = 6, p->report.marginLeft = 11, p->report.marginRight = 10;
    p->paper = QLatin1String(paper);
    p->report.title = u("处方");
    pageByTen(*p);
    return p;
}

// The row feeder: `texts` gives the line's labels (named `labels`) their texts; a blank line after
// the last empties them.
void feedLines(TRecipePrint& p, const QStringList& labels, const std::function<QStringList()>& texts) {
    // The feeder is stored in the report that the print itself owns, so it holds a plain pointer
    // back. That works because the print lives on the heap and keeps its address while its
    // unique_ptr is handed on; copying or moving the TRecipePrint itself would leave the pointer
    // behind.
    TRecipePrint* print = &p;
    p.report.needData = [print, labels, texts] {
        // With 23 lines and 7 blank ones the feeder answers true 30 times; the 31st call answers
        // false and sets the count back.
        const int n = print->rows.count();
        if (print->fed >= n + print->FillRows) {
            print->fed = 0;   // a second run (print after preview) starts again
            return false;
        }
        QStringList t;
        if (print->fed < n) {
            // The cursor is placed anew from the first row for every line, so the result does not
            // depend on where an earlier reader left it. A prescription is short enough for the
            // repeated stepping.
            print->rows.first();
            for (int i = 0; i < print->fed; ++i) print->rows.next();
            t = texts();
        }
        // QStringList::value gives an empty string past the end, so the empty list of a blank line
        // clears the labels, which would otherwise repeat the last medicine. The texts must come
        // in the order of `labels`.
        for (qsizetype i = 0; i < labels.size(); ++i) print->report.at(labels[i]).text = t.value(i);
        ++print->fed;
        return true;
    };
}

// This and the next two helpers read the current row of the print's lines, so they belong inside a
// `texts` callback, after the feeder has placed the cursor.
QString qty(const TRecipePrint& p, const char* field) { return FormatQty(p.rows.value(QLatin1String(field))); }
QString amt(const TRecipePrint& p, const char* field) { return FormatAmtSep(p.rows.value(QLatin1String(field))); }
QString txt(const TRecipePrint& p, const char* field) { return p.rows.text(QLatin1String(field)).trimmed(); }

// Puts the running page number and, 26 mm to its right, the total. The pair is 26 + 25 = 51 mm
// wide, which is why the forms pass w - 51 to end it at the right edge. The number's item name is
// built from `name` without its first letter: lReciPageCount_6 gives lPageNoReciPageCount_6.
void pageCount(TMmBand& b, const TRecipePrint& p, const char* name, double left, double top) {
    b.pageNumber(u("lPageNo") + QLatin1String(name).mid(1), left, top, 25, 5);
    b.text(QLatin1String(name), u("/ 共 %1 页").arg(p.PageCount), left + 26, top, 25, 5, 9);
}

// ------------------------------------------------------------ 样式一 / 样式二(临床诊断)
std::unique_ptr<TRecipePrint> feesForm(TRowSet& lines, const RecordData& d, const QString& no, const TRecipePrintOptions& o, bool withDiagnosis) {
    // Builds 样式一 and 样式二 from one layout. The header and footer texts are set once here, while the
    // detail labels are filled line by line through the feeder when the pages are laid out.
    auto p = newPrint(lines, "QuickRepReci_1", 210, 297, "A4");
    constexpr double w = 189;
    // 50 mm reach exactly to the end of "R:", which starts at 44 and is 6 high; a further row of
    // cells needs a taller band.
    TMmBand head{p->report.addBand(TBandKind::PageHeader, TMmBand::px(50))};
    head.text(u("lTitleReci_1"), o.title, 0, 0, w, 11, 20, kCentre).bold = true;
    head.text(u("lRecMedi_NoR1"), u("处方编号：") + d.text("RecMedi_No"), 130, 12, 59, 6, 10);
    // The patient's cells, ruled.
    const struct {
        const char* caption;
        const char* name;
        QString value;
        // In millimetres. The widths in a row add up to the full 189: 18 + 45, 18 + 30 and 18 + 60
        // in the first, 18 + 93 and 18 + 60 in the second, 18 + 171 in the last.
        double left, top, captionW, valueW;
    } cells[] = {{"姓 名", "lClient_NameR1", d.text("Client_Name"), 0, 19, 18, 45},
                 {"性 别", "lSexR1", d.text("Sex"), 63, 19, 18, 30},
                 {"年 龄", "lAgeR1", d.text("Age"), 111, 19, 18, 60},
                 {"住 址", "lPost_AddrR1", d.text("Post_Addr"), 0, 27, 18, 93},
                 {"电 话", "lTelR1", d.text("Tel"), 111, 27, 18, 60},
                 {"临床 诊断", "lInit_Diag", d.diagnosis(), 0, 35, 18, 171}};
    for (const auto& c : cells) {
        const QString name = QLatin1String(c.name);
        // A cell consists of four items named after its value: f for the frame, v for the dividing
        // line, T at the end for the caption. The list of hidden items below relies on this
        // naming.
        head.frame(u("f") + name, c.left, c.top, c.captionW + c.valueW, 8);
        head.line(u("v") + name, c.left + c.captionW, c.top, c.left + c.captionW, c.top + 8);
        head.text(name + u("T"), u(c.caption), c.left, c.top, c.captionW, 8, 10, kCentre);
        head.text(name, c.value, c.left + c.captionW + 1, c.top, c.valueW - 2, 8, 10);
    }
    head.text(u("lR"), u("R:"), 0, 44, 20, 6, 16).bold = true;
    // 样式一 is the same form with the telephone and diagnosis cells moved off the page. Four names
    // have to be listed for a cell, or its frame or divider would stay behind.
    if (!withDiagnosis)
        for (const char* hidden : {"lTelR1", "lTelR1T", "flTelR1", "vlTelR1", "lInit_Diag", "lInit_DiagT", "flInit_Diag", "vlInit_Diag"})
            p->report.at(QLatin1String(hidden)).moveOff();

    // Two rows of 7 mm: the medicine with its price and amount, then its usage indented below.
    TMmBand line{p->report.addBand(TBandKind::Detail, TMmBand::px(14))};
    line.text(u("lReciLine1"), QString(), 8, 0, w - 8, 7, 11);
    line.text(u("lReciLine2"), QString(), 16, 7, w - 16, 7, 10);
    TRecipePrint* print = p.get();
    feedLines(*p, {u("lReciLine1"), u("lReciLine2")}, [print] {
        // The number comes from the row's position among all lines, so the count runs on over the
        // pages instead of starting again at each.
        return QStringList{QString::number(print->rows.position() + 1) + u("、") + txt(*print, "Material_Name") + ' ' + qty(*print, "Do_Num") +
                               u("×") + amt(*print, "Unit_Price") + u("元/") + txt(*print, "MaterialUnit_Name") + ' ' + amt(*print, "Do_Amt") +
                               u("元"),
                           u("用法：") + txt(*print, "Usage")};
    });

    // The fee block: five kinds from the fee rows, the drug fee from the lines, what is due.
    TMmBand foot{p->report.addBand(TBandKind::PageFooter, TMmBand::px(34))};
    const struct {
        const char* caption;
        const char* name;
        // Part of the fee's name to sum by; null for the three cells whose values are set after
        // the loop.
        const char* word;
    } fees[] = {{"床 位 费", "lBedAmtR1", "床位费"},   {"诊 查 费", "lDiagnoAmtR1", "诊查费"}, {"注 射 费", "lInjectAmtR1", "注射费"},
                {"治 疗 费", "lCureAmtR1", "治疗费"},   {"针 药 费", "lMateAmtR1", nullptr},   {"挂 号 费", "lBookNoAmtR1", "挂号费"},
                {"应 收 合 计", "lShouldAmtR1", nullptr}, {"实 收 合 计", "lRealAmtR1", nullptr}};
    // 189 / 8 = 23.625 mm for each of the eight cells.
    constexpr double cellW = w / 8;
    double kinds = 0;
    for (int i = 0; i < 8; ++i) {
        const QString name = QLatin1String(fees[i].name);
        foot.frame(u("f") + name, i * cellW, 0, cellW, 14);
        foot.line(u("h") + name, i * cellW, 7, (i + 1) * cellW, 7);
        foot.text(name + u("T"), u(fees[i].caption), i * cellW, 0, cellW, 7, 10, kCentre);
        QString value;
        if (fees[i].word) {
            const double sum = feeSum(no, u(fees[i].word));
            // Gathers the five fee kinds, which go into the amount due together with the drug fee.
            kinds += sum;
            value = FormatAmtSep(sum);
        }
        foot.text(name, value, i * cellW + 1, 7, cellW - 2, 7, 10, kRight);
    }
    // Every page shows the whole prescription's drug fee and what is due.
    double drugs = 0;
    // The drug fee is added up from the prescription lines' Do_Amt, not from the fee rows, so it
    // must be read from p->rows: `lines` was emptied by newPrint.
    for (int r = 0; r < p->rows.count(); ++r) drugs += p->rows.value(r, u("Do_Amt")).toDouble();
    // The global print flag decides here, not the nonePrice of the options. When it is set, the
    // three cells keep the empty text given in the loop.
    if (!PrnInfor.NonePrice) {
        p->report.at(u("lMateAmtR1")).text = FormatAmtSep(drugs);
        // Drugs of 80 and fee kinds of 15 give 95, written as both the amount due and the amount
        // received.
        p->report.at(u("lShouldAmtR1")).text = FormatAmtSep(drugs + kinds);
        p->report.at(u("lRealAmtR1")).text = FormatAmtSep(drugs + kinds);
    }
    // The form carries the login date, unlike the slips, which print the record's See_Date.
    const QDate today = MVars->LogDate;
    foot.text(u("lDoctor_NameR1"), u("医生：") + d.text("Doctor_Name"), 0, 17, 45, 6, 10);
    foot.text(u("lSendR1"), u("发药："), 47, 17, 40, 6, 10);
    foot.text(u("lTakeR1"), u("收款："), 89, 17, 40, 6, 10);
    foot.text(u("lDateR1"), YearText(today) + u("年") + MonthText(today) + u("月") + DayText(today) + u("日"), 131, 17, 58, 6,
              10, kRight);
    pageCount(foot, *p, "lReciPageCount_6", w - 51, 25);
    return p;
}

// The prescription part of 样式三 to 五: 处方笺 with the patient, the diagnosis typed in the dialog,
// the date and "R:"; `top` where it starts.
void slipHead(TMmBand& head, const RecordData& d, const TRecipePrintOptions& o, const char* suffix, const char* diagnosisName, double top,
              double w) {
    // The suffix keeps the item names of the styles apart: lSex becomes lSexR3, lSexR4 or lSexR5.
    // The diagnosis label does not follow this pattern, so its whole name is passed in.
    const auto n = [suffix](const char* base) { return QLatin1String(base) + QLatin1String(suffix); };
    head.text(n("lSlip"), u("处方笺"), 0, top, w, 8, 15, kCentre).bold = true;
    head.text(n("lRecMedi_No"), u("处方编号 ") + d.text("RecMedi_No"), w - 60, top + 8, 60, 6, 9, kRight);
    head.text(n("lClient_NameT"), u("姓名"), 0, top + 14, 10, 6, 10);
    head.text(n("lClient_Name"), d.text("Client_Name"), 10, top + 14, 30, 6, 10);
    head.text(n("lSexT"), u("性别"), 41, top + 14, 10, 6, 10);
    head.text(n("lSex"), d.text("Sex"), 51, top + 14, 12, 6, 10);
    head.text(n("lAgeT"), u("年龄"), 64, top + 14, 10, 6, 10);
    head.text(n("lAge"), ZeroToBlank(d.text("Age")), 74, top + 14, 12, 6, 10);
    head.text(n("lDept"), u("科室"), 87, top + 14, 14, 6, 10);
    head.text(n("lExec"), u("执行"), w - 16, top + 14, 16, 6, 10);
    head.text(QLatin1String(diagnosisName), u("诊断：") + o.diagnosis, 0, top + 20, w - 40, 6, 10);
    head.text(n("lSee_Date_Chu"), u("日期 ") + d.date(), w - 40, top + 20, 40, 6, 10, kRight);
    head.line(n("lineSlip"), 0, top + 26.5, w, top + 26.5);
    // The last item ends 27 + 7 = 34 mm below `top`; the callers' header bands are sized by that.
    head.text(n("lR"), u("R:"), 0, top + 27, 15, 7, 15).bold = true;
}

// A slip line: the medicine with its quantity, unit and pattern (规格).
void slipLines(TRecipePrint& p, double w) {
    // Do_Num is the total quantity for Western lines too, because linesSql renames Sum_Num for
    // this style.
    TMmBand line{p.report.addBand(TBandKind::Detail, TMmBand::px(7))};
    line.text(u("lReciLine"), QString(), 10, 0, w - 10, 7, 10.5);
    TRecipePrint* print = &p;
    feedLines(p, {u("lReciLine")}, [print] {
        return QStringList{txt(*print, "Material_Name") + ' ' + qty(*print, "Do_Num") + txt(*print, "MaterialUnit_Name") + ' ' +
                           txt(*print, "Material_Pattern")};
    });
}

// ------------------------------------------------------------ 样式三(门诊病历)
std::unique_ptr<TRecipePrint> recordForm(TRowSet& lines, const RecordData& d, const QString& no, const TRecipePrintOptions& o) {
    auto p = newPrint(lines, "QuickRepReci_3", 180.56, 260.09, "");
    constexpr double w = 159.56;
    TMmBand head{p->report.addBand(TBandKind::PageHeader, TMmBand::px(124))};
    head.text(u("lTitleR3"), o.title, 0, 0, w, 9, 16, kCentre).bold = true;
    head.text(u("lSubTitleR3"), u("门诊病历"), 0, 9, w, 7, 13, kCentre);
    head.text(u("lSee_Date"), u("就诊时间：") + d.date(), 0, 17, 80, 6, 10);
    head.text(u("lDeptR3"), u("就诊科室："), 82, 17, 77, 6, 10);
    const struct {
        const char* caption;
        const char* name;
        QString value;
    } texts[] = {{"主诉", "lMain_Info", d.text("Main_Info")},   {"现病史", "lNow_His", d.text("Now_His")},
                 {"既往史", "lOld_His", d.text("Old_His")},     {"体格检查", "lBody_Chk", d.text("Body_Chk")},
                 {"辅助检查", "lAssis_Chk", d.text("Assis_Chk")}, {"初步诊断", "lInit_Diag3", d.diagnosis()},
                 {"治疗意见", "lCure_View", d.text("Cure_View")}};
    // Seven fields at 9 mm bring `top` from 24 to 87. The slip head then starts at 90 and takes
    // 34, which fills the band's 124 mm exactly, so an added field needs 9 mm more band.
    double top = 24;
    for (const auto& t : texts) {
        head.text(QLatin1String(t.name) + u("T"), u(t.caption) + u("："), 0, top, 20, 8, 10);
        TReportItem& r = head.text(QLatin1String(t.name), t.value, 20, top, w - 20, 8, 10);
        // These are free texts that can be long. They wrap inside their 8 mm box, and the step to
        // the next field stays fixed whatever their length.
        r.kind = TReportItem::RichText;
        r.wrap = true;
        top += 9;
    }
    head.line(u("lineRecord"), 0, top + 1, w, top + 1);
    slipHead(head, d, o, "R3", "lDiagnosis_3", top + 3, w);
    slipLines(*p, w);

    TMmBand foot{p->report.addBand(TBandKind::PageFooter, TMmBand::px(30))};
    foot.text(u("QRLabel153"), u("/"), 0, 0, 10, 10, 20).moveOff();
    foot.text(u("lUseQua"), u("用法及用量"), 10, 2, 30, 6, 10).moveOff();
    // The service fee is what remains after the two drug fees: a total of 100 with 60 Chinese and
    // 25 Western leaves 15. A fee row of any other name therefore falls under 服务费, and the three
    // parts always add up to the total.
    const double total = feeSum(no), cn = feeSum(no, u("中药费")), west = feeSum(no, u("西药费"));
    const struct {
        const char* caption;
        const char* name;
        double value;
    } fees[] = {{"中药费：", "eCnFee_Amt3", cn}, {"西药费：", "eWestFee_Amt3", west}, {"服务费：", "eFWFee_Amt3", total - cn - west},
                {"合计费用：", "eSumFee_Amt3", total}};
    double left = 0;
    for (const auto& f : fees) {
        foot.text(QLatin1String(f.name) + u("T"), u(f.caption), left, 10, 20, 6, 10);
        foot.text(QLatin1String(f.name), FormatAmt(f.value), left + 19, 10, 20, 6, 10);
        // Four columns of 40 mm; the last amount ends at 120 + 19 + 20 = 159, just inside the
        // 159.56 of the page.
        left += 40;
    }
    foot.text(u("lDoctor_NameR3"), u("医生：") + d.text("Doctor_Name"), 0, 17, 60, 6, 10);
    foot.text(u("lSignR3"), u("医师签名："), 62, 17, 50, 6, 10);
    pageCount(foot, *p, "lReciPageCount_R3", w - 51, 24);
    return p;
}

// ------------------------------------------------------------ 样式四(处方笺) and 样式五(注射单)
std::unique_ptr<TRecipePrint> slipForm(TRowSet& lines, const RecordData& d, const QString& no, const TRecipePrintOptions& o, bool injection) {
    // One builder serves both styles. The suffix names the items, and `injection` chooses the
    // taller header with column titles, the two-row lines and the pharmacist in the footer.
    const char* suffix = injection ? "R5" : "R4";
    auto p = newPrint(lines, injection ? "QuickRepReci_5" : "QuickRepReci_4", 140, 210, "");
    constexpr double w = 119;
    TMmBand head{p->report.addBand(TBandKind::PageHeader, TMmBand::px(injection ? 50 : 44))};
    head.text(u("lTitle") + QLatin1String(suffix), o.title, 0, 0, w, 9, 15, kCentre).bold = true;
    slipHead(head, d, o, suffix, injection ? "lDiagnosis_5" : "lDiagnosis_4", 9, w);
    if (injection) {
        // The slip head starts at 9 and ends at 43, so the column titles take 43 to 49 of the 50
        // mm band; without them 44 are enough.
        TReportItem& c = head.text(u("lColumnsR5"), u("药名      规格   数量      单次剂量  用法"), 10, 43, w - 10, 6, 10);
        c.italic = true, c.underline = true;
        TMmBand line{p->report.addBand(TBandKind::Detail, TMmBand::px(12))};
        line.text(u("lReciLine"), QString(), 10, 0, w - 10, 6, 10.5);
        line.text(u("lReciSig"), QString(), 16, 6, w - 16, 6, 10);
        TRecipePrint* print = p.get();
        // The first row shows the total in the goods unit, the second the single dose in its own
        // unit. For Chinese lines both numbers are the same, as linesSql gives Do_Num twice.
        feedLines(*p, {u("lReciLine"), u("lReciSig")}, [print] {
            return QStringList{txt(*print, "Material_Name") + ' ' + txt(*print, "Material_Pattern") + u("   ") + qty(*print, "Sum_Num") +
                                   txt(*print, "MaterialUnit_Name"),
                               u("sig: ") + qty(*print, "Do_Num") + txt(*print, "DoNum_Unit") + u("   ") + txt(*print, "Usage") + ' '};
        });
    } else {
        slipLines(*p, w);
    }
    TMmBand foot{p->report.addBand(TBandKind::PageFooter, TMmBand::px(26))};
    foot.text(u("lUseQua") + QLatin1String(suffix), u("用法及用量"), 0, 0, 40, 6, 10);
    foot.text(u("eSumFee_AmtT") + QLatin1String(suffix), u("合计费用："), w - 50, 0, 22, 6, 10);
    // The amount's name takes just the digit of the suffix, giving eSumFee_Amt4 or eSumFee_Amt5,
    // while its caption takes the whole of it.
    foot.text(u("eSumFee_Amt") + QLatin1String(suffix).right(1), FormatAmt(feeSum(no)), w - 28, 0, 28, 6, 10);
    foot.text(u("lDoctor_Name") + QLatin1String(suffix), u("医生：") + d.text("Doctor_Name"), 0, 8, 50, 6, 10);
    if (injection) foot.text(u("QRLabel155"), u("药剂师：") + o.mediMan, 55, 8, 64, 6, 10);
    pageCount(foot, *p, injection ? "lReciPageCount_R5" : "lReciPageCount_R4", w - 51, 18);
    // The bare slip prints without ruling.
    if (!injection)
        for (const auto& band : p->report.bands())
            for (const auto& item : band->items)
                if (item->kind == TReportItem::Line || item->kind == TReportItem::Frame) item->moveOff();
    return p;
}

// ------------------------------------------------------------ 样式六(调配者)
std::unique_ptr<TRecipePrint> dispenseForm(TRowSet& lines, const RecordData& d, const QString& no, const TRecipePrintOptions& o) {
    auto p = newPrint(lines, "QuickRepReci_6", 190, 128, "");
    constexpr double w = 169;
    TMmBand head{p->report.addBand(TBandKind::PageHeader, TMmBand::px(24))};
    head.text(u("lTitleR6"), o.title, 0, 0, w, 8, 14, kCentre).bold = true;
    head.text(u("lComR6"), u("单位 ") + d.text("Work_Unit"), 0, 9, 80, 6, 10);
    head.text(u("lRecMedi_NoR6"), u("处方编号 ") + d.text("RecMedi_No"), w - 60, 9, 60, 6, 10, kRight);
    head.text(u("lClient_NameR6"), u("姓名 ") + d.text("Client_Name"), 0, 15, 50, 6, 10);
    head.text(u("lSexR6"), u("性别 ") + d.text("Sex"), 55, 15, 30, 6, 10);
    head.text(u("lAgeR6"), u("年龄 ") + ZeroToBlank(d.text("Age")), 90, 15, 30, 6, 10);
    head.line(u("lineR6"), 0, 22, w, 22);
    TMmBand line{p->report.addBand(TBandKind::Detail, TMmBand::px(6))};
    line.text(u("lReciLine"), QString(), 5, 0, w - 5, 6, 10);
    TRecipePrint* print = p.get();
    // Copied into the feeder by value: `o` is a reference, and the feeder runs later, when the
    // pages are laid out.
    const bool prices = !o.nonePrice;
    feedLines(*p, {u("lReciLine")}, [print, prices] {
        QString t = txt(*print, "Material_Name") + u("   ") + txt(*print, "Material_Pattern") + u("   ") + qty(*print, "Do_Num");
        if (prices) t += u("   ") + FormatAmt(print->rows.value(u("Unit_Price")));
        return QStringList{t};
    });
    TMmBand foot{p->report.addBand(TBandKind::PageFooter, TMmBand::px(20))};
    foot.line(u("lineFootR6"), 0, 0, w, 0);
    foot.text(u("lDoctor_NameR6"), u("医生：") + d.text("Doctor_Name"), 0, 1, 45, 6, 10);
    foot.text(u("lMixR6"), u("调配者："), 47, 1, 35, 6, 10);
    foot.text(u("lReci_DateR6"), u("处方日期 ") + d.date(), 84, 1, 45, 6, 10);
    foot.text(u("lSendDateR6"), u("发药日期"), 131, 1, 38, 6, 10);
    // Without prices the caption and amount stay as empty items, and the fee sum is not queried at
    // all.
    foot.text(u("QRLabel158"), prices ? u("合计费用：") : QString(), 0, 7, 22, 6, 10);
    foot.text(u("eSumFee_Amt6"), prices ? FormatAmt(feeSum(no)) : QString(), 22, 7, 40, 6, 10);
    pageCount(foot, *p, "lReciPageCount_R6", w - 51, 13);
    return p;
}
}  // namespace

TRecipePrintOptions RecipePrintOptionsFromDialog() {
    TRecipePrintOptions o;
    // Without the print dialog the texts are empty and prices are printed.
    if (!BeginPrint_F) return o;
    o.title = BeginPrint_F->eTitleRecipe->text();
    o.diagnosis = BeginPrint_F->eDiagnosis->text();
    o.mediMan = BeginPrint_F->eMediMan->text();
    o.nonePrice = BeginPrint_F->cbNonePrice->isChecked();
    return o;
}

// The right is checked before anything is read. `d` is needed just while the form is built, as its
// texts are copied into the labels; the lines move into the print, whose feeder goes on reading
// them.
std::unique_ptr<TRecipePrint> BuildRecipePrint(TRecipeStyle style, const QString& recMediNo, const TRecipePrintOptions& options) {
    if (!DBVarObj->CheckPower(u("B2"))) return nullptr;
    TRowSet lines;
    RecordData d;
    if (!readRecord(lines, style, recMediNo, d)) return nullptr;
    switch (style) {
    case TRecipeStyle::Fees: return feesForm(lines, d, recMediNo, options, false);
    case TRecipeStyle::FeesDiagnosis: return feesForm(lines, d, recMediNo, options, true);
    case TRecipeStyle::Record: return recordForm(lines, d, recMediNo, options);
    case TRecipeStyle::Slip: return slipForm(lines, d, recMediNo, options, false);
    case TRecipeStyle::Injection: return slipForm(lines, d, recMediNo, options, true);
    case TRecipeStyle::Dispense: return dispenseForm(lines, d, recMediNo, options);
    }
    return nullptr;
}

// Takes the print over and destroys it on return, together with the rows its feeder points to. A
// null print is accepted, so the result of BuildRecipePrint can be passed on unchecked.
void OutputRecipePrint(std::unique_ptr<TRecipePrint> print) {
    if (!print) return;
    ApplyPageMargins(print->report);
    AddReportLogo(print->report);
    // The preview lays out later pages as they are viewed: the print stays alive with it.
    TReport& report = print->report;
    const QString paper = print->paper;
    OutputReport(report, paper);
}

namespace {
// Initialising this constant runs the lambda at program start, which is what registers the
// command; nothing reads its value.
const bool registered = [] {
    // The print dialog's styles of 处方, by their place in its list.
    RegisterCommand<void(const QString&, const QString&, int)>(QStringLiteral("PrintRecipe"), [](const QString&, const QString& no, int style) {
        // 0 to 5 are the values of TRecipeStyle, so the cast below cannot make a style the enum
        // lacks. Another place in the list prints nothing.
        if (style < 0 || style > 5) return;
        OutputRecipePrint(BuildRecipePrint(TRecipeStyle(style), no, RecipePrintOptionsFromDialog()));
    });
    return true;
}();
}  // namespace
