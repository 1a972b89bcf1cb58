// The goods card: entry, checks and the one-statement save of a goods or service item.
#include "goods/goods_card.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/pinyin.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_names.h"
#include "core/code_result.h"
#include "core/code_vocabulary.h"
#include "core/dbvar.h"
#include "core/operator.h"
#include "core/product_series.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_records.h"
#include "platform/dialog_host.h"
#include "core/command_registry.h"
#include "config/config_services.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSqlRecord>
#include <functional>

namespace {
// Passed as a plain function as well as called, so the field table can name it as the condition
// that shows a field.
bool drugs() { return CurrentSeries().drugs; }

// Listed: free text with a button that offers known values (existing models, fixed lists).
enum class Entry { Free, Upper, Number, Digits, Class, Code, Listed, ReadOnly };
// How a field's text travels to its column and back. Text is stored trimmed, Number goes through
// StrToFloatSafe, and Int is a numeric code where 0 stands for no choice and is shown as an empty
// field.
enum class Value { Text, Number, Int };

// One field of the card: its edit, the column it fills, how it is typed and when it is shown.
struct CardField {
    // Names the edit, and without its first letter also the column, so renaming a field changes
    // the SQL unless column is set.
    const char* name;
    const char* caption;   // empty: set from the goods word or a parameter
    int maxLength;
    Entry entry;
    Value value;
    // Evaluated by applyFieldOptions while a card is being built. A parameter or right that
    // changes later doesn't alter a card that is already open.
    std::function<bool()> shown;
    const char* column = nullptr;   // when not the name after its "e"
};

const std::function<bool()> always = [] { return true; };

// The order of this table is a contract. relayout places the shown fields in this order, and
// values and SaveRecord both walk it to pair values with columns. eMaterial_ID must stay first,
// because an update drops the first column and value as the key.
const std::vector<CardField>& cardFields() {
    // Built at the first call, when a card is made. By then the shared condition object above has
    // been constructed, so the copies taken here are usable.
    static const std::vector<CardField> fields{
        {"eMaterial_ID", "", 15, Entry::Digits, Value::Text, always},
        {"eMaterial_Name", "", 120, Entry::Free, Value::Text, always},
        {"eM_Abbr", "简码", 30, Entry::Upper, Value::Text, always},
        {"eMaterial_BigType", "大类", 2, Entry::Class, Value::Text, always},
        {"eMidType_ID", "中类", 2, Entry::Class, Value::Text, [] { return SysPara.FourDir.on(); }},
        {"eMaterial_TinyType", "小类", 2, Entry::Class, Value::Text, always},
        {"eMaterial_Unit", "计量单位", 3, Entry::Code, Value::Text, always},
        {"eMaterial_Pattern", "规格型号", 60, Entry::Listed, Value::Text, always},
        {"eCreate_Addr", "", 60, Entry::Free, Value::Text, always},
        {"eSelfDef_No", "自设编号", 15, Entry::Free, Value::Text, [] { return SysPara.SelfDef.on(); }},
        {"eBar_No", "条码号", 30, Entry::Free, Value::Text, [] { return SysPara.ScanBar.on(); }},
        {"eCost_Price", "进货价", 15, Entry::Number, Value::Number, [] { return CurOperator.P1; }},
        {"eRetail_Price", "零售价", 15, Entry::Number, Value::Number, [] { return CurOperator.P2; }},
        {"eJob_Price", "批发价/会员价", 15, Entry::Number, Value::Number, [] { return CurOperator.P3; }},
        {"eLowest_Amt", "最低售价", 15, Entry::Number, Value::Number,
         [] { return CurOperator.P4 && SysPara.ViewLowestPrice.on(); }},
        {"eFirst_Price", "首批进价", 15, Entry::Number, Value::Number,
         [] { return CurOperator.P1 && SysPara.ViewFirstPrice.on(); }},
        {"eLowest_Num", "库存报警下限", 15, Entry::Number, Value::Number, always},
        {"eTop_Num", "库存报警上限", 15, Entry::Number, Value::Number, always},
        {"emFix_Per", "提成%", 15, Entry::Number, Value::Number, [] { return !SysPara.HideSellorRate.on(); }},
        {"eMate_PrizeFix", "固定提成(元)", 15, Entry::Number, Value::Number, [] { return !SysPara.HideSellorFix.on(); }},
        {"eMate_ScoreRate", "积分比率(元积1分)", 15, Entry::Number, Value::Number, [] { return SysPara.EverySRate.on(); }},
        {"eMate_ScoreFix", "固定积分", 15, Entry::Number, Value::Number, [] { return SysPara.EverySRate.on(); }},
        {"eColor_ID", "颜色", 3, Entry::Code, Value::Int, [] { return !SysPara.IsHideColor.on(); }},
        {"eReagentType_ID", "剂型", 3, Entry::Code, Value::Int, drugs},
        {"eWare_No", "柜组/货位", 20, Entry::Free, Value::Text, always},
        {"eGen_Name", "", 60, Entry::Free, Value::Text, drugs},
        {"eGen_Abbr", "", 10, Entry::Upper, Value::Text, drugs},
        {"eAuthorize_No", "批准文号", 300, Entry::Listed, Value::Text, [] { return drugs() || SysPara.ViewAuthorNo.on(); }},
        {"eM_Weight", "重量(kg)", 15, Entry::Number, Value::Number, [] { return !SysPara.HideWeight.on(); }},
        {"eDef_Num", "默认出库数", 15, Entry::Number, Value::Number, [] { return !SysPara.HideDefOutNum.on(); }},
        {"eMidPack_Num", "中包装数量", 30, Entry::Digits, Value::Number, [] { return SysPara.ViewPack.on(); }},
        {"ePack_Num", "小包装数量", 30, Entry::Number, Value::Number, [] { return SysPara.BreakToTiny.on(); }},
        {"eMid_Unit", "中单位", 6, Entry::Free, Value::Text, [] { return SysPara.BreakToTiny.on(); }},
        {"eTiny_Unit", "小单位", 6, Entry::Free, Value::Text, [] { return SysPara.BreakToTiny.on(); }},
        {"eMid_RetailPrice", "中单位售价", 15, Entry::Number, Value::Number, [] { return SysPara.BreakToTiny.on(); }},
        {"eTiny_RetailPrice", "小单位售价", 15, Entry::Number, Value::Number, [] { return SysPara.BreakToTiny.on(); }},
        {"eValid_Year", "有效期(月)", 15, Entry::Digits, Value::Number, [] { return SysPara.ViewValid_Date.on(); }},
        {"eIn_Agio", "折扣(0-1)", 15, Entry::Number, Value::Number,
         [] { return SysPara.ViewInAgio.on() || SysPara.InIsJobAgio.on(); }},
        {"eWork_Price", "折后进货价", 15, Entry::ReadOnly, Value::Number,
         [] { return SysPara.ViewInAgio.on() || SysPara.InIsJobAgio.on(); }},
        {"eRetailPrice_Per", "百分比(%)", 15, Entry::Number, Value::Number, [] { return SysPara.PerRetailPrice.on(); }},
        {"eReg_Mark", "注册商标", 50, Entry::Listed, Value::Text, always},
        {"eMateKind_ID", "商品分类", 3, Entry::Code, Value::Text, always, "MateKind_Name"},
        {"eSelfDefKind_ID", "自设分类", 3, Entry::Code, Value::Text, always, "SelfDefKind_Name"},
        {"eMediKind_ID", "药品分类", 3, Entry::Code, Value::Text, drugs, "MediKind_Name"},
        {"eFactory_Code", "原厂编号", 50, Entry::Free, Value::Text, [] { return SysPara.ViewFactory_Code.on(); }},
        {"eMediInsure_No", "医保药品编号", 40, Entry::Free, Value::Text, drugs},
        {"eSelfPay_Rate", "自付百分比", 15, Entry::Number, Value::Number, drugs},
        {"ePattern_Same", "可替代型号(用英文逗号分隔)", 60, Entry::Free, Value::Text,
         [] { return SysPara.ViewPatternSame.on(); }},
        {"eSellerLow_Price", "提成底价", 15, Entry::Number, Value::Number, [] { return SysPara.SellerLowPrice.on(); }},
        {"eCertValidDate", "注册证效期", 10, Entry::Free, Value::Text, always},
        {"emRemark", "备注", 100, Entry::Free, Value::Text, always},
    };
    return fields;
}

// The code tables behind the picker fields and their words in the checks; their columns
// come from the code-table vocabulary.
struct CardCode {
    // Joins a picker field to its code table. The two column functions dereference the vocabulary
    // entry directly, so a table listed below must be known to FindCodeTable.
    const char* edit;
    const char* table;
    const char* word;
    QString idColumn() const { return FindCodeTable(QLatin1String(table))->keyColumn(); }
    QString nameColumn() const { return FindCodeTable(QLatin1String(table))->nameColumn(); }
};
// The class fields are absent, because their codes depend on the class above them. nameTableOf,
// pick and NameOfCode treat those separately.
const CardCode kCardCodes[] = {
    {"eMaterial_Unit", "cMaterialUnit", "单位"},    {"eReagentType_ID", "cReagentType", "剂型"},
    {"eMateKind_ID", "cMateKind", "商品分类"},      {"eSelfDefKind_ID", "cSelfDefKind", "自设分类"},
    {"eMediKind_ID", "cMediKind", "药品分类"},      {"eColor_ID", "cColor", "颜色"},
};
// Gives null for a field without a code table. pick and nameTableOf test for that, while the loops
// in LoadRecord and Validate pass names listed above and use the result at once.
const CardCode* codeTable(const QString& edit) {
    for (const CardCode& t : kCardCodes)
        if (edit == QLatin1String(t.edit)) return &t;
    return nullptr;
}

// Two examples: "emFix_Per" loses its first letter and gives "mFix_Per", while "eMateKind_ID" has
// an explicit column and gives "MateKind_Name".
QString columnOf(const CardField& f) { return f.column ? QLatin1String(f.column) : QLatin1String(f.name).mid(1); }

// The table whose name stands beside a class or code field.
const char* nameTableOf(const CardField& f) {
    // With the Entry::Class test passed, a name that is neither the big nor the mid class falls
    // through to the small class table. A further class field would need its own case here.
    if (f.entry == Entry::Class)
        return qstrcmp(f.name, "eMaterial_BigType") == 0 ? "cMaterialBigType"
               : qstrcmp(f.name, "eMidType_ID") == 0     ? "cMidType"
                                                         : "cMaterialTinyType";
    const CardCode* t = codeTable(QLatin1String(f.name));
    return t ? t->table : nullptr;
}

// Turns the field table into the description from which the base window builds its edits and
// labels. It runs before the constructor body, so the table can't depend on the card itself.
RecordWindowSpec cardSpec() {
    RecordWindowSpec spec;
    for (const CardField& f : cardFields()) {
        // These three entry kinds become pickers. The constructor and showClassButtons rely on
        // that when they cast such an edit to TComboSMEdit and reach for its Button.
        const bool button = f.entry == Entry::Class || f.entry == Entry::Code || f.entry == Entry::Listed;
        const RecordField::Kind kind = button ? RecordField::Picker
                                       : f.entry == Entry::ReadOnly ? RecordField::ReadOnly
                                                                    : RecordField::Text;
        const bool chinese = f.entry == Entry::Free || f.entry == Entry::Listed;
        spec.fields.push_back({f.name, f.caption, f.maxLength, kind, chinese, 1, nameTableOf(f)});
    }
    spec.columns = 3;
    spec.keyField = "eMaterial_Name";
    spec.hasQuery = false;
    spec.table = "aMaterial";
    return spec;
}


// The values offered beside the approval number and the trademark.
QStringList fixedList(const QString& edit) {
    // An empty result tells pick that the field has no fixed values and that it should open a
    // picker instead. eMaterial_Pattern is Listed too but takes that way, since its values come
    // from existing goods.
    if (edit == QLatin1String("eAuthorize_No"))
        return {QStringLiteral("国药准字"), QStringLiteral("国食健字G"), QStringLiteral("国药管械(进)"), QStringLiteral("国药准字B"),
                QStringLiteral("国药准字H"), QStringLiteral("国药准字Z")};
    if (edit == QLatin1String("eReg_Mark")) return {QStringLiteral("有"), QStringLiteral("文字"), QStringLiteral("图案")};
    return {};
}

// The %1 is replaced by GoodsWord when the help button is clicked, so the text follows the
// configured word for goods.
const char* const kHelpText =
    "拆零管理：\r\n入库拆零：计量单位必须等于小单位，即以小单位来核算。\r\n出库拆零：计量单位必须等于中单位，即以中单位来核算。\r\n同一%1"
    "只能用一种方式核算，要么小单位，要么中单位。\r\n系统默认是小单位核算，即入库拆零。\r\n中包装数量：指大单位包含多少个中单位，"
    "如：1箱包含多少盒\r\n小包装数量：指中单位包含多少个小单位，如：1盒包含多少支\r\n";

// What the next new goods takes from the last one saved.
const char* const kRemembered[] = {"eMaterial_BigType", "eMidType_ID",   "eMaterial_TinyType", "eMaterial_Unit",
                                   "eLowest_Num",       "eTop_Num",      "eMaterial_Pattern",  "eCreate_Addr",
                                   "eMaterial_Name",    "eM_Abbr"};
}  // namespace

