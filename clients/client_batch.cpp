// The client batch entry: the grid of clients of one type, its template workbook and import,
// the checks before a save, the code rows of new names and the save of all rows at once.
#include "clients/client_batch.h"

#include "clients/client_saving.h"
#include "common/entry_grid_rows.h"
#include "common/excel_export.h"
#include "common/entry_grid.h"
#include "common/unsaved_close.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/pinyin.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/code_names.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/record_builder.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_sheet.h"
#include "platform/dialog_host.h"
#include "platform/workbook_reader.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// One column of the grid: its title, the aClient column it is saved into (a code name: none),
// the longest text in GBK bytes with the word of its warning, and its kind: 'T' text, 'D' date,
// 'H' hidden code, 'C' code name, 'S' sex, 'N' number, 'I' the ID.
struct BatchColumn {
    const char* title;
    // Left empty for the row number and the code names; a name is not saved itself, but the code
    // that codeOf finds or adds for it.
    const char* column;
    // 0 where no length check applies. The limit is in bytes, so 80 holds 40 Chinese characters of
    // two bytes each.
    int longest;
    const char* word;
    char kind;
};
// The position in this table is the grid column. The order lists below, kCodes and plain numbers
// in the code, such as 11, 35 and 57, refer to it, so a row inserted in the middle shifts them. A
// hidden code stands directly before its name, for example 17 and 18 for the province.
const BatchColumn kColumns[] = {
    {"", "", 0, "", 'I'},
    {"客户编号", "Client_ID", 0, "", 'I'},
    {"客户名称", "Client_Name", 80, "客户名称", 'T'},
    {"客户属性", "Client_Property", 100, "客户属性", 'T'},
    {"会员卡号", "Leaguer_Card", 20, "会员卡号", 'T'},
    {"通讯地址", "Post_Addr", 100, "通讯地址", 'T'},
    {"邮编", "PostNo", 6, "邮编", 'T'},
    {"电话", "Tel", 60, "电话", 'T'},
    {"手机号", "Mobile", 40, "手机号", 'T'},
    {"传真", "Fax", 20, "传真", 'T'},
    {"Email", "E_Mail", 60, "Email", 'T'},
    {"身份证号", "IDcard", 18, "", 'T'},
    {"性别", "Sex", 0, "", 'S'},
    {"生日", "BirthDay", 0, "", 'D'},
    {"入/续会起始日期", "EnrollmentBeg_Date", 0, "", 'D'},
    {"入/续会终止日期", "EnrollmentEnd_Date", 0, "", 'D'},
    {"开始合作日期", "StartCo_Date", 0, "", 'D'},
    {"省份编号", "Province_ID", 0, "", 'H'},
    {"省份名称", "", 40, "省份", 'C'},
    {"城市编号", "City_ID", 0, "", 'H'},
    {"城市名称", "", 40, "城市", 'C'},
    {"入会情况编号", "Enrollment_ID", 0, "", 'H'},
    {"入会情况", "", 20, "入会情况", 'C'},
    {"教育程度编号", "EduDegree_ID", 0, "", 'H'},
    {"教育程度", "", 30, "教育程度", 'C'},
    {"职业编号", "Metier_ID", 0, "", 'H'},
    {"职业", "", 40, "职业", 'C'},
    {"家庭结构编号", "FamilyStructrue_ID", 0, "", 'H'},
    {"家庭结构", "", 30, "家庭结构", 'C'},
    {"家庭月收入编号", "FamilyMInclude_ID", 0, "", 'H'},
    {"家庭月收入", "", 30, "家庭月收入", 'C'},
    {"卡别编号", "CardType_ID", 0, "", 'H'},
    {"卡别", "", 20, "卡别", 'C'},
    {"结算方式编号", "BalanceMode_ID", 0, "", 'H'},
    {"结算方式", "", 20, "结算方式", 'C'},
    {"", "C_Seller", 10, "", 'T'},   // the salesperson word
    {"开户行", "Client_Bank", 40, "开户行", 'T'},
    {"银行帐号", "Bank_AccNo", 40, "银行帐号", 'T'},
    {"信用等级", "Tick_Level", 10, "信用等级", 'T'},
    {"营业执照号", "License_No", 30, "营业执照号", 'T'},
    {"常用折扣率", "Agio_Rate", 0, "", 'N'},
    {"负责人", "linkMan_Name", 30, "联系人", 'T'},
    {"网址", "Web_Addr", 40, "网址", 'T'},
    {"收货目的地", "Aim_Addr", 80, "目的地", 'T'},
    {"收货人", "Receive_Man", 20, "收货人", 'T'},
    {"合同前缀", "Pact_Prefix", 5, "合同前缀", 'T'},
    {"备注", "Remark", 100, "备注", 'T'},
    {"车型", "Car_Type", 20, "车型", 'T'},
    {"车牌号", "Car_No", 15, "车牌号", 'T'},
    {"证件类型编号", "CertifiType_ID", 0, "", 'H'},
    {"证件类型", "", 20, "证件类型", 'C'},
    {"GSP/GMP有效期至", "GSPEnd_Date", 0, "", 'D'},
    {"许可证号", "Permit_No", 30, "许可证号", 'T'},
    {"许可证有效期至", "PermitEnd_Date", 0, "", 'D'},
    {"营业执照有效期至", "LicenseEnd_Date", 0, "", 'D'},
    {"GSP/GMP证号", "GSP_No", 20, "GSP/GMP证号", 'T'},
    {"生日历法", "Birth_Cal", 4, "生日历法", 'T'},
    {"(阴历)对应阳历生日", "Cn_Birth", 0, "", 'D'},
    {"所在单位", "Client_Com", 100, "所在单位", 'T'},
    {"职位", "Client_Duty", 40, "职位", 'T'},
    {"病史资料", "Ill_His", 500, "病史资料", 'T'},
    {"法人代表", "Law_Man", 80, "法人代表", 'T'},
    {"经营范围", "Biz_Range", 500, "经营范围", 'T'},
};
// Catches a row too many or too few, but not two rows that changed places.
static_assert(std::size(kColumns) == TClientBat_F::kColCount);
// The length checks in the order the warnings come.
const int kLengthOrder[] = {2, 3, 4, 7, 8, 9, 6, 5, 10, 18, 20, 22, 24, 26, 28, 30, 32, 34, 35, 36,
                            37, 38, 39, 41, 42, 43, 44, 45, 46, 47, 48, 50, 55, 56, 58, 59, 60, 52, 61, 62};
