#pragma once
// Another workstation: the test program started again as a separate process that saves
// through the shop's Firebird server with the program's own save path (one transaction a
// save, run again when it meets the other station).
#include <QProcess>
#include <QString>
#include <QStringList>

struct StationRun {
    QStringList saved;      // what each save that went through returned (a number or key)
    QStringList refusals;   // the operator's message of each refused save
    QStringList errors;     // anything else, with the driver's text
    int retries = 0;        // saves that ran again after meeting the other station
};

// What a station saves, one item per save.
enum class StationWork {
    Sales,   // a one-unit sale of `goods`, its document number drawn by the sale
    Staff,   // a staff record, its ID from the key counter
    Units,   // a unit of measure as the code editor saves a proposed code
    RightsCheck,   // whether group G holds code BD, asked as the rights check asks it ("1" or "0")
    LossClients,   // the loss report's client of a new unit, "U<n>", as the window's 新建 makes it
    Clients,       // a client of type 01 of unit "01" with a generated card, as the client card saves it
    Handovers,     // a shift handover of 10 in unit "01", its List_No
};

void StartStation(QProcess& process, const QString& databaseAddress, const QString& password, StationWork work,
                  int saves, const QString& goods = QString());
// Waits for the station to end and reads what it reports.
StationRun FinishStation(QProcess& process);

// main() of the test program: runs the station when started as one and gives its exit code.
bool IsStationCall(int argc, char** argv);
int RunStation(int argc, char** argv);
