// The clinic record window's save, its reopened and brought-back records, its saved rows'
// deletion, its prints and the direct stock-out of a record.
#include "core/sql_exec.h"
#include "gsp/clinic/clinic_entry_grid.h"
#include "gsp/clinic/clinic_window.h"

#include "common/entry_grid_rows.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "gsp/clinic/history_memos.h"
#include "gsp/clinic/history_texts.h"
#include "gsp/clinic/modal_run.h"
#include "common/button_edit.h"
#include "common/entry_grid.h"
#include "common/picker_services.h"
#include "common/string_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"
#include "printing/print_services.h"
#include "sales/out_memo_window.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTimer>

namespace {
// A null or absent field gives an empty text, so callers can test with isEmpty alone.
QString text(const QSqlRecord& r, const char* field) { return r.value(QLatin1String(field)).toString().trimmed(); }
}  // namespace

ClinicRecord TRecRecipe_F::recordFromWindow() const {
    // The number is taken from the window only when a record is being modified. Otherwise it stays
    // empty, whatever the field shows, and that makes SaveClinicRecord add a record and take a
    // number of its own.
    ClinicRecord r{ActionCode == 'E' ? eRecMedi_No->text().trimmed() : QString(), eSee_Date->date(), {}};
    // The names are the keys SaveClinicRecord looks up for its columns. A column left out here
    // would be saved as empty, also over an existing value.
    const std::pair<const char*, QString> values[] = {
        {"IsFirst", eIsFirst->currentText()},          {"Client_Name", eClient_Name->text()},
        {"Client_Abbr", eClient_Abbr->text()},         {"Sex", eSex->currentText()},
        {"Age", eAge->text()},                         {"Folk_Name", eFolk_Name->currentText()},
        {"Wed_State", eWed_State->currentText()},      {"Metier_ID", eMetier_ID->text().trimmed()},
        {"EduDegree_ID", eEduDegree_ID->text().trimmed()}, {"Work_Unit", eWork_Unit->text()},
        {"Tel", eTel->text()},                         {"Post_Addr", ePost_Addr->text()},
        {"PostNo", ePostNo->text()},                   {"CertifiType_ID", eCertifiType_ID->text().trimmed()},
        {"IDcard", eIDcard->text()},                   {"Doctor_Name", eDoctor_Name->text()},
        {"Leaguer_Card", eLeaguer_Card->text()},       {"Init_Diag", eInit_Diag->text()},
        {"DocSaid", eDocSaid->toPlainText()},          {"wInit_Diag", ewInit_Diag->text()},
        {"wDocSaid", ewDocSaid->toPlainText()},
    };
    for (const auto& [column, value] : values) r.values.insert(QLatin1String(column), value);
    const QStringList texts = Memos->Texts();
    // The memos are matched with kHistoryTexts by position, and showSaved fills them in the same
    // order. If there are fewer texts than columns, value(i) gives empty ones for the rest.
    for (int i = 0; i < int(kHistoryTexts.size()); ++i) r.values.insert(QLatin1String(kHistoryTexts[i].column), texts.value(i));
    return r;
}

// The rows with goods, each number checked once (a text that is no number is said and saved as 0).
ClinicLines TRecRecipe_F::linesFromWindow() {
    const auto n = [](const QString& s) { return StrToFloatSafe(CheckNumText(s.trimmed())); };
    // Goods number and name must both be filled; a row with one of them blank is passed over.
    const auto counted = [](TStringGrid* g, int id, int name, int r) {
        return !g->Cells(id, r).trimmed().isEmpty() && !g->Cells(name, r).trimmed().isEmpty();
    };
    ClinicLines l;
    // One number of doses holds for the whole prescription and is copied into all its rows. It is
    // cut to a whole number, so 7.5 is saved as 7.
    const int doses = int(n(eJi_Num->text()));
    // The grid row becomes RowNo, so skipped rows leave gaps: goods in rows 1 and 3 are saved as 1
    // and 3. Reading back sorts by RowNo and showRows then fills the rows without gaps.
    for (int r = 1; r <= Cn->LastDataRow(); ++r) {
        if (!counted(StringGrid1, cnID, cnName, r)) continue;
        const auto c = [&](int col) { return StringGrid1->Cells(col, r); };
        // The key cell decides what the save does: a filled cnList changes that row, a blank one
        // adds a row.
        l.cn << CnLine{int(n(c(cnList))), r, c(cnID).trimmed(), n(c(cnUnitNum)), n(c(cnDoNum)), n(c(cnPrice)), doses, c(cnUsage), c(cnRemark)};
    }
    for (int r = 1; r <= West->LastDataRow(); ++r) {
        if (!counted(StringGrid2, wID, wName, r)) continue;
        const auto c = [&](int col) { return West->cell(col, r); };
        l.west << WestLine{int(n(c(wList))), r, c(wID).trimmed(), n(c(wDoNum)), c(wDoNumUnit), n(c(wSumNum)), n(c(wPrice)), c(wUsage), c(wRemark)};
    }
    for (int r = 1; r <= Fee->LastDataRow(); ++r) {
        if (!counted(StringGrid3, fID, fName, r)) continue;
        const auto c = [&](int col) { return Fee->cell(col, r); };
        l.fees << FeeLine{int(n(c(fList))), r, c(fID).trimmed(), n(c(fAmt)), c(fRemark)};
    }
    return l;
}

