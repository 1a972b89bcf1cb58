// Loading and storing the system parameters: sPaEx, the one row of sPara, and the
// workstation values that sit beside them in SysPara.
#include "config/parameter_keys.h"
#include "core/connection.h"
#include "core/local_files.h"
#include "core/product_series.h"
#include "config/clear_secrets.h"
#include "common/secret_hash.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/text_limits.h"
#include "platform/ini_file.h"
#include "core/command_registry.h"
#include "config/config_services.h"

#include <QFile>
#include <QHash>
#include <QSqlQuery>
#include <optional>

namespace {
const QString kBrandLabel = QStringLiteral("【朗泽林软件】");


// Every stored row in one query; keys without regard to case, the first row of a key wins.
QHash<QString, QString> storedParameters() {
    QHash<QString, QString> rows;
    if (!SharedDb.Query1) return rows;
    QSqlQuery& q = *SharedDb.Query1;
    if (!OpenSql(q, QStringLiteral("select Para_ID,Para_Name from sPaEx"))) return rows;
    while (q.next()) {
        const QString key = q.value(0).toString().toLower();
        if (!rows.contains(key)) rows.insert(key, q.value(1).toString());
    }
    return rows;
}

// A workstation value under its key (a per-style key carries its index); apara is null
// when APara.ini does not exist, and every value kept there then reads as the empty text.
QString localValue(const LocalSetting& s, const QString& key, const TIniFile* apara) {
    const QString def = QString::fromUtf8(s.def);
    if (s.store == LocalStore::APara) return apara ? apara->ReadString(QString::fromLatin1(s.section), key, def) : QString();
    const QString v = ReadLineFile(key + QStringLiteral(".emd"));
    return v.isEmpty() ? def : v;
}

void loadLocal(TSysPara& p, LocalLoad which) {
    const bool haveAPara = QFile::exists(DBVarObj->AParaPath());
    const TIniFile apara(DBVarObj->AParaPath());   // read once for all the keys
    for (const LocalSetting& s : LocalSettings())
        if (s.load == which) s.field.text(p) = localValue(s, QString::fromLatin1(s.key), haveAPara ? &apara : nullptr);
}

// A drawer password stored in clear by an older program is replaced by its hash.
void hashClearDrawerPassword(TSysPara& p) {
    if (p.PosB_DWP.isEmpty() || IsSecretHash(p.PosB_DWP)) return;
    const QString hashed = HashSecret(p.PosB_DWP);
    NoteClearSecretReplaced();
    // Every row of the key, whatever its case: no clear copy may stay behind.
    if (ExecBound(QStringLiteral("update sPaEx set Para_Name=? where upper(Para_ID)='POSB_DWP'"), {hashed}))
        p.PosB_DWP = hashed;
    else
        p.PosB_DWP.clear();   // never keep the clear text in memory
}
}  // namespace

void LoadSysParams() {
    TSysPara& p = SysPara;
    p.GoodsTitle.clear();
    for (TFlagSetting* f : {&p.IsPaperLink, &p.HideScore, &p.IsHideColor, &p.HideClient, &p.HideStuff, &p.AutoWarn})
        f->text.clear();
    p.SeriesNo = QStringLiteral("0");
    const QString exe = AppSetup.ExeName.toLower();
    for (const ProductSeries& s : ProductSeriesTable()) {
        if (exe != QLatin1String(s.exeName)) continue;
        p.SeriesNo = QString::fromLatin1(s.seriesNo);
        p.GoodsTitle = QString::fromUtf8(s.goodsWord);
    }

    // A key without a row is off or takes its default, also when an earlier load (of the
    // database before a restore) had a value for it.
    const QHash<QString, QString> stored = storedParameters();
    for (const ParameterKey& k : ParameterKeys()) {
        SetParameterValue(p, k, QString());
        if ((k.flags & kLoadInSeriesOnly) && !SeriesOffers(k, p.SeriesNo)) continue;
        const auto it = stored.constFind(QString::fromLatin1(k.key).toLower());
        if (it != stored.constEnd()) SetParameterValue(p, k, (k.flags & kTrimmedValue) ? it->trimmed() : *it);
        if (k.field && k.field.text(p).isEmpty()) k.field.text(p) = QString::fromUtf8(k.def);
    }
    ApplyDigitFormats();
    ApplyForcedParameterValues(p);
    hashClearDrawerPassword(p);
    BrandLabel = p.HideVantrix.on() ? QString() : kBrandLabel;

    if (SharedDb.Query1) {
        QSqlQuery& q = *SharedDb.Query1;
        if (OpenSql(q, QStringLiteral(" select * from sPara ")) && q.next()) {
            auto pf = [&q](const char* column) { return q.value(QLatin1String(column)).toString().trimmed(); };
            // A database that holds no word of its own keeps the series word.
            if (!pf("PF1").isEmpty()) p.GoodsTitle = pf("PF1");
            p.IsPaperLink = pf("PF4");
            p.HideScore = pf("PF6");
            p.IsHideColor = pf("PF7");
            p.HideClient = pf("PF8");
            p.HideStuff = pf("PF9");
            p.AutoWarn = pf("PF10");
        }
    }
    p.CreateAddrTitle = QStringLiteral("产 地");
    p.AgioTitle = QStringLiteral("折扣");
    p.ViewInvoiceNo = QStringLiteral("Y");
    p.ViewPayEndDays = QStringLiteral("Y");

    for (const ParameterKey& k : ParameterKeys()) {
        if (!(k.flags & kLocalFallback) || !k.field.text(p).isEmpty()) continue;
        k.field.text(p) = ReadLineFile(QString::fromLatin1(k.key) + QStringLiteral(".emd"));
    }
    loadLocal(p, LocalLoad::AtLogin);
}

