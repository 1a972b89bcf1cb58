#pragma once
#include "gsp/gsp_document_query.h"

// The medicine care query: the unit's care lines over a check-date range, each document
// reopened in the care window to be browsed or modified, and the care record printed.
class TMediCareQry_F : public TGspDocumentQuery {
    Q_OBJECT
public:
    explicit TMediCareQry_F(QWidget* parent = nullptr);

    QPushButton* btnPrint;

    void btnPrintClick();

protected:
    QString FocusedDocument() const override;   // the care number
    void LocateDocument(const QString& no) override;
    QList<QObject*> RowCommands() const override;
};

// A saved care document reopens through the reopening protocol as "ReopenMediCare" in a care
// window of its own, modally: 'E' to modify it, anything else to browse it.
