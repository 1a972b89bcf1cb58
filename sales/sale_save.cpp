// The sales-out save: a new document, a modified one and the audit pass, each in one
// transaction under Firebird and as one batch under SQL Server.  The statements that complete
// the document around its rows (header, client snapshot, totals, receivable, fees, payment
// modes, card balance) are described once and either run bound or rendered as quoted text.
#include "sales/sale_save.h"

#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/log_lines.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"
#include "core/record_builder.h"
#include "core/save_in_flight.h"
#include "goods/stock_out.h"
#include "sales/receiving_side.h"
#include "sales/sale_amounts.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>

namespace {
// A variable of the SQL Server batch where a value goes: rendered as @name, unquoted.
QString msVariable(const char* name) { return QChar(1) + QLatin1String(name); }
// The document number of a new SQL Server batch, which takes it only when it runs.
const QString kNewNoMark = msVariable("NewNo");

// One statement with its values: run bound, or rendered as text with the values quoted.
struct Stmt {
    QString sql;
    QVariantList values;
};

QString numText(double v) { return QString::number(v, 'g', 15); }
double num(const QString& s) { return StrToFloatSafe(s); }

QString render(const Stmt& s) {
    QString out;
    qsizetype v = 0;
    for (const QChar c : s.sql) {
        if (c != '?') {
            out += c;
            continue;
        }
        const QVariant& value = s.values.at(v++);
        if (value.typeId() == QMetaType::QString && value.toString().startsWith(QChar(1)))
            out += '@' + value.toString().mid(1);
        else if (value.typeId() == QMetaType::Double)
            out += QuotedStr(numText(value.toDouble()));
        else
            out += QuotedStr(value.toString());
    }
    return out + ' ';
}

QString renderAll(const QList<Stmt>& list) {
    QString t;
    for (const Stmt& s : list) t += render(s);
    return t;
}

QSqlQuery run(SqlTransaction& tx, const Stmt& s) { return tx.Exec(s.sql, s.values); }
// A statement run once per grid line: prepared once and run again with each line's values.
QVariant repeat(SqlTransaction& tx, const Stmt& s) { return tx.RepeatValue(s.sql, s.values); }

QString paperColumn(const TSaleDoc& d, const QString& caption) {
    return d.paperCaption == caption ? d.paperNo.trimmed() : QString();
}

QString entryMoment() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QString inputDate() {
    return MVars->InputDateText.isEmpty() ? QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) : MVars->InputDateText;
}

QString auditDate(const TSaleDoc& d) {
    const QString t = d.auditDate.trimmed();
    return t.isEmpty() ? QStringLiteral("1900-01-01") : t;
}


// The header's columns every row carries, in the order headerValues gives them.
const QStringList kHeaderColumns{
    "Car_Type",   "Car_No",     "Car_KM",       "Fix_No",   "CurState",       "Price_No",     "Pact_No",      "Hold_No",
    "Input_Datetime", "AmtMode_ID", "oBizType_ID", "TrafficMode_ID", "Chk_Man", "Keep_Man", "Acc_Man", "Check_Man",
    "oBillType_ID", "Co_Seller", "Audit_State", "Audit_Man", "Audit_Date", "AutoAgio_State", "IS_InVoice", "DrawMate_Man",
    "MediFlow_Code", "Receive_Man", "Get_Days"};
// The client's values the rows keep.
const QStringList kSnapshotColumns{"Client_Name", "Leaguer_Card", "Client_Property", "Post_Addr", "IDcard",
                                   "Sex",         "Tel",          "Mobile",          "linkMan_Name", "City_Name"};
// The totals of the first row, in the order firstRowValues gives them; 0 on the others.
const QStringList kFirstRowColumns{"Client_Prize",    "Individual_Integral", "Product_AddCent", "Enlist_AddCent",
                                   "Halve_Enjoyment", "Other_AddCent",       "Integral_Consume", "Balance_Integral",
                                   "Traffic_Fee",     "OShould_Amt",         "OReal_Amt"};

QString assignments(const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns) out << c + QStringLiteral("=?");
    return out.join(',');
}

QVariantList headerValues(const TSaleDoc& d) {
    const bool withAuditor = SysPara.NeedAudit.on() && d.auditShown;
    return {d.carType, d.carNo, num(d.carKm), d.fixNo, d.fixNo.trimmed().isEmpty() ? "L" : "I",
            paperColumn(d, QStringLiteral("报价单号")), paperColumn(d, QStringLiteral("合同编号")),
            paperColumn(d, QStringLiteral("预留单号")), entryMoment(), StrToIntSafe(d.amtMode),
            StrToIntSafe(d.bizType), StrToIntSafe(d.trafficMode), d.chkMan, d.keepMan, d.accMan,
            d.checkMan, QString(d.billType).toInt(), d.coSeller, QString(SaleAuditLetter(d)), withAuditor ? d.auditMan : QString(),
            withAuditor ? auditDate(d) : QStringLiteral("1900-01-01"), d.autoAgio ? "Y" : "N",
            d.isInvoice ? "Y" : "", d.drawMateMan, d.mediFlowCode, d.receiveMan, StrToIntSafe(d.getDays)};
}
QVariant trafficToAmt(const TSaleDoc& d) { return d.trafficToAmt ? "Y" : ""; }

// The first row's totals; OReal_Amt is left out where the receipts keep the amount received.
QVariantList firstRowValues(const TSaleDoc& d) {
    QVariantList values{num(d.clientPrize)};
    for (const QString& p : d.points) values << num(p);
    values << num(d.trafficFee) << num(d.shouldAmt);
    if (!SysPara.AccDefAmt.on()) values << num(d.realAmt);
    return values;
}

// Header values on every row of a saved document, the totals set to 0 there and written again
// on row 1.  The client's snapshot (its values, when known) goes with them: each row is
// rewritten once.  A new document's rows are written with them (headRow).
QList<Stmt> headerRows(const TSaleDoc& d, const QVariant& no, const QVariantList& snapshot = {}) {
    QList<Stmt> out;
    out.append({QStringLiteral("update aOutMemo set ") + assignments(kHeaderColumns) +
                    QStringLiteral(",Client_Prize=0,Individual_Integral=0,Product_AddCent=0,Enlist_AddCent=0,Halve_Enjoyment=0,"
                                   "Other_AddCent=0,Integral_Consume=0,Balance_Integral=0,Traffic_Fee=0,Traffic_ToAmt=?,"
                                   "OShould_Amt=0,OReal_Amt=0,CardFee=0,InvoiceFee=0") +
                    (snapshot.isEmpty() ? QString() : ',' + assignments(kSnapshotColumns)) +
                    QStringLiteral(" where ComUnit_ID=? and OutBase_No=?"),
                headerValues(d)});
    out.last().values << trafficToAmt(d) << snapshot << d.unit << no;
    QVariantList values = firstRowValues(d);
    out.append({QStringLiteral("update aOutMemo set ") + assignments(kFirstRowColumns.mid(0, values.size())) +
                    QStringLiteral(" where ComUnit_ID=? and OutBase_No=? and RowNo=1"),
                values << d.unit << no});
    return out;
}

