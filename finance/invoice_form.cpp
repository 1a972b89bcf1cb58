// The invoice register of one document line: its rows in an entry grid, checked against the
// line's quantity and saved with the line's invoice state in one transaction.
#include "finance/invoice_form.h"

#include "common/entry_grid.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/user_prompts.h"
#include "finance/finance_windows.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QVBoxLayout>
#include <cmath>

// Sales-out and stock-in lines share one dialog and one save; an InvoiceSide record supplies the
// table names, column names and wording that differ. Load reads the line first, which fixes the
// quantity, the price and whether it is a return, and then its saved invoices; the later checks
// and totals rest on those three values. Key presses reach gridKey through the event filter, and a
// changed cell sets off CalcTotals. Save runs Validate, collects the dated rows and passes them to
// SaveLineInvoices, which replaces the stored set and sets the line's state in one transaction.
const InvoiceSide kSaleInvoiceSide{"SaleInvoice_F", "aSaleInvoice", "Order_ID", "OutBase_No", "aOutMemo", "V_aOutMemo",
                                   "PerOut_Num", "oBillType", "4", "WQ", "出库", "回款", "出库单号为空时不能开票！"};
// The strings fill InvoiceSide by position, so a field put into the middle of the struct must be
// added at the same place in both records. The table and column names go straight into SQL text,
// while the values of a line are bound as parameters.
const InvoiceSide kBuyInvoiceSide{"BuyInvoice_F", "aBuyInvoice", "List_No", "InWare_No", "aAuditor", "V_aAuditor",
                                  "In_Num", "iBillType", "2", "Y2", "入库", "付款", "入库单号为空时不能开票！"};

namespace {
// The side records hold plain char strings, some of them Chinese, so they are decoded at run time;
// QStringLiteral takes literals only.
QString u(const char* s) { return QString::fromUtf8(s); }

// Quantities are compared as the numbers typed, not as the binary doubles nearest to them.
double exact(double x) { return std::round(x * 1e6) / 1e6; }

QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    return l;
}

const QColor kGreen(0, 128, 0);
constexpr Qt::Alignment kL = Qt::AlignLeft | Qt::AlignVCenter, kR = Qt::AlignRight | Qt::AlignVCenter;
}  // namespace

// Works by delete and insert, so a row removed in the grid disappears from the table without being
// tracked. An error after the delete would lose the old invoices unless the caller's transaction
// rolls back, so this must not run outside one.
void SaveLineInvoices(SqlTransaction& tx, const InvoiceSide& side, const QString& unit, const QString& lineKey,
                      const QString& document, const QString& material, const QList<InvoiceRow>& rows, double lineQty) {
    const QString table = u(side.table), key = u(side.lineKey), doc = u(side.document);
    // The line key is bound as an integer; text that is not a whole number becomes 0 through
    // toInt.
    tx.Exec(QStringLiteral("delete from %1 where %2=? and %3=? and ComUnit_ID=?").arg(table, key, doc), {lineKey.toInt(), document, unit});
    double total = 0;
    for (const InvoiceRow& r : rows) {
        const double qty = StrToFloatSafe(r.quantity);
        total += qty;
        // The bound values follow the column list, not the order of the InvoiceRow fields: remark
        // and man come before the number. RowNo is the grid row, so dated rows 1 and 3 are stored
        // as 1 and 3, and Load closes the gap when it shows them again.
        tx.Exec(QStringLiteral("insert into %1(ComUnit_ID,%2,RowNo,%3,Material_ID,InVoice_Date,InVoice_Num,Remark,InVoice_Man,"
                               "Sale_InVoiceNo,Back_AmtDates,InVoice_Type) values(?,?,?,?,?,?,?,?,?,?,?,?)")
                    .arg(table, key, doc),
                {unit, lineKey.toInt(), r.rowNo, document, material, TextToDate(r.date), qty, r.remark, r.man, r.number,
                 r.payDates, r.type});
    }
    // For a line of 10, a total of 10 gives A, 4 gives B and 0 gives C; for a return of -5, a
    // total of -2 gives B. Equality is tested first, so a line of quantity 0 with a total of 0 is
    // A. Rounding to six decimals matters for sums such as 0.1 + 0.2, which as doubles do not
    // equal 0.3.
    const QString state = exact(total) == exact(lineQty) ? QStringLiteral("A") : exact(total) != 0 ? QStringLiteral("B") : QStringLiteral("C");
    tx.Exec(QStringLiteral("update %1 set InvoiceState=? where %2=? and %3=? and ComUnit_ID=?").arg(u(side.lineTable), key, doc),
            {state, lineKey.toInt(), document, unit});
}

