// A window reaches a later subsystem's command, reopener, opener or window only by name: every
// name the program's sources ask for is registered, so that no button ends in "…尚未提供…"
// because a name was misspelt or its owner never registered it.
#include "common/window_registry.h"
#include "core/command_registry.h"
#include "shell/function_openers.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {
// Every name the sources pass to `call` as the literal first argument, with the file that asks.
QMap<QString, QString> NamesAsked(const QString& call) {
    const QString root = QStringLiteral(ORVO_SOURCE_DIR);
    // The template arguments, when there are any, hold no ';': the call itself is not cut short.
    const QRegularExpression re(QRegularExpression::escape(call) +
                                QStringLiteral("(?:<[^;]*?>)?\\(\\s*QStringLiteral\\(\"([^\"]+)\"\\)"));
    QMap<QString, QString> names;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(root.size() + 1);
        if (relative.startsWith(QLatin1String("tests/")) || relative.startsWith(QLatin1String("bench/")) ||
            relative.startsWith(QLatin1String("build")))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = re.globalMatch(text); m.hasNext();) names.insert(m.next().captured(1), relative);
    }
    return names;
}

QStringList Missing(const QMap<QString, QString>& names, const std::function<bool(const QString&)>& registered) {
    QStringList missing;
    for (auto i = names.cbegin(); i != names.cend(); ++i)
        if (!registered(i.key())) missing << i.key() + QStringLiteral(" (") + i.value() + ')';
    return missing;
}
}  // namespace

TEST(NamedLinks, EveryCommandAndReopenerAskedForIsRegistered) {
    QMap<QString, QString> names = NamesAsked(QStringLiteral("RunCommand"));
    ASSERT_GT(names.size(), 20) << "the scan finds the calls";
    names.insert(NamesAsked(QStringLiteral("ReopenDocument")));
    const QStringList missing = Missing(names, [](const QString& n) { return FindCommandErased(n) != nullptr; });
    EXPECT_TRUE(missing.isEmpty()) << missing.join('\n').toStdString();
}

TEST(NamedLinks, EveryOpenerAndWindowAskedForIsRegistered) {
    RunCommand<void()>(QStringLiteral("RegisterRecordEditors"));   // as the program does when it starts
    const QMap<QString, QString> openers = NamesAsked(QStringLiteral("OpenFunctionWindow"));
    ASSERT_FALSE(openers.isEmpty());
    EXPECT_TRUE(Missing(openers, HasOpener).isEmpty()) << Missing(openers, HasOpener).join('\n').toStdString();
    const auto windowBuilt = [](const QString& opener) { return !HasOpener(opener) || HasWindow(OpenerWindow(opener)); };
    EXPECT_TRUE(Missing(openers, windowBuilt).isEmpty()) << Missing(openers, windowBuilt).join('\n').toStdString();
    const QMap<QString, QString> windows = NamesAsked(QStringLiteral("MakeWindow"));
    EXPECT_TRUE(Missing(windows, HasWindow).isEmpty()) << Missing(windows, HasWindow).join('\n').toStdString();
}
