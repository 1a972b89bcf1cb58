// The car panel of the repair series: the sale is the parts requisition of a repair order.
// A chosen order fills the car and the client and adds the order's service items, or reopens
// the requisition already saved for it; the saved sale carries the order (sales/sale_save.cpp).
#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/form_preparation.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "sales/out_memo_roles.h"
#include "sales/out_memo_window.h"
#include "sales/out_queries.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>

namespace {
// This prompt is real text in the edits, not a placeholder, so code that reads an order number has
// to treat it as no order chosen.
const QString kChoose = QStringLiteral("请选择...");

bool repairSeries() { return SysPara.SeriesNo == QLatin1String("4"); }

bool isEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }
}  // namespace

// Panel1, btnPrint and btnQry must exist before this runs, since two buttons are inserted beside
// them. The panel itself has two lines, the order with its car number and the details below.
QWidget* TOutMemo_F::buildCarPanel() {
    pCar = new QWidget;
    pCar->setObjectName(QStringLiteral("pCar"));
    // The helper returns a plain QLineEdit, so the two combo edits are cast back. The cast holds
    // because the object passed in was created as a TComboSMEdit in the same expression.
    const auto field = [](QLineEdit* e, const char* name, int width) {
        e->setObjectName(QLatin1String(name));
        e->setMaximumWidth(width);
        return e;
    };
    lFix_No = new QLabel(QStringLiteral("报修单号"));
    eFix_No = static_cast<TComboSMEdit*>(field(new TComboSMEdit, "eFix_No", 130));
    eFix_No->setMaxLength(15);
    eFix_No->Button->setToolTip(QStringLiteral("点击选择报修单单号"));
    lCar_No = new QLabel(QStringLiteral("车牌号"));
    eCar_No = static_cast<TComboSMEdit*>(field(new TComboSMEdit, "eCar_No", 130));
    eCar_No->setMaxLength(15);
    lCar_Type = new QLabel(QStringLiteral("车型"));
    eCar_Type = field(new QLineEdit, "eCar_Type", 130);
    eCar_Type->setMaxLength(20);
    lCar_KM = new QLabel(QStringLiteral("行驶里程"));
    eCar_KM = field(new QLineEdit, "eCar_KM", 90);
    eCar_KM->setAlignment(Qt::AlignRight);
    lKM = new QLabel(QStringLiteral("KM"));
    lDrawMate_Man = new QLabel(QStringLiteral("领料人"));
    eDrawMate_Man = field(new QLineEdit, "eDrawMate_Man", 110);
    eDrawMate_Man->setMaxLength(20);
    cbFix = new QComboBox;
    cbFix->setObjectName(QStringLiteral("cbFix"));
    // cbFixClick works by position: 0 is just the caption, 1 browses and 2 modifies. Reordering
    // these entries changes what they do.
    cbFix->addItems({QStringLiteral("操作..."), QStringLiteral("浏览报修单"), QStringLiteral("修改报修单")});
    cbCarMemo = new QCheckBox(QStringLiteral("详细"));
    cbCarMemo->setChecked(true);

    auto* v = new QVBoxLayout(pCar);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    auto* order = new QHBoxLayout;
    for (QWidget* w : QList<QWidget*>{lFix_No, eFix_No, lCar_No, eCar_No, cbFix, cbCarMemo}) order->addWidget(w);
    order->addStretch(1);
    auto* details = new QWidget;
    // cbCarMemoClick finds this widget by its name and uses the result without a null test, so
    // both places must keep the same name.
    details->setObjectName(QStringLiteral("pCarDetails"));
    auto* car = new QHBoxLayout(details);
    car->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : QList<QWidget*>{lCar_Type, eCar_Type, lCar_KM, eCar_KM, lKM, lDrawMate_Man, eDrawMate_Man}) car->addWidget(w);
    car->addStretch(1);
    v->addLayout(order);
    v->addWidget(details);

    // 报修单查询 and 打印结算单 stand with the window's buttons.
    btnCarFixQry = new QPushButton(QStringLiteral("报修单查询&D"));
    btnPrintBan = new QPushButton(QStringLiteral("打印结算单&B"));
    btnPrintBan->setEnabled(false);
    auto* bar = static_cast<QHBoxLayout*>(Panel1->layout());
    // indexOf is taken again for the second button because this insertion may have shifted the
    // positions. Panel1's layout has to be a QHBoxLayout for the cast above to hold.
    bar->insertWidget(bar->indexOf(btnPrint) + 1, btnPrintBan);
    bar->insertWidget(bar->indexOf(btnQry) + 1, btnCarFixQry);

    entries_ << eFix_No << eCar_No << eCar_Type << eCar_KM << eDrawMate_Man << cbFix;
    connect(eFix_No, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eFix_NoBtnClick);
    connect(eCar_No, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eCar_NoBtnClick);
    // activated fires on the user's choice only, so the setCurrentIndex(0) calls in cbFixClick and
    // ShowRepairFields do not start the handler again.
    connect(cbFix, &QComboBox::activated, this, &TOutMemo_F::cbFixClick);
    connect(cbCarMemo, &QCheckBox::clicked, this, &TOutMemo_F::cbCarMemoClick);
    connect(btnCarFixQry, &QPushButton::clicked, this, &TOutMemo_F::btnCarFixQryClick);
    connect(btnPrintBan, &QPushButton::clicked, this, &TOutMemo_F::btnPrintBanClick);
    return pCar;
}

