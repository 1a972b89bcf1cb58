#pragma once
#include <QObject>
#include <functional>
#include <memory>

class TConnection;

// The data module: creates and owns the service objects and the connection from start-up
// to exit.
class TDM_F : public QObject {
    Q_OBJECT
public:
    explicit TDM_F(QObject* owner = nullptr);
    ~TDM_F() override;

    void ACDMCreate();          // creates the service objects, reads the settings, connects
    void DataModuleDestroy();   // saves the settings and releases everything
    bool CheckInstallPath();
    bool CheckDBStruct();       // the schema version check and upgrade at login
    // --- Schema upgrade: driver and steps
    void UpgradeDBStruct();     // the menu command: runs every step, stores no version
    // The steps of the current dialect; false at the first failure.  betweenGroups runs after
    // the table steps, the view step and the procedure steps (not after the last group).
    bool RunUpgradeSteps(const std::function<void()>& betweenGroups = {});
    bool UpgradeCodeTablesSS();
    bool UpgradeTablesSS();
    bool ReplaceViewsSS();
    bool UpgradeTablesFB();
    bool ReplaceViewsFB();
    bool ReplaceStockViewsFB();
    bool ReplaceMoreViewsFB();
    // The sales rows filled to the present fields, once per stage; part of the table steps.
    bool MigrateSalesRowsFB();
    bool MigrateSalesRowsSS();
    // The procedures: under Firebird in four lists, in creation order; under SQL Server at once.
    bool ReplaceMainProcsFB();
    bool ReplaceStockInProcsFB();
    bool ReplaceScriptProcsFB();
    bool ReplaceSaleOutProcsFB();
    bool ReplaceProcsSS();

    TConnection* ADOConnection_AC() const { return connection_.get(); }

private:
    std::unique_ptr<TConnection> connection_;
    bool destroyed_ = false;
};

extern TDM_F* DM_F;
