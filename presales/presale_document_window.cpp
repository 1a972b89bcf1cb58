// The shared pre-sales document window: header, rows, totals, checks, saves and reopening.
#include "presales/presale_document_window.h"

#include "clients/client_services.h"
#include "common/button_edit.h"
#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/screen_fit.h"
#include "common/value_format.h"
#include "core/command_registry.h"
#include "common/document_reopeners.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "common/window_registry.h"
#include "config/config_services.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/numbering.h"
#include "core/operator.h"
#include "core/record_builder.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cmath>

namespace {
// Decides the way a save takes: the Save functions with their exceptions on Firebird, a generated
// SQL text otherwise.
bool firebird() { return AppSetup.IsFirebird(); }
// The word for discount can be set in the parameters; an empty setting falls back to 折扣.
QString agioWord() { return SysPara.AgioTitle.isEmpty() ? QStringLiteral("折扣") : SysPara.AgioTitle; }
bool serviceItem(const QString& goods) { return goods.trimmed().startsWith(QStringLiteral("FW"), Qt::CaseInsensitive); }
void showIf(QWidget* w, bool shown) { w->setVisible(shown); }
}  // namespace

// The widgets must be built before the signals are connected and before the parameters decide what
// is shown. eInDent_No, eNumSum, eHandle_Man and eRemark come from TGridDocWindow and are only
// placed here. All entries end up disabled until NewDocument or LoadPresale opens them.
TPresaleDocWindow::TPresaleDocWindow(const GridDocSpec& spec, const PresaleWindowKind& kind, QWidget* parent)
    : TGridDocWindow(spec, parent), kind_(kind) {
    // The caption also decides the mode: Browsing() looks for 浏览 or 审核 in it.
    setWindowTitle(MVars->FormCaption.isEmpty() ? kind_.word : MVars->FormCaption);
    eHandle_Man->setObjectName(kind_.dutyField);
    buildHead();
    buildFoot();
    KeepScreenTabOrder();
    PreviewKeysOf(pHead);
    PreviewKeysOf(pFoot);
    btnQry->hide();
    StringGrid1->setToolTip(QStringLiteral("点击右键可弹出菜单"));

    connect(eClientType_ID, &TComboSMEdit::ButtonClick, this, &TPresaleDocWindow::pickClientType);
    // Runs at each change of the code, typed or set. An unknown code leaves the name empty, which
    // pickClient takes as no valid type, and DBVarObj is kept in step with the field.
    connect(eClientType_ID, &QLineEdit::textChanged, this, [this](const QString& code) {
        QString name;
        if (!code.trimmed().isEmpty()) LookupValue(QStringLiteral("ClientType_ID"), QStringLiteral("ClientType_Name"), QStringLiteral("cClientType"), code.trimmed(), name);
        eClientType_Name->setText(name);
        DBVarObj->CurClientTypeID = code.trimmed();
    });
    connect(eClient_ID2, &TComboSMEdit::ButtonClick, this, [this] { pickClient(false); });
    connect(mClient_Name, &TComboSMEdit::ButtonClick, this, [this] { pickClient(true); });
    connect(eClient_ID2, &QLineEdit::textChanged, this, &TPresaleDocWindow::clientChanged);
    connect(eLeaguer_Card, &QLineEdit::textChanged, this, &TPresaleDocWindow::cardChanged);
    connect(eoBizType_ID, &TComboSMEdit::ButtonClick, this, &TPresaleDocWindow::pickBizType);
    connect(eoBizType_ID, &QLineEdit::textChanged, this, &TPresaleDocWindow::bizTypeChanged);
    connect(btnBuyHis, &QPushButton::clicked, this, [this] { ShowClientBuyHistory(eClient_ID2->text().trimmed(), eClient_Name->text()); });
    connect(btnAgio, &QPushButton::clicked, this, &TPresaleDocWindow::SetAllDiscounts);
    connect(btnHisPrice, &QPushButton::clicked, this, &TPresaleDocWindow::HistoryPrice);
    // clicked is emitted for the user's click and not for setChecked, so showing the setting below
    // does not write it back. The change counts at once for the calculations; saveCacuAgio stores
    // it.
    connect(cbCacuAgio, &QCheckBox::clicked, this, [](bool on) { SysPara.CacuAgio = on ? QStringLiteral("Y") : QStringLiteral("N"); });
    connect(eHandle_Man, &TComboSMEdit::ButtonClick, this, [this] {
        SaveInputHistory(eHandle_Man);
        PickInputHistory(eHandle_Man);
    });
    // A new date brings a new number only while a new document is entered. A loaded document keeps
    // the number it was saved under.
    connect(eDoc_Date, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (ActionCode != 'A') return;
        QString next;
        GetSqlValue(NewPresaleNoSql(TableOf(kind_.kind).counterKind, d), next);
        eInDent_No->setText(next);
    });
    connect(btnBill, &QPushButton::clicked, this, [this] { OpenFunctionWindow(kind_.queryOpener, this); });

    // The login date is preferred, and today's date is the fallback when there is none.
    eDoc_Date->setDate(MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate());
    showIf(eLeaguer_Card->parentWidget(), !SysPara.HideScore.on());
    showIf(bizTypeRow_, SysPara.ViewBizType.on());
    showIf(cbCacuAgio, SysPara.OutViewAgio.on());
    cbCacuAgio->setChecked(SysPara.CacuAgio.on());
    const bool clients = !SysPara.HideClient.on();
    showIf(clientTypeRow_, clients);
    // With clients shown, the grid mode picks the field: the code with its name normally, or the
    // free name in concise mode. With HideClient on, neither is shown and NewDocument fills in a
    // fixed client.
    showIf(eClient_ID2->parentWidget(), clients && !Concise());
    showIf(mClient_Name, clients && Concise());
    // The fields that are enabled and disabled together. A derived window adds its own to the list
    // and then calls enableEntries again.
    entries_ << eDoc_Date << eLeaguer_Card << eClientType_ID << eClient_ID2 << mClient_Name << eTotalOut_Agio << btnAgio
             << eoBizType_ID << cbCacuAgio << eHandle_Man << eRemark;
    AddGridTool(btnHisPrice);
    // Rows can be dragged while a document is being entered or modified, not while idle or
    // browsing.
    Entry->allowRowDrag([this] { return ActionCode == 'A' || ActionCode == 'E'; });
    // A click leaves a cell too, even one on a cell that cannot be entered, where the cursor stays.
    connect(StringGrid1, &QTableWidget::currentCellChanged, this, [this](int row, int col, int prevRow, int prevCol) {
        // Qt counts data cells from 0, while the grid's own cells count the header as row 0, so
        // both indexes go up by one: Qt's (0, 2) is row 1, column 3. prevRow is -1 when there was
        // no current cell before, and then no cell was left.
        if (prevRow >= 0 && (row != prevRow || col != prevCol)) cellLeft(prevCol + 1, prevRow + 1);
    });
    enableEntries(false);
}

