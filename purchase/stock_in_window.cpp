// The stock-in window: the grid document window configured for aAuditor, its header and
// footer, its row fillers and entry rules, and its reopener.
#include "purchase/stock_in_window.h"
#include "core/sql_exec.h"
#include "purchase/purchase_roles.h"

#include "common/document_reopeners.h"

#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/record_builder.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/stock_in_save.h"
#include "purchase/purchase_services.h"
#include "goods/goods_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Supplier code that marks opening stock. NewDocument puts it in the supplier field for kind 'I',
// LoadDocument tells an opening document from a plain stock-in by it, btnAllIniClick counts the
// rows that carry it, and ReopenInMemo asks for a further right when it meets it. The supplier
// picker's filter spells the same code out as a literal, so the two must change together.
const QString kOpening = QStringLiteral("qch001");

// A stored price in the amount format, with the further digits it has: a reopened document
// saved unchanged writes back the price it was saved with, not its rounding.
QString StoredPriceText(const QVariant& v) {
    const QString shown = FormatAmt(v);
    const double x = StrToFloatSafe(v.toString());
    // The rounded text is enough when it reads back to the stored number. With a two-decimal
    // amount format, 1.25 shows as 1.25 and returns here, while 1.2345 shows as 1.23, is off by
    // 0.0045 and goes on to the longer picture below. A value that formats to nothing stays blank
    // and does not turn into a zero.
    if (shown.isEmpty() || std::fabs(StrToFloatSafe(shown) - x) < 1e-9) return shown;
    return FormatFloatPicture(x, MVars->AmtFormat + QStringLiteral("####"));
}
// The last stock-in values a row may take, in the order the bulk fill keeps them.
const char* const kLastInColumns[] = {"Unit_Price", "Pre_RetailPrice", "Pre_JobPrice"};
using namespace grid_column;

// The columns with an empty second string are the ones initInGrid hides on each pass: they carry
// what the code needs to know about a row, not what the operator enters. The weightiest is
// iList_No: text in it marks the row as already saved, which locks the goods in CanSelectCell and
// bars DeleteCurrentRow from removing it.
GridDocSpec inSpec() {
    return GridDocSpec{
        .iniSection = QStringLiteral("In"),
        .numberCaption = QStringLiteral("入库单号"),
        .printCaption = QStringLiteral("预览打印&P"),
        .columns = {
            {iBar_No, "iBar_No", "条码号", CellEntry::Typed, kL, kBlue},
            {iID, "iID", "{goods}编号", CellEntry::Goods, kL, kBlack},
            {iName, "iName", "  {goods}名称  ", CellEntry::Concise, kL, kGreen},
            {iPattern, "iPattern", "规格型号", CellEntry::Concise, kL, kGreen},
            {iUnit, "iUnit", "单位", CellEntry::Concise, kC, kGreen},
            {iColor, "iColor", "颜色", CellEntry::Concise, kC, kGreen},
            {iNum, "iNum", " 数量 ", CellEntry::Number, kR, kBlack},
            {iFirst_Price, "iFirst_Price", "首批进价", CellEntry::Computed, kR, kNavy},
            {iUnitPrice, "iUnitPrice", " 单价 ", CellEntry::Number, kR, kBlack},
            {iAmt, "iAmt", "  金额  ", CellEntry::Computed, kR, kNavy},
            {iBatch_No, "iBatch_No", "   批号   ", CellEntry::Typed, kL, kBlack},
            {iCreate_Date, "iCreate_Date", " 生产日期 ", CellEntry::Date, kL, kBlack},
            {iValid_Date, "iValid_Date", "有效期至", CellEntry::Typed, kL, kBlack},
            {iCreate_Addr, "iCreate_Addr", "{addr}", CellEntry::Concise, kL, kGreen},
            {iAuthorize_No, "iAuthorize_No", "批准文号", CellEntry::Computed, kL, kBlue},
            {iStorePos_Name, "iStorePos_Name", "仓 库", CellEntry::Store, kL, kBlack},
            {iHaveNum, "iHaveNum", "已有库存", CellEntry::Computed, kR, kRed},
            {iPre_RetailPrice, "iPre_RetailPrice", "预定零售价", CellEntry::Number, kR, kBlack},
            {iPre_JobPrice, "iPre_JobPrice", "预定批发价", CellEntry::Number, kR, kBlack},
            {iFace_Quali, "iFace_Quali", "外观质量", CellEntry::Typed, kL, kBlack},
            {iChk_Conclu, "iChk_Conclu", "验收结论", CellEntry::Typed, kL, kBlack},
            {iTax_Rate, "iTax_Rate", "税率", CellEntry::Number, kL, kBlack},
            {iRow_Remark, "iRow_Remark", "备 注", CellEntry::Typed, kL, kBlack},
            {iStorePos_ID, "", "仓库编号", CellEntry::Computed, kL, kGreen},
            {iLowest_BuyPrice, "iLowest_BuyPrice", "历史最低进价", CellEntry::Computed, kR, kBlack},
            {iOldPrice, "", "修改前单价", CellEntry::Computed, kR, kBlack},
            {iOldNum, "", "修改前数量", CellEntry::Computed, kR, kBlack},
            {iList_No, "", "入库序号", CellEntry::Computed, kL, kBlack},
            {iPaper_List, "", "源单序号", CellEntry::Computed, kL, kBlack},
        },
        .printWhat = QStringLiteral("入库单打印"),
        .printRight = QStringLiteral("B1"),
        .calculator = false,
    };
}

// Opening stock and a plain stock-in share type "1". LoadDocument therefore reads only "2" back as
// a return, and needs the supplier code to tell 'I' from 'N'.
QString billTypeOf(char kind) { return kind == 'Y' ? QStringLiteral("2") : QStringLiteral("1"); }
QString captionOf(char kind) {
    return kind == 'Y' ? QStringLiteral("采购退货") : kind == 'I' ? QStringLiteral("期初库存") : QStringLiteral("入库");
}

// Read-only here bars typing, not change: a picker or a load still sets the code with setText, and
// that fires textChanged, on which the name lookups hang.
TComboSMEdit* pickEdit(int maxLen, bool readOnly, const char* name) {
    auto* e = new TComboSMEdit;
    e->setMaxLength(maxLen);
    e->setReadOnly(readOnly);
    e->setObjectName(QLatin1String(name));
    return e;
}
// A maxLen of 0 leaves the line edit's own limit in place; the amount fields are made that way.
QLineEdit* plainEdit(int maxLen, bool readOnly, const char* name) {
    auto* e = new QLineEdit;
    if (maxLen > 0) e->setMaxLength(maxLen);
    e->setReadOnly(readOnly);
    e->setObjectName(QLatin1String(name));
    return e;
}
// CalcOweAmount and CalcChange both read their fields through this, so the same text gives the
// same number in the debt and in the change.
double amount(const QLineEdit* e) { return StrToFloatSafe(VarToNumText(e->text())); }
}  // namespace

// The order counts: buildInMemo makes the fields that clearDocument empties and disables, and
// initInGrid sets the columns by the Kind given here. The window then rests with no document, the
// state btnCancelClick also returns to through clearDocument and SetEditState(true); NewDocument
// leaves it with SetEditState(false).
TInMemo_F::TInMemo_F(char kind, QWidget* parent) : TPurchaseDocWindow(inSpec(), parent), Kind(kind), BillType(billTypeOf(kind)) {
    setWindowTitle(captionOf(kind));
    buildInMemo();
    buildGridTools();
    initInGrid();
    clearDocument();
    SetEditState(true);
    SetOprHint(QString());
}