// The date checks in their order.
const int kDateOrder[] = {13, 57, 14, 15, 16, 51, 53, 54};

// A code table that a name column names: its code and name columns, how a new code is made
// ('2' two digits, 'N' a number, 'C' the row's province and three digits) and the abbreviation
// column it fills, if any.
struct CodeColumn {
    // The grid column with the name, as the operator types or picks it.
    int nameCol;
    const char* table;
    const char* idField;
    const char* nameField;
    char numbering;
    // Null when the table gets no abbreviation.
    const char* abbrField;
};
// The province has to come before the city: the save goes through the table in this order, and a
// new city code is built from the province code found just before.
const CodeColumn kCodes[] = {
    {18, "cProvince", "Province_ID", "Province_Name", '2', "Province_Abbr"},
    {20, "cCity", "City_ID", "City_Name", 'C', "City_Abbr"},
    {22, "cEnrollment", "Enrollment_ID", "Enrollment_Name", '2', nullptr},
    {24, "cEduDegree", "EduDegree_ID", "EduDegree_Name", '2', nullptr},
    {26, "cMetier", "Metier_ID", "Metier_Name", '2', nullptr},
    {28, "cFamilyStructrue", "FamilyStructrue_ID", "FamilyStructrue_Name", '2', nullptr},
    {30, "cFamilyMInclude", "FamilyMInclude_ID", "FamilyMInclude_Name", '2', nullptr},
    {32, "cCardType", "CardType_ID", "CardType_Name", 'N', nullptr},
    {34, "cBalanceMode", "BalanceMode_ID", "BalanceMode_Name", 'N', nullptr},
    {50, "cCertifiType", "CertifiType_ID", "CertifiType_Name", 'N', nullptr},
};
// Null for a column that has no code table; the callers use this to tell whether a cell can be
// picked from a list.
const CodeColumn* codeColumn(int nameCol) {
    for (const CodeColumn& c : kCodes)
        if (c.nameCol == nameCol) return &c;
    return nullptr;
}

