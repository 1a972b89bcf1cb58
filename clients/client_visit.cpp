// 客户回访: the follow-up visit records of the unit's clients, saved through P_aClientVisit in
// both dialects.
#include "clients/client_visit.h"

#include "clients/client_services.h"
#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/lookup_table.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/code_result.h"
#include "core/dbvar.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/product_series.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "shell/shell_services.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <stdexcept>

namespace {
// The names matter beyond this table: the window reaches its edits by them. The fields declared as
// Picker are cast to TComboSMEdit in the constructor without a check, so their kind must not
// change alone.
const RecordWindowSpec kSpec{
    .fields = {{"eClient_ID", "客户", 12, RecordField::Picker},
               {"eClient_Name", "", 0, RecordField::ReadOnly},
               {"eVisit_Mode", "回访方式", 20, RecordField::Picker, true},
               {"eClient_Satis", "客户满意程度", 30, RecordField::Picker, true},
               {"eVisit_Man", "回访人", 20, RecordField::Picker, true},
               {"eReVisit_Date", "下次回访日期", 10, RecordField::Picker},
               {"eRemark", "备注", 200, RecordField::Text, true, 2}},
    .columns = 2,
    .keyField = "eClient_ID",
    .table = "aClientVisit",
};
// The fields whose inputs are remembered. rememberInputs keeps them at a save, and a new visit
// starts with the last ones, read from a file named after the field without its leading letter:
// "eVisit_Mode" gives Visit_Mode.emd.
const char* const kHistoryFields[] = {"eVisit_Mode", "eClient_Satis", "eVisit_Man"};
// Holds the memo of the last visit saved with one, and offers it again in the next new visit.
const QString kAdviceFile = QStringLiteral("Matter_Advice.emd");
// Counted in the UTF-16 units of QString, not in bytes.
constexpr int kAdviceLength = 1000;

// The visits the operator may pick, found by the client's name: the unit's own.
const Lookup kClientVisit{"ClientVisit",
                          " select List_No,Client_ID,Client_Name,Visit_Mode,Visit_Man,Visit_Date from V_aClientVisit where 1=1 ",
                          " order by List_No",
                          {{"List_No", "序号"}, {"Client_ID", "客户编号"}, {"Client_Name", "客户名称"}, {"Visit_Mode", "回访方式"},
                           {"Visit_Man", "回访人"}, {"Visit_Date", "回访日期"}},
                          3, false, "", false, {{" and ComUnit_ID=%unit "}}};

// A date not given is stored as the empty date, in both dialects.
QVariant storedDate(const QDate& d) { return d.isValid() ? d : QDate(1900, 1, 1); }
// The way back for an edit: an invalid date shows as an empty text, not as the day storedDate
// would put in its place.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(Qt::ISODate) : QString(); }

// The order is that of the procedure's parameters and not that of the window, where the insurance
// date stands before the road fee. Both dialects use this list, so a value added here needs
// another mark in the Firebird call as well.
QVariantList arguments(char action, int listNo, const ClientVisit& v) {
    return {QString(QLatin1Char(action)), v.unit, listNo, v.clientID, v.visitMode, storedDate(v.driveCard),
            storedDate(v.yearCheck), storedDate(v.roadFee), storedDate(v.secondFix), storedDate(v.insure),
            storedDate(v.maintain), v.satisfaction, v.visitMan, v.matterAdvice, storedDate(v.reVisit), v.isReVisit,
            v.remark, storedDate(v.visitDate), v.inputMan, storedDate(v.inputDate)};
}

// The number taken and the rows written.
std::pair<int, int> callVisit(SqlTransaction& tx, char action, int listNo, const ClientVisit& v) {
    // Firebird binds the values, while SQL Server runs the batch with the values quoted into its
    // text. Both answer with one row holding the number and the count of rows written.
    QSqlQuery q = AppSetup.IsFirebird()
                      ? tx.Exec(QStringLiteral("select New_List_No, Rows_Written from P_ACLIENTVISIT(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                                arguments(action, listNo, v))
                      : tx.Exec(ClientVisitSqlServerText(action, listNo, v));
    // Without an answer row the number passed in comes back with a count of 0, so a change reports
    // failure and an addition gives 0.
    if (!q.next()) return {listNo, 0};
    return {q.value(0).toInt(), q.value(1).toInt()};
}

QDateEdit* dateEdit(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(QLatin1String(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setEnabled(false);
    return d;
}

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy) {
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    SetTag(l, -1);
    return l;
}
}  // namespace

// arguments() has already turned a missing date into 1900-01-01 for both dialects; here that day
// becomes the empty text again. The other values are quoted as text, the list number too.
QString ClientVisitSqlServerText(char action, int listNo, const ClientVisit& v) {
    QStringList quoted;
    // The empty date of SQL Server is ''.
    for (const QVariant& a : arguments(action, listNo, v))
        quoted << (a.typeId() == QMetaType::QDate ? QuotedStr(a.toDate() == QDate(1900, 1, 1) ? QString() : a.toDate().toString(Qt::ISODate))
                                                 : QuotedStr(a.toString()));
    return QStringLiteral(" exec P_aClientVisit ") + quoted.join(',') + QStringLiteral(" ");
}

// A new visit is sent with the number 0, and the number the procedure took comes back.
int AddClientVisit(SqlTransaction& tx, const ClientVisit& v) { return callVisit(tx, 'A', 0, v).first; }

// False means that no row was written, which SaveRecord reports as a visit that no longer exists.
bool ModifyClientVisit(SqlTransaction& tx, int listNo, const ClientVisit& v) { return callVisit(tx, 'E', listNo, v).second > 0; }

TClientVisit_F::TClientVisit_F(QWidget* parent) : TRecordWindow(kSpec, parent) {
    setObjectName(QStringLiteral("ClientVisit_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("客户回访") : MVars->FormCaption);
    Label(QStringLiteral("eClient_Name"))->setVisible(false);
    // The client cannot be typed; the ID comes from the picking window or from a loaded visit.
    Edit(QStringLiteral("eClient_ID"))->setReadOnly(true);

    // The date, the yes/no list and the memo stand between the edits of the window's grid.
    const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    eVisit_Date = dateEdit(pBack, "eVisit_Date");
    // The login date goes before the station's clock here, and the vehicle's dates start with the
    // same day.
    eVisit_Date->setDate(today);
    eIs_ReVisit = new QComboBox(pBack);
    eIs_ReVisit->setObjectName(QStringLiteral("eIs_ReVisit"));
    eIs_ReVisit->addItems({QStringLiteral("否"), QStringLiteral("是")});
    eIs_ReVisit->setEnabled(false);
    eMatter_Advice = new QPlainTextEdit(pBack);
    eMatter_Advice->setObjectName(QStringLiteral("eMatter_Advice"));
    eMatter_Advice->setEnabled(false);
    eMatter_Advice->setTabChangesFocus(true);
    connect(eMatter_Advice, &QPlainTextEdit::textChanged, this, [this] {
        if (eMatter_Advice->toPlainText().size() > kAdviceLength) {
            // Of 1200 characters pasted in, the first 1000 stay. Setting the text raises
            // textChanged once more, but the second call finds 1000 characters and ends there. The
            // cursor is then moved because setPlainText puts it back to the start.
            QString text = eMatter_Advice->toPlainText().left(kAdviceLength);
            eMatter_Advice->setPlainText(text);
            eMatter_Advice->moveCursor(QTextCursor::End);
        }
    });
    // Below the window's edits; the memo takes the room left.
    const int rows = pBackGrid->rowCount();
    // The rows already there lose their stretch, so that the memo's row, the one given a stretch
    // below, gets the spare height.
    for (int r = 0; r < rows; ++r) pBackGrid->setRowStretch(r, 0);
    pBackGrid->addWidget(caption(pBack, QStringLiteral("回访日期"), eVisit_Date), rows, 0);
    pBackGrid->addWidget(eVisit_Date, rows, 1);
    pBackGrid->addWidget(caption(pBack, QStringLiteral("需要再回访"), eIs_ReVisit), rows, 2);
    pBackGrid->addWidget(eIs_ReVisit, rows, 3);

    gbDates = new QGroupBox(QStringLiteral("日期提醒"), pBack);
    gbDates->setObjectName(QStringLiteral("gbDates"));
    SetTag(gbDates, -1);
    auto* dates = new QGridLayout(gbDates);
    const struct {
        // The address of the member the loop fills with the new edit. The members are used by the
        // event filter and the tab order further down, so the loop must run before those.
        QDateEdit** edit;
        const char* name;
        const char* caption;
    } vehicle[] = {{&eDriveCard_Date, "eDriveCard_Date", "驾驶证到期日"}, {&eYearChk_Date, "eYearChk_Date", "车辆年检到期日"},
                   {&eInsure_Date, "eInsure_Date", "保险到期日"},         {&eRoadFee_Date, "eRoadFee_Date", "养路费到期日"},
                   {&eSecondFix_Date, "eSecondFix_Date", "二级维护到期日"}, {&eMaintain_Date, "eMaintain_Date", "定时保养到期日"}};
    int at = 0;
    for (const auto& d : vehicle) {
        *d.edit = dateEdit(gbDates, d.name);
        (*d.edit)->setDate(today);
        // Three dates stand in a row, each taking a column for its caption and one for its edit.
        // The fifth one, at = 4, lands in row 1 with its caption in column 2 and its edit in
        // column 3.
        dates->addWidget(caption(gbDates, QString::fromUtf8(d.caption), *d.edit), at / 3, (at % 3) * 2);
        dates->addWidget(*d.edit, at / 3, (at % 3) * 2 + 1);
        ++at;
    }
    // The edits exist even when the panel is hidden, so loadVisit and the tab order need not ask
    // for the series.
    gbDates->setVisible(CurrentSeries().repair);
    pBackGrid->addWidget(gbDates, rows + 1, 0, 1, 4);
    pBackGrid->addWidget(caption(pBack, QStringLiteral("存在问题和处理意见"), eMatter_Advice), rows + 2, 0, Qt::AlignTop);
    pBackGrid->addWidget(eMatter_Advice, rows + 2, 1, 1, 3);
    pBackGrid->setRowStretch(rows + 2, 1);
    // The event filter gives these widgets the step to the next one with Enter.
    for (QWidget* w : std::initializer_list<QWidget*>{eVisit_Date, eIs_ReVisit, eMatter_Advice, eDriveCard_Date, eYearChk_Date, eInsure_Date,
                                                      eRoadFee_Date, eSecondFix_Date, eMaintain_Date})
        w->installEventFilter(this);
    // The memo and 备注 come last: the date panel and the memo before 备注 in the tab order.
    setTabOrder(eIs_ReVisit, eDriveCard_Date);
    setTabOrder(eMaintain_Date, eMatter_Advice);
    setTabOrder(eMatter_Advice, Edit(QStringLiteral("eRemark")));

    auto* client = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eClient_ID")));
    // The name follows the ID however it is set, by picking or by loading a visit; an emptied ID
    // empties the name.
    connect(client, &QLineEdit::textChanged, this,
            [this](const QString& id) { Edit(QStringLiteral("eClient_Name"))->setText(ClientNameOf(id)); });
    connect(client, &TComboSMEdit::ButtonClick, this, [this, client] {
        // The search starts from the name shown and is limited to the current unit. The choice
        // comes back through the shared CodeResult.
        PickClient(Text(QStringLiteral("eClient_Name")), QStringLiteral("  and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) + ' ');
        const QString id = CodeResult.Field(QStringLiteral("Client_ID"));
        // Without an ID in the result the client shown stays as it is. Otherwise EnterIn moves on
        // to the visit's date, as if Enter had been pressed.
        if (!id.isEmpty()) {
            client->setText(id);
            EnterIn(client);
        }
        SetFunctionCaption(windowTitle());
    });
    for (const char* name : kHistoryFields) {
        auto* e = static_cast<TComboSMEdit*>(Edit(QLatin1String(name)));
        // The present text is saved before the list opens, so that it is among the inputs to pick
        // from.
        connect(e, &TComboSMEdit::ButtonClick, this, [e] {
            SaveInputHistory(e);
            PickInputHistory(e);
        });
    }
    auto* reVisit = static_cast<TComboSMEdit*>(Edit(QStringLiteral("eReVisit_Date")));
    connect(reVisit, &TComboSMEdit::ButtonClick, this, [reVisit] {
        QString chosen;
        // The chosen text stays empty when no date is picked, and the edit then keeps its date.
        PickDate(reVisit->text(), chosen);
        if (!chosen.isEmpty()) reVisit->setText(chosen);
    });
    SetOprHint(QString());
    resize(760, 520);
    PrepareForm(this);
}

// The object name of each edit is an "e" followed by its column, which loadVisit relies on to fill
// them.
QList<QDateEdit*> TClientVisit_F::vehicleDates() const {
    return {eDriveCard_Date, eYearChk_Date, eRoadFee_Date, eSecondFix_Date, eInsure_Date, eMaintain_Date};
}

// The window's own step runs first, and the defaults are put in after it so that it cannot
// overwrite them. The number 0 marks a visit not yet stored.
void TClientVisit_F::btnAddClick() {
    TRecordWindow::btnAddClick();
    ListNo = 0;
    for (const char* name : kHistoryFields) Edit(QLatin1String(name))->setText(ReadLineFile(QLatin1String(name + 1) + QStringLiteral(".emd")));
    const QString advice = ReadTextFile(kAdviceFile);
    // An empty or missing text leaves the memo as the window's own step left it.
    if (!advice.isEmpty()) eMatter_Advice->setPlainText(advice.trimmed());
    eIs_ReVisit->setCurrentIndex(0);
}

// The result is cleared first because CodeResult is shared: after a cancelled list, a List_No from
// an earlier choice could otherwise be taken for this one. A missing number reads as 0 and counts
// as nothing chosen.
bool TClientVisit_F::ChooseRecord() {
    CodeResult.Clear();
    RunLookup(kClientVisit, QString(), QString());
    SetFunctionCaption(windowTitle());
    const int listNo = CodeResult.Field(QStringLiteral("List_No")).toInt();
    if (listNo <= 0) return false;
    loadVisit(listNo);
    return true;
}

void TClientVisit_F::btnModifyClick() {
    TRecordWindow::btnModifyClick();
    // The window's own step may not have gone into the change; then neither the button nor the
    // focus is touched.
    if (ActionCode != 'E') return;
    // The client of a visit can be changed; the visit's date comes first.
    static_cast<TComboSMEdit*>(Edit(QStringLiteral("eClient_ID")))->Button->setVisible(true);
    eVisit_Date->setFocus();
}

// ListNo is set before the reading, since SaveRecord changes or deletes by it. A visit that is not
// found in the current unit leaves the fields as they were, and a failed query is reported here
// and not passed on.
void TClientVisit_F::loadVisit(int listNo) {
    ListNo = listNo;
    try {
        SqlTransaction tx;
        QSqlQuery q = tx.Exec(QStringLiteral("select * from V_aClientVisit where List_No=? and ComUnit_ID=?"), {listNo, DBVarObj->CurComUnitID});
        if (!q.next()) return;
        const QSqlRecord row = q.record();
        // Fills the fields of the window's own table. The widgets added by the constructor are not
        // among them and are filled one by one below.
        LoadRecord(row);
        Edit(QStringLiteral("eReVisit_Date"))->setText(dateText(row.value(QStringLiteral("ReVisit_Date")).toDate()));
        eMatter_Advice->setPlainText(row.value(QStringLiteral("Matter_Advice")).toString());
        // Any text other than 是, an empty one included, shows as 否.
        eIs_ReVisit->setCurrentIndex(row.value(QStringLiteral("Is_ReVisit")).toString().trimmed() == QStringLiteral("是") ? 1 : 0);
        const auto setDate = [&row](QDateEdit* e, const char* column) {
            // The year keeps out 1900-01-01, the day that stands for a date not given.
            if (const QDate d = row.value(QLatin1String(column)).toDate(); d.isValid() && d.year() > 1900) e->setDate(d);
        };
        setDate(eVisit_Date, "Visit_Date");
        // The column is the object name without its first letter: "eInsure_Date" reads
        // Insure_Date. The pointer from constData stays valid until the call has returned, as the
        // temporary array lives that long.
        for (QDateEdit* e : vehicleDates()) setDate(e, e->objectName().mid(1).toLatin1().constData());
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
    }
}

// True means that something is wrong and the save must not go on. The faulty field has then been
// reported.
bool TClientVisit_F::Validate() {
    if (TRecordWindow::Validate()) return true;   // 客户不能为空！
    if (eIs_ReVisit->currentText().isEmpty()) eIs_ReVisit->setCurrentIndex(0);
    QLineEdit* reVisit = Edit(QStringLiteral("eReVisit_Date"));
    // The next visit's date may stay blank; a date that was entered must be a valid one.
    if (!reVisit->text().trimmed().isEmpty() && !CheckDateEdit(reVisit)) {
        ShowError(MVars->DateErrorMsg);
        FocusTo(reVisit, true);
        return true;
    }
    return false;
}

// Collects the window's state for the save. Dates that stay invalid here are stored by storedDate
// as 1900-01-01.
ClientVisit TClientVisit_F::Visit() const {
    ClientVisit v;
    v.unit = DBVarObj->CurComUnitID;
    v.clientID = Text(QStringLiteral("eClient_ID")).trimmed();
    v.visitMode = Text(QStringLiteral("eVisit_Mode"));
    v.satisfaction = Text(QStringLiteral("eClient_Satis"));
    v.visitMan = Text(QStringLiteral("eVisit_Man"));
    v.matterAdvice = eMatter_Advice->toPlainText();
    v.isReVisit = eIs_ReVisit->currentText();
    v.remark = Text(QStringLiteral("eRemark"));
    // A blank text gives an invalid date, the form in which a missing next visit is passed on.
    v.reVisit = QDate::fromString(Text(QStringLiteral("eReVisit_Date")).trimmed(), Qt::ISODate);
    v.visitDate = eVisit_Date->date();
    // Hidden outside the repair series, the vehicle's dates were never given.
    if (CurrentSeries().repair) {
        v.driveCard = eDriveCard_Date->date();
        v.yearCheck = eYearChk_Date->date();
        v.roadFee = eRoadFee_Date->date();
        v.secondFix = eSecondFix_Date->date();
        v.insure = eInsure_Date->date();
        v.maintain = eMaintain_Date->date();
    }
    v.inputMan = CurOperator.OperatorName;
    v.inputDate = QDate::fromString(MVars->InputDateText, Qt::ISODate);
    // Stands in when the entry date's text is not a valid ISO date.
    if (!v.inputDate.isValid()) v.inputDate = QDate::currentDate();
    return v;
}

// Runs before the visit is written, so the inputs are remembered even if the write then fails. A
// blank memo leaves the stored one in place. A file that cannot be written is reported here and
// does not stop the save.
void TClientVisit_F::rememberInputs() {
    for (const char* name : kHistoryFields) SaveInputHistory(Edit(QLatin1String(name)));
    const QString advice = eMatter_Advice->toPlainText();
    if (advice.trimmed().isEmpty()) return;
    try {
        WriteTextFile(kAdviceFile, advice);
    } catch (const std::runtime_error& e) {
        ShowError(QString::fromUtf8(e.what()));
    }
}

// The result tells whether a visit was written or deleted. Deleting goes straight to the table
// with the number and the unit, while adding and changing go through the procedure. No row touched
// by a deletion or a change leads to the warning at the end.
bool TClientVisit_F::SaveRecord(SqlTransaction& tx, char action) {
    if (action == 'D') {
        if (tx.Exec(QStringLiteral("delete from aClientVisit where List_No=? and ComUnit_ID=?"), {ListNo, DBVarObj->CurComUnitID})
                .numRowsAffected() > 0)
            return true;
    } else {
        rememberInputs();
        if (action == 'A') {
            // The new number is kept, so that ListNo names the stored visit from here on.
            ListNo = AddClientVisit(tx, Visit());
            return true;
        }
        if (ModifyClientVisit(tx, ListNo, Visit())) return true;
    }
    // Another station removed it meanwhile.
    ShowWarning(QStringLiteral("这条回访记录已不存在，未作修改！"));
    return false;
}

// Notes for ToIdle that a visit was just added; a change or a deletion clears the mark.
void TClientVisit_F::AfterSave(char action) { renew_ = action == 'A'; }

void TClientVisit_F::ToIdle() {
    TRecordWindow::ToIdle();
    // The memo is not one of the window's table fields, so it is emptied here.
    eMatter_Advice->clear();
    if (renew_) {
        // The next visit can be entered at once.
        renew_ = false;
        btnAddClick();
    }
}

void TClientVisit_F::btnQryClick() { OpenFunctionWindow(QStringLiteral("OpenClientVisitQry"), this); }

void TClientVisit_F::EnterIn(QLineEdit* edit) {
    const QString name = edit->objectName();
    if (name == QLatin1String("eClient_ID")) {
        // Enter in an empty client box does nothing, and the focus stays there.
        if (!edit->text().trimmed().isEmpty()) eVisit_Date->setFocus();
        return;
    }
    if (name == QLatin1String("eReVisit_Date")) {
        // A wrong date is reported and keeps the focus in the field; a blank one is let through.
        if (!edit->text().trimmed().isEmpty() && !CheckDateEdit(edit)) {
            ShowError(MVars->DateErrorMsg);
            edit->setFocus();
            return;
        }
        // In the repair series the way leads through the vehicle's dates, otherwise straight to
        // the memo. The cursor goes to its end so that typing adds to the text offered there.
        if (gbDates->isVisible()) eDriveCard_Date->setFocus();
        else {
            eMatter_Advice->setFocus();
            eMatter_Advice->moveCursor(QTextCursor::End);
        }
        return;
    }
    TRecordWindow::EnterIn(edit);
}

// Returning true swallows the key. The memo is left out, so Enter starts a new line in it. In the
// next visit's date, keys without a printable character, such as the arrows and Backspace, are not
// held back.
bool TClientVisit_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched != eMatter_Advice) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Must stand before the general case, as this edit is a QDateEdit too and would go on by
        // NextControl instead of to the memo.
        if (enter && watched == eMaintain_Date) {
            eMatter_Advice->setFocus();
            eMatter_Advice->moveCursor(QTextCursor::End);
            return true;
        }
        // Enter in the other dates and in the yes/no list moves to the next control.
        if (enter && (qobject_cast<QDateEdit*>(watched) || watched == eIs_ReVisit)) {
            NextControl(static_cast<QWidget*>(watched));
            return true;
        }
        // Only the keys of a date in the next visit's date.
        if (watched == Edit(QStringLiteral("eReVisit_Date")) && !k->text().isEmpty() && k->text().at(0).isPrint() &&
            !MVars->DateKeys.contains(k->text().at(0)))
            return true;
    }
    // Whatever was not swallowed gets the window's own handling.
    return TRecordWindow::eventFilter(watched, event);
}

namespace {
const bool registered = [] {
    // The window is made without a parent, so whoever asks for it by name has to take charge of
    // it. The role is not used.
    RegisterWindow(QStringLiteral("TClientVisit_F"), [](const WindowRole&) -> QWidget* { return new TClientVisit_F; });
    return true;
}();
}  // namespace
