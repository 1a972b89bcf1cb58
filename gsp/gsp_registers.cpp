// The GSP registers: one record-entry window configured per register, numbering its records
// over the whole table inside the save, and listing the current unit's records.
#include "gsp/gsp_registers.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/record_pickers.h"
#include "common/result_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "shell/shell_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <QVBoxLayout>

namespace {
using C = RegisterColumn;
using F = RecordField;
// Used both to write dates into the edits and to parse them back in Validate and StoredValue, so
// display and parsing have to stay on this one format.
const QString kDate = QStringLiteral("yyyy-MM-dd");
const QString kTime = QStringLiteral("HH:mm");

// The day a record is dated by is the session's LogDate; the clock's day steps in only while
// LogDate is not valid.
QDate businessDate() { return MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate(); }
QString dateText(const QDate& d) { return d.toString(kDate); }
// An edit is named after its column with one letter in front: "eMark_Date" gives "Mark_Date".
// Loading, saving and listing all build on this, so an edit in a spec's columns must carry the
// exact column name after its first letter.
QString column(const char* edit) { return QString::fromLatin1(edit).mid(1); }

// The stored empty date (Firebird 1900-01-01, SQL Server '' read back as 1900-01-01) is no date.
const QDate kEmptyDate(1900, 1, 1);
// The comparison is on the day alone, so a timestamp of 1900-01-01 08:30 counts as empty too. That
// is why StoredValue puts check times on the mark date.
bool emptyDateValue(const QVariant& v) { return v.isNull() || v.toDate() == kEmptyDate; }

// The empty date of the dialect: what an empty date field stores.
QVariant emptyDate() {
    // Firebird gets a real date parsed from SQLLang.NullDate, which therefore has to be written as
    // yyyy-MM-dd; the other dialect gets an empty string.
    return AppSetup.IsFirebird() ? QVariant(QDate::fromString(SQLLang.NullDate, kDate)) : QVariant(QString());
}

// eStorePos_Name is a field but not one of the columns, so it is neither saved nor loaded; the
// lookup behind eStorePos_ID fills it. The afternoon captions repeat the morning ones with a
// trailing blank, which Validate trims before it puts a caption into a message.
const GspRegisterSpec kStoreRec{
    "TgStoreRec_F", "gStoreRec_F", "gStoreRec", "V_gStoreRec",
    RecordWindowSpec{
        .fields = {{"eMark_Date", "登记日期", 10},
                   {"eStorePos_ID", "仓   库", 8, F::Picker},
                   {"eStorePos_Name", "仓库名称", 0, F::ReadOnly},
                   {"eNeed_Temprt", "适应温度(℃)", 30},
                   {"eNeed_Humid", "适应湿度(％)", 30, F::Text, false, 2},
                   {"eMRec_Time", "上午检查时间", 5},
                   {"eM_Temprt", "检查温度", 12},
                   {"eM_Humid", "检查湿度", 12},
                   {"eMDo_Measure", "如超标采取措施", 100, F::Text, true, 3},
                   {"eMDoed_Temprt", "采取措施后温度", 12},
                   {"eMDoed_Humid", "采取措施后湿度", 12, F::Text, false, 2},
                   {"eARec_Time", "下午检查时间", 5},
                   {"eA_Temprt", "检查温度 ", 12},
                   {"eA_Humid", "检查湿度 ", 12},
                   {"eADo_Measure", "如超标采取措施 ", 100, F::Text, true, 3},
                   {"eADoed_Temprt", "采取措施后温度 ", 12},
                   {"eADoed_Humid", "采取措施后湿度 ", 12, F::Text, false, 2},
                   {"eRemark", "备注", 200, F::Text, true, 3}},
        .columns = 3,
        .hasQuery = false,
        .table = "gStoreRec",
        .gbkLimits = true,
    },
    {{"eMark_Date", C::Date}, {"eStorePos_ID", C::Number}, {"eNeed_Temprt", C::Range}, {"eNeed_Humid", C::Range}, {"eMRec_Time", C::Time},
     {"eM_Temprt", C::Number}, {"eM_Humid", C::Number}, {"eMDo_Measure"}, {"eMDoed_Temprt", C::Number},
     {"eMDoed_Humid", C::Number}, {"eARec_Time", C::Time}, {"eA_Temprt", C::Number}, {"eA_Humid", C::Number},
     {"eADo_Measure"}, {"eADoed_Temprt", C::Number}, {"eADoed_Humid", C::Number}, {"eRemark"}},
    "eStorePos_ID", "仓库编号", "eStorePos_ID",
    {{"ListNo", "序号"}, {"Mark_Date", "登记日期"}, {"StorePos_Name", "仓库"}, {"Need_Temprt", "适应温度"},
     {"Need_Humid", "适应湿度%"}, {"MRec_Time", "上午检查时间"}, {"M_Temprt", "上午温度"}, {"M_Humid", "上午相对湿度%"},
     {"MDo_Measure", "养护措施(上午)"}, {"MDoed_Temprt", "措施后温度(上午)"}, {"MDoed_Humid", "措施后湿度(上午)%"},
     {"ARec_Time", "下午检查时间"}, {"A_Temprt", "下午温度"}, {"A_Humid", "下午相对湿度%"}, {"ADo_Measure", "养护措施(下午)"},
     {"ADoed_Temprt", "措施后温度(下午)"}, {"ADoed_Humid", "措施后湿度(下午)%"}, {"Input_Man", "录入人"},
     {"Input_Date", "录入日期"}, {"Remark", "备注"}, {"ComUnit_Name", "单位名称"}, {"ComUnit_ID", "单位编号"},
     {"StorePos_ID", "仓库编号"}},
    {"ComUnit_Name", "ComUnit_ID", "StorePos_ID"},
    "Mark_Date",
    {},
    &PickStoreRec,
    [](TGspRegister_F& w) {
        // The mark date is filled as well as the times because a check time is stored on that day,
        // see MarkDate.
        w.Edit(QStringLiteral("eMark_Date"))->setText(dateText(businessDate()));
        ResetCheckTimes(w);
    },
    {{"M_Temprt", "均值： 0.00"}, {"M_Humid", "均值：0.00"}, {"A_Temprt", "均值： 0.00"}, {"A_Humid", "均值：0.00"}},
};

// Begin_Time and End_Time hold days despite their names. Their C::Date entries in the columns make
// them validate, store and list as dates; the "_Date" suffix rule in ListKind would not catch
// them. With no required field, Validate lets a record with blank texts through.
const GspRegisterSpec kTrainRec{
    "TgTrainRec_F", "gTrainRec_F", "gTrainRec", "V_gTrainRec",
    RecordWindowSpec{
        .fields = {{"eBegin_Time", "培训开始时间", 10},
                   {"eEnd_Time", "培训结束时间", 10},
                   {"eTeach_Man", "授课人", 30, F::Text, true},
                   {"eJoin_Man", "参加人员", 100, F::Text, true, 2},
                   {"eTrain_Content", "培训内容", 200, F::Text, true, 2},
                   {"eCheck_Result", "考核结果", 100, F::Text, true, 2},
                   {"eRemark", "备注", 200, F::Text, true, 2}},
        .columns = 2,
        .hasQuery = false,
        .table = "gTrainRec",
        .gbkLimits = true,
    },
    {{"eBegin_Time", C::Date}, {"eEnd_Time", C::Date}, {"eTeach_Man"}, {"eJoin_Man"}, {"eTrain_Content"},
     {"eCheck_Result"}, {"eRemark"}},
    nullptr, nullptr, "eBegin_Time",
    {{"ListNo", "序号"}, {"Begin_Time", "培训开始日期"}, {"End_Time", "培训结束日期"}, {"Teach_Man", "授课人"},
     {"Join_Man", "参加人员"}, {"Train_Content", "培训内容"}, {"Check_Result", "考核结果"}, {"Remark", "备注"},
     {"Input_Man", "录入人"}, {"Input_Date", "录入日期"}, {"ComUnit_Name", "单位名称"}, {"ComUnit_ID", "单位编号"}},
    {"ComUnit_Name", "ComUnit_ID"},
    "Begin_Time",
    {},
    &PickTrainRec,
    [](TGspRegister_F& w) {
        // Start and end are offered as the same day, so a one-day training needs no typing here.
        for (const char* e : {"eBegin_Time", "eEnd_Time"}) w.Edit(QLatin1String(e))->setText(dateText(businessDate()));
    },
};

// Three of the columns are dates and the price is a number, so these four get validators while the
// other texts stay free. The list counts its rows under the equipment name and sums the price.
const GspRegisterSpec kEquipment{
    "TgEquipment_F", "gEquipment_F", "gEquipment", "V_gEquipment",
    RecordWindowSpec{
        .fields = {{"eEquipment_Name", "设备名称", 100, F::Text, true, 2},
                   {"ePattern", "规格型号", 30},
                   {"eFactory_Name", "生产厂家", 100, F::Text, true},
                   {"eProduce_Date", "生产日期", 10},
                   {"ePurchase_Rice", "购置价格(元)", 15},
                   {"ePurchase_Date", "购置日期", 10},
                   {"eUsed_Date", "启用日期", 10},
                   {"eUse_Place", "使用地点", 100, F::Text, true},
                   {"ePurpose", "用途", 100, F::Text, true},
                   {"eDuty_Man", "责任人", 20, F::Text, true},
                   {"eRemark", "备注", 200, F::Text, true, 2}},
        .columns = 2,
        .hasQuery = false,
        .table = "gEquipment",
        .gbkLimits = true,
    },
    {{"eEquipment_Name"}, {"ePattern"}, {"eFactory_Name"}, {"eProduce_Date", C::Date}, {"ePurchase_Rice", C::Number},
     {"ePurchase_Date", C::Date}, {"eUsed_Date", C::Date}, {"eUse_Place"}, {"ePurpose"}, {"eDuty_Man"}, {"eRemark"}},
    "eEquipment_Name", "设备名称", "eEquipment_Name",
    {{"ListNo", "序号"}, {"Equipment_Name", "设备名称"}, {"Pattern", "规格型号"}, {"Factory_Name", "生产厂家"},
     {"Produce_Date", "生产日期"}, {"Purchase_Date", "购置日期"}, {"Purchase_Rice", "购置价格"}, {"Used_Date", "启用日期"},
     {"Use_Place", "使用地点"}, {"Purpose", "用途"}, {"Duty_Man", "责任人"}, {"Remark", "备注"}, {"Input_Man", "录入人"},
     {"Input_Date", "录入日期"}, {"ComUnit_Name", "单位名称"}, {"ComUnit_ID", "单位编号"}},
    {"ComUnit_Name", "ComUnit_ID"},
    "Equipment_Name",
    {"Purchase_Rice"},
    &PickEquipment,
    [](TGspRegister_F& w) {
        // The offered days are fixed distances in days from the business date, not calendar months
        // or years. With a business date of 10 March the purchase is offered as 10 March and the
        // start of use as 30 March. btnAddClick offers them again only when all three date fields
        // are empty.
        w.Edit(QStringLiteral("eProduce_Date"))->setText(dateText(businessDate().addDays(-365)));
        w.Edit(QStringLiteral("ePurchase_Date"))->setText(dateText(businessDate()));
        w.Edit(QStringLiteral("eUsed_Date"))->setText(dateText(businessDate().addDays(20)));
    },
};

// eMaterial_Name is shown from a lookup on the goods code and is not saved. Create_Date comes from
// the view and has no edit, so it lists as a date only through its "_Date" suffix.
const GspRegisterSpec kNotQuaMedi{
    "TgNotQuaMedi_F", "gNotQuaMedi_F", "gNotQuaMedi", "V_gNotQuaMedi",
    RecordWindowSpec{
        .fields = {{"eMaterial_ID", "药品编号", 15, F::Picker},
                   {"eMaterial_Name", "药品名称", 0, F::ReadOnly},
                   {"eChk_Date", "检验时间", 10},
                   {"eChk_Man", "检验人", 20, F::Picker, true},
                   {"eMaterial_Num", "不合格数量", 15},
                   {"eNotQua_Reason", "不合格原因", 200, F::Text, true, 2},
                   {"eDone_Mode", "处理方式", 200, F::Text, true, 2},
                   {"eDone_Instance", "处理情况", 200, F::Text, true, 2},
                   {"eRemark", "备注", 200, F::Text, true, 2}},
        .columns = 2,
        .hasQuery = false,
        .table = "gNotQuaMedi",
        .gbkLimits = true,
    },
    {{"eMaterial_ID"}, {"eChk_Date", C::Date}, {"eChk_Man"}, {"eMaterial_Num", C::Number}, {"eNotQua_Reason"},
     {"eDone_Mode"}, {"eDone_Instance"}, {"eRemark"}},
    "eMaterial_ID", "药品编号", "eMaterial_ID",
    {{"ListNo", "序号"}, {"Material_ID", "药品编号"}, {"Material_Name", "药品名称"}, {"MaterialUnit_Name", "计量单位"},
     {"Gen_Name", "通用名称"}, {"Authorize_No", "批准文号"}, {"Chk_Date", "检验日期"}, {"Chk_Man", "检验人"},
     {"Material_Num", "不合格数量"}, {"NotQua_Reason", "不合格原因"}, {"Done_Mode", "处理方式"},
     {"Done_Instance", "处理情况"}, {"Remark", "备注"}, {"Input_Man", "录入人"}, {"Input_Date", "录入日期"},
     {"Material_Pattern", "规格型号"}, {"Create_Date", "生产日期"}, {"ComUnit_Name", "单位名称"}, {"ComUnit_ID", "单位编号"},
     {"Material_Unit", "计量单位编号"}},
    {"Material_Pattern", "Create_Date", "ComUnit_Name", "ComUnit_ID", "Material_Unit"},
    "Material_Name",
    {"Material_Num"},
    &PickNotQuaMedi,
    [](TGspRegister_F& w) { w.Edit(QStringLiteral("eChk_Date"))->setText(dateText(businessDate())); },
};

// A new register has to be added here: both the lookup by class name and the window registration
// at the end walk this array. It holds pointers to objects that live as long as the program, so
// they may be captured and kept.
const GspRegisterSpec* const kRegisters[] = {&kStoreRec, &kTrainRec, &kEquipment, &kNotQuaMedi};

// A required value ("25" or the range "10-30") takes one "-" and one "." besides the digits.
class RangeValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Only the characters and their number are checked, not their places. "10-30" and "10.5-30"
    // pass, while "10.5-30.5" is refused for its second point. Empty text is acceptable, and
    // StoredValue turns it into "0".
    State validate(QString& input, int&) const override {
        for (QChar c : input)
            if (!c.isDigit() && c != '-' && c != '.') return Invalid;
        return input.count('-') > 1 || input.count('.') > 1 ? Invalid : Acceptable;
    }
};

