#pragma once
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>
#include <functional>

class TComboSMEdit;
class QMdiSubWindow;

// What the opening protocol needs of one function: its right, its registration name, the
// menu item it was chosen from, how to make its form and what must hold before it opens.
struct FunctionEntry {
    QString code;                                   // permission code; empty: none asked
    QString regName;                                // name in TMVars.OpenForms
    QAction* item = nullptr;                        // the menu item (caption, unit submenu)
    std::function<QWidget*(QWidget* owner)> create; // makes the form and sets its mode
    std::function<bool()> precondition;             // shows its own message when false
    bool maximised = false;                         // a query window that opens as an entry function
    bool firstQuery = false;                        // a new query window runs its query at once
};

// The multiple-document frame: menu, tool bar with the function caption and the current
// company unit, progress bar, status bar and background picture.  Every function opens in
// it as a single-instance child window.
class TMain_F : public QMainWindow {
    Q_OBJECT
public:
    explicit TMain_F(QWidget* parent = nullptr);
    ~TMain_F() override;

    // Tool bar
    QWidget* pButtons;
    QWidget* Panel2;
    QToolButton* btnOut;
    QToolButton* btnBillOut;
    QToolButton* btnExit;
    QToolButton* btnCode;
    QToolButton* btnLeadQry;
    QToolButton* btnBillIn;
    QLabel* pFunction;
    QWidget* pComUnit;
    QLabel* lCurComUnit_ID;
    TComboSMEdit* eCurComUnit_ID;
    QLineEdit* eCurComUnit_Name;
    QWidget* Panel3;
    QToolButton* btnReLog;
    QToolButton* sbBak;
    QToolButton* btnCacu;
    QToolButton* btnCascade;
    QToolButton* btnLockScreen;
    QToolButton* btnChangeCasher;
    // Progress, client area, status bar
    QProgressBar* SMProgressBar1;
    QLabel* lPercent;
    QMdiArea* MdiArea;
    QStatusBar* StatusBar1;
    QLabel* StatusPanels[7];
    // The main menu, built from its table (shell/main_menu.cpp): every item by its name.
    QHash<QString, QAction*> Items;
    QAction* Item(const QString& name) const { return Items.value(name); }
    // Items the shell and its callers name.
    QMenu* NSystem;
    QMenu* NC;
    QMenu* NHelp;
    QAction* NVQ;
    QAction* NAA;
    QAction* NAA0;
    QAction* NEE;
    QAction* NCK;
    QAction* NCE;
    QAction* NAC;
    QAction* NReLog;
    QAction* NLockScreen;
    QAction* NBak;
    QAction* NExit;
    QAction* NCascade;
    QAction* NTileH;
    QAction* NCancelBack;
    QAction* NBD;
    QAction* NCB;
    QAction* NVW;
    QAction* NCA;
    QAction* NCacu;
    QAction* NChangeCasher;

    void FormCreate();
    void SetStatusPanel(int index, const QString& text);
    QString StatusPanel(int index) const;
    void SetClientColor(const QColor& color);

    // The function-opening protocol.  Both return the form (new or already open), or nullptr.
    bool CheckComUnit(QAction* item);
    QWidget* OpenFunction(const FunctionEntry& f);
    QWidget* OpenQueryFunction(const FunctionEntry& f, const QString& title);
    QMdiSubWindow* FindOpenForm(const QString& regName) const;
    // A window opened or asked for again: in front, active, and holding the keyboard.
    void BringToFront(QMdiSubWindow* sub);
    // A query window's place: as wide as the screen allows and as high as the work area, so
    // that its footer shows; a tool (a dialog) keeps its own size.  Maximised on an 800-wide screen.
    void PlaceQueryWindow(QMdiSubWindow* sub);
    void PlaceQueryWindow(QMdiSubWindow* sub, const QSize& screenSize);

    // Menu and tool-bar handlers
    QWidget* OpenComUnit(QAction* item, const QString& level);   // the unit form of a level
    QWidget* NEEClick();
    QWidget* NACClick();
    QWidget* NVQClick();
    void NReLogClick();
    void NLockScreenClick();
    void NSetPasswordClick();
    void NBakClick();
    void NRestoreClick();
    void NSelectBackClick();
    void NCancelBackClick();
    void NHotKeyHelpClick();
    void NUserHelpClick();
    void NOpenWorkPathClick();
    void NPrinterSetupClick();
    void eCurComUnit_IDChange();
    void eCurComUnit_IDBtnClick();
    void StatusBar1DblClick();
    // Window arrangement: side by side in one direction; minimised windows in a row at the bottom.
    void TileSubWindows(Qt::Orientation direction);
    void ArrangeIcons();

    // Exit path
    bool FormCloseQuery();
    bool AskBackupOnExit();
    void AutoBackup();
    // The file a backup goes to: a save dialog proposing the name; empty when cancelled.
    QString ChooseBackupFile(const QString& proposedName);
    QString BackupFileName(const QDate& today) const;

    // Drawing is stopped while a child window is built.
    int UpdateLocks = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMdiSubWindow* addChild(QWidget* form, const QString& regName);
    // The tool bar names the window in front; nothing once no function window is open.
    void showActiveCaption(QMdiSubWindow* sub);
    void applyBackPicture();
};

extern TMain_F* Main_F;