// The code of a name in its table, added when the table lacks it; in the saving transaction.
QString codeOf(SqlTransaction& tx, const CodeColumn& c, const QString& name, const QString& province) {
    const QString table = QLatin1String(c.table), id = QLatin1String(c.idField), nameField = QLatin1String(c.nameField);
    // The lookup runs in the saving transaction, so a name added for row 3 is found again for row
    // 7 and gets one code, not two.
    const QString found = LookupText(tx, QStringLiteral("select ") + id + QStringLiteral(" from ") + table + QStringLiteral(" where ") +
                                             nameField + QStringLiteral("=?"),
                                     {name});
    if (!found.isEmpty()) return found;
    QString code;
    if (c.numbering == 'C') {
        // A city is its province's code and a three-digit counter, within the five characters.
        const int last = tx.Value(QStringLiteral("select max(cast(substring(City_ID from 3 for 3) as integer)) from cCity "
                                                 "where Province_ID=? and char_length(City_ID)=5"),
                                  {province})
                             .toInt();
        // With province 11 and 007 as its highest counter the new city gets 11008; a province
        // without cities starts at 001. Codes of another length are not counted, as their last
        // characters are not such a counter.
        code = province.left(2).rightJustified(2, '0') + QString::number(last + 1).rightJustified(3, '0');
    } else {
        const QString max = tx.Value(QStringLiteral("select max(") + id + QStringLiteral(") from ") + table).toString().trimmed();
        // The highest code plus one: 07 gives 8, which the next line pads to 08 for tables with
        // two digits. In an empty table the text counts as 0, so the first code is 1 or 01.
        code = QString::number(max.toLongLong() + 1);
        if (c.numbering == '2') code = code.rightJustified(2, '0');
    }
    QStringList columns{id, nameField};
    QVariantList values{code, name};
    // cCity also stores the province its code was made from.
    if (c.numbering == 'C') {
        columns.prepend(QStringLiteral("Province_ID"));
        values.prepend(province);
    }
    if (c.abbrField) {
        columns << QLatin1String(c.abbrField);
        values << GetAbbr(name);
    }
    // Builds one question mark for each value, so the columns and values added above need no
    // change here.
    tx.Exec(QStringLiteral("insert into ") + table + '(' + columns.join(',') + QStringLiteral(") values(") +
                QStringList(QList<QString>(values.size(), QStringLiteral("?"))).join(',') + ')',
            values);
    return code;
}


QPushButton* toolButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    // Keeps Enter in the dialog from pressing a tool button, since Enter moves through the grid.
    b->setAutoDefault(false);
    return b;
}
}  // namespace

// Held as a pointer, so that another way of getting the file name can be put in place of the
// dialog.
QString (*TClientBat_F::AskImportFile)(QWidget*) = AskImportWorkbook;

