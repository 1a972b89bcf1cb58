/*
 * Decides which tables an exchange of each kind carries, in what order, with how many keys and
 * under which filter. One table of rows feeds both the tick boxes offered to the user and the
 * default key counts. ExportPlan turns a choice into ordered steps through the local Plan builder,
 * and AcceptedTables replays that same planner over the possible choices, so the list for reading
 * follows the list for writing without being kept by hand. Nothing here touches the database; the
 * only lasting state is constant lists built on first use.
 */
#include "config/exchange_tables.h"

#include "core/sql_lang.h"

#include <QHash>

namespace {
using enum ExchangeTab;
using enum BoxShown;

// One row per tick box. The key count sits beside the box because it is needed only here, when a
// step is built without an explicit count. PriceOption and OperatorRights are not tables: they
// have 0 keys, never become a step, and only change how other steps are planned.
struct BoxRow {
    ExportBox box;
    int keys;
};

// clang-format off
const BoxRow kBoxes[] = {
    // caption                 table                 tab     ticked shown      keys
    {{"大类",                  "cMaterialBigType",   Code,   true,  Always},   1},
    {{"中类",                  "cMidType",           Code,   true,  FourDir},  2},
    {{"小类",                  "cMaterialTinyType",  Code,   true,  Always},   2},
    {{"计量单位",              "cMaterialUnit",      Code,   true,  Always},   1},
    {{"{goods}字典",           "aMaterial",          Code,   true,  Always},   1},
    {{"包含{goods}价格",       "PriceOption",        Code,   false, Always},   0},
    {{"{goods}组字典",         "aMateGroup",         Code,   true,  Always},   1},
    {{"仓库",                  "aStorePos",          Code,   true,  Always},   2},
    {{"剂型",                  "cReagentType",       Code,   true,  Medicine}, 1},
    {{"维修方式",              "cFixMode",           Code,   true,  Repair},   1},
    {{"客户类别",              "cClientType",        Code,   false, Always},   1},
    {{"客户结算方式",          "cBalanceMode",       Code,   false, Always},   1},
    {{"省份",                  "cProvince",          Code,   false, Always},   1},
    {{"城市",                  "cCity",              Code,   false, Always},   1},
    {{"入会情况",              "cEnrollment",        Code,   false, Always},   1},
    {{"教育程度",              "cEduDegree",         Code,   false, Always},   1},
    {{"职业",                  "cMetier",            Code,   false, Always},   1},
    {{"家庭结构",              "cFamilyStructrue",   Code,   false, Always},   1},
    {{"家庭收入",              "cFamilyMInclude",    Code,   false, Always},   1},
    {{"卡别",                  "cCardType",          Code,   false, Always},   1},
    {{"颜色",                  "cColor",             Code,   false, Always},   1},
    {{"付款方式",              "cAmtMode",           Code,   false, Always},   1},
    {{"收入类别",              "cEarnType",          Code,   false, Always},   1},
    {{"支出类别",              "cPayType",           Code,   false, Always},   1},
    {{"单据种类(采购)",        "ciBillType",         Code,   false, Always},   1},
    {{"业务类型(采购)",        "ciBizType",          Code,   false, Never},    1},
    {{"单据种类(销售)",        "coBillType",         Code,   false, Always},   1},
    {{"业务类型(销售)",        "coBizType",          Code,   false, BizType},  1},
    {{"供应商类别",            "cSupplyType",        Code,   false, Always},   1},
    {{"运输方式",              "cTrafficMode",       Code,   false, Traffic},  1},

    {{"单位信息",              "cComUnit",           Data,   false, Always},   1},
    {{"员工信息",              "aStuff",             Data,   false, Always},   1},
    {{"客户",                  "aClient",            Data,   true,  Always},   2},
    {{"供应商",                "cSupplierCom",       Data,   false, Always},   2},
    {{"入库信息",              "aAuditor",           Data,   false, Always},   2},
    {{"出库信息",              "aOutMemo",           Data,   true,  Always},   2},
    {{"盘点信息",              "aCheck",             Data,   false, Always},   2},
    {{"收入情况",              "aShouldGet",         Data,   false, Always},   2},
    {{"来款信息",              "aComeAmt",           Data,   false, Always},   2},
    {{"支出情况",              "aSupplierPay",       Data,   false, Always},   2},
    {{"付款信息",              "aGoAmt",             Data,   false, Always},   2},
    {{"采购订单",              "aIndent",            Data,   false, Always},   2},
    {{"供应商回执单",          "aReceipt",           Data,   false, Receipt},  2},
    {{"报价单",                "aOutPrice",          Data,   false, Always},   2},
    {{"预留单",                "aHold",              Data,   false, Hold},     2},
    {{"合同",                  "aPact",              Data,   false, Pact},     2},
    {{"库房温湿度记录",        "gStoreRec",          Data,   false, Medicine}, 2},
    {{"员工业务培训记录",      "gTrainRec",          Data,   false, Medicine}, 2},
    {{"设备设施一览表",        "gEquipment",         Data,   false, Medicine}, 2},
    {{"不合格药品登记表",      "gNotQuaMedi",        Data,   false, Medicine}, 2},
    {{"药品养护",              "gMediCare",          Data,   false, Medicine}, 2},
    {{"报修单",                "bCarFix",            Data,   false, Repair},   2},
    {{"报修单明细",            "bCarSubFix",         Data,   false, Repair},   3},
    {{"结算单",                "bSettle",            Data,   false, Repair},   3},
    {{"车辆订购单",            "bCarPre",            Data,   false, Repair},   2},
    {{"库存数量(指本单位的库存数量)", "aRemainNum",  Data,   false, Always},   3},
    {{"操作员权限",            "OperatorRights",     Data,   false, Distribution}, 0},

    {{"基本参数信息",          "sPara",              System, false, Always},   0},
    {{"参数设置",              "sPaEx",              System, false, Always},   1},
    {{"操作员组",              "sGroup",             System, false, Always},   1},
    {{"操作员组权限",          "sGroupPower",        System, false, Always},   2},
    {{"操作员",                "sOperator",          System, false, Always},   1},
    {{"日志",                  "sLog",               System, false, Always},   1},
};
// clang-format on

const QList<ExportBox>& boxes() {
    // Built once on the first call and never changed afterwards. ExportBoxes hands out a view into
    // this storage, so the list must stay static and unmodified.
    static const QList<ExportBox> list = [] {
        QList<ExportBox> l;
        for (const BoxRow& r : kBoxes) l << r.box;
        return l;
    }();
    return list;
}

// Looks up the default key count by exact, case-sensitive name. A name without a row gets 1, so a
// misspelt or newly planned table fails silently here rather than loudly; give each new table its
// row in kBoxes.
int keysOf(const QString& table) {
    for (const BoxRow& r : kBoxes)
        if (table == QLatin1String(r.box.table)) return r.keys;
    return 1;
}

// Series 1, 3 and 5 count as medicine and add the reagent and g-tables to a plan. Series 4 is
// tested separately as repair, and series 2 gets neither addition.
bool medicine(const QString& series) {
    return series == QLatin1String("1") || series == QLatin1String("3") || series == QLatin1String("5");
}

// Collects the steps of one export in the order they are added. It keeps a reference to the
// choice, not a copy, so the choice must outlive the builder; ExportPlan keeps both within one
// call.
class Plan {
public:
    explicit Plan(const ExportChoice& c) : c_(c) {}
    // Only when its box asked for it.
    void ticked(const QString& table, int keys = -1) {
        // The order of the plan comes from the order of these calls, never from the order in which
        // boxes were ticked.
        if (c_.ticked.contains(table)) always(table, keys);
    }
    void always(const QString& table, int keys = -1, const QString& where = QString()) {
        ExportStep s;
        s.table = table;
        // Only a negative count means "look it up". An explicit 0 is kept, and so is a 0 found in
        // the rows, as for sPara.
        s.keys = keys < 0 ? keysOf(table) : keys;
        if (!where.isEmpty()) s.where = where;
        // Source and written name start out equal. A caller that wants the rows written under
        // another name changes writtenAs afterwards, and the table that is read stays as it was.
        s.writtenAs = table;
        s.box = table;
        steps_ << s;
    }
    // Big, mid and tiny classes: the tiny keys grow with the mid class.
    void classes(bool onlyTicked) {
        // One lambda serves both uses: the code export respects the ticks, while head office's
        // finance takes the classes regardless of them.
        const auto add = [&](const QString& t, int keys) { onlyTicked ? ticked(t, keys) : always(t, keys); };
        add(QStringLiteral("cMaterialBigType"), 1);
        // Without the mid level the tiny class has 2 keys, the same as its row in kBoxes. With it
        // the count is 4, which the row does not know, so the counts are passed explicitly here. A
        // ticked cMidType is ignored when fourDir is off.
        if (!c_.fourDir) {
            add(QStringLiteral("cMaterialTinyType"), 2);
        } else {
            add(QStringLiteral("cMidType"), 2);
            add(QStringLiteral("cMaterialTinyType"), 4);
        }
    }
    // Gives out the list itself, not a copy, so that ExportPlan can adjust steps already added.
    QList<ExportStep>& steps() { return steps_; }

private:
    const ExportChoice& c_;
    QList<ExportStep> steps_;
};

// The condition brings its own leading and trailing space, so it can be joined to a statement as
// it is. The unit goes through QuotedStr instead of being pasted in raw.
QString unitWhere(const QString& unit) { return QStringLiteral(" where ComUnit_ID=") + QuotedStr(unit) + ' '; }
}  // namespace

