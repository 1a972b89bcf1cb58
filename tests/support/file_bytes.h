#pragma once
// A file's bytes as a test puts them there and reads them back.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

// "(missing)" for a file that cannot be read.
inline QByteArray BytesOfFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

inline void PutFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}