// Lays out five columns in rows 0 to 2. Derived windows reach the grid through headGrid() and add
// their rows from 3 on.
void TPresaleDocWindow::buildHead() {
    auto* box = new QWidget;
    headGrid_ = new QGridLayout(box);
    headGrid_->setContentsMargins(0, 0, 0, 0);
    // Puts a code field and its name label side by side. The label is created here and handed back
    // through the reference, so the call also sets the member passed as name.
    const auto pair = [](QWidget* code, QLabel*& name, int codeWidth) {
        auto* part = new QWidget;
        auto* row = new QHBoxLayout(part);
        row->setContentsMargins(0, 0, 0, 0);
        code->setMaximumWidth(codeWidth);
        row->addWidget(code);
        name = new QLabel;
        row->addWidget(name, 1);
        return part;
    };
    eDoc_Date = new QDateEdit;
    eDoc_Date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    eDoc_Date->setCalendarPopup(true);
    eLeaguer_Card = new QLineEdit;
    auto* card = new QWidget;
    auto* cardRow = new QHBoxLayout(card);
    cardRow->setContentsMargins(0, 0, 0, 0);
    cardRow->addWidget(new QLabel(QStringLiteral("会员卡号")));
    cardRow->addWidget(eLeaguer_Card, 1);
    eClientType_ID = new TComboSMEdit;
    eClientType_ID->setMaxLength(2);
    eClientType_ID->setObjectName(QStringLiteral("eClientType_ID"));
    eClient_ID2 = new TComboSMEdit;
    eClient_ID2->setMaxLength(12);
    mClient_Name = new TComboSMEdit;
    mClient_Name->setMaxLength(80);
    eoBizType_ID = new TComboSMEdit;
    eTotalOut_Agio = new QLineEdit;
    eTotalOut_Agio->setMaxLength(6);
    eTotalOut_Agio->setMaximumWidth(60);
    btnAgio = new QPushButton(QStringLiteral("设置"));
    cbCacuAgio = new QCheckBox(QStringLiteral("自动计算折扣"));
    // The state of a document that has not been saved; LoadPresale replaces it with the state from
    // the view.
    eDoc_State = new QLabel(QStringLiteral("未出库"));
    eDoc_State->setStyleSheet(QStringLiteral("color: red"));
    btnHisPrice = new QPushButton(QStringLiteral("历次售价&L"));
    btnHisPrice->setToolTip(QStringLiteral("历次销售价"));
    btnBuyHis = new QPushButton(QStringLiteral("客户历史"));
    // Hidden until clientChanged sees a client code.
    btnBuyHis->hide();

    const auto labelled = [](const QString& caption, QWidget* part) {
        auto* w = new QWidget;
        auto* row = new QHBoxLayout(w);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new QLabel(caption));
        row->addWidget(part, 1);
        return w;
    };
    clientTypeRow_ = labelled(QStringLiteral("客户类别"), pair(eClientType_ID, eClientType_Name, 50));
    QWidget* clientPart = pair(eClient_ID2, eClient_Name, 110);
    // The button sits inside the client's part, so it disappears together with the code field.
    clientPart->layout()->addWidget(btnBuyHis);
    QWidget* client = labelled(kind_.clientCaption, clientPart);
    bizTypeRow_ = labelled(QStringLiteral("业务类型"), pair(eoBizType_ID, eoBizType_Name, 50));
    auto* agio = new QWidget;
    auto* agioRow = new QHBoxLayout(agio);
    agioRow->setContentsMargins(0, 0, 0, 0);
    agioRow->addWidget(new QLabel(QStringLiteral("总体折扣")));
    agioRow->addWidget(eTotalOut_Agio);
    agioRow->addWidget(btnAgio);
    agioRow->addStretch();

    headGrid_->addWidget(new QLabel(kind_.dateCaption), 0, 0);
    headGrid_->addWidget(eDoc_Date, 0, 1);
    headGrid_->addWidget(clientTypeRow_, 0, 2);
    headGrid_->addWidget(client, 0, 3, 1, 2);
    // Shares the cell of the client's part; the constructor chooses between the code field and
    // this one.
    headGrid_->addWidget(mClient_Name, 0, 3, 1, 2);
    headGrid_->addWidget(new QLabel(spec_.numberCaption), 1, 0);
    headGrid_->addWidget(eInDent_No, 1, 1);
    headGrid_->addWidget(card, 1, 2);
    headGrid_->addWidget(agio, 1, 3);
    headGrid_->addWidget(bizTypeRow_, 1, 4);
    auto* tools = new QHBoxLayout;
    tools->addWidget(cbCacuAgio);
    tools->addWidget(eDoc_State);
    tools->addStretch();
    tools->addWidget(btnHisPrice);
    headGrid_->addLayout(tools, 2, 0, 1, 5);
    headGrid_->setColumnStretch(3, 1);
    SetHead(box);
}