// A new document's header for the length of its save, which its rows are written with from
// the start (and the pool of its row keys, `keys` of them to take at once).
Stmt headRow(const TSaleDoc& d, const QString& no, const QVariantList& snapshot, int keys) {
    QStringList columns{QStringLiteral("ComUnit_ID"), QStringLiteral("OutBase_No"), QStringLiteral("Row_Keys"),
                        QStringLiteral("Next_Row")};
    QVariantList values{d.unit, no, keys, 1};
    const QVariantList header = headerValues(d);
    for (int i = 0; i < kHeaderColumns.size(); ++i)
        if (kHeaderColumns[i] != QLatin1String("Audit_State")) {   // the rows' letter comes with each line
            columns << kHeaderColumns[i];
            values << header[i];
        }
    columns << QStringLiteral("Traffic_ToAmt");
    values << trafficToAmt(d);
    if (!snapshot.isEmpty()) {
        columns << kSnapshotColumns;
        values << snapshot;
    }
    const QVariantList totals = firstRowValues(d);
    columns << kFirstRowColumns;
    values << totals;
    if (totals.size() < kFirstRowColumns.size()) values << 0.0;   // OReal_Amt stays 0
    return {QStringLiteral("insert into tOutMemoHead(") + columns.join(',') + QStringLiteral(") values(") +
                QStringList(columns.size(), QStringLiteral("?")).join(',') + ')',
            values};
}

// A repair requisition moves its repair order along with it.
QList<Stmt> repairOrder(const TSaleDoc& d) {
    if (SysPara.SeriesNo != QLatin1String("4") || d.fixNo.trimmed().isEmpty()) return {};
    if (SysPara.Store_Fix.on())
        return {{QStringLiteral("update bCarFix set CurState='O' where Fix_No=? and ComUnit_ID=? and CurState='I'"), {d.fixNo, d.unit}},
                {QStringLiteral("update aOutMemo set CurState='O' where Fix_No=? and ComUnit_ID=? and CurState='I'"), {d.fixNo, d.unit}}};
    return {{QStringLiteral("update bCarFix set CurState='S' where Fix_No=? and ComUnit_ID=?"), {d.fixNo, d.unit}},
            {QStringLiteral("update aOutMemo set CurState='S' where Fix_No=? and ComUnit_ID=?"), {d.fixNo, d.unit}}};
}

QList<Stmt> feeStmts(const TSaleDoc& d, const QVariant& no) {
    auto rate = [](const QString& r) {
        try {
            CheckNumLimit(r);
            return num(r);
        } catch (...) {
            return 0.0;
        }
    };
    const double card = rate(SysPara.CardAgio.text), invoice = rate(SysPara.InvoiceRate.text);
    QStringList sets;
    if (SysPara.ProfitRidCard.on() && card != 0 && d.amtMode.trimmed() == QLatin1String("2"))
        sets << QStringLiteral("CardFee=PerOut_Num*Out_UnitPrice*") + numText(card) + QStringLiteral("/100");
    if (SysPara.ProfitRidInvoice.on() && invoice != 0 && d.isInvoice)
        sets << QStringLiteral("InvoiceFee=PerOut_Num*Out_UnitPrice*") + numText(invoice) + QStringLiteral("/100");
    if (sets.isEmpty()) return {};
    return {{QStringLiteral("update aOutMemo set ") + sets.join(QStringLiteral(", ")) +
                 QStringLiteral(" where OutBase_No=? and ComUnit_ID=?"),
             {no, d.unit}}};
}

QList<Stmt> otherAmtStmts(const TSaleDoc& d, const QVariant& no) {
    if (d.isNew() && !d.otherModes) return {};
    QList<Stmt> out{{QStringLiteral("delete from aOtherAmtMode where OutBase_No=? and ComUnit_ID=?"), {no, d.unit}}};
    if (!d.otherModes) return out;
    for (int i = 0; i < d.otherLines.size(); ++i) {
        const TOtherAmtLine& l = d.otherLines[i];
        if (l.amtMode.trimmed().isEmpty() || l.amtModeName.trimmed().isEmpty()) continue;
        out.append({QStringLiteral("insert into aOtherAmtMode(ComUnit_ID,OutBase_No,RowNo,AmtMode_ID,Real_Amt,Remark) "
                                   "values(?,?,?,?,?,?)"),
                    {d.unit, no, i + 1, StrToIntSafe(l.amtMode), num(l.amount), l.remark}});
    }
    return out;
}

// The contract or reservation a document delivers against: its columns.
struct PaperTable {
    const char* table;
    const char* number;      // the paper's number, also the column of the out rows naming it
    const char* ordered;
    const char* delivered;
    const char* state;
};
const PaperTable kContract{"aPact", "Pact_No", "Pact_Num", "Deliver_Num", "Pact_State"};
const PaperTable kReservation{"aHold", "Hold_No", "Hold_Num", "OutH_Num", "Hold_State"};

// What the quotation, contract or reservation of the header has delivered, at the head of the
// save (under audit only when the document passes).  A saved document that delivered before
// takes back what its rows held.
QList<Stmt> paperLinks(const TSaleDoc& d) {
    const QString paper = d.paperNo.trimmed();
    if (paper.isEmpty() || (SysPara.NeedAudit.on() && SaleAuditLetter(d) != 'V')) return {};
    QMap<QString, double> byGoods;
    double total = 0;
    for (const TSaleLine& l : d.lines) {
        if (!l.counted()) continue;
        byGoods[l.goods.trimmed()] += num(l.qty);
        total += num(l.qty);
    }
    if (d.paperCaption == QStringLiteral("报价单号"))
        return {{QStringLiteral("update aOutPrice set Price_State=? where ComUnit_ID=? and Price_No=?"),
                 {total == 0 ? QStringLiteral("N") : QStringLiteral("E"), d.unit, paper}}};
    const bool contract = d.paperCaption == QStringLiteral("合同编号");
    if (!contract && d.paperCaption != QStringLiteral("预留单号")) return {};
    const PaperTable& t = contract ? kContract : kReservation;
    const QString table = QLatin1String(t.table), number = QLatin1String(t.number), delivered = QLatin1String(t.delivered);
    const bool takesBack = !d.isNew() && !SaleAuditPassNow(d);
    QList<Stmt> out;
    for (auto g = byGoods.cbegin(); g != byGoods.cend(); ++g) {
        QString sql = QStringLiteral("update ") + table + QStringLiteral(" set ") + delivered + QStringLiteral("=coalesce(") +
                      delivered + QStringLiteral(",0)+?");
        QVariantList values{g.value()};
        if (takesBack) {
            sql += QStringLiteral("-(select coalesce(sum(PerOut_Num),0) from aOutMemo where ComUnit_ID=? and OutBase_No=? and "
                                  "Material_ID=? and ") +
                   number + QStringLiteral("=?)");
            values << d.unit << d.no << g.key() << paper;
        }
        out.append({sql + QStringLiteral(" where ComUnit_ID=? and ") + number + QStringLiteral("=? and Material_ID=?"),
                    values << d.unit << paper << g.key()});
        if (contract)
            out.append({QStringLiteral("update aPact set Deliver_Date=? where ComUnit_ID=? and Pact_No=? and Material_ID=? and "
                                       "(Deliver_Date is null or Deliver_Date=?)"),
                        {d.outDate, d.unit, paper, g.key(), QStringLiteral("1900-01-01")}});
    }
    // Short while any line is short, over when any line is over, else complete; nothing
    // delivered at all leaves the paper open.
    const QString same = QStringLiteral(" where p.ComUnit_ID=? and p.") + number + QStringLiteral("=? and coalesce(p.") + delivered;
    const QString from = QStringLiteral("(select 1 from ") + table + QStringLiteral(" p");
    out.append({QStringLiteral("update ") + table + QStringLiteral(" set ") + QLatin1String(t.state) + QStringLiteral("=case when exists") +
                    from + same + QStringLiteral(",0)<p.") + QLatin1String(t.ordered) + QStringLiteral(") then 'G' when exists") + from +
                    same + QStringLiteral(",0)>p.") + QLatin1String(t.ordered) + QStringLiteral(") then 'L' else 'E' end where ComUnit_ID=? and ") +
                    number + QStringLiteral("=?"),
                {d.unit, paper, d.unit, paper, d.unit, paper}});
    out.append({QStringLiteral("update ") + table + QStringLiteral(" set ") + QLatin1String(t.state) +
                    QStringLiteral("='N' where ComUnit_ID=? and ") + number + QStringLiteral("=? and not exists") + from + same +
                    QStringLiteral(",0)<>0)"),
                {d.unit, paper, d.unit, paper}});
    return out;
}

