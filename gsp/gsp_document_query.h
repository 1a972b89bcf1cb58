#pragma once
#include "common/query_window.h"

class QAction;
class QPushButton;

// A GSP document query: its view and fields, the date its range limits, its title, and what
// reopens its documents: the reopener's name in the reopening protocol, the word the opener's
// messages use for the document and the captions of the browse and modify items.
struct GspDocumentQuerySpec {
    const char* view;
    QList<QueryField> fields;
    const char* keyField;
    const char* dateField;
    QString dateCaption;
    QString title;
    const char* reopener;
    QString documentWord;
    QString browseCaption;
    QString modifyCaption;
    const char* countField = "Material_ID";   // the footer counts the rows under it
    const char* ownEntriesField = "";         // restriction VT: only the operator's own entries
};

// A condition-builder query over the current unit's rows of GSP documents: 修改(&E), a double
// click and the menu's modify item (F2) reopen the focused row's document to modify it, the
// browse item (F5) to browse it; after a saved change the rows are read again and the cursor
// stands on that document.  The window adds its own commands, then the goods line's items
// (库存数量, the goods dictionary) with AddGoodsLineItems.
class TGspDocumentQuery : public TQueryWindow {
    Q_OBJECT
public:
    TGspDocumentQuery(const GspDocumentQuerySpec& spec, QWidget* parent);

    QPushButton* BtnInmemo;
    QAction *NBrowse, *NModify, *NRemainNum = nullptr, *NGoodsInfo = nullptr;

    // 'E' to modify, '0' to browse the focused row's document.
    void Reopen(char mode);
    void UpdateActions() override;

protected:
    void AddGoodsLineItems();
    // The focused row's document as its reopener names it.
    virtual QString FocusedDocument() const = 0;
    // Puts the cursor on the document's first row after the rows were read again.
    virtual void LocateDocument(const QString& document) = 0;
    // The window's own commands that need rows.
    virtual QList<QObject*> RowCommands() const { return {}; }

private:
    const char* reopener_;
    QString documentWord_;
};