// Builds the header, audit strip, footer and staff strip around widgets the base window already
// made, hides what the system settings and the operator's function do not use, and then connects
// the signals. Most fields work in a chain: a code's textChanged looks up its name, and an
// amount's textChanged recomputes the debt and the change, so setting a field from code has the
// same effects as an entry by hand.
void TInMemo_F::buildInMemo() {
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnPrint->setEnabled(false);
    btnQuickPrint = AddQuickPrintButton();
    btnAllIni = new QPushButton(QStringLiteral("全部&T"));
    btnBigIni = new QPushButton(QStringLiteral("按类别&B"));
    btnAllIni->setToolTip(QStringLiteral("录入全部") + GoodsWord() + QStringLiteral("的期初库存"));
    btnBigIni->setToolTip(QStringLiteral("按大类录入") + GoodsWord() + QStringLiteral("的期初库存"));
    // The cast relies on Panel1 being laid out by a horizontal box, and the fixed positions 2 and
    // 3 on the buttons the base window put there first.
    auto* bar = static_cast<QHBoxLayout*>(Panel1->layout());
    bar->insertWidget(2, btnAllIni);
    bar->insertWidget(3, btnBigIni);
    btnAllIni->hide();
    btnBigIni->hide();

    // The design's number, handling person and remark, and the purchase documents' totals, tax
    // rate and typed supplier, stand in the stock-in's own header and footer.
    eInWare_No = eInDent_No;
    // eInWare_No is a second pointer to the base window's field, not a new widget, and so are
    // eIn_Name and eInRemark below. Base code working with the old members reads and writes the
    // very same fields, now under new object names.
    eInWare_No->setObjectName(QStringLiteral("eInWare_No"));
    QFont bold = eInWare_No->font();
    bold.setBold(true);
    eInWare_No->setFont(bold);
    eIn_Name = eHandle_Man;
    eIn_Name->setObjectName(QStringLiteral("eIn_Name"));
    eInRemark = eRemark;
    eInRemark->setObjectName(QStringLiteral("eInRemark"));

    auto* head = new QWidget;
    auto* g = new QGridLayout(head);
    g->setContentsMargins(0, 0, 0, 0);
    eSupplier_Com = pickEdit(12, true, "eSupplier_Com");
    eIn_Date = new QDateEdit;
    eIn_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eIn_Date->setCalendarPopup(true);
    eIn_Date->setObjectName(QStringLiteral("eIn_Date"));
    eStorePos_ID = pickEdit(8, true, "eStorePos_ID");
    eStorePos_Name = new QLabel;
    eInvoice_No = plainEdit(80, false, "eInvoice_No");
    eAmtMode_ID = pickEdit(5, true, "eAmtMode_ID");
    eAmtMode_Name = new QLabel;
    lRetireHint = new QLabel(QStringLiteral("退货时数量请输入负数"));
    lRetireHint->setStyleSheet(QStringLiteral("color: red"));
    lBigType = new QLabel;
    lBigType->hide();
    lIn_Date = new QLabel(QStringLiteral("入库日期"));
    lInWare_No = new QLabel(QStringLiteral("入库单号"));
    lAmtMode = new QLabel(QStringLiteral("付款方式"));
    // A picked code stays short beside the name it stands for, which the operator reads.
    const auto codeAndName = [](QLineEdit* code, QLabel* name) {
        auto* pair = new QWidget;
        auto* h = new QHBoxLayout(pair);
        h->setContentsMargins(0, 0, 0, 0);
        code->setFixedWidth(code->fontMetrics().horizontalAdvance(QLatin1Char('0')) * 9 + 30);
        name->setFrameShape(QFrame::StyledPanel);
        name->setMinimumWidth(120);
        h->addWidget(code);
        h->addWidget(name, 1);
        return pair;
    };
    auto* supplier = codeAndName(eSupplier_Com, eSupplierCom_Name);
    static_cast<QHBoxLayout*>(supplier->layout())->addWidget(mSupplier_Com, 1);   // the concise mode types the supplier's name in its place
    g->addWidget(new QLabel(QStringLiteral("供应商")), 0, 0);
    g->addWidget(supplier, 0, 1, 1, 3);
    g->addWidget(lIn_Date, 0, 4);
    g->addWidget(eIn_Date, 0, 5);
    g->addWidget(lInWare_No, 0, 6);
    g->addWidget(eInWare_No, 0, 7);
    g->addWidget(new QLabel(QStringLiteral("仓  库")), 1, 0);
    g->addWidget(codeAndName(eStorePos_ID, eStorePos_Name), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("票据号")), 1, 2);
    g->addWidget(eInvoice_No, 1, 3, 1, 3);
    g->addWidget(lAmtMode, 1, 6);
    g->addWidget(codeAndName(eAmtMode_ID, eAmtMode_Name), 1, 7);
    g->addWidget(lRetireHint, 0, 8);
    g->addWidget(lBigType, 2, 0, 1, 6);
    pPaper = new QWidget;
    pPaper->setObjectName(QStringLiteral("pPaper"));
    auto* paper = new QHBoxLayout(pPaper);
    paper->setContentsMargins(0, 0, 0, 0);
    lPaper_No = new QLabel(QStringLiteral("采购订单"));
    ePaper_No = pickEdit(15, true, "ePaper_No");
    paper->addWidget(lPaper_No);
    paper->addWidget(ePaper_No, 1);
    g->addWidget(pPaper, 2, 6, 1, 2);
    pPaper->hide();
    btnPopMenu = new QPushButton(QStringLiteral(" 功能&L →"));
    btnPopMenu->setObjectName(QStringLiteral("btnPopMenu"));
    PopupMenu_Act = new QMenu(btnPopMenu);
    NIndent = PopupMenu_Act->addAction(QStringLiteral("采购订单"), this, &TInMemo_F::TakeInOrder);
    NReceipt = PopupMenu_Act->addAction(QStringLiteral("供应商回执单"), this, &TInMemo_F::TakeInReceipt);
    // The menu opens at the button's lower right corner, turned into screen coordinates because
    // popup takes a global point.
    connect(btnPopMenu, &QPushButton::clicked, this,
            [this] { PopupMenu_Act->popup(btnPopMenu->mapToGlobal(QPoint(btnPopMenu->width(), btnPopMenu->height()))); });
    bar->insertWidget(bar->count() - 1, btnPopMenu);
    // Only a stock-in takes goods from an order or a receipt.
    NIndent->setVisible(Kind == 'N');
    // Kind is still the constructor's here. A reopened window is built as 'N' and would show both
    // entries, so LoadDocument hides them itself.
    NReceipt->setVisible(Kind == 'N');
    connect(ePaper_No, &TComboSMEdit::ButtonClick, this, &TInMemo_F::BrowsePaper);
    g->setColumnStretch(1, 2);
    g->setColumnStretch(7, 2);

    pAudit = new QWidget;
    auto* a = new QHBoxLayout(pAudit);
    a->setContentsMargins(0, 0, 0, 0);
    eAudit_State = new QComboBox;
    // The positions are used as numbers elsewhere: 0 and 1 are decisions that onAuditStateChanged
    // stamps with a name and a date, and 2 is the undecided state that NewDocument sets and
    // LoadDocument falls back to. Reordering the texts would change what those methods do.
    eAudit_State->addItems({QStringLiteral("通过"), QStringLiteral("不通过"), QStringLiteral("未审核")});
    eAudit_State->setCurrentIndex(-1);
    eAudit_State->setObjectName(QStringLiteral("eAudit_State"));
    eAudit_Man = pickEdit(20, true, "eAudit_Man");
    eAudit_Date = pickEdit(10, true, "eAudit_Date");
    a->addWidget(new QLabel(QStringLiteral("审核状态")));
    a->addWidget(eAudit_State);
    a->addWidget(new QLabel(QStringLiteral("审核人")));
    a->addWidget(eAudit_Man);
    a->addWidget(new QLabel(QStringLiteral("审核日期")));
    a->addWidget(eAudit_Date);
    a->addStretch();
    pAudit->setVisible(SysPara.Need_InAudit.on());

    SetHead(head);
    SetHead(pAudit);

    auto* foot = new QWidget;
    auto* f = new QGridLayout(foot);
    f->setContentsMargins(0, 0, 0, 0);
    eReal_Amt = plainEdit(0, false, "eReal_Amt");
    eOwe_Amt = plainEdit(0, true, "eOwe_Amt");
    esPay_EndDays = plainEdit(10, false, "esPay_EndDays");
    eShouldPay_Date = plainEdit(10, true, "eShouldPay_Date");
    eShouldPay_Date->setToolTip(QStringLiteral("＝入库日期＋付款期限"));
    gbCharge = new QGroupBox(QStringLiteral("找零计算"));
    auto* c = new QHBoxLayout(gbCharge);
    eAmt = plainEdit(0, false, "eAmt");
    eChange = plainEdit(0, true, "eChange");
    eChange->setToolTip(QStringLiteral("＝收款－实付金额"));
    c->addWidget(new QLabel(QStringLiteral("收款")));
    c->addWidget(eAmt);
    c->addWidget(new QLabel(QStringLiteral("找零")));
    c->addWidget(eChange);
    lInRemark = new QLabel(QStringLiteral("说  明"));
    f->addWidget(new QLabel(QStringLiteral("经手人")), 0, 0);
    f->addWidget(eIn_Name, 0, 1);
    f->addWidget(new QLabel(QStringLiteral("应付金额")), 0, 2);
    f->addWidget(eShould_Amt, 0, 3);
    f->addWidget(new QLabel(QStringLiteral("实付金额")), 0, 4);
    f->addWidget(eReal_Amt, 0, 5);
    f->addWidget(new QLabel(QStringLiteral("欠款")), 0, 6);
    f->addWidget(eOwe_Amt, 0, 7);
    f->addWidget(new QLabel(QStringLiteral("数量合计")), 0, 8);
    f->addWidget(eNumSum, 0, 9);
    f->addWidget(new QLabel(QStringLiteral("付款期限")), 1, 0);
    f->addWidget(esPay_EndDays, 1, 1);
    f->addWidget(new QLabel(QStringLiteral("(天)应付款日期")), 1, 2);
    f->addWidget(eShouldPay_Date, 1, 3);
    f->addWidget(new QLabel(QStringLiteral("税率")), 1, 4);
    f->addWidget(eTax_Rate, 1, 5);
    f->addWidget(btnTax, 1, 6);
    f->addWidget(gbCharge, 1, 7, 1, 3);
    f->addWidget(lInRemark, 2, 0);
    f->addWidget(eInRemark, 2, 1, 1, 9);
    btnTax->setText(QStringLiteral("设置&3"));
    TaxRateNotNumber = QStringLiteral("税率输入错误！");
    SetFoot(foot);

    pLow = new QWidget;
    auto* low = new QHBoxLayout(pLow);
    low->setContentsMargins(0, 0, 0, 0);
    eChk_Man = pickEdit(20, false, "eChk_Man");
    eKeep_Man = pickEdit(20, false, "eKeep_Man");
    eAcc_Man = pickEdit(20, false, "eAcc_Man");
    eBuy_Man = pickEdit(20, false, "eBuy_Man");
    bool anyStaff = false;
    for (auto [edit, caption, flag] : {std::tuple{eChk_Man, "质检员", &TSysPara::ViewChkMan},
                                       {eKeep_Man, "库管员", &TSysPara::ViewKeepMan},
                                       {eAcc_Man, "会计", &TSysPara::ViewAccMan},
                                       {eBuy_Man, "采购员", &TSysPara::ViewBuyMan}}) {
        auto* l = new QLabel(QString::fromUtf8(caption));
        low->addWidget(l);
        low->addWidget(edit);
        // The table pairs each field with the setting that shows it through a pointer to member,
        // so a new staff field needs one more row here. When none of the settings is on, the whole
        // strip is hidden further down and leaves no empty band.
        const bool shown = (SysPara.*flag).on();
        l->setVisible(shown);
        edit->setVisible(shown);
        anyStaff = anyStaff || shown;
        connect(edit, &TComboSMEdit::ButtonClick, this, [edit] {
            // The text typed so far goes into the history before the list opens.
            SaveInputHistory(edit);
            PickInputHistory(edit);
        });
    }
    low->addStretch();
    pLow->setVisible(anyStaff);
    rootLayout()->addWidget(pLow);

    if (SysPara.HideChargeIn.on()) gbCharge->hide();
    // With several stores in one document the store belongs to the row: initInGrid then keeps the
    // iStorePos_Name column, and the header's store goes out of sight.
    if (SysPara.MutiStoreIn.on())
        for (QWidget* w : QList<QWidget*>{eStorePos_ID, eStorePos_Name}) w->hide();
    if (SysPara.HideInTax.on()) {
        eTax_Rate->hide();
        btnTax->hide();
    }
    if (SysPara.HideAmtMode.on())
        for (QWidget* w : QList<QWidget*>{eAmtMode_ID, eAmtMode_Name, lAmtMode}) w->hide();
    // Under this setting the amount paid is not entered in this window: the field is read-only,
    // and CalcTotals does not copy the amount due into it.
    if (SysPara.AccDefAmt.on()) {
        eReal_Amt->setReadOnly(true);
        eReal_Amt->setStyleSheet(QStringLiteral("background: #DBDBDB"));
    }

    // The function's own look: a return speaks of returning, opening stock of its buttons.
    lRetireHint->setVisible(Kind == 'Y');
    // This look is set once, from the Kind the window was built with. LoadDocument learns the kind
    // of a stored document later and hides the print and supplier buttons of opening stock on its
    // own.
    if (Kind == 'Y') {
        lIn_Date->setText(QStringLiteral("退货日期"));
        lInWare_No->setText(QStringLiteral("退货单号"));
        lAmtMode->setText(QStringLiteral("退货方式"));
        lInRemark->setText(QStringLiteral("退货原因"));
    }
    if (Kind == 'I') {
        btnAdd->setText(QStringLiteral("单个&A"));
        btnAdd->setToolTip(QStringLiteral("录入单个") + GoodsWord() + QStringLiteral("的期初库存"));
        btnAllIni->show();
        btnBigIni->show();
        btnPrint->hide();
        eSupplier_Com->Button->hide();
        pOprHint->setText(QStringLiteral("录入请点击相应按钮"));
    }

    connect(btnAllIni, &QPushButton::clicked, this, &TInMemo_F::btnAllIniClick);
    connect(btnBigIni, &QPushButton::clicked, this, &TInMemo_F::btnBigIniClick);
    connect(btnBill, &QPushButton::clicked, this, [this] { OpenQryBillIn(this); });
    connect(btnQry, &QPushButton::clicked, this, [this] { OpenQryAuditor(this); });
    connect(eSupplier_Com, &TComboSMEdit::ButtonClick, this, [this] {
        // Opening stock keeps the supplier code that NewDocument or LoadDocument gave it.
        if (Kind == 'I') return;
        const QString unit = DBVarObj->CurComUnitID;
        // The list is held to this unit's suppliers, without the unit's own code and without the
        // opening-stock code, which NewDocument sets by itself for kind 'I'. The filter is plain
        // SQL text handed to the picker, hence the quoting of the unit.
        PickSupplier(QString(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(unit) +
                                              QStringLiteral(" and SupplierCom_ID<>") + QuotedStr(unit) +
                                              QStringLiteral(" and SupplierCom_ID<>'qch001' "));
        // Pickers leave their choice in the shared CodeResult. An empty code here means nothing
        // was chosen, and the fields keep what they had. The other picker handlers below follow
        // the same pattern.
        const QString supplier = CodeResult.Field(QStringLiteral("SupplierCom_ID"));
        if (supplier.isEmpty()) return;
        // setText first runs the textChanged lookup, which fills the name from the table; the name
        // from the picker is then written over it.
        eSupplier_Com->setText(supplier);
        eSupplierCom_Name->setText(CodeResult.Field(QStringLiteral("SupplierCom_Name")));
        esPay_EndDays->setText(CodeResult.Field(QStringLiteral("csPay_EndDays")));
        // The lowest price is a price from the chosen supplier, so a new supplier makes the shown
        // ones stale. Rows with a goods name are looked up again, one by one.
        if (Visible(iLowest_BuyPrice))
            for (int r = 1; r <= LastDataRow(); ++r)
                if (!cell(iName, r).trimmed().isEmpty()) setCell(iLowest_BuyPrice, r, LowestBuyPrice(cell(iID, r)));
        eInvoice_No->setFocus();
        SetFunctionCaption(windowTitle());
    });
    // Runs for a typed, loaded or cleared code alike. A blank code, or one with no match in this
    // unit, leaves the variant empty, so an old name does not stay beside a new code.
    connect(eSupplier_Com, &QLineEdit::textChanged, this, [this](const QString& code) {
        QVariant name;
        if (!code.trimmed().isEmpty())
            ReadValueReported(QStringLiteral("select SupplierCom_Name from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"),
                              {code, DBVarObj->CurComUnitID}, name);
        eSupplierCom_Name->setText(name.toString().trimmed());
    });
    connect(eStorePos_ID, &TComboSMEdit::ButtonClick, this, [this] {
        PickStorePos(eStorePos_ID->text(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID));
        const QString store = CodeResult.Field(QStringLiteral("StorePos_ID"));
        if (store.isEmpty()) return;
        eStorePos_ID->setText(store);
        eStorePos_Name->setText(CodeResult.Field(QStringLiteral("StorePos_Name")));
        eInWare_No->setFocus();
    });
    // The code is bound as a number here, and so is the payment mode's below, while the supplier's
    // code above is bound as text.
    connect(eStorePos_ID, &QLineEdit::textChanged, this, [this](const QString& code) {
        eStorePos_Name->setText(code.trimmed().isEmpty()
                                    ? QString()
                                    : SqlValue(QStringLiteral("select StorePos_Name from aStorePos where StorePos_ID=? "
                                                                     "and ComUnit_ID=?"),
                                                      {StrToIntSafe(code), DBVarObj->CurComUnitID}));
    });
    connect(eAmtMode_ID, &TComboSMEdit::ButtonClick, this, [this] {
        PickAmtMode(eAmtMode_ID->text(), QString());
        const QString mode = CodeResult.Field(QStringLiteral("AmtMode_ID"));
        if (mode.isEmpty()) return;
        eAmtMode_ID->setText(mode);
        eAmtMode_Name->setText(CodeResult.Field(QStringLiteral("AmtMode_Name")));
        // Setting the code has already changed the name, but the rule about the amount paid does
        // not hang on textChanged, so it is applied by hand after a pick.
        ApplyAmtModeRule();
        FocusFirstCell();
    });
    connect(eAmtMode_ID, &QLineEdit::textChanged, this, [this](const QString& code) {
        eAmtMode_Name->setText(code.trimmed().isEmpty()
                                   ? QString()
                                   : SqlValue(QStringLiteral("select AmtMode_Name from cAmtMode where AmtMode_ID=?"),
                                                     {StrToIntSafe(code)}));
    });
    connect(esPay_EndDays, &QLineEdit::textChanged, this, [this](const QString& days) {
        // An emptied term leaves the due date as it stands. LoadDocument counts on the handler
        // running at once: it sets the term first and then writes the stored due date over the
        // computed one.
        if (days.isEmpty()) return;
        eShouldPay_Date->setText(DateToYMD(MVars->LogDate.addDays(StrToIntSafe(days))));
    });
    // The amount paid enters both results, so both are recomputed; the amount due touches only the
    // debt, and the cash received only the change. With 100 due, 80 paid and 100 received, the
    // debt is 20 and the change is 20.
    connect(eReal_Amt, &QLineEdit::textChanged, this, [this] {
        CalcChange();
        CalcOweAmount();
    });
    connect(eShould_Amt, &QLineEdit::textChanged, this, &TInMemo_F::CalcOweAmount);
    connect(eAmt, &QLineEdit::textChanged, this, &TInMemo_F::CalcChange);
    // The number is previewed for the document's date, so a new document asks again when the date
    // moves. A reopened one keeps the number it was saved under.
    connect(eIn_Date, &QDateEdit::dateChanged, this, [this] {
        if (ActionCode == 'A') PreviewNumber();
    });
    connect(eAudit_State, &QComboBox::currentIndexChanged, this, &TInMemo_F::onAuditStateChanged);
    connect(eAudit_Date, &TComboSMEdit::ButtonClick, this, [this] {
        QString d;
        ::PickDate(eAudit_Date->text(), d);
        if (!d.isEmpty()) eAudit_Date->setText(d);
    });
    connect(eAudit_Man, &TComboSMEdit::ButtonClick, this, [this] {
        PickOperator(eAudit_Man->text());
        // The choice is recognised by the operator's code, but it is the name that goes into the
        // field, as onAuditStateChanged also writes it.
        if (!CodeResult.Field(QStringLiteral("Operator_ID")).isEmpty())
            eAudit_Man->setText(CodeResult.Field(QStringLiteral("Operator_Name")));
    });
    // This must stay last: findChildren sees only the widgets that exist by now and already hang
    // under this window. One added later would miss the Enter order and the F1 key unless the
    // filter were installed on it too.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The fields that open and close together: clearDocument disables them, NewDocument enables them,
// and LoadDocument enables them for a full modification and disables them in the other modes. The
// grid is one of them. The audit fields are not, as they follow the audit state.
QList<QWidget*> TInMemo_F::entries() const {
    return {eSupplier_Com, mSupplier_Com, eIn_Date, eInWare_No, eStorePos_ID, eInvoice_No, eAmtMode_ID, eIn_Name, eReal_Amt,
            esPay_EndDays, eTax_Rate, eInRemark, eAmt, eChk_Man, eKeep_Man, eAcc_Man, eBuy_Man, StringGrid1};
}

// The window title carries the mode. LoadDocument composes it, and this method, priceAdjusting,
// CanSelectCell and onAuditStateChanged read it back, so rewording a title changes which cells can
// be edited.
bool TInMemo_F::specialItems() const { return windowTitle().contains(QStringLiteral("特殊项")); }
bool TInMemo_F::priceAdjusting() const { return windowTitle() == QStringLiteral("入库调价"); }

// Sets which columns show, from the settings, the operator's rights, Kind and BulkEntry. It first
// brings back the columns an earlier pass may have hidden and then hides anew, so it can run again
// whenever one of these changes, as the bulk entries and LoadDocument do.
void TInMemo_F::initInGrid() {
    InitGrid();
    const auto show = [this](GridRole r) {
        // A width of -1 marks a hidden column. Only such columns get the 64, so one that is
        // showing keeps its width; a role without a column gives a negative index and is passed
        // over.
        if (col(r) >= 0 && StringGrid1->ColWidths(col(r)) == -1) StringGrid1->SetColWidths(col(r), 64);
    };
    for (GridRole r : {iBatch_No, iCreate_Date, iValid_Date, iFace_Quali, iChk_Conclu, iHaveNum, iPre_RetailPrice,
                       iPre_JobPrice, iAuthorize_No, iFirst_Price, iStorePos_Name})
        show(r);
    for (GridRole r : {iOldPrice, iOldNum, iList_No, iStorePos_ID, iPaper_List}) hideRole(r);
    // A preset price needs both the setting and the operator's right: P2 for retail, P3 for
    // wholesale. FillPresetPrices goes by visibility, so a hidden column is not filled either.
    if (!(SysPara.ViewPreRetailPrice.on() && CurOperator.P2)) hideRole(iPre_RetailPrice);
    if (!(SysPara.ViewPreJobPrice.on() && CurOperator.P3)) hideRole(iPre_JobPrice);
    if (!SysPara.ViewBatch_No.on()) hideRole(iBatch_No);
    if (!SysPara.ViewValid_Date.on()) hideRole(iValid_Date);
    if (!SysPara.MutiStoreIn.on()) hideRole(iStorePos_Name);
    if (!SysPara.ViewCreate_Addr.on()) hideRole(iCreate_Addr);
    if (!SysPara.AuthorNoOfIn.on()) hideRole(iAuthorize_No);
    if (!SysPara.ViewCreate_Date.on()) hideRole(iCreate_Date);
    if (!SysPara.ViewFace_Quali.on()) hideRole(iFace_Quali);
    if (!SysPara.ViewChk_Conclu.on()) hideRole(iChk_Conclu);
    if (!SysPara.ViewHaveNum.on()) hideRole(iHaveNum);
    // Scanning has no place in two cases even when it is switched on: bulk entry, where the goods
    // are already in the rows, and returns with batch numbers, where the goods come from the batch
    // picker.
    if (!SysPara.ScanBar.on() || BulkEntry == 'Y' || (Kind == 'Y' && SysPara.ViewBatch_No.on())) hideRole(iBar_No);
    // Without the P1 right the first price goes whatever ViewFirstPrice says, and with it the
    // amount paid, the debt and the change calculator. With the right, the setting alone decides
    // about the column.
    if (!CurOperator.P1) {
        hideRole(iFirst_Price);
        for (QWidget* w : QList<QWidget*>{eReal_Amt, eOwe_Amt, gbCharge}) w->hide();
    } else if (!SysPara.ViewFirstPrice.on()) {
        hideRole(iFirst_Price);
    }
    eSupplier_Com->setVisible(!Concise());
    // Columns are fitted after the hiding is done, and LoadColWidths comes after the fit, so the
    // widths it sets are not fitted away again.
    FitGridColumns(StringGrid1);
    if (SysPara.FourDir.on() && Visible(iID)) StringGrid1->SetColWidths(col(iID), 75);
    LoadColWidths();
    FocusFirstCell();
}

// Empties the header and footer and locks the entries. The name labels of supplier, store and
// payment mode are not listed, since clearing their codes fires textChanged and blanks them. The
// grid's rows stay: btnCancelClick clears those itself before calling this.
void TInMemo_F::clearDocument() {
    for (QLineEdit* e : QList<QLineEdit*>{eSupplier_Com, mSupplier_Com, eStorePos_ID, eInvoice_No, eAmtMode_ID, eInWare_No, eIn_Name,
                                          eReal_Amt, eOwe_Amt, esPay_EndDays, eShouldPay_Date, eAmt, eChange, eShould_Amt,
                                          eNumSum, eChk_Man, eKeep_Man, eAcc_Man, eBuy_Man, eAudit_Man, eAudit_Date})
        e->clear();
    eInRemark->clear();
    for (QWidget* w : entries()) w->setEnabled(false);
    lBigType->hide();
    showPaper(QString(), QString());
}

// A preview for the operator, taken for this unit and the date in the header. The number the
// document is stored under is the one SaveNewStockIn gives back.
void TInMemo_F::PreviewNumber() {
    QString no;
    GetSqlValue(DBVarObj->NewInWareNoSql(DBVarObj->CurComUnitID, true, eIn_Date->date()), no);
    eInWare_No->setText(no);
}

// --- Starting a document

void TInMemo_F::NewDocument() {
    // Set before anything else, because the date handler previews a number and CalcTotals copies
    // the amount due into the amount paid only while the action is 'A'.
    ActionCode = 'A';
    for (QWidget* w : entries()) w->setEnabled(true);
    eSupplier_Com->setText(LastSupplierID);
    // With StoreNull on, the store stays blank for the operator to choose. Otherwise it is the
    // store of the last document, or "1" when there has been none.
    if (!SysPara.StoreNull.on()) eStorePos_ID->setText(LastStorePosID.isEmpty() ? QStringLiteral("1") : LastStorePosID);
    eAmtMode_ID->setText(QStringLiteral("1"));
    {
        // Blocked so that the date does not ask for a number on its own. PreviewNumber is called
        // once below, which also covers a date equal to the one already shown, for which no signal
        // would come.
        const QSignalBlocker block(eIn_Date);
        eIn_Date->setDate(LastInDate.isValid() ? LastInDate : MVars->LogDate);
    }
    PreviewNumber();
    // The staff names are taken over from this unit's row with the highest List_No. A failed query
    // or an empty table leaves the fields blank and the document goes on.
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select ") + SQLLang.TopWord +
              QStringLiteral(" 1 a.In_Name,a.Chk_Man,a.Keep_Man,a.Acc_Man,a.Buy_Man from aAuditor a "
                             "where a.ComUnit_ID=? order by a.List_No desc"));
    q.addBindValue(DBVarObj->CurComUnitID);
    if (q.exec() && q.next()) {
        int i = 0;
        // The order here must match the select list above. The counter also moves past hidden
        // fields, so a name cannot slip into the neighbouring field. isVisibleTo asks whether the
        // field would show within this window, which works before the window itself is on screen.
        for (QLineEdit* e : QList<QLineEdit*>{eIn_Name, eChk_Man, eKeep_Man, eAcc_Man, eBuy_Man}) {
            if (e->isVisibleTo(this)) e->setText(q.value(i).toString().trimmed());
            ++i;
        }
    }
    // Comes after the names from the last document, so the current operator replaces the one taken
    // over, and the field is locked.
    if (SysPara.HandleManIsOpr.on()) {
        eIn_Name->setText(CurOperator.OperatorName);
        eIn_Name->setEnabled(false);
    }
    eTax_Rate->setCurrentIndex(2);
    // A starting term that the supplier's own may replace below. Setting it also fills the due
    // date through textChanged.
    esPay_EndDays->setText(QStringLiteral("7"));
    // A supplier carried over from the last document brings its own payment term.
    if (Kind != 'I' && !eSupplier_Com->text().trimmed().isEmpty()) {
        const QString days = SqlValue(QStringLiteral("select csPay_EndDays from cSupplierCom where SupplierCom_ID=? and ComUnit_ID=?"),
                                             {eSupplier_Com->text().trimmed(), DBVarObj->CurComUnitID});
        // A supplier without a stored term keeps the 7 days; one with 30 gets 30, and the due date
        // moves with it.
        if (!days.trimmed().isEmpty()) esPay_EndDays->setText(days.trimmed());
    }
    if (isVisible() && eStorePos_ID->isVisible()) eStorePos_ID->setFocus();
    SetEditState(false);
    StringGrid1->setEnabled(true);
    mSupplier_Com->setText(LastSupplierName);
    if (Kind == 'I') {
        // Done before the code goes into the field, because setText at once looks the name up in
        // cSupplierCom. The code then replaces the supplier carried over above, and both supplier
        // fields are locked.
        EnsureOpeningSupplier(DBVarObj->CurComUnitID);
        eSupplier_Com->setText(kOpening);
        eSupplier_Com->setEnabled(false);
        mSupplier_Com->setText(QStringLiteral("期初库存"));
        mSupplier_Com->setEnabled(false);
    }
    if (pAudit->isVisible() || SysPara.Need_InAudit.on()) {
        // A new document starts undecided, and its state cannot be set from here; LoadDocument
        // enables the state for mode 'V'.
        eAudit_State->setCurrentIndex(2);
        eAudit_State->setEnabled(false);
    }
    if (SysPara.AutoRemarkIn.on())
        eInRemark->setPlainText(SqlValue(QStringLiteral("select ") + SQLLang.TopWord +
                                                    QStringLiteral(" 1 InRemark from aAuditor where ComUnit_ID=? "
                                                                   "order by List_No desc"),
                                                {DBVarObj->CurComUnitID}));
    // The WA power works as a restriction: an operator other than ADMIN for whom it is set gets
    // today's date and cannot change it. Signals are not blocked here, so if today differs from
    // the date set above, the number is previewed again for today.
    if (CurOperator.OperatorID != QLatin1String("ADMIN") && DBVarObj->CheckPower(QStringLiteral("WA"))) {
        eIn_Date->setDate(QDate::currentDate());
        eIn_Date->setEnabled(false);
    }
}