// A return names the earlier sale its rows were picked from, a sale of a clinic record's
// prescriptions the record; the two are written together, so the one not set is emptied.
QList<Stmt> sourceLinks(const TSaleDoc& d, const QVariant& no) {
    const QString head = d.outBillKind == 'Y' ? d.headNo.trimmed() : QString();
    const QString record = d.recMediNo.trimmed();
    if (head.isEmpty() && record.isEmpty()) return {};
    // An empty link is written as '', never as a null.
    const auto written = [](const QString& link) { return link.isEmpty() ? QStringLiteral("") : link; };
    return {{QStringLiteral("update aOutMemo set Head_No=?,RecMedi_No=? where OutBase_No=? and ComUnit_ID=?"),
             {written(head), written(record), no, d.unit}}};
}

// A document that delivers nothing of its paper no longer names it.
QList<Stmt> paperUnlink(const TSaleDoc& d, const QVariant& no) {
    const QString paper = d.paperNo.trimmed();
    if (paper.isEmpty() || (SysPara.NeedAudit.on() && SaleAuditLetter(d) != 'V')) return {};
    if (d.paperCaption == QStringLiteral("报价单号")) {
        double total = 0;
        for (const TSaleLine& l : d.lines)
            if (l.counted()) total += num(l.qty);
        if (total != 0) return {};
        return {{QStringLiteral("update aOutMemo set Price_No='' where ComUnit_ID=? and OutBase_No=?"), {d.unit, no}}};
    }
    const bool contract = d.paperCaption == QStringLiteral("合同编号");
    if (!contract && d.paperCaption != QStringLiteral("预留单号")) return {};
    const PaperTable& t = contract ? kContract : kReservation;
    const QString number = QLatin1String(t.number);
    return {{QStringLiteral("update aOutMemo set ") + number + QStringLiteral("='' where ComUnit_ID=? and OutBase_No=? and not exists") +
                 QStringLiteral("(select 1 from ") + QLatin1String(t.table) + QStringLiteral(" p where p.ComUnit_ID=? and p.") + number +
                 QStringLiteral("=? and coalesce(p.") + QLatin1String(t.delivered) + QStringLiteral(",0)<>0)"),
             {d.unit, no, d.unit, paper}}};
}

// The card pays what was received now, less what it paid when the document was loaded.
double cardCharge(const TSaleDoc& d) {
    if (d.client.trimmed().isEmpty()) return 0;
    if (d.isNew()) return d.amtMode.trimmed() == QLatin1String("-1") ? num(d.realAmt) : 0;
    return d.loadedAmtMode.trimmed() == QLatin1String("-1") ? num(d.realAmt) - num(d.loadedRealAmt) : 0;
}

QString cardShortText(double remain) { return QStringLiteral("卡内余额不足！还剩") + FormatAmt(remain) + QStringLiteral("元"); }

