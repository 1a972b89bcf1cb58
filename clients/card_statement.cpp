// 客户消费明细表: a client's sales by day with the member card's balance after each line.
#include "clients/card_statement.h"

#include "clients/client_services.h"
#include "common/button_edit.h"
#include "common/entry_grid_rows.h"
#include "common/excel_export.h"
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
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "shell/shell_services.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {
// The order is the grid's column order: the titles in InitGrid, the cells in showLines and the
// comparisons in StatementLook all rely on it. kCols is the count, so it has to stay last.
enum Col { kNo, kDate, kGoodsID, kGoodsName, kSeller, kAmount, kBalance, kRemark, kCols };

// Navy dates and codes, blue names, red amounts; the salesperson centred, the figures and
// the remark to the right.
std::optional<ColumnLook> StatementLook(int col) {
    const QColor colour = col == kDate || col == kGoodsID ? QColor(Qt::darkBlue)
                          : col == kGoodsName             ? QColor(Qt::blue)
                          : col == kAmount                ? QColor(Qt::red)
                                                          : QColor(Qt::black);
    // The row number is tested before the range, because kNo is 0 and would otherwise count as up
    // to kGoodsName and go to the left.
    const Qt::Alignment align = col == kSeller || col == kNo ? Qt::AlignHCenter
                                : col <= kGoodsName          ? Qt::AlignLeft
                                                             : Qt::AlignRight;
    return ColumnLook{align | Qt::AlignVCenter, colour, false};
}

QString ymd(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }
}  // namespace

// Needs the lines in ascending date order, as readLines delivers them. Example: 100 on the card
// now, card sales of 30 on day 1 and 20 on day 3, a top-up of 50 on day 2, nothing later. Day 3
// shows 100; going back, 100 + 20 - 50 = 70 is shown on day 1. Forwards it agrees: 70 + 50 - 20 =
// 100.
void WorkOutCardBalances(QList<CardStatementLine>& lines, double balanceNow, double laterCardPaid,
                         const QList<QPair<QDate, double>>& topUps) {
    // last() below needs at least one line.
    if (lines.isEmpty()) return;
    // Top-ups dated after `from` and up to `to` (a day's top-ups come before its sales).
    const auto toppedUp = [&topUps](const QDate& from, const QDate& to) {
        double sum = 0;
        // An invalid `to` means no upper limit. With equal dates no top-up can match, so two lines
        // of one day have no top-up between them.
        for (const auto& [date, amount] : topUps)
            if (date > from && (!to.isValid() || date <= to)) sum += amount;
        return sum;
    };
    // Takes today's balance back to the moment after the last line: later card sales are added
    // again, and top-ups dated after that line's day are taken off.
    double balance = balanceNow + laterCardPaid - toppedUp(lines.last().date, QDate());
    for (qsizetype r = lines.size() - 1; r >= 0; --r) {
        // Stored before the line's own payment is undone, so it is the balance after the line.
        // Lines not paid by card show the balance but do not move it.
        lines[r].balance = balance;
        // Before line r: its own card payment back, the top-ups since the line before taken off.
        if (lines[r].cardPaid) balance += lines[r].amount;
        // The first line has no earlier line to compare with, and what came before it is not
        // shown.
        if (r > 0) balance -= toppedUp(lines[r - 1].date, lines[r].date);
    }
}

