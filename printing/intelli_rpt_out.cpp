// The designer of the shop's own sales-out bill and its print.
#include "printing/intelli_rpt_out.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/screen_fit.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/prn_infor.h"
#include "core/sql_exec.h"
#include "core/sys_para.h"
#include "printing/begin_print.h"
#include "printing/bill_frame.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTextEdit>

namespace {
QString u(const char* s) { return QString::fromUtf8(s); }

// Every plain column here must also stand in kGroup, and min(RowNo) must stay first. A field added
// for the layout goes into both texts.
const char* const kSelect =
    " select min(RowNo) as RowNo,Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Client_ID2,Client_Name,PerOut_Date,"
    "StorePos_Name,OutBase_No,Invoice_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,sum(PerOut_Num) as PerOut_Num,Out_UnitPrice,"
    "Post_Addr,Tel,Out_Name,Gen_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,Authorize_No,Face_Quali,MediFlow_Code,CertValidDate,"
    "linkMan_Name,oBizType_Name,Check_Man,Keep_Man,AmtMode_Name,Acc_Man,Chk_Man,Create_Date,ReagentType_Name,Protect_Month,Ware_No,"
    "sum(CurOut_Amt) as CurOut_Amt";
// The leading bracket closes the line filter that the statement leaves open. Batch_No, Valid_Date
// and Out_UnitPrice are grouped, so the same goods in two batches or at two prices print as two
// lines.
const char* const kGroup =
    ") group by Material_ID,SelfDef_No,Material_Name,MaterialUnit_Name,Material_Pattern,Out_UnitPrice,Post_Addr,Tel,Out_Name,Client_ID2,"
    "Client_Name,Gen_Name,RefPrice,Pack_Num,Create_Addr,Batch_No,Valid_Date,Authorize_No,Face_Quali,MediFlow_Code,CertValidDate,PerOut_Date,"
    "StorePos_Name,OutBase_No,Invoice_No,OutRemark,TrafficMode_Name,Co_Seller,Row_Remark,linkMan_Name,oBizType_Name,Check_Man,Keep_Man,"
    "AmtMode_Name,Acc_Man,Chk_Man,Create_Date,ReagentType_Name,Protect_Month,Ware_No ";

QString folder() { return AppSetup.AppPath; }

// Sizes and places take digits and "-"; Enter goes on to the next control.
QLineEdit* numberEdit(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(60);
    // The pattern also lets through an empty text and a lone "-", so whoever reads these edits as
    // numbers must expect both. The validator belongs to the edit and goes with it.
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d*")), e));
    e->setMaximumWidth(52);
    QObject::connect(e, &QLineEdit::returnPressed, e, [e] { NextControl(e); });
    return e;
}
QLineEdit* captionEdit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(60);
    return e;
}
QComboBox* chooser(QWidget* parent, const QString& name, const QStringList& items, int visible) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setMaxVisibleItems(visible);
    return c;
}
// An empty text and a text that is not in the list both choose the first item, so a saved field
// that the list no longer offers falls back to it instead of leaving the box without a choice.
void choose(QComboBox* c, const QString& text) { c->setCurrentIndex(text.isEmpty() ? 0 : c->findText(text) >= 0 ? c->findText(text) : 0); }

// A chosen field names its slot: "字段：" for head and tail, the field for a column; a custom
// column starts as "标题@数据".
void nameSlot(QLineEdit* caption, const QString& item, bool colon) {
    // With colon set, 电话 becomes "电话："; without it the text stays 电话. An empty item clears the
    // caption. The custom column's text replaces the caption in both cases, colon included.
    QString text = colon && !item.isEmpty() ? item + u("：") : item;
    if (text.contains(u("自设栏目"))) text = u("标题@数据");
    caption->setText(text);
}
}  // namespace