// True means that something is missing and the save must stop, the reverse of what the name
// suggests. The name is the one entry required here.
bool TRecRecipe_F::Validate() {
    if (!eClient_Name->text().trimmed().isEmpty()) return false;
    // The name field can take the focus only when its tab is in front, so the tab is changed
    // first.
    PageControl1->setCurrentIndex(0);
    eClient_Name->setFocus();
    ShowInfo(QStringLiteral("姓名不能为空！"));
    return true;
}

void TRecRecipe_F::btnOKClick() {
    if (!btnOK->isEnabled() || !btnOK->isVisible()) return;
    // The totals are worked out again so that the grids are up to date when they are read for the
    // save. Without a name this is left out, because Validate is about to refuse the record.
    if (!eClient_Name->text().trimmed().isEmpty()) {
        KeepPatientDefaults();
        CalcCnTotals();
        CalcWestTotals();
    }
    // Off while the save runs, so a second click or F5 cannot start another one. The two early
    // exits below switch it on again.
    btnOK->setEnabled(false);
    if (Validate()) {
        btnOK->setEnabled(true);
        return;
    }
    QString no;
    if (!saveRecord(no)) {
        btnOK->setEnabled(true);   // the record stays as typed
        return;
    }
    // An added record keeps the window for the next one, while a modified record is flagged as
    // changed data and closes it.
    if (ActionCode == 'A') {
        SavedNo = no;
        // Needs SavedNo from the line above and must come before afterNewSave, which closes the
        // record and may begin a new one.
        RememberEntries();
        return afterNewSave();
    }
    DBVarObj->DataChanged = true;
    ClearGrid(StringGrid1);
    closeRecord();
    // Switched off once more after closeRecord, so F5 cannot save again while the window closes.
    btnOK->setEnabled(false);
    close();
}

void TRecRecipe_F::afterNewSave() {
    setPrintable(!SavedNo.isEmpty());
    // Reads the doctor's field, so it runs before the record is closed.
    SaveInputHistories();
    closeRecord();
    ClearGrid(StringGrid1);
    SetEditState(true);
    SetOprHint(QString());
    // The next record is begun at once unless NoAutoNew is set, as OpenRecord does for a window
    // that shows a single record.
    if (!NoAutoNew) btnAddClick();
    UserPrompts().HideProgress();
}

// The record with its three lists in one transaction: a failure leaves nothing of it.
bool TRecRecipe_F::saveRecord(QString& no) {
    // The window is read in full before the database is touched. Reading the grids may bring up
    // messages about bad numbers, so the progress display starts after it.
    const ClinicRecord record = recordFromWindow();
    const ClinicLines lines = linesFromWindow();
    UserPrompts().SetProgress(10);
    try {
        // The first ten characters are read as the date, so "2024-03-05 08:30" gives 5 March 2024.
        // If that fails, the login date MVars->LogDate is used.
        const QDate input = QDate::fromString(MVars->InputDateText.left(10), QStringLiteral("yyyy-MM-dd"));
        no = SaveClinicRecord(record, lines, CurOperator.OperatorName, input.isValid() ? input : MVars->LogDate);
    } catch (const SqlError& e) {
        // The progress display goes away before the error is reported, and saveRecord returns
        // false so that btnOKClick keeps the entries.
        UserPrompts().HideProgress();
        ReportSaveError(e);
        return false;
    }
    UserPrompts().HideProgress();
    return true;
}

