// Data clearing: old paid documents thinned out, or groups of tables emptied; each choice one
// transaction.
#include "shell/data_clearing.h"

#include "common/message_boxes.h"
#include "core/connection.h"
#include "core/sql_exec.h"
#include "shell/admin_only.h"
#include "shell/business_tables.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "core/command_registry.h"
#include "shell/shell_services.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QVBoxLayout>
#include <cmath>

namespace {
// Only the first character of SeriesNo counts, and `any` is a set of characters, not a text to
// match: series("135") holds for a SeriesNo beginning with 1, 3 or 5. An empty SeriesNo belongs to
// no set, so whatever depends on a series is then left out.
bool series(const char* any) {
    const QString& s = SysPara.SeriesNo;
    return !s.isEmpty() && QByteArray(any).contains(s.at(0).toLatin1());
}
// Shared by the Gsp choice and, in series 1, 3 and 5, by Everything, so a table added here is
// emptied by both.
const QStringList kGspTables{"gEquipment", "gNotQuaMedi", "gStoreRec", "gTrainRec", "gMediCare"};

struct ChoiceText {
    ClearChoice choice;
    const char* question;
};
// Business is missing from this table because its text depends on the series; question() builds
// that one itself. The texts are UTF-8 bytes and have to be read with fromUtf8.
const ChoiceText kQuestions[] = {
    {ClearChoice::Clients, "确实要清除 客户 信息吗？\r\n注：销售、收入等信息也将被同时清除"},
    {ClearChoice::Suppliers, "确实要清除 供应商 信息吗？\r\n注：采购、销售、财务等信息也将被同时清除"},
    {ClearChoice::Everything, "确实要清除 所有信息 吗？\r\n注：除代码表之外的所有数据都将被清除"},
    {ClearChoice::Gsp, "确实要清除 GSP 数据吗？"},
    {ClearChoice::Repair, "确实要清除 报修 信息吗？\r\n注：领料出库、结算、财务信息将被同时清除"},
    {ClearChoice::CarOrders, "确实要清除 车辆订购 信息吗？"},
    {ClearChoice::CashFlow, "确实要清除 现金流水 记录吗？"},
    {ClearChoice::ZeroStock, "确实要将库存数全部清0吗？"},
};

// A choice that is neither Business nor in kQuestions gives an empty question, so a new
// ClearChoice needs a row in kQuestions as well as a case in RunClearChoice.
QString question(ClearChoice choice) {
    if (choice == ClearChoice::Business)
        return QStringLiteral("确实要清除业务〔包括入库、出库") + (series("4") ? QStringLiteral("、结算") : QString()) +
               QStringLiteral("、财务、操作日志〕信息吗？");
    for (const ChoiceText& q : kQuestions)
        if (q.choice == choice) return QString::fromUtf8(q.question);
    return QString();
}

// The paid rows of a range (columns of `alias`, when given): owing (0) and unpaid (5) stay.
QString paidCondition(const char* dateColumn, const QString& alias = QString()) {
    // The text carries three placeholders in a fixed order, unit, start and end, and callers bind
    // their `range` list in that order. It begins and ends with a space so that it can stand
    // directly after "where" and before a further "and". A row whose AmtMode_ID is NULL fails both
    // <> tests in SQL and is not matched, which is why the callers fill in NULL modes first.
    const QString a = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QString c = QLatin1Char(' ') + a + QStringLiteral("ComUnit_ID=? and ") + a + QLatin1String(dateColumn) +
                QStringLiteral(" between ? and ? and ") + a + QStringLiteral("AmtMode_ID<>0 and ") + a +
                QStringLiteral("AmtMode_ID<>5 ");
    // When documents need auditing, rows not yet audited are kept as well, even if they are paid.
    if (SysPara.NeedAudit.on()) c += QStringLiteral(" and ") + a + QStringLiteral("Audit_State='V' ");
    return c;
}
}  // namespace

