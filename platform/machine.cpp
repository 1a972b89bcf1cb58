/*
 * Answers questions about this computer from what Qt reports at the moment of each call, so
 * nothing is kept between calls. The paper check asks the default printer first for its largest
 * custom page and then for its list of named sizes.
 */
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

bool DefaultPrinterTakesPaper(const QSizeF& mm) {
    const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
    if (printer.isNull()) return true;
    // Sizes match when each side differs by less than 1 mm, so 215.9 and 216 are one width while
    // 210 and 215.9 are not.
    const auto near = [](double a, double b) { return qAbs(a - b) < 1; };
    const auto same = [&](const QSizeF& p) {
        return (near(p.width(), mm.width()) && near(p.height(), mm.height())) ||
               (near(p.width(), mm.height()) && near(p.height(), mm.width()));
    };
    const auto holds = [&mm](const QSizeF& p) {
        return (p.width() >= mm.width() && p.height() >= mm.height()) || (p.width() >= mm.height() && p.height() >= mm.width());
    };
    // The largest custom page may hold the sheet turned: 297 × 210 fits into 210 × 297.
    if (printer.supportsCustomPageSizes() && holds(printer.maximumPhysicalPageSize().size(QPageSize::Millimeter)))
        return true;
    for (const QPageSize& size : printer.supportedPageSizes())
        if (same(size.size(QPageSize::Millimeter))) return true;
    return false;
}