// Builds the controls and fills them at the end. The grid holds the title in row 0, the head at
// row 1 on the left, the columns at rows 1 and 2 on the right, the tail at rows 2 and 3 on the
// left, the paper at row 3 on the right and the buttons in row 4; moving one box means checking
// the spans of its neighbours.
TIntelliRptOut_F::TIntelliRptOut_F(QWidget* parent) : QDialog(parent) {
    setWindowTitle(u("设置智能样式-销售出库单"));
    setFont(QFont(u("宋体"), 9));
    auto* grid = new QGridLayout(this);

    auto* titleRow = new QWidget(this);
    auto* tl = new QHBoxLayout(titleRow);
    tl->setContentsMargins(0, 0, 0, 0);
    tl->addWidget(new QLabel(u("标题"), titleRow));
    eIntelliTitle_Out = new TComboSMEdit(titleRow);
    eIntelliTitle_Out->setObjectName(QStringLiteral("eIntelliTitle_Out"));
    eIntelliTitle_Out->setFont(QFont(u("黑体"), 12));
    tl->addWidget(eIntelliTitle_Out, 1);
    // The button keeps the title typed in the title's history and offers the history to choose.
    connect(eIntelliTitle_Out, &TComboSMEdit::ButtonClick, this, [this] {
        SaveInputHistory(eIntelliTitle_Out);
        PickInputHistory(eIntelliTitle_Out);
    });
    tl->addWidget(new QLabel(u("上"), titleRow));
    eTitleTop = numberEdit(titleRow, "eTitleTop");
    tl->addWidget(eTitleTop);
    grid->addWidget(titleRow, 0, 0, 1, 2);

    // Head and tail: caption, field, left and top of each slot.
    const auto slotBox = [this](const QString& caption, const char* p, int count, const QStringList& items, QLineEdit** captions,
                                QComboBox** fields, QLineEdit** lefts, QLineEdit** tops) {
        auto* box = new QGroupBox(caption, this);
        auto* g = new QGridLayout(box);
        g->setVerticalSpacing(3);
        g->addWidget(new QLabel(u("标题"), box), 0, 0);
        g->addWidget(new QLabel(u("字段"), box), 0, 1);
        g->addWidget(new QLabel(u("位置：左    上"), box), 0, 2, 1, 2);
        // Slots count from 0 in the arrays and from 1 in the object names: for p "H", i = 0 makes
        // eHCaption1, eHField1, eHL1 and eHT1. The arrays come in as bare pointers, so count must
        // not exceed their size.
        for (int i = 0; i < count; ++i) {
            const QString n = QString::number(i + 1);
            captions[i] = captionEdit(box, QStringLiteral("e%1Caption").arg(QLatin1String(p)) + n);
            fields[i] = chooser(box, QStringLiteral("e%1Field").arg(QLatin1String(p)) + n, items, *p == 'H' ? 9 : 8);
            // The name is set on the next line because it is put together at run time, while
            // numberEdit takes a plain literal.
            lefts[i] = numberEdit(box, "");
            lefts[i]->setObjectName(QStringLiteral("e%1L").arg(QLatin1String(p)) + n);
            tops[i] = numberEdit(box, "");
            tops[i]->setObjectName(QStringLiteral("e%1T").arg(QLatin1String(p)) + n);
            g->addWidget(captions[i], i + 1, 0);
            g->addWidget(fields[i], i + 1, 1);
            g->addWidget(lefts[i], i + 1, 2);
            g->addWidget(tops[i], i + 1, 3);
            QLineEdit* c = captions[i];
            // activated fires when the operator picks an item, not when code sets the index, so
            // loading a layout does not overwrite its captions. The two controls are captured by
            // value because the array parameters end with this call.
            connect(fields[i], &QComboBox::activated, this, [c, combo = fields[i]] { nameSlot(c, combo->currentText(), true); });
        }
        return box;
    };
    // The 9 is the size of the four head arrays in the class and has to change with them; the same
    // holds for the 14 of the columns and the 6 of the tail.
    grid->addWidget(slotBox(u("表头"), "H", 9, IntelliHeadFields(), eHCaption.data(), eHField.data(), eHL.data(), eHT.data()), 1, 0);

    auto* body = new QGroupBox(u("表体"), this);
    auto* bg = new QGridLayout(body);
    bg->setVerticalSpacing(3);
    QStringList bodyItems;
    // The choice of column fields depends on the goods title and the series setting. The same two
    // values go to ReadIntelliLayout and to the bill, so all three work from the same settings.
    for (const TIntelliBodyField& f : IntelliBodyFields(SysPara.GoodsTitle, SysPara.SeriesNo)) bodyItems << f.item;
    bg->addWidget(new QLabel(u("标题"), body), 0, 0);
    bg->addWidget(new QLabel(u("字段"), body), 0, 1);
    bg->addWidget(new QLabel(u("宽度"), body), 0, 2);
    for (int i = 0; i < 14; ++i) {
        const QString n = QString::number(i + 1);
        eBCaption[size_t(i)] = captionEdit(body, QStringLiteral("eBCaption") + n);
        eBCaption[size_t(i)]->setMinimumWidth(110);
        eBField[size_t(i)] = chooser(body, QStringLiteral("eBField") + n, bodyItems, 10);
        eBW[size_t(i)] = numberEdit(body, "");
        eBW[size_t(i)]->setObjectName(QStringLiteral("eBW") + n);
        bg->addWidget(eBCaption[size_t(i)], i + 1, 0);
        bg->addWidget(eBField[size_t(i)], i + 1, 1);
        bg->addWidget(eBW[size_t(i)], i + 1, 2);
        QLineEdit* c = eBCaption[size_t(i)];
        connect(eBField[size_t(i)], &QComboBox::activated, this, [c, combo = eBField[size_t(i)]] { nameSlot(c, combo->currentText(), false); });
    }
    // The slots fill rows 1 to 14; the empty row 15 takes the spare height and keeps them together
    // at the top.
    bg->setRowStretch(15, 1);
    grid->addWidget(body, 1, 1, 2, 1);

    auto* tail = slotBox(u("表尾"), "T", 6, IntelliTailFields(), eTCaption.data(), eTField.data(), eTL.data(), eTT.data());
    // The cast holds because slotBox gives its box a QGridLayout. Row 0 has the headings and rows
    // 1 to 6 the slots, so the note starts at row 7; more tail slots would push these rows down.
    auto* tg = static_cast<QGridLayout*>(tail->layout());
    tg->addWidget(new QLabel(u("尾注"), tail), 7, 0);
    eIntelliTail = new QTextEdit(tail);
    eIntelliTail->setObjectName(QStringLiteral("eIntelliTail"));
    // Layout reads the note as plain text, so formatting pasted here would be lost anyway.
    eIntelliTail->setAcceptRichText(false);
    eIntelliTail->setMaximumHeight(60);
    tg->addWidget(eIntelliTail, 8, 0, 1, 2);
    tg->addWidget(new QLabel(u("上"), tail), 7, 2);
    eTailTop = numberEdit(tail, "eTailTop");
    tg->addWidget(eTailTop, 7, 3);
    // The tail under the head and the paper under the columns: the window fits a 1024 × 768 screen.
    grid->addWidget(tail, 2, 0, 2, 1);

    auto* paper = new QGroupBox(u("纸张尺寸(单位：毫米)"), this);
    auto* pg = new QGridLayout(paper);
    // Puts caption and edit in pairs, two pairs a row: at = 3 goes to row 1, columns 2 and 3, and
    // at = 4 to row 2, columns 0 and 1. The calls below also set the members in their last
    // argument.
    const auto sized = [](QGridLayout* g, QWidget* box, int at, const char* caption, QWidget* edit) {
        g->addWidget(new QLabel(QString::fromUtf8(caption), box), at / 2, (at % 2) * 2);
        g->addWidget(edit, at / 2, (at % 2) * 2 + 1);
    };
    sized(pg, paper, 0, "纸宽", ePageWidth = numberEdit(paper, "ePageWidth"));
    sized(pg, paper, 1, "纸长", ePageLength = numberEdit(paper, "ePageLength"));
    sized(pg, paper, 2, "表头长", eHeadLength = numberEdit(paper, "eHeadLength"));
    sized(pg, paper, 3, "表尾长", eTailLength = numberEdit(paper, "eTailLength"));
    sized(pg, paper, 4, "行大小", eRowHeight = chooser(paper, QStringLiteral("eRowHeight"), IntelliRowSizes(), 5));
    auto* margins = new QGroupBox(u("页边距(单位：毫米)"), this);
    auto* mg = new QGridLayout(margins);
    sized(mg, margins, 0, "左边距", eLeftMargin = numberEdit(margins, "eLeftMargin"));
    sized(mg, margins, 1, "右边距", eRightMargin = numberEdit(margins, "eRightMargin"));
    sized(mg, margins, 2, "上边距", eTopMargin = numberEdit(margins, "eTopMargin"));
    sized(mg, margins, 3, "下边距", eBottomMargin = numberEdit(margins, "eBottomMargin"));
    auto* sizes = new QWidget(this);
    auto* sl = new QHBoxLayout(sizes);
    sl->setContentsMargins(0, 0, 0, 0);
    sl->addWidget(paper);
    sl->addWidget(margins);
    grid->addWidget(sizes, 3, 1);

    auto* buttons = new QWidget(this);
    auto* bl = new QHBoxLayout(buttons);
    bl->addStretch();
    btnOK = new QPushButton(u("格式预览&V"), buttons);
    btnExit = new QPushButton(u("返回&X"), buttons);
    // A dialog lets an auto-default button answer Enter. With both switched off, Enter in a number
    // edit only moves on to the next control and does not start a preview.
    btnOK->setAutoDefault(false);
    btnExit->setAutoDefault(false);
    bl->addWidget(btnOK);
    bl->addWidget(btnExit);
    grid->addWidget(buttons, 4, 0, 1, 2);
    // The settings are saved whatever became of the print, even when PrintIntelliBill turned the
    // layout down and returned early.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        PrintIntelliBill(BillNo);
        SaveIntelliSettings();
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    PrepareForm(this);
    // Stays last, since it writes into every edit and chooser made above.
    LoadIntelliSettings();
}

