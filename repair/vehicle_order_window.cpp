// The vehicle order window: the record-entry window configured with the order's sentence of
// fields, its date, its statement and its print.
#include "repair/vehicle_order_window.h"

#include "clients/client_services.h"
#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "platform/dialog_host.h"
#include "printing/print_services.h"
#include "repair/repair_fields.h"
#include "repair/repair_pickers.h"
#include "shell/shell_services.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <stdexcept>

namespace {
// Runs the entry of one vehicle order on top of TRecordWindow: the table below describes the line
// edits, and the constructor adds the date, statement and print controls beneath them. An order
// starts with defaults in btnAddClick or comes from the database through ChooseRecord and
// loadOrder. Validate has to pass before SaveRecord because it settles buyerID_; SaveRecord then
// collects the fields through Order and writes them in the given transaction. savedNo_ ties the
// steps together: empty means a new order, filled means the stored one to change or delete.
// AfterSave and ToIdle decide what stays printable.
const RecordWindowSpec kSpec{
    .fields = {{"eBuy_Name", "今收到", 80, RecordField::Text, true},
               {"ePrePay_Amt", "订金(元)", 9},
               {"eCar_Type", "车型", 20},
               {"eCar_Status", "颜色", 10, RecordField::Text, true},
               {"ePre_Num", "数量", 9},
               {"eUnitPrice", "单车价格(元)", 9},
               {"ePlate_Name", "办理牌照", 20, RecordField::Text, true},
               {"ePlate_Fee", "办理牌照费用(元)", 9},
               {"eAll_Amt", "合计总价(元)", 0, RecordField::ReadOnly},
               {"eTel", "车主电话", 20},
               {"eIDNo", "身份证号", 18},
               {"ePick_Date", "提货日期", 10},
               {"eAddr", "现住址", 100, RecordField::Text, true},
               {"eContent", "补充内容", 100, RecordField::Picker, true, 2},
               {"eBuySign_Name", "购车人签字", 80, RecordField::Text, true},
               {"eBuySign_Date", "签字日期", 10},
               {"eCom_Name", "本单位名称", 80, RecordField::Text, true},
               {"eComSign_Date", "签字日期", 10},
               // Shown only while a saved order is loaded: last, so that nothing moves meanwhile.
               {"eCarPre_No", "订购单号", 15, RecordField::ReadOnly}},
    .columns = 2,
    .keyField = "eBuy_Name",
    .table = "bCarPre",
};
// The amounts a user types. Membership here gives a field its right alignment, key filter and
// clean-up in Validate, and leaves it without a text column; the read-only total is handled
// separately.
const char* const kNumbers[] = {"ePrePay_Amt", "ePre_Num", "eUnitPrice", "ePlate_Fee"};
// Dates typed as plain text, each of which may stay blank. The order date is not among them, since
// its QDateEdit cannot hold a malformed date.
const char* const kDates[] = {"ePick_Date", "eBuySign_Date", "eComSign_Date"};
// Written after a save and read back by btnAddClick, so the statement saved last becomes the
// default of the next new order.
const QString kStatementFile = QStringLiteral("Statement.emd");

QDate businessDate() { return repair_fields::BusinessDate(); }
// Blank or malformed text gives an invalid date, which the order takes as none given: "2024-03-15"
// parses, "2024-3-15" does not.
QDate dateOf(const QString& text) { return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd")); }
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("yyyy-MM-dd")) : QString(); }
}  // namespace

