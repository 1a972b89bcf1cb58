#include "core/kept_rows.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QIODevice>
#include <QTime>
#include <algorithm>
#include <cstring>
#include <utility>

namespace {
// What each value is kept as.
enum Kind : char { Null, Text, Real, Whole, Integer, Day, Clock, Stamp, Other };

constexpr std::size_t kBlockBytes = 64 * 1024;
// Blocks that stay in memory besides the one being filled: the few last read.
constexpr std::size_t kBlocksHeld = 4;

template <class T>
void put(std::string& to, T value) {
    to.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
T get(const std::string& from, std::size_t& at) {
    T value;
    std::memcpy(&value, from.data() + at, sizeof value);
    at += sizeof value;
    return value;
}

void putBytes(std::string& to, const QByteArray& bytes) {
    put(to, quint32(bytes.size()));
    to.append(bytes.constData(), std::size_t(bytes.size()));
}

QByteArray getBytes(const std::string& from, std::size_t& at) {
    const auto size = get<quint32>(from, at);
    QByteArray bytes(from.data() + at, qsizetype(size));
    at += size;
    return bytes;
}

void pack(std::string& to, const QVariant& value) {
    const int type = value.metaType().id();
    if (value.isNull()) {
        to.push_back(Null);
        put(to, qint32(type));
        return;
    }
    switch (type) {
    case QMetaType::QString:
        to.push_back(Text);
        putBytes(to, value.toString().toUtf8());
        return;
    case QMetaType::Double:
        to.push_back(Real);
        put(to, value.toDouble());
        return;
    case QMetaType::LongLong:
        to.push_back(Whole);
        put(to, value.toLongLong());
        return;
    case QMetaType::Int:
        to.push_back(Integer);
        put(to, value.toInt());
        return;
    case QMetaType::QDate:
        to.push_back(Day);
        put(to, value.toDate().toJulianDay());
        return;
    case QMetaType::QTime:
        to.push_back(Clock);
        put(to, value.toTime().msecsSinceStartOfDay());
        return;
    case QMetaType::QDateTime:
        // A local stamp (what the database gives) as its day and time: the data stream would
        // convert it to and from UTC through the time zone rules, several microseconds a value.
        if (const QDateTime stamp = value.toDateTime(); stamp.timeSpec() == Qt::LocalTime && stamp.time().isValid()) {
            to.push_back(Stamp);
            put(to, stamp.date().toJulianDay());
            put(to, stamp.time().msecsSinceStartOfDay());
            return;
        }
        [[fallthrough]];
    default: {
        // Anything else (a blob, a stamp of another zone) as the data stream keeps it.
        QByteArray bytes;
        QDataStream stream(&bytes, QIODevice::WriteOnly);
        stream << value;
        to.push_back(Other);
        putBytes(to, bytes);
    }
    }
}

QVariant unpack(const std::string& from, std::size_t& at) {
    switch (from[at++]) {
    case Null:
        return QVariant(QMetaType(get<qint32>(from, at)));
    case Text: {
        const QByteArray bytes = getBytes(from, at);
        return QString::fromUtf8(bytes);
    }
    case Real:
        return get<double>(from, at);
    case Whole:
        return get<qlonglong>(from, at);
    case Integer:
        return get<int>(from, at);
    case Day:
        return QDate::fromJulianDay(get<qint64>(from, at));
    case Clock:
        return QTime::fromMSecsSinceStartOfDay(get<int>(from, at));
    case Stamp: {
        const QDate day = QDate::fromJulianDay(get<qint64>(from, at));
        return QDateTime(day, QTime::fromMSecsSinceStartOfDay(get<int>(from, at)));
    }
    default: {
        QByteArray bytes = getBytes(from, at);
        QDataStream stream(&bytes, QIODevice::ReadOnly);
        QVariant value;
        stream >> value;
        return value;
    }
    }
}

void packRow(std::string& to, const QVariantList& row) {
    put(to, quint32(row.size()));
    for (const QVariant& value : row) pack(to, value);
}

void unpackRow(const std::string& from, std::size_t at, QVariantList& row) {
    const auto columns = get<quint32>(from, at);
    row.clear();
    row.reserve(columns);
    for (quint32 c = 0; c < columns; ++c) row << unpack(from, at);
}
}  // namespace

TKeptRows& TKeptRows::operator=(TKeptRows&& other) noexcept {
    if (this == &other) return *this;
    // A deque moves its elements' storage: the blocks held keep their places.
    blocks_ = std::exchange(other.blocks_, {});
    offsets_ = std::exchange(other.offsets_, {});
    first_ = std::exchange(other.first_, 0);
    held_ = std::exchange(other.held_, {});
    file_ = std::move(other.file_);
    noFile_ = std::exchange(other.noFile_, false);
    return *this;
}

void TKeptRows::Append(const QVariantList& row) {
    if (blocks_.empty() || blocks_.back().bytes.size() >= kBlockBytes) {
        if (!blocks_.empty()) use(blocks_.back());   // full: from now on kept like any block read
        blocks_.emplace_back();
        blocks_.back().firstRow = Size();
        blocks_.back().bytes.reserve(kBlockBytes + 1024);
    }
    std::string& to = blocks_.back().bytes;
    offsets_.push_back(quint32(to.size()));
    packRow(to, row);
}

TKeptRows::Block& TKeptRows::blockOf(std::size_t index) const {
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), index,
                                        [](std::size_t i, const Block& b) { return i < b.firstRow; });
    return *(after - 1);
}

bool TKeptRows::Row(std::size_t index, QVariantList& row) const {
    if (index < first_ || index >= Size()) return false;
    Block& block = blockOf(index);
    if (&block != &blocks_.back()) use(block);
    if (block.out) return false;
    unpackRow(block.bytes, offsets_[index - first_], row);
    return true;
}

void TKeptRows::use(Block& block) const {
    std::erase(held_, &block);
    if (block.out) {
        // The file is ours and was written whole: a block that cannot be read back stays out.
        block.bytes.resize(block.size);
        if (std::fseek(file_.get(), long(block.at), SEEK_SET) == 0 &&
            std::fread(block.bytes.data(), 1, block.size, file_.get()) == block.size)
            block.out = false;
        else
            std::string().swap(block.bytes);
    }
    held_.push_back(&block);
    if (held_.size() > kBlocksHeld) {
        putAway(*held_.front());
        held_.erase(held_.begin());
    }
}

void TKeptRows::putAway(Block& block) const {
    if (block.at < 0) {
        if (!file_ && !noFile_) {
            file_.reset(std::tmpfile());   // removed by the system once closed
            noFile_ = !file_;
        }
        // Without a file (or room in it) the block stays in memory.
        if (!file_ || std::fseek(file_.get(), 0, SEEK_END) != 0) return;
        const long long at = std::ftell(file_.get());
        if (at < 0 || std::fwrite(block.bytes.data(), 1, block.bytes.size(), file_.get()) != block.bytes.size()) return;
        block.at = at;
        block.size = block.bytes.size();
    }
    std::string().swap(block.bytes);
    block.out = true;
}

void TKeptRows::DropBefore(std::size_t index) {
    index = std::min(index, Size());
    while (first_ < index) offsets_.pop_front(), ++first_;
    // A block goes once its last row is dropped (the one being filled stays).
    while (blocks_.size() > 1 && blocks_[1].firstRow <= first_) {
        std::erase(held_, &blocks_.front());
        blocks_.pop_front();
    }
}
