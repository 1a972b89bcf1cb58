// Every kind of saved document reopened from its query to be modified and saved at once,
// unchanged: what the reopener loads into the window is what the save writes back, so every
// stored column of the document's tables stands as before.  On a fresh embedded database.
#include "common/document_reopeners.h"
#include "common/screen_fit.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "config/config_services.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "finance/allot_window.h"
#include "finance/allotment.h"
#include "gsp/clinic/clinic_records.h"
#include "platform/dialog_host.h"
#include "presales/presale_papers.h"
#include "purchase/purchase_orders.h"
#include "purchase/receipts.h"
#include "purchase/stock_in_save.h"
#include "tests/gsp/clinic/clinic_views.h"
#include "tests/repair/settle_shop.h"
#include "tests/support/failure_shots.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <functional>
#include <tuple>

namespace reopen_round_trip_test {

// The rows of one table that belong to a document: those whose `column` holds the number as
// `numberOf` makes it from the document's own number, in the order of `orderBy`.
struct Slice {
    const char* table;
    const char* column;
    const char* orderBy;
    std::function<QString(const QString&)> numberOf = [](const QString& no) { return no; };
    // Columns this table's save writes anew: the keys of money rows, which a modified receipt or
    // payment books again under new numbers, and the moment of the save that sales rows and
    // settlement rows keep.
    QStringList restamped = {};
};

// Columns every save of a reopened document writes anew whatever it holds: the version stamp
// that tells another station's save from this one, and the time of the change.
const QStringList kRestamped{QStringLiteral("DOC_VERSION"), QStringLiteral("MODIFY_DATE")};

// The stored rows as "column=value" texts, one line per row.
QStringList storedRows(const Slice& s, const QString& no) {
    QSqlQuery q = SqlExec(MainDatabase(),
                          QStringLiteral("select * from %1 where ComUnit_ID='1' and %2=? order by %3")
                              .arg(QLatin1String(s.table), QLatin1String(s.column), QLatin1String(s.orderBy)),
                          {s.numberOf(no)});
    QStringList rows;
    while (q.next()) {
        const QSqlRecord r = q.record();
        QStringList cells;
        for (int i = 0; i < r.count(); ++i)
            if (!kRestamped.contains(r.fieldName(i).toUpper()) && !s.restamped.contains(r.fieldName(i).toUpper())) cells << r.fieldName(i) + '=' + r.value(i).toString().trimmed();
        rows << cells.join(' ');
    }
    return rows;
}

// What changed between two pictures of a table's rows, cell by cell ("" when nothing did).
QString differences(const char* table, const QStringList& before, const QStringList& after) {
    if (before.size() != after.size())
        return QStringLiteral("%1: %2 rows became %3\n").arg(QLatin1String(table)).arg(before.size()).arg(after.size());
    QString out;
    for (int r = 0; r < before.size(); ++r) {
        const QStringList b = before[r].split(' '), a = after[r].split(' ');
        for (int c = 0; c < b.size() && c < a.size(); ++c)
            if (b[c] != a[c]) out += QStringLiteral("%1 row %2: %3 -> %4\n").arg(QLatin1String(table)).arg(r + 1).arg(b[c], a[c]);
    }
    return out;
}

// Acts on the window once it shows modally.  Polled, and stopped with this object: a refused
// reopening shows no window at all.
class ModalWatch {
public:
    explicit ModalWatch(std::function<void(QWidget*)> act) : act_(std::move(act)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w || !w->isVisible()) return;
            timer_.stop();
            act_(w);
        });
        timer_.start(10);
    }

private:
    std::function<void(QWidget*)> act_;
    QTimer timer_;
};

// Clicks 保存 of the window once it shows modally, answering the save's questions with Yes;
// a window the save left open is closed without saving.  Gives the messages of a save that
// did not close its window.
class UnchangedSave {
public:
    explicit UnchangedSave(RecordingDialogHost& dialogs) : dialogs_(dialogs), shown_([this](QWidget* w) { step(w); }) {}
    QString refusal;

private:
    void step(QWidget* w) {
        auto* ok = w->findChild<QPushButton*>(QStringLiteral("btnOK"));
        const qsizetype told = dialogs_.shown.size();
        for (int i = 0; i < 5; ++i) dialogs_.answers << IDYES;
        if (ok && ok->isVisible() && ok->isEnabled()) ok->click();
        dialogs_.answers.clear();
        if (!w->isVisible()) return;
        refusal = !ok ? QStringLiteral("no 保存: ") : ok->isEnabled() ? QStringLiteral("still open: ") : QStringLiteral("保存 disabled: ");
        for (qsizetype i = told; i < dialogs_.shown.size(); ++i) refusal += dialogs_.shown[i].text + ' ';
        if (ok) ok->setEnabled(false);
        dialogs_.answers << IDNO << IDNO;   // not saved: close without saving
        w->close();
    }
    RecordingDialogHost& dialogs_;
    ModalWatch shown_;
};