// Keeps the number in three places: LastSavedNo for this window, the number field for the eye, and
// the stored parameter from which PrintDocument reads it when this window has saved nothing yet.
void TRecRecipe_F::RememberEntries() {
    LastSavedNo = SavedNo;
    eRecMedi_No->setText(SavedNo);
    DBVarObj->WriteAPara(QStringLiteral("Prn"), QStringLiteral("LastRecMedi_No"), SavedNo);
    btnDireOut->setEnabled(true);
    LoadTemplateTree();
}

void TRecRecipe_F::SaveInputHistories() { SaveInputHistory(eDoctor_Name); }

void TRecRecipe_F::ClearEntries() {
    // The casts bring the different edit classes to one pointer type, which a braced list in a
    // range loop needs.
    for (QLineEdit* e : {static_cast<QLineEdit*>(eClient_Name), eAge, eWork_Unit, eTel, static_cast<QLineEdit*>(ePost_Addr), ePostNo,
                         static_cast<QLineEdit*>(eCertifiType_ID), eIDcard, static_cast<QLineEdit*>(eMetier_ID),
                         static_cast<QLineEdit*>(eEduDegree_ID), eRecMedi_No, eLeaguer_Card, eClient_Abbr,
                         static_cast<QLineEdit*>(eDoctor_Name), eRecipe_No, eJi_Num, eSumDo_Num1, eSumDo_Amt1, eInit_Diag, ewRecipe_No,
                         eSum_Num2, eSumDo_Amt2, ewInit_Diag, eFee_No, eSumFee_Amt3})
        e->clear();
    // Index -1 means no choice, whereas index 0 would leave the first entry selected.
    for (QComboBox* b : {eIsFirst, eSex, eFolk_Name, eWed_State}) b->setCurrentIndex(-1);
    Memos->Clear();
    eDocSaid->clear();
    ewDocSaid->clear();
    ClearGrid(StringGrid1);
    ClearGrid(StringGrid2);
    ClearGrid(StringGrid3);
    btnFromClient->setEnabled(false);
    // Clearing the fee grid also removed its fixed rows, so they are filled in again, provided the
    // Western grid already exists.
    if (West) FillFixedFeeRows();
}

namespace {
// Rows of a list view of the unit under its number, in row order.
QList<QSqlRecord> listRows(const char* view, const char* numberColumn, const QString& number) {
    QList<QSqlRecord> rows;
    // View and column name are joined into the SQL and must come from literals, as they do in
    // readSaved; the unit and the number are bound.
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select * from ") + QLatin1String(view) + QStringLiteral(" where ComUnit_ID=? and ") +
                              QLatin1String(numberColumn) + QStringLiteral("=? order by RowNo"),
                          {DBVarObj->CurComUnitID, number});
    while (q.next()) rows << q.record();
    return rows;
}

// The system setting decides whether the barcode column shows the self-defined number or the
// barcode.
QString barOf(const QSqlRecord& r) { return SysPara.SelfNoOnScan.on() ? text(r, "SelfDef_No") : text(r, "Bar_No"); }

}  // namespace

// The record's patient, history texts and advice into the window.
void TRecRecipe_F::showSaved(const ClinicRecord& r) {
    // Visit date, numbers and IsFirst are not shown by this method. OpenRecord fills them from the
    // saved record, while LoadHistoryRecord leaves date and numbers to the new record and sets
    // IsFirst itself.
    const auto v = [&](const char* c) { return r.values.value(QLatin1String(c)).toString().trimmed(); };
    eClient_Name->setText(v("Client_Name"));
    eClient_Abbr->setText(v("Client_Abbr"));
    // A saved text that is not in the list gives -1, which leaves the box without a choice.
    eSex->setCurrentIndex(eSex->findText(v("Sex")));
    eAge->setText(ZeroToBlank(v("Age")));
    eFolk_Name->setCurrentIndex(eFolk_Name->findText(v("Folk_Name")));
    eWed_State->setCurrentIndex(eWed_State->findText(v("Wed_State")));
    eWork_Unit->setText(v("Work_Unit"));
    eTel->setText(v("Tel"));
    ePost_Addr->setText(v("Post_Addr"));
    ePostNo->setText(v("PostNo"));
    eIDcard->setText(v("IDcard"));
    eDoctor_Name->setText(v("Doctor_Name"));
    eLeaguer_Card->setText(v("Leaguer_Card"));
    eInit_Diag->setText(v("Init_Diag"));
    // Taken without trimming, unlike the single-line fields, so the line breaks and indents of the
    // advice stay as saved.
    eDocSaid->setPlainText(r.values.value(QStringLiteral("DocSaid")).toString());
    ewInit_Diag->setText(v("wInit_Diag"));
    ewDocSaid->setPlainText(r.values.value(QStringLiteral("wDocSaid")).toString());
    setCodeField(eMetier_ID, v("Metier_ID"));
    setCodeField(eEduDegree_ID, v("EduDegree_ID"));
    setCodeField(eCertifiType_ID, v("CertifiType_ID"));
    QStringList texts;
    for (const HistoryText& h : kHistoryTexts) texts << r.values.value(QLatin1String(h.column)).toString();
    Memos->SetTexts(texts);
}

