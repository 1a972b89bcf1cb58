/*
 * Names the files of a database swap, keeps their folder for as long as the swap runs, and tidies
 * up at the next start after an interrupted one. SwapFilesBeside derives the paths from the
 * database's path alone, so ClearSwapLeftovers finds what an earlier run's SwapFolder left without
 * any record of it.
 */
#include "core/swap_files.h"

#include "core/sql_exec.h"
#include "core/user_prompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>

namespace {
QString baseOf(const QString& database) {
    // Only the last suffix is dropped: /data/shop.v2.fdb gives /data/shop.v2, and so the folder
    // /data/shop.v2.swap.
    const QFileInfo info(database);
    return info.absolutePath() + '/' + info.completeBaseName();
}

// Where an earlier version of the program wrote its copies: beside the database itself.
QStringList copiesOfEarlierVersions(const QString& database) {
    const QString base = baseOf(database);
    return {base + QStringLiteral(".restoring.fdb"), base + QStringLiteral(".rewrite.fbk"),
            base + QStringLiteral(".rewrite.fdb")};
}

void logLeftover(const QString& database, const QString& what) {
    WriteErrorLog(QStringLiteral("start ") + database, QStringLiteral("  ") + what);
}

void cannotRemove(const QString& database, const QString& copy) {
    const QString why = QStringLiteral("无法删除上次中断的数据库恢复或重写留下的文件 ") + copy;
    logLeftover(database, why);
    UserPrompts().ShowWarning(why + QStringLiteral("，其中含有本店的全部数据，请将其删除！"));
}

// Killed between moving the old file aside and putting the new one in (or in the roll-back):
// the old file is the database as it was before the swap began.
void putBackReplaced(const QString& database, const SwapFiles& files) {
    // A file under the database's name is never replaced here; the old file then stays in the
    // folder and is cleared with the other copies.
    if (QFile::exists(database) || !QFile::exists(files.replaced)) return;
    const bool back = QFile::rename(files.replaced, database);
    logLeftover(database, QStringLiteral("上次替换数据库文件时程序中断，原数据库文件 ") + files.replaced +
                              (back ? QStringLiteral(" 已放回原处") : QStringLiteral(" 无法放回原处")));
}
}  // namespace

SwapFiles SwapFilesBeside(const QString& database) {
    const QString base = baseOf(database);
    const QString folder = base + QStringLiteral(".swap");
    // rewritePending stands outside the folder, so the note outlives the folder's removal.
    return {.folder = folder,
            .restoring = folder + QStringLiteral("/restoring.fdb"),
            .rewriteBackup = folder + QStringLiteral("/rewrite.fbk"),
            .rewriteFresh = folder + QStringLiteral("/rewrite.fdb"),
            .replaced = folder + QStringLiteral("/replaced.fdb"),
            .rewritePending = base + QStringLiteral(".rewrite-pending")};
}

SwapFolder::SwapFolder(const QString& database) : database_(database), files_(SwapFilesBeside(database)) {
    // This deletes a replaced file too, so ClearSwapLeftovers has to run before a new swap to put
    // it back.
    QDir(files_.folder).removeRecursively();
    made_ = QDir().mkdir(files_.folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // errno is read at once, before another system call can overwrite it.
    if (!made_) systemWords_ = qt_error_string(errno);
}

QString SwapFolder::WhyNotMade() const {
    return QStringLiteral("无法建立临时文件夹：") + files_.folder + QStringLiteral("  ") + systemWords_;
}

SwapFolder::~SwapFolder() {
    if (!made_ || (!QFile::exists(database_) && QFile::exists(files_.replaced))) return;
    QDir(files_.folder).removeRecursively();
}

void ClearSwapLeftovers(const QString& database) {
    const SwapFiles files = SwapFilesBeside(database);
    // Putting back comes before the listing below, otherwise the old file would be counted among
    // the copies and deleted.
    putBackReplaced(database, files);
    if (!QFile::exists(database)) return;   // then the copies may be all there is
    QStringList copies;
    for (const QFileInfo& copy : QDir(files.folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
        copies << copy.absoluteFilePath();
    for (const QString& copy : copiesOfEarlierVersions(database))
        if (QFile::exists(copy)) copies << copy;
    bool removedAll = true;
    for (const QString& copy : copies) {
        if (QFile::remove(copy)) {
            logLeftover(database, QStringLiteral("已删除上次中断的数据库恢复或重写留下的文件 ") + copy);
            continue;
        }
        cannotRemove(database, copy);
        removedAll = false;
    }
    // The folder goes only after each listed copy went, so a copy that stays is told once, under
    // its own name.
    if (removedAll && QFileInfo::exists(files.folder) && !QDir(files.folder).removeRecursively())
        cannotRemove(database, files.folder);
}
