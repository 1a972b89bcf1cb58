// The code-table editor and its openers: every vocabulary of code and name, with the parent
// key of the dependent tables, values bound and each change in one transaction.
#include "config/code_editor.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/pinyin.h"
#include "common/value_format.h"
#include "core/product_series.h"
#include "core/code_result.h"
#include "common/form_preparation.h"
#include "common/result_grid.h"
#include "config/code_tables.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"
#include "config/config_services.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The edits keep these neutral names whatever table is open; TextColumn and SaveRecord map them to
// real columns. eCom_Abbr is read-only because the constructor derives it from the name as that
// changes.
const RecordWindowSpec kCodeSpec{
    .fields = {{"eCode_ID", "编号", 5},
               {"eCode_Name", "名称", 20, RecordField::Text, true},
               {"eCom_Abbr", "简码", 10, RecordField::ReadOnly},
               {"eCAbbr", "中文简称", 4, RecordField::Text, true}},
    .columns = 2,
    .keyField = "eCode_Name",
    .hasQuery = false,
};


// Table names are compared without regard to case, so callers may spell them either way.
bool is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
}  // namespace


// Builds the controls of all kinds of table at once: the spec's fields, below them a row with
// parent class, discount and quota controls, and the list at the bottom. Nothing here depends on
// the table; SetTable later shows or hides what the opened one needs.
TCodeIn_F::TCodeIn_F(QWidget* parent) : TRecordWindow(kCodeSpec, parent) {
    setObjectName(QStringLiteral("CodeIn_F"));
    setWindowTitle(QStringLiteral("代码设置"));
    btnQry->setVisible(false);
    Edit(QStringLiteral("eCode_ID"))->setObjectName(QStringLiteral("eCode_ID"));

    auto* parentRow = new QWidget(pBack);
    // The row and its parent controls carry tag -1, apart from the 0 that btnModifyClick passes to
    // EnableByTag. Their enabled state is set explicitly by this class's methods, so a new parent
    // control needs the same tag and its own handling in btnAddClick and ToIdle.
    SetTag(parentRow, -1);
    auto* pr = new QHBoxLayout(parentRow);
    pr->setContentsMargins(0, 0, 0, 0);
    auto* lParent = new QLabel(QStringLiteral("大类"), parentRow);
    lParent->setObjectName(QStringLiteral("lMaterial_BigType"));
    eMaterial_BigType = new TComboSMEdit(parentRow);
    eMaterial_BigType->setObjectName(QStringLiteral("eMaterial_BigType"));
    eMaterialBigType_Name = new QLabel(parentRow);
    auto* lMid = new QLabel(QStringLiteral("中类"), parentRow);
    lMid->setObjectName(QStringLiteral("lMidType_ID"));
    eMidType_ID = new TComboSMEdit(parentRow);
    eMidType_ID->setObjectName(QStringLiteral("eMidType_ID"));
    eMidType_ID->setReadOnly(true);   // chosen, never typed
    eMidType_Name = new QLabel(parentRow);
    for (QWidget* w : std::initializer_list<QWidget*>{lParent, eMaterial_BigType, eMaterialBigType_Name, lMid, eMidType_ID,
                                                      eMidType_Name, eMaterial_BigType->Button, eMidType_ID->Button}) {
        SetTag(w, -1);
        // The two edit buttons are in the list for their tag; a widget that is not a direct child
        // of the row is not laid out a second time.
        if (w->parent() == parentRow) pr->addWidget(w);
    }
    eMaterial_BigType->setEnabled(false);
    eMidType_ID->setEnabled(false);
    eMaterial_BigType->installEventFilter(this);
    cbNo_Agio = new QCheckBox(QStringLiteral("禁止打折"), parentRow);
    pr->addWidget(cbNo_Agio);
    eClientType_IsDE = new QComboBox(parentRow);
    eClientType_IsDE->addItems({QStringLiteral("Y"), QStringLiteral("N")});
    eClientType_IsDE->setEditable(false);
    auto* lIsDE = new QLabel(QStringLiteral("是否定额(Y=是)"), parentRow);
    lIsDE->setObjectName(QStringLiteral("lClientType_IsDE"));
    SetTag(lIsDE, -1);
    pr->addWidget(lIsDE);
    pr->addWidget(eClientType_IsDE);
    btnUpdateAbbr = new QPushButton(QStringLiteral("更新简码"), parentRow);
    btnUpdateAbbr->setAutoDefault(false);
    SetTag(btnUpdateAbbr, -1);
    pr->addWidget(btnUpdateAbbr);
    pr->addStretch();
    // The form rows get no stretch and the list's row gets 1, so extra height of the window goes
    // to the list.
    for (int r = 0; r < pBackGrid->rowCount(); ++r) pBackGrid->setRowStretch(r, 0);
    const int row = pBackGrid->rowCount();
    pBackGrid->addWidget(parentRow, row, 0, 1, 4);
    DBGrid1 = new TResultGrid(pBack);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    SetTag(DBGrid1, -1);
    pBackGrid->addWidget(DBGrid1, row + 1, 0, 1, 4);
    pBackGrid->setRowStretch(row + 1, 1);

    QLineEdit* name = Edit(QStringLiteral("eCode_Name"));
    // The short name follows the name on each change, including those LoadCurrentRow makes. What
    // the edit shows, and what SaveRecord writes, is therefore computed from the name and not read
    // from the stored short name.
    connect(name, &QLineEdit::textChanged, this,
            [this](const QString& t) { Edit(QStringLiteral("eCom_Abbr"))->setText(GetAbbr(t)); });
    connect(Edit(QStringLiteral("eCode_ID")), &QLineEdit::textChanged, this, [this](const QString& code) {
        // The names of the system client types are fixed; their short names are not.
        if (kind_ == Kind::ClientType && ActionCode == 'E')
            Edit(QStringLiteral("eCode_Name"))->setReadOnly(FindCodeTable(TableName)->isSystemCode(code));
    });
    connect(eMaterial_BigType, &QLineEdit::textChanged, this, &TCodeIn_F::parentChanged);
    // The pickers answer through the shared CodeResult. It is cleared first, so that a cancelled
    // choice reads as empty and leaves the present parent alone instead of taking over an older
    // answer. Setting the text runs parentChanged, which fills in the parent's name.
    connect(eMaterial_BigType, &TComboSMEdit::ButtonClick, this, [this] {
        CodeResult.Clear();
        if (kind_ == Kind::City) PickByTable(QString(), QStringLiteral("cProvince"));
        else PickBigType(QString(), QString());
        if (CodeResult.Code().isEmpty()) return;
        eMaterial_BigType->setText(CodeResult.Code());
        EnterIn(eMaterial_BigType);
    });
    // A mid class is chosen within a big class, so the big one must be there first and narrows the
    // picker. The name is set here directly because eMidType_ID, unlike eMaterial_BigType, has no
    // handler that looks it up.
    connect(eMidType_ID, &TComboSMEdit::ButtonClick, this, [this] {
        if (eMaterial_BigType->text().trimmed().isEmpty()) {
            ShowWarning(QStringLiteral("请先选择大类"));
            eMaterial_BigType->setFocus();
            return;
        }
        CodeResult.Clear();
        PickMidType(QString(), QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(eMaterial_BigType->text().trimmed()) + ' ');
        const QString mid = CodeResult.Field(QStringLiteral("MidType_ID"));
        if (mid.isEmpty()) return;
        eMidType_ID->setText(mid);
        eMidType_Name->setText(CodeResult.Field(QStringLiteral("MidType_Name")));
    });
    connect(btnUpdateAbbr, &QPushButton::clicked, this, &TCodeIn_F::btnUpdateAbbrClick);
    // Moving through the list loads the row into the edits, except while a record is being added:
    // there it would overwrite what the operator has typed.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (ActionCode != 'A') LoadCurrentRow();
    });
    resize(640, 520);
    PrepareForm(this);
}