// Collects the controls as the texts they show, with no conversion and no check; CheckLayout
// judges the result. showLayout is the way back, so a setting added to one belongs in the other. A
// row size with none chosen is read as an empty text.
TIntelliLayout TIntelliRptOut_F::Layout() const {
    TIntelliLayout l;
    for (size_t i = 0; i < l.head.size(); ++i) l.head[i] = {eHCaption[i]->text(), eHField[i]->currentText(), eHL[i]->text(), eHT[i]->text()};
    for (size_t i = 0; i < l.body.size(); ++i) l.body[i] = {eBCaption[i]->text(), eBField[i]->currentText(), eBW[i]->text()};
    for (size_t i = 0; i < l.tail.size(); ++i) l.tail[i] = {eTCaption[i]->text(), eTField[i]->currentText(), eTL[i]->text(), eTT[i]->text()};
    l.pageWidth = ePageWidth->text(), l.pageLength = ePageLength->text(), l.headLength = eHeadLength->text(), l.tailLength = eTailLength->text();
    l.tailTop = eTailTop->text(), l.titleTop = eTitleTop->text(), l.rowHeight = eRowHeight->currentIndex() >= 0 ? eRowHeight->currentText() : QString();
    l.topMargin = eTopMargin->text(), l.bottomMargin = eBottomMargin->text(), l.leftMargin = eLeftMargin->text(), l.rightMargin = eRightMargin->text();
    l.title = eIntelliTitle_Out->text(), l.tailNote = eIntelliTail->toPlainText();
    return l;
}

