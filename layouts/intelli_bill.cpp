// The shop's own sales-out layout: its lists, its settings file and the report it prints.
#include "layouts/intelli_bill.h"

#include "common/value_format.h"
#include "core/local_files.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <stdexcept>
#include <algorithm>
#include <cmath>

namespace {
// Every Chinese literal goes through here as UTF-8, and the field names compared with the saved
// settings are made this way too.
QString u(const char* s) { return QString::fromUtf8(s); }

// Row size: row height, cell font, the row's bottom line, the top of one-line cells (pixels).
struct TRowSize {
    const char* name;
    double height, font, bottom, top;
};
// The names double as saved values: ReadIntelliLayout clears a row size that is not in this table,
// so renaming an entry leaves older settings without a row size until one is chosen again.
const TRowSize kRowSizes[] = {{"7号字", 26, 7, 22, 2}, {"8号字", 33, 8, 28, 5}, {"9号字", 35, 9, 30, 7}, {"10号字", 37, 10, 32, 7}, {"11号字", 41, 11, 36, 7}};
// Returns a pointer into the static table, or null for an empty or unknown name. Check turns that
// null into a message, which is why Build can dereference the result.
const TRowSize* rowSize(const QString& name) {
    for (const TRowSize& r : kRowSizes)
        if (name == u(r.name)) return &r;
    return nullptr;
}

// Columns printed on one line; the others wrap inside their cell.
bool oneLine(const QString& column) {
    // Build prints these as plain text starting at the row size's top offset; a column that is
    // missing here becomes a rich text cell starting at the top of the row.
    static const QStringList names{"RecNo", "PerOut_Num", "Pack_Num", "Jian_Num", "Odd_Num", "Out_UnitPrice", "CurOut_Amt", "MaterialUnit_Name",
                                   "BCaption15", "BCaption16", "BCaption17"};
    return names.contains(column);
}

// Head items, their labels and the row columns they print (総 and 页码 are placed later).
struct TSlotField {
    const char* item;
    const char* label;
    // An empty column means the rows hold no value for the item, so only the slot's caption is
    // printed.
    const char* column;
};
// The item texts must match those of IntelliHeadFields exactly, because placeIn finds a slot by
// comparing its chosen field with this text. An item spelled differently would simply not print.
const TSlotField kHeadFields[] = {
    {"购货单位编号", "lClient_ID", "Client_ID2"}, {"购货单位", "lClient_Name", "Client_Name"}, {"客户地址", "lPost_Addr", "Post_Addr"},
    {"客户电话", "lTel", "Tel"},                {"联系人", "llinkMan_Name", "linkMan_Name"}, {"业务员", "lCo_Seller", "Co_Seller"},
    {"销售日期", "lPerOut_Date", "PerOut_Date"}, {"票据号", "lInvoice_No", "Invoice_No"},    {"销售单号", "lOutBase_No", "OutBase_No"},
    {"仓库", "lStorePos_Name", "StorePos_Name"}, {"销售类型", "loBizType_Name", "oBizType_Name"},
    {"发货方式", "lTrafficMode_Name", "TrafficMode_Name"}, {"付款方式", "lAmtMode_Name", "AmtMode_Name"},
    {"自设标签1", "lHCaption10", ""}, {"自设标签2", "lHCaption11", ""}, {"自设标签3", "lHCaption12", ""},
};
const TSlotField kTailFields[] = {
    {"库管员", "lKeep_Man", "Keep_Man"}, {"审核人", "lCheck_Man", "Check_Man"}, {"经手人", "lOut_Name", "Out_Name"},
    {"质检员", "lChk_Man", "Chk_Man"},   {"会计", "lAcc_Man", "Acc_Man"},       {"配送人", "lSendMan", ""},
    {"签收人", "lSignMan", ""},          {"备注", "lOutRemark", "OutRemark"},   {"自设项目1", "lTCaption7", ""},
    {"自设项目2", "lTCaption8", ""},      {"自设项目3", "lTCaption9", ""},
};

// Surrounding blanks are accepted, but an empty text, a fraction such as "2.5" or a value beyond
// the int range sets ok to false.
int number(const QString& text, bool* ok) { return text.trimmed().toInt(ok); }
}  // namespace

// This list is also the filter when settings are read: a saved head field that is not in it
// becomes empty. A new head item therefore has to be added here as well as where Build places it.
QStringList IntelliHeadFields() {
    return {QString(), u("购货单位编号"), u("购货单位"), u("客户地址"), u("客户电话"), u("联系人"), u("业务员"), u("销售日期"), u("票据号"),
            u("销售单号"), u("仓库"), u("销售类型"), u("发货方式"), u("付款方式"), u("总金额"), u("自设标签1"), u("自设标签2"), u("自设标签3"),
            u("页码")};
}