// With FourDir on, a small class hangs under a mid class as well as a big one, so its key, list
// columns, checks and delete condition gain MidType_ID.
bool TCodeIn_F::fourDir() const { return SysPara.FourDir.on(); }
// Whether the operator types a new code instead of taking the proposed one: card types do, classes
// do when SelfMateTypeNo is on, and of the rest only supply types do. For supply types btnAddClick
// returns through a branch of its own before it asks.
bool TCodeIn_F::handTyped() const {
    return kind_ == Kind::Other && is(TableName, "cCardType") ? true
           : isClass()                                        ? SysPara.SelfMateTypeNo.on()
                                                              : is(TableName, "cSupplyType");
}

// Fixes the kind, the key and name columns and the visible controls for one table. It has to run
// before LoadList, btnAddClick or any save, which all branch on kind_. It leaves the parent edits
// and the Extra filters alone, so openClassEditor can preset them and OpenTable can call it again.
void TCodeIn_F::SetTable(const QString& table, const QString& caption) {
    TableName = table;
    CodeCaption = caption;
    kind_ = is(table, "cProvince")             ? Kind::Province
            : is(table, "V_cCity")             ? Kind::City
            : is(table, "V_aStorePos")         ? Kind::StorePos
            : is(table, "cMaterialBigType")    ? Kind::BigType
            : is(table, "cMidType")            ? Kind::MidType
            : is(table, "V_cMaterialTinyType") ? Kind::TinyType
            : is(table, "cClientType")         ? Kind::ClientType
                                               : Kind::Other;
    // Kinds whose column names are given outright. Views need this, since the rule below drops
    // just the first letter of the table name: cColor gives Color_ID and Color_Name, but V_cCity
    // would give _cCity_ID.
    static const QHash<Kind, QPair<QString, QString>> fixed = {
        {Kind::Province, {"Province_ID", "Province_Name"}},
        {Kind::City, {"City_ID", "City_Name"}},
        {Kind::StorePos, {"StorePos_ID", "StorePos_Name"}},
        {Kind::TinyType, {"MaterialTinyType_ID", "MaterialTinyType_Name"}},
        {Kind::MidType, {"MidType_ID", "MidType_Name"}},
        {Kind::ClientType, {"ClientType_ID", "ClientType_Name"}},
    };
    IDField = fixed.contains(kind_) ? fixed[kind_].first : table.mid(1) + QStringLiteral("_ID");
    NameField = fixed.contains(kind_) ? fixed[kind_].second : table.mid(1) + QStringLiteral("_Name");
    setWindowTitle(caption + QStringLiteral("维护"));
    Label(QStringLiteral("eCode_Name"))->setText(caption);

    // One pair of controls serves as province for cities and as big class for mid and small
    // classes; the caption is changed to suit. The mid class appears for small classes alone, and
    // just with FourDir on.
    const bool parentShown = kind_ == Kind::City || kind_ == Kind::MidType || kind_ == Kind::TinyType;
    const bool midShown = kind_ == Kind::TinyType && fourDir();
    findChild<QLabel*>(QStringLiteral("lMaterial_BigType"))->setText(kind_ == Kind::City ? QStringLiteral("省份") : QStringLiteral("大类"));
    for (const char* n : {"lMaterial_BigType", "eMaterial_BigType"}) findChild<QWidget*>(QLatin1String(n))->setVisible(parentShown);
    eMaterialBigType_Name->setVisible(parentShown);
    for (const char* n : {"lMidType_ID", "eMidType_ID"}) findChild<QWidget*>(QLatin1String(n))->setVisible(midShown);
    eMidType_Name->setVisible(midShown);
    cbNo_Agio->setVisible(isClass());
    // These three kinds have the short-name columns that btnUpdateAbbrClick can refill. EnterIn
    // also uses the button's visibility to decide whether the short name is a stop on the way to
    // OK.
    const bool abbrShown = kind_ == Kind::Province || kind_ == Kind::City || kind_ == Kind::StorePos;
    btnUpdateAbbr->setVisible(abbrShown);
    for (const char* n : {"eCAbbr"}) {
        Edit(QLatin1String(n))->setVisible(kind_ == Kind::ClientType);
        Label(QLatin1String(n))->setVisible(kind_ == Kind::ClientType);
    }
    const bool isDE = kind_ == Kind::ClientType && CurrentSeries().repair;
    eClientType_IsDE->setVisible(isDE);
    findChild<QLabel*>(QStringLiteral("lClientType_IsDE"))->setVisible(isDE);
}

// The condition that narrows a code to its parent or unit, as codes and names need to be unique
// only there. It appends its values in the order of its marks, so callers must bind their own
// values first. A small class with FourDir on, under big class 01 and mid class 02, gives two
// marks and the values 01, 02. Kinds without a parent give no condition and no values.
QString TCodeIn_F::keyFilter(QVariantList& values) const {
    switch (kind_) {
    case Kind::TinyType:
        values << eMaterial_BigType->text().trimmed();
        if (fourDir()) {
            values << eMidType_ID->text().trimmed();
            return QStringLiteral(" and MaterialBigType_ID = ? and MidType_ID = ? ");
        }
        return QStringLiteral(" and MaterialBigType_ID = ? ");
    case Kind::MidType: values << eMaterial_BigType->text().trimmed(); return QStringLiteral(" and MaterialBigType_ID = ? ");
    case Kind::City: values << eMaterial_BigType->text().trimmed(); return QStringLiteral(" and Province_ID = ? ");
    case Kind::StorePos: values << DBVarObj->CurComUnitID; return QStringLiteral(" and ComUnit_ID = ? ");
    default: return QString();
    }
}

// Only the code and name edits have a column that changes with the opened table; other edits get
// an empty answer.
QString TCodeIn_F::TextColumn(const QString& edit) const {
    if (edit == QLatin1String("eCode_ID")) return IDField;
    if (edit == QLatin1String("eCode_Name")) return NameField;
    return QString();
}

// Small classes, cities and warehouses are opened through a view that also supplies what the list
// shows; inserts, updates and deletes must go to the base table behind it.
QString TCodeIn_F::writeTable() const {
    switch (kind_) {
    case Kind::TinyType: return QStringLiteral("cMaterialTinyType");
    case Kind::City: return QStringLiteral("cCity");
    case Kind::StorePos: return QStringLiteral("aStorePos");
    default: return TableName;
    }
}

