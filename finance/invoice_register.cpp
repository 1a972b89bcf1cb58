// The invoice registers of a sales-out or stock-in line as the documents and queries open
// them, and the invoice numbers of a sales-out document.
#include "finance/invoice_register.h"

#include "common/line_invoices.h"
#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "finance/invoice_form.h"

#include <QSqlQuery>

// Opens the invoice register of one saved document line and collects the invoice numbers of a
// sales-out document. Both public show functions pass their side record to one helper, which has
// the register checked, built and loaded before showing it modally. The checks run from the user's
// right to the line's data, and the first refusal ends the attempt with nullptr. At load time the
// functions are also registered as commands under their names.
TInvoiceForm* OpenLineInvoices(const InvoiceSide& side, const QString& caption, const QString& material, const QString& lineKey,
                               const QString& document, const QString& unitPrice, bool editable) {
    if (!DBVarObj->CheckPower(QString::fromUtf8(side.right))) return nullptr;
    if (material.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择") + SysPara.GoodsTitle + QStringLiteral("已存在的行！"));
        return nullptr;
    }
    if (lineKey.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("请选择已保存过的行！"));
        return nullptr;
    }
    if (document.trimmed().isEmpty()) {
        ShowWarning(QString::fromUtf8(side.emptyDocument));
        return nullptr;
    }
    const QString unit = DBVarObj->CurComUnitID;
    // Looked up only when a sales line is to be edited; a read-only request has nothing left to
    // restrict. The client is taken from the document's first line, RowNo=1.
    if (editable && &side == &kSaleInvoiceSide) {
        // A client barred from invoices sees his lines' invoices but changes none.
        const QList<QVariantList> client = SqlRows(MainDatabase(),
                                                   QStringLiteral("select c.Client_Name,c.Client_ID,c.Un_Invoice from aOutMemo o join aClient c "
                                                                  "on c.Client_ID=o.Client_ID2 and c.ComUnit_ID=o.ComUnit_ID "
                                                                  "where o.OutBase_No=? and o.ComUnit_ID=? and o.RowNo=1"),
                                                   {document, unit}, 1);
        // Only "Y" after trimming bars the client. A missing client row or an empty mark leaves
        // the register editable.
        if (!client.isEmpty() && client[0][2].toString().trimmed() == QLatin1String("Y")) {
            ShowWarning(client[0][0].toString().trimmed() + '[' + client[0][1].toString().trimmed() +
                        QStringLiteral("] 已被禁止开发票，只能浏览开票信息！"));
            // The register still opens after the warning, but read-only.
            editable = false;
        }
    }
    auto* form = new TInvoiceForm(side);
    form->setWindowTitle(caption);
    // The form has no parent yet, so a failed load must delete it here. After success the caller
    // receives the pointer.
    if (!form->Load(material.trimmed(), lineKey.trimmed(), document.trimmed(), unitPrice.trimmed(), editable)) {
        delete form;
        return nullptr;
    }
    return form;
}

namespace {
// A nullptr means there is nothing to show, so the refusal simply ends the call.
void showLineInvoices(const InvoiceSide& side, const QString& caption, const QString& material, const QString& lineKey,
                      const QString& document, const QString& unitPrice, bool editable) {
    if (TInvoiceForm* form = OpenLineInvoices(side, caption, material, lineKey, document, unitPrice, editable)) ShowModalWindow(form);
}
}  // namespace

// The line key of a sales-out line is its Order_ID.
void ShowSaleInvoice(const QString& caption, const QString& material, const QString& orderID, const QString& outBaseNo,
                     const QString& unitPrice, bool editable) {
    showLineInvoices(kSaleInvoiceSide, caption, material, orderID, outBaseNo, unitPrice, editable);
}

// The line key of a stock-in line is its List_No.
void ShowBuyInvoice(const QString& caption, const QString& material, const QString& listNo, const QString& inWareNo,
                    const QString& unitPrice, bool editable) {
    showLineInvoices(kBuyInvoiceSide, caption, material, listNo, inWareNo, unitPrice, editable);
}

// Numbers keep the order in which they are first met: lines with A1 and A1, then invoices A2 and
// A1, give "A1;A2". A blank document number gives an empty text without a query.
QString GetInvoiceNos(const QString& outBaseNo) {
    if (outBaseNo.trimmed().isEmpty()) return QString();
    const QString unit = DBVarObj->CurComUnitID;
    QStringList nos;
    // Both queries must take the document first and the unit second, and return the number in
    // their first column.
    const auto add = [&](const QString& sql) {
        for (const QVariantList& row : SqlRows(MainDatabase(), sql, {outBaseNo.trimmed(), unit})) {
            const QString no = row[0].toString().trimmed();
            if (!no.isEmpty() && !nos.contains(no)) nos << no;
        }
    };
    add(QStringLiteral("select Invoice_No from aOutMemo where OutBase_No=? and ComUnit_ID=? and Invoice_No<>'' order by RowNo"));
    // Empty numbers are not filtered in this query; the helper above drops them.
    add(QStringLiteral("select Sale_InVoiceNo from aSaleInvoice where OutBase_No=? and ComUnit_ID=? order by Order_ID,RowNo"));
    return nos.join(QLatin1Char(';'));
}

namespace {
// Both show functions are registered with the same signature type, so their parameter lists must
// stay alike.
const bool registered = [] {
    RegisterCommand<ShowLineInvoices>(QStringLiteral("ShowSaleInvoice"), ShowSaleInvoice);
    RegisterCommand<ShowLineInvoices>(QStringLiteral("ShowBuyInvoice"), ShowBuyInvoice);
    RegisterCommand<QString(const QString&)>(QStringLiteral("GetInvoiceNos"), GetInvoiceNos);
    return true;
}();
}  // namespace
