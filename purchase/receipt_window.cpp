// The supplier receipt window, its filling from a purchase order and its stock-in reopener.
#include "purchase/receipt_window.h"
#include "core/sql_exec.h"
#include "purchase/purchase_roles.h"

#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sys_para.h"
#include "purchase/order_query.h"
#include "purchase/paper_stock_in.h"
#include "purchase/receipts.h"
#include "shell/shell_services.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// The order's columns without stock on hand, a few titled apart, the lowest earlier price
// just before the remark.
GridDocSpec receiptSpec() {
    // The order's spec is the starting point, so a column added there turns up in the receipt too
    // unless the loop below leaves it out.
    GridDocSpec spec = OrderDocSpec();
    spec.iniSection = QStringLiteral("Receipt");
    spec.numberCaption = QStringLiteral("回执单号");
    spec.printCaption = QStringLiteral("采购订单&J");
    // A receipt takes its goods from the whole list, one fresh row at a time.
    spec.pickAllGoods = true;
    spec.newRowRepeatsAbove = false;
    spec.copiesCellsOutOnly = true;
    QList<GridColumn> columns;
    GridColumn lowest{};
    for (GridColumn c : spec.columns) {
        if (c.role == iRemain_Num) continue;
        if (c.role == iName) c.title = "{goods}名称";
        if (c.role == iNum) c.title = "供货数量";
        if (c.role == iAmt) c.title = "  金额  ";
        // The column is held back here and put in again when the remark comes round: price,
        // lowest, quantity, remark becomes price, quantity, lowest, remark. This relies on the
        // lowest price standing before the remark in the order's spec; the other way round, an
        // empty column would be inserted and the real one lost.
        if (c.role == iLowest_BuyPrice) {
            lowest = c;
            continue;
        }
        if (c.role == iRow_Remark) columns << lowest;
        columns << c;
    }
    spec.columns = columns;
    return spec;
}

PaperWindowKind receiptPaper() {
    // This is how the order window's code comes to work on receipts. Each save is given twice, as
    // a function that runs the Firebird transaction and as one that returns the SQL Server batch,
    // so a change to one usually needs its partner changed as well.
    return PaperWindowKind{
        .view = QStringLiteral("V_aReceipt"),
        .numberColumn = QStringLiteral("Receipt_No"),
        .dateColumn = QStringLiteral("Receipt_Date"),
        .stateColumn = QStringLiteral("Receipt_State"),
        .stamp = PaperStamp(kReceiptPaper),
        .name = QStringLiteral("回执单"),
        .word = QStringLiteral("回执单"),
        .stockInTitle = QStringLiteral("回执单直接入库"),
        .modifyTitle = QStringLiteral("修改回执单"),
        .browseTitle = QStringLiteral("浏览回执单"),
        .queryOpener = QStringLiteral("OpenReceiptQry"),
        .rowQueryOpener = QStringLiteral("OpenReceiptMemoQry"),
        .numberPreviewSql = [](const QDate& d) { return DBVarObj->NewReceiptNoSql(d); },
        .saveNew = SaveNewReceipt,
        .newMsText = NewReceiptMsText,
        .saveModified = SaveModifiedReceipt,
        .modifiedMsText = ModifiedReceiptMsText,
        .deleteLine = DeleteReceiptLine,
        .deleteLineMsText = DeleteReceiptLineMsText,
        .stockIn = StockInFromReceipt,
        .stockInMsText = StockInFromReceiptMsText};
}
}  // namespace