// Takes rows 0 and 1 of the foot, leaving the rows from 2 on to derived windows.
void TPresaleDocWindow::buildFoot() {
    auto* box = new QWidget;
    footGrid_ = new QGridLayout(box);
    footGrid_->setContentsMargins(0, 0, 0, 0);
    eSum_Amt = new QLineEdit;
    eFitPrice = new QLineEdit;
    for (QLineEdit* e : {eNumSum, eSum_Amt, eFitPrice}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    auto* lSum = new QLabel(QStringLiteral("金额合计"));
    auto* lFit = new QLabel(QStringLiteral("优惠合计"));
    footGrid_->addWidget(new QLabel(QStringLiteral("数量合计")), 0, 0);
    footGrid_->addWidget(eNumSum, 0, 1);
    footGrid_->addWidget(lSum, 0, 2);
    footGrid_->addWidget(eSum_Amt, 0, 3);
    footGrid_->addWidget(lFit, 0, 4);
    footGrid_->addWidget(eFitPrice, 0, 5);
    footGrid_->addWidget(new QLabel(QStringLiteral("负责人")), 0, 6);
    footGrid_->addWidget(eHandle_Man, 0, 7);
    footGrid_->addWidget(new QLabel(QStringLiteral("说  明")), 1, 0);
    footGrid_->addWidget(eRemark, 1, 1, 1, 7);
    eRemark->setObjectName(QStringLiteral("eRemark"));
    // Without the right P2 the amount is hidden, not left out: CalcTotals goes on filling the
    // field, and Validate and head() read it.
    const bool prices = CurOperator.P2;
    lSum->setVisible(prices);
    eSum_Amt->setVisible(prices);
    lFit->setVisible(SysPara.CacuFitPrice.on());
    eFitPrice->setVisible(SysPara.CacuFitPrice.on());
    SetFoot(box);
}

// The mode is read from the title, so changing the title also changes which cells can be entered.
// LoadPresale sets it before it fills the grid.
bool TPresaleDocWindow::Browsing() const {
    return windowTitle().contains(QStringLiteral("浏览")) || windowTitle().contains(QStringLiteral("审核"));
}

// The columns that the pre-sales documents share, in display order. Derived specs add to them with
// InsertColumnsBefore. The last column, iList_No, is what tells a saved row from a new one:
// CanSelectCell and lines() read it.
GridDocSpec PresaleDocSpec(const QString& iniSection, const QString& numberCaption, const QString& printCaption) {
    using namespace grid_column;
    return GridDocSpec{
        .iniSection = iniSection,
        .numberCaption = numberCaption,
        .printCaption = printCaption,
        .columns = {
            {iBar_No, "iBar_No", "条码号", CellEntry::Typed, kL, kBlue, "6901234567890"},
            {iID, "iID", "{goods}编号", CellEntry::Goods, kL, kBlack, "0101000001"},
            {iName, "iName", "   {goods}名称   ", CellEntry::Concise, kL, kNavy},
            {iPattern, "iPattern", "规格型号", CellEntry::Concise, kL, kNavy},
            {iUnit, "iUnit", "单位", CellEntry::Concise, kC, kNavy},
            {iColor, "iColor", "颜色", CellEntry::Concise, kC, kNavy},
            {iRemain_Num, "iSaveNum", "总库存数", CellEntry::Computed, kR, kRed},
            {iNum, "iNum", "数量", CellEntry::Number, kR, kBlack},
            {iRetail_Price, "iRetail_Price", "零售单价", CellEntry::Number, kR, kBlack},
            {iOut_Agio, "iOut_Agio", "折扣", CellEntry::Number, kR, kBlack},
            {iUnitPrice, "iUnitPrice", "单价", CellEntry::Number, kR, kNavy, "9999.99"},
            {iAmt, "iAmt", "金额", CellEntry::Computed, kR, kNavy, "99999.99"},
            {iFitPrice, "iFitPrice", "优惠额", CellEntry::Computed, kR, kNavy},
            {iCreate_Addr, "iCreate_Addr", " {addr} ", CellEntry::Concise, kL, kNavy},
            {iRow_Remark, "iRow_Remark", "备　注", CellEntry::Typed, kL, kBlack},
            {iList_No, "", "序号", CellEntry::Computed, kL, kBlack},
        },
        .calculator = true,
        .locateFilter = QString(),
        .pickAllGoods = true,
        .newRowRepeatsAbove = false,
    };
}

// at moves on with each insertion, so the new columns keep the order of the list. The row remark
// stands at index 14 of the shared columns; three columns put before it take 14, 15 and 16 and
// push it to 17. If the role is not found, the columns are appended.
void InsertColumnsBefore(GridDocSpec& spec, GridRole before, const QList<GridColumn>& columns) {
    qsizetype at = 0;
    while (at < spec.columns.size() && spec.columns[at].role != before) ++at;
    for (const GridColumn& c : columns) spec.columns.insert(at++, c);
}

// --- Starting a document

void TPresaleDocWindow::NewDocument() {
    TGridDocWindow::NewDocument();
    SetOprHint(QStringLiteral("新建记录"));
    // Set before the client on purpose: when the client changes, clientChanged replaces this with
    // the client's own rate.
    eTotalOut_Agio->setText(QStringLiteral("1.0"));
    // Wholesale when JobPriceSale is on; otherwise the type used last, or "2" when none is
    // remembered.
    eoBizType_ID->setText(SysPara.JobPriceSale.on() ? QStringLiteral("1") : LastBizType.isEmpty() ? QStringLiteral("2") : LastBizType);
    {
        // With signals on, the new date would already fetch a number through the dateChanged slot;
        // it is fetched once, just below.
        const QSignalBlocker block(eDoc_Date);
        eDoc_Date->setDate(LastDate.isValid() ? LastDate : MVars->LogDate);
    }
    QString next;
    GetSqlValue(NewPresaleNoSql(TableOf(kind_.kind).counterKind, eDoc_Date->date()), next);
    eInDent_No->setText(next);
    QString type = ReadLineFile(QStringLiteral("ClientType_ID.emd")).trimmed();
    // The company units' own client types are no clients to quote to.
    if (type == QLatin1String("02") || type == QLatin1String("04")) type = QStringLiteral("01");
    // The type goes in before the client, so that client and type are both there when the client's
    // slots run.
    eClientType_ID->setText(type);
    eClient_ID2->setText(LastClientID);
    // When the operator is always the person in charge, the name is fixed and locked; otherwise
    // the one kept in the file comes back.
    if (SysPara.HandleManIsOpr.on()) {
        eHandle_Man->setText(CurOperator.OperatorName);
        eHandle_Man->setEnabled(false);
    } else {
        eHandle_Man->setText(ReadLineFile(kind_.dutyField.mid(1) + QStringLiteral(".emd")));
    }
    // With clients hidden, each document goes to one fixed client, gr001 of type 01.
    // EnsurePersonalClient is called before the code is set, because setting it looks the client
    // up at once.
    if (SysPara.HideClient.on()) {
        eClientType_ID->setText(QStringLiteral("01"));
        EnsurePersonalClient();
        eClient_ID2->setText(QStringLiteral("gr001"));
    }
    if (!SysPara.PermitOut.on())
        lSelID->setText(QStringLiteral("有库存的") + GoodsWord() + QStringLiteral("才能") + kind_.entryWords +
                        QStringLiteral("！双击光标所在行选择") + GoodsWord());
    lSelID->setStyleSheet(QStringLiteral("color: red"));
}

void TPresaleDocWindow::InitGrid() {
    TGridDocWindow::InitGrid();
    // The design hides the prices without the purchase right; a sale's prices follow P2.
    if (CurOperator.P2 && !CurOperator.P1)
        for (GridRole role : {iUnitPrice, iAmt}) StringGrid1->SetColWidths(col(role), 64);
    // Without P2 both price columns go. Hiding does not stop the calculation: CalcTotals and
    // lines() work on the cells whether they show or not.
    if (!CurOperator.P2) hideRole(iUnitPrice), hideRole(iAmt);
    LoadColWidths();
}

// Adapts the columns to the operator's rights and the parameters. The biz type is applied again at
// the end because it decides the header of the price column.
void TPresaleDocWindow::HideDocumentColumns() {
    StringGrid1->SetCells(col(iOut_Agio), 0, agioWord());
    if (!CurOperator.P2) hideRole(iRetail_Price);
    if (!CurOperator.P5) hideRole(iOut_Agio);
    if (!SysPara.CacuFitPrice.on()) hideRole(iFitPrice);
    bizTypeChanged(eoBizType_ID->text());
}

// Clearing the client code runs clientChanged, which blanks the client's name and hides the
// history button. The biz type is left alone, as NewDocument sets it anew.
void TPresaleDocWindow::ClearEntries() {
    for (QLineEdit* e : QList<QLineEdit*>{eLeaguer_Card, eClientType_ID, eClient_ID2, mClient_Name, eTotalOut_Agio, eSum_Amt, eFitPrice})
        e->clear();
    eDoc_State->setText(QStringLiteral("未出库"));
}

// Client, date and biz type are kept in memory for the next new document, while the client type
// goes to a file and so outlives the program. If the file cannot be written, a warning is all that
// happens.
void TPresaleDocWindow::RememberEntries() {
    LastClientID = eClient_ID2->text().trimmed();
    LastDate = eDoc_Date->date();
    LastBizType = eoBizType_ID->text().trimmed();
    try {
        WriteLineFile(QStringLiteral("ClientType_ID.emd"), eClientType_ID->text().trimmed());
    } catch (const std::exception& e) {
        ShowWarning(QStringLiteral("客户类别未能记住：") + QString::fromUtf8(e.what()));
    }
}

void TPresaleDocWindow::LeaveGrid() { eDoc_Date->setFocus(); }

QString TPresaleDocWindow::HelpText() const {
    QString t = QStringLiteral("录入新数据时，请先点击 新建 按钮！ \r\nF2：              弹出代码选择框\r\nF5：              保存\r\n");
    if (btnInsert->isVisible()) t += QStringLiteral("Alt + Insert：插入一行\r\nAlt + Delete：删除一行\r\n");
    return t + QStringLiteral("\r\n") + agioWord() + QStringLiteral("：              范围为 0 到 1，如：0.8 表示打 8 折\r\n");
}

// --- Header look-ups

void TPresaleDocWindow::pickClientType() {
    // The type 00 is kept out of the list.
    PickClientType(eClientType_ID->text(), QStringLiteral(" and ClientType_ID<>'00' "));
    const QString type = CodeResult.Field(QStringLiteral("ClientType_ID"));
    if (type.isEmpty()) return;
    eClientType_ID->setText(type);
    SaveInputHistory(eClientType_ID);
    NextControl(mClient_Name->isVisible() ? static_cast<QWidget*>(eClient_ID2) : eClientType_ID);
}

// The picker lists the clients of one type, so a type with a known name has to be there first;
// otherwise the cursor goes back to it.
void TPresaleDocWindow::pickClient(bool byName) {
    const QString type = eClientType_ID->text().trimmed();
    if (type.isEmpty() || eClientType_Name->text().isEmpty()) {
        ShowWarning(QStringLiteral("请先选择客户类别"));
        eClientType_ID->setFocus();
        return;
    }
    PickClient(QString(), QStringLiteral("  and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + QStringLiteral(" and ClientType_ID=") +
                              QuotedStr(type) + ' ');
    UserPrompts().SetFunctionCaption(windowTitle());
    const QString client = CodeResult.Field(QStringLiteral("Client_ID"));
    if (client.isEmpty()) return;
    // Setting the code runs clientChanged, which fills the name, the card and the discount. The
    // free name is set only when the choice was made from that field.
    eClient_ID2->setText(client);
    if (byName) mClient_Name->setText(CodeResult.Field(QStringLiteral("Client_Name")));
    eTotalOut_Agio->setFocus();
}

// Runs at each keystroke, so a half-typed code is normal: it clears the name and leaves the card
// and the discount alone. Once the client is found, its rate becomes the discount of the document;
// a rate of 0 means none is set and gives 1.0.
void TPresaleDocWindow::clientChanged(const QString& code) {
    btnBuyHis->setVisible(!code.trimmed().isEmpty());
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral(" select Client_Name,Leaguer_Card,Agio_Rate from aClient where Client_ID=? and ComUnit_ID=? "));
    q.addBindValue(code.trimmed());
    q.addBindValue(DBVarObj->CurComUnitID);
    const bool found = q.exec() && q.next();
    const QString name = found ? q.value(0).toString().trimmed() : QString();
    eClient_Name->setText(name);
    if (name.isEmpty()) return;
    // When the client was found by its card, the card is already right and stays. Otherwise it is
    // filled with signals off, or cardChanged would look up the client again and set type and
    // client from the card.
    if (!cardFill_) {
        const QSignalBlocker block(eLeaguer_Card);
        eLeaguer_Card->setText(q.value(1).toString().trimmed());
    }
    const double rate = q.value(2).toDouble();
    eTotalOut_Agio->setText(rate != 0 ? FormatFraction(rate) : QStringLiteral("1.0"));
}

// An emptied card changes nothing, whereas a card that belongs to no client clears both type and
// client. cardFill_ is on just while the client code is set: setText calls clientChanged before it
// returns, so the flag covers that call and no later one.
void TPresaleDocWindow::cardChanged(const QString& card) {
    if (SysPara.HideScore.on() || card.trimmed().isEmpty()) return;
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select ClientType_ID,Client_ID from aClient where ComUnit_ID=? and Leaguer_Card=?"));
    q.addBindValue(DBVarObj->CurComUnitID);
    q.addBindValue(card.trimmed());
    const bool found = q.exec() && q.next();
    eClientType_ID->setText(found ? q.value(0).toString().trimmed() : QString());
    cardFill_ = true;
    eClient_ID2->setText(found ? q.value(1).toString().trimmed() : QString());
    cardFill_ = false;
}

// Type 5 cannot be picked here; a loaded document that has it gets the field locked. Prices are
// asked about only when the choice crosses the wholesale type 1: from 2 to 1 or back, but not from
// 2 to 3. The new type is set whatever the answer was.
void TPresaleDocWindow::pickBizType() {
    PickBizType(eoBizType_ID->text(), QStringLiteral(" and oBizType_ID<>'5' "));
    const QString type = CodeResult.Field(QStringLiteral("oBizType_ID"));
    if (type.isEmpty()) return;
    const QString old = eoBizType_ID->text().trimmed();
    // Between wholesale and any other type the prices change, asked while the old name shows.
    if ((old != QLatin1String("1") && type == QLatin1String("1")) || (old == QLatin1String("1") && type != QLatin1String("1")))
        RepriceForBizType(type);
    eoBizType_ID->setText(type);
    FocusFirstCell();
}

// Sets the type's name and the header of the price column. Type 1 gives 批发价 and a sales return
// 零售价; a name that already contains 价 is used as it is, and any other gets 价 added, so 优惠 becomes
// 优惠价.
void TPresaleDocWindow::bizTypeChanged(const QString& code) {
    const QString name = code.trimmed().isEmpty()
                             ? QString()
                             : SqlValue(QStringLiteral("select oBizType_Name from coBizType where oBizType_ID=?"), {code.trimmed().toInt()});
    eoBizType_Name->setText(name);
    // An unknown type, or a grid without the price column, leaves the header as it was.
    if (name.isEmpty() || col(iRetail_Price) < 0) return;
    const QString title = code.trimmed() == QLatin1String("1")    ? QStringLiteral("批发价")
                          : name == QStringLiteral("销售退货")     ? QStringLiteral("零售价")
                          : name.contains(QStringLiteral("价")) ? name
                                                                 : name + QStringLiteral("价");
    StringGrid1->SetCells(col(iRetail_Price), 0, title);
}

// Two cases take Job_Price as the reference: type 1, and a type whose name contains 优惠.
bool TPresaleDocWindow::WholesalePrices() const {
    return eoBizType_ID->text().trimmed() == QLatin1String("1") || eoBizType_Name->text().contains(QStringLiteral("优惠"));
}

QString TPresaleDocWindow::ReferencePrice(const QString& goods) const {
    return FormatAmt(SqlValue((WholesalePrices() ? QStringLiteral("select Job_Price") : QStringLiteral("select Retail_Price")) +
                                                QStringLiteral(" from aMaterial where Material_ID=?"),
                                            {goods}));
}

// If the goods rows have no price yet, there is nothing to replace and no question is asked.
// Declining keeps the prices. The totals are computed once, after the last row.
void TPresaleDocWindow::RepriceForBizType(const QString& type) {
    double sum = 0;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) sum += cellNum(iRetail_Price, r);
    if (sum == 0) return;
    // The header still bears the old type's title here, so the question names the prices the user
    // sees.
    const QString title = StringGrid1->Cells(col(iRetail_Price), 0);
    const bool retail = type != QLatin1String("1") && !eoBizType_Name->text().contains(QStringLiteral("优惠"));
    if (AskWarning(title + (retail ? QStringLiteral("将被自动更新为零售价，继续吗？") : QStringLiteral("将被自动更新为批发价，继续吗？"))) != IDYES)
        return;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        setCell(iRetail_Price, r,
                SqlValue((retail ? QStringLiteral("select Retail_Price") : QStringLiteral("select Job_Price")) +
                                    QStringLiteral(" from aMaterial where Material_ID=?"),
                                {cell(iID, r).trimmed()}));
    }
    CalcTotals();
}

