// The sales-out window: its columns, header and footer, the kinds its openers give it, a new
// document, cancel, the cell rules and the row commands.
#include "sales/out_memo_window.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "sales/out_memo_roles.h"
#include "sales/client_debts_panel.h"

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
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/record_builder.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "platform/ini_file.h"
#include "config/config_services.h"
#include "sales/out_bill_query.h"
#include "sales/pos_devices.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// The smallest row count of the grid, title row 0 included. LayOutGrid takes the larger of this
// and the present count, so a fresh window offers 15 entry rows, while a grid already grown to 40
// rows keeps its 40.
constexpr int kRows = 16;

using namespace grid_column;

// The 35 columns after the row number, in grid order; "{agio}" is the discount's title.
GridDocSpec outSpec() {
    // Each column gives its role, the key of its width in the ini section, its title, the way it
    // is entered, alignment and colour. Position matters: LayOutGrid puts entry i in grid column i
    // + 1. Titles are starting texts, with {goods}, {agio} and {addr} filled in there. iRefPrice
    // and iUnitPrice carry the same title here but never show it together: without JobPriceSale
    // the first is hidden, with it the second is retitled 批发价.
    return GridDocSpec{
        .iniSection = QStringLiteral("Out"),
        .numberCaption = QStringLiteral("出库单号"),
        .printCaption = QStringLiteral("预览打印&P"),
        .columns = {
            {iBar_No, "iBar_No", "条码号", CellEntry::Typed, kL, kBlue},
            {iID, "iID", "{goods}编号", CellEntry::Goods, kL, kBlack},
            {iName, "iName", "  {goods}名称  ", CellEntry::Concise, kL, kNavy},
            {iPattern, "iPattern", "规格型号", CellEntry::Concise, kL, kNavy},
            {iUnit, "iUnit", "单位", CellEntry::Concise, kC, kNavy},
            {iColor, "iColor", "颜色", CellEntry::Concise, kC, kNavy},
            {iRemain_Num, "iSaveNum", "总库存数", CellEntry::Computed, kR, kRed},
            {iNum, "iNum", " 数量 ", CellEntry::Number, kR, kBlack},
            {iLowest_Amt, "iLowest_Price", "最低售价", CellEntry::Number, kR, kNavy},
            {iRefPrice, "iRefPrice", " 零售价 ", CellEntry::Number, kR, kNavy},
            {iUnitPrice, "iRetail_Price", " 零售价 ", CellEntry::Number, kR, kBlack},
            {iAgio, "iOut_Agio", "{agio}", CellEntry::Number, kL, kBlack},
            {iTax_Rate, "iOut_Tax", "税率%", CellEntry::Number, kR, kBlack},
            {iOutPrice, "iOut_UnitPrice", "折后单价", CellEntry::Number, kR, kNavy},
            {iAmt, "iAmt", "  金 额  ", CellEntry::Computed, kR, kNavy},
            {iScore, "iScore_Amt", " 会员积分 ", CellEntry::Number, kR, kRed},
            {iFitPrice, "iFitPrice", "优惠额", CellEntry::Computed, kR, kNavy},
            {iCreate_Addr, "iCreate_Addr", "{addr}", CellEntry::Concise, kL, kGreen},
            {iBatch_No, "iBatch_No", " 批号 ", CellEntry::Typed, kL, kGreen},
            {iCreate_Date, "iCreate_Date", "生产日期", CellEntry::Date, kL, kRed},
            {iHold_Num, "iHold_Num", "预留数", CellEntry::Computed, kR, kBlue},
            {iInvoice_Num, "iInVoice_Num", "开票数量", CellEntry::Number, kR, kBlack},
            {iStorePos_Name, "iStorePos_Name", "仓 库", CellEntry::Store, kL, kBlack},
            {iOBat_No, "iOBat_No", "出库批号", CellEntry::Typed, kL, kBlack},
            {iRow_Remark, "iRow_Remark", "备 注", CellEntry::Typed, kL, kGreen},
            {iStorePos_ID, "", "仓库编号", CellEntry::Computed, kL, kGreen},
            {iLastPrice, "iPrior_SalePrice", "上次售价", CellEntry::Computed, kR, kBlack},
            {iCost_Price, "iCost_Price", "进货价", CellEntry::Computed, kR, kBlack},
            {iProfit, "iSaleProfit", "毛利润", CellEntry::Computed, kR, kBlack},
            {iProtect_Month, "iProtect_Month", "保质期(月)", CellEntry::Number, kR, kBlack},
            {iInWare_No, "", "入库单号", CellEntry::Computed, kL, kBlack},
            {iOldPrice, "", "修改前单价", CellEntry::Computed, kL, kBlack},
            {iList_No, "", "入库索引号", CellEntry::Computed, kL, kBlack},
            {iOldNum, "", "修改前数量", CellEntry::Computed, kL, kBlack},
            {iOrder_ID, "", "出库序号", CellEntry::Computed, kL, kBlack},
        },
        .printWhat = QStringLiteral("出库单打印"),
    };
}

// Widths kept in ACol.ini [Out] under the keys of earlier versions move to today's keys, once.
void moveOldColumnKeys() {
    // Pairs of former key and present key. The second of a pair must match the key its column has
    // in outSpec, or the moved width would lie under a key that no column reads.
    static const std::pair<const char*, const char*> kMoved[] = {
        {"iRemain_Num", "iSaveNum"},      {"iUnitPrice", "iRetail_Price"},    {"iAgio", "iOut_Agio"},
        {"iTax_Rate", "iOut_Tax"},        {"iOutPrice", "iOut_UnitPrice"},    {"iLowest_Amt", "iLowest_Price"},
        {"iLastPrice", "iPrior_SalePrice"}, {"iProfit", "iSaleProfit"},       {"iScore", "iScore_Amt"},
    };
    const QString section = QStringLiteral("Out");
    TIniFile ini(AppSetup.AppPath + QStringLiteral("ACol.ini"));
    // With no [Out] section there are no widths to move.
    if (!ini.SectionExists(section)) return;
    // The keys are read once, before the loop writes and deletes. That snapshot stays good enough
    // because no present key in the table is also a former key, so one move cannot change the
    // answer for a later pair.
    const QStringList keys = ini.ReadSection(section);
    const auto has = [&keys](const char* key) { return keys.contains(QLatin1String(key), Qt::CaseInsensitive); };
    for (const auto& [old, now] : kMoved) {
        if (!has(old)) continue;
        // A width already kept under the present key wins, and the former one is dropped either
        // way. With iAgio=70 and no iOut_Agio, iOut_Agio becomes 70 and iAgio goes; with both
        // there, iOut_Agio keeps its own value. Deleting the former key is what makes the move
        // happen once.
        if (!has(now)) ini.WriteString(section, QLatin1String(now), ini.ReadString(section, QLatin1String(old), QStringLiteral("0")));
        ini.DeleteKey(section, QLatin1String(old));
    }
}

// What each kind of outgoing document is: its bill type and the client type its opener sets.
struct OutKindDef {
    // The letter the window is opened with; it stays in OutKind and decides layout, defaults and
    // locked cells.
    char kind;
    const char* billType;
    const char* clientType;
};
// Kind 'N' must stay first, as kindDef falls back on the first entry. An empty client type means
// the opener fixes none, and btnAddClick then finds one by other rules; 'D', 'K' and 'B' start
// with the type given here.
constexpr OutKindDef kKinds[] = {
    {'N', "1", ""}, {'Y', "4", ""}, {'D', "5", "02"}, {'K', "2", "00"}, {'B', "3", "00"},
};
// Looks a kind up by its letter. The reference points into the constant table, so it stays valid
// for the whole run.
const OutKindDef& kindDef(char kind) {
    for (const OutKindDef& d : kKinds)
        if (d.kind == kind) return d;
    // An unknown letter gets the definition of 'N', hence bill type "1"; the window's OutKind
    // still holds the letter it was given.
    return kKinds[0];
}

// A right-aligned money field of limited width. Read-only is the default because such a field
// usually shows a result; callers pass false for an amount the user may type. It has no parent
// until a layout takes it in.
QLineEdit* amountField(bool readOnly = true) {
    auto* e = new QLineEdit;
    e->setReadOnly(readOnly);
    e->setAlignment(Qt::AlignRight);
    e->setMaximumWidth(110);
    return e;
}
}  // namespace

// Order matters here. The old width keys move first, because formCreate lays out the grid and ends
// that with LoadColWidths. The builders come next, since formCreate shows, hides, clears and
// disables the widgets they make. The event filter goes on after that, when the child widgets it
// is installed on exist.
TOutMemo_F::TOutMemo_F(char kind, QWidget* parent)
    : TGridDocWindow(outSpec(), parent), OutKind(kind), BillType(QString::fromLatin1(kindDef(kind).billType)) {
    moveOldColumnKeys();
    // The sales header and footer, with the design's number, handler, quantity total and remark.
    buildHeader();
    buildFooter();
    buildFunctionMenu();
    buildGridMenu();
    buildPosParts();
    btnPrint->setEnabled(false);   // until a document is saved or reopened
    btnQuickPrint = AddQuickPrintButton();
    buildRecipeImport();
    // PosMode is read at the click, not when connecting: the window factory sets it to 'Y' after
    // the constructor has returned.
    connect(btnBill, &QPushButton::clicked, this, [this] {
        if (PosMode == 'Y') OpenPosBillQry();
        else OpenQryBillOut(this);
    });
    connect(btnQry, &QPushButton::clicked, this, [this] { OpenQryOutMemo(this); });
    formCreate();
    // The window previews the keys of the sales header and footer too: F5 and the front
    // desk's keys work from every field.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    watchAmtModeKeys();
}

