// Records typed on the fly (clients, suppliers, colours, goods units) found by name or
// created with generated codes, the fixed records the business relies on, and small
// document services.  A creation runs in one transaction: a failure is reported and gives
// no ID; names are stored exactly as typed.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "config/sys_para.h"
#include "shell/operator.h"
#include "common/code_result.h"

#include <functional>

namespace {
bool firebird() { return AppSetup.IsFirebird(); }
QString entryDate() {
    return MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
}
QString operatorName() { return CurOperator.OperatorName.isNull() ? QStringLiteral("") : CurOperator.OperatorName; }

void reportFailure(const SqlError& e, const QString& what) {
    MVars->ReportSqlError(e.sql, QStringLiteral("  ") + what + QStringLiteral("失败：") + e.message);
}

// The personal defaults of a client of type "01" (individuals).
const char* const kPersonalColumns[] = {"Sex", "Enrollment_ID", "EduDegree_ID", "Metier_ID", "FamilyStructrue_ID", "FamilyMInclude_ID"};
const char* const kPersonalValues[] = {"男", "01", "04", "15", "05", "04"};

// An insert of the given columns with bound values (Firebird) or quoted values (SQL Server text).
struct Insert {
    QStringList columns;
    QVariantList values;
    void add(const char* column, const QVariant& value) {
        columns << QString::fromLatin1(column);
        values << value;
    }
    QString boundSql(const QString& table) const {
        return QStringLiteral("insert into ") + table + '(' + columns.join(',') + QStringLiteral(") values(") +
               QStringList(QList<QString>(columns.size(), QStringLiteral("?"))).join(',') + ')';
    }
    // SQL Server: the values quoted, with variables (@NewNo …) left as they are.
    QString text(const QString& table) const {
        QStringList parts;
        for (const QVariant& v : values) {
            const QString s = v.toString();
            parts << (s.startsWith('@') ? s : QuotedStr(s));
        }
        return QStringLiteral(" insert into ") + table + '(' + columns.join(',') + QStringLiteral(")  values(") + parts.join(',') + ')';
    }
};

// Inserts the row when the count finds none; all in the caller's transaction.
void ensureRow(SqlTransaction& tx, const QString& countSql, const QVariantList& key, const QString& insertSql,
               const QVariantList& values) {
    if (tx.Value(countSql, key).toInt() == 0) tx.Exec(insertSql, values);
}

bool runEnsure(const QString& what, const std::function<void(SqlTransaction&)>& body) {
    try {
        SqlTransaction tx;
        body(tx);
        tx.Commit();
        return true;
    } catch (const SqlError& e) {
        reportFailure(e, what);
        return false;
    }
}
}  // namespace