// Builds the controls, sets the period and connects the signals. The two change handlers depend on
// each other: a new card number looks up the client, and a new client ID looks up the name.
TQryClientCardMemo_F::TQryClientCardMemo_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("QryClientCardMemo_F"));
    setWindowTitle(QStringLiteral("客户消费明细表"));
    eClient_ID = new TComboSMEdit(this);
    eClient_ID->setObjectName(QStringLiteral("eClient_ID"));
    eClient_ID->setReadOnly(true);
    eClient_Name = new QLineEdit(this);
    eClient_Name->setReadOnly(true);
    eLeaguer_Card = new QLineEdit(this);
    eLeaguer_Card->setObjectName(QStringLiteral("eLeaguer_Card"));
    eLeaguer_Card->setMaxLength(20);
    eStartDate = new QDateEdit(this);
    eEndDate = new QDateEdit(this);
    for (QDateEdit* d : {eStartDate, eEndDate}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    // The login date counts as today when it is valid, otherwise the computer's clock does. The
    // period then runs from the first of that month, so 2024-05-17 gives 2024-05-01 to 2024-05-17.
    const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    eStartDate->setDate(QDate(today.year(), today.month(), 1));
    eEndDate->setDate(today);
    btnOK = new QPushButton(QStringLiteral("统计(&Q)"), this);
    btnSave = new QPushButton(QStringLiteral("存成EXCEL(&S)"), this);
    btnExit = new QPushButton(QStringLiteral("返回(&X)"), this);
    pSubTitle = new QLabel(this);
    pFooter = new QLabel(this);
    lSelID = new QLabel(this);
    lSelID->hide();
    StringGrid1 = new TStringGrid(kCols, 16, this);
    // The statement is a result to read, so its cells cannot be edited.
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SetColumnLooks(StringGrid1, StatementLook);

    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(QStringLiteral("客户"), this));
    header->addWidget(eClient_ID);
    header->addWidget(eClient_Name, 1);
    header->addWidget(new QLabel(QStringLiteral("会员卡号"), this));
    header->addWidget(eLeaguer_Card);
    header->addWidget(new QLabel(QStringLiteral("统计日期"), this));
    header->addWidget(eStartDate);
    header->addWidget(new QLabel(QStringLiteral("至"), this));
    header->addWidget(eEndDate);
    header->addWidget(btnOK);
    header->addWidget(btnSave);
    header->addWidget(btnExit);
    auto* main = new QVBoxLayout(this);
    main->addLayout(header);
    main->addWidget(pSubTitle);
    main->addWidget(StringGrid1, 1);
    main->addWidget(pFooter);

    connect(btnOK, &QPushButton::clicked, this, &TQryClientCardMemo_F::BuildStatement);
    connect(btnSave, &QPushButton::clicked, this, &TQryClientCardMemo_F::btnSaveClick);
    connect(btnExit, &QPushButton::clicked, this, [this] { CloseFunctionWindow(this); });
    connect(eClient_ID, &TComboSMEdit::ButtonClick, this, &TQryClientCardMemo_F::eClient_IDBtnClick);
    connect(eClient_ID, &QLineEdit::textChanged, this, &TQryClientCardMemo_F::eClient_IDChange);
    connect(eLeaguer_Card, &QLineEdit::textChanged, this, &TQryClientCardMemo_F::eLeaguer_CardChange);
    // Enter in the card field is caught by eventFilter, which starts the statement without a click
    // on the button.
    eLeaguer_Card->installEventFilter(this);
    InitGrid();
}

void TQryClientCardMemo_F::InitGrid() {
    StringGrid1->SetColCount(kCols);
    ClearGrid(StringGrid1);
    // One title for each value of Col, in the same order; the loop below indexes the list up to
    // kCols, so a column added to the enum needs a title here. The salesperson title can be set in
    // the system parameters and has a default when it is empty.
    const QStringList titles{QString(),
                             QStringLiteral("消费日期"),
                             QStringLiteral("项目编号"),
                             QStringLiteral("项目名称"),
                             SysPara.SellerTitle.isEmpty() ? QStringLiteral("业务员") : SysPara.SellerTitle,
                             QStringLiteral("金  额"),
                             QStringLiteral("卡内余额"),
                             QStringLiteral("备　注")};
    for (int c = 0; c < kCols; ++c) StringGrid1->SetCells(c, 0, titles[c]);
    NumberRows(StringGrid1);
    FitGridColumns(StringGrid1);
}

bool TQryClientCardMemo_F::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eLeaguer_Card && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            BuildStatement();
            // The key is used up here, so the edit does not handle it a second time.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// The picker leaves its choice in CodeResult. An empty Client_ID there leaves the fields and the