QStringList IntelliTailFields() {
    return {QString(), u("制表人"), u("库管员"), u("审核人"), u("经手人"), u("质检员"), u("配送人"), u("签收人"), u("会计"), u("备注"),
            u("公司电话"), u("公司传真"), u("自设项目1"), u("自设项目2"), u("自设项目3"), u("页码")};
}

// The item text is what the settings store, and two items start with the goods word. A layout
// saved under one goods word loses those two columns when it is read under another, since their
// texts no longer match.
std::vector<TIntelliBodyField> IntelliBodyFields(const QString& goodsWord, const QString& series) {
    std::vector<TIntelliBodyField> f{{QString(), QString()},           {u("序号"), "RecNo"},
                                     {goodsWord + u("编号"), "Material_ID"}, {u("自设编号"), "SelfDef_No"},
                                     {goodsWord + u("名称"), "Material_Name"}, {u("通用名"), "Gen_Name"},
                                     {u("单位"), "MaterialUnit_Name"},  {u("规格型号"), "Material_Pattern"},
                                     {u("产地"), "Create_Addr"},        {u("数量"), "PerOut_Num"},
                                     {u("单价"), "Out_UnitPrice"},      {u("金额"), "CurOut_Amt"},
                                     {u("批号"), "Batch_No"},           {u("生产日期"), "Create_Date"},
                                     {u("有效期至"), "Valid_Date"},     {u("批准文号"), "Authorize_No"}};
    // 剂型 belongs between 批准文号 and 外观质量, which is why the list is built in two parts. For other
    // series the item is absent, so a saved column that uses it reads as unused.
    if (series == QLatin1String("1") || series == QLatin1String("3") || series == QLatin1String("5")) f.push_back({u("剂型"), "ReagentType_Name"});
    const std::vector<TIntelliBodyField> rest{{u("外观质量"), "Face_Quali"}, {u("保质期"), "Protect_Month"}, {u("包装数"), "Pack_Num"},
                                              {u("件数"), "Jian_Num"},       {u("零散数"), "Odd_Num"},         {u("货位"), "Ware_No"},
                                              {u("行备注"), "Row_Remark"},   {u("注册证效期"), "CertValidDate"}, {u("自设栏目1"), "BCaption15"},
                                              {u("自设栏目2"), "BCaption16"}, {u("自设栏目3"), "BCaption17"}};
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
}

QStringList IntelliRowSizes() {
    QStringList l;
    for (const TRowSize& r : kRowSizes) l << u(r.name);
    return l;
}

// The local tables need at least as many entries as the arrays of TIntelliLayout (9 head, 6 tail,
// 14 body), because the loops run over the array sizes. Slots not in use are filled with empty
// captions and fields. Title and tail note stay empty.
TIntelliLayout IntelliFactoryLayout(const QString& goodsWord) {
    TIntelliLayout l;
    const struct {
        const char *caption, *field;
        int left, top;
    } head[] = {{"购货单位：", "购货单位", 2, 22}, {"客户地址：", "客户地址", 2, 38}, {"客户电话：", "客户电话", 2, 54},
                {"联系人：", "联系人", 494, 38},    {"业务员：", "业务员", 310, 38},     {"销售日期：", "销售日期", 310, 54},
                {"销售单号：", "销售单号", 494, 54}, {"页码：", "页码", 670, 20},         {"", "", 494, 54}},
      tail[] = {{"制表人：", "制表人", 2, 49}, {"审核人：", "审核人", 150, 49}, {"配送人：", "配送人", 262, 49},
                {"签收人：", "签收人", 438, 49}, {"", "", 2, 49},                 {"", "", 636, 49}};
    for (size_t i = 0; i < l.head.size(); ++i)
        l.head[i] = {u(head[i].caption), u(head[i].field), QString::number(head[i].left), QString::number(head[i].top)};
    for (size_t i = 0; i < l.tail.size(); ++i)
        l.tail[i] = {u(tail[i].caption), u(tail[i].field), QString::number(tail[i].left), QString::number(tail[i].top)};
    // Widths are pixels. The twelve columns in use add up to 745, and the two empty ones take no
    // room because Build skips a column without a field. The caption 质量@合格 prints 质量 as the
    // heading and 合格 in every row.
    const struct {
        QString caption, field;
        int width;
    } body[] = {{goodsWord + u("编号"), goodsWord + u("编号"), 50}, {goodsWord + u("名称"), goodsWord + u("名称"), 100},
                {u("单位"), u("单位"), 25},         {u("规格型号"), u("规格型号"), 70}, {u("产地"), u("产地"), 100},
                {u("数量"), u("数量"), 30},         {u("单价"), u("单价"), 40},         {u("金额"), u("金额"), 50},
                {u("批号"), u("批号"), 70},         {u("批准文号"), u("批准文号"), 90}, {u("质量@合格"), u("自设栏目1"), 50},
                {u("有效期至"), u("有效期至"), 70}, {QString(), QString(), 70},        {QString(), QString(), 40}};
    for (size_t i = 0; i < l.body.size(); ++i) l.body[i] = {body[i].caption, body[i].field, QString::number(body[i].width)};
    // The page, head and tail lengths and the margins are millimetres, while tailTop and titleTop
    // are pixels within their area. With these lengths and the 35 pixel row, a page holds 5 lines.
    l.pageWidth = "220", l.pageLength = "102", l.headLength = "27", l.tailLength = "24", l.tailTop = "62", l.titleTop = "-5";
    l.rowHeight = u("9号字"), l.topMargin = "2", l.bottomMargin = "2", l.leftMargin = "11", l.rightMargin = "10";
    return l;
}