bool TDBVar::FindOrAddClient(const QString& clientTypeID, const QString& clientName, QString& clientID) {
    clientID.clear();
    const QString name = clientName.trimmed();
    if (name.isEmpty()) return true;
    try {
        SqlTransaction tx;
        const QString found = tx.Value(QStringLiteral("select Client_ID from aClient where ClientType_ID=? and Client_Name=? and ComUnit_ID=?"),
                                       {clientTypeID, name, CurComUnitID})
                                  .toString()
                                  .trimmed();
        if (!found.isEmpty()) {
            clientID = found;
            return true;
        }
        Insert row;
        row.add("ComUnit_ID", CurComUnitID);
        row.add("Client_ID", firebird() ? TakeNumber(tx, QStringLiteral("P_GetMaxNo_Client"), {CurComUnitID, clientTypeID})
                                        : QStringLiteral("@NewNo"));
        row.add("ClientType_ID", clientTypeID);
        row.add("Client_Name", name);
        row.add("C_Abbr", MVars->GetAbbr(name));
        row.add("Input_Date", entryDate());
        row.add("Input_Man1", operatorName());
        row.add("Tick_Level", QStringLiteral("好"));
        row.add("Agio_Rate", QStringLiteral("1.0"));
        row.add("Province_ID", QStringLiteral("01"));
        row.add("City_ID", QStringLiteral("01001"));
        if (clientTypeID == QLatin1String("01"))
            for (int i = 0; i < 6; ++i) row.add(kPersonalColumns[i], QString::fromUtf8(kPersonalValues[i]));
        row.add("Leaguer_Card", firebird() ? TakeNumber(tx, QStringLiteral("P_GetMaxNo_Card"), {CurComUnitID, QStringLiteral("")})
                                           : QStringLiteral("@CardNo"));
        row.add("Code_Status", QStringLiteral("使用"));
        if (!firebird()) {
            // The SQL Server batch numbers and inserts in a transaction of its own.
            tx.Rollback();
            if (!MVars->ExecSqlNo(NewClientIDSql(clientTypeID, true) + NewCardNoSql(QString(), QString()) + row.text(QStringLiteral("aClient"))))
                return false;
            clientID = CodeResult.crNewNo;
            return !clientID.isEmpty();
        }
        tx.Exec(row.boundSql(QStringLiteral("aClient")), row.values);
        tx.Commit();
        clientID = row.values[1].toString();
        return true;
    } catch (const SqlError& e) {
        clientID.clear();
        reportFailure(e, QStringLiteral("新建客户"));
        return false;
    }
}

bool TDBVar::FindOrAddSupplier(const QString& unit, const QString& supplierName, QString& supplierID) {
    supplierID.clear();
    if (SysPara.SysModel != 1) return true;
    const QString name = supplierName.trimmed();
    if (name.isEmpty()) return true;
    try {
        SqlTransaction tx;
        const QString found = tx.Value(QStringLiteral("select SupplierCom_ID from cSupplierCom where SupplierCom_Name=? and ComUnit_ID=?"),
                                       {name, CurComUnitID})
                                  .toString()
                                  .trimmed();
        if (!found.isEmpty()) {
            supplierID = found;
            return true;
        }
        Insert row;
        row.add("ComUnit_ID", unit);
        row.add("SupplierCom_ID", firebird() ? TakeNumber(tx, QStringLiteral("P_GetMaxNo_Supply"), {CurComUnitID}) : QStringLiteral("@NewNo"));
        row.add("Supplier_Level", QStringLiteral("03"));
        row.add("SupplierCom_Name", name);
        row.add("S_Abbr", MVars->GetAbbr(name));
        row.add("Input_Man", operatorName());
        row.add("Input_Date", entryDate());
        row.add("SupplySelf_ID", QStringLiteral("0101001"));
        row.add("Code_Status", QStringLiteral("使用"));
        if (!firebird()) {
            tx.Rollback();
            if (!MVars->ExecSqlNo(NewSupplierIDSql(true) + row.text(QStringLiteral("cSupplierCom")))) return false;
            supplierID = CodeResult.crNewNo;
            return !supplierID.isEmpty();
        }
        tx.Exec(row.boundSql(QStringLiteral("cSupplierCom")), row.values);
        tx.Commit();
        supplierID = row.values[1].toString();
        return true;
    } catch (const SqlError& e) {
        supplierID.clear();
        reportFailure(e, QStringLiteral("新建供应商"));
        return false;
    }
}

// Colours and goods units: the procedure finds the row of the name or inserts it.
bool TDBVar::findOrAddCode(const QString& procedure, const QString& name, const QString& what, QString& id) {
    try {
        SqlTransaction tx;
        id = tx.Value(QStringLiteral("select RltNo from ") + procedure + QStringLiteral("(?)"), {name}).toString().trimmed();
        if (id.isEmpty()) throw SqlError(procedure, QStringLiteral("没有取得编号"));
        tx.Commit();
        return true;
    } catch (const SqlError& e) {
        id.clear();
        reportFailure(e, what);
        return false;
    }
}