namespace {
ClinicRecord readRecord(const QString& no) {
    QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select * from gRecHis where ComUnit_ID=? and RecMedi_No=?"), {DBVarObj->CurComUnitID, no});
    ClinicRecord r;
    // A record that was not found comes back with an empty `no`, which readSaved tests.
    if (!q.next()) return r;
    r.no = text(q.record(), "RecMedi_No");
    r.seeDate = q.value(QStringLiteral("See_Date")).toDate();
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i) r.values.insert(rec.fieldName(i), rec.value(i));
    // The driver may name the fields in capitals.
    QVariantMap byName;
    // Map keys are case-sensitive, so a value under CLIENT_NAME would not be found as Client_Name.
    // Each known column is stored again under the spelling the code uses; columns in neither list
    // are dropped, so a new one has to be added here before the window can show it.
    for (auto it = r.values.begin(); it != r.values.end(); ++it) {
        for (const char* c : {"Client_Name", "Client_Abbr", "Sex", "Age", "Folk_Name", "Wed_State", "Work_Unit", "Tel", "Post_Addr", "PostNo",
                              "IDcard", "Doctor_Name", "Leaguer_Card", "Init_Diag", "DocSaid", "wInit_Diag", "wDocSaid", "Metier_ID",
                              "EduDegree_ID", "CertifiType_ID", "IsFirst", "Recipe_No", "wRecipe_No", "Fee_No"})
            if (it.key().compare(QLatin1String(c), Qt::CaseInsensitive) == 0) byName.insert(QLatin1String(c), it.value());
        for (const HistoryText& h : kHistoryTexts)
            if (it.key().compare(QLatin1String(h.column), Qt::CaseInsensitive) == 0) byName.insert(QLatin1String(h.column), it.value());
    }
    r.values = byName;
    return r;
}

// The unit's record of the number, with its list rows when asked; false (after saying why, when
// the database failed) without one.
bool readSaved(const QString& no, bool withRows, ClinicRecord& r, QList<QSqlRecord>& cn, QList<QSqlRecord>& west, QList<QSqlRecord>& fees) {
    try {
        r = readRecord(no);
        // An unknown number gives false without a message, whereas a database error is reported
        // below. Callers need not tell the two apart.
        if (r.no.isEmpty()) return false;
        if (!withRows) return true;
        const auto number = [&](const char* c) { return r.values.value(QLatin1String(c)).toString().trimmed(); };
        // The lists are looked up by the numbers stored in the record, not by numbers rebuilt from
        // its own.
        cn = listRows("V_gReciCn", "Recipe_No", number("Recipe_No"));
        west = listRows("V_gReciWest", "wRecipe_No", number("wRecipe_No"));
        fees = listRows("V_gReciFee", "Fee_No", number("Fee_No"));
        return true;
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        return false;
    }
}
}  // namespace