// --- Rows

bool TPresaleDocWindow::DefaultRowDiscount(int r) {
    // Returns true only if it filled the cell, which tells callers whether the totals must be
    // computed again. Rows without a name are no goods rows and stay empty. The header's discount
    // is taken, or 1.0 when that is empty.
    if (!cell(iOut_Agio, r).trimmed().isEmpty() || cell(iName, r).trimmed().isEmpty()) return false;
    const QString header = eTotalOut_Agio->text().trimmed();
    setCell(iOut_Agio, r, header.isEmpty() ? QStringLiteral("1.0") : header);
    return true;
}

// Needed only when CacuAgio is on, because then CalcTotals treats the unit price as given. With it
// off, CalcTotals works out the unit price itself. A price of 200 at 0.85 gives 170.
void TPresaleDocWindow::CalcRowUnitPrice(int r) {
    if (!SysPara.CacuAgio.on()) return;
    DefaultRowDiscount(r);
    setCell(iUnitPrice, r, FormatAmt(cellNum(iRetail_Price, r) * cellNum(iOut_Agio, r)));
}

// The stock comes through the command registry. If the command gives no result, the cell keeps
// what it had.
void TPresaleDocWindow::FillStock(int r) {
    QString qty;
    if (RunCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("GetRemainNum"), cell(iID, r), StockStore(), qty))
        setCell(iRemain_Num, r, FormatQty(StrToFloatSafe(qty)));
}

// Fills only a missing quantity: first with the goods' default, unless HideDefOutNum is on, and
// then with 1 if the cell is still empty or "0". A quantity other than 0 that was typed is kept.
void TPresaleDocWindow::DefaultQuantity(int r, const QVariant& defNum) {
    if (cell(iNum, r).trimmed().isEmpty() && !SysPara.HideDefOutNum.on()) setCell(iNum, r, FormatQty(defNum));
    if (cell(iNum, r).trimmed().isEmpty() || cell(iNum, r).trimmed() == QLatin1String("0")) setCell(iNum, r, QStringLiteral("1"));
}

// Opens the goods list from the columns that describe the goods and does nothing in others. The
// search starts from the name in concise mode and from the code otherwise.
void TPresaleDocWindow::ChooseMaterial() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c != col(iID) && c != col(iName) && c != col(iUnit) && c != col(iPattern) && c != col(iColor) && c != col(iCreate_Addr))
        return;
    PickMaterial(Concise() ? cell(iName, r) : cell(iID, r), GoodsFilter, PickMode);
    // If nothing is picked, the row keeps its goods, and the steps below still run when it has a
    // code. The field order is the one fillGoods expects: bar code, code, name, unit, pattern,
    // color, address.
    if (!CodeResult.Field(QStringLiteral("Material_ID")).isEmpty()) {
        fillGoods(r, CodeResult.Fields({QStringLiteral("Bar_No"), QStringLiteral("Material_ID"), QStringLiteral("Material_Name"),
                                        QStringLiteral("MaterialUnit_Name"), QStringLiteral("Material_Pattern"),
                                        QStringLiteral("Color_Name"), QStringLiteral("Create_Addr")}),
                  QString());
        FillStock(r);
        PriceNewGoods(r);
        focusCell(col(iNum), r);
    }
    if (cell(iID, r).trimmed().isEmpty()) return;
    // A service moves the cursor one step past the quantity cell.
    if (serviceItem(cell(iID, r))) stepRight();
    DefaultRowDiscount(r);
    CalcTotals();
    btnOK->setEnabled(true);
    btnAgio->setEnabled(true);
}

// Looks the goods up by the bar code, or by SelfDef_No when SelfNoOnScan is on. Nothing changes
// when scanning is off, the cell is empty or the code is unknown. After a hit the cursor goes to
// the next row, ready for the next scan.
void TPresaleDocWindow::FindMaterialByCode() {
    const int r = StringGrid1->Row();
    const QString code = cell(iBar_No, r).trimmed();
    if (!SysPara.ScanBar.on() || code.isEmpty()) return;
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select Material_ID,Material_Name,MaterialUnit_Name,Material_Pattern,Color_Name,Create_Addr,"
                             "Retail_Price,Job_Price,Def_Num from V_aMaterial where ") +
              (SysPara.SelfNoOnScan.on() ? QStringLiteral("SelfDef_No") : QStringLiteral("Bar_No")) + QStringLiteral("=?"));
    q.addBindValue(code);
    if (!q.exec() || !q.next()) return;
    fillGoods(r, {code, q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                  q.value(4).toString(), q.value(5).toString()},
              QString());
    DefaultQuantity(r, q.value(8));
    // Field 7 is Job_Price, 6 is Retail_Price and 8, used above, is Def_Num; changing the select
    // list shifts them.
    setCell(iRetail_Price, r, FormatAmt(q.value(WholesalePrices() ? 7 : 6)));
    FillStock(r);
    DefaultRowDiscount(r);
    CalcRowUnitPrice(r);
    GotoNextRow();
    btnOK->setEnabled(true);
}

