#pragma once
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

// The database-and-function object: configuration, dialect builders, rights, openers,
// document services and print dispatch.  One instance, global DBVarObj.
class TDBVar : public QObject {
    Q_OBJECT
public:
    explicit TDBVar(QObject* owner = nullptr);

    QString CurComUnitID;

    // --- Local configuration (APara.ini, <ExeName>.ini)
    void LoadStartupConfig();
    void SaveStartupConfig();
    bool SaveServerName();
    QString ReadAParaHold(const QString& key, const QString& def) const;
    QString ReadAPara(const QString& section, const QString& key, const QString& def) const;
    void WriteAParaHold(const QString& key, const QString& value) const;
    void WriteAPara(const QString& section, const QString& key, const QString& value) const;
    QString AParaPath() const;
    QString ExeIniPath() const;

    // --- System parameters and version check
    void LoadSysParams();
    void LoadPosDisplayKeys();
    void ApplyDigitFormats();
    void SetNumberFormats() { ApplyDigitFormats(); }
    int CheckVersion();   // 1 when the program must stop
    // The statement that stores one parameter, values quoted, for a batch run by ExecSql.
    void ParaSaveSql(const QString& paraID, const QString& value, QString& sql) const;
    // Stores parameters at once, values bound, all in one transaction.
    bool ParaSave(const QList<QPair<QString, QString>>& idsAndValues);
    bool ParaSave(const QString& paraID, const QString& value) { return ParaSave({{paraID, value}}); }

    // --- Rights
    bool CheckPower(const QString& code);

    // --- Dialect words and builders
    void SetSQLLang();
    void SqlSubstrArgs(const QString& expr, const QString& start, const QString& length, QString& out) const;
    void SqlCast(const QString& expr, const QString& typeName, QString& out) const;
    void SqlDateChar(const QString& length, const QString& expr, QString& out) const;
    void SqlDatePart(const QString& part, const QString& expr, QString& out) const;
    void SqlLenFunc(QString& out) const;
};

extern TDBVar* DBVarObj;
