// The utility object's construction, shared state and the list of open function windows.
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/environment.h"
#include "core/mvars.h"
#include "platform/ini_file.h"
#include "platform/skin.h"
#include "core/operator.h"

#include <QFile>
#include <QLocale>

TMVars::TMVars(QObject* owner) : QObject(owner) {
    CheckWin9x();
    if (AppSetup.ParentPath.isEmpty() && !AppSetup.AppPath.isEmpty())
        AppSetup.ParentPath = ParentFolder(AppSetup.AppPath);
    AppSetup.SysPath = GetSystemDir();
    AppSetup.LocalIP = GetLocalIP();
    // The skin is a Qt style, always at hand: APara.ini says which ("0" XP风格, "1" Windows经典).
    AppSetup.HasSkin = true;
    SkinData = new TSkinData(this);
    QString style = QFile::exists(AppSetup.AppPath + QStringLiteral("APara.ini"))
                        ? TIniFile(AppSetup.AppPath + QStringLiteral("APara.ini"))
                              .ReadString(QStringLiteral("Hold"), QStringLiteral("SoftSkinStyle"), QStringLiteral("0"))
                        : QStringLiteral("0");
    if (style != QLatin1String("0") && style != QLatin1String("1")) style = QStringLiteral("0");
    SysPara.SoftSkinStyle = style;
    SkinData->SetActive(style == QLatin1String("0"));
    CurOperator.GridColor = 0xE8E8E8;
    StateList = {QStringLiteral("使用"), QStringLiteral("禁用"), QStringLiteral("作废")};
    YesNoList = {QStringLiteral("是"), QStringLiteral("否")};
    DateStyle = 'C';
    DateSep = '-';
    ThousandSep = ',';
    SetDateStyle(1);
    ApplyDateFormat();
    LogDate = QDate::currentDate();
    LogDateText = LogDate.toString(QStringLiteral("yyyy-MM-dd"));
}

TMVars::~TMVars() = default;

void TMVars::SetDateStyle(int mode) {
    const QString sep(QChar::fromLatin1(DateSep));
    DateFormat = QStringLiteral("yyyy") + sep + QStringLiteral("MM") + sep + QStringLiteral("dd");
    DateErrorMsg = QStringLiteral("日期格式不正确或日期越界（格式：4位年2位月2位日，\r\n如：20060102表示2006年1月2日）");
    DateKeys = QStringLiteral("\b\r0123456789") + (mode == 1 ? QStringLiteral("Ss") : sep);
}

void TMVars::ApplyDateFormat() {
    // Every conversion of the program formats dates itself with DateFormat and reads
    // numbers with '.' as the decimal point: the C locale gives exactly that.
    QLocale::setDefault(QLocale::c());
}

void TMVars::RemoveOpenForm(const QString& name) { OpenForms.removeOne(name); }
