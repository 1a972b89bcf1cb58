// The purchase order window and its reopeners.
#include "purchase/purchase_order_window.h"
#include "core/sql_exec.h"
#include "purchase/purchase_roles.h"

#include "common/document_reopeners.h"
#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/message_boxes.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/company_infor.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/record_builder.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/paper_stock_in.h"
#include "purchase/purchase_orders.h"
#include "purchase/purchase_services.h"
#include "goods/goods_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
using namespace grid_column;

}  // namespace

// The cells double as storage for the saves: lines() reads the store code, list number and
// this-time quantity back from iStorePos_ID, iList_No and iThisIn_Num, so these columns must stay
// in the list even though their key string is empty.
GridDocSpec OrderDocSpec() {
    return GridDocSpec{
        .iniSection = QStringLiteral("InDent"),
        .numberCaption = QStringLiteral("订单号"),
        .printCaption = QStringLiteral("打印订单&P"),
        .columns = {
            {iBar_No, "iBar_No", "条码号", CellEntry::Typed, kL, kBlue, "6901234567890"},
            {iID, "iID", "{goods}编号", CellEntry::Goods, kL, kBlack, "0101000001"},
            {iName, "iName", "   {goods}名称   ", CellEntry::Concise, kL, kGreen},
            {iPattern, "iPattern", "规格型号", CellEntry::Concise, kL, kGreen},
            {iUnit, "iUnit", "单位", CellEntry::Concise, kC, kGreen},
            {iColor, "iColor", "颜色", CellEntry::Concise, kC, kGreen},
            {iCreate_Addr, "iCreate_Addr", " {addr} ", CellEntry::Concise, kL, kGreen},
            {iStorePos_Name, "iStorePos_Name", " 仓库 ", CellEntry::Store, kL, kBlue},
            {iNum, "iNum", "采购数量", CellEntry::Number, kR, kBlack},
            {iUnitPrice, "iUnitPrice", " 单价 ", CellEntry::Number, kR, kBlack},
            {iAmt, "iAmt", " 金额 ", CellEntry::Computed, kR, kGreen},
            {iTax_Rate, "iTax_Rate", "税率", CellEntry::Number, kL, kBlack, "0.13"},
            {iInI_Num, "iInI_Num", "已入库数", CellEntry::Computed, kR, kRed},
            {iOdd_Num, "iOdd_Num", "剩余数量", CellEntry::Computed, kR, kBlack},
            {iStorePos_ID, "", "仓库编号", CellEntry::Computed, kL, kBlack},
            {iLowest_BuyPrice, "iLowest_BuyPrice", "历史最低进价", CellEntry::Computed, kR, kBlack},
            {iBatch_No, "iBatch_No", " 批号 ", CellEntry::Typed, kL, kBlue},
            {iCreate_Date, "iCreate_Date", "生产日期", CellEntry::Date, kL, kGreen},
            {iValid_Date, "iValid_Date", "有效期至", CellEntry::Typed, kL, kBlack},
            {iList_No, "", "序号", CellEntry::Computed, kL, kBlack},
            {iThisIn_Num, "", "本次入库", CellEntry::Number, kR, kBlack},
            {iRemain_Num, "iRemain_Num", "库存数", CellEntry::Computed, kR, kRed},
            {iRow_Remark, "iRow_Remark", " 备注 ", CellEntry::Typed, kL, kBlack},
        },
    };
}

namespace {

// Each write comes in a pair. The first of the two, such as saveNew, runs on the database under
// Firebird and reports failure by exception. The one ending in MsText only returns SQL text, which
// the window passes to ExecSqlNo or ExecSql on SQL Server. A change to what a save writes has to
// be made in both. The designated initialisers must keep the order in which PaperWindowKind
// declares its members.
PaperWindowKind orderPaper() {
    return PaperWindowKind{
        .view = QStringLiteral("V_aIndent"),
        .numberColumn = QStringLiteral("InDent_No"),
        .dateColumn = QStringLiteral("InDent_Date"),
        .stateColumn = QStringLiteral("Indent_State"),
        .stamp = PaperStamp(kOrderPaper),
        .name = QStringLiteral("采购订单"),
        .word = QStringLiteral("订单"),
        .stockInTitle = QStringLiteral("订单直接入库"),
        .modifyTitle = QStringLiteral("修改订单"),
        .browseTitle = QStringLiteral("浏览订单"),
        .queryOpener = QStringLiteral("OpenInDentQry"),
        .rowQueryOpener = QStringLiteral("OpenInDentMemoQry"),
        .numberPreviewSql = [](const QDate& d) { return DBVarObj->NewInDentNoSql(d); },
        .saveNew = SaveNewOrder,
        .newMsText = NewOrderMsText,
        .saveModified = SaveModifiedOrder,
        .modifiedMsText = ModifiedOrderMsText,
        .deleteLine = DeleteOrderLine,
        .deleteLineMsText = DeleteOrderLineMsText,
        .stockIn = StockInFromOrder,
        .stockInMsText = StockInFromOrderMsText};
}

bool firebird() { return AppSetup.IsFirebird(); }
}  // namespace

