/*
 * Holds a report's laid out pages, draws them, and saves and loads them. With a source, pages are
 * laid out when first asked for; with a temporary page file, use() keeps the most recently used in
 * memory and moves the items of others out. While there is a page file, parked_ has one entry for
 * each page, and held_ lists page indexes from least to most recently used. Text edits, such as
 * filling in a late page count, are applied at once to pages in memory and replayed on pages read
 * back. Const methods do this work too, so merely looking at a page can change what is in memory.
 */
#include "layouts/engine/page_store.h"

#include "platform/print_device.h"
#include "platform/whole_file.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <QTemporaryFile>
#include <cmath>
#include <limits>

namespace {
constexpr quint32 kMagic = 0x4F50474Fu;   // "OPGO": our own page file
constexpr quint16 kVersion = 2;   // 2: colours and text styles
// The pages of a store following a run whose items stay in memory: the one shown and a few
// before it (a caller may hold a page or two while it asks for another).
constexpr size_t kPagesHeld = 4;

// Serves the temporary file and saved files alike. The order of fields must match readOps, and a
// new field needs a new version there so that older saved files can still be read.
void writeOps(QDataStream& out, const std::vector<TPageOp>& ops) {
    out << quint32(ops.size());
    for (const TPageOp& op : ops) {
        out << quint8(op.kind) << op.rect << op.text << op.family << op.size << op.bold << qint32(op.flags) << op.pen << op.style
            << op.color << op.fill;
        if (op.kind == TPageOp::Picture) out << op.picture;
    }
}

void readOps(QDataStream& in, std::vector<TPageOp>& ops, quint16 version) {
    quint32 count = 0;
    in >> count;
    // The count comes from the file, so no memory is reserved for it and the loop stops at the
    // first failed read.
    for (quint32 j = 0; j < count && in.status() == QDataStream::Ok; ++j) {
        TPageOp op;
        quint8 kind = 0;
        qint32 flags = 0;
        in >> kind >> op.rect >> op.text >> op.family >> op.size >> op.bold >> flags >> op.pen;
        // Items of version 1 keep TPageOp's own defaults for these three.
        if (version >= 2) in >> op.style >> op.color >> op.fill;
        op.kind = TPageOp::Kind(kind);
        op.flags = flags;
        if (op.kind == TPageOp::Picture) in >> op.picture;
        ops.push_back(std::move(op));
    }
}

void editOps(TPage& page, const std::function<void(QString&)>& edit) {
    for (TPageOp& op : page.ops)
        if (op.kind == TPageOp::Text) edit(op.text);
}
}  // namespace

// A temporary file the items of pages are written to one after another and read back from.
class TPageStore::PageFile {
public:
    PageFile() : file_(QDir(QDir::tempPath()).filePath(QStringLiteral("orvo-pages-XXXXXX"))) { ok_ = file_.open(); }
    bool ok() const { return ok_; }
    // Where the items went; -1 when they could not be written (the page then stays in memory).
    qint64 write(const std::vector<TPageOp>& ops) {
        // Reading moves the position, so go back to the end first. Blocks are only appended, never
        // overwritten, which lets several stores share the file.
        if (!ok_ || !file_.seek(file_.size())) return -1;
        const qint64 at = file_.pos();
        // Each page's items go with their checksum, so that damage shows when they are read back.
        QByteArray block;
        QDataStream items(&block, QIODevice::WriteOnly);
        items.setVersion(QDataStream::Qt_6_0);
        writeOps(items, ops);
        QDataStream out(&file_);
        out.setVersion(QDataStream::Qt_6_0);
        out << block << qChecksum(block);
        if (out.status() == QDataStream::Ok && file_.error() == QFileDevice::NoError) return at;
        // Only writing ends here: read() does not test ok_, so pages written earlier can still
        // come back.
        ok_ = false;   // a full disk: the pages from here on stay in memory
        return -1;
    }
    // The items written at `at`; false, and `ops` untouched, when they cannot be read back whole.
    bool read(qint64 at, std::vector<TPageOp>& ops) {
        if (!file_.seek(at)) return false;
        QDataStream in(&file_);
        in.setVersion(QDataStream::Qt_6_0);
        QByteArray block;
        quint16 sum = 0;
        in >> block >> sum;
        if (in.status() != QDataStream::Ok || file_.error() != QFileDevice::NoError || qChecksum(block) != sum) return false;
        QDataStream items(block);
        items.setVersion(QDataStream::Qt_6_0);
        std::vector<TPageOp> back;
        readOps(items, back, kVersion);
        // Bytes left over mean that the block is not what readOps expects, whatever the checksum
        // says.
        if (items.status() != QDataStream::Ok || !items.atEnd()) return false;
        ops = std::move(back);
        return true;
    }

private:
    // Removes its file when destroyed. Stores share the PageFile, so the file lasts as long as the
    // last of them.
    QTemporaryFile file_;
    bool ok_ = false;
};

