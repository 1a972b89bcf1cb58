#pragma once
#include "gsp/gsp_document_query.h"

// The goods flow query: the unit's flow rows, each month reopened in the goods flow window to be
// browsed or modified, and a whole month deleted.  A saved month reopens through the reopening
// protocol as "ReopenMateFlow" with the month as "YYYY-M".
class TMateFlowQry_F : public TGspDocumentQuery {
    Q_OBJECT
public:
    explicit TMateFlowQry_F(QWidget* parent = nullptr);

    QAction *NDelete, *NChkHistory;

    // 删除流向单: every row of the focused row's month of the unit, after the right and the question.
    void DeleteMonth();

protected:
    QString FocusedDocument() const override;   // the month, "YYYY-M"
    void LocateDocument(const QString& month) override;
    QList<QObject*> RowCommands() const override;
};