// Builds the list statement for the present kind, opens it in the grid and returns whether that
// worked. The order of the columns chosen here is a contract with column(), which finds cells by
// position: a column added or moved here must be changed there too.
bool TCodeIn_F::LoadList() {
    // Columns and their captions; the captions are set on the grid, never as SQL aliases.
    QList<QPair<QString, QString>> columns;
    QString from = TableName, where, order = IDField;
    QVariantList values;
    // Narrows the list to the class the editor was opened for. Both filters are optional, and the
    // mid class counts only for small classes. Each condition begins with "and" because the
    // statement starts from "where 1=1", and its value is appended together with it to keep marks
    // and values in step.
    auto classFilter = [&] {
        if (!ExtraBigType.isEmpty()) {
            where += QStringLiteral(" and MaterialBigType_ID=? ");
            values << ExtraBigType;
        }
        if (kind_ == Kind::TinyType && !ExtraMidType.isEmpty()) {
            where += QStringLiteral(" and MidType_ID=? ");
            values << ExtraMidType;
        }
    };
    switch (kind_) {
    case Kind::Province:
        columns = {{"Province_ID", "省份编号"}, {"Province_Name", "省份名称"}, {"Province_Abbr", "省份简码"}};
        break;
    case Kind::City:
        columns = {{"Province_ID", "省份编号"}, {"Province_Name", "省份名称"}, {"City_ID", "城市编号"},
                   {"City_Name", "城市名称"}, {"City_Abbr", "城市简码"}};
        order = QStringLiteral("Province_ID,City_ID");
        break;
    case Kind::StorePos:
        columns = {{"StorePos_ID", "仓库编号"}, {"StorePos_Name", "仓库名称"}, {"StorePos_Abbr", "简码"}};
        where = QStringLiteral(" and ComUnit_ID=? ");
        values << DBVarObj->CurComUnitID;
        break;
    case Kind::BigType:
        columns = {{"MaterialBigType_ID", "大类编号"}, {"MaterialBigType_Name", "大类名称"}, {"No_Agio", "禁止打折"}};
        break;
    case Kind::MidType:
        columns = {{"MidType_ID", "中类编号"}, {"MidType_Name", "中类名称"}, {"MaterialBigType_ID", "大类编号"},
                   {"MaterialBigType_Name", "大类名称"}, {"No_Agio", "禁止打折"}};
        // The list needs the big class's name, which it takes from the view, while TableName stays
        // cMidType for saving.
        from = QStringLiteral("V_cMidType");
        order = QStringLiteral("MaterialBigType_ID,MidType_ID");
        classFilter();
        break;
    case Kind::TinyType:
        columns = {{"MaterialTinyType_ID", "小类编号"}, {"MaterialTinyType_Name", "小类名称"}};
        // The mid columns go between the small class and the big one, which moves the big class
        // from position 2 to position 4.
        if (fourDir()) columns += {{"MidType_ID", "中类编号"}, {"MidType_Name", "中类名称"}};
        columns += {{"MaterialBigType_ID", "大类编号"}, {"MaterialBigType_Name", "大类名称"}, {"No_Agio", "禁止打折"}};
        order = fourDir() ? QStringLiteral("MaterialBigType_ID,MidType_ID,MaterialTinyType_ID")
                          : QStringLiteral("MaterialBigType_ID,MaterialTinyType_ID");
        classFilter();
        break;
    case Kind::ClientType:
        columns = {{"ClientType_ID", "客户类别编号"}, {"ClientType_Name", "客户类别名称"}, {"ClientType_CAbbr", "中文简称"},
                   {"ClientType_IsDE", "是否定额"}};
        break;
    case Kind::Other:
        columns = {{IDField, CodeCaption + QStringLiteral("编号")}, {NameField, CodeCaption + QStringLiteral("名称")}};
        break;
    }
    QStringList fields, captions;
    for (const auto& c : columns) {
        fields << c.first;
        captions << c.second;
    }
    const QString sql = QStringLiteral(" select ") + fields.join(',') + QStringLiteral(" from ") + from +
                        QStringLiteral(" where 1=1 ") + where + QStringLiteral(" order by ") + order;
    const bool ok = DBGrid1->Open(sql, values);
    DBGrid1->SetCaptions(fields, captions);
    // The quota column is hidden but stays in the statement, so that LoadCurrentRow still finds it
    // at position 3.
    if (kind_ == Kind::ClientType && !CurrentSeries().repair)
        DBGrid1->SetColVisible(QStringLiteral("ClientType_IsDE"), false);
    const QString code = Text(QStringLiteral("eCode_ID")).trimmed();
    const QString parentCode = eMaterial_BigType->text().trimmed();
    // Back on the row being edited.
    TResultModel* m = DBGrid1->Model();
    const int codeCol = column(Column::Code);
    const int parentCol = column(Column::Parent);
    // The code alone may not be enough, since two provinces can each have a city 01; where the
    // kind has a parent column, the parent must match too. With an empty code edit the search is
    // skipped and the grid's own position stands.
    for (int r = 0; r < m->rowCount() && !code.isEmpty(); ++r)
        if (m->RawText(r, codeCol).trimmed() == code &&
            (parentCol < 0 || kind_ == Kind::BigType || m->RawText(r, parentCol).trimmed() == parentCode)) {
            // Without the block, the move would fire the row-change handler and LoadCurrentRow
            // would write over the edits.
            QSignalBlocker quiet(DBGrid1->selectionModel());
            DBGrid1->setCurrentIndex(m->index(r, codeCol));
            break;
        }
    return ok;
}

// Copies the grid's current row into the edits; with no valid row or an empty list the edits stay
// as they are. The later steps depend on it, since keyFilter, SaveRecord and deleteCurrent take
// code and parent from the edits and not from the grid.
void TCodeIn_F::LoadCurrentRow() {
    TResultModel* m = DBGrid1->Model();
    const QModelIndex at = DBGrid1->currentIndex();
    if (!at.isValid() || m->rowCount() == 0) return;
    const int r = at.row();
    auto cell = [&](Column c) {
        // A column that the kind does not have comes back as -1 and reads as empty text.
        const int i = column(c);
        return i < 0 ? QString() : m->RawText(r, i).trimmed();
    };
    Edit(QStringLiteral("eCode_ID"))->setText(cell(Column::Code));
    Edit(QStringLiteral("eCode_Name"))->setText(cell(Column::Name));
    if (kind_ == Kind::MidType || kind_ == Kind::TinyType) {
        eMaterial_BigType->setText(cell(Column::Parent));
        // The parent is part of the key that the update searches by, so it cannot be changed on an
        // existing class.
        eMaterial_BigType->setEnabled(false);
        if (kind_ == Kind::TinyType && fourDir()) {
            eMidType_ID->setText(cell(Column::Mid));
            eMidType_Name->setText(cell(Column::MidName));
        }
    }
    if (isClass()) cbNo_Agio->setChecked(cell(Column::NoAgio) == QLatin1String("Y"));
    if (kind_ == Kind::City) eMaterial_BigType->setText(cell(Column::Parent));
    if (kind_ == Kind::ClientType) {
        Edit(QStringLiteral("eCAbbr"))->setText(cell(Column::ShortName));
        eClientType_IsDE->setCurrentText(cell(Column::IsDE));
        Edit(QStringLiteral("eCAbbr"))->setEnabled(Edit(QStringLiteral("eCode_Name"))->isEnabled());
    }
}