// Everything runs in the caller's transaction and nothing is committed here, so an error in a late
// table also takes back the earlier ones once the caller rolls back.
void RunClearChoice(SqlTransaction& tx, ClearChoice choice) {
    const bool repair = series("4");
    switch (choice) {
    case ClearChoice::Business: ClearBusinessTables(tx, 'D'); break;
    case ClearChoice::Clients: {
        // The stock-out rows in aOutMemo are emptied below, so nothing accounts for the quantities
        // taken out any more. Out_Num returns to 0 and a row with In_Num 10 and Out_Num 4 has 10
        // in stock again.
        tx.Exec(QStringLiteral("update aAuditor set Out_Num=0"));
        QStringList tables{"aIntegral", "aOutMemo", "aShouldGet", "aComeAmt", "aOutPrice", "aPact", "aHold", "sLog", "r_ShouldGet"};
        if (repair) tables << "bSettle";
        EmptyTables(tx, tables << "aCardInAmt" << "aClient");
        break;
    }
    case ClearChoice::Suppliers:
        ClearBusinessTables(tx, 'D');
        EmptyTables(tx, {"cSupplierCom"});
        break;
    case ClearChoice::Everything: {
        ClearBusinessTables(tx, 'D');
        // These come on top of the business tables; the GSP and repair tables join only in the
        // series that show their buttons in the dialog.
        QStringList tables{"cComUnit", "aStuff", "cSupplierCom", "aClient"};
        if (series("135")) tables << kGspTables;
        if (repair) tables << "bCarSubFix" << "bCarFix" << "bCarPre";
        EmptyTables(tx, tables);
        break;
    }
    case ClearChoice::Gsp: EmptyTables(tx, kGspTables); break;
    case ClearChoice::Repair:
        EmptyTables(tx, {"bCarSubFix", "bCarFix", "bSettle", "aIntegral", "aOutMemo", "aComeAmt", "aShouldGet", "r_ShouldGet"});
        break;
    case ClearChoice::CarOrders: EmptyTables(tx, {"bCarPre"}); break;
    case ClearChoice::CashFlow: EmptyTables(tx, {"aCashFlow"}); break;
    // Stock is In_Num less Out_Num, so setting both equal makes it 0 while the stock-in rows stay:
    // In_Num 10 and Out_Num 4 become 10 and 10. It is the opposite of the reset to 0 under
    // Clients.
    case ClearChoice::ZeroStock: tx.Exec(QStringLiteral("update aAuditor set Out_Num=In_Num")); break;
    }
}

