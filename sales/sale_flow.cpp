// The course of the sales window's save around the save itself.
#include "sales/sale_flow.h"

#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/file_write_notice.h"
#include "core/local_config.h"
#include "core/local_files.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "platform/pos_devices.h"
#include "sales/checkout.h"
#include "sales/drawer_cash.h"
#include "sales/sale_amounts.h"
#include "sales/pos_devices.h"

#include "core/save_in_flight.h"

#include <QSqlQuery>
#include <optional>
#include <stdexcept>

namespace {
const QString kInDoubtHint = QStringLiteral("\r\n保存时连接中断，还不能确定本单是否已经保存。请不要修改本单，连接恢复后再按保存：程序会先查明，已保存的不会再保存一次。");

double num(const QString& s) { return StrToFloatSafe(QString(s).remove(',')); }

QString totalQty(const TSaleDoc& d) {
    double sum = 0;
    for (const TSaleLine& l : d.lines)
        if (l.counted()) sum += num(l.qty);
    return FormatQty(sum);
}
QString discountTotal(const TSaleDoc& d) {
    double sum = 0;
    for (const TSaleLine& l : d.lines)
        if (l.counted()) sum += SaleLineDiscount(num(l.price), num(l.unitPrice), num(l.qty));
    sum = RoundAmount(sum);
    return sum == 0 ? QString() : FormatAmt(sum);
}

// Under audit the state stored now decides, not the one the document was loaded with: another
// station may have audited it since.  False after showing why it could not be read.
bool readStoredAuditState(TSaleDoc& d) {
    if (d.isNew() || !SysPara.NeedAudit.on()) return true;
    try {
        QSqlQuery q = SqlExec(MainDatabase(), QStringLiteral("select max(Audit_State) from aOutMemo where ComUnit_ID=? and OutBase_No=?"),
                              {d.unit, d.no});
        if (q.next() && !q.value(0).isNull()) d.storedAuditState = q.value(0).toString().trimmed();
    } catch (const SqlError& e) {
        ReportSaveError(e, QStringLiteral("保存出库单失败："));
        return false;
    }
    return true;
}

// The operator's word before a saved document is saved under audit: modifying one already
// audited, and passing the audit now.  False when the save stops there.
bool auditConfirmed(const TSaleDoc& d, SaleCheckFocus& focus) {
    if (d.isNew() || !SysPara.NeedAudit.on()) return true;
    if (d.storedAuditState == QLatin1String("V") &&
        AskWarning(QStringLiteral("警告！此单据已被审核，确实要修改吗？\r\n注：当前情况下不能修改数量，否则库存会出错！")) != IDYES) {
        focus.closeWindow = true;
        return false;
    }
    if (!d.auditShown) return true;
    if (d.auditChoice == QLatin1String("V"))
        return AskYesNo(QStringLiteral("确认要审核通过吗？\r\n提示：审核通过后的单据将不能再审核和修改！\r\n"
                                              "如需更正审核通过后的单据，可新建一个相反数量的单据进行冲回！")) == IDYES;
    if (d.auditChoice != QLatin1String("U") && d.auditCaption) {
        ShowInfo(QStringLiteral("请选择审核状态！"));
        focus.field = QStringLiteral("eAudit_State");
        return false;
    }
    return true;
}
}  // namespace

TSaleReceipt SaleReceiptOf(const TSaleDoc& doc) {
    return {doc.amtModeName, totalQty(doc), doc.realAmt, doc.cash, doc.change, discountTotal(doc)};
}

QString WorkFile(const QString& name) {
    return JoinPath(AppSetup.WorkPath.isEmpty() ? AppSetup.AppPath : AppSetup.WorkPath, name);
}

bool WriteSaleReceipt(const QString& target, const QString& billNo, const TSaleReceipt& r) {
    try {
        PrintReceipt(target, billNo, r.amtModeName, r.totalQty, r.realAmt, r.cash, r.change, r.fitAmt);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("打印小票时出错：") + QString::fromStdString(e.what()));
        return false;
    }
    return true;
}

bool PrintSaleReceipt(const QString& billNo, const TSaleReceipt& r) {
    const bool byDesktop = SysPara.PrnByNotepad.on();
    const QString target = byDesktop ? WorkFile(QStringLiteral("mytinypage.txt")) : SysPara.LPTPort.trimmed();
    if (!WriteSaleReceipt(target, billNo, r)) return false;
    if (byDesktop && !SysPara.LPTPort.trimmed().isEmpty() && !PrintTextFile(target)) {
        ShowError(QStringLiteral("小票未能送到打印机：") + target);
        return false;
    }
    return true;
}

