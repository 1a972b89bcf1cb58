#pragma once
#include <QDate>
#include <QObject>
#include <QSqlQuery>
#include <QStringList>
#include <QVariantList>

class TConnection;

// The utility object: SQL execution on the shared connection, message boxes, formatting,
// local files and the list of open function windows.  One instance, global MVars.
class TMVars : public QObject {
    Q_OBJECT
public:
    explicit TMVars(QObject* owner = nullptr);
    ~TMVars() override;

    // --- Shared state
    QString AmtSepFormat = QStringLiteral("###,##0.00");
    QString AmtFormat = QStringLiteral("#####0.00");
    QString QtyFormat = QStringLiteral("0.##");
    char DateStyle = 'C';
    char DateSep = '-';
    QString LogDateText;
    QString InputDateText;
    QDate LogDate;
    QString DateFormat;
    QString DateErrorMsg;
    QString DateKeys;
    char ThousandSep = ',';
    QString FormCaption;
    TConnection* Connection = nullptr;
    QSqlQuery* Query1 = nullptr;
    QSqlQuery* Query2 = nullptr;
    QStringList StateList;
    QStringList YesNoList;
    QStringList OpenForms;
    QStringList RowValues;
    QStringList LogList;
    QString FuncCaption;
    QString RptMaker;
    QString RptDate;
    void SetDateStyle(int mode);
    void ApplyDateFormat();
    void RemoveOpenForm(const QString& name);

    // --- Environment of the start-up
    static QString GetExeBaseName(const QString& argv0);
    static QString ParentFolder(const QString& path);
    static QString GetSystemDir();
    static QString GetLocalIP();
    static QString FirstFixedDrive();
    void CheckWin9x();

    // --- Connection and server
    bool StartDBServer(const QString& server, const QString& user, const QString& password);
    void Connect(const QString& dbName);
    bool IsLocalServer() const;
    QString ReadPasswordFile(const QString& fileName) const;
    void SavePassword(const QString& password);
    void SetExchangeExts();
    bool StartFirebirdServer();
    bool StopFirebirdServer();
    void CheckFirebirdDbFile();
    bool BackupDbFile(const QString& dbFile, const QString& bakFile);
    bool RestoreDbFile(const QString& bakFile, const QString& dbFile);
    QString FirebirdDbFile() const;   // <AppPath>Data/<DBName>.fdb

    // --- SQL execution (text in the dialect; values pass through QuotedStr)
    bool ExecSql(const QString& sql);
    bool ExecSqlPlain(const QString& sql);
    bool ExecFbScript(const QString& sql);
    bool ExecProc(const QString& sql);
    bool ExecSqlNo(const QString& sql);
    bool OpenSql(QSqlQuery& query, const QString& sql);
    void GetSqlValue(const QString& sql, QString& value);
    void GetSqlRow(const QString& sql);
    void LookupValue(const QString& keyField, const QString& resultField, const QString& table,
                     const QString& keyValue, QString& value);
    void GetServerDate(QString& value);
    void ReportSqlError(const QString& sql, const QString& msg);
    QString LastErrorLogPath() const;   // the one-line log of the last failed statement
    // The wrappers the dialects put around a change batch and a numbered save.
    static QString ChangeBatchText(const QString& sql, bool firebird);
    static QString NumberedSaveText(const QString& sql, bool firebird);
    // Bound forms: values never enter the text.
    QString SqlValue(const QString& sql, const QVariantList& values = {});
    bool ExecBound(const QString& sql, const QVariantList& values = {});

    // --- Message boxes
    void ShowError(const QString& msg);
    void ShowInfo(const QString& msg);
    void ShowWarning(const QString& msg);
    int AskWarning(const QString& msg);
    int AskYesNo(const QString& msg);
    int AskYesNoCancel(const QString& msg);
    void ShowHelp(const QString& text);

    // --- Local value files
    QString ReadLineFile(const QString& fileName) const;
    void WriteLineFile(const QString& fileName, const QString& value) const;
};

extern TMVars* MVars;
