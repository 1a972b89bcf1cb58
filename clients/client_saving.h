#pragma once
#include <QString>
#include <QVariantMap>

class SqlTransaction;

// One client added, changed or deleted through P_aClient in the caller's transaction, as the
// card and the batch entry save them.  A new client's ID is drawn by the procedure from the
// unit's counter inside the transaction; its card number, when `takeCard`, from the unit's card
// counter in the same transaction (prefix, middle part and six digits), else the value given.
struct ClientSave {
    char action = 'A';
    QString type{};          // ClientType_ID
    QString id{};            // the client of 'E' and 'D'
    QVariantMap values{};    // by column of aClient; a column not given is empty (dates 1900-01-01)
    bool takeCard = false;   // 'A': the card number from the counter
    QString cardType{};      // the card type and client type name the card's middle part
};

// The middle part of a generated card number: the card type under card-type prefixes ("Y"),
// the client type under client-type prefixes ("C"), else nothing.
QString CardMiddlePart(const QString& cardType, const QString& clientType);
// Runs the save in the transaction (the SQL Server batch as text) and gives the client's ID.
// Throws SqlError.
QString SaveClient(SqlTransaction& tx, const ClientSave& save);
// The SQL Server batch of the save.
QString ClientSaveSqlServerText(const ClientSave& save);
// Another client of the unit holds the card number (or, with `column` "Pact_Prefix", the prefix).
bool ClientValueTaken(SqlTransaction& tx, const char* column, const QString& value, const QString& exceptID);