// Creates the header's fields, places them, lists them in entries_ and connects their signals
// last. Fields are made whatever the settings say, and formCreate, LayOutGrid and the two kind
// layouts decide which are seen. Other methods can therefore read or fill a field without asking
// whether it exists, and use shown() where visibility matters.
void TOutMemo_F::buildHeader() {
    auto* box = new QWidget;
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    const auto label = [](const QString& text) { return new QLabel(text); };
    const auto code = [](int maxLen) {
        auto* e = new TComboSMEdit;
        e->setMaxLength(maxLen);
        e->setMaximumWidth(110);
        return e;
    };
    lClientType_ID = label(QStringLiteral("客户类型"));
    eClientType_ID = code(2);
    eClientType_Name = new QLabel;
    lClient_ID2 = label(QStringLiteral("客户"));
    eClient_ID2 = code(15);
    eClient_Name = new QLabel;
    eClient_Name->setMinimumWidth(160);
    mClient_Name = new TComboSMEdit;
    mClient_Name->setMaxLength(50);
    mClient_Name->setObjectName(QStringLiteral("mClient_Name"));
    mClient_Name->hide();
    lStorePos_ID = label(QStringLiteral("仓库"));
    eStorePos_ID = code(10);
    eStorePos_Name = new QLabel;
    lBizType = label(QStringLiteral("业务类型"));
    eoBizType_ID = code(2);
    eoBizType_Name = new QLabel;
    lAmtMode = label(QStringLiteral("付款方式"));
    eAmtMode_ID = code(2);
    eAmtMode_Name = new QLabel;
    lPerOut_Date = label(QStringLiteral("出库日期"));
    ePerOut_Date = new QDateEdit;
    ePerOut_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ePerOut_Date->setCalendarPopup(true);
    lOutBase_No = label(QStringLiteral("出库单号"));
    // A second pointer to a field that already exists, not a new widget: what PreviewNumber writes
    // through one name is read through the other.
    eOutBase_No = eInDent_No;   // the design's number field
    lSeller = label(SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle);
    eCo_Seller = code(20);
    lLeaguer_Card = label(QStringLiteral("会员卡"));
    eLeaguer_Card = new QLineEdit;
    eLeaguer_Card->setMaximumWidth(130);
    lInvoice_No = label(QStringLiteral("票据号"));
    eInvoice_No = new QLineEdit;
    eInvoice_No->setMaxLength(30);
    eInvoice_No->setMaximumWidth(130);
    eInvoice_No->setObjectName(QStringLiteral("eInvoice_No"));
    lReturnHint = label(QStringLiteral("退货时数量为负数"));
    lReturnHint->setStyleSheet(QStringLiteral("color: red"));
    lStorePos_ID2 = label(QStringLiteral("目的仓库"));
    eStorePos_ID2 = code(10);
    eStorePos_Name2 = new QLabel;
    eStorePos_ID->setObjectName(QStringLiteral("eStorePos_ID"));
    eStorePos_ID2->setObjectName(QStringLiteral("eStorePos_ID2"));
    eoBizType_ID->setObjectName(QStringLiteral("eoBizType_ID"));

    lMediFlow_Code = label(QStringLiteral("药品监管码"));
    eMediFlow_Code = new QLineEdit;
    eMediFlow_Code->setObjectName(QStringLiteral("eMediFlow_Code"));
    eMediFlow_Code->setMaxLength(40);
    eMediFlow_Code->setMinimumWidth(200);
    eMediFlow_Code->setMaximumWidth(236);
    lReceive_Man = label(QStringLiteral("收货人"));
    eReceive_Man = code(20);
    lGet_Days = label(QStringLiteral("收款天数"));
    eGet_Days = new QLineEdit;
    eGet_Days->setObjectName(QStringLiteral("eGet_Days"));
    eGet_Days->setMaximumWidth(60);
    // Up to five digits, or nothing, can be typed. The field is the validator's parent, so the two
    // are freed together.
    eGet_Days->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,5}")), eGet_Days));
    lTrafficMode = label(QStringLiteral("运输方式"));
    eTrafficMode_ID = code(4);
    eTrafficMode_Name = new QLabel;
    lTraffic_Fee = label(QStringLiteral("运费"));
    eTraffic_Fee = new QLineEdit;
    eTraffic_Fee->setMaximumWidth(80);
    eTraffic_Fee->setAlignment(Qt::AlignRight);
    // Digits with at most one point: 12, 12.5 and an empty field pass, a minus sign or a comma
    // cannot be typed. Text set by code is not held back by a validator, which is why
    // SyncFreightRow still strips commas before it converts the fee.
    eTraffic_Fee->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*\\.?\\d*")), eTraffic_Fee));
    cbTraffic_ToAmt = new QCheckBox(QStringLiteral("算应收"));
    lClient_Remark = label(QStringLiteral("客户备注"));
    eClient_Remark = new QLineEdit;
    eClient_Remark->setReadOnly(true);
    lClientPrizeSum = label(QStringLiteral("历次返利总额"));
    eClientPrizeSum = new QLineEdit;
    lHisBuyAmt = label(QStringLiteral("历次购物总额"));
    eHisBuyAmt = new QLineEdit;
    for (QLineEdit* e : {eClientPrizeSum, eHisBuyAmt}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(110);
    }
    eClientType_ID->setObjectName(QStringLiteral("eClientType_ID"));
    eClient_ID2->setObjectName(QStringLiteral("eClient_ID2"));
    eCo_Seller->setObjectName(QStringLiteral("eCo_Seller"));
    eAmtMode_ID->setObjectName(QStringLiteral("eAmtMode_ID"));
    eReceive_Man->setObjectName(QStringLiteral("eReceive_Man"));
    eTrafficMode_ID->setObjectName(QStringLiteral("eTrafficMode_ID"));
    eTraffic_Fee->setObjectName(QStringLiteral("eTraffic_Fee"));

    g->addWidget(lClientType_ID, 0, 0);
    g->addWidget(eClientType_ID, 0, 1);
    g->addWidget(eClientType_Name, 0, 2);
    g->addWidget(lClient_ID2, 0, 3);
    g->addWidget(eClient_ID2, 0, 4);
    // The typed client name shares this cell with the client code, so one of them has to be
    // hidden. The name starts hidden; LayOutGrid brings it out in place of the code when SysModel
    // is 1, and ApplyLossLayout does so for a write-off.
    g->addWidget(mClient_Name, 0, 4);
    g->addWidget(eClient_Name, 0, 5, 1, 2);
    // A transfer's destination stands where the client stands in the other kinds.
    g->addWidget(lStorePos_ID2, 0, 3);
    g->addWidget(eStorePos_ID2, 0, 4);
    g->addWidget(eStorePos_Name2, 0, 5, 1, 2);
    for (QWidget* w : QList<QWidget*>{lStorePos_ID2, eStorePos_ID2, eStorePos_Name2}) w->hide();
    g->addWidget(lOutBase_No, 0, 7);
    g->addWidget(eOutBase_No, 0, 8);
    g->addWidget(lStorePos_ID, 1, 0);
    g->addWidget(eStorePos_ID, 1, 1);
    g->addWidget(eStorePos_Name, 1, 2);
    g->addWidget(lBizType, 1, 3);
    g->addWidget(eoBizType_ID, 1, 4);
    g->addWidget(eoBizType_Name, 1, 5);
    g->addWidget(lReturnHint, 1, 6);
    g->addWidget(lPerOut_Date, 1, 7);
    g->addWidget(ePerOut_Date, 1, 8);
    g->addWidget(lAmtMode, 2, 0);
    g->addWidget(eAmtMode_ID, 2, 1);
    QWidget* amtModes = buildAmtModeGrid();
    auto* modeName = new QHBoxLayout;
    modeName->addWidget(eAmtMode_Name, 1);
    modeName->addWidget(cbOtherAmtMode);
    g->addLayout(modeName, 2, 2);
    g->addWidget(lSeller, 2, 3);
    g->addWidget(eCo_Seller, 2, 4);
    g->addWidget(lLeaguer_Card, 2, 5);
    g->addWidget(eLeaguer_Card, 2, 6);
    g->addWidget(lInvoice_No, 2, 7);
    g->addWidget(eInvoice_No, 2, 8);
    auto* more = new QHBoxLayout;
    // These optional fields share one horizontal row instead of grid cells. A hidden widget takes
    // no room in the layout, so the ones the settings leave visible close up to the left, against
    // the stretch at the end.
    for (QWidget* w : QList<QWidget*>{lTrafficMode, eTrafficMode_ID, eTrafficMode_Name, lTraffic_Fee, eTraffic_Fee, cbTraffic_ToAmt,
                                      lMediFlow_Code, eMediFlow_Code, lReceive_Man, eReceive_Man, lGet_Days, eGet_Days, lClient_Remark, eClient_Remark, lClientPrizeSum, eClientPrizeSum,
                                      lHisBuyAmt, eHisBuyAmt})
        more->addWidget(w);
    more->addStretch(1);
    g->addLayout(more, 3, 0, 1, 9);
    g->addWidget(buildReopenParts(), 4, 0, 1, 9);
    g->addWidget(buildCarPanel(), 5, 0, 1, 9);
    g->setColumnStretch(6, 1);
    // The client's debts stand above the header, where the counter sees them first.
    auto* head = new QWidget;
    auto* v = new QVBoxLayout(head);
    v->setContentsMargins(0, 0, 0, 0);
    pClientOwe = new TClientDebtsPanel;
    v->addWidget(pClientOwe);
    v->addWidget(box);
    v->addWidget(amtModes);
    SetHead(head);

    // The fields that are locked while no document is open: formCreate disables this list and
    // btnAddClick enables it. A new header field that is left out would accept typing before 新建.
    // buildFooter adds the footer's fields to the same list.
    entries_ << eClientType_ID << eClient_ID2 << mClient_Name << eStorePos_ID << eStorePos_ID2 << eoBizType_ID << eAmtMode_ID
             << ePerOut_Date << eInvoice_No << eCo_Seller << eLeaguer_Card << eMediFlow_Code << eReceive_Man << eGet_Days << eTrafficMode_ID << eTraffic_Fee << cbTraffic_ToAmt;

    // Shows the name that belongs to a code. The statement must have two placeholders, the code
    // first and the current unit second. A blank code clears the name without a query.
    const auto lookupName = [](QLabel* name, const QString& sql, const QString& code) {
        name->setText(code.trimmed().isEmpty() ? QString() : SqlValue(sql, {code.trimmed(), DBVarObj->CurComUnitID}));
    };
    // These handlers hang on textChanged, which setText raises as well as typing. A code put in by
    // a picker, by btnAddClick or by clear() therefore updates what depends on it with no further
    // call.
    connect(eClientType_ID, &QLineEdit::textChanged, this, &TOutMemo_F::eClientType_IDChange);
    connect(eClient_ID2, &QLineEdit::textChanged, this, &TOutMemo_F::eClient_ID2Change);
    connect(eLeaguer_Card, &QLineEdit::textChanged, this, &TOutMemo_F::eLeaguer_CardChange);
    connect(ePerOut_Date, &QDateEdit::dateChanged, this, &TOutMemo_F::PreviewNumber);
    connect(eStorePos_ID, &QLineEdit::textChanged, this, &TOutMemo_F::eStorePos_IDChange);
    connect(eStorePos_ID2, &QLineEdit::textChanged, this, [=, this](const QString& t) {
        lookupName(eStorePos_Name2, QStringLiteral("select StorePos_Name from aStorePos where StorePos_ID=? and ComUnit_ID=?"), t);
    });
    connect(eStorePos_ID2, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eStorePos_ID2BtnClick);
    // A blank mode clears the name without a query. The received amount is looked at again on each
    // change, so the default "1" that btnAddClick writes passes through here too.
    connect(eAmtMode_ID, &QLineEdit::textChanged, this, [this](const QString& t) {
        eAmtMode_Name->setText(t.trimmed().isEmpty() ? QString()
                                                     : SqlValue(QStringLiteral("select AmtMode_Name from cAmtMode where AmtMode_ID=?"),
                                                                       {t.trimmed()}));
        ClearRealAmtIfUnpaid();
    });
    // The code is bound as a number here, unlike the payment mode's text, so "03" and "3" look up
    // the same transport mode.
    connect(eTrafficMode_ID, &QLineEdit::textChanged, this, [this](const QString& t) {
        eTrafficMode_Name->setText(
            t.trimmed().isEmpty() ? QString()
                                  : SqlValue(QStringLiteral("select TrafficMode_Name from cTrafficMode where TrafficMode_ID=?"),
                                                    {StrToIntSafe(t.trimmed())}));
    });
    connect(eoBizType_ID, &QLineEdit::textChanged, this, &TOutMemo_F::eoBizType_IDChange);
    connect(eoBizType_ID, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eoBizType_IDBtnClick);
    connect(eStorePos_ID, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eStorePos_IDBtnClick);
    connect(eAmtMode_ID, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eAmtMode_IDBtnClick);
    connect(eClientType_ID, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eClientType_IDBtnClick);
    connect(eClient_ID2, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eClient_ID2BtnClick);
    connect(mClient_Name, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::mClient_NameBtnClick);
    connect(eCo_Seller, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eCo_SellerBtnClick);
    connect(eReceive_Man, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eReceive_ManBtnClick);
    connect(eTrafficMode_ID, &TComboSMEdit::ButtonClick, this, &TOutMemo_F::eTrafficMode_IDBtnClick);
    connect(pClientOwe, &TClientDebtsPanel::DocumentChanged, this, &TOutMemo_F::ShowClientDebts);
    // The freight row follows the end of editing, not each keystroke: typing 120 syncs once with
    // 120 instead of with 1, 12 and 120. The tick uses clicked for a similar reason: setChecked,
    // as in clearOwnFields, does not emit it and so leaves the rows alone.
    connect(eTraffic_Fee, &QLineEdit::editingFinished, this, &TOutMemo_F::SyncFreightRow);
    connect(cbTraffic_ToAmt, &QCheckBox::clicked, this, &TOutMemo_F::SyncFreightRow);
}