std::span<const ExportBox> ExportBoxes() { return {boxes().constData(), size_t(boxes().size())}; }

// Each kind has its own fixed order of tables. Adding a table to a plan also makes AcceptedTables
// admit it for that kind, since that function calls this one.
QList<ExportStep> ExportPlan(const ExportChoice& c) {
    Plan plan(c);
    const bool med = medicine(c.series), repair = c.series == QLatin1String("4");
    switch (c.kind) {
    case ExchangeKind::Code:
        plan.classes(true);
        for (const char* t : {"cMaterialUnit", "aMaterial", "aMateGroup", "aStorePos", "cReagentType", "cFixMode",
                              "cClientType", "cBalanceMode", "cProvince", "cCity", "cEnrollment", "cEduDegree", "cMetier",
                              "cFamilyStructrue", "cFamilyMInclude", "cCardType", "cColor", "cAmtMode", "cEarnType",
                              "cPayType", "ciBillType", "ciBizType", "coBillType", "coBizType", "cSupplyType",
                              "cTrafficMode"})
            plan.ticked(QString::fromLatin1(t));
        // Runs after the steps exist, because it marks the aMaterial step already in the plan.
        // Leaving PriceOption unticked sets zeroPrices; if aMaterial itself is not ticked there is
        // no step to mark and the loop changes nothing.
        for (ExportStep& s : plan.steps())
            if (s.table == QLatin1String("aMaterial")) s.zeroPrices = !c.ticked.contains(QStringLiteral("PriceOption"));
        break;
    case ExchangeKind::System:
        for (const char* t : {"sPara", "sPaEx", "sGroup", "sGroupPower", "sOperator", "sLog"})
            plan.ticked(QString::fromLatin1(t));
        break;
    case ExchangeKind::Distribution:
        for (const char* t : {"cEnrollment", "cEduDegree", "cMetier", "cFamilyStructrue"}) plan.always(QString::fromLatin1(t));
        plan.always(QStringLiteral("cMaterialBigType"), 1);
        // The tiny class has 2 keys here whatever fourDir says, and cMidType is not part of this
        // plan, unlike in the code export.
        plan.always(QStringLiteral("cMaterialTinyType"), 2);
        // Head office's operators and their rights; the operators leave without passwords.
        if (c.ticked.contains(QStringLiteral("OperatorRights")))
            for (const char* t : {"sGroup", "sGroupPower", "sOperator"}) plan.always(QString::fromLatin1(t));
        plan.always(QStringLiteral("aMaterial"));
        plan.always(QStringLiteral("cMaterialUnit"));
        plan.always(QStringLiteral("aAuditor"), -1, unitWhere(c.targetUnit));
        // Of the target unit's supplier rows only the one naming the current unit goes out. With
        // target 02 and current 01 the condition asks for ComUnit_ID 02 and SupplierCom_ID 01.
        plan.always(QStringLiteral("cSupplierCom"), -1,
                    QStringLiteral(" where ComUnit_ID=") + QuotedStr(c.targetUnit) +
                        QStringLiteral(" and SupplierCom_ID=") + QuotedStr(c.currentUnit) + ' ');
        plan.always(QStringLiteral("aStorePos"), -1, unitWhere(c.targetUnit));
        plan.ticked(QStringLiteral("aRemainNum"));
        break;
    case ExchangeKind::Data:
        for (const char* t : {"cComUnit", "aStuff", "aClient", "cSupplierCom", "aAuditor"}) plan.ticked(QString::fromLatin1(t));
        // Store positions go with every data export, ticked or not; the tables around them depend
        // on their boxes.
        plan.always(QStringLiteral("aStorePos"));
        for (const char* t : {"aOutMemo", "aCheck", "aShouldGet", "aComeAmt", "aSupplierPay", "aGoAmt", "aIndent",
                              "aReceipt", "aOutPrice", "aHold", "aPact"})
            plan.ticked(QString::fromLatin1(t));
        // The series is checked as well as the tick, so a ticked box of another series adds no
        // step.
        if (med)
            for (const char* t : {"gStoreRec", "gTrainRec", "gEquipment", "gNotQuaMedi", "gMediCare"})
                plan.ticked(QString::fromLatin1(t));
        if (repair)
            for (const char* t : {"bCarFix", "bCarSubFix", "bSettle", "bCarPre"}) plan.ticked(QString::fromLatin1(t));
        plan.ticked(QStringLiteral("aRemainNum"));
        break;
    case ExchangeKind::RemoteStore:
        // No ticks are consulted for this kind: the plan is the same for every choice.
        for (const char* t : {"cClientType", "aClient", "cProvince", "cCity", "cEnrollment", "cEduDegree", "cMetier",
                              "cFamilyStructrue", "cFamilyMInclude", "cCardType", "cSupplyType", "cSupplierCom",
                              "aIndent", "aReceipt", "aOutPrice"})
            plan.always(QString::fromLatin1(t));
        break;
    case ExchangeKind::HeadFinance:
        plan.classes(false);
        plan.always(QStringLiteral("cMaterialUnit"));
        plan.always(QStringLiteral("cColor"));
        if (med) plan.always(QStringLiteral("cReagentType"));
        for (const char* t : {"aMaterial", "aStorePos", "cTrafficMode", "cAmtMode", "sLog"}) plan.always(QString::fromLatin1(t));
        // Applies to whatever step was added last, so sLog must remain the final entry of the loop
        // above. A table appended after it would be written as skLog in its place.
        plan.steps().last().writtenAs = QStringLiteral("skLog");
        break;
    }
    return plan.steps();
}