// Sets the fields one by one, independently of the tick 详细, which hides the widget around them. A
// field made visible here still stays out of sight while that widget is hidden. Order and car
// number are not touched.
void TOutMemo_F::ShowRepairFields(bool visible) {
    if (!repairSeries()) return;
    cbFix->setVisible(visible);
    cbFix->setCurrentIndex(0);
    for (QWidget* w : QList<QWidget*>{lCar_Type, eCar_Type, lCar_KM, eCar_KM, lKM, eDrawMate_Man, lDrawMate_Man, cbCarMemo})
        w->setVisible(visible);
}

// Resets texts and visibility only. Whether the order and car fields are enabled, which
// LoadCarFields changes, is left as it is.
void TOutMemo_F::ClearCarFields() {
    eFix_No->setText(kChoose);
    eCar_No->setText(kChoose);
    for (QLineEdit* e : {eCar_Type, eCar_KM, eDrawMate_Man}) e->clear();
    ShowRepairFields(false);
}

void TOutMemo_F::cbCarMemoClick() { pCar->findChild<QWidget*>(QStringLiteral("pCarDetails"))->setVisible(cbCarMemo->isChecked()); }

void TOutMemo_F::btnCarFixQryClick() {
    const QString no = RunCommand<QString(char)>(QStringLiteral("PickRepairOrder"), 'O').trimmed();
    SetFunctionCaption(windowTitle());
    if (no.isEmpty()) return;
    // A new sale is begun before the order number is written, so that the number goes into the new
    // document. If btnAdd is disabled, the order is loaded into the sale already open.
    if (btnAdd->isEnabled()) btnAddClick();
    eFix_No->setText(no);
    LoadRepairOrder();
}

void TOutMemo_F::eFix_NoBtnClick() { pickRepairOrder(false); }
void TOutMemo_F::eCar_NoBtnClick() { pickRepairOrder(true); }

// Settled orders are never offered; orders whose parts were drawn only when one order may
// have several requisitions or every unsettled order is to be listed.
void TOutMemo_F::pickRepairOrder(bool byCar) {
    const bool drawnToo = SysPara.ListMoreFix.on() || SysPara.OneFixToMutiOut.on();
    // The bracket opened here is closed by the last piece, so the or conditions stay grouped
    // behind the leading and. With both switches off the text is: and (CurState='报修' or (CurState
    // is NULL)).
    const QString filter = QStringLiteral(" and (CurState='报修'") + (drawnToo ? QStringLiteral(" or CurState='已领料' ") : QString()) +
                           QStringLiteral(" or (CurState is NULL)) ");
    PickRepairOrderBy(QString(), filter, byCar ? 4 : 3);
    const QString no = CodeResult.Field(QStringLiteral("Fix_No"));
    SetFunctionCaption(windowTitle());
    if (no.isEmpty()) return;
    eFix_No->setText(no);
    LoadRepairOrder();
}

