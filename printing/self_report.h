#pragma once
#include <QString>
#include <QVariantList>

class TBeginPrint_F;

// The statement of a kind's custom format over one document, narrowed to the current unit,
// with its bound values. Empty sql for a kind without custom formats.
struct TSelfReportStatement {
    QString sql;
    QVariantList values;
    QString folder;   // "RptOut", "RptIn", "RptPrice"
    QStringList aliases;   // the columns' names, in order
};
TSelfReportStatement SelfReportStatement(const QString& kind, const QString& billNo, const QString& billSql,
                                         const QVariantList& billValues, bool nonePrice);

// The custom format of the print dialog's kind: 'P' previews it over the document (from where it
// prints), 'E' opens it in the report editor; a missing template starts a new one.
void RunSelfReport(TBeginPrint_F& dialog, char mode);