TPageStore::TPageStore(const TPageStore& other) { *this = other; }

TPageStore& TPageStore::operator=(const TPageStore& other) {
    // range() lays out what the source still has, so copying a store that follows a run can take
    // long. The copy itself has no source.
    if (this != &other) *this = other.range(0, std::numeric_limits<int>::max());
    return *this;
}

void TPageStore::follow(std::unique_ptr<TPageSource> source, int count) {
    source_ = std::move(source);
    expected_ = count;
    auto file = std::make_shared<PageFile>();
    if (!file->ok()) return;   // no temporary file: every page stays in memory
    file_ = std::move(file);
    parked_.assign(pages.size(), Parked());
    held_.clear();
    // Pages already present count as held. They are parked only when use() runs, so until then
    // more than kPagesHeld may be in memory.
    for (int i = 0; i < int(pages.size()); ++i) held_.push_back(i);
}

void TPageStore::countLater(TLateCount count) { late_ = std::move(count); }

// With a page file the function is kept in edits_ and may run much later, when a page is read
// back, so it must own whatever it uses. Pages laid out after this call are not edited.
void TPageStore::editLaidOut(const std::function<void(QString&)>& edit) const {
    if (!file_) {
        for (TPage& page : pages) editOps(page, edit);
        return;
    }
    // The pages in memory now, the others when they come back.
    edits_.push_back(edit);
    for (size_t i = 0; i < pages.size(); ++i)
        if (!parked_[i].out) {
            editOps(pages[i], edit);
            parked_[i].at = -1;   // the page file's copy no longer holds it
        }
}

void TPageStore::editTexts(const std::function<void(QString&)>& edit) { editLaidOut(edit); }

// Puts a late page count into the pages laid out so far. This happens once: late_ is then cleared,
// and later calls return true at the top. A negative count means it is not known yet, and late_
// stays for another try.
bool TPageStore::takeCount(bool wait) const {
    if (!late_) return true;
    // Once every page is out they are the count.
    const int count = source_ ? late_.pages(wait) : int(pages.size());
    if (count < 0) return false;
    expected_ = count;
    // Taken before late_ is cleared, and captured by value below because editLaidOut keeps the
    // lambda.
    const QString from = late_.placeholder, to = late_.text(count);
    late_ = {};
    editLaidOut([from, to](QString& text) {
        // Only a text that is exactly the placeholder is replaced, not one that merely contains
        // it.
        if (text == from) text = to;
    });
    return true;
}

bool TPageStore::countKnown() const { return takeCount(false); }

int TPageStore::pageCount() const {
    takeCount(true);
    // A source may give more pages than expected: with 5 expected and 6 laid out the answer is 6.
    // Once the source is gone, the pages themselves are the count.
    return source_ ? std::max(expected_, int(pages.size())) : int(pages.size());
}

// Lays out pages in order until index is reached; null means a negative index or one past the end.
// With a page file, the items behind the pointer stay only until kPagesHeld other pages have been
// used.
const TPage* TPageStore::page(int index) const {
    if (index < 0) return nullptr;
    while (source_ && index >= int(pages.size())) {
        TPage next;
        const bool laid = source_->next(next);
        if (laid) {
            pages.push_back(std::move(next));
            if (file_) parked_.emplace_back();
            // Pages merely passed on the way are counted as used too, so a jump far ahead does not
            // pile up their items in memory.
            use(int(pages.size()) - 1);
        }
        // Asking ended() right after a page drops the source with the last one, so pageCount() is
        // exact without a further request.
        if (!laid || source_->ended()) source_.reset();
    }
    if (index >= int(pages.size())) return nullptr;
    use(index);
    return &pages[size_t(index)];
}

void TPageStore::use(int index) const {
    if (!file_) return;
    const auto at = std::find(held_.begin(), held_.end(), index);
    // Removing the old entry keeps each index in the list once. With 0 1 2 3 held, using 1 gives 0
    // 2 3 1, and using 4 after that parks 0.
    if (at != held_.end()) held_.erase(at);
    Parked& kept = parked_[size_t(index)];
    if (kept.out) {
        TPage& page = pages[size_t(index)];
        // A page that cannot be read back is lost, not shown part empty: it stays out, so the
        // next use tries again.
        page.lost = !file_->read(kept.at, page.ops);
        if (!page.lost) {
            // The copy in the file already contains the first kept.edits edits. If it was written
            // after one edit and there are three now, edits_[1] and edits_[2] are run.
            for (size_t e = size_t(kept.edits); e < edits_.size(); ++e) editOps(page, edits_[e]);
            kept.out = false;
        }
    }
    held_.push_back(index);
    // The page just used is at the back, so it is never the one parked.
    while (held_.size() > kPagesHeld) {
        park(held_.front());
        held_.erase(held_.begin());
    }
}

