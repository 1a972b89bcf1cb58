#pragma once
#include <QList>
#include <QPair>
#include <QString>

class QWidget;
class SqlTransaction;

// The services of the configuration.
// System parameters (config/sys_params.cpp) and the version check (config/version_check.cpp).
void LoadSysParams();
void LoadPosDisplayKeys();
void ApplyDigitFormats();
inline void SetNumberFormats() { ApplyDigitFormats(); }
int CheckVersion();   // 1 when the program must stop
// Stores parameters at once, values bound, all in one transaction.
bool ParaSave(const QList<QPair<QString, QString>>& idsAndValues);
inline bool ParaSave(const QString& paraID, const QString& value) { return ParaSave({{paraID, value}}); }
void ParaSave(SqlTransaction& tx, const QString& paraID, const QString& value);   // throws SqlError

// Record editors, opened modally in a mode: 'A' new, 'E' modify, 'D' nothing
// (config/record_openers.cpp, config/staff.cpp).
void EditStaff(char mode, const QString& stuffID);
void EditClient(char mode, const QString& filter, const QString& clientTypeID);
void EditSupplier(char mode, const QString& filter, const QString& level);
void EditMaterial(char mode, const QString& filter, char kind);
void EditMateGroup(char mode, const QString& filter);
void OpenWareIni(char kind);
void OpenStuffQry(QWidget* caller);
void OpenQrycComUnit(QWidget* caller);
// The code-table editors: mode as above, blank for the full editor (config/code_editor.cpp).
void EditMaterialUnit(char mode, const QString& code);
void EditColor(char mode, const QString& code);
void EditEarnType(char mode, const QString& code);
void EditPayType(char mode, const QString& code);
void EditAmtMode(char mode, const QString& code);
void EditTrafficMode(char mode, const QString& code);
void EditFixMode(char mode, const QString& code);
void EditBalanceMode(char mode, const QString& code);
void EditSupplyType(char mode, const QString& code);
void EditBizType(char mode, const QString& code);
void EditCardType(char mode, const QString& code);
void EditClientType(char mode, const QString& code);
void EditReagentType(char mode, const QString& code);
void EditMateKind(char mode, const QString& code);
void EditSelfDefKind(char mode, const QString& code);
void EditMediKind(char mode, const QString& code);
void EditStorePos(char mode, const QString& code);
void AddBigType();
void AddMidType(const QString& bigTypeID);
void AddTinyType(const QString& bigTypeID, const QString& midTypeID);

// Exchange files and code clearing (config/export_form.cpp, config/import_commands.cpp).
void OpenCodeExport();
bool ImportCodeFile();   // true when a file was chosen and run (the caller reloads)
bool ClearCodes();       // true when the codes were cleared

// Backup and the SQL Server log (config/backup.cpp).
bool BackupDatabase(const QString& fileName, bool report);
void ShrinkLogFile();