int CleanOutRows(SqlTransaction& tx, const QString& unit, const QDate& start, const QDate& end, bool keepScore,
                 const std::function<void(int)>& progress) {
    // The progress function is optional, and calling an empty std::function would throw.
    auto step = [&](int position) {
        if (progress) progress(position);
    };
    const QString condition = paidCondition("PerOut_Date");
    const QVariantList range{unit, start, end};
    step(10);
    // Rows without a payment mode whose due and received amounts agree become mode 1, that is,
    // paid. This must come before the sums and the delete, because paidCondition passes over NULL
    // modes and would leave these rows behind.
    tx.Exec(QStringLiteral("update aOutMemo set AmtMode_ID=1 where AmtMode_ID is NULL and OShould_AMT=OReal_AMT and "
                           "ComUnit_ID=? and PerOut_Date between ? and ?"),
            range);
    step(20);
    int summaries = 0;
    if (keepScore) {
        // The summary rows are written with bill type 7, so its entry in the code table is made
        // first if it is missing.
        if (tx.Value(QStringLiteral("select count(*) from coBillType where oBillType_ID=7")).toInt() == 0)
            tx.Exec(QStringLiteral("insert into coBillType(oBillType_ID,oBillType_Name) values(7,'清库前历史积分')"));
        // The column order matters: the insert below reads this result by position, with 0 to 3
        // the grouping columns and 4 to 10 the seven sums.
        QSqlQuery sums = tx.Exec(
            QStringLiteral("select ClientType_ID,Client_ID2,Leaguer_Card,Client_Name,sum(Product_AddCent),sum(Halve_Enjoyment),"
                           "sum(Other_AddCent),sum(Individual_Integral),sum(Enlist_AddCent),sum(Integral_Consume),"
                           "sum(Balance_Integral) from aOutMemo where") +
                condition + QStringLiteral(" group by ClientType_ID,Client_ID2,Leaguer_Card,Client_Name"),
            range);
        // The result is read to its end before the loop issues other statements in the same
        // transaction, and the size of the list is needed for the progress steps.
        QList<QSqlRecord> clients;
        while (sums.next()) clients << sums.record();
        // "LS-JF-" has six characters, so the digits start at position 7: LS-JF-0000123 gives
        // 0000123. The numbers are padded to seven digits, so the greatest text is also the
        // greatest number. The count is kept per unit.
        const QString last = tx.Value(AppSetup.IsFirebird()
                                          ? QStringLiteral("select max(substring(OutBase_No from 7 for 7)) from aOutMemo "
                                                           "where ComUnit_ID=? and OutBase_No like 'LS-JF-%'")
                                          : QStringLiteral("select max(right(OutBase_No,7)) from aOutMemo where "
                                                           "ComUnit_ID=? and OutBase_No like 'LS-JF-%'"),
                                      {unit})
                                 .toString()
                                 .trimmed();
        // With no earlier summary row the maximum is NULL, the text is empty and the conversion
        // gives 0, so the first number becomes LS-JF-0000001.
        qint64 counter = last.toLongLong();
        for (const QSqlRecord& c : clients) {
            // The row key comes from the unit's counter, as a sale takes it.
            const qint64 order = DBVarObj->TakeRowKey(tx, unit, QStringLiteral("OutOrder"), QStringLiteral("aOutMemo"),
                                                      QStringLiteral("Order_ID"));
            // The counter is raised before use and goes on from the last number found: after 41
            // the next is LS-JF-0000042.
            const QString no = QStringLiteral("LS-JF-") + QString::number(++counter).rightJustified(7, QLatin1Char('0'));
            // The values must follow the placeholders of the insert: six here, then the seven
            // sums, then client type, card and name, sixteen in all. Bill type 7, payment mode 1
            // and row number 1 are written as literals in the statement. PerOut_Date is not among
            // the columns; a row where it is NULL fails the between test of the delete below.
            QVariantList values{unit, order, c.value(1), no, QStringLiteral("-1"), MVars->LogDate};
            for (int i = 4; i <= 10; ++i) values << c.value(i);
            values << c.value(0) << c.value(2) << c.value(3);
            tx.Exec(QStringLiteral("insert into aOutMemo(ComUnit_ID,Order_ID,Client_ID2,OutBase_No,Material_ID,In_Date,"
                                   "Product_AddCent,Halve_Enjoyment,Other_AddCent,Individual_Integral,Enlist_AddCent,"
                                   "Integral_Consume,Balance_Integral,oBillType_ID,AmtMode_ID,ClientType_ID,Leaguer_Card,"
                                   "Client_Name,RowNo) values(?,?,?,?,?,?,?,?,?,?,?,?,?,7,1,?,?,?,1)"),
                    values);
            ++summaries;
            // The clients share the stretch from 20 to 90. With four clients the first gives 20 +
            // 17.5 rounded to 18, so 38, and the last gives 90. The division is reached only
            // inside the loop, so the list is not empty.
            step(20 + int(std::lround(70.0 * summaries / clients.size())));
        }
    }
    // The same condition and range as the sums, so the rows whose points were gathered are the
    // ones that go. It has to come last, since the sums need these rows.
    tx.Exec(QStringLiteral("delete from aOutMemo where") + condition, range);
    step(100);
    return summaries;
}

