// The 帮助 menu's skin style and home page items.
#include "shell/help_menu.h"

#include "common/message_boxes.h"
#include "core/app_setup.h"
#include "core/file_write_notice.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "platform/app_control.h"
#include "platform/desktop_shell.h"
#include "platform/dialog_host.h"
#include "platform/ini_file.h"
#include "platform/skin.h"
#include "shell/main_window.h"

#include <QAction>
#include <QDir>
#include <QInputDialog>

namespace {
// Handles the skin style choice and the home page link. A chosen style goes to APara.ini first and
// only then into SysPara, from which the menu ticks are set; a failed write leaves the setting and
// the ticks as they were. The home page is held in AppSetup.BackBmpLink, with a default standing
// in when it is empty.
QString styleName(const QString& style) {
    return style == QLatin1String("0") ? QStringLiteral("XP风格") : QStringLiteral("Windows经典风格");
}

// Keeps the style in APara.ini, or says that it could not and takes the choice back: a choice
// the file did not keep would be lost by the restart, and no later write may keep it either.
bool keepStyle(const QString& style) {
    const QString path = AppSetup.AppPath + QStringLiteral("APara.ini");
    TIniFile apara(path, TIniFile::Failures::CallerTells);
    const QString hold = QStringLiteral("Hold"), key = QStringLiteral("SoftSkinStyle");
    // ReadString gives an empty string both for a missing key and for an empty value, so this
    // tells whether to restore the value or delete the key.
    const bool had = apara.ReadSection(hold).contains(key, Qt::CaseInsensitive);
    const QString before = apara.ReadString(hold, key, QString());
    if (apara.WriteString(hold, key, style)) return true;
    // Taken before the restoring write below, which could replace the result of the failed one.
    const FileWriteResult why = apara.LastWrite();
    if (had) apara.WriteString(hold, key, before);
    else apara.DeleteKey(hold, key);
    LogFileWriteFailure(path, why);
    ShowWarning(QStringLiteral("界面风格的选择没能保存：无法写入文件 %1（%2）。\r\n界面风格仍为[%3]。")
                    .arg(QDir::toNativeSeparators(path), FileWriteWords(why), styleName(SysPara.SoftSkinStyle)));
    return false;
}

void tickKeptStyle() {
    Main_F->Item("NXPStyle")->setChecked(SysPara.SoftSkinStyle == QLatin1String("0"));
    Main_F->Item("NWindowsStyle")->setChecked(SysPara.SoftSkinStyle != QLatin1String("0"));
}
}  // namespace

void ChooseSkinStyle(bool xp) {
    // Clicking a checkable item flips its own tick, so the ticks are reset before any early
    // return.
    tickKeptStyle();
    if (!MVars->SkinData || MVars->SkinData->Active() == xp) return;
    const QString style = xp ? QStringLiteral("0") : QStringLiteral("1");
    if (!keepStyle(style)) return tickKeptStyle();
    // Changed only once the file holds the choice; the warning in keepStyle relies on still
    // finding the old style here.
    SysPara.SoftSkinStyle = style;
    tickKeptStyle();
    const QString question = xp ? QStringLiteral("设置完毕，[XP风格] 需要重新启动才生效，重新启动吗？")
                                : QStringLiteral("设置完毕，[Windows经典风格] 需要重新启动才生效，重新启动吗？");
    // Answering no keeps the saved choice and only puts off the restart.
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
    // An entry of blanks is trimmed to nothing and becomes the default, so the link is never left
    // empty here.
    AppSetup.BackBmpLink = entered.isEmpty() ? DefaultHomePage() : entered;
}

void OpenHomePageLink() {
    const QString link = AppSetup.BackBmpLink.isEmpty() ? DefaultHomePage() : AppSetup.BackBmpLink;
    if (!DesktopOpen(link)) ShowWarning(QStringLiteral("无法打开首页：") + link);
}
