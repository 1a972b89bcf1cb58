#include "core/data_module.h"

#include "core/connection.h"
#include "core/swap_files.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/fb_service_login.h"
#include "core/file_write_notice.h"
#include "core/mvars.h"
#include "platform/app_control.h"
#include "platform/db_connection.h"

#include <QSqlQuery>

TDM_F* DM_F = nullptr;

TDM_F::TDM_F(QObject* owner) : QObject(owner) { DM_F = this; }

TDM_F::~TDM_F() {
    DataModuleDestroy();
    if (DM_F == this) DM_F = nullptr;
}

void TDM_F::ACDMCreate() {
    MVars = new TMVars(this);
    DBVarObj = new TDBVar(this);

    DBVarObj->LoadStartupConfig();
    if (ApplicationTerminated()) return;
    AppSetup.Version = QStringLiteral("v8.0.0");
    SysPara.OrgAppTitle = ApplicationTitle();
    SysPara.AppTitleVer = ApplicationTitle() + ' ' + AppSetup.Version;
    SysPara.AppTitle = DBVarObj->ReadAPara("LocalPara", "AppTitle", ApplicationTitle());
    SysPara.IsApp_Title = DBVarObj->ReadAPara("LocalPara", "IsApp_Title", "N");
    SetApplicationTitle((SysPara.IsApp_Title.on() ? SysPara.AppTitle : SysPara.OrgAppTitle) + ' ' +
                        AppSetup.Version);

    SetExchangeExts();
    DBVarObj->SetSQLLang();
    connection_ = std::make_unique<TConnection>();
    SharedDb.Connection = connection_.get();
    // The shared queries keep nothing open while the connection closes (a select left active
    // keeps its transaction, and with it the attachment), and follow it to the file it opens.
    connection_->SetKeptQueries(
        [] {
            for (QSqlQuery* q : {SharedDb.Query1, SharedDb.Query2})
                if (q) *q = QSqlQuery();
        },
        [this] {
            for (QSqlQuery* q : {SharedDb.Query1, SharedDb.Query2})
                if (q) *q = QSqlQuery(connection_->Database());
        });

    if (CheckInstallPath()) return;
    // The program holds its home folder by now: a swap of the database file that was cut
    // short left its copies to this start.
    if (AppSetup.IsFirebird() && FirebirdServiceLogin().host.isEmpty()) ClearSwapLeftovers(FirebirdDbFile());
    if (StartDBServer(AppSetup.ServerName, AppSetup.DBUser, AppSetup.DBPassword)) {
        ConnectDatabase(AppSetup.DBName);
        if (!connection_->Connected()) return;
        SharedDb.Query1 = new QSqlQuery(connection_->Database());
        SharedDb.Query2 = new QSqlQuery(connection_->Database());
    }
    const QString& l = AppSetup.SeriesLetter;
    if (l != QLatin1String("S") && l != QLatin1String("J") && l != QLatin1String("G") && !IsLocalServer())
        AppSetup.Networked = 'Y';
    if (AppSetup.IsFirebird()) {
        SetApplicationTitle(ApplicationTitle() + QStringLiteral(" F "));
        SysPara.AppTitleVer += QStringLiteral(" F ");
    }
}

bool TDM_F::CheckInstallPath() {
    // The program runs from any home folder here: there is no install-path rule to enforce.
    return false;
}

void TDM_F::DataModuleDestroy() {
    if (destroyed_ || !MVars) return;
    destroyed_ = true;
    // A start that never reached its database keeps no settings: it used none of them.
    if (connection_ && connection_->Connected()) DBVarObj->SaveStartupConfig();
    WritePutOffFilesAtExit();
    delete SharedDb.Query1;
    delete SharedDb.Query2;
    SharedDb.Query1 = SharedDb.Query2 = nullptr;
    if (connection_) connection_->Close();
    SharedDb.Connection = nullptr;
    connection_.reset();
    delete DBVarObj;
    delete MVars;
    DBVarObj = nullptr;
    MVars = nullptr;
}