// The base class has already created the edits of the table. The body adds the controls that don't
// fit it, then sets captions and visibility, lays out the grid and connects the typing rules. The
// opener fills the class and code afterwards and calls NewRecord or LoadMaterial.
TWareHouseIn_F::TWareHouseIn_F(QWidget* parent) : TRecordWindow(cardSpec(), parent) {
    setObjectName(QStringLiteral("WareHouseIn_F"));
    HideListButtons();
    btnCancel->setVisible(false);

    // A provisional row below the generated fields. relayout moves these controls directly under
    // the last shown field.
    const int row = pBackGrid->rowCount();
    eIsAgentSale = new QComboBox(pBack);
    eIsAgentSale->setObjectName(QStringLiteral("eIsAgentSale"));
    eIsAgentSale->addItems({QStringLiteral("否"), QStringLiteral("是")});
    eSelfPay_Type = new QComboBox(pBack);
    eSelfPay_Type->setObjectName(QStringLiteral("eSelfPay_Type"));
    eSelfPay_Type->addItems({QStringLiteral("无自付"), QStringLiteral("有自付"), QStringLiteral("全自付")});
    // No kind is chosen at the start, so for a goods where nobody picks one the current text is
    // empty and an empty SelfPay_Type is stored.
    eSelfPay_Type->setCurrentIndex(-1);
    cbIsODC = new QCheckBox(QStringLiteral("是OTC"), pBack);
    cbIsODC->setObjectName(QStringLiteral("cbIsODC"));
    auto* lAgent = new QLabel(QStringLiteral("是否代销"), pBack);
    lAgent->setObjectName(QStringLiteral("lIsAgentSale"));
    auto* lSelfPay = new QLabel(QStringLiteral("医保自付类别"), pBack);
    lSelfPay->setObjectName(QStringLiteral("lSelfPay_Type"));
    pBackGrid->addWidget(lAgent, row, 0);
    pBackGrid->addWidget(eIsAgentSale, row, 1);
    pBackGrid->addWidget(lSelfPay, row, 2);
    pBackGrid->addWidget(eSelfPay_Type, row, 3);
    pBackGrid->addWidget(cbIsODC, row, 5);
    // Tag 0 is the value that NewRecord, LoadMaterial and prepareNextNew pass when they switch the
    // card's inputs, so these three controls follow the generated fields. Labels and tool buttons
    // carry -1 instead.
    for (QWidget* w : std::initializer_list<QWidget*>{eIsAgentSale, eSelfPay_Type, cbIsODC}) {
        SetTag(w, 0);
        w->setEnabled(false);
    }
    SetTag(lAgent, -1);
    SetTag(lSelfPay, -1);
    lAgent->setVisible(SysPara.AgentSale.on());
    eIsAgentSale->setVisible(SysPara.AgentSale.on());
    eIsAgentSale->setEnabled(true);   // the consignment choice is never disabled
    lSelfPay->setVisible(drugs());
    eSelfPay_Type->setVisible(drugs());
    cbIsODC->setVisible(drugs());

    cbPriorNameOnNew = new QCheckBox(QStringLiteral("自动回带上条记录的名称"), Panel1);
    cbPriorNameOnNew->setObjectName(QStringLiteral("cbPriorNameOnNew"));
    SetTag(cbPriorNameOnNew, -1);
    cbPriorNameOnNew->setVisible(false);
    lHint = new QLabel(pBack);
    lHint->setObjectName(QStringLiteral("lHint"));
    SetTag(lHint, -1);
    pBackGrid->addWidget(lHint, row + 1, 0, 1, 6);
    if (auto* bar = Panel1->layout()) bar->addWidget(cbPriorNameOnNew);
    buildClassButtons();
    Edit(QStringLiteral("eLowest_Num"))->setToolTip(QStringLiteral("库存低于下限时，库存预警报表中就会显示"));
    Edit(QStringLiteral("eGen_Name"))->setToolTip(QStringLiteral("通用名/化学名"));
    Edit(QStringLiteral("eRetailPrice_Per"))->setToolTip(QStringLiteral("零售价＝进货价×(1+百分比)"));
    Edit(QStringLiteral("ePattern_Same"))->setToolTip(QStringLiteral("如果有多个可替代型号，请用英文的逗号分隔"));
    // The cast holds because eMaterial_Pattern is a Listed entry, which cardSpec makes a picker.
    // Changing its entry kind in the table would make this cast invalid.
    auto* pattern = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eMaterial_Pattern")));
    pattern->Button->setObjectName(QStringLiteral("btnPattern"));
    pattern->Button->setToolTip(QStringLiteral("选择已有型号"));

    // One hint is shown even if several price rules are on. The percentage rule comes first, then
    // the discount on the retail price, then the discount on the wholesale price.
    if (SysPara.PerRetailPrice.on()) lHint->setText(QStringLiteral("零售价＝进货价×(1+百分比)"));
    else if (SysPara.ViewInAgio.on()) lHint->setText(QStringLiteral("折后进货价＝零售价×折扣"));
    else if (SysPara.InIsJobAgio.on()) lHint->setText(QStringLiteral("折后进货价＝批发价×折扣"));

    // Must run before relayout, which reads the hidden flags set here to decide which fields get a
    // place in the grid.
    applyFieldOptions();
    relayout();

    // Allows digits with at most one point and no sign: "12.5" and ".5" can be typed, "-1" and
    // "1.2.3" can't. The empty text matches too, so a number may be left out.
    static const QRegularExpression number(QStringLiteral("[0-9]*\\.?[0-9]*"));
    static const QRegularExpression digits(QStringLiteral("[0-9]*"));
    for (const CardField& f : cardFields()) {
        QLineEdit* e = Edit(QLatin1String(f.name));
        if (f.entry == Entry::Number) e->setValidator(new QRegularExpressionValidator(number, e));
        if (f.entry == Entry::Digits) e->setValidator(new QRegularExpressionValidator(digits, e));
        // A class code can't be typed, only chosen through the button or set by code. This keeps
        // the mid and small class in step with the big class, which pick resets together.
        if (f.entry == Entry::Class) e->setReadOnly(true);
        if (f.entry == Entry::Upper)
            connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
                // The text is replaced only when it differs, because setText moves the cursor to
                // the end. setText doesn't emit textEdited, so the handler isn't entered again.
                if (t != t.toUpper()) e->setText(t.toUpper());
            });
        // Matches the picker edits and skips the plain ones. The name is copied into the lambda,
        // so one pick method serves all the buttons.
        if (auto* b = qobject_cast<TComboSMEdit*>(e))
            connect(b, &TComboSMEdit::ButtonClick, this, [this, name = QLatin1String(f.name)] { pick(name); });
    }
    // textEdited fires for typing but not for setText, so loading a record keeps its stored
    // abbreviation. Once the operator types in the name, the abbreviation is worked out again and
    // replaces one entered by hand.
    connect(Edit(QStringLiteral("eMaterial_Name")), &QLineEdit::textEdited, this, [this](const QString& name) {
        Edit(QStringLiteral("eM_Abbr"))->setText(GetAbbrN(name, 30));
    });
    connect(Edit(QStringLiteral("eGen_Name")), &QLineEdit::textEdited, this, [this](const QString& name) {
        Edit(QStringLiteral("eGen_Abbr"))->setText(GetAbbr(name));
    });
    // Full self-payment fixes the rate at 100 and none fixes it at 0; only partial payment lets
    // the operator type a rate. With no kind chosen the rate stays read-only. LoadRecord sets the
    // rate before the kind, so for the two fixed kinds the value set here replaces the loaded one
    // when the kind changes.
    connect(eSelfPay_Type, &QComboBox::currentTextChanged, this, [this](const QString& kind) {
        QLineEdit* rate = Edit(QStringLiteral("eSelfPay_Rate"));
        if (kind == QStringLiteral("全自付")) rate->setText(QStringLiteral("100"));
        if (kind == QStringLiteral("无自付")) rate->setText(QStringLiteral("0"));
        rate->setReadOnly(kind != QStringLiteral("有自付"));
    });
    // Saving becomes possible once the operator is in the name or confirms the code.
    connect(Edit(QStringLiteral("eMaterial_Name")), &QLineEdit::textEdited, this, [this] {
        if (ActionCode != '0') btnOK->setEnabled(true);
    });
    Edit(QStringLiteral("eSelfPay_Rate"))->setReadOnly(true);
    resize(900, 560);
    PrepareForm(this);
}