// Creates the amounts, the cash panel, the handlers and the remark, then connects them so that
// amounts follow each other: a change of the receivable or received amount recalculates the debt,
// and a change of the received or cash amount recalculates the change. As with the header,
// visibility is settled later in formCreate and the layouts.
void TOutMemo_F::buildFooter() {
    auto* box = new QWidget;
    auto* g = new QGridLayout(box);
    g->setContentsMargins(0, 0, 0, 0);
    lOShould_Amt = new QLabel(QStringLiteral("应收金额"));
    eOShould_Amt = amountField();
    lOReal_Amt = new QLabel(QStringLiteral("实收金额"));
    eOReal_Amt = amountField(false);
    lOwe_Amt = new QLabel(QStringLiteral("欠款"));
    eOwe_Amt = amountField();
    lTotalOut_Agio = new QLabel(QStringLiteral("总") + (SysPara.AgioTitle.isEmpty() ? QStringLiteral("折扣") : SysPara.AgioTitle));
    eTotalOut_Agio = amountField(false);
    btnAgio = new QPushButton(QStringLiteral("设置"));
    lOut_Tax = new QLabel(QStringLiteral("税率(%)"));
    eOut_Tax = amountField(false);
    btnSetTax = new QPushButton(QStringLiteral("设置"));
    lFitPrice = new QLabel(QStringLiteral("优惠合计"));
    eFitPrice = amountField();
    lSaleProfit = new QLabel(QStringLiteral("毛利合计"));
    eSaleProfit = amountField();
    lOPreShould_Amt = new QLabel(QStringLiteral("返利前应收"));
    eOPreShould_Amt = amountField();
    lClient_Prize = new QLabel(QStringLiteral("客户返利"));
    eClient_Prize = amountField(false);
    eClient_Prize->setObjectName(QStringLiteral("eClient_Prize"));
    cbCacuAgio = new QCheckBox(QStringLiteral("自动算折扣"));
    gbScoreChild = buildScoreGroup();
    pCharge = new QWidget;
    auto* charge = new QHBoxLayout(pCharge);
    charge->setContentsMargins(0, 0, 0, 0);
    eAmt = amountField(false);
    eChange = amountField();
    eAmtSum = amountField();
    charge->addWidget(new QLabel(QStringLiteral("收现")));
    charge->addWidget(eAmt);
    charge->addWidget(new QLabel(QStringLiteral("找零")));
    charge->addWidget(eChange);
    charge->addWidget(new QLabel(QStringLiteral("金额合计")));
    charge->addWidget(eAmtSum);
    btnPrintPos = new QPushButton(QStringLiteral("打印小票&5"));
    btnPrintPos->setEnabled(false);
    charge->addWidget(btnPrintPos);
    auto* keyHint = new QLabel(QStringLiteral("F1=收现 F5=保存 F9=打印POS小票 "));
    keyHint->setObjectName(QStringLiteral("lKeyHint"));
    charge->addWidget(keyHint);
    lRemark = new QLabel(QStringLiteral("说  明"));

    eNumSum->setMaximumWidth(110);
    eNumSum->setAlignment(Qt::AlignRight);
    // A handler's whole name shows beside the pick-list button ("超级管理员" is the longest default).
    const auto handler = [this](TComboSMEdit* e, const char* name) {
        e->setMaxLength(20);
        e->setObjectName(QLatin1String(name));
        // The width comes from the font, not a fixed figure. If the sample name measures 80
        // pixels, the field is at least 120 wide, the 40 leaving room for the button, and at most
        // 140.
        e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QStringLiteral("超级管理员")) + 40);
        e->setMaximumWidth(e->minimumWidth() + 20);
        return e;
    };
    handler(eHandle_Man, "eHandle_Man");
    lChk_Man = new QLabel(QStringLiteral("质检员"));
    eChk_Man = handler(new TComboSMEdit, "eChk_Man");
    lKeep_Man = new QLabel(QStringLiteral("库管员"));
    eKeep_Man = handler(new TComboSMEdit, "eKeep_Man");
    lAcc_Man = new QLabel(QStringLiteral("会计"));
    eAcc_Man = handler(new TComboSMEdit, "eAcc_Man");
    lCheck_Man2 = new QLabel(QStringLiteral("复核员"));
    eCheck_Man2 = handler(new TComboSMEdit, "eCheck_Man2");
    cbIS_Invoice = new QCheckBox(QStringLiteral("开票"));
    cbIS_Invoice->setObjectName(QStringLiteral("cbIS_Invoice"));
    lInVoice_Type = new QLabel(QStringLiteral("开票类型"));
    eInVoice_Type = handler(new TComboSMEdit, "eInVoice_Type");
    auto* handlers = new QHBoxLayout;
    for (QWidget* w : QList<QWidget*>{lClient_Prize, eClient_Prize, lOPreShould_Amt, eOPreShould_Amt})
        handlers->addWidget(w);
    for (QWidget* w : QList<QWidget*>{cbIS_Invoice, lInVoice_Type, eInVoice_Type, lChk_Man, eChk_Man, lKeep_Man, eKeep_Man, lAcc_Man, eAcc_Man, lCheck_Man2, eCheck_Man2})
        handlers->addWidget(w);
    handlers->addStretch(1);
    g->setColumnStretch(10, 1);
    g->addWidget(new QLabel(QStringLiteral("经手人")), 0, 0);
    g->addWidget(eHandle_Man, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("数量")), 0, 2);
    g->addWidget(eNumSum, 0, 3);
    g->addWidget(lOShould_Amt, 0, 4);
    g->addWidget(eOShould_Amt, 0, 5);
    g->addWidget(lOReal_Amt, 0, 6);
    g->addWidget(eOReal_Amt, 0, 7);
    g->addWidget(lOwe_Amt, 0, 8);
    g->addWidget(eOwe_Amt, 0, 9);
    g->addWidget(lTotalOut_Agio, 1, 0);
    g->addWidget(eTotalOut_Agio, 1, 1);
    g->addWidget(btnAgio, 1, 2);
    g->addWidget(lOut_Tax, 1, 3);
    g->addWidget(eOut_Tax, 1, 4);
    g->addWidget(btnSetTax, 1, 5);
    g->addWidget(cbCacuAgio, 1, 6);
    g->addWidget(lFitPrice, 1, 7);
    g->addWidget(eFitPrice, 1, 8);
    g->addWidget(lSaleProfit, 1, 9);
    g->addWidget(eSaleProfit, 1, 10);
    g->addWidget(pCharge, 2, 0, 1, 11);
    g->addLayout(handlers, 3, 0, 1, 11);
    g->addWidget(lRemark, 4, 0);
    g->addWidget(eRemark, 4, 1, 1, 9);
    g->addWidget(gbScoreChild, 5, 0, 1, 11);
    SetFoot(box);

    // Joins these fields to the header's list, so they are locked and unlocked together with it.
    entries_ << eOReal_Amt << eTotalOut_Agio << eOut_Tax << eClient_Prize << eAmt << eChk_Man << eKeep_Man << eAcc_Man << eCheck_Man2 << eInVoice_Type;
    // The text now in the field is saved before the list opens, so that a name just typed can be
    // among those offered. The lambda copies the pointer, because the loop variable is gone by the
    // time the button is clicked.
    for (TComboSMEdit* e : {eChk_Man, eKeep_Man, eAcc_Man, eCheck_Man2, eInVoice_Type})
        connect(e, &TComboSMEdit::ButtonClick, this, [e] {
            SaveInputHistory(e);
            PickInputHistory(e);
        });

    // The received amount feeds three places: the change, the debt and the sum in the cash panel.
    // Being on textChanged, this also runs when the amount is set or cleared by code.
    connect(eOReal_Amt, &QLineEdit::textChanged, this, [this](const QString& t) {
        ShowChange();
        ShowOweAmount();
        eAmtSum->setText(t);
    });
    connect(eOShould_Amt, &QLineEdit::textChanged, this, &TOutMemo_F::ShowOweAmount);
    connect(eAmt, &QLineEdit::textChanged, this, &TOutMemo_F::ShowChange);
    connect(btnPrintPos, &QPushButton::clicked, this, &TOutMemo_F::btnPrintPosClick);
    connect(btnAgio, &QPushButton::clicked, this, &TOutMemo_F::btnAgioClick);
    connect(btnSetTax, &QPushButton::clicked, this, &TOutMemo_F::SetAllTaxRates);
    connect(cbCacuAgio, &QCheckBox::clicked, this, &TOutMemo_F::cbCacuAgioClick);
    // The row goes first because it recalculates the totals, the captions after it. A rebate of 50
    // on a sale gives a service row of quantity 1 at price -50 and turns the caption to 返利后应收;
    // emptying the field clears that row's amounts and brings 应收金额 back.
    connect(eClient_Prize, &QLineEdit::editingFinished, this, [this] {
        SyncRebateRow();
        ShowRebateAmount();
    });
}