// grid as they were; otherwise card, ID and name are filled in and the statement is built at once.
void TQryClientCardMemo_F::eClient_IDBtnClick() {
    PickClient(eClient_Name->text(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
    const QString client = CodeResult.Field(QStringLiteral("Client_ID"));
    if (!client.isEmpty()) {
        // With its signal on, the card field would run eLeaguer_CardChange, which looks the client
        // up by card number and could replace the client just picked, for instance when no card
        // number is stored for them.
        eLeaguer_Card->blockSignals(true);
        eLeaguer_Card->setText(CodeResult.Field(QStringLiteral("Leaguer_Card")));
        eLeaguer_Card->blockSignals(false);
        // This fires eClient_IDChange, which looks up a name of its own, so the picked name is set
        // after it.
        eClient_ID->setText(client);
        eClient_Name->setText(CodeResult.Field(QStringLiteral("Client_Name")));
        BuildStatement();
    }
    SetFunctionCaption(windowTitle());
}

// Runs on each change of the card number, also while it is being typed. A number that no client of
// the unit holds leaves both texts empty, so the ID and name of the client before are cleared and
// validate refuses to build a statement for them. If several clients hold the number, the first
// row returned is taken.
void TQryClientCardMemo_F::eLeaguer_CardChange() {
    QString id, name;
    try {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select Client_ID,Client_Name from aClient where ComUnit_ID=? and Leaguer_Card=?"),
                              {DBVarObj->CurComUnitID, eLeaguer_Card->text()});
        if (q.next()) {
            id = q.value(0).toString().trimmed();
            name = q.value(1).toString().trimmed();
        }
    } catch (const SqlError& e) {
        // After the report the method goes on with what it has, which is empty when the query
        // itself failed.
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    // The ID goes first: its change signal sets the name through ClientNameOf, and the next line
    // then puts in the name read together with the ID.
    eClient_ID->setText(id);
    eClient_Name->setText(name);
}

void TQryClientCardMemo_F::eClient_IDChange() {
    const QString client = eClient_ID->text().trimmed();
    eClient_Name->setText(ClientNameOf(client));
}

// Equal dates pass and give a statement of one day. The focus is moved before the message, so the
// operator is back in the field to correct once the message is closed.
bool TQryClientCardMemo_F::validate() {
    if (eStartDate->date() > eEndDate->date()) {
        eEndDate->setFocus();
        ShowInfo(QStringLiteral("起始日期不能大于截至日期！"));
        return false;
    }
    if (eClient_ID->text().trimmed().isEmpty()) {
        eClient_ID->setFocus();
        ShowInfo(QStringLiteral("客户不能为空！"));
        return false;
    }
    return true;
}

// The query groups by payment kind too, so a line is either paid wholly by card or not at all: the
// same goods sold on one day for 30 by card and 20 otherwise give two lines. Groups that add up to
// 0 are dropped. The order by date is what WorkOutCardBalances needs.
QList<CardStatementLine> TQryClientCardMemo_F::readLines(bool& ok) const {
    QList<CardStatementLine> lines;
    // Stays false until the last row is read. This tells a failed query from a client without
    // sales, as both can return an empty list.
    ok = false;
    try {
        // A document's payment mode stands on each of its rows.
        QSqlQuery q = SqlExec(MainDatabase(),
                              QStringLiteral("select PerOut_Date,Co_Seller,Material_ID,Material_Name,sum(PerOut_Num*Out_UnitPrice),Row_Remark,"
                                             "case when AmtMode_ID=-1 then 1 else 0 end from V_aOutMemo where ComUnit_ID=? and "
                                             "PerOut_Date between ? and ? and Client_ID2=? group by PerOut_Date,Co_Seller,Material_ID,"
                                             "Material_Name,Row_Remark,case when AmtMode_ID=-1 then 1 else 0 end "
                                             "having sum(PerOut_Num*Out_UnitPrice)<>0 order by PerOut_Date"),
                              {DBVarObj->CurComUnitID, eStartDate->date(), eEndDate->date(), eClient_ID->text().trimmed()});
        while (q.next()) {
            // Values are read by position, so the select list and these indexes have to change
            // together.
            CardStatementLine l;
            l.date = q.value(0).toDate();
            l.seller = q.value(1).toString().trimmed();
            l.goodsID = q.value(2).toString().trimmed();
            l.goodsName = q.value(3).toString().trimmed();
            l.amount = q.value(4).toDouble();
            l.remark = q.value(5).toString().trimmed();
            // The query turns AmtMode_ID -1 into 1 and other modes into 0.
            l.cardPaid = q.value(6).toInt() == 1;
            lines << l;
        }
        ok = true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
    return lines;
}

// Clears the grid, checks the input, reads the lines, works out the balances where the card has
// top-ups, and fills the grid and the texts around it. It is called by the button, by Enter in the
// card field and after a client is picked.
void TQryClientCardMemo_F::BuildStatement() {
    // The disabled button doubles as the busy mark. Enter and the picker do not go through the
    // button, so they have to be stopped here while a statement is being built.
    if (!btnOK->isEnabled()) return;
    // Cleared before the check, so input that is refused does not leave the rows of an earlier
    // statement on show.
    ClearGrid(StringGrid1);
    btnOK->setEnabled(false);
    if (!validate()) {
        btnOK->setEnabled(true);
        return;
    }
    UserPrompts().StepProgress(10);
    bool ok = false;
    QList<CardStatementLine> lines = readLines(ok);
    UserPrompts().StepProgress(10);
    if (ok) {
        const QString unit = DBVarObj->CurComUnitID, client = eClient_ID->text().trimmed(), card = eLeaguer_Card->text().trimmed();
        const QDate end = eEndDate->date();
        lSelID->setText(QStringLiteral("  共计：") + QString::number(lines.size()) + QStringLiteral(" 行"));
        // A card without a single top-up has no balance to follow: the balance column stays blank
        // and the footer shows 0.
        const bool topped = SqlValue(QStringLiteral("select count(*) from aCardInAmt where ComUnit_ID=? and Leaguer_Card=?"),
                                            {unit, card})
                                .toInt() > 0;
        // The balance is read only for a card that has top-ups.
        const double now = topped ? StrToFloatSafe(SqlValue(
                                        QStringLiteral("select CardRemain_Amt from aClient where Client_ID=? and ComUnit_ID=?"), {client, unit}))
                                  : 0;
        if (topped && !lines.isEmpty()) {
            // Card sales after the end date have already lowered the balance read above but are
            // not among the lines, so their sum has to be added back.
            const double later = StrToFloatSafe(SqlValue(
                QStringLiteral("select sum(PerOut_Num*Out_UnitPrice) from aOutMemo where Client_ID2=? and ComUnit_ID=? and "
                               "PerOut_Date>? and AmtMode_ID=-1"),
                {client, unit, end}));
            QList<QPair<QDate, double>> topUps;
            try {
                // There is no upper date, because top-ups after the last line are also in today's
                // balance and must come off. Those up to the first line's day are left out, as no
                // earlier balance is worked out.
                QSqlQuery q = SqlExec(MainDatabase(),
                                      QStringLiteral("select Input_Date,ThisAdd_Amt from aCardInAmt where ComUnit_ID=? and "
                                                     "Leaguer_Card=? and Input_Date>?"),
                                      {unit, card, lines.first().date});
                while (q.next()) topUps.append({q.value(0).toDate(), q.value(1).toDouble()});
            } catch (const SqlError& e) {
                ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
            }
            WorkOutCardBalances(lines, now, later, topUps);
        }
        // The second argument decides whether the balance column is filled; without top-ups the
        // balances were not worked out.
        showLines(lines, topped);
        pSubTitle->setText(QStringLiteral("客户姓名:") + eClient_Name->text() + QStringLiteral(" 会员卡号：") + card +
                           QStringLiteral(" 统计日期：") + ymd(eStartDate->date()) + QStringLiteral(" 至 ") + ymd(end));
        pFooter->setText(QStringLiteral("卡内现有余额：  ") + FormatAmt(now) + QString(11, QLatin1Char(' ')) +
                         DBVarObj->CurComUnitName);
    }
    // Reached after a failed read as well, so the progress display goes away and the button can be
    // used again.
    UserPrompts().HideProgress();
    btnOK->setEnabled(true);
}

void TQryClientCardMemo_F::showLines(const QList<CardStatementLine>& lines, bool balances) {
    // An empty result keeps the grid as ClearGrid left it.
    if (lines.isEmpty()) return;
    // One row more than the lines, for the titles in row 0; grid row i therefore shows lines[i -
    // 1].
    StringGrid1->SetRowCount(lines.size() + 1);
    for (int i = 1; i <= lines.size(); ++i) {
        const CardStatementLine& l = lines[i - 1];
        // The order has to follow Col, because the loop below puts the text with index c into
        // column c.
        const QStringList cells{QString::number(i), ymd(l.date), l.goodsID, l.goodsName, l.seller, QString::number(l.amount),
                                balances ? FormatAmt(l.balance) : QString(), l.remark};
        for (int c = 0; c < kCols; ++c) StringGrid1->SetCells(c, i, cells[c]);
        // Takes the progress from 20 up to 80: the fifth of ten lines gives 20 + 30 = 50.
        UserPrompts().SetProgress(20 + qRound(i * 60.0 / lines.size()));
    }
}

void TQryClientCardMemo_F::btnSaveClick() {
    // Exports what the grid shows at the moment, with the client's name in brackets after the
    // window title.
    ExportStringGridReport(StringGrid1, windowTitle() + '(' + eClient_Name->text() + ')', windowTitle(), QString(),
                           pSubTitle->text(), pFooter->text());
}

namespace {
// Initialising this constant registers the window at program start, so it can be opened by its
// name; nothing reads the value itself.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TQryClientCardMemo_F"), [](const WindowRole&) -> QWidget* { return new TQryClientCardMemo_F; });
    return true;
}();
}  // namespace