bool TPageStore::write(int index) const {
    Parked& kept = parked_[size_t(index)];
    // A copy that is still valid is not written again. After an edit in memory, at is -1, so a new
    // block is appended and the edits it contains are counted.
    if (kept.at < 0) kept.at = file_->write(pages[size_t(index)].ops), kept.edits = int(edits_.size());
    return kept.at >= 0;
}

void TPageStore::park(int index) const {
    // A page that cannot be written (a full disk) stays in memory.
    if (pages[size_t(index)].lost || !write(index)) return;
    // Swapping with an empty vector gives the memory back, which clear() would not. The page's
    // size and row count stay.
    std::vector<TPageOp>().swap(pages[size_t(index)].ops);
    parked_[size_t(index)].out = true;
}

void TPageStore::layOutAll() const {
    while (source_) page(int(pages.size()));
    // The source is gone by now, so the count is the number of pages and nothing is waited for.
    takeCount(true);
}

// Uses each page in turn, laying it out or reading it back as needed, and stops at the end of the
// report if last lies beyond it. -1 means that none was lost.
int TPageStore::firstLostPage(int first, int last) const {
    for (int i = std::max(0, first); i <= last; ++i) {
        const TPage* p = page(i);
        if (!p) break;
        if (p->lost) return i;
    }
    return -1;
}

// The index counts from 0, the message from 1: index 0 is reported as page 1.
QString LostPageMessage(int index) {
    return QStringLiteral("报表第 %1 页的内容无法从临时页面文件读回（文件损坏或磁盘出错），不能显示、打印或保存。\r\n"
                          "请关闭预览后重新预览。")
        .arg(index + 1);
}

TPageStore TPageStore::range(int first, int last) const {
    // The copy gets no late count of its own, so the placeholder must be replaced before pages are
    // taken over.
    takeCount(true);
    TPageStore part;
    part.title = title;
    part.paperCode = paperCode;
    part.landscape = landscape;
    part.marginTop = marginTop, part.marginBottom = marginBottom, part.marginLeft = marginLeft, part.marginRight = marginRight;
    // A copy of a store with a page file shares the file: it takes the pages' places, not their items.
    part.file_ = file_;
    part.edits_ = edits_;
    // For a full copy last is the largest int, and the loop ends at the first null page.
    for (int i = std::max(0, first); i <= last; ++i) {
        const TPage* p = page(i);
        if (!p) break;
        if (!file_) {
            part.pages.push_back(*p);
            continue;
        }
        if (!write(i)) {
            part.pages.push_back(*p);   // the page file failed: this page is copied in memory
            // An empty entry all the same, to keep parked_ in step with pages.
            part.parked_.emplace_back();
            continue;
        }
        part.pages.push_back(TPage{p->sizeMm, {}, p->detailRows});
        // The entry brings its place in the file and its edit count, which stays right because
        // edits_ is copied as well. Marked as out, the page is read back when the new store first
        // uses it.
        part.parked_.push_back(parked_[size_t(i)]);
        part.parked_.back().out = true;
    }
    return part;
}