// The subquery looks at the document's rows under the same paid condition and date range. A
// document with In_Num 10, Out_Num 10 in one row and 5, 3 in another therefore keeps both rows;
// once the second reaches 5, 5 both go.
void CleanInRows(SqlTransaction& tx, const QString& unit, const QDate& start, const QDate& end) {
    // Bound once for the update and twice over for the delete, whose outer condition and subquery
    // each take unit, start and end.
    const QVariantList range{unit, start, end};
    tx.Exec(QStringLiteral("update aAuditor set AmtMode_ID=1 where AmtMode_ID is NULL and Should_AMT=Real_AMT and "
                           "ComUnit_ID=? and In_Date between ? and ?"),
            range);
    // A document goes only when none of its rows of the range still holds stock.
    tx.Exec(QStringLiteral("delete from aAuditor where") + paidCondition("In_Date") +
                QStringLiteral(" and not exists (select 1 from aAuditor b where") + paidCondition("In_Date", QStringLiteral("b")) +
                QStringLiteral(" and b.InWare_No=aAuditor.InWare_No and b.In_Num<>b.Out_Num)"),
            range + range);
}

TClearDB_F::TClearDB_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ClearDB_F"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));

    tsClean = new QWidget;
    auto* clean = new QVBoxLayout(tsClean);
    auto* warning = new QLabel(QStringLiteral("严重警告，清除的数据将彻底丢失，无法恢复！"), tsClean);
    warning->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    clean->addWidget(warning);
    // The suggested ranges start from the login date, or from today when that is not valid. A year
    // of 2024 suggests the start of 2020 to the end of 2022, so the last full year and the current
    // one stay out unless the operator changes it.
    const int year = MVars->LogDate.isValid() ? MVars->LogDate.year() : QDate::currentDate().year();
    auto dateEdit = [&](const char* name, const QDate& date, QWidget* owner) {
        auto* e = new QDateEdit(date, owner);
        e->setObjectName(QLatin1String(name));
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        e->setCalendarPopup(true);
        return e;
    };
    // The date boxes and the button are handed back through references to the members. The button
    // is made but not placed: the caller gets the row back and adds it last, which lets the
    // stock-out row put its check box in front.
    auto rangeGroup = [&](const char* caption, QDateEdit*& from, const char* fromName, QDateEdit*& to, const char* toName,
                          QPushButton*& button, const char* buttonName, const char* buttonCaption) {
        auto* g = new QGroupBox(QString::fromUtf8(caption), tsClean);
        auto* row = new QHBoxLayout(g);
        from = dateEdit(fromName, QDate(year - 4, 1, 1), g);
        to = dateEdit(toName, QDate(year - 2, 12, 31), g);
        button = new QPushButton(QString::fromUtf8(buttonCaption), g);
        button->setObjectName(QLatin1String(buttonName));
        row->addWidget(new QLabel(QStringLiteral("从"), g));
        row->addWidget(from);
        row->addWidget(new QLabel(QStringLiteral("至"), g));
        row->addWidget(to);
        row->addStretch();
        clean->addWidget(g);
        return row;
    };
    QHBoxLayout* outRow = rangeGroup("清理出库表，加快出库保存速度", eStartDate, "eStartDate", eEndDate, "eEndDate",
                                     btnCleanOut, "btnCleanOut", "清理出库表");
    cbSaveScore = new QCheckBox(QStringLiteral("保留客户积分"));
    cbSaveScore->setObjectName(QStringLiteral("cbSaveScore"));
    outRow->addWidget(cbSaveScore);
    outRow->addWidget(btnCleanOut);
    QHBoxLayout* inRow = rangeGroup("清理入库表，加快弹出商品速度", eStartDateIn, "eStartDateIn", eEndDateIn,
                                    "eEndDateIn", btnCleanIn, "btnCleanIn", "清理入库表");
    inRow->addWidget(btnCleanIn);
    clean->addWidget(new QLabel(QStringLiteral("注：清理后商品原库存不变，无欠款指付款方式不等于欠款也不等于未付款"), tsClean));
    clean->addStretch();
    connect(btnCleanOut, &QPushButton::clicked, this, &TClearDB_F::btnCleanOutClick);
    connect(btnCleanIn, &QPushButton::clicked, this, &TClearDB_F::btnCleanInClick);

    // The page must exist before the first clearButton call, which makes its buttons children of
    // tsClear.
    tsClear = new QWidget;
    auto* clear = new QGridLayout(tsClear);
    btnBiz = clearButton("btnBiz", "清除业务信息", ClearChoice::Business);
    btnClient = clearButton("btnClient", "清除客户信息", ClearChoice::Clients);
    btnSupplier = clearButton("btnSupplier", "清除供应商信息", ClearChoice::Suppliers);
    btnComUnit = clearButton("btnComUnit", "清除所有信息", ClearChoice::Everything);
    btnGSP = clearButton("btnGSP", "清除GSP数据", ClearChoice::Gsp);
    btnFix = clearButton("btnFix", "清除报修信息", ClearChoice::Repair);
    btnCarPre = clearButton("btnCarPre", "清除车辆订购信息", ClearChoice::CarOrders);
    btnCashFlow = clearButton("btnCashFlow", "清除现金流水记录", ClearChoice::CashFlow);
    Button2 = clearButton("Button2", "库存数全部清0，保留入库、出库记录和价格信息", ClearChoice::ZeroStock);
    lCashFlow = new QLabel(QStringLiteral("清除收银时钱箱金额的历史变动记录"), tsClear);
    int row = 0;
    // `row` moves down once per button. The cash button and its label share one row, so only the
    // label's line raises it, and after the last button it names the empty row that takes the
    // stretch.
    for (QPushButton* b : {btnBiz, btnClient, btnSupplier, btnComUnit, btnGSP, btnFix, btnCarPre}) clear->addWidget(b, row++, 0);
    clear->addWidget(btnCashFlow, row, 0);
    clear->addWidget(lCashFlow, row++, 1);
    clear->addWidget(Button2, row++, 0, 1, 2);
    clear->setRowStretch(row, 1);
    // A hidden button keeps its place in the code but its choice can't be clicked. The series used
    // here match those RunClearChoice tests for the same tables.
    btnGSP->setVisible(series("135"));
    btnFix->setVisible(series("4"));
    btnCarPre->setVisible(series("4"));
    const bool charge = !SysPara.HideCharge.on();
    btnCashFlow->setVisible(charge);
    lCashFlow->setVisible(charge);

    PageControl1->addTab(tsClean, QStringLiteral(" 数据清理 "));
    PageControl1->addTab(tsClear, QStringLiteral(" 清库 "));
    btnExit = new QPushButton(QStringLiteral("返回&X"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    auto* column = new QVBoxLayout(this);
    column->addWidget(PageControl1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(btnExit);
    column->addLayout(bottom);
    resize(640, 420);
}

QPushButton* TClearDB_F::clearButton(const char* name, const char* caption, ClearChoice choice) {
    auto* b = new QPushButton(QString::fromUtf8(caption), tsClear);
    b->setObjectName(QLatin1String(name));
    // Push buttons in a QDialog are auto-default, so Enter could press one; that is switched off
    // for the clearing buttons.
    b->setAutoDefault(false);
    connect(b, &QPushButton::clicked, this, [this, choice] { Clear(choice); });
    return b;
}

void TClearDB_F::Clear(ClearChoice choice) {
    if (AskWarning(question(choice)) != IDYES) return;
    const bool zero = choice == ClearChoice::ZeroStock;
    StepProgress(30);
    bool done = true;
    try {
        // The choice runs inside RunSave as one piece of work. A SqlError is reported with its
        // statement, and `done` then selects the failure message and stops the restart steps
        // below.
        RunSave([&](SqlTransaction& tx) { RunClearChoice(tx, choice); });
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        done = false;
    }
    HideProgress();
    if (done) ShowInfo(zero ? QStringLiteral("清0成功") : QStringLiteral("清除成功"));
    else ShowWarning(zero ? QStringLiteral("清0失败") : QStringLiteral("清除失败"));
    if (choice != ClearChoice::Everything || !done) return;
    // No unit is left: the shop starts again with its own unit.
    DBVarObj->CurComUnitID.clear();
    DBVarObj->CurComUnitName.clear();
    ShowCurComUnit();
    DBVarObj->LoadNumberFormats();
    ShowNaviComUnit();
    // The dialog is hidden here, yet the code goes on: the object lives in OpenClearDB until
    // exec() returns, so the remaining steps may still use it.
    accept();
    ShowInfo(QStringLiteral("数据清除完毕，请先新建单位！"));
    if (!DBVarObj->CheckPower(QStringLiteral("AA"))) return;
    // The unit window is reached by its registered name, so this code needs no header of it. It
    // opens only for an operator holding the AA right.
    RunCommand<void()>(QStringLiteral("EnterFirstComUnit"));
}

void TClearDB_F::btnCleanOutClick() {
    const QString start = eStartDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = eEndDate->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString letter = AppSetup.SeriesLetter;
    const QString extra = letter == QLatin1String("L") || letter == QLatin1String("E")
                              ? QStringLiteral("\r\n请关闭客户端电脑中运行的朗泽林软件，然后再执行此操作！\r\n")
                              : QString();
    if (AskWarning(QStringLiteral("严重警告！此操作将删除 ") + start + QStringLiteral(" 至 ") + end +
                   QStringLiteral(" 无欠款的出库单，") + extra + QStringLiteral("继续吗？")) != IDYES)
        return;
    try {
        RunSave([&](SqlTransaction& tx) {
            // The deletion is limited to the current unit. The progress function passes the
            // positions on to the progress display while the transaction runs.
            CleanOutRows(tx, DBVarObj->CurComUnitID, eStartDate->date(), eEndDate->date(), cbSaveScore->isChecked(),
                         [](int position) { SetProgress(position); });
        });
    } catch (const SqlError& e) {
        // The progress display is taken away before the error message, so it does not stay up
        // behind it.
        HideProgress();
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    HideProgress();
    ShowInfo(QStringLiteral("出库表清理完毕"));
}

void TClearDB_F::btnCleanInClick() {
    const QString start = eStartDateIn->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString end = eEndDateIn->date().toString(QStringLiteral("yyyy-MM-dd"));
    if (AskWarning(QStringLiteral("严重警告！此操作将删除 ") + start + QStringLiteral(" 至 ") + end +
                   QStringLiteral(" ,无欠款且商品已售完的入库单，继续吗？")) != IDYES)
        return;
    // CleanInRows reports no progress, so a single step is shown before it starts.
    StepProgress(10);
    try {
        RunSave([&](SqlTransaction& tx) { CleanInRows(tx, DBVarObj->CurComUnitID, eStartDateIn->date(), eEndDateIn->date()); });
    } catch (const SqlError& e) {
        HideProgress();
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return;
    }
    HideProgress();
    ShowInfo(QStringLiteral("入库表清理完毕"));
}

void OpenClearDB(const QString& caption, char mode) {
    // Both conditions, administrator and server machine, are tested before the dialog is built, so
    // a refused request shows only its message.
    if (!IsAdminLoggedIn()) {
        ShowInfo(QString::fromUtf8(AdminOnly().what()));
        return;
    }
    if (!IsLocalServer()) {
        ShowWarning(QStringLiteral("对不起，基于安全的考虑，客户端不能执行此操作，请在服务器上执行！"));
        return;
    }
    TClearDB_F dialog;
    dialog.setWindowTitle(caption);
    // 'I' starts on the page that empties tables; with another mode the first page, the thinning
    // of old documents, stays in front.
    if (mode == 'I') dialog.PageControl1->setCurrentWidget(dialog.tsClear);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.exec();
}