// Lays out the buttons, the type row and the grid, then decides which columns show, and only after
// that creates Entry, which handles typing and row work on the finished grid. The client type is
// fixed for the whole dialog and is shown read-only.
TClientBat_F::TClientBat_F(const QString& clientTypeID, QWidget* parent) : QDialog(parent), typeID_(clientTypeID) {
    setObjectName(QStringLiteral("ClientBat_F"));
    setWindowTitle(QStringLiteral("成批新建客户"));
    auto* root = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    btnOK = toolButton(this, "btnOK", QStringLiteral("保存&S"));
    btnXLSIn = toolButton(this, "btnXLSIn", QStringLiteral("从Excel导入&E"));
    btnXLSOut = toolButton(this, "btnXLSOut", QStringLiteral("导出Excel模板"));
    btnInsert = toolButton(this, "btnInsert", QStringLiteral("插入一行&I"));
    btnDelete = toolButton(this, "btnDelete", QStringLiteral("删除一行&R"));
    btnHelp = toolButton(this, "btnHelp", QStringLiteral("帮助&H"));
    btnExit = toolButton(this, "btnExit", QStringLiteral("返回&X"));
    for (QPushButton* b : {btnOK, btnXLSIn, btnXLSOut, btnInsert, btnDelete, btnHelp}) top->addWidget(b);
    top->addStretch();
    top->addWidget(btnExit);
    root->addLayout(top);
    auto* typeRow = new QHBoxLayout;
    eClientType_ID = new QLineEdit(clientTypeID, this);
    eClientType_ID->setObjectName(QStringLiteral("eClientType_ID"));
    eClientType_ID->setReadOnly(true);
    eClientType_ID->setMaximumWidth(50);
    eClientType_Name = new QLabel(CodeName(QStringLiteral("cClientType"), clientTypeID), this);
    eClientType_Name->setObjectName(QStringLiteral("eClientType_Name"));
    eClientType_Name->setFrameShape(QFrame::Panel);
    eClientType_Name->setFrameShadow(QFrame::Sunken);
    eClientType_Name->setMinimumWidth(120);
    lRowCount = new QLabel(this);
    lRowCount->setObjectName(QStringLiteral("lRowCount"));
    SMProgressBar1 = new QProgressBar(this);
    SMProgressBar1->setObjectName(QStringLiteral("SMProgressBar1"));
    SMProgressBar1->setMaximumWidth(200);
    SMProgressBar1->hide();
    typeRow->addWidget(new QLabel(QStringLiteral("客户类别"), this));
    typeRow->addWidget(eClientType_ID);
    typeRow->addWidget(eClientType_Name);
    typeRow->addWidget(lRowCount);
    typeRow->addStretch();
    typeRow->addWidget(SMProgressBar1);
    root->addLayout(typeRow);

    StringGrid1 = new TStringGrid(kColCount, 16, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    root->addWidget(StringGrid1, 1);
    // Column 35 takes its title from the system parameters, as its name in the table is empty.
    for (int c = 1; c < kColCount; ++c)
        setCell(c, 0, c == 35 ? SysPara.SellerTitle : QString::fromUtf8(kColumns[c].title));
    const QString series = SysPara.SeriesNo;
    // Done before columns are hidden, because hiding is itself a column width.
    FitGridColumns(StringGrid1);
    for (int c = 1; c < kColCount; ++c) {
        // Codes and the ID start out hidden. The conditions that follow replace this value for
        // single columns according to the system parameters, so they have to come after it.
        bool shown = kColumns[c].kind != 'H' && kColumns[c].kind != 'I';
        if (c == 4 || c == 32) shown = !SysPara.HideScore.on();
        if (c == 43 || c == 44) shown = SysPara.ViewTraffic.on();
        if (c == 45) shown = SysPara.ViewPact.on() && SysPara.PactFmtClient.on();
        if (c == 47) shown = series == QLatin1String("4");
        if (c == 60) shown = series == QLatin1String("1") || series == QLatin1String("3");
        // A width of -1 hides the column, and Shown reads it from there. Hidden columns cannot be
        // typed into and are left out of the length checks and of the title list in the import
        // question.
        if (!shown) StringGrid1->SetColWidths(c, -1);
        else if (c == cName || kColumns[c].kind == 'D') StringGrid1->SetColWidths(c, std::max(StringGrid1->ColWidths(c), 110));
    }
    NumberRows(StringGrid1);
    StringGrid1->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    // The name in green and the coded columns in navy, so that a row reads at a glance.
    SetColumnLooks(StringGrid1, [](int col) -> std::optional<ColumnLook> {
        const QColor colour = col == cName ? QColor(0, 128, 0) : col >= cProvinceID && col <= 34 ? QColor(0, 0, 128) : QColor(Qt::black);
        const Qt::Alignment align = col == cAgio ? Qt::AlignRight | Qt::AlignVCenter
                                    : col == cSex ? Qt::AlignCenter
                                                  : Qt::AlignLeft | Qt::AlignVCenter;
        return ColumnLook{align, colour};
    });
    // The condition tells Entry which cells can be worked in: not the title row, not the row
    // numbers and not hidden columns.
    Entry = new TEntryGrid(StringGrid1, [this](int c, int r) { return c > 0 && r > 0 && Shown(c); });
    Entry->onCellPicked([this](int c, int r) { cellDoubleClicked(c, r); });
    // Keys pressed in the grid go through eventFilter, and from there to gridKeyPress.
    StringGrid1->installEventFilter(this);
    btnInsert->setMenu(Entry->insertMenu(btnInsert, nullptr));
    connect(btnDelete, &QPushButton::clicked, Entry, &TEntryGrid::askDeleteRow);
    connect(btnOK, &QPushButton::clicked, this, &TClientBat_F::btnOKClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(btnXLSOut, &QPushButton::clicked, this, &TClientBat_F::btnXLSOutClick);
    connect(btnXLSIn, &QPushButton::clicked, this, &TClientBat_F::btnXLSInClick);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        ShowHelp(QStringLiteral("两种录入方式：\r\n方式一：1.按行直接录入一个客户类别的客户，2.保存。\r\n"
                                       "方式二：1.导出Excel模板，2.在模板中录入一个客户类别的客户，3.从录入好的Excel文件中导入，4.保存。\r\n"
                                       "注：一次只能处理一个客户类别的客户\r\nF2：打开省份等编码列的选择窗口\r\n"
                                       "Alt + Insert：插入一行\r\nAlt + Delete：删除一行\r\n鼠标双击切换性别(男/女)"));
    });
    // A new dialog has nothing to save or delete; eventFilter enables these buttons when the grid
    // gets the focus or a key.
    for (QPushButton* b : {btnOK, btnInsert, btnDelete}) b->setEnabled(false);
    focusCell(cName, 1);
}