namespace {
// The settings file has its own subfolder, which WriteIntelliLayout creates first; the title and
// note files lie directly in the folder.
QString iniPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("IntelliRpt/out.ini")); }
QString titlePath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("IntelliTitle_Out.emd")); }
QString tailPath(const QString& folder) { return QDir(folder).filePath(QStringLiteral("IntelliTail_Out.emd")); }

// The page keys in the order written, their fields and their defaults.
struct TPageKey {
    const char* key;
    // A pointer to member lets one table drive both reading and writing, so a page setting added
    // here is loaded and saved without further code.
    QString TIntelliLayout::*value;
    const char* fallback;
};
// The fallbacks serve only keys missing from an existing file and differ in places from the
// factory layout. The one for eRowHeight names no row size, so a file without that key ends up
// with an empty row size, which Check reports.
const TPageKey kPageKeys[] = {{"ePageWidth", &TIntelliLayout::pageWidth, "220"},   {"ePageLength", &TIntelliLayout::pageLength, "103"},
                              {"eHeadLength", &TIntelliLayout::headLength, "27"},  {"eTailLength", &TIntelliLayout::tailLength, "33"},
                              {"eTailTop", &TIntelliLayout::tailTop, "88"},        {"eTitleTop", &TIntelliLayout::titleTop, "-5"},
                              {"eRowHeight", &TIntelliLayout::rowHeight, "2"},     {"eTopMargin", &TIntelliLayout::topMargin, "2"},
                              {"eBottomMargin", &TIntelliLayout::bottomMargin, "2"}, {"eLeftMargin", &TIntelliLayout::leftMargin, "11"},
                              {"eRightMargin", &TIntelliLayout::rightMargin, "10"}};

// The slots of a section as keys: captions, fields, lefts, tops (or widths) in turn.
template <class Slot, size_t N>
void readSlots(QSettings& ini, const char* section, const char* prefix, std::array<Slot, N>& list, const QStringList& items) {
    // Keys count from 1 while the array counts from 0, so head slot 0 is read from Head/eHCaption1
    // and Head/eHField1. A missing key gives an empty text.
    ini.beginGroup(QString::fromLatin1(section));
    for (size_t i = 0; i < N; ++i) {
        const QString n = QString::number(i + 1);
        list[i].caption = ini.value(QStringLiteral("e%1Caption").arg(QLatin1String(prefix)) + n).toString();
        const QString field = ini.value(QStringLiteral("e%1Field").arg(QLatin1String(prefix)) + n).toString();
        // A field that is not offered, for instance 剂型 in a series without it, is dropped while
        // its caption is kept. With no field the slot never matches an item and prints nothing.
        list[i].field = items.contains(field) ? field : QString();
    }
    ini.endGroup();
}
}  // namespace