// The order of building counts: buildGrid creates Entry, which the insert menu needs further down,
// and the footer labels that CalcTotals writes exist only after buildGrid has returned. No cell
// may change in between.
TInvoiceForm::TInvoiceForm(const InvoiceSide& side, QWidget* parent) : QDialog(parent), side_(side) {
    setObjectName(u(side.objectName));
    const QString doc = u(side.docWord), money = u(side.moneyWord);
    auto* column = new QVBoxLayout(this);
    auto* head = new QGridLayout;
    column->addLayout(head);
    // Each field takes two layout columns, caption then value: field column 1 lands in layout
    // columns 2 and 3.
    const auto field = [&](int row, int col, QLabel* caption, QLabel* value) {
        head->addWidget(caption, row, col * 2, Qt::AlignRight);
        head->addWidget(value, row, col * 2 + 1);
    };
    lBillType_Name = new QLabel(doc + QStringLiteral("单"), this);
    lBillType_Name->setObjectName(QStringLiteral("lBillType_Name"));
    QFont big = lBillType_Name->font();
    big.setBold(true);
    lBillType_Name->setFont(big);
    // The title spans the caption and value columns of the first pair, which is why the state
    // field beside it starts at field column 1.
    head->addWidget(lBillType_Name, 0, 0, 1, 2);
    eInvoiceState = valueLabel(this, "eInvoiceState");
    field(0, 1, new QLabel(QStringLiteral("开票状态："), this), eInvoiceState);
    lDocument = new QLabel(doc + QStringLiteral("单号："), this);
    lLineNum = new QLabel(doc + QStringLiteral("数量："), this);
    eDocument = valueLabel(this, "eDocument");
    eLineNum = valueLabel(this, "eLineNum");
    eUnitPrice = valueLabel(this, "eUnitPrice");
    eLineAmt = valueLabel(this, "eLineAmt");
    eMaterial_ID = valueLabel(this, "eMaterial_ID");
    eMaterial_Name = valueLabel(this, "eMaterial_Name");
    eMaterial_Pattern = valueLabel(this, "eMaterial_Pattern");
    field(1, 0, lDocument, eDocument);
    field(1, 1, lLineNum, eLineNum);
    field(1, 2, new QLabel(doc + QStringLiteral("单价："), this), eUnitPrice);
    field(1, 3, new QLabel(doc + QStringLiteral("金额："), this), eLineAmt);
    field(2, 0, new QLabel(QStringLiteral("商品编号："), this), eMaterial_ID);
    field(2, 1, new QLabel(QStringLiteral("商品名称："), this), eMaterial_Name);
    field(2, 2, new QLabel(QStringLiteral("规格型号："), this), eMaterial_Pattern);

    buildGrid();
    column->addWidget(StringGrid1, 1);

    auto* foot = new QHBoxLayout;
    column->addLayout(foot);
    lSumNum = new QLabel(QStringLiteral("开票总数："), this);
    lSumUnNum = new QLabel(QStringLiteral("未开票数："), this);
    eSumNum = valueLabel(this, "eSumNum");
    eSumUnNum = valueLabel(this, "eSumUnNum");
    eSumBack_Amt = valueLabel(this, "eSumBack_Amt");
    eSumUnBack_Amt = valueLabel(this, "eSumUnBack_Amt");
    for (auto [caption, value] : {std::pair(lSumNum, eSumNum), std::pair(lSumUnNum, eSumUnNum),
                                  std::pair(new QLabel(money + QStringLiteral("总额："), this), eSumBack_Amt),
                                  std::pair(new QLabel(QStringLiteral("未") + money + QStringLiteral("总额："), this), eSumUnBack_Amt)}) {
        foot->addWidget(caption);
        foot->addWidget(value, 1);
    }

    auto* buttons = new QHBoxLayout;
    column->addLayout(buttons);
    // Both row buttons sit in one widget so that Load can hide them together on a read-only form.
    pBtn = new QWidget(this);
    auto* rowButtons = new QHBoxLayout(pBtn);
    rowButtons->setContentsMargins(0, 0, 0, 0);
    btnInsert = new QPushButton(QStringLiteral("插入一行&I"), pBtn);
    btnDelete = new QPushButton(QStringLiteral("删除一行&R"), pBtn);
    rowButtons->addWidget(btnInsert);
    rowButtons->addWidget(btnDelete);
    buttons->addWidget(pBtn);
    buttons->addStretch();
    btnOK = new QPushButton(QStringLiteral("保存&O"), this);
    btnCancel = new QPushButton(QStringLiteral("取消&C"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // them. Enter moves through the grid here, so it must not save or close by way of these two.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    // The condition is asked through a lambda because the button's state changes later: once Load
    // has hidden the row buttons it answers false.
    btnInsert->setMenu(Entry->insertMenu(btnInsert, [this] { return btnInsert->isVisible() && btnInsert->isEnabled(); }));
    connect(btnDelete, &QPushButton::clicked, this, [this] { deleteRow(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { Save(); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(1000, 460);
}

void TInvoiceForm::buildGrid() {
    StringGrid1 = new TStringGrid(kCols, 6, this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    // Qt's own ways of opening an editor are off, so that typing goes through gridKey, where
    // canSelect and keyRefused decide.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const QString money = u(side_.moneyWord);
    const QStringList titles{QStringLiteral("开票日期"), QStringLiteral("开票数量"), QStringLiteral("    发票号    "), QStringLiteral("开票人"),
                             QStringLiteral("    ") + money + QStringLiteral("日期    "), QStringLiteral(" 备注 "),
                             QStringLiteral(" ") + money + QStringLiteral("金额 "), QStringLiteral("未") + money + QStringLiteral("金额"),
                             QStringLiteral("开票类型")};
    // Titles are listed in the order of the column enum without column 0, so title 0 belongs to
    // cDate, which is 1. The look list below keeps the same order; a new column needs an entry in
    // both.
    for (int c = 1; c < kCols; ++c) StringGrid1->SetCells(c, 0, titles[c - 1]);
    SetColumnLookList(StringGrid1, {{kL, {}}, {kR, kGreen}, {kL, {}}, {kL, {}}, {kL, {}}, {kL, {}}, {kR, kGreen}, {kR, Qt::red}, {kL, {}}});
    // The fixed widths are set after this call so that they have the last word on their three
    // columns.
    FitGridColumns(StringGrid1);
    // A whole date and a sentence of remark show without widening by hand.
    StringGrid1->SetColWidths(cDate, 96);
    StringGrid1->SetColWidths(cPayDates, 130);
    StringGrid1->SetColWidths(cRemark, 160);
    numberRows();
    Entry = new TEntryGrid(StringGrid1, [this](int c, int r) { return canSelect(c, r); });
    Entry->onCellPicked([this](int, int) { pickCell(); });
    StringGrid1->installEventFilter(this);
    // Connected last: the slot writes footer labels that do not exist yet, so the titles and row
    // numbers must already be in place.
    connect(StringGrid1, &QTableWidget::cellChanged, this, [this] { CalcTotals(); });
}

// Reads the line, then its invoices. It returns false when the line query fails or finds nothing,
// and also when the invoice query fails; by then the heading is already filled, so the caller
// should not show the form after a false.
bool TInvoiceForm::Load(const QString& material, const QString& lineKey, const QString& document, const QString& unitPrice,
                        bool editable) {
    lineKey_ = lineKey;
    editable_ = editable;
    const QString unit = DBVarObj->CurComUnitID, type = u(side_.billType);
    QSqlQuery line(MainDatabase());
    // %1 is used twice, so one field of the side yields two columns: oBillType gives oBillType_ID
    // and oBillType_Name.
    line.prepare(QStringLiteral("select InvoiceState,%1_ID,%1_Name,Material_Name,Material_Pattern,%2 from %3 where %4=? and %5=? and ComUnit_ID=?")
                     .arg(type, u(side_.lineQty), u(side_.lineView), u(side_.lineKey), u(side_.document)));
    for (const QVariant& v : QVariantList{lineKey.toInt(), document, unit}) line.addBindValue(v);
    if (!line.exec() || !line.next()) {
        ShowWarning(QStringLiteral("请选择已保存过的行！"));
        return false;
    }
    eDocument->setText(document);
    eMaterial_ID->setText(material);
    eUnitPrice->setText(unitPrice);
    // The label keeps the price text as passed in, while all amounts are worked out from this
    // number.
    price_ = StrToFloatSafe(unitPrice);
    eInvoiceState->setText(line.value(0).toString().trimmed());
    const QString billType = line.value(1).toString().trimmed();
    // This flag turns the rules round: quantities may carry a sign while typing, a positive one is
    // refused, Enter on the date proposes -1, and the total is compared by absolute value.
    returnLine_ = billType == u(side_.returnType);
    lBillType_Name->setText(line.value(2).toString().trimmed() + QStringLiteral("开票"));
    eMaterial_Name->setText(line.value(3).toString().trimmed());
    eMaterial_Pattern->setText(line.value(4).toString().trimmed());
    lineQty_ = line.value(5).toDouble();
    eLineNum->setText(FormatQty(lineQty_));
    eLineAmt->setText(FormatAmt(lineQty_ * price_));
    if (returnLine_) {
        lBillType_Name->setStyleSheet(QStringLiteral("color: blue"));
        lDocument->setText(QStringLiteral("退货单号："));
        lLineNum->setText(QStringLiteral("退货数量："));
        lSumNum->setText(QStringLiteral("退票总数："));
        lSumUnNum->setText(QStringLiteral("未退票总数："));
        StringGrid1->SetCells(cNum, 0, QStringLiteral("退票数量"));
    }

    QSqlQuery saved(MainDatabase());
    saved.prepare(QStringLiteral("select InVoice_Date,InVoice_Num,Sale_InVoiceNo,InVoice_Man,Back_AmtDates,InVoice_Type,Remark from %1 "
                                 "where %2=? and %3=? and ComUnit_ID=? order by RowNo")
                      .arg(u(side_.table), u(side_.lineKey), u(side_.document)));
    for (const QVariant& v : QVariantList{lineKey.toInt(), document, unit}) saved.addBindValue(v);
    if (!saved.exec()) {
        ReportSqlError(saved.lastQuery(), saved.lastError().text());
        return false;
    }
    QList<QStringList> rows;
    while (saved.next())
        rows << QStringList{saved.value(0).toDate().toString(QStringLiteral("yyyy-MM-dd")), FormatQtyRaw(saved.value(1)),
                            saved.value(2).toString(), saved.value(3).toString(), saved.value(4).toString(), saved.value(6).toString(),
                            saved.value(5).toString()};
    const int n = rows.size();
    // Without the block each cell written would run CalcTotals over a half-filled grid; the totals
    // are worked out once at the end instead.
    StringGrid1->blockSignals(true);
    // The count includes the title row. Three saved invoices give 5 rows when editable, so row 4
    // is blank for the next entry, and 4 rows when read-only. With none saved there are five blank
    // rows to type in, or one when read-only.
    StringGrid1->SetRowCount(editable ? (n ? n + 2 : 6) : qMax(n + 1, 2));
    for (int r = 1; r <= n; ++r)
        for (int c = cDate; c <= cRemark; ++c) StringGrid1->SetCells(c, r, rows[r - 1][c - 1]);
    // The query returns the type before the remark, and the list swaps them so that cDate to
    // cRemark match index column - 1. The type, left at index 6, goes to cType, beyond the two
    // computed columns that CalcTotals fills.
    for (int r = 1; r <= n; ++r) StringGrid1->SetCells(cType, r, rows[r - 1][6]);
    numberRows();
    StringGrid1->blockSignals(false);
    if (!editable) {
        pBtn->setVisible(false);
        btnOK->setVisible(false);
        btnCancel->setText(QStringLiteral("返回&C"));
    }
    if (n) {
        // The last row is the blank one added above, so typing starts a new invoice and leaves the
        // saved ones alone.
        if (editable) Entry->focusCell(cDate, StringGrid1->RowCount() - 1);
        CalcTotals();
    } else if (editable) {
        Entry->focusCell(cDate, 1);
    }
    return true;
}

// The two amount columns are computed, so the cursor and the keyboard are kept out of them, as
// they are out of the title row and the number column.
bool TInvoiceForm::canSelect(int col, int row) const {
    return editable_ && row >= 1 && col >= cDate && col != cAmt && col != cOpenAmt;
}

// Column 0 is for show: datedRows takes the row number from the grid position, not from this text.
void TInvoiceForm::numberRows() {
    for (int r = 1; r < StringGrid1->RowCount(); ++r) StringGrid1->SetCells(0, r, QString::number(r));
}

// With a price of 2, a line of 10 and rows of 4 and 3, row 1 shows 8 and 12 still open, row 2
// shows 6 and 6 open. The footer then has 7 invoiced, 3 not invoiced, and the amounts 14 and 6.
void TInvoiceForm::CalcTotals() {
    double qty = 0, amount = 0, typedSoFar = 0;
    // The loop writes amounts into the grid it is listening to; without the blocker each write
    // could call this method again.
    const QSignalBlocker block(StringGrid1);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        const QString cell = StringGrid1->Cells(cNum, r);
        // Counted before the date test, so the open amount per row takes in quantities typed on
        // undated rows, while the footer sums dated rows only.
        typedSoFar += StrToFloatSafe(cell);
        if (StringGrid1->Cells(cDate, r).trimmed().isEmpty()) continue;
        try {
            CheckNumLimit(cell);
        } catch (const InputError&) {
            // Leaving here keeps total_ and the footer as they were, since both are written only
            // after the whole loop.
            ShowWarning(QStringLiteral("数量录入错误！"));
            return;
        }
        const double q = StrToFloatSafe(cell);
        StringGrid1->SetCells(cAmt, r, FormatAmt(price_ * q));
        StringGrid1->SetCells(cOpenAmt, r, FormatAmt(price_ * (lineQty_ - typedSoFar)));
        qty += q;
        amount += price_ * q;
    }
    total_ = qty;
    eSumNum->setText(FormatQtyRaw(qty));
    eSumUnNum->setText(FormatQtyRaw(lineQty_ - qty));
    eSumBack_Amt->setText(FormatAmt(amount));
    eSumUnBack_Amt->setText(FormatAmt(lineQty_ * price_ - amount));
}

// The result is always true, so Validate can place the cursor, show the message and report the
// refusal in one return statement.
bool TInvoiceForm::refuse(int col, int row, const QString& message, bool info) {
    Entry->focusCell(col, row);
    info ? ShowInfo(message) : ShowWarning(message);
    return true;
}

// True when refused: the first failing cell has the cursor and its message was shown.
bool TInvoiceForm::Validate() {
    // Undated rows are skipped below, so this test makes sure that a save has at least one
    // invoice. A line is brought back to state C with a dated row of quantity 0, not with an empty
    // grid.
    if (StringGrid1->Cells(cDate, 1).trimmed().isEmpty()) return refuse(cDate, 1, QStringLiteral("第一行的开票日期必须录入"));
    const QString money = u(side_.moneyWord);
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (StringGrid1->Cells(cDate, r).trimmed().isEmpty()) continue;
        const QString qty = StringGrid1->Cells(cNum, r).trimmed();
        if (!qty.isEmpty()) {
            try {
                CheckNumLimit(qty);
                bool ok = false;
                // Thousands separators are dropped on a copy before parsing: 1,200 passes as 1200,
                // while 12a is refused. An empty quantity skips these checks.
                QString(qty).remove(',').toDouble(&ok);
                if (!ok) throw InputError(qty);
            } catch (const InputError&) {
                return refuse(cNum, r, QStringLiteral("数量录入错误！"));
            }
        }
        QString date = StringGrid1->Cells(cDate, r).trimmed();
        if (!CheckDateText(date)) {
            Entry->focusCell(cDate, r);
            ShowError(MVars->DateErrorMsg);
            return true;
        }
        // The cell gets back the trimmed date together with any change CheckDateText made to it,
        // because datedRows reads the grid again for the save.
        StringGrid1->SetCells(cDate, r, date);
        // Limits count GBK bytes, not characters. A Chinese character takes two, so 20 bytes hold
        // ten of them.
        const auto tooLong = [&](int col, int bytes) { return GbkLength(StringGrid1->Cells(col, r)) > bytes; };
        if (tooLong(cNo, 30)) return refuse(cNo, r, QStringLiteral("发票号超长，最长30位！"));
        if (tooLong(cPayDates, 100)) return refuse(cPayDates, r, money + QStringLiteral("日期超长，最长100位！"));
        if (tooLong(cRemark, 100)) return refuse(cRemark, r, QStringLiteral("备注超长，最长100位！"));
        if (StringGrid1->Cells(cMan, r).trimmed().isEmpty()) return refuse(cMan, r, QStringLiteral("开票人不能为空！"), true);
        if (tooLong(cMan, 20)) return refuse(cMan, r, QStringLiteral("开票人超长，最长20位！"));
        if (tooLong(cType, 20)) return refuse(cType, r, QStringLiteral("开票类型，最长20位！"));
        if (returnLine_ && StrToFloatSafe(qty) > 0) return refuse(cNum, r, QStringLiteral("退票时数量只能录入负数或0！"), true);
    }
    // Refreshes total_, which the two comparisons below depend on.
    CalcTotals();
    // No single row is at fault when the sum is too large, so the cursor goes to the quantity of
    // the current row, or of row 1 when there is none.
    const int row = StringGrid1->Row() > 0 ? StringGrid1->Row() : 1;
    // On a line of 10, rows of 6 and 5 make 11 and are refused; exactly 10 passes.
    if (!returnLine_ && exact(total_) > exact(lineQty_))
        return refuse(cNum, row, QStringLiteral("开票总数不能大于") + u(side_.docWord) + QStringLiteral("数量"), true);
    // Absolute values are compared because return quantities are negative: on a line of -5, rows
    // of -3 and -3 make 6 against 5 and are refused.
    if (returnLine_ && exact(std::fabs(total_)) > exact(std::fabs(lineQty_)))
        return refuse(cNum, row, QStringLiteral("退票总数绝对值不能大于退货数量绝对值"), true);
    return false;
}

// Drops undated rows but keeps each row's grid position, and strips separators from the quantity
// so that the save parses a plain number.
QList<InvoiceRow> TInvoiceForm::datedRows() const {
    QList<InvoiceRow> rows;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        const auto cell = [&](int c) { return StringGrid1->Cells(c, r).trimmed(); };
        if (cell(cDate).isEmpty()) continue;
        rows << InvoiceRow{r, cell(cDate), QString(cell(cNum)).remove(','), cell(cNo), cell(cMan), cell(cPayDates), cell(cRemark), cell(cType)};
    }
    return rows;
}

bool TInvoiceForm::Save() {
    if (!editable_) return false;
    // Disabled for the whole attempt so that a second click cannot start another save; each
    // failing path has to enable it again.
    btnOK->setEnabled(false);
    if (Validate()) {
        btnOK->setEnabled(true);
        return false;
    }
    // Taken after Validate, which may have rewritten the dates in the grid.
    const QList<InvoiceRow> rows = datedRows();
    try {
        RunSave([&](SqlTransaction& tx) {
            // Document and material are read back from the labels Load filled, so those texts are
            // data for the save and must not be decorated.
            SaveLineInvoices(tx, side_, DBVarObj->CurComUnitID, lineKey_, eDocument->text(), eMaterial_ID->text(), rows, lineQty_);
        });
    } catch (const SqlError& e) {
        ReportSaveError(e);
        btnOK->setEnabled(true);
        UserPrompts().HideProgress();
        return false;
    }
    UserPrompts().HideProgress();
    // Set only once the save has gone through, so a refused or failed attempt does not mark the
    // data as changed.
    DBVarObj->DataChanged = true;
    accept();
    return true;
}

bool TInvoiceForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == StringGrid1 && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Escape is passed on, so the dialog can still close by it. Other key presses on the grid
        // are consumed here, whether or not gridKey acts on them, and never reach QDialog's
        // handling of Enter.
        if (k->key() == Qt::Key_Escape) return false;
        gridKey(k);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool TInvoiceForm::keyRefused(int col, const QKeyEvent* e) const {
    const QString typed = e->text();
    // Backspace and Delete can carry a control character as text, so they are recognised by key
    // code. Keys without text, such as arrows, type nothing and are not refused.
    if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete || typed.isEmpty()) return false;
    const QChar key = typed.at(0);
    const QString now = Entry->typedBase();
    // Ten characters are a full yyyy-MM-dd date, so an eleventh is refused.
    if (col == cDate) return !MVars->DateKeys.contains(key) || now.size() >= 10;
    if (col == cNum) return returnLine_ ? RejectSignedKey(key, now) : RejectNumKey(key, now);
    return false;
}

void TInvoiceForm::gridKey(QKeyEvent* e) {
    if (!editable_) return;
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (e->key() == Qt::Key_F2) return pickCell();
    // Row keys are tried before Enter and typing, and a key handled there goes no further.
    // Deleting by key runs the same deleteRow as the button.
    if (Entry->rowKey(e, btnInsert->isEnabled(), [this] { deleteRow(); })) return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        return TEntryGrid::runEnter([this] { gridEnter(); }, [this] { gotoNextRow(); });
    // The lambda joins both tests: the cell must be open to the user and the character must suit
    // its column.
    EditCellByKey(Entry, e, true, [&] { return canSelect(c, r) && !keyRefused(c, e); });
}

void TInvoiceForm::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const auto value = [&] { return StringGrid1->Cells(c, r).trimmed(); };
    switch (c) {
    case cDate: {
        // An empty date opens the picker. If a date was chosen, pickCell has already moved the
        // cursor and done the rest of this step.
        if (value().isEmpty()) pickCell();
        if (StringGrid1->Col() != cDate) return;   // the picker moved on to the quantity
        QString date = value();
        if (date.isEmpty()) return;
        if (!CheckDateText(date)) return ShowError(MVars->DateErrorMsg);
        StringGrid1->SetCells(cDate, r, date);
        Entry->focusCell(cNum, r);
        // Proposes one piece returned, with the minus sign that Validate demands on a return line.
        if (returnLine_) StringGrid1->SetCells(cNum, r, QStringLiteral("-1"));
        return;
    }
    case cNum:
        if (!value().isEmpty()) Entry->focusCell(cNo, r);
        return;
    case cMan:
        if (value().isEmpty()) pickCell();
        // Enter goes from the invoicer straight to the remark and passes over the payment dates,
        // as pickCell does after a choice. From the remark it goes on to the next row, so the type
        // is passed over too.
        if (StringGrid1->Col() == cMan && !value().isEmpty()) Entry->focusCell(cRemark, r);
        return;
    case cRemark:
    case cType: return gotoNextRow();
    default: Entry->stepRight();
    }
}

// Only the date and the invoicer have a picker; on other columns nothing is chosen.
void TInvoiceForm::pickCell() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (!editable_ || r < 1) return;
    if (c == cDate) {
        QString date;
        PickDate(StringGrid1->Cells(cDate, r), date);
        // An empty result leaves the cell and the cursor where they were.
        if (!date.isEmpty()) {
            StringGrid1->SetCells(cDate, r, date);
            Entry->focusCell(cNum, r);
            if (returnLine_) StringGrid1->SetCells(cNum, r, QStringLiteral("-1"));
            CalcTotals();
        }
    } else if (c == cMan) {
        PickStaff(StringGrid1->Cells(cMan, r), QString());
        // The choice comes back through the shared CodeResult, so it is read directly after the
        // picker returns.
        if (!CodeResult.Name().isEmpty()) {
            StringGrid1->SetCells(cMan, r, CodeResult.Name());
            Entry->focusCell(cRemark, r);
        }
    }
    UserPrompts().SetFunctionCaption(windowTitle());
}

void TInvoiceForm::gotoNextRow() {
    const int r = StringGrid1->Row();
    // On the last row the grid grows first: with 6 rows and the cursor on row 5, the count becomes
    // 7 and the cursor moves to the new row 6.
    if (r >= StringGrid1->RowCount() - 1) StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
    numberRows();
    Entry->focusCell(cDate, r + 1);
}

void TInvoiceForm::deleteRow() {
    // The delete key arrives here as well, so the button's state is tested again; hiding or
    // disabling the button also stops the key.
    if (!btnDelete->isVisible() || !btnDelete->isEnabled()) return;
    Entry->askDeleteRow();
    // Rows below a deleted one move up, so the numbers and the running open amounts have to be
    // worked out again.
    numberRows();
    CalcTotals();
}
