// The contract and the reservation queries.
#include "presales/contract_query.h"

#include "common/window_registry.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "printing/print_services.h"
#include "common/picker_services.h"
#include "presales/contract_window.h"
#include "presales/reservation_window.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace {
using K = QueryFieldKind;
// The partial state is in the list too, so a rule that treats 部分出库 differently has to test for it
// by itself, as both allowed functions below do.
const QString kDelivered[] = {QStringLiteral("全部出库"), QStringLiteral("超额出库"), QStringLiteral("部分出库")};

// Compares the whole text; an empty or unknown state counts as not delivered.
bool delivered(const QString& state) { return std::find(std::begin(kDelivered), std::end(kDelivered), state) != std::end(kDelivered); }

// Describes the contract query to the shared TPresaleQry. The master SQL takes only the row with
// RowNo=1, so a contract of many goods rows is listed once, and one without such a row is not
// listed. The description is built anew for each window, so the business type field follows
// SysPara.ViewBizType as it stands when the window is made.
PresaleQueryKind contractQuery() {
    return PresaleQueryKind{
        .kind = PresaleKind::Pact,
        .view = QStringLiteral("V_aPact"),
        .masterSql = QStringLiteral("select distinct Pact_No,Pact_Date,Pact_Addr,Pact_Name,oBizType_ID,oBizType_Name, "
                                    "ClientType_ID,ClientType_Name,Client_ID2,Client_Name,SupplierCom_ID,SupplierCom_Name,"
                                    "Duty_Name,Sum_Amt,Pact_State,Quali_Term,Deliver_Addr,TrafficMode_ID,TrafficMode_Name,Traffic_Fee,"
                                    "Traffic_Desc,Bad_Cacu,Pack_Recy,Check_Doubt,Bak_Serve,Settle_Term,"
                                    "Pact_Affix,Fell_Duty,Bother_Solve,Other_Matter,Input_Man,Input_Date,Remark from V_aPact where RowNo=1"),
        .fields = {{"Pact_State", "合同状态", K::Text},           {"Pact_No", "合同编号", K::Text},
                   {"Pact_Date", "签订日期", K::Date},            {"Pact_Addr", "签订地点", K::Text},
                   {"ClientType_Name", "客户类别", K::Code},      {"Client_Name", "需方", K::Code},
                   {"SupplierCom_Name", "供方", K::Code},         {"Sum_Amt", "金额合计", K::Number},
                   {"Pact_Name", "合同名称", K::Text},            {"Duty_Name", "负责人", K::Text},
                   {"oBizType_Name", "业务类型", K::Code, SysPara.ViewBizType.on()},
                   {"Quali_Term", "质量要求和期限", K::Text},     {"Deliver_Addr", "交（提）货地点", K::Text},
                   {"TrafficMode_Name", "货运方式名称", K::Code}, {"Traffic_Fee", "运费", K::Number},
                   {"Traffic_Desc", "运输及费用说明", K::Text},   {"Bad_Cacu", "损耗及计算方法", K::Text},
                   {"Pack_Recy", "包装标准", K::Text},            {"Check_Doubt", "验收标准", K::Text},
                   {"Bak_Serve", "备品及供应方法", K::Text},      {"Settle_Term", "结算方式及期限", K::Text},
                   {"Pact_Affix", "合同附件", K::Text},           {"Fell_Duty", "违约责任", K::Text},
                   {"Bother_Solve", "纠纷解决方式", K::Text},     {"Other_Matter", "其他约定事项", K::Text},
                   {"Remark", "说明", K::Text},                   {"Input_Date", "录入日期", K::Date},
                   {"Input_Man", "录入人", K::Text},              {"oBizType_ID", "业务类型编号", K::Number, false},
                   {"ClientType_ID", "客户类别编号", K::Text, false}, {"Client_ID2", "客户编号", K::Text, false},
                   {"SupplierCom_ID", "供应商编号", K::Text, false}, {"TrafficMode_ID", "货运方式编号", K::Number, false}},
        .stateLabel = QStringLiteral("合同状态"),
        .dateCaption = QStringLiteral("签订日期 从"),
        .detailColumns = {"Pact_Num", "Deliver_Num", "Odd_Num"},
        .detailCaptions = {"数量", "交货数量", "剩余数量"},
        .detailSums = {"Pact_Num", "Deliver_Num", "Odd_Num"},
        // The goods' size and unit stand beside their name.
        .detailOrder = {"RowNo", "Material_ID", "Material_Name", "Material_Pattern", "MaterialUnit_Name", "Pact_Num", "Deliver_Num",
                        "Odd_Num", "Retail_Price", "Sell_Amt", "Out_Agio", "UnitPrice", "CurOut_Amt", "FitPrice", "Row_Remark",
                        "Create_Addr", "MaterialBigType_Name", "MidType_Name", "MaterialTinyType_Name", "Color_Name"},
        .editRight = QStringLiteral("VG"),
        .newRight = QStringLiteral("VF"),
        .viewCaption = QStringLiteral("浏览合同"),
        .printCaption = QStringLiteral("合同打印&P"),
        .print = [](const QString& number) { PrintContract(QStringLiteral(" select * from V_aPact where 1=1 "), number); },
        .reopenName = QStringLiteral("ReopenaPact"),
        .newCaption = QStringLiteral("新建合同"),
        .regName = QStringLiteral("aPactQry_F"),
        .newWindow = [](QWidget* owner) -> TPresaleDocWindow* {
            auto* w = new TaPact_F(owner);
            w->btnBill->hide();
            return w;
        },
        // A partly delivered contract is brought back for what is left; ADMIN may modify any.
        .allowed = [](const QString& state) {
            // The three answers are modify, delete and bring back. 部分出库 gives no, no, yes, and
            // 全部出库 gives no to all three; for ADMIN the first answer becomes yes in both. An
            // undelivered state such as N gives yes to all. The operator is looked up at each
            // call, not when the window is made.
            const bool open = !delivered(state);
            return PresaleAllowed{open || CurOperator.OperatorID == QLatin1String("ADMIN"), open,
                                  open || state == QStringLiteral("部分出库")};
        },
        .modifyWarning = [](const QString& state) {
            // Concerns ADMIN, the one operator whom the rule above lets modify a delivered
            // contract. An undelivered state gives an empty text.
            return delivered(state) ? QStringLiteral("警告！此合同已出过库，如修改务必也修改相应的出库单，\r\n否则会造成数据的不一致！修改吗？")
                                    : QString();
        },
    };
}