// Types a letter into the window's first note that takes typing: its remark.
void TypeIntoANote(QWidget* w) {
    for (QPlainTextEdit* e : w->findChildren<QPlainTextEdit*>())
        if (e->isVisible() && e->isEnabled() && !e->isReadOnly()) return QTest::keyClicks(e, QStringLiteral("x"));
    if (auto* e = w->findChild<QLineEdit*>(QStringLiteral("eRemark")); e && e->isEnabled()) return QTest::keyClicks(e, QStringLiteral("x"));
    ADD_FAILURE() << "no note to type into";
}

QString prefixed(const char* prefix, const QString& no) { return QLatin1String(prefix) + no; }

// A price with three places, as far as the shop's amounts show places.
double threePlaces(double price) { return RoundAmount(price); }

class ReopenRoundTrip : public SettleShop {
protected:
    ReopenRoundTrip() {
        EnsureClinicViews();
        for (bool* p : {&CurOperator.P1, &CurOperator.P2, &CurOperator.P3, &CurOperator.P4, &CurOperator.P5, &CurOperator.P6})
            *p = true;
        SqlExec(MainDatabase(), "insert into cSupplierCom(ComUnit_ID,SupplierCom_ID,SupplierCom_Name,Supplier_Level,Code_Status) "
                                "values('1','0300001',?,'03',?)",
                {QStringLiteral("甲供应商"), QStringLiteral("使用")});
        SqlExec(MainDatabase(), "update aMaterial set Retail_Price=9.5,Job_Price=8 where Material_ID=?", {sale_fixture::kG});
        SqlExec(MainDatabase(), "update aMaterial set Retail_Price=3 where Material_ID='FW000000'");
        // A second goods: a pre-sales document names a goods once.
        stock_fixture::AddGoods(sale_fixture::kV, QStringLiteral("维生素C片"), QStringLiteral("100片"));
        stock_fixture::AddBatch(sale_fixture::kV, 20, "2025-03-01");
    }

public:
    // --- Documents as their windows save them, with a value in every column they fill.

    TOrderHead paperHead() const {
        TOrderHead h;
        h.unit = QStringLiteral("1");
        h.supplier = QStringLiteral("0300001");
        h.deliverAddr = QStringLiteral("城东仓");
        h.handleMan = QStringLiteral("王五");
        h.remark = QStringLiteral("加急");
        h.selfNo = QStringLiteral("ZD-7");
        h.inputMan = CurOperator.OperatorName;
        h.entryDate = QStringLiteral("2025-04-07");
        h.deliverDate = QDate(2025, 4, 10);
        h.indentDate = QDate(2025, 4, 7);
        h.amount = RoundAmount(10 * threePlaces(3.125));
        return h;
    }
    static QList<TOrderLine> paperLines() {
        TOrderLine l;
        l.rowNo = 1;
        l.goods = sale_fixture::kG;
        l.num = 10;
        l.price = threePlaces(3.125);
        l.taxRate = 0.165;
        l.storeID = QStringLiteral("1");
        l.remark = QStringLiteral("整箱");
        return {l};
    }
    QString order() { return SaveNewOrder(MainDatabase(), paperHead(), paperLines()); }
    QString receipt() { return SaveNewReceipt(MainDatabase(), paperHead(), paperLines()); }

