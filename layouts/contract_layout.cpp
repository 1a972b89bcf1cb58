// The sales contract as a bill layout: its head, its goods table and its footer of clauses and
// signature blocks.
#include "layouts/contract_layout.h"

#include "common/value_format.h"
#include "core/gbk_text.h"

namespace {
using F = TCellFormat;

// 210 mm of paper less 12 mm on either side; the margins in the spec below have to agree with it.
constexpr double kWidth = 186;   // A4 portrait, 12 mm side margins
constexpr int kClauseRow = 1;    // the clauses follow the amount in capitals
// The clauses fill rows 1 to 12, because three of the entries share one row. Row 13 stays free, so
// one more clause line fits before the texts would run into the signature blocks.
constexpr int kPartyRow = 14;    // the signature blocks follow the clauses

// A long name prints the pattern smaller, a long pattern the quantity, from that line on.
QString pattern(TBillLayout& l) {
    // Nine Chinese characters are 18 bytes and keep the size; ten are 20 bytes and shrink it. The
    // size is set on the cell itself and not put back, so it holds for the lines that follow.
    if (GbkLength(l.rows.text(QStringLiteral("Material_Name"))) > 18) l.at(QStringLiteral("cPattern")).size = 10;
    return l.rows.text(QStringLiteral("Material_Pattern"));
}
// A line without a delivery date (stored as the first day of 1900) prints none.
QString deliverDate(TBillLayout& l) {
    const QString date = l.rows.text(QStringLiteral("Deliver_Date"));
    // Only the beginning is compared, so a time of day after the date does not matter.
    return date.startsWith(QLatin1String("1900-01-01")) ? QString() : date;
}
// The quantity shrinks because of its neighbour's text, not its own: seven Chinese characters in
// the pattern are 14 bytes, over the limit of 13.
QString quantity(TBillLayout& l) {
    if (GbkLength(l.rows.text(QStringLiteral("Material_Pattern"))) > 13) l.at(QStringLiteral("cQty")).size = 10;
    return FormatQty(l.rows.value(QStringLiteral("Pact_Num")));
}

// One party's block: caption row, then name, address, representative, agent, telephone, fax,
// bank, account and post code, each a row; `left` is the block's start.
std::vector<TLayoutText> party(double left, const char* caption, const char* name, const char* addr, const char* man,
                               const char* tel, const char* fax, const char* bank, const char* account, const char* post,
                               const char* nameCaption, const char* addrCaption, const char* bankCaption, const char* agent) {
    // Each block is 93 mm wide. Captions with a separate value start 1 mm in, and the value begins
    // 27 mm from the block's edge and is 93 - 27 - 1 = 65 mm wide, which leaves 1 mm free at the
    // right.
    const double half = kWidth / 2, c = 27, r = kPartyRow;
    // A start of exactly 0 marks the seller's block, and any other start gets the buyer's caption.
    // The rows run from kPartyRow to kPartyRow + 9, which the frame height in
    // RuleClausesAndFrameParties has to match.
    return {{caption, left == 0 ? "供    方" : "需    方", int(r), left, half, 1},
            {nameCaption, "单位名称(章)：", int(r) + 1, left + 1, c},   {name, "", int(r) + 1, left + c, half - c - 1},
            {addrCaption, "单位地址：", int(r) + 2, left + 1, c},       {addr, "", int(r) + 2, left + c, half - c - 1},
            {man, "法定代表人：", int(r) + 3, left + 1, half - 2},       {agent, "委托代理人：", int(r) + 4, left + 1, half - 2},
            {tel, "电话：", int(r) + 5, left + 1, half - 2},            {fax, "传真：", int(r) + 6, left + 1, half - 2},
            {bankCaption, "开户银行：", int(r) + 7, left + 1, c},       {bank, "", int(r) + 7, left + c, half - c - 1},
            {account, "银行帐号： ", int(r) + 8, left + 1, half - 2},   {post, "邮编： ", int(r) + 9, left + 1, half - 2}};
}
}  // namespace