// The base writes the goods cells first, because both the stock and the price are looked up by the
// code in the row.
void TPresaleDocWindow::FillSelectedRow(int r, const QVariantMap& g) {
    TGridDocWindow::FillSelectedRow(r, g);
    FillStock(r);
    PriceNewGoods(r);
}

// The order matters: the unit price is the reference price times the discount, so both must be in
// the row before CalcRowUnitPrice runs.
void TPresaleDocWindow::PriceNewGoods(int r) {
    const QString id = cell(iID, r).trimmed();
    if (id.isEmpty()) return;
    DefaultQuantity(r, SqlValue(QStringLiteral("select Def_Num from aMaterial where Material_ID=?"), {id}));
    setCell(iRetail_Price, r, ReferencePrice(id));
    DefaultRowDiscount(r);
    CalcRowUnitPrice(r);
}

// Works in one of two directions. With CacuAgio off, the unit price follows from price and
// discount: 80 at 0.75 gives 60. With it on, the unit price is given and the discount follows: 60
// / 80 gives 0.75. Amounts and totals come after that step in both cases.
void TPresaleDocWindow::CalcTotals() {
    btnLoc->setEnabled(true);
    double qty = 0, amount = 0, fit = 0;
    int rows = 0;
    const bool cacuAgio = SysPara.CacuAgio.on();
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        // An invalid quantity ends the calculation, and the total fields keep their earlier
        // values.
        if (!quantityValid(r)) return;
        const double ref = cellNum(iRetail_Price, r);
        if (!cacuAgio) {
            setCell(iUnitPrice, r, FormatAmt(ref * cellNum(iOut_Agio, r)));
        } else if (ref != 0) {
            // Reached only for a reference price other than 0, so the division is sound; without a
            // price the discount stays as entered. nearbyint rounds halves to the even neighbour:
            // 0.625 gives 62.5 and then 0.62, 0.875 gives 87.5 and then 0.88.
            const double agio = StrToFloatSafe(FormatFraction(cellNum(iUnitPrice, r) / ref));
            // Rounded half to even, as the discount is shown.
            setCell(iOut_Agio, r, FormatFraction(std::nearbyint(agio * 100) / 100));
        }
        if (SysPara.CacuFitPrice.on()) {
            const QString cut = FormatAmt(ref - cellNum(iUnitPrice, r));
            setCell(iFitPrice, r, cut);
            fit += StrToFloatSafe(cut);
        }
        const double a = cellNum(iNum, r) * cellNum(iUnitPrice, r);
        // An amount in the amount format: the quantities' digits (whole, say) would round it.
        setCell(iAmt, r, FormatAmt(a));
        // Adds the amounts as rounded for display, so the total equals the sum of the amounts
        // shown in the rows.
        amount += StrToFloatSafe(FormatAmt(a));
        qty += cellNum(iNum, r);
        ++rows;
    }
    // Written with thousands separators. Validate and head() take the commas out before they read
    // the number.
    eSum_Amt->setText(FormatAmtSep(amount));
    eNumSum->setText(FormatQty(qty));
    if (SysPara.CacuFitPrice.on()) eFitPrice->setText(FormatAmtSep(fit));
    lSelID->setText(QStringLiteral("共计：") + QString::number(rows) + QStringLiteral(" 行"));
}

// Puts the header's discount into all goods rows, including those that have one of their own, and
// therefore asks first. An empty field does nothing.
void TPresaleDocWindow::SetAllDiscounts() {
    const QString text = eTotalOut_Agio->text().trimmed();
    if (text.isEmpty()) return;
    try {
        CheckNumLimit(text);
    } catch (const InputError&) {
        ShowWarning(QStringLiteral("数字格式输入错误！"));
        eTotalOut_Agio->setFocus();
        return;
    }
    const double agio = StrToFloatSafe(text);
    // The range is above 0 up to and including 1: 0.8 and 1 pass, 0 and 1.2 are refused with a
    // message for each side.
    if (agio > 1 || agio <= 0) {
        ShowWarning(agioWord() + (agio > 1 ? QStringLiteral("最大值为1.0，表示不打折！示例：0.8表示打八折。")
                                                   : QStringLiteral("值必须>0！示例：0.88表示打八八折。")));
        eTotalOut_Agio->setFocus();
        return;
    }
    if (AskWarning(QStringLiteral("当前单据的所有") + agioWord() + QStringLiteral("都将被设置为") + text + QStringLiteral("，继续吗？")) != IDYES)
        return;
    for (int r = 1; r <= LastDataRow(); ++r)
        if (!cell(iName, r).trimmed().isEmpty()) setCell(iOut_Agio, r, text);
    CalcTotals();
}

// The history is shown to anyone, but a chosen price is taken over only with the right P2.
void TPresaleDocWindow::HistoryPrice() {
    const int r = StringGrid1->Row();
    const auto chosen = ChooseSalePriceFromHistory(eClient_ID2->text().trimmed(), cell(iID, r), cell(iName, r), cell(iPattern, r));
    if (!chosen || !CurOperator.P2) return;
    setCell(iRetail_Price, r, chosen->retailPrice);
    setCell(iOut_Agio, r, chosen->agio);
    setCell(iUnitPrice, r, chosen->unitPrice);
    CalcTotals();
}

// --- Keys and cells

bool TPresaleDocWindow::CanSelectCell(int c, int r) const {
    if (Browsing() || c == 0) return false;
    // A role that has no column in this grid matches nothing, so roles found only in contracts can
    // be named here for all windows.
    const auto is = [&](std::initializer_list<GridRole> roles) {
        for (GridRole role : roles)
            if (col(role) == c) return true;
        return false;
    };
    // A row with a list number came from the database. When a document is modified, its goods code
    // and bar code are locked.
    const bool saved = !cell(iList_No, r).trimmed().isEmpty();
    if (is({iRemain_Num, iAmt, iFitPrice, iDelivered, iOdd_Num})) return false;
    // The unit price can be typed only while CacuAgio is on; otherwise CalcTotals would overwrite
    // it with price times discount.
    if (is({iUnitPrice})) return SysPara.CacuAgio.on();
    // In concise mode the goods are typed by name, so the code is closed and the descriptive cells
    // are open. In a modified document those cells are closed, and the name stays open in new rows
    // only.
    if (Concise()) {
        if (is({iID})) return false;
        if (ActionCode == 'E' && (is({iUnit, iPattern, iColor, iCreate_Addr}) || (saved && is({iName})))) return false;
    } else if (is({iName, iUnit, iPattern, iColor, iCreate_Addr})) {
        return false;
    }
    if (ActionCode == 'E' && saved && is({iID, iBar_No})) return false;
    return true;
}

// Sends Enter on to the cell that comes next in practice. Row and column are read at the start,
// because the calls below may move the cursor.
void TPresaleDocWindow::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    const QString text = StringGrid1->Cells(c, r).trimmed();
    const auto at = [&](GridRole role) { return c == col(role); };
    const bool priced = !cell(iRetail_Price, r).trimmed().isEmpty() && cell(iRetail_Price, r).trimmed() != QLatin1String("0");
    if (at(iBar_No)) {
        if (!SysPara.SelfNoOnScan.on() && !text.isEmpty()) FindMaterialByCode();
    } else if (at(iID)) {
        ChooseMaterial();
    } else if (at(iName)) {
        // An empty name opens the goods list; a typed one is looked up, priced and left for the
        // next cell.
        if (text.isEmpty()) return ChooseMaterial();
        FindMaterialByName();
        PriceNewGoods(r);
        focusCell(c, r);
        stepRight();
    } else if (at(iOut_Agio) || at(iUnitPrice)) {
        // Enter leaves an emptied discount with the default, as any other way out does.
        if (at(iOut_Agio)) cellLeft(c, r);
        if (!StringGrid1->Cells(c, r).trimmed().isEmpty()) GotoNextRow();
    } else if (at(iUnit)) {
        focusCell(Visible(iColor) ? col(iColor) : col(iNum), r);
    } else if (at(iColor)) {
        focusCell(col(iNum), r);
    } else if (at(iNum) || at(iRetail_Price)) {
        // An empty quantity or price holds the cursor. A row with a price goes to the unit price
        // if that can be typed, or else to the next row. Without a price, the quantity leads to
        // the price and the price to the discount.
        if (text.isEmpty()) return;
        if (priced && SysPara.CacuAgio.on()) focusCell(col(iUnitPrice), r);
        else if (priced) GotoNextRow();
        else focusCell(at(iNum) ? col(iRetail_Price) : col(iOut_Agio), r);
    } else if (at(iCreate_Addr) || at(iRow_Remark)) {
        GotoNextRow();
    } else {
        stepRight();
    }
}