QString TClientBat_F::cell(int col, int row) const { return StringGrid1->Cells(col, row); }
void TClientBat_F::setCell(int col, int row, const QString& text) { StringGrid1->SetCells(col, row, text); }
// Before Entry exists, the width of the column gives the answer.
bool TClientBat_F::Shown(int col) const { return Entry ? Entry->Shown(col) : StringGrid1->ColWidths(col) >= 0; }
int TClientBat_F::LastDataRow() const { return Entry->LastDataRow(); }
void TClientBat_F::focusCell(int col, int row) { Entry->focusCell(col, row); }

// Takes over the keyboard of the grid. Each key press on it is reported as handled, so the grid's
// own editing and moving does not happen beside gridKeyPress.
bool TClientBat_F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyPress)) {
        // Entering the grid offers the save and the row buttons again.
        if (!saving_)
            for (QPushButton* b : {btnOK, btnInsert, btnDelete}) b->setEnabled(true);
        if (event->type() == QEvent::KeyPress) {
            gridKeyPress(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The order of the tests matters: saving and the row keys come first, then picking and Enter, and
// what is left is either a movement, a deletion or text for the cell.
void TClientBat_F::gridKeyPress(QKeyEvent* e) {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (e->key() == Qt::Key_F5) return btnOKClick();
    if (Entry->rowKey(e, true, [this] { Entry->askDeleteRow(); })) return;
    if (e->key() == Qt::Key_F2) return pickCodeName(c, r);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return gridEnter();
    const QString text = e->text();
    // Text counts as typing if its first character can be printed and neither Ctrl nor Alt is
    // held, so shortcuts do not end up in a cell.
    const bool typing = !text.isEmpty() && text.at(0).isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    const bool back = e->key() == Qt::Key_Backspace;
    if (!typing && !back) {
        // Delete empties the whole cell, Backspace further down takes one character. The sex
        // column is left out of both, as it is set by Enter on the name or by a double click.
        if (e->key() == Qt::Key_Delete && kColumns[c].kind != 'S') setCell(c, r, QString());
        else Entry->arrowMove(e->key(), true);
        return;
    }
    const char kind = kColumns[c].kind;
    // Row numbers, hidden columns and the sex take no typing.
    if (c == 0 || !Shown(c) || kind == 'S') return;
    if (back) return Entry->eraseLastChar();
    // The key is judged together with the text it would be added to, so that the cell stays a
    // number.
    if (kind == 'N' && RejectNumKey(text.at(0), Entry->typedBase())) return;
    if (kind == 'D' && cell(c, r).size() > 10) return;
    Entry->typeIntoCell(text);
}

// Enter completes the current cell according to its kind and then moves on. An invalid date or a
// missing name keeps the cursor where it is.
void TClientBat_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const char kind = kColumns[c].kind;
    if (c == cName) {
        if (cell(c, r).trimmed().isEmpty()) return;
        // A new row with a name gets a default sex, which a double click changes; a sex already
        // entered is kept.
        if (cell(cSex, r).isEmpty()) setCell(cSex, r, QStringLiteral("女"));
    } else if (kind == 'D') {
        QString date = cell(c, r).trimmed();
        // Enter on an empty date opens the calendar. If no date is chosen there, the cell stays
        // empty and the cursor still moves on.
        if (date.isEmpty()) {
            PickDate(QString(), date);
            setCell(c, r, date);
        }
        if (!date.isEmpty()) {
            if (!CheckDateText(date)) return ShowError(MVars->DateErrorMsg);
            // Written back after the check, so the cell holds the date in the form the check left
            // it in.
            setCell(c, r, date);
        }
    } else if (kind == 'C') {
        pickCodeName(c, r);
    }
    // After the last column the cursor goes to the name in the next row; in the last row it goes
    // back to that row's name.
    if (!Entry->stepRight()) focusCell(cName, r + 1 < StringGrid1->RowCount() ? r + 1 : r);
}

// Opens the list that belongs to the column, with the cell's text as a starting point. City, card
// type and balance mode have their own pickers, the other tables share one.
void TClientBat_F::pickCodeName(int col, int row) {
    const CodeColumn* code = codeColumn(col);
    if (!code) return;
    // Cleared first, so that a picker closed without a choice does not leave the result of an
    // earlier one to be read below.
    CodeResult.Clear();
    const QString text = cell(col, row);
    const QString table = QLatin1String(code->table);
    if (table == QLatin1String("cCity")) PickCity(QString(), text);
    else if (table == QLatin1String("cCardType")) PickCardType(text, QString());
    else if (table == QLatin1String("cBalanceMode")) PickBalanceMode(text, QString());
    else PickByTable(text, table);
    // Just the name goes into the grid; its code is looked up again when the row is saved. Without
    // a choice the typed text stays.
    if (const QString name = CodeResult.Field(QLatin1String(code->nameField)); !name.isEmpty()) setCell(col, row, name);
}

void TClientBat_F::cellDoubleClicked(int col, int row) {
    // Switches between the two values; an empty cell becomes 男 first.
    if (col == cSex) setCell(cSex, row, cell(cSex, row) == QStringLiteral("男") ? QStringLiteral("女") : QStringLiteral("男"));
    else if (codeColumn(col)) pickCodeName(col, row);
    // Applies to a double click in any column: an empty birthday calendar is set to the solar one.
    if (cell(cBirthCal, row).isEmpty()) setCell(cBirthCal, row, QStringLiteral("阳历"));
}

// Checks one row in a fixed order: discount rate, dates, ID card number, lengths. It stops at the
// first problem, so the operator sees one message at a time and the cursor stands in the cell it
// is about.
bool TClientBat_F::checkRow(int r) {
    const auto refuse = [this, r](int col, const QString& message, bool error = false) {
        // The cell gets the focus only if the dialog is on screen, so the checks also work on one
        // that is not shown.
        if (isVisible()) focusCell(col, r);
        if (error) ShowError(message);
        else ShowWarning(message);
        return false;
    };
    try {
        // CheckNumLimit reports a bad number by throwing, which is turned into this row's warning
        // here.
        CheckNumLimit(cell(cAgio, r));
    } catch (const InputError&) {
        return refuse(cAgio, QStringLiteral("默认折扣率录入错误！"));
    }
    for (int c : kDateOrder) {
        QString date = cell(c, r).trimmed();
        if (date.isEmpty()) continue;
        if (!CheckDateText(date)) return refuse(c, MVars->DateErrorMsg, true);
        // The checked text replaces the typed one, so the save later reads the date in that form.
        setCell(c, r, date);
    }
    // The number may be left out. Its length is checked here and not in the list below, because 16
    // or 17 characters would pass a plain upper limit of 18.
    const qsizetype id = cell(11, r).trimmed().size();
    if (id != 0 && id != 15 && id != 18) return refuse(11, QStringLiteral("身份证号只能15位或18位！"));
    for (int c : kLengthOrder) {
        // Counted in GBK bytes: a postcode of six digits fits its limit of 6, four Chinese
        // characters take 8 and do not.
        if (!Shown(c) || GbkLength(cell(c, r)) <= kColumns[c].longest) continue;
        const QString word = c == 35 ? SysPara.SellerTitle : QString::fromUtf8(kColumns[c].word);
        return refuse(c, word + QStringLiteral("超长，最长") + QString::number(kColumns[c].longest) + QStringLiteral("位！"));
    }
    return true;
}

// Returns true when something is wrong, so the caller stops on true. The first row must have a
// name. Further rows without a name are skipped here and in the save, whatever else they hold.
bool TClientBat_F::Validate() {
    if (cell(cName, 1).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("第一行必须输入客户！"));
        if (isVisible()) focusCell(cName, 1);
        return true;
    }
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(cName, r).trimmed().isEmpty() && !checkRow(r)) return true;
    return false;
}