    QString stockIn() {
        TStockInHead h;
        h.unit = QStringLiteral("1");
        h.inDate = QDate(2025, 4, 7);
        h.supplier = QStringLiteral("0300001");
        h.invoiceNo = QStringLiteral("FP001");
        h.remark = QStringLiteral("入库备注");
        h.inName = QStringLiteral("王五");
        h.chkMan = QStringLiteral("赵验");
        h.keepMan = QStringLiteral("钱保");
        h.accMan = QStringLiteral("孙会");
        h.buyMan = QStringLiteral("李采");
        h.payEndDays = QStringLiteral("30");
        h.shouldPayDate = QStringLiteral("2025-05-07");
        h.should = RoundAmount(10 * threePlaces(3.125));
        h.amtMode = 5;   // 未付款: nothing paid yet
        h.inputMan = CurOperator.OperatorName;
        h.entryDate = QStringLiteral("2025-04-07");
        h.hour = 9;
        TStockInLine l;
        l.goods = sale_fixture::kG;
        l.num = l.oldNum = 10;
        l.price = l.oldPrice = threePlaces(3.125);
        l.taxRate = 0.165;
        l.storeID = QStringLiteral("1");
        l.batchNo = QStringLiteral("B2504");
        l.validDate = QStringLiteral("20270101");
        l.createDate = QStringLiteral("2025-01-01");
        l.faceQuali = QStringLiteral("合格");
        l.chkConclu = QStringLiteral("合格");
        l.rowRemark = QStringLiteral("整箱");
        l.preRetail = 9.5;
        l.preJob = 8;
        return SaveNewStockIn(MainDatabase(), h, {l});
    }

    // Two rows of a sale: 4 at 12.50 less 10% and 2 at a price of three places less 15%, each
    // with a rate of 16.5%.
    QString sale() {
        QList<TSaleLine> lines;
        for (const auto& [qty, price, agio] : {std::tuple{4.0, 12.5, 0.9}, {2.0, threePlaces(9.125), 0.85}}) {
            TSaleLine l = sale_fixture::Line(sale_fixture::kG, qty, RoundAmount(price * agio));
            l.price = QString::number(price);
            l.agio = QString::number(agio);
            l.tax = QStringLiteral("16.5");
            lines << l;
        }
        TSaleDoc d = sale_fixture::Sale(lines);
        d.outDate = QStringLiteral("2025-04-07");
        d.remark = QStringLiteral("出库备注");
        d.invoiceNo = QStringLiteral("FP002");
        return SaveSale(MainDatabase(), d);
    }

    QString presale(PresaleKind kind) {
        TPresaleHead h;
        h.kind = kind;
        h.unit = QStringLiteral("1");
        h.date = MVars->LogDate;
        h.bizType = QStringLiteral("2");
        h.clientType = QStringLiteral("01");
        h.client = QStringLiteral("gr001");
        h.duty = QStringLiteral("李经理");
        h.remark = QStringLiteral("预售备注");
        h.inputMan = CurOperator.OperatorName;
        h.entryDate = QStringLiteral("2025-04-07");
        h.amount = 0;
        if (kind == PresaleKind::Pact) {
            for (const QString& term : kContractTerms) h.terms[term] = QStringLiteral("条款") + term.left(4);
            h.terms[QStringLiteral("SupplierCom_ID")] = QStringLiteral("1");
            h.terms[QStringLiteral("TrafficMode_ID")] = 0;
            h.terms[QStringLiteral("Traffic_Fee")] = 5;
        }
        if (kind == PresaleKind::Hold) {
            h.holdDays = 3;
            h.storeID = QStringLiteral("1");
        }
        // 2 at 9.50 less 10% and 3 at a price of three places less 15%.
        QList<TPresaleLine> lines;
        for (const auto& [goods, num, price, agio] :
             {std::tuple{sale_fixture::kG, 2.0, 9.5, 0.9}, {sale_fixture::kV, 3.0, threePlaces(9.125), 0.85}}) {
            TPresaleLine l;
            l.goods = goods;
            l.num = num;
            l.retailPrice = price;
            l.agio = agio;
            l.unitPrice = RoundAmount(price * agio);
            l.remark = QStringLiteral("行备注");
            if (kind == PresaleKind::Pact) l.deliverDate = QDate(2025, 4, 20);
            h.amount += RoundAmount(l.num * l.unitPrice);
            lines << l;
        }
        return SaveNewPresale(MainDatabase(), h, lines);
    }