// Texts that are numbers, dates or times, as the register stores them.
QValidator* validatorFor(RegisterColumn::Kind kind, QObject* parent) {
    // The patterns have to accept half-typed entries, or the operator could not type at all: "-"
    // and "2024-" both match. Whether the finished text is a number, date or time is settled later
    // in Validate. The last pattern serves times; text columns never ask for a validator.
    if (kind == C::Range) return new RangeValidator(parent);
    const QString pattern = kind == C::Number ? QStringLiteral("^-?[0-9]*\\.?[0-9]*$")
                            : kind == C::Date   ? QStringLiteral("^[0-9\\-]*$")
                                                : QStringLiteral("^[0-9:]*$");
    // The parent owns the validator, so it goes away with its edit.
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

// Returns the first value of the first row. No match and a failed statement both give an empty
// name, the failure after being reported; for a store that blank name makes Validate refuse the
// record.
QString lookupName(const QString& sql, const QVariantList& values) {
    try {
        const QList<QVariantList> rows = SqlRows(MainDatabase(), sql, values, 1);
        return rows.isEmpty() ? QString() : rows.first().value(0).toString().trimmed();
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return QString();
    }
}
}  // namespace

// The match is exact and case-sensitive. The reference is to one of the specs above, so it stays
// valid for the whole run.
const GspRegisterSpec& GspRegisterSpecOf(const QString& className) {
    for (const GspRegisterSpec* s : kRegisters)
        if (className == QLatin1String(s->className)) return *s;
    // A class name of no register falls back to the store record instead of failing.
    return kStoreRec;
}

