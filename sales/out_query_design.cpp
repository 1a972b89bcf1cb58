// The configuration the outgoing-document query windows share.
#include "sales/out_query_design.h"

#include "core/sys_para.h"
#include "sales/out_queries.h"
#include "shell/shell_services.h"

#include <QPushButton>

// Gives the bill query and the row query one starting spec, one way of withholding columns, the
// same document buttons and the same reread after a delete. One option list can feed both
// OfferedOutFields and HideOptionColumns, so a column that is not shown leaves the grid and, where
// hidesField is set, the field choice as well. The modify and audit buttons only pass a mode
// letter to the window's reopen function.
QueryWindowSpec OutQuerySpec(char kind) {
    return QueryWindowSpec{.listedFieldsOnly = true,
                           .dateField = QStringLiteral("PerOut_Date"),
                           .dateCaption = kind == 'Y' ? QStringLiteral("退货日期 从") : QStringLiteral("出库日期 从"),
                           .endDayWhole = false,
                           .unitCondition = true,
                           .ownEntriesField = QStringLiteral("Input_Man"),
                           .ownSalesField = QStringLiteral("Co_Seller")};
}

// The empty test must come first, since at(0) needs a character. Only that first one is compared,
// so a SeriesNo of "35" counts as '3'.
bool InOutSeries(const char* digits) {
    return !SysPara.SeriesNo.isEmpty() && QLatin1String(digits).contains(SysPara.SeriesNo.at(0));
}

QList<QueryField> OfferedOutFields(QList<QueryField> fields, const QList<OutColumnOption>& options) {
    // A withheld field stays in the list with visible off, so the list keeps its length and order.
    for (const OutColumnOption& o : options)
        for (QueryField& f : fields)
            if (!o.shown && o.hidesField && f.field == QLatin1String(o.field)) f.visible = false;
    return fields;
}

void HideOptionColumns(TResultGrid* grid, const QList<OutColumnOption>& options) {
    for (const OutColumnOption& o : options)
        if (!o.shown) grid->SetColVisible(QLatin1String(o.field), false);
}

OutDocumentButtons AddOutDocumentButtons(TQueryWindow* window, const std::function<void(char)>& reopen) {
    const OutDocumentButtons b{window->AddActionButton("BtnOutmemo", QStringLiteral("修改&E"), true),
                               window->AddActionButton("btnAudit", QStringLiteral("审核&U"), true),
                               window->AddActionButton("btnPrintOut", QStringLiteral("打印出库单&P"), true)};
    b.audit->setVisible(SysPara.NeedAudit.on());
    // Each lambda keeps its own copy of reopen, so the caller's function object may go out of
    // scope. The window as context ends the connection with it.
    QObject::connect(b.modify, &QPushButton::clicked, window, [reopen] { reopen('E'); });
    QObject::connect(b.audit, &QPushButton::clicked, window, [reopen] { reopen('V'); });
    QObject::connect(window->dxDBGrid1, &QAbstractItemView::doubleClicked, window, [reopen] { reopen('E'); });
    QObject::connect(b.print, &QPushButton::clicked, window,
                     [window] { PrintOutBill(window->dxDBGrid1->FocusedText(QStringLiteral("OutBase_No"))); });
    return b;
}

bool OutAuditOpen(const QString& auditState) {
    return auditState != QStringLiteral("通过") && auditState != QStringLiteral("不需审");
}

void RequeryOutList(TQueryWindow* window) {
    StepProgress(20);
    window->dxDBGrid1->Open(window->dxDBGrid1->CurrentSql(), window->dxDBGrid1->CurrentValues());
    window->UpdateActions();
    window->LoadDetail();
    HideProgress();
}