bool TDBVar::FindOrAddColor(const QString& colorName, QString& colorID) {
    colorID = QStringLiteral("0");
    const QString name = colorName.trimmed();
    if (name.isEmpty() || SysPara.IsHideColor == QLatin1String("Y")) return true;
    const bool ok = findOrAddCode(QStringLiteral("P_NEWCOLOR"), name, QStringLiteral("新建颜色"), colorID);
    if (colorID.isEmpty()) colorID = QStringLiteral("0");
    return ok;
}

bool TDBVar::FindOrAddMaterialUnit(const QString& unitName, QString& unitID) {
    unitID.clear();
    const QString name = unitName.trimmed();
    if (name.isEmpty()) return true;
    return findOrAddCode(QStringLiteral("P_NewMaterialUnit"), name, QStringLiteral("新建计量单位"), unitID);
}

bool TDBVar::EnsurePersonalClient() {
    return runEnsure(QStringLiteral("新建普通个人客户"), [this](SqlTransaction& tx) {
        ensureRow(tx, QStringLiteral("select count(*) from aClient where Client_ID='gr001' and ComUnit_ID=?"), {CurComUnitID},
                  QStringLiteral("insert into aClient(ComUnit_ID,Client_ID,Client_Name,ClientType_ID,C_Abbr,Code_Status) "
                                 "values(?,'gr001','普通个人客户','01','PTGRKH','使用')"),
                  {CurComUnitID});
    });
}

bool TDBVar::EnsureOpeningSupplier(const QString& unit) {
    return runEnsure(QStringLiteral("新建期初库存供应商"), [&](SqlTransaction& tx) {
        ensureRow(tx, QStringLiteral("select count(*) from cSupplierCom where SupplierCom_ID='qch001' and ComUnit_ID=?"), {unit},
                  QStringLiteral("insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,S_Abbr,SupplySelf_ID,"
                                 "Code_Status) values(?,'qch001','期初库存','00','QCKC','0101001','使用')"),
                  {unit});
    });
}

bool TDBVar::EnsureMainStore(const QString& unit) {
    return runEnsure(QStringLiteral("新建主仓库"), [&](SqlTransaction& tx) {
        ensureRow(tx, QStringLiteral("select count(*) from aStorePos where ComUnit_ID=?"), {unit},
                  QStringLiteral("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name,StorePos_Abbr) values(?,1,'主仓库','ZCK')"),
                  {unit});
    });
}

bool TDBVar::EnsureMaterialClass(const QString& bigTypeID) {
    const bool simple = bigTypeID == QLatin1String("50");
    const QString id = simple ? QStringLiteral("50") : QStringLiteral("FW");
    const QString bigName = simple ? QStringLiteral("简明大类") : QStringLiteral("服务");
    const QString tinyName = simple ? QStringLiteral("简明小类") : QStringLiteral("专业服务");
    return runEnsure(QStringLiteral("新建商品类别"), [&](SqlTransaction& tx) {
        ensureRow(tx, QStringLiteral("select count(*) from cMaterialBigType where MaterialBigType_ID=?"), {id},
                  QStringLiteral("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values(?,?)"), {id, bigName});
        ensureRow(tx, QStringLiteral("select count(*) from cMaterialTinyType where MaterialBigType_ID=? and MaterialTinyType_ID='01'"), {id},
                  QStringLiteral("insert into cMaterialTinyType(MaterialBigType_ID,MidType_ID,MaterialTinyType_ID,MaterialTinyType_Name) "
                                 "values(?,'-','01',?)"),
                  {id, tinyName});
    });
}

bool TDBVar::EnsureServiceClass() { return EnsureMaterialClass(QStringLiteral("FW")); }

void TDBVar::OutAmtModeSql(const QString& outBaseNo, const QString& due, const QString& paid, QString& sql) {
    amtModeSql(QStringLiteral("aOutMemo"), QStringLiteral("OutBase_No"), outBaseNo, due, paid, sql);
}