int TCodeIn_F::column(Column c) const {
    // The columns of the list statement, by position: the code and name first (cities after
    // their province), the parent class after them, 禁止打折 last.
    const int last = DBGrid1->Model()->columnCount() - 1;
    // For a small class with FourDir on the list has seven columns: code 0, name 1, mid class 2
    // and 3, big class 4 and 5, discount mark 6. With it off there are five, with the big class at
    // 2 and the mark at 4. The mark is taken as the last column so that both cases work.
    const bool four = kind_ == Kind::TinyType && fourDir();
    switch (c) {
    case Column::Code: return kind_ == Kind::City ? 2 : 0;
    case Column::Name: return kind_ == Kind::City ? 3 : 1;
    case Column::Parent:
        return kind_ == Kind::City ? 0 : (kind_ == Kind::MidType || kind_ == Kind::TinyType) ? (four ? 4 : 2) : -1;
    case Column::Mid: return four ? 2 : -1;
    case Column::MidName: return four ? 3 : -1;
    case Column::NoAgio: return isClass() ? last : -1;
    case Column::ShortName: return kind_ == Kind::ClientType ? 2 : -1;
    case Column::IsDE: return kind_ == Kind::ClientType ? 3 : -1;
    }
    return -1;
}

// Runs on each change of the parent code, typed, picked or set by the program, and shows the
// parent's name. City codes are counted within their province, so a city being added also gets a
// new proposal.
void TCodeIn_F::parentChanged() {
    const QString code = eMaterial_BigType->text().trimmed();
    QString name;
    if (kind_ == Kind::City) LookupValue(QStringLiteral("Province_ID"), QStringLiteral("Province_Name"), QStringLiteral("cProvince"), code, name);
    else LookupValue(QStringLiteral("MaterialBigType_ID"), QStringLiteral("MaterialBigType_Name"), QStringLiteral("cMaterialBigType"), code, name);
    eMaterialBigType_Name->setText(name);
    if (kind_ == Kind::City && ActionCode == 'A') NextCode();
}

// Proposes the next code: the largest numeric code among the rows with the same parent or unit,
// passed to NextCodePad with the width of the longest code. The proposal is only for display;
// SaveRecord works it out again inside the saving transaction.
void TCodeIn_F::NextCode() {
    // Classes numbered by hand get no proposal, and the code edit is left untouched.
    if (isClass() && SysPara.SelfMateTypeNo.on()) return;
    QLineEdit* codeEdit = Edit(QStringLiteral("eCode_ID"));
    // A proposed code is not meant to be typed over. Callers that allow typing must enable the
    // edit again after this call, as btnAddClick and UnlockCodeEntry do.
    codeEdit->setEnabled(false);
    QString scope;
    QVariantList values;
    switch (kind_) {
    // FW is a reserved class code made of letters; it would make the cast to a number fail, so it
    // is left out of the maximum.
    case Kind::BigType: scope = QStringLiteral(" and MaterialBigType_ID<>'FW' "); break;
    case Kind::MidType:
    case Kind::TinyType:
    case Kind::City:
    case Kind::StorePos: scope = keyFilter(values); break;
    default: break;
    }
    QString cast, len;
    DBVarObj->SqlCast(IDField, QStringLiteral("int"), cast);
    DBVarObj->SqlLenFunc(len);
    QString largest, width;
    try {
        SqlTransaction tx;
        const QVariant v = tx.Value(QStringLiteral("select max(") + cast + QStringLiteral(") from ") + writeTable() +
                                        QStringLiteral(" where 1=1 ") + scope,
                                    values);
        if (!v.isNull()) largest = v.toString();
        width = tx.Value(QStringLiteral("select max(") + len + '(' + (AppSetup.IsFirebird() ? QStringLiteral("cast(") + IDField + QStringLiteral(" as varchar(20))") : IDField) +
                             QStringLiteral(")) from ") + writeTable() + QStringLiteral(" where 1=1 ") + scope,
                         values)
                    .toString();
    } catch (const SqlError&) {
        largest.clear();   // codes that are not numbers
    }
    // An empty scope starts at 01. So does a scope whose codes cannot be cast, because the handler
    // above clears the result.
    proposed_ = largest.isEmpty() ? QStringLiteral("01") : NextCodePad(largest, width.toInt());
    codeEdit->setText(proposed_);
}

// Opens the code edit that NextCode may have disabled. The limit of two characters replaces the
// length the opener had set.
void TCodeIn_F::UnlockCodeEntry() {
    QLineEdit* c = Edit(QStringLiteral("eCode_ID"));
    c->setEnabled(true);
    c->setReadOnly(false);
    c->setMaxLength(2);
    c->setFocus();
}

// A new city or small class without a parent starts at the parent edit; with a parent already
// there, as openClassEditor presets it, the operator goes straight to the name.
QLineEdit* TCodeIn_F::FirstEdit() const {
    if ((kind_ == Kind::City || kind_ == Kind::TinyType) && eMaterial_BigType->text().trimmed().isEmpty())
        return eMaterial_BigType;
    return Edit(QStringLiteral("eCode_Name"));
}

// Starts a new record. proposed_ decides what SaveRecord does with the code: while it equals the
// edit's text the number is worked out again at saving, and when it is empty the typed code is
// kept. It is cleared first so that a proposal from an earlier add cannot count.
void TCodeIn_F::btnAddClick() {
    proposed_.clear();
    TRecordWindow::btnAddClick();
    // A province can be changed for each new city. A class keeps the parent it was opened under,
    // and the edit is enabled only when there is none yet.
    if (kind_ == Kind::City || kind_ == Kind::TinyType || kind_ == Kind::MidType)
        eMaterial_BigType->setEnabled(kind_ == Kind::City || eMaterial_BigType->text().trimmed().isEmpty());
    QLineEdit* code = Edit(QStringLiteral("eCode_ID"));
    // Supply types get the next number as a suggestion that may be overwritten, hence the edit is
    // enabled again after NextCode and the proposal forgotten.
    if (is(TableName, "cSupplyType")) {
        NextCode();
        code->setEnabled(true);
        code->setMaxLength(2);
        code->setFocus();
        proposed_.clear();   // typed by hand
        return;
    }
    // NextCode returns at once when classes are numbered by hand, so without this an earlier
    // class's code could stay in the edit.
    if (kind_ == Kind::BigType) code->clear();
    NextCode();
    eMidType_ID->setEnabled(false);
    // Here the cleared proposal makes SaveRecord use the typed code exactly instead of moving it
    // on to the next free number.
    if (handTyped()) {
        proposed_.clear();
        UnlockCodeEntry();
    }
}

// 修改 and 删除 both need the right and a chosen row: the row's code, or nothing when either
// is missing (the refusal already shown).
std::optional<QString> TCodeIn_F::CurrentRowCode() {
    if (DBVarObj->CheckPower(QStringLiteral("XV"))) {
        ShowInfo(QStringLiteral("权限不够，请与超级管理员联系！"));
        return std::nullopt;
    }
    if (DBGrid1->RecordCount() == 0) return std::nullopt;
    // The edits may hold something other than the chosen row, since row changes are not loaded
    // while a record is being added. Loading it here makes code, name and parent belong to the
    // same row before anything is changed or deleted.
    LoadCurrentRow();
    return Text(QStringLiteral("eCode_ID")).trimmed();
}