QString ReadLocalSetting(const QString& key) {
    const LocalSetting* s = FindLocalSetting(key);
    if (!s) return QString();
    std::optional<TIniFile> apara;
    if (s->store == LocalStore::APara && QFile::exists(DBVarObj->AParaPath())) apara.emplace(DBVarObj->AParaPath());
    return localValue(*s, key, apara ? &*apara : nullptr);
}

void WriteLocalSetting(const QString& key, const QString& value) {
    const LocalSetting* s = FindLocalSetting(key);
    if (!s) return;
    if (s->store == LocalStore::APara) DBVarObj->WriteAPara(QString::fromLatin1(s->section), key, value);
    else WriteLineFile(key + QStringLiteral(".emd"), value);
}

void LoadPosDisplayKeys() { loadLocal(SysPara, LocalLoad::PosScreen); }

void ApplyDigitFormats() {
    const int amt = SysPara.AmtDigitNum.toInt(2);
    const QString extra = amt == 4 ? QStringLiteral("##") : amt == 3 ? QStringLiteral("#") : QString();
    MVars->AmtSepFormat = QStringLiteral("###,##0.00") + extra;
    MVars->AmtFormat = QStringLiteral("######0.00") + extra;
    const int qty = SysPara.DigitNumOfNum.toInt(2);
    if (qty == 4) MVars->QtyFormat = QStringLiteral("0.####");
    else if (qty == 3) MVars->QtyFormat = QStringLiteral("0.###");
    else if (qty == 1) MVars->QtyFormat = QStringLiteral("0.#");
    else if (qty == 0) MVars->QtyFormat = QStringLiteral("0");
    else MVars->QtyFormat = QStringLiteral("0.##");
}

void ParaSave(SqlTransaction& tx, const QString& paraID, const QString& value) {
    const ParameterKey* key = FindParameterKey(paraID);
    CheckTexts(tx.Database(), QStringLiteral("sPaEx"),
               {{QStringLiteral("Para_Name"), key && *key->caption ? QString::fromUtf8(key->caption) : QStringLiteral("参数值"), value}});
    if (AppSetup.IsFirebird())
        tx.Exec(QStringLiteral(" EXECUTE PROCEDURE P_SPAEX(?, ?) "), {paraID, value});
    else
        tx.Exec(QStringLiteral(" if (select count(*) from sPaEx where Para_ID = ?) = 0 "
                               " insert into sPaEx(Para_ID,Para_Name) values(?,?)"
                               " else update sPaEx set Para_Name=? where Para_ID = ? "),
                {paraID, paraID, value, value, paraID});
}

bool ParaSave(const QList<QPair<QString, QString>>& idsAndValues) {
    try {
        RunSave([&](SqlTransaction& tx) {
            for (const auto& [id, value] : idsAndValues) ParaSave(tx, id, value);
        });
        return true;
    } catch (const SqlError& e) {
        ReportSaveError(e);
        return false;
    }
}

namespace {
// The schema check at login loads the parameters before it looks at the stored version.
const bool registered = [] {
    RegisterCommand<void()>(QStringLiteral("LoadSysParams"), [] { LoadSysParams(); });
    RegisterCommand<void()>(QStringLiteral("LoadPosDisplayKeys"), [] { LoadPosDisplayKeys(); });
    return true;
}();
}  // namespace
