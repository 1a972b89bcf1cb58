/*
 * Lets libxlsxwriter fill a part file beside the target, then closes the workbook and has
 * PlaceWrittenFile flush it and rename it over the target. The caller fills Book() and calls
 * Finish once. While partName_ is set, the part file still has to be removed; it is cleared once
 * the file is renamed or deleted, so the destructor cleans up only after a workbook that was not
 * finished.
 */
#include "platform/xlsx_file.h"

#include "platform/whole_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>

namespace {
bool noRoom(int error, const QString& path) { return error == ENOSPC || error == EDQUOT || FreeDiskBytes(path) == 0; }

QString closeWords(lxw_error rc, bool full) {
    if (full) return QStringLiteral("磁盘空间不足，请腾出磁盘空间后再试。");
    switch (rc) {
    case LXW_ERROR_CREATING_XLSX_FILE: return QStringLiteral("无法建立文件，请检查该文件夹能否写入。");
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("无法使用临时文件，请检查临时文件夹的磁盘空间。");
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("内存不足。");
    default: return QStringLiteral("写入出错（%1）。").arg(QString::fromUtf8(lxw_strerror(rc)));
    }
}
}  // namespace

TXlsxFile::TXlsxFile(const QString& fileName, Rows rows) : fileName_(fileName) {
    // Process id and counter together keep two writers of the same target, in one program or in
    // two, from sharing a part file.
    static std::atomic<int> made{0};
    const QFileInfo target(fileName);
    QDir().mkpath(target.absolutePath());
    // A name of its own beside the target, so that the rename stays on the same disk.
    partName_ = QStringLiteral("%1/.%2.%3-%4.part")
                    .arg(target.absolutePath(), target.fileName())
                    .arg(QCoreApplication::applicationPid())
                    .arg(++made);
    lxw_workbook_options options{};
    options.constant_memory = rows == Rows::InOrder ? LXW_TRUE : LXW_FALSE;
    book_ = workbook_new_opt(QFile::encodeName(partName_).constData(), &options);
    if (!book_) beginError_ = closeWords(LXW_ERROR_MEMORY_MALLOC_FAILED, false);
}

TXlsxFile::~TXlsxFile() {
    if (book_) lxw_workbook_free(book_);
    if (!partName_.isEmpty()) QFile::remove(partName_);
}

bool TXlsxFile::Finish(QString* error) {
    QString why = beginError_;
    if (book_) {
        // The library's code need not tell that the disk was full, so errno is cleared before the
        // close and saved right after it, before another call can change it.
        errno = 0;
        const lxw_error rc = workbook_close(book_);   // frees the workbook whatever it gives
        const int closeErrno = errno;
        book_ = nullptr;
        if (rc != LXW_NO_ERROR) why = closeWords(rc, noRoom(closeErrno, partName_));
        else if (const FileWriteResult placed = PlaceWrittenFile(partName_, fileName_); !placed.ok)
            why = placed.diskFull ? closeWords(LXW_NO_ERROR, true) : placed.reason;
        else partName_.clear();
    }
    if (why.isEmpty()) return true;
    if (!partName_.isEmpty()) QFile::remove(partName_);
    partName_.clear();
    if (error) *error = QDir::toNativeSeparators(fileName_) + QStringLiteral("：") + why;
    return false;
}