// The order of the entries is the order of the printed rows. The transport mode and the freight
// must directly follow the delivery address, since the spec puts the three on one row and moves on
// only after the freight.
const std::vector<TQRPact_F::Clause>& TQRPact_F::Clauses() {
    static const std::vector<Clause> clauses{
        {"lQuali_Term", "二、质量要求、技术标准、供方对质量负责的条件和期限：", "Quali_Term"},
        {"lDeliver_Addr", "三、交（提）货地点：", "Deliver_Addr"},
        {"lTrafficMode_ID", "运输方式：", "TrafficMode_Name"},
        {"lTraffic_Fee", "运费：", "Traffic_Fee"},
        {"lTraffic_Desc", "四、运输方式及到达站港和费用负担：", "Traffic_Desc"},
        {"lBad_Cacu", "五、合理损耗及计算方法：", "Bad_Cacu"},
        {"lPack_Recy", "六、包装标准、包装物的供应与回收：", "Pack_Recy"},
        {"lCheck_Doubt", "七、验收标准、方法及提出疑议期限：", "Check_Doubt"},
        {"lBak_Serve", "八、随机备品、备件工具数量及供应方法：", "Bak_Serve"},
        {"lSettle_Term", "九、结算方式及期限：", "Settle_Term"},
        {"lPact_Affix", "十、如需提供担保，另立合同担保书，作为合同附件：", "Pact_Affix"},
        {"lFell_Duty", "十一、违约责任：", "Fell_Duty"},
        {"lBother_Solve", "十二、解决合同纠纷方式：", "Bother_Solve"},
        {"lOther_Matter", "十三、其他约定事项：", "Other_Matter"},
    };
    return clauses;
}

const TBillLayoutSpec& TQRPact_F::QuickRepaPact() {
    static const TBillLayoutSpec spec = [] {
        const double w = kWidth;
        // The amount in capitals holds row 0 alone. RuleClausesAndFrameParties measures its lines
        // and frames from this item.
        std::vector<TLayoutText> foot{{"lPactBigAmt", "合计人民币金额（大写）：", 0, 1}};
        // The clauses one a line; 三 carries the transport mode, the freight and its unit.
        int row = kClauseRow;
        // Entries without a branch of their own take a full row, 1 mm in from both sides, and step
        // `row` themselves.
        for (const Clause& c : Clauses()) {
            const QString name = QString::fromLatin1(c.name);
            // The shared row divides up the 186 mm: the address from 1 to 94, the transport mode
            // from 96.7 to 141.4, the freight from 143.2 to 176.7, and its unit from there to the
            // right edge.
            if (name == QLatin1String("lDeliver_Addr")) foot.push_back({c.name, c.prefix, row, 1, w * 0.5});
            else if (name == QLatin1String("lTrafficMode_ID")) foot.push_back({c.name, c.prefix, row, w * 0.52, w * 0.24});
            else if (name == QLatin1String("lTraffic_Fee")) {
                foot.push_back({c.name, c.prefix, row, w * 0.77, w * 0.18});
                foot.push_back({"lTraffic_FeeUnit", "元", row, w * 0.95, w * 0.05});
                // Only the freight closes the shared row. Stepping earlier would push the rest of
                // clause 三 onto the next line.
                ++row;
            } else foot.push_back({c.name, c.prefix, row++, 1, w - 2});
        }
        // The arguments are item names in the order party() takes them: first the values, then the
        // names of the three fixed captions, last the agent. Swapping two compiles without
        // complaint but puts a caption on the wrong item.
        for (const TLayoutText& t : party(0, "lSellerCaption", "lComUnit_Name1", "lPost_Addr1", "llinkMan_Name", "lTel1", "lFax11",
                                          "lClient_Bank1", "lBank_AccNo1", "lPostNo1", "QRLabel20", "QRLabel3", "QRLabel21", "lAgent1"))
            foot.push_back(t);
        for (const TLayoutText& t : party(w / 2, "lBuyerCaption", "lClient_Name2", "lPost_Addr2", "llinkMan_Name2", "lTel2",
                                          "lClientFax2", "lClient_Bank2", "lBank_AccNo2", "lPostNo2", "QRLabel22", "QRLabel24",
                                          "QRLabel33", "lAgent2"))
            foot.push_back(t);
        // The goods line is set as 24 pixels and turned into millimetres here. The remark's font
        // rule starts at 0 bytes, so it applies to every text and the column prints at 10 instead
        // of 11.
        TBillLayoutSpec s{
            "TQRPact_F", "QuickRepaPact", "", 210, 297, 15, 8, 12, 12, "A4", 11, 24 / kPixelsPerMm, "lPact_Name",
            {{"lComUnit_Name2", "供方：", 0, 0, w * 0.6}, {"lPact_No", "合同编号：", 0, w * 0.62},
             {"lClientName", "需方：", 1, 0, w * 0.6}, {"lPact_Date", "签订日期：", 1, w * 0.62},
             {"lPact_Addr", "签订地点：", 2, w * 0.62},
             {"QRLabel23", "一、商品名称、规格型号、单位、单价、总金额", 3, 0}},
            {
                {"cName", "%g名称", "Material_Name", 30, F::Text},
                {"cPattern", "规格型号", "", 20, F::Text, false, 0, {}, false, false, pattern},
                {"cUnit", "单位", "MaterialUnit_Name", 8, F::Text, false, 1},
                {"cQty", "数量", "", 11, F::Qty, false, 2, {}, false, false, quantity},
                {"cPrice", "单价", "UnitPrice", 12, F::AmtSep, true},
                {"cAmt", "总金额", "CurOut_Amt", 14, F::AmtSep, true},
                {"cDate", "交货时间", "", 14, F::Text, false, 0, {}, false, false, deliverDate},
                {"cRemark", "备注", "Row_Remark", 16, F::Text, false, 0, {{0, 10}}},
            },
            nullptr,
            {{"cQty", nullptr, "lTotalSumNumPact"}, {"cAmt", nullptr, "lTotalSumAmtPact"}},
            nullptr,
            foot,
            nullptr, nullptr, nullptr, nullptr,
        };
        // These members have defaults and stand at the end of the spec, so they are set by name
        // after the positional list.
        s.totalCaption = "合    计";
        s.sizes.title = 11;
        s.sizes.headRow = 6;
        s.sizes.textRow = 6;
        return s;
    }();
    return spec;
}

