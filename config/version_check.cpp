// The program's version against the mark the newest program left in the database.
#include "config/version_check.h"

#include "common/message_boxes.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "platform/app_control.h"
#include "platform/desktop_shell.h"
#include "platform/dialog_host.h"
#include "core/command_registry.h"
#include "config/config_services.h"

#include <QDateTime>
#include <QRegularExpression>

namespace {
// Collects the runs of digits and treats everything else as a separator: "v8.2b15" gives 8, 2, 15.
// A mark without digits gives an empty list.
QList<qlonglong> versionParts(const QString& mark) {
    QList<qlonglong> parts;
    static const QRegularExpression number(QStringLiteral("\\d+"));
    for (auto it = number.globalMatch(mark); it.hasNext();) parts << it.next().captured().toLongLong();
    return parts;
}
}  // namespace

int CompareVersions(const QString& a, const QString& b) {
    const QList<qlonglong> pa = versionParts(a), pb = versionParts(b);
    // A mark without numbers sorts before one that has them: with only a empty the result is 0 - 1
    // = -1, with both empty it is 0.
    if (pa.isEmpty() || pb.isEmpty()) return int(!pa.isEmpty()) - int(!pb.isEmpty());
    for (qsizetype i = 0; i < std::max(pa.size(), pb.size()); ++i) {
        // Padding with 0 makes "8.1" equal to "8.1.0" but older than "8.1.2", where the third
        // parts compare as 0 and 2.
        const qlonglong x = i < pa.size() ? pa[i] : 0, y = i < pb.size() ? pb[i] : 0;
        if (x != y) return x < y ? -1 : 1;
    }
    return 0;
}

// Returns 0 when the program may go on and 1 when the database was already used by a newer one.
int CheckVersion() {
    const QString mark = SqlValue(QStringLiteral("select Para_Name from sPaEx where Para_ID='Cur_VersionNo'"));
    const int order = CompareVersions(mark, AppSetup.Version);
    // The program is newer than the mark, or there is no mark yet, so its own version becomes the
    // new lower limit for the others.
    if (order < 0) {
        // The list form of ParaSave writes all three rows in one transaction, so the computer and
        // time quoted in the question below belong to the stored version.
        ParaSave({{QStringLiteral("Cur_VersionComputer"), AppSetup.ComputerName},
                  {QStringLiteral("Cur_VersionTime"), QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
                  {QStringLiteral("Cur_VersionNo"), AppSetup.Version}});
        return 0;
    }
    if (order == 0) return 0;
    const QString computer = SqlValue(QStringLiteral("select Para_Name from sPaEx where Para_ID='Cur_VersionComputer'"));
    const QString time = SqlValue(QStringLiteral("select Para_Name from sPaEx where Para_ID='Cur_VersionTime'"));
    const QString question = QStringLiteral("必须升级到 ") + mark + QStringLiteral(" 或更高版本才能继续使用，升级吗？") +
                             QStringLiteral("\r\n原因：计算机：") + computer + QStringLiteral(" 于 ") + time +
                             QStringLiteral(" 将版本升级到了 ") + mark + QStringLiteral(" ，不能再使用比 ") + mark +
                             QStringLiteral(" 低的版本，否则会出现数据不一致");
    // The answer only decides whether the download page opens; the program ends in both cases.
    if (AskYesNo(question) == IDYES) DesktopOpen(QString::fromLatin1(kUpdatePage));
    TerminateApplication();
    return 1;
}

namespace {
// The login checks the version by name.
const bool registered = [] {
    RegisterCommand<int()>(QStringLiteral("CheckVersion"), [] { return CheckVersion(); });
    return true;
}();
}  // namespace