// Starts opening stock for all goods. A disabled add button means a document is under way, and the
// click is ignored. The count is compared as text, so any answer other than "0", a blank one
// included, leads to the question, and only a yes goes on.
void TInMemo_F::btnAllIniClick() {
    if (!btnAdd->isEnabled()) return;
    const QString goods = GoodsWord();
    if (SqlValue(QStringLiteral("select count(*) from aAuditor where ComUnit_ID=? and Supplier_Com=?"),
                        {DBVarObj->CurComUnitID, kOpening}) != QLatin1String("0") &&
        AskWarning(QStringLiteral("已经设置过期初库存，继续吗？\r\n提示：所有") + goods +
                   QStringLiteral("的期初库存只需设置一次，以后的库存通过入库来增加！\r\n注：已有的期初库存可通过点击[查询/修改]"
                                         "按钮来查看和修改！\r\n期初库存：指使用本软件前所有") +
                   goods + QStringLiteral("的原始库存！")) != IDYES)
        return;
    SetOprHint(QStringLiteral("录入全部期初库存"));
    NewDocument();
    // Set once NewDocument has run, and followed by a second initInGrid, because the bar-code
    // column depends on it. The rows are filled last, as FillGoodsGrid goes by which columns are
    // visible.
    BulkEntry = 'Y';
    initInGrid();
    FillGoodsGrid(QString());
}

