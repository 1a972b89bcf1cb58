/*
 * Judges a Firebird database file in two separate ways. InspectFirebirdFile reads the raw header
 * and inventory pages itself and compares the pages in use with the file's length, with no engine
 * involved. ValidateFirebirdFile and MendFirebirdFile both go through verify, which attaches with
 * different flags, turns the engine's counts into an FbFileCheck and detaches again. The two ways
 * share no state, and each call opens and closes what it needs.
 */
#include "platform/fb_repair.h"

#include "platform/fb_status.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>
#include <QtEndian>
#include <ibase.h>

namespace {
// The text becomes a key of errorsByKind. The default takes isc_info_page_errors, the one
// requested error item without a case of its own.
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
    // Each entry is a tag, a length byte and the value: this 6 is the length of SYSDBA and must
    // change with the name, as the 1 below is the length of the flags byte.
    dpb += char(6);
    dpb += "SYSDBA";
    dpb += char(isc_dpb_verify);
    dpb += char(1);
    dpb += char(flags);
    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    const QByteArray name = path.toUtf8();
    // A failed attach leaves no attachment to close, so this return needs no detach.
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
            // With a four-byte count, one entry takes 1 + 2 + 4 = 7 bytes; the loop's bound keeps
            // the item and its length inside the buffer.
            const char item = *p++;
            const short length = short(isc_vax_integer(p, 2));
            const int count = int(isc_vax_integer(p + 2, length));
            p += 2 + length;
            const bool warning = QByteArray(warningItems, sizeof warningItems).contains(item);
            (warning ? check.warnings : check.errors) += count;
            // Zero counts stay out, so FbErrorKindsText does not list a kind with nothing found.
            if (!warning && count > 0) check.errorsByKind[errorKind(item)] += count;
        }
        check.result = check.errors > 0 ? FbFileCheck::Damaged : FbFileCheck::Sound;
        check.engineText = QStringLiteral("%1 errors, %2 warnings").arg(check.errors).arg(check.warnings);
    }
    // Reached after a failed query too, so the attachment is closed before MendFirebirdFile
    // attaches again. A detach failure goes to its own status and does not alter the result.
    ISC_STATUS_ARRAY detach{};
    isc_detach_database(detach, &db);
    return check;
}
}  // namespace

FbFileCheck ValidateFirebirdFile(const QString& path) {
    return verify(path, isc_dpb_pages | isc_dpb_records | isc_dpb_no_update);
}

// QMap iterates by key, so the kinds come in the order of their texts; without errors the result
// is empty.
QString FbErrorKindsText(const FbFileCheck& check) {
    QStringList parts;
    for (auto it = check.errorsByKind.cbegin(); it != check.errorsByKind.cend(); ++it)
        parts << it.key() + QString::number(it.value()) + QStringLiteral("处");
    return parts.join(QStringLiteral("、"));
}

// The first pass's result is dropped: the returned counts come from the second pass and so tell
// what is left after the repair.
FbFileCheck MendFirebirdFile(const QString& path) {
    verify(path, isc_dpb_pages | isc_dpb_records | isc_dpb_repair);
    return ValidateFirebirdFile(path);
}

namespace {
// The on-disk pages as the engine lays them out: each page starts with its type; the header
// page (page 0) gives the page size, a page inventory page (page 1, then the last page of
// each range it covers) the count of pages used in its range.
constexpr uchar kHeaderPage = 1, kInventoryPage = 2;
constexpr int kPageSizeAt = 16, kOdsAt = 18, kUsedAt = 24, kInventoryBitsAt = 28;
constexpr quint16 kFirebirdOds = 0x8000;

// Gives fewer bytes than asked, or none, when the page runs past the end, so the caller must
// compare the size. The 64-bit page number keeps the offset from overflowing in files over 2 GB.
QByteArray pageOf(QFile& file, qint64 page, int pageSize) {
    return file.seek(page * pageSize) ? file.read(pageSize) : QByteArray();
}
}  // namespace

QString FbFileShape::engineText() const {
    switch (result) {
    case NotADatabase: return QStringLiteral("file is not a valid database (no Firebird header page), found before attaching");
    case CutShort:
        return QStringLiteral("File size is less than expected: %1 pages in use, %2 whole pages in the file, found before attaching")
            .arg(pagesInUse)
            .arg(pagesInFile);
    case Damaged: return QStringLiteral("database file appears corrupt: a page inventory page is of another type, found before attaching");
    case Whole: break;
    }
    return QString();
}

// Follows the inventory pages until one is not full or would lie past the end. A file that cannot
// be opened returns Whole with both counts 0, so Whole alone does not prove that pages were read.
FbFileShape InspectFirebirdFile(const QString& path) {
    FbFileShape shape;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return shape;   // what cannot be read, the engine reports
    const QByteArray header = file.read(1024);
    const auto* h = reinterpret_cast<const uchar*>(header.constData());
    // A file under 1024 bytes gets size 0, which fails the test below before h[0] is read.
    const int pageSize = header.size() == 1024 ? qFromLittleEndian<quint16>(h + kPageSizeAt) : 0;
    // A power of two shares no bit with the number below it: 8192 & 8191 is 0, while 5000 & 4999
    // is not.
    const bool sizeKnown = pageSize >= 1024 && pageSize <= 32768 && (pageSize & (pageSize - 1)) == 0;
    if (!sizeKnown || h[0] != kHeaderPage || !(qFromLittleEndian<quint16>(h + kOdsAt) & kFirebirdOds)) {
        shape.result = FbFileShape::NotADatabase;
        return shape;
    }
    // Rounds down; the remainder test at the end catches a file that stops inside a page.
    shape.pagesInFile = file.size() / pageSize;
    // One bit per page after the fixed part: 8192-byte pages give (8192 - 28) * 8 = 65312 pages a
    // range.
    const qint64 perInventory = qint64(pageSize - kInventoryBitsAt) * 8;
    // Each inventory page counts the pages used in its range; a full one hands on to the next.
    for (qint64 range = 0;; ++range) {
        // With 65312 pages a range, the inventory pages are 1, 65311, 130623 and so on.
        const qint64 inventory = range == 0 ? 1 : range * perInventory - 1;
        if (inventory >= shape.pagesInFile) {
            // Page 1 is missing, or the range before was full and needs this page: counting it
            // puts the pages in use above the pages in the file, so the last test gives CutShort.
            shape.pagesInUse = qMax(shape.pagesInUse, inventory + 1);
            break;
        }
        const QByteArray page = pageOf(file, inventory, pageSize);
        // A short read counts as Damaged as well; pagesInUse keeps the total up to the range
        // before.
        if (page.size() != pageSize || uchar(page[0]) != kInventoryPage) {
            shape.result = FbFileShape::Damaged;
            return shape;
        }
        const quint32 used = qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(page.constData()) + kUsedAt);
        // Earlier ranges were full, so they count whole: 100 used in range 1 gives 65312 + 100 =
        // 65412.
        shape.pagesInUse = range * perInventory + used;
        if (used < perInventory) break;
    }
    if (file.size() % pageSize != 0 || shape.pagesInFile < shape.pagesInUse) shape.result = FbFileShape::CutShort;
    return shape;
}