// Writes a layout into the controls. Setting the index of a chooser does not run nameSlot, so
// captions the operator worded himself come back as they were saved.
void TIntelliRptOut_F::showLayout(const TIntelliLayout& l) {
    for (size_t i = 0; i < l.head.size(); ++i) {
        eHCaption[i]->setText(l.head[i].caption), choose(eHField[i], l.head[i].field);
        eHL[i]->setText(l.head[i].left), eHT[i]->setText(l.head[i].top);
    }
    for (size_t i = 0; i < l.body.size(); ++i)
        eBCaption[i]->setText(l.body[i].caption), choose(eBField[i], l.body[i].field), eBW[i]->setText(l.body[i].width);
    for (size_t i = 0; i < l.tail.size(); ++i) {
        eTCaption[i]->setText(l.tail[i].caption), choose(eTField[i], l.tail[i].field);
        eTL[i]->setText(l.tail[i].left), eTT[i]->setText(l.tail[i].top);
    }
    ePageWidth->setText(l.pageWidth), ePageLength->setText(l.pageLength), eHeadLength->setText(l.headLength), eTailLength->setText(l.tailLength);
    eTailTop->setText(l.tailTop), eTitleTop->setText(l.titleTop);
    // A row size that is not in the list leaves none chosen.
    eRowHeight->setCurrentIndex(eRowHeight->findText(l.rowHeight));
    eTopMargin->setText(l.topMargin), eBottomMargin->setText(l.bottomMargin), eLeftMargin->setText(l.leftMargin), eRightMargin->setText(l.rightMargin);
    eIntelliTitle_Out->setText(l.title);
    eIntelliTail->setPlainText(l.tailNote);
}