// The same path as btnAllIniClick, narrowed to one big type and, if wanted, one of its small
// types. Nothing is started until a big type has been picked, so leaving the first picker without
// a choice changes nothing.
void TInMemo_F::btnBigIniClick() {
    if (!btnAdd->isEnabled()) return;
    PickBigType(QString(), QStringLiteral(" and MaterialBigType_ID<>'FW' "));
    const QString big = CodeResult.Field(QStringLiteral("MaterialBigType_ID"));
    if (big.isEmpty()) return;
    // Read now, since the small-type picker further down puts its own result into the same
    // CodeResult.
    const QString bigName = CodeResult.Field(QStringLiteral("MaterialBigType_Name"));
    SetOprHint(QStringLiteral("按类别录入期初库存"));
    NewDocument();
    BulkEntry = 'Y';
    initInGrid();
    lBigType->setText(QStringLiteral("大类名称：") + bigName);
    lBigType->show();
    QString filter = QStringLiteral(" and Material_BigType=") + QuotedStr(big) + ' ';
    if (AskYesNo(QStringLiteral("选择 小类 吗？")) == IDYES) {
        PickTinyType(QString(), QStringLiteral(" and MaterialBigType_ID=") + QuotedStr(big) + ' ');
        // Without a small type the filter keeps to the whole big type.
        if (const QString tiny = CodeResult.Field(QStringLiteral("MaterialTinyType_ID")); !tiny.isEmpty()) {
            filter += QStringLiteral(" and Material_TinyType=") + QuotedStr(tiny) + ' ';
            lBigType->setText(lBigType->text() + QStringLiteral("->") + CodeResult.Field(QStringLiteral("MaterialTinyType_Name")));
        }
    }
    FillGoodsGrid(filter);
}

// Fills the grid with one row for each goods card the filter lets through. The records are read
// and the prefetched history is put into bulkLastIn_ and bulkLowest_; then the rows go through the
// same fillers a single row uses, which find their values in those two instead of asking the
// database. If the statement fails, the error is reported and the grid is left as it was.
void TInMemo_F::FillGoodsGrid(const QString& filter) {
    StepProgress(10);
    // Each goods' last stock-in values and lowest price from the supplier come with its row, by
    // the same lookups a single row makes: one statement for thousands of rows.
    const bool last = SysPara.InUnitPriceType == QStringLiteral("上次的入库单价") ||
                      (Visible(iPre_RetailPrice) && SysPara.PreRetailType == QStringLiteral("上次的预定零售价")) ||
                      (Visible(iPre_JobPrice) && SysPara.PreJobType == QStringLiteral("上次的预定批发价"));
    const bool lowest = Visible(iLowest_BuyPrice);
    const QString unit = DBVarObj->CurComUnitID;
    QString extra;
    // The values are bound by position, so they must be added in the order their question marks
    // stand in the statement: the unit once for each of the three last-value columns, then the
    // supplier pattern and the unit for the lowest price.
    QVariantList values;
    if (last)
        for (const char* column : kLastInColumns) {
            // For Unit_Price this becomes a subselect named Last_Unit_Price. These names are read
            // back when the records are sorted into bulkLastIn_, so the alias and the reading must
            // agree. The column names come from a constant list, which is why they may go straight
            // into the text.
            extra += QStringLiteral(",(select %1 1 a.%2 from aAuditor a where a.Material_ID=m.Material_ID and a.ComUnit_ID=? "
                                    "order by a.In_Date desc) as Last_%2")
                         .arg(SQLLang.TopWord, QLatin1String(column));
            values << unit;
        }
    if (lowest) {
        extra += QStringLiteral(",(select %1 1 a.Unit_Price from aAuditor a where a.Material_ID=m.Material_ID and a.Supplier_Com "
                                "like ? escape '\\' and a.ComUnit_ID=? order by a.Unit_Price) as Lowest_Price")
                     .arg(SQLLang.TopWord);
        // The same pattern as in LowestBuyPrice: the supplier's code may stand anywhere in the
        // stored one, with its own wildcard characters escaped so that they match themselves. A
        // blank supplier gives two percent signs and matches any stored code.
        values << '%' + LikeEscaped(eSupplier_Com->text()) + '%' << unit;
    }
    const QString sql = QStringLiteral(" select Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Color_Name,"
                                       "Create_Addr,Authorize_No,Cost_Price,First_Price") +
                        extra + QStringLiteral(" from V_aMaterial m where 1=1 ") + filter + DBVarObj->UseFlagFilter +
                        QStringLiteral(" and Material_BigType<>'FW' order by Material_ID");
    QSqlQuery q(MainDatabase());
    q.setForwardOnly(true);
    bool ok = q.prepare(sql);
    for (const QVariant& v : values) q.addBindValue(v);
    if (!ok || !q.exec()) {
        HideProgress();
        ReportSqlError(sql, q.lastError().text());
        return;
    }
    // The records are copied out before a row is filled, since their number sizes the grid and
    // measures the progress, and the fillers may run queries of their own in between.
    QList<QSqlRecord> records;
    while (q.next()) records << q.record();
    ClearGrid(StringGrid1);
    // One more than the records, for the heading row. With no records the grid stays as ClearGrid
    // leaves it.
    if (!records.isEmpty()) StringGrid1->SetRowCount(int(records.size()) + 1);
    const QString rate = eTax_Rate->currentText();
    // It is the presence of the map, not its content, that switches the lookups over. Goods
    // without any history therefore give a blank from the map and do not fall back to a query per
    // row.
    if (last) bulkLastIn_.emplace();
    if (lowest) bulkLowest_.emplace();
    for (const QSqlRecord& rec : records) {
        // Trimmed, because LowestBuyPrice and lastInValue trim the code before they look it up; a
        // padded key would not be found.
        const QString code = rec.value(0).toString().trimmed();
        if (last)
            bulkLastIn_->insert(code, {rec.value(QStringLiteral("Last_Unit_Price")), rec.value(QStringLiteral("Last_Pre_RetailPrice")),
                                       rec.value(QStringLiteral("Last_Pre_JobPrice"))});
        if (lowest) bulkLowest_->insert(code, {rec.value(QStringLiteral("Lowest_Price"))});
    }
    int shown = -1;
    for (int i = 0; i < records.size(); ++i) {
        const QSqlRecord& rec = records[i];
        // The rows take the bar from 10 to 100. With 250 rows, the first gives 0 + 10 = 10, row
        // 125 gives 45 + 10 = 55 and the last gives 90 + 10 = 100, so the bar is drawn at most 91
        // times.
        const int r = i + 1;
        // The bar moves by whole percents: drawing it for each of thousands of rows would cost more than the rows.
        const int percent = qRound((i + 1) * 90.0 / records.size()) + 10;
        if (percent != shown) SetProgress(shown = percent);
        const auto v = [&](const char* f) { return rec.value(QLatin1String(f)).toString().trimmed(); };
        StringGrid1->SetCells(0, r, QString::number(r));
        setGoodsCells(r, v);
        setCell(iAuthorize_No, r, v("Authorize_No"));
        setCell(iTax_Rate, r, rate);
        setCell(iFirst_Price, r, FormatAmt(rec.value(QStringLiteral("First_Price"))));
        setCell(iUnitPrice, r, FormatAmt(rec.value(QStringLiteral("Cost_Price"))));
        // The order of these fillers counts. The card's cost price stands in the cell first, the
        // last stock-in price replaces it if the settings ask for that, and the preset prices come
        // after both because they may be multiples of the unit price.
        FillLastUnitPrice(r);
        if (Visible(iLowest_BuyPrice)) setCell(iLowest_BuyPrice, r, LowestBuyPrice(v("Material_ID")));
        FillPresetPrices(r);
        // A return starts from -1, so the row already has the sign a return needs.
        if (isReturn() && cell(iNum, r).isEmpty()) setCell(iNum, r, QStringLiteral("-1"));
    }
    // Dropped as soon as the rows are filled, so that later lookups ask the database again: what
    // they hold belongs to this moment and to the supplier then in the header.
    bulkLastIn_.reset();
    bulkLowest_.reset();
    lSelID->setText((filter.isEmpty() ? QString() : CodeResult.Name() + QStringLiteral("  ")) + QStringLiteral("共计：") +
                    QString::number(records.size()) + QStringLiteral(" 行"));
    lSelID->show();
    btnOK->setEnabled(true);
    btnLoc->setEnabled(true);
    HideProgress();
    focusCell(col(iNum), 1);
}