// Slots and page values change only when the settings file exists. Title and tail note come from
// files of their own and are read in either case, so a caller that gets false still has those two
// replaced.
bool ReadIntelliLayout(TIntelliLayout& l, const QString& folder, const QString& goodsWord, const QString& series) {
    if (QFile::exists(iniPath(folder))) {
        QSettings ini(iniPath(folder), QSettings::IniFormat);
        // The column items depend on the goods word and the series, so the filter list is built
        // anew for each read.
        QStringList body;
        for (const TIntelliBodyField& f : IntelliBodyFields(goodsWord, series)) body << f.item;
        readSlots(ini, "Head", "H", l.head, IntelliHeadFields());
        readSlots(ini, "Tail", "T", l.tail, IntelliTailFields());
        readSlots(ini, "Body", "B", l.body, body);
        // Positions and widths are kept as the texts found, with no fallback and no test. A
        // missing position later counts as 0, whereas a missing width on a column in use is
        // refused by Check.
        for (size_t i = 0; i < l.head.size(); ++i)
            l.head[i].left = ini.value(QStringLiteral("Head/eHL%1").arg(i + 1)).toString(), l.head[i].top = ini.value(QStringLiteral("Head/eHT%1").arg(i + 1)).toString();
        for (size_t i = 0; i < l.tail.size(); ++i)
            l.tail[i].left = ini.value(QStringLiteral("Tail/eTL%1").arg(i + 1)).toString(), l.tail[i].top = ini.value(QStringLiteral("Tail/eTT%1").arg(i + 1)).toString();
        for (size_t i = 0; i < l.body.size(); ++i) l.body[i].width = ini.value(QStringLiteral("Body/eBW%1").arg(i + 1)).toString();
        for (const TPageKey& k : kPageKeys) l.*k.value = ini.value(QStringLiteral("Page/") + QLatin1String(k.key), QLatin1String(k.fallback)).toString();
        // Only names from the row size table are kept; anything else is emptied so that Check asks
        // for a choice instead of Build meeting an unknown size.
        if (!IntelliRowSizes().contains(l.rowHeight)) l.rowHeight.clear();
    }
    l.tailNote = ReadTextFile(tailPath(folder));
    l.title = ReadLineFile(titlePath(folder));
    return QFile::exists(iniPath(folder));
}

namespace {
// The layout's keys set in the ini file through QSettings, as they always were.
void writeKeys(const TIntelliLayout& l, const QString& file) {
    QSettings ini(file, QSettings::IniFormat);
    const auto writeSlots = [&ini](const char* section, const char* p, const auto& list) {
        ini.beginGroup(QString::fromLatin1(section));
        const QString prefix = QLatin1String(p);
        for (size_t i = 0; i < list.size(); ++i) ini.setValue(QStringLiteral("e%1Caption%2").arg(prefix).arg(i + 1), list[i].caption);
        for (size_t i = 0; i < list.size(); ++i) ini.setValue(QStringLiteral("e%1Field%2").arg(prefix).arg(i + 1), list[i].field);
        // The group has to be closed here, because the position and page keys below carry their
        // section in the key itself and would otherwise end up nested inside it.
        ini.endGroup();
    };
    writeSlots("Head", "H", l.head);
    writeSlots("Tail", "T", l.tail);
    writeSlots("Body", "B", l.body);
    for (size_t i = 0; i < l.head.size(); ++i) ini.setValue(QStringLiteral("Head/eHL%1").arg(i + 1), l.head[i].left);
    for (size_t i = 0; i < l.head.size(); ++i) ini.setValue(QStringLiteral("Head/eHT%1").arg(i + 1), l.head[i].top);
    for (size_t i = 0; i < l.tail.size(); ++i) ini.setValue(QStringLiteral("Tail/eTL%1").arg(i + 1), l.tail[i].left);
    for (size_t i = 0; i < l.tail.size(); ++i) ini.setValue(QStringLiteral("Tail/eTT%1").arg(i + 1), l.tail[i].top);
    for (size_t i = 0; i < l.body.size(); ++i) ini.setValue(QStringLiteral("Body/eBW%1").arg(i + 1), l.body[i].width);
    for (const TPageKey& k : kPageKeys) ini.setValue(QStringLiteral("Page/") + QLatin1String(k.key), l.*k.value);
    // Forces the keys out to the file now, so that the caller's check of the draft sees what could
    // really be written.
    ini.sync();
}
}  // namespace

// The settings are prepared completely in the scratch folder before the real file is touched, so a
// failure up to that point throws and leaves the shop's existing settings as they were. The note
// and the title follow after the settings.
void WriteIntelliLayout(const TIntelliLayout& l, const QString& folder) {
    QDir().mkpath(QDir(folder).filePath(QStringLiteral("IntelliRpt")));
    // QSettings saves in place and empties its file when the disk is full: the keys are set in
    // a scratch copy, whose bytes are then written whole.
    QTemporaryDir scratch;
    const QString draft = scratch.filePath(QStringLiteral("layout.ini"));
    // Starting from a copy of the present file preserves keys that writeKeys does not set. With no
    // file yet, the draft starts empty; a file that exists but can't be copied stops the save,
    // since those keys would be lost.
    if (QFile::exists(iniPath(folder)) && !QFile::copy(iniPath(folder), draft))
        throw std::runtime_error(QStringLiteral("无法读取文件%1").arg(iniPath(folder)).toStdString());
    writeKeys(l, draft);
    // Declared after the scratch folder and so closed before it: the folder removes itself at the
    // end of the function, and an open file could hinder that.
    QFile drafted(draft);
    // A layout always writes keys, so an empty draft means the scratch folder took nothing.
    // Carrying on would replace good settings with an empty file.
    if (!drafted.open(QIODevice::ReadOnly) || drafted.size() == 0)
        throw std::runtime_error(QStringLiteral("无法写入文件%1：临时文件夹无法写入").arg(iniPath(folder)).toStdString());
    WriteFileBytes(iniPath(folder), drafted.readAll());
    WriteTextFile(tailPath(folder), l.tailNote);
    WriteLineFile(titlePath(folder), l.title);
}