void TWareHouseIn_F::buildClassButtons() {
    // Makes a tool button and puts it on the bar if the panel has a layout. Without the -1 tag it
    // could be switched together with the input fields.
    const auto tool = [this](const char* name, const char* caption, const char* hint) {
        auto* b = new QPushButton(QString::fromUtf8(caption), Panel1);
        b->setObjectName(QString::fromLatin1(name));
        if (*hint) b->setToolTip(QString::fromUtf8(hint));
        // Push buttons in a dialog are auto-default in Qt, so Enter could press one of these while
        // the operator only means to move to the next field.
        b->setAutoDefault(false);
        SetTag(b, -1);
        if (auto* bar = Panel1->layout()) bar->addWidget(b);
        return b;
    };
    btnAddBig = tool("btnAddBig", "新建大类&B", "");
    btnMidType = tool("btnMidType", "新建中类&M", "");
    btnAddSmall = tool("btnAddSmall", "新建小类&L", "");
    btnLikePattern = tool("btnLikePattern", "同型号有库存的", "");
    btnPatternSameHave = tool("btnPatternSameHave", "√", "可替代型号中有库存的");
    btnHelp = tool("btnHelp", "帮助&H", "");
    btnMidType->setVisible(SysPara.FourDir.on());
    btnHelp->setVisible(SysPara.BreakToTiny.on());
    connect(btnAddBig, &QPushButton::clicked, this, [] { AddBigType(); });
    // classChosen has already told the operator what is missing when it returns false, so the
    // click just ends there.
    connect(btnMidType, &QPushButton::clicked, this, [this] {
        if (classChosen()) AddMidType(Text(QStringLiteral("eMaterial_BigType")).trimmed());
    });
    connect(btnAddSmall, &QPushButton::clicked, this, [this] {
        if (classChosen())
            AddTinyType(Text(QStringLiteral("eMaterial_BigType")).trimmed(), Text(QStringLiteral("eMidType_ID")).trimmed());
    });
    // Looks for other goods with exactly the pattern on the card and leaves out the card's own
    // code. CodeResult is shared by the pickers, so it is emptied first to drop an earlier choice.
    connect(btnLikePattern, &QPushButton::clicked, this, [this] {
        CodeResult.Clear();
        PickMaterial(QString(),
                               QStringLiteral(" and Material_Pattern = ") + QuotedStr(Text(QStringLiteral("eMaterial_Pattern"))) +
                                   QStringLiteral(" and Material_ID<>") + QuotedStr(Text(QStringLiteral("eMaterial_ID")).trimmed()) +
                                   ' ',
                               'K');
    });
    connect(btnPatternSameHave, &QPushButton::clicked, this, [this] {
        ShowSamePatternStock(Text(QStringLiteral("eMaterial_ID")).trimmed(), Text(QStringLiteral("ePattern_Same")));
    });
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { ShowHelp(QString::fromUtf8(kHelpText).arg(GoodsWord())); });
}