// Price adjusting starts at the price, the one column CanSelectCell opens in that mode. Otherwise
// a nonzero SysModel starts at the name, and model 0 at the bar code if it is shown, else at the
// goods code.
void TInMemo_F::FocusFirstCell() {
    if (priceAdjusting()) return focusCell(col(iUnitPrice), 1);
    const int c = SysPara.SysModel != 0 ? col(iName) : (Visible(iBar_No) ? col(iBar_No) : col(iID));
    focusCell(c, 1);
}

// Moves to the first entry cell of the next row, adding a row when the current one is the last. An
// operator other than ADMIN for whom X3 is set gets no new row and stays on the last one.
void TInMemo_F::GotoNextRow() {
    int r = StringGrid1->Row();
    if (r == LastDataRow() && !(CurOperator.OperatorID != QLatin1String("ADMIN") && DBVarObj->CheckPower(QStringLiteral("X3"))))
        StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
    if (r < LastDataRow()) ++r;
    NumberRows(StringGrid1);
    // The later choices override the earlier ones, so a visible bar-code column wins over the
    // rest. Bulk entry can still land on the quantity, because initInGrid hides the bar code
    // there.
    int c = col(iID);
    if (SysPara.SysModel == 1) c = col(iName);
    if (Kind == 'I' && BulkEntry == 'Y') c = col(iNum);
    if (Visible(iBar_No)) c = col(iBar_No);
    // The row takes the header's store when it has none of its own. Code and name are written
    // together, as the code sits in a hidden column and the operator sees just the name.
    if (Visible(iStorePos_Name) && cell(iStorePos_ID, r).trimmed().isEmpty()) {
        setCell(iStorePos_ID, r, eStorePos_ID->text());
        setCell(iStorePos_Name, r, eStorePos_Name->text());
    }
    focusCell(c, r);
}

// --- Goods entry

QString TInMemo_F::LowestBuyPrice(const QString& code) const {
    // During a bulk fill the prefetched map answers. A code missing from it gives an empty list
    // and from that an empty value, so the cell is formatted from blank text.
    if (bulkLowest_) return FormatAmt(bulkLowest_->value(code.trimmed()).value(0).toString().trimmed());
    return FormatAmt(SqlValue(
        QStringLiteral("select ") + SQLLang.TopWord +
            QStringLiteral(" 1 Unit_Price from aAuditor where Material_ID=? and Supplier_Com like ? escape '\\' "
                           "and ComUnit_ID=? order by Unit_Price"),
        {code, '%' + LikeEscaped(eSupplier_Com->text()) + '%', DBVarObj->CurComUnitID}));
}

// The latest stock-in value of a column for the goods in this unit.
QString TInMemo_F::lastInValue(const QString& code, const char* column) const {
    if (bulkLastIn_) {
        const QVariantList values = bulkLastIn_->value(code.trimmed());
        // The position in kLastInColumns is the position in the stored list, which FillGoodsGrid
        // fills in that same order: unit price, retail, wholesale. A column outside the list falls
        // through to the query.
        for (int i = 0; i < 3; ++i)
            if (qstrcmp(kLastInColumns[i], column) == 0) return values.value(i).toString().trimmed();
    }
    return SqlValue(QStringLiteral("select ") + SQLLang.TopWord +
                               QStringLiteral(" 1 %1 from aAuditor where Material_ID=? and ComUnit_ID=? order by In_Date desc")
                                   .arg(QLatin1String(column)),
                           {code, DBVarObj->CurComUnitID});
}

// Does nothing unless the settings ask for the last stock-in price. When they do, the price the
// row took from the goods card is replaced, so callers run this after the card's price and before
// the preset prices.
void TInMemo_F::FillLastUnitPrice(int r) {
    if (SysPara.InUnitPriceType != QStringLiteral("上次的入库单价")) return;
    setCell(iUnitPrice, r, FormatAmt(lastInValue(cell(iID, r), "Unit_Price")));
}

// Fills the two preset prices by the rule the settings name; a rule text that matches none of the
// branches leaves the cell alone. Retail comes first, since wholesale may be built on it. With a
// unit price of 10, a retail factor of 1.5 and a wholesale factor of 0.9 on retail, the cells get
// 15 and then 13.5.
void TInMemo_F::FillPresetPrices(int r) {
    const QString code = cell(iID, r);
    const auto last = [&](const char* column) { return FormatAmt(lastInValue(code, column)); };
    const auto card = [&](const char* column) {
        return FormatAmt(
            SqlValue(QStringLiteral("select %1 from aMaterial where Material_ID=?").arg(QLatin1String(column)), {code}));
    };
    // Multiplies what the cell shows, so the result rests on the formatted number and not on the
    // stored one.
    const auto times = [&](GridRole role, const TNumberSetting& factor) {
        return FormatAmt(cellNum(role, r) * factor.toDouble());
    };
    if (Visible(iPre_RetailPrice)) {
        const QString& t = SysPara.PreRetailType;
        if (t == QStringLiteral("上次的预定零售价")) setCell(iPre_RetailPrice, r, last("Pre_RetailPrice"));
        else if (t == QStringLiteral("入库单价*系数")) setCell(iPre_RetailPrice, r, times(iUnitPrice, SysPara.PreRetailPara));
        else if (t == QStringLiteral("字典的零售价")) setCell(iPre_RetailPrice, r, card("Retail_Price"));
    }
    if (Visible(iPre_JobPrice)) {
        const QString& t = SysPara.PreJobType;
        if (t == QStringLiteral("上次的预定批发价")) setCell(iPre_JobPrice, r, last("Pre_JobPrice"));
        else if (t == QStringLiteral("预定零售价*系数")) setCell(iPre_JobPrice, r, times(iPre_RetailPrice, SysPara.PreJobPara));
        else if (t == QStringLiteral("入库单价*系数")) setCell(iPre_JobPrice, r, times(iUnitPrice, SysPara.PreJobPara));
        else if (t == QStringLiteral("字典的批发价")) setCell(iPre_JobPrice, r, card("Job_Price"));
    }
}

// What a goods row takes from the goods card and the history once its code is known.
void TInMemo_F::fillGoodsRow(int r, const QString& code) {
    // The footer's rate at this moment; a later change in the footer does not reach the row
    // through this method.
    setCell(iTax_Rate, r, eTax_Rate->currentText());
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select First_Price,Cost_Price,Work_Price,Authorize_No from aMaterial where Material_ID=?"));
    q.addBindValue(code);
    if (q.exec() && q.next()) {
        setCell(iFirst_Price, r, FormatAmt(q.value(0)));
        // A null cost price is kept apart from a zero one: null leaves the text blank, and only a
        // blank may fall back to Work_Price, and then only with one of the two agio settings on.
        QString price = q.value(1).isNull() ? QString() : FormatAmt(q.value(1));
        if (price.isEmpty() && (SysPara.ViewInAgio.on() || SysPara.InIsJobAgio.on())) price = FormatAmt(q.value(2));
        setCell(iUnitPrice, r, price);
        setCell(iAuthorize_No, r, q.value(3).toString().trimmed());
    }
    FillLastUnitPrice(r);
    if (Visible(iLowest_BuyPrice)) setCell(iLowest_BuyPrice, r, LowestBuyPrice(code));
    FillPresetPrices(r);
    // Fills a blank quantity and leaves one already typed, so choosing other goods for a row does
    // not lose its number.
    if (isReturn() && cell(iNum, r).trimmed().isEmpty()) setCell(iNum, r, QStringLiteral("-1"));
    for (GridRole role : {iFace_Quali, iChk_Conclu})
        if (Visible(role)) setCell(role, r, QStringLiteral("合格"));
    if (Visible(iHaveNum)) {
        QString qty;
        // The row's own store comes first and the header's second, so the stock shown belongs to
        // the store the row will go to. ChooseBatch therefore writes the batch's store before it
        // calls this method.
        const QString store = cell(iStorePos_ID, r).trimmed().isEmpty() ? eStorePos_ID->text() : cell(iStorePos_ID, r);
        if (GetRemainNum(code, store, qty)) setCell(iHaveNum, r, qty);
    }
}

// Opens the picker that fits the current column and document: the date picker, the batches for
// returns with batch numbers, or the goods list. After a pick the row is filled from the card and
// history, and the cursor goes to the quantity. In bulk entry the goods are fixed, so only the
// date can be picked.
void TInMemo_F::ChooseMaterial() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == col(iCreate_Date)) return PickDate();
    if (BulkEntry == 'Y') return;
    // Asked for new documents beyond 100 grid rows, the heading included. Answer 1 stops the
    // reminder for this window and goes on, 2 gives up the pick, and any other answer goes on and
    // will be asked again.
    if (ActionCode == 'A' && !NoRowReminder && StringGrid1->RowCount() > 100) {
        const int answer = MsgBox3(
            QStringLiteral("警告！"),
            QStringLiteral("当前入库单的行数已超过100行，\r\n注：行数太多时，保存速度慢，且容易丢失数据。\r\n建议您将剩余的行录入到一个新的入库单中，\r\n"
                           "或者保存当前单据，然后修改此单据，修改时再补录上剩余的行。"),
            QStringLiteral("不再提醒&I"), QStringLiteral("停止录入&S"), QStringLiteral("继续录入&C"));
        if (answer == 1) NoRowReminder = true;
        else if (answer == 2) return;
    }
    // Goods going back must come from a batch that exists, so such a return chooses among batches.
    // In model 0 the list is narrowed to the supplier once its name is known; otherwise
    // ChooseBatch gets an empty filter and works from the current cell.
    if (SysPara.ViewBatch_No.on() && Kind == 'Y') {
        QString extra;
        if (SysPara.SysModel == 0 && !eSupplierCom_Name->text().trimmed().isEmpty())
            extra = QStringLiteral(" and Supplier_Com = ") + QuotedStr(eSupplier_Com->text()) + ' ';
        return ChooseBatch(extra);
    }
    const bool goodsColumn = c == col(iID) || c == col(iName) || c == col(iUnit) || c == col(iPattern) || c == col(iColor) ||
                             c == col(iCreate_Addr) || c == col(iAuthorize_No);
    if (!goodsColumn) return;
    QString substr;
    // substr receives the arguments for substring, written for the database in use: from the first
    // character, two long. The filter leaves out goods whose code begins with FW.
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    PickMaterial(SysPara.SysModel == 1 ? cell(iName, r) : cell(iID, r),
                           QStringLiteral(" and substring(") + substr + QStringLiteral(")<>'FW' "), 'M');
    if (!CodeResult.Field(QStringLiteral("Material_ID")).isEmpty()) {
        // FillPickedRow puts the chosen goods into the row, and the next call reads the code back
        // from the cell, so the two must stay in this order.
        FillPickedRow(col(iNum));
        fillGoodsRow(r, cell(iID, r));
        focusCell(col(iNum), r);
    }
    // This and the steps below also run when nothing was picked, so a row visited without a choice
    // still gets the header's store if it had none.
    if (Visible(iStorePos_Name) && cell(iStorePos_ID, r).trimmed().isEmpty()) {
        setCell(iStorePos_ID, r, eStorePos_ID->text());
        setCell(iStorePos_Name, r, eStorePos_Name->text());
    }
    if (!cell(iID, r).trimmed().isEmpty()) CalcTotals();
    ApplyAmtModeRule();
}

