/*
 * Builds and fills the start-up window before the regular settings are read, which is why it opens
 * the ini files itself. The constructor lays out the labels at fixed positions and then calls
 * FormCreate(), which picks the texts and either a full picture or a coloured panel.
 * AppSetup.AppPath and AppSetup.ExeName must be set before the window is made, because the file
 * paths are built from them. Two results outlive the window: the application title and
 * AppSetup.ComputerName.
 */
#include "shell/splash.h"

#include "core/app_setup.h"
#include "core/connection.h"
#include "core/mvars.h"
#include "platform/ini_file.h"
#include "platform/machine.h"

#include <QFile>
#include <QPixmap>
#include <QScreen>

namespace {
// The lowest byte is red: 0xFF8811 gives red 0x11, green 0x88, blue 0xFF.
QColor fromTColor(unsigned bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Where the database is, as the settings files name it before the start reads them: the file
// of this computer, or the server's name.  Empty when they do not tell (the start says why).
QString databasePlace(const QString& mode) {
    const QString exeIni = AppSetup.AppPath + AppSetup.ExeName + QStringLiteral(".ini");
    if (mode.isEmpty() || !QFile::exists(exeIni)) return QString();
    const bool firebird = mode == QLatin1String("FB");
    const QString letter = TIniFile(AppSetup.AppPath + QStringLiteral("APara.ini")).ReadString("Hold", "Hd2", "");
    // Trimmed, so a name of blanks counts as empty. With "FB" an empty or local name gives the
    // local text; in another mode an empty name gives an empty result, and FormCreate() then keeps
    // the default line.
    const QString server = StartupServerName(letter, firebird, TIniFile(exeIni).ReadString("Connect", "DS", "")).trimmed();
    // An empty server name starts on this computer.
    if (firebird && (server.isEmpty() || IsLocalServerName(server))) return QStringLiteral("本地数据库");
    return server.isEmpty() ? QString() : QStringLiteral("服务器 ") + server;
}
}

// The comparison is case-sensitive and the table is in lower case, so FormCreate() passes the
// lowered name. An unknown name gets the last colour.
QColor SplashColor(const QString& name) {
    static const struct { const char* name; unsigned color; } colors[] = {
        {"orvoware", 0x7D7DFF}, {"quindle", 0x8C8C46}, {"orvomedi", 0x009F00},
        {"orvobiz", 0xFF8811},  {"orvofix", 0xFF7575}, {"orvocar", 0x53A9FF},
        {"ferrix", 0x009B9B},   {"vaultam", 0xCF4E67}, {"jinhet", 0x9D3CFF},
    };
    for (const auto& c : colors)
        if (name == QLatin1String(c.name)) return fromTColor(c.color);
    return fromTColor(0xCF4E67);
}

TStartBmp_F::TStartBmp_F(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setFixedSize(379, 221);
    // Disabled together with its children, so the window takes no clicks or keys.
    setEnabled(false);
    pBack = new QWidget(this);
    pBack->setGeometry(0, 0, 379, 221);
    // Without this the palette colour set in FormCreate() would not be painted.
    pBack->setAutoFillBackground(true);
    // Made before the other labels, because Qt stacks later siblings above earlier ones and the
    // picture has to lie beneath them.
    Image1 = new QLabel(pBack);
    Image1->setGeometry(0, 0, 379, 221);
    Image1->setScaledContents(true);
    Image2 = new QLabel(pBack);
    Image2->setGeometry(16, 16, 64, 64);
    lSysName = new QLabel(pBack);
    lSysName->setGeometry(40, 90, 300, 36);
    QFont f = lSysName->font();
    f.setPointSize(18);
    f.setBold(true);
    lSysName->setFont(f);
    lSysName->setStyleSheet(QStringLiteral("color: white"));
    lWWW = new QLabel(QStringLiteral("药店进销存"), pBack);
    lWWW->setGeometry(40, 150, 300, 20);
    lWWW->setStyleSheet(QStringLiteral("color: white"));
    lCom = new QLabel(QStringLiteral("正在启动，请稍候……"), pBack);
    lCom->setGeometry(40, 180, 300, 20);
    lCom->setStyleSheet(QStringLiteral("color: white"));
    lSubName = new QLabel(QStringLiteral("<锦和堂专版>"), pBack);
    lSubName->setGeometry(40, 126, 300, 20);
    lSubName->setStyleSheet(QStringLiteral("color: yellow"));
    lSubName->hide();
    FormCreate();
}

// The title is extended by a prefix in front of the current one, so this is meant to run once,
// from the constructor. That happens before the title is put into lSysName.
void TStartBmp_F::FormCreate() {
    const QString name = AppSetup.ExeName.toLower();
    const QString apara = AppSetup.AppPath + QStringLiteral("APara.ini");
    if (QFile::exists(apara)) {
        const QString mode = TIniFile(apara).ReadString("Hold", "Hd5", "");
        // A lost mode names no product: the start-up says what is missing and stops.
        if (!mode.isEmpty())
            SetApplicationTitle((mode == QLatin1String("FB") ? QStringLiteral("澜舟") : QStringLiteral("朗泽林")) + ApplicationTitle());
        if (const QString place = databasePlace(mode); !place.isEmpty()) lWWW->setText(QStringLiteral("药店进销存 · ") + place);
    }
    const QString startJpg = AppSetup.AppPath + QStringLiteral("start.jpg");
    // A picture of its own replaces the whole design: the texts are hidden, and the logo and
    // colour are left out.
    if (QFile::exists(startJpg)) {
        lWWW->hide();
        lCom->hide();
        lSysName->hide();
        Image1->setPixmap(QPixmap(startJpg));
    } else {
        lSysName->setText(ApplicationTitle());
        const QString logo = AppSetup.AppPath + QStringLiteral("VtxLogo.bmp");
        if (QFile::exists(logo)) Image2->setPixmap(QPixmap(logo));
        QPalette p = pBack->palette();
        p.setColor(QPalette::Window, SplashColor(name));
        pBack->setPalette(p);
        // The label must shrink to its text before it is centred: at a width of 200 it moves to x
        // = (379 - 200) / 2 = 89.
        lSysName->adjustSize();
        lSysName->move((width() - lSysName->width()) / 2, lSysName->y());
        if (name == QLatin1String("jinhet")) lSubName->show();
    }
    AppSetup.ComputerName = ComputerName();
    // On a 1920 by 1080 screen at the origin this is (959,539) - (189,110) = (770,429). Without a
    // screen the position is left alone.
    if (QScreen* s = screen()) move(s->geometry().center() - rect().center());
}