// Checks the grid, asks for confirmation, saves the named rows in one transaction and closes the
// dialog. The button is switched off at the start, which also stops a second call by F5 while this
// one is still asking or saving.
void TClientBat_F::btnOKClick() {
    if (saving_ || !btnOK->isEnabled()) return;
    btnOK->setEnabled(false);
    if (Validate()) {
        btnOK->setEnabled(true);
        return;
    }
    if (AskYesNo(QStringLiteral("当前所有信息都将保存在：") + eClientType_Name->text() + QStringLiteral("客户类别中，继续吗？")) != IDYES) {
        btnOK->setEnabled(true);
        return;
    }
    if (Imported) {
        // Cleared before the question, so it is asked once for an import and not at each later
        // attempt.
        Imported = false;
        if (AskYesNo(QStringLiteral("请仔细检查各列的标题与数据是否一致？继续保存吗？")) != IDYES) return;
    }
    // Holds the grid rows to be saved, because rows without a name may lie between them; ids runs
    // parallel to it.
    QList<int> rows;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(cName, r).trimmed().isEmpty()) rows << r;
    // Tells eventFilter to leave the buttons off until the save has ended.
    saving_ = true;
    SMProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QStringList ids;
    try {
        // Every row and every code row it needs, or nothing.
        RunSave([&](SqlTransaction& tx) {
            // Starts the list afresh on each run of the body, so ids stays in step with rows.
            ids.clear();
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const int r = rows[i];
                QVariantMap values;
                // Collects the columns that are saved as typed. Hidden codes are left out, as they
                // are worked out from the names below, and so are the names, which have no column
                // of their own.
                for (int c = 2; c < kColCount; ++c)
                    if (*kColumns[c].column && kColumns[c].kind != 'H') values.insert(QLatin1String(kColumns[c].column), cell(c, r));
                for (const CodeColumn& code : kCodes) {
                    const QString name = cell(code.nameCol, r).trimmed();
                    // An empty name gives an empty code and adds nothing to the table. For the
                    // city, Province_ID is already in values, put there earlier in this same loop.
                    const QString id = name.isEmpty() ? QString()
                                                      : codeOf(tx, code, name, values.value(QStringLiteral("Province_ID")).toString());
                    values.insert(QLatin1String(code.idField), id);
                }
                // These are stored as numbers, so their texts go through CheckNumText before the
                // save.
                for (const char* number : {"CardType_ID", "BalanceMode_ID", "CertifiType_ID", "Agio_Rate"})
                    values[QLatin1String(number)] = CheckNumText(values.value(QLatin1String(number)).toString());
                // Replaces the text as typed with the trimmed one, from which the abbreviation is
                // made as well.
                values[QStringLiteral("Client_Name")] = cell(cName, r).trimmed();
                values[QStringLiteral("C_Abbr")] = GetAbbr(cell(cName, r).trimmed());
                values[QStringLiteral("Input_Date")] = EntryDateText();
                values[QStringLiteral("Input_Man1")] = CurOperatorName();
                const QString id = SaveClient(tx, {.action = 'A', .type = typeID_, .values = values});
                // The procedure does not take the solar date of a lunar birthday.
                if (!cell(57, r).trimmed().isEmpty())
                    tx.Exec(QStringLiteral("update aClient set Cn_Birth=? where Client_ID=? and ComUnit_ID=?"),
                            {QDate::fromString(cell(57, r).trimmed(), Qt::ISODate), id, DBVarObj->CurComUnitID});
                ids << id;
                // Updated once in a hundred rows: with 250 rows the bar is set to 0, 40 and 80.
                if (i % 100 == 0) SMProgressBar1->setValue(int((i + 1) * 100 / rows.size()));
            }
        });
    } catch (const SqlError& e) {
        // Cursor, mark and progress bar are put back before the message, so the dialog can be used
        // again once the message is closed.
        QApplication::restoreOverrideCursor();
        saving_ = false;
        SMProgressBar1->hide();
        ReportSaveError(e);
        return;   // the grid keeps every row; 保存 comes back when the grid is entered again
    }
    QApplication::restoreOverrideCursor();
    saving_ = false;
    // The IDs go into the grid after the transaction has succeeded; a failed save leaves no IDs
    // behind for clients that do not exist.
    for (qsizetype i = 0; i < rows.size(); ++i) setCell(cID, rows[i], ids.value(i));
    // Has to come before close, because closeEvent takes an enabled save button as a sign of
    // unsaved rows and would ask about them.
    for (QPushButton* b : {btnOK, btnInsert, btnDelete}) b->setEnabled(false);
    DBVarObj->DataChanged = true;
    close();
}

