// The contract window: the pre-sales document window over aPact with the contract's parties
// and clauses, and its reopener.
#include "presales/contract_window.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/pinyin.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/numbering.h"
#include "core/operator.h"
#include "core/record_builder.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "printing/print_services.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The clause texts with their captions and lengths, in table order.
struct Clause {
    const char* column;
    const char* caption;
    // Passed to QLineEdit::setMaxLength, which counts characters; longer pasted text is cut to
    // fit.
    int length;
};
// Entry i belongs to Clauses[i]: buildTerms appends the edits in this order, and head() and
// LoadOwnHead pair the two lists by index. The column name serves as the key of the saved term, as
// the field read back from the view and as the tail of the edit's object name.
constexpr Clause kClauses[] = {
    {"Quali_Term", "质量要求和期限", 80}, {"Deliver_Addr", "交(提)货地点", 100}, {"Traffic_Desc", "运输及费用说明", 80},
    {"Bad_Cacu", "损耗及计算方法", 80},   {"Pack_Recy", "包装标准", 80},           {"Check_Doubt", "验收标准", 80},
    {"Bak_Serve", "备品及供应方法", 80},  {"Settle_Term", "结算方式及期限", 80},   {"Pact_Affix", "合同附件", 80},
    {"Fell_Duty", "违约责任", 80},        {"Bother_Solve", "纠纷解决方式", 80},    {"Other_Matter", "其他约定事项", 200},
};

// The object name is more than a label: NewDocument drops its first letter to find the file with
// the last input, so "Pact_Addr" becomes ePact_Addr here and Pact_Addr.emd there. The button
// stores the present text before it opens the list, so what was just typed is already kept when
// another entry is picked.
TComboSMEdit* historyEdit(const QString& column, int length) {
    auto* e = new TComboSMEdit;
    e->setObjectName(QLatin1Char('e') + column);
    e->setMaxLength(length);
    QObject::connect(e, &TComboSMEdit::ButtonClick, e, [e] {
        SaveInputHistory(e);
        PickInputHistory(e);
    });
    return e;
}
}  // namespace

GridDocSpec ContractDocSpec() {
    using namespace grid_column;
    GridDocSpec spec = PresaleDocSpec(QStringLiteral("Pact"), QStringLiteral("合同编号"), QStringLiteral("打印合同&B"));
    // The contract's own columns stand between the origin and the row remark.
    InsertColumnsBefore(spec, iRow_Remark, {{iDeliver_Date, "iDeliver_Date", "交货时间", CellEntry::Date, kL, kBlack, "2024-03-05"},
                                 {iDelivered, "iDeliver_Num", "交货数量", CellEntry::Computed, kR, kRed},
                                 {iOdd_Num, "iOdd_Num", "剩余数量", CellEntry::Computed, kR, kBlack}});
    return spec;
}

// These values steer the shared window. dutyField becomes the object name of eHandle_Man and,
// without its first letter, the name of its file. browseTitle has to contain 浏览, because
// Browsing() reads the mode from the window title and would otherwise leave the cells open to
// entry.
PresaleWindowKind ContractKind() {
    return PresaleWindowKind{
        .kind = PresaleKind::Pact,
        .word = QStringLiteral("合同"),
        .dateCaption = QStringLiteral("签订日期"),
        .dutyField = QStringLiteral("eDuty_Name"),
        .modifyTitle = QStringLiteral("修改合同"),
        .browseTitle = QStringLiteral("浏览合同"),
        .view = QStringLiteral("V_aPact"),
        .queryOpener = QStringLiteral("OpenaPactQry"),
        .clientCaption = QStringLiteral("需方"),
        .entryWords = QStringLiteral("生成合同"),
        .print = [](const QString& number) { PrintContract(QStringLiteral(" select * from V_aPact where 1=1 "), number); },
    };
}

