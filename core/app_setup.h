#pragma once
#include <QString>

// Start-up settings, filled before the login form opens and read everywhere.
struct TrSetup {
    QString DBMode;        // "FB" Firebird, anything else SQL Server
    QString ServerName;
    QString DBName;
    QString LocalIP;
    QString AppPath;       // home folder, ending in '/'
    QString SysPath;       // stands in for the Windows system folder: a folder under AppPath
    char WinType = 'N';
    QString ParentPath;
    bool HasSkin = false;
    QString DBUser;
    QString DBPassword;
    QString ComputerName;
    QString ExeName;       // base name the program was started under, up to the first '.'
    QString ConnError;     // "SVR" or "DS" after a failed connection
    QString ConnFault;     // the engine's words of that failure
    QString SeriesLetter;
    QString MainCaption;
    QString Version;
    char Networked = 0;
    QString WorkPath;
    QString AutoBakPath;
    QString BackPicture;
    QString BackBmpLink;

    bool IsFirebird() const { return DBMode == QLatin1String("FB"); }
};

extern TrSetup AppSetup;

// The application title: built-in, prefixed by the splash and extended by the data module.
QString ApplicationTitle();
QString BuiltInApplicationTitle();
void SetApplicationTitle(const QString& title);

// The page where newer programs and patches are downloaded.
extern const char* const kUpdatePage;
