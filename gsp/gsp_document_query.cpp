// The GSP queries over documents of the current unit, reopened through the reopening protocol.
#include "gsp/gsp_document_query.h"

#include "common/document_reopeners.h"
#include "common/result_grid.h"
#include "gsp/query_menus.h"
#include "shell/shell_services.h"

#include <QAction>
#include <QPushButton>

// Runs a query over one view of GSP documents and reopens the focused row's document. The
// constructor turns the spec into the base window's query and adds the browse and modify commands,
// whose callback passes the mode to Reopen. Reopen asks the subclass for the document's name,
// hands it to the reopener and, after a change, repeats the current query and lets the subclass
// put the cursor back. spec.reopener is kept as a bare pointer, so its text must outlive the
// window.
TGspDocumentQuery::TGspDocumentQuery(const GspDocumentQuerySpec& spec, QWidget* parent)
    : TQueryWindow(QueryWindowSpec{.designSql = QStringLiteral(" select * from ") + QLatin1String(spec.view) + QStringLiteral(" where 1=1 "),
                                   .fields = spec.fields,
                                   .keyField = QLatin1String(spec.keyField),
                                   .countField = QLatin1String(spec.countField),
                                   .dateField = QLatin1String(spec.dateField),
                                   .dateCaption = spec.dateCaption,
                                   .endDayWhole = false,
                                   .unitCondition = true,
                                   .ownEntriesField = QLatin1String(spec.ownEntriesField)},
                   parent),
      reopener_(spec.reopener),
      documentWord_(spec.documentWord) {
    setWindowTitle(spec.title);
    const ReopenCommands commands =
        AddReopenCommands(this, spec.browseCaption, spec.modifyCaption, [this](char mode) { Reopen(mode); });
    BtnInmemo = commands.modifyButton;
    NBrowse = commands.browse;
    NModify = commands.modify;
}

void TGspDocumentQuery::AddGoodsLineItems() {
    AddMenuSeparator();
    const GoodsLineMenu goods = AddGoodsLineMenu(this);
    NRemainNum = goods.remainNum;
    NGoodsInfo = goods.goodsInfo;
}

void TGspDocumentQuery::UpdateActions() {
    const bool rows = dxDBGrid1->IsOpen() && dxDBGrid1->RecordCount() > 0;
    // The goods items are null until AddGoodsLineItems was called; qobject_cast returns null for
    // them, so the loop passes them over.
    QList<QObject*> commands{BtnInmemo, NBrowse, NModify, NRemainNum, NGoodsInfo};
    commands += RowCommands();
    for (QObject* c : commands) {
        if (auto* a = qobject_cast<QAction*>(c)) a->setEnabled(rows);
        else if (auto* w = qobject_cast<QWidget*>(c)) w->setEnabled(rows);
    }
}

void TGspDocumentQuery::Reopen(char mode) {
    if (dxDBGrid1->RecordCount() == 0) return;
    // Taken before the rows are read again, so that the cursor can be put back on the same
    // document.
    const QString document = FocusedDocument();
    const bool changed = ReopenDocument(QString::fromLatin1(reopener_), mode, document, documentWord_);
    SetFunctionCaption(windowTitle());
    if (!changed) return;
    dxDBGrid1->Open(dxDBGrid1->CurrentSql(), dxDBGrid1->CurrentValues());
    LocateDocument(document);
}