// A new mid or small class belongs to a big class: one must exist and stand on the card.
bool TWareHouseIn_F::classChosen() {
    // Asked first because the two cases need different advice: with no big class in the table
    // there is nothing to choose, so the operator must create one before picking.
    if (SqlValue(QStringLiteral(" select count(*) from cMaterialBigType where 1=1 ")) == QLatin1String("0")) {
        ShowInfo(QStringLiteral("请先新建大类！"));
        return false;
    }
    if (Text(QStringLiteral("eMaterial_BigType")).trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请先选择一个大类！"));
        Edit(QStringLiteral("eMaterial_BigType"))->setFocus();
        return false;
    }
    return true;
}

// Switches the three pick buttons together with the buttons that create classes. NewRecord and the
// service layout turn them off, LoadMaterial turns them on.
void TWareHouseIn_F::showClassButtons(bool shown) {
    for (const char* c : {"eMaterial_BigType", "eMidType_ID", "eMaterial_TinyType"})
        static_cast<TComboSMEdit*>(Edit(QLatin1String(c)))->Button->setVisible(shown);
    btnAddBig->setVisible(shown);
    btnAddSmall->setVisible(shown);
    // Needs both conditions: even when the others are shown, a three-level class tree has no mid
    // class to create.
    btnMidType->setVisible(shown && SysPara.FourDir.on());
}

// The configured word wins, and an empty parameter falls back to the general word. Captions,
// titles and messages use it, so they change together.
QString TWareHouseIn_F::GoodsWord() const {
    return SysPara.GoodsTitle.isEmpty() ? QStringLiteral("商品") : SysPara.GoodsTitle;
}

// Supplies the captions left empty in the field table, then shows or hides each edit together with
// its label. Hidden edits still exist and keep their text, which loading and saving rely on.
void TWareHouseIn_F::applyFieldOptions() {
    const QString word = GoodsWord();
    Label(QStringLiteral("eMaterial_ID"))->setText(word + QStringLiteral("号"));
    Label(QStringLiteral("eMaterial_Name"))->setText(word + QStringLiteral("名称"));
    Label(QStringLiteral("eCreate_Addr"))
        ->setText(SysPara.CreateAddrTitle.isEmpty() ? QStringLiteral("产地") : SysPara.CreateAddrTitle);
    Label(QStringLiteral("eGen_Name"))->setText(QString::fromUtf8(CurrentSeries().genNameWord));
    Label(QStringLiteral("eGen_Abbr"))->setText(QString::fromUtf8(CurrentSeries().genAbbrWord));
    for (const CardField& f : cardFields()) {
        const bool shown = f.shown();
        Edit(QLatin1String(f.name))->setVisible(shown);
        Label(QLatin1String(f.name))->setVisible(shown);
    }
}

// Hidden fields leave no holes: the shown ones are laid out again, three to a row, in order.
void TWareHouseIn_F::relayout() {
    int row = 0, col = 0;
    for (const CardField& f : cardFields()) {
        QWidget* cell = FieldCell(QLatin1String(f.name));
        QLabel* l = Label(QLatin1String(f.name));
        pBackGrid->removeWidget(cell);
        pBackGrid->removeWidget(l);
        // isHidden reads the widget's own flag and works before the window is on screen. isVisible
        // would be false for every field at that time and the grid would come out empty.
        if (Edit(QLatin1String(f.name))->isHidden()) continue;
        // Each field takes a label column and an edit column. The fifth shown field has row 1 and
        // col 1, so its label goes to grid column 2 and its edit to column 3.
        pBackGrid->addWidget(l, row, col * 2);
        pBackGrid->addWidget(cell, row, col * 2 + 1);
        if (++col == 3) {
            col = 0;
            ++row;
        }
    }
    // A partly filled row must be left behind before the extra controls are placed. With seven
    // shown fields, rows 0 and 1 are full and row 2 holds one, so the extras start at row 3.
    if (col) ++row;
    for (QWidget* w : std::initializer_list<QWidget*>{pBack->findChild<QLabel*>(QStringLiteral("lIsAgentSale")), eIsAgentSale,
                                                      pBack->findChild<QLabel*>(QStringLiteral("lSelfPay_Type")),
                                                      eSelfPay_Type, cbIsODC, lHint})
        pBackGrid->removeWidget(w);
    pBackGrid->addWidget(pBack->findChild<QLabel*>(QStringLiteral("lIsAgentSale")), row, 0);
    pBackGrid->addWidget(eIsAgentSale, row, 1);
    pBackGrid->addWidget(pBack->findChild<QLabel*>(QStringLiteral("lSelfPay_Type")), row, 2);
    pBackGrid->addWidget(eSelfPay_Type, row, 3);
    pBackGrid->addWidget(cbIsODC, row, 5);
    pBackGrid->addWidget(lHint, row + 1, 0, 1, 6);
    // Clears the stretch an earlier layout gave to a lower row. Only the row below the hint then
    // takes the spare height, which keeps the fields together at the top.
    for (int r = 0; r < pBackGrid->rowCount(); ++r) pBackGrid->setRowStretch(r, 0);
    pBackGrid->setRowStretch(row + 2, 1);
}

// Mid and small class codes are looked up within the classes above them, so the answer depends on
// what stands in those fields at the time of the call. The big class must therefore be filled
// before the mid class, and both before the small one.
QString TWareHouseIn_F::NameOfCode(const QString& name, const QString& code) const {
    if (name == QLatin1String("eMidType_ID")) return MidClassName(Text(QStringLiteral("eMaterial_BigType")), code);
    if (name == QLatin1String("eMaterial_TinyType"))
        return TinyClassName(Text(QStringLiteral("eMaterial_BigType")), Text(QStringLiteral("eMidType_ID")), code);
    return TRecordWindow::NameOfCode(name, code);
}

