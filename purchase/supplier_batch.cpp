// The supplier batch entry: the grid of suppliers on the shared sheet, its template workbook
// and import, the checks before a save, the type and province rows of new names and the save
// of all rows at once.
#include "purchase/supplier_batch.h"

#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/pinyin.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/new_supplier.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
using C = TSupplierBat_F;
// Sets up a grid with one supplier a row, checks the rows and saves them together. Rows are typed
// or come through ImportSheetRows; btnOKClick hands Validate to AskBatchSave, collects the named
// rows and inserts them within one RunSave. checkRow also rewrites cells, so the save reads what
// validation left in the grid. supplierColumns ties grid columns to table fields, and the insert
// finds its cells by those field names. saving_ bars a second save and keeps gridEntered from
// enabling the buttons while one runs.
const int kDateOrder[] = {24, 28, 29, 30, 32};
bool isDateColumn(int col) { return std::find(std::begin(kDateOrder), std::end(kDateOrder), col) != std::end(kDateOrder); }

// The numbers must agree with the Col enum, for example cType 4, cRegAmt 21 and cRemark 33. The
// third value is the field name btnOKClick searches by; it is empty for the type and province
// names, because their codes are passed to InsertNewSupplier separately.
QList<SheetColumn> supplierColumns() {
    using E = SheetEntry;
    // This setting governs the type and province name columns. With them not shown, checkRow does
    // not demand them and the save passes empty codes.
    const bool types = SysPara.UseSupplyType.on();
    const bool gsp = QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("5")}.contains(SysPara.SeriesNo);
    return {
        {1, "供应商编号", "SupplierCom_ID", E::Locked, false},
        {2, "供应商名称", "SupplierCom_Name", E::Text, true, 60, "供应商名称超长，最长60位！"},
        {3, "供应商类别编号", "SupplyType_ID", E::Locked, false},
        {4, "供应商类别", "", E::Text, types, 20, "供应商类别超长，最长20位！"},
        {5, "省份编号", "Province_ID", E::Locked, false},
        {6, "省份名称", "", E::Text, types, 40, "省份超长，最长40位！"},
        {7, "供应商编号(按类别)", "SupplySelf_ID", E::Locked, false},
        {8, "付款期限(天)", "csPay_EndDays", E::Digits, true},
        {9, "负责人", "linkMan_Name", E::Text, true, 30, "负责人超长，最长30位！"},
        {10, "  联系电话  ", "Tel", E::Text, true, 40, "联系电话超长，最长40位！"},
        {11, "  手机号  ", "Mobile", E::Text, true, 40, "手机号超长，最长40位！"},
        {12, "    通讯地址    ", "Post_Addr", E::Text, true, 100, "通讯地址超长，最长100位！"},
        {13, " 邮编 ", "PostNo", E::Text, true, 6, "邮编超长，最长6位！"},
        {14, "   电子邮箱   ", "E_Mail", E::Text, true, 60, "电子邮箱超长，最长60位！"},
        {15, "    传真    ", "Fax", E::Text, true, 20, "传真超长，最长20位！"},
        {16, "法人代表", "Chair_Man", E::Text, true, 10, "法人代表超长，最长10位！"},
        {17, "   开户行   ", "Provider_Bank", E::Text, true, 40, "开户行超长，最长40位！"},
        {18, "   银行帐号   ", "Bank_AccNo", E::Text, true, 40, "银行帐号超长，最长40位！"},
        {19, "    税号    ", "Fax_No", E::Text, true, 30, "税号超长，最长30位！"},
        {20, "    网址    ", "WebAddr", E::Text, true, 30, "网址超长，最长30位！"},
        {21, "注册资金(万)", "Reg_Amt", E::Number, true},
        {22, "  营业执照号  ", "License_No", E::Text, true, 30, "营业执照号超长，最长30位！"},
        {23, "    经营品种    ", "Deal_Item", E::Text, true, 200, "经营品种超长，最长200位！"},
        {24, "开始合作日期", "StartCo_Date", E::Text, true},
        {25, "采购员", "S_Seller", E::Text, true, 10, "采购员超长，最长10位！"},
        {26, "   许可证号   ", "Permit_No", E::Text, true, 30, "许可证号超长，最长30位！"},
        {27, "   GSP/GMP证号   ", "GSP_No", E::Text, gsp, 20, "GSP/GMP证号超长，最长20位！"},
        {28, "GSP/GMP有效期至", "GSPEnd_Date", E::Text, gsp},
        {29, "许可证有效期至", "PermitEnd_Date", E::Text, true},
        {30, "营业执照有效期至", "LicenseEnd_Date", E::Text, true},
        {31, "授权委托书人", "ImPower_Man", E::Text, true},
        {32, "授权书有效期至", "ImPower_Date", E::Text, true},
        {33, "     备注     ", "Remark", E::Text, true, 100, "备注超长，最长100位！"},
    };
}

