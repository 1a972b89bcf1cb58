#pragma once
#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>

class SqlTransaction;

// The database-and-function object: the state the openers set, the local configuration, the
// dialect builders, rights, numbering and the operation log.  One instance, global DBVarObj.
// The services of the other subsystems are declared in their own folders
// (common/picker_services.h, shell/shell_services.h, goods/goods_services.h, …).
class TDBVar : public QObject {
    Q_OBJECT
public:
    explicit TDBVar(QObject* owner = nullptr);

    QString CurComUnitID;

    // --- Shell state: set by the openers before a form is shown
    bool DataChanged = false;
    QString UseFlagFilter = QStringLiteral("  and ( (Use_Flag = 'Y') or (Use_Flag = '使用') ) ");
    char OutBillKind = 'N';
    char InBillKind = 'N';
    QString CurClientTypeID;
    bool LoginProgress = false;
    bool PrintDirect = false;

    // --- Local configuration (APara.ini, <ExeName>.ini; core/local_config.cpp)
    void LoadStartupConfig();
    void SaveStartupConfig();
    bool SaveServerName();
    QString ReadAParaHold(const QString& key, const QString& def) const;
    QString ReadAPara(const QString& section, const QString& key, const QString& def) const;
    void WriteAParaHold(const QString& key, const QString& value) const;
    void WriteAPara(const QString& section, const QString& key, const QString& value) const;
    QString AParaPath() const;
    QString ExeIniPath() const;

    // --- System parameters (stored as plain data; loading and editing them is the configuration's)
    // The statement that stores one parameter, values quoted, for a batch run by ExecSql.
    void ParaSaveSql(const QString& paraID, const QString& value, QString& sql) const;

    // --- Rights (core/operator.cpp)
    bool CheckPower(const QString& code);

    // --- The logged-in operator (core/operator.cpp)
    bool CheckOwnData(const QString& inputMan);
    void LoadOperator(const QString& operatorID);

    // --- Dialect words and builders
    void SetSQLLang();
    void SqlSubstrArgs(const QString& expr, const QString& start, const QString& length, QString& out) const;
    void SqlCast(const QString& expr, const QString& typeName, QString& out) const;
    void SqlDatePart(const QString& part, const QString& expr, QString& out) const;
    void SqlLenFunc(QString& out) const;
    void SqlNumCast(const QString& expr, QString& sql);   // a quantity at the set number of decimals

    // --- Document numbering (core/numbering.cpp): texts that yield the next value in the dialect
    QString CurComUnitName;
    QString LeaguerCardPre;
    void LoadNumberFormats();   // the current unit's, into CompanyInfor; registers every unit's
    // Registers what every unit's stored formats say (sNoFormat), where the numbering
    // procedures read them; run wherever formats are saved.
    void RegisterNumberFormats(SqlTransaction& tx);
    QString NewOutBaseNoSql(const QDate& date);
    QString NewInWareNoSql(const QString& unit, bool withSelect, const QDate& date);
    QString NewInWareNoISql(const QString& unit, const QDate& date);
    QString NewChkNoSql(const QDate& date);
    QString NewInDentNoSql(const QDate& date);
    QString NewReceiptNoSql(const QDate& date);
    QString NewFixNoSql(const QString& clientTypeName, const QDate& date);
    QString NewClientIDSql(const QString& clientTypeID, bool withSelect);
    QString NewCardNoSql(const QString& cardTypeID, const QString& clientTypeID);
    QString NewSupplierIDSql(bool withSelect);
    QString NewSupplySelfIDSql(const QString& supplyTypeID, const QString& provinceID, bool withSelect);
    QString NewMaterialIDSql(const QString& categoryPrefix);
    QString NewColorIDSql();
    QString NewMaterialUnitIDSql();
    // Inside a saving transaction: the value of a numbering procedure (P_GetMaxNo_Out, …),
    // taken through the counter of its unit and kind so that no other station gets it.
    // Throws SqlError, also when the procedure yields no value.
    QString TakeNumber(SqlTransaction& tx, const QString& procedure, const QVariantList& args);
    // An integer row key (Order_ID, List_No, LogID …): one above the unit's largest, taken the
    // same way.
    qint64 TakeRowKey(SqlTransaction& tx, const QString& unit, const QString& kind, const QString& table,
                      const QString& column);

    // --- Operation log (core/operation_log.cpp): one sLog row per line of MVars->LogList
    void WriteOpLog(SqlTransaction& tx, const QString& action);   // in the change's own transaction
    bool WriteOpLog(const QString& action);                       // alone, all lines or none
    QString OpLogSqlServerText(const QString& action);
};

extern TDBVar* DBVarObj;
