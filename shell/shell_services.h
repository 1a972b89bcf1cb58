#pragma once
#include <QString>

class QWidget;
class SqlTransaction;

// The services of the shell.
// The current unit and the operator on the main window and the navigator (shell/main_window.cpp,
// shell/navigator.cpp).
void LoadDefaultComUnit();
void ShowCurComUnit();   // the current unit into the main window
void ShowOperatorPanel();
void ShowNaviComUnit();  // the current unit on the navigator, when there is one (shell)
// After a restore or an account-set switch opened other data: the main window's unit is
// emptied and chosen again, the navigator, model panel and menu set up again.
void ReloadAfterDatabaseChange();
// Login progress on the login form (shell/login.cpp).
void StepLoginProgress(int step);
void ShowLoginHint(const QString& text);
void HideLoginProgress();
// Main window: function caption, progress bar, status bar, window lock (shell/main_window.cpp).
void LockMainWindowUpdate();
void UnlockWindowUpdate();
bool OtherChildrenOpen();
void SetFunctionCaption(const QString& title);
void ShowFunctionCaption(const QString& title);
void ClearFunctionCaption();
void ClearFunctionCaptionOf(const QString& title);
void ShowBusyCaption(const QString& text);
void StepProgress(int step);
void SetProgress(int position);
void HideProgress();
void ShowServerPanel();
// espeak-ng speaks the text; false when it is not installed (nothing is spoken).
bool PlayVoice(const QString& text);
void ShowSysModelPanel();
void SetupMainMenu();   // shell/main_menu.cpp
// Function-window openers (shell/function_openers.cpp): the window of a registered class in its
// role, single-instance unless said otherwise; nullptr when none opened.
// Any opener of the tables by name ("OpenQryShouldGet"); the caption for those titled by their caller.
QWidget* OpenFunctionWindow(const QString& opener, QWidget* caller, const QString& caption = QString());
QWidget* OpenQryClient(QWidget* caller);
QWidget* OpenQrycSupplierCom(QWidget* caller);
QWidget* OpenQryClientBirth(QWidget* caller);
QWidget* OpenCarFixQryWarn(QWidget* caller);
QWidget* OpenCaculator();
// A new window at every call, titled by InBillKind or OutBillKind.
QWidget* OpenQryBillIn(QWidget* caller);
QWidget* OpenQryAuditor(QWidget* caller);
QWidget* OpenQryBillOut(QWidget* caller);
QWidget* OpenQryOutMemo(QWidget* caller);
// Modal views of the rows linked to a stock-in row; nothing for a blank row number.
void OpenLinkedQryOutMemo(const QString& title, const QString& row, const QString& inWareNo);
void OpenLinkedQryAuditor(const QString& title, const QString& row, const QString& inWareNo);
// Modal views of the rows a condition names (" and ..."), the unit's only; the stock-in rows
// read-only.
void OpenLinkedQryOutMemoWhere(const QString& title, const QString& condition);
void OpenLinkedQryAuditorWhere(const QString& title, const QString& condition);
void OpenLinkedCarFixQry(const QString& fixNo);
void OpenFixPrizeOfMan(const QString& worker, const QString& condition);   // every worker when empty
void OpenLinkedQrybSettle(const QString& outNo);
void OpenLinkedSaleInvoices(const QString& outNo);   // the sales invoices of a sales-out document
// The income and expense queries in a role ("OpenQrySupplierGetLink"), narrowed by a filter
// (" and ..."; empty: the design query).
QWidget* OpenRoleQuery(const QString& opener, const QString& filter, QWidget* caller);
// Modal tools.
void OpenPriceSet();
void OpenFWPriceSet();
void OpenRecModal();
void ShowQryScore(const QString& clientID);
// Emptying the business tables in the caller's transaction; 'M' adds the goods
// (shell/business_tables.cpp).
void ClearBusinessTables(SqlTransaction& tx, char mode);
// The data-clearing dialog, on the database server only; 'I' opens its 清库 page (shell)
void OpenClearDB(const QString& caption, char mode);