    QString receiptOfMoney() {
        const QString s = sale();
        return money(kReceiptSide, "gr001", s, owed("select OShould_Amt from aOutMemo where RowNo=1 and OutBase_No=?", s),
                     threePlaces(10.125), "ZP01", "FP9", "收款备注");
    }
    QString paymentOfMoney() {
        const QString s = stockIn();
        return money(kPaymentSide, "0300001", s, owed("select Should_Amt from aAuditor where aOrder_ID=1 and InWare_No=?", s),
                     threePlaces(20.125), "ZP02", "FP8", "付款备注");
    }
    static double owed(const char* sql, const QString& no) { return SqlValue(QLatin1String(sql), {no}).toDouble(); }
    // Money received or paid against one document, in one row.
    static QString money(const MoneySide& side, const char* party, const QString& document, double owed, double amount,
                         const char* cheque, const char* invoice, const char* remark) {
        Allotment a;
        a.side = &side;
        a.unit = QStringLiteral("1");
        a.party = QString::fromUtf8(party);
        a.date = QStringLiteral("2025-04-07");
        a.amount = amount;
        a.cheque = QString::fromUtf8(cheque);
        a.invoice = QString::fromUtf8(invoice);
        a.remark = QString::fromUtf8(remark);
        a.rows = {AllotRow{document, QStringLiteral("2025-04-07"), owed, amount, a.invoice, QStringLiteral("王五"),
                           QStringLiteral("行备注"), QString()}};
        return QString::number(SaveAllotment(MainDatabase(), a));
    }

    QString clinicRecord() {
        ClinicRecord r{QString(), MVars->LogDate, {}};
        r.values = {{"Client_Name", QStringLiteral("张三")}, {"Sex", QStringLiteral("男")}, {"Client_Abbr", QStringLiteral("ZS")},
                    {"Doctor_Name", QStringLiteral("李医师")}, {"Post_Addr", QStringLiteral("城关镇一号")},
                    {"Main_Info", QStringLiteral("咳嗽三天")}, {"Drug_His", QStringLiteral("无")}, {"Init_Diag", QStringLiteral("感冒")},
                    {"DocSaid", QStringLiteral("多喝水")}, {"wInit_Diag", QStringLiteral("上感")}, {"Age", 40}};
        ClinicLines l;
        const double cnPrice = threePlaces(0.625), westPrice = threePlaces(1.125);
        l.cn << CnLine{0, 1, sale_fixture::kG, 10, 20, cnPrice, 2, QStringLiteral("水煎服"), QStringLiteral("中药备注")};
        l.west << WestLine{0, 1, sale_fixture::kG, 0.25, QStringLiteral("g"), 24, westPrice, QStringLiteral("T.i.d."), QStringLiteral("西药备注")};
        // The fee list starts with its three fixed rows: the two prescriptions' totals and registration.
        l.fees << FeeLine{0, 1, QStringLiteral("FW000001"), RoundAmount(20 * cnPrice), QString()}
               << FeeLine{0, 2, QStringLiteral("FW000002"), RoundAmount(24 * westPrice), QString()}
               << FeeLine{0, 3, QStringLiteral("FW000000"), 3, QString()}
               << FeeLine{0, 4, QStringLiteral("FW100001"), 80, QStringLiteral("费用备注")};
        return SaveClinicRecord(r, l, CurOperator.OperatorName, MVars->LogDate);
    }

    QString settlement() {
        fixNo = NewOrder(QStringLiteral("苏B12345"));   // an order is settled once: each pass repairs the car again
        // The oil change is the settlement's own: a service the requisition drew keeps the
        // requisition's price on its sales row when a new settlement is saved.
        const QString req = Requisition(2, false);
        TSettlement s = Settlement(req);
        // A rate of 16.5% on the oil change and on the part, priced with three places.
        s.tax = 16.5;
        TSettleLine oil = Service("FW100001", "更换机油", 80, QStringLiteral("李工"), 0.1);
        oil.unitPrice = RoundAmount(80 * 1.165);
        s.services << oil;
        s.parts = DrawnParts(req, threePlaces(12.375));
        s.due = oil.unitPrice;
        for (TSettleLine& p : s.parts) {
            p.unitPrice = RoundAmount(p.retailPrice * 1.165);
            // The amount of a part is reckoned on its price before the price is rounded.
            s.due = RoundAmount(s.due + RoundAmount(p.qty * p.retailPrice * 1.165));
        }
        s.remark = QStringLiteral("结算备注");
        s.received = s.due;
        return SaveSettlement(s);
    }
};

struct Kind {
    const char* what;
    const char* reopener;
    const char* series;   // the product series the kind belongs to
    std::function<QString(ReopenRoundTrip&)> save;
    QList<Slice> tables;
    // The number the document stands under after its save.
    std::function<QString(const QString&)> savedUnder = [](const QString& no) { return no; };
};

