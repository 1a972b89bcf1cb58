#include "layouts/engine/page_store.h"

#include "platform/print_device.h"

#include <QDataStream>
#include <QFile>
#include <QFont>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <cmath>
#include <limits>

namespace {
constexpr quint32 kMagic = 0x4F50474Fu;   // "OPGO": our own page file
constexpr quint16 kVersion = 2;   // 2: colours and text styles
}  // namespace

TPageStore::TPageStore(const TPageStore& other) { *this = other; }

TPageStore& TPageStore::operator=(const TPageStore& other) {
    if (this != &other) *this = other.range(0, std::numeric_limits<int>::max());
    return *this;
}

void TPageStore::follow(std::unique_ptr<TPageSource> source, int count) {
    source_ = std::move(source);
    expected_ = count;
}

void TPageStore::countLater(TLateCount count) { late_ = std::move(count); }

bool TPageStore::takeCount(bool wait) const {
    if (!late_) return true;
    // Once every page is out they are the count.
    const int count = source_ ? late_.pages(wait) : int(pages.size());
    if (count < 0) return false;
    expected_ = count;
    const QString from = late_.placeholder, to = late_.text(count);
    late_ = {};
    for (TPage& page : pages)
        for (TPageOp& op : page.ops)
            if (op.kind == TPageOp::Text && op.text == from) op.text = to;
    return true;
}

bool TPageStore::countKnown() const { return takeCount(false); }

int TPageStore::pageCount() const {
    takeCount(true);
    return source_ ? std::max(expected_, int(pages.size())) : int(pages.size());
}

const TPage* TPageStore::page(int index) const {
    if (index < 0) return nullptr;
    while (source_ && index >= int(pages.size())) {
        TPage next;
        const bool laid = source_->next(next);
        if (laid) pages.push_back(std::move(next));
        if (!laid || source_->ended()) source_.reset();
    }
    return index < int(pages.size()) ? &pages[size_t(index)] : nullptr;
}

void TPageStore::layOutAll() const {
    while (source_) page(int(pages.size()));
    takeCount(true);
}

TPageStore TPageStore::range(int first, int last) const {
    takeCount(true);
    TPageStore part;
    part.title = title;
    part.paperCode = paperCode;
    part.landscape = landscape;
    part.marginTop = marginTop, part.marginBottom = marginBottom, part.marginLeft = marginLeft, part.marginRight = marginRight;
    for (int i = std::max(0, first); i <= last; ++i) {
        const TPage* p = page(i);
        if (!p) break;
        part.pages.push_back(*p);
    }
    return part;
}

void TPageStore::drawPage(QPainter& painter, int index, double dotsPerMm) const {
    takeCount(false);
    const TPage* laid = this->page(index);
    if (!laid) return;
    const TPage& page = *laid;
    auto dev = [dotsPerMm](const QRectF& r) {
        return QRectF(r.x() * dotsPerMm, r.y() * dotsPerMm, r.width() * dotsPerMm, r.height() * dotsPerMm);
    };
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
                font.setPixelSize(std::max(1, int(std::lround(op.size * 25.4 / 72.0 * dotsPerMm))));
                font.setBold(op.bold);
                font.setItalic(op.style & TPageOp::Italic);
                font.setUnderline(op.style & TPageOp::Underline);
                // Plain glyphs: a shaped alternate has no text behind it in a PDF.
                font.setStyleStrategy(QFont::PreferNoShaping);
                painter.setFont(font);
                lastFamily = op.family, lastSize = op.size, lastBold = op.bold, lastStyle = op.style;
            }
            if (op.fill) painter.fillRect(dev(op.rect), QColor::fromRgba(op.fill));
            painter.setPen(ink);
            painter.drawText(dev(op.rect), op.flags | Qt::TextDontClip, op.text);
            break;
        }
        case TPageOp::Line:
            painter.setPen(QPen(ink, std::max(1.0, op.pen * dotsPerMm)));
            painter.drawLine(dev(op.rect).topLeft(), dev(op.rect).bottomRight());
            break;
        case TPageOp::Frame:
            painter.setPen(QPen(ink, std::max(1.0, op.pen * dotsPerMm)));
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
    takeCount(true);
    QStringList texts;
    const TPage* laid = page(index);
    if (!laid) return texts;
    for (const TPageOp& op : laid->ops)
        if (op.kind == TPageOp::Text) texts << op.text;
    return texts;
}

int TPageStore::replaceText(const QString& from, const QString& to) {
    layOutAll();
    int n = 0;
    for (TPage& page : pages)
        for (TPageOp& op : page.ops)
            if (op.kind == TPageOp::Text && op.text == from) op.text = to, ++n;
    return n;
}

bool TPageStore::save(const QString& fileName, QString* error) const {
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
    for (const TPage& page : pages) {
        out << page.sizeMm << qint32(page.detailRows) << quint32(page.ops.size());
        for (const TPageOp& op : page.ops) {
            out << quint8(op.kind) << op.rect << op.text << op.family << op.size << op.bold << qint32(op.flags) << op.pen
                << op.style << op.color << op.fill;
            if (op.kind == TPageOp::Picture) out << op.picture;
        }
    }
    if (out.status() != QDataStream::Ok || !file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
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
    TPageStore s;
    qint32 code = 0;
    in >> s.title >> code >> s.landscape >> s.marginTop >> s.marginBottom >> s.marginLeft >> s.marginRight >> count;
    s.paperCode = code;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TPage page;
        quint32 ops = 0;
        qint32 rows = 0;
        in >> page.sizeMm >> rows >> ops;
        page.detailRows = rows;
        for (quint32 j = 0; j < ops && in.status() == QDataStream::Ok; ++j) {
            TPageOp op;
            quint8 kind = 0;
            qint32 flags = 0;
            in >> kind >> op.rect >> op.text >> op.family >> op.size >> op.bold >> flags >> op.pen;
            if (version >= 2) in >> op.style >> op.color >> op.fill;
            op.kind = TPageOp::Kind(kind);
            op.flags = flags;
            if (op.kind == TPageOp::Picture) in >> op.picture;
            page.ops.push_back(std::move(op));
        }
        s.pages.push_back(std::move(page));
    }
    if (in.status() != QDataStream::Ok) {
        if (error) *error = QStringLiteral("报表页面文件已损坏");
        return false;
    }
    *this = std::move(s);
    return true;
}