// --- The printed bill

TIntelliBill::TIntelliBill(const TIntelliLayout& layout, const QString& goodsWord, const QString& series)
    : layout_(layout), goodsWord_(goodsWord), series_(series) {
    report.name = QStringLiteral("QuickRep_Intelli");
}

// Tests run in order and the first problem is returned. The line count is stored only once the
// numbers and the row size have passed; on an earlier failure the caller's variable keeps its old
// value. Slot positions are not tested, and one that is no integer counts as 0 when placed.
QString TIntelliBill::Check(const TIntelliLayout& l, int* rowsPerPage) {
    const struct {
        const QString* value;
        const char* name;
    } sizes[] = {{&l.pageWidth, "纸宽"},  {&l.pageLength, "纸长"},   {&l.headLength, "表头长"}, {&l.tailLength, "表尾长"},
                 {&l.leftMargin, "左边距"}, {&l.rightMargin, "右边距"}, {&l.topMargin, "上边距"},  {&l.bottomMargin, "下边距"},
                 {&l.titleTop, "标题的上"}, {&l.tailTop, "尾注的上"}};
    bool ok = false;
    for (const auto& s : sizes)
        if (number(*s.value, &ok), !ok) return u(s.name) + u("必须是整数！");
    // A width matters only for a column in use, so an unused slot may hold any text. The message
    // counts columns from 1.
    for (size_t i = 0; i < l.body.size(); ++i)
        if (!l.body[i].field.isEmpty() && (number(l.body[i].width, &ok), !ok)) return u("表体第%1栏的宽度必须是整数！").arg(i + 1);
    const TRowSize* row = rowSize(l.rowHeight);
    if (!row) return u("请选择行大小！");
    // Millimetres become whole pixels, each length rounded by itself: 102 gives 386, 27 gives 102
    // and 24 gives 91. Build converts the same way, and the two must stay alike or the counted
    // lines would not fit the bands.
    const auto px = [](const QString& mm) { return std::round(mm.trimmed().toInt() * 3.7795); };
    // The lines share the page with the head and tail areas alone: the margins are not counted.
    const double body = px(l.pageLength) - px(l.headLength) - px(l.tailLength);
    // With the factory layout 386 - 102 - 91 leaves 193 pixels; divided by the 35 pixel row that
    // is 5.51, so 5 lines. A head and tail longer than the page give a negative number.
    const double rows = std::floor(body / row->height);
    // Stored before the range test, so a caller also gets the count of a refused layout, held
    // between 0 and 100000.
    if (rowsPerPage) *rowsPerPage = int(std::max(0.0, std::min(rows, 100000.0)));
    // A page must hold at least one line, and no more than a thousand.
    if (rows < 1 || rows > 1000)
        return u("每页只能打印%1行，应在1到1000行之间，请调整纸长、表头长、表尾长或行大小！").arg(rows < 0 ? 0 : int(std::min(rows, 100000.0)));
    return QString();
}

// Build and cells_ keep the returned reference or its address while more items are added, so the
// band must not move its items when it grows.
TReportItem& TIntelliBill::add(TReportBand& band, const QString& name, double left, double top, double width, double height, double size) {
    TReportItem i;
    i.name = name, i.left = left, i.top = top, i.width = width, i.height = height, i.size = size;
    return band.add(std::move(i));
}

// Takes two end points but stores the second as a distance from the first: a vertical line has
// width 0 and a horizontal one height 0.
TReportItem& TIntelliBill::line(TReportBand& band, const QString& name, double x1, double y1, double x2, double y2) {
    TReportItem i;
    i.kind = TReportItem::Line;
    i.name = name, i.left = x1, i.top = y1, i.width = x2 - x1, i.height = y2 - y1;
    return band.add(std::move(i));
}

// A field prints in the first slot that chose it: its caption followed by the value, no further
// right than the printable width.
template <size_t N>
void placeIn(const std::array<TIntelliSlot, N>& list, TReportBand& band, const QString& item, const QString& value, double printable) {
    for (const TIntelliSlot& s : list)
        if (s.field == item) {
            TReportItem label;
            // The width is what remains to the right edge, between 0 and 300. With 700 printable,
            // a label at 494 gets 206 and one at 310 gets 300; one that starts beyond the edge
            // gets 0 rather than a negative width.
            label.left = s.left.toInt(), label.top = s.top.toInt(), label.width = std::clamp(printable - label.left, 0.0, 300.0), label.height = 16;
            label.text = s.caption + value;
            band.add(std::move(label));
            return;
        }
}

