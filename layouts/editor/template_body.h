#pragma once
#include <QByteArray>
#include <QString>

class TReport;

// The body of a report template: our own stream of a designed report's bands and items.
//
//   quint32 0x4F525254 ("ORRT"), quint16 version (1)
//   QVariantMap  the report's settings (paper, margins, title, options, designer settings)
//   quint32      band count; per band:
//       qint32 kind (TBandKind), double height (pixels), QVariantMap the band's designer settings,
//       quint32 item count; per item, in drawing order:
//           QString kind name (a registered item kind, "TQRLabel" …), QVariantMap its settings
//
// QDataStream of Qt 6.0, big-endian. Maps are written in key order, so a report written twice
// gives the same bytes. Positions are the engine's pixels (3.77 to the millimetre).
QByteArray WriteTemplateBody(const TReport& report);
// Reads a body into `report` (bands appended to an empty report); false with the reason when a
// kind is not registered or the body is damaged, and then the report is left as it was.
bool ReadTemplateBody(const QByteArray& body, TReport& report, QString* error);
// A copy of a designed report's bands and settings, without handlers or bound rows.
void CopyDesign(const TReport& from, TReport& to);
