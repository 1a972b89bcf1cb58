// Records typed on the fly (clients, vehicle owners, suppliers, service items, colours, goods
// units) found by name or created with generated codes, and the fixed records the business
// relies on.  A creation runs in one transaction: a failure is reported and gives no ID;
// names are stored exactly as typed.
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "config/sys_para.h"
#include "shell/operator.h"
#include "common/code_result.h"

#include <QSqlQuery>
#include <functional>

namespace {
// Decides in findOrCreate and findOrAddCode whether a record is written inside the look-up's
// transaction or by a separate SQL batch, and in DueDateFilter which substring syntax is used.
bool firebird() { return AppSetup.IsFirebird(); }
// A set InputDateText is passed on as it stands; only when it is empty is today's date formatted
// as yyyy-MM-dd.
QString entryDate() {
    return MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
}
// Qt SQL binds a null QString as NULL and an empty one as '', so a missing name is turned into
// empty text before it reaches a row.
QString operatorName() { return CurOperator.OperatorName.isNull() ? QStringLiteral("") : CurOperator.OperatorName; }

void reportFailure(const SqlError& e, const QString& what) {
    MVars->ReportSqlError(e.sql, QStringLiteral("  ") + what + QStringLiteral("失败：") + e.message);
}

// A missing row, a NULL and a blank value all come back as empty text, which the callers take as
// not found. Trimming also drops the padding of fixed-length character columns.
QString lookup(SqlTransaction& tx, const QString& sql, const QVariantList& values) {
    return tx.Value(sql, values).toString().trimmed();
}

// The personal defaults of a client of type "01" (individuals).
const char* const kPersonalColumns[] = {"Sex", "Enrollment_ID", "EduDegree_ID", "Metier_ID", "FamilyStructrue_ID", "FamilyMInclude_ID"};
// Paired with kPersonalColumns by index, so the order of both must agree, and addClient walks them
// with a fixed bound of 6 that has to change with them. The literals are read back with fromUtf8
// because they are not plain ASCII.
const char* const kPersonalValues[] = {"男", "01", "04", "15", "05", "04"};

// A new row: plain values, and generated codes that Firebird takes from their numbering
// procedure inside the creating transaction and the SQL Server batch from a variable of its
// numbering text.
class NewRow {
public:
    explicit NewRow(const QString& table) : table_(table) {}
    // columns_, values_ and numbers_ run parallel: index i describes one column in all three, so
    // each add must append to each list. The default Number has an empty variable, which is how
    // write and text recognise a plain value.
    void add(const char* column, const QVariant& value) {
        columns_ << QString::fromLatin1(column);
        values_ << value;
        numbers_.append(Number{});
    }
    void add(std::initializer_list<QPair<const char*, QVariant>> columnsAndValues) {
        for (const auto& [column, value] : columnsAndValues) add(column, value);
    }
    // The null value only holds the place until write puts the code there. The variable must not
    // be empty, even when only the Firebird path is used, or the column would count as a plain
    // value and be written as NULL.
    void addNumber(const char* column, const QString& procedure, const QVariantList& args, const QString& variable) {
        columns_ << QString::fromLatin1(column);
        values_ << QVariant();
        numbers_.append({procedure, args, variable});
    }
    // Firebird: takes the codes, writes the row and gives the first code.
    QString write(SqlTransaction& tx) const {
        // Works on a copy, so the row keeps its placeholders and its description does not change
        // by being written.
        QVariantList values = values_;
        QString first;
        for (qsizetype i = 0; i < values.size(); ++i) {
            if (numbers_[i].variable.isEmpty()) continue;
            // The code is taken in the same transaction as the insert below and replaces the
            // placeholder at the same index, so column and value stay aligned.
            values[i] = DBVarObj->TakeNumber(tx, numbers_[i].procedure, numbers_[i].args);
            // Only the first code is kept, so the record's own ID has to be added before other
            // numbered columns. A client row takes Client_ID and then Leaguer_Card, and Client_ID
            // is returned. A row without codes gives an empty text.
            if (first.isEmpty()) first = values[i].toString();
        }
        // One question mark is produced for each column, so three columns give values(?,?,?),
        // bound in the order in which they were added.
        tx.Exec(QStringLiteral("insert into ") + table_ + '(' + columns_.join(',') + QStringLiteral(") values(") +
                    QStringList(QList<QString>(columns_.size(), QStringLiteral("?"))).join(',') + ')',
                values);
        return first;
    }
    // SQL Server: the insert with the values quoted and the codes as their variables.
    QString text() const {
        // Plain values become quoted literals and codes stay bare variable names. A colour row for
        // 红 gives " insert into cColor(Color_ID,Color_Name)  values(@MateID,'红')". The leading
        // space separates it from the numbering text the callers put before it.
        QStringList parts;
        for (qsizetype i = 0; i < values_.size(); ++i)
            parts << (numbers_[i].variable.isEmpty() ? QuotedStr(values_[i].toString()) : numbers_[i].variable);
        return QStringLiteral(" insert into ") + table_ + '(' + columns_.join(',') + QStringLiteral(")  values(") + parts.join(',') + ')';
    }

private:
    // The procedure and its arguments serve write only, and text uses the variable alone; a row
    // that is never passed to write may therefore leave the procedure empty.
    struct Number {
        QString procedure;
        QVariantList args;
        QString variable;
    };
    QString table_;
    QStringList columns_;
    QVariantList values_;
    QList<Number> numbers_;
};

// The course every creator shares: the record the look-up finds, else a new one, written
// in the look-up's transaction (Firebird) or by the SQL Server batch that numbers and
// inserts in a transaction of its own.
struct Creation {
    QString what;                                      // "新建客户", for the failure message
    std::function<QString(SqlTransaction&)> find;      // the existing record's ID, or empty
    std::function<QString(SqlTransaction&)> create;    // Firebird: writes the record, gives its ID
    std::function<QString()> sqlServerBatch;
    // Names the member of CodeResult that holds the new code after the batch: crNewNo for clients
    // and suppliers, crNewMateID for service items, colours and units.
    QString TCodeResult::*sqlServerResult;
};

// Looks up first and creates only when the look-up gives an empty ID. True means the ID is filled;
// on every false return it is empty, so a caller cannot go on with an ID from an earlier call.
bool findOrCreate(const Creation& c, QString& id) {
    id.clear();
    try {
        SqlTransaction tx;
        const QString found = c.find(tx);
        if (!found.isEmpty()) {
            // A found record is committed, not rolled back, because the look-up may have written:
            // FindOrAddCarClient stores the car number on the record it picks.
            tx.Commit();
            id = found;
            return true;
        }
        if (!firebird()) {
            // The batch runs in a transaction of its own, so the look-up's one is ended first.
            // Nothing is lost by the rollback, as a look-up that wrote something has also returned
            // an ID and left above.
            tx.Rollback();
            const QString batch = c.sqlServerBatch();
            if (!MVars->ExecSqlNo(batch)) return false;
            id = CodeResult.*c.sqlServerResult;
            // A batch that ran but left no code is raised as an SqlError, so it passes through the
            // same report as a driver error.
            if (id.isEmpty()) throw SqlError(batch, QStringLiteral("没有取得新的编号"));
            return true;
        }
        id = c.create(tx);
        tx.Commit();
        return true;
    } catch (const SqlError& e) {
        // The ID may already be set when Commit throws; it would name a record that was not kept,
        // so it is cleared again.
        id.clear();
        reportFailure(e, c.what);
        return false;
    }
}

// A code table whose rows are found by name: colours and goods units.  The Firebird
// procedure finds the row of the name or inserts it; the SQL Server batch numbers and inserts.
struct CodeTable {
    // The procedure is used on Firebird only; the table and the two column names serve the SQL
    // Server look-up and insert.
    QString what, procedure, table;
    const char* idColumn;
    const char* nameColumn;
};

bool findOrAddCode(const CodeTable& c, const QString& name, const QString& idSql, QString& id) {
    NewRow row(c.table);
    // No procedure is given because this row is used only through text(). The variable must be the
    // one that idSql fills, since idSql is placed directly before the insert.
    row.addNumber(c.idColumn, QString(), {}, QStringLiteral("@MateID"));
    row.add(c.nameColumn, name);
    return findOrCreate({c.what,
                         [&](SqlTransaction& tx) {
                             // The empty result does not mean that the name is missing; it only
                             // sends findOrCreate on to the create step, where the procedure is
                             // called.
                             if (firebird()) return QString();   // the procedure looks the name up itself
                             return lookup(tx, QStringLiteral("select %1 from %2 where %3=?")
                                                   .arg(QLatin1String(c.idColumn), c.table, QLatin1String(c.nameColumn)),
                                           {name});
                         },
                         [&](SqlTransaction& tx) {
                             const QString found = lookup(tx, QStringLiteral("select RltNo from ") + c.procedure + QStringLiteral("(?)"), {name});
                             // Throwing keeps findOrCreate from committing and from returning true
                             // with an empty ID.
                             if (found.isEmpty()) throw SqlError(c.procedure, QStringLiteral("没有取得编号"));
                             return found;
                         },
                         [&] { return idSql + row.text(); }, &TCodeResult::crNewMateID},
                        id);
}

// A client of the current unit with its generated ID and member card; the extra columns
// stand before Code_Status.
bool addClient(const QString& type, const QString& name, const QList<QPair<const char*, QString>>& extra,
               const std::function<QString(SqlTransaction&)>& find, QString& clientID) {
    TDBVar& v = *DBVarObj;
    NewRow row(QStringLiteral("aClient"));
    row.add("ComUnit_ID", v.CurComUnitID);
    // Must stay the first numbered column: write returns the first code, and that is what the
    // caller receives as the client's ID.
    row.addNumber("Client_ID", QStringLiteral("P_GetMaxNo_Client"), {v.CurComUnitID, type}, QStringLiteral("@NewNo"));
    row.add({{"ClientType_ID", type}, {"Client_Name", name}, {"C_Abbr", MVars->GetAbbr(name)}, {"Input_Date", entryDate()},
             {"Input_Man1", operatorName()}, {"Tick_Level", QStringLiteral("好")}, {"Agio_Rate", QStringLiteral("1.0")},
             {"Province_ID", QStringLiteral("01")}, {"City_ID", QStringLiteral("01001")}});
    // These columns go into the row only for type "01"; other types leave them out of the insert,
    // so the database's own defaults apply.
    if (type == QLatin1String("01"))
        for (int i = 0; i < 6; ++i) row.add(kPersonalColumns[i], QString::fromUtf8(kPersonalValues[i]));
    row.addNumber("Leaguer_Card", QStringLiteral("P_GetMaxNo_Card"), {v.CurComUnitID, QStringLiteral("")}, QStringLiteral("@CardNo"));
    // The extra columns must not repeat one already in the row, because an insert that names a
    // column twice is refused. Null texts are stored as empty ones.
    for (const auto& [column, value] : extra) row.add(column, value.isNull() ? QStringLiteral("") : value);
    row.add("Code_Status", QStringLiteral("使用"));
    // Exactly one of the two writers runs, and only after find came back empty. In the batch both
    // numbering texts stand before the insert, which uses @NewNo and @CardNo.
    return findOrCreate({QStringLiteral("新建客户"), find, [&row](SqlTransaction& tx) { return row.write(tx); },
                         [&] { return v.NewClientIDSql(type, true) + v.NewCardNoSql(QString(), QString()) + row.text(); },
                         &TCodeResult::crNewNo},
                        clientID);
}

// Inserts the row when the count finds none; all in the caller's transaction.
void ensureRow(SqlTransaction& tx, const QString& countSql, const QVariantList& key, const QString& insertSql,
               const QVariantList& values) {
    // An existing row is left untouched even if its other columns differ from the values given
    // here, so running this again changes nothing.
    if (tx.Value(countSql, key).toInt() == 0) tx.Exec(insertSql, values);
}

// All rows the body ensures are committed together, so a failure at the second one does not leave
// the first behind.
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

// A blank name is not an error: the result is true with an empty ID, so a caller has to look at
// the ID as well. The name matches only within the same client type and the current unit.
bool TDBVar::FindOrAddClient(const QString& clientTypeID, const QString& clientName, QString& clientID) {
    clientID.clear();
    const QString name = clientName.trimmed();
    if (name.isEmpty()) return true;
    return addClient(clientTypeID, name, {},
                     [&](SqlTransaction& tx) {
                         return lookup(tx, QStringLiteral("select Client_ID from aClient where ClientType_ID=? and Client_Name=? and ComUnit_ID=?"),
                                       {clientTypeID, name, CurComUnitID});
                     },
                     clientID);
}

// A vehicle owner is one client record per car: the record of that car, else one of the name
// without a car (which then takes the car), else a new record.
bool TDBVar::FindOrAddCarClient(const QString& clientTypeID, const QString& clientName, const QString& tel,
                                const QString& carType, const QString& carNo, const QString& address, const QString& seller,
                                QString& clientID) {
    clientID.clear();
    const QString name = clientName.trimmed();
    if (name.isEmpty()) return true;
    const QString car = carNo.trimmed();
    // With rows C1 (no car) and C2 (car A1), car A1 gives C2 and car B2 gives C1, which now holds
    // B2. A later car C3 finds neither, so a new record is made. The comparison of car numbers is
    // case-sensitive.
    auto find = [&](SqlTransaction& tx) {
        QSqlQuery q = tx.Exec(QStringLiteral("select Client_ID, Car_No from aClient where ClientType_ID=? and Client_Name=? and "
                                             "ComUnit_ID=? order by Client_ID"),
                              {clientTypeID, name, CurComUnitID});
        QString withoutCar;
        while (q.next()) {
            const QString id = q.value(0).toString().trimmed();
            const QString hisCar = q.value(1).toString().trimmed();
            // An exact match ends the search at once. When no car was typed, this also accepts a
            // record without a car, so the update below is not reached.
            if (hisCar == car) return id;
            // Remembers the first record without a car in Client_ID order, but the loop goes on,
            // since a later row may still be the record of this very car.
            if (hisCar.isEmpty() && withoutCar.isEmpty()) withoutCar = id;
        }
        if (withoutCar.isEmpty()) return QString();
        // Runs in the look-up's transaction and becomes permanent with the commit that
        // findOrCreate makes for a found record.
        tx.Exec(QStringLiteral("update aClient set Car_No=? where ClientType_ID=? and Client_ID=? and ComUnit_ID=?"),
                {car, clientTypeID, withoutCar, CurComUnitID});
        return withoutCar;
    };
    // These values are written for a new client only. A record that was found keeps its stored
    // phone, car type, address and seller.
    return addClient(clientTypeID, name,
                     {{"Tel", tel}, {"Car_Type", carType}, {"Car_No", car}, {"Post_Addr", address}, {"C_Seller", seller}}, find,
                     clientID);
}

bool TDBVar::FindOrAddSupplier(const QString& unit, const QString& supplierName, QString& supplierID) {
    supplierID.clear();
    // Suppliers are handled only when SysModel is 1; otherwise the call succeeds with an empty ID
    // and touches no table.
    if (SysPara.SysModel != 1) return true;
    const QString name = supplierName.trimmed();
    if (name.isEmpty()) return true;
    // Describing the row before the look-up costs no supplier number: the code is taken in write
    // or in the batch, both reached only when the name was not found.
    NewRow row(QStringLiteral("cSupplierCom"));
    row.add("ComUnit_ID", unit);
    row.addNumber("SupplierCom_ID", QStringLiteral("P_GetMaxNo_Supply"), {CurComUnitID}, QStringLiteral("@NewNo"));
    row.add({{"Supplier_Level", QStringLiteral("03")}, {"SupplierCom_Name", name}, {"S_Abbr", MVars->GetAbbr(name)},
             {"Input_Man", operatorName()}, {"Input_Date", entryDate()}, {"SupplySelf_ID", QStringLiteral("0101001")},
             {"Code_Status", QStringLiteral("使用")}});
    return findOrCreate({QStringLiteral("新建供应商"),
                         [&](SqlTransaction& tx) {
                             return lookup(tx, QStringLiteral("select SupplierCom_ID from cSupplierCom where SupplierCom_Name=? and ComUnit_ID=?"),
                                           {name, CurComUnitID});
                         },
                         [&row](SqlTransaction& tx) { return row.write(tx); },
                         [&] { return NewSupplierIDSql(true) + row.text(); }, &TCodeResult::crNewNo},
                        supplierID);
}

bool TDBVar::FindOrAddServiceItem(const QString& itemName, QString& goodsID) {
    const QString name = itemName.trimmed();
    if (name.isEmpty()) return true;
    // The item is filed under class "FW" with small class "01", so those rows are ensured first.
    // They are committed in a transaction of their own and remain even if creating the item fails
    // afterwards.
    if (!EnsureServiceClass()) {
        goodsID.clear();
        return false;
    }
    const QString abbr = MVars->GetAbbr(name);
    NewRow row(QStringLiteral("aMaterial"));
    // The row serves the SQL Server batch only, hence the empty procedure. Firebird passes the
    // same class, flag and abbreviation to its procedure below, so a changed default has to be
    // changed in both places.
    row.addNumber("Material_ID", QString(), {}, QStringLiteral("@MateID"));
    row.add({{"Material_Name", name}, {"Material_BigType", QStringLiteral("FW")}, {"MidType_ID", QStringLiteral("-")},
             {"Material_TinyType", QStringLiteral("01")}, {"Use_Flag", QStringLiteral("Y")}, {"M_Abbr", abbr}});
    return findOrCreate({QStringLiteral("新建服务项目"),
                         [&](SqlTransaction& tx) {
                             // The code prefix limits the match to services; goods of the same
                             // name under another prefix are not taken.
                             return lookup(tx, QStringLiteral("select Material_ID from aMaterial where Material_Name=? and Material_ID like 'FW%'"),
                                           {name});
                         },
                         // The procedure writes the goods record with the next "FW" code.
                         [&](SqlTransaction& tx) {
                             // The sixteen arguments are bound by position, so their number and
                             // order must follow the procedure's parameters. TakeNumber returns
                             // the new code, which becomes the ID.
                             return TakeNumber(tx, QStringLiteral("P_NewMaterial_Mini"),
                                               {QStringLiteral(""), name, QStringLiteral("FW"), QStringLiteral("-"), QStringLiteral("01"),
                                                QStringLiteral(""), 0, QStringLiteral(""), QStringLiteral("Y"), QStringLiteral(""), 0, abbr,
                                                0, 0, QStringLiteral(""), QStringLiteral("")});
                         },
                         [&] { return NewMaterialIDSql(QStringLiteral("FW")) + row.text(); }, &TCodeResult::crNewMateID},
                        goodsID);
}

// "0" stands for no colour and is what the caller gets for a blank name, for hidden colours and
// after a failure.
bool TDBVar::FindOrAddColor(const QString& colorName, QString& colorID) {
    colorID = QStringLiteral("0");
    const QString name = colorName.trimmed();
    if (name.isEmpty() || SysPara.IsHideColor == QLatin1String("Y")) return true;
    const bool ok = findOrAddCode({QStringLiteral("新建颜色"), QStringLiteral("P_NEWCOLOR"), QStringLiteral("cColor"), "Color_ID", "Color_Name"},
                                  name, NewColorIDSql(), colorID);
    // findOrCreate empties the ID when it fails, so the "0" set at the start has to be restored;
    // the result still tells of the failure.
    if (colorID.isEmpty()) colorID = QStringLiteral("0");
    return ok;
}

bool TDBVar::FindOrAddMaterialUnit(const QString& unitName, QString& unitID) {
    unitID.clear();
    const QString name = unitName.trimmed();
    if (name.isEmpty()) return true;
    return findOrAddCode({QStringLiteral("新建计量单位"), QStringLiteral("P_NewMaterialUnit"), QStringLiteral("cMaterialUnit"),
                          "MaterialUnit_ID", "MaterialUnit_Name"},
                         name, NewMaterialUnitIDSql(), unitID);
}

bool TDBVar::EnsurePersonalClient() {
    return runEnsure(QStringLiteral("新建普通个人客户"), [this](SqlTransaction& tx) {
        // The ID is fixed, so no number is taken. The count is made per unit, which gives each
        // unit its own gr001 record.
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
        // Counts all store positions of the unit, whatever their ID or name, so a unit that
        // already has one does not get another main store.
        ensureRow(tx, QStringLiteral("select count(*) from aStorePos where ComUnit_ID=?"), {unit},
                  QStringLiteral("insert into aStorePos(ComUnit_ID,StorePos_ID,StorePos_Name,StorePos_Abbr) values(?,1,'主仓库','ZCK')"),
                  {unit});
    });
}

bool TDBVar::EnsureMaterialClass(const QString& bigTypeID) {
    // Only "50" selects the simple class; any other argument is treated as "FW", including the ID
    // in the rows written.
    const bool simple = bigTypeID == QLatin1String("50");
    const QString id = simple ? QStringLiteral("50") : QStringLiteral("FW");
    const QString bigName = simple ? QStringLiteral("简明大类") : QStringLiteral("服务");
    const QString tinyName = simple ? QStringLiteral("简明小类") : QStringLiteral("专业服务");
    return runEnsure(QStringLiteral("新建商品类别"), [&](SqlTransaction& tx) {
        ensureRow(tx, QStringLiteral("select count(*) from cMaterialBigType where MaterialBigType_ID=?"), {id},
                  QStringLiteral("insert into cMaterialBigType(MaterialBigType_ID,MaterialBigType_Name) values(?,?)"), {id, bigName});
        // Checked apart from the big class, so a class that exists without its small class "01" is
        // completed. The big class comes first because this row refers to it.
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
    // The text is taken by value because remove changes it; "1,200.50" is converted as 1200.50.
    auto amount = [](QString s) { return MVars->StrToFloatSafe(s.remove(',')); };
    const double d = amount(due), p = amount(paid);
    const QString where = QStringLiteral(" where ") + column + QStringLiteral(" =") + QuotedStr(no) + QStringLiteral(" and ComUnit_ID=") +
                          QuotedStr(CurComUnitID);
    const QString update = QStringLiteral(" update ") + table + QStringLiteral(" set AmtMode_ID=");
    // With 100 due, 40 or 120 paid gives mode 0, nothing paid gives 5 and 100 paid gives 1. The
    // order matters: after this test the paid amount is either zero or equal to the amount due.
    // The text replaces what sql held and is not executed here.
    if (p != d && p != 0) sql = update + '0' + where + ';';
    else if (p <= 0.000001) sql = update + '5' + where + ';';
    else sql = update + '1' + where + QStringLiteral(" and (AmtMode_ID=0 or AmtMode_ID=5);");
}

// DigitNumOfNum is inserted as text for the scale: with "2", the expression X becomes cast(X as
// numeric(18,2)).
void TDBVar::SqlNumCast(const QString& expr, QString& sql) {
    sql = QStringLiteral("cast(") + expr + QStringLiteral(" as numeric(18,") + SysPara.DigitNumOfNum + QStringLiteral("))");
}

// Replaces condition with a piece that starts with " and ", to be appended to an existing where
// clause. The field goes into the SQL as written, except for the birthday and Get_Days names,
// which are keys for other columns.
void TDBVar::DueDateFilter(const QString& field, int days, QString& condition) {
    const QDate today = MVars->LogDate.isValid() ? MVars->LogDate : QDate::currentDate();
    const QDate last = today.addDays(days);
    const QString ymd = QStringLiteral("yyyy-MM-dd");
    if (field == QLatin1String("BirthDay1") || field == QLatin1String("BirthDay2")) {
        const bool lunar = field == QLatin1String("BirthDay2");
        // Month and day of the window's ends, in the calendar the birthdays are kept in.
        auto monthDay = [lunar](const QDate& d) {
            if (!lunar) return d.toString(QStringLiteral("MM-dd"));
            // The parts are padded to two digits, so a lunar date 2024-1-5 gives "01-05"; without
            // this, text comparison would put month 10 before month 2. A text that does not split
            // into three parts falls back to the solar month and day.
            const QStringList p = MVars->LunarDateText(d).split('-');
            return p.size() == 3 ? QStringLiteral("%1-%2").arg(p[1].toInt(), 2, 10, QChar('0')).arg(p[2].toInt(), 2, 10, QChar('0'))
                                 : d.toString(QStringLiteral("MM-dd"));
        };
        // Both dialects cut characters 6 to 10 out of a yyyy-mm-dd text, so 1980-03-15 gives 03-15
        // and the year of birth plays no part.
        const QString expr = firebird() ? QStringLiteral(" substring(cast(BirthDay as VARCHAR(30)) from 6 for 5) ")
                                        : QStringLiteral(" substring(convert(varchar(10),BirthDay,21),6,5) ");
        // The ends compare as text. From 12-20 with 20 days the end is 01-09, which is smaller, so
        // the ranges 12-20 to 12-31 and 01-01 to 01-09 are used. 12-31 also closes a lunar year,
        // whose months have at most 30 days.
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
        // There is no lower bound, so payments already overdue are listed along with those falling
        // due in the window.
        condition = QStringLiteral(" and DuePay_Date<='") + last.toString(ymd) + QStringLiteral("' ");
        return;
    }
    if (field == QLatin1String("LicenseEnd_Date") || field == QLatin1String("PermitEnd_Date") || field == QLatin1String("GSPEnd_Date")) {
        // Certificates that have already expired stay in the result too, for want of a lower
        // bound.
        condition = QStringLiteral(" and ") + field + QStringLiteral("<='") + last.toString(ymd) + QStringLiteral("' ");
        return;
    }
    // Any other field gets a closed window from today to the last day; with 0 days it covers today
    // alone.
    condition = QStringLiteral(" and ") + field + QStringLiteral(" between '") + today.toString(ymd) + QStringLiteral("' and '") +
                last.toString(ymd) + QStringLiteral("' ");
}