// The code of a type or province name, added with the next two-digit code when its table
// lacks it; in the saving transaction, each new name once.
struct NamedCode {
    const char* table;
    const char* idField;
    const char* nameField;
    // Null when no abbreviation is to be filled, as for kType; codeOfName then leaves the column
    // out of its insert.
    const char* abbrField;
};
const NamedCode kType{"cSupplyType", "SupplyType_ID", "SupplyType_Name", nullptr};
const NamedCode kProvince{"cProvince", "Province_ID", "Province_Name", "Province_Abbr"};

// Works through the caller's transaction, so a code added here stands or falls with the suppliers
// that use it, and a later new name already sees it in max().
QString codeOfName(SqlTransaction& tx, const NamedCode& c, const QString& name) {
    // An empty name gives an empty code and adds no row.
    if (name.isEmpty()) return QString();
    const QString table = QLatin1String(c.table), id = QLatin1String(c.idField);
    const QString found =
        tx.Value(QStringLiteral("select ") + id + QStringLiteral(" from ") + table + QStringLiteral(" where ") + QLatin1String(c.nameField) + QStringLiteral("=?"),
                 {name})
            .toString()
            .trimmed();
    if (!found.isEmpty()) return found;
    const QString max = tx.Value(QStringLiteral("select max(") + id + QStringLiteral(") from ") + table).toString().trimmed();
    // An empty table starts at 01, and a highest code of 07 is followed by 08. The padding matters
    // wherever max() compares codes as text, since 9 would then rank above 10.
    const QString code = max.isEmpty() ? QStringLiteral("01") : NextCodePad(max, 2);
    QString columns = id + ',' + QLatin1String(c.nameField);
    QVariantList values{code, name};
    // Columns, values and placeholders must grow together: two of each, or three with an
    // abbreviation.
    if (c.abbrField) {
        columns += ',' + QLatin1String(c.abbrField);
        values << GetAbbr(name);
    }
    tx.Exec(QStringLiteral("insert into ") + table + '(' + columns + QStringLiteral(") values(?,?") + (c.abbrField ? QStringLiteral(",?)") : QStringLiteral(")")),
            values);
    return code;
}
}  // namespace

QString (*TSupplierBat_F::AskImportFile)(QWidget*) = AskImportWorkbook;