void TClientBat_F::btnXLSOutClick() {
    if (AskYesNo(QStringLiteral("确实要导出模板吗？\r\n如果您有Excel格式的客户信息，\r\n可将其按客户类别复制到本系统导出的模板文件中，\r\n"
                                       "然后再导入到本系统中，省去大量录入客户！\r\n注：一次只能处理一个客户类别的客户")) != IDYES)
        return;
    // The template is the grid itself, so its columns are in the order the import expects.
    ExportStringGridToExcel(StringGrid1, QStringLiteral("客户信息Excel模板"));
}

// Reads the first sheet of a chosen workbook into the grid. Nothing in the grid is touched until
// the file has been read successfully, so a cancelled question or an unreadable file leaves the
// rows as they were.
void TClientBat_F::btnXLSInClick() {
    const QString file = AskImportFile(this);
    if (file.isEmpty()) return;
    QString titles;
    // Lists the visible titles in grid order, so the operator can compare them with the workbook.
    for (int c = 1; c < kColCount; ++c)
        if (Shown(c)) titles += cell(c, 0) + ' ';
    if (AskYesNo(QStringLiteral("确实要导入吗？一次最多只能导入10000行\r\n注：一次只能导入一个客户类别的数据，当前要导入的是：") +
                 eClientType_Name->text() + QStringLiteral("客户类别。\r\nExcel文件的格式必须为：第一行标题，第二行数据。\r\n标题的顺序为：") +
                 titles) != IDYES)
        return;
    QList<QStringList> sheet;
    QString error;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Reads a few rows more than can be imported, and as many columns as the grid has without the
    // row number.
    const bool ok = ReadFirstSheet(file, kImportRows + 6, kColCount - 1, sheet, error);
    QApplication::restoreOverrideCursor();
    if (!ok) return ShowInfo(QStringLiteral("无法读取Excel文件，未作任何修改！原因：") + error);
    const int count = ImportSheetRows(sheet);
    lRowCount->setText(QStringLiteral("共有") + QString::number(count) + QStringLiteral("条记录"));
    // Makes the next save ask whether titles and data match, since a shifted column in the
    // workbook could otherwise be saved unnoticed.
    Imported = true;
}