TStockOutLine stockLine(const TSaleDoc& d, const TSaleLine& l, double qty) {
    TStockOutLine s;
    s.MaterialID = l.goods.trimmed();
    s.StorePosID = StrToIntSafe(l.storeID.trimmed().isEmpty() ? d.storeID : l.storeID);
    s.Quantity = qty;
    s.OutDate = d.outDate;
    s.InvoiceNo = d.invoiceNo;
    s.OutUnitPrice = num(l.unitPrice);
    s.ClientTypeID = d.clientType;
    s.OutRemark = d.remark;
    s.RetailPrice = SaleListPrice(num(l.price));
    s.OutAgio = l.agio.trimmed().isEmpty() ? 1 : num(l.agio);
    s.InputMan = CurOperator.OperatorName;
    s.OutName = d.outName;
    s.ClientID2 = d.client;
    s.InputDate = QDateTime(QDate::fromString(inputDate(), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
    s.InputTime = QTime::currentTime().hour();
    s.RowRemark = l.rowRemark;
    s.OBatNo = l.oBatNo;
    s.OutTax = num(l.tax);
    s.BatchNo = l.batchNo;
    const QDate created = QDate::fromString(l.createDate.trimmed(), QStringLiteral("yyyy-MM-dd"));
    if (created.isValid()) s.CreateDate = QDateTime(created, QTime(0, 0));
    s.ProtectMonth = num(l.protectMonth);
    s.ScoreAmt = num(l.score);
    return s;
}

QChar outArith() { return SysPara.OutArith == QLatin1String("B") ? QChar('B') : QChar('F'); }

// A stock refusal names the grid line it stopped at.
[[noreturn]] void rethrowForLine(const SqlError& e, int row) {
    const QString refusal = StockOutRefusal(e);
    if (!refusal.isEmpty()) throw SaleRefused(QStringLiteral("第") + QString::number(row) + QStringLiteral("行，") + refusal);
    throw e;
}

// The goods dictionary's empty retail (or wholesale) price takes the price of the goods'
// first line that has one.
QString dictPriceColumn(const TSaleDoc& d) { return d.wholesalePrice ? QStringLiteral("Job_Price") : QStringLiteral("Retail_Price"); }

QList<QPair<QString, double>> firstPrices(const TSaleDoc& d) {
    QList<QPair<QString, double>> out;
    QSet<QString> seen;
    for (const TSaleLine& l : d.lines) {
        const QString goods = l.goods.trimmed();
        if (!l.counted() || num(l.price) <= 0 || seen.contains(goods)) continue;
        seen.insert(goods);
        out.append({goods, SaleListPrice(num(l.price))});
    }
    return out;
}

QString emptyPrice(const QString& column) {
    return QStringLiteral("((") + column + QStringLiteral("=0) or (") + column + QStringLiteral(" is NULL))");
}

// A statement a goods item: the SQL Server batch and the window's dictionary statements.
QList<Stmt> dictPrices(const TSaleDoc& d) {
    QList<Stmt> out;
    const QString column = dictPriceColumn(d);
    for (const auto& [goods, price] : firstPrices(d))
        out.append({QStringLiteral("update aMaterial set ") + column + QStringLiteral("=? where Material_ID=? and ") + emptyPrice(column),
                    {price, goods}});
    return out;
}

// Firebird: one statement for the document's goods, up to 128 at a time; a smaller group is
// filled up to a power of two with its last goods again, so that a handful of texts serve
// every sale, each prepared once.
QList<Stmt> dictPricesAtOnce(const TSaleDoc& d) {
    constexpr int kMost = 128;
    const QList<QPair<QString, double>> prices = firstPrices(d);
    const QString column = dictPriceColumn(d);
    QList<Stmt> out;
    for (qsizetype from = 0; from < prices.size(); from += kMost) {
        const qsizetype real = std::min<qsizetype>(kMost, prices.size() - from);
        qsizetype size = 1;
        while (size < real) size *= 2;
        QVariantList cases, goods;
        for (qsizetype i = 0; i < size; ++i) {
            const auto& [id, price] = prices[from + std::min(i, real - 1)];
            cases << id << price;
            goods << id;
        }
        out.append({QStringLiteral("update aMaterial set ") + column + QStringLiteral("=case Material_ID") +
                        QStringLiteral(" when ? then cast(? as double precision)").repeated(size) + QStringLiteral(" end where Material_ID in (") +
                        QStringList(size, QStringLiteral("?")).join(',') + QStringLiteral(") and ") + emptyPrice(column),
                    cases + goods});
    }
    return out;
}

// Only this client's empty salesperson is filled.
QList<Stmt> clientSeller(const TSaleDoc& d) {
    if (d.coSeller.trimmed().isEmpty() || d.client.trimmed().isEmpty()) return {};
    return {{QStringLiteral("update aClient set C_Seller=? where Client_ID=? and ComUnit_ID=? and (C_Seller is NULL or C_Seller='')"),
             {d.coSeller.trimmed(), d.client, d.unit}}};
}


// --- Invoice rows: a new sale's 开票数量 become its invoice register rows, keyed by the out rows
// a grid line became (first in, first out may split it over batches), the invoiced quantity
// filling the line's rows in order; every row then shows how far it is invoiced.

bool writesInvoiceRows(const TSaleDoc& d) { return d.isNew() && SysPara.OutViewInvoiceMemo.on(); }

const QString kInvoiceInsert = QStringLiteral(
    "insert into aSaleInvoice(ComUnit_ID,Order_ID,RowNo,OutBase_No,Material_ID,InVoice_Date,InVoice_Num,Remark,InVoice_Man,"
    "Sale_InVoiceNo,Back_AmtDates,InVoice_Type) ");

// 'A' fully, 'B' partly, 'C' not invoiced, from the register rows of each out row.
QString invoiceStateSet(const QString& row) {
    const QString invoiced = QStringLiteral("coalesce((select sum(i.InVoice_Num) from aSaleInvoice i where i.ComUnit_ID=") + row +
                             QStringLiteral(".ComUnit_ID and i.OutBase_No=") + row + QStringLiteral(".OutBase_No and i.Order_ID=") + row +
                             QStringLiteral(".Order_ID),0)");
    return QStringLiteral("InvoiceState=case when ") + invoiced + '=' + row + QStringLiteral(".PerOut_Num then 'A' when ") + invoiced +
           QStringLiteral("<>0 then 'B' else 'C' end");
}

// The part of a line's invoiced quantity on one of its out rows: what is left after the rows
// before it, up to the row's own quantity; the last row takes the rest.
double invoicePart(double invoiced, double before, double qty, bool last) {
    const double taken = invoiced > before ? before : (invoiced > 0 ? invoiced : 0);
    if (last) return invoiced - taken;
    const double left = invoiced - before;
    return left >= qty ? qty : (left > 0 ? left : 0);
}

// One grid line's out rows: Order_ID and quantity.
struct LineRows {
    int gridRow;
    const TSaleLine* line;
    QList<QPair<int, double>> rows;
};

// --- Points: a grid line's points are what its out rows hold together.  A line that first in,
// first out splits over batches shares them by quantity to the cent, its last row taking the
// rest, so that each row keeps its own share through a reopening and a save.

// The out rows one grid line wrote: the document's rows after `before` (its last row before
// the line) and, for a saved line, its own row.
struct LineOutRows {
    QString unit;
    QVariant no, before;
    int savedOrder = 0;   // 0: a new line

    QString where(const QString& p = QString()) const {
        QString w = p + QStringLiteral("ComUnit_ID=? and ") + p + QStringLiteral("OutBase_No=? and (") + p + QStringLiteral("RowNo>?");
        if (savedOrder > 0) w += QStringLiteral(" or ") + p + QStringLiteral("Order_ID=?");
        return w + ')';
    }
    QVariantList values() const {
        QVariantList v{unit, no, before};
        if (savedOrder > 0) v << savedOrder;
        return v;
    }
};

// Every row but the last takes its part to the cent, the last the rest; the rows' total
// quantity and last position are values (Firebird) or the batch's variables (SQL Server).
QList<Stmt> pointsShares(const LineOutRows& rows, double points, const QVariant& qty, const QVariant& last) {
    return {{QStringLiteral("update aOutMemo set Score_Amt=round(cast(? as double precision)*PerOut_Num/cast(? as double precision),2) "
                            "where ") + rows.where() + QStringLiteral(" and RowNo<?"),
             QVariantList{points, qty} + rows.values() << last},
            {QStringLiteral("update aOutMemo set Score_Amt=round(cast(? as double precision)-coalesce((select sum(p.Score_Amt) from "
                            "aOutMemo p where ") +
                 rows.where(QStringLiteral("p.")) + QStringLiteral(" and p.RowNo<?),0),2) where ComUnit_ID=? and OutBase_No=? and RowNo=?"),
             QVariantList{points} + rows.values() << last << rows.unit << rows.no << last}};
}

double linePoints(const TSaleLine& l) { return num(l.score); }

// --- Firebird

// The client's values the rows keep; none for an unknown client, which leaves the snapshot
// as it stands.
QVariantList clientSnapshotFb(SqlTransaction& tx, const TSaleDoc& d) {
    QSqlQuery q = tx.Exec(QStringLiteral("select a.Client_Name,a.Leaguer_Card,a.Client_Property,a.Post_Addr,a.IDcard,a.Sex,a.Tel,"
                                         "a.Mobile,a.linkMan_Name,gc.City_Name from aClient a left join cCity gc on "
                                         "a.City_ID=gc.City_ID where a.Client_ID=? and a.ComUnit_ID=?"),
                          {d.client, d.unit});
    QVariantList v;
    if (q.next())
        for (int i = 0; i < 10; ++i) v << q.value(i);
    return v;
}

void receivableFb(SqlTransaction& tx, const TSaleDoc& d, const QString& no) {
    if (!SaleWritesReceivable(d)) return;
    const bool accDef = SysPara.AccDefAmt.on();
    const QString rows = QStringLiteral(" from aShouldGet where ComUnit_ID=? and OutListNo=? and EarnType_ID=1");
    const QVariantList key{d.unit, no};
    const int count = tx.Value(QStringLiteral("select count(*)") + rows, key).toInt();
    const double due = num(d.shouldAmt), real = num(d.realAmt);
    if (count > 0) {
        const QString first = QStringLiteral(" and GetOrder_ID=(select min(GetOrder_ID)") + rows + ')';
        if (count > 1) tx.Exec(QStringLiteral("update aShouldGet set sGet_Amt=0 where ComUnit_ID=? and OutListNo=? and EarnType_ID=1"), key);
        tx.Exec(QStringLiteral("update aShouldGet set sGet_Amt=? where ComUnit_ID=? and OutListNo=? and EarnType_ID=1") + first,
                {due, d.unit, no, d.unit, no});
        if (accDef) return;
        tx.Exec(QStringLiteral("update aShouldGet set Get_ComName=?,Cs_Seller=? where ComUnit_ID=? and OutListNo=? and EarnType_ID=1"),
                {d.client.trimmed(), d.coSeller, d.unit, no});
        const double paid = tx.Value(QStringLiteral("select coalesce(sum(sReal_Amt),0)") + rows, key).toDouble();
        if (std::abs(paid - real) > 1e-9) {
            tx.Exec(QStringLiteral("update aShouldGet set sReal_Amt=0 where ComUnit_ID=? and OutListNo=? and EarnType_ID=1"), key);
            tx.Exec(QStringLiteral("update aShouldGet set sReal_Amt=? where ComUnit_ID=? and OutListNo=? and EarnType_ID=1") + first,
                    {real, d.unit, no, d.unit, no});
        }
        return;
    }
    if (accDef) return;
    const qint64 order = DBVarObj->TakeRowKey(tx, d.unit, QStringLiteral("GetOrder"), QStringLiteral("aShouldGet"),
                                              QStringLiteral("GetOrder_ID"));
    tx.Exec(QStringLiteral("insert into aShouldGet(ComUnit_ID,GetOrder_ID,Get_ComName,GetCheQue_No,sGet_Date,sGet_Amt,GetRemark,"
                           "EarnType_ID,sReal_Amt,HandleMan,Input_Man,Input_Date,OutListNo,RidMark,Rid_Amt,Cs_Seller) "
                           "values(?,?,?,?,?,?,?,1,?,?,?,?,?,'',0,?)"),
            {d.unit, order, d.client.trimmed(), d.invoiceNo, d.outDate, due, d.remark, real, d.outName,
             CurOperator.OperatorName, inputDate(), no, d.coSeller});
}

// The card pays by a conditional update: another till that spent the balance first wins.
void cardFb(SqlTransaction& tx, const TSaleDoc& d) {
    const double charge = cardCharge(d);
    if (charge == 0) return;
    QSqlQuery q = tx.Exec(QStringLiteral("update aClient set CardRemain_Amt=coalesce(CardRemain_Amt,0)-? where ComUnit_ID=? and "
                                         "Client_ID=? and (?<=0 or coalesce(CardRemain_Amt,0)>=?)"),
                          {charge, d.unit, d.client, charge, charge});
    if (q.numRowsAffected() > 0) return;
    const double remain =
        tx.Value(QStringLiteral("select coalesce(CardRemain_Amt,0) from aClient where ComUnit_ID=? and Client_ID=?"), {d.unit, d.client})
            .toDouble();
    throw SaleRefused(cardShortText(remain));
}

void invoiceRowsFb(SqlTransaction& tx, const TSaleDoc& d, const QString& no, const QList<LineRows>& lines) {
    if (lines.isEmpty()) return;
    for (const LineRows& l : lines) {
        const double invoiced = num(CheckNumText(l.line->invoiceNum));
        double before = 0;
        for (int k = 0; k < l.rows.size(); ++k) {
            const double part = invoicePart(invoiced, before, l.rows[k].second, k == l.rows.size() - 1);
            before += l.rows[k].second;
            tx.RepeatValue(kInvoiceInsert + QStringLiteral("values(?,?,?,?,?,?,?,?,?,?,'',?)"),
                           {d.unit, l.rows[k].first, l.gridRow, no, l.line->goods.trimmed(), d.outDate, part, l.line->rowRemark,
                            d.outName, d.invoiceNo, d.invoiceType});
        }
    }
    tx.Exec(QStringLiteral("update aOutMemo o set ") + invoiceStateSet(QStringLiteral("o")) +
                QStringLiteral(" where o.ComUnit_ID=? and o.OutBase_No=?"),
            {d.unit, no});
}

// A saved sale's rows follow their invoice register, when it has any.
void invoiceStatesFb(SqlTransaction& tx, const TSaleDoc& d, const QString& no) {
    if (d.isNew() || !SysPara.SaleInvoiceNum.on()) return;
    tx.Exec(QStringLiteral("update aOutMemo o set ") + invoiceStateSet(QStringLiteral("o")) +
                QStringLiteral(" where o.ComUnit_ID=? and o.OutBase_No=? and exists(select 1 from aSaleInvoice s where "
                               "s.OutBase_No=o.OutBase_No and s.ComUnit_ID=o.ComUnit_ID)"),
            {d.unit, no});
}

// The document's last row so far.
int lastRowFb(SqlTransaction& tx, const QString& unit, const QString& no) {
    return tx.RepeatValue(QStringLiteral("select coalesce(max(RowNo),0) from aOutMemo where ComUnit_ID=? and OutBase_No=?"), {unit, no})
        .toInt();
}

void linePointsFb(SqlTransaction& tx, const LineOutRows& rows, double points) {
    if (points == 0) return;
    QSqlQuery q = tx.Exec(QStringLiteral("select count(*),sum(PerOut_Num),max(RowNo) from aOutMemo where ") + rows.where(), rows.values());
    if (!q.next() || q.value(0).toInt() < 2 || q.value(1).toDouble() == 0) return;
    for (const Stmt& s : pointsShares(rows, points, q.value(1).toDouble(), q.value(2).toInt())) run(tx, s);
}

// The rows of a new document were written with its header (headRow): only a saved one's rows
// take it now.
void completeFb(SqlTransaction& tx, const TSaleDoc& d, const QString& no, bool rowsComplete) {
    if (!rowsComplete) {
        const QList<Stmt> head = headerRows(d, no, clientSnapshotFb(tx, d));
        run(tx, head[0]);
        run(tx, head[1]);
    }
    for (const Stmt& s : paperUnlink(d, no)) run(tx, s);
    for (const Stmt& s : repairOrder(d)) run(tx, s);
    receivableFb(tx, d, no);
    for (const Stmt& s : feeStmts(d, no)) run(tx, s);
    for (const Stmt& s : otherAmtStmts(d, no)) run(tx, s);
    for (const Stmt& s : sourceLinks(d, no)) run(tx, s);
    // The prescription check registered with the sale names its saved number.
    if (!d.recipeCheck.isEmpty())
        RunCommand<int(SqlTransaction&, const QVariantMap&, const QString&, const QDate&)>(QStringLiteral("AddRecipeCheck"), tx, d.recipeCheck, no,
                                                                                         QDate::fromString(d.outDate, QStringLiteral("yyyy-MM-dd")));
    cardFb(tx, d);
    if (!d.changeLog.isEmpty()) {
        const TLogLines lines(d.changeLog);
        DBVarObj->WriteOpLog(tx, QStringLiteral("出库单号:") + no);
    }
}

// The next sales-out number of the document's day, as the first line would draw it.
QString newOutNumber(SqlTransaction& tx, const TSaleDoc& d) {
    const QString no = tx.RepeatValue(QStringLiteral("select first 1 * from P_GetMaxNo_Out(?, ?)"), {d.unit, d.outDate}).toString().trimmed();
    if (no.isEmpty()) throw SaleRefused(QStringLiteral("出库单号为空，未能保存"));
    return no;
}

// A reopened document moves on from the version it was loaded at, or another station moved it
// first (or deleted it): then nothing of this save may stand.  The claim comes before every
// other statement, so a station saving at the same moment meets it as an update conflict.
Stmt claimVersion(const TSaleDoc& d) {
    const VersionStatement claim = VersionClaim(kOutMemoStamp, d.unit, d.no, d.loadedVersion);
    return {claim.first, claim.second};
}
bool checksVersion(const TSaleDoc& d) { return !d.isNew() && d.loadedVersion >= 0; }
// The rows the save added carry the new version too.
Stmt stampVersion(const TSaleDoc& d, const QVariant& no) {
    const VersionStatement stamp = VersionStampOf(kOutMemoStamp, d.unit, no, d.loadedVersion);
    return {stamp.first, stamp.second};
}

// A saved line: its quantity now against the one stored.  Under audit the pass to 'V' takes
// the whole quantity, unless the document was passed already: then only the increase.
void savedLineFb(SqlTransaction& tx, const TSaleDoc& d, const TSaleLine& l, int row, QChar letter) {
    const int order = StrToIntSafe(l.orderID);
    const double qty = num(l.qty);
    const bool auditPass = SaleAuditPassNow(d);
    const QVariant stored = tx.RepeatValue(
        QStringLiteral("select PerOut_Num from aOutMemo where ComUnit_ID=? and OutBase_No=? and Order_ID=?"), {d.unit, d.no, order});
    if (stored.isNull()) throw SaleRefused(QStringLiteral("第") + QString::number(row) + QStringLiteral("行已被删除，请重新打开本单据！"));
    const double increase = auditPass ? qty : qty - stored.toDouble();
    if (increase > 0) {
        const int before = linePoints(l) != 0 ? lastRowFb(tx, d.unit, d.no) : 0;
        try {
            StockOutEditLineFb(tx, outArith(), d.unit, StrToIntSafe(l.listNo), l.inWareNo, order, letter, d.no,
                               stockLine(d, l, increase));
        } catch (const SqlError& e) {
            if (IsSaveConflict(e)) throw;
            rethrowForLine(e, row);
        }
        linePointsFb(tx, {d.unit, d.no, before, order}, linePoints(l));
        return;
    }
    tx.RepeatValue(QStringLiteral("update aOutMemo set PerOut_Num=?,PerOut_Date=?,Out_UnitPrice=?,ClientType_ID=?,Client_ID2=?,Out_Name=?,"
                           "Invoice_No=?,OutRemark=?,Out_Tax=?,Retail_Price=?,Out_Agio=?,OBat_No=?,Row_Remark=?,Protect_Month=?,"
                           "Score_Amt=? where Order_ID=? and OutBase_No=? and ComUnit_ID=?"),
            {qty, d.outDate, num(l.unitPrice), d.clientType, d.client, d.outName, d.invoiceNo, d.remark, num(l.tax), SaleListPrice(num(l.price)),
             l.agio.trimmed().isEmpty() ? 1.0 : num(l.agio), l.oBatNo, l.rowRemark, num(l.protectMonth), num(l.score), order, d.no,
             d.unit});
    // The batch gets the decrease back; unaudited rows under audit never took any.
    if (increase < 0 && (!SysPara.NeedAudit.on() || letter == 'V'))
        tx.RepeatValue(QStringLiteral("update aAuditor set Out_Num=Out_Num-? where List_No=? and InWare_No=? and ComUnit_ID=?"),
                       {-increase, StrToIntSafe(l.listNo), l.inWareNo, d.unit});
}
}  // namespace

bool SaleWritesReceivable(const TSaleDoc& d) { return !SysPara.NeedAudit.on() || SaleAuditLetter(d) == 'V'; }

QChar SaleAuditLetter(const TSaleDoc& d) {
    if (!SysPara.NeedAudit.on()) return 'D';
    if (d.storedAuditState.trimmed() == QLatin1String("V")) return 'V';
    if (d.auditShown && (d.auditChoice == QLatin1String("V") || d.auditChoice == QLatin1String("U"))) return d.auditChoice.at(0);
    return 'I';
}

bool SaleAuditPassNow(const TSaleDoc& d) {
    return SysPara.NeedAudit.on() && !d.isNew() && SaleAuditLetter(d) == 'V' && d.storedAuditState.trimmed() != QLatin1String("V");
}

double SaleShouldAmt(const TSaleDoc& d) {
    double sum = 0;
    for (const TSaleLine& l : d.lines)
        if (!l.name.trimmed().isEmpty()) sum += num(l.qty) * num(l.unitPrice);
    return StrToFloatSafe(FormatAmt(sum));
}

QString SaveSale(QSqlDatabase db, const TSaleDoc& doc, SaveInFlight* inFlight) {
    QString no;
    if (!AppSetup.IsFirebird()) {
        // SQL Server: the one batch, which numbers the document and closes with its number.
        const QString batch = SaleSaveMsText(doc);
        RunSave(db, [&](SqlTransaction& tx) { no = tx.Value(batch).toString().trimmed(); });
        if (no.isEmpty()) throw SqlError(batch, QStringLiteral("执行失败！返回单据号为空"));
        return no;
    }
    const QChar letter = SaleAuditLetter(doc);
    const SaveFunction save = [&](SqlTransaction& tx) {
        no = doc.isNew() ? QString() : doc.no;   // a run again numbers a new document afresh
        if (checksVersion(doc) && run(tx, claimVersion(doc)).numRowsAffected() <= 0) throw SaleRefused(kSaleChangedElsewhere);
        for (const Stmt& s : paperLinks(doc)) run(tx, s);
        for (const Stmt& s : dictPricesAtOnce(doc)) repeat(tx, s);
        for (const Stmt& s : clientSeller(doc)) run(tx, s);
        EnsureReceivingRecords(tx, doc);
        // A new document takes its number first and puts its header where its rows are
        // written with it, with its row keys taken in one step (one a line; a line over
        // several batches takes more as it goes).
        const int newLines = doc.isNew() ? int(std::count_if(doc.lines.begin(), doc.lines.end(), [](const TSaleLine& l) {
            return l.counted();
        })) : 0;
        if (newLines > 0) {
            no = newOutNumber(tx, doc);
            run(tx, headRow(doc, no, clientSnapshotFb(tx, doc), newLines));
        }
        QList<LineRows> invoiceLines;
        for (int i = 0; i < doc.lines.size(); ++i) {
            const TSaleLine& l = doc.lines[i];
            if (!l.counted()) continue;
            if (!doc.isNew() && !l.orderID.trimmed().isEmpty()) {
                savedLineFb(tx, doc, l, i + 1, letter);
                continue;
            }
            const int before = writesInvoiceRows(doc) || linePoints(l) != 0 ? lastRowFb(tx, doc.unit, no) : 0;
            try {
                // Written with the letter the header gives every row below.
                TStockOutLine line = stockLine(doc, l, num(l.qty));
                line.RowAuditState = letter;
                no = StockOutLineFb(tx, outArith(), doc.unit, no, line);
            } catch (const SqlError& e) {
                if (IsSaveConflict(e)) throw;
                rethrowForLine(e, i + 1);
            }
            linePointsFb(tx, {doc.unit, no, before}, linePoints(l));
            if (!writesInvoiceRows(doc)) continue;
            LineRows rows{i + 1, &l, {}};
            QSqlQuery q = tx.Exec(QStringLiteral("select Order_ID,PerOut_Num from aOutMemo where ComUnit_ID=? and OutBase_No=? "
                                                 "and RowNo>? order by RowNo"),
                                  {doc.unit, no, before});
            while (q.next()) rows.rows.append({q.value(0).toInt(), q.value(1).toDouble()});
            invoiceLines << rows;
        }
        if (no.isEmpty()) throw SaleRefused(QStringLiteral("请双击光标所在处选择") + SysPara.GoodsTitle + QStringLiteral("！"));
        if (newLines > 0) tx.RepeatValue(QStringLiteral("delete from tOutMemoHead where ComUnit_ID=? and OutBase_No=?"), {doc.unit, no});
        completeFb(tx, doc, no, newLines > 0);
        invoiceRowsFb(tx, doc, no, invoiceLines);
        invoiceStatesFb(tx, doc, no);
        WriteReceivingSide(tx, doc, no);
        if (checksVersion(doc)) run(tx, stampVersion(doc, no));
        if (inFlight) inFlight->result = no;
    };
    // Tills selling at once queue on the rows they share, the document number first, instead
    // of running their saves again.  The branch records a distribution makes may be made by
    // another station at the same moment: the save then runs again and finds them.
    if (doc.isNew() && HasReceivingSide(doc)) RunEnsureSave(db, save, SaveIsolation::Queue, inFlight);
    else RunSave(db, save, SaveIsolation::Queue, inFlight);
    return no;
}

// --- SQL Server

namespace {
QString clientSnapshotMs(const TSaleDoc& d) {
    // The join finds no row for an unknown client, which leaves the snapshot as it stands.
    return QStringLiteral(" update o set Client_Name=a.Client_Name,Leaguer_Card=a.Leaguer_Card,Client_Property=a.Client_Property,"
                          "Post_Addr=a.Post_Addr,IDcard=a.IDcard,Sex=a.Sex,Tel=a.Tel,Mobile=a.Mobile,linkMan_Name=a.linkMan_Name,"
                          "City_Name=gc.City_Name from aOutMemo o join aClient a on a.Client_ID=") +
           QuotedStr(d.client) + QStringLiteral(" and a.ComUnit_ID=") + QuotedStr(d.unit) +
           QStringLiteral(" left join cCity gc on a.City_ID=gc.City_ID where o.ComUnit_ID=") + QuotedStr(d.unit) +
           QStringLiteral(" and o.OutBase_No=@NewNo ");
}

QString receivableMs(const TSaleDoc& d) {
    if (!SaleWritesReceivable(d)) return QString();
    const QString u = QuotedStr(d.unit);
    const QString rows = QStringLiteral(" where ComUnit_ID=") + u + QStringLiteral(" and OutListNo=@NewNo and EarnType_ID=1");
    const QString first = QStringLiteral(" and GetOrder_ID=(select min(GetOrder_ID) from aShouldGet") + rows + ')';
    const QString due = QuotedStr(numText(num(d.shouldAmt))), real = QuotedStr(numText(num(d.realAmt)));
    QString t = QStringLiteral(" if (select count(*) from aShouldGet") + rows + QStringLiteral(")<>0 begin ") +
                QStringLiteral(" if (select count(*) from aShouldGet") + rows + QStringLiteral(")>1 update aShouldGet set sGet_Amt=0") +
                rows + QStringLiteral(" update aShouldGet set sGet_Amt=") + due + rows + first;
    if (SysPara.AccDefAmt.on()) return t + QStringLiteral(" end ");
    t += QStringLiteral(" update aShouldGet set Get_ComName=") + QuotedStr(d.client.trimmed()) + QStringLiteral(",Cs_Seller=") +
         QuotedStr(d.coSeller) + rows + QStringLiteral(" if (select isnull(sum(sReal_Amt),0) from aShouldGet") + rows +
         QStringLiteral(")<>") + real + QStringLiteral(" begin update aShouldGet set sReal_Amt=0") + rows +
         QStringLiteral(" update aShouldGet set sReal_Amt=") + real + rows + first + QStringLiteral(" end ");
    t += QStringLiteral(" end else begin  select @List_No2=max(GetOrder_ID)+1 from aShouldGet with(UPDLOCK,HOLDLOCK) where ComUnit_ID=") +
         u + QStringLiteral(" if (@List_No2 is NULL) select @List_No2=1 ");
    t += render({QStringLiteral("insert into aShouldGet(ComUnit_ID,GetOrder_ID,Get_ComName,GetCheQue_No,sGet_Date,sGet_Amt,GetRemark,"
                                "EarnType_ID,sReal_Amt,HandleMan,Input_Man,Input_Date,OutListNo,RidMark,Rid_Amt,Cs_Seller) "
                                "values(?,@List_No2,?,?,?,?,?,'1',?,?,?,?,@NewNo,'',0,?)"),
                 {d.unit, d.client.trimmed(), d.invoiceNo, d.outDate, num(d.shouldAmt), d.remark, num(d.realAmt), d.outName,
                  CurOperator.OperatorName, inputDate(), d.coSeller}});
    return t + QStringLiteral(" end ");
}

QString cardMs(const TSaleDoc& d) {
    const double charge = cardCharge(d);
    if (charge == 0) return QString();
    const QString who = QStringLiteral(" where ComUnit_ID=") + QuotedStr(d.unit) + QStringLiteral(" and Client_ID=") + QuotedStr(d.client);
    const QString c = QuotedStr(numText(charge));
    QString t = QStringLiteral(" update aClient set CardRemain_Amt=isnull(CardRemain_Amt,0)-(") + c + ')' + who;
    if (charge > 0) t += QStringLiteral(" and isnull(CardRemain_Amt,0)>=") + c;
    if (charge > 0)
        t += QStringLiteral(" if @@ROWCOUNT=0 begin select @CardMsg=N'卡内余额不足！还剩'+ltrim(str(isnull((select CardRemain_Amt "
                            "from aClient") + who + QStringLiteral("),0),20,2))+N'元' RAISERROR(@CardMsg,16,1) if @@TRANCOUNT>0 "
                            "rollback tran return end ");
    return t;
}

// One line's invoice register rows over the out rows the line just wrote (after @LineFrom).
QString invoiceRowsMs(const TSaleDoc& d, const TSaleLine& l, int gridRow) {
    const QString inv = QuotedStr(numText(num(CheckNumText(l.invoiceNum))));
    const QString lineRows = QStringLiteral(" from aOutMemo p where p.ComUnit_ID=o.ComUnit_ID and p.OutBase_No=o.OutBase_No and "
                                            "p.RowNo>@LineFrom");
    const QString before = QStringLiteral("isnull((select sum(p.PerOut_Num)") + lineRows + QStringLiteral(" and p.RowNo<o.RowNo),0)");
    const QString last = QStringLiteral("(select max(p.RowNo)") + lineRows + ')';
    const QString part = QStringLiteral("case when o.RowNo=") + last + QStringLiteral(" then ") + inv + QStringLiteral("-(case when ") + inv +
                         '>' + before + QStringLiteral(" then ") + before + QStringLiteral(" when ") + inv + QStringLiteral(">0 then ") + inv +
                         QStringLiteral(" else 0 end) when ") + inv + '-' + before + QStringLiteral(">=o.PerOut_Num then o.PerOut_Num when ") +
                         inv + '-' + before + QStringLiteral(">0 then ") + inv + '-' + before + QStringLiteral(" else 0 end");
    return ' ' + kInvoiceInsert + QStringLiteral("select o.ComUnit_ID,o.Order_ID,") + QString::number(gridRow) +
           QStringLiteral(",o.OutBase_No,o.Material_ID,") + QuotedStr(d.outDate) + ',' + part + ',' + QuotedStr(l.rowRemark) + ',' +
           QuotedStr(d.outName) + ',' + QuotedStr(d.invoiceNo) + QStringLiteral(",''," ) + QuotedStr(d.invoiceType) +
           QStringLiteral(" from aOutMemo o where o.ComUnit_ID=") + QuotedStr(d.unit) +
           QStringLiteral(" and o.OutBase_No=@NewNo and o.RowNo>@LineFrom ");
}

QString linePointsMs(const LineOutRows& rows, double points) {
    if (points == 0) return QString();
    const Stmt measure{QStringLiteral("select @LineRows=count(*),@LineQty=sum(PerOut_Num),@LineLast=max(RowNo) from aOutMemo where ") +
                           rows.where(),
                       rows.values()};
    return render(measure) + QStringLiteral("if (@LineRows>1 and @LineQty<>0) begin ") +
           renderAll(pointsShares(rows, points, msVariable("LineQty"), msVariable("LineLast"))) + QStringLiteral("end ");
}

QString invoiceStatesMs(const TSaleDoc& d) {
    const QString state = QStringLiteral(" update o set ") + invoiceStateSet(QStringLiteral("o")) +
                          QStringLiteral(" from aOutMemo o where o.ComUnit_ID=") + QuotedStr(d.unit) + QStringLiteral(" and o.OutBase_No=@NewNo");
    if (writesInvoiceRows(d)) return state + ' ';
    if (d.isNew() || !SysPara.SaleInvoiceNum.on()) return QString();
    return state + QStringLiteral(" and exists(select 1 from aSaleInvoice s where s.OutBase_No=o.OutBase_No and s.ComUnit_ID=o.ComUnit_ID) ");
}

QString completeMs(const TSaleDoc& d) {
    const QVariant no = d.isNew() ? QVariant(kNewNoMark) : QVariant(d.no);
    const QList<Stmt> head = headerRows(d, no);
    QString t = render(head[0]);
    if (!d.client.trimmed().isEmpty()) t += clientSnapshotMs(d);
    t += render(head[1]) + renderAll(paperUnlink(d, no)) + renderAll(repairOrder(d)) + receivableMs(d) + renderAll(feeStmts(d, no)) +
         renderAll(otherAmtStmts(d, no)) + renderAll(sourceLinks(d, no)) + cardMs(d);
    return t;
}
}  // namespace

QString RecipeCheckMsText(const TSaleDoc& doc);   // sales/out_memo_recipe.cpp

QString SaleSaveMsText(const TSaleDoc& doc) {
    const QChar letter = SaleAuditLetter(doc);
    // The document's last row before a line, where the line's own rows begin.
    const QString lineFrom = QStringLiteral(" select @LineFrom=isnull(max(RowNo),0) from aOutMemo where ComUnit_ID=") +
                             QuotedStr(doc.unit) + QStringLiteral(" and OutBase_No=@NewNo ");
    const auto fromIf = [&](bool measured) { return measured ? lineFrom : QString(); };
    QString rows;
    for (int i = 0; i < doc.lines.size(); ++i) {
        const TSaleLine& l = doc.lines[i];
        if (!l.counted()) continue;
        const bool saved = !doc.isNew() && !l.orderID.trimmed().isEmpty();
        const LineOutRows own{doc.unit, kNewNoMark, msVariable("LineFrom"), saved ? StrToIntSafe(l.orderID) : 0};
        if (!saved) {
            // A passed document's new line takes its stock as it is written.
            TStockOutLine line = stockLine(doc, l, num(l.qty));
            line.RowAuditState = letter;
            rows += fromIf(writesInvoiceRows(doc) || linePoints(l) != 0) +
                    StockOutLineSs(outArith(), doc.unit, line) + linePointsMs(own, linePoints(l)) +
                    (writesInvoiceRows(doc) ? invoiceRowsMs(doc, l, i + 1) : QString());
            continue;
        }
        // A saved line: the increase over the quantity it was loaded with.
        const double increase = SaleAuditPassNow(doc) ? num(l.qty) : num(l.qty) - num(l.oldQty);
        if (increase > 0) {
            rows += fromIf(linePoints(l) != 0) +
                    StockOutEditLineSs(outArith(), doc.unit, StrToIntSafe(l.listNo), l.inWareNo, own.savedOrder, letter,
                                       stockLine(doc, l, increase)) +
                    linePointsMs(own, linePoints(l));
            continue;
        }
        rows += render({QStringLiteral("update aOutMemo set PerOut_Num=?,PerOut_Date=?,Out_UnitPrice=?,ClientType_ID=?,Client_ID2=?,"
                                       "Out_Name=?,Invoice_No=?,OutRemark=?,Out_Tax=?,Retail_Price=?,Out_Agio=?,OBat_No=?,Row_Remark=?,"
                                       "Protect_Month=?,Score_Amt=? where Order_ID=? and OutBase_No=@NewNo and ComUnit_ID=?"),
                        {num(l.qty), doc.outDate, num(l.unitPrice), doc.clientType, doc.client, doc.outName, doc.invoiceNo,
                         doc.remark, num(l.tax), SaleListPrice(num(l.price)), l.agio.trimmed().isEmpty() ? 1.0 : num(l.agio), l.oBatNo,
                         l.rowRemark, num(l.protectMonth), num(l.score), l.orderID.trimmed(), doc.unit}});
        if (increase < 0 && (!SysPara.NeedAudit.on() || letter == 'V'))
            rows += render({QStringLiteral("update aAuditor set Out_Num=Out_Num-? where List_No=? and InWare_No=? and ComUnit_ID=?"),
                            {-increase, l.listNo.trimmed(), l.inWareNo, doc.unit}});
    }
    QString head;
    if (doc.isNew()) {
        // The number is drawn without its final select, which then closes the batch.
        head = DBVarObj->NewOutBaseNoSql(QDate::fromString(doc.outDate, QStringLiteral("yyyy-MM-dd")));
        head.replace(QStringLiteral(" select @NewNo "), QStringLiteral(" "));
    } else {
        head = QStringLiteral(" declare @NewNo varchar(15) select @NewNo=") + QuotedStr(doc.no) + ' ';
    }
    head += QStringLiteral(" declare @CardMsg nvarchar(200),@LineFrom int,@LineRows int,@LineQty float,@LineLast int ") + StockOutDeclareSs();
    if (checksVersion(doc))
        head += ClaimDocumentVersionMs(kOutMemoStamp, doc.unit, doc.no, doc.loadedVersion);
    QString log;
    if (!doc.changeLog.isEmpty()) {
        const TLogLines lines(doc.changeLog);
        log = DBVarObj->OpLogSqlServerText(QStringLiteral("出库单号:") + doc.no);
    }
    const QString stamp = checksVersion(doc) ? render(stampVersion(doc, kNewNoMark)) : QString();
    return head + renderAll(paperLinks(doc)) + renderAll(dictPrices(doc)) + renderAll(clientSeller(doc)) + ReceivingRecordsMsText(doc) + rows + completeMs(doc) + invoiceStatesMs(doc) + ReceivingSideMsText(doc) + RecipeCheckMsText(doc) + stamp +
           log + QStringLiteral(" select @NewNo ");
}

QList<QPair<QString, QVariantList>> SaleDictPriceStatements(const TSaleDoc& doc) {
    QList<QPair<QString, QVariantList>> out;
    for (const Stmt& s : dictPrices(doc)) out.append({s.sql, s.values});
    return out;
}

QString SaleHeaderSql(const TSaleDoc& doc) {
    if (!AppSetup.IsFirebird()) return completeMs(doc);
    QList<Stmt> all = headerRows(doc, doc.no);
    all += repairOrder(doc);
    return renderAll(all);
}

QString SaleFeeSql(const TSaleDoc& doc) {
    return renderAll(feeStmts(doc, doc.isNew() && !AppSetup.IsFirebird() ? QVariant(kNewNoMark) : QVariant(doc.no)));
}

QString SaleOtherAmtModeSql(const TSaleDoc& doc) {
    return renderAll(otherAmtStmts(doc, doc.isNew() && !AppSetup.IsFirebird() ? QVariant(kNewNoMark) : QVariant(doc.no)));
}