// The grid and the paper's names go to the base constructor, so they come from free functions and
// cannot depend on members of this class.
TReceipt_F::TReceipt_F(QWidget* parent) : TInDent_F(receiptSpec(), receiptPaper(), parent) {
    setObjectName(QStringLiteral("Receipt_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("供应商回执单") : MVars->FormCaption);
    priceTable_ = QStringLiteral("aReceipt");
    // This is the same widget as btnPrint under a second name, not a new button. Enabling, hiding
    // or renaming either affects both, and its click arrives through PrintDocument.
    btnGetInDent = btnPrint;
    btnGetInDent->setObjectName(QStringLiteral("btnGetInDent"));
    pPaper = new QWidget;
    pPaper->setObjectName(QStringLiteral("pPaper"));
    auto* row = new QHBoxLayout(pPaper);
    row->setContentsMargins(0, 0, 0, 0);
    lPaper_No = new QLabel(QStringLiteral("采购订单"));
    ePaper_No = new TComboSMEdit;
    ePaper_No->setObjectName(QStringLiteral("ePaper_No"));
    ePaper_No->setReadOnly(true);
    row->addWidget(lPaper_No);
    row->addWidget(ePaper_No);
    row->addStretch();
    // The panel was created without a parent; adding it to the head's layout gives it one, which
    // then owns it. It stays hidden until showPaper gets an order number.
    pHead->layout()->addWidget(pPaper);
    pPaper->hide();
    connect(ePaper_No, &TComboSMEdit::ButtonClick, this, &TReceipt_F::ePaper_NoBtnClick);
}

TOrderHead TReceipt_F::head() const {
    TOrderHead h = TInDent_F::head();
    // The number is taken only while the label reads as a purchase order. It ends up in each saved
    // receipt line and decides which order is marked, so a stale number in this field would mark
    // the wrong order.
    if (lPaper_No->text() == QStringLiteral("采购订单")) h.inDentNo = ePaper_No->text().trimmed();
    return h;
}

void TReceipt_F::NewDocument() {
    TInDent_F::NewDocument();
    // Cancelling disables the button, so a new document has to enable it again.
    btnGetInDent->setEnabled(true);
}

void TReceipt_F::btnCancelClick() {
    TInDent_F::btnCancelClick();
    // Clearing the number here keeps the next receipt from being saved under the cancelled one's
    // order.
    showPaper(QString());
    btnGetInDent->setEnabled(false);
}

void TReceipt_F::ClearEntries() {
    TInDent_F::ClearEntries();
    showPaper(QString());
}

// The button stands in the print button's place, so the base's print call leads to the order
// picker and the mode has no meaning here.
void TReceipt_F::PrintDocument(char) { btnGetInDentClick(); }

void TReceipt_F::gridEnter() {
    // A typed code is the picker's search text, also when the row holds goods already.
    if (!StockInMode() && StringGrid1->Col() == col(iID)) return ChooseMaterial();
    TInDent_F::gridEnter();
}

// The number, label, tooltip and visibility change together. Resetting the label matters because
// head and ePaper_NoBtnClick both test its wording; an empty number hides the panel.
void TReceipt_F::showPaper(const QString& inDentNo) {
    ePaper_No->setText(inDentNo);
    lPaper_No->setText(QStringLiteral("采购订单"));
    ePaper_No->setToolTip(inDentNo.isEmpty() ? QString() : QStringLiteral("点击浏览采购订单详情"));
    pPaper->setVisible(!inDentNo.isEmpty());
}

void TReceipt_F::btnGetInDentClick() {
    if (!DBVarObj->CheckPower(QStringLiteral("CM"))) return;
    // An empty number means nothing was picked, and the receipt stays as it is. The caption is set
    // again in either case, as the picker was in front meanwhile.
    const QString number = PickInDent(true);
    if (!number.isEmpty()) FillFromOrder(number);
    SetFunctionCaption(windowTitle());
}

bool TReceipt_F::FillFromOrder(const QString& inDentNo) {
    // The rows go in first, and the record that comes back also supplies the header, which works
    // because every order line repeats it. The callback puts the ordered quantity into the
    // receipt's quantity column as a starting value.
    const QSqlRecord first =
        FillPaperRows(QStringLiteral("select * from V_aInDent where ComUnit_ID=? and InDent_No=? order by List_No"),
                      {DBVarObj->CurComUnitID, inDentNo}, [this](int r, const QSqlRecord& rec) {
                          setCell(iNum, r, FormatQty(rec.value(QStringLiteral("In_Num"))));   // the ordered quantity
                      });
    // With no rows there is no header to copy, so the supplier, the delivery fields and the order
    // panel are not touched below.
    if (first.isEmpty()) return false;
    const auto v = [&](const char* f) { return first.value(QLatin1String(f)).toString().trimmed(); };
    eSupplierCom_ID->setText(v("SupplierCom_ID"));
    // The supplier's name has a field to fill only in concise mode; the code is set in both.
    if (Concise()) mSupplier_Com->setText(v("SupplierCom_Name"));
    eDeliver_Date->setDate(first.value(QStringLiteral("Deliver_Date")).toDate());
    eDeliver_Addr->setText(v("Deliver_Addr"));
    showPaper(inDentNo);
    // The totals have to wait for the rows, since they are worked out from the quantities just
    // filled in.
    CalcTotals();
    btnOK->setEnabled(true);
    return true;
}

void TReceipt_F::ePaper_NoBtnClick() {
    const QString number = ePaper_No->text().trimmed();
    // There is nothing to browse without a number, or when the label names another kind of paper.
    if (number.isEmpty() || lPaper_No->text() != QStringLiteral("采购订单")) return;
    if (!DBVarObj->CheckPower(QStringLiteral("BR"))) return;
    // Any mode but 'E' browses, so '0' opens the order without letting it be modified.
    ReopenDocument(QStringLiteral("ReopenInDent"), '0', number, QStringLiteral("浏览订单"));
    SetFunctionCaption(windowTitle());
}

bool TReceipt_F::LoadReceipt(char mode, const QString& receiptNo) {
    if (!LoadOrder(mode, receiptNo)) return false;
    // The order number is repeated on the receipt's lines, and max reduces it to one value. This
    // follows LoadOrder because a later ClearEntries would blank the panel again.
    showPaper(SqlValue(QStringLiteral("select max(InDent_No) from aReceipt where ComUnit_ID=? and Receipt_No=?"),
                              {DBVarObj->CurComUnitID, receiptNo}));
    // A saved receipt is not filled from an order again, so the button goes; being the same
    // widget, the print button goes with it.
    btnGetInDent->hide();
    return true;
}

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TReceipt_F"), [](const WindowRole& role) {
        auto* w = new TReceipt_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    // Both names lead to one opener, and the mode letter alone tells stock-in from modify and
    // browse. The window is created here but not kept, so its lifetime is left to ShowPaper.
    RegisterPaperReopeners(QStringLiteral("ReopenReceipt"), QStringLiteral("ReopenReceiptToStockIn"), PaperStamp(kReceiptPaper),
                           [](char mode, const QString& no) { (new TReceipt_F)->ShowPaper(mode, no); });
    return true;
}();
}  // namespace
