// The clinic records: numbered, linked to their patient's client and saved with their
// prescriptions and fees in one transaction.
#include "gsp/clinic/clinic_records.h"

#include "gsp/clinic/history_texts.h"
#include "clients/client_saving.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_transaction.h"
#include "core/table_def.h"
#include "core/text_limits.h"

#include <QSqlQuery>
#include <QTime>

namespace {
// Read anew at each call, so a statement uses the unit that is current when it runs. Record
// numbers and row keys are matched together with it, not alone.
QString unit() { return DBVarObj->CurComUnitID; }

// The record's patient and visit columns as the window gives them, in gRecHis order.
const char* const kRecordColumns[] = {
    "IsFirst",   "Client_Name", "Client_Abbr", "Sex",       "Age",       "Folk_Name", "Wed_State",    "Metier_ID",
    "EduDegree_ID", "Work_Unit", "Tel",        "Post_Addr", "PostNo",    "CertifiType_ID", "IDcard", "Doctor_Name",
    "Leaguer_Card", "Init_Diag", "DocSaid",    "wInit_Diag", "wDocSaid"};

// The fixed columns first, then the history texts. SaveClinicRecord builds its column names and
// its values from this one order, and the two are paired by position in the insert and the update.
QStringList recordColumns() {
    QStringList out;
    for (const char* c : kRecordColumns) out << QString::fromLatin1(c);
    for (const HistoryText& h : kHistoryTexts) out << QString::fromLatin1(h.column);
    return out;
}

// The certificate type is bound as a number, where a blank or unreadable text becomes 0. The other
// columns go as text, and one missing from the map as an empty string.
QVariant valueOf(const ClinicRecord& r, const QString& column) {
    const QVariant v = r.values.value(column);
    if (column == QLatin1String("CertifiType_ID")) return v.toString().trimmed().toInt();
    return v.isNull() ? QVariant(QString()) : QVariant(v.toString());
}

// The number of the unit's next record of the date; `take` 0 only looks.
QString recordNo(SqlTransaction* tx, const QDate& seeDate) {
    // The date is passed twice to the counter procedure: 5 March 2024 gives "20240305" both times.
    const QString head = seeDate.toString(QStringLiteral("yyyyMMdd"));
    // Nine arguments in the order of the nine question marks in the select below; the last is 1
    // when the number is to be taken and 0 for a look.
    const QVariantList args{unit(), QStringLiteral("RecHis"), head, head, 3, QStringLiteral("gRecHis"), QStringLiteral("RecMedi_No"),
                            QString(), tx ? 1 : 0};
    // Taken within the caller's transaction, so the counter's step belongs to the same unit of
    // work as the record that uses the number.
    if (tx) return DBVarObj->TakeNumber(*tx, QStringLiteral("P_NextCounterNo"), args);
    // Without a row the two value(0) calls fall back to defaults and the result is an empty text.
    return SqlRows(MainDatabase(), QStringLiteral("select NewNo from P_NextCounterNo(?,?,?,?,?,?,?,?,?)"), args, 1).value(0).value(0).toString();
}

// The client of the patient's name and sex in any unit, or a new client of the unit.
QString patientClient(SqlTransaction& tx, const ClinicRecord& r) {
    const QString name = r.values.value(QStringLiteral("Client_Name")).toString();
    const QString sex = r.values.value(QStringLiteral("Sex")).toString();
    // Several clients may share a name and sex; the ordering makes the lowest Client_ID the
    // choice, so repeated saves link the same one.
    const QString found = tx.Value(QStringLiteral("select first 1 Client_ID from aClient where Client_Name=? and Sex=? order by Client_ID"),
                                   {name, sex})
                              .toString()
                              .trimmed();
    // A client that was found is linked as it is: a different telephone or address in the record
    // does not change it.
    if (!found.isEmpty()) return found;
    const QString doctor = r.values.value(QStringLiteral("Doctor_Name")).toString();
    // These columns have the same name in the record and in the client table, so they are copied
    // by name; the ones filled after the loop differ in name or have a fixed value.
    QVariantMap v;
    for (const char* c : {"Client_Name", "Tel", "Post_Addr", "PostNo", "Sex", "IDcard", "Leaguer_Card", "EduDegree_ID", "Metier_ID",
                          "CertifiType_ID"})
        v.insert(QLatin1String(c), r.values.value(QLatin1String(c)));
    v.insert(QStringLiteral("Input_Date"), r.seeDate);
    v.insert(QStringLiteral("StartCo_Date"), r.seeDate);
    v.insert(QStringLiteral("Input_Man1"), doctor);
    // The client's seller and abbreviation are narrower than the record's doctor and abbreviation.
    v.insert(QStringLiteral("C_Seller"), doctor.left(ColumnWidth(QStringLiteral("aClient"), QStringLiteral("C_Seller"))));
    v.insert(QStringLiteral("C_Abbr"), r.values.value(QStringLiteral("Client_Abbr"))
                                           .toString()
                                           .left(ColumnWidth(QStringLiteral("aClient"), QStringLiteral("C_Abbr"))));
    v.insert(QStringLiteral("Agio_Rate"), 1);
    v.insert(QStringLiteral("Birth_Cal"), QStringLiteral("阳历"));
    // Works on the caller's transaction, so the new client is saved together with the record that
    // needed it.
    return SaveClient(tx, ClientSave{'A', QStringLiteral("01"), {}, v});
}

// A list of n placeholders: marks(3) gives "?,?,?".
QString marks(int n) { return QStringList(QList<QString>(n, QStringLiteral("?"))).join(','); }

// A row added with the unit's next key of its table, or changed by its key.
void saveRow(SqlTransaction& tx, const QString& table, int listNo, const QString& numberColumn, const QString& number,
             const QStringList& columns, const QVariantList& values) {
    // A positive key means the row is already saved. It stays under the number it was added with,
    // so numberColumn and number are not used on this path.
    if (listNo > 0) {
        QStringList sets;
        for (const QString& c : columns) sets << c + QStringLiteral("=?");
        // The placeholders of the set list come first, so the values must precede the key and the
        // unit.
        tx.Exec(QStringLiteral("update ") + table + QStringLiteral(" set ") + sets.join(',') + QStringLiteral(" where List_No=? and ComUnit_ID=?"),
                values + QVariantList{listNo, unit()});
        return;
    }
    const qint64 key = DBVarObj->TakeRowKey(tx, unit(), table, table, QStringLiteral("List_No"));
    // Three marks more than the columns, for the unit, the key and the number: the four fee
    // columns make seven. The values follow in that same order.
    tx.Exec(QStringLiteral("insert into ") + table + QStringLiteral(" (ComUnit_ID,List_No,") + numberColumn + ',' + columns.join(',') +
                QStringLiteral(") values (") + marks(int(columns.size()) + 3) + ')',
            QVariantList{unit(), key, number} + values);
}

// Adds and changes rows but removes none: a saved row that is absent from the lines stays in its
// table, and its removal goes through DeleteClinicLine. Each column list is matched by position
// with the values in its loop, so both have to be changed together.
void saveLines(SqlTransaction& tx, const QString& no, const ClinicLines& lines) {
    const QStringList cn{"RowNo", "Material_ID", "Do_Num", "Usage", "Remark", "Unit_Price", "Ji_Num", "Unit_Num"};
    for (const CnLine& l : lines.cn)
        saveRow(tx, QStringLiteral("gReciCn"), l.listNo, QStringLiteral("Recipe_No"), QStringLiteral("ZC") + no, cn,
                {l.rowNo, l.goods, l.doNum, l.usage, l.remark, l.unitPrice, l.jiNum, l.unitNum});
    // Do_Num is the single dose here and Sum_Num the total, whereas the Chinese rows keep the
    // total in Do_Num and the single dose in Unit_Num.
    const QStringList west{"RowNo", "Material_ID", "Do_Num", "Sum_Num", "Usage", "Unit_Price", "Remark", "DoNum_Unit"};
    for (const WestLine& l : lines.west)
        saveRow(tx, QStringLiteral("gReciWest"), l.listNo, QStringLiteral("wRecipe_No"), QStringLiteral("XC") + no, west,
                {l.rowNo, l.goods, l.doNum, l.sumNum, l.usage, l.unitPrice, l.remark, l.doNumUnit});
    const QStringList fee{"RowNo", "Material_ID", "Fee_Amt", "Remark"};
    for (const FeeLine& l : lines.fees)
        saveRow(tx, QStringLiteral("gReciFee"), l.listNo, QStringLiteral("Fee_No"), QStringLiteral("FY") + no, fee,
                {l.rowNo, l.goods, l.feeAmt, l.remark});
}

void checkTexts(const ClinicRecord& r, const ClinicLines& lines) {
    QList<SavedText> texts;
    // The certificate type is left out because it is saved as a number and has no text length to
    // check.
    for (const QString& c : recordColumns())
        if (c != QLatin1String("CertifiType_ID")) texts << SavedText{c, c, r.values.value(c).toString()};
    CheckTexts(MainDatabase(), QStringLiteral("gRecHis"), texts);
    // One list serves the three row tables in turn. It is emptied between them, so that a text is
    // measured against its own table's columns.
    QList<SavedText> rowTexts;
    for (const CnLine& l : lines.cn) rowTexts << SavedText{QStringLiteral("Usage"), QStringLiteral("用法/用量"), l.usage}
                                                << SavedText{QStringLiteral("Remark"), QStringLiteral("备注"), l.remark};
    CheckTexts(MainDatabase(), QStringLiteral("gReciCn"), rowTexts);
    rowTexts.clear();
    for (const WestLine& l : lines.west) rowTexts << SavedText{QStringLiteral("Usage"), QStringLiteral("用法"), l.usage}
                                                  << SavedText{QStringLiteral("Remark"), QStringLiteral("备注"), l.remark}
                                                  << SavedText{QStringLiteral("DoNum_Unit"), QStringLiteral("单剂量单位"), l.doNumUnit};
    CheckTexts(MainDatabase(), QStringLiteral("gReciWest"), rowTexts);
    rowTexts.clear();
    for (const FeeLine& l : lines.fees) rowTexts << SavedText{QStringLiteral("Remark"), QStringLiteral("备注"), l.remark};
    CheckTexts(MainDatabase(), QStringLiteral("gReciFee"), rowTexts);
}
}  // namespace