// The default discount is not put back at every key: a discount being typed, or cleared to be
// typed again, stays until the cell is left or the document saved.
void TPresaleDocWindow::gridKeyUp(QKeyEvent* e) {
    TGridDocWindow::gridKeyUp(e);
    // ActionCode '0' means that no document is being entered, so there are no rows to discount.
    if (ActionCode == '0') return;
    btnAgio->setEnabled(true);
}

void TPresaleDocWindow::gridKeyPress(QKeyEvent* e) {
    // Remembered before the base handles the key, since that may move the cursor; cellLeft needs
    // the cell that was left.
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    TGridDocWindow::gridKeyPress(e);
    // Tab leaves the cell even where the cursor finds no cell further on.
    const bool tab = e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab;
    if (tab || c != StringGrid1->Col() || r != StringGrid1->Row()) cellLeft(c, r);
}

// A discount cleared and left empty takes the default again: an empty one would quote the row for nothing.
void TPresaleDocWindow::cellLeft(int c, int r) {
    // Only the discount column needs care on leaving. One move can be reported twice, by the key
    // and by currentCellChanged; the second call finds the discount filled and does nothing.
    if (ActionCode == '0' || c != col(iOut_Agio)) return;
    if (DefaultRowDiscount(r)) CalcTotals();
}

// Handles keys of the head and foot fields, while keys of the grid go straight to the base.
// Returning true consumes the key.
bool TPresaleDocWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched != StringGrid1) {
        auto* e = static_cast<QKeyEvent*>(event);
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Refuses characters that do not fit a number in the header's discount. Keys without
        // printable text, such as the arrows or Backspace, pass.
        if (watched == eTotalOut_Agio && !enter && !e->text().isEmpty() && e->text().at(0).isPrint() &&
            RejectNumKey(e->text().at(0), eTotalOut_Agio->text()))
            return true;
        if (enter && (watched == eClientType_ID || watched == eClient_ID2 || watched == mClient_Name || watched == eTotalOut_Agio)) {
            // Enter leads from the client type to whichever client field is shown, from the client
            // to the discount and from there to the number. The next two blocks go on to the biz
            // type, if shown, and then to the grid.
            QWidget* next = watched == eClientType_ID ? (mClient_Name->isVisible() ? static_cast<QWidget*>(mClient_Name) : eClient_ID2)
                            : watched == eTotalOut_Agio ? static_cast<QWidget*>(eInDent_No)
                                                        : eTotalOut_Agio;
            next->setFocus();
            return true;
        }
        if (enter && watched == eInDent_No) {
            if (eoBizType_ID->isVisibleTo(this)) eoBizType_ID->setFocus(), eoBizType_ID->selectAll();
            else FocusFirstCell();
            return true;
        }
        if (enter && watched == eoBizType_ID) {
            FocusFirstCell();
            return true;
        }
        if (enter && watched == eHandle_Man) {
            eRemark->setFocus();
            return true;
        }
    }
    return TGridDocWindow::eventFilter(watched, event);
}

// A hidden box was never offered to the user, so its state is not stored over the parameter.
void TPresaleDocWindow::saveCacuAgio() {
    if (cbCacuAgio->isHidden()) return;
    SysPara.CacuAgio = cbCacuAgio->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    ParaSave(QStringLiteral("CacuAgio"), SysPara.CacuAgio.text);
}

// For a new document the number on the screen is only a proposal and the save returns the real
// one, so SavedNo is used. Without a number, or for a kind without a print function, nothing is
// printed.
void TPresaleDocWindow::PrintDocument(char) {
    const QString number = ActionCode == 'A' ? SavedNo.trimmed() : eInDent_No->text().trimmed();
    if (kind_.print && !number.isEmpty()) kind_.print(number);
}

// The setting is stored only by the window of the Price kind, and only if the base accepted the
// close.
void TPresaleDocWindow::closeEvent(QCloseEvent* event) {
    TGridDocWindow::closeEvent(event);
    if (event->isAccepted() && kind_.kind == PresaleKind::Price) saveCacuAgio();
}

// --- Checks

bool TPresaleDocWindow::refuse(int r, GridRole role, const QString& message) {
    // Always returns true, the value that stops a save. Checks that return true for a valid row
    // therefore return !refuse(...).
    focusCell(col(role), r);
    ShowWarning(message);
    return true;
}

// Returns true when the row is fine, the opposite of Validate and ValidateRow. Empty cells are not
// checked for their limit; CheckNumText at the end handles them along with the rest.
bool TPresaleDocWindow::rowNumbersValid(int r) {
    const std::pair<GridRole, const char*> limited[] = {
        {iNum, "数量录入错误！"}, {iUnitPrice, "单价录入错误！"}, {iRetail_Price, "价格录入错误！"}};
    for (const auto& [role, message] : limited) {
        if (cell(role, r).trimmed().isEmpty()) continue;
        try {
            CheckNumLimit(cell(role, r));
        } catch (const InputError&) {
            return !refuse(r, role, QString::fromUtf8(message));
        }
    }
    // An empty discount passes here, while a filled one must be above 0.
    if (!cell(iOut_Agio, r).trimmed().isEmpty() && cellNum(iOut_Agio, r) <= 0)
        return !refuse(r, iOut_Agio, agioWord() + QStringLiteral("值必须>0！示例：0.88表示打八八折。"));
    // Rewrites the numeric cells before they are saved. Columns this kind of document lacks, such
    // as the delivered quantity outside contracts, are skipped.
    for (GridRole role : {iNum, iRetail_Price, iOut_Agio, iUnitPrice, iRemain_Num, iAmt, iFitPrice, iDelivered, iOdd_Num})
        if (col(role) >= 0) setCell(role, r, CheckNumText(cell(role, r)));
    return true;
}

// Lengths are measured in GBK, where a Chinese character takes two bytes, so a name limit of 120
// holds 60 such characters. The goods texts are checked in concise mode, where they can be typed.
// Returns true when the row is fine.
bool TPresaleDocWindow::conciseRowValid(int r) {
    if (Concise()) {
        const std::tuple<GridRole, int, QString> lengths[] = {
            {iName, 120, GoodsWord() + QStringLiteral("名称超长，最长120位！")},
            {iUnit, 12, QStringLiteral("单位超长，最长12位！")},
            {iPattern, 60, QStringLiteral("规格超长，最长60位！")},
            {iCreate_Addr, 60, SysPara.CreateAddrTitle + QStringLiteral("超长，最长60位！")}};
        for (const auto& [role, limit, message] : lengths)
            if (GbkLength(cell(role, r)) > limit) return !refuse(r, role, message);
    }
    if (Visible(iRow_Remark) && GbkLength(cell(iRow_Remark, r)) > 100) return !refuse(r, iRow_Remark, QStringLiteral("备注超长，最长100位！"));
    return true;
}

// Compares the row with those below it. Since Validate calls this for one row after another, each
// pair is compared once: rows 2 and 5 are found when r is 2. Typed goods without a code are not
// compared.
bool TPresaleDocWindow::duplicateGoods(int r) {
    const QString id = cell(iID, r).trimmed();
    if (id.isEmpty() || cell(iName, r).trimmed().isEmpty()) return false;
    for (int j = r + 1; j <= LastDataRow(); ++j) {
        if (cell(iID, j).trimmed() != id) continue;
        ::ShowInfo(QStringLiteral("第") + QString::number(r) + QStringLiteral("行和") + QString::number(j) + QStringLiteral("行的") +
                   GoodsWord() + QStringLiteral("重复，") + QStringLiteral("\r\n") + QStringLiteral("均为") + cell(iName, r) +
                   cell(iPattern, r) + QStringLiteral("，请手工合并为一行"));
        StringGrid1->setFocus();
        // The cursor goes to the second of the two rows, and only in a new document: in a modified
        // one that cell may be closed.
        if (ActionCode == 'A') focusCell(Concise() ? col(iName) : col(iID), j);
        return true;
    }
    return false;
}

