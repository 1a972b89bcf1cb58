/*
 * Turns a tree of component objects into a tagged binary stream and back. Reader and Writer mirror
 * each other case by case: a type byte, then a payload whose length is fixed, counted, or ended by
 * a zero byte. ReadVclStream starts at depth 0, and object, properties and value call one another
 * down the tree, sharing one position and one failure flag. Floating and text payloads stay in
 * their stored form, and are converted to numbers or text only when a caller asks.
 */
#include "layouts/editor/vcl_stream.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {
// The reader recurses once per level, and a nested list costs a single byte per level, so without
// a limit a short damaged stream could exhaust the stack.
constexpr int kDeepest = 64;   // objects and values nested deeper than this are no template

// --- 80-bit extended floats, as the stream stores them (little-endian mantissa, then sign and exponent)

double fromExtended(const QByteArray& b) {
    if (b.size() != 10) return 0;
    const quint64 mantissa = qFromLittleEndian<quint64>(b.constData());
    const quint16 top = qFromLittleEndian<quint16>(b.constData() + 8);
    const int exponent = top & 0x7FFF;
    const double sign = (top & 0x8000) ? -1 : 1;
    if (exponent == 0 && mantissa == 0) return sign * 0.0;
    // The top exponent marks infinity and NaN. The shift drops the explicit integer bit, so what
    // remains is the fraction: zero for infinity, anything else for NaN.
    if (exponent == 0x7FFF) return mantissa << 1 ? std::nan("") : sign * HUGE_VAL;
    // The mantissa is read as an integer although its binary point stands after the top bit, hence
    // the extra 63. For 1.0 it is 2^63 with exponent 16383, so the power is -63 and the result 1.
    return sign * std::ldexp(double(mantissa), exponent - 16383 - 63);
}

QByteArray toExtended(double v) {
    QByteArray b(10, '\0');
    quint64 mantissa = 0;
    // signbit, not v < 0, so that -0.0 keeps its sign.
    quint16 top = std::signbit(v) ? 0x8000 : 0;
    if (std::isnan(v)) {
        top |= 0x7FFF, mantissa = 0xC000000000000000ull;
    } else if (std::isinf(v)) {
        top |= 0x7FFF, mantissa = 0x8000000000000000ull;
    } else if (v != 0) {
        int e = 0;
        const double m = std::frexp(std::fabs(v), &e);   // v = m · 2^e, m in [0.5, 1)
        // m · 2^64 lies in [2^63, 2^64): it fits, its top bit is set as a normal extended value
        // needs, and nothing is rounded, since a double has only 53 significant bits.
        mantissa = quint64(std::ldexp(m, 64));
        // One less than the bias 16383, because m starts at 0.5 and not at 1. For 1.0, frexp gives
        // m = 0.5 and e = 1, so the exponent is 16383 and the mantissa 2^63.
        top |= quint16(e + 16382);
    }
    qToLittleEndian(mantissa, b.data());
    qToLittleEndian(top, b.data() + 8);
    return b;
}

QByteArray gbk(const QString& text) {
    QStringEncoder e("GB18030");
    return e.encode(text);
}
QString fromGbk(const QByteArray& bytes) {
    QStringDecoder d("GB18030");
    return d.decode(bytes);
}

// --- Reading: every length is checked against what is left; a failure ends the reading.

class Reader {
public:
    explicit Reader(const QByteArray& b) : b_(b) {}
    // Once false it stays false: later reads take nothing and give 0 or an empty array, so a
    // caller may test it after several reads.
    bool ok = true;

    bool atEnd() const { return pos_ >= b_.size(); }
    bool take(qsizetype n, QByteArray& out) {
        // Comparing n with what is left, rather than pos_ + n with the size, cannot overflow. A
        // negative length from a damaged stream fails here too.
        if (!ok || n < 0 || n > b_.size() - pos_) return fail();
        out = b_.mid(pos_, n);
        pos_ += n;
        return true;
    }
    quint8 peek() {
        // The 0 looks like an end mark, so the loops that test peek() stop at a cut stream, and
        // their result is still false because ok is.
        if (!ok || pos_ >= b_.size()) return fail(), 0;
        return quint8(b_[pos_]);
    }
    quint8 byte() {
        const quint8 v = peek();
        if (ok) ++pos_;
        return v;
    }
    template <class T>
    T number() {
        QByteArray raw;
        if (!take(sizeof(T), raw)) return 0;
        return qFromLittleEndian<T>(raw.constData());
    }
    QByteArray shortString() {
        QByteArray s;
        take(byte(), s);
        return s;
    }
    bool fail() { return ok = false; }

