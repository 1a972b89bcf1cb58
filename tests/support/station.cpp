/*
 * Runs the test executable a second time as a separate till process, so that several tills can
 * save to one database at once. StartStation passes the work on the command line, RunStation does
 * it in the child process, and FinishStation reads the result back from the child's standard
 * output. The two sides share the argument order and the one-letter line format, so a change to
 * either must be made on both. Each save runs in a transaction of its own, and one that fails does
 * not stop those after it.
 */
#include "tests/support/station.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/record_builder.h"
#include "core/sql_transaction.h"
#include "platform/db_connection.h"
#include "tests/goods/stock_fixture.h"
#include "clients/client_saving.h"
#include "clients/client_services.h"
#include "finance/shift_handover.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QThread>
#include <QTextStream>

namespace {
const char* const kStationFlag = "--station";

// A logged-in till: the unit and the dialect its windows read.
void logInTill() {
    // Static, because DBVarObj still points to it after the return; later calls set the same
    // values again.
    static TDBVar dbvar;
    DBVarObj = &dbvar;
    DBVarObj->CurComUnitID = QStringLiteral("01");
    AppSetup.DBMode = QStringLiteral("FB");
}

// One save of the work; its number or key.  Throws SqlError.
QString saveOne(SqlTransaction& tx, StationWork work, const QString& goods, int i) {
    switch (work) {
    case StationWork::Sales:
        return StockOutLineFb(tx, 'F', stock_fixture::kUnit, QString(), stock_fixture::Line(goods, 1));
    case StationWork::Staff: {
        // Process id and counter together, such as "4711-3", keep names apart between stations
        // running at the same time.
        tx.Exec("EXECUTE PROCEDURE P_ASTUFF(?, '', '', '', '', '', '')", {QString::number(QCoreApplication::applicationPid()) + '-' + QString::number(i)});
        return tx.Value("select max(Stuff_ID) from aStuff").toString();
    }
    case StationWork::Units: {
        // The code editor's save of a proposed code: the largest code it sees, then the counter.
        const qint64 largest = tx.Value("select coalesce(max(cast(MaterialUnit_ID as int)), 0) from cMaterialUnit").toLongLong();
        // Padded to at least two digits: 7 gives "07", while 123 stays "123".
        const QString code = QString::number(tx.Value("select NewKey from P_NextKey('', 'MaterialUnit', '', '', ?)", {largest})
                                                 .toLongLong())
                                 .rightJustified(2, '0');
        tx.Exec("insert into cMaterialUnit (MaterialUnit_ID, MaterialUnit_Name) values (?, ?)",
                {code, QString::number(QCoreApplication::applicationPid()) + '-' + QString::number(i)});
        return code;
    }
    case StationWork::RightsCheck:
        // Only reads; the count stands in for a saved number.
        return tx.Value("select count(*) from sGroupPower where Group_ID=? and Function_ID=?", {"G", "BD"}).toString();
    case StationWork::LossClients:
        // Not done here: RunStation handles this work itself through RunEnsureSave.
        break;
    case StationWork::Clients: {
        logInTill();
        const QString name = QString::number(QCoreApplication::applicationPid()) + '-' + QString::number(i);
        // The name alone is given; the client's number comes back from SaveClient, and the card is
        // read in the same transaction, so one output line carries both.
        const QString id = SaveClient(tx, {.action = 'A', .type = "01", .values = {{"Client_Name", name}}, .takeCard = true});
        return id + ' ' + tx.Value("select Leaguer_Card from aClient where ComUnit_ID='01' and Client_ID=?", {id}).toString();
    }
    case StationWork::Handovers:
        logInTill();
        return QString::number(BookShiftHandover(
            tx, {QStringLiteral("01"), 10, QStringLiteral("0.00"), QString::number(QCoreApplication::applicationPid()), QDateTime::currentDateTime()}));
    }
    return QString();
}

// Output, one line per save: "N <number>", "R <refusal>" or "E <error>"; at the end "T <retries>".
QString oneLine(QString text) { return text.replace('\n', ' ').replace('\r', ' '); }
}  // namespace