// Reshapes the shared goods sheet: its own buttons get new captions, import, export and row
// buttons are added, and InitGrid then installs the supplier columns. The position list names just
// the name column; the other slots are -1.
TSupplierBat_F::TSupplierBat_F(QWidget* parent) : TGoodsSheet({-1, cName, -1, -1, -1, -1, -1, -1, -1, -1, -1}, parent) {
    setObjectName(QStringLiteral("SupplierBat_F"));
    setWindowTitle(QStringLiteral("成批新建供应商"));
    QWidget* top = btnOK->parentWidget();
    btnOK->setText(QStringLiteral("保存&S"));
    btnExit->setText(QStringLiteral("返回&X"));
    btnHelp->setText(QStringLiteral("帮助&H"));
    btnXLSIn = SheetButton(top, "btnXLSIn", QStringLiteral("从Excel导入&E"));
    btnXLSOut = SheetButton(top, "btnXLSOut", QStringLiteral("导出Excel模板"));
    btnInsert = SheetButton(pSet, "btnInsert", QStringLiteral("插入一行&I"));
    btnDelete = SheetButton(pSet, "btnDelete", QStringLiteral("删除一行&R"));
    btnCacu->hide();
    lHint->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{lRowCount, btnExit, btnOK, btnXLSIn, btnXLSOut}) TopRow->addWidget(w);
    TopRow->addStretch();
    // The sheet's bulk price groups have nothing to set here: the second bar holds the row buttons.
    for (QWidget* w : pSet->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->hide();
    SMProgressBar1 = new QProgressBar(pSet);
    SMProgressBar1->setObjectName(QStringLiteral("SMProgressBar1"));
    SMProgressBar1->setMaximumWidth(160);
    SMProgressBar1->setTextVisible(false);
    lPercent = new QLabel(pSet);
    for (QWidget* w : std::initializer_list<QWidget*>{btnDelete, btnInsert, btnHelp, SMProgressBar1, lPercent}) {
        // Inserting before the last item keeps that item at the end and leaves the new widgets in
        // the order listed.
        SetRow->insertWidget(SetRow->count() - 1, w);
        // Needed because the loop above hid pSet's direct children, the insert and delete buttons
        // among them, and an explicit hide lasts until show() is called.
        w->show();
    }
    // The loop has just shown the bar as well; it stays hidden until a save or an import shows it.
    SMProgressBar1->hide();
    pSet->show();
    btnInsert->setMenu(Entry->insertMenu(btnInsert, nullptr));
    connect(btnDelete, &QPushButton::clicked, Entry, &TEntryGrid::askDeleteRow);
    connect(btnXLSOut, &QPushButton::clicked, this, &TSupplierBat_F::btnXLSOutClick);
    connect(btnXLSIn, &QPushButton::clicked, this, &TSupplierBat_F::btnXLSInClick);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        ::ShowHelp(QStringLiteral("两种录入方式：\r\n方式一：1.按行直接录入供应商，2.保存。\r\n"
                                       "方式二：1.导出Excel模板，2.在模板中录入供应商，3.从录入好的Excel文件中导入，4.保存。\r\n"
                                       "F2：              弹出代码选择框\r\nAlt + Insert：插入一行\r\nAlt + Delete：删除一行\r\n"
                                       "省份等代码列可通过F2键进行代码选择"));
    });
    InitGrid(supplierColumns(), kColCount);
    StringGrid1->SetColWidths(cName, std::max(StringGrid1->ColWidths(cName), 140));
    lRowCount->setText(QStringLiteral("记录数"));
    lRowCount->hide();
    // The name in green and the code columns in navy, numbers to the right.
    SetColumnLooks(StringGrid1, [](int col) -> std::optional<ColumnLook> {
        const QColor colour = col == cName ? QColor(0, 128, 0) : col >= 3 && col <= 7 ? QColor(0, 0, 128) : QColor(Qt::black);
        const Qt::Alignment align = col == cPayDays || col == cRegAmt ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        return ColumnLook{align, colour};
    });
    // Nothing can be saved at first: gridEntered enables all three buttons, and an import enables
    // btnOK by itself.
    for (QPushButton* b : {btnOK, btnInsert, btnDelete}) b->setEnabled(false);
    focusCell(cName, 1);
}

QList<NumberCheck> TSupplierBat_F::NumberChecks() const { return {{cRegAmt, QStringLiteral("注册资金(万)录入错误！")}}; }

// True keeps the key from the cell, either because rowKey has dealt with it or because the start
// date does not accept it.
bool TSupplierBat_F::gridShortcut(QKeyEvent* e) {
    if (Entry->rowKey(e, btnInsert->isEnabled(), [this] {
            if (btnDelete->isEnabled()) Entry->askDeleteRow();
        }))
        return true;
    // The start date takes only the date keys, and no more than a date's length.
    const int c = StringGrid1->Col();
    const QString text = e->text();
    if (c != cStartDate || text.isEmpty() || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return false;
    // Backspace is mapped to one fixed character so that it can be looked up in DateKeys like the
    // other keys. It is exempt from the length test below, so a long text can still be shortened.
    const QChar key = e->key() == Qt::Key_Backspace ? QChar('\b') : text.at(0);
    // Other control characters, such as the one Ctrl+C produces, are let through.
    if (!key.isPrint() && key != QChar('\b')) return false;
    return !MVars->DateKeys.contains(key) || (key != QChar('\b') && cell(c, StringGrid1->Row()).size() > 10);
}

void TSupplierBat_F::gridEntered() {
    // Without this test, focus reaching the grid during a save would enable the buttons again.
    if (saving_) return;
    for (QPushButton* b : {btnOK, btnInsert, btnDelete}) b->setEnabled(true);
}

// Decides by column what Enter does: date cells are filled and checked, type and province open
// their picker, and the rest just move on. An empty name holds the cursor where it is.
void TSupplierBat_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == cName && cell(c, r).trimmed().isEmpty()) return;
    if (isDateColumn(c)) {
        QString date = cell(c, r).trimmed();
        // An empty date cell opens the date picker first. If that is cancelled the cell is still
        // empty, and the cursor does not move.
        if (date.isEmpty()) {
            pickDateCell(c, r);
            date = cell(c, r).trimmed();
        }
        if (date.isEmpty()) return;
        if (!CheckDateText(date)) return ShowError(MVars->DateErrorMsg);
        setCell(c, r, date);
    } else if (c == cType || c == cProvince) {
        PickCodeCell();
        // The second step is tried only after the first succeeded; when the first fails, entry
        // goes on in the next row.
        if (Entry->stepRight()) Entry->stepRight();
        else GotoNextRow();
        return;
    }
    GotoNextColumn();
}

