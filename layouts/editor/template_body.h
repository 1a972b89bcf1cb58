#pragma once
#include <QByteArray>
#include <QString>

class TReport;

// The body of a report template: the report's component stream as every installation of the
// program writes it ("TPF0", see vcl_stream.h): the report (TQuickRep) with its bands (TQRBand)
// and their printables (TQRLabel, TQRDBText, TQRExpr, TQRSysData, TQRShape, TQRImage,
// TQRDBImage, TQRLabel2) as children. Positions go both as screen pixels and as tenths of a
// millimetre (Size.Values, Page.Values). What the designer does not know of a component (its
// other properties) is kept with it and written back unchanged.
QByteArray WriteTemplateBody(const TReport& report);
// Reads a body into `report` (bands appended to an empty report); false with the reason when a
// class is not one of the template's or the body is damaged, and then the report is left as it
// was. Bodies that earlier versions of this program saved in a stream of their own are read too.
bool ReadTemplateBody(const QByteArray& body, TReport& report, QString* error);
// A copy of a designed report's bands and settings, without handlers or bound rows.
void CopyDesign(const TReport& from, TReport& to);

// The stream earlier versions of this program wrote ("ORRT"); read only.
bool ReadOwnTemplateBody(const QByteArray& body, TReport& report, QString* error);
