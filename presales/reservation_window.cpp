// The reservation window: the pre-sales document window over aHold with its warehouse, hold
// days and stock check, and its reopener.
#include "presales/reservation_window.h"

#include "common/button_edit.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "goods/goods_services.h"
#include "platform/dialog_host.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlRecord>

GridDocSpec ReservationDocSpec() {
    using namespace grid_column;
    // The empty print caption goes with the constructor hiding btnPrint and with a window kind
    // that has no print function.
    GridDocSpec spec = PresaleDocSpec(QStringLiteral("Hold"), QStringLiteral("预留单号"), QString());
    // Both columns are computed, not typed: LoadOwnRow fills the delivered number and CalcTotals
    // derives what is left from it.
    InsertColumnsBefore(spec, iRow_Remark, {{iDelivered, "iOutH_Num", "已出库数", CellEntry::Computed, kR, kRed},
                                 {iOdd_Num, "iOdd_Num", "剩余数量", CellEntry::Computed, kR, kBlack}});
    return spec;
}

PresaleWindowKind ReservationKind() {
    return PresaleWindowKind{
        .kind = PresaleKind::Hold,
        .word = QStringLiteral("预留单"),
        .dateCaption = QStringLiteral("预留日期"),
        .dutyField = QStringLiteral("eDuty_Name"),
        .modifyTitle = QStringLiteral("修改预留单"),
        .browseTitle = QStringLiteral("浏览预留单"),
        .view = QStringLiteral("V_aHold"),
        .queryOpener = QStringLiteral("OpenaHoldQry"),
        .clientCaption = QStringLiteral("客户"),
        .entryWords = QStringLiteral("进行预留"),
    };
}