// Serves the buttons of all picker fields. Fields with fixed values get a menu and are finished
// there; the others open a picker that leaves its choice in CodeResult, which is then copied to
// the edit.
void TWareHouseIn_F::pick(const QString& name) {
    QLineEdit* e = Edit(name);
    if (!e->isEnabled()) return;
    const QStringList fixed = fixedList(name);
    if (!fixed.isEmpty()) {
        QMenu list(this);
        // Uses the edit as the receiver of the action. exec blocks until the menu closes, so a
        // menu on the stack lives long enough.
        for (const QString& item : fixed) list.addAction(item, e, [e, item] { e->setText(item); });
        list.exec(e->mapToGlobal(QPoint(0, e->height())));
        return;
    }
    const QString big = Text(QStringLiteral("eMaterial_BigType")).trimmed();
    // Emptied before the picker opens, so a cancelled choice is seen below as an empty code and
    // not as the result of an earlier pick.
    CodeResult.Clear();
    if (name == QLatin1String("eMaterial_BigType")) {
        // The service class "FW" is left out, so a goods can't be turned into a service item by
        // picking a new class here.
        PickBigType(QString(), QStringLiteral(" and MaterialBigType_ID<>'FW' "));
    } else if (name == QLatin1String("eMidType_ID") || name == QLatin1String("eMaterial_TinyType")) {
        if (big.isEmpty()) {
            ShowInfo(QStringLiteral("请先选择大类"));
            Edit(QStringLiteral("eMaterial_BigType"))->setFocus();
            return;
        }
        const QString filter = QStringLiteral(" and MaterialBigType_ID = ") + QuotedStr(big) + ' ';
        if (name == QLatin1String("eMidType_ID")) PickMidType(QString(), filter);
        else PickTinyType(QString(), filter);
    } else if (name == QLatin1String("eMaterial_Pattern")) {
        PickMaterialPattern(QString(), QString());
    } else if (const CardCode* t = codeTable(name)) {
        PickByTable(QString(), QLatin1String(t->table));
    }
    // Reached with an empty code when the picker was cancelled or the field has no picker. The old
    // value stays and the focus doesn't move.
    if (CodeResult.Code().isEmpty()) return;
    e->setText(CodeResult.Code().trimmed());
    if (name == QLatin1String("eMaterial_BigType")) {
        // The old mid and small class belong to the previous big class and can't be kept. A
        // three-level tree gets "-" as its fixed mid class, a four-level tree is left empty for a
        // new choice.
        Edit(QStringLiteral("eMidType_ID"))->setText(SysPara.FourDir.on() ? QString() : QStringLiteral("-"));
        Edit(QStringLiteral("eMaterial_TinyType"))->clear();
    }
    NextControl(e);
}

// Starts the entry of a goods. The class fields must be filled beforehand, because the proposed
// code is worked out from them. Saving stays off until the operator edits the name or confirms the
// code or own number with Enter.
void TWareHouseIn_F::NewRecord() {
    EditMode = 'A';
    ActionCode = 'A';
    SetOprHint(QStringLiteral("新建"));
    EnableByTag(pBack, false, 0);
    SetEditState(false);
    btnOK->setEnabled(false);
    QLineEdit* code = Edit(QStringLiteral("eMaterial_ID"));
    code->setEnabled(true);
    code->setReadOnly(false);
    // Must come before the code is proposed, since the mid class is one of the values handed to
    // NextGoodsCode.
    if (Text(QStringLiteral("eMidType_ID")).isEmpty() && !SysPara.FourDir.on())
        Edit(QStringLiteral("eMidType_ID"))->setText(QStringLiteral("-"));
    code->setText(NextGoodsCode(Text(QStringLiteral("eMaterial_BigType")), Text(QStringLiteral("eMidType_ID")),
                                Text(QStringLiteral("eMaterial_TinyType"))));
    // In add mode the class is fixed by the opener.
    showClassButtons(false);
    if (eIsAgentSale->currentIndex() < 0) eIsAgentSale->setCurrentIndex(0);
}