    bool value(TVclValue& v, int depth);
    bool properties(std::vector<TVclProperty>& out, int depth);
    bool object(TVclObject& o, int depth);

private:
    // A reference, so the array must outlive the reader.
    const QByteArray& b_;
    qsizetype pos_ = 0;
};

bool Reader::value(TVclValue& v, int depth) {
    if (depth > kDeepest) return fail();
    const quint8 t = byte();
    if (!ok || t > TVclValue::Utf8String) return fail();
    v.type = TVclValue::Type(t);
    switch (v.type) {
    case TVclValue::Null: case TVclValue::False: case TVclValue::True: case TVclValue::Nil: return true;
    case TVclValue::List:
        // The end mark 0 is also the type code of Null, so a list cannot hold a Null element.
        // peek() leaves a nonzero byte in place for value() to take as the type.
        while (ok && peek() != 0) {
            v.list.emplace_back();
            if (!value(v.list.back(), depth + 1)) return false;
        }
        byte();
        return ok;
    case TVclValue::Int8: v.integer = number<qint8>(); return ok;
    case TVclValue::Int16: v.integer = number<qint16>(); return ok;
    case TVclValue::Int32: v.integer = number<qint32>(); return ok;
    case TVclValue::Int64: case TVclValue::Currency: v.integer = number<qint64>(); return ok;
    case TVclValue::Extended: return take(10, v.bytes);
    case TVclValue::Single: return take(4, v.bytes);
    case TVclValue::Date: return take(8, v.bytes);
    case TVclValue::String: case TVclValue::Ident: v.bytes = shortString(); return ok;
    // The length counts bytes and is signed; take() refuses a negative one.
    case TVclValue::Binary: case TVclValue::LString: case TVclValue::Utf8String: return take(number<qint32>(), v.bytes);
    case TVclValue::WString: {
        const qint32 chars = number<qint32>();
        // The count is in 16-bit units. The limit keeps the byte length within 32 bits: 2^29 units
        // are 2^30 bytes.
        return ok && chars >= 0 && chars <= (1 << 29) && take(qsizetype(chars) * 2, v.bytes);
    }
    case TVclValue::Set:
        // An empty name, stored as a single zero length byte, ends the set.
        for (QByteArray name = shortString(); ok && !name.isEmpty(); name = shortString()) v.set << name;
        return ok;
    case TVclValue::Collection:
        while (ok && peek() != 0) {
            TVclCollectionItem item;
            // An order before the properties is optional, and only the next type byte tells: List,
            // which opens the properties, is 1, and the integer kinds accepted here are 2 to 4.
            const quint8 next = peek();
            if (next == TVclValue::Int8 || next == TVclValue::Int16 || next == TVclValue::Int32) {
                item.hasOrder = true;
                if (!value(item.order, depth + 1)) return false;
            }
            if (byte() != TVclValue::List) return fail();
            if (!properties(item.properties, depth + 1)) return false;
            v.items.push_back(std::move(item));
        }
        byte();
        return ok;
    }
    return fail();
}

bool Reader::properties(std::vector<TVclProperty>& out, int depth) {
    while (ok && peek() != 0) {
        TVclProperty p;
        p.name = shortString();
        if (!ok || p.name.isEmpty() || !value(p.value, depth + 1)) return fail();
        out.push_back(std::move(p));
    }
    byte();
    return ok;
}