// Tells whether the widget itself has been hidden, not whether it is on screen. The difference
// counts because btnAddClick can run before the window is first shown, when isVisible would be
// false for each field. A field inside a hidden panel still answers true, so ask about the panel,
// as frontDeskKey does with pCharge.
bool TOutMemo_F::shown(const QWidget* w) const { return !w->isHidden(); }

// Sets the window up in layers: first what the settings show, then what the kind changes, then the
// grid and the two special layouts, and last the empty, locked state with no document open. Later
// layers are meant to win over earlier ones, so a new rule belongs after those it has to override.
void TOutMemo_F::formCreate() {
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("销售出库") : MVars->FormCaption);
    PrepareForm(this);
    const auto show = [](std::initializer_list<QWidget*> ws, bool visible) {
        for (QWidget* w : ws) w->setVisible(visible);
    };
    show({pCharge}, !SysPara.HideCharge.on());
    // The store stands either in the header, for the whole document, or in a column of the rows
    // when MutiStoreOut is on. A transfer ('K') keeps it in the header whatever the setting, and
    // LayOutGrid hides the column to match.
    show({lStorePos_ID, eStorePos_ID, eStorePos_Name}, !SysPara.MutiStoreOut.on() || OutKind == 'K');
    show({lBizType, eoBizType_ID, eoBizType_Name}, SysPara.ViewBizType.on());
    show({lOut_Tax, eOut_Tax}, SysPara.ViewOutTax.on());
    show({btnSetTax}, SysPara.OutMemoTax.on());
    show({lFitPrice, eFitPrice}, SysPara.CacuFitPrice.on());
    show({lSaleProfit, eSaleProfit}, SysPara.ViewSaleProfit.on());
    show({cbCacuAgio}, SysPara.OutViewAgio.on());
    CacuAgio = SysPara.CacuAgio.on();
    cbCacuAgio->setChecked(CacuAgio);
    show({lAmtMode, eAmtMode_ID, eAmtMode_Name}, !SysPara.HideAmtMode.on());
    show({eHandle_Man}, !SysPara.HideHandleMan.on());
    show({lOReal_Amt, eOReal_Amt}, !SysPara.HideRealAmt.on());
    show({lClient_ID2, eClient_ID2, eClient_Name}, !SysPara.HideClient.on());
    show({lClientType_ID, eClientType_ID, eClientType_Name}, !SysPara.OutHideClientType.on() && !SysPara.HideClient.on());
    show({lLeaguer_Card, eLeaguer_Card, gbScoreChild}, !SysPara.HideScore.on());
    show({lClient_Prize, eClient_Prize, lClientPrizeSum, eClientPrizeSum}, SysPara.RidClientPrize.on());
    show({lOPreShould_Amt, eOPreShould_Amt}, false);   // while a rebate stands
    // A hidden field still carries a loaded document's code through its save.
    show({lMediFlow_Code, eMediFlow_Code}, QStringList{"1", "3", "5"}.contains(SysPara.SeriesNo));
    show({lReceive_Man, eReceive_Man}, SysPara.ViewReceiveMan.on());
    show({lGet_Days, eGet_Days}, SysPara.ViewGetDays.on());
    show({lTrafficMode, eTrafficMode_ID, eTrafficMode_Name, lTraffic_Fee, eTraffic_Fee, cbTraffic_ToAmt}, SysPara.ViewTraffic.on());
    show({lClient_Remark, eClient_Remark}, SysPara.ClientRemark.on());
    show({lHisBuyAmt, eHisBuyAmt}, SysPara.OutHisBuyAmt.on());
    show({lChk_Man, eChk_Man}, SysPara.ViewChkMan.on());
    show({lKeep_Man, eKeep_Man}, SysPara.ViewKeepMan.on());
    show({lAcc_Man, eAcc_Man}, SysPara.ViewAccMan.on());
    show({lCheck_Man2, eCheck_Man2}, SysPara.OutReCheckMan.on());
    show({lInVoice_Type, eInVoice_Type}, SysPara.OutViewInvoiceMemo.on());
    // The invoice type goes with the invoice, so either setting offers the tick.
    show({cbIS_Invoice}, SysPara.ProfitRidInvoice.on() || SysPara.OutViewInvoiceMemo.on());
    show({pCar, btnCarFixQry}, SysPara.SeriesNo == QLatin1String("4"));
    show({btnPrintBan}, SysPara.SeriesNo == QLatin1String("4") && !SysPara.Store_Fix.on());
    ShowTotalDiscount();
    if (SysPara.AccDefAmt.on()) {
        // Amounts received are entered by finance.
        eOReal_Amt->setReadOnly(true);
        eOReal_Amt->setStyleSheet(QStringLiteral("background: #DBDBDB"));
    }
    // The logon date is preferred to the computer's date, which serves when the former is not
    // valid.
    ePerOut_Date->setDate(MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate());
    NoAutoNew = false;

    // What the opener of the kind adds.
    lReturnHint->setVisible(OutKind == 'Y');
    if (OutKind == 'Y') {
        lPerOut_Date->setText(QStringLiteral("退货日期"));
        lOutBase_No->setText(QStringLiteral("退货单号"));
        lAmtMode->setText(QStringLiteral("退货方式"));
        lRemark->setText(QStringLiteral("退货原因"));
        // A return starts from a negative quantity, in line with the red hint in the header. Other
        // kinds start from 1, or from an empty quantity when HideDefOutNum is on.
        DefaultQty = QStringLiteral("-1");
    } else {
        DefaultQty = SysPara.HideDefOutNum.on() ? QString() : QStringLiteral("1");
    }
    if (OutKind == 'K') show({lStorePos_ID, eStorePos_ID, eStorePos_Name}, true);
    NHideRemainNum->setChecked(SysPara.HideRemainNum.on());
    // The grid is laid out before the loss and transfer layouts. LayOutGrid gives each column a
    // width again and may show mClient_Name, so run after them it would bring back price columns
    // and fields they had taken away.
    InitGrid();
    ApplyLossLayout();
    ApplyTransferLayout();
    clearOwnFields();
    // Locks the listed fields until btnAddClick enables them. The two calls below complete the
    // closed state: the buttons are switched off, and the empty hint resets ActionCode to '0'.
    for (QWidget* w : entries_) w->setEnabled(false);
    SetEditState(true);
    SetOprHint(QString());
}

// The kind is one value for the whole application, so with a sale and a return open side by side
// it may hold the other window's letter. Activation and showing set it; btnAddClick and
// eStorePos_ID2BtnClick set it again themselves, as btnAddClick can run before either event has
// come.
void TOutMemo_F::ensureOwnKind() const { DBVarObj->OutBillKind = OutKind; }