// Fills the current row from a batch in stock. Batch, dates and store come from the picked batch;
// prices and the rest come through fillGoodsRow as for any other goods. Nothing is written when no
// batch is chosen.
void TInMemo_F::ChooseBatch(const QString& extraFilter) {
    QString store;
    // With one store for the whole document, the batches are limited to it, so it has to be chosen
    // first. With a store per row, batches of all the unit's stores are offered and the pick
    // brings its store along.
    if (!SysPara.MutiStoreIn.on()) {
        if (eStorePos_ID->isVisible() && eStorePos_ID->text().trimmed().isEmpty()) {
            ShowInfo(QStringLiteral("请先选择仓库"));
            eStorePos_ID->setFocus();
            return;
        }
        store = QStringLiteral(" and StorePos_ID = ") + QuotedStr(eStorePos_ID->text()) + ' ';
    }
    QString substr;
    DBVarObj->SqlSubstrArgs(QStringLiteral("Material_ID"), QStringLiteral("1"), QStringLiteral("2"), substr);
    const QString service = QStringLiteral(" and substring(") + substr + QStringLiteral(")<>'FW' ");
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    QString text;
    // Without an extra filter, the current cell must be a goods column, and its row gives the
    // search text. With one, the picker opens from any column that reached this point, with no
    // search text.
    if (extraFilter.isEmpty()) {
        if (c != col(iID) && c != col(iName) && c != col(iUnit) && c != col(iPattern) && c != col(iColor) &&
            c != col(iCreate_Addr) && c != col(iAuthorize_No))
            return;
        text = SysPara.SysModel == 1 ? cell(iName, r) : cell(iID, r);
    }
    PickMaterialBatch(text, QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ' + store +
                                          service + extraFilter);
    const QString goods = CodeResult.Field(QStringLiteral("Material_ID"));
    if (goods.isEmpty()) return;
    const auto field = [](const char* name) { return CodeResult.Field(QLatin1String(name)); };
    setCell(iBatch_No, r, field("Batch_No"));
    // Ten characters are the date part of a text such as 2024-05-01 00:00:00.
    setCell(iCreate_Date, r, field("Create_Date").left(10));
    setCell(iValid_Date, r, field("Valid_Date"));
    setCell(iStorePos_Name, r, field("StorePos_Name"));
    setCell(iStorePos_ID, r, field("StorePos_ID"));
    setGoodsCells(r, field);
    setCell(iBar_No, r, field("Bar_No"));
    fillGoodsRow(r, goods);
    focusCell(col(iNum), r);
    CalcTotals();
    btnOK->setEnabled(true);
}

void TInMemo_F::PickDate() {
    const int r = StringGrid1->Row();
    // gridKeyPress sends F2 here from any column but the code and the name, so other columns must
    // fall through without effect. The cursor moves on to the valid-until date whether or not a
    // date was picked.
    if (StringGrid1->Col() != col(iCreate_Date)) return;
    QString d;
    ::PickDate(cell(iCreate_Date, r), d);
    if (!d.isEmpty()) setCell(iCreate_Date, r, d);
    focusCell(col(iValid_Date), r);
}

// --- Totals and the footer

void TInMemo_F::CalcTotals() {
    // The base class puts the sums in the fields first; the steps below work from eShould_Amt.
    TPurchaseDocWindow::CalcTotals();
    // What is paid follows what is due while a new document is typed; a reopened document keeps
    // its stored amount paid in every mode, the audit and browse windows included.
    if (!SysPara.AccDefAmt.on() && ActionCode == 'A' && !Saving && !SysPara.InRealAmtNULL.on())
        eReal_Amt->setText(eShould_Amt->text());
    // Last, because it has to undo the copy above: under payment mode 5 the amount paid must end
    // up blank even though it has just been set to the amount due.
    ApplyAmtModeRule();
}

// The sign is kept: 100 due and 80 paid owes 20, and 100 due with 120 paid shows -20.
void TInMemo_F::CalcOweAmount() { eOwe_Amt->setText(FormatAmt(amount(eShould_Amt) - amount(eReal_Amt))); }

// Payment mode 5 holds no amount paid. Clearing the field fires its textChanged, so the debt and
// the change follow by themselves.
void TInMemo_F::ApplyAmtModeRule() {
    if (eAmtMode_ID->text() == QLatin1String("5")) eReal_Amt->clear();
}

// With 100 received and 86.5 paid, the change is 13.5. With nothing received the field is blank,
// so that an unused calculator does not show a negative change.
void TInMemo_F::CalcChange() {
    if (eAmt->text().trimmed().isEmpty()) {
        eChange->clear();
        return;
    }
    eChange->setText(FormatAmtSep(amount(eAmt) - amount(eReal_Amt)));
}

// Stamps a decision with the operator and the log date, and wipes both when the state goes back to
// undecided. Setting the state from code fires this too, hence the title check: outside the audit
// window nothing is stamped. While an audit document loads it does run, and LoadDocument then
// writes the stored name and date over the stamp.
void TInMemo_F::onAuditStateChanged() {
    if (!windowTitle().contains(QStringLiteral("审核"))) return;
    const int i = eAudit_State->currentIndex();
    const bool decided = i == 0 || i == 1;
    eAudit_Man->setText(decided ? CurOperator.OperatorName : QString());
    eAudit_Date->setText(decided ? MVars->LogDateText : QString());
    // The settings can open name and date for editing, but only while there is a decision for them
    // to belong to.
    const bool man = decided && SysPara.AuditManEdit.on(), date = decided && SysPara.AuditDateEdit.on();
    eAudit_Man->Button->setVisible(man);
    eAudit_Date->Button->setVisible(date);
    eAudit_Man->setEnabled(man);
    eAudit_Date->setEnabled(date);
}

// --- Rows

void TInMemo_F::DeleteCurrentRow() {
    // The X3 power is another restriction: whoever may not change quantities may not remove rows
    // either, since that would have the same effect.
    if (CurOperator.OperatorID != QLatin1String("ADMIN") && DBVarObj->CheckPower(QStringLiteral("X3"))) {
        ShowInfo(QStringLiteral("禁止修改出库数量时不能删除行"));
        return;
    }
    if (!btnDelete->isVisible() || !btnDelete->isEnabled()) return;
    const int r = StringGrid1->Row();
    // A row with a List_No exists in the database and is kept; the operator sets its quantity to 0
    // instead. Rows added while modifying have none yet and can go.
    if (ActionCode == 'E' && !cell(iList_No, r).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("已保存过，不能删除！（如需删除，可将其数量改为0）"));
        return;
    }
    AskDeleteRow(StringGrid1);
    CalcTotals();
}

// Decides whether a cell can be entered, and gridKeyPress also asks it before checking a typed
// character. The narrow modes come first and name the columns they allow; from there on the rules
// name what is refused, and whatever none of them refuses is open.
bool TInMemo_F::CanSelectCell(int c, int r) const {
    const QString title = windowTitle();
    if (title.contains(QStringLiteral("浏览")) || title.contains(QStringLiteral("审核"))) return false;
    // Column 0 holds the row numbers. Refusing it and anything lower also means that a role
    // without a column, whose index is negative, cannot match below.
    if (c <= 0) return false;
    const auto is = [&](std::initializer_list<GridRole> roles) {
        for (GridRole role : roles)
            if (col(role) == c) return true;
        return false;
    };
    if (specialItems()) return is({iValid_Date, iCreate_Date, iFace_Quali, iChk_Conclu, iRow_Remark});
    if (priceAdjusting()) return is({iUnitPrice});
    const bool saved = !cell(iList_No, r).trimmed().isEmpty();
    // In model 1 the operator types the goods' name and, in a new document, also unit, pattern,
    // colour and origin. In the other models these come from the picked goods and are closed.
    if (SysPara.SysModel == 1) {
        if (is({iID, iFirst_Price, iAmt, iHaveNum, iLowest_BuyPrice, iAuthorize_No, iOldPrice})) return false;
        if (modifying() && saved && is({iName})) return false;
        if (ActionCode != 'A' && is({iUnit, iPattern, iColor, iCreate_Addr})) return false;
    } else if (is({iName, iUnit, iPattern, iColor, iCreate_Addr, iAuthorize_No, iHaveNum, iFirst_Price, iAmt,
                   iLowest_BuyPrice, iOldPrice})) {
        return false;
    }
    if (BulkEntry == 'Y' && is({iID, iName})) return false;
    // Under this setting the batch and its dates on a return are not for typing; gridEnter
    // likewise goes from the price straight to the next row.
    if (SysPara.OutArith == QLatin1String("B") && Kind == 'Y' && is({iBatch_No, iCreate_Date, iValid_Date})) return false;
    for (GridRole role : {iCreate_Date, iValid_Date, iBatch_No})
        if (is({role}) && !Visible(role)) return false;
    if (modifying()) {
        // A saved row keeps its goods and its store. To change either, its quantity is set to 0
        // and a new row is added.
        if (saved && is({iID, iBar_No, iStorePos_Name})) return false;
        if (is({iNum}) && CurOperator.OperatorID != QLatin1String("ADMIN") && DBVarObj->CheckPower(QStringLiteral("X3")))
            return false;
        if (BillType == QLatin1String("8") && cellNum(iNum, r) < 0 && is({iBatch_No, iValid_Date, iCreate_Date})) return false;
    }
    return true;
}

// --- Keys

bool TInMemo_F::eventFilter(QObject* watched, QEvent* event) {
    // Sees the keys of all widgets the filter was installed on. F1 comes first so that it works
    // from anywhere, then Enter, then the digit check; what is left goes to the base class.
    if (event->type() == QEvent::KeyPress) {
        auto* e = static_cast<QKeyEvent*>(event);
        if (e->key() == Qt::Key_F1) {   // from anywhere to the change calculator
            eAmt->setFocus();
            eAmt->selectAll();
            return true;
        }
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (enter) {
            // Enter walks the header in the order the operator fills it.
            const QList<std::pair<QWidget*, QWidget*>> next{
                {eIn_Date, eStorePos_ID->isVisible() && eStorePos_ID->isEnabled() ? static_cast<QWidget*>(eStorePos_ID)
                                                                                   : eInvoice_No},
                {eStorePos_ID, eInWare_No}, {eSupplier_Com, eInvoice_No}, {eInvoice_No, eAmtMode_ID},
                {eShouldPay_Date, eTax_Rate}, {esPay_EndDays, eInRemark}, {eInWare_No, eIn_Name}, {eIn_Name, eReal_Amt},
                {eReal_Amt, eAmt}, {eAmt, eChange}, {eChange, btnOK}};
            // The payment mode ends the header, so Enter goes on into the grid.
            if (watched == eAmtMode_ID) {
                FocusFirstCell();
                return true;
            }
            // The first pair that matches decides. A target that depends on the state, such as the
            // store after the date, was worked out when the list was built for this key press.
            for (auto [from, to] : next)
                if (watched == from) {
                    to->setFocus();
                    return true;
                }
            // The debt and the staff move on along the form's order, past the totals nobody types.
            for (QWidget* w : QList<QWidget*>{eOwe_Amt, eChk_Man, eKeep_Man, eAcc_Man, eBuy_Man})
                if (watched == w) {
                    // Goes on to the next control until the focus rests on something that can be
                    // edited. The loop ends when the focus stays where it was, comes back to the
                    // start, leaves the line edits or reaches a writable one, so a form with only
                    // read-only fields cannot hold it.
                    for (QWidget* at = w;;) {
                        NextControl(at);
                        QWidget* next = focusWidget();
                        auto* edit = qobject_cast<QLineEdit*>(next);
                        if (!next || next == at || next == w || !edit || !edit->isReadOnly()) break;
                        at = next;
                    }
                    return true;
                }
        }
        // Keeps letters and signs out of the number of days. Keys that carry no text, such as the
        // arrows, pass, and so does Backspace.
        if (watched == esPay_EndDays && !enter && e->key() != Qt::Key_Backspace && !e->text().isEmpty() &&
            !e->text().at(0).isDigit())
            return true;
    }
    return TPurchaseDocWindow::eventFilter(watched, event);
}

