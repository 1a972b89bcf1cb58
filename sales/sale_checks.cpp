// The checks of a sales-out document before it is saved.
#include "sales/sale_checks.h"

#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "purchase/typed_records.h"
#include "core/command_registry.h"
#include "goods/goods_services.h"

#include <QHash>
#include <algorithm>
#include <QSet>
#include <cmath>

namespace {
// Strips thousands commas first, so a shown "1,250.5" is read as 1250.5. The comparisons below go
// through here instead of comparing texts.
double num(const QString& s) { return StrToFloatSafe(QString(s).remove(',')); }
QString agioWord() { return SysPara.AgioTitle.isEmpty() ? QStringLiteral("折扣") : SysPara.AgioTitle; }
QString row(int r) { return QString::number(r); }

// A query that fails counts as one that found nothing; a lost link to the server stops the
// checks instead (ValidateSale tells it), for a client or goods is not wrong for that.
QString lookup(const QString& sql, const QVariantList& values) { return SqlLookup(sql, values); }

// Blank passes, so a caller that requires a value has to test for blank itself. CheckNumLimit
// reports a bad number by throwing, and whatever it throws becomes false here, so the caller can
// show a message of its own.
bool numberFits(const QString& text) {
    if (text.trimmed().isEmpty()) return true;
    try {
        CheckNumLimit(QString(text).remove(','));
        return true;
    } catch (...) {
        return false;
    }
}

QString norm(const QString& text) { return CheckNumText(QString(text).remove(',')); }

// Two lines of the same goods (and batch) that must be one.
QString repeatText(int r, int other, const TSaleLine& l, bool withBatch, const QString& note) {
    return QStringLiteral("第") + row(r) + QStringLiteral("行和") + row(other) + QStringLiteral("行的") + GoodsWord() +
           QStringLiteral("重复，\n均为") + l.name + l.pattern + (withBatch ? QStringLiteral(" 批号") + l.batchNo : QString()) +
           QStringLiteral("，请手工合并为一行\n") + note;
}

// The concise mode's typed texts that its goods records cannot hold (GBK bytes).
QString overlongTypedText(const TSaleLine& l) {
    // The limits count GBK bytes and not characters: a Chinese character takes two, so 120 bytes
    // hold 60 of them. The first text over its limit decides the message, and an empty result
    // means that all four fit.
    const QString origin = SysPara.CreateAddrTitle.trimmed().isEmpty() ? QStringLiteral("产地") : SysPara.CreateAddrTitle.trimmed();
    if (GbkLength(l.name) > 120) return GoodsWord() + QStringLiteral("名称超长，最长120位！");
    if (GbkLength(l.unitName) > 12) return QStringLiteral("单位超长，最长12位！");
    if (GbkLength(l.pattern) > 60) return QStringLiteral("规格超长，最长60位！");
    if (GbkLength(l.origin) > 60) return origin + QStringLiteral("超长，最长60位！");
    return QString();
}

// The course of one run: where it stopped and which questions "全是" silenced.
class Checks {
public:
    // Both arguments are kept by reference, so what the checks fill in or rewrite lands directly
    // in the caller's document and stays there even when a later check stops the save.
    Checks(TSaleDoc& d, SaleCheckFocus& f) : d_(d), f_(f) {}
    bool run();

private:
    bool stopInfo(const QString& msg, const QString& field) { return stopAt(msg, field, 0, {}, MsgIcon::Information); }
    bool stopWarning(const QString& msg, const QString& field) { return stopAt(msg, field, 0, {}, MsgIcon::Warning); }
    bool stopLine(const QString& msg, int r, const QString& column, MsgIcon icon = MsgIcon::Information) {
        return stopAt(msg, {}, r, column, icon);
    }
    // Shows the message, records where the cursor goes and returns true, so that a check can end
    // with "return stop...". A header stop names a field and leaves the row at 0; a line stop
    // gives a row counted from 1 and a column.
    bool stopAt(const QString& msg, const QString& field, int r, const QString& column, MsgIcon icon) {
        if (icon == MsgIcon::Warning) ShowWarning(msg);
        else if (icon == MsgIcon::Error) ShowError(msg);
        else ShowInfo(msg);
        f_ = {field, r, column, {}, 0};
        return true;
    }
    // A question: No stops with the cursor where given.
    bool refusedQuestion(const QString& msg, bool warning, const QString& field, int r = 0, const QString& column = {}) {
        // The result is inverted: true means the operator did not say Yes and the save stops.
        // Callers put this call last in their condition, so the question appears only once the
        // other parts hold.
        const int answer = warning ? AskWarning(msg) : AskYesNo(msg);
        if (answer == IDYES) return false;
        f_ = {field, r, column, {}, 0};
        return true;
    }
    bool header();
    bool concise();
    bool lines();
    bool stock();
    bool afterLines();
    bool batchShort(int r, const TSaleLine& l, const QString& text, double stock, double increase);
    bool repeatedGoods(int i, double stock, bool byBatch, bool permit);
    bool stopRepeat(int r, int other, const QString& msg, MsgIcon icon = MsgIcon::Information);
    bool mergedLine(int r, TSaleLine& l);
    bool auditShort(int r, const TSaleLine& l, const QString& text);
    // A line without a warehouse of its own is measured in the document's warehouse.
    QString storeOf(const TSaleLine& l) const { return l.storeID.trimmed().isEmpty() ? d_.storeID : l.storeID; }
    double remain(const TSaleLine& l);
    double ownRowRemain(const TSaleLine& l);