// The base constructor has already built the head and foot grids, which buildTerms then extends.
// The tab order and the key preview are set a second time because the base set them before the
// contract's own fields existed.
TaPact_F::TaPact_F(QWidget* parent) : TPresaleDocWindow(ContractDocSpec(), ContractKind(), parent) {
    buildTerms();
    KeepScreenTabOrder();
    PreviewKeysOf(pHead);
    PreviewKeysOf(pFoot);
    // The parent holds both the card field and its caption, so both go. buildTerms puts the
    // supplier row in the same grid cell.
    eLeaguer_Card->parentWidget()->hide();
    btnHisPrice->hide();
    eSupplier_Com->setVisible(!SysPara.HideClient.on());
    connect(eSupplier_Com, &TComboSMEdit::ButtonClick, this, [this] {
        // The filter is added to the picker's SQL as text, hence QuotedStr around the company
        // unit. It keeps the choice to suppliers of the current unit and leaves out qch001.
        PickSupplier(QString(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + QStringLiteral("  and SupplierCom_ID<>'qch001' "));
        UserPrompts().SetFunctionCaption(windowTitle());
        const QString supplier = CodeResult.Field(QStringLiteral("SupplierCom_ID"));
        // An empty field means nothing was picked; the supplier in the window then stays as it
        // was.
        if (supplier.isEmpty()) return;
        eSupplier_Com->setText(supplier);
        ePact_Name->setFocus();
        ePact_Name->selectAll();
    });
    // This also runs when the code is set by the program, so loading, clearing and starting a
    // document need not set the name label themselves. The look-up includes the company unit
    // because supplier codes are kept per unit.
    connect(eSupplier_Com, &QLineEdit::textChanged, this, [this](const QString& code) {
        eSupplierCom_Name->setText(code.trimmed().isEmpty() ? QString()
                                                            : SqlValue(QStringLiteral("select SupplierCom_Name from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"),
                                                                              {code.trimmed(), DBVarObj->CurComUnitID}));
        btnSupHis->setVisible(!code.trimmed().isEmpty() && code.trimmed() != QLatin1String("qch001"));
    });
    connect(btnSupHis, &QPushButton::clicked, this, [this] { ShowSupplierHistory(eSupplier_Com->text().trimmed(), eSupplierCom_Name->text()); });
    connect(eTrafficMode_ID, &TComboSMEdit::ButtonClick, this, [this] {
        PickTrafficMode(eTrafficMode_ID->text(), QString());
        const QString mode = CodeResult.Field(QStringLiteral("TrafficMode_ID"));
        if (mode.isEmpty()) return;
        eTrafficMode_ID->setText(mode);
        eTraffic_Fee->setFocus();
        eTraffic_Fee->selectAll();
    });
    // An empty code and "0" both mean no transport mode and show no name. Any other text is bound
    // as an integer.
    connect(eTrafficMode_ID, &QLineEdit::textChanged, this, [this](const QString& code) {
        eTrafficMode_Name->setText(code.trimmed().isEmpty() || code.trimmed() == QLatin1String("0")
                                       ? QString()
                                       : SqlValue(QStringLiteral("select TrafficMode_Name from cTrafficMode where TrafficMode_ID=?"), {code.trimmed().toInt()}));
    });
    // Contracts numbered by the client's prefix follow the client and the date.
    const auto follow = [this] {
        if (ActionCode == 'A' && SysPara.PactFmtClient.on()) renumberByClient();
    };
    // Qt calls slots in the order they were connected, and the base constructor connected first.
    // On a new date the base therefore writes its general number before this slot replaces it with
    // the client's; on a new client clientChanged has filled the name before renumberByClient may
    // clear it.
    connect(eClient_ID2, &QLineEdit::textChanged, this, follow);
    connect(eDoc_Date, &QDateEdit::dateChanged, this, follow);
    ensureOwnSupplier();
    // The contract's fields join the list the base filled, and enableEntries is called again so
    // that they too start out disabled.
    entries_ << ePact_Addr << ePact_Name << eSupplier_Com << eTrafficMode_ID << eTraffic_Fee;
    for (TComboSMEdit* c : Clauses) entries_ << c;
    enableEntries(false);
}

// Fills the places the base left free. In the head, rows 0 to 2 are taken, so the names go to row
// 3; in the foot, rows 0 and 1 are taken, so the totals and the transport go to row 2 and the
// clauses start at row 3.
void TaPact_F::buildTerms() {
    ePact_Addr = historyEdit(QStringLiteral("Pact_Addr"), 20);
    ePact_Name = historyEdit(QStringLiteral("Pact_Name"), 20);
    eSupplier_Com = new TComboSMEdit;
    // Read-only to the user: the code comes from the picker, from NewDocument or from a loaded
    // contract.
    eSupplier_Com->setReadOnly(true);
    eSupplier_Com->setMaxLength(12);
    eSupplier_Com->setMaximumWidth(110);
    eSupplierCom_Name = new QLabel;
    btnSupHis = new QPushButton(QStringLiteral("供货历史"));
    btnSupHis->hide();
    auto* supplier = new QWidget;
    auto* supplierRow = new QHBoxLayout(supplier);
    supplierRow->setContentsMargins(0, 0, 0, 0);
    supplierRow->addWidget(new QLabel(QStringLiteral("供方")));
    supplierRow->addWidget(eSupplier_Com);
    supplierRow->addWidget(eSupplierCom_Name, 1);
    supplierRow->addWidget(btnSupHis);
    QGridLayout* h = headGrid();
    h->addWidget(supplier, 1, 2);
    auto* names = new QWidget;
    auto* namesRow = new QHBoxLayout(names);
    namesRow->setContentsMargins(0, 0, 0, 0);
    namesRow->addWidget(new QLabel(QStringLiteral("合同名称")));
    namesRow->addWidget(ePact_Name, 2);
    namesRow->addWidget(new QLabel(QStringLiteral("签订地点")));
    namesRow->addWidget(ePact_Addr, 1);
    h->addWidget(names, 3, 0, 1, 5);

    eTrafficMode_ID = new TComboSMEdit;
    eTrafficMode_ID->setReadOnly(true);
    eTrafficMode_ID->setMaximumWidth(60);
    eTrafficMode_Name = new QLabel;
    eTraffic_Fee = new QLineEdit;
    eTraffic_Fee->setMaximumWidth(80);
    eDeliver_Sum = new QLineEdit;
    eOdd_Sum = new QLineEdit;
    for (QLineEdit* e : {eDeliver_Sum, eOdd_Sum}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    QGridLayout* f = footGrid();
    f->addWidget(new QLabel(QStringLiteral("总交货数")), 2, 0);
    f->addWidget(eDeliver_Sum, 2, 1);
    f->addWidget(new QLabel(QStringLiteral("总剩余数")), 2, 2);
    f->addWidget(eOdd_Sum, 2, 3);
    f->addWidget(new QLabel(QStringLiteral("运输方式")), 2, 4);
    auto* traffic = new QHBoxLayout;
    traffic->addWidget(eTrafficMode_ID);
    traffic->addWidget(eTrafficMode_Name, 1);
    traffic->addWidget(new QLabel(QStringLiteral("运费")));
    traffic->addWidget(eTraffic_Fee);
    f->addLayout(traffic, 2, 5, 1, 3);
    int i = 0;
    for (const Clause& c : kClauses) {
        TComboSMEdit* e = historyEdit(QLatin1String(c.column), c.length);
        Clauses << e;
        // Four clauses to a row, each with a caption column and a field column. Clause 5 gets row
        // 3 + 1 = 4 and col 2, so its caption stands in column 2 and its edit in column 3; the
        // last one, 11, ends in row 5, columns 6 and 7.
        const int row = 3 + i / 4, col = (i % 4) * 2;
        f->addWidget(new QLabel(QString::fromUtf8(c.caption)), row, col);
        f->addWidget(e, row, col + 1);
        ++i;
    }
}

// NewDocument proposes the company unit itself as the supplier, so the unit needs a row in
// cSupplierCom under its own code. The row is inserted if the select finds none, which makes
// repeated calls harmless; without a current unit nothing happens.
void TaPact_F::ensureOwnSupplier() {
    const QString unit = DBVarObj->CurComUnitID;
    if (unit.isEmpty() || !SqlValue(QStringLiteral("select SupplierCom_ID from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"), {unit, unit}).isEmpty())
        return;
    const QString name = DBVarObj->CurComUnitName;
    ExecBound(QStringLiteral("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,Supplier_Level,SupplierCom_Name,S_Abbr,Input_Man,"
                                    "Input_Date,SupplySelf_ID,Code_Status) values(?,?,'00',?,?,?,?,'0101001','使用')"),
                     {unit, unit, name, GetAbbr(name), CurOperatorName(), EntryDateText()});
}

QList<QLineEdit*> TaPact_F::historyFields() const {
    QList<QLineEdit*> out{ePact_Addr, ePact_Name, eHandle_Man};
    for (TComboSMEdit* c : Clauses) out << c;
    return out;
}

// The number is cleared first, so each early return leaves it empty instead of showing another
// client's number. ValidateOwnHead then refuses to save until a client with a prefix has been
// given.
void TaPact_F::renumberByClient() {
    const QString client = eClient_ID2->text().trimmed();
    eInDent_No->clear();
    if (client.isEmpty()) return;
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select Pact_Prefix from aClient where ComUnit_ID=? and Client_ID=?"));
    q.addBindValue(DBVarObj->CurComUnitID);
    q.addBindValue(client);
    // A code not yet complete names no client: there is no number to show yet.
    if (!q.exec() || !q.next()) return;
    const QString prefix = q.value(0).toString().trimmed();
    // A client without a contract prefix gives no number: the client is taken back.
    if (prefix.isEmpty()) {
        ShowInfo(QStringLiteral("请先设置该客户（需方）的合同前缀！\r\n操作提示：修改该客户，填写合同前缀！"));
        // With signals on, clearing the code would run clientChanged and this method again. As
        // clientChanged is kept out, the name label has to be cleared by hand.
        const QSignalBlocker block(eClient_ID2);
        eClient_ID2->clear();
        eClient_Name->clear();
        return;
    }
    eInDent_No->setText(SqlValue(NewClientPactNoSql(client, prefix, eDoc_Date->date())));
}

// The base comes first because it writes the general number and the last client, both of which the
// client numbering works from. renumberByClient is called directly since textChanged is not
// emitted when the client stays the same. If the prefix was missing, the client is already empty
// here and the message does not come twice.
void TaPact_F::NewDocument() {
    TPresaleDocWindow::NewDocument();
    if (SysPara.PactFmtClient.on()) renumberByClient();
    eSupplier_Com->setText(DBVarObj->CurComUnitID);
    // The person in charge is skipped when it is fixed to the operator: the base has just set and
    // locked that field, and the remembered name would overwrite it.
    for (QLineEdit* e : historyFields())
        if (e != eHandle_Man || !SysPara.HandleManIsOpr.on()) e->setText(ReadLineFile(e->objectName().mid(1) + QStringLiteral(".emd")));
    if (isVisible()) eDoc_Date->setFocus();
}

void TaPact_F::SaveInputHistories() {
    for (QLineEdit* e : historyFields()) SaveInputHistory(e);
}

// Clearing the supplier and transport codes also blanks their name labels through textChanged.
void TaPact_F::ClearEntries() {
    TPresaleDocWindow::ClearEntries();
    for (QLineEdit* e : QList<QLineEdit*>{ePact_Addr, ePact_Name, eSupplier_Com, eTrafficMode_ID, eTraffic_Fee, eDeliver_Sum, eOdd_Sum}) e->clear();
    for (TComboSMEdit* c : Clauses) c->clear();
}

// The base must run first, as eOdd_Sum is worked out from the eNumSum it writes. With quantities
// 10 and 5 and deliveries 4 and 5, the rows have 6 and 0 left, the delivered total is 9 and the
// remaining total 15 - 9 = 6.
void TaPact_F::CalcTotals() {
    TPresaleDocWindow::CalcTotals();
    double delivered = 0;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        setCell(iOdd_Num, r, FormatQty(cellNum(iNum, r) - cellNum(iDelivered, r)));
        delivered += cellNum(iDelivered, r);
    }
    eDeliver_Sum->setText(FormatQty(delivered));
    eOdd_Sum->setText(FormatQty(StrToFloatSafe(eNumSum->text()) - delivered));
}

// The delivery date stays open in saved rows too, unlike the goods code.
bool TaPact_F::CanSelectCell(int c, int r) const {
    if (c == col(iDeliver_Date)) return !Browsing();
    return TPresaleDocWindow::CanSelectCell(c, r);
}

// An empty date is accepted and the cursor moves on; a wrong one keeps it in the cell. From the
// date it goes to the remark, or to the next row when the remark is not visible.
void TaPact_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c != col(iDeliver_Date)) return TPresaleDocWindow::gridEnter();
    QString text = cell(iDeliver_Date, r).trimmed();
    if (!text.isEmpty() && !CheckDateText(text)) {
        ShowError(MVars->DateErrorMsg);
        return;
    }
    setCell(iDeliver_Date, r, text);
    focusCell(Visible(iRow_Remark) ? col(iRow_Remark) : c, r);
    if (!Visible(iRow_Remark)) GotoNextRow();
}

