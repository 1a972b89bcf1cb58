/*
 * Turns table rows into the text of an exchange file and puts that file in place at the end of a
 * run. ExportAll walks the steps of the plan; for each, WriteTableStatements reads the rows and
 * hands finished text to one shared ExchangeFile, which opens on the first piece, hashes what it
 * writes and is completed by Finish. Failures leave as exceptions, so a run stops at the first one
 * and the uncommitted file is dropped with its object. The switches at the end map a kind to its
 * name in the end line, its extension and its word in the proposed file name.
 */
#include "config/exchange_writer.h"

#include "core/dbvar.h"
#include "core/prn_infor.h"
#include "core/schema_upgrade.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "config/exchange_format.h"
#include "platform/whole_file.h"

#include <QSqlRecord>
#include <optional>
#include <stdexcept>

ExchangeFile::ExchangeFile(const QString& path, const QString& header) : file_(path), header_(header) {}

// Callers build `why` before the writing is cancelled here, so the reason is taken while the file
// still shows the failed write. The message is held as UTF-8, and whoever displays it must decode
// it as such.
void ExchangeFile::failed(const FileWriteResult& why) {
    file_.cancelWriting();   // what was written goes with the object
    throw std::runtime_error(QStringLiteral("无法写入文件：%1%2")
                                 .arg(file_.fileName(), why.diskFull ? QStringLiteral("\r\n磁盘已满，未写完的文件已删除。") : QString())
                                 .toStdString());
}

// A short write counts as a failure. Bytes that the checksum of the end line is to cover must go
// through here, since nothing else feeds the hash.
void ExchangeFile::put(const QByteArray& bytes) {
    if (file_.write(bytes) != bytes.size()) failed(FailedWrite(file_));
    hash_.addData(bytes);
}

void ExchangeFile::open() {
    // Readable by its owner before the first byte: it carries the shop's data.
    if (!file_.open(QIODevice::WriteOnly) || !file_.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) failed(FailedWrite(file_));
    // Going through put makes the header and its CR LF part of the checksum.
    if (!header_.isEmpty()) put(header_.toUtf8() + "\r\n");
}

void ExchangeFile::Write(const QString& piece) {
    if (!file_.isOpen()) open();
    // Set even for an empty piece, so that EndLine still closes a line whose text has already gone
    // out in earlier pieces.
    lineOpen_ = true;
    put(piece.toUtf8());
}

void ExchangeFile::EndLine() {
    if (!lineOpen_) return;
    lineOpen_ = false;
    put("\r\n");
    // Writes are buffered, so a full disk may show only when the buffer goes out. Flushing per
    // line stops the run at that table instead of at the commit.
    if (!file_.flush()) failed(FailedWrite(file_));
}

void ExchangeFile::Finish(const QString& kind, const QString& fromUnit) {
    if (!Written()) return;
    EndLine();
    // The end line carries the checksum and so cannot be covered by it: the hash is taken after
    // the last CR LF, and the line is written directly instead of through put.
    const QByteArray end = ExchangeEndLine({kind, fromUnit, rows_, hash_.result().toHex()});
    if (file_.write(end) != end.size()) failed(FailedWrite(file_));
    Commit();
}

bool ExchangeFile::Commit() {
    if (!Written()) return false;
    if (const FileWriteResult committed = CommitWholeFile(file_); !committed.ok) failed(committed);
    return true;
}

void WriteTableStatements(ExchangeFile& file, QSqlDatabase db, const ExportStep& step, const QString& unit,
                          bool levelUpdate) {
    const QStringList keys = KeyColumns(db, step.table, step.keys);
    std::optional<RowStatements> statements;
    QList<qsizetype> prices;
    QString text;
    bool any = false;
    ReadTableRows(db, step.table, step.where, QString(), [&](const TableText& t, const QStringList& read) {
        // The column list comes with the rows, so the statement builder and the positions of the
        // price columns are set up on the first row and reused for the rest.
        if (!statements) {
            statements.emplace(step.writtenAs, step.where, t.columns, keys);
            if (step.zeroPrices)
                for (qsizetype i = 0; i < t.columns.size(); ++i)
                    if (IsGoodsPriceColumn(t.columns[i])) prices << i;
        }
        QStringList values = read;
        for (const qsizetype i : prices) values[i] = QStringLiteral("0");
        // Delete goes before insert, so that reading the file where the row already exists
        // replaces it instead of colliding with it.
        statements->AppendDelete(text, values);
        text += QStringLiteral("; ");
        statements->AppendInsert(text, values);
        text += QStringLiteral("; ");
        file.CountRow();
        // Written in pieces: a table of a million rows is one line of some hundred megabytes.
        if (text.size() > (1 << 20)) {
            // The size counts UTF-16 units and is checked after a whole row, so a piece passes
            // 1,048,576 by at most one row's statements and no statement is split by this check.
            file.Write(text);
            text.clear();
        }
        any = true;
    });
    if (!any) return;
    // The receiving head office sees the sender as a subordinate unit.
    if (levelUpdate && step.table == QLatin1String("cComUnit"))
        text += QStringLiteral(" update cComUnit set ComUnit_Level='02' where ComUnit_ID=") + SqlLiteral(unit) +
                QStringLiteral(" ; ");
    file.Write(text);
    file.EndLine();
}

