// The 帮助 menu's skin style and home page items.
#include "shell/help_menu.h"

#include "common/message_boxes.h"
#include "core/app_setup.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "platform/app_control.h"
#include "platform/desktop_shell.h"
#include "platform/dialog_host.h"
#include "platform/ini_file.h"
#include "platform/skin.h"
#include "shell/main_window.h"

#include <QAction>
#include <QInputDialog>

void ChooseSkinStyle(bool xp) {
    Main_F->Item("NXPStyle")->setChecked(SysPara.SoftSkinStyle == QLatin1String("0"));
    Main_F->Item("NWindowsStyle")->setChecked(SysPara.SoftSkinStyle != QLatin1String("0"));
    if (!MVars->SkinData || MVars->SkinData->Active() == xp) return;
    const QString style = xp ? QStringLiteral("0") : QStringLiteral("1");
    // A choice the file did not keep (told by its writer) would be lost by the restart.
    if (!TIniFile(AppSetup.AppPath + QStringLiteral("APara.ini"))
             .WriteString(QStringLiteral("Hold"), QStringLiteral("SoftSkinStyle"), style))
        return;
    SysPara.SoftSkinStyle = style;
    Main_F->Item("NXPStyle")->setChecked(xp);
    Main_F->Item("NWindowsStyle")->setChecked(!xp);
    const QString question = xp ? QStringLiteral("设置完毕，[XP风格] 需要重新启动才生效，重新启动吗？")
                                : QStringLiteral("设置完毕，[Windows经典风格] 需要重新启动才生效，重新启动吗？");
    if (AskYesNo(question) != IDYES) return;
    RestartApplication(AppSetup.AppPath);
    TerminateApplication();
}

QString DefaultHomePage() { return QStringLiteral("https://www.orvo.example/"); }

void SetHomePageLink() {
    const QString shown = AppSetup.BackBmpLink.isEmpty() ? DefaultHomePage() : AppSetup.BackBmpLink;
    QInputDialog box(Main_F);
    box.setObjectName(QStringLiteral("HomePageBox"));
    box.setWindowTitle(QStringLiteral("设置首页") + QString(12, ' '));
    box.setLabelText(QStringLiteral("请输入首页网址：") + QString(11, ' '));
    box.setTextValue(shown);
    box.resize(420, box.sizeHint().height());
    // Cancel keeps what was shown, as the input box gives back its default.
    const QString entered = box.exec() == QDialog::Accepted ? box.textValue().trimmed() : shown;
    AppSetup.BackBmpLink = entered.isEmpty() ? DefaultHomePage() : entered;
}

void OpenHomePageLink() {
    const QString link = AppSetup.BackBmpLink.isEmpty() ? DefaultHomePage() : AppSetup.BackBmpLink;
    if (!DesktopOpen(link)) ShowWarning(QStringLiteral("无法打开首页：") + link);
}