void TPresaleDocWindow::DefaultEmptyDiscounts() {
    bool filled = false;
    // The call stands before || on purpose. Written the other way round, the first filled row
    // would short-circuit the expression and the rows after it would stay without a discount.
    for (int r = 1; r <= LastDataRow(); ++r) filled = DefaultRowDiscount(r) || filled;
    if (filled) CalcTotals();
}

// Returns true when the save must not go on, with the message shown and, as a rule, the cursor on
// the field at fault. Discounts are filled in first so that the totals checked below already
// include them.
bool TPresaleDocWindow::Validate() {
    DefaultEmptyDiscounts();
    const QString dateCaption = kind_.dateCaption;
    // The dates are compared as text, which works as long as both are written year first in the
    // same form. A later date is allowed after a question.
    if (DateToYMD(eDoc_Date->date()) > MVars->LogDateText &&
        AskWarning(dateCaption + QStringLiteral(" 大于 系统日期") + MVars->LogDateText + QStringLiteral("，保存吗？")) != IDYES)
        return true;
    // isVisibleTo(this) asks whether the field is shown within this window, even if the window
    // itself is not on screen. Fields hidden by parameters are not demanded from the user.
    const bool clientShown = eClientType_ID->isVisibleTo(this);
    const auto empty = [](const QString& caption, QWidget* focus) {
        ::ShowInfo(caption + QStringLiteral("不能为空！"));
        focus->setFocus();
        return true;
    };
    if (clientShown && eClientType_ID->text().trimmed().isEmpty()) return empty(QStringLiteral("客户类别"), eClientType_ID);
    // Asked for only when modifying, since a new document gets its number from the save. A derived
    // window can be stricter in ValidateOwnHead.
    if (eInDent_No->text().trimmed().isEmpty() && ActionCode == 'E') return empty(spec_.numberCaption, eInDent_No);
    if (ValidateOwnHead()) return true;
    const QString unit = DBVarObj->CurComUnitID, type = eClientType_ID->text().trimmed();
    if (clientShown && SqlValue(QStringLiteral("select count(*) from cClientType where ClientType_ID=?"), {type}) == QLatin1String("0")) {
        ShowError(QStringLiteral("客户类别输入错误！"));
        eClientType_ID->setFocus();
        return true;
    }
    const QString client = eClient_ID2->text().trimmed();
    // The client must belong to the chosen type and the current unit. An empty code passes here
    // and is refused further down.
    if (eClient_ID2->isVisibleTo(this) && !client.isEmpty() &&
        SqlValue(QStringLiteral("select count(*) from aClient where Client_ID=? and ClientType_ID=? and ComUnit_ID=?"), {client, type, unit}) ==
            QLatin1String("0")) {
        ShowWarning(QStringLiteral("客户输入错误或者与客户类别不匹配！"));
        eClient_ID2->setFocus();
        return true;
    }
    if (eoBizType_ID->isVisibleTo(this)) {
        if (eoBizType_ID->text().trimmed().isEmpty()) return empty(QStringLiteral("业务类型"), eoBizType_ID);
        if (eoBizType_Name->text().isEmpty()) {
            ShowError(QStringLiteral("业务类型输入错误！"));
            eoBizType_ID->setFocus();
            return true;
        }
    } else if (eoBizType_ID->text().trimmed().isEmpty() && SysPara.SeriesNo != QLatin1String("5")) {
        eoBizType_ID->setText(QStringLiteral("2"));
    }
    if (!Concise() && cell(iID, 1).trimmed().isEmpty()) {
        FocusFirstCell();
        ShowWarning(QStringLiteral("请双击光标所在处选择") + GoodsWord() + QStringLiteral("！"));
        return true;
    }
    if (Concise() && cell(iName, 1).trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("第一行必须输入") + GoodsWord() + QStringLiteral("！"));
        return true;
    }
    if (Concise()) {
        // In concise mode the client is given by name, and FindOrAddClient turns the name into a
        // code before the check for an empty client. With clients hidden, a fixed name stands in.
        if (SysPara.HideClient.on()) mClient_Name->setText(QStringLiteral("普通个人客户"));
        QString found;
        if (!mClient_Name->text().trimmed().isEmpty() && !FindOrAddClient(type, mClient_Name->text().trimmed(), found)) return true;
        if (!found.isEmpty()) eClient_ID2->setText(found);
    }
    if (eClient_ID2->text().trimmed().isEmpty()) return empty(kind_.clientCaption, Concise() ? static_cast<QWidget*>(mClient_Name) : eClient_ID2);
    // Zero in total is unusual but permitted, so it is a question and not a refusal.
    if (StrToFloatSafe(eNumSum->text()) == 0 && AskYesNo(QStringLiteral("数量合计为零，确实要保存吗？")) != IDYES) {
        focusCell(col(iNum), 1);
        return true;
    }
    eSum_Amt->setText(CheckNumText(eSum_Amt->text().remove(',')));
    if (eHandle_Man->text().trimmed().isEmpty()) eHandle_Man->setText(CurOperator.OperatorName);
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        // The first two checks return true for a good row and the last two for a bad one, hence
        // the negations. The first bad row ends the check. Numbers are normalized by
        // rowNumbersValid before ValidateRow and the comparison of goods run.
        if (!rowNumbersValid(r) || !conciseRowValid(r) || ValidateRow(r) || duplicateGoods(r)) return true;
    }
    // Questions about the document as a whole come last, when no row can be refused any more.
    return ValidateAfterRows();
}

// --- Saves

TPresaleHead TPresaleDocWindow::head() const {
    TPresaleHead h;
    h.kind = kind_.kind;
    h.unit = DBVarObj->CurComUnitID;
    // A modified document is addressed by the number it was loaded under, not by the text in the
    // number field. A new one is left without a number for the save to assign.
    h.no = ActionCode == 'A' ? QString() : LoadedNo;
    h.date = eDoc_Date->date();
    h.bizType = eoBizType_ID->text().trimmed();
    h.clientType = eClientType_ID->text().trimmed();
    h.client = eClient_ID2->text().trimmed();
    h.duty = eHandle_Man->text().trimmed();
    h.remark = eRemark->toPlainText();
    h.inputMan = CurOperatorName();
    h.entryDate = EntryDateText();
    // text() returns a copy, so removing the commas does not change the field.
    h.amount = StrToFloatSafe(eSum_Amt->text().remove(','));
    return h;
}

// Turns the goods rows into save lines. Rows without a name are dropped, as are rows without a
// code outside concise mode.
QList<TPresaleLine> TPresaleDocWindow::lines() const {
    QList<TPresaleLine> out;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty() || (!Concise() && cell(iID, r).trimmed().isEmpty())) continue;
        TPresaleLine l;
        // Empty for a row that was not loaded from the database, which is how the save can tell
        // new rows from old ones.
        l.listNo = cell(iList_No, r).trimmed();
        l.goods = cell(iID, r).trimmed();
        l.num = cellNum(iNum, r);
        l.retailPrice = cellNum(iRetail_Price, r);
        l.agio = cellNum(iOut_Agio, r);
        l.unitPrice = cellNum(iUnitPrice, r);
        l.remark = cell(iRow_Remark, r);
        // An empty cell gives an invalid QDate, which stands for no delivery date.
        l.deliverDate = QDate::fromString(cell(iDeliver_Date, r).trimmed(), QStringLiteral("yyyy-MM-dd"));
        // Goods typed by name that have no code yet carry their description along, so that the
        // save can create them.
        if (Concise() && l.goods.isEmpty()) {
            l.typed = TypedGoods{QString(), cell(iName, r).trimmed(), cell(iPattern, r).trimmed(), cell(iUnit, r).trimmed(),
                                 cell(iColor, r).trimmed(), cell(iCreate_Addr, r).trimmed(), l.retailPrice, true};
            l.isTyped = true;
        }
        out << l;
    }
    return out;
}