// Returns the union of what any export of this kind could write. All boxes are ticked, then both
// class layouts and all five series are planned, so a file from a unit with other settings is
// still recognised. The units stay unset, which affects only the conditions, and those are not
// read here.
QList<AcceptedTable> AcceptedTables(ExchangeKind kind) {
    ExportChoice every;
    every.kind = kind;
    for (const BoxRow& r : kBoxes) every.ticked << QString::fromLatin1(r.box.table);
    QList<AcceptedTable> accepted;
    for (const bool fourDir : {false, true}) {
        for (const char* series : {"1", "2", "3", "4", "5"}) {
            every.fourDir = fourDir;
            every.series = QString::fromLatin1(series);
            for (const ExportStep& s : ExportPlan(every)) {
                // Matches on the written name, since that is what stands in the file: head
                // office's finance yields skLog, not sLog.
                auto it = std::find_if(accepted.begin(), accepted.end(),
                                       [&](const AcceptedTable& a) { return a.table == s.writtenAs; });
                // A table keeps every distinct key count it can have. For the code export
                // cMaterialTinyType gets 2 from the passes without the mid class and 4 from those
                // with it, ending as {2, 4}; the repeats from the other series add nothing.
                if (it == accepted.end()) accepted << AcceptedTable{s.writtenAs, {s.keys}};
                else if (!it->keys.contains(s.keys)) it->keys << s.keys;
            }
        }
    }
    return accepted;
}

// The column name is raised to upper case before the lookup, so its case does not matter, but new
// entries in the set must be written in capitals or they will never match.
bool IsGoodsPriceColumn(const QString& column) {
    static const QSet<QString> prices{"INPRICE_AMT", "COST_PRICE",      "RETAIL_PRICE", "JOB_PRICE",
                                      "LOWEST_AMT",  "FIRST_PRICE",     "IN_AGIO",      "RETAILPRICE_PER",
                                      "MFIX_PER",    "MID_RETAILPRICE", "TINY_RETAILPRICE"};
    return prices.contains(column.toUpper());
}