void TSupplierBat_F::PickCodeCell() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (isDateColumn(c)) return pickDateCell(c, r);
    if (c != cType && c != cProvince) return;
    // The pickers leave their choice in this shared object. Without clearing it, a cancelled
    // picker could leave an earlier name to be written into the cell.
    CodeResult.Clear();
    if (c == cProvince) PickByTable(cell(c, r), QStringLiteral("cProvince"));
    else PickSupplyType(cell(c, r), QString());
    // The cell gets the name, not the code; codeOfName finds the code during the save.
    if (const QString name = CodeResult.Name().trimmed(); !name.isEmpty()) setCell(c, r, name);
}

void TSupplierBat_F::pickDateCell(int col, int row) {
    QString date;
    PickDate(cell(col, row), date);
    if (!date.isEmpty()) setCell(col, row, date);
}

void TSupplierBat_F::GotoNextRow() {
    const int r = StringGrid1->Row();
    NumberRows(StringGrid1);
    // The last row has no successor and none is added here: with a RowCount of 11, row 9 leads to
    // row 10, and row 10 returns to its own name cell.
    focusCell(cName, r < StringGrid1->RowCount() - 1 ? r + 1 : r);
}

// Checks a row and prepares it for saving in one pass, so it changes cells as well as reading
// them. False means the row was refused, the opposite sense to Validate.
bool TSupplierBat_F::checkRow(int r) {
    const auto refuse = [this, r](int col, const QString& message, bool error) {
        // The cell is focused just in a visible window, so the check can also run on a sheet that
        // is not shown.
        if (isVisible()) focusCell(col, r);
        if (error) ShowError(message);
        else ShowWarning(message);
        return false;
    };
    if (!CheckRowNumbers(r)) return false;
    for (int c : {int(cPayDays), int(cRegAmt)}) setCell(c, r, CheckNumText(cell(c, r)));
    for (int c : kDateOrder) {
        QString date = cell(c, r).trimmed();
        // An empty date or a lone 0 becomes SQLLang.NullDate and skips the date check.
        if (date.isEmpty() || date == QLatin1String("0")) {
            setCell(c, r, SQLLang.NullDate);
            continue;
        }
        if (!CheckDateText(date)) return refuse(c, MVars->DateErrorMsg, true);
        setCell(c, r, date);
    }
    if (Shown(cType) && cell(cType, r).trimmed().isEmpty()) return refuse(cType, QStringLiteral("供应商类别不能为空！"), false);
    if (Shown(cProvince) && cell(cProvince, r).trimmed().isEmpty()) return refuse(cProvince, QStringLiteral("省份不能为空！"), false);
    // kColCount is one past cRemark, so the list runs from column 2 to 33, left to right.
    QList<int> lengthOrder;
    for (int c = cName; c < kColCount; ++c) lengthOrder << c;
    return ValidateRow(r, {}, lengthOrder, false);
}

// Row 1 must have a name, while later rows without one are passed over. It stops at the first
// refused row, so the rows after it have not been rewritten yet; the next attempt starts again
// from row 1.
bool TSupplierBat_F::Validate() {
    if (cell(cName, 1).trimmed().isEmpty()) {
        if (isVisible()) focusCell(cName, 1);
        ShowWarning(QStringLiteral("第一行必须输入！"));
        return true;
    }
    BeginValidation();
    for (int r = 1; r <= LastDataRow(); ++r)
        if (RowNamed(r) && !checkRow(r)) return true;
    return false;
}

