#pragma once
#include <QString>
#include <span>

class QAction;
class TMain_F;

// When an item is shown; SetupMainMenu decides it again at every login.
enum class Shown : unsigned char {
    Always,
    Admin,          // only the super administrator sees it
    OneUnit,        // the unit item of a remote warehouse (ComDivMode "K")
    UnitMenu,       // the unit submenu everywhere else
    Repair,         // the repair series
    RepairStore,    // the repair series with the repair store (Store_Fix)
    Gsp,            // the series that sell medicines
    Clinic,         // series '1' and '3' (in '3' only the appointment book)
    FullClinic,     // series '1'
    Score,          // unless HideScore
    Charge,         // unless HideCharge
    SaleInvoice,    // SaleInvoiceNum
    ValidDate,      // ViewValid_Date
    Hold,           // ViewHold
    Pact,           // ViewPact
    Receipt,        // ViewReceipt
    Seller,         // ViewSeller
    Stuff,          // unless HideStuff
    Client,         // unless HideClient
    MateFlow,       // ViewMateFlow
    OnRequest,      // hidden until the status bar is double-clicked
    Never,          // kept in the menu for code that looks it up, never offered
};

// How an item's window is opened.
// Query: the query window's own place; QueryRun: a query opened as an entry function (unit
// required, maximised) that shows its rows at once.
enum class Opens : unsigned char { Entry, Query, QueryRun, Modal };

// One item of the main menu; a submenu without a parent is a menu of the menu bar.  An item runs exactly one of: its handler, a function-window opener
// by name, or the window of a registered class; a submenu or separator runs nothing.
struct MenuItemDef {
    const char* name;                  // "NBD"; separators too, where a rule names them
    const char* parent;                // the top-level menu or submenu it stands in
    const char* caption;               // "{goods}" stands for the goods word; nullptr: a separator
    const char* code = "";             // permission code; "" none
    bool admin = false;                // refused in the handler unless the operator is ADMIN
    Shown shown = Shown::Always;
    bool submenu = false;
    void (*run)(QAction* item) = nullptr;
    bool (*precondition)() = nullptr; // checked after the right; shows its own message when false
    const char* opener = nullptr;      // function-window opener ("OpenQryShouldGet")
    const char* window = nullptr;      // registered window class ("TInMemo_F")
    const char* regName = nullptr;     // its registration name for this item's role
    Opens opens = Opens::Entry;
    char inKind = 0;                   // TDBVar::InBillKind set before the window is made
    char outKind = 0;                  // TDBVar::OutBillKind set before the window is made
    bool isNew = false;                // entry form started on a new document ("新建&A")
};

std::span<const MenuItemDef> MainMenuItems();
const MenuItemDef* FindMenuItem(const QString& name);
// The caption as the operator sees it, with the goods word.
QString MenuCaption(const MenuItemDef& item);
// An item's caption as its window's title: no accelerator, shortcut text or ellipsis.
QString FunctionTitle(const QAction* item);
// Builds the menus of the main window from the table.
void BuildMainMenu(TMain_F* main);
// Runs an item as if chosen (what its QAction does).
void RunMenuItem(const MenuItemDef& item, QAction* action);