// Shared by the pickers, the query button and Enter in the order field. It either reopens the
// saved requisition or fills the fields from the order and then adds its service items.
void TOutMemo_F::LoadRepairOrder() {
    const QString order = eFix_No->text().trimmed();
    if (order.isEmpty() || order == kChoose) return;
    const QString unit = DBVarObj->CurComUnitID;
    if (!SysPara.OneFixToMutiOut.on()) {
        // One requisition an order: choosing the order again reopens it for modification.
        const QString saved = SqlValue(
            QStringLiteral("select min(OutBase_No) from V_aOutMemo where Fix_No=? and ComUnit_ID=?"), {order, unit});
        if (!saved.trimmed().isEmpty()) {
            // Without the BY right the saved requisition is not opened, yet the method still
            // returns, so a second requisition is not started for the same order.
            if (DBVarObj->CheckPower(QStringLiteral("BY"))) ReopenInPlace(saved.trimmed());
            return;
        }
    }
    QSqlRecord fix;
    try {
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select Car_No,Car_Type,Car_KM,Client_IDF,SendCar_Man,ClientType_ID,Work_Man from bCarFix "
                                             "where Fix_No=? and ComUnit_ID=?"),
                              {order, unit});
        // The record is copied out because the query ends with the try block. When no row matches,
        // fix stays empty, and the code below tests for that before formatting the mileage.
        if (q.next()) fix = q.record();
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        return;
    }
    // An order that matches no row leaves every field empty.
    const auto value = [&fix](const char* name) { return fix.value(QLatin1String(name)).toString().trimmed(); };
    eCar_No->setText(value("Car_No"));
    eCar_Type->setText(value("Car_Type"));
    eCar_KM->setText(fix.isEmpty() ? QString() : FormatQty(fix.value(QStringLiteral("Car_KM"))));
    eClient_ID2->setText(value("Client_IDF"));
    ShowClientDebts();
    // Written after ShowClientDebts, so the field ends up with the order's SendCar_Man whatever
    // that call may have put there.
    eClient_Name->setText(value("SendCar_Man"));
    eClientType_ID->setText(value("ClientType_ID"));
    eDrawMate_Man->setText(value("Work_Man"));
    ShowRepairFields(true);
    if (SysPara.SysModel == 1) mClient_Name->setText(eClient_Name->text());
    if (!eClientType_Name->text().isEmpty()) eClientType_ID->setEnabled(false);
    // An order that names a client fixes that client for the sale, while one without a client
    // leaves the field open. The three fields in the next line copy this state, so they must come
    // after it.
    if (!eClient_ID2->text().trimmed().isEmpty()) eClient_ID2->setEnabled(false);
    for (QWidget* w : QList<QWidget*>{eLeaguer_Card, mClient_Name, eCo_Seller}) w->setEnabled(eClient_ID2->isEnabled());
    AddRepairItems();
    if (!eClient_Name->text().isEmpty()) ActivateEdit(eInvoice_No, true, true);
}

// The order's service items as rows after the filled ones, quantity 1; their prices come
// from the rows' own entry.
void TOutMemo_F::AddRepairItems() {
    if (SysPara.Store_Fix.on()) return;
    const QString unit = DBVarObj->CurComUnitID;
    // The items are read completely before the grid is touched, so an SQL error halfway leaves the
    // rows as they were.
    QList<std::pair<QString, QString>> items;
    try {
        const QString fixID = SqlValue(QStringLiteral("select Fix_ID from bCarFix where ComUnit_ID=? and Fix_No=?"),
                                              {unit, eFix_No->text().trimmed()});
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select Material_ID,Material_Name from V_bCarSubFix where Fix_ID=? and ComUnit_ID=? "
                                             "order by RowNo"),
                              {StrToIntSafe(fixID), unit});
        while (q.next()) items.append({q.value(0).toString().trimmed(), q.value(1).toString().trimmed()});
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        return;
    }
    // Counting from row 0 takes in the title text as well, so a title and two filled rows give 3,
    // the index of the next row. This relies on the filled rows standing together without gaps.
    int first = 0;
    for (int r = 0; r < StringGrid1->RowCount(); ++r)
        if (!StringGrid1->Cells(col(iName), r).trimmed().isEmpty()) ++first;
    // The grid only grows. With first at 3 and four items it needs seven rows, for the indexes 3
    // to 6.
    if (first + items.size() > StringGrid1->RowCount()) StringGrid1->SetRowCount(first + int(items.size()));
    for (int k = 0; k < items.size(); ++k) {
        setCell(iID, first + k, items[k].first);
        setCell(iName, first + k, items[k].second);
        setCell(iNum, first + k, QStringLiteral("1"));
    }
}

