#include "platform/machine.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QPrinterInfo>
#include <QSysInfo>

QString ComputerName() { return QSysInfo::machineHostName(); }

QString LocalIPv4Address() {
    for (const QHostAddress& a : QNetworkInterface::allAddresses())
        if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) return a.toString();
    return QStringLiteral("127.0.0.1");
}

bool PrintersInstalled() { return !QPrinterInfo::availablePrinters().isEmpty(); }