    TSaleDoc& d_;
    SaleCheckFocus& f_;
    // One flag for each kind of question, so "全是" to a price warning does not silence a stock
    // warning. They last for one run only, since ValidateSale builds a new object each time.
    bool allLowest_ = false, allShort_ = false, allHeld_ = false;
};

// Runs first because it also completes the document: it clears placeholder texts, sets defaults,
// takes over the client's type, and in the concise mode fills in the client and goods ids. The
// line and stock checks read those values. Within it, a blank entry is reported before an entry
// that could not be matched to a name.
bool Checks::header() {
    // The combo's placeholder counts as no choice; left in place it would pass for a typed number
    // in the length tests below.
    if (d_.fixNo == QStringLiteral("请选择...")) d_.fixNo.clear();
    if (d_.carNo == QStringLiteral("请选择...")) d_.carNo.clear();
    if (!MVars->LogDateText.isEmpty() && d_.outDate > MVars->LogDateText &&
        refusedQuestion(QStringLiteral("出库日期 大于 系统日期") + MVars->LogDateText + QStringLiteral("，保存吗？"), true,
                        QStringLiteral("ePerOut_Date")))
        return true;
    const bool repairKind = d_.outBillKind != 'B' && d_.outBillKind != 'D' && d_.outBillKind != 'K';
    // Numbers of up to 8 characters, blank included, only raise this question and are never looked
    // up. From 9 characters on, the next block checks the number against bCarFix, so exactly one
    // of the two applies.
    if (SysPara.SeriesNo == QLatin1String("4") && d_.isNew() && d_.repairShown && repairKind && d_.fixNo.trimmed().size() < 9 &&
        refusedQuestion(QStringLiteral("报修单号不存在或不正确，继续保存吗？"), true, QStringLiteral("eFix_No")))
        return true;
    if (SysPara.SeriesNo == QLatin1String("4") && d_.isNew() && d_.fixNo.trimmed().size() > 8) {
        // The coalesce turns a null CurState into "-", so that a repair order without a state is
        // not mistaken for one that was not found, which gives an empty text.
        const QString state = lookup(QStringLiteral("select coalesce(CurState,'-') from bCarFix where Fix_No=? and ComUnit_ID=?"),
                                     {d_.fixNo.trimmed(), d_.unit});
        if (state.isEmpty()) return stopWarning(QStringLiteral("报修单号输入错误！"), QStringLiteral("eFix_No"));
        if (state == QLatin1String("S") &&
            refusedQuestion(QStringLiteral("警告：此领料单保存后将不能再结算，因为其关联的报修单") + d_.fixNo.trimmed() +
                                QStringLiteral("已被结算，保存吗？"),
                            true, QStringLiteral("eFix_No")))
            return true;
    }
    if (d_.storeShown && d_.storeID.trimmed().isEmpty()) return stopInfo(QStringLiteral("仓库不能为空！"), QStringLiteral("eStorePos_ID"));
    if (d_.clientTypeShown && d_.clientType.trimmed().isEmpty())
        return stopInfo(QStringLiteral("客户类别不能为空！"), QStringLiteral("eClientType_ID"));
    if (d_.amtMode.trimmed().isEmpty()) return stopInfo(QStringLiteral("付款方式不能为空！"), QStringLiteral("eAmtMode_ID"));
    // An id with a blank name is one that was never matched to a warehouse. It gets an error
    // message of its own, after the plain "must not be empty" stops.
    if (d_.storeShown && d_.storeName.trimmed().isEmpty())
        return stopAt(QStringLiteral("仓库输入错误！"), QStringLiteral("eStorePos_ID"), 0, {}, MsgIcon::Error);
    // A blank name alone does not condemn the payment mode: the table is asked for the id as well,
    // and only when that gives nothing either does the check stop.
    if (d_.amtModeName.trimmed().isEmpty() &&
        lookup(QStringLiteral("select AmtMode_Name from cAmtMode where AmtMode_ID=?"), {StrToIntSafe(d_.amtMode)}).isEmpty())
        return stopAt(QStringLiteral("付款方式输入错误！"), QStringLiteral("eAmtMode_ID"), 0, {}, MsgIcon::Error);
    if (d_.bizTypeShown) {
        if (d_.bizType.trimmed().isEmpty()) return stopInfo(QStringLiteral("业务类型不能为空！"), QStringLiteral("eoBizType_ID"));
        if (d_.bizTypeName.trimmed().isEmpty())
            return stopAt(QStringLiteral("业务类型输入错误！"), QStringLiteral("eoBizType_ID"), 0, {}, MsgIcon::Error);
    } else if (d_.bizType.trimmed().isEmpty()) {
        // Without the business type box on screen a blank type cannot be the operator's mistake,
        // so a default is filled in instead of stopping. A type that is already set stays.
        d_.bizType = SysPara.SeriesNo == QLatin1String("5") ? QStringLiteral("1") : QStringLiteral("2");
    }
    if (d_.trafficModeShown) {
        if (d_.trafficMode.trimmed().isEmpty()) return stopInfo(QStringLiteral("运输方式不能为空！"), QStringLiteral("eTrafficMode_ID"));
        if (d_.trafficModeName.trimmed().isEmpty())
            return stopAt(QStringLiteral("运输方式输入错误！"), QStringLiteral("eTrafficMode_ID"), 0, {}, MsgIcon::Error);
    }
    // An empty answer converts to 0 just as a count of zero does, so an unknown type and a failed
    // query both stop here.
    if (d_.clientTypeShown &&
        lookup(QStringLiteral("select count(*) from cClientType where ClientType_ID=?"), {d_.clientType.trimmed()}).toInt() == 0)
        return stopAt(QStringLiteral("客户类别输入错误！"), QStringLiteral("eClientType_ID"), 0, {}, MsgIcon::Error);
    // A transfer's client is its destination warehouse, which the save makes a client itself.
    if (!d_.client.trimmed().isEmpty() && !d_.destStoreShown) {
        const QString type = lookup(QStringLiteral("select ClientType_ID from aClient where Client_ID=? and ComUnit_ID=?"),
                                    {d_.client.trimmed(), d_.unit});
        // A blank client is let through at this point because the concise mode finds or creates it
        // only further down; the test for a blank client follows after that.
        if (type.isEmpty()) return stopWarning(QStringLiteral("客户输入错误！"), QStringLiteral("eClient_ID2"));
        if (type != d_.clientType.trimmed()) {
            // A mismatch is an error only when the operator can see the type box. When it is
            // hidden, the document silently takes the type stored with the client.
            if (d_.clientTypeShown) return stopWarning(QStringLiteral("客户输入与客户类别不匹配！"), QStringLiteral("eClient_ID2"));
            d_.clientType = type;
        }
        // Mode -1 pays from the client's card, so the card must not be disabled and must hold the
        // money. This has to come before the automatic choice of mode further down, which may
        // replace the -1.
        if (d_.amtMode.trimmed() == QLatin1String("-1")) {
            const QString status = lookup(QStringLiteral("select Card_Status from aClient where Client_ID=? and ComUnit_ID=?"),
                                          {d_.client.trimmed(), d_.unit});
            if (status == QLatin1String("N"))
                return stopWarning(QStringLiteral("此客户的会员卡已被禁用！在会员管理中可以对会员卡状态进行设置。"), QStringLiteral("eLeaguer_Card"));
            const double balance = num(lookup(QStringLiteral("select CardRemain_Amt from aClient where Client_ID=? and ComUnit_ID=?"),
                                              {d_.client.trimmed(), d_.unit}));
            // A saved document needs only what the payment grew by: loaded with 100 and now 130,
            // the card must cover 30. If the amount stayed the same or fell, the balance is not
            // tested.
            const double real = num(d_.realAmt) - (d_.isNew() ? 0 : num(d_.loadedRealAmt));
            if (real > 0 && balance < real)
                return stopWarning(QStringLiteral("卡内余额不足！还剩") + FormatAmt(balance) + QStringLiteral("元"),
                                   QStringLiteral("eAmtMode_ID"));
        }
    }
    if (d_.destStoreShown) {
        if (d_.destStoreID.trimmed().isEmpty()) return stopInfo(QStringLiteral("目的仓库不能为空！"), QStringLiteral("eStorePos_ID2"));
        if (d_.destStoreID.trimmed() == d_.storeID.trimmed())
            return stopInfo(QStringLiteral("源仓库不能等于目的仓库！"), QStringLiteral("eStorePos_ID2"));
    }
    if (SysPara.SysModel == 1) {
        // In the concise mode the first line needs a name; otherwise it needs a goods id. Only the
        // first line is looked at here, and later lines without a name are skipped by the line
        // checks.
        if (concise()) return true;
    } else if (d_.lines.isEmpty() || d_.lines[0].goods.trimmed().isEmpty()) {
        return stopLine(QStringLiteral("请双击光标所在处选择") + GoodsWord() + QStringLiteral("！"), 1, QStringLiteral("编号"));
    }
    // Tested after concise() has had its chance to fill in the client. It applies to transfers
    // too, although they skipped the client lookup above.
    if (d_.client.trimmed().isEmpty()) return stopInfo(QStringLiteral("客户不能为空！"), QStringLiteral("eClient_ID2"));
    double total = 0;
    // The sum is signed, so lines of 5 and -5 also add up to zero and raise the question.
    for (const TSaleLine& l : d_.lines) total += num(l.qty);
    if (d_.shown && total == 0 &&
        refusedQuestion(QStringLiteral("数量合计为零，确实要保存吗？"), false, {}, 1, QStringLiteral("数量")))
        return true;
    if (SysPara.NeedAudit.on() && d_.auditShown && d_.auditChoice.isEmpty())
        return stopInfo(QStringLiteral("请设置审核状态！"), QStringLiteral("eAudit_State"));
    // Unless switched off, the payment mode follows the amounts. With 100 due, 0 received gives
    // mode 5 and 60 received gives mode 0. With 100 received, a leftover 0 or 5 becomes 1, while
    // another mode the operator chose stays.
    if (!SysPara.OutNotAutoAmtMode.on()) {
        const double real = num(d_.realAmt), due = num(d_.shouldAmt);
        if (real == 0) d_.amtMode = QStringLiteral("5");
        else if (real < due) d_.amtMode = QStringLiteral("0");
        else if (d_.amtMode == QLatin1String("0") || d_.amtMode == QLatin1String("5")) d_.amtMode = QStringLiteral("1");
    }
    if (d_.posPanel && !d_.change.trimmed().isEmpty() && num(d_.change) < 0)
        return stopWarning(QStringLiteral("找零金额不能为负数"), QStringLiteral("eCash"));
    // These limits are tested on the texts as typed, before the loop below rewrites them, so the
    // operator is sent back to the field that still shows what was entered.
    if (!numberFits(d_.trafficFee)) return stopWarning(QStringLiteral("运费录入错误！"), QStringLiteral("eTraffic_Fee"));
    if (!numberFits(d_.realAmt)) return stopWarning(QStringLiteral("金额录入错误！"), QStringLiteral("eOReal_Amt"));
    if (!numberFits(d_.clientPrize)) return stopWarning(QStringLiteral("客户返利录入错误！"), QStringLiteral("eClient_Prize"));
    // The fields are rewritten in place through pointers, so the save receives the normalised
    // texts without thousands commas.
    for (QString* f : {&d_.trafficMode, &d_.trafficFee, &d_.shouldAmt, &d_.realAmt, &d_.carKm, &d_.clientPrize}) *f = norm(*f);
    for (QString& p : d_.points) p = norm(p);
    if (d_.auditDate.trimmed().isEmpty()) d_.auditDate = QStringLiteral("1900-01-01");
    if (d_.outName.trimmed().isEmpty()) d_.outName = CurOperator.OperatorName;
    // Left out when OutSaveHint is on, because afterLines() then asks its own question about the
    // debt and the operator would have to answer twice. AccDefAmt turns off both questions.
    if (d_.realAmtShown && !SysPara.AccDefAmt.on() && !SysPara.OutSaveHint.on() && num(d_.realAmt) != num(d_.shouldAmt) &&
        refusedQuestion(QStringLiteral("应收金额与实收金额不相等，确实要保存吗？"), false, QStringLiteral("eOReal_Amt")))
        return true;
    return false;
}

// The concise mode names its client and goods as typed: found by name, else created at once
// (they stay even when a later check stops the save).
bool Checks::concise() {
    if (d_.lines.isEmpty() || d_.lines[0].name.trimmed().isEmpty())
        return stopLine(QStringLiteral("第一行必须输入") + GoodsWord() + QStringLiteral("！"), 1, QStringLiteral("名称"));
    // With the client hidden, sales go to this one general client, whatever name the document
    // carried.
    if (SysPara.HideClient.on()) d_.clientName = QStringLiteral("普通个人客户");
    QString client;
    // When the command fails, the document keeps the client id it had; if that is blank, the test
    // for an empty client in header() stops the save.
    if (RunCommand<bool(const QString&, const QString&, QString&)>(QStringLiteral("FindOrAddClient"), d_.clientType.trimmed(), d_.clientName,
                                                                   client)) d_.client = client;
    if (!EnsureMaterialClass(QStringLiteral("50"))) {   // it has said why
        f_ = {{}, 1, QStringLiteral("名称"), {}, 0};
        return true;
    }
    // Declared outside the try block so that the catch below can still tell which line was being
    // worked on.
    int r = 0;
    try {
        // All lines share one transaction. The goods ids it yields are written into the document,
        // where the stock checks and the lookups by Material_ID rely on them.
        RunSave([&](SqlTransaction& tx) {
            for (r = 1; r <= d_.lines.size(); ++r) {
                TSaleLine& l = d_.lines[r - 1];
                // A text too long for the goods record stops at the line checks below.
                if (l.name.trimmed().isEmpty() || !overlongTypedText(l).isEmpty()) continue;
                TypedGoods g{l.goods, l.name, l.pattern, l.unitName, l.colour, l.origin, num(l.price)};
                g.salePrice = true;
                l.goods = GoodsOfTypedRow(tx, g);
            }
        });
    } catch (const SqlError& e) {
        // If the error comes after the loop has finished, r is already one past the end: with 3
        // lines it is 4, and qMin brings it back to 3, a row that exists.
        return stopLine(e.message, qMin<int>(r, d_.lines.size()), QStringLiteral("名称"), MsgIcon::Error);
    }
    return false;
}

// Checks each line and also prepares it for stock(): numbers are normalised and the warehouse is
// settled here. It stops at the first line that fails, and earlier lines keep their changes.
bool Checks::lines() {
    for (int i = 0; i < d_.lines.size(); ++i) {
        TSaleLine& l = d_.lines[i];
        const int r = i + 1;
        // Nameless rows are skipped but still counted in r, so the row numbers in messages and
        // cursor positions match the grid.
        if (l.name.trimmed().isEmpty()) continue;
        if (!numberFits(l.qty)) return stopLine(QStringLiteral("数量录入错误！"), r, QStringLiteral("数量"), MsgIcon::Warning);
        if (!numberFits(l.price)) return stopLine(QStringLiteral("价格录入错误！"), r, QStringLiteral("单价"), MsgIcon::Warning);
        if (!numberFits(l.unitPrice)) return stopLine(QStringLiteral("单价录入错误！"), r, QStringLiteral("折后单价"), MsgIcon::Warning);
        // A blank discount passes, but 0 or a negative one stops, since it is a factor on the
        // price: 0.88 turns 100 into 88.
        if (!l.agio.trimmed().isEmpty() && num(l.agio) <= 0)
            return stopLine(agioWord() + QStringLiteral("值必须>0！示例：0.88表示打八八折。"), r, QStringLiteral("折扣"));
        if (l.tax.trimmed().isEmpty()) l.tax = QStringLiteral("0");
        // Blank fields are left blank on purpose: the lowest-price test below passes over a blank
        // price, whereas a 0 would fall under the limit.
        for (QString* c : {&l.qty, &l.price, &l.unitPrice, &l.agio, &l.tax, &l.protectMonth, &l.score})
            if (!c->trimmed().isEmpty()) *c = norm(*c);
        if (d_.billType == '4' && num(l.qty) > 0)
            return stopLine(QStringLiteral("退货时数量只能录入负数或0！"), r, QStringLiteral("数量"));
        if (d_.billType == '4' && SysPara.OutRidByOuted.on()) {
            const QString who = QStringLiteral(" from aOutMemo where ComUnit_ID=? and Client_ID2=? and Material_ID=?");
            const QVariantList key{d_.unit, d_.client.trimmed(), l.goods.trimmed()};
            // Sales and returns share one table and differ by the sign of PerOut_Num, so they are
            // summed separately for this client and goods.
            const double sold = num(lookup(QStringLiteral("select sum(PerOut_Num)") + who + QStringLiteral(" and PerOut_Num>0"), key));
            double returned = std::abs(num(lookup(QStringLiteral("select sum(PerOut_Num)") + who + QStringLiteral(" and PerOut_Num<0"), key)));
            // The line's own quantity is not in the table yet for a new return. Sold 10, returned
            // 7 before and 4 now: 7 + 4 = 11 exceeds 10 and stops.
            if (d_.isNew()) returned += std::abs(num(l.qty));
            if (returned > sold) return stopLine(QStringLiteral("退货总数不能大于该客户的出货总数！"), r, QStringLiteral("数量"));
        }
        // Only saved lines can have been invoiced, and the order id finds their invoices. With 6
        // invoiced, lowering the quantity to 5 stops while 6 passes.
        if (SysPara.SaleInvoiceNum.on() && !d_.isNew() && !l.orderID.trimmed().isEmpty()) {
            const double invoiced = num(lookup(QStringLiteral("select sum(Invoice_Num) from aSaleInvoice where Order_ID=? and OutBase_No=? "
                                                              "and ComUnit_ID=?"),
                                               {StrToIntSafe(l.orderID), d_.no, d_.unit}));
            const double q = num(l.qty);
            if (d_.billType != '4' && invoiced > 0 && q > 0 && q < invoiced)
                return stopLine(QStringLiteral("出库数量不能小于已开票数量") + FormatQty(invoiced) + QStringLiteral("！"), r,
                                QStringLiteral("数量"));
            // Returns carry negative quantities, so the sizes are compared: with -6 invoiced, -5
            // stops although it is the larger number.
            if (d_.billType == '4' && std::abs(q) < std::abs(invoiced))
                return stopLine(QStringLiteral("退货数量绝对值不能小于已退票数量绝对值") + FormatQty(std::abs(invoiced)) +
                                    QStringLiteral("！"),
                                r, QStringLiteral("数量"));
        }
        if (SysPara.SysModel == 1) {
            // Such a line was passed over by concise() and got no goods record from it, so it has
            // to stop here before the stock checks and the save.
            const QString overlong = overlongTypedText(l);
            if (!overlong.isEmpty()) return stopLine(overlong, r, QStringLiteral("名称"));
        }
        // A warehouse in the header overrides whatever the lines carried. Without one, only the
        // client rebate and freight lines borrow the document's warehouse; the other lines must
        // bring their own or stop at the next test.
        if (d_.storeShown) {
            l.storeID = d_.storeID;
            l.storeName = d_.storeName;
        } else if (l.name == QStringLiteral("客户返利") || l.name == QStringLiteral("运输费用")) {
            l.storeID = d_.storeID;
            l.storeName = d_.storeName;
        }
        if (l.storeName.trimmed().isEmpty()) return stopLine(QStringLiteral("仓库不能为空！"), r, QStringLiteral("仓库"));
        // A line that carries its own warehouse names one of the unit's.
        if (!d_.storeShown &&
            lookup(QStringLiteral("select count(*) from aStorePos where StorePos_ID=? and ComUnit_ID=?"), {l.storeID.trimmed(), d_.unit})
                    .toInt() == 0)
            return stopLine(QStringLiteral("仓库错误，请重新选择！"), r, QStringLiteral("仓库"));
        // Counted in GBK bytes like the goods texts, so 15 bytes hold at most 7 Chinese
        // characters.
        if (GbkLength(l.oBatNo) > 15) return stopLine(QStringLiteral("批号超长，最长15位！"), r, QStringLiteral("批号"));
        if (GbkLength(l.rowRemark) > 100) return stopLine(QStringLiteral("备注超长，最长100位！"), r, QStringLiteral("备注"));
        const bool service = l.goods.startsWith(QLatin1String("FW"));
        // The price checks below do not apply to these two kinds, nor to goods whose id starts
        // with FW.
        const bool movesOnly = d_.outBillKind == 'K' || d_.outBillKind == 'B';
        // A price of 0 is exempt, and a price equal to the cost passes: with a cost of 8, 7.99
        // stops and 8 goes through.
        if (SysPara.MustHighInPrice.on() && !movesOnly && !service && num(l.unitPrice) != 0) {
            const double cost = num(lookup(QStringLiteral("select Cost_Price from aMaterial where Material_ID=?"), {l.goods.trimmed()}));
            if (cost > num(l.unitPrice))
                return stopLine(QStringLiteral("折后单价必须大于进货价(") + FormatAmt(cost) + QStringLiteral(")才能出库"), r,
                                QStringLiteral("单价"));
        }
        // Compares the price before discount, not the price after it that the cost test above
        // uses. If either the price or the lowest price is blank there is nothing to compare.
        if (!movesOnly && !service && !l.lowestPrice.trimmed().isEmpty() && !l.price.trimmed().isEmpty() &&
            num(l.price) < num(l.lowestPrice)) {
            if (CurOperator.WN)
                return stopLine(QStringLiteral("权限不够，禁止低于最低售价销售，请与超级管理员联系"), r, QStringLiteral("单价"));
            if (!allLowest_) {
                const QString shown = CurOperator.P4 ? QStringLiteral("（") + l.lowestPrice + QStringLiteral("）") : QString();
                const int answer = MsgBox3(QStringLiteral("警告"),
                                           l.name + QStringLiteral("单价小于最低售价") + shown + QStringLiteral("，保存吗？"),
                                           QStringLiteral("是&Y"), QStringLiteral("全是&A"), QStringLiteral("否&N"));
                // Answer 1 accepts this line, 2 accepts it and the remaining lines of the run, and
                // anything else, closing the box included, counts as No and stops at the price.
                if (answer == 2) allLowest_ = true;
                if (answer != 1 && answer != 2) {
                    f_ = {{}, r, QStringLiteral("单价"), {}, 0};
                    return true;
                }
            }
        }
    }
    return false;
}

double Checks::remain(const TSaleLine& l) {
    QString qty;
    const QString store = storeOf(l);
    // Mode B counts the stock of one batch, the other modes that of the goods as a whole. A
    // reading that fails counts as 0, so it makes the line look short instead of letting it
    // through.
    const bool ok = SysPara.OutArith == QLatin1String("B") ? GetBatchRemainNum(l.goods.trimmed(), store, l.batchNo, qty)
                                                            : GetRemainNum(l.goods.trimmed(), store, qty);
    return ok ? num(qty) : 0;
}

// What is left in the stock-in row the saved line was booked on.
double Checks::ownRowRemain(const TSaleLine& l) {
    QString qty;
    // As in remain(), a failed reading counts as nothing left, and the line then goes through
    // auditShort().
    return GetInRowRemainNum(l.goods.trimmed(), l.listNo, l.inWareNo, qty) ? num(qty) : 0;
}

// A saved line of a modify that needs more than the stock holds: when a later line carries the
// same goods, the stock of the goods stands there and the operator changes that line instead;
// this line keeps its saved quantity.
bool Checks::mergedLine(int r, TSaleLine& l) {
    for (int j = d_.lines.size(); j > r; --j) {
        if (d_.lines[j - 1].goods.trimmed() != l.goods.trimmed()) continue;
        l.qty = l.oldQty;
        const QString other = row(j);
        return stopLine(l.name + ' ' + l.pattern + QStringLiteral("的库存已合并至第") + other + QStringLiteral("行，请到第") + other +
                            QStringLiteral("行修改"),
                        j, QStringLiteral("数量"));
    }
    return false;
}

// Passing the audit, the line's own stock-in row no longer covers it: the save would take the
// rest from the batch's other stock-in rows, so the operator decides while the batch as a whole
// still holds the quantity; otherwise the audit cannot pass.
bool Checks::auditShort(int r, const TSaleLine& l, const QString& text) {
    ShowWarning(text + QStringLiteral(" 库存不足，不能审核通过！"));
    QString whole;
    // The question is put only when the batch total was read and covers the line's whole quantity.
    // Yes returns false, and the remaining checks go on.
    if (GetBatchRemainNum(l.goods.trimmed(), storeOf(l), l.batchNo, whole) && num(whole) >= num(l.qty))
        return refusedQuestion(QStringLiteral("同一批号的其它入库单里还有库存，继续审核吗？"), true, {}, r, QStringLiteral("数量"));
    // Set directly instead of through stopAt(), because the warning has already been shown above.
    f_ = {{}, r, QStringLiteral("数量"), {}, 0};
    return true;
}

// A batch short of the line's quantity: a new document may take other batches of the goods
// (picked into the grid after this line, the operator completes the document first); a
// modify that needs more than the batch holds stops.
bool Checks::batchShort(int r, const TSaleLine& l, const QString& text, double stock, double increase) {
    if (d_.isNew()) {
        // For a new document both answers stop the save. No only puts the cursor on the quantity,
        // while Yes also hands back what is needed to pick other batches.
        if (refusedQuestion(text + QStringLiteral(" 库存不足，选择其它批号的吗？"), true, {}, r, QStringLiteral("数量"))) return true;
        // The fourth part is an SQL condition starting with "and", to be added to an existing
        // where clause: the same goods, any batch but this one. The last part is the row after
        // this line, where the picked batches go.
        f_ = {{}, r, QStringLiteral("数量"),
              QStringLiteral(" and Material_ID=") + QuotedStr(l.goods.trimmed()) + QStringLiteral(" and (Batch_No<>") +
                  QuotedStr(l.batchNo) + QStringLiteral(" ) "),
              r + 1};
        return true;
    }
    // A negative stock counts as 0, so a line that did not grow still passes: at stock -5 and
    // increase 0, the bare comparison would refuse it. Saved 10, now 12 and 3 left: the 2 more
    // fit.
    if (std::max(stock, 0.0) >= increase) return false;
    return stopLine(text + QStringLiteral(" 库存不足，请修改出库数量！"), r, QStringLiteral("数量"), MsgIcon::Warning);
}

// Stock where the save will take it; the save checks again under lock.
bool Checks::stock() {
    const bool byBatch = SysPara.OutArith == QLatin1String("B");
    const bool permit = SysPara.PermitOut.on();
    const bool auditPass = SaleAuditPassNow(d_);
    // Lines that draw on the same stock read it once and see the same figure; nothing is deducted
    // from line to line. Whether they fit together is therefore left to repeatedGoods().
    QHash<QString, double> stockOf;
    for (int i = 0; i < d_.lines.size(); ++i) {
        TSaleLine& l = d_.lines[i];
        const int r = i + 1;
        // Only lines that take goods out are measured: returns and zero quantities need no stock,
        // and goods ids starting with F are left out, FW among them. These lines do not start a
        // repeat check either.
        if (l.goods.trimmed().isEmpty() || l.goods.startsWith('F') || num(l.qty) <= 0) continue;
        const bool saved = !d_.isNew() && !l.orderID.trimmed().isEmpty();
        // Passing the audit by batch, a saved line is measured against its own stock-in row.
        const bool ownRow = auditPass && byBatch && saved;
        // The separator keeps neighbouring parts from running together, so "A1" with "2" differs
        // from "A" with "12". The "row" prefix keeps readings of single stock-in rows apart from
        // those of a whole batch.
        const QString key = ownRow ? QStringLiteral("row\x1f") + l.listNo + '\x1f' + l.inWareNo
                                   : l.goods.trimmed() + '\x1f' + l.storeID + '\x1f' + (byBatch ? l.batchNo : QString());
        if (!stockOf.contains(key)) stockOf.insert(key, ownRow ? ownRowRemain(l) : remain(l));
        const double stock = stockOf.value(key);
        // Written back so that the document carries the stock figure this run was measured
        // against.
        l.stock = FormatQty(stock);
        // The audit pass takes a saved line's whole quantity; a modify only what it grew by.
        const double increase = !saved || auditPass ? num(l.qty) : num(l.qty) - num(l.oldQty);
        const QString what = l.name + ' ' + l.pattern;
        if (!byBatch && num(l.qty) > stock) {
            // A new document stops on any shortage. A modify whose quantity exceeds the stock
            // still passes if the growth fits: saved 10, now 12, stock 3 needs only 2.
            if (!permit && (d_.isNew() || std::max(stock, 0.0) < increase)) {
                if (saved && mergedLine(r, l)) return true;
                return stopLine(QStringLiteral("第") + row(r) + QStringLiteral("行，") + what + QStringLiteral(" 库存不足，不能出库！"), r,
                                QStringLiteral("数量"));
            }
            // Where negative stock is allowed, only a new document is asked; a modify goes on
            // without a question.
            if (permit && d_.isNew() && !SysPara.HideOutStockWarn.on() && !allShort_) {
                const int answer = MsgBox3(QStringLiteral("警告"),
                                           QStringLiteral("第") + row(r) + QStringLiteral("行，") + what +
                                                      QStringLiteral(" 库存不足，确实要出库吗？"),
                                           QStringLiteral("是&Y"), QStringLiteral("全是&A"), QStringLiteral("否&N"));
                if (answer == 2) allShort_ = true;
                if (answer != 1 && answer != 2) {
                    f_ = {{}, r, QStringLiteral("数量"), {}, 0};
                    return true;
                }
            }
        }
        // PermitOut is not consulted here, because a batch may not go below zero whatever that
        // setting says.
        if (byBatch && num(l.qty) > stock) {
            const QString text = QStringLiteral("第") + row(r) + QStringLiteral("行，批号为：") + l.batchNo + QStringLiteral("的") + what;
            if (ownRow ? auditShort(r, l, text) : batchShort(r, l, text, stock, increase)) return true;
        }
        if (SysPara.ViewHold.on()) {
            QString held;
            GetHoldNum(l.goods.trimmed(), l.storeID, d_.paperNo, d_.paperCaption, held);
            const double reserved = num(held);
            const QString heldPart = QStringLiteral("第") + row(r) + QStringLiteral("行，已被预留(") + FormatQty(reserved) +
                                     QStringLiteral(")，");
            // Reserved goods count as gone: with 10 in stock and 4 reserved, a quantity of 7
            // exceeds the free 6 although the stock alone would cover it.
            if (byBatch && reserved > 0 && num(l.qty) > stock - reserved &&
                batchShort(r, l, heldPart + QStringLiteral("批号为：") + l.batchNo + QStringLiteral("的") + what, stock, increase))
                return true;
            if (!byBatch && reserved > 0 && num(l.qty) > stock - reserved) {
                const QString text = heldPart + what;
                if (!permit && (d_.isNew() || std::max(stock, 0.0) < increase))
                    return stopLine(text + QStringLiteral(" 库存不足，不能出库！"), r, QStringLiteral("数量"));
                // Unlike the plain shortage above, this question is also put on a modify. It has
                // its own "全是", so accepting all shortages does not accept taking reserved goods.
                if (permit && !SysPara.HideOutStockWarn.on() && !allHeld_) {
                    const int answer = MsgBox3(QStringLiteral("警告"), text + QStringLiteral(" 库存不足，确实要出库吗？"),
                                               QStringLiteral("是&Y"), QStringLiteral("全是&A"), QStringLiteral("否&N"));
                    if (answer == 2) allHeld_ = true;
                    if (answer != 1 && answer != 2) {
                        f_ = {{}, r, QStringLiteral("数量"), {}, 0};
                        return true;
                    }
                }
            }
        }
        // Comes after the line has passed on its own, so what is left to find is lines that fit
        // singly but not together.
        if (repeatedGoods(i, stock, byBatch, permit)) return true;
    }
    return false;
}

// The first-in-first-out repeat stops point at the other line (this one on a modify), at its goods.
bool Checks::stopRepeat(int r, int other, const QString& msg, MsgIcon icon) {
    return stopLine(msg, d_.isNew() ? other : r, SysPara.SysModel == 1 ? QStringLiteral("名称") : QStringLiteral("编号"), icon);
}

// The same goods on two lines (by batch: the same goods and batch).  The receiving side of a
// transfer or distribution mirrors lines one to one, and under audit or reservations each line
// is measured alone, so those must be one line.  Otherwise the lines together may not take
// more than the stock: first in first out only where negative stock is not allowed, by batch
// always, since a batch can never go below zero.
bool Checks::repeatedGoods(int i, double stock, bool byBatch, bool permit) {
    TSaleLine& l = d_.lines[i];
    const int r = i + 1;
    if (l.name.trimmed().isEmpty()) return false;
    // By batch, service goods are exempt. Otherwise only lines new to the document are compared:
    // on a modify the saved lines take no part, neither here nor as partners in the loop below.
    if (byBatch ? l.goods.startsWith(QLatin1String("FW")) : !(d_.isNew() || l.orderID.trimmed().isEmpty())) return false;
    QList<int> same{r};
    bool later = false;
    for (int j = 0; j < d_.lines.size(); ++j) {
        const TSaleLine& o = d_.lines[j];
        if (j == i || o.goods.trimmed() != l.goods.trimmed()) continue;
        // By batch the batch number must match and the warehouse is not compared; first in first
        // out, the warehouse must match and the batch is ignored.
        if (byBatch ? o.batchNo != l.batchNo : o.storeID != l.storeID) continue;
        if (!byBatch && !d_.isNew() && !o.orderID.trimmed().isEmpty()) continue;
        same << j + 1;
        later = later || j < i;
    }
    if (same.size() < 2) return false;
    std::sort(same.begin() + 1, same.end());
    const int other = same[1];
    const bool withBatch = byBatch && !l.batchNo.isEmpty();
    // Covers new documents only; added lines of a modified transfer or distribution are compared
    // in afterLines().
    if (d_.isNew() && (d_.billType == '2' || d_.billType == '5'))
        return stopRepeat(r, other, repeatText(r, other, l, withBatch, QStringLiteral("注：分店配货、库间调拨时不能重复，否则两边不一致")));
    if (permit && !byBatch) return false;
    if (!permit && (SysPara.ViewHold.on() || SysPara.NeedAudit.on()))
        return stopRepeat(r, other, repeatText(r, other, l, withBatch, QStringLiteral("注：有审核管理、预留管理时不能重复，否则产生负库存")));
    const QString head = l.name + ' ' + l.pattern + (withBatch ? QStringLiteral(" 批号") + l.batchNo + ' ' : QString()) +
                         QStringLiteral("出库总数(");
    const auto combined = [&](double together, const QString& lines) {
        return head + FormatQty(together) + QStringLiteral(")大于库存数(") + FormatQty(stock) +
               QStringLiteral(")，会产生负库存，请修改") + lines + QStringLiteral("的数量");
    };
    // By batch a saved line counts only its growth, since its old quantity has already left the
    // stock: saved 10 and now 12 takes 2. Lines compared first in first out are all new and count
    // in full.
    const auto taken = [&](int row) {
        const TSaleLine& o = d_.lines[row - 1];
        return byBatch && !o.orderID.trimmed().isEmpty() ? num(o.qty) - num(o.oldQty) : num(o.qty);
    };
    // Tests the pair first, so that the message can name just two rows: 6 and 5 against a stock of
    // 10 make 11 and stop.
    if (!byBatch && stock < taken(r) + taken(other))
        return stopRepeat(r, other,
                          combined(taken(r) + taken(other), QStringLiteral("第") + row(r) + QStringLiteral("或") + row(other) + QStringLiteral("行")),
                          MsgIcon::Warning);
    // The whole group is added up only from a line that has a repeat above it; its first line
    // leaves that to the next one. The total covers the lines below as well, so none is missed.
    if (!later) return false;
    double together = 0;
    std::sort(same.begin(), same.end());
    QStringList rows;
    for (int s : same) {
        together += taken(s);
        rows << row(s);
    }
    // Catches what the pair test lets through: three lines of 4 against a stock of 10 fit two by
    // two with 8, but make 12 together. A total equal to the stock passes.
    if (stock >= together) return false;
    const QString msg = combined(together, QStringLiteral("相应行[") + rows.join(',') + QStringLiteral("]"));
    return byBatch ? stopLine(msg, r, QStringLiteral("数量"), MsgIcon::Warning) : stopRepeat(r, other, msg, MsgIcon::Warning);
}

// Comes last because it needs the final quantities and prices for the change log, and because its
// questions about money make sense only once the lines have passed.
bool Checks::afterLines() {
    if (!d_.isNew()) {
        // Emptied first, so that a save tried again after a stop does not log the same changes
        // twice.
        d_.changeLog.clear();
        for (const TSaleLine& l : d_.lines) {
            if (l.orderID.trimmed().isEmpty()) continue;
            const QString oldQty = l.oldQty.trimmed().isEmpty() ? QStringLiteral("0") : l.oldQty.trimmed();
            const QString newQty = l.qty.trimmed().isEmpty() ? QStringLiteral("0") : l.qty.trimmed();
            // Compared as numbers, so "5" and "5.0" are no change, while the log shows the texts.
            // A quantity raised from 5 to 8 is logged as 数量5->8; lines added in this modify are
            // not logged.
            if (num(oldQty) != num(newQty))
                d_.changeLog << l.name + l.pattern + QStringLiteral("数量") + oldQty + QStringLiteral("->") + newQty;
            if (num(l.oldUnitPrice) != num(l.unitPrice))
                d_.changeLog << l.name + l.pattern + QStringLiteral("单价") + l.oldUnitPrice.trimmed() + QStringLiteral("->") +
                                    l.unitPrice.trimmed();
        }
    }
    // A modified transfer or distribution mirrors its lines on the receiving side, one to one.
    if (!d_.isNew() && (d_.billType == '2' || d_.billType == '5')) {
        for (int i = 0; i < d_.lines.size(); ++i) {
            const TSaleLine& l = d_.lines[i];
            // Only lines added in this modify are tested, each against all other lines, saved ones
            // included. Two saved lines with the same goods and batch are therefore left as they
            // are.
            if (!l.orderID.trimmed().isEmpty() || l.goods.trimmed().isEmpty() || l.goods.startsWith(QLatin1String("FW"))) continue;
            for (int j = 0; j < d_.lines.size(); ++j) {
                const TSaleLine& o = d_.lines[j];
                if (j == i || o.goods.trimmed() != l.goods.trimmed() || o.batchNo.trimmed() != l.batchNo.trimmed()) continue;
                return stopLine(repeatText(i + 1, j + 1, l, !l.batchNo.trimmed().isEmpty(),
                                           QStringLiteral("注：修改分店配货、库间调拨时不能添加重复的行，否则两边不一致")),
                                i + 1, QStringLiteral("编号"));
            }
        }
    }
    if (SysPara.OutSaveHint.on() && !SysPara.AccDefAmt.on()) {
        // With 100 due and 60 received the question names 40 owed and 60 received. At a difference
        // of 0 it says that the account is settled, but still asks.
        const double debt = num(d_.shouldAmt) - num(d_.realAmt);
        const QString q = debt != 0 ? QStringLiteral("欠款：") + FormatAmt(debt) + QStringLiteral("，已收：") +
                                          FormatAmt(num(d_.realAmt)) + QStringLiteral("，确实要保存吗？")
                                    : QStringLiteral("帐已结清，确实要保存吗？");
        if (refusedQuestion(q, false, QStringLiteral("eOReal_Amt"))) return true;
    }
    if (d_.otherModes) {
        if (d_.otherLines.isEmpty() || d_.otherLines[0].amtMode.trimmed().isEmpty())
            return stopWarning(QStringLiteral("第一行必须输入！"), QStringLiteral("sgAmtMode"));
        double total = 0;
        for (TOtherAmtLine& o : d_.otherLines) {
            // A row without a mode or without its name is passed over and its amount does not
            // count; only the first row is required to have a mode.
            if (o.amtMode.trimmed().isEmpty() || o.amtModeName.trimmed().isEmpty()) continue;
            if (o.amount.trimmed().isEmpty()) o.amount = QStringLiteral("0");
            total += num(o.amount);
            // Tested after each row, so the message shows the total up to the row that went over:
            // with 100 received, rows of 60 and 50 stop at 110. Staying below the received amount
            // is allowed.
            if (total > num(d_.realAmt))
                return stopWarning(QStringLiteral("其它付款方式的实收总额(") + FormatAmt(total) +
                                       QStringLiteral(")不能大于整个单据的实收总额(") + FormatAmt(num(d_.realAmt)) +
                                       QStringLiteral(")！"),
                                   QStringLiteral("sgAmtMode"));
            if (GbkLength(o.remark) > 100) return stopWarning(QStringLiteral("备注超长，最长100位！"), QStringLiteral("sgAmtMode"));
        }
    }
    return false;
}

// The order matters: header() supplies the ids and lines() the warehouses and normalised numbers
// that stock() reads. The first step to return true ends the run, and the later ones neither check
// nor ask anything.
bool Checks::run() { return header() || lines() || stock() || afterLines(); }
}  // namespace

// Returns true when the save must not go on, with the focus telling where to put the cursor, and
// false when everything passed. The document may have been changed in either case, so the caller
// should go on with it and not with an earlier copy.
bool ValidateSale(TSaleDoc& doc, SaleCheckFocus& focus) {
    focus = {};
    try {
        return Checks(doc, focus).run();
    } catch (const SqlError& e) {   // a lookup lost the link to the server
        ShowError(e.message);
        return true;
    }
}