// Like the other Validate methods, this returns true to stop the save. The base lets a new
// document through without a number, so the contract asks for it here, for new and changed ones
// alike.
bool TaPact_F::ValidateOwnHead() {
    if (eInDent_No->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("合同编号不能为空！"));
        return true;
    }
    eTrafficMode_ID->setText(CheckNumText(eTrafficMode_ID->text()));
    eTraffic_Fee->setText(CheckNumText(eTraffic_Fee->text()));
    return false;
}

// A row may go without a delivery date. The checked text is written back because lines() later
// parses the cell as yyyy-MM-dd.
bool TaPact_F::ValidateRow(int r) {
    QString text = cell(iDeliver_Date, r).trimmed();
    if (text.isEmpty()) return false;
    if (!CheckDateText(text)) return refuse(r, iDeliver_Date, MVars->DateErrorMsg);
    setCell(iDeliver_Date, r, text);
    return false;
}

// Runs after all rows have passed their checks and asks about each row short of stock; one answer
// other than yes stops the save. A quantity of 5 against a stock of 5 passes, 6 asks. Rows without
// a goods code and services, whose codes start with FW, are passed over.
bool TaPact_F::ValidateAfterRows() {
    if (SysPara.HideOutStockWarn.on()) return false;
    for (int r = 1; r <= LastDataRow(); ++r) {
        const QString goods = cell(iID, r).trimmed();
        if (goods.isEmpty() || goods.startsWith(QStringLiteral("FW"), Qt::CaseInsensitive) || cellNum(iNum, r) <= cellNum(iRemain_Num, r)) continue;
        if (AskWarning(QStringLiteral("第") + QString::number(r) + QStringLiteral("行，") + cell(iName, r) + ' ' + cell(iPattern, r) +
                       QStringLiteral(" 库存不足，确实要生成合同吗？")) != IDYES) {
            // The cursor goes to the stock cell, or to the quantity if the stock column is absent
            // or hidden.
            focusCell(col(iRemain_Num) >= 0 && Visible(iRemain_Num) ? col(iRemain_Num) : col(iNum), r);
            return true;
        }
    }
    return false;
}