// Filters single characters before they reach a cell. Keys for cells that CanSelectCell refuses
// skip these checks and go to the base class, which also handles what is accepted here, apart from
// the quantity.
void TInMemo_F::gridKeyPress(QKeyEvent* e) {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (e->key() == Qt::Key_Escape) {
        eIn_Date->setFocus();
        return;
    }
    if (e->key() == Qt::Key_F2) {
        if (c == col(iID) || c == col(iName)) ChooseMaterial();
        else PickDate();
        return;
    }
    const QString text = e->text();
    const bool typing = !text.isEmpty() && text.at(0).isPrint();
    if (typing && ActionCode != '0' && CanSelectCell(c, r)) {
        const QChar k = text.at(0);
        // The text the new character would be added to, against which lengths and signs are
        // checked.
        const QString now = typedBase();
        if (c == col(iNum)) {
            // A minus sign is meaningful only for a return. The quantity is typed in here and does
            // not reach the base class.
            const bool signedKey = Kind == 'Y' || isReturn();
            if (signedKey ? RejectSignedKey(k, now) : RejectNumKey(k, now)) return;
            typeIntoCell(text);
            return;
        }
        // Eight digits are a full YYYYMMDD, the form ValidMonths reads. The production date in the
        // next line may also have separators and so takes ten characters, as in 2024-05-01.
        if (c == col(iValid_Date) && (!k.isDigit() || now.size() >= 8)) return;
        if (c == col(iCreate_Date) && (now.size() >= 10 || !(k.isDigit() || k == '-' || k == '/' || k == '.'))) return;
        // The store is chosen from a list, because its code sits in the hidden iStorePos_ID;
        // typing a name here would part the two.
        if (c == col(iStorePos_Name)) return;
    }
    TPurchaseDocWindow::gridKeyPress(e);
}

// Enter walks a row in the order goods are received: bar code or goods, quantity, price, batch,
// production date, valid-until date, then the next row. Hidden columns are skipped on the way, and
// a blank quantity, price or batch holds the cursor where it is.
void TInMemo_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const QString text = StringGrid1->Cells(c, r).trimmed();
    const auto right = [this] { stepRight(); };
    const auto toOrNext = [&](GridRole role) {
        if (Visible(role)) focusCell(col(role), r);
        else GotoNextRow();
    };
    if (c == col(iBar_No)) {
        // A bar code that is found fills the row as a pick would and jumps to the quantity. One
        // that is unknown or blank, or a set-up that scans its own numbers, just steps to the
        // right.
        if (!SysPara.SelfNoOnScan.on() && !text.isEmpty()) {
            const QString code = SqlValue(QStringLiteral("select Material_ID from aMaterial where Bar_No=?"), {text});
            if (!code.isEmpty()) {
                setCell(iID, r, code);
                QSqlQuery q = SqlExec(MainDatabase(),
                                      QStringLiteral("select Material_Name,MaterialUnit_Name,Material_Pattern,Color_Name,"
                                                     "Create_Addr from V_aMaterial where Material_ID=?"),
                                      {code});
                if (q.next())
                    for (auto [role, i] : {std::pair{iName, 0}, {iUnit, 1}, {iPattern, 2}, {iColor, 3}, {iCreate_Addr, 4}})
                        setCell(role, r, q.value(i).toString().trimmed());
                fillGoodsRow(r, code);
                focusCell(col(iNum), r);
                CalcTotals();
                return;
            }
        }
        right();
    } else if (c == col(iID)) {
        ChooseMaterial();
    } else if (c == col(iName)) {
        if (text.isEmpty()) ChooseMaterial();
        else right();
    } else if (c == col(iNum)) {
        if (text.isEmpty()) return;
        // Holds the cursor until the quantity of a return carries a minus sign.
        if (Kind == 'Y' && !text.contains('-')) {
            ShowInfo(QStringLiteral("若是退货，请输入负数！"));
            return;
        }
        if (Visible(iUnitPrice)) focusCell(col(iUnitPrice), r);
        else toOrNext(iBatch_No);
    } else if (c == col(iUnitPrice)) {
        if (text.isEmpty()) return;
        if (!Visible(iBatch_No) || (SysPara.OutArith == QLatin1String("B") && Kind == 'Y')) GotoNextRow();
        else focusCell(col(iBatch_No), r);
    } else if (c == col(iBatch_No)) {
        if (text.isEmpty()) return;
        if (!Visible(iCreate_Date)) return toOrNext(iValid_Date);
        // Many batch numbers begin with the production date, so a blank date is filled from it:
        // "20240501A" gives 20240501, and "240501A", with seven characters, gives 240501. Nothing
        // is checked yet; Enter in the date column does that and refuses what is no date.
        if (cell(iCreate_Date, r).trimmed().isEmpty()) setCell(iCreate_Date, r, text.left(text.size() < 8 ? 6 : 8));
        focusCell(col(iCreate_Date), r);
    } else if (c == col(iCreate_Date)) {
        if (text.isEmpty()) {
            PickDate();
            if (StringGrid1->Cells(StringGrid1->Col(), r).trimmed().isEmpty()) return;
        }
        QString d = cell(iCreate_Date, r).trimmed();
        if (!d.isEmpty()) {
            if (!CheckDateText(d)) {
                ShowError(MVars->DateErrorMsg);
                return;
            }
            // The text is written back after the check, so the cell holds d as CheckDateText left
            // it.
            setCell(iCreate_Date, r, d);
        }
        if (!Visible(iValid_Date)) return GotoNextRow();
        // Worked out from the production date and the goods when the cell is blank; a date the
        // operator typed stays.
        if (!d.isEmpty() && cell(iValid_Date, r).trimmed().isEmpty()) {
            QString valid;
            if (ValidDateOf(d, cell(iID, r), valid)) setCell(iValid_Date, r, valid);
        }
        focusCell(col(iValid_Date), r);
    } else if (c == col(iValid_Date)) {
        toOrNext(iFace_Quali);
    } else if (c == col(iUnit)) {
        focusCell(Visible(iColor) ? col(iColor) : col(iNum), r);
    } else if (c == col(iColor)) {
        focusCell(Visible(iBar_No) ? col(iBar_No) : col(iNum), r);
    } else if (c == col(iTax_Rate) || c == col(iPre_RetailPrice) || c == col(iPre_JobPrice) || c == col(iCreate_Addr) ||
               c == col(iAuthorize_No) || c == col(iChk_Conclu) || c == col(iRow_Remark)) {
        GotoNextRow();
    } else if (c == col(iStorePos_Name)) {
        PickStoreCell();
        GotoNextRow();
    } else {
        right();
    }
}

// --- Cancel, close

void TInMemo_F::btnCancelClick() {
    // The question about unsaved changes comes only while there is something to save, and keeping
    // them ends the cancel here with nothing touched.
    if (btnOK->isEnabled() && KeepChanges(ActionCode)) return;
    // The names go into the input history before clearDocument empties their fields.
    for (QLineEdit* e : QList<QLineEdit*>{eIn_Name, eChk_Man, eKeep_Man, eAcc_Man, eBuy_Man}) SaveInputHistory(e);
    ClearGrid(StringGrid1);
    clearDocument();
    SetEditState(true);
    SetOprHint(QString());
    DBVarObj->DataChanged = false;
    btnPrint->setEnabled(false);
}

void TInMemo_F::closeEvent(QCloseEvent* event) {
    TPurchaseDocWindow::closeEvent(event);
    // The base class may refuse to close, so the caption is cleared only once the event has stayed
    // accepted.
    if (event->isAccepted()) ClearFunctionCaption();
}

// --- The reopener