// A modified receipt or payment is booked again under the unit's next number.
QString lastNumber(const char* column, const char* table) {
    return SqlValue(QStringLiteral("select max(%1) from %2 where ComUnit_ID='1'").arg(QLatin1String(column), QLatin1String(table)));
}
// The document a receipt or payment paid, by the rows it wrote.
std::function<QString(const QString&)> paidDocument(const char* documentColumn, const char* table, const char* numberColumn) {
    return [=](const QString& no) {
        return SqlValue(QStringLiteral("select max(%1) from %2 where ComUnit_ID='1' and %3=?")
                            .arg(QLatin1String(documentColumn), QLatin1String(table), QLatin1String(numberColumn)),
                        {no});
    };
}

// Each kind the queries reopen, with the tables its save writes.
std::vector<Kind> Kinds() {
    using R = ReopenRoundTrip;
    const auto same = [](const QString& no) { return no; };
    const Slice paidSale{"aShouldGet", "OutListNo", "GetOrder_ID"};
    const Slice saleRows{"aOutMemo", "OutBase_No", "Order_ID", same, {"INPUT_DATETIME"}};
    return {
        {"采购订单", "ReopenInDent", "", &R::order, {{"aIndent", "InDent_No", "List_No"}}},
        {"供应商回执单", "ReopenReceipt", "", &R::receipt, {{"aReceipt", "Receipt_No", "List_No"}}},
        {"入库单", "ReopenInMemo", "", &R::stockIn, {{"aAuditor", "InWare_No", "List_No"}, {"aSupplierPay", "InListNo", "ListNo"}}},
        {"出库单", "ReopenOutMemo", "", &R::sale, {saleRows, paidSale}},
        {"报价单", "ReopenOutPrice", "", [](R& f) { return f.presale(PresaleKind::Price); }, {{"aOutPrice", "Price_No", "List_No"}}},
        {"合同", "ReopenaPact", "", [](R& f) { return f.presale(PresaleKind::Pact); }, {{"aPact", "Pact_No", "List_No"}}},
        {"预留单", "ReopenaHold", "", [](R& f) { return f.presale(PresaleKind::Hold); }, {{"aHold", "Hold_No", "List_No"}}},
        {"来款", "ReopenSupplyIn", "", &R::receiptOfMoney,
         {{"aComeAmt", "ComeNo", "ComeNo", same, {"COMENO"}},
          {"aShouldGet", "ComeNo", "GetOrder_ID", same, {"COMENO", "GETORDER_ID"}},
          {"aOutMemo", "OutBase_No", "Order_ID", paidDocument("OutListNo", "aShouldGet", "ComeNo"), {"INPUT_DATETIME"}}},
         [](const QString&) { return lastNumber("ComeNo", "aComeAmt"); }},
        {"付款", "ReopenGoAmt", "", &R::paymentOfMoney,
         {{"aGoAmt", "GoNo", "GoNo", same, {"GONO"}},
          {"aSupplierPay", "GoNo", "ListNo", same, {"GONO", "LISTNO"}},
          {"aAuditor", "InWare_No", "List_No", paidDocument("InListNo", "aSupplierPay", "GoNo")}},
         [](const QString&) { return lastNumber("GoNo", "aGoAmt"); }},
        {"病历处方", "ReopenRecRecipe", "", &R::clinicRecord,
         {{"gRecHis", "RecMedi_No", "RecMedi_No", same, {"SEE_TIME"}},   // the visit's clock time is the save's
          {"gReciCn", "Recipe_No", "List_No", [](const QString& no) { return prefixed("ZC", no); }},
          {"gReciWest", "wRecipe_No", "List_No", [](const QString& no) { return prefixed("XC", no); }},
          {"gReciFee", "Fee_No", "List_No", [](const QString& no) { return prefixed("FY", no); }}}},
        {"结算单", "ReopenCarSettle", "4", &R::settlement,
         {{"bSettle", "Settle_No", "RowNo", same, {"INPUT_DATE"}}, saleRows, paidSale}},
    };
}

}  // namespace reopen_round_trip_test

using namespace reopen_round_trip_test;

