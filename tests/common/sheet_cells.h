#pragma once
#include <QMap>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

// The cells of the first sheet of a workbook, by reference ("E1"), read back from its XML.
inline QMap<QString, QString> sheetCells(const QString& file) {
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    unzip.waitForFinished(60000);
    QXmlStreamReader xml(unzip.readAllStandardOutput());
    QMap<QString, QString> cells;
    QString ref;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == QLatin1String("c")) ref = xml.attributes().value("r").toString();
        else if (xml.name() == QLatin1String("t") || xml.name() == QLatin1String("v")) cells[ref] = xml.readElementText();
    }
    return cells;
}