// The same description for reservations, without a print function, a modify warning or a column
// order: those members keep their defaults, and the print caption is empty.
PresaleQueryKind reservationQuery() {
    return PresaleQueryKind{
        .kind = PresaleKind::Hold,
        .view = QStringLiteral("V_aHold"),
        .masterSql = QStringLiteral("select distinct Hold_No,Hold_Date,StorePos_ID,StorePos_Name,oBizType_ID,oBizType_Name, "
                                    "ClientType_ID,ClientType_Name,Client_ID2,Client_Name,Duty_Name,Sum_Amt,Input_Man,"
                                    "Input_Date,Remark,Hold_State,Hold_Days from V_aHold where RowNo=1"),
        .fields = {{"Hold_State", "预留单状态", K::Text},   {"Hold_No", "预留单号", K::Text},
                   {"Hold_Date", "预留日期", K::Date},      {"StorePos_Name", "仓库", K::Code},
                   {"oBizType_Name", "业务类型", K::Code, SysPara.ViewBizType.on()},
                   {"ClientType_Name", "客户类别", K::Code}, {"Client_Name", "客户名称", K::Code},
                   {"Sum_Amt", "金额合计", K::Number},      {"Duty_Name", "负责人", K::Text},
                   {"Hold_Days", "预留天数", K::Number},    {"Input_Man", "录入人", K::Text},
                   {"Input_Date", "录入日期", K::Date},     {"Remark", "说明", K::Text},
                   {"Client_ID2", "客户编号", K::Text, false}, {"oBizType_ID", "业务类型编号", K::Number, false},
                   {"ClientType_ID", "客户类别编号", K::Text, false}, {"StorePos_ID", "仓库编号", K::Number, false}},
        .stateLabel = QStringLiteral("预留单状态"),
        .dateCaption = QStringLiteral("预留日期 从"),
        .detailColumns = {"Hold_Num", "OutH_Num", "Odd_Num"},
        .detailCaptions = {"数量", "已出库数量", "剩余数量"},
        .detailSums = {"Hold_Num", "OutH_Num", "Odd_Num"},
        .editRight = QStringLiteral("VE"),
        .newRight = QStringLiteral("VD"),
        .viewCaption = QStringLiteral("浏览预留单"),
        .printCaption = QString(),
        .reopenName = QStringLiteral("ReopenaHold"),
        .newCaption = QStringLiteral("新建预留单"),
        .regName = QStringLiteral("aHoldQry_F"),
        .newWindow = [](QWidget* owner) -> TPresaleDocWindow* {
            auto* w = new TaHold_F(owner);
            w->btnBill->hide();
            return w;
        },
        // A partly delivered reservation may still change and be brought back, not be deleted.
        .allowed = [](const QString& state) {
            // A lapsed reservation (失效) is closed like a delivered one, with no to all three
            // answers. 部分出库 gives yes, no, yes, and no operator is excepted.
            const bool open = !delivered(state) && state != QStringLiteral("失效");
            const bool partly = state == QStringLiteral("部分出库");
            return PresaleAllowed{open || partly, open, open || partly};
        },
    };
}
}  // namespace