// Without a transaction recordNo only looks, so the number shown may differ from the one the save
// takes later.
QString PreviewRecordNo(const QDate& seeDate) { return recordNo(nullptr, seeDate); }

QString SaveClinicRecord(const ClinicRecord& record, const ClinicLines& lines, const QString& inputMan, const QDate& inputDate) {
    // Checked before the transaction starts, so a text that is too long stops the save before a
    // number is taken or a client added.
    checkTexts(record, lines);
    QString no;
    const QStringList columns = recordColumns();
    QVariantList values;
    for (const QString& c : columns) values << valueOf(record, c);
    // The visit date with the present time of day, in whole seconds. Changing a record therefore
    // renews its See_Time too.
    const QDateTime seeTime(record.seeDate, QTime::currentTime().addMSecs(-QTime::currentTime().msec()));
    RunSave([&](SqlTransaction& tx) {
        // Set inside the callback, so a run of it starts from the record's own number and not from
        // one taken earlier.
        no = record.no.trimmed();
        // Comes before the record's own row, which stores the Client_ID.
        const QString client = patientClient(tx, record);
        if (no.isEmpty()) {
            no = recordNo(&tx, record.seeDate);
            // Ten fixed columns stand before those of recordColumns, hence the ten extra marks and
            // the ten values in front. The three list numbers are stored with the record, and
            // deletion and reopening read them from there.
            tx.Exec(QStringLiteral("insert into gRecHis (ComUnit_ID,RecMedi_No,See_Date,See_Time,Client_ID,Input_Man,Input_Date,Recipe_No,"
                                   "wRecipe_No,Fee_No,") +
                        columns.join(',') + QStringLiteral(") values (") + marks(int(columns.size()) + 10) + ')',
                    QVariantList{unit(), no, record.seeDate, seeTime, client, inputMan, inputDate, QStringLiteral("ZC") + no,
                                 QStringLiteral("XC") + no, QStringLiteral("FY") + no} +
                        values);
        } else {
            // The input man, the input date and the list numbers stay as first saved. The record
            // also keeps its number when its visit date is changed, although the number was taken
            // for the old date.
            QStringList sets{QStringLiteral("See_Date=?"), QStringLiteral("See_Time=?"), QStringLiteral("Client_ID=?")};
            for (const QString& c : columns) sets << c + QStringLiteral("=?");
            tx.Exec(QStringLiteral("update gRecHis set ") + sets.join(',') + QStringLiteral(" where RecMedi_No=? and ComUnit_ID=?"),
                    QVariantList{record.seeDate, seeTime, client} + values + QVariantList{no, unit()});
        }
        // Follows the branch above because a new record has its number only from there, and the
        // rows carry it behind their prefix.
        saveLines(tx, no, lines);
    });
    return no;
}