bool Reader::object(TVclObject& o, int depth) {
    if (depth > kDeepest) return fail();
    // The flag byte stands where the class name's length would, and a high half of F tells them
    // apart. 0xF2, for example, gives flags 2, so an integer position is read before the class
    // name.
    if ((peek() & 0xF0) == 0xF0) {
        o.flagged = true;
        o.flags = byte() & 0x0F;
        if (o.flags & 2) {
            if (!value(o.position, depth + 1) || !o.position.isInteger()) return fail();
        }
    }
    o.className = shortString();
    o.name = shortString();
    if (!ok || o.className.isEmpty() || !properties(o.properties, depth)) return fail();
    // properties() has already taken its own zero, so the zero met here ends the children. An
    // object without children therefore ends with two zero bytes.
    while (ok && peek() != 0) {
        o.children.emplace_back();
        if (!object(o.children.back(), depth + 1)) return false;
    }
    byte();
    return ok;
}

// --- Writing

class Writer {
public:
    QByteArray out;
    void byte(quint8 v) { out.append(char(v)); }
    template <class T>
    void number(T v) {
        char raw[sizeof(T)];
        qToLittleEndian(v, raw);
        out.append(raw, sizeof(T));
    }
    void shortString(const QByteArray& s) {
        // The length has one byte, so anything longer is cut at 255 bytes. TVclValue::Text avoids
        // the cut by choosing LString for longer texts.
        const QByteArray cut = s.left(255);
        byte(quint8(cut.size()));
        out.append(cut);
    }
    void value(const TVclValue& v);
    void properties(const std::vector<TVclProperty>& ps) {
        for (const TVclProperty& p : ps) {
            shortString(p.name);
            value(p.value);
        }
        byte(0);
    }
    void object(const TVclObject& o);
};

// The type alone decides what is written, and integer is narrowed to that type's width, so whoever
// sets the two by hand must keep them in agreement.
void Writer::value(const TVclValue& v) {
    byte(v.type);
    switch (v.type) {
    case TVclValue::Null: case TVclValue::False: case TVclValue::True: case TVclValue::Nil: return;
    case TVclValue::List:
        for (const TVclValue& e : v.list) value(e);
        byte(0);
        return;
    case TVclValue::Int8: number(qint8(v.integer)); return;
    case TVclValue::Int16: number(qint16(v.integer)); return;
    case TVclValue::Int32: number(qint32(v.integer)); return;
    case TVclValue::Int64: case TVclValue::Currency: number(qint64(v.integer)); return;
    // The stored bytes go out unconverted: an extended value has 64 mantissa bits, and a pass
    // through double could lose the lowest of them.
    case TVclValue::Extended: case TVclValue::Single: case TVclValue::Date: out.append(v.bytes); return;
    case TVclValue::String: case TVclValue::Ident: shortString(v.bytes); return;
    case TVclValue::Binary: case TVclValue::LString: case TVclValue::Utf8String:
        number(qint32(v.bytes.size()));
        out.append(v.bytes);
        return;
    case TVclValue::WString:
        number(qint32(v.bytes.size() / 2));
        out.append(v.bytes);
        return;
    case TVclValue::Set:
        for (const QByteArray& name : v.set) shortString(name);
        byte(0);
        return;
    case TVclValue::Collection:
        for (const TVclCollectionItem& item : v.items) {
            if (item.hasOrder) value(item.order);
            byte(TVclValue::List);
            properties(item.properties);
        }
        byte(0);
        return;
    }
}

void Writer::object(const TVclObject& o) {
    if (o.flagged) {
        byte(0xF0 | o.flags);
        // Written under the same bit the reader tests. With the bit set, position must hold an
        // integer kind, since the reader refuses any other.
        if (o.flags & 2) value(o.position);
    }
    shortString(o.className);
    shortString(o.name);
    properties(o.properties);
    for (const TVclObject& c : o.children) object(c);
    byte(0);
}
}  // namespace

TVclValue TVclValue::Int(qint64 v) {
    TVclValue r;
    r.integer = v;
    // 127 becomes Int8, 128 becomes Int16, 40000 becomes Int32, and 3000000000 becomes Int64.
    r.type = v >= -128 && v <= 127 ? Int8 : v >= -32768 && v <= 32767 ? Int16 : v >= INT32_MIN && v <= INT32_MAX ? Int32 : Int64;
    return r;
}

TVclValue TVclValue::Text(const QString& text) {
    TVclValue r;
    r.bytes = gbk(text);
    // The limit counts encoded bytes, not characters: 128 characters of two bytes each make 256
    // and already need LString.
    r.type = r.bytes.size() <= 255 ? String : LString;
    return r;
}