void TPageStore::drawPage(QPainter& painter, int index, double dotsPerMm) const {
    // Does not wait: until the count is known, a page is drawn with the placeholder in it.
    takeCount(false);
    const TPage* laid = this->page(index);
    if (!laid) return;
    const TPage& page = *laid;
    auto dev = [dotsPerMm](const QRectF& r) {
        return QRectF(r.x() * dotsPerMm, r.y() * dotsPerMm, r.width() * dotsPerMm, r.height() * dotsPerMm);
    };
    if (page.lost) {
        painter.save();
        QFont font(ReportFontFamily(QStringLiteral("宋体")));
        font.setPixelSize(std::max(1, int(std::lround(5 * dotsPerMm))));
        painter.setFont(font);
        painter.setPen(Qt::red);
        painter.drawText(dev(QRectF(QPointF(10, 10), page.sizeMm - QSizeF(20, 20))), Qt::AlignCenter | Qt::TextWordWrap,
                         LostPageMessage(index));
        painter.restore();
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    QString lastFamily;
    float lastSize = -1;
    bool lastBold = false;
    quint8 lastStyle = 0;
    for (const TPageOp& op : page.ops) {
        const QColor ink = QColor::fromRgba(op.color);
        switch (op.kind) {
        case TPageOp::Text: {
            if (op.family != lastFamily || op.size != lastSize || op.bold != lastBold || op.style != lastStyle) {
                QFont font(ReportFontFamily(op.family));
                // Points to millimetres to dots: 10 points are 3.53 mm, at 8 dots per mm 28
                // pixels. At least 1, because Qt takes no pixel size of 0.
                font.setPixelSize(std::max(1, int(std::lround(op.size * 25.4 / 72.0 * dotsPerMm))));
                font.setBold(op.bold);
                font.setItalic(op.style & TPageOp::Italic);
                font.setUnderline(op.style & TPageOp::Underline);
                // Plain glyphs: a shaped alternate has no text behind it in a PDF.
                font.setStyleStrategy(QFont::PreferNoShaping);
                painter.setFont(font);
                lastFamily = op.family, lastSize = op.size, lastBold = op.bold, lastStyle = op.style;
            }
            // A fill of 0 means no background.
            if (op.fill) painter.fillRect(dev(op.rect), QColor::fromRgba(op.fill));
            painter.setPen(ink);
            painter.drawText(dev(op.rect), op.flags | Qt::TextDontClip, op.text);
            break;
        }
        case TPageOp::Line:
            // Never thinner than one dot: 0.1 mm at 8 dots per mm would be 0.8 and becomes 1.
            painter.setPen(QPen(ink, std::max(1.0, op.pen * dotsPerMm)));
            painter.drawLine(dev(op.rect).topLeft(), dev(op.rect).bottomRight());
            break;
        case TPageOp::Frame:
            painter.setPen(QPen(ink, std::max(1.0, op.pen * dotsPerMm)));
            // Set for every frame, because the painter keeps the brush of the frame before.
            painter.setBrush(op.fill ? QBrush(QColor::fromRgba(op.fill)) : QBrush(Qt::NoBrush));
            painter.drawRect(dev(op.rect));
            break;
        case TPageOp::Picture:
            painter.drawImage(dev(op.rect), op.picture);
            break;
        }
    }
    painter.restore();
}

QStringList TPageStore::pageTexts(int index) const {
    // Unlike drawPage this waits, so the texts contain the real count. A lost page has no items in
    // memory and gives an empty list.
    takeCount(true);
    QStringList texts;
    const TPage* laid = page(index);
    if (!laid) return texts;
    for (const TPageOp& op : laid->ops)
        if (op.kind == TPageOp::Text) texts << op.text;
    return texts;
}

bool TPageStore::save(const QString& fileName, QString* error) const {
    // The number of pages is written ahead of them, so the last one must be laid out first.
    layOutAll();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    QDataStream out(&file);
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << title << qint32(paperCode) << landscape << marginTop << marginBottom << marginLeft
        << marginRight << quint32(pages.size());
    for (int i = 0; i < int(pages.size()); ++i) {
        // With a page file, pages come back one at a time, so saving a long report does not need
        // the whole of it in memory.
        const TPage& page = *this->page(i);
        if (page.lost) {   // the file is left as it was
            if (error) *error = LostPageMessage(i);
            return false;
        }
        out << page.sizeMm << qint32(page.detailRows);
        writeOps(out, page.ops);
    }
    if (out.status() != QDataStream::Ok) {
        if (error) *error = file.errorString();
        return false;
    }
    const FileWriteResult written = CommitWholeFile(file);
    if (!written.ok && error) *error = written.reason;
    return written.ok;
}

bool TPageStore::load(const QString& fileName, QString* error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    QDataStream in(&file);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0, count = 0;
    quint16 version = 0;
    in >> magic >> version;
    if (magic != kMagic || version < 1 || version > kVersion) {
        if (error) *error = QStringLiteral("不是报表页面文件");
        return false;
    }
    // Filled separately and moved over this store only at the end, so a damaged file leaves the
    // present pages as they were.
    TPageStore s;
    qint32 code = 0;
    in >> s.title >> code >> s.landscape >> s.marginTop >> s.marginBottom >> s.marginLeft >> s.marginRight >> count;
    s.paperCode = code;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TPage page;
        qint32 rows = 0;
        in >> page.sizeMm >> rows;
        page.detailRows = rows;
        readOps(in, page.ops, version);
        s.pages.push_back(std::move(page));
    }
    if (in.status() != QDataStream::Ok) {
        if (error) *error = QStringLiteral("报表页面文件已损坏");
        return false;
    }
    *this = std::move(s);
    return true;
}