void TCodeIn_F::btnModifyClick() {
    const std::optional<QString> row = CurrentRowCode();
    if (!row) return;
    const QString code = *row;
    // Client types skip this check because their short names can be edited even for system types;
    // instead the name alone is locked further down.
    if (kind_ != Kind::ClientType && !CanEditCode(TableName, code)) return;
    btnOK->setEnabled(true);
    ActionCode = 'E';
    SetOprHint(QStringLiteral("修改"));
    EnableByTag(pBack, false, 0);
    // The code identifies the row in the update and is not edited here; changing it is the work of
    // ChangeCode.
    Edit(QStringLiteral("eCode_ID"))->setEnabled(false);
    if (kind_ == Kind::ClientType)
        Edit(QStringLiteral("eCode_Name"))->setReadOnly(FindCodeTable(TableName)->isSystemCode(code));
    SetEditState(false);
    QLineEdit* name = Edit(QStringLiteral("eCode_Name"));
    name->setFocus();
    name->end(false);
}

// Returns true when something is wrong and false when the record may be saved. Each complaint has
// then been shown and the focus set to the edit concerned, and the first one found ends the check.
bool TCodeIn_F::Validate() {
    auto empty = [&](QLineEdit* e, const QString& word) {
        if (!e->text().trimmed().isEmpty()) return false;
        ShowInfo(word + QStringLiteral("不能为空！"));
        e->setFocus();
        return true;
    };
    // True when the counted parent does not exist. SqlValue delivers text, so the count is
    // compared with the text 0.
    auto missing = [&](const QString& sql, const QVariantList& v, QLineEdit* e, const QString& word) {
        if (SqlValue(sql, v) != QLatin1String("0")) return false;
        ShowError(word + QStringLiteral("输入错误！"));
        e->setFocus();
        return true;
    };
    QLineEdit* code = Edit(QStringLiteral("eCode_ID"));
    if (empty(code, QStringLiteral("编号")) || empty(Edit(QStringLiteral("eCode_Name")), QStringLiteral("名称"))) return true;
    const QString big = eMaterial_BigType->text().trimmed();
    if (kind_ == Kind::MidType || kind_ == Kind::TinyType) {
        if (empty(eMaterial_BigType, QStringLiteral("大类编号")) ||
            missing(QStringLiteral("select count(*) from cMaterialBigType where MaterialBigType_ID=?"), {big}, eMaterial_BigType,
                    QStringLiteral("大类编号")))
            return true;
    }
    // Mid class codes repeat under different big classes, so the mid class is looked up together
    // with the big one.
    if (kind_ == Kind::TinyType && fourDir()) {
        if (empty(eMidType_ID, QStringLiteral("中类编号")) ||
            missing(QStringLiteral("select count(*) from cMidType where MaterialBigType_ID=? and MidType_ID=?"),
                    {big, eMidType_ID->text().trimmed()}, eMidType_ID, QStringLiteral("中类编号")))
            return true;
    }
    if (kind_ == Kind::City) {
        if (empty(eMaterial_BigType, QStringLiteral("省份编号")) ||
            missing(QStringLiteral("select count(*) from cProvince where Province_ID=?"), {big}, eMaterial_BigType,
                    QStringLiteral("省份编号")))
            return true;
    }
    const QString c = code->text().trimmed();
    if (is(TableName, "cSupplyType") && code->text().size() != 2) {
        ShowInfo(QStringLiteral("类别编号必须为两位！如不足两位，可在第2位补上0"));
        code->setFocus();
        return true;
    }
    // Classes numbered by hand need exactly two characters after trimming: 7 is refused, 07
    // passes. FW is refused for a big class in any case of letters.
    if (SysPara.SelfMateTypeNo.on() && isClass()) {
        if (c.size() != 2) {
            ShowInfo(QStringLiteral("编号必须为两位！如不足，可补0"));
            code->setFocus();
            return true;
        }
        if (kind_ == Kind::BigType && c.compare(QLatin1String("FW"), Qt::CaseInsensitive) == 0) {
            ShowInfo(QStringLiteral("FW已被系统使用，请输入别的编号"));
            code->setFocus();
            return true;
        }
    }
    return false;
}

// Names the counter that P_NextKey is asked for by joining the values of keyFilter: a small class
// under 01 and 02 with FourDir on uses 01/02, a city in province 05 uses 05. Each parent thus
// counts on its own.
QString TCodeIn_F::counterScope() const {
    QVariantList v;
    const_cast<TCodeIn_F*>(this)->keyFilter(v);
    QStringList parts;
    for (const QVariant& x : v) parts << x.toString();
    return parts.isEmpty() ? QStringLiteral("") : parts.join('/');
}