// The plain order window is the general one with the order's own spec and paper; a derived window
// passes its own pair to the protected constructor.
TInDent_F::TInDent_F(QWidget* parent) : TInDent_F(OrderDocSpec(), orderPaper(), parent) {}

// Both halves are built before the signals are connected and the field rules applied, because
// those use the widgets created there. Virtual calls made from here, ApplyFieldRules among them,
// stop at this class: an override in a derived window is not reached and must be run by that
// window's own constructor.
TInDent_F::TInDent_F(const GridDocSpec& spec, const PaperWindowKind& paper, QWidget* parent)
    : TPurchaseDocWindow(spec, parent), selfNoDefault_(CompanyInfor.InDentPre), paper_(paper) {
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("采购订单") : MVars->FormCaption);
    buildHead();
    buildFoot();
    KeepScreenTabOrder();
    PreviewKeysOf(pHead);
    PreviewKeysOf(pFoot);
    connect(eSupplierCom_ID, &TComboSMEdit::ButtonClick, this, [this] { pickSupplier(false); });
    connect(mSupplier_Com, &TComboSMEdit::ButtonClick, this, [this] { pickSupplier(true); });
    // A name typed over a picked one is another supplier, found or created at the save.
    connect(mSupplier_Com, &QLineEdit::textEdited, this, [this] { eSupplierCom_ID->clear(); });
    // textChanged also fires for text set by code, so a supplier loaded by LoadOrder gets its name
    // through this same lookup. An emptied code clears the name without asking the database.
    connect(eSupplierCom_ID, &QLineEdit::textChanged, this, [this](const QString& code) {
        eSupplierCom_Name->setText(code.trimmed().isEmpty()
                                       ? QString()
                                       : SqlValue(QStringLiteral("select SupplierCom_Name from cSupplierCom where SupplierCom_ID=? "
                                                                        "and ComUnit_ID=?"),
                                                         {code, DBVarObj->CurComUnitID}));
        // In concise mode the code box is hidden, so the visibility test keeps the history button
        // hidden as well.
        btnSupHis->setVisible(!code.trimmed().isEmpty() && eSupplierCom_ID->isVisible());
    });
    connect(btnSupHis, &QPushButton::clicked, this,
            [this] { ShowSupplierHistory(eSupplierCom_ID->text().trimmed(), eSupplierCom_Name->text()); });
    connect(eDeliver_Addr, &TComboSMEdit::ButtonClick, this, [this] {
        SaveInputHistory(eDeliver_Addr);
        PickInputHistory(eDeliver_Addr);
    });
    // clicked answers the operator and not setChecked, so ticking the box from code would leave
    // the cells alone. Ticking copies what remains, say 30, into the this-time cell, which
    // saveStockIn accepts because it refuses only more than the remainder. Unticking empties the
    // cell in each named row, including quantities typed by hand.
    connect(cbAllIn, &QCheckBox::clicked, this, [this](bool ticked) {
        for (int r = 1; r <= LastDataRow(); ++r)
            if (!cell(iName, r).trimmed().isEmpty()) setCell(iThisIn_Num, r, ticked ? cell(iOdd_Num, r) : QString());
        CalcTotals();
    });
    // Without a valid LogDate both dates start at today's date; the two boxes begin equal and can
    // then be changed separately.
    eDeliver_Date->setDate(MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate());
    eInDent_Date->setDate(eDeliver_Date->date());
    const bool tax = !SysPara.HideInTax.on();
    eTax_Rate->setVisible(tax);
    lTax_Rate->setVisible(tax);
    // This has to come after buildHead and buildFoot, since it hides widgets that they create.
    ApplyFieldRules();
    entries_ << eSupplierCom_ID << eSelf_No << eDeliver_Date << eInDent_Date << eDeliver_Addr;
    enableEntries(false);
    // The opener name is read from paper_ at the click, so a window over another paper opens its
    // own query without connecting the button again.
    connect(btnBill, &QPushButton::clicked, this, [this] { OpenFunctionWindow(paper_.queryOpener, this); });
    connect(btnQry, &QPushButton::clicked, this, [this] { OpenFunctionWindow(paper_.rowQueryOpener, this); });
}