// Making this window writes to the database, also when it is made only to pick a contract. A
// contract of the current unit marked 部分出库 that no aOutMemo row names goes back to N, which the
// allowed rule then treats as open.
TaPactQry_F::TaPactQry_F(QWidget* parent) : TPresaleQry(contractQuery(), parent) {
    btnNew->hide();
    // A contract no sale of the unit names is not delivered, whatever its state says.
    ExecBound(QStringLiteral("update aPact a set Pact_State='N' where ComUnit_ID=? and not exists (select 1 from aOutMemo o "
                                    "where o.ComUnit_ID=a.ComUnit_ID and o.Pact_No=a.Pact_No)"),
                     {DBVarObj->CurComUnitID});
}

TaHoldQry_F::TaHoldQry_F(QWidget* parent) : TPresaleQry(reservationQuery(), parent) {
    btnNew->hide();
    // A reservation without its days would never expire.
    ExecBound(QStringLiteral("update aHold set Hold_Days=0 where Hold_Days is NULL"));
    // A button emits pressed before clicked, so this keeps the last condition as it was before the
    // click changes it. joinAlternative needs that earlier text to tell what was added. With no
    // conditions yet, the count is 0 and the texts are empty.
    connect(bAppend, &QPushButton::pressed, this, [this] {
        before_ = {SqlParts.size(), SqlParts.isEmpty() ? QString() : SqlParts.last().sql,
                   eSql->count() ? eSql->item(eSql->count() - 1)->text() : QString()};
    });
    // Slots run in the order they were connected. This one must come after the base class's own
    // handling of the click, whose result it rewrites.
    connect(bAppend, &QPushButton::clicked, this, &TaHoldQry_F::joinAlternative);
    auto* holdNum = new QAction(QStringLiteral("预留数量"), this);
    dxDBGrid2->Menu()->insertAction(NShowAllCols, holdNum);
    // Does nothing while the detail grid is empty, as there is no focused row to take the goods
    // from.
    connect(holdNum, &QAction::triggered, this, [this] {
        if (dxDBGrid2->RecordCount())
            ShowHoldNum(focusedDetail("Material_ID"), focusedDetail("Material_Name") + focusedDetail("Material_Pattern"));
    });
}

// Runs after the common step and compares its result with before_. It first rewrites a condition
// joined by "or", then tidies the first shown line, which happens for other relations as well.
void TaHoldQry_F::joinAlternative() {
    const QString relation = eRelation->currentText(), condition = eCondition->currentText();
    const bool alternative = relation.contains(QStringLiteral("或")) && !relation.contains(QStringLiteral("并且"));
    // The same number of parts with a changed last one means that the condition was folded into
    // that part. Had it been added as a part of its own, the count would differ and nothing would
    // need rewriting.
    if (alternative && before_.parts > 0 && SqlParts.size() == before_.parts && SqlParts.last().sql != before_.sql) {
        // The common step made it "… or (atom))" and "… 或 (shown))".
        SqlPart& part = SqlParts.last();
        // The old text without its closing bracket is the part both texts share. With "(a=1)"
        // before and "(a=1 or (b=2))" now, the cut at 5 - 1 = 4 leaves " or (b=2))". Dropping the
        // 5 characters of " or (" and the last 2 brackets leaves "b=2", and the part becomes "(a=1
        // or b=2)".
        const QString added = part.sql.mid(before_.sql.size() - 1);
        QListWidgetItem* last = eSql->item(eSql->count() - 1);
        const QString line = last->text().mid(before_.line.size() - 1).chopped(1);
        // The cuts below count on exactly this form; anything else stays as the common step made
        // it, in the SQL and in the shown line alike.
        if (added.startsWith(QLatin1String(" or (")) && added.endsWith(QLatin1String("))"))) {
            part.sql = before_.sql.chopped(1) + QStringLiteral(" or ") + added.mid(5).chopped(2) + ')';
            last->setText(before_.line.chopped(1) + QStringLiteral(" 或者 ") + line.mid(relation.size() + 2));
        }
    }
    // The two tests for an empty value take no comparison value and leave the first line as it is.
    const bool comparison = !eField->currentText().isEmpty() && !condition.isEmpty() && condition != QStringLiteral("等于空") &&
                            condition != QStringLiteral("不等于空");
    // Only the shown text changes; the SQL in SqlParts is not touched.
    if (comparison && eSql->count() > 0) eSql->item(0)->setText(eSql->item(0)->text().remove(QStringLiteral("并且 ")));
}

namespace {
// Initialising this constant runs the registrations once, as the program loads. The windows'
// constructors run SQL, so they must stay inside the lambdas and not be called here.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TaPactQry_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TaPactQry_F;
        // An empty title in the role keeps the one the window gave itself.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    RegisterWindow(QStringLiteral("TaHoldQry_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TaHoldQry_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    // A sale brings a contract or a reservation back by name: its number, "" when none.
    RegisterCommand<QString()>(QStringLiteral("PickaPact"), [] { return PickPresale(new TaPactQry_F, QStringLiteral("合同查询")); });
    // Each call makes a new query window, so the constructor's update of missing days runs before
    // every pick.
    RegisterCommand<QString()>(QStringLiteral("PickaHold"), [] { return PickPresale(new TaHoldQry_F, QStringLiteral("预留查询")); });
    return true;
}();
}  // namespace