void TOutMemo_F::cbFixClick(int index) {
    const QString order = eFix_No->text().trimmed();
    // The box serves as a menu: it jumps back to its caption at once, even when no order is
    // chosen. The choice is not lost, as it arrives in index.
    cbFix->setCurrentIndex(0);
    if (order.isEmpty() || order == kChoose || index <= 0) return;
    ReopenDocument(QStringLiteral("ReopenCarFix"), index == 2 ? 'E' : '0', order, QStringLiteral("报修单"));
    SetFunctionCaption(windowTitle());
}

void TOutMemo_F::btnPrintBanClick() {
    // While a sale is being added its number is taken from SavedNo, otherwise from the number
    // field. Nothing is printed if that is blank.
    const QString no = (ActionCode == 'A' ? SavedNo : eOutBase_No->text()).trimmed();
    if (no.isEmpty()) return;
    ensureOwnKind();
    PrintSettlement(no);
}

void TOutMemo_F::LoadCarFields(const QSqlRecord& first) {
    // isHidden asks for the panel's own state, not whether its window is on screen.
    if (!repairSeries() || pCar->isHidden()) return;
    const auto value = [&first](const char* name) { return first.value(QLatin1String(name)).toString().trimmed(); };
    // The values come from the saved sale, not from bCarFix. LoadRepairOrder is not run here, so
    // the service items are not added a second time.
    eCar_Type->setText(value("Car_Type"));
    eCar_No->setText(value("Car_No"));
    eCar_KM->setText(FormatQty(first.value(QStringLiteral("Car_KM"))));
    eFix_No->setText(value("Fix_No"));
    eDrawMate_Man->setText(value("DrawMate_Man"));
    // A saved sale stays with its order and car, so both fields are locked.
    eFix_No->setEnabled(false);
    eCar_No->setEnabled(false);
    ShowRepairFields(true);
}

// The car fields' own keys: Enter loads the order or moves on, the mileage takes digits only,
// and a click into the order field takes the prompt away.
bool TOutMemo_F::carFieldKey(QObject* watched, QEvent* e) {
    if (!repairSeries()) return false;
    if (e->type() == QEvent::MouseButtonPress && watched == eFix_No && eFix_No->text() == kChoose) {
        eFix_No->clear();
        return false;
    }
    if (e->type() != QEvent::KeyPress) return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // Keys without text, such as the arrows, pass unchecked. Enter is left out because it carries
    // a character of its own, which would be tested as input before it could move the focus.
    if (watched == eCar_KM && !isEnter(k) && !k->text().isEmpty() && RejectNumKey(k->text().at(0), eCar_KM->text()))
        return true;
    if (!isEnter(k)) return false;
    if (watched == eFix_No) {
        // The prompt needs no test here, since LoadRepairOrder ignores it itself.
        if (!eFix_No->text().trimmed().isEmpty()) LoadRepairOrder();
    } else if (watched == eCar_Type) {
        ActivateEdit(eCar_KM, true, false);
    } else if (watched == eCar_KM) {
        ActivateEdit(eOReal_Amt, true, true);
    } else if (watched == eDrawMate_Man) {
        ActivateEdit(eInvoice_No, true, true);
    } else {
        // Enter in a field not named above, eCar_No for instance, is left to the usual handling.
        return false;
    }
    return true;
}