// Places some widgets that it does not create, such as eInDent_No, eSupplierCom_Name and
// mSupplier_Com; they must exist before this runs. The new widgets get no parent here: adding them
// to a layout installed on box makes box their parent.
void TInDent_F::buildHead() {
    auto* box = new QWidget;
    auto* head = new QGridLayout(box);
    head->setContentsMargins(0, 0, 0, 0);
    eSupplierCom_ID = new TComboSMEdit;
    // Read-only stops typing but not setText, so LoadOrder can still fill the code and the name
    // lookup still fires.
    eSupplierCom_ID->setReadOnly(true);
    // A QLineEdit also cuts text set by code at this limit. It must not be shorter than a stored
    // code, or a loaded order would be saved back with the cut one. The same holds for the limits
    // on eSelf_No and eDeliver_Addr.
    eSupplierCom_ID->setMaxLength(12);
    btnSupHis = new QPushButton(QStringLiteral("供货历史"));
    btnSupHis->hide();
    eSelf_No = new QLineEdit;
    eSelf_No->setMaxLength(15);
    eDeliver_Date = new QDateEdit;
    eInDent_Date = new QDateEdit;
    for (QDateEdit* d : QList<QDateEdit*>{eDeliver_Date, eInDent_Date}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    eDeliver_Addr = new TComboSMEdit;
    eDeliver_Addr->setMaxLength(20);
    eDeliver_Addr->setObjectName(QStringLiteral("eDeliver_Addr"));
    // The starting text of a new order. LoadOrder replaces it with the state from the view and
    // compares that with this same wording to decide what may still be changed, so the two
    // literals must stay equal.
    eInDent_State = new QLabel(QStringLiteral("未入库"));
    cbAllIn = new QCheckBox(QStringLiteral("全部入库"));
    cbAllIn->hide();
    head->addWidget(new QLabel(kPartyCaption), 0, 0);
    head->addWidget(eSupplierCom_ID, 0, 1);
    auto* name = new QHBoxLayout;
    name->addWidget(eSupplierCom_Name, 1);
    name->addWidget(btnSupHis);
    head->addLayout(name, 0, 2, 1, 2);
    // Shares columns 1 to 3 of the first row with the code box, the name and the history button,
    // so the two ways of giving a supplier must not be visible together.
    head->addWidget(mSupplier_Com, 0, 1, 1, 3);
    head->addWidget(new QLabel(spec_.numberCaption), 0, 4);
    head->addWidget(eInDent_No, 0, 5);
    head->addWidget(new QLabel(QStringLiteral("自设单号")), 0, 6);
    head->addWidget(eSelf_No, 0, 7);
    head->addWidget(new QLabel(QStringLiteral("交货日期")), 1, 0);
    head->addWidget(eDeliver_Date, 1, 1);
    head->addWidget(new QLabel(QStringLiteral("交货地点")), 1, 2);
    head->addWidget(eDeliver_Addr, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("开单日期")), 1, 4);
    head->addWidget(eInDent_Date, 1, 5);
    head->addWidget(eInDent_State, 1, 6);
    head->addWidget(cbAllIn, 1, 7);
    SetHead(box);
}