void TQRPact_F::RuleClausesAndFrameParties(TBillLayout& layout) {
    TReportBand* footer = layout.report.band(TBandKind::PageFooter);
    // Without a page footer nothing is drawn and the capitals label is not even looked up.
    if (!footer) return;
    const TReportItem& capitals = layout.at(QStringLiteral("lPactBigAmt"));
    layout.at(QStringLiteral("lPactBigAmt")).bold = true;
    const double width = kWidth * kPixelsPerMm;
    const double rowPx = capitals.height;
    const double top = capitals.top;
    // One rule goes under each row from 1 to 13, the free row included. The last falls at 14 row
    // heights, on the top edge of the two frames.
    for (int r = kClauseRow; r < kPartyRow; ++r) {
        TReportItem rule;
        rule.kind = TReportItem::Line;
        rule.name = QStringLiteral("lineClause%1").arg(r);
        // Row 0 begins at `top`, so the bottom of row r lies r + 1 row heights down: the rule of
        // row 1 is two heights below.
        rule.top = top + (r + 1) * rowPx;
        rule.width = width;
        footer->add(rule);
    }
    // Side 0 starts at the left edge and side 1 at the middle, 93 mm in, the same start the
    // buyer's texts were given.
    for (int side = 0; side < 2; ++side) {
        TReportItem frame;
        frame.kind = TReportItem::Frame;
        frame.name = side == 0 ? QStringLiteral("frameSeller") : QStringLiteral("frameBuyer");
        frame.left = side * width / 2;
        frame.top = top + kPartyRow * rowPx;
        frame.width = width / 2;
        // Ten rows: the caption row and the nine under it that party() lays out.
        frame.height = 10 * rowPx;
        footer->add(frame);
    }
}
