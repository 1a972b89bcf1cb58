#pragma once
#include <QString>

class SqlTransaction;

// The services of the clients. Records found by name or created, and the fixed clients
// (clients/client_records.cpp): the finders return false after reporting a failure, and then
// give no ID.
bool FindOrAddClient(const QString& clientTypeID, const QString& clientName, QString& clientID);
bool FindOrAddCarClient(const QString& clientTypeID, const QString& clientName, const QString& tel,
                        const QString& carType, const QString& carNo, const QString& address, const QString& seller,
                        QString& clientID);
bool EnsurePersonalClient();
bool EnsureLossClient(const QString& clientName);   // "matebad001" of loss reports
void LossClientRow(SqlTransaction& tx, const QString& unit, const QString& clientName);
void DueDateFilter(const QString& field, int days, QString& condition);
// The name of the current unit's client; empty for none.
QString ClientNameOf(const QString& clientID);
// Points (clients/client_score.cpp).
bool ClearClientScore(const QString& clientID);
