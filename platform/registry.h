#pragma once
#include <QString>

// The keys and values that the program kept in the Windows registry (ODBC data sources and
// drivers, the SQL Server key) live in one ini file of the home folder: one section per key
// path, written with '\' as in the registry.
class TRegistry {
public:
    explicit TRegistry(const QString& iniPath);

    // Opens a key; with create, a missing key is made. False when it cannot be.
    bool OpenKey(const QString& path, bool create);
    bool KeyExists(const QString& path) const;
    bool WriteString(const QString& name, const QString& value);
    bool WriteInteger(const QString& name, int value);
    QString ReadString(const QString& name) const;
    bool DeleteKey(const QString& path);   // the key and every key below it

private:
    bool writable() const;
    QString path_;
    QString current_;
};