namespace {
// Committed: what follows lives outside the database.
bool afterSaved(const TSaleDoc& doc, bool posPanel, const QString& savedNo) {
    WriteAParaKeys(QStringLiteral("Prn"), {{QStringLiteral("LastOutBase_No"), savedNo},
                                           {QStringLiteral("LastOReal_Amt"), doc.realAmt},
                                           {QStringLiteral("LastOutAmt"), doc.cash}});
    if (posPanel) {
        try {
            AddShiftCash(num(doc.realAmt) - (doc.isNew() ? 0 : num(doc.loadedRealAmt)));
        } catch (const FileWriteFailed& e) {
            TellFileWriteFailure(e.path, e.result);   // a full disk fails every sale: one box is enough
        } catch (const std::exception& e) {
            ShowError(QString::fromStdString(e.what()));
        }
        if (doc.isNew() && SysPara.PrintPOSAfterSave.on())
            PrintSaleReceipt(savedNo, SaleReceiptOf(doc));
    }
    CustomerDisplay(QStringLiteral("ZL"), doc.change);
    CustomerDisplay(QStringLiteral("QL"), QStringLiteral("0"));
    DBVarObj->DataChanged = true;
    return true;
}

// The payment of a run, kept with it: the payment box's answer is not in the window, and a run
// found saved after a lost answer records and shows what was paid then.
void keepPayment(SaveInFlight* inFlight, const TSaleDoc& doc) {
    if (inFlight) inFlight->given = {doc.amtMode, doc.amtModeName, doc.cash, doc.change, doc.realAmt};
}
void takePayment(const SaveInFlight& inFlight, TSaleDoc& doc) {
    if (inFlight.given.size() != 5) return;
    doc.amtMode = inFlight.given[0];
    doc.amtModeName = inFlight.given[1];
    doc.cash = inFlight.given[2];
    doc.change = inFlight.given[3];
    doc.realAmt = inFlight.given[4];
}

// A save whose commit lost its answer is looked for before anything else: saved, the window
// goes on as after its save; not saved, it is saved now as any other.  Nothing: it is in doubt
// still (told).
std::optional<bool> savedInDoubt(SaveInFlight* inFlight) {
    if (!inFlight || !inFlight->InDoubt()) return false;
    try {
        return inFlight->WasSaved(MainDatabase());
    } catch (const SqlError& e) {
        ShowError(e.message + kInDoubtHint);
        return std::nullopt;
    }
}
}  // namespace

bool SaveSaleDocument(QWidget* owner, TSaleDoc& doc, bool posPanel, SaleCheckFocus& focus, QString& savedNo,
                      SaveInFlight* inFlight) {
    doc.posPanel = posPanel;
    const std::optional<bool> earlier = savedInDoubt(inFlight);
    if (!earlier) return false;
    if (*earlier) {
        savedNo = inFlight->result;
        takePayment(*inFlight, doc);
        ShowInfo(QStringLiteral("上次保存时与数据库服务器的连接中断，经查本单已经保存，单号") + savedNo + QStringLiteral("，未重复保存。"));
        return afterSaved(doc, posPanel, savedNo);
    }
    if (!readStoredAuditState(doc)) return false;
    if (ValidateSale(doc, focus)) return false;
    CustomerDisplay(QStringLiteral("ZJ"), doc.shouldAmt);
    CustomerDisplay(QStringLiteral("SX"), doc.cash);
    if (!auditConfirmed(doc, focus)) return false;
    if (doc.isNew() && (posPanel ? SysPara.PopCashPos : SysPara.PopCashForm).on()) {
        ChargeFields f{doc.amtMode, doc.amtModeName, doc.shouldAmt, doc.cash, doc.change, doc.realAmt};
        const bool showResult = posPanel ? SysPara.PopAmtPos.on() : !SysPara.NonePopAmtView.on();
        if (!ShowChargeDialog(owner, f, showResult)) return false;
        doc.amtMode = f.amtMode;
        doc.amtModeName = f.amtModeName;
        doc.cash = f.cash;
        doc.change = f.change;
        doc.realAmt = f.realAmt;
    }
    doc.shouldAmt = FormatAmt(SaleShouldAmt(doc));
    const auto afterModify = [&] {
        if (doc.isNew()) return;
        CustomerDisplay(QStringLiteral("ZL"), doc.change);
        CustomerDisplay(QStringLiteral("QL"), QStringLiteral("0"));
    };
    keepPayment(inFlight, doc);
    try {
        savedNo = SaveSale(MainDatabase(), doc, inFlight);
    } catch (const SaleRefused& e) {
        ShowInfo(e.message);
        afterModify();
        return false;
    } catch (const SqlError& e) {
        if (inFlight && inFlight->InDoubt()) ShowError(e.message + kInDoubtHint);
        else ReportSaveError(e, QStringLiteral("保存出库单失败："));
        afterModify();
        return false;
    }
    return afterSaved(doc, posPanel, savedNo);
}
