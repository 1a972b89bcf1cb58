#include "platform/fb_services.h"

#include "platform/fb_status.h"
#include "platform/owner_files.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QThread>
#include <QtEndian>
#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

namespace {
void addText(QByteArray& spb, char tag, const QByteArray& value) {
    spb += tag;
    spb += char(value.size() & 0xff);
    spb += char((value.size() >> 8) & 0xff);
    spb += value;
}

void addNumber(QByteArray& spb, char tag, quint32 value) {
    spb += tag;
    for (int i = 0; i < 4; ++i) spb += char((value >> (8 * i)) & 0xff);
}

class Service {
public:
    explicit Service(const FbServiceLogin& login) {
        QByteArray spb;
        spb += char(isc_spb_version);
        spb += char(isc_spb_current_version);
        const QByteArray user = login.user.toUtf8(), password = login.password.toUtf8();
        spb += char(isc_spb_user_name);
        spb += char(user.size());
        spb += user;
        if (!password.isEmpty()) {
            spb += char(isc_spb_password);
            spb += char(password.size());
            spb += password;
        }
        const QByteArray name = (login.host.isEmpty() ? QString() : login.host + ':').toUtf8() + "service_mgr";
        ISC_STATUS_ARRAY status{};
        if (isc_service_attach(status, 0, name.constData(), &handle_, short(spb.size()), spb.constData()))
            error_ = FbStatusText(status);
    }
    ~Service() {
        if (!handle_) return;
        ISC_STATUS_ARRAY status{};
        isc_service_detach(status, &handle_);
    }
    Service(const Service&) = delete;
    Service& operator=(const Service&) = delete;

    // Starts the action and reads the engine's report to its end, line by line.  The engine
    // asks for console input when a backup file ends early (it takes it for the first of
    // several volumes): it is answered with the end of input at once, so nothing ever waits
    // for a person at a console, and the report says so.
    FbServiceReport run(const QByteArray& request, const FbServiceLine& line) {
        FbServiceReport report;
        if (!error_.isEmpty()) {
            report.error = error_;
            return report;
        }
        ISC_STATUS_ARRAY status{};
        if (isc_service_start(status, &handle_, nullptr, ushort(request.size()), request.constData())) {
            report.error = FbStatusText(status);
            return report;
        }
        const char ask[] = {isc_info_svc_stdin, isc_info_svc_line};
        char buffer[8192];
        QByteArray send;   // the end of input, once asked for
        for (;;) {
            if (isc_service_query(status, &handle_, nullptr, ushort(send.size()), send.constData(), sizeof ask, ask,
                                  sizeof buffer, buffer)) {
                report.error = FbStatusText(status);
                return report;
            }
            send.clear();
            bool more = false, notReady = false;
            for (const char* p = buffer; p < buffer + sizeof buffer && *p != isc_info_end;) {
                const char item = *p++;
                if (item == isc_info_svc_stdin) {
                    if (isc_vax_integer(p, 4) > 0) {
                        report.askedForInput = true;
                        send = QByteArray(1, char(isc_info_svc_line)) + QByteArray(2, '\0');
                        more = true;
                    }
                    p += 4;
                } else if (item == isc_info_svc_line) {
                    const int length = int(isc_vax_integer(p, 2));
                    p += 2;
                    if (length > 0) {
                        const QString text = QString::fromUtf8(p, length);
                        report.lines << text;
                        if (line) line(text);
                        more = true;
                    }
                    p += length;
                } else if (item == isc_info_data_not_ready) {
                    notReady = true;
                } else if (item == isc_info_truncated) {
                    more = true;   // the rest of the line comes with the next question
                    break;
                } else {
                    break;
                }
            }
            // On a busy machine the engine may have no line ready yet: ask again.
            if (notReady) {
                QThread::msleep(20);
                continue;
            }
            if (!more) return report;
        }
    }

private:
    isc_svc_handle handle_ = 0;
    QString error_;
};

// The embedded engine runs gbak inside this process, and gbak asks at the process's console
// for the next volume when a backup file ends early: the console's input is the empty
// /dev/null from then on, so the question ends at once instead of waiting for a person.
void detachConsoleInput() {
    static const bool detached = [] {
        const int empty = open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (empty < 0) return false;
        dup2(empty, 0);
        close(empty);
        return true;
    }();
    Q_UNUSED(detached);
}

// One action of gbak's: the two files in its order, verbose so that the report comes line by line.
FbServiceReport runFileAction(const FbServiceLogin& login, char action, char firstTag, const QString& first,
                              char secondTag, const QString& second, quint32 options, const FbServiceLine& line) {
    QByteArray request;
    request += action;
    addText(request, firstTag, first.toUtf8());
    addText(request, secondTag, second.toUtf8());
    if (options) addNumber(request, isc_spb_options, options);
    request += char(isc_spb_verbose);
    if (login.host.isEmpty()) detachConsoleInput();
    Service service(login);
    return service.run(request, line);
}

// Empty when the report shows the whole work done: no error line, no question asked, and the
// closing line the engine writes only once everything was read and written; otherwise
// `unfinished` and the last lines the engine wrote.
QString unfinishedWork(const FbServiceReport& report, const QString& closingLine, const QString& unfinished) {
    if (!report.error.isEmpty()) return report.error;
    for (const QString& l : report.lines)
        if (l.contains(QLatin1String("ERROR"))) return unfinished + QStringLiteral("（") + l.simplified() + QStringLiteral("）");
    const bool closed = std::any_of(report.lines.cbegin(), report.lines.cend(),
                                    [&](const QString& l) { return l.contains(closingLine); });
    if (closed && !report.askedForInput) return QString();
    const QStringList last = report.lines.mid(qMax(0, int(report.lines.size()) - 2));
    return unfinished + QStringLiteral("（") + last.join(' ').simplified() + QStringLiteral("）");
}
}  // namespace