void TInDent_F::buildFoot() {
    auto* box = new QWidget;
    auto* foot = new QGridLayout(box);
    foot->setContentsMargins(0, 0, 0, 0);
    // Makes a display-only total box; the flag changes nothing but the alignment. The box has no
    // parent until a layout takes it.
    const auto total = [](bool amount) {
        auto* e = new QLineEdit;
        e->setReadOnly(true);
        if (amount) e->setAlignment(Qt::AlignRight);
        return e;
    };
    eInI_Sum = total(false);
    eOdd_Sum = total(false);
    eInTax_Amt = total(true);
    eSumThis = total(false);
    foot->addWidget(new QLabel(QStringLiteral("经手人")), 0, 0);
    foot->addWidget(eHandle_Man, 0, 1);
    foot->addWidget(new QLabel(QStringLiteral("数量合计")), 0, 2);
    foot->addWidget(eNumSum, 0, 3);
    foot->addWidget(new QLabel(QStringLiteral("已入库总数")), 0, 4);
    foot->addWidget(eInI_Sum, 0, 5);
    foot->addWidget(new QLabel(QStringLiteral("总剩余数")), 0, 6);
    foot->addWidget(eOdd_Sum, 0, 7);
    lTax_Rate = new QLabel(QStringLiteral("税率"));
    foot->addWidget(lTax_Rate, 1, 0);
    foot->addWidget(eTax_Rate, 1, 1);
    foot->addWidget(btnTax, 1, 2);
    foot->addWidget(new QLabel(QStringLiteral("金额合计")), 1, 3);
    foot->addWidget(eShould_Amt, 1, 4);
    foot->addWidget(new QLabel(QStringLiteral("含税总金额")), 1, 5);
    foot->addWidget(eInTax_Amt, 1, 6);
    // 本次入库总数 belongs to the stock-in mode only.
    auto* sumThis = new QWidget;
    auto* sumThisRow = new QHBoxLayout(sumThis);
    sumThisRow->setContentsMargins(0, 0, 0, 0);
    sumThisRow->addWidget(new QLabel(QStringLiteral("本次入库总数")));
    // Being in this layout makes sumThis the parent of eSumThis. LoadOrder relies on that: it
    // shows eSumThis->parentWidget() to bring up caption and box together, so eSumThis must remain
    // a direct child of the wrapper.
    sumThisRow->addWidget(eSumThis);
    foot->addWidget(sumThis, 1, 7);
    sumThis->hide();
    foot->addWidget(new QLabel(QStringLiteral("说  明")), 2, 0);
    foot->addWidget(eRemark, 2, 1, 1, 7);
    SetFoot(box);
}

// Works by hiding on top of the base rules and shows nothing again, so calling it a second time
// does not bring back a field hidden earlier.
void TInDent_F::ApplyFieldRules() {
    TPurchaseDocWindow::ApplyFieldRules();
    if (Concise()) {
        eSupplierCom_ID->hide();
        btnSupHis->hide();
    }
    if (!CurOperator.P1) eInTax_Amt->hide();
}

// Takes a snapshot of the screen for the saves, the line delete and the stock-in. The number is
// the one now in the box, which may differ from LoadedNo after an edit; callers that need the
// stored paper use LoadedNo. loadedVersion carries the version read at loading on to the write.
TOrderHead TInDent_F::head() const {
    TOrderHead h;
    h.unit = DBVarObj->CurComUnitID;
    h.no = eInDent_No->text().trimmed();
    h.supplier = eSupplierCom_ID->text().trimmed();
    h.deliverAddr = eDeliver_Addr->text();
    h.handleMan = eHandle_Man->text();
    h.remark = eRemark->toPlainText();
    h.selfNo = eSelf_No->text();
    h.inputMan = CurOperatorName();
    h.entryDate = EntryDateText();
    h.deliverDate = eDeliver_Date->date();
    h.indentDate = eInDent_Date->date();
    // Group separators are removed before the conversion, so "1,234.50" is read as 1234.50. text()
    // returns a copy, so the box keeps its commas.
    h.amount = StrToFloatSafe(eShould_Amt->text().remove(','));
    h.concise = Concise();
    // The typed name travels only in concise mode; otherwise the supplier code alone identifies
    // the supplier.
    if (h.concise) h.supplierName = mSupplier_Com->text().trimmed();
    h.loadedVersion = LoadedVersion;
    return h;
}

// Rows without a goods name are skipped, and outside concise mode also rows without a goods code.
// rowNo stays the grid row, so the numbers can have gaps: with rows 1 and 3 filled, the result has
// two lines numbered 1 and 3.
QList<TOrderLine> TInDent_F::lines() const {
    QList<TOrderLine> out;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty() || (!Concise() && cell(iID, r).trimmed().isEmpty())) continue;
        TOrderLine l;
        l.rowNo = r;
        l.listNo = cell(iList_No, r).trimmed();
        l.goods = cell(iID, r).trimmed();
        // In concise mode a row may have no goods code, so the descriptive texts go along with it.
        // Otherwise the code stands for them and they stay empty.
        if (Concise()) {
            l.name = cell(iName, r).trimmed();
            l.pattern = cell(iPattern, r).trimmed();
            l.unitName = cell(iUnit, r).trimmed();
            l.colour = cell(iColor, r).trimmed();
            l.origin = cell(iCreate_Addr, r).trimmed();
        }
        l.num = cellNum(iNum, r);
        l.price = cellNum(iUnitPrice, r);
        l.taxRate = cellNum(iTax_Rate, r);
        l.storeID = cell(iStorePos_ID, r).trimmed();
        l.remark = cell(iRow_Remark, r);
        l.thisIn = cellNum(iThisIn_Num, r);
        l.batchNo = cell(iBatch_No, r).trimmed();
        l.createDate = cell(iCreate_Date, r).trimmed();
        l.validDate = cell(iValid_Date, r).trimmed();
        out << l;
    }
    return out;
}

