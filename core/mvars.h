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
class TSkinData;
class TResultGrid;
class QTableWidget;
class TStringGrid;

// The utility object: the date and formats of the login, the list of open function windows,
// message boxes, formatting and form helpers.  One instance, global MVars.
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
    QStringList StateList;
    QStringList YesNoList;
    QStringList OpenForms;
    QStringList LogList;
    TSkinData* SkinData = nullptr;   // the window skin, only where its data file exists
    QString FuncCaption;
    QString RptMaker;
    QString RptDate;
    void SetDateStyle(int mode);
    void ApplyDateFormat();
    void RemoveOpenForm(const QString& name);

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
