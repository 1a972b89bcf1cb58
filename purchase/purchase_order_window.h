#pragma once
#include "common/grid_document_window.h"

struct TOrderHead;
struct TOrderLine;

// The purchase order: the grid document window over aIndent.
class TInDent_F : public TGridDocWindow {
    Q_OBJECT
public:
    explicit TInDent_F(QWidget* parent = nullptr);

    // Fills the window with a saved order for the reopeners: 'E' modify, '1' stock-in, any
    // other letter browse.  False when the order has no rows.
    bool LoadOrder(char mode, const QString& inDentNo);

protected:
    bool SaveNewDocument(QString& savedNo) override;
    bool SaveModifiedDocument() override;
    bool DeleteSavedRow(int row) override;
    bool SaveStockIn() override;
    bool CheckModifiedNumber() override;

private:
    TOrderHead head() const;
    QList<TOrderLine> lines() const;
    // Concise mode: the simple goods class exists, and the dialect can create what was typed.
    bool typedRecordsReady(const TOrderHead& h, const QList<TOrderLine>& ls) const;
};