bool TInMemo_F::LoadDocument(char mode, const QString& inWareNo) {
    // Fills the window from a stored document. Mode 'E' is a full modification, 'V' the audit, 'F'
    // the special items, 'C' the price adjustment, and any other mode browsing. The result is
    // false when the query fails or finds no rows, and that is decided before anything in the
    // window changes, so the caller can simply drop it.
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select * from V_aAuditor where ComUnit_ID=? and InWare_No=? order by aOrder_ID"));
    q.addBindValue(DBVarObj->CurComUnitID);
    q.addBindValue(inWareNo);
    if (!q.exec()) {
        ReportSqlError(q.lastQuery(), q.lastError().text());
        return false;
    }
    QList<QSqlRecord> rows;
    while (q.next()) rows << q.record();
    if (rows.isEmpty()) return false;
    // The rows come in aOrder_ID order, and the header is read from the first of them.
    const QSqlRecord& first = rows.first();
    const auto v = [](const QSqlRecord& rec, const char* f) { return rec.value(QLatin1String(f)).toString().trimmed(); };
    const QString typeName = v(first, "iBillType_Name");
    const QString supplier = v(first, "Supplier_Com");
    // The bill type is asked first, so a return stays a return whatever its supplier; only then
    // does the opening-stock code decide between 'I' and 'N'.
    Kind = v(first, "iBillType_ID") == QLatin1String("2") ? 'Y' : supplier == kOpening ? 'I' : 'N';
    BillType = v(first, "iBillType_ID");
    if (BillType.isEmpty()) BillType = QStringLiteral("1");

    NoAutoNew = true;
    ActionCode = mode;
    for (QWidget* w : QList<QWidget*>{btnAdd, btnInsert, btnDelete, btnBill, btnQry, btnAllIni, btnBigIni, pOprHint})
        w->hide();
    btnPrint->setEnabled(true);
    const bool browse = mode != 'E' && mode != 'V' && mode != 'F' && mode != 'C';
    QString title;
    if (mode == 'E') title = QStringLiteral("修改") + typeName;
    else if (mode == 'V') title = QStringLiteral("审核") + typeName;
    else if (mode == 'F') title = QStringLiteral("修改") + typeName + QStringLiteral(" 特殊项(付款方式、入库日期...)");
    else if (mode == 'C') title = QStringLiteral("入库调价");
    else title = QStringLiteral("浏览") + typeName;
    const QString headOut = v(first, "HeadOutBase_No");
    if (!headOut.isEmpty()) title += QStringLiteral("       注：此单据是供应商出库时自动生成的，供应商出库单号为：") + headOut;
    setWindowTitle(title);
    // Runs after Kind and the title are set, since the columns depend on Kind and the first cell
    // on the title.
    initInGrid();
    if (mode == 'C') {
        // initInGrid has just hidden the old price with the other carrier columns; price adjusting
        // is the mode that shows it beside the new one.
        StringGrid1->SetColWidths(col(iOldPrice), 90);
    }

    eIn_Date->setDate(first.value(QStringLiteral("In_Date")).toDate());
    eInWare_No->setText(inWareNo);
    eSupplier_Com->setText(supplier);
    eInvoice_No->setText(v(first, "Invoice_No"));
    eIn_Name->setText(v(first, "In_Name"));
    eChk_Man->setText(v(first, "Chk_Man"));
    eKeep_Man->setText(v(first, "Keep_Man"));
    eAcc_Man->setText(v(first, "Acc_Man"));
    eBuy_Man->setText(v(first, "Buy_Man"));
    esPay_EndDays->setText(v(first, "sPay_EndDays"));
    const QDate due = first.value(QStringLiteral("ShouldPay_Date")).toDate();
    // Writes over the due date that setting the term has just computed. Years up to 1900 are taken
    // as no date and shown blank; the audit and production dates follow the same rule.
    eShouldPay_Date->setText(due.isValid() && due.year() > 1900 ? DateToYMD(due) : QString());
    eInRemark->setPlainText(v(first, "InRemark"));
    eStorePos_ID->setText(ZeroToBlank(v(first, "StorePos_ID")));
    eAmtMode_ID->setText(v(first, "AmtMode_ID"));
    if (SysPara.Need_InAudit.on()) {
        const QString state = v(first, "Audit_State");
        // Any text other than the two decisions, a blank included, counts as undecided.
        eAudit_State->setCurrentIndex(state == QStringLiteral("通过") ? 0 : state == QStringLiteral("不通过") ? 1 : 2);
        eAudit_Man->setText(v(first, "Audit_Man"));
        const QDate ad = first.value(QStringLiteral("Audit_Date")).toDate();
        eAudit_Date->setText(ad.isValid() && ad.year() > 1900 ? DateToYMD(ad) : QString());
        const bool decided = mode == 'V' && eAudit_State->currentIndex() != 2;
        eAudit_Man->Button->setVisible(decided && SysPara.AuditManEdit.on());
        eAudit_Date->Button->setVisible(decided && SysPara.AuditDateEdit.on());
        eAudit_Man->setEnabled(eAudit_Man->Button->isVisible());
        eAudit_Date->setEnabled(eAudit_Date->Button->isVisible());
    }
    if (eTax_Rate->isVisible() || !SysPara.HideInTax.on())
        ShowAverageTaxRate(QStringLiteral("aAuditor"), QStringLiteral("InWare_No"), inWareNo);

    StringGrid1->SetRowCount(int(rows.size()) + 1);
    bool issued = false;
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& rec = rows[i];
        const int r = i + 1;
        StringGrid1->SetCells(0, r, QString::number(r));
        // The same column shows the goods' own number or the bar code, depending on what this
        // set-up scans.
        if (Visible(iBar_No)) setCell(iBar_No, r, SysPara.SelfNoOnScan.on() ? v(rec, "SelfDef_No") : v(rec, "Bar_No"));
        for (auto [role, field] : {std::pair{iID, "Material_ID"}, {iName, "Material_Name"}, {iUnit, "MaterialUnit_Name"},
                                   {iPattern, "Material_Pattern"}, {iColor, "Color_Name"}, {iCreate_Addr, "Create_Addr"},
                                   {iAuthorize_No, "Authorize_No"}, {iFace_Quali, "Face_Quali"}, {iChk_Conclu, "Chk_Conclu"},
                                   {iRow_Remark, "Row_Remark"}, {iStorePos_Name, "StorePos_Name"},
                                   {iStorePos_ID, "StorePos_ID"}, {iBatch_No, "Batch_No"}, {iValid_Date, "Valid_Date"},
                                   {iList_No, "List_No"}})
            setCell(role, r, v(rec, field));
        const QDate made = rec.value(QStringLiteral("Create_Date")).toDate();
        setCell(iCreate_Date, r, made.isValid() && made.year() > 1900 ? DateToYMD(made) : QString());
        setCell(iTax_Rate, r, TaxRateText(rec.value(QStringLiteral("Tax_Rate"))));
        setCell(iNum, r, FormatQty(rec.value(QStringLiteral("In_Num"))));
        setCell(iFirst_Price, r, FormatAmt(rec.value(QStringLiteral("First_Price"))));
        setCell(iUnitPrice, r, StoredPriceText(rec.value(QStringLiteral("Unit_Price"))));
        setCell(iPre_RetailPrice, r, StoredPriceText(rec.value(QStringLiteral("Pre_RetailPrice"))));
        setCell(iPre_JobPrice, r, StoredPriceText(rec.value(QStringLiteral("Pre_JobPrice"))));
        // The quantity as loaded, kept in a hidden column so that the one before the change stays
        // at hand while the operator edits the visible one.
        setCell(iOldNum, r, cell(iNum, r));
        // A price adjusted before keeps showing the price it had before its first adjustment.
        setCell(iOldPrice, r, v(rec, "Head_No").startsWith(QStringLiteral("TJ"))
                                   ? StoredPriceText(rec.value(QStringLiteral("OldIn_Price")))
                                   : cell(iUnitPrice, r));
        if (StrToFloatSafe(v(rec, "Out_Num")) != 0) issued = true;
    }
    // Neither the lowest price nor the stock on hand is filled for a stored document, so both
    // columns are hidden instead of standing empty.
    StringGrid1->SetColWidths(col(iLowest_BuyPrice), -1);
    if (Visible(iHaveNum)) StringGrid1->SetColWidths(col(iHaveNum), -1);

    // Starts from all open or all closed. The branches below then open the few fields the other
    // modes need, which is why this has to come before them.
    for (QWidget* w : entries()) w->setEnabled(mode == 'E');
    btnOK->setVisible(!browse);
    btnCancel->setVisible(!browse);
    btnLoc->setVisible(!browse && mode != 'V');   // no cell is current in these to start from
    // The grid is among the entries just closed, but it must stay enabled for looking through the
    // rows; what can be edited in it is up to CanSelectCell.
    StringGrid1->setEnabled(true);
    if (mode == 'E') {
        btnInsert->show();
        btnDelete->show();
        // Usable at once: the grid takes the focus as the window comes up, which counts as no entering.
        for (QWidget* tool : QList<QWidget*>{btnInsert, btnDelete, btnTax}) tool->setEnabled(true);
        eAudit_State->setEnabled(false);
        btnOK->setEnabled(true);
    } else if (mode == 'V') {
        eInRemark->setEnabled(true);
        eAudit_State->setEnabled(true);
        btnOK->setEnabled(true);
    } else if (mode == 'F') {
        for (QWidget* w : QList<QWidget*>{eAmtMode_ID, eIn_Date, eInvoice_No, eInRemark, eAmt, eChange}) w->setEnabled(true);
        btnOK->setEnabled(true);
    } else if (mode == 'C') {
        btnOK->setEnabled(true);
    } else {
        eInRemark->setEnabled(false);
    }
    // From here on both narrow modes count as a modification. What sets them apart, the columns
    // they may touch, is read from the title.
    if (mode == 'F' || mode == 'C') ActionCode = 'E';
    btnHisPrice->setEnabled(btnOK->isEnabled());

    CalcTotals();
    // Comes after CalcTotals, whose payment-mode rule may clear the field, so the stored amount is
    // what stays. It is read from the row with aOrder_ID 1.
    eReal_Amt->setText(FormatAmt(SqlValue(
        QStringLiteral("select sum(Real_Amt) from aAuditor where InWare_No=? and ComUnit_ID=? and aOrder_ID=1"),
        {inWareNo, DBVarObj->CurComUnitID})));
    // Number, date and version are kept as they were at loading, so that they remain known after
    // the operator edits the fields.
    LoadedInDate = DateToYMD(eIn_Date->date());
    LoadedNo = inWareNo;
    if (mode != 'E') NSplitNum->setVisible(false);
    LoadedVersion = StoredDocumentVersion(MainDatabase(), kStockInStamp, DBVarObj->CurComUnitID, inWareNo);
    NIndent->setVisible(false);
    NReceipt->setVisible(false);
    // The order wins if the document names one; otherwise the receipt's number is passed on, which
    // may be blank.
    if (!v(first, "InDent_No").isEmpty()) matchPaperRows(QStringLiteral("采购订单"), v(first, "InDent_No"));
    else matchPaperRows(QStringLiteral("供应商回执单"), v(first, "Receipt_No"));

    // A document tied to another one keeps its supplier and store even in a full modification; the
    // remaining modes may not change them at all.
    if (!headOut.isEmpty() || !v(first, "Head_No").isEmpty() || mode != 'E') {
        eSupplier_Com->setEnabled(false);
        eStorePos_ID->setEnabled(false);
    }
    if (Kind == 'I') {
        btnPrint->hide();
        eSupplier_Com->Button->hide();
        eSupplier_Com->setEnabled(false);
    }
    // Once goods of any row have gone out, the store they went out of can no longer be changed.
    if (issued) eStorePos_ID->setEnabled(false);
    if (CurOperator.OperatorID != QLatin1String("ADMIN") &&
        (SysPara.AccDefAmt.on() || DBVarObj->CheckPower(QStringLiteral("WA"))))
        eIn_Date->setEnabled(false);
    FocusFirstCell();
    return true;
}


// Checks whether this operator may open the document in this mode, then builds a window, loads it
// and shows it modally. Each refusal ends here, before a window exists; most tell the operator
// why, while the checks on ownership and on opening stock add no message of their own.
void ReopenInMemo(char mode, const QString& inWareNo) {
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select Input_Man, Supplier_Com, iBillType_Name, Should_Amt, Real_Amt from V_aAuditor "
                                         "where ComUnit_ID=? and InWare_No=? and aOrder_ID=1"),
                          {DBVarObj->CurComUnitID, inWareNo});
    if (!q.next()) {
        ShowInfo(QStringLiteral("此入库单不存在！"));
        return;
    }
    if (!DBVarObj->CheckOwnData(q.value(0).toString().trimmed())) return;
    if (q.value(1).toString().trimmed() == kOpening && !DBVarObj->CheckPower(QStringLiteral("VK"))) return;
    const QString kind = q.value(2).toString().trimmed();
    // Documents made by a transfer or a delivery to a branch are changed through the document they
    // came from. Mode 'E' is what this bars, so they can still be browsed.
    if (mode == 'E' && kind == QStringLiteral("调拨入库单")) {
        ShowInfo(QStringLiteral("此单据是库间调拨时自动生成的，不能修改，只能浏览，如需修改请修改出库的库间调拨单"));
        return;
    }
    if (mode == 'E' && kind == QStringLiteral("配货入库单")) {
        ShowInfo(QStringLiteral("此单据是分店配货时自动生成的，不能修改，只能浏览，如需修改请修改出库的分店配货单"));
        return;
    }
    if (mode == 'E' || mode == 'F') {
        // Where accounting settles the payments, a document with a nonzero sum paid is closed to
        // modification and to the special items. With no payment rows the sum is null, reads as
        // zero and lets the document through.
        if (SysPara.AccDefAmt.on() &&
            StrToFloatSafe(SqlValue(QStringLiteral("select sum(pReal_Amt) from aSupplierPay where ComUnit_ID=? "
                                                                 "and InListNo=?"),
                                                  {DBVarObj->CurComUnitID, inWareNo})) != 0) {
            ShowInfo(QStringLiteral("此单据已被财务结算，不能修改！"));
            return;
        }
        // For an operator under the Y0 restriction, a document is settled when nothing is due or
        // all of it is paid: 100 due and 100 paid is refused, 100 due and 80 paid may be modified.
        const double should = q.value(3).toDouble(), real = q.value(4).toDouble();
        if (CurOperator.OperatorID != QLatin1String("ADMIN") && DBVarObj->CheckPower(QStringLiteral("Y0")) &&
            (should <= 0 || should - real == 0)) {
            ShowInfo(QStringLiteral("帐已结清，不能修改！"));
            return;
        }
    }
    // 'N' is only a start, since LoadDocument replaces Kind with the stored document's own.
    auto* w = new TInMemo_F('N');
    // The document was found above, but the load reads it again and can still fail. The window has
    // not been shown by then, so it is deleted directly.
    if (!w->LoadDocument(mode, inWareNo)) {
        delete w;
        ShowInfo(QStringLiteral("此入库单不存在！"));
        return;
    }
    FitReopenedWindow(w, ReopenedFit::FullWidth);
    ShowModalWindow(w);
}

namespace {
// The initialiser runs as the program starts and enters the window and its reopener under their
// names, so other code can open them without including this class.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TInMemo_F"), [](const WindowRole& role) {
        // A role without a kind opens a plain stock-in. A title given by the role replaces the
        // caption, and with it whatever the title checks in this class make of it.
        auto* w = new TInMemo_F(role.kind ? role.kind : 'N');
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    RegisterReopener(QStringLiteral("ReopenInMemo"), [](const ReopenRequest& r) {
        ReopenInMemo(r.mode, r.documentNo);
        // Reports that the request was taken up, also when ReopenInMemo has refused the document
        // and told the operator so.
        return true;
    });
    return true;
}();
}  // namespace
