#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <vector>

// The binary component stream that report templates of other installations hold: "TPF0", then
// one object (an optional flag byte, class and object name, its properties, a zero byte, its
// children, a zero byte). Every value keeps its type and bytes, so that a stream read and
// written again is the same whatever properties it holds.
struct TVclCollectionItem;

struct TVclValue {
    enum Type : quint8 {
        Null, List, Int8, Int16, Int32, Extended, String, Ident, False, True, Binary, Set, LString, Nil,
        Collection, Single, Currency, Date, WString, Int64, Utf8String
    };
    Type type = Null;
    qint64 integer = 0;          // the integer kinds; Currency in ten-thousandths
    QByteArray bytes;            // texts as stored, Binary's data, the floating kinds' own bytes
    QList<QByteArray> set;       // Set: its identifiers
    std::vector<TVclValue> list;
    std::vector<TVclCollectionItem> items;

    static TVclValue Int(qint64 v);                 // the smallest integer kind that holds it
    static TVclValue Text(const QString& text);     // an 8-bit string (GBK), a long one when it must
    static TVclValue Identifier(const QByteArray& name);
    static TVclValue Bool(bool v);
    static TVclValue Float(double v);               // 80-bit extended
    static TVclValue Floats(const QList<double>& values);   // a list of extended values
    static TVclValue Flags(const QList<QByteArray>& names);
    static TVclValue Data(const QByteArray& data);

    bool isInteger() const;
    qint64 toInt(qint64 otherwise = 0) const;
    double toDouble(double otherwise = 0) const;
    QString toText() const;      // strings of every width and identifiers
    bool toBool(bool otherwise = false) const;
    QList<double> toDoubles() const;   // a list of numbers
};

struct TVclProperty {
    QByteArray name;             // a path such as "Frame.DrawTop"
    TVclValue value;
};

struct TVclCollectionItem {
    bool hasOrder = false;
    TVclValue order;
    std::vector<TVclProperty> properties;
};

struct TVclObject {
    bool flagged = false;        // a flag byte stood before the class name
    quint8 flags = 0;            // its low four bits (2: a child position follows)
    TVclValue position;
    QByteArray className, name;
    std::vector<TVclProperty> properties;
    std::vector<TVclObject> children;

    const TVclValue* find(const char* property) const;
    void set(const char* property, TVclValue value);
};

// The stream of one object, starting with "TPF0".
QByteArray WriteVclStream(const TVclObject& root);
// False with nothing set when the bytes are no complete stream of one object (no "TPF0", a cut
// value, a type or length that cannot be, nesting beyond reason, bytes left after the object).
bool ReadVclStream(const QByteArray& bytes, TVclObject& root);