// Writes the record inside the caller's transaction, inserting for action A and updating
// otherwise. A false return means a check refused before the code table was changed; database
// errors are not caught here and reach the caller.
bool TCodeIn_F::SaveRecord(SqlTransaction& tx, char action) {
    QLineEdit* codeEdit = Edit(QStringLiteral("eCode_ID"));
    QString code = codeEdit->text().trimmed();
    const QString name = Text(QStringLiteral("eCode_Name")).trimmed();
    const QString abbr = Text(QStringLiteral("eCom_Abbr")).trimmed();
    const QString noAgio = cbNo_Agio->isChecked() ? QStringLiteral("Y") : QString("");
    const QString big = eMaterial_BigType->text().trimmed();
    // Without the mid level a small class carries "-" as its mid class, the same mark
    // openClassEditor presets and the update below writes.
    const QString mid = fourDir() ? eMidType_ID->text().trimmed() : QStringLiteral("-");
    const QString table = writeTable();
    if (kind_ != Kind::ClientType && !CanEditCode(TableName, code)) return false;
    QVariantList key;
    const QString filter = keyFilter(key);
    // Counts matching rows within the same parent or unit. The key's marks come last in the
    // statement, so its values are added after the caller's.
    auto count = [&](const QString& where, QVariantList values) {
        values << key;
        return tx.Value(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where + filter, values)
            .toInt();
    };
    if (action == 'A') {
        if (kind_ == Kind::MidType && !fourDir()) return true;   // no mid level: nothing to write
        if (!proposed_.isEmpty() && code == proposed_) {
            // The proposal is taken now: a code another station saved meanwhile moves it on.
            QString cast;
            DBVarObj->SqlCast(IDField, QStringLiteral("int"), cast);
            // BigType has no key filter, so the reserved FW is left out here in the same way as in
            // NextCode; the bound values stay empty to match.
            const QString scope = kind_ == Kind::BigType ? QStringLiteral(" and MaterialBigType_ID<>'FW' ") : filter;
            qint64 floor = 0;
            try {
                floor = tx.Value(QStringLiteral("select max(") + cast + QStringLiteral(") from ") + table +
                                     QStringLiteral(" where 1=1 ") + scope,
                                 key)
                            .toLongLong();
            } catch (const SqlError&) {
                throw;
            }
            qint64 next = floor + 1;
            // On Firebird the stored procedure gives the number. It receives the parent's scope,
            // the table name without its first letter and the largest code found, so that existing
            // rows are taken into account.
            if (AppSetup.IsFirebird())
                next = tx.Value(QStringLiteral("select NewKey from P_NextKey(?,?,'','',?)"), {counterScope(), table.mid(1), floor})
                           .toLongLong();
            // If 08 was proposed and another station has saved 08 since, the largest is 8 and,
            // without the procedure, the next 9, written as 09. The width is that of the proposal,
            // but nothing is cut off: 99 is followed by 100. The edit is updated so that the
            // operator sees the code actually saved.
            code = QString::number(next).rightJustified(proposed_.size(), '0');
            codeEdit->setText(code);
        }
        // This matters most for typed codes. The edit is enabled because NextCode may have locked
        // it, and the operator needs it to enter another code.
        if (count(IDField + QStringLiteral("=? "), {code}) != 0) {
            ShowWarning(QStringLiteral("此编号已存在或非法"));
            codeEdit->setEnabled(true);
            codeEdit->setFocus();
            return false;
        }
        if (count(NameField + QStringLiteral("=? "), {name}) != 0) {
            ShowWarning(QStringLiteral("此代码名称已存在！"));
            Edit(QStringLiteral("eCode_Name"))->setFocus();
            return false;
        }
        // Builds one mark for each column, so both lists must have the same length and order. The
        // column names come from this code and go into the text; what the operator typed is only
        // ever bound.
        const auto insert = [&](const QString& into, const QStringList& columns, const QVariantList& values) {
            tx.Exec(QStringLiteral("insert into ") + into + '(' + columns.join(',') + QStringLiteral(") values(") +
                        QStringList(columns.size(), QStringLiteral("?")).join(',') + ')',
                    values);
        };
        switch (kind_) {
        case Kind::TinyType:
            insert(table, {"MaterialBigType_ID", "MidType_ID", IDField, NameField, "No_Agio"}, {big, mid, code, name, noAgio});
            break;
        case Kind::MidType: insert(table, {"MaterialBigType_ID", IDField, NameField, "No_Agio"}, {big, code, name, noAgio}); break;
        case Kind::BigType: insert(table, {IDField, NameField, "No_Agio"}, {code, name, noAgio}); break;
        case Kind::City: insert(table, {"Province_ID", IDField, NameField, "City_Abbr"}, {big, code, name, abbr}); break;
        case Kind::Province: insert(table, {IDField, NameField, "Province_Abbr"}, {code, name, abbr}); break;
        case Kind::StorePos:
            insert(table, {IDField, NameField, "StorePos_Abbr", "ComUnit_ID"}, {code, name, abbr, DBVarObj->CurComUnitID});
            break;
        case Kind::ClientType:
            insert(table, {IDField, NameField, "ClientType_CAbbr", "ClientType_IsDE"},
                   {code, name, Text(QStringLiteral("eCAbbr")).trimmed(), eClientType_IsDE->currentText()});
            break;
        case Kind::Other: insert(table, {IDField, NameField}, {code, name}); break;
        }
        return true;
    }
    // The record's own row is excluded by its code, so saving with an unchanged name is not taken
    // for a duplicate.
    if (count(NameField + QStringLiteral("=? and ") + IDField + QStringLiteral("<>? "), {name, code}) > 0) {
        ShowWarning(QStringLiteral("此代码名称已存在!"));
        Edit(QStringLiteral("eCode_Name"))->setFocus();
        return false;
    }
    // The code comes first and then the parent values, matching whereText. In the updates the new
    // values are put before this list, because the marks of "set" stand before those of "where".
    QVariantList where{code};
    where << key;
    const QString whereText = QStringLiteral(" where ") + IDField + QStringLiteral("=? ") + filter;
    switch (kind_) {
    case Kind::Province:
        tx.Exec(QStringLiteral("update cProvince set Province_Name=?,Province_Abbr=?") + whereText, QVariantList{name, abbr} + where);
        break;
    case Kind::StorePos: RenameStorePos(tx, DBVarObj->CurComUnitID, code, name, abbr); break;
    case Kind::City:
        tx.Exec(QStringLiteral("update cCity set City_Name=?,City_Abbr=?") + whereText, QVariantList{name, abbr} + where);
        break;
    case Kind::ClientType:
        tx.Exec(QStringLiteral("update cClientType set ClientType_Name=?,ClientType_CAbbr=?,ClientType_IsDE=?") + whereText,
                QVariantList{name, Text(QStringLiteral("eCAbbr")).trimmed(), eClientType_IsDE->currentText()} + where);
        break;
    case Kind::BigType:
    case Kind::MidType:
        tx.Exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + NameField + QStringLiteral("=?,No_Agio=?") + whereText,
                QVariantList{name, noAgio} + where);
        break;
    // With FourDir off the mid class is reset to "-", so a small class first saved with a mid
    // level loses it on its next change. The key does not include the mid class in that mode, so
    // the row is still found.
    case Kind::TinyType:
        tx.Exec(QStringLiteral("update cMaterialTinyType set MaterialTinyType_Name=?,No_Agio=?") +
                    (fourDir() ? QString() : QStringLiteral(",MidType_ID='-'")) + whereText,
                QVariantList{name, noAgio} + where);
        break;
    case Kind::Other:
        tx.Exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + NameField + QStringLiteral("=?") + whereText,
                QVariantList{name} + where);
        break;
    }
    return true;
}