void TDBVar::InAmtModeSql(const QString& inWareNo, const QString& due, const QString& paid, QString& sql) {
    amtModeSql(QStringLiteral("aAuditor"), QStringLiteral("InWare_No"), inWareNo, due, paid, sql);
}

void TDBVar::amtModeSql(const QString& table, const QString& column, const QString& no, const QString& due, const QString& paid,
                        QString& sql) {
    auto amount = [](QString s) { return MVars->StrToFloatSafe(s.remove(',')); };
    const double d = amount(due), p = amount(paid);
    const QString where = QStringLiteral(" where ") + column + QStringLiteral(" =") + QuotedStr(no) + QStringLiteral(" and ComUnit_ID=") +
                          QuotedStr(CurComUnitID);
    const QString update = QStringLiteral(" update ") + table + QStringLiteral(" set AmtMode_ID=");
    if (p != d && p != 0) sql = update + '0' + where + ';';
    else if (p <= 0.000001) sql = update + '5' + where + ';';
    else sql = update + '1' + where + QStringLiteral(" and (AmtMode_ID=0 or AmtMode_ID=5);");
}

void TDBVar::SqlNumCast(const QString& expr, QString& sql) {
    sql = QStringLiteral("cast(") + expr + QStringLiteral(" as numeric(18,") + SysPara.DigitNumOfNum + QStringLiteral("))");
}

void TDBVar::DueDateFilter(const QString& field, int days, QString& condition) {
    const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    const QDate last = today.addDays(days);
    const QString ymd = QStringLiteral("yyyy-MM-dd");
    if (field == QLatin1String("BirthDay1") || field == QLatin1String("BirthDay2")) {
        const bool lunar = field == QLatin1String("BirthDay2");
        // Month and day of the window's ends, in the calendar the birthdays are kept in.
        auto monthDay = [lunar](const QDate& d) {
            if (!lunar) return d.toString(QStringLiteral("MM-dd"));
            const QStringList p = MVars->LunarDateText(d).split('-');
            return p.size() == 3 ? QStringLiteral("%1-%2").arg(p[1].toInt(), 2, 10, QChar('0')).arg(p[2].toInt(), 2, 10, QChar('0'))
                                 : d.toString(QStringLiteral("MM-dd"));
        };
        const QString expr = firebird() ? QStringLiteral(" substring(cast(BirthDay as VARCHAR(30)) from 6 for 5) ")
                                        : QStringLiteral(" substring(convert(varchar(10),BirthDay,21),6,5) ");
        const QString from = monthDay(today), to = monthDay(last);
        condition = lunar ? QStringLiteral(" and Birth_Cal='阴历' ") : QStringLiteral(" and Birth_Cal<>'阴历' ");
        // A window over the year end is two ranges: to the end of the year and from its start.
        if (from <= to)
            condition += QStringLiteral(" and ") + expr + QStringLiteral(" between '") + from + QStringLiteral("' and '") + to + QStringLiteral("' ");
        else
            condition += QStringLiteral(" and (") + expr + QStringLiteral(" between '") + from + QStringLiteral("' and '12-31' or") + expr +
                         QStringLiteral(" between '01-01' and '") + to + QStringLiteral("') ");
        return;
    }
    if (field == QLatin1String("Get_Days")) {
        condition = QStringLiteral(" and DuePay_Date<='") + last.toString(ymd) + QStringLiteral("' ");
        return;
    }
    if (field == QLatin1String("LicenseEnd_Date") || field == QLatin1String("PermitEnd_Date") || field == QLatin1String("GSPEnd_Date")) {
        condition = QStringLiteral(" and ") + field + QStringLiteral("<='") + last.toString(ymd) + QStringLiteral("' ");
        return;
    }
    condition = QStringLiteral(" and ") + field + QStringLiteral(" between '") + today.toString(ymd) + QStringLiteral("' and '") +
                last.toString(ymd) + QStringLiteral("' ");
}