void StartStation(QProcess& process, const QString& databaseAddress, const QString& password, StationWork work,
                  int saves, const QString& goods) {
    // The work travels as its enum number, which is sound because the child is the same
    // executable. The goods come last and are passed even when empty, since RunStation counts its
    // arguments.
    process.start(QCoreApplication::applicationFilePath(),
                  {QString::fromLatin1(kStationFlag), databaseAddress, password, QString::number(int(work)),
                   QString::number(saves), goods});
}

StationRun FinishStation(QProcess& process) {
    StationRun run;
    // Waits up to five minutes. A station that takes longer is killed and its output left unread,
    // so its saves are not in the result.
    if (!process.waitForFinished(300000)) {
        process.kill();
        run.errors << QStringLiteral("the station did not finish");
        return run;
    }
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
        // "N 17" gives the letter N and the rest "17". Empty lines are already skipped, so there
        // is always a first character.
        const QString rest = line.mid(2).trimmed();
        switch (line.at(0).toLatin1()) {
            case 'N': run.saved << rest; break;
            case 'R': run.refusals << rest; break;
            case 'T': run.retries = rest.toInt(); break;
            // Lines starting with E land here, and so does any unexpected output; both are kept
            // whole.
            default: run.errors << line;
        }
    }
    // A station that could not connect is reported twice: by its E line and by this exit code.
    if (process.exitCode() != 0) run.errors << QStringLiteral("exit %1: ").arg(process.exitCode()) +
                                                   QString::fromUtf8(process.readAllStandardError());
    return run;
}

bool IsStationCall(int argc, char** argv) { return argc > 1 && qstrcmp(argv[1], kStationFlag) == 0; }

int RunStation(int argc, char** argv) {
    // The program's name, the flag and the five values StartStation passes make 7. Exit code 2
    // means wrong arguments, 1 a failed connection or login.
    if (argc != 7) return 2;
    const QString address = QString::fromLocal8Bit(argv[2]);
    // Splits at the last colon: "host/3050:orvoshop" gives the server "host/3050" and the database
    // "orvoshop".
    const int cut = address.lastIndexOf(':');
    QTextStream out(stdout);
    TConnection connection(QStringLiteral("station"));
    QString error;
    if (!connection.OpenFirebird(address.left(cut), address.mid(cut + 1), QStringLiteral("SYSDBA"),
                                 QString::fromLocal8Bit(argv[3]), &error)) {
        out << "E " << oneLine(error) << '\n';
        return 1;
    }
    // A till logs in before it sells: the login registers the units' number formats.
    try {
        RunSave(connection.Database(), [](SqlTransaction& tx) { DBVarObj->RegisterNumberFormats(tx); });
    } catch (const SqlError& e) {
        out << "E " << oneLine(e.message) << '\n';
        return 1;
    }
    const auto work = StationWork(QString::fromLocal8Bit(argv[4]).toInt());
    const int saves = QString::fromLocal8Bit(argv[5]).toInt();
    const QString goods = QString::fromLocal8Bit(argv[6]);
    for (int i = 0; i < saves; ++i) {
        // A till between two sales: the next customer is scanned.
        // (Two loss reports opened in a new unit meet head on: no pause.)
        if (work != StationWork::LossClients) QThread::msleep(QRandomGenerator::global()->bounded(20u));
        try {
            QString saved;
            if (work == StationWork::LossClients) {
                // Without the process id, unlike the other kinds of work: each station goes
                // through the same U0, U1, …, so that they meet on the same new unit.
                saved = QStringLiteral("U%1").arg(i);
                RunEnsureSave(connection.Database(),
                              [&](SqlTransaction& tx) { LossClientRow(tx, saved, QStringLiteral("药品报损")); });
            } else {
                // saved is set anew each time the lambda runs, so the line below reports the last
                // run's value.
                RunSave(connection.Database(), [&](SqlTransaction& tx) { saved = saveOne(tx, work, goods, i); });
            }
            // Written only after the save has returned without an error; a failed one goes to the
            // catch instead.
            out << "N " << saved << '\n';
        } catch (const SqlError& e) {
            // An empty text means the error is not a stock refusal. This keeps an expected "R"
            // apart from an "E", which FinishStation counts as an error.
            const QString refusal = StockOutRefusal(e);
            out << (refusal.isEmpty() ? "E " + oneLine(e.message) : "R " + refusal) << '\n';
        }
    }
    out << "T " << SaveRetryCount() << '\n';
    return 0;
}