bool TOutMemo_F::event(QEvent* e) {
    // The pickers and queries read the application-wide kind: the active window sets its own.
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show) ensureOwnKind();
    return TGridDocWindow::event(e);
}

// The front desk's keys: F1 cash, F9 the receipt, F7 the cash drawer (right Y1).
bool TOutMemo_F::frontDeskKey(int key) {
    // The result says whether the key belongs to the front desk, not whether something happened.
    // Callers stop handling the key on true.
    if (key != Qt::Key_F1 && key != Qt::Key_F7 && key != Qt::Key_F9) return false;
    // With the cash panel hidden, the three keys are swallowed without effect instead of passing
    // on to the focused field.
    if (!shown(pCharge)) return true;
    if (key == Qt::Key_F1) eAmt->setFocus();
    if (key == Qt::Key_F9 && btnPrintPos->isEnabled()) btnPrintPosClick();
    if (key == Qt::Key_F7 && DBVarObj->CheckPower(QStringLiteral("Y1"))) {
        // The failure is shown here because an exception must not travel out through Qt's event
        // handling.
        try {
            OpenCashBox();
        } catch (const std::exception& e) {
            ShowError(QString::fromStdString(e.what()));
        }
    }
    return true;
}

// Sees events before the child widgets do, and the order of the checks is their priority: hot
// keys, front desk keys, the car fields, the link field, then Enter in the header. Returning true
// ends the event there; what is left goes to the base filter.
bool TOutMemo_F::eventFilter(QObject* watched, QEvent* e) {
    // The window's hot keys come before the buttons' mnemonics (Alt+R is not 删除一行 here).
    if (e->type() == QEvent::ShortcutOverride && IsHotKey(static_cast<QKeyEvent*>(e))) {
        // Accepting the override tells Qt not to treat the key as a shortcut. It then arrives as
        // an ordinary key press, which the branch below hands to RunHotKey.
        e->accept();
        return true;
    }
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_F5 && offerWhatTheSaleCan()) return true;   // nothing to save yet
        if (RunHotKey(k) || frontDeskKey(k->key()) || carFieldKey(watched, e)) return true;
        // The link is brought by its loader, never typed: only Backspace takes it away.
        if (watched == ePaper_No && k->key() != Qt::Key_Backspace && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter &&
            !k->text().isEmpty())
            return true;
        // Enter moves on through the header by way of HeaderEnter. The grid is left out, so its
        // Enter goes on to the base filter and the grid itself.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && watched != StringGrid1 && watched->isWidgetType()) {
            auto* field = static_cast<QWidget*>(watched);
            // A date field's keys reach the line edit inside it. That inner editor is swapped for
            // ePerOut_Date, the widget the header order knows.
            if (field->parentWidget() == ePerOut_Date) field = ePerOut_Date;
            if (HeaderEnter(field)) return true;
        }
    }
    if (e->type() == QEvent::MouseButtonPress) carFieldKey(watched, e);
    // 打印结算单 prints what 预览打印 prints, and only then.
    if (watched == btnPrint && e->type() == QEvent::EnabledChange) btnPrintBan->setEnabled(btnPrint->isEnabled());
    // On a new document the discount and tax 设置 stand or fall with 保存, whichever path moved it.
    if (watched == btnOK && e->type() == QEvent::EnabledChange && ActionCode == 'A')
        for (QPushButton* b : {btnAgio, btnSetTax}) b->setEnabled(btnOK->isEnabled());
    // The base filter runs before the last two steps, so that the greyed till buttons and the
    // barcode column's width stand over whatever it did with the event.
    const bool handled = TGridDocWindow::eventFilter(watched, e);
    if (watched == StringGrid1) offerWhatTheSaleCan();
    // A column dragged by the mouse never hides or shows the code column against the settings.
    if (e->type() == QEvent::MouseButtonRelease && (watched == StringGrid1->viewport() || watched == StringGrid1->horizontalHeader()->viewport()))
        SetCodeColWidth();
    return handled;
}

// Returns true when it has switched the buttons off, which lets eventFilter swallow F5 on an empty
// till sale. It never switches them on again; that is left to whatever adds the goods row.
bool TOutMemo_F::offerWhatTheSaleCan() {
    // The till's empty sale can neither be saved nor have rows inserted, deleted or found: its
    // grid taking the cursor or a key offers them only once a goods row stands.
    if (PosMode != 'Y' || ActionCode != 'A' || HasGoodsRow()) return false;
    // Disabling btnOK has a further effect: eventFilter sees its EnabledChange and takes btnAgio
    // and btnSetTax along.
    for (QPushButton* b : {btnOK, btnInsert, btnDelete, btnLoc}) b->setEnabled(false);
    return true;
}

void TOutMemo_F::keyPressEvent(QKeyEvent* e) {
    // Handles keys that reach the window itself, in the same order as eventFilter: hot keys, then
    // the front desk, then the base window.
    if (!RunHotKey(e) && !frontDeskKey(e->key())) TGridDocWindow::keyPressEvent(e);
}

// The same CheckPower that grants a right elsewhere, such as Y1 for the cash drawer, is read here
// as a ban: an operator who holds X4 or WB may do less, not more. Mind this sense when adding a
// code.
bool TOutMemo_F::Restricted(const char* code) { return DBVarObj->CheckPower(QString::fromLatin1(code)); }

// An empty action means that no document is open and resets ActionCode to '0'. With a text, such
// as 新建 giving 新建记录, only the hint changes; the caller sets ActionCode itself, as btnAddClick does
// just before.
void TOutMemo_F::SetOprHint(const QString& action) {
    if (action.isEmpty()) {
        ActionCode = '0';
        pOprHint->setText(QStringLiteral("录入请点击新建"));
    } else {
        pOprHint->setText(action + QStringLiteral("记录"));
    }
}

// Switches the buttons between no document (closed) and an open one. ActionCode must be set before
// the call, since btnLoadRecHis depends on it. On opening, btnOK is not touched here; its present
// state is merely copied to other buttons.
void TOutMemo_F::SetEditState(bool closed) {
    btnAdd->setEnabled(closed);
    const QString goods = GoodsWord();
    // The hint names the stock condition just where it applies: a return brings goods in, and
    // PermitOut lifts the condition for the other kinds.
    if (OutKind == 'Y') lSelID->setText(QStringLiteral("双击光标所在行选择") + goods);
    else if (!SysPara.PermitOut.on())
        lSelID->setText(QStringLiteral("有库存的") + goods + QStringLiteral("才能进行出库！双击光标所在行选择") + goods);
    else lSelID->setText(QStringLiteral("双击光标所在行选择") + goods);
    if (closed) {
        btnOK->setEnabled(false);
        lSelID->clear();
        btnInsert->setEnabled(false);
        btnDelete->setEnabled(false);
    }
    // These four follow btnOK, so this has to come after the closed branch, which switches it off.
    for (QPushButton* b : {btnLoc, btnHisPrice, btnAgio, btnSetTax}) b->setEnabled(btnOK->isEnabled());
    btnLoadRecHis->setEnabled(!closed && ActionCode == 'A');
}

void TOutMemo_F::InitGrid() {
    LayOutGrid();
    FocusFirstCell();
}