TaHold_F::TaHold_F(QWidget* parent) : TPresaleDocWindow(ReservationDocSpec(), ReservationKind(), parent) {
    // Hiding the parent takes the card field away together with whatever shares its container.
    eLeaguer_Card->parentWidget()->hide();
    cbCacuAgio->hide();
    btnHisPrice->hide();
    btnPrint->hide();
    eStorePos_ID = new TComboSMEdit;
    eStorePos_ID->setMaxLength(8);
    eStorePos_ID->setMaximumWidth(60);
    eStorePos_Name = new QLabel;
    eHold_Days = new QSpinBox;
    eHold_Days->setMinimum(1);
    // The lower bound matters: a QSpinBox given a maximum of 0 would pull its minimum down to 0 as
    // well and so accept a reservation of no days.
    eHold_Days->setMaximum(qMax(1, SysPara.MaxHold_Days.toInt(5)));
    // The widgets are created without a parent; the layouts they are added to give them one, and
    // with it an owner.
    auto* store = new QWidget;
    auto* row = new QHBoxLayout(store);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("仓库")));
    row->addWidget(eStorePos_ID);
    row->addWidget(eStorePos_Name, 1);
    row->addWidget(new QLabel(QStringLiteral("预留天数")));
    row->addWidget(eHold_Days);
    headGrid()->addWidget(store, 1, 2);
    eOutH_Sum = new QLineEdit;
    eOdd_Sum = new QLineEdit;
    for (QLineEdit* e : {eOutH_Sum, eOdd_Sum}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    footGrid()->addWidget(new QLabel(QStringLiteral("已出库总数")), 2, 0);
    footGrid()->addWidget(eOutH_Sum, 2, 1);
    footGrid()->addWidget(new QLabel(QStringLiteral("总剩余数")), 2, 2);
    footGrid()->addWidget(eOdd_Sum, 2, 3);
    KeepScreenTabOrder();
    PreviewKeysOf(pHead);
    // The picker offers the current unit's warehouses and answers through CodeResult. An empty
    // answer leaves the typed number alone; a chosen one goes through setText, so the handler
    // below looks up its name too.
    connect(eStorePos_ID, &TComboSMEdit::ButtonClick, this, [this] {
        PickStorePos(eStorePos_ID->text(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
        const QString id = CodeResult.Field(QStringLiteral("StorePos_ID"));
        if (id.isEmpty()) return;
        eStorePos_ID->setText(id);
        eClientType_ID->setFocus();
        eClientType_ID->selectAll();
    });
    // Runs on every change of the number, typed or set by code. The name label doubles as the
    // validity mark that ValidateOwnHead tests: text that is not a number is looked up as 0, and a
    // number unknown in this unit leaves the label empty.
    connect(eStorePos_ID, &QLineEdit::textChanged, this, [this](const QString& id) {
        eStorePos_Name->setText(id.trimmed().isEmpty() ? QString()
                                                       : SqlValue(QStringLiteral("select StorePos_Name from aStorePos where StorePos_ID=? and ComUnit_ID=?"),
                                                                         {id.trimmed().toInt(), DBVarObj->CurComUnitID}));
        // Rereading the stock goes through every goods row, so it is skipped while the field is
        // not on screen.
        if (eStorePos_ID->isVisible()) RefreshStoreStock();
    });
    // The warehouse and the days join the list only after the base constructor has finished, so
    // the entries are disabled again below, once the list is final.
    entries_ << eStorePos_ID << eHold_Days;
    entries_.removeAll(eDoc_Date);   // the server's date, never typed
    eDoc_Date->setEnabled(false);
    enableEntries(false);
}

void TaHold_F::NewDocument() {
    // The base goes first, so that the date, warehouse and days set below are the ones that stay.
    TPresaleDocWindow::NewDocument();
    QString today;
    GetServerDate(today);
    const QDate server = QDate::fromString(today, QStringLiteral("yyyy-MM-dd"));
    // An answer that does not parse as a date leaves the date the base has set.
    if (server.isValid()) eDoc_Date->setDate(server);   // the number follows the date
    // With StoreNull off, a new reservation starts at the last remembered warehouse, or at 1 when
    // there is none yet; with it on, nothing is proposed.
    if (!SysPara.StoreNull.on()) eStorePos_ID->setText(LastStorePosID.isEmpty() ? QStringLiteral("1") : LastStorePosID);
    // The spin box caps the default at its maximum: a default of 10 with a maximum of 5 gives 5.
    eHold_Days->setValue(qMax(1, SysPara.DefHold_Days.toInt(1)));
    if (isVisible()) eClientType_ID->setFocus();
}

void TaHold_F::RememberEntries() {
    const QDate keep = LastDate;
    TPresaleDocWindow::RememberEntries();
    LastDate = keep;   // a reservation is always of the server's day
    LastStorePosID = eStorePos_ID->text().trimmed();
}

void TaHold_F::ClearEntries() {
    TPresaleDocWindow::ClearEntries();
    // The cast gives the list a single element type. The name label is not in it because clearing
    // the number fires textChanged, which empties the label.
    for (QLineEdit* e : {static_cast<QLineEdit*>(eStorePos_ID), eOutH_Sum, eOdd_Sum}) e->clear();
}

QString TaHold_F::StockStore() const { return eStorePos_ID->text().trimmed(); }

// The stock column tells whether it counts one warehouse or all.
void TaHold_F::titleStockColumn() {
    StringGrid1->SetCells(col(iRemain_Num), 0, StockStore().isEmpty() ? QStringLiteral("总库存数") : QStringLiteral("库存数"));
}

void TaHold_F::InitGrid() {
    TPresaleDocWindow::InitGrid();
    titleStockColumn();
}

void TaHold_F::RefreshStoreStock() {
    titleStockColumn();
    // Row 0 holds the titles. A row counts as goods only when it has both a code and a name, so
    // half-typed rows are passed over.
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iID, r).trimmed().isEmpty() && !cell(iName, r).trimmed().isEmpty()) FillStock(r);
}

void TaHold_F::ChooseMaterial() {
    // Only goods with stock are offered unless negative stock is allowed; never a service item.
    PickMode = SysPara.PermitOut.on() ? 'M' : 'A';
    // Mode and filter are members that have to be set before the base call, which does the
    // choosing.
    GoodsFilter = QStringLiteral(" and substring(Material_ID from 1 for 2)<>'FW' ");
    TPresaleDocWindow::ChooseMaterial();
}

void TaHold_F::CalcTotals() {
    // The base call comes first because the remaining total below is taken from eNumSum. With rows
    // of 10 held and 4 delivered, and 5 held and 5 delivered, the rows keep 6 and 0, and the
    // totals are 9 delivered and 15 - 9 = 6 left.
    TPresaleDocWindow::CalcTotals();
    double delivered = 0;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        setCell(iAmt, r, FormatAmt(cellNum(iNum, r) * cellNum(iUnitPrice, r)));
        setCell(iOdd_Num, r, FormatQty(cellNum(iNum, r) - cellNum(iDelivered, r)));
        delivered += cellNum(iDelivered, r);
    }
    eOutH_Sum->setText(FormatQty(delivered));
    eOdd_Sum->setText(FormatQty(StrToFloatSafe(eNumSum->text()) - delivered));
}