// savedNo is set only on success. On SQL Server the text is run by ExecSqlNo and the number is
// then taken from CodeResult.crNewNo, so nothing may run another statement between the two. On
// Firebird saveNew returns the number itself.
bool TInDent_F::SaveNewDocument(QString& savedNo) {
    StepProgress(10);
    const TOrderHead h = head();
    const QList<TOrderLine> ls = lines();
    if (h.concise && !typedRecordsReady(h, ls)) return false;
    if (!firebird()) {
        if (!ExecSqlNo(paper_.newMsText(h, ls))) return false;
        savedNo = CodeResult.crNewNo;
        return true;
    }
    try {
        savedNo = paper_.saveNew(MainDatabase(), h, ls);
        return true;
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("保存") + paper_.name + QStringLiteral("失败："));
        return false;
    }
}

// Tells the operator itself when a supplier or goods code is lacking, so the callers just give up
// the save on false. It is asked only in concise mode, where lines() lets rows without a goods
// code through.
bool TInDent_F::typedRecordsReady(const TOrderHead& h, const QList<TOrderLine>& ls) const {
    if (!EnsureMaterialClass(QStringLiteral("50"))) return false;
    if (firebird()) return true;
    // The SQL Server batch carries no creation of typed records: everything must be known.
    bool known = !h.supplier.isEmpty();
    // One line without a code settles the answer: for two lines, the first with a code and the
    // second without, known ends false whatever the supplier is.
    for (const TOrderLine& l : ls) known = known && !l.goods.isEmpty();
    if (!known) ShowInfo(QStringLiteral("SQL Server 数据库下新录入的供应商或") + GoodsWord() + QStringLiteral("尚未提供，请从列表中选择！"));
    return known;
}

bool TInDent_F::checkModifiedNumber() {
    const QString no = eInDent_No->text().trimmed();
    // The loaded number sets the longest length allowed: if it has 11 characters, 11 or fewer pass
    // and 12 are refused.
    if (no.size() > LoadedNo.size()) {
        ShowInfo(paper_.name + QStringLiteral("号不能大于") + QString::number(LoadedNo.size()) + QStringLiteral("位！"));
        eInDent_No->setFocus();
        return true;
    }
    // An unchanged number must leave before the count, because the order itself is stored under it
    // and would be reported as a duplicate.
    if (no == LoadedNo) return false;
    const QString n = SqlValue(QStringLiteral("select count(*) from ") + paper_.view + QStringLiteral(" where ComUnit_ID=? and ") +
                                          paper_.numberColumn + QStringLiteral("=?"),
                                      {DBVarObj->CurComUnitID, no});
    if (StrToIntSafe(n) == 0) return false;
    ShowInfo(QStringLiteral("此") + paper_.name + QStringLiteral("号已存在！"));
    eInDent_No->setFocus();
    return true;
}

// The head carries the number as it stands in the box, while LoadedNo goes separately to find the
// stored paper, which is how a number can be changed. After a refusal the focus goes to the number
// box and the window stays open with its entries.
bool TInDent_F::SaveModifiedDocument() {
    if (checkModifiedNumber()) return false;
    const TOrderHead h = head();
    const QList<TOrderLine> ls = lines();
    if (h.concise && !typedRecordsReady(h, ls)) return false;
    if (!firebird()) return ExecSqlNo(paper_.modifiedMsText(h, LoadedNo, ls));
    try {
        paper_.saveModified(MainDatabase(), h, LoadedNo, ls);
        return true;
    } catch (const OrderRefused& e) {
        ShowInfo(e.message);
        eInDent_No->setFocus();
        return false;
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("保存") + paper_.name + QStringLiteral("失败："));
        return false;
    }
}

