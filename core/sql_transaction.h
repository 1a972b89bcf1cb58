#pragma once
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <stdexcept>

// A failed statement: the text (values are bound, so it carries none) and the driver's error.
class SqlError : public std::runtime_error {
public:
    SqlError(const QString& sql, const QString& message);
    QString sql;
    QString message;
};

// One transaction on a connection: statements with bound values run in it; it is rolled
// back unless Commit() is reached, so a save is all or nothing.
class SqlTransaction {
public:
    explicit SqlTransaction(QSqlDatabase db);
    SqlTransaction();   // on the program's connection
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction&) = delete;
    SqlTransaction& operator=(const SqlTransaction&) = delete;

    QSqlQuery Exec(const QString& sql, const QVariantList& values = {});    // throws SqlError
    QVariant Value(const QString& sql, const QVariantList& values = {});    // first column, null when no row
    void Commit();
    void Rollback();
    QSqlDatabase Database() const { return db_; }

private:
    QSqlDatabase db_;
    bool open_ = false;
};

// A statement with bound values outside any explicit transaction (committed at once).
QSqlQuery SqlExec(QSqlDatabase db, const QString& sql, const QVariantList& values = {});
// The program's connection.
QSqlDatabase MainDatabase();