// Starts afresh each time: titles from outSpec, a width of 64 for each column, then rule after
// rule hides columns by setting the width to -1. Within these rules a column is brought back only
// by SetCodeColWidth, for the barcode, so the order of the others hardly matters. Hidden columns
// keep their cells, and code goes on reading them by role.
void TOutMemo_F::LayOutGrid() {
    StringGrid1->SetColCount(int(spec_.columns.size()) + 1);
    // Laid out again at the front desk while a sale is open: its rows stay.
    StringGrid1->SetRowCount(qMax(kRows, StringGrid1->RowCount()));
    const QString goods = GoodsWord();
    const QString agio = SysPara.AgioTitle.isEmpty() ? QStringLiteral("折扣") : SysPara.AgioTitle;
    const QString addr = SysPara.CreateAddrTitle.isEmpty() ? QStringLiteral("产 地") : SysPara.CreateAddrTitle;
    for (int i = 0; i < spec_.columns.size(); ++i) {
        const GridColumn& c = spec_.columns[i];
        QString title = QString::fromUtf8(c.title);
        title.replace(QStringLiteral("{goods}"), goods).replace(QStringLiteral("{agio}"), agio).replace(QStringLiteral("{addr}"), addr);
        StringGrid1->SetCells(i + 1, 0, title);
        // Resetting the width here lets a column that earlier settings had hidden show again when
        // the grid is laid out anew.
        StringGrid1->SetColWidths(i + 1, 64);
    }
    const auto hide = [this](GridRole r) { StringGrid1->SetColWidths(col(r), -1); };
    const auto title = [this](GridRole r, const QString& t) { StringGrid1->SetCells(col(r), 0, t); };
    if (SysPara.SelfNoOnScan.on()) title(iBar_No, QStringLiteral("自设编号"));
    if (OutKind == 'B') {
        title(iCreate_Addr, QStringLiteral("    ") + addr + QStringLiteral("    "));
        title(iRow_Remark, QStringLiteral("    备 注    "));
    }
    // Price columns: the row's list price is retail or wholesale.
    if (!SysPara.JobPriceSale.on()) {
        hide(iRefPrice);
    } else {
        title(iUnitPrice, QStringLiteral(" 批发价 "));
        if (SysPara.JobHideRetail.on()) hide(iRefPrice);
    }
    for (GridRole r : {iInWare_No, iOldPrice, iList_No, iOldNum, iOrder_ID}) hide(r);
    // Two conditions at once: the setting offers the column and the operator's right lets this
    // user see it. The profit column below works the same way.
    if (!SysPara.PriorSalePrice.on() || !CurOperator.P2) hide(iLastPrice);
    if (!SysPara.ViewSaleProfit.on() || !CurOperator.P6) hide(iProfit);
    hide(iCost_Price);
    if (!SysPara.OutProtectMonth.on()) hide(iProtect_Month);
    if (SysPara.IsHideColor.on()) hide(iColor);
    if (SysPara.HideRemainNum.on()) hide(iRemain_Num);
    if (!SysPara.ViewCreate_Addr.on()) hide(iCreate_Addr);
    if (!SysPara.ViewCreate_Date.on()) hide(iCreate_Date);
    // Batch and production date are hidden together unless OutArith is "B", even when
    // ViewCreate_Date is on.
    if (SysPara.OutArith != QLatin1String("B")) {
        hide(iBatch_No);
        hide(iCreate_Date);
    }
    if (!SysPara.ViewRow_Remark.on()) hide(iRow_Remark);
    if (!SysPara.MutiStoreOut.on() || OutKind == 'K') hide(iStorePos_Name);
    hide(iStorePos_ID);
    if (!SysPara.OBatchNo.on()) hide(iOBat_No);
    // In this mode goods and clients are entered by name: the code column and code fields go, and
    // CanSelectCell opens the name column for typing instead.
    if (SysPara.SysModel == 1) {
        hide(iID);
        eClient_ID2->hide();
        eClient_Name->hide();
        mClient_Name->setVisible(!SysPara.HideClient.on());
    }
    // Without P2 the operator sees no selling prices or amounts, neither in the rows nor in the
    // fields around the grid. formCreate has already applied the settings by then, so this hiding
    // wins over them.
    if (!CurOperator.P2) {
        hide(iUnitPrice);
        hide(iOutPrice);
        hide(iAmt);
        for (QWidget* w : QList<QWidget*>{lOShould_Amt, eOShould_Amt, lOReal_Amt, eOReal_Amt, lOwe_Amt, eOwe_Amt, eOPreShould_Amt,
                                          eClient_Prize, pCharge, gbScoreChild, lFitPrice, eFitPrice, lSaleProfit, eSaleProfit,
                                          lClientPrizeSum, eClientPrizeSum, lHisBuyAmt, eHisBuyAmt})
            w->hide();
        hide(iRefPrice);
    }
    // The right needed depends on what the column holds: P3 while it shows the wholesale price, P2
    // otherwise. An operator with P2 but not P3 sees it when JobPriceSale is off and loses it when
    // the setting is on.
    if (SysPara.JobPriceSale.on() ? !CurOperator.P3 : !CurOperator.P2) hide(iUnitPrice);
    if (!CurOperator.P4) hide(iLowest_Amt);
    // Taken with the rules above, the reference price is left standing when JobPriceSale is on,
    // JobHideRetail is off, the operator has P2 and SeriesNo is "5".
    if (Visible(iRefPrice) && SysPara.SeriesNo != QLatin1String("5")) hide(iRefPrice);
    if (Visible(iLowest_Amt) && !SysPara.ViewLowestPrice.on()) hide(iLowest_Amt);
    if (!CurOperator.P5) hide(iAgio);
    SetCodeColWidth();
    if (!SysPara.OutMemoTax.on()) hide(iTax_Rate);
    if (!SysPara.CacuFitPrice.on()) hide(iFitPrice);
    if (!SysPara.OutViewInvoiceMemo.on()) hide(iInvoice_Num);
    if (SysPara.HideScore.on() || OutKind == 'B') hide(iScore);
    if (!SysPara.ViewHold.on()) hide(iHold_Num);
    // Widths are shared out last, when it is settled which columns are hidden.
    fitColumns();
    NumberRows(StringGrid1);
}

void TOutMemo_F::fitColumns() {
    // Before the window is visible the viewport has no useful width, so the screen's, less 70,
    // stands in for it. showEvent calls this again with the real one.
    const int width = isVisible() ? StringGrid1->viewport()->width() : ScreenArea().width() - 70;
    spreadColumns(width);
    // The code columns are as wide as a whole code, more than their share: the others give it back.
    int total = 0;
    // Hidden columns have the width -1 and count as 0; otherwise each would take a pixel off the
    // total.
    for (int c = 0; c < StringGrid1->ColCount(); ++c) total += qMax(0, StringGrid1->ColWidths(c));
    // The excess is taken off the target and the sharing repeated. With a width of 1000 and a
    // first total of 1080, the second round shares out 920; the code columns again add about 80,
    // which brings the total back to roughly 1000.
    if (total > width) spreadColumns(2 * width - total);
    // Loaded after the sharing, so that widths kept in the ini file take precedence over
    // calculated ones.
    LoadColWidths();
}

// Shares the width out, then lets the two code columns grow past their share, which is why the
// total may exceed the width asked for. fitColumns corrects that with its second round.
void TOutMemo_F::spreadColumns(int width) {
    FitGridColumnsTo(StringGrid1, width);
    SetCodeColWidth();
    // Raises the goods code column to 10 or 8 digits by the FourDir setting, but never narrows it.
    // With digits 7 pixels wide, 8 of them need 7 * 8 + 12 = 68. A hidden column is skipped, since
    // a width would bring it back.
    if (Visible(iID)) StringGrid1->SetColWidths(col(iID), qMax(StringGrid1->ColWidths(col(iID)), codeWidth(SysPara.FourDir.on() ? 10 : 8)));
}

// Codes are read whole: a 13-digit barcode and a goods code need more than their titles.
int TOutMemo_F::codeWidth(int digits) const { return StringGrid1->fontMetrics().horizontalAdvance(QLatin1Char('0')) * digits + 12; }

void TOutMemo_F::SetCodeColWidth() {
    // Whether the barcode column shows depends on one setting at the till and another elsewhere.
    // When it does, it takes the wider of its title and 13 digits; -1 hides it. eventFilter
    // repeats this after a mouse drag.
    const bool scan = PosMode == 'Y' ? !SysPara.HidePosBarNo.on() : SysPara.ScanBar.on();
    const int title = StringGrid1->fontMetrics().horizontalAdvance(StringGrid1->Cells(col(iBar_No), 0)) + 12;
    StringGrid1->SetColWidths(col(iBar_No), scan ? qMax(title, codeWidth(13)) : -1);
}

void TOutMemo_F::showEvent(QShowEvent* event) {
    TGridDocWindow::showEvent(event);
    fitColumns();   // over the width the window really has
    if (PosMode == 'Y') focusPosStart();
}

// Picks the first cell the user can enter: the name when SysModel is 1, as the code column is
// hidden then, otherwise the code, and the barcode before both when its column shows. It relies on
// LayOutGrid having settled the columns.
void TOutMemo_F::FocusFirstCell() {
    int c = SysPara.SysModel == 1 ? col(iName) : col(iID);
    if (Visible(iBar_No)) c = col(iBar_No);
    focusCell(c, 1);
}

// Goes by BillType "3", the bill type of kind 'B'. It runs after the settings and the grid layout
// and hides whatever they left visible, so a setting cannot bring a money field back into a
// write-off.
void TOutMemo_F::ApplyLossLayout() {
    if (BillType != QLatin1String("3")) return;
    // Goods written off are neither paid, carried nor sold by anybody: no money, transport or seller.
    for (QWidget* w : QList<QWidget*>{pCar, lLeaguer_Card, eLeaguer_Card, cbCacuAgio, lSeller, eCo_Seller, pCharge, gbScoreChild, lSelID,
                                      lClient_Prize, eClient_Prize, lOwe_Amt, eOwe_Amt, lOPreShould_Amt, eOPreShould_Amt, lOShould_Amt,
                                      eOShould_Amt, lOReal_Amt, eOReal_Amt, lTotalOut_Agio, eTotalOut_Agio, btnAgio, lAmtMode,
                                      eAmtMode_ID, eAmtMode_Name, cbOtherAmtMode, StringGridAmtMode, lTrafficMode, eTrafficMode_ID,
                                      eTrafficMode_Name, lTraffic_Fee, eTraffic_Fee, cbTraffic_ToAmt, cbIS_Invoice, lFitPrice, eFitPrice, lSaleProfit,
                                      eSaleProfit, lClientPrizeSum, eClientPrizeSum, lHisBuyAmt, eHisBuyAmt, lClientType_ID,
                                      eClientType_ID, eClientType_Name, eClient_ID2, eClient_Name})
        w->hide();
    NSaleMemo->setVisible(false);
    // A fixed, locked text stands where the client would be chosen. clearOwnFields leaves this
    // name alone for bill type "3".
    mClient_Name->show();
    mClient_Name->setText(GoodsWord() + QStringLiteral("报损"));
    mClient_Name->setReadOnly(true);
    mClient_Name->setEnabled(false);
    // The client code sits in a hidden field. clearOwnFields empties it again, so btnAddClick
    // writes the same code for each new write-off.
    eClient_ID2->setText(QStringLiteral("matebad001"));
    for (GridRole r : {iUnitPrice, iAgio, iOutPrice, iTax_Rate, iAmt, iFitPrice, iLowest_Amt, iRefPrice, iLastPrice, iCost_Price, iProfit})
        StringGrid1->SetColWidths(col(r), -1);
}

// A transfer goes from store to store and has no client or seller. The destination fields lie in
// the same header cells as the client's, so showing the one set requires hiding the other.
void TOutMemo_F::ApplyTransferLayout() {
    if (OutKind != 'K') return;
    lStorePos_ID->setText(QStringLiteral("源仓库"));
    for (QWidget* w : QList<QWidget*>{lStorePos_ID2, eStorePos_ID2, eStorePos_Name2}) w->show();
    for (QWidget* w : QList<QWidget*>{lClient_ID2, eClient_ID2, eClient_Name, mClient_Name, lClientType_ID, eClientType_ID,
                                      eClientType_Name, lSeller, eCo_Seller})
        w->hide();
}