// Each row goes out as its own piece and each table as its own line. EndLine does nothing when no
// piece was written, so a table without rows leaves no blank line.
void WriteStockBlocks(ExchangeFile& file, QSqlDatabase db, bool firebird, const QString& unit) {
    const QString where = QStringLiteral(" where 1=1 and ComUnit_ID=") + SqlLiteral(unit) + ' ';
    const struct {
        const char* table;
        const char* order;
    } tables[] = {{"aAuditor", " order by InWare_No,List_No "}, {"aOutMemo", " order by OutBase_No,Order_ID "}};
    for (const auto& t : tables) {
        const QString table = QString::fromLatin1(t.table);
        ReadTableRows(db, table, where, QString::fromLatin1(t.order), [&](const TableText& text, QStringList values) {
            // An empty date inside a block takes the dialect's empty date.
            for (qsizetype i = 0; i < values.size(); ++i)
                if ((text.kinds[i] == ValueKind::Date || text.kinds[i] == ValueKind::DateTime) &&
                    values[i] == QLatin1String("1900-01-01") && !firebird)
                    values[i].clear();
            file.Write(StockBlock(firebird, table, text.columns, values));
            file.CountRow();
        });
        file.EndLine();
    }
}

void FillRemainNum(QSqlDatabase db, const QString& unit, const QString& operatorName) {
    // An older SQL Server database may lack the table; Firebird databases always have it.
    QString create;
    RemainNumTableSql(create);
    // Creating the table, clearing the unit's rows and filling them again are handed over as one
    // unit of work; the delete must come first, or the old totals would stand beside the new ones.
    RunSave(db, [&](SqlTransaction& tx) {
        if (!create.isEmpty()) tx.Exec(create);
        tx.Exec(QStringLiteral("delete from aRemainNum where ComUnit_ID=?"), {unit});
        // One row per goods item: movements of 10 in and 4 out give a Remain_Num of 6. The
        // operator's name is bound before the unit because its placeholder stands first, and the
        // cast gives a type to a parameter that sits in the select list.
        tx.Exec(QStringLiteral("insert into aRemainNum(ComUnit_ID,End_Date,Material_ID,Remain_Num,Create_Man)"
                               " select ComUnit_ID,") +
                    SQLLang.TodayFunc +
                    QStringLiteral(",Material_ID,sum(In_Num-Out_Num),cast(? as varchar(20)) from aAuditor"
                                   " where ComUnit_ID=? group by ComUnit_ID,Material_ID"),
                {operatorName, unit});
    });
}

bool ExportAll(QSqlDatabase db, const ExportRun& run) {
    // Without this, a run that finds no rows would leave an earlier export under the same name,
    // looking like the result of this one.
    QFile::remove(run.file);
    ExchangeFile file(run.file, QStringLiteral("/*") + run.headerUnit + QStringLiteral("*/ "));
    const ExchangeKind kind = run.choice.kind;
    const bool levelUpdate = kind == ExchangeKind::Data;
    for (ExportStep step : ExportPlan(run.choice)) {
        const bool stock = step.table == QLatin1String("aRemainNum");
        // The table is a snapshot, so it is refilled just before its rows are read.
        if (stock) FillRemainNum(db, run.currentUnit, run.operatorName);
        // A unit's data carries the rows of the marked unit only, its stock the sender's.
        if ((kind == ExchangeKind::Data || stock) && db.record(step.table).contains(QStringLiteral("ComUnit_ID")))
            step.where = QStringLiteral(" where ComUnit_ID=") + SqlLiteral(stock ? run.currentUnit : run.headerUnit) + ' ';
        // The condition set above replaces the plan's own. In a data run for unit 02 made at unit
        // 01, tables with a ComUnit_ID column are read for '02', but aRemainNum for '01'.
        WriteTableStatements(file, db, step, run.headerUnit, levelUpdate);
        if (run.tableDone) run.tableDone(step);
    }
    if (kind == ExchangeKind::HeadFinance) WriteStockBlocks(file, db, run.firebird, run.currentUnit);
    // Must be asked before Finish: Written tests whether the file is open, and committing closes
    // it.
    const bool written = file.Written();
    file.Finish(ExchangeKindName(kind), run.currentUnit);
    return written;
}

// Data and system files share an extension, so this name in the end line is what tells them apart.
QString ExchangeKindName(ExchangeKind kind) {
    switch (kind) {
    case ExchangeKind::Code: return QStringLiteral("code");
    case ExchangeKind::Data: return QStringLiteral("data");
    case ExchangeKind::System: return QStringLiteral("system");
    case ExchangeKind::Distribution: return QStringLiteral("distribution");
    case ExchangeKind::RemoteStore: return QStringLiteral("remote-store");
    case ExchangeKind::HeadFinance: return QStringLiteral("head-finance");
    }
    return QString();
}

QString ExchangeExtension(ExchangeKind kind, bool fb) {
    switch (kind) {
    case ExchangeKind::Code: return PrnInfor.CodeFileExt;
    case ExchangeKind::Data:
    case ExchangeKind::System: return PrnInfor.DataFileExt;
    case ExchangeKind::Distribution: return PrnInfor.DistFileExt;
    case ExchangeKind::RemoteStore: return fb ? QStringLiteral("efk") : QStringLiteral("ek");
    case ExchangeKind::HeadFinance: return fb ? QStringLiteral("efo") : QStringLiteral("eo");
    }
    return QString();
}

QString ExchangeWord(ExchangeKind kind) {
    switch (kind) {
    case ExchangeKind::Code: return QStringLiteral("代码");
    case ExchangeKind::Data:
    case ExchangeKind::System: return QStringLiteral("数据");
    case ExchangeKind::Distribution: return QStringLiteral("分发");
    case ExchangeKind::RemoteStore: return QStringLiteral("给远端仓库");
    case ExchangeKind::HeadFinance: return QStringLiteral("给总部财务");
    }
    return QString();
}