// Deletes the record in the edits with what hangs under it. The questions and the search for goods
// in use come before the transaction, so no transaction is held open while the operator decides.
// False means refused, declined or failed.
bool TCodeIn_F::deleteCurrent() {
    const QString code = Text(QStringLiteral("eCode_ID")).trimmed();
    const QString big = eMaterial_BigType->text().trimmed();
    const QString goods = SysPara.GoodsTitle.isEmpty() ? QStringLiteral("商品") : SysPara.GoodsTitle;
    // The goods of a class go with it, unless one of them is in use.
    QString goodsWhere;
    QVariantList goodsValues;
    QString word;
    if (kind_ == Kind::BigType) {
        goodsWhere = QStringLiteral("Material_BigType=?");
        goodsValues = {code};
        word = QStringLiteral("大类");
    } else if (kind_ == Kind::MidType) {
        goodsWhere = QStringLiteral("Material_BigType=? and MidType_ID=?");
        goodsValues = {big, code};
        word = QStringLiteral("中类");
    } else if (kind_ == Kind::TinyType) {
        // The values must follow the marks: big class, then the mid class if there is one, then
        // the small class.
        goodsWhere = QStringLiteral("Material_BigType=?") + (fourDir() ? QStringLiteral(" and MidType_ID=?") : QString()) +
                     QStringLiteral(" and Material_TinyType=?");
        goodsValues = {big};
        if (fourDir()) goodsValues << eMidType_ID->text().trimmed();
        goodsValues << code;
        word = QStringLiteral("小类");
    }
    // The strong warning appears only when the class really has goods; an empty class goes on with
    // just the question btnDelClick asked.
    if (!goodsWhere.isEmpty() &&
        SqlValue(QStringLiteral("select count(*) from aMaterial where ") + goodsWhere, goodsValues) != QLatin1String("0")) {
        if (AskWarning(QStringLiteral("严重警告！！！此") + word + QStringLiteral("下的所有") + goods +
                       QStringLiteral("字典都将被删除，继续吗？")) != IDYES)
            return false;
        // Looks for one goods of the class with a row in any of the four tables and leaves the
        // decision to MaterialInUse. The replacements put the alias before the columns:
        // "Material_BigType=? and MidType_ID=?" becomes "m.Material_BigType=? and m.MidType_ID=?",
        // with marks and values unchanged.
        const QString used = SqlValue(
            QStringLiteral("select") + SQLLang.TopWord + QStringLiteral("1 m.Material_ID from aMaterial m where ") +
                QString(goodsWhere).replace(QStringLiteral("Material_"), QStringLiteral("m.Material_")).replace(QStringLiteral(" MidType_ID"), QStringLiteral(" m.MidType_ID")) +
                QStringLiteral(" and (exists(select 1 from aAuditor a where a.Material_ID=m.Material_ID) or "
                               "exists(select 1 from aOutMemo o where o.Material_ID=m.Material_ID) or "
                               "exists(select 1 from aIndent i where i.Material_ID=m.Material_ID) or "
                               "exists(select 1 from aOutPrice p where p.Material_ID=m.Material_ID))"),
            goodsValues);
        if (!used.isEmpty() && MaterialInUse(used)) return false;
    } else if (kind_ == Kind::Province &&
               AskWarning(QStringLiteral("警告！！！此省份下的城市都将被删除，继续吗？")) != IDYES) {
        return false;
    }
    try {
        ::RunSave([&](SqlTransaction& tx) {
            // Subclasses or cities go first, then the goods, then the record itself. One
            // transaction covers them, so that a failure on the way does not leave goods or
            // subclasses without their class.
            if (kind_ == Kind::BigType) {
                tx.Exec(QStringLiteral("delete from cMidType where MaterialBigType_ID=?"), {code});
                tx.Exec(QStringLiteral("delete from cMaterialTinyType where MaterialBigType_ID=?"), {code});
            } else if (kind_ == Kind::MidType) {
                tx.Exec(QStringLiteral("delete from cMaterialTinyType where MaterialBigType_ID=? and MidType_ID=?"), {big, code});
            } else if (kind_ == Kind::Province) {
                tx.Exec(QStringLiteral("delete from cCity where Province_ID=?"), {code});
            }
            if (!goodsWhere.isEmpty()) tx.Exec(QStringLiteral("delete from aMaterial where ") + goodsWhere, goodsValues);
            // The parent or unit is part of the condition: deleting city 01 must not touch city 01
            // of another province.
            QVariantList key;
            const QString filter = keyFilter(key);
            tx.Exec(QStringLiteral("delete from ") + writeTable() + QStringLiteral(" where ") + IDField + QStringLiteral("=? ") + filter,
                    QVariantList{code} + key);
        });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
    return true;
}

void TCodeIn_F::btnDelClick() {
    const std::optional<QString> row = CurrentRowCode();
    if (!row) return;
    const QString code = *row;
    if (!CanEditCode(TableName, code)) return;
    const CodeTable* vocabulary = FindCodeTable(TableName);
    // Some vocabularies are stored in other records by name and not by code; for those, use has to
    // be looked up by the name.
    const bool byName = vocabulary && vocabulary->usedByName;
    if (CodeInUse(TableName, byName ? Text(QStringLiteral("eCode_Name")).trimmed() : code)) return;
    if (kind_ == Kind::StorePos && StorePosInUse(code, DBVarObj->CurComUnitID)) return;
    SetOprHint(QStringLiteral("删除"));
    // Answering No still returns the window to idle, while a deletion that was refused or failed
    // leaves it as it is, with the row still in the edits.
    if (AskYesNo(QStringLiteral("确实要删除这条记录吗？")) == IDYES && !deleteCurrent()) return;
    ToIdle();
}

// Extends the base's idle state with the controls it does not know and reads the list again, so
// that saved and deleted rows show correctly.
void TCodeIn_F::ToIdle() {
    TRecordWindow::ToIdle();
    eMaterial_BigType->setEnabled(false);
    eMidType_ID->setEnabled(false);
    cbNo_Agio->setChecked(false);
    LoadList();
}

void TCodeIn_F::btnCancelClick() {
    // The operator is asked only when there is something to lose: OK is enabled and a name has
    // been entered. Choosing to keep the changes leaves the window in its present state.
    if (btnOK->isEnabled() && !Text(QStringLiteral("eCode_Name")).trimmed().isEmpty() && KeepChanges(ActionCode)) return;
    // The base's ToIdle is called directly, since after a cancel the list has not changed and need
    // not be read again.
    TRecordWindow::ToIdle();
    eMaterial_BigType->setEnabled(false);
    eMidType_ID->setEnabled(false);
}

// Moves on from parent or code to the name, from there to whichever short name is visible, and
// then to OK. An empty edit holds the focus, except the short names, which may be left blank.
void TCodeIn_F::EnterIn(QLineEdit* edit) {
    const QString n = edit->objectName();
    if (edit->text().trimmed().isEmpty() && n != QLatin1String("eCom_Abbr") && n != QLatin1String("eCAbbr")) return;
    if (n == QLatin1String("eMaterial_BigType") || n == QLatin1String("eCode_ID"))
        FocusTo(Edit(QStringLiteral("eCode_Name")), true);
    else if (n == QLatin1String("eCode_Name") && Edit(QStringLiteral("eCAbbr"))->isVisible())
        FocusTo(Edit(QStringLiteral("eCAbbr")), true);
    else if (n == QLatin1String("eCode_Name") && Edit(QStringLiteral("eCom_Abbr"))->isVisible() && btnUpdateAbbr->isVisible())
        FocusTo(Edit(QStringLiteral("eCom_Abbr")), true);
    else
        FocusTo(btnOK, false);
}

void TCodeIn_F::btnUpdateAbbrClick() {
    if (AskYesNo(QStringLiteral("确实要更新简码吗？")) != IDYES) return;
    // Each kind supplies a select and its update. The select gives code, name and the second part
    // of the key, and the update binds the new short name, the code and that second part, in this
    // order. The flag says whether the select itself needs the unit bound.
    struct Abbr { const char* select; const char* update; bool unit; };
    const Abbr a = kind_ == Kind::City       ? Abbr{"select City_ID, City_Name, Province_ID from cCity", "update cCity set City_Abbr=? where City_ID=? and Province_ID=?", false}
                   : kind_ == Kind::Province ? Abbr{"select Province_ID, Province_Name, '' from cProvince", "update cProvince set Province_Abbr=? where Province_ID=? and ''=?", false}
                                             : Abbr{"select StorePos_ID, StorePos_Name, ComUnit_ID from aStorePos where ComUnit_ID=?", "update aStorePos set StorePos_Abbr=? where StorePos_ID=? and ComUnit_ID=?", true};
    try {
        ::RunSave([&](SqlTransaction& tx) {
            QSqlQuery rows = tx.Exec(QLatin1String(a.select), a.unit ? QVariantList{DBVarObj->CurComUnitID} : QVariantList{});
            // The rows are read to the end and the updates collected first, so that the table is
            // not changed while the query on it is still being read.
            QList<QVariantList> updates;
            while (rows.next())
                updates << QVariantList{GetAbbr(rows.value(1).toString().trimmed()), rows.value(0), rows.value(2).toString()};
            for (const QVariantList& u : updates) tx.Exec(QLatin1String(a.update), u);
        });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    LoadList();
    ShowInfo(QStringLiteral("更新完毕！"));
}

// Gives the chosen row a new code of one or two characters; an empty one or three and more are
// refused. The row is found by its name, because the code is what changes, and the clients'
// CardType_ID moves to the new code in the same transaction.
void TCodeIn_F::ChangeCode(const QString& newCode) {
    if (DBGrid1->RecordCount() == 0) return;
    if (newCode.isEmpty()) {
        ShowInfo(QStringLiteral("请输入新编号，最长两位！"));
        return;
    }
    if (newCode.size() >= 3) {
        ShowInfo(QStringLiteral("编号超长，最长两位！"));
        return;
    }
    LoadCurrentRow();
    const QString old = Text(QStringLiteral("eCode_ID")).trimmed();
    try {
        ::RunSave([&](SqlTransaction& tx) {
            tx.Exec(QStringLiteral("update ") + TableName + QStringLiteral(" set ") + IDField + QStringLiteral("=? where ") + NameField +
                        QStringLiteral("=?"),
                    {newCode, Text(QStringLiteral("eCode_Name")).trimmed()});
            tx.Exec(QStringLiteral("update aClient set CardType_ID=? where CardType_ID=?"), {newCode, old});
        });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    ShowInfo(QStringLiteral("编号修改完毕！"));
    // LoadList looks for the row whose code is in this edit, so the new code has to be there
    // before the list is read; with the old one it would not find the row again.
    Edit(QStringLiteral("eCode_ID"))->setText(newCode);
    LoadList();
    LoadCurrentRow();
}

// Opens the window ready for a new record. The list is read before btnAddClick because loading
// afterwards could move the current row while the new record is being set up.
void TCodeIn_F::OpenTable(const QString& table, const QString& caption) {
    SetTable(table, caption);
    LoadList();
    btnAddClick();
    ShowModal();
}

void TCodeIn_F::OpenInMode(char mode, const QString& code, const QString& table, const QString& caption) {
    SetTable(table, caption);
    if (mode == 'A' || mode == 'E') HideListButtons();
    // The code goes in before LoadList, which then stops on its row; btnModifyClick takes the row
    // under the cursor, not this text.
    if (mode == 'E') Edit(QStringLiteral("eCode_ID"))->setText(code);
    LoadList();
    if (mode == 'A') btnAddClick();
    else if (mode == 'E') btnModifyClick();
    ShowModal();
}

// Opens a vocabulary for adding, changing or, with another mode, just its list. Mode D does
// nothing, and without the right given in the table's entry no window is made. The length limits
// are set before opening, because btnAddClick may shorten the code's limit further.
void OpenCodeEditor(const CodeTable& kind, char mode, const QString& code) {
    if (mode == 'D') return;
    if (!DBVarObj->CheckPower(QLatin1String(kind.editorRight))) return;
    TCodeIn_F form;
    form.Edit(QStringLiteral("eCom_Abbr"))->setVisible(false);
    form.Label(QStringLiteral("eCom_Abbr"))->setVisible(false);
    form.Edit(QStringLiteral("eCode_ID"))->setMaxLength(kind.codeLength);
    form.Edit(QStringLiteral("eCode_Name"))->setMaxLength(kind.nameLength);
    // Warehouses are edited through their view, which names their unit.
    const QString table = is(QLatin1String(kind.table), "aStorePos") ? QStringLiteral("V_aStorePos") : QLatin1String(kind.table);
    form.OpenInMode(mode, code, table, QString::fromUtf8(kind.caption));
}

#define CODE_OPENER(name, table)                                                                          \
    void name(char mode, const QString& code) { OpenCodeEditor(*FindCodeTable(table), mode, code); }
// Each opener looks up its entry by table name and uses it directly, so a name added here must
// also exist in the code tables.
CODE_OPENER(EditMaterialUnit, "cMaterialUnit")
CODE_OPENER(EditColor, "cColor")
CODE_OPENER(EditEarnType, "cEarnType")
CODE_OPENER(EditPayType, "cPayType")
CODE_OPENER(EditAmtMode, "cAmtMode")
CODE_OPENER(EditTrafficMode, "cTrafficMode")
CODE_OPENER(EditFixMode, "cFixMode")
CODE_OPENER(EditBalanceMode, "cBalanceMode")
CODE_OPENER(EditSupplyType, "cSupplyType")
CODE_OPENER(EditBizType, "coBizType")
CODE_OPENER(EditCardType, "cCardType")
CODE_OPENER(EditClientType, "cClientType")
CODE_OPENER(EditReagentType, "cReagentType")
CODE_OPENER(EditMateKind, "cMateKind")
CODE_OPENER(EditSelfDefKind, "cSelfDefKind")
CODE_OPENER(EditMediKind, "cMediKind")
CODE_OPENER(EditStorePos, "aStorePos")
#undef CODE_OPENER

namespace {
// The class editors of the goods card and dictionary: the parent and its siblings preset.
void openClassEditor(const QString& table, const QString& caption, int codeLength, const QString& big, const QString& mid) {
    TCodeIn_F form;
    form.Edit(QStringLiteral("eCom_Abbr"))->setVisible(false);
    form.Label(QStringLiteral("eCom_Abbr"))->setVisible(false);
    form.Edit(QStringLiteral("eCode_ID"))->setMaxLength(codeLength);
    form.Edit(QStringLiteral("eCode_Name"))->setMaxLength(60);
    // The kind must be known before the parent is set, since setting the text runs parentChanged,
    // which chooses between province and big class. OpenTable calls SetTable again below, which
    // does not disturb the presets.
    form.SetTable(table, caption);
    if (!big.isEmpty()) {
        form.eMaterial_BigType->setText(big);
        // The preset parent serves twice: in the edit it becomes part of the new record's key, and
        // here it limits the list to the classes beside it.
        form.ExtraBigType = big;
    }
    if (table == QLatin1String("V_cMaterialTinyType")) {
        const QString m = SysPara.FourDir.on() ? mid : QStringLiteral("-");
        form.eMidType_ID->setText(m);
        QString name;
        if (!m.isEmpty() && m != QLatin1String("-"))
            name = SqlValue(QStringLiteral("select MidType_Name from cMidType where MaterialBigType_ID=? and MidType_ID=?"), {big, m});
        form.eMidType_Name->setText(name);
        if (!mid.isEmpty()) form.ExtraMidType = mid;
    }
    form.OpenTable(table, caption);
}
}  // namespace

void AddBigType() {
    if (!DBVarObj->CheckPower(QStringLiteral("A1"))) return;
    // A big class has no parent, so nothing is preset and the list is not narrowed.
    openClassEditor(QStringLiteral("cMaterialBigType"), QStringLiteral("大类"), 4, QString(), QString());
}
void AddMidType(const QString& bigTypeID) {
    if (!DBVarObj->CheckPower(QStringLiteral("AU"))) return;
    // The list shows the mid classes of the given big class; an empty one leaves the list whole
    // and btnAddClick lets the operator choose the parent.
    openClassEditor(QStringLiteral("cMidType"), QStringLiteral("中类"), 3, bigTypeID, QString());
}
void AddTinyType(const QString& bigTypeID, const QString& midTypeID) {
    if (!DBVarObj->CheckPower(QStringLiteral("A2"))) return;
    // The view is named here, not the base table, because SetTable recognises small classes by it;
    // writeTable leads back to the table for saving.
    openClassEditor(QStringLiteral("V_cMaterialTinyType"), QStringLiteral("小类"), 3, bigTypeID, midTypeID);
}