// Adds to the shared head what only a contract has, keyed by column name. The prefix is read again
// from the client and stays unset when client numbering is off.
TPresaleHead TaPact_F::head() const {
    TPresaleHead h = TPresaleDocWindow::head();
    if (SysPara.PactFmtClient.on())
        h.pactPrefix = SqlValue(QStringLiteral("select Pact_Prefix from aClient where ComUnit_ID=? and Client_ID=?"),
                                       {h.unit, h.client}).trimmed();
    h.terms.insert(QStringLiteral("Pact_Name"), ePact_Name->text().trimmed());
    h.terms.insert(QStringLiteral("Pact_Addr"), ePact_Addr->text().trimmed());
    h.terms.insert(QStringLiteral("SupplierCom_ID"), eSupplier_Com->text().trimmed());
    // "0" counts as no mode, as in the name look-up, and goes out as empty text.
    h.terms.insert(QStringLiteral("TrafficMode_ID"), eTrafficMode_ID->text().trimmed() == QLatin1String("0") ? QString() : eTrafficMode_ID->text().trimmed());
    h.terms.insert(QStringLiteral("Traffic_Fee"), StrToFloatSafe(eTraffic_Fee->text()));
    for (qsizetype i = 0; i < Clauses.size(); ++i) h.terms.insert(QLatin1String(kClauses[i].column), Clauses[i]->text());
    return h;
}

