// The course of the sales window's save around the save itself.
#include "sales/sale_flow.h"

#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "core/vxvar.h"
#include "platform/pos_devices.h"
#include "sales/checkout.h"

#include <stdexcept>

namespace {
bool yes(const QString& flag) { return flag == QLatin1String("Y"); }
double num(const QString& s) { return MVars->StrToFloatSafe(QString(s).remove(',')); }

QString totalQty(const TSaleDoc& d) {
    double sum = 0;
    for (const TSaleLine& l : d.lines)
        if (l.counted()) sum += num(l.qty);
    return MVars->FormatQty(sum);
}
QString discountTotal(const TSaleDoc& d) {
    double sum = 0;
    for (const TSaleLine& l : d.lines)
        if (l.counted()) sum += (num(l.price) - num(l.unitPrice)) * num(l.qty);
    return sum == 0 ? QString() : MVars->FormatAmt(sum);
}
}  // namespace

TSaleReceipt SaleReceiptOf(const TSaleDoc& doc) {
    return {doc.amtModeName, totalQty(doc), doc.realAmt, doc.cash, doc.change, discountTotal(doc)};
}

bool PrintSaleReceipt(const QString& billNo, const TSaleReceipt& r) {
    const bool byDesktop = yes(SysPara.PrnByNotepad);
    const QString target = byDesktop ? MVars->JoinPath(AppSetup.WorkPath.isEmpty() ? AppSetup.AppPath : AppSetup.WorkPath,
                                                       QStringLiteral("mytinypage.txt"))
                                     : SysPara.LPTPort.trimmed();
    try {
        VxVarObj->PrintReceipt(target, billNo, r.amtModeName, r.totalQty, r.realAmt, r.cash, r.change, r.fitAmt);
    } catch (const std::exception& e) {
        MVars->ShowError(QStringLiteral("打印小票时出错：") + QString::fromStdString(e.what()));
        return false;
    }
    if (byDesktop && !SysPara.LPTPort.trimmed().isEmpty() && !PrintTextFile(target)) {
        MVars->ShowError(QStringLiteral("小票未能送到打印机：") + target);
        return false;
    }
    return true;
}

bool SaveSaleDocument(QWidget* owner, TSaleDoc& doc, bool posPanel, SaleCheckFocus& focus, QString& savedNo) {
    doc.posPanel = posPanel;
    if (ValidateSale(doc, focus)) return false;
    VxVarObj->CustomerDisplay(QStringLiteral("ZJ"), doc.shouldAmt);
    VxVarObj->CustomerDisplay(QStringLiteral("SX"), doc.cash);
    if (doc.isNew() && yes(posPanel ? SysPara.PopCashPos : SysPara.PopCashForm)) {
        ChargeFields f{doc.amtMode, doc.amtModeName, doc.shouldAmt, doc.cash, doc.change, doc.realAmt};
        const bool showResult = posPanel ? yes(SysPara.PopAmtPos) : !yes(SysPara.NonePopAmtView);
        if (!ShowChargeDialog(owner, f, showResult)) return false;
        doc.amtMode = f.amtMode;
        doc.amtModeName = f.amtModeName;
        doc.cash = f.cash;
        doc.change = f.change;
        doc.realAmt = f.realAmt;
    }
    doc.shouldAmt = MVars->FormatAmt(SaleShouldAmt(doc));
    const auto afterModify = [&] {
        if (doc.isNew()) return;
        VxVarObj->CustomerDisplay(QStringLiteral("ZL"), doc.change);
        VxVarObj->CustomerDisplay(QStringLiteral("QL"), QStringLiteral("0"));
    };
    try {
        savedNo = SaveSale(MainDatabase(), doc);
    } catch (const SaleRefused& e) {
        MVars->ShowInfo(e.message);
        afterModify();
        return false;
    } catch (const SqlError& e) {
        MVars->ReportSaveError(e, QStringLiteral("保存出库单失败："));
        afterModify();
        return false;
    }
    // Committed: what follows lives outside the database.
    DBVarObj->WriteAPara(QStringLiteral("Prn"), QStringLiteral("LastOutBase_No"), savedNo);
    DBVarObj->WriteAPara(QStringLiteral("Prn"), QStringLiteral("LastOReal_Amt"), doc.realAmt);
    DBVarObj->WriteAPara(QStringLiteral("Prn"), QStringLiteral("LastOutAmt"), doc.cash);
    if (posPanel) {
        try {
            AddShiftCash(num(doc.realAmt) - (doc.isNew() ? 0 : num(doc.loadedRealAmt)));
        } catch (const std::exception& e) {
            MVars->ShowError(QString::fromStdString(e.what()));
        }
        if (doc.isNew() && yes(SysPara.PrintPOSAfterSave))
            PrintSaleReceipt(savedNo, SaleReceiptOf(doc));
    }
    VxVarObj->CustomerDisplay(QStringLiteral("ZL"), doc.change);
    VxVarObj->CustomerDisplay(QStringLiteral("QL"), QStringLiteral("0"));
    DBVarObj->DataChanged = true;
    return true;
}