// Each kind the queries reopen: saved new, reopened to be modified, saved at once.  Every column
// of its rows stands as it was, but for the version stamp (kRestamped).
TEST_F(ReopenRoundTrip, AnUnchangedSaveOfAReopenedDocumentChangesNothingStored) {
    // Quantities shown whole or with up to four places, amounts with two to four: none may cut a
    // rate, a discount, a dose or a price.
    const struct { const char *quantities, *amounts; } formats[] = {{"0", "3"}, {"1", "2"}, {"2", "4"}, {"3", "3"}, {"4", "2"}};
    for (const auto& format : formats) {
        for (const Kind& k : Kinds()) {
            SCOPED_TRACE(testing::Message() << k.what << " places of quantities " << format.quantities << ", of amounts " << format.amounts);
            SysPara.DigitNumOfNum = format.quantities;
            SysPara.AmtDigitNum = format.amounts;
            ApplyDigitFormats();
            SysPara.SeriesNo = QLatin1String(k.series);
            QString no;
            try {
                no = k.save(*this);
            } catch (const SqlError& e) {
                ADD_FAILURE() << "saving a new one: " << e.message.toStdString();
                continue;
            }
            ASSERT_FALSE(no.isEmpty());
            QList<QStringList> before;
            for (const Slice& s : k.tables) before << storedRows(s, no);
            EXPECT_FALSE(before.value(0).isEmpty()) << k.tables[0].table;
            UnchangedSave save(t.dialogs);
            EXPECT_TRUE(ReopenDocument(QLatin1String(k.reopener), 'E', no, QLatin1String(k.what))) << "not saved";
            EXPECT_TRUE(save.refusal.isEmpty()) << save.refusal.toStdString();
            const QString after = k.savedUnder(no);
            QString changed;
            for (int i = 0; i < k.tables.size(); ++i)
                changed += differences(k.tables[i].table, before[i], storedRows(k.tables[i], after));
            EXPECT_TRUE(changed.isEmpty()) << changed.toStdString();
        }
    }
}

// Each kind reopened to be modified and closed at once asks nothing; once one of its fields
// was typed into, closing asks whether to save it.
TEST_F(ReopenRoundTrip, AReopenedDocumentAsksOnClosingOnlyOnceSomethingDiffers) {
    const QString question = QStringLiteral("数据尚未保存，要保存吗？");
    for (const Kind& k : Kinds())
        for (const bool typed : {false, true}) {
            SCOPED_TRACE(testing::Message() << k.what << (typed ? " typed into" : " untouched"));
            SysPara.SeriesNo = QLatin1String(k.series);
            const QString no = k.save(*this);
            t.dialogs.shown.clear();
            bool closed = false;
            ModalWatch close([&](QWidget* w) {
                if (typed) TypeIntoANote(w);
                t.dialogs.answers = {IDNO};   // not saved
                closed = w->close();
                t.dialogs.answers.clear();
            });
            EXPECT_FALSE(ReopenDocument(QLatin1String(k.reopener), 'E', no, QLatin1String(k.what))) << "nothing saved";
            EXPECT_TRUE(closed);
            EXPECT_EQ(t.dialogs.texts().contains(question), typed) << t.dialogs.texts().join('|').toStdString();
        }
}

// Money received and money paid reopen as wide as the screen less one, 604 high on a screen
// 1024 wide and 490 on any other, with rows of the allocation grid in sight.
TEST_F(ReopenRoundTrip, MoneyReopensAtTheHeightOfItsScreen) {
    const struct {
        QRect screen;
        QSize size;
    } screens[] = {{{0, 0, 1024, 768}, {1023, 604}}, {{0, 0, 1280, 900}, {1279, 490}}};
    for (const Kind& k : Kinds()) {
        if (QLatin1String(k.reopener) != QLatin1String("ReopenSupplyIn") && QLatin1String(k.reopener) != QLatin1String("ReopenGoAmt")) continue;
        const QString no = k.save(*this);
        for (const auto& s : screens) {
            SCOPED_TRACE(testing::Message() << k.what << ' ' << s.screen.width());
            SetScreenArea(s.screen);
            QSize shown;
            int rowsInSight = 0;
            ModalWatch look([&](QWidget* w) {
                QApplication::processEvents();
                shown = w->size();
                const TStringGrid* grid = qobject_cast<TAllotWindow*>(w)->StringGrid1;
                // Below the title row.
                rowsInSight = grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize() - 1;
                if (shown != s.size || rowsInSight < 2)
                    FailureShot(w, QStringLiteral("%1-%2").arg(QLatin1String(k.reopener)).arg(s.screen.width()));
                w->close();
            });
            ReopenDocument(QLatin1String(k.reopener), '0', no, QLatin1String(k.what));
            EXPECT_EQ(shown, s.size);
            EXPECT_GE(rowsInSight, 2);
        }
    }
}