// An empty string means that the row may be deleted. The test is for not zero, so a negative
// quantity taken in blocks the delete too.
QString TInDent_F::SavedRowRefusal(int r) const {
    return cellNum(iInI_Num, r) != 0 ? QStringLiteral("已入过库，不能删除！") : QString();
}

bool TInDent_F::StoreKept(int r) const { return cellNum(iInI_Num, r) != 0; }

// Deletes the row in the database first and in the grid only when that succeeded, so a refusal or
// an SQL error leaves the screen as it was.
bool TInDent_F::DeleteSavedRow(int row) {
    TOrderHead h = head();
    // The number box may hold an edit not saved yet; the row still lies under the loaded number.
    h.no = LoadedNo;
    // The header total is sent without the row. With a total of 500 and a row of 3 at 20.5, 61.5
    // comes off and 438.5 is left; the next line passes it through the amount format and back, so
    // it has no more decimals than the screen shows.
    h.amount -= cellNum(iNum, row) * cellNum(iUnitPrice, row);
    h.amount = StrToFloatSafe(FormatAmt(h.amount));
    const QString listNo = cell(iList_No, row).trimmed();
    if (!firebird()) {
        if (!ExecSql(paper_.deleteLineMsText(h, listNo))) return false;
    } else {
        try {
            paper_.deleteLine(MainDatabase(), h, listNo);
        } catch (const OrderRefused& e) {
            ShowInfo(e.message);
            return false;
        } catch (const SqlError& e) {
            ReportSaveError(e, QStringLiteral("删除") + paper_.name + QStringLiteral("行失败："));
            return false;
        }
    }
    // The delete moved the document on by one version: this window's own next save follows it.
    if (LoadedVersion >= 0) ++LoadedVersion;
    // DeleteRow is given the grid and not the row, so the row passed to this method must be the
    // one that the grid itself will remove.
    DeleteRow(StringGrid1);
    CalcTotals();
    return true;
}

// The checks come first, then the question, then the write, so nothing is stored before the
// operator agrees. A failed write leaves the window open with its quantities for another try.
bool TInDent_F::saveStockIn() {
    const QString no = eInDent_No->text().trimmed();
    if (no.isEmpty()) return false;
    if (StrToFloatSafe(eSumThis->text()) <= 0) {
        focusCell(col(iThisIn_Num), 1);
        ShowInfo(QStringLiteral("请输入本次入库数量！"));
        return false;
    }
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty() || cell(iID, r).trimmed().isEmpty()) continue;
        // Taking in exactly the remainder is allowed: with 10 left, 10 passes and 11 is refused.
        // The first row over its remainder gets the focus and ends the check.
        if (cellNum(iOdd_Num, r) < cellNum(iThisIn_Num, r)) {
            focusCell(col(iThisIn_Num), r);
            ShowInfo(QStringLiteral("入库数量不能大于剩余数量！"));
            return false;
        }
    }
    if (AskYesNo(QStringLiteral("确实要将") + paper_.name + ' ' + no + QStringLiteral(" 入库吗？\r\n提示：将按") + paper_.word +
                 QStringLiteral("中仓库的个数生成多张入库单！")) != IDYES)
        return false;
    StepProgress(10);
    const TOrderHead h = head();
    const QList<TOrderLine> ls = lines();
    bool ok = true;
    if (!firebird()) {
        ok = ExecSql(paper_.stockInMsText(h, ls, MVars->LogDate));
    } else {
        try {
            paper_.stockIn(MainDatabase(), h, ls, MVars->LogDate);
        } catch (const OrderRefused& e) {
            ShowInfo(e.message);
            ok = false;
        } catch (const SqlError& e) {
            ReportSaveError(e, QStringLiteral("直接入库失败："));
            ok = false;
        }
    }
    // Both failure handlers only clear ok instead of returning, so the progress display is removed
    // on this one path after a success or a reported failure.
    HideProgress();
    if (!ok) return false;
    ShowInfo(QStringLiteral("直接入库成功！"));
    DBVarObj->DataChanged = true;
    // Switched off before closing, so the button cannot start the same stock-in a second time.
    btnOK->setEnabled(false);
    close();
    return true;
}