void TSupplierBat_F::btnOKClick() {
    if (saving_ || !btnOK->isEnabled()) return;
    if (!AskBatchSave([this] { return Validate(); }, QStringLiteral("当前所有信息都将保存在供应商表中，继续吗？"))) return;
    // The same range and RowNamed test as in Validate, so the rows saved are those that were
    // checked.
    QList<int> rows;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (RowNamed(r)) rows << r;
    const bool types = Shown(cType);
    saving_ = true;
    SMProgressBar1->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // Every supplier with the types and provinces it names, or nothing.
        RunSave([&](SqlTransaction& tx) {
            QHash<QString, QString> typeCodes, provinceCodes;
            // Remembers the code of each name for this save: twenty rows of one province cost one
            // lookup, and a new name is inserted once. Types and provinces have separate caches
            // because the same text may occur in both.
            const auto code = [&tx](QHash<QString, QString>& known, const NamedCode& table, const QString& name) {
                if (!known.contains(name)) known.insert(name, codeOfName(tx, table, name));
                return known.value(name);
            };
            for (qsizetype i = 0; i < rows.size(); ++i) {
                const int r = rows[i];
                const QString type = types ? code(typeCodes, kType, cell(cType, r).trimmed()) : QString();
                const QString province = types ? code(provinceCodes, kProvince, cell(cProvince, r).trimmed()) : QString();
                InsertNewSupplier(tx,
                                  [&](const char* field) {
                                      // The grid has no column for the abbreviation, so it is
                                      // derived from the name. Other fields are matched by name
                                      // against the columns, and one without a column yields empty
                                      // text.
                                      if (qstrcmp(field, "S_Abbr") == 0) return GetAbbr(cell(cName, r).trimmed());
                                      for (int c = 1; c < kColCount; ++c)
                                          if (const SheetColumn* col = Column(c); col && qstrcmp(col->field, field) == 0) return cell(c, r);
                                      return QString();
                                  },
                                  type, province);
                // The bar moves once per hundred rows: with 250 rows, i at 0, 100 and 200 gives 0,
                // 40 and 80.
                if (i % 100 == 0) SMProgressBar1->setValue(int((i + 1) * 100 / rows.size()));
            }
        });
    } catch (const SqlError& e) {
        // Override cursors stack in Qt, so both the failed and the successful way out must restore
        // the one set above. Here it happens before the error box opens.
        QApplication::restoreOverrideCursor();
        saving_ = false;
        SMProgressBar1->hide();
        ReportSaveError(e);
        return;   // the grid keeps every row as typed; 保存 comes back when the grid is entered again
    }
    QApplication::restoreOverrideCursor();
    saving_ = false;
    for (QPushButton* b : {btnOK, btnInsert, btnDelete}) b->setEnabled(false);
    DBVarObj->DataChanged = true;
    close();
}

void TSupplierBat_F::btnXLSOutClick() {
    if (AskYesNo(QStringLiteral("确实要导出模板吗？\r\n如果您有Excel格式的供应商信息，\r\n可将其复制到本系统导出的模板文件中，\r\n"
                                       "然后再导入到本系统中，省去大量录入！")) == IDNO)
        return;
    ExportStringGridToExcel(StringGrid1, QStringLiteral("供应商信息Excel模板"));
}

// A false answer from ChooseImportSheet leaves the grid as it was. Otherwise ImportSheetRows fills
// it, and its row count goes to ImportDone.
void TSupplierBat_F::btnXLSInClick() {
    QList<QStringList> sheet;
    if (!ChooseImportSheet(AskImportFile,
                           QStringLiteral("确实要导入吗？一次最多只能导入10000行\r\n注：Excel文件的格式必须为：第一行标题，第二行数据。\r\n标题的顺序为："),
                           kImportRows, sheet))
        return;
    ImportDone(ImportSheetRows(sheet));
}

int TSupplierBat_F::ImportSheetRows(const QList<QStringList>& sheet) {
    SMProgressBar1->show();
    // The data ends at a row whose first five cells are empty; the texts stay as typed.
    const int count = FillFromSheet(
        sheet, kImportRows, [&sheet](int p) { return FirstFiveCellsEmpty(sheet.value(p)); }, {},
        [this](int p) {
            // Progress is measured against the import limit, not the sheet's length: row 2400
            // shows 24, so a short sheet ends at a low value.
            if (p % 200 == 0) SMProgressBar1->setValue(int(p * 100.0 / kImportRows));
        });
    SMProgressBar1->hide();
    // Saving is possible at once after an import, without the grid being entered first; the insert
    // and delete buttons are left as they were.
    btnOK->setEnabled(true);
    return count;
}