void TOutMemo_F::eStorePos_ID2BtnClick() {
    ensureOwnKind();
    // The list is narrowed to the current unit's stores and leaves out the source store, so that
    // source and destination differ when picked from it.
    PickStorePos(eStorePos_ID2->text(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) +
                                                      QStringLiteral(" and StorePos_ID<>") + QuotedStr(eStorePos_ID->text().trimmed()) + ' ');
    const QString store = CodeResult.Field(QStringLiteral("StorePos_ID"));
    // With no store in the result, the destination stays as it was.
    if (store.isEmpty()) return;
    eStorePos_ID2->setText(store);
}

// Empties what belongs to one document, both when the window is set up and when a document is
// cancelled. clear() raises textChanged, so names, change and debt follow through their handlers.
// A new header or footer field needs a place here, or its value carries over into the next
// document.
void TOutMemo_F::clearOwnFields() {
    SaleInFlight.Forget();   // a save in doubt belongs to the document that leaves the screen
    // The casts are needed because the list mixes two pointer types, and a braced list in a for
    // loop must have a single one.
    for (QLineEdit* e : {static_cast<QLineEdit*>(eClientType_ID), static_cast<QLineEdit*>(eClient_ID2),
                         static_cast<QLineEdit*>(eStorePos_ID), static_cast<QLineEdit*>(eStorePos_ID2),
                         static_cast<QLineEdit*>(eoBizType_ID),
                         static_cast<QLineEdit*>(eAmtMode_ID), static_cast<QLineEdit*>(eCo_Seller), eLeaguer_Card,
                         eOShould_Amt, eOReal_Amt, eOwe_Amt, eTotalOut_Agio, eOut_Tax, eFitPrice, eSaleProfit, eOPreShould_Amt,
                         eClient_Prize, eAmt, eChange, eAmtSum, eMediFlow_Code, static_cast<QLineEdit*>(eReceive_Man), eGet_Days, static_cast<QLineEdit*>(eTrafficMode_ID),
                         eTraffic_Fee, eClient_Remark, eClientPrizeSum, eHisBuyAmt, eInvoice_No,
                         static_cast<QLineEdit*>(eChk_Man), static_cast<QLineEdit*>(eKeep_Man), static_cast<QLineEdit*>(eAcc_Man),
                         static_cast<QLineEdit*>(eCheck_Man2)})
        e->clear();
    for (QLineEdit* e : ScoreFields()) e->clear();
    ShowMemberLine(QString());   // the card's line goes with the card
    cbTraffic_ToAmt->setChecked(false);
    ClearOtherAmtModes();
    // Called after the rebate field is emptied, so the pre-rebate amount disappears and the
    // caption goes back to 应收金额.
    ShowRebateAmount();
    // The write-off's fixed client name was set once by ApplyLossLayout and has to survive the
    // clearing.
    if (BillType != QLatin1String("3")) mClient_Name->clear();
    ClearCarFields();
    HeadNo.clear();   // the source belongs to the document saved or given up
    RecMediNo.clear();
    PendingRecipeCheck.clear();
    HidePaperLink();
}

// An empty total discount counts as 1.0, the same default btnAddClick gives when it reads the kept
// value.
QString TOutMemo_F::totalAgio() const {
    const QString t = eTotalOut_Agio->text().trimmed();
    return t.isEmpty() ? QStringLiteral("1.0") : t;
}

// The number the save will most likely take, shown while a new document is entered: it
// follows the date, since numbers run per month.
void TOutMemo_F::PreviewNumber() {
    // Limited to new documents: changing the date of a reopened one must not replace the number it
    // already has. With NoOutNoIni on, the field is left untouched.
    if (ActionCode != 'A' || SysPara.NoOutNoIni.on()) return;
    QString no;
    GetSqlValue(DBVarObj->NewOutBaseNoSql(ePerOut_Date->date()), no);
    eOutBase_No->setText(no);
}

// Opens a new document in a fixed order: ActionCode first, as PreviewNumber and SetEditState read
// it; then the fields are unlocked and filled, general defaults before the rules of client, kind
// and till that overwrite them; then handlers, buttons and remark; the cursor comes last.
void TOutMemo_F::btnAddClick() {
    ensureOwnKind();
    ActionCode = 'A';
    EnableLinkMenus(true);
    SetOprHint(QStringLiteral("新建"));
    if (shown(eGet_Days) && eGet_Days->text().isEmpty()) eGet_Days->setText(QStringLiteral("90"));
    for (QWidget* w : entries_) w->setEnabled(true);
    if (shown(eTotalOut_Agio)) eTotalOut_Agio->setText(DBVarObj->ReadAParaHold(QStringLiteral("TotalOut_Agio"), QStringLiteral("1.0")));
    // The last store used is offered again, or store "1" when there is none yet. With StoreNull
    // on, the field is left for the user to fill.
    if (!SysPara.StoreNull.on()) eStorePos_ID->setText(LastStorePosID.isEmpty() ? QStringLiteral("1") : LastStorePosID);
    eAmtMode_ID->setText(QStringLiteral("1"));
    eOut_Tax->setText(LastOutTax);
    QString biz = LastBizTypeID;
    // Without a remembered type, 'D' and 'K' start with "1" when the field shows, the rest with
    // "2". Later steps override this: JobPriceSale forces "1", and a return ends at "5" and is
    // locked. A return with JobPriceSale on thus goes from "2" to "1" to "5".
    if (biz.isEmpty()) biz = shown(eoBizType_ID) && (OutKind == 'D' || OutKind == 'K') ? QStringLiteral("1") : QStringLiteral("2");
    if (SysPara.JobPriceSale.on()) biz = QStringLiteral("1");
    eoBizType_ID->setText(biz);
    ePerOut_Date->setDate(LastOutDate.isValid() ? LastOutDate : (MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate()));
    // Asked for explicitly because setDate raises dateChanged only when the date really changes.
    // With the field already on that day, no number would appear otherwise.
    PreviewNumber();
    const QString openerType = QString::fromLatin1(kindDef(OutKind).clientType);
    if (!openerType.isEmpty()) eClientType_ID->setText(openerType);
    if (OutKind != 'D' && shown(eClientType_ID) && BillType == QLatin1String("1")) {
        QString type = ReadLineFile(QStringLiteral("ClientType_ID.emd")).trimmed();
        // Kind 'N' does not take over these two types from the file: a stored "02" or "04" becomes
        // "01", while "03" stays. A blank line leaves the field empty, and the check further down
        // fills in "01" if the field shows.
        if (OutKind == 'N' && (type == QLatin1String("02") || type == QLatin1String("04"))) type = QStringLiteral("01");
        eClientType_ID->setText(type);
    }
    if (OutKind == 'Y') {
        eoBizType_ID->setText(QStringLiteral("5"));
        eoBizType_ID->setEnabled(false);
    }
    if (!LastClientID.isEmpty() && !SysPara.ViewSeller.on()) {
        eClient_ID2->setText(LastClientID);
        // Copied after the code is set, because that setText runs eClient_ID2Change first.
        if (SysPara.SysModel == 1) mClient_Name->setText(eClient_Name->text());
    }
    // With the client hidden nobody can choose one, so the personal client is put in, over the
    // remembered one if need be. The command runs before its code is used, so that the client
    // exists. A transfer has no client and is left out.
    if (SysPara.HideClient.on() && OutKind != 'K') {
        eClientType_ID->setText(QStringLiteral("01"));
        RunCommand<bool()>(QStringLiteral("EnsurePersonalClient"));
        eClient_ID2->setText(QStringLiteral("gr001"));
    }
    // Placed after the hidden-client rule so that it wins: a write-off with HideClient on first
    // gets gr001 and ends with matebad001.
    if (BillType == QLatin1String("3")) {
        RunCommand<bool(const QString&)>(QStringLiteral("EnsureLossClient"), GoodsWord() + QStringLiteral("报损"));
        eClient_ID2->setText(QStringLiteral("matebad001"));
        mClient_Name->setText(GoodsWord() + QStringLiteral("报损"));
        mClient_Name->setReadOnly(true);
        mClient_Name->setEnabled(false);
    }
    if (shown(eClientType_ID) && eClientType_ID->text().trimmed().isEmpty()) eClientType_ID->setText(QStringLiteral("01"));
    if (PosMode == 'Y') ApplyPosDefaults();
    // The handlers of the unit's latest document are the likeliest of the next.
    const QList<TComboSMEdit*> handlers{eHandle_Man, eChk_Man, eKeep_Man, eAcc_Man, eCheck_Man2};
    // Finds out whether there is a handler field to fill, which saves the queries when there is
    // none. The main handler does not count when he is fixed to the operator.
    bool anyHandler = false;
    for (TComboSMEdit* e : handlers) anyHandler = anyHandler || (shown(e) && (e != eHandle_Man || !SysPara.HandleManIsOpr.on()));
    if (anyHandler) {
        const QString maxOrder = SqlValue(QStringLiteral("select max(Order_ID) from aOutMemo where ComUnit_ID=?"),
                                                 {DBVarObj->CurComUnitID});
        // Stays empty when the unit has no document yet or the query fails. The loop below then
        // writes nothing, and the new document opens without suggested handlers.
        QVariantList last;
        try {
            if (!maxOrder.isEmpty())
                last = SqlRows(MainDatabase(), QStringLiteral("select a.Out_Name,a.Chk_Man,a.Keep_Man,a.Acc_Man,a.Check_Man from aOutMemo a "
                                                              "where a.ComUnit_ID=? and a.Order_ID=?"),
                               {DBVarObj->CurComUnitID, maxOrder.toLongLong()}, 1)
                           .value(0);
        } catch (const SqlError& e) {
            ShowError(e.message);
        }
        // Values are matched by position, so the columns of the query must keep the order of the
        // handlers list: Out_Name goes to eHandle_Man, Check_Man to eCheck_Man2. Index 0 is
        // skipped when the operator himself is the handler.
        for (int i = 0; i < handlers.size() && i < last.size(); ++i)
            if (shown(handlers[i]) && (i > 0 || !SysPara.HandleManIsOpr.on())) handlers[i]->setText(last[i].toString().trimmed());
    }
    if (SysPara.HandleManIsOpr.on()) {
        eHandle_Man->setText(CurOperator.OperatorName);
        eHandle_Man->setEnabled(false);
    }
    SetEditState(false);
    StringGrid1->setEnabled(true);
    if (SysPara.AutoRemarkOut.on())
        eRemark->setPlainText(SqlValue(QStringLiteral("select ") + SQLLang.TopWord +
                                                  QStringLiteral(" 1 OutRemark from aOutMemo where ComUnit_ID=? order by Order_ID desc"),
                                              {DBVarObj->CurComUnitID}));
    // An operator under this ban may enter documents for today only, so the remembered date is
    // replaced and the field locked; the administrator is exempt. If the date changes here,
    // dateChanged renews the previewed number.
    if (CurOperator.OperatorID != kAdminID && Restricted("WB")) {
        ePerOut_Date->setDate(QDate::currentDate());
        ePerOut_Date->setEnabled(false);
    }
    RowWarningOff = false;
    if (PosMode == 'Y') ApplyPosCursor();
    else focusNewDocument();
}