// The query runs before any widget is touched, so an SQL error leaves the window unchanged. That
// the order has no rows shows only after the loop, when the window is already set up for the mode;
// ShowPaper then discards it.
bool TInDent_F::LoadOrder(char mode, const QString& inDentNo) {
    QSqlQuery q(MainDatabase());
    // View and column names differ by paper and cannot be bound as parameters, so they are joined
    // into the text from paper_; the unit and number are bound, in the order of their marks.
    q.prepare(QStringLiteral("select * from ") + paper_.view + QStringLiteral(" where ComUnit_ID=? and ") + paper_.numberColumn +
              QStringLiteral("=? order by RowNo"));
    q.addBindValue(DBVarObj->CurComUnitID);
    q.addBindValue(inDentNo);
    if (!q.exec()) {
        ReportSqlError(q.lastQuery(), q.lastError().text());
        return false;
    }
    NoAutoNew = true;
    // PrintDocument looks at this too: any letter but 'A' makes it print the number in the box.
    ActionCode = mode;
    SetOprHint(mode == '1' ? QStringLiteral("入库") : mode == 'E' ? QStringLiteral("修改") : QStringLiteral("浏览"));
    btnAdd->hide();
    btnBill->hide();
    btnQry->hide();
    if (mode == '1') {
        setWindowTitle(paper_.stockInTitle);
        btnOK->setText(QStringLiteral("入库&S"));
        for (QWidget* w : QList<QWidget*>{btnPrint, btnInsert, btnDelete}) w->hide();
        eSumThis->parentWidget()->show();
        cbAllIn->show();
    } else {
        setWindowTitle(mode == 'E' ? paper_.modifyTitle : paper_.browseTitle);
        btnPrint->setEnabled(true);   // a saved order can be printed
    }
    if (mode != 'E' && mode != '1') {
        btnOK->hide();
        btnCancel->hide();
    }
    InitGrid();
    int r = 0;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        // A null column becomes an empty string, and blanks that pad a fixed-length column are
        // trimmed.
        const auto v = [&](const char* f) { return rec.value(QLatin1String(f)).toString().trimmed(); };
        // The view repeats the header fields on each row, so they are taken from the first one
        // alone.
        if (r == 0) {
            eSupplierCom_ID->setText(v("SupplierCom_ID"));
            eInDent_No->setText(rec.value(paper_.numberColumn).toString().trimmed());
            eSelf_No->setText(v("Self_No"));
            eDeliver_Date->setDate(rec.value(QStringLiteral("Deliver_Date")).toDate());
            eInDent_Date->setDate(rec.value(paper_.dateColumn).toDate());
            eDeliver_Addr->setText(v("Deliver_Addr"));
            eHandle_Man->setText(v("Handle_Man"));
            eRemark->setPlainText(v("Remark"));
            eInDent_State->setText(rec.value(paper_.stateColumn).toString().trimmed());   // the view gives the state as text
        }
        ++r;
        // Grows the grid to hold row r and one more below it: if the last data row is 10, the
        // eleventh record sets 13 rows, numbered 0 to 12.
        if (r > LastDataRow()) StringGrid1->SetRowCount(r + 2);
        setCell(iBar_No, r, v("Bar_No"));
        setGoodsCells(r, v);
        setCell(iStorePos_ID, r, v("StorePos_ID"));
        setCell(iStorePos_Name, r, v("StorePos_Name"));
        setCell(iNum, r, FormatQty(rec.value(QStringLiteral("In_Num"))));
        setCell(iUnitPrice, r, FormatAmt(rec.value(QStringLiteral("Unit_Price"))));
        setCell(iTax_Rate, r, TaxRateText(rec.value(QStringLiteral("Tax_Rate"))));
        setCell(iInI_Num, r, FormatQty(rec.value(QStringLiteral("InI_Num"))));
        // The list number identifies the stored row afterwards: DeleteSavedRow deletes by it and
        // lines() sends it with each line.
        setCell(iList_No, r, v("List_No"));
        setCell(iRow_Remark, r, v("Row_Remark"));
    }
    if (r == 0) return false;
    // Stays at the stored number while the box is edited; the number check, the modify save and
    // the row delete depend on it.
    LoadedNo = inDentNo;
    ShowAverageTaxRate(paper_.stamp.table, paper_.stamp.numberColumn, inDentNo);
    // head() hands this to each write, and DeleteSavedRow moves it on by one unless it is
    // negative.
    LoadedVersion = StoredDocumentVersion(MainDatabase(), paper_.stamp, DBVarObj->CurComUnitID, inDentNo);
    NumberRows(StringGrid1);
    const bool editable = mode == 'E';
    for (QWidget* w : QList<QWidget*>{eSupplierCom_ID, eSelf_No, eDeliver_Date, eInDent_Date, eDeliver_Addr, eHandle_Man,
                                      eTax_Rate, eRemark})
        w->setEnabled(editable);
    StringGrid1->setEnabled(mode == 'E' || mode == '1');
    if (editable || mode == '1') {
        // 保存 (入库) and 设置 stand at once: a paper reopened to be modified may be saved as
        // loaded, and one reopened to be taken in is taken in once 全部入库 is ticked.
        btnOK->setEnabled(true);
        btnTax->setEnabled(true);
    }
    if (editable) {
        for (QPushButton* b : {btnInsert, btnDelete}) {
            b->show();
            b->setEnabled(true);
        }
        // The number may change only while nothing of the order was taken in; afterwards the
        // supplier is fixed instead.
        const bool untouched = eInDent_State->text() == QStringLiteral("未入库");
        // Enabled but read-only when the number is fixed, so that it can still be selected and
        // copied.
        eInDent_No->setEnabled(true);
        eInDent_No->setReadOnly(!untouched);
        // Must follow the loop above, which has enabled the supplier for each modify; this takes
        // it back once goods have been taken in.
        eSupplierCom_ID->setEnabled(untouched);
    }
    // Needed after the rows are in: the loop writes ordered and taken-in quantities but not the
    // remainder or the amount.
    CalcTotals();
    if (mode == '1') FitLoadedColumns();
    FocusFirstCell();
    return true;
}

