#include "platform/fb_services.h"

#include "platform/fb_status.h"

#include <QByteArray>
#include <QThread>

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

    // Starts the action and reads the engine's report to its end; errors of the action come
    // back with the last read.  Empty on success.
    QString run(const QByteArray& request, const FbServiceLine& line) {
        if (!error_.isEmpty()) return error_;
        ISC_STATUS_ARRAY status{};
        if (isc_service_start(status, &handle_, nullptr, ushort(request.size()), request.constData()))
            return FbStatusText(status);
        const char ask[] = {isc_info_svc_line};
        char buffer[8192];
        for (;;) {
            if (isc_service_query(status, &handle_, nullptr, 0, nullptr, sizeof ask, ask, sizeof buffer, buffer))
                return FbStatusText(status);
            // On a busy machine the engine may have no line ready yet: ask again.
            if (buffer[0] == isc_info_data_not_ready) {
                QThread::msleep(20);
                continue;
            }
            if (buffer[0] != isc_info_svc_line) return QString();
            const int length = int(isc_vax_integer(buffer + 1, 2));
            if (length == 0) return QString();
            const QString text = QString::fromUtf8(buffer + 3, length);
            if (line) line(text);
        }
    }

private:
    isc_svc_handle handle_ = 0;
    QString error_;
};

// One action of gbak's: the two files in its order, verbose so that the report comes line by line.
QString runFileAction(const FbServiceLogin& login, char action, char firstTag, const QString& first, char secondTag,
                      const QString& second, quint32 options, const FbServiceLine& line) {
    QByteArray request;
    request += action;
    addText(request, firstTag, first.toUtf8());
    addText(request, secondTag, second.toUtf8());
    if (options) addNumber(request, isc_spb_options, options);
    request += char(isc_spb_verbose);
    Service service(login);
    return service.run(request, line);
}
}  // namespace

QString FirebirdBackupFile(const FbServiceLogin& login, const QString& database, const QString& backupFile,
                           const FbServiceLine& line) {
    return runFileAction(login, isc_action_svc_backup, isc_spb_dbname, database, isc_spb_bkp_file, backupFile, 0, line);
}

// isc_spb_res_create: never over an existing file.
QString FirebirdRestoreFile(const FbServiceLogin& login, const QString& backupFile, const QString& database,
                            const FbServiceLine& line) {
    return runFileAction(login, isc_action_svc_restore, isc_spb_bkp_file, backupFile, isc_spb_dbname, database,
                         isc_spb_res_create, line);
}