bool TaHold_F::ValidateOwnHead() {
    // True means refused, here and in the other checks. The empty number is tested first because
    // it also leaves the name empty and would otherwise get the message for a wrong one.
    if (eStorePos_ID->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("仓库不能为空！"));
        eStorePos_ID->setFocus();
        return true;
    }
    if (eStorePos_Name->text().isEmpty()) {
        ShowError(QStringLiteral("仓库输入错误！"));
        eStorePos_ID->setFocus();
        return true;
    }
    return false;
}

bool TaHold_F::ValidateRow(int r) {
    // Applies only when an existing reservation is edited: with 4 already delivered, 4 is still
    // accepted and 3 is refused.
    if (ActionCode == 'E' && cellNum(iDelivered, r) > cellNum(iNum, r)) return refuse(r, iNum, QStringLiteral("预留数量不能小于已出库数量！"));
    return false;
}

bool TaHold_F::ValidateAfterRows() {
    const QString store = StockStore();
    for (int r = 1; r <= LastDataRow(); ++r) {
        const QString goods = cell(iID, r).trimmed();
        // Service goods, whose codes begin with FW in either case, have no stock to check.
        if (goods.isEmpty() || cell(iName, r).trimmed().isEmpty() || goods.startsWith(QStringLiteral("FW"), Qt::CaseInsensitive)) continue;
        // The stock is read again so that the check uses the present figure, not the one from when
        // the row was entered.
        FillStock(r);
        const double stock = cellNum(iRemain_Num, r), qty = cellNum(iNum, r);
        const QString what = cell(iName, r) + ' ' + cell(iPattern, r);
        if (qty > stock) {
            focusCell(col(iNum), r);
            ShowInfo(QStringLiteral("第") + QString::number(r) + QStringLiteral("行，") + what + QStringLiteral(" 库存不足，请修改预留数量！"));
            return true;
        }
        QString held;
        // When editing, the loaded number is passed so that the document's own rows do not count
        // as held by others. If the held quantity cannot be obtained, the save is refused.
        if (!GetHoldNum(goods, store, ActionCode == 'E' ? LoadedNo : QString(), QStringLiteral("预留单号"), held)) return true;
        // With a stock of 10, 7 held by others and 5 wanted, the plain stock test above passes,
        // and this call decides from all three figures; an empty text means no objection.
        const QString refusal = HoldRefusal(what, stock, StrToFloatSafe(held), qty);
        if (!refusal.isEmpty()) {
            focusCell(col(iNum), r);
            ShowInfo(refusal);
            return true;
        }
    }
    return false;
}

int TaHold_F::RefusedRow(const PresaleRefused& e) const {
    // The refusal names the goods only by its text, so the row is found by the same name, space
    // and pattern that ValidateAfterRows puts in its messages. The first match wins, and 0, the
    // title row, means none.
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty() && e.message.contains(cell(iName, r) + ' ' + cell(iPattern, r))) return r;
    return 0;
}

TPresaleHead TaHold_F::head() const {
    // Adds to the shared head what only a reservation has, including the two settings that steer
    // the stock check on saving.
    TPresaleHead h = TPresaleDocWindow::head();
    h.holdDays = eHold_Days->value();
    h.storeID = StockStore();
    h.checkHolds = SysPara.ViewHold.on();
    h.auditedStock = SysPara.Need_InAudit.on();
    return h;
}

void TaHold_F::LoadOwnHead(const QSqlRecord& rec) {
    // Setting the number also fetches the warehouse's name through textChanged.
    eStorePos_ID->setText(rec.value(QStringLiteral("StorePos_ID")).toString().trimmed());
    // A NULL reads as 0, which the spin box raises to its minimum of 1.
    eHold_Days->setValue(rec.value(QStringLiteral("Hold_Days")).toInt());
    eDoc_Date->setEnabled(false);
}

// Only the delivered number is loaded; the remaining one is not read from the record but worked
// out by CalcTotals.
void TaHold_F::LoadOwnRow(int r, const QSqlRecord& rec) { setCell(iDelivered, r, FormatQty(rec.value(QStringLiteral("OutH_Num")))); }

namespace {
const bool registered = [] {
    RegisterWindow(QStringLiteral("TaHold_F"), [](const WindowRole& role) {
        auto* w = new TaHold_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    // Each call builds a fresh window.
    RegisterPresaleReopener(QStringLiteral("ReopenaHold"), PresaleKind::Hold, [] { return new TaHold_F; });
    return true;
}();
}  // namespace