// --- Reopeners


void TInDent_F::ShowPaper(char mode, const QString& number) {
    if (!LoadPaper(mode, number)) {
        ShowInfo(QStringLiteral("此") + paper_.name + QStringLiteral("不存在！"));
        delete this;
        return;
    }
    FitReopenedWindow(this, ReopenedFit::WidthLessOne);
    ShowModalWindow(this);
}

// No pointer to the window is kept here: from this point its lifetime is in the hands of
// ShowPaper.
void ReopenInDent(char mode, const QString& inDentNo) { (new TInDent_F)->ShowPaper(mode, inDentNo); }

void ReopenInDentToStockIn(const QString& inDentNo) { (new TInDent_F)->ShowPaper('1', inDentNo); }

void RegisterPaperReopeners(const QString& name, const QString& stockInName, const DocumentStamp& table,
                            const std::function<void(char mode, const QString& number)>& show) {
    // The own-data check reads the operator who entered the paper from the paper itself.
    const auto ownDataPasses = [table](const ReopenRequest& r) {
        // max() without grouping yields exactly one row even when no such paper exists; the value
        // is then null.
        return r.PassesOwnData(SqlValue(QStringLiteral("select max(Input_Man) from ") + table.table +
                                                   QStringLiteral(" where ComUnit_ID=? and ") + table.numberColumn +
                                                   QStringLiteral("=?"),
                                               {DBVarObj->CurComUnitID, r.documentNo}));
    };
    // The handler holds copies of the check and of show, as it is called long after this function
    // has returned; capturing the reference parameters by reference would leave them dangling.
    RegisterReopener(name, [ownDataPasses, show](const ReopenRequest& r) {
        if (!ownDataPasses(r)) return false;
        show(r.mode, r.documentNo);
        return true;
    });
    // The mode in the request is ignored here: this reopener passes '1' whatever was asked.
    RegisterReopener(stockInName, [ownDataPasses, show](const ReopenRequest& r) {
        if (!ownDataPasses(r)) return false;
        show('1', r.documentNo);
        return true;
    });
}

namespace {
// The variable exists for its initialiser, which registers the window and the reopeners when the
// program loads. The order of such initialisers across source files is not fixed, so what is
// called here must not depend on another file's globals being ready. The windows themselves are
// built later, inside the registered functions.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TInDent_F"), [](const WindowRole& role) {
        auto* w = new TInDent_F;
        // An empty title keeps the caption that the constructor chose.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    RegisterPaperReopeners(QStringLiteral("ReopenInDent"), QStringLiteral("ReopenInDentToStockIn"), PaperStamp(kOrderPaper),
                           ReopenInDent);
    return true;
}();
}  // namespace

// The query names V_aIndent directly and not paper_.view, so a window over another paper needs its
// own override.
void TInDent_F::PrintDocument(char) {
    const QString number = ActionCode == 'A' ? SavedNo.trimmed() : eInDent_No->text().trimmed();
    if (!number.isEmpty()) PrintOrder(QStringLiteral(" select * from V_aIndent where 1=1 "), number);
}