// Puts the rows of the sheet into the grid, at most kImportRows, and returns their number. The
// condition looks at the first five cells of a sheet row; value() gives an empty row for a
// position past the end, so it cannot read outside the sheet.
int TClientBat_F::ImportSheetRows(const QList<QStringList>& sheet) {
    // The texts stay as they were typed in the workbook.
    const int count = FillEntryGridFromSheet(Entry, sheet, kImportRows, [&sheet](int p) { return FirstFiveCellsEmpty(sheet.value(p)); });
    // Imported rows can be saved without entering the grid first, and closeEvent now sees that
    // there is something to lose.
    btnOK->setEnabled(true);
    return count;
}

void TClientBat_F::closeEvent(QCloseEvent* event) {
    // Only rows typed or imported are worth the question.
    if (btnOK->isEnabled() && Entry->holdsInput()) {
        // The question gets the save as a callback. When the answer is not to close, the event is
        // ignored and the dialog stays open with its rows.
        if (!ClosesWithoutSaving([this] { btnOKClick(); })) return event->ignore();
        DBVarObj->DataChanged = false;
    }
    QDialog::closeEvent(event);
}

namespace {
// Registers the dialog at program start. The opener passes the client type in the condition of the
// role, and a title given there replaces the standard one.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TClientBat_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TClientBat_F(role.condition);
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        const QScreen* s = QGuiApplication::primaryScreen();
        // Without a screen a size of 1024 x 768 is assumed, which gives a window of 1023 x 678; a
        // narrower screen gets the lower height of 538.
        const QRect screen = s ? s->geometry() : QRect(0, 0, 1024, 768);
        w->resize(screen.width() - 1, screen.width() < 1024 ? 538 : 678);
        return w;
    });
    return true;
}();
}  // namespace