// The rows of a saved record into the three grids: with their keys (a save then changes them)
// and the room of a reopened record, or as new rows with room for more.  A row brought back
// leaves its dose unit to be derived again.
void TRecRecipe_F::showRows(const QList<QSqlRecord>& cn, const QList<QSqlRecord>& west, const QList<QSqlRecord>& fees, bool keys) {
    // Quantities and amounts have separate formats; the single doses use a third, FormatFraction.
    const auto qty = [](const QSqlRecord& r, const char* f) { return FormatQty(r.value(QLatin1String(f))); };
    const auto amt = [](const QSqlRecord& r, const char* f) { return FormatAmt(r.value(QLatin1String(f))); };
    const auto put = [&](TStringGrid* g, const QList<QSqlRecord>& rows, int listCol,
                         const std::function<QList<std::pair<int, QString>>(const QSqlRecord&)>& cells) {
        // Data starts in row 1, so five saved rows need six grid rows. Rows brought back get
        // eight, which leaves rows 6 and 7 blank for more entries. With an empty list the grid
        // keeps its size.
        if (!rows.isEmpty()) g->SetRowCount(int(rows.size()) + (keys ? 1 : 3));
        int i = 0;
        for (const QSqlRecord& row : rows) {
            ++i;
            // The key is written only for a reopened record. Without it linesFromWindow sees a new
            // row, so the old record's rows are not touched by the save.
            if (keys) g->SetCells(listCol, i, text(row, "List_No"));
            for (const auto& [c, t] : cells(row)) g->SetCells(c, i, t);
        }
        NumberRows(g);
    };
    put(StringGrid1, cn, cnList, [&](const QSqlRecord& r) {
        return QList<std::pair<int, QString>>{
            {cnBar, barOf(r)}, {cnID, text(r, "Material_ID")}, {cnName, text(r, "Material_Name")}, {cnPattern, text(r, "Material_Pattern")},
            {cnUnit, text(r, "MaterialUnit_Name")}, {cnUnitNum, FormatFraction(r.value(QStringLiteral("Unit_Num")))}, {cnDoNum, qty(r, "Do_Num")}, {cnUsage, text(r, "Usage")},
            {cnPrice, amt(r, "Unit_Price")}, {cnRemark, text(r, "Remark")}};
    });
    put(StringGrid2, west, wList, [&](const QSqlRecord& r) {
        // The single dose of a Western row is in Do_Num and is shown as a fraction; in the Chinese
        // rows above that is Unit_Num, and Do_Num is the total.
        QList<std::pair<int, QString>> cells{
            {wBar, barOf(r)}, {wID, text(r, "Material_ID")}, {wName, text(r, "Material_Name")}, {wPattern, text(r, "Material_Pattern")},
            {wUnit, text(r, "MaterialUnit_Name")}, {wDoNum, FormatFraction(r.value(QStringLiteral("Do_Num")))}, {wSumNum, qty(r, "Sum_Num")}, {wUsage, text(r, "Usage")},
            {wPrice, amt(r, "Unit_Price")}, {wRemark, text(r, "Remark")}};
        if (keys) cells.append({wDoNumUnit, text(r, "DoNum_Unit")});
        return cells;
    });
    put(StringGrid3, fees, fList, [&](const QSqlRecord& r) {
        return QList<std::pair<int, QString>>{{fBar, barOf(r)}, {fID, text(r, "Material_ID")}, {fName, text(r, "Material_Name")},
                                              {fAmt, amt(r, "Fee_Amt")}, {fRemark, text(r, "Remark")}};
    });
}

void TRecRecipe_F::LoadHistoryRecord(const QString& no, bool withRows) {
    ClinicRecord r;
    QList<QSqlRecord> cn, west, fees;
    // Everything is read before the window is touched, so a failed or empty read leaves the
    // present entries alone.
    if (!readSaved(no, withRows, r, cn, west, fees)) return;
    // The grids are cleared also when no rows were asked for; showRows then gets three empty lists
    // and the grids stay blank.
    ClearGrid(StringGrid1);
    ClearGrid(StringGrid2);
    ClearGrid(StringGrid3);
    showSaved(r);
    // Set after showSaved: a patient with an earlier record is on a return visit, whatever the old
    // record says.
    eIsFirst->setCurrentIndex(eIsFirst->findText(QStringLiteral("复诊")));
    // Brought back as new rows of the new record: without their keys.
    showRows(cn, west, fees, false);
    // With barcodes switched off the barcode column of all three grids is set back to width -1
    // once the rows are in.
    if (!SysPara.ScanBar.on())
        for (auto [g, c] : {std::pair{StringGrid1, int(cnBar)}, {StringGrid2, int(wBar)}, {StringGrid3, int(fBar)}}) g->SetColWidths(c, -1);
    CalcWestTotals();
    CalcCnTotals();
}