// Both the morning and the afternoon time take the same current time, replacing whatever the
// fields held. It may be called only for a window that has both edits, as the store record does.
void ResetCheckTimes(TGspRegister_F& w) {
    const QString now = QTime::currentTime().toString(kTime);
    for (const char* e : {"eMRec_Time", "eARec_Time"}) w.Edit(QLatin1String(e))->setText(now);
}

// The base class has to build the edits from spec.record first, since everything here finds them
// by name. The grid gets its captions, footers and signals before the defaults are set and the
// first list is read.
TGspRegister_F::TGspRegister_F(const GspRegisterSpec& spec, QWidget* parent) : TRecordWindow(spec.record, parent), Spec(spec) {
    setObjectName(QLatin1String(spec.formName));
    // A provisional title: the registration at the end of the file replaces it when the window's
    // role brings a title of its own.
    setWindowTitle(MVars->FormCaption);
    for (const RegisterColumn& c : spec.columns) {
        QLineEdit* e = Edit(QLatin1String(c.edit));
        if (c.kind != C::Text) e->setValidator(validatorFor(c.kind, e));
    }
    dxDBGrid1 = new TResultGrid(this);
    dxDBGrid1->setObjectName(QStringLiteral("dxDBGrid1"));
    QStringList fields, captions;
    for (const auto& [field, caption] : spec.list) fields << QLatin1String(field), captions << QString::fromUtf8(caption);
    dxDBGrid1->SetCaptions(fields, captions);
    if (spec.countField) dxDBGrid1->SetCountColumn(QLatin1String(spec.countField));
    dxDBGrid1->SetSumColumns(spec.sumFields);
    for (const auto& [field, footer] : spec.averages)
        dxDBGrid1->SetAverageColumn(QLatin1String(field), QString::fromUtf8(footer), QStringLiteral("(均值=0.00)"));
    // Relies on the base window's top layout being a QVBoxLayout; the grid is added below what the
    // base class has put there.
    static_cast<QVBoxLayout*>(layout())->addWidget(dxDBGrid1, 2);
    // Both signals are needed: moving by keyboard changes the current row without a click, and
    // clicking the row that is already current changes no row. When one click fires both,
    // ShowListRow drops the second call because that record is already shown.
    connect(dxDBGrid1, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) { ShowListRow(index.row()); });
    connect(dxDBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { ShowListRow(current.row()); });

    // Edit gives null for a field the register lacks, so this wiring applies to the store record
    // alone, and the block below to the goods register alone.
    if (QLineEdit* store = Edit(QStringLiteral("eStorePos_ID"))) {
        // Runs on typed text and also on setText, so the name follows a picked or loaded code
        // without further calls. Clearing the code clears the name without a query. The unit is
        // part of the key: a store number of another unit finds no name.
        connect(store, &QLineEdit::textChanged, this, [this](const QString& code) {
            Edit(QStringLiteral("eStorePos_Name"))
                ->setText(code.trimmed().isEmpty()
                              ? QString()
                              : lookupName(QStringLiteral("select StorePos_Name from aStorePos where StorePos_ID=? and ComUnit_ID=?"),
                                           {code.trimmed().toInt(), DBVarObj->CurComUnitID}));
        });
        // The cast counts on F::Picker fields being built as TComboSMEdit; changing the field's
        // type in the spec would break it.
        connect(static_cast<TComboSMEdit*>(store), &TComboSMEdit::ButtonClick, this, [this, store] {
            // CodeResult is shared by the pickers. Without clearing it, closing this one without a
            // choice would leave an earlier pick to be read as the new code.
            CodeResult.ClearRow();
            PickStorePos(QString(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
            if (CodeResult.Code().isEmpty()) return;
            store->setText(CodeResult.Code());
            EnterIn(store);
        });
        store->setValidator(validatorFor(C::Number, store));
        connect(Edit(QStringLiteral("eMark_Date")), &QLineEdit::editingFinished, this, [this] { ResetCheckTimes(*this); });
    }
    if (QLineEdit* goods = Edit(QStringLiteral("eMaterial_ID"))) {
        // Goods are looked up by code alone, without the unit that the store lookup needs.
        connect(goods, &QLineEdit::textChanged, this, [this](const QString& code) {
            Edit(QStringLiteral("eMaterial_Name"))
                ->setText(code.trimmed().isEmpty()
                              ? QString()
                              : lookupName(QStringLiteral("select Material_Name from aMaterial where Material_ID=?"), {code.trimmed()}));
        });
        connect(static_cast<TComboSMEdit*>(goods), &TComboSMEdit::ButtonClick, this, [this, goods] {
            // Cleared for the same reason as with the store picker; an empty Material_ID
            // afterwards means nothing was chosen and the field keeps its text.
            CodeResult.ClearRow();
            PickMaterial(goods->text(), QString(), 'M');
            const QString code = CodeResult.Field(QStringLiteral("Material_ID"));
            if (code.isEmpty()) return;
            goods->setText(code);
            EnterIn(goods);
        });
        auto* checker = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eChk_Man")));
        // The typed name goes into the history before the choice opens, so it is not lost when
        // another one is picked.
        connect(checker, &TComboSMEdit::ButtonClick, this, [checker] {
            SaveInputHistory(checker);
            PickInputHistory(checker);
        });
    }
    if (spec.defaults) spec.defaults(*this);
    RefreshList();
    resize(900, 600);
}

// The spec decides where entry starts, which need not be the first field: the store record starts
// at the store number, not the date.
QLineEdit* TGspRegister_F::FirstEdit() const { return Edit(QLatin1String(Spec.firstEdit)); }

void TGspRegister_F::showEvent(QShowEvent* event) {
    TRecordWindow::showEvent(event);
    SetFunctionCaption(windowTitle());
}

// The spec's own columns win over the suffix rule, so Begin_Time is a date although it does not
// end in "_Date". Input_Date, which has no edit, is one by its suffix; ListNo matches neither and
// lists as it is.
RegisterColumn::Kind TGspRegister_F::ListKind(const QString& field) const {
    for (const RegisterColumn& c : Spec.columns)
        if (column(c.edit).compare(field, Qt::CaseInsensitive) == 0) return c.kind;
    return field.endsWith(QLatin1String("_Date"), Qt::CaseInsensitive) ? C::Date : C::Text;
}

// Builds the select list in the order of the spec's captions, on which the grid's columns depend,
// and leaves one placeholder for the unit that RefreshList binds.
QString TGspRegister_F::ListSql() const {
    // Dates list as days and check times as times of day; an empty date lists blank.
    QStringList select;
    for (const auto& [name, caption] : Spec.list) {
        const QString field = QLatin1String(name);
        const RegisterColumn::Kind kind = ListKind(field);
        if (kind != C::Date && kind != C::Time) {
            select << field;
            continue;
        }
        // For Mark_Date this gives "cast(nullif(Mark_Date,'1900-01-01') as date) as Mark_Date":
        // the empty date becomes null and the cell stays blank. The alias keeps the field name, by
        // which the grid's captions and hidden columns are found.
        select << QStringLiteral("cast(nullif(%1,'%2') as %3) as %1")
                      .arg(field, dateText(kEmptyDate), kind == C::Date ? QStringLiteral("date") : QStringLiteral("time"));
    }
    return QStringLiteral(" select ") + select.join(',') + QStringLiteral(" from ") + QLatin1String(Spec.view) +
           QStringLiteral(" where ComUnit_ID=? order by ListNo");
}

// When the list cannot be opened, the column and footer settings are skipped. They are applied
// again after each successful opening.
void TGspRegister_F::RefreshList() {
    const QString sql = ListSql();
    if (!dxDBGrid1->Open(sql, {DBVarObj->CurComUnitID})) return;
    for (const QString& f : Spec.hidden) dxDBGrid1->SetColVisible(f, false);
    dxDBGrid1->SetSummaryFormats();
}

// Shows the list row's record in the edits without starting an edit. A row of -1, as an invalid
// index gives, is ignored, and so is a click while a record is being changed or deleted, since
// loading would overwrite it.
void TGspRegister_F::ShowListRow(int row) {
    if (row < 0 || ActionCode == 'E' || ActionCode == 'D') return;
    // A new record the operator has typed into stays; one only offered gives way.
    if (ActionCode == 'A') {
        // Compares with the snapshot btnAddClick took: a single changed character keeps the new
        // record in place, while untouched defaults are dropped and the clicked record is shown.
        if (EditTexts() != offered_) return;
        ToIdle();
    }
    const TResultModel* m = dxDBGrid1->Model();
    const int listNo = m->Value(row, m->FieldIndex(QStringLiteral("ListNo"))).toInt();
    if (listNo == ListNo && shownOnly_) return;
    // A failed load leaves the flag false, so the next click on the same row tries again instead
    // of stopping at the check above.
    shownOnly_ = LoadListNo(listNo);
}

// Covers the saved columns only; the looked-up names follow from their codes and would add nothing
// to the comparison.
QHash<QString, QString> TGspRegister_F::EditTexts() const {
    QHash<QString, QString> texts;
    for (const RegisterColumn& c : Spec.columns) texts.insert(QLatin1String(c.edit), Text(QLatin1String(c.edit)));
    return texts;
}

void TGspRegister_F::btnAddClick() {
    // A record only shown from the list is no start for a new one.
    if (shownOnly_) DisableByTag(pBack, true, 0);
    shownOnly_ = false;
    TRecordWindow::btnAddClick();
    // The new record has no number until SaveRecord takes one inside the transaction. Until then 0
    // keeps the number of the record shown before from being used.
    ListNo = 0;
    // The dates and times a record starts from stay offered after the fields were cleared.
    if (Spec.defaults) {
        // Defaults are set only if all date fields are empty. One date still filled means the base
        // class kept the earlier values, and those are left as they are.
        bool empty = true;
        for (const RegisterColumn& c : Spec.columns)
            if (c.kind == C::Date && !Text(QLatin1String(c.edit)).isEmpty()) empty = false;
        if (empty) Spec.defaults(*this);
    }
    if (QLineEdit* checker = Edit(QStringLiteral("eChk_Man")))
        checker->setText(ReadLineFile(QStringLiteral("Chk_Man.emd")).trimmed());
    // Has to come last: defaults and the checker's name belong to what was offered, and taking the
    // snapshot earlier would make them look typed by the operator.
    offered_ = EditTexts();
}

// Returns false both when the picker closes without a choice and when the chosen record cannot be
// loaded. The function caption is set back right after the picker, so a cancelled choice restores
// it as well.
bool TGspRegister_F::ChooseRecord() {
    CodeResult.ClearRow();
    Spec.picker(QString(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
    SetFunctionCaption(windowTitle());
    const QString chosen = CodeResult.Code();
    if (chosen.isEmpty()) return false;
    // A record chosen here is meant to be worked on, so it must not count as merely shown from the
    // list.
    shownOnly_ = false;
    return LoadListNo(chosen.toInt());
}

// The unit is part of the condition, so a number belonging to another unit finds nothing. On a
// missing row or a reported error, ListNo and the edits stay as they were.
bool TGspRegister_F::LoadListNo(int listNo) {
    try {
        const QString sql = QStringLiteral(" select * from ") + QLatin1String(Spec.view) +
                            QStringLiteral(" where ListNo=? and ComUnit_ID=?");
        QSqlQuery q = SqlExec(MainDatabase(), sql, {listNo, DBVarObj->CurComUnitID});
        if (!q.next()) return false;
        // Set only once the row is found, because updates and deletes address the record by this
        // number.
        ListNo = listNo;
        LoadRecord(q.record());
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}

// Fills the saved columns only; setting a store or goods code triggers its name lookup through
// textChanged.
void TGspRegister_F::LoadRecord(const QSqlRecord& row) {
    for (const RegisterColumn& c : Spec.columns) {
        const QVariant v = row.value(column(c.edit));
        QString text;
        switch (c.kind) {
        case C::Date: text = emptyDateValue(v) ? QString() : v.toDate().toString(kDate); break;
        case C::Time: text = emptyDateValue(v) ? QString() : v.toDateTime().time().toString(kTime); break;
        // Fifteen significant digits print 25.1 as 25.1, without the binary tail a 17-digit output
        // would show. ZeroToBlank is the counterpart of StoredValue, which stores an empty number
        // as 0.
        case C::Number: text = v.isNull() ? QString() : ZeroToBlank(QString::number(v.toDouble(), 'g', 15)); break;
        case C::Text:
        case C::Range: text = v.toString().trimmed(); break;
        }
        Edit(QLatin1String(c.edit))->setText(text);
    }
}

// An empty or unparsable mark date gives the business date, so a check time always has a day to
// stand on.
QDate TGspRegister_F::MarkDate() const {
    const QDate d = QDate::fromString(Text(QStringLiteral("eMark_Date")).trimmed(), kDate);
    return d.isValid() ? d : businessDate();
}

// The inverse of LoadRecord. It expects texts that passed Validate: it does not check again
// whether a number, date or time parses.
QVariant TGspRegister_F::StoredValue(const RegisterColumn& c) const {
    const QString t = Text(QLatin1String(c.edit)).trimmed();
    switch (c.kind) {
    case C::Number: return t.isEmpty() ? QVariant(0) : QVariant(t.toDouble());
    // A range left empty is stored as a measure of 0, as the number fields are.
    case C::Range: return t.isEmpty() ? QStringLiteral("0") : t;
    case C::Date: return t.isEmpty() ? emptyDate() : QVariant(QDate::fromString(t, kDate));
    // With a mark date of 2 May, "08:30" is stored as 2 May 08:30. The time therefore moves to the
    // new day when a record is saved with another mark date.
    case C::Time: return t.isEmpty() ? emptyDate() : QVariant(QDateTime(MarkDate(), QTime::fromString(t, kTime)));
    case C::Text: break;
    }
    return t;
}

// True means a problem was found and shown, false lets the save go on. Deleting needs no check of
// the fields.
bool TGspRegister_F::Validate() {
    if (ActionCode == 'D') return false;
    if (Spec.required && Text(QLatin1String(Spec.required)).trimmed().isEmpty()) {
        FocusTo(Edit(QLatin1String(Spec.required)), false);
        ShowInfo(QString::fromUtf8(Spec.requiredCaption) + QStringLiteral("不能为空！"));
        return true;
    }
    // The name is blank when the code is empty or matches no store of this unit, so it serves as
    // the check of the code itself.
    if (QLineEdit* name = Edit(QStringLiteral("eStorePos_Name")); name && name->text().isEmpty()) {
        QLineEdit* store = Edit(QStringLiteral("eStorePos_ID"));
        FocusTo(store, true);
        ShowError(QStringLiteral("仓库输入错误！"));
        return true;
    }
    for (const RegisterColumn& c : Spec.columns) {
        const QString t = Text(QLatin1String(c.edit)).trimmed();
        // Texts and ranges have no further form to check, and an empty number, date or time is
        // allowed since StoredValue has a stored form for it.
        if (c.kind == C::Text || c.kind == C::Range || t.isEmpty()) continue;
        bool ok = true;
        // The strict parse catches what the validators let through: a lone "-" is no number,
        // "02-31" ends no valid date and "25:00" is no time.
        if (c.kind == C::Number) t.toDouble(&ok);
        else if (c.kind == C::Date) ok = QDate::fromString(t, kDate).isValid();
        else ok = QTime::fromString(t, kTime).isValid();
        if (!ok) {
            FocusTo(Edit(QLatin1String(c.edit)), true);
            ShowError(Label(QLatin1String(c.edit))->text().trimmed() + QStringLiteral("录入错误！"));
            return true;
        }
    }
    return false;
}

// Works inside the caller's transaction and does not commit, so a new number and its row stand or
// fall together. ListNo must already name the record for an update or delete; an insert assigns it
// here.
bool TGspRegister_F::SaveRecord(SqlTransaction& tx, char action) {
    const QString table = QLatin1String(Spec.table);
    if (action == 'D') {
        tx.Exec(QStringLiteral("delete from ") + table + QStringLiteral(" where ListNo=? and ComUnit_ID=?"),
                {ListNo, DBVarObj->CurComUnitID});
        return true;
    }
    QStringList columns;
    QVariantList values;
    // Names and values are appended in step; the statements below bind by position, so the two
    // lists must keep the same order and length.
    for (const RegisterColumn& c : Spec.columns) columns << column(c.edit), values << StoredValue(c);
    if (action == 'A') {
        // Numbers run over the whole table, taken under the counter so two stations never share one.
        ListNo = int(DBVarObj->TakeRowKey(tx, QStringLiteral(""), table, table, QStringLiteral("ListNo")));
        // Unit, number, input date and operator are written on insert only, so a later change
        // keeps who entered the record and when.
        columns << QStringLiteral("ComUnit_ID") << QStringLiteral("ListNo") << QStringLiteral("Input_Date")
                << QStringLiteral("Input_Man");
        values << DBVarObj->CurComUnitID << ListNo << businessDate() << CurOperator.OperatorName;
        // One placeholder per column: for three columns "?,?,?," is built and the last comma cut
        // off.
        tx.Exec(QStringLiteral("insert into ") + table + '(' + columns.join(',') + QStringLiteral(") values (") +
                    QStringLiteral("?,").repeated(int(columns.size())).chopped(1) + ')',
                values);
        return true;
    }
    // Joining A and B with "=?," gives "A=?,B", and the text that follows completes it to "A=?,B=?
    // where". The number and unit are bound last, after the column values.
    tx.Exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + columns.join(QStringLiteral("=?,")) +
                QStringLiteral("=? where ListNo=? and ComUnit_ID=?"),
            values + QVariantList{ListNo, DBVarObj->CurComUnitID});
    return true;
}

// The action is ignored, so the list is read again after a delete as well as after an insert or
// change.
void TGspRegister_F::AfterSave(char) {
    if (QLineEdit* checker = Edit(QStringLiteral("eChk_Man"))) SaveInputHistory(checker);
    RefreshList();
}

namespace {
// The constant exists so that the lambda runs while the program starts. The specs are defined
// above in the same source file, so they are constructed before it reads them.
const bool registered = [] {
    for (const GspRegisterSpec* s : kRegisters)
        RegisterWindow(QLatin1String(s->className), [s](const WindowRole& role) -> QWidget* {
            // The lambda holds a copy of the pointer, not of the loop variable's reference, so it
            // still names the right spec when a window is opened much later. The window is created
            // without a parent and handed to the caller.
            auto* w = new TGspRegister_F(*s);
            if (!role.title.isEmpty()) w->setWindowTitle(role.title);
            return w;
        });
    return true;
}();
}  // namespace
