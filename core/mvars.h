#pragma once
#include <QDate>
#include <QObject>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <memory>

class QAbstractItemModel;
class QLineEdit;
class QSqlQueryModel;
class QPainter;
class QRect;
class QTableView;
class QTreeView;
class QWidget;
class TConnection;
class TReport;
class TSkinData;
class TResultGrid;
class QTableWidget;
class TStringGrid;

// The utility object: SQL execution on the shared connection, message boxes, formatting,
// local files and the list of open function windows.  One instance, global MVars.
class SqlError;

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
    TSkinData* SkinData = nullptr;   // the window skin, only where its data file exists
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
    // Validates the database file through the engine and mends what it can, saying what it
    // found and did; true when the file is whole again.
    bool RepairFirebirdDbFile();
    // Networked installations ask that the program be closed on the other computers first;
    // false when the operator says No (config/backup.cpp).
    bool ConfirmOthersClosed();
    QString FirebirdDbFile() const;   // <AppPath>Data/<DBName>.fdb
    static QByteArray ScrambleText(const QByteArray& text);   // applied twice gives the text back
    bool RemoveSqlServerKey();
    bool RegisterFirebirdOdbc();
    void CopyFirebirdOdbcFiles();
    bool IsProcessRunning(const QString& exeFileName) const;
    QString GetFirebirdClientFolder() const;
    QString GetFirebirdAlias() const;
    QString RegistryPath() const;   // the ini file that holds the registry keys
    // The "sa" password dialog (config/connection_dialogs.cpp); true when the operator gave a
    // password the server took, now in AppSetup.DBPassword.
    bool AskSaPassword();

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
    // A failed save: a text refused before the save as a warning in its own words; anything
    // else as the engine said it, after `what` ("新建客户失败："), and logged.
    void ReportSaveError(const SqlError& e, const QString& what = QString());
    // A database fault in the operator's words: lead + what is wrong with which database;
    // the engine's text goes to the error log.
    void ReportDatabaseFault(const QString& lead, const QString& sql, const QString& engineText);
    void WriteErrorLog(const QString& sql, const QString& msg) const;
    QString DatabaseName() const;   // the database file, or server and database, for messages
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
    bool KeepChanges(char mode);   // true: the form keeps its input
    int MsgBox3(const QString& caption, const QString& text, const QString& button1, const QString& button2,
                const QString& button3);
    int InputBox(const QString& prompt, QString& text, char mode, int maxLen);

    // --- Value formatting and parsing
    QString FormatAmt(const QVariant& v) const;
    QString FormatAmtSep(const QVariant& v) const;
    QString FormatAmtSepVar(const QVariant& v) const;
    QString FormatQty(const QVariant& v) const;
    QString FormatQtyRaw(const QVariant& v) const;
    QString FormatShort(const QVariant& v) const;
    QString FormatRate(double x) const;
    QString ZeroToBlank(const QString& s) const;
    QString VarToNumText(const QVariant& v) const;
    QString AmountToCapital(const QVariant& v) const;
    bool IsMoneyCaption(const QString& caption) const;
    void SetQueryFormats(QSqlQueryModel* query) const;
    double StrToFloatSafe(const QString& s) const;
    int StrToIntSafe(const QString& s) const;
    QString CheckNumText(const QString& s);
    void CheckNumLimit(const QString& s);   // throws InputError
    QDate TextToDate(const QString& s) const;   // throws InputError
    QString DateToYMD(const QDate& date) const;
    QString DateCode(int len, const QDate& date) const;
    QString YearText(const QDate& date) const;
    QString MonthText(const QDate& date) const;
    QString DayText(const QDate& date) const;
    QString HourText() const;
    QString WeekdayText(const QDate& date) const;
    QString QuoteDateText(const QString& s) const;   // throws InputError
    QString DateOrDefault(const QString& s) const;
    bool CheckDateEdit(QLineEdit* edit) const;
    bool CheckDateText(QString& s) const;
    QString StripDateSeparators(const QString& s) const;
    bool RejectNumKey(QChar key, const QString& text) const;
    bool RejectSignedKey(QChar key, const QString& text) const;
    QString NextCode(const QString& code) const;   // throws InputError
    QString NextCodePad(const QString& code, int width) const;
    QString PadText(const QString& s, char mode, int width) const;
    QString RemoveChar(const QString& s, QChar ch) const;
    QString RemoveSpaces(const QString& s) const;
    QString StripQuotes(const QString& s) const;
    QString ReplaceAll(const QString& s, const QString& oldText, const QString& newText) const;
    QString ToQuotedList(const QString& s) const;

    // --- Local value files, text files, clipboard and shell
    // A relative file name is taken in the home folder.
    QString ReadLineFile(const QString& fileName) const;
    void WriteLineFile(const QString& fileName, const QString& value) const;   // throws std::runtime_error
    QString ReadTextFile(const QString& fileName) const;
    void WriteTextFile(const QString& fileName, const QString& text) const;   // throws std::runtime_error
    void AppendLineFile(const QString& header, const QString& line, const QString& fileName) const;
    QString LoadRichText(QWidget* mainForm, const QString& fileName);
    bool CopyFiles(const QString& source, const QString& dest) const;
    bool ShellFileOp(const QString& source, const QString& dest, int operation) const;
    static QString FixDoubleBackslash(const QString& path);
    static QString JoinPath(const QString& dir, const QString& name);
    void CopyToClipboard(QWidget* form, const QString& text) const;
    QString PasteFromClipboard(QWidget* form) const;
    bool ShellOpen(const QString& fileName) const;
    bool OpenUrl(const QString& url) const;
    bool MailToMaker() const;
    bool OpenMakerSite() const;
    bool OpenPatchPage() const;

    // --- Result grids, column layouts and Excel export
    void ShowColumnSetup(TResultGrid* grid);
    void HideColumn(TResultGrid* grid);
    void FixColumn(TResultGrid* grid);
    void UnfixColumn(TResultGrid* grid);
    void ShowAllColumns(TResultGrid* grid);
    void ShowFixedColumns(TResultGrid* grid);
    void SetColVisible(TResultGrid* grid, const QString& field, bool visible);
    void SetSummaryFormats(TResultGrid* grid);
    void LoadGridLayout(TResultGrid* grid);
    void SaveGridLayout(TResultGrid* grid);
    bool FilterBySelected(TResultGrid* grid, char op);
    bool HideRecord(TResultGrid* grid);
    void ExportGridToExcel(TResultGrid* grid, const QString& fileName, const QString& title,
                           const QString& line2, const QString& line3, const QString& footer);
    void PrintGridReport(TResultGrid* grid, const QString& title, const QString& footer);
    // Report preview entries (printing/preview.cpp): the report is fitted to the named paper
    // ("A3", "A4", "B5", "C22"; any other name changes nothing), run into pages and shown. A
    // report that knows its page count shows its first page at once and lays out the others
    // as they are viewed: the bill's preview closes before it returns; the report's stays open,
    // so it lays out later pages only with an `owner` that keeps the report and its rows.
    void PreviewBill(TReport& report, const QString& paperName);
    void PreviewReport(TReport& report, const QString& paperName, std::shared_ptr<void> owner = {});
    QString PaperName(int paperCode) const;
    void ExportDBGridToExcel(TResultGrid* grid, const QString& title, const QString& subTitle,
                             const QString& infoLine, const QString& footer);
    void ExportStringGridReport(QTableWidget* grid, const QString& fileName, const QString& title,
                                const QString& subTitle, const QString& companyLine, const QString& infoLine);
    void ExportStringGridToExcel(QTableWidget* grid, const QString& fileName);
    void ExportStockInTemplate(const QString& fileName);

    // --- Pinyin initials and the lunar calendar (common/pinyin.cpp, common/lunar_calendar.cpp)
    static QString PinyinOf(QChar character);
    static QString PinyinInitial(QChar character);
    static QString PinyinInitials(const QString& s);
    static QString GetAbbr(const QString& name);
    static QString GetAbbr30(const QString& name);
    static QString GetAbbrN(const QString& name, int length);
    static QString GetAbbrLen(const QString& name, int length);
    // Outside the lunar years 1901-2050 the texts are empty.
    static QString LunarDateText(const QDate& date);
    static QString LunarToSolarText(const QDate& date);
    static QString LunarDayCaption(const QDate& date);

    // --- Entry grid rows (grids of the entry windows)
    void NumberRows(TStringGrid* grid);
    void NumberRowsFrom(TStringGrid* grid, int aRow);
    void AskDeleteRow(TStringGrid* grid);
    void DeleteRow(TStringGrid* grid);
    void InsertRow(TStringGrid* grid);
    void InsertRowAfter(TStringGrid* grid);
    void InsertRowAt(TStringGrid* grid, int aRow);
    void ClearGrid(TStringGrid* grid);
    void ClearGridCells(TStringGrid* grid);
    void ResetGrid(TStringGrid* grid, int rowCount);
    void ClearGridFrom(TStringGrid* grid, int aRow);
    void CheckRowKey(TStringGrid* grid, int aCol, char mode);
    bool LocateInGrid(const QString& text, TStringGrid* grid, int aCol);
    bool LocateNextInGrid(const QString& text, TStringGrid* grid, int aCol);
    static void DrawCellText(QPainter* painter, const QString& text, const QRect& rect, int align);
    void ShowAllDBGridColumns(QTableView* grid);

    // --- Form preparation and control operations
    void PrepareForm(QWidget* form);
    void NextControl(QWidget* sender);
    static QWidget* TopParent(QWidget* control);
    void FocusTo(QWidget* control, bool selectAll);
    void ActivateEdit(QWidget* edit, bool focus, bool selectAll);
    void DisableEdit(QWidget* edit, bool clear);
    void DisableByTag(QWidget* form, bool clear, int tag);
    void EnableByTag(QWidget* owner, bool clear, int tag);
    void SetCheckBoxes(QWidget* form, bool enabled, bool checked);
    void ShowExportChecks(QWidget* form, bool visible);
    bool IsTagChecked(QWidget* form, int tag);
    void ExpandTopNodes(QTreeView* tree);
};

extern TMVars* MVars;