// LoadPresale calls this once, for the first record, after the client fields are filled.
void TaPact_F::LoadOwnHead(const QSqlRecord& rec) {
    const auto v = [&](const QString& f) { return rec.value(f).toString().trimmed(); };
    ePact_Addr->setText(v(QStringLiteral("Pact_Addr")));
    ePact_Name->setText(v(QStringLiteral("Pact_Name")));
    eSupplier_Com->setText(v(QStringLiteral("SupplierCom_ID")));
    eTrafficMode_ID->setText(ZeroToBlank(v(QStringLiteral("TrafficMode_ID"))));
    eTraffic_Fee->setText(FormatAmt(rec.value(QStringLiteral("Traffic_Fee"))));
    for (qsizetype i = 0; i < Clauses.size(); ++i) Clauses[i]->setText(v(QLatin1String(kClauses[i].column)));
    // The number was built from the client's prefix and is not renewed while modifying, so another
    // client would no longer match it. ADMIN may still change the client.
    if (ActionCode == 'E' && SysPara.PactFmtClient.on() && CurOperator.OperatorID != QLatin1String("ADMIN"))
        for (QWidget* w : QList<QWidget*>{eClientType_ID, eClient_ID2, mClient_Name}) w->setEnabled(false);
}

// A missing date and 1900-01-01 both show as blank. The remaining quantity set here is computed
// again by the CalcTotals that ends the loading.
void TaPact_F::LoadOwnRow(int r, const QSqlRecord& rec) {
    const QDate d = rec.value(QStringLiteral("Deliver_Date")).toDate();
    setCell(iDeliver_Date, r, d.isValid() && d != QDate(1900, 1, 1) ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString());
    setCell(iDelivered, r, FormatQty(rec.value(QStringLiteral("Deliver_Num"))));
    setCell(iOdd_Num, r, FormatQty(rec.value(QStringLiteral("Odd_Num"))));
}

namespace {
// The initializer runs when the program starts, so the window can be found by name without other
// code referring to it. One entry opens it for normal work, with a title from the role if it has
// one; the other serves reopening a stored contract.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TaPact_F"), [](const WindowRole& role) {
        auto* w = new TaPact_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    RegisterPresaleReopener(QStringLiteral("ReopenaPact"), PresaleKind::Pact, [] { return new TaPact_F; });
    return true;
}();
}  // namespace