QMap<QString, qint64> FbRestoredRowCounts(const QStringList& lines) {
    static const QRegularExpression table(QStringLiteral("restoring data for table (\\S+)"));
    static const QRegularExpression rows(QStringLiteral("^gbak:\\s*(\\d+) records restored"));
    QMap<QString, qint64> counts;
    QString current;
    for (const QString& l : lines) {
        if (const auto m = table.match(l); m.hasMatch()) {
            current = m.captured(1);
            counts.insert(current, 0);
        } else if (const auto r = rows.match(l); r.hasMatch() && !current.isEmpty()) {
            counts[current] = r.captured(1).toLongLong();   // the last count of a table is its whole
        }
    }
    return counts;
}

QString FirebirdBackupFile(const FbServiceLogin& login, const QString& database, const QString& backupFile,
                           const FbServiceLine& line) {
    // The embedded engine creates the backup file in this process, with the mode its mask leaves.
    const OwnerOnlyFiles ownerOnly;
    const FbServiceReport report =
        runFileAction(login, isc_action_svc_backup, isc_spb_dbname, database, isc_spb_bkp_file, backupFile, 0, line);
    return unfinishedWork(report, QStringLiteral("closing file, committing, and finishing"), QStringLiteral("备份没有完成"));
}

// isc_spb_res_create: never over an existing file.
QString FirebirdRestoreFile(const FbServiceLogin& login, const QString& backupFile, const QString& database,
                            const FbServiceLine& line, QMap<QString, qint64>* rowCounts) {
    const FbServiceReport report = runFileAction(login, isc_action_svc_restore, isc_spb_bkp_file, backupFile,
                                                 isc_spb_dbname, database, isc_spb_res_create, line);
    if (rowCounts) *rowCounts = FbRestoredRowCounts(report.lines);
    return unfinishedWork(report, QStringLiteral("finishing, closing, and going home"),
                          QStringLiteral("备份文件不完整：文件在结尾之前中断，或不是本软件的备份文件"));
}

bool IsFirebirdBackupFile(const QString& path) {
    // The first record: its kind (0, the backup's attributes), then attributes as kind, length
    // and value, up to the kind 0 that ends it; it must name its format and its day.
    constexpr uchar kBackupRecord = 0, kEnd = 0, kDate = 1, kFormat = 2;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = file.read(1024);
    if (head.size() < 3 || uchar(head[0]) != kBackupRecord) return false;
    bool format = false, date = false;
    for (qsizetype at = 1; at + 1 < head.size();) {
        const uchar kind = uchar(head[at]);
        if (kind == kEnd) return format && date;
        const int length = uchar(head[at + 1]);
        if (at + 2 + length > head.size()) return false;
        const QByteArray value = head.mid(at + 2, length);
        if (kind == kFormat) format = length == 4 && qFromLittleEndian<quint32>(value.constData()) - 1 < 100;
        if (kind == kDate) date = length > 0;
        at += 2 + length;
    }
    return false;
}

void FirebirdReleaseEngine() { fb_shutdown(0, fb_shutrsn_app_stopped); }