bool TRecRecipe_F::OpenRecord(const QString& no, char mode) {
    ClinicRecord r;
    QList<QSqlRecord> cn, west, fees;
    // Leaves before any state of the window is changed, so the caller can drop or reuse it on
    // false.
    if (!readSaved(no, true, r, cn, west, fees)) return false;
    // From here on PrintDocument and btnDireOutClick take their numbers from the fields and not
    // from the record saved last.
    opened_ = true;
    NoAutoNew = true;
    const bool modify = mode == 'E';
    setWindowTitle(modify ? QStringLiteral("修改病历处方") : QStringLiteral("浏览病历处方"));
    // Any mode but 'E' opens for browsing as '0'. The event filter tests for '0' as well, so that
    // moving the focus does not switch saving back on.
    ActionCode = modify ? 'E' : '0';
    enableEntries(modify);
    SetEditState(!modify);
    // A record to modify has its prescriptions' tools ready.
    if (modify)
        for (TClinicEntryGrid* g : {Cn, West}) g->EnableTools(true);
    btnAdd->hide();
    btnBill->hide();
    pOprHint->hide();
    eClient_Name->Button->hide();
    for (QPushButton* b : {btnInsert, btnDelete, West->btnInsert, West->btnDelete}) b->setVisible(modify);
    for (QPushButton* b : {btnLoc, West->btnLoc}) b->setVisible(modify);
    btnOK->setVisible(modify);
    btnCancel->setVisible(modify);
    btnOK->setEnabled(modify);
    // The record is already saved, so it can be printed and sold even when it is only browsed.
    setPrintable(true);
    btnDireOut->setEnabled(true);
    if (!modify) {
        // A browsed record scrolls its prescriptions and changes nothing.
        StringGrid1->setEnabled(true);
        StringGrid2->setEnabled(true);
    }
    showSaved(r);
    eSee_Date->setDate(r.seeDate);
    eRecMedi_No->setText(r.no);
    eIsFirst->setCurrentIndex(eIsFirst->findText(r.values.value(QStringLiteral("IsFirst")).toString().trimmed()));
    eRecipe_No->setText(r.values.value(QStringLiteral("Recipe_No")).toString().trimmed());
    ewRecipe_No->setText(r.values.value(QStringLiteral("wRecipe_No")).toString().trimmed());
    eFee_No->setText(r.values.value(QStringLiteral("Fee_No")).toString().trimmed());
    // showRows writes only the rows it is given and skips the row count for an empty list, so old
    // contents have to be removed first.
    ClearGrid(StringGrid1);
    ClearGrid(StringGrid2);
    ClearGrid(StringGrid3);
    showRows(cn, west, fees, true);
    // The number of doses is saved in every row of the prescription, so the first one is enough.
    // It is filled in before CalcCnTotals, which is also run whenever this field is left.
    eJi_Num->setText(cn.isEmpty() ? QString() : text(cn.first(), "Ji_Num"));
    CalcWestTotals();
    CalcCnTotals();
    return true;
}

namespace {
// A saved row leaves the database at once, with its log line; true when it is gone.
bool deleteSaved(const QString& table, int listNo, const QString& logLine, const QString& action) {
    // The right is checked first, then the question asked, and only then is the row deleted. On
    // false the caller leaves the grid as it is.
    if (!DBVarObj->CheckPower(QStringLiteral("XS"))) return false;
    if (AskYesNo(QStringLiteral("确实要删除当前行吗？严重警告！删除的数据将永久丢失，不能恢复！")) == IDNO) return false;
    try {
        DeleteClinicLine(table, listNo, logLine, action);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        return false;
    }
    // Set only after the deletion went through. The row is gone at this point even if the rest of
    // the window is never saved.
    DBVarObj->DataChanged = true;
    return true;
}
}  // namespace

void TRecRecipe_F::DeleteCurrentRow() {
    if (!btnDelete->isVisible() || !btnDelete->isEnabled()) return;
    const int r = StringGrid1->Row();
    const QString listNo = StringGrid1->Cells(cnList, r).trimmed();
    // Only a row with a key in a record being modified exists in the database. Other rows live in
    // the grid alone and are removed there by AskDeleteRow.
    if (ActionCode == 'E' && !listNo.isEmpty()) {
        if (!deleteSaved(QStringLiteral("gReciCn"), listNo.toInt(),
                         QStringLiteral("药品:") + StringGrid1->Cells(cnName, r) + QStringLiteral(" 总剂量:") + StringGrid1->Cells(cnDoNum, r),
                         QStringLiteral("删除中医处方行 药品编号:") + StringGrid1->Cells(cnID, r).trimmed()))
            return;
        // The grid row goes only after the database row, so a refused or failed deletion leaves
        // both in place.
        DeleteRow(StringGrid1);
    } else {
        AskDeleteRow(StringGrid1);
    }
    // The totals must follow the rows that are left.
    CalcCnTotals();
}