TCarPre_F::TCarPre_F(QWidget* parent) : TRecordWindow(kSpec, parent) {
    setObjectName(QStringLiteral("CarPre_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("车辆订购单") : MVars->FormCaption);
    eCarPre_Date = new QDateEdit(pBack);
    eCarPre_Date->setObjectName(QStringLiteral("eCarPre_Date"));
    eCarPre_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eCarPre_Date->setCalendarPopup(true);
    eCarPre_Date->setDate(businessDate());
    eCarPre_Date->setEnabled(false);
    eStatement = new QPlainTextEdit(pBack);
    eStatement->setObjectName(QStringLiteral("eStatement"));
    eStatement->setTabChangesFocus(true);
    eStatement->setEnabled(false);
    // Taken before anything is added, so the date and the statement land in the two rows below the
    // fields of kSpec.
    const int rows = pBackGrid->rowCount();
    auto* dateCaption = new QLabel(QStringLiteral("订购日期"), pBack);
    SetTag(dateCaption, -1);
    pBackGrid->addWidget(dateCaption, rows, 0, Qt::AlignRight);
    pBackGrid->addWidget(eCarPre_Date, rows, 1);
    auto* statementCaption = new QLabel(QStringLiteral("声明"), pBack);
    SetTag(statementCaption, -1);
    pBackGrid->addWidget(statementCaption, rows + 1, 0, Qt::AlignRight | Qt::AlignTop);
    pBackGrid->addWidget(eStatement, rows + 1, 1, 1, 3);
    Edit(QStringLiteral("eCar_Type"))->setValidator(nullptr);
    for (const char* n : kNumbers) Edit(QLatin1String(n))->setAlignment(Qt::AlignRight);
    Edit(QStringLiteral("eAll_Amt"))->setAlignment(Qt::AlignRight);
    btnPrint = new QPushButton(QStringLiteral("打印&P"), Panel1);
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnPrint->setEnabled(false);
    // Inserting at the index of btnExit puts the print button directly before it.
    if (auto* bar = qobject_cast<QBoxLayout*>(Panel1->layout())) bar->insertWidget(bar->indexOf(btnExit), btnPrint);
    // Prints by PrintNo rather than savedNo_, because ToIdle clears savedNo_ while a just saved
    // order must still print.
    connect(btnPrint, &QPushButton::clicked, this, [this] {
        if (!PrintNo.isEmpty()) RunCommand<void(const QString&, const QString&)>(QStringLiteral("PrintCarPre"), QStringLiteral(" select * from V_bCarPre where 1=1 "), PrintNo);
    });
    auto* content = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eContent")));
    connect(content, &TComboSMEdit::ButtonClick, this, [content] {
        SaveInputHistory(content);
        PickInputHistory(content);
    });
    // textChanged also fires for setText, so the defaults of btnAddClick and the values of
    // loadOrder recalculate the total too. The deposit is left out because it does not enter the
    // total.
    for (const char* n : {"ePre_Num", "eUnitPrice", "ePlate_Fee"})
        connect(Edit(QLatin1String(n)), &QLineEdit::textChanged, this, &TCarPre_F::CalcAllAmt);
    // textEdited fires for typing but not for setText, so the handler does not call itself.
    // setText moves the cursor to the end, hence the saved position: typing "b" inside "A12" after
    // the "A" gives "AB12" with the cursor still after the "B".
    connect(Edit(QStringLiteral("eCar_Type")), &QLineEdit::textEdited, this, [this](const QString& t) {
        QLineEdit* e = Edit(QStringLiteral("eCar_Type"));
        const int at = e->cursorPosition();
        e->setText(t.toUpper());
        e->setCursorPosition(at);
    });
    for (const char* n : kNumbers) Edit(QLatin1String(n))->installEventFilter(this);
    showNumber(false);
    resize(760, 560);
    PrepareForm(this);
}

void TCarPre_F::showNumber(bool shown) {
    Edit(QStringLiteral("eCarPre_No"))->setVisible(shown);
    Label(QStringLiteral("eCarPre_No"))->setVisible(shown);
}

// Amounts, the total and the dates answer with an empty name, as they are not text columns; other
// fields get the base window's answer.
QString TCarPre_F::TextColumn(const QString& edit) const {
    for (const char* n : kNumbers)
        if (edit == QLatin1String(n)) return QString();
    if (edit == QLatin1String("eAll_Amt")) return QString();
    for (const char* n : kDates)
        if (edit == QLatin1String(n)) return QString();
    return TRecordWindow::TextColumn(edit);
}

// Shows the total from the current texts through the same VehicleOrderTotal that Order uses, so
// the figure on screen and the stored one follow one formula. Quantity 2, price 3500 and plate fee
// 120 give 7120.
void TCarPre_F::CalcAllAmt() {
    const auto n = [this](const char* name) { return StrToFloatSafe(Text(QLatin1String(name))); };
    Edit(QStringLiteral("eAll_Amt"))->setText(FormatAmt(VehicleOrderTotal(n("ePre_Num"), n("eUnitPrice"), n("ePlate_Fee"))));
}

void TCarPre_F::btnAddClick() {
    TRecordWindow::btnAddClick();
    eCarPre_Date->setEnabled(true);
    eStatement->setEnabled(true);
    // With no number held, SaveVehicleOrder inserts a new order instead of updating the one
    // handled before.
    savedNo_.clear();
    Edit(QStringLiteral("ePre_Num"))->setText(QStringLiteral("1"));
    Edit(QStringLiteral("eCom_Name"))->setText(DBVarObj->CurComUnitName);
    Edit(QStringLiteral("ePick_Date"))->setText(dateText(businessDate().addDays(7)));
    const QString content = ReadLineFile(QStringLiteral("Content.emd")).trimmed();
    Edit(QStringLiteral("eContent"))->setText(content.isEmpty() ? QStringLiteral("送头盔，车锁各一个。") : content);
    eStatement->setPlainText(ReadTextFile(kStatementFile).trimmed());
    // Covers a statement file that gives no text, so a new order does not start without a
    // statement.
    if (eStatement->toPlainText().trimmed().isEmpty())
        eStatement->setPlainText(QStringLiteral("办理牌照所需身份证件，应由购车人自己提供，如借用他人身份证件，上牌照后出现欠税、费或交通\n"
                                                "事故等问题由购车者本人承担，我公司概不负责。"));
    showNumber(false);
}

bool TCarPre_F::ChooseRecord() {
    // CodeResult is shared by the pickers; clearing it first keeps an earlier choice from being
    // taken as this one when nothing is picked.
    CodeResult.Clear();
    PickCarPre(QString());
    SetFunctionCaption(windowTitle());
    const QString no = CodeResult.Field(QStringLiteral("CarPre_No"));
    if (no.isEmpty()) return false;
    loadOrder(no);
    // False also when the picked number no longer finds an order, since loadOrder then leaves
    // savedNo_ empty.
    return !savedNo_.isEmpty();
}

// Fills the window from the stored order. The buyer's client ID is not loaded; Validate finds it
// again from the name. When there is no such order, the fields stay as they were and only savedNo_
// is emptied.
void TCarPre_F::loadOrder(const QString& no) {
    const TVehicleOrder o = LoadVehicleOrder(no);
    savedNo_ = o.no;
    if (o.no.isEmpty()) return;
    const auto set = [this](const char* name, const QString& text) { Edit(QLatin1String(name))->setText(text); };
    set("eCarPre_No", o.no), set("eBuy_Name", o.buyName), set("ePrePay_Amt", FormatAmt(o.prePay));
    set("eCar_Type", o.carType), set("eCar_Status", o.carStatus), set("ePre_Num", FormatQty(o.num));
    set("eUnitPrice", FormatAmt(o.unitPrice)), set("ePlate_Name", o.plateName), set("ePlate_Fee", FormatAmt(o.plateFee));
    set("eAll_Amt", FormatAmt(o.allAmt)), set("eTel", o.tel), set("eIDNo", o.idNo), set("ePick_Date", dateText(o.pickDate));
    set("eAddr", o.addr), set("eContent", o.content), set("eBuySign_Name", o.buySignName), set("eBuySign_Date", dateText(o.buySignDate));
    set("eCom_Name", o.comName), set("eComSign_Date", dateText(o.comSignDate));
    eCarPre_Date->setDate(o.date);
    eStatement->setPlainText(o.statement);
    PrintNo = o.no;
    btnPrint->setEnabled(true);
    showNumber(true);
    eCarPre_Date->setEnabled(true);
    eStatement->setEnabled(true);
}

// Returns true to refuse the save and false to let it go on, the reverse of what the name
// suggests. A deletion needs none of the checks.
bool TCarPre_F::Validate() {
    if (ActionCode == 'D') return false;
    // A later order date is allowed, but only after an explicit yes; any other answer refuses the
    // save.
    if (eCarPre_Date->date() > businessDate() &&
        AskWarning(QStringLiteral("订购日期 大于 系统日期") + DateToYMD(businessDate()) + QStringLiteral("，保存吗？")) != IDYES)
        return true;
    if (Text(QStringLiteral("eBuy_Name")).trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("付款人不能为空！"));
        FocusTo(Edit(QStringLiteral("eBuy_Name")), false);
        return true;
    }
    const QString id = Text(QStringLiteral("eIDNo")).trimmed();
    // Only the length is checked, after trimming, and a blank number passes.
    if (!id.isEmpty() && id.size() != 15 && id.size() != 18) {
        ShowInfo(QStringLiteral("身份证号只能15位或18位！"));
        FocusTo(Edit(QStringLiteral("eIDNo")), true);
        return true;
    }
    for (const char* n : kDates) {
        QLineEdit* e = Edit(QLatin1String(n));
        // A blank date is allowed and must skip CheckDateEdit; Order turns it into an invalid
        // date.
        if (e->text().trimmed().isEmpty()) continue;
        if (!CheckDateEdit(e)) {
            ShowError(MVars->DateErrorMsg);
            FocusTo(e, true);
            return true;
        }
    }
    for (const char* n : kNumbers) Edit(QLatin1String(n))->setText(CheckNumText(Text(QLatin1String(n))));
    // Needed even though the edits signal changes: setText with an unchanged text emits nothing,
    // so a loaded order would otherwise keep showing its stored total.
    CalcAllAmt();
    // The buyer is a client of the first type, found by name or made (it stays made when the
    // save fails, as a client typed on the fly does).
    return !FindOrAddClient(QStringLiteral("01"), Text(QStringLiteral("eBuy_Name")).trimmed(), buyerID_);
}

// Reads the window without changing it. clientID stays empty here, because the buyer is known only
// after Validate; SaveRecord fills it in.
TVehicleOrder TCarPre_F::Order() const {
    TVehicleOrder o;
    const auto t = [this](const char* name) { return Text(QLatin1String(name)); };
    const auto n = [this](const char* name) { return StrToFloatSafe(Text(QLatin1String(name))); };
    o.no = savedNo_;
    o.date = eCarPre_Date->date();
    o.buyName = t("eBuy_Name").trimmed(), o.carType = t("eCar_Type"), o.carStatus = t("eCar_Status"), o.plateName = t("ePlate_Name");
    o.tel = t("eTel"), o.idNo = t("eIDNo").trimmed(), o.addr = t("eAddr"), o.content = t("eContent"), o.statement = eStatement->toPlainText();
    o.buySignName = t("eBuySign_Name"), o.comName = t("eCom_Name");
    o.prePay = n("ePrePay_Amt"), o.num = n("ePre_Num"), o.unitPrice = n("eUnitPrice"), o.plateFee = n("ePlate_Fee");
    // Calculated from the numbers rather than read back from eAll_Amt, so display formatting does
    // not affect the stored total.
    o.allAmt = VehicleOrderTotal(o.num, o.unitPrice, o.plateFee);
    o.pickDate = dateOf(t("ePick_Date")), o.buySignDate = dateOf(t("eBuySign_Date")), o.comSignDate = dateOf(t("eComSign_Date"));
    return o;
}

// Both branches work in the transaction passed in and leave committing to its owner. A deletion
// needs only savedNo_, while a save relies on the buyerID_ that Validate left.
bool TCarPre_F::SaveRecord(SqlTransaction& tx, char action) {
    if (action == 'D') {
        DeleteVehicleOrder(tx, savedNo_);
        return true;
    }
    TVehicleOrder o = Order();
    o.clientID = buyerID_;
    // Keeps the number given to a new order, which AfterSave then hands to PrintNo.
    savedNo_ = SaveVehicleOrder(tx, o, CurOperator.OperatorName);
    return true;
}

void TCarPre_F::AfterSave(char action) {
    SaveInputHistory(Edit(QStringLiteral("eContent")));
    // An emptied statement does not overwrite the default text on disk. A failed write is only
    // reported, as the order itself is already saved.
    if (action != 'D' && !eStatement->toPlainText().trimmed().isEmpty()) {
        try {
            WriteTextFile(kStatementFile, eStatement->toPlainText());
        } catch (const std::runtime_error& e) {
            ShowError(QString::fromUtf8(e.what()));
        }
    }
    PrintNo = action == 'D' ? QString() : savedNo_;
    btnPrint->setEnabled(!PrintNo.isEmpty());
    // Must be set before ToIdle runs, which reads it to decide whether PrintNo survives.
    printAfterIdle_ = !PrintNo.isEmpty();
}

// Returns the window to rest. The print permission lasts for one pass: after a save PrintNo and
// the button are kept, and the flag is then reset, so the next return to idle without a save
// clears both.
void TCarPre_F::ToIdle() {
    const bool keepPrint = printAfterIdle_;
    TRecordWindow::ToIdle();
    eStatement->clear();
    eCarPre_Date->setEnabled(false);
    eStatement->setEnabled(false);
    showNumber(false);
    savedNo_.clear();
    btnPrint->setEnabled(keepPrint);
    if (!keepPrint) PrintNo.clear();
    printAfterIdle_ = false;
}

void TCarPre_F::btnQryClick() { OpenFunctionWindow(QStringLiteral("OpenCarPreQry"), this); }

// Returning true swallows a character that RejectNumKey refuses for the text already in the field.
// Arrow keys carry no text and Backspace is not printable, so editing keys pass through to the
// base window.
bool TCarPre_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        for (const char* n : kNumbers)
            if (watched == Edit(QLatin1String(n)) && !e->text().isEmpty() && e->text().at(0).isPrint() &&
                RejectNumKey(e->text().at(0), Edit(QLatin1String(n))->text()))
                return true;
    }
    return TRecordWindow::eventFilter(watched, event);
}

namespace {
// The initializer registers the window as the program starts, with no call from elsewhere. Each
// opening builds a new window, and a title in the role replaces the one set by the constructor.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TCarPre_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TCarPre_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
