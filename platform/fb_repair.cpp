#include "platform/fb_repair.h"

#include "platform/fb_status.h"

#include <QByteArray>
#include <QStringList>
#include <ibase.h>

namespace {
QString errorKind(char item) {
    switch (item) {
    case isc_info_record_errors: return QStringLiteral("记录");
    case isc_info_bpage_errors: return QStringLiteral("大字段页");
    case isc_info_dpage_errors: return QStringLiteral("数据页");
    case isc_info_ipage_errors: return QStringLiteral("索引页");
    case isc_info_ppage_errors: return QStringLiteral("指针页");
    case isc_info_tpage_errors: return QStringLiteral("事务页");
    default: return QStringLiteral("页");
    }
}

// Attaches with the engine's validation switched on (as gfix does): the engine validates,
// and mends when asked, before the attachment is made; the counts are read from it after.
FbFileCheck verify(const QString& path, quint8 flags) {
    FbFileCheck check;
    QByteArray dpb;
    dpb += char(isc_dpb_version1);
    dpb += char(isc_dpb_user_name);
    dpb += char(6);
    dpb += "SYSDBA";
    dpb += char(isc_dpb_verify);
    dpb += char(1);
    dpb += char(flags);
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    const QByteArray name = path.toUtf8();
    if (isc_attach_database(status, 0, name.constData(), &db, short(dpb.size()), dpb.constData())) {
        check.result = FbFileCheck::Unusable;
        check.engineText = FbStatusText(status);
        return check;
    }
    const char errorItems[] = {isc_info_page_errors,  isc_info_record_errors, isc_info_bpage_errors, isc_info_dpage_errors,
                               isc_info_ipage_errors, isc_info_ppage_errors,  isc_info_tpage_errors};
    const char warningItems[] = {char(fb_info_page_warns),  char(fb_info_record_warns), char(fb_info_bpage_warns),
                                 char(fb_info_dpage_warns), char(fb_info_ipage_warns),  char(fb_info_ppage_warns),
                                 char(fb_info_tpage_warns), char(fb_info_pip_warns)};
    QByteArray items(errorItems, sizeof errorItems);
    items.append(warningItems, sizeof warningItems);
    items += char(isc_info_end);
    char buffer[512];
    if (isc_database_info(status, &db, short(items.size()), items.constData(), sizeof buffer, buffer)) {
        check.result = FbFileCheck::Unusable;
        check.engineText = FbStatusText(status);
    } else {
        // Each count comes as item, length, value; an item without errors may be left out.
        for (const char* p = buffer; p < buffer + sizeof buffer - 3 && *p != isc_info_end;) {
            const char item = *p++;
            const short length = short(isc_vax_integer(p, 2));
            const int count = int(isc_vax_integer(p + 2, length));
            p += 2 + length;
            const bool warning = QByteArray(warningItems, sizeof warningItems).contains(item);
            (warning ? check.warnings : check.errors) += count;
            if (!warning && count > 0) check.errorsByKind[errorKind(item)] += count;
        }
        check.result = check.errors > 0 ? FbFileCheck::Damaged : FbFileCheck::Sound;
        check.engineText = QStringLiteral("%1 errors, %2 warnings").arg(check.errors).arg(check.warnings);
    }
    ISC_STATUS_ARRAY detach{};
    isc_detach_database(detach, &db);
    return check;
}
}  // namespace

FbFileCheck ValidateFirebirdFile(const QString& path) {
    return verify(path, isc_dpb_pages | isc_dpb_records | isc_dpb_no_update);
}

QString FbErrorKindsText(const FbFileCheck& check) {
    QStringList parts;
    for (auto it = check.errorsByKind.cbegin(); it != check.errorsByKind.cend(); ++it)
        parts << it.key() + QString::number(it.value()) + QStringLiteral("处");
    return parts.join(QStringLiteral("、"));
}

FbFileCheck MendFirebirdFile(const QString& path) {
    verify(path, isc_dpb_pages | isc_dpb_records | isc_dpb_repair);
    return ValidateFirebirdFile(path);
}