// Serves the Western and the fee grid alike; `fee` picks the table, the log texts and the totals.
void TRecRecipe_F::deleteSideRow(TClinicEntryGrid* g) {
    if (!g->btnDelete->isVisible() || !g->btnDelete->isEnabled()) return;
    const bool fee = g == Fee;
    const int r = g->Grid->Row();
    // Rows 1 to 3 of the fee grid are kept, even when they have a key; row 4 is the first that can
    // be deleted.
    if (fee && r <= 3) return ShowWarning(QStringLiteral("前三行不能删除！"));
    // The key is read from column 1 for both grids, so wList and fList have to stay at that
    // position.
    const QString listNo = g->cell(1, r).trimmed();
    if (ActionCode == 'E' && !listNo.isEmpty()) {
        const bool ok = fee ? deleteSaved(QStringLiteral("gReciFee"), listNo.toInt(), QStringLiteral("费用名称:") + g->cell(fName, r),
                                          QStringLiteral("删除收费项目行 费用编号:") + g->cell(fID, r).trimmed())
                            : deleteSaved(QStringLiteral("gReciWest"), listNo.toInt(),
                                          QStringLiteral("药品:") + g->cell(wName, r) + QStringLiteral(" 数量:") + g->cell(wDoNum, r),
                                          QStringLiteral("删除西医处方行 药品编号:") + g->cell(wID, r).trimmed());
        if (!ok) return;
        DeleteRow(g->Grid);
    } else {
        AskDeleteRow(g->Grid);
    }
    if (fee) CalcFeeTotals();
    else CalcWestTotals();
}

void TRecRecipe_F::PrintDocument(char mode) {
    // This number holds for a reopened record. A menu window replaces it by LastSavedNo, or by the
    // stored parameter if it has saved nothing yet, and an empty result prints nothing.
    QString no = eRecMedi_No->text().trimmed();
    // The menu's window prints the record it saved last, also once 取消 has emptied it.
    if (!opened_)
        no = LastSavedNo.isEmpty() ? DBVarObj->ReadAPara(QStringLiteral("Prn"), QStringLiteral("LastRecMedi_No"), QString()).trimmed() : LastSavedNo;
    if (!no.isEmpty()) PrintBill(QStringLiteral("处方"), QString(), no, QString(), mode);
}

void TRecRecipe_F::btnDireOutClick() {
    // A record saved here is sold, also once 取消 has emptied the window.
    const bool saved = !opened_ && !LastSavedNo.isEmpty();
    const QString no = saved ? LastSavedNo : eRecMedi_No->text().trimmed();
    // Rebuilt with the same prefixes SaveClinicRecord writes, so 20240305001 gives ZC20240305001.
    // The prefixes must be changed in both places together.
    const QString cn = saved ? QStringLiteral("ZC") + no : eRecipe_No->text().trimmed();
    const QString west = saved ? QStringLiteral("XC") + no : ewRecipe_No->text().trimmed();
    // An earlier stock-out of this record does not forbid another, but it has to be confirmed; any
    // answer but yes stops here.
    if (SqlValue(QStringLiteral("select count(*) from aOutMemo where RecMedi_No=? and ComUnit_ID=?"), {no, DBVarObj->CurComUnitID}) !=
            QLatin1String("0") &&
        AskWarning(QStringLiteral("病历号 ") + no + QStringLiteral(" 已出过库，继续吗？")) != IDYES)
        return;
    if (!DBVarObj->CheckPower(QStringLiteral("BD"))) return;
    // The pointer owns the window until the end of this method, so SavedNo can still be read after
    // it was closed.
    std::unique_ptr<TOutMemo_F> w(OpenOutMemo('N'));
    w->BillType = QStringLiteral("1");
    // The sale of one record: nothing else to start from or to look up in it.
    w->lReturnHint->hide();
    for (QAction* a : {w->NInforOutPrice, w->NInforPact, w->NInforHold, w->NInforRecipe, w->NLoadFromIn, w->NQryToStore}) a->setVisible(false);
    for (QWidget* b : QList<QWidget*>{w->btnBill, w->btnQry, w->btnAdd, w->btnCancel, w->btnLoadRecHis}) b->hide();
    if (auto* keys = w->findChild<QLabel*>(QStringLiteral("lKeyHint"))) keys->hide();
    // The sale window is not to begin a second sale after saving this one.
    w->NoAutoNew = true;
    w->setWindowTitle(QStringLiteral("处方直接销售出库"));
    // Only the two prescriptions are handed over with the record number; the fee list is not.
    w->LoadRecipeRows(no, cn, west);
    DBVarObj->DataChanged = false;
    w->setWindowState(Qt::WindowMaximized);
    // Does not return until the sale window is closed, which the test of SavedNo below relies on.
    RunModalUntilClosed(w.get());
    // A saved sale switches the button off. Closing without saving leaves it on, so the stock-out
    // can be tried again.
    if (!w->SavedNo.isEmpty()) btnDireOut->setEnabled(false);
    UserPrompts().SetFunctionCaption(windowTitle());
}

