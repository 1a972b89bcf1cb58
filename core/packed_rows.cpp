#include "core/packed_rows.h"

#include <QDataStream>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QIODevice>
#include <cstring>

namespace {
// What each value is kept as.
enum Kind : char { Null, Text, Real, Whole, Integer, Day, Clock, Stamp, Other };

constexpr std::size_t kBlockBytes = 64 * 1024;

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
}  // namespace

void TPackedRows::Append(const QVariantList& row) {
    if (blocks_.empty() || blocks_.back().bytes.size() >= kBlockBytes) {
        blocks_.emplace_back();
        blocks_.back().bytes.reserve(kBlockBytes + 1024);
    }
    std::string& to = blocks_.back().bytes;
    put(to, quint32(row.size()));
    for (const QVariant& value : row) pack(to, value);
    ++rows_;
}

bool TPackedRows::TakeFirst(QVariantList& row) {
    if (rows_ == 0) return false;
    Block& block = blocks_.front();
    const auto columns = get<quint32>(block.bytes, block.read);
    row.clear();
    row.reserve(columns);
    for (quint32 c = 0; c < columns; ++c) row << unpack(block.bytes, block.read);
    --rows_;
    if (block.read >= block.bytes.size()) blocks_.pop_front();
    return true;
}