void TIntelliRptOut_F::LoadIntelliSettings() {
    // ReadIntelliLayout gets a layout that already holds the factory values, so whatever it does
    // not set shows the factory setting.
    TIntelliLayout l = IntelliFactoryLayout(SysPara.GoodsTitle);
    ReadIntelliLayout(l, folder(), SysPara.GoodsTitle, SysPara.SeriesNo);
    showLayout(l);
}

void TIntelliRptOut_F::SaveIntelliSettings() {
    // A failed write ends here with a message. done calls this on the way out, and the dialog must
    // still close when the folder cannot be written.
    try {
        WriteIntelliLayout(Layout(), folder());
    } catch (const std::exception& e) {
        ShowError(u("智能样式保存失败：") + QString::fromUtf8(e.what()));
    }
}

// An empty answer from Check means the layout can be printed. It looks at the controls as they
// stand now, not at the saved settings.
bool TIntelliRptOut_F::CheckLayout() {
    const QString why = TIntelliBill::Check(Layout());
    if (!why.isEmpty()) ShowWarning(why);
    return why.isEmpty();
}

// QDialog brings accept, reject and the window's close button all through here, so leaving by 返回
// saves too; there is no way out of the shown dialog that drops the changes.
void TIntelliRptOut_F::done(int result) {
    SaveIntelliSettings();
    QDialog::done(result);
}

// Checks the layout first, so a refused one costs no query. Rows, price rule, maker and the unit's
// numbers are then put into the bill before Build, and the logo and the output follow once Build
// has succeeded. The document comes from the parameter; the member BillNo counts only where the
// preview button passes it on.
void TIntelliRptOut_F::PrintIntelliBill(const QString& billNo) {
    if (!CheckLayout()) return;
    QString number = billNo;
    // A format preview without a document prints some document of the unit.
    if (number.isEmpty())
        number = SqlValue(QStringLiteral("select first 1 OutBase_No from aOutMemo where ComUnit_ID=?"), {DBVarObj->CurComUnitID});
    TIntelliBill bill(Layout(), SysPara.GoodsTitle, SysPara.SeriesNo);
    if (!OpenOutBillRows(bill.rows, QString::fromUtf8(kSelect), {number}, QString::fromUtf8(kGroup), QStringLiteral(" order by RowNo ")))
        return;
    bill.nonePrice = PrnInfor.NonePrice;
    bill.maker = BeginPrint_F ? BeginPrint_F->eRptMan->text() : QString();
    // LookupRow gives its values under upper-case field names, whatever the case in the select.
    const auto unit = LookupRow(QStringLiteral("select Tel,Fax from cComUnit where ComUnit_ID=?"), {DBVarObj->CurComUnitID});
    bill.companyTel = unit.value(QStringLiteral("TEL"));
    bill.companyFax = unit.value(QStringLiteral("FAX"));
    QString why;
    // Build tells through why what stopped it; nothing is output then.
    if (!bill.Build(why)) {
        ShowWarning(why);
        return;
    }
    // The logo goes to the head or the foot of the page as the print dialog says. It is left out
    // when no dialog exists or when the report has no such band.
    if (BeginPrint_F)
        if (TReportBand* band = bill.report.band(BeginPrint_F->rbPageHead->isChecked() ? TBandKind::PageHeader : TBandKind::PageFooter))
            AddLogoTo(*band);
    OutputReport(bill.report, QStringLiteral("Intelligent"));
}

// Needs the right "B2". The form serves as a carrier of the saved layout and is gone when the
// function returns.
void PrintIntelliStyle(const QString& billNo) {
    if (!DBVarObj->CheckPower(QStringLiteral("B2"))) return;
    // The hidden designer prints; it is never shown, so printing writes no settings.
    TIntelliRptOut_F form;
    form.LoadIntelliSettings();
    form.PrintIntelliBill(billNo);
    // setResult only stores the value; unlike done it does not pass through SaveIntelliSettings.
    form.setResult(0);
}

// The form is modal, so it can live on the stack. BillNo is set before exec because the preview
// button reads it while the dialog runs.
void DesignIntelliStyle(const QString& billNo) {
    TIntelliRptOut_F form(QApplication::activeWindow());
    form.BillNo = billNo;
    FillScreen(&form);
    form.exec();
}