bool TRecRecipe_F::eventFilter(QObject* watched, QEvent* event) {
    // The grid menu's keys on the Western and fee grids.
    if (event->type() == QEvent::KeyPress && (watched == StringGrid2 || watched == StringGrid3)) {
        auto* e = static_cast<QKeyEvent*>(event);
        // Returning true after a handled key ends its way here, so the grid does not act on it as
        // well.
        if (e->modifiers() & Qt::ControlModifier) {
            if (e->key() == Qt::Key_B) return ChooseServiceItem(), true;
            if (e->key() == Qt::Key_T) return SelectByTypeOnTab(), true;
        }
        if (e->key() == Qt::Key_F3) {
            TStringGrid* g = static_cast<TStringGrid*>(watched);
            ShowRemainNum(g->Cells(3, g->Row()), g->Cells(4, g->Row()));
            return true;
        }
    }
    // Enter in a field of a tab moves on.
    if (event->type() == QEvent::KeyPress && (qobject_cast<QLineEdit*>(watched) || qobject_cast<QComboBox*>(watched)) &&
        PageControl1->isAncestorOf(static_cast<QWidget*>(watched))) {
        // The advice fields are plain text edits and not among the types tested above, so Enter
        // still makes a new line there.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            NextControl(static_cast<QWidget*>(watched));
            return true;
        }
    }
    // Entering the name field makes saving possible again, for instance after a save switched it
    // off; a browsed record stays without it.
    if (watched == eClient_Name && event->type() == QEvent::FocusIn && ActionCode != '0') btnOK->setEnabled(true);
    if (watched == eLeaguer_Card && event->type() == QEvent::FocusOut) eLeaguer_CardExit();
    // Leaving the field because the window is hidden or closed must not bring up the warning,
    // hence the test of isVisible.
    if (watched == eJi_Num && event->type() == QEvent::FocusOut && ActionCode != '0' && isVisible()) {
        CalcCnTotals();
        if (eJi_Num->text().trimmed().isEmpty()) {
            // The message and the change of focus wait until the focus event has been dealt with;
            // a box opened inside it would disturb the move. With `this` as context the call is
            // dropped if the window is destroyed first.
            QTimer::singleShot(0, this, [this] {
                ShowWarning(QStringLiteral("剂数不能为空！"));
                // The field is on the second tab, which has to be in front before it can take the
                // focus.
                PageControl1->setCurrentIndex(1);
                eJi_Num->setFocus();
            });
        }
    }
    if ((watched == StringGrid2 || watched == StringGrid3) && event->type() == QEvent::MouseButtonRelease && !SysPara.ScanBar.on())
        static_cast<TStringGrid*>(watched)->SetColWidths(2, -1);
    // A column widened by the mouse cannot bring the barcode back when barcodes are off.
    if (event->type() == QEvent::MouseButtonRelease && !SysPara.ScanBar.on() &&
        (watched == StringGrid1->viewport() || watched == StringGrid1->horizontalHeader()->viewport()))
        StringGrid1->SetColWidths(cnBar, -1);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F5) {
        // The Chinese grid's current entry is completed before the save reads the cells.
        if (watched == StringGrid1) cnEntered();
        if (btnOK->isEnabled() && btnOK->isVisible()) btnOKClick();
        // F5 is used up even when the button is off, so it reaches no other handler.
        return true;
    }
    // The focus and mouse cases above act without returning, so those events still reach their
    // widgets.
    return QWidget::eventFilter(watched, event);
}
