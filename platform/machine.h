#pragma once
#include <QSizeF>
#include <QString>

// What the desktop knows of this computer and its printers.

// The computer's network name.
QString ComputerName();
// The first IPv4 address of this computer that is not the loopback, else "127.0.0.1".
QString LocalIPv4Address();
// True when at least one printer is installed.
bool PrintersInstalled();
// True when the default printer takes a page of `mm` (either way round); also without any
// printer, as the print then goes to a PDF of the page's own size.
bool DefaultPrinterTakesPaper(const QSizeF& mm);
