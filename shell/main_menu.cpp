// The main menu's visibility rules, applied after every login and relogin.  Only the items
// that exist so far are set; each function's items join the rules when its window is built.
#include "common/button_edit.h"
#include "core/sys_para.h"
#include "core/dbvar.h"
#include "shell/main_window.h"

void TDBVar::SetupMainMenu() {
    if (!Main_F) return;
    // A remote warehouse ("K") works in its own unit only: no selector, the unit item instead.
    const bool oneUnit = SysPara.ComDivMode == QLatin1String("K");
    Main_F->lCurComUnit_ID->setVisible(!oneUnit);
    Main_F->eCurComUnit_ID->setVisible(!oneUnit);
    Main_F->NAA->setVisible(oneUnit);
    Main_F->NAA0->setVisible(!oneUnit);
    Main_F->NChangeCasher->setVisible(SysPara.HideCharge != QLatin1String("Y"));
    Main_F->btnChangeCasher->setVisible(Main_F->NChangeCasher->isVisible());
}