void TIntelliBill::placeHead(const QString& item, const QString& value) {
    placeIn(layout_.head, *report.band(TBandKind::PageHeader), item, value, report.printableWidth());
}

void TIntelliBill::placeTail(const QString& item, const QString& value) {
    placeIn(layout_.tail, *report.band(TBandKind::PageFooter), item, value, report.printableWidth());
}

// Rows, maker, company numbers and nonePrice must be set before the call, because the totals and
// labels are worked out here. Call it once per object: bands, items and cells_ are appended and
// not cleared first. The report's callbacks hold this object's address, so it has to stay in place
// while the report is used.
bool TIntelliBill::Build(QString& error) {
    error = Check(layout_, &RowsPerPage);
    if (!error.isEmpty()) return false;
    const TIntelliLayout& l = layout_;
    const TRowSize& row = *rowSize(l.rowHeight);
    const auto px = [](const QString& mm) { return std::round(mm.trimmed().toInt() * 3.7795); };
    report.setCustomPaper(l.pageWidth.toInt(), l.pageLength.toInt());
    report.marginTop = l.topMargin.toInt(), report.marginBottom = l.bottomMargin.toInt();
    report.marginLeft = l.leftMargin.toInt(), report.marginRight = l.rightMargin.toInt();
    TReportBand& header = report.addBand(TBandKind::PageHeader, px(l.headLength));
    TReportBand& detail = report.addBand(TBandKind::Detail, row.height);
    TReportBand& footer = report.addBand(TBandKind::PageFooter, px(l.tailLength));
    const bool any = rows.count() > 0;
    // Head and tail values are taken from the first row and stand for the whole document; without
    // rows they are blank and only the captions print.
    const auto first = [&](const char* column) { return any ? rows.text(0, QString::fromLatin1(column)) : QString(); };

    TReportItem& title = add(header, QStringLiteral("lRptTitle"), 0, l.titleTop.toInt(), report.printableWidth(), 28, 16);
    title.text = l.title, title.family = u("黑体"), title.bold = true, title.align = 0x0004 | 0x0080;
    for (const TSlotField& f : kHeadFields) placeHead(u(f.item), *f.column ? first(f.column) : QString());

    // The table: each chosen column takes its width from the left.
    const std::vector<TIntelliBodyField> fields = IntelliBodyFields(goodsWord_, series_);
    // x is the left edge of the next column and ends as the right edge of the table. The two edges
    // stay -1 when their column is not chosen, which the footer tests below rely on.
    double x = 1, qtyEdge = -1, amtEdge = -1;
    for (const TIntelliColumn& c : l.body) {
        QString column;
        for (const TIntelliBodyField& f : fields)
            if (!c.field.isEmpty() && f.item == c.field) column = f.column;
        // Skips an unused slot, and also a field the current goods word or series does not offer.
        // Such a column takes no width, so the following ones move left.
        if (column.isEmpty()) continue;
        const double w = c.width.toInt();
        // Text before the @ is the heading. The part after it is used only by the BCaption
        // columns, as the same text in each row; for another column it is not printed.
        const int at = int(c.caption.indexOf('@'));
        TReportItem& heading = add(header, QStringLiteral("c") + column, x, 79, w, 16, 9);
        heading.text = at >= 0 ? c.caption.left(at) : c.caption, heading.align = 0x0004 | 0x0080;
        line(header, QStringLiteral("hsd") + column, x + w, 71, x + w, 99);
        line(detail, QStringLiteral("sd") + column, x + w, 0, x + w, row.height);
        const bool single = oneLine(column);
        // One pixel is left free at each side. In a 35 pixel row with top 7, a one-line cell
        // starts at 7 and is 28 high, while a wrapping cell starts at 0 and is 32 high.
        TReportItem& cell = add(detail, QStringLiteral("l") + column, x + 1, single ? row.top : 0, w - 2, single ? row.height - row.top : row.height - 3, row.font);
        cell.family = QStringLiteral("Arial Narrow");
        if (!single) cell.kind = TReportItem::RichText;
        if (column == QLatin1String("PerOut_Num") || column == QLatin1String("Pack_Num") || column == QLatin1String("Jian_Num") ||
            column == QLatin1String("Odd_Num") || column == QLatin1String("Out_UnitPrice") || column == QLatin1String("CurOut_Amt"))
            cell.align = 0x0002 | 0x0080;
        // feed fills the cells through these pointers for each line, so the order here is the
        // order of the columns.
        cells_.push_back({column, &cell, at >= 0 && column.startsWith(QLatin1String("BCaption")) ? c.caption.mid(at + 1) : QString()});
        if (column == QLatin1String("PerOut_Num")) qtyEdge = x + w;
        if (column == QLatin1String("CurOut_Amt")) amtEdge = x + w;
        x += w;
    }
    // The horizontal rules come after the loop because only now is x the full width of the table.
    line(header, QStringLiteral("QRShapeLine1"), 0, 71, x, 71);
    line(header, QStringLiteral("QRShapeLine2"), 0, 99, x, 99);
    line(header, QStringLiteral("QRShapeHead1"), 0, 71, 0, 99);
    line(detail, QStringLiteral("QRShapeDetail1"), 0, 0, 0, row.height);
    line(detail, QStringLiteral("QRShapeLine3"), 0, row.bottom, x, row.bottom);

    // The foot: page subtotals, the totals with the amount in capitals, the tail fields and note.
    line(footer, QStringLiteral("QRShapeLine4"), 0, 16, x, 16);
    line(footer, QStringLiteral("QRShapeLine5"), 0, 40, x, 40);
    line(footer, QStringLiteral("QRShapeVertLine0"), 0, 0, 0, 40);
    line(footer, QStringLiteral("QRShapeVertLine1"), x, 0, x, 40);
    line(footer, QStringLiteral("QRShapeSumBig"), 55, 17, 55, 40);
    add(footer, QStringLiteral("QRLabelSmallSum"), 57, 2, 80, 14, 10).text = u("本页小计：");
    add(footer, QStringLiteral("QRLabel236"), 17, 22, 36, 14, 10).text = u("总计");
    // The capitals end just before the total quantity box, which begins 60 pixels left of the
    // quantity edge. In the factory layout that edge is 376, giving a width of 253 from 61 to 314.
    // Without a quantity column they run almost to the table's edge, and they are never narrower
    // than 80.
    TReportItem& capitals = add(footer, QStringLiteral("lBigAmt"), 61, 22, std::max(80.0, (qtyEdge > 0 ? qtyEdge - 60 : x) - 63), 14, 10);
    TReportItem* sumQty = nullptr;
    TReportItem* sumAmt = nullptr;
    TReportItem* totalQty = nullptr;
    TReportItem* totalAmt = nullptr;
    // The sum boxes hang on the quantity edge: without that column there are no sums at all, and
    // amount sums need both columns. The pointers left null are tested wherever they are used.
    if (qtyEdge > 0) {
        line(footer, QStringLiteral("QRShapeNumSum"), qtyEdge, 0, qtyEdge, 40);
        sumQty = &add(footer, QStringLiteral("lSumNum"), qtyEdge - 60, 2, 57, 14, 10);
        totalQty = &add(footer, QStringLiteral("lTotalSumNum"), qtyEdge - 60, 22, 57, 14, 10);
        if (amtEdge > 0) {
            sumAmt = &add(footer, QStringLiteral("lSumAmt"), qtyEdge + 3, 2, amtEdge - qtyEdge - 6, 14, 10);
            totalAmt = &add(footer, QStringLiteral("lTotalSumAmt"), qtyEdge + 3, 22, amtEdge - qtyEdge - 6, 14, 10);
        }
        for (TReportItem* i : {sumQty, totalQty, sumAmt, totalAmt})
            if (i) i->align = 0x0002 | 0x0080;
    }
    if (amtEdge > 0) line(footer, QStringLiteral("QRShapeAmtSum"), amtEdge, 0, amtEdge, 40);
    placeTail(u("制表人"), maker);
    for (const TSlotField& f : kTailFields) placeTail(u(f.item), *f.column ? first(f.column) : QString());
    placeTail(u("公司电话"), companyTel);
    placeTail(u("公司传真"), companyFax);
    TReportItem& note = add(footer, QStringLiteral("lTail"), 0, l.tailTop.toInt(), report.printableWidth(), 40, 9);
    note.kind = TReportItem::RichText, note.text = l.tailNote;

    // Pages, blank lines and the page sums.
    const int n = rows.count();
    // With 5 lines a page, 12 rows give 3 pages and 3 blank lines, 10 rows give 2 pages and none,
    // and no rows still give one page of 5 blank lines. Check has ensured at least one line a
    // page, so the division holds.
    PageCount = std::max(1, (n + RowsPerPage - 1) / RowsPerPage);
    FillRows = n > 0 && n % RowsPerPage == 0 ? 0 : RowsPerPage - n % RowsPerPage;
    // Pages count from 1, so entry 0 stays unused and the vectors are one longer than the page
    // count.
    pageQty.assign(size_t(PageCount) + 1, 0.0);
    pageAmt.assign(size_t(PageCount) + 1, 0.0);
    double qty = 0, amt = 0;
    for (int r = 0; r < n; ++r) {
        const double q = rows.value(r, QStringLiteral("PerOut_Num")).toDouble(), a = rows.value(r, QStringLiteral("CurOut_Amt")).toDouble();
        // With 5 lines a page, rows 0 to 4 add to page 1 and row 5 is the first of page 2. This
        // must agree with the way the report breaks pages by rowsPerPage.
        pageQty[size_t(r / RowsPerPage + 1)] += q, pageAmt[size_t(r / RowsPerPage + 1)] += a;
        qty += q, amt += a;
    }
    qtyPos = amtPos = 1;
    // nonePrice blanks the amount in figures, in capitals, in the page sums and in the cells;
    // quantities still print.
    const QString amountText = nonePrice ? QString() : FormatAmt(amt);
    if (totalQty) totalQty->text = FormatQty(qty);
    if (totalAmt) totalAmt->text = amountText;
    capitals.text = nonePrice ? QString() : AmountToCapital(amt);
    // Each print of the footer takes the next page's sum and moves on, so the footer has to be
    // printed once per page and in page order. Past the last page it shows the sum as 0 instead of
    // reading beyond the vector.
    if (sumQty) sumQty->onPrint = [this](QString& t) { t = FormatQty(qtyPos < int(pageQty.size()) ? pageQty[size_t(qtyPos)] : 0), ++qtyPos; };
    if (sumAmt)
        sumAmt->onPrint = [this](QString& t) {
            t = nonePrice ? QString() : FormatAmt(amtPos < int(pageAmt.size()) ? pageAmt[size_t(amtPos)] : 0);
            ++amtPos;
        };
    // Placed here rather than with the other head fields because the total is known only after the
    // rows have been added up.
    placeHead(u("总金额"), amountText);
    // The page labels print only "第n页/共m页", without their captions.
    const QString pageText = u("第%1页/共") + QString::number(PageCount) + u("页");
    // Follows the same rule as placeIn: the first slot that chose the page number wins, and the
    // width is cut at the printable edge, here with a limit of 160.
    const auto pageLabel = [&](const auto& list, TReportBand& band, const QString& name) {
        for (const TIntelliSlot& s : list)
            if (s.field == u("页码")) {
                const double left = s.left.toInt();
                TReportItem& p = add(band, name, left, s.top.toInt(), std::clamp(report.printableWidth() - left, 0.0, 160.0), 16, 9);
                p.kind = TReportItem::PageNumber, p.text = pageText;
                return;
            }
    };
    pageLabel(l.head, header, QStringLiteral("lPageCount"));
    pageLabel(l.tail, footer, QStringLiteral("lPageCount2"));
    report.title = l.title;
    report.rowsPerPage = RowsPerPage;
    report.knownPages = PageCount;
    report.needData = [this] { return feed(); };
    return true;
}