// A new document starts at its client; with the client already there (the last document's),
// at the salesperson or else the invoice number.
void TOutMemo_F::focusNewDocument() {
    // OpenOutMemo starts the document before the window is shown, and there is nothing to focus
    // yet. Below, each later setFocus replaces the earlier one, so CursorToClient has the last
    // word.
    if (!isVisible()) return;
    if (shown(eClient_ID2)) eClient_ID2->setFocus();
    else if (shown(mClient_Name) && mClient_Name->isEnabled()) mClient_Name->setFocus();
    else FocusFirstCell();
    if (!eClient_ID2->text().trimmed().isEmpty()) {
        if (shown(eCo_Seller) && eCo_Seller->isEnabled()) eCo_Seller->setFocus();
        else if (shown(eInvoice_No) && eInvoice_No->isEnabled()) eInvoice_No->setFocus();
    }
    if (SysPara.CursorToClient.on() && shown(eClient_ID2)) eClient_ID2->setFocus();
}

// Fills just what the general defaults left blank, so a remembered store or client is kept at the
// till as well.
void TOutMemo_F::ApplyPosDefaults() {
    if (eStorePos_ID->text().trimmed().isEmpty()) eStorePos_ID->setText(QStringLiteral("1"));
    if (eClientType_ID->text().trimmed().isEmpty()) eClientType_ID->setText(QStringLiteral("01"));
    if (eClient_ID2->text().trimmed().isEmpty()) {
        // The walk-in customer, created in the unit when it is missing.
        RunCommand<bool()>(QStringLiteral("EnsurePersonalClient"));
        eClient_ID2->setText(QStringLiteral("gr001"));
    }
}

void TOutMemo_F::btnCancelClick() {
    // Asks only when the document could be saved and has changed. A true answer from KeepChanges
    // leaves it open with nothing cleared.
    if (btnOK->isEnabled() && ChangedSinceLoaded() && KeepChanges(ActionCode)) return;
    btnOK->setEnabled(false);   // asked already
    TGridDocWindow::btnCancelClick();
    btnPrintPos->setEnabled(false);
    EnableLinkMenus(false);
    clearOwnFields();
    // A reopened window shows its one document: given up, it has nothing left to show.
    if (Reopened && !Saving) close();
}

bool TOutMemo_F::SaveNewDocument(QString&) { return false; }
bool TOutMemo_F::SaveModifiedDocument() { return false; }
bool TOutMemo_F::DeleteSavedRow(int) { return false; }

// A deletion has to pass three checks: the ban on changing quantities, the state of the delete
// button and, for a document being modified, whether the row was saved before.
void TOutMemo_F::DeleteCurrentRow() {
    if (Restricted("X4")) {
        ShowInfo(QStringLiteral("禁止修改出库数量时不能删除行"));
        return;
    }
    // The button's state is checked here too, so that a call which does not come from clicking it
    // obeys the same limits.
    if (!btnDelete->isVisible() || !btnDelete->isEnabled()) return;
    // A row that has an iOrder_ID is already recorded as gone out. Rows added during this change
    // have none and can still be deleted.
    if (ActionCode == 'E' && !cell(iOrder_ID, StringGrid1->Row()).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("已出过库，不能删除！（如需删除，可将其数量改为0）"));
        return;
    }
    AskDeleteRow(StringGrid1);
    CalcTotals(true);
}

void TOutMemo_F::InsertRowBefore() {
    // An inserted row would change the outgoing quantity, so the ban that stops deletion stops
    // this as well.
    if (Restricted("X4")) {
        ShowInfo(QStringLiteral("禁止修改出库数量时不能插入行"));
        return;
    }
    TGridDocWindow::InsertRowBefore();
}

void TOutMemo_F::InsertRowAfter() {
    if (Restricted("X4")) {
        ShowInfo(QStringLiteral("禁止修改出库数量时不能插入行"));
        return;
    }
    TGridDocWindow::InsertRowAfter();
}

// Decides whether a cell may be entered. The rules run from general to special and later ones
// overrule earlier ones, so their order is part of the result. Take iOutPrice in an ordinary row:
// closed as a calculated column, opened again by CacuAgio, closed for good by WO.
bool TOutMemo_F::CanSelectCell(int c, int r) const {
    // The title is more than decoration: 浏览 or 审核 in it locks the whole grid, and 特殊项 leaves just
    // the remark and the shelf life open. Rewording a title changes what can be edited.
    const QString title = windowTitle();
    if (title.contains(QStringLiteral("浏览")) || title.contains(QStringLiteral("审核"))) return false;
    if (c == 0) return false;
    const auto is = [&](std::initializer_list<GridRole> roles) {
        for (GridRole role : roles)
            if (col(role) == c) return true;
        return false;
    };
    if (title.contains(QStringLiteral("特殊项"))) return is({iRow_Remark, iProtect_Month});
    const QString name = cell(iName, r).trimmed();
    const bool saved = !cell(iOrder_ID, r).trimmed().isEmpty();
    // The rebate and freight rows take their figures from header fields by way of syncServiceRow,
    // so they start out closed. The names must stay equal to the ones that function searches for.
    bool ok = name != QStringLiteral("客户返利") && name != QStringLiteral("运输费用");
    // When SysModel is 1 the name is typed and the code closed; otherwise the code is typed and
    // the name and description columns are closed.
    if (SysPara.SysModel == 1) {
        if (is({iID, iRemain_Num, iHold_Num, iOutPrice, iAmt, iFitPrice})) ok = false;
        if (ActionCode == 'E' && ((saved && is({iName})) || is({iUnit, iPattern, iColor, iCreate_Addr}))) ok = false;
    } else if (is({iName, iPattern, iUnit, iColor, iCreate_Addr, iRemain_Num, iHold_Num, iOutPrice, iAmt, iFitPrice})) {
        ok = false;
    }
    if (is({iBatch_No, iCreate_Date, iLowest_Amt, iRefPrice, iLastPrice, iCost_Price, iProfit})) ok = false;
    // With the discount worked out automatically, the discounted price is what the user types.
    // This must follow the rules above, which have just closed that column.
    if (CacuAgio && is({iOutPrice})) ok = true;
    // Once saved, a row keeps its goods, barcode and store while the document is being modified.
    // Its quantity stays open unless the operator is under ban X4.
    if (ActionCode == 'E' && ((saved && is({iID, iBar_No, iStorePos_Name})) || (is({iNum}) && Restricted("X4")))) ok = false;
    if (CurOperator.WO && is({iUnitPrice, iAgio, iOutPrice})) ok = false;
    if (OutKind == 'K' && is({iStorePos_ID, iStorePos_Name})) ok = false;
    return ok;
}

void TOutMemo_F::closeEvent(QCloseEvent* event) {
    TGridDocWindow::closeEvent(event);
    // The base window may refuse to close. What follows must not run then, as the window goes on
    // being used.
    if (!event->isAccepted()) return;
    SaveCacuAgio();
    ClearFunctionCaption();
}

TOutMemo_F* OpenOutMemo(char kind, QWidget* parent) {
    // Set before the window is built, because the constructor raises no activation event that
    // would do it.
    DBVarObj->OutBillKind = kind;
    auto* w = new TOutMemo_F(kind, parent);
    // The new document is begun before the window is shown, and showing it is left to the caller.
    w->btnAddClick();
    return w;
}

namespace {
// The value itself is of no interest: initialising it at program start runs the lambda, which
// registers the window and the command. Nothing is built then; the windows come later, when the
// registered functions are called.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TOutMemo_F"), [](const WindowRole& role) -> QWidget* {
        // A role without a kind opens an ordinary sale. Unlike OpenOutMemo, this path starts no
        // document, so the window waits for 新建.
        const char kind = role.kind ? role.kind : 'N';
        auto* w = new TOutMemo_F(kind);
        // Replaces the title formCreate has set, and CanSelectCell reads its editing mode from
        // this text.
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        if (role.regName == QLatin1String("PosOut_F")) {
            // The constructor has already laid the window out as an ordinary one. PosMode must be
            // set before the two calls that follow, as SetCodeColWidth and others choose their
            // settings by it.
            w->PosMode = 'Y';
            w->ApplyPosLayout();
            w->ApplyPosFaceSet();
            w->ShowLinkMenus(false);   // the front desk sells what the customer brings
        }
        return w;
    });
    RegisterCommand<QWidget*(char)>(QStringLiteral("OpenOutMemo"), [](char kind) -> QWidget* { return OpenOutMemo(kind); });
    return true;
}();
}  // namespace