// Fills the card for the code already standing in eMaterial_ID. Mode 'E' opens it for changes,
// another mode only shows it.
void TWareHouseIn_F::LoadMaterial(char mode) {
    // Set before the query, because LoadRecord returns at once while the card is in add mode.
    EditMode = 'E';
    try {
        SqlTransaction tx;
        QSqlQuery q = tx.Exec(QStringLiteral("select * from aMaterial where Material_ID = ?"),
                              {Text(QStringLiteral("eMaterial_ID")).trimmed()});
        if (q.next()) LoadRecord(q.record());
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    if (mode == 'E') {
        ActionCode = 'E';
        SetOprHint(QStringLiteral("修改"));
        EnableByTag(pBack, false, 0);
        SetEditState(false);
        btnOK->setEnabled(true);
    } else {
        // A hidden save button also tells CanClose that there is nothing to save, so a card opened
        // for viewing closes without a question.
        btnOK->setVisible(false);
    }
    showClassButtons(true);
    Edit(QStringLiteral("eMaterial_ID"))->setEnabled(false);
    // In this series, goods whose code starts with "FW00" keep their name: both the name and its
    // abbreviation are locked, while the other fields follow the mode.
    if (SysPara.SeriesNo == QLatin1String("1") && Text(QStringLiteral("eMaterial_ID")).startsWith(QLatin1String("FW00")))
        for (const char* c : {"eMaterial_Name", "eM_Abbr"}) Edit(QLatin1String(c))->setEnabled(false);
}

void TWareHouseIn_F::LoadRecord(const QSqlRecord& row) {
    // In add mode the fields hold what the operator is entering, and a loaded row would overwrite
    // it.
    if (EditMode == 'A') return;
    // Hidden fields are filled as well. values writes them all back on saving, so a field skipped
    // here would have its column emptied by the next update.
    for (const CardField& f : cardFields()) {
        const int i = row.indexOf(columnOf(f));
        // A column that the row doesn't have leaves its field as it is.
        if (i < 0) continue;
        const QVariant v = row.value(i);
        QString text = v.toString().trimmed();
        if (f.value == Value::Number)
            text = v.isNull() ? QString() : f.maxLength == 15 && f.entry == Entry::Number ? FormatQty(v) : FormatQty(v);
        // A code of 0 means none and is shown as empty. On saving, values turns the empty text
        // back into 0, so the column keeps its meaning.
        if (f.value == Value::Int && v.toInt() == 0) text.clear();
        Edit(QLatin1String(f.name))->setText(text);
    }
    // The three kinds are stored by name; their codes are looked up again.
    for (const char* edit : {"eMateKind_ID", "eSelfDefKind_ID", "eMediKind_ID"}) {
        // The loop above has put the stored name into the code field, because these fields have a
        // name column. It is replaced by the code found for that name, or by nothing when the name
        // is empty.
        const CardCode* t = codeTable(QLatin1String(edit));
        const QString name = row.value(t->nameColumn()).toString().trimmed();
        Edit(QLatin1String(edit))
            ->setText(name.isEmpty() ? QString()
                                     : SqlValue(QStringLiteral("select %1 from %2 where %3=?")
                                                           .arg(t->idColumn(), QLatin1String(t->table),
                                                                t->nameColumn()),
                                                       {name}));
    }
    // The comparison serves as the index: false selects item 0 "否", true item 1 "是". The order in
    // which the constructor adds the items must stay like this.
    eIsAgentSale->setCurrentIndex(row.value(QStringLiteral("IsAgentSale")).toString().trimmed() == QStringLiteral("是"));
    cbIsODC->setChecked(row.value(QStringLiteral("IsODC")).toString().trimmed() == QLatin1String("Y"));
    // findText gives -1 for a text that isn't in the list, which leaves the box without a choice.
    eSelfPay_Type->setCurrentIndex(eSelfPay_Type->findText(row.value(QStringLiteral("SelfPay_Type")).toString().trimmed()));
}

// Does nothing for ordinary goods. It must follow LoadMaterial, which shows the class buttons that
// a service item has no use for.
void TWareHouseIn_F::ApplyServiceLayout() {
    if (Text(QStringLiteral("eMaterial_BigType")).trimmed().toUpper() != QLatin1String("FW")) return;
    Label(QStringLiteral("eMaterial_ID"))->setText(QStringLiteral("服务编号"));
    Label(QStringLiteral("eMaterial_Name"))->setText(QStringLiteral("服务名称"));
    Label(QStringLiteral("eRetail_Price"))->setText(QStringLiteral("服务费"));
    // A service keeps its code, name, own number, fee, insurance fields and remark.
    static const QStringList kept{QStringLiteral("eMaterial_ID"),   QStringLiteral("eMaterial_Name"),
                                  QStringLiteral("eM_Abbr"),        QStringLiteral("eSelfDef_No"),
                                  QStringLiteral("eRetail_Price"),  QStringLiteral("eMediInsure_No"),
                                  QStringLiteral("eSelfPay_Rate"),  QStringLiteral("eCertValidDate"),
                                  QStringLiteral("emRemark"),       QStringLiteral("emFix_Per"),
                                  QStringLiteral("eMate_PrizeFix"), QStringLiteral("eMate_ScoreRate"),
                                  QStringLiteral("eMate_ScoreFix")};
    // Only hides and never shows, so a kept field that a parameter or right has already hidden
    // stays hidden.
    for (const CardField& f : cardFields()) {
        const QString name = QLatin1String(f.name);
        if (kept.contains(name)) continue;
        Edit(name)->setVisible(false);
        Label(name)->setVisible(false);
    }
    for (QWidget* w : pBack->findChildren<QWidget*>())
        if (w->objectName() == QLatin1String("eIsAgentSale") || w->objectName() == QLatin1String("lIsAgentSale"))
            w->setVisible(false);
    showClassButtons(false);
    btnHelp->hide();
    relayout();
    // Takes off the height of the removed rows but keeps at least 300: a card 560 high becomes
    // 360.
    resize(width(), std::max(300, height() - 200));
}

QLineEdit* TWareHouseIn_F::FirstEdit() const { return Edit(QStringLiteral("eMaterial_Name")); }

void TWareHouseIn_F::EnterIn(QLineEdit* edit) {
    const QString name = edit->objectName();
    // No return here: Enter in the code or own number allows saving and then still moves on to the
    // next control below.
    if (name == QLatin1String("eMaterial_ID") || name == QLatin1String("eSelfDef_No")) {
        if (ActionCode != '0') btnOK->setEnabled(true);
    }
    // The remark is the last stop, so Enter goes to the save button.
    if (name == QLatin1String("emRemark")) {
        FocusTo(btnOK, false);
        return;
    }
    // From these fields Enter jumps ahead to the place of origin, or to the unit if that is
    // hidden, or else to the remark. On a service item the first two are hidden, so Enter in the
    // name goes straight to the remark.
    if (name == QLatin1String("eMaterial_Name") || name == QLatin1String("eM_Abbr") ||
        name == QLatin1String("eMate_PrizeFix")) {
        QLineEdit* next = Edit(QStringLiteral("eCreate_Addr"));
        if (!next->isVisible()) next = Edit(QStringLiteral("eMaterial_Unit"));
        if (!next->isVisible()) next = Edit(QStringLiteral("emRemark"));
        next->setFocus();
        next->selectAll();
        return;
    }
    NextControl(edit);
}

// Reports the problem, puts the operator into the field and always returns true, the value with
// which Validate stops the save. SaveRecord uses it for the message alone and returns its own
// false.
bool TWareHouseIn_F::refuse(const QString& edit, const QString& message, bool error) {
    if (error) ShowError(message);
    else ShowWarning(message);
    if (QLineEdit* e = Edit(edit)) {
        e->setFocus();
        e->selectAll();
    }
    return true;
}

// Asks whether to save in spite of a doubtful value. Yes gives false and lets the checks go on;
// any other answer goes back to the field and gives true, which stops the save.
bool TWareHouseIn_F::doubtful(const QString& edit, const QString& question) {
    if (AskWarning(question) == IDYES) return false;
    Edit(edit)->setFocus();
    return true;
}

// Returns true to stop the save. The checks run in order and end at the first problem, so the
// operator sees one message at a time. Checks tied to isVisible apply only to fields actually on
// screen, as the operator couldn't correct a hidden one.
bool TWareHouseIn_F::Validate() {
    auto text = [this](const char* name) { return Text(QLatin1String(name)).trimmed(); };
    auto empty = [this](const char* edit, const QString& word) {
        ShowInfo(word + QStringLiteral("不能为空！"));
        Edit(QLatin1String(edit))->setFocus();
        return true;
    };
    auto number = [this](const char* name) { return StrToFloatSafe(Text(QLatin1String(name))); };
    if (text("eMaterial_ID").isEmpty()) return empty("eMaterial_ID", QStringLiteral("编号"));
    if (text("eMaterial_Name").isEmpty()) return empty("eMaterial_Name", QStringLiteral("名称"));
    // Only a modified goods has its class checked here, since its pick buttons are shown and the
    // class may have been changed.
    if (EditMode == 'E') {
        if (text("eMaterial_BigType").isEmpty()) return empty("eMaterial_BigType", QStringLiteral("大类"));
        if (SysPara.FourDir.on() && text("eMidType_ID").isEmpty()) return empty("eMidType_ID", QStringLiteral("中类"));
        if (text("eMaterial_TinyType").isEmpty()) return empty("eMaterial_TinyType", QStringLiteral("小类"));
        if (!SysPara.FourDir.on()) Edit(QStringLiteral("eMidType_ID"))->setText(QStringLiteral("-"));
        if (SqlValue(QStringLiteral("select count(*) from cMaterialBigType where MaterialBigType_ID=?"),
                            {text("eMaterial_BigType")}) == QLatin1String("0"))
            return refuse(QStringLiteral("eMaterial_BigType"), QStringLiteral("大类输入错误！"), true);
        if (SqlValue(QStringLiteral("select count(*) from cMaterialTinyType where MaterialBigType_ID=? and "
                                           "MaterialTinyType_ID=?"),
                            {text("eMaterial_BigType"), text("eMaterial_TinyType")}) == QLatin1String("0"))
            return refuse(QStringLiteral("eMaterial_TinyType"), QStringLiteral("小类输入错误！"), true);
    }
    for (const char* edit : {"eMaterial_Unit", "eReagentType_ID", "eMateKind_ID", "eSelfDefKind_ID", "eMediKind_ID"}) {
        const CardCode* t = codeTable(QLatin1String(edit));
        const QString code = text(edit);
        // An empty kind or unit is accepted; only a code that was entered must exist in its table.
        if (code.isEmpty() || !Edit(QLatin1String(edit))->isVisible()) continue;
        if (SqlValue(QStringLiteral("select count(*) from %1 where %2=?")
                                .arg(QLatin1String(t->table), t->idColumn()),
                            {code}) == QLatin1String("0"))
            return refuse(QLatin1String(edit), QString::fromUtf8(t->word) + QStringLiteral("输入错误！"), true);
    }
    const double cost = number("eCost_Price");
    // The question stands last in the condition, so it is asked only for a real conflict. Cost 10
    // with retail 8 asks; a price of 0 counts as not given and passes.
    if (cost > 0 && number("eRetail_Price") > 0 && number("eRetail_Price") < cost &&
        doubtful(QStringLiteral("eRetail_Price"), QStringLiteral("零售价小于进货价，确实要保存吗？")))
        return true;
    if (cost > 0 && number("eJob_Price") > 0 && number("eJob_Price") < cost &&
        doubtful(QStringLiteral("eJob_Price"), QStringLiteral("批发价小于进货价，确实要保存吗？")))
        return true;
    if (Edit(QStringLiteral("eLowest_Amt"))->isVisible() && cost > 0 && number("eLowest_Amt") > 0 &&
        number("eLowest_Amt") < cost &&
        doubtful(QStringLiteral("eLowest_Amt"), QStringLiteral("最低售价小于进货价，确实要保存吗？")))
        return true;
    // The discount is a factor, so 1 means the full price and passes, while 88 typed for 0.88
    // brings the question.
    if (Edit(QStringLiteral("eIn_Agio"))->isVisible() && number("eIn_Agio") > 1 &&
        doubtful(QStringLiteral("eIn_Agio"), QStringLiteral("折扣值越界，示例：0.88表示打八八折，确实要保存吗？")))
        return true;
    // Only for new goods, because an existing one would find itself. coalesce makes a null pattern
    // or place of origin in the table match an empty field on the card.
    if (EditMode == 'A' &&
        SqlValue(QStringLiteral("select count(*) from aMaterial where Material_Name=? and "
                                       "coalesce(Material_Pattern,'')=? and coalesce(Create_Addr,'')=?"),
                        {text("eMaterial_Name"), text("eMaterial_Pattern"), text("eCreate_Addr")}) != QLatin1String("0") &&
        doubtful(QStringLiteral("eMaterial_Name"), QStringLiteral("同规格、同") + Label(QStringLiteral("eCreate_Addr"))->text() +
                                                       QStringLiteral("的") + GoodsWord() + QStringLiteral("已存在，确实要保存吗？")))
        return true;
    // Barcode and own number belong to one goods: another record holding them is named.
    auto heldByOther = [&](const char* column, const QString& value) {
        // The column name is put into the text because SQL can't bind a name as a parameter. It
        // comes from the literals in the two calls below; the value itself is bound.
        return SqlValue(QStringLiteral("select count(*) from aMaterial where %1=? and Material_ID<>?")
                                   .arg(QLatin1String(column)),
                               {value, EditMode == 'E' ? text("eMaterial_ID") : QString()}) != QLatin1String("0");
    };
    if (Edit(QStringLiteral("eBar_No"))->isVisible() && !text("eBar_No").isEmpty() &&
        heldByOther("Bar_No", text("eBar_No")))
        return refuse(QStringLiteral("eBar_No"), QStringLiteral("此条码号已存在！"));
    if (Edit(QStringLiteral("eSelfDef_No"))->isVisible() && !text("eSelfDef_No").isEmpty() &&
        heldByOther("SelfDef_No", text("eSelfDef_No")) &&
        doubtful(QStringLiteral("eSelfDef_No"), QStringLiteral("此自设编号已存在！确实要保存吗？")))
        return true;
    const QString mid = text("eMid_Unit");
    // The small unit and pack number are checked only when a mid unit was entered, as the
    // conversion between the two needs all three.
    if (!mid.isEmpty()) {
        if (mid == text("eTiny_Unit")) return refuse(QStringLiteral("eTiny_Unit"), QStringLiteral("小单位不能与中单位一样！"));
        if (text("eTiny_Unit").isEmpty()) {
            const QString unitName = SqlValue(
                QStringLiteral("select MaterialUnit_Name from cMaterialUnit where MaterialUnit_ID=?"), {text("eMaterial_Unit")});
            // Without a small unit the goods' own unit takes its place. With mid unit "盒" and own
            // unit "支" the small unit becomes "支"; if the own unit is "盒" as well, the operator
            // must enter one.
            if (mid == unitName.trimmed()) return refuse(QStringLiteral("eTiny_Unit"), QStringLiteral("请输入小单位！"));
            Edit(QStringLiteral("eTiny_Unit"))->setText(unitName.trimmed());
        }
        if (number("ePack_Num") == 0)
            return refuse(QStringLiteral("ePack_Num"),
                          QStringLiteral("填写了中单位，必须填写小包装数，以便于进行拆零转换！"));
    }
    return false;
}

// Gives the values in the order of cardFields, followed by the consignment flag, the self-payment
// kind and the OTC mark. SaveRecord lists its columns in the same order, so both must be changed
// together.
QList<QVariant> TWareHouseIn_F::values() const {
    QList<QVariant> v;
    for (const CardField& f : cardFields()) {
        const QString text = Text(QLatin1String(f.name)).trimmed();
        switch (f.value) {
        case Value::Text: {
            // Fields with an explicit column store the name of the kind, not its code, so the code
            // on the card is translated here. LoadRecord does the reverse.
            const CardCode* t = f.column ? codeTable(QLatin1String(f.name)) : nullptr;
            v << (t ? SqlValue(QStringLiteral("select %1 from %2 where %3=?")
                                          .arg(t->nameColumn(), QLatin1String(t->table), t->idColumn()),
                                      {text})
                        .trimmed()
                    : text);
            break;
        }
        case Value::Number: v << StrToFloatSafe(text); break;
        case Value::Int: v << int(StrToFloatSafe(text)); break;
        }
    }
    // Anything other than "是", also a box without a choice, is stored as "否", so the column gets
    // one of two values.
    v << (eIsAgentSale->currentText() == QStringLiteral("是") ? QStringLiteral("是") : QStringLiteral("否"))
      << eSelfPay_Type->currentText() << (cbIsODC->isChecked() ? QStringLiteral("Y") : QString());
    return v;
}

// Writes the card as one insert or update within the caller's transaction. It returns false when
// the code is already taken and the operator has been told; other SQL errors leave as exceptions.
bool TWareHouseIn_F::SaveRecord(SqlTransaction& tx, char action) {
    const QString code = Text(QStringLiteral("eMaterial_ID")).trimmed();
    QStringList columns;
    for (const CardField& f : cardFields()) columns << columnOf(f);
    columns << QStringLiteral("IsAgentSale") << QStringLiteral("SelfPay_Type") << QStringLiteral("IsODC");
    QVariantList v = values();
    const QString goodsExists = QStringLiteral("此") + GoodsWord() + QStringLiteral("编号已存在！");
    if (action == 'A') {
        // Catches the usual case of a taken code before anything is written. It can't rule out a
        // code saved between this query and the insert, which the handler below deals with.
        if (tx.Value(QStringLiteral("select count(*) from aMaterial where Material_ID=?"), {code}).toInt() > 0) {
                refuse(QStringLiteral("eMaterial_ID"), goodsExists, true);
                return false;
            }
        // Only an insert sets the use flag and the input time, so an update leaves both as they
        // were.
        columns << QStringLiteral("Use_Flag") << QStringLiteral("mtInput_Date");
        v << QStringLiteral("Y") << QDateTime::currentDateTime();
        QStringList marks;
        // One placeholder for each column, counted after the last columns were added: three
        // columns give "?,?,?".
        for (qsizetype i = 0; i < columns.size(); ++i) marks << QStringLiteral("?");
        try {
            tx.Exec(QStringLiteral("insert into aMaterial(") + columns.join(',') + QStringLiteral(") values(") +
                        marks.join(',') + ')',
                    v);
        } catch (const SqlError& e) {
            // Another station saved the same proposed code meanwhile: the key refuses ours.
            if (tx.Value(QStringLiteral("select count(*) from aMaterial where Material_ID=?"), {code}).toInt() > 0 ||
                e.message.contains(QLatin1String("PRIMARY"), Qt::CaseInsensitive) ||
                e.message.contains(QLatin1String("unique"), Qt::CaseInsensitive)) {
                refuse(QStringLiteral("eMaterial_ID"), goodsExists, true);
                return false;
            }
            // Not a duplicate code, so the caller has to deal with the error.
            throw;
        }
    } else {
        columns.removeFirst();   // the code of an existing goods is not changed here
        v.removeFirst();
        // The code goes to the end of the values because it fills the placeholder of the where
        // clause, which comes after those of the columns.
        v << code;
        // Joining puts "=?," between the names and the text after it completes the last one: A and
        // B give "A=?,B=? where Material_ID=?".
        tx.Exec(QStringLiteral("update aMaterial set ") + columns.join(QStringLiteral("=?,")) +
                    QStringLiteral("=? where Material_ID=?"),
                v);
    }
    return true;
}

// Follows a successful save. After a new goods it keeps the values for the next one and sets
// continueNew_, which the next ToIdle uses to start another entry instead of going idle.
void TWareHouseIn_F::AfterSave(char action) {
    DBVarObj->DataChanged = true;
    if (Text(QStringLiteral("eMaterial_BigType")).trimmed().toUpper() == QLatin1String("FW"))
        RunCommand<bool()>(QStringLiteral("EnsureServiceClass"));
    SaveInputHistory(Edit(QStringLiteral("eCreate_Addr")));
    if (action != 'A') return;
    remembered_.clear();
    // Stored in the order of kRemembered, since prepareNextNew reads the values back by the same
    // index.
    for (const char* c : kRemembered) remembered_ << Text(QLatin1String(c));
    continueNew_ = true;
}

void TWareHouseIn_F::ToIdle() {
    if (continueNew_) {
        // Cleared first, so one save leads to one further entry and a later ToIdle behaves
        // normally.
        continueNew_ = false;
        prepareNextNew();
        return;
    }
    TRecordWindow::ToIdle();
    // After a modification the card is finished and closes as accepted, which an opener waiting on
    // the dialog can read as its result.
    if (EditMode == 'E') QDialog::done(QDialog::Accepted);
}

// Sets up the next goods after a saved one. The remembered class must be back in its fields before
// NewRecord runs, because the next code is proposed from it.
void TWareHouseIn_F::prepareNextNew() {
    DisableByTag(pBack, true, 0);
    btnOK->setEnabled(false);
    const bool withName = cbPriorNameOnNew->isChecked();
    for (int i = 0; i < int(std::size(kRemembered)); ++i) {
        const QString name = QLatin1String(kRemembered[i]);
        const bool isName = name == QLatin1String("eMaterial_Name") || name == QLatin1String("eM_Abbr");
        // The name and its abbreviation come back only if the box is ticked; the other remembered
        // values are always restored.
        if (!isName || withName) Edit(name)->setText(remembered_.value(i));
    }
    // Drug goods start with the common beginning of an approval number, so only the rest has to be
    // typed.
    if (drugs()) Edit(QStringLiteral("eAuthorize_No"))->setText(QStringLiteral("国药准字"));
    NewRecord();
    // Must follow NewRecord, which sets the plain hint for a new goods and would overwrite this
    // one.
    pOprHint->setText(QStringLiteral("连续新建"));
    lHint->setText(QStringLiteral("连续新建"));
    Edit(QStringLiteral("eMaterial_Name"))->setFocus();
}

bool TWareHouseIn_F::CanClose() {
    // A save button that is both enabled and visible is the sign of unsaved work. There is no
    // comparison with the stored values, so a card opened for changes asks even if nothing was
    // edited.
    if (!(btnOK->isEnabled() && btnOK->isVisible())) return true;
    switch (AskYesNoCancel(QStringLiteral("数据尚未保存，要保存吗？"))) {
    // Refuses this attempt to close even though the save is started, because the checks may stop
    // it and the entries must not be lost. After a saved modification ToIdle closes the card
    // itself.
    case IDYES: btnOKClick(); return false;
    case IDNO: return true;
    default: return false;
    }
}

// Goes through closeEvent like the window's own close button, so the checkbox setting is stored on
// this way too.
void TWareHouseIn_F::btnExitClick() { close(); }

void TWareHouseIn_F::closeEvent(QCloseEvent* event) {
    TRecordWindow::closeEvent(event);
    // The base class may refuse to close, so the setting is written only once the event was
    // accepted.
    if (event->isAccepted())
        DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QStringLiteral("PriorNameOnNew"), cbPriorNameOnNew->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"));
}

// Opens the card of an existing goods: 'E' and 'J' to change it, other modes to look at it.
// Returns null after a message when the code isn't found or the query fails. The card has no
// parent, so the caller must take care of its lifetime.
TWareHouseIn_F* MakeGoodsCard(const QString& code, char mode) {
    const QString id = code.trimmed();
    QString big, mid, tiny;
    try {
        // Lives only inside the try block, so this transaction object is gone before LoadMaterial
        // makes its own.
        SqlTransaction tx;
        QSqlQuery q = tx.Exec(QStringLiteral("select Material_BigType, MidType_ID, Material_TinyType from aMaterial "
                                             "where Material_ID=?"),
                              {id});
        if (!q.next()) {
            ShowInfo(QStringLiteral("没有找到编号为") + id + QStringLiteral("的记录！"));
            return nullptr;
        }
        big = q.value(0).toString().trimmed();
        mid = q.value(1).toString().trimmed();
        tiny = q.value(2).toString().trimmed();
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return nullptr;
    }
    auto* card = new TWareHouseIn_F;
    // 'J' (from the price labels) modifies with the retail price first.
    const bool modify = mode == 'E' || mode == 'J';
    card->setWindowTitle(card->GoodsWord() + (modify ? QStringLiteral("字典 － 修改") : QStringLiteral(" － 详细信息浏览")));
    // The class goes in from the top down, since the names of the mid and small class are looked
    // up under the classes already on the card.
    card->Edit(QStringLiteral("eMaterial_BigType"))->setText(big);
    card->Edit(QStringLiteral("eMidType_ID"))->setText(mid);
    card->Edit(QStringLiteral("eMaterial_TinyType"))->setText(tiny);
    // LoadMaterial takes the code from this field, so it must be set before that call.
    card->Edit(QStringLiteral("eMaterial_ID"))->setText(id);
    card->LoadMaterial(modify ? 'E' : mode);
    card->ApplyServiceLayout();
    if (!modify) DisableByTag(card, false, 0);   // a card to look at: nothing can be changed
    if (mode == 'J') card->Edit(QStringLiteral("eRetail_Price"))->setFocus();
    // For this operator flag the lower stock limit can be read but not changed. It comes after
    // LoadMaterial so that switching the fields for editing doesn't undo it.
    if (modify && CurOperator.WM) {
        QLineEdit* low = card->Edit(QStringLiteral("eLowest_Num"));
        low->setReadOnly(true);
        low->setStyleSheet(QStringLiteral("background: silver"));
    }
    return card;
}

namespace {
// The record openers ask for the card by its class: the goods code in the condition, the mode
// in the kind.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TWareHouseIn_F"),
                   [](const WindowRole& role) -> QWidget* {
                       // The card may be null when the goods wasn't found, so it is tested before
                       // the title is set, and the null is passed on to the opener.
                       TWareHouseIn_F* card = MakeGoodsCard(role.condition, role.kind);
                       if (card && !role.title.isEmpty()) card->setWindowTitle(role.title);
                       return card;
                   });
    return true;
}();
}  // namespace