QString TIntelliBill::cellText(const Cell& c) const {
    const QString& col = c.column;
    // The number comes from the current position, which counts from 0, so feed must take the texts
    // before it moves to the next row.
    if (col == QLatin1String("RecNo")) return QString::number(rows.position() + 1);
    if (col.startsWith(QLatin1String("BCaption"))) return c.constant;
    if (col == QLatin1String("PerOut_Num") || col == QLatin1String("Pack_Num")) return FormatQty(rows.value(col));
    if (col == QLatin1String("Jian_Num") || col == QLatin1String("Odd_Num")) {
        // Splits the quantity into full packs and loose units: 25 in packs of 10 gives 2 and 5.
        // The sign is dropped first, so -25 gives the same pair, where rounding down would make it
        // -3 packs. A pack size of 0 leaves both cells blank instead of dividing by it.
        const double pack = rows.number(QStringLiteral("Pack_Num"));
        if (pack == 0) return QString();
        const double qty = std::fabs(rows.number(QStringLiteral("PerOut_Num"))), whole = std::floor(qty / pack);
        return FormatQty(col == QLatin1String("Jian_Num") ? whole : qty - whole * pack);
    }
    if (col == QLatin1String("Out_UnitPrice") || col == QLatin1String("CurOut_Amt")) return nonePrice ? QString() : FormatAmt(rows.value(col));
    return rows.text(col);
}

// Supplies one detail line per call and returns false when the bill is complete. The same cell
// items are reused for each line, so their texts must be printed before the next call. It begins
// at the row where `rows` currently stands.
bool TIntelliBill::feed() {
    if (!rows.eof()) {
        for (const Cell& c : cells_) c.item->text = cellText(c);
        rows.next();
        return true;
    }
    // After the rows come blank lines that fill up the last page: 12 rows at 5 a page are followed
    // by 3 of them, making 15 lines on 3 full pages. FillRows counts down as they are used.
    if (FillRows > 0) {
        for (const Cell& c : cells_) c.item->text.clear();
        --FillRows;
        return true;
    }
    // Goes back to the first row, so the rows can be read from the start again.
    rows.first();
    return false;
}
