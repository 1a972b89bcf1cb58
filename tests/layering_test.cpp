// The floors of the source tree run one way, only platform/ talks to the operating system, and
// no Latin-1 text holds Chinese.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

namespace {
// The floor of each source folder: a file may include from its own floor and those below.
// config/ holds the configuration windows (code tables, company units, staff) built on the
// designs in common/, so it stands with shell/ and the other subsystem folders.
int floorOf(const QString& folder) {
    static const QHash<QString, int> floors{
        {"platform", 0}, {"core", 1},     {"common", 2},   {"config", 3},  {"shell", 3},  {"goods", 3},
        {"purchase", 3}, {"sales", 3},    {"clients", 3},  {"finance", 3}, {"printing", 3}, {"layouts", 3},
        {"presales", 3}, {"reports", 3},  {"gsp", 3},      {"repair", 3}};
    return floors.value(folder, -1);
}

// What only platform/ may touch: Qt's classes for the desktop, processes, printers, the
// computer and its network, and the system headers of POSIX and Windows.
const QRegularExpression kOsUse(
    R"(\b(QDesktopServices|QProcess\w*|QPrinterInfo|QSysInfo|QNetworkInterface|QHostInfo|QStorageInfo)\b|)"
    R"(#\s*include\s*<(unistd\.h|windows\.h|winsock2?\.h|shellapi\.h|sys/[^>]+|fcntl\.h|signal\.h|pwd\.h|dlfcn\.h|spawn\.h)>|)"
    R"(\b(popen|std::system|fork|execv\w*)\s*\()");
// A Latin-1 text reads the UTF-8 bytes of Chinese as other characters: it never equals the text.
const QRegularExpression kLatin1Chinese(R"(\b(QLatin1String|QLatin1StringView|fromLatin1)\(\s*"[^"]*[^\x{0}-\x{7f}])");
const QRegularExpression kLocalInclude(R"(^\s*#\s*include\s*"(\w+)/)");

// Every breach under root as "file:line: what", the file relative to root.
QStringList LayerViolations(const QString& root) {
    QStringList found;
    QDirIterator it(root, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root).relativeFilePath(path);
        const QString folder = rel.section('/', 0, 0);
        const int floor = floorOf(folder);
        if (floor < 0) continue;   // tests, benchmarks, tools
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            found << rel + ": unreadable";
            continue;
        }
        QTextStream in(&file);
        for (int line = 1; !in.atEnd(); ++line) {
            QString text = in.readLine();
            const int comment = text.indexOf(QLatin1String("//"));
            if (comment >= 0 && !text.trimmed().startsWith('#')) text.truncate(comment);
            const auto include = kLocalInclude.match(text);
            if (include.hasMatch()) {
                const int target = floorOf(include.captured(1));
                if (target > floor)
                    found << QStringLiteral("%1:%2: includes from %3/").arg(rel).arg(line).arg(include.captured(1));
            }
            if (kLatin1Chinese.match(text).hasMatch())
                found << QStringLiteral("%1:%2: a Latin-1 text holds Chinese").arg(rel).arg(line);
            if (folder != QLatin1String("platform")) {
                const auto os = kOsUse.match(text);
                if (os.hasMatch()) found << QStringLiteral("%1:%2: calls the system (%3)").arg(rel).arg(line).arg(os.captured(0).trimmed());
            }
        }
    }
    found.sort();
    return found;
}

void writeFile(const QString& path, const QString& text) {
    QDir().mkpath(path.section('/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
}
}  // namespace

TEST(Layering, TheCheckFindsEveryKindOfBreach) {
    const struct {
        const char* file;
        const char* text;
        bool breach;
    } cases[] = {
        {"core/a.cpp", "#include \"config/sys_params.h\"", true},
        {"core/b.cpp", "#include \"shell/login.h\"", true},
        {"core/c.h", "#include \"goods/stock_out.h\"", true},
        {"core/d.cpp", "#include \"printing/print_job.h\"", true},
        {"common/a.cpp", "#include \"config/parameter_keys.h\"", true},
        {"common/b.h", "#include \"shell/main_window.h\"", true},
        {"platform/a.cpp", "#include \"core/app_setup.h\"", true},
        {"config/a.cpp", "#include \"common/record_window.h\"", false},
        {"goods/a.cpp", "#include \"shell/main_window.h\"", false},
        {"core/e.cpp", "#include \"platform/ini_file.h\"", false},
        {"common/c.cpp", "    QDesktopServices::openUrl(url);", true},
        {"shell/a.cpp", "#include <QProcess>", true},
        {"goods/b.h", "#include <unistd.h>", true},
        {"config/b.cpp", "#include <sys/stat.h>", true},
        {"sales/a.cpp", "  const bool any = !QPrinterInfo::availablePrinters().isEmpty();", true},
        {"core/f.cpp", "    return QSysInfo::machineHostName();", true},
        {"platform/b.cpp", "QProcess::startDetached(program, args);", false},
        {"core/g.cpp", "x = 1;   // not QProcess, only a word in a comment", false},
        {"tests/a.cpp", "#include <QProcess>", false},
        {"goods/c.cpp", "    if (kind == QLatin1String(\"全自付\")) rate = 100;", true},
        {"sales/b.cpp", "    w = QString::fromLatin1(\"小票\");", true},
        {"goods/d.cpp", "    if (kind == QLatin1String(\"Y\") || kind == QStringLiteral(\"是\")) x = 1;", false},
    };
    for (const auto& c : cases) {
        QTemporaryDir root;
        writeFile(root.filePath(c.file), QStringLiteral("// a file\n") + QString::fromUtf8(c.text) + '\n');
        const QStringList found = LayerViolations(root.path());
        EXPECT_EQ(!found.isEmpty(), c.breach) << c.file << ": " << c.text << "\n" << found.join('\n').toStdString();
        if (c.breach && !found.isEmpty()) {
            EXPECT_TRUE(found.first().startsWith(QString::fromUtf8(c.file) + ":2:")) << found.first().toStdString();
        }
    }
}

TEST(Layering, TheSourceTreeHasNoBreach) {
    const QString root = QStringLiteral(ORVO_SOURCE_DIR);
    ASSERT_TRUE(QFile::exists(root + "/core/dbvar.h")) << root.toStdString();
    const QStringList found = LayerViolations(root);
    EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}