bool DeleteClinicRecord(const QString& no) {
    bool found = false;
    RunSave([&](SqlTransaction& tx) {
        // Read before anything is deleted, since the list numbers and the patient for the log are
        // gone with the row.
        QSqlQuery q = tx.Exec(
            QStringLiteral("select Recipe_No,wRecipe_No,Fee_No,Client_Name,Post_Addr from gRecHis where RecMedi_No=? and ComUnit_ID=?"),
            {no, unit()});
        found = q.next();
        // Leaves the callback with nothing deleted and nothing logged; the caller then gets false.
        if (!found) return;
        // Copied out in select order, before further statements run: 0 to 2 are the list numbers,
        // 3 the name and 4 the address.
        QVariantList r;
        for (int i = 0; i < 5; ++i) r << q.value(i);
        tx.Exec(QStringLiteral("delete from gReciCn where Recipe_No=? and ComUnit_ID=?"), {r.value(0), unit()});
        tx.Exec(QStringLiteral("delete from gReciWest where wRecipe_No=? and ComUnit_ID=?"), {r.value(1), unit()});
        tx.Exec(QStringLiteral("delete from gReciFee where Fee_No=? and ComUnit_ID=?"), {r.value(2), unit()});
        tx.Exec(QStringLiteral("delete from gRecHis where RecMedi_No=? and ComUnit_ID=?"), {no, unit()});
        // The detail line is set before WriteOpLog is called, so that it belongs to this entry.
        MVars->LogList = {QStringLiteral("姓名:") + r.value(3).toString().trimmed() + QStringLiteral(" 住址:") + r.value(4).toString().trimmed()};
        DBVarObj->WriteOpLog(tx, QStringLiteral("删除病历处方 病历号:") + no);
    });
    return found;
}

void DeleteClinicLine(const QString& table, int listNo, const QString& logLine, const QString& action) {
    static const QStringList kLists{QStringLiteral("gReciCn"), QStringLiteral("gReciWest"), QStringLiteral("gReciFee")};
    // A table name cannot be bound as a value and is joined into the SQL, so anything but the
    // three list tables is refused before the transaction starts.
    if (!kLists.contains(table)) throw SqlError(table, QStringLiteral("不是处方或费用表"));
    RunSave([&](SqlTransaction& tx) {
        tx.Exec(QStringLiteral("delete from ") + table + QStringLiteral(" where List_No=? and ComUnit_ID=?"), {listNo, unit()});
        MVars->LogList = {logLine};
        DBVarObj->WriteOpLog(tx, action);
    });
}
