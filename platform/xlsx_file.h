#pragma once
#include <QString>
#include <xlsxwriter.h>

// An .xlsx workbook written whole or not at all: libxlsxwriter writes it to a new file beside
// the one asked for, which it replaces only once the workbook is closed and on the disk.  A
// workbook that fails, or is never finished, leaves no file; why it failed is said in Chinese.
class TXlsxFile {
public:
    enum class Rows { AnyOrder, InOrder };   // InOrder: only one row is held in memory
    explicit TXlsxFile(const QString& fileName, Rows rows = Rows::AnyOrder);
    ~TXlsxFile();
    TXlsxFile(const TXlsxFile&) = delete;
    TXlsxFile& operator=(const TXlsxFile&) = delete;

    // The workbook to fill; null when it could not be begun (Finish says why).
    lxw_workbook* Book() const { return book_; }
    // Closes the workbook and puts it in place of the file asked for; false with the reason in
    // *error ("<file>：磁盘空间不足…").
    bool Finish(QString* error);

private:
    QString fileName_;
    QString partName_;   // the new file while it is written
    QString beginError_;   // why the workbook could not be begun
    lxw_workbook* book_ = nullptr;
};