TVclValue TVclValue::Identifier(const QByteArray& name) {
    TVclValue r;
    r.type = Ident;
    r.bytes = name;
    return r;
}

TVclValue TVclValue::Bool(bool v) {
    TVclValue r;
    r.type = v ? True : False;
    return r;
}

TVclValue TVclValue::Float(double v) {
    TVclValue r;
    r.type = Extended;
    r.bytes = toExtended(v);
    return r;
}

TVclValue TVclValue::Floats(const QList<double>& values) {
    TVclValue r;
    r.type = List;
    for (double v : values) r.list.push_back(Float(v));
    return r;
}

TVclValue TVclValue::Flags(const QList<QByteArray>& names) {
    TVclValue r;
    r.type = Set;
    r.set = names;
    return r;
}

TVclValue TVclValue::Data(const QByteArray& data) {
    TVclValue r;
    r.type = Binary;
    r.bytes = data;
    return r;
}

bool TVclValue::isInteger() const { return type == Int8 || type == Int16 || type == Int32 || type == Int64; }

qint64 TVclValue::toInt(qint64 otherwise) const {
    if (isInteger()) return integer;
    // Rounds to the nearest, halves away from zero: a Currency of 15000 is 1.5 and gives 2. A Date
    // is not converted and gives the caller's default.
    if (type == Extended || type == Single || type == Currency) return qint64(std::llround(toDouble()));
    return otherwise;
}

double TVclValue::toDouble(double otherwise) const {
    if (isInteger()) return double(integer);
    switch (type) {
    case Extended: return fromExtended(bytes);
    case Single: {
        float f;
        // Relies on the four bytes the reader takes for a Single. The bits are copied as they are,
        // not converted as a number.
        const quint32 raw = qFromLittleEndian<quint32>(bytes.constData());
        std::memcpy(&f, &raw, sizeof f);
        return f;
    }
    case Date: {
        double d;
        const quint64 raw = qFromLittleEndian<quint64>(bytes.constData());
        std::memcpy(&d, &raw, sizeof d);
        return d;
    }
    // Ten-thousandths: 12345 is 1.2345.
    case Currency: return double(integer) / 10000;
    default: return otherwise;
    }
}

QString TVclValue::toText() const {
    switch (type) {
    case String: case LString: return fromGbk(bytes);
    case Ident: return QString::fromLatin1(bytes);
    case Utf8String: return QString::fromUtf8(bytes);
    case WString: {
        QString s(bytes.size() / 2, Qt::Uninitialized);
        for (qsizetype i = 0; i < s.size(); ++i) s[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
        return s;
    }
    default: return QString();
    }
}

bool TVclValue::toBool(bool otherwise) const { return type == True ? true : type == False ? false : otherwise; }

QList<double> TVclValue::toDoubles() const {
    QList<double> out;
    // An element that is no number counts as 0, so the others keep their places.
    for (const TVclValue& v : list) out << v.toDouble();
    return out;
}

// Gives the first property of exactly this name, or null. The pointer leads into the property
// vector, so a set() that adds a property may make it invalid.
const TVclValue* TVclObject::find(const char* property) const {
    for (const TVclProperty& p : properties)
        if (p.name == property) return &p.value;
    return nullptr;
}

void TVclObject::set(const char* property, TVclValue value) {
    for (TVclProperty& p : properties)
        if (p.name == property) {
            // Replaced where it stands, so the order of properties in the written stream does not
            // change.
            p.value = std::move(value);
            return;
        }
    properties.push_back({QByteArray(property), std::move(value)});
}

QByteArray WriteVclStream(const TVclObject& root) {
    Writer w;
    w.out = QByteArrayLiteral("TPF0");
    w.object(root);
    return w.out;
}

bool ReadVclStream(const QByteArray& bytes, TVclObject& root) {
    if (!bytes.startsWith("TPF0")) return false;
    const QByteArray body = bytes.mid(4);
    Reader r(body);
    TVclObject read;
    if (!r.object(read, 0) || !r.atEnd()) return false;
    root = std::move(read);
    return true;
}