// Head and lines are read once and then handed to one of two ways. On Firebird SaveNewPresale
// returns the number or throws; otherwise one SQL text is run and the number comes back in
// CodeResult. savedNo is set only when the save succeeded.
bool TPresaleDocWindow::SaveNewDocument(QString& savedNo) {
    StepProgress(10);
    const TPresaleHead h = head();
    const QList<TPresaleLine> ls = lines();
    if (!firebird()) {
        // Checked before anything is written, so a document with typed goods is refused as a whole
        // on this way.
        for (const TPresaleLine& l : ls)
            if (l.isTyped) {
                ::ShowInfo(QStringLiteral("SQL Server 数据库下新录入的") + GoodsWord() + QStringLiteral("尚未提供，请从列表中选择！"));
                return false;
            }
        if (!ExecSqlNo(NewPresaleMsText(h, ls))) return false;
        savedNo = CodeResult.crNewNo;
        return true;
    }
    return runSave([&] { savedNo = SaveNewPresale(MainDatabase(), h, ls); });
}

// Takes the same two ways as a new document. No number is returned, because head() already carries
// LoadedNo.
bool TPresaleDocWindow::SaveModifiedDocument() {
    const TPresaleHead h = head();
    const QList<TPresaleLine> ls = lines();
    if (!firebird()) return ExecSqlNo(ModifiedPresaleMsText(h, ls));
    return runSave([&] { SaveModifiedPresale(MainDatabase(), h, ls); });
}

// Turns the exceptions of a save into a message and false. PresaleRefused is a refusal with its
// own text and perhaps a row, SqlError a failure of the database. Other exceptions pass through to
// the caller.
bool TPresaleDocWindow::runSave(const std::function<void()>& save) {
    try {
        save();
        return true;
    } catch (const PresaleRefused& e) {
        HideProgress();
        // A refusal that concerns no particular row gives 0 or less, and the cursor stays where it
        // is.
        if (const int r = RefusedRow(e); r > 0) focusCell(col(iNum), r);
        ::ShowInfo(e.message);
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("保存") + kind_.word + QStringLiteral("失败："));
    }
    return false;
}

QString TPresaleDocWindow::SavedRowRefusal(int) const { return QStringLiteral("已保存过，不能删除！（如需删除，可将其数量改为0）"); }

bool TPresaleDocWindow::DeleteSavedRow(int) { return false; }   // refused before: a saved row is never deleted here

// --- Reopening

bool TPresaleDocWindow::LoadPresale(char mode, const QString& number) {
    // The table entry supplies the names of the number, date, state, duty and quantity columns, so
    // one loader serves all kinds. Names are put into the SQL text from the program's own tables;
    // the values are bound.
    const PresaleTable& t = TableOf(kind_.kind);
    QSqlQuery q(MainDatabase());
    q.prepare(QStringLiteral("select * from ") + kind_.view + QStringLiteral(" where ComUnit_ID=? and ") + t.number +
              QStringLiteral("=? order by RowNo"));
    q.addBindValue(DBVarObj->CurComUnitID);
    q.addBindValue(number);
    if (!q.exec()) {
        ReportSqlError(q.lastQuery(), q.lastError().text());
        return false;
    }
    // Set before any field is filled. The slots that assign numbers act only on ActionCode 'A', so
    // the stored number survives the client and date being set below.
    NoAutoNew = true;
    ActionCode = mode;
    const bool modify = mode == 'E';
    setWindowTitle(modify ? kind_.modifyTitle : kind_.browseTitle);
    for (QWidget* w : QList<QWidget*>{btnAdd, btnBill, btnInsert, btnDelete, pOprHint}) w->hide();
    btnPrint->setEnabled(true);
    // Only 'E' opens the fields and brings back the two row buttons hidden just above. Any other
    // mode hides the editing buttons and is shown as browsing.
    if (modify) {
        enableEntries(true);
        btnInsert->show();
        btnDelete->show();
        btnInsert->setEnabled(true);
        btnDelete->setEnabled(true);
        btnOK->setEnabled(true);
        btnLoc->setEnabled(true);
    } else {
        for (QWidget* w : QList<QWidget*>{btnCancel, btnOK, btnHelp, btnAgio, btnLoc}) w->hide();
    }
    InitGrid();
    int r = 0;
    double agioSum = 0;
    while (q.next()) {
        const QSqlRecord rec = q.record();
        const auto v = [&](const char* f) { return rec.value(QLatin1String(f)).toString().trimmed(); };
        // The view repeats the head on each record, so the first one is enough. The client type is
        // set before the client, and the client's own slot fills in name and card.
        if (r == 0) {
            {
                const QSignalBlocker block(eDoc_Date);
                eDoc_Date->setDate(rec.value(t.date).toDate());
            }
            eInDent_No->setText(rec.value(t.number).toString().trimmed());
            eDoc_State->setText(rec.value(t.state).toString().trimmed());   // the view gives the state as text
            eClientType_ID->setText(v("ClientType_ID"));
            eClient_ID2->setText(v("Client_ID2"));
            if (Concise()) mClient_Name->setText(v("Client_Name"));
            eHandle_Man->setText(rec.value(t.duty).toString().trimmed());
            eRemark->setPlainText(v("Remark"));
            eoBizType_ID->setText(v("oBizType_ID"));
            LoadOwnHead(rec);
        }
        ++r;
        // Row 0 is the header, so r + 2 leaves room for the header, r rows and a spare one: with r
        // = 11 the grid gets 13.
        if (r > LastDataRow()) StringGrid1->SetRowCount(r + 2);
        if (Visible(iBar_No)) setCell(iBar_No, r, SysPara.SelfNoOnScan.on() ? v("SelfDef_No") : v("Bar_No"));
        setGoodsCells(r, v);
        setCell(iRow_Remark, r, v("Row_Remark"));
        // Needs the goods code, so it comes after setGoodsCells.
        FillStock(r);
        setCell(iNum, r, FormatQty(rec.value(t.quantity)));
        setCell(iOut_Agio, r, FormatFraction(rec.value(QStringLiteral("Out_Agio"))));
        setCell(iRetail_Price, r, FormatAmt(rec.value(QStringLiteral("Retail_Price"))));
        setCell(iUnitPrice, r, FormatAmt(rec.value(QStringLiteral("UnitPrice"))));
        setCell(iList_No, r, v("List_No"));
        agioSum += rec.value(QStringLiteral("Out_Agio")).toDouble();
        LoadOwnRow(r, rec);
    }
    // No records means no such document; ShowPresale then reports it. It also keeps r from being 0
    // in the division below.
    if (r == 0) return false;
    LoadedNo = number;
    // The header has no stored discount, so the average of the rows is shown: 0.8 and 0.9 give
    // 0.85. This comes after the loop because setting the client has put the client's rate there.
    eTotalOut_Agio->setText(FormatFraction(agioSum / r));
    if (SysPara.HandleManIsOpr.on()) eHandle_Man->setEnabled(false);
    // Type 5 is not offered by pickBizType, so a document that has it must keep it.
    if (eoBizType_ID->text().trimmed() == QLatin1String("5")) eoBizType_ID->setEnabled(false);
    if (!modify) {
        eLeaguer_Card->setEnabled(false);
        eRemark->setEnabled(false);
    }
    NumberRows(StringGrid1);
    // The amounts and the totals are computed from the loaded rows, not read from the view.
    CalcTotals();
    return true;
}

// The window must have been created with new: it deletes itself when the document cannot be
// loaded, so callers must not use the pointer after this call.
void TPresaleDocWindow::ShowPresale(char mode, const QString& number) {
    if (!LoadPresale(mode, number)) {
        ::ShowInfo(QStringLiteral("此") + kind_.word + QStringLiteral("不存在！"));
        delete this;
        return;
    }
    // As wide as the screen, so that every column of the grid shows without scrolling.
    FitReopenedWindow(this, ReopenedFit::WidthLessOne);
    ShowModalWindow(this);
}

void RegisterPresaleReopener(const QString& name, PresaleKind kind, const std::function<TPresaleDocWindow*()>& create) {
    // kind and create are captured by value, because the reopener is called long after this
    // function has returned.
    RegisterReopener(name, [kind, create](const ReopenRequest& r) {
        const PresaleTable& t = TableOf(kind);
        const QString inputMan = SqlValue(QStringLiteral("select max(Input_Man) from ") + t.table +
                                                     QStringLiteral(" where ComUnit_ID=? and ") + t.number + QStringLiteral("=?"),
                                                 {DBVarObj->CurComUnitID, r.documentNo});
        // The right to see another operator's document is checked before a window is created, so a
        // refusal leaves nothing to clean up.
        if (!r.PassesOwnData(inputMan)) return false;
        create()->ShowPresale(r.mode, r.documentNo);
        return true;
    });
}
