// The repair order window: the grid document window configured with the order's header, its
// accessories and its service rows.
#include "repair/repair_order_window.h"

#include "common/button_edit.h"
#include "common/document_reopeners.h"
#include "common/entry_grid.h"
#include "common/entry_grid_rows.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/picker_services.h"
#include "common/pinyin.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "common/window_registry.h"
#include "core/code_result.h"
#include "core/command_registry.h"
#include "core/dbvar.h"
#include "core/gbk_text.h"
#include "core/local_files.h"
#include "core/operator.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "core/user_prompts.h"
#include "platform/dialog_host.h"
#include "printing/print_services.h"
#include "repair/repair_fields.h"
#include "repair/repair_pickers.h"
#include "repair/repair_services.h"
#include "shell/shell_services.h"
#include "clients/client_services.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>

namespace {
using namespace grid_column;
using C = TCarFix_F;

// Describes the grid to the base window. The roles in the first position are what cell() and
// setCell() use throughout, while a position on screen comes from col(). Code that needs a column
// should go through the role and not through a fixed number.
GridDocSpec carFixSpec() {
    GridDocSpec s;
    s.iniSection = QStringLiteral("CarFix");
    s.numberCaption = QStringLiteral("报修单号");
    s.printCaption = QStringLiteral("打印报修单&P");
    s.printWhat = QStringLiteral("打印报修单");
    s.printRight = QStringLiteral("BW");
    s.calculator = false;
    s.newRowRepeatsAbove = false;
    s.columns = {
        {iID, "iID", "项目编号", CellEntry::Goods, kL, kBlack},
        {iName, "iName", "     维修项目     ", CellEntry::Typed, kL, kGreen, "更换机油机滤"},
        {C::kWorkItem, "iWork_Item", "     施工内容     ", CellEntry::Typed, kL, kBlack, "更换机油机滤"},
        {C::kFixMan, "iFix_Man", "   维修人   ", CellEntry::Typed, kL, kNavy},
        {C::kWorkFee, "iWork_Fee", "维修费/工时费", CellEntry::Number, kR, kBlack},
        {C::kKeepFix, "iKeepFix_Period", "  保修期  ", CellEntry::Typed, kL, kBlack},
        {C::kRowRemark, "iRemark", "    备　注    ", CellEntry::Typed, kL, kBlack},
        {C::kConSign, "iIsConSign", "是否委托施工", CellEntry::Computed, kC, kBlack},
    };
    return s;
}

using repair_fields::ButtonEdit;
using repair_fields::DateEdit;
using repair_fields::Edit;
QDate businessDate() { return repair_fields::BusinessDate(); }
// Looks up the caption of a client type code. The result matters beyond display: Validate takes an
// empty name for an unknown code, and refreshPreview will not build a number without one.
QString typeName(const QString& id) {
    return SqlValue(QStringLiteral("select ClientType_Name from cClientType where ClientType_ID=?"), {id}).trimmed();
}
}  // namespace

// The head and foot must be set before the event filters are installed and the tab order is kept,
// because both work on the finished widgets. clearEntries comes last, when the fields it empties
// exist.
TCarFix_F::TCarFix_F(QWidget* parent) : TGridDocWindow(carFixSpec(), parent) {
    setObjectName(QStringLiteral("CarFix_F"));
    setWindowTitle(QStringLiteral("报修单"));
    btnPrint->setObjectName(QStringLiteral("btnPrintFix"));
    btnQuickPrint = AddQuickPrintButton();
    btnQuickPrint->setObjectName(QStringLiteral("btnQuickPrint"));
    btnLoc->hide();
    // The grid holds service items: no goods categories, stock or histories.
    for (QAction* a : PopupMenu1->actions())
        if (a != NInsert && a != NDelete && !a->text().contains(QStringLiteral("列宽"))) a->setVisible(false);
    // Takes away the shortcut as well, so that no key press triggers this entry.
    NSelByType->setShortcut({});
    auto* consign = new QAction(QStringLiteral("委托施工"), PopupMenu1);
    consign->setCheckable(true);
    // Puts the outside-work entry first in the menu. If the menu had no actions, value(0) would
    // give a null pointer and Qt would append the entry instead.
    PopupMenu1->insertAction(PopupMenu1->actions().value(0), consign);
    // The hiding is repeated at each opening, so entries made visible or added since the
    // constructor ran do not show up. The check mark is then read from the current row, because
    // one menu entry serves the whole grid.
    connect(PopupMenu1, &QMenu::aboutToShow, this, [this, consign] {
        for (QAction* a : PopupMenu1->actions())
            if (a != NInsert && a != NDelete && a != consign && !a->text().contains(QStringLiteral("列宽"))) a->setVisible(false);
        consign->setChecked(cell(kConSign, StringGrid1->Row()) == QLatin1String("Y"));
    });
    // The toggle goes by the cell and not by the check mark Qt has just flipped. If ToggleConSign
    // declines, the mark is wrong only until the next opening sets it from the cell.
    connect(consign, &QAction::triggered, this, [this] { ToggleConSign(StringGrid1->Row()); });
    SetHead(buildHead());
    SetFoot(buildFoot());
    HideDocumentColumns();
    connect(btnBill, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenCarFixQry"), this); });
    connect(btnQry, &QPushButton::clicked, this, [this] { OpenFunctionWindow(QStringLiteral("OpenCarMemoQry"), this); });
    // Has to follow SetHead, since it walks the children the head has by then. Through this filter
    // eventFilter sees the keys of the header fields; a field created later would miss the Enter
    // handling.
    for (QWidget* w : pHead->findChildren<QWidget*>()) w->installEventFilter(this);
    KeepScreenTabOrder();
    clearEntries();
}

// Creates the header widgets, lays them out on two tabs, lists the enterable ones in entries_ and
// connects them. The signals are connected after all widgets exist, because several handlers write
// to other fields.
QWidget* TCarFix_F::buildHead() {
    PageControl1 = new QTabWidget;
    auto* basic = new QWidget;
    auto* g = new QGridLayout(basic);
    g->setContentsMargins(4, 4, 4, 4);
    g->setVerticalSpacing(3);
    // Read only, so the code comes from the picker or from code in this class. The same holds for
    // the repair mode below.
    eClientType_ID = ButtonEdit("eClientType_ID", 2);
    eClientType_ID->setReadOnly(true);
    eClientType_Name = new QLabel;
    eSendCar_Man = ButtonEdit("eSendCar_Man", 80);
    eClient_ID = Edit("eClient_ID", 12);
    eClient_ID->setReadOnly(true);
    eCarCom_Name = Edit("eCarCom_Name", 80);
    eCarCom_Abbr = Edit("eCarCom_Abbr", 10);
    eCarCom_Abbr->setReadOnly(true);
    ePost_Addr = Edit("ePost_Addr", 100);
    eFixMode_ID = ButtonEdit("eFixMode_ID", 2);
    eFixMode_ID->setReadOnly(true);
    eFixMode_Name = new QLabel;
    eCar_Type = ButtonEdit("eCar_Type", 20);
    eCar_No = ButtonEdit("eCar_No", 15);
    eTel = Edit("eTel", 60);
    eMobile = Edit("eMobile", 40);
    eCar_Color = ButtonEdit("eCar_Color", 10);
    eRecept_Man = ButtonEdit("eRecept_Man", 20);
    eCheck_Man = ButtonEdit("eCheck_Man", 20);
    eSend_Man = ButtonEdit("eSend_Man", 20);
    eWork_Man = ButtonEdit("eWork_Man", 20);
    eGetCar_Date = DateEdit("eGetCar_Date");
    eUpCar_Date = DateEdit("eUpCar_Date");
    eGoCar_Date = DateEdit("eGoCar_Date");
    eReturn_Date = DateEdit("eReturn_Date");
    eGetCar_Man = Edit("eGetCar_Man", 20);
    eEngine_No = Edit("eEngine_No", 20);
    eVIN_No = Edit("eVIN_No", 20);
    eLive_Oil = Edit("eLive_Oil", 20);
    eCar_KM = Edit("eCar_KM", 15);
    eCar_KM->setAlignment(Qt::AlignRight);
    eFixRemark = Edit("eRemark", 100);
    // Not a new widget: it is the base window's number field under this window's name. Whatever
    // either class writes to it appears in the same place.
    eFix_No = eInDent_No;
    eFix_No->setObjectName(QStringLiteral("eFix_No"));
    eFixYear_No = Edit("eFixYear_No", 15);
    eFixYear_No->setReadOnly(true);
    cbIsCareWarn = new QCheckBox(QStringLiteral("保养预警"));
    cbIsCareWarn->setObjectName(QStringLiteral("cbIsCareWarn"));
    eCurState = new QLabel;
    eCurState->setStyleSheet(QStringLiteral("color: red; font-weight: bold"));
    // One logical column takes two grid columns, the caption at col * 2 and the field right after
    // it. The span counts grid columns. The company box at column 2 with span 3 has its caption in
    // grid column 4 and fills 5 to 7, which covers the fourth pair too.
    const auto put = [&](int row, int col, const QString& caption, QWidget* w, int span = 1) {
        g->addWidget(new QLabel(caption), row, col * 2, Qt::AlignRight);
        g->addWidget(w, row, col * 2 + 1, 1, span);
    };
    auto* typeBox = new QWidget;
    auto* typeRow = new QHBoxLayout(typeBox);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(eClientType_ID, 1);
    typeRow->addWidget(eClientType_Name, 2);
    auto* modeBox = new QWidget;
    auto* modeRow = new QHBoxLayout(modeBox);
    modeRow->setContentsMargins(0, 0, 0, 0);
    modeRow->addWidget(eFixMode_ID, 1);
    modeRow->addWidget(eFixMode_Name, 2);
    auto* comBox = new QWidget;
    auto* comRow = new QHBoxLayout(comBox);
    comRow->setContentsMargins(0, 0, 0, 0);
    comRow->addWidget(eCarCom_Name, 3);
    comRow->addWidget(new QLabel(QStringLiteral("简码")));
    comRow->addWidget(eCarCom_Abbr, 1);
    // Each field after its caption: row, column pair, caption, field, columns it spans.
    const struct {
        int row, col;
        const char* caption;
        QWidget* field;
        int span;
    } places[] = {
        {0, 0, "客户类别", typeBox, 1},
        {0, 1, "客户", eSendCar_Man, 1},
        {0, 2, "所在单位", comBox, 3},
        {1, 0, "维修方式", modeBox, 1},
        {1, 1, "车型", eCar_Type, 1},
        {1, 2, "车牌号", eCar_No, 1},
        {1, 3, "车颜色", eCar_Color, 1},
        {2, 0, "联系电话", eTel, 1},
        {2, 1, "手机", eMobile, 1},
        {2, 2, "通讯地址", ePost_Addr, 3},
        {3, 0, "接待员", eRecept_Man, 1},
        {3, 1, "检验员", eCheck_Man, 1},
        {3, 2, "车间派工", eSend_Man, 1},
        {3, 3, "施工人员", eWork_Man, 1},
        {4, 0, "取车日期", eGetCar_Date, 1},
        {4, 1, "报修日期", eUpCar_Date, 1},
        {4, 2, "进厂日期", eGoCar_Date, 1},
        {4, 3, "回厂日期", eReturn_Date, 1},
        {5, 0, "联系人", eGetCar_Man, 1},
        {5, 1, "发动机号", eEngine_No, 1},
        {5, 2, "VIN号", eVIN_No, 1},
        {5, 3, "存油", eLive_Oil, 1},
        {6, 0, "行驶里程(KM)", eCar_KM, 1},
        {6, 1, "说明", eFixRemark, 3},
        {7, 0, "报修单号", eFix_No, 1},
        {7, 1, "年累计号", eFixYear_No, 1},
    };
    for (const auto& p : places) put(p.row, p.col, QString::fromUtf8(p.caption), p.field, p.span);
    g->addWidget(cbIsCareWarn, 7, 5);
    g->addWidget(eCurState, 7, 6, 1, 2);
    PageControl1->addTab(basic, QStringLiteral(" 基本信息 "));

    auto* slave = new QWidget;
    auto* s = new QGridLayout(slave);
    s->setContentsMargins(4, 4, 4, 4);
    // The position in this list identifies an accessory when it is stored and read back, so
    // GetFollowChecks and SetFollowChecks depend on the boxes being appended in the same order.
    const QStringList& names = AccessoryNames();
    for (int i = 0; i < names.size(); ++i) {
        auto* box = new QCheckBox(names[i]);
        box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
        FollowChecks << box;
        // Fills downwards, nine boxes to a column: index 10 lands in row 1 of column 1. The
        // caption for 内外观 starts at column 4, so the boxes have columns 0 to 3, room for 36.
        s->addWidget(box, i % 9, i / 9);
    }
    eInnerFace = Edit("eInnerFace", 100);
    s->addWidget(new QLabel(QStringLiteral("内外观")), 0, 4, Qt::AlignRight);
    s->addWidget(eInnerFace, 0, 5, 1, 3);
    PageControl1->addTab(slave, QStringLiteral(" 随车附件 "));

    // LoadOrder disables the widgets of this list when an order is only viewed. A new input field
    // has to be added here, or it would stay editable in that mode.
    entries_ << eClientType_ID << eSendCar_Man << eCarCom_Name << ePost_Addr << eFixMode_ID << eCar_Type << eCar_No << eTel
             << eMobile << eCar_Color << eRecept_Man << eCheck_Man << eSend_Man << eWork_Man << eGetCar_Date << eUpCar_Date
             << eGoCar_Date << eReturn_Date << eGetCar_Man << eEngine_No << eVIN_No << eLive_Oil << eCar_KM << eFixRemark
             << cbIsCareWarn << eInnerFace;
    for (QCheckBox* b : FollowChecks) entries_ << b;

    // textChanged also fires on setText, so the type name and the preview numbers follow a code
    // set by the picker, by a new order or by loading.
    connect(eClientType_ID, &QLineEdit::textChanged, this, &TCarFix_F::ClientTypeChanged);
    connect(eClientType_ID, &TComboSMEdit::ButtonClick, this, &TCarFix_F::PickClientTypeButton);
    connect(eSendCar_Man, &TComboSMEdit::ButtonClick, this, &TCarFix_F::PickClientButton);
    connect(eSendCar_Man, &QLineEdit::editingFinished, this, &TCarFix_F::SendCarManExit);
    // The short code is derived again at each change of the company name. Code that wants to show
    // a stored short code must therefore set it after the name.
    connect(eCarCom_Name, &QLineEdit::textChanged, this, [this](const QString& t) { eCarCom_Abbr->setText(GetAbbr(t)); });
    connect(eCar_No, &TComboSMEdit::ButtonClick, this, &TCarFix_F::PickCarNoButton);
    // textEdited comes from typing only, so the setText inside does not call this handler again.
    // setText moves the cursor to the end, hence the saved position: a letter inserted in the
    // middle of a plate leaves the cursor next to it.
    connect(eCar_No, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int at = eCar_No->cursorPosition();
        eCar_No->setText(t.toUpper());
        eCar_No->setCursorPosition(at);
    });
    connect(eFixMode_ID, &TComboSMEdit::ButtonClick, this, &TCarFix_F::PickFixModeButton);
    // Keeps the mode's name in step with its code. A blank code clears the name without a database
    // query.
    connect(eFixMode_ID, &QLineEdit::textChanged, this, [this](const QString& id) {
        eFixMode_Name->setText(id.trimmed().isEmpty()
                                   ? QString()
                                   : SqlValue(QStringLiteral("select FixMode_Name from cFixMode where FixMode_ID=?"),
                                                     {StrToIntSafe(id)}).trimmed());
    });
    for (TComboSMEdit* h : histories())
        connect(h, &TComboSMEdit::ButtonClick, this, [h] {
            // The text now in the field is handed to the history before the list opens.
            SaveInputHistory(h);
            PickInputHistory(h);
        });
    // Ticking the box proposes a return three months after the business date. Only a new order
    // gets this, so ticking it in an existing one leaves the return date alone; unticking does not
    // put the earlier date back.
    connect(cbIsCareWarn, &QCheckBox::toggled, this, [this](bool on) {
        if (on && ActionCode == 'A') eReturn_Date->setDate(businessDate().addMonths(3));
    });
    // The preview numbers are built from the repair date, so a new date asks for new ones.
    connect(eUpCar_Date, &QDateEdit::dateChanged, this, [this] { refreshPreview(); });
    // The dates keep their values from one order to the next.
    eUpCar_Date->setDate(businessDate());
    eGoCar_Date->setDate(businessDate());
    eReturn_Date->setDate(businessDate());
    eGetCar_Date->setDate(businessDate().addDays(2));
    return PageControl1;
}

QWidget* TCarFix_F::buildFoot() {
    auto* foot = new QWidget;
    auto* row = new QHBoxLayout(foot);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    row->addWidget(new QLabel(QStringLiteral("维修费/工时费")));
    // Display only; CalcTotals writes the sum of the rows here.
    eWork_Fee = Edit("eWork_Fee", 20);
    eWork_Fee->setReadOnly(true);
    eWork_Fee->setAlignment(Qt::AlignRight);
    row->addWidget(eWork_Fee);
    return foot;
}

// The one list of fields with remembered entries. It drives their pick buttons, the prefilling of
// a new order and the saving of histories, so a field added here takes part in all three.
QList<TComboSMEdit*> TCarFix_F::histories() const {
    return {eCar_Type, eCar_Color, eRecept_Man, eCheck_Man, eSend_Man, eWork_Man};
}

// Row 0 holds the captions and column 0 the row numbers. The item code column is barred as well,
// since its value comes from the name.
bool TCarFix_F::CanSelectCell(int c, int r) const { return r > 0 && c > 0 && c != col(iID); }

// Starts an order on top of the base window's own reset. FixID 0 marks it as not yet stored, which
// PrintDocument also relies on.
void TCarFix_F::NewDocument() {
    TGridDocWindow::NewDocument();
    FixID = 0;
    eCurState->clear();
    // The type of the previous order is proposed again, or 01 when there was none. A changed text
    // triggers ClientTypeChanged, which looks up the name.
    eClientType_ID->setText(LastClientTypeID.isEmpty() ? QStringLiteral("01") : LastClientTypeID);
    // The file name comes from the object name without its leading e: eCar_Type reads
    // Car_Type.emd. Renaming a field would cut it off from its remembered value.
    for (TComboSMEdit* h : histories()) h->setText(ReadLineFile(h->objectName().mid(1) + QStringLiteral(".emd")).trimmed());
    eCar_No->setText(SysPara.CarNoPre);
    // Called explicitly because setText sends no signal when the type code is the same as before,
    // and the numbers would then not be refreshed.
    refreshPreview();
    if (isVisible()) eClientType_ID->setFocus();
    // Stays off until there is something to save; picking a service item, for one, switches it on.
    btnOK->setEnabled(false);
}

// An order has a few service rows: it starts with four, and Enter on the last adds one.
void TCarFix_F::InitGrid() {
    TGridDocWindow::InitGrid();
    // Five rows are the caption row and four lines. The count is set after the base class has
    // prepared the grid, so that this value is the one that remains.
    StringGrid1->SetRowCount(5);
    NumberRows(StringGrid1);
}

void TCarFix_F::SetOprHint(const QString& action) {
    TGridDocWindow::SetOprHint(action == QStringLiteral("新建") ? QStringLiteral("新建记录") : action);
}

// Fills in the proposed order number and yearly number. An order that is being changed or viewed
// keeps its stored numbers, and without a type name there is nothing to number by. The proposal is
// not binding: SaveNewDocument takes the number from the order after it has been saved.
void TCarFix_F::refreshPreview() {
    if (ActionCode != 'A' || eClientType_Name->text().isEmpty()) return;
    eFix_No->setText(PreviewFixNo(eClientType_Name->text(), eUpCar_Date->date()));
    eFixYear_No->setText(PreviewFixYearNo(eUpCar_Date->date()));
}

void TCarFix_F::ClientTypeChanged() {
    const QString id = eClientType_ID->text().trimmed();
    eClientType_Name->setText(id.isEmpty() ? QString() : typeName(id));
    // Shared with the rest of the program through DBVarObj, and set to empty as well when the code
    // is cleared.
    DBVarObj->CurClientTypeID = id;
    refreshPreview();
}

void TCarFix_F::PickClientTypeButton() {
    // With numbering per client active, the type of an existing order cannot change, as its number
    // was given under that type.
    if (SysPara.ClientFixNo.on() && ActionCode == 'E') return;
    // The company-unit mirror types are never offered; a changed order keeps its numbering rule.
    QString filter = QStringLiteral(" and ((ClientType_ID<>'00') and (ClientType_ID<>'02') and (ClientType_ID<>'04')) ");
    if (ActionCode == 'E') {
        filter += QStringLiteral(" and (not ClientType_Name like '%租赁%') ");
        if (SysPara.BigFixNo.on()) filter += QStringLiteral(" and (not ClientType_Name like '%大车%') ");
    }
    PickClientType(eClientType_ID->text(), filter);
    const QString id = CodeResult.Field(QStringLiteral("ClientType_ID"));
    // An empty field means that nothing was picked, and the order stays untouched.
    if (id.isEmpty()) return;
    // The client picker is limited to the chosen type, so a client of the former type must not
    // remain. The comparison has to come before the new code is written; picking the same type
    // again keeps the client.
    if (id != eClientType_ID->text().trimmed()) {
        eSendCar_Man->clear();
        eClient_ID->clear();
    }
    eClientType_ID->setText(id);
    SaveInputHistory(eClientType_ID);
    eSendCar_Man->setFocus();
}

void TCarFix_F::PickClientButton() {
    // Both are needed: a code without a name is unknown, and the client list is filtered by the
    // code.
    if (eClientType_ID->text().trimmed().isEmpty() || eClientType_Name->text().isEmpty()) {
        ShowWarning(QStringLiteral("请先选择客户类别"));
        eClientType_ID->setFocus();
        return;
    }
    PickClient(eSendCar_Man->text(), QStringLiteral(" and ComUnit_ID=") + QuotedStr(DBVarObj->CurComUnitID) +
                                         QStringLiteral(" and ClientType_ID=") + QuotedStr(eClientType_ID->text().trimmed()) +
                                         QStringLiteral("  "));
    const QString id = CodeResult.Field(QStringLiteral("Client_ID"));
    if (id.isEmpty()) return;
    eClient_ID->setText(id);
    eSendCar_Man->setText(CodeResult.Field(QStringLiteral("Client_Name")));
    // Setting the text from code does not send editingFinished, so the filling of the dependent
    // fields is called by hand.
    SendCarManExit();
    ePost_Addr->setFocus();
}

// Fills a new order from what is known about the client, in two steps. The client's latest order
// in this unit comes first and replaces all seven fields, blanking them when there is none. The
// client record then fills only what is still empty. If the last order had a phone but no car
// type, the phone stays and the type comes from the client record.
void TCarFix_F::SendCarManExit() {
    if (ActionCode != 'A') return;
    const QString name = eSendCar_Man->text().trimmed();
    const QString unit = DBVarObj->CurComUnitID;
    // The positions match the columns of the select below one to one. Reordering one without the
    // other would put values into the wrong fields.
    QLineEdit* const filled[] = {eMobile, eCar_Color, eTel, eCar_No, eCar_Type, ePost_Addr, eRecept_Man};
    const QList<QVariantList> last = SqlRows(MainDatabase(),
                                             QStringLiteral("select Mobile,Car_Color,Tel,Car_No,Car_Type,Post_Addr,Recept_Man from bCarFix "
                                                            "where ComUnit_ID=? and SendCar_Man=? order by UpCar_Date desc"),
                                             {unit, name}, 1);
    for (int i = 0; i < 7; ++i) filled[i]->setText(last.isEmpty() ? QString() : last[0].value(i).toString().trimmed());
    // The client name is proposed as the company, which through its signal also renews the short
    // code.
    eCarCom_Name->setText(name);
    const QList<QVariantList> client =
        SqlRows(MainDatabase(),
                QStringLiteral("select Tel,Car_Type,Car_No,Post_Addr,C_Seller,Mobile from aClient where ComUnit_ID=? and Client_Name=?"),
                {unit, name}, 1);
    if (!client.isEmpty()) {
        // Again matched by position with its select. The record's C_Seller goes into the reception
        // field, and the car colour is missing because this select does not read it.
        QLineEdit* const fromClient[] = {eTel, eCar_Type, eCar_No, ePost_Addr, eRecept_Man, eMobile};
        for (int i = 0; i < 6; ++i)
            if (fromClient[i]->text().trimmed().isEmpty()) fromClient[i]->setText(client[0].value(i).toString().trimmed());
    }
    // Runs last, so the usual plate prefix appears only if neither source knew a plate.
    if (eCar_No->text().trimmed().isEmpty()) eCar_No->setText(SysPara.CarNoPre);
}

// Works the other way round from the client picker: a known car brings its type, company and
// client. Company and client type narrow the list only where they are filled in, so with both
// empty the whole list is offered.
void TCarFix_F::PickCarNoButton() {
    QString filter;
    if (!eCarCom_Name->text().trimmed().isEmpty()) filter += QStringLiteral(" and CarCom_Name=") + QuotedStr(eCarCom_Name->text().trimmed()) + ' ';
    if (!eClientType_ID->text().trimmed().isEmpty())
        filter += QStringLiteral(" and ClientType_ID=") + QuotedStr(eClientType_ID->text().trimmed()) + ' ';
    PickCarNo(eCar_No->text(), filter);
    const QString plate = CodeResult.Field(QStringLiteral("Car_No"));
    if (plate.isEmpty()) return;
    eCar_No->setText(plate);
    if (const QString type = CodeResult.Field(QStringLiteral("Car_Type")); !type.isEmpty()) eCar_Type->setText(type);
    eClientType_ID->setText(CodeResult.Field(QStringLiteral("ClientType_ID")));
    eCarCom_Name->setText(CodeResult.Field(QStringLiteral("CarCom_Name")));
    eClient_ID->setText(CodeResult.Field(QStringLiteral("Client_IDF")));
    eSendCar_Man->setText(CodeResult.Field(QStringLiteral("SendCar_Man")));
    // The remaining contact data comes from the car's newest order in this unit, taken by the
    // highest Fix_ID, and goes only into fields that are still blank.
    const QList<QVariantList> last = SqlRows(MainDatabase(),
                                             QStringLiteral("select Tel,Post_Addr,Recept_Man,Mobile from bCarFix where ComUnit_ID=? "
                                                            "and Car_No=? order by Fix_ID desc"),
                                             {DBVarObj->CurComUnitID, plate}, 1);
    QLineEdit* const filled[] = {eTel, ePost_Addr, eRecept_Man, eMobile};
    // The test for an empty result is part of the loop condition, so last[0] is not read when the
    // car has no earlier order.
    for (int i = 0; i < 4 && !last.isEmpty(); ++i)
        if (filled[i]->text().trimmed().isEmpty()) filled[i]->setText(last[0].value(i).toString().trimmed());
    ePost_Addr->setFocus();
}

void TCarFix_F::PickFixModeButton() {
    PickFixMode(eFixMode_ID->text());
    const QString id = CodeResult.Field(QStringLiteral("FixMode_ID"));
    if (id.isEmpty()) return;
    eFixMode_ID->setText(id);
    SaveInputHistory(eFixMode_ID);
    eCar_Type->setFocus();
}

// Collects the ticks in box order, and FollowSlaveText turns them into the stored text.
// SetFollowChecks is the reverse and counts accessories from 1, hence its i + 1.
QString TCarFix_F::GetFollowChecks() const {
    QList<bool> ticked;
    for (QCheckBox* b : FollowChecks) ticked << b->isChecked();
    return FollowSlaveText(ticked);
}

void TCarFix_F::SetFollowChecks(const QString& followSlave) {
    for (int i = 0; i < FollowChecks.size(); ++i) FollowChecks[i]->setChecked(AccessoryTicked(followSlave, i + 1));
}

void TCarFix_F::ToggleConSign(int r) {
    // No change while no entry is under way, while an order is only viewed, or on the caption row.
    if (ActionCode == '0' || Browsing || r < 1) return;
    // The flag is either Y or blank. Other code compares with Y, so no separate value for "no" is
    // written.
    setCell(kConSign, r, cell(kConSign, r) == QLatin1String("Y") ? QString() : QStringLiteral("Y"));
}

// ---------------------------------------------------------------- the grid

void TCarFix_F::lookUpServiceItem(int r) {
    // Searches with the text of the column the cursor is in, which is the name unless the code
    // column is current.
    const QString typed = cell(StringGrid1->Col() == col(iID) ? iID : iName, r).trimmed();
    // Any part of the name may match, and only items whose code starts with FW count as services.
    // One row is fetched, so typing 机油 takes over one item whose name contains it, without
    // offering a choice.
    const QList<QVariantList> found =
        SqlRows(MainDatabase(),
                QStringLiteral("select Material_ID,Material_Name from aMaterial where Material_Name like ? and Material_ID like 'FW%'"),
                {QLatin1Char('%') + typed + QLatin1Char('%')}, 1);
    if (!found.isEmpty() && !found[0].value(1).toString().trimmed().isEmpty()) {
        setCell(iID, r, found[0].value(0).toString().trimmed());
        setCell(iName, r, found[0].value(1).toString().trimmed());
    }
    // Runs whether or not an item was found. An unknown name stays as typed, and Validate finds or
    // adds the item for it when the order is saved.
    serviceChosen(r);
    focusCell(col(kWorkItem), r);
}

// The work text starts out as the service name, replacing what stood there. The repairman is
// proposed from the header only if the row has none, so a name already entered survives a change
// of the service.
void TCarFix_F::serviceChosen(int r) {
    setCell(kWorkItem, r, cell(iName, r));
    if (cell(kFixMan, r).trimmed().isEmpty()) setCell(kFixMan, r, eWork_Man->text().trimmed());
}

// Opens the picker that suits the current column: the service list for name or code, the list of
// repairmen, or the toggle for outside work. In other columns it does nothing.
void TCarFix_F::ChooseMaterial() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (ActionCode == '0' || Browsing) return;
    if (c == col(iName) || c == col(iID)) {
        QString id, name;
        if (!PickServiceItem(cell(iName, r), id, name)) return;
        setCell(iID, r, id);
        setCell(iName, r, name);
        // CodeResult still holds the picked row here; a further picker would overwrite it. The
        // price is written with thousands separators, such as 1,200.00, which feeValid and lines()
        // strip before calculating.
        setCell(kWorkFee, r, FormatAmtSep(CodeResult.Field(QStringLiteral("Retail_Price"))));
        serviceChosen(r);
        focusCell(col(kWorkItem), r);
        btnOK->setEnabled(true);
        CalcTotals();
    } else if (c == col(kFixMan)) {
        PickFixMan(cell(kFixMan, r));
        const QString man = CodeResult.Field(QStringLiteral("Fix_Man"));
        if (man.isEmpty()) return;
        setCell(kFixMan, r, man);
        focusCell(col(kRowRemark), r);
    } else if (c == col(kConSign)) {
        ToggleConSign(r);
    }
}

// Defines the way Enter takes through a row. An empty name or repairman opens the picker and a
// filled one moves on; the outside-work column ends the row. Columns not treated here go to
// stepRight.
void TCarFix_F::gridEnter() {
    const int c = StringGrid1->Col(), r = StringGrid1->Row();
    if (c == col(iName)) {
        if (cell(iName, r).trimmed().isEmpty()) return ChooseMaterial();
        return lookUpServiceItem(r);
    }
    if (c == col(kFixMan)) {
        if (cell(kFixMan, r).trimmed().isEmpty()) return ChooseMaterial();
        // Goes straight to the remark, passing over the fee and the warranty period listed between
        // the two.
        return focusCell(col(kRowRemark), r);
    }
    if (c == col(kConSign)) {
        // A row is added only when this one is the last in use, so the focus call below has a row
        // to go to. Going back to an earlier row and pressing Enter does not lengthen the grid.
        if (r >= LastDataRow()) StringGrid1->SetRowCount(StringGrid1->RowCount() + 1);
        NumberRows(StringGrid1);
        return focusCell(col(iName), r + 1);
    }
    stepRight();
}

// Arrow keys and similar carry no printable text and still reach the base window, so the user can
// move out of the column.
void TCarFix_F::gridKeyPress(QKeyEvent* e) {
    // The outside-work flag takes no typing, only Enter.
    if (StringGrid1->Col() == col(kConSign) && e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter && !e->text().isEmpty() &&
        e->text().at(0).isPrint())
        return;
    TGridDocWindow::gridKeyPress(e);
}

void TCarFix_F::LeaveGrid() { eGetCar_Date->setFocus(); }
// The item code is filled by the look-ups and the save, never shown.
void TCarFix_F::HideDocumentColumns() { hideRole(iID); }

// Hands back the fee without separators, so 1,200.50 becomes 1200.50, and tells whether it is
// within the number limit. The text is filled in on failure too, but callers should use it only
// after true.
bool TCarFix_F::feeValid(int r, QString& fee) const {
    fee = cell(kWorkFee, r);
    fee.remove(',');   // thousands separators of a picked fee
    try {
        CheckNumLimit(fee);
        return true;
    } catch (const InputError&) {
        ShowWarning(QStringLiteral("费用录入错误！"));
        return false;
    }
}

// Counts and sums by different rules: a row with a name is counted, while its fee is added only if
// it also has an item code. With three named rows of which one has no code yet, the display says 3
// items and the sum covers two.
void TCarFix_F::CalcTotals() {
    double sum = 0;
    int count = 0;
    for (int r = 1; r < StringGrid1->RowCount(); ++r) {
        if (!cell(iName, r).trimmed().isEmpty()) ++count;
        if (cell(iName, r).trimmed().isEmpty() || cell(iID, r).trimmed().isEmpty()) continue;
        QString fee;
        // Leaves before anything is written, so both the old sum and the old count stay on screen
        // until the fee is corrected.
        if (!feeValid(r, fee)) return;
        sum += StrToFloatSafe(fee);
    }
    eWork_Fee->setText(FormatAmtSep(sum));
    lSelID->setText(QStringLiteral("共计：") + QString::number(count) + QStringLiteral(" 项"));
}

// ---------------------------------------------------------------- check and save

bool TCarFix_F::refuseEmpty(QWidget* field, const QString& caption, bool empty) {
    // Returns true when the field is empty, which stops the chain of checks in Validate. The first
    // tab is brought forward before the focus is set, since a field on a hidden tab could not show
    // the cursor.
    if (!empty) return false;
    ShowInfo(caption + QStringLiteral("不能为空！"));
    PageControl1->setCurrentIndex(0);
    field->setFocus();
    return true;
}

// True means refused, so a new check has to return true to stop the save. The steps build on one
// another: header fields, the client, the service items, then the rows. Several steps also write
// normalised values back into the window, which order() reads afterwards.
bool TCarFix_F::Validate() {
    if (eUpCar_Date->date() > businessDate() &&
        AskWarning(QStringLiteral("报修日期 大于 系统日期") + DateToYMD(businessDate()) + QStringLiteral("，保存吗？")) != IDYES)
        return true;
    // A missing code and an unknown one get different messages; the second is recognised by the
    // empty name that ClientTypeChanged left.
    if (eClientType_ID->text().trimmed().isEmpty()) {
        ShowError(QStringLiteral("客户类别不能为空！"));
        return true;
    }
    if (eClientType_Name->text().isEmpty()) {
        ShowError(QStringLiteral("客户类别输入错误！"));
        return true;
    }
    // The chain stops at the first empty field, so the user sees one message at a time. Phone and
    // mobile count together: one of them is enough.
    if (refuseEmpty(eSendCar_Man, QStringLiteral("客户"), eSendCar_Man->text().trimmed().isEmpty()) ||
        refuseEmpty(eCarCom_Name, QStringLiteral("所在单位"), eCarCom_Name->text().trimmed().isEmpty()) ||
        refuseEmpty(eCar_Type, QStringLiteral("车型"), eCar_Type->text().trimmed().isEmpty()) ||
        refuseEmpty(eCar_No, QStringLiteral("车牌号"), eCar_No->text().trimmed().isEmpty()) ||
        refuseEmpty(eTel, QStringLiteral("电话/手机"), eTel->text().trimmed().isEmpty() && eMobile->text().trimmed().isEmpty()))
        return true;
    eCar_KM->setText(CheckNumText(eCar_KM->text()));
    // Has to precede the client look-up, which is given the phone field. An order with only a
    // mobile number thus carries it in both.
    if (eTel->text().trimmed().isEmpty()) eTel->setText(eMobile->text());
    QString client;
    // Finds the client by type and name or adds it, and returns its id through the last argument.
    // False refuses the save.
    if (!FindOrAddCarClient(eClientType_ID->text().trimmed(), eSendCar_Man->text().trimmed(), eTel->text(), eCar_Type->text(),
                            eCar_No->text(), ePost_Addr->text(), eRecept_Man->text(), client))
        return true;
    eClient_ID->setText(client);
    // Comes before the loop over the rows, which may add new items to that class.
    if (!EnsureServiceClass()) return true;
    // The code of each named row is determined again from its name. If a picked name was typed
    // over afterwards, the row therefore does not keep the code of the former item.
    for (int r = 1; r <= LastDataRow(); ++r) {
        const QString name = cell(iName, r).trimmed();
        if (name.isEmpty()) continue;
        QString id;
        if (!FindOrAddServiceItem(name, id)) return true;
        setCell(iID, r, id);
    }
    // The limits are GBK bytes, in which a Chinese character takes two: 20 bytes for the repairman
    // are 20 Latin letters or 10 Chinese characters.
    const struct {
        GridRole role;
        int bytes;
        QString message;
    } limits[] = {{iName, 120, SysPara.GoodsTitle + QStringLiteral("名称超长，最长120位！")},
                  {kWorkItem, 100, QStringLiteral("维修项目超长，最长100位！")},
                  {kFixMan, 20, QStringLiteral("维修人超长，最长20位！")},
                  {kRowRemark, 100, QStringLiteral("备注超长，最长100位！")},
                  {kKeepFix, 60, QStringLiteral("保修期超长，最长60位！")}};
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        // A fee beyond the number limit is refused, not cut: the order would store another amount.
        QString fee;
        if (!feeValid(r, fee)) {
            focusCell(col(kWorkFee), r);
            return true;
        }
        // Writes the checked fee back in plain form, so the grid shows the value that lines() will
        // convert.
        setCell(kWorkFee, r, CheckNumText(fee));
        for (const auto& l : limits)
            if (GbkLength(cell(l.role, r)) > l.bytes) {
                ShowWarning(l.message);
                focusCell(col(l.role), r);
                return true;
            }
    }
    // Compares each named row with those below it, by the exact trimmed name. If rows 2 and 5
    // match, a new order puts the cursor on 5 and a changed one on 2.
    for (int i = 1; i <= LastDataRow(); ++i) {
        const QString name = cell(iName, i).trimmed();
        if (name.isEmpty()) continue;
        for (int j = i + 1; j <= LastDataRow(); ++j)
            if (cell(iName, j).trimmed() == name) {
                ShowInfo(QStringLiteral("第") + QString::number(i) + QStringLiteral("行和") + QString::number(j) +
                         QStringLiteral("行的") + StringGrid1->Cells(col(iName), 0).trimmed() + QStringLiteral("重复，\r\n均为") + name);
                focusCell(col(iName), ActionCode == 'A' ? j : i);
                return true;
            }
    }
    return false;
}

// Turns the named rows into order lines and skips the blank ones. The grid row goes along as the
// first value, so with row 2 empty the lines carry 1 and 3.
QList<TRepairLine> TCarFix_F::lines() const {
    QList<TRepairLine> out;
    for (int r = 1; r <= LastDataRow(); ++r) {
        if (cell(iName, r).trimmed().isEmpty()) continue;
        // Copied first because remove() changes the string in place.
        QString fee = cell(kWorkFee, r);
        out << TRepairLine{r, cell(iID, r).trimmed(), cell(iName, r).trimmed(), cell(kWorkItem, r), cell(kFixMan, r),
                           cell(kRowRemark, r), cell(kConSign, r).trimmed(), cell(kKeepFix, r), StrToFloatSafe(fee.remove(','))};
    }
    return out;
}

// Takes a snapshot of the window for saving. It checks nothing itself and expects Validate to have
// set the client id and the item codes. A new order carries FixID 0.
TRepairOrder TCarFix_F::order() const {
    TRepairOrder o;
    o.fixID = FixID;
    o.fixNo = eFix_No->text().trimmed();
    o.fixYearNo = eFixYear_No->text().trimmed();
    o.clientID = eClient_ID->text(), o.sendCarMan = eSendCar_Man->text(), o.carComName = eCarCom_Name->text();
    o.carComAbbr = eCarCom_Abbr->text(), o.getCarMan = eGetCar_Man->text(), o.carType = eCar_Type->text();
    o.carNo = eCar_No->text().toUpper(), o.tel = eTel->text(), o.mobile = eMobile->text(), o.postAddr = ePost_Addr->text();
    o.carColor = eCar_Color->text(), o.receptMan = eRecept_Man->text(), o.checkMan = eCheck_Man->text();
    o.sendMan = eSend_Man->text(), o.workMan = eWork_Man->text(), o.remark = eFixRemark->text();
    o.engineNo = eEngine_No->text(), o.vinNo = eVIN_No->text(), o.liveOil = eLive_Oil->text();
    o.innerFace = eInnerFace->text(), o.followSlave = GetFollowChecks();
    o.clientTypeID = eClientType_ID->text().trimmed();
    o.isCareWarn = cbIsCareWarn->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    o.fixModeID = StrToIntSafe(eFixMode_ID->text());
    o.carKM = StrToFloatSafe(eCar_KM->text());
    o.getCarDate = eGetCar_Date->date(), o.upCarDate = eUpCar_Date->date(), o.goCarDate = eGoCar_Date->date();
    o.returnDate = eReturn_Date->date();
    o.lines = lines();
    return o;
}

// Returns false after an SQL error and leaves savedNo alone. The client type is remembered first,
// so the next new order proposes it again.
bool TCarFix_F::SaveNewDocument(QString& savedNo) {
    LastClientTypeID = eClientType_ID->text().trimmed();
    UserPrompts().StepProgress(20);
    // Not const, unlike in SaveModifiedDocument: the save may set the number in it, and savedNo is
    // read from it after the call.
    TRepairOrder o = order();
    try {
        SaveNewRepairOrder(o, eClientType_Name->text(), businessDate(), CurOperator.OperatorName);
    } catch (const SqlError& e) {
        ReportSqlError(e.sql, e.message);
        return false;
    }
    savedNo = o.fixNo;
    return true;
}

bool TCarFix_F::SaveModifiedDocument() {
    UserPrompts().StepProgress(20);
    const TRepairOrder o = order();
    // True only if a client is set, the name differs from the one loaded and the order is past the
    // state 报修. Renaming the client of an order in state 已领料 gives true, while the same change in
    // state 报修 gives false.
    const bool ownerChanged = !o.clientID.trimmed().isEmpty() && o.sendCarMan.trimmed() != OldSendCarMan &&
                              eCurState->text() != QStringLiteral("报修");
    try {
        SaveRepairOrderChanges(o, ownerChanged);
    } catch (const SqlError& e) {
        UserPrompts().HideProgress();
        ReportSqlError(e.sql, e.message);
        return false;
    }
    return true;
}

void TCarFix_F::RememberEntries() { LastClientTypeID = eClientType_ID->text().trimmed(); }

void TCarFix_F::SaveInputHistories() {
    // Goes through the same list that NewDocument uses to prefill a new order.
    for (TComboSMEdit* h : histories()) SaveInputHistory(h);
}

// The fields for reception, inspection, dispatch and work are emptied here as well; NewDocument
// fills them again from their files. Emptying the client type also clears the shared type in
// DBVarObj through its signal. The date fields are not in the list.
void TCarFix_F::ClearEntries() {
    // The dates and the remembered people stay for the next order; the rest empties.
    for (QLineEdit* e : QList<QLineEdit*>{eClientType_ID, eSendCar_Man, eClient_ID, eCarCom_Name, eCarCom_Abbr, ePost_Addr,
                                          eFixMode_ID, eCar_Type, eCar_No, eTel, eMobile, eCar_Color, eRecept_Man, eCheck_Man,
                                          eSend_Man, eWork_Man, eGetCar_Man, eEngine_No, eVIN_No, eLive_Oil, eCar_KM, eFixRemark,
                                          eFixYear_No, eInnerFace, eWork_Fee})
        e->clear();
    cbIsCareWarn->setChecked(false);
    for (QCheckBox* b : FollowChecks) b->setChecked(false);
    eCurState->clear();
    lSelID->clear();
}

// Handles keys of the header fields and double clicks in the grid. The special cases for Enter
// must stand before the general one, which consumes the key and moves to the next control.
bool TCarFix_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched != StringGrid1) {
        auto* e = static_cast<QKeyEvent*>(event);
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        // Enter in the mobile field copies the number into an empty phone field, the same rule
        // Validate applies when saving.
        if (enter && watched == eMobile && eTel->text().trimmed().isEmpty()) eTel->setText(eMobile->text());
        if (enter && watched == eSendCar_Man) SendCarManExit();
        // The remark leads from the header into the grid, to the name cell of the first row.
        if (enter && watched == eFixRemark) {
            StringGrid1->setFocus();
            focusCell(col(iName), 1);
            return true;
        }
        // Drops a printable key that would not fit a number, judged together with the text already
        // in the field. Control keys carry no printable text and pass.
        if (watched == eCar_KM && !enter && !e->text().isEmpty() && e->text().at(0).isPrint() &&
            RejectNumKey(e->text().at(0), eCar_KM->text()))
            return true;
        if (enter && qobject_cast<QLineEdit*>(watched) && pHead->isAncestorOf(static_cast<QWidget*>(watched))) {
            NextControl(static_cast<QWidget*>(watched));
            return true;
        }
    }
    // A scroll area receives its mouse events at the viewport, so the grid itself would be the
    // wrong object to compare with.
    if (event->type() == QEvent::MouseButtonDblClick && watched == StringGrid1->viewport()) {
        if (StringGrid1->Col() == col(kConSign)) {
            ToggleConSign(StringGrid1->Row());
            return true;
        }
    }
    return TGridDocWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- load and print

bool TCarFix_F::LoadOrder(const QString& fixNo, char mode) {
    const TRepairOrder o = LoadRepairOrder(fixNo);
    // An id of 0 means that the order was not found. Nothing in the window has been changed at
    // this point, and the caller discards it.
    if (o.fixID == 0) return false;
    // Only 'E' allows changes; any other mode opens the order for viewing.
    Browsing = mode != 'E';
    NoAutoNew = true;
    setWindowTitle(Browsing ? QStringLiteral("浏览报修单") : QStringLiteral("修改报修单"));
    for (QWidget* b : QList<QWidget*>{btnAdd, btnBill, btnQry, pOprHint}) b->hide();
    btnPrint->setEnabled(true);
    enableEntries(true);
    // Must be set before the fields are filled. The handlers for the client type, the repair date
    // and the care box act on new orders only, and while the code was still 'A' they would replace
    // stored numbers and dates.
    ActionCode = Browsing ? '0' : 'E';
    FixID = o.fixID;
    eFix_No->setText(o.fixNo);
    eFixYear_No->setText(o.fixYearNo);
    cbIsCareWarn->setChecked(o.isCareWarn == QLatin1String("Y"));
    eClient_ID->setText(o.clientID);
    eSendCar_Man->setText(o.sendCarMan);
    // Kept as the starting point for SaveModifiedDocument, which compares the client name with it.
    OldSendCarMan = o.sendCarMan;
    eCarCom_Name->setText(o.carComName);
    // Has to follow the company name: setting that name derives a short code, which would
    // otherwise overwrite the stored one.
    eCarCom_Abbr->setText(o.carComAbbr);
    eGetCar_Man->setText(o.getCarMan), eCar_Type->setText(o.carType), eCar_No->setText(o.carNo), eTel->setText(o.tel);
    eMobile->setText(o.mobile), eCar_Color->setText(o.carColor), ePost_Addr->setText(o.postAddr);
    eRecept_Man->setText(o.receptMan), eCheck_Man->setText(o.checkMan), eSend_Man->setText(o.sendMan), eWork_Man->setText(o.workMan);
    // A date missing in the order leaves the field at its present value, because a date field
    // cannot be blank.
    for (auto [d, v] : {std::pair{eGetCar_Date, o.getCarDate}, {eUpCar_Date, o.upCarDate}, {eGoCar_Date, o.goCarDate},
                        {eReturn_Date, o.returnDate}})
        if (v.isValid()) d->setDate(v);
    eCar_KM->setText(FormatQty(o.carKM));
    eFixRemark->setText(o.remark), eInnerFace->setText(o.innerFace), eEngine_No->setText(o.engineNo);
    eVIN_No->setText(o.vinNo), eLive_Oil->setText(o.liveOil);
    // Also fills the type name through its signal; the button rule further down reads that name.
    eClientType_ID->setText(o.clientTypeID);
    eFixMode_ID->setText(o.fixModeID ? QString::number(o.fixModeID) : QString());
    SetFollowChecks(o.followSlave);
    // Read from the view and kept in the label, where SaveModifiedDocument looks it up to judge a
    // change of client.
    eCurState->setText(SqlValue(QStringLiteral("select CurState from V_bCarFix where ComUnit_ID=? and Fix_ID=?"),
                                       {DBVarObj->CurComUnitID, o.fixID}));
    // Makes room for the caption row, the lines and one spare row. Three lines fit the five rows
    // of a fresh grid with one left over; four lines bring it to six.
    if (o.lines.size() + 1 >= StringGrid1->RowCount()) StringGrid1->SetRowCount(int(o.lines.size()) + 2);
    int r = 1;
    // The lines are placed one after another from row 1, so a gap between stored row numbers
    // closes when the order is loaded.
    for (const TRepairLine& l : o.lines) {
        setCell(iID, r, l.materialID), setCell(iName, r, l.name), setCell(kWorkItem, r, l.workItem);
        setCell(kFixMan, r, l.fixMan), setCell(kWorkFee, r, FormatAmt(l.workFee)), setCell(kKeepFix, r, l.keepFixPeriod);
        setCell(kRowRemark, r, l.remark), setCell(kConSign, r, l.conSign);
        ++r;
    }
    NumberRows(StringGrid1);
    // The number rule follows the client type: a rental or large-vehicle order keeps its type.
    const QString name = eClientType_Name->text();
    // The picker button disappears if numbering goes by client, if the type is a rental, or if it
    // is a large vehicle while such vehicles have numbers of their own.
    eClientType_ID->Button->setVisible(!(SysPara.ClientFixNo.on() || (SysPara.BigFixNo.on() && name.contains(QStringLiteral("大车"))) ||
                                         name.contains(QStringLiteral("租赁"))));
    if (Browsing) {
        for (QPushButton* b : QList<QPushButton*>{btnCancel, btnOK}) b->hide();
        // The grid is left enabled so that its rows can still be scrolled. The item picker and the
        // outside-work toggle refuse changes through Browsing.
        for (QWidget* w : entries_)
            if (w != StringGrid1) w->setEnabled(false);
    } else {
        btnOK->setEnabled(true);
        btnInsert->setEnabled(true);
        btnDelete->setEnabled(true);
    }
    // Comes after the rows and their codes are in place, since rows without a code do not enter
    // the sum.
    CalcTotals();
    return true;
}

void TCarFix_F::PrintDocument(char mode) {
    // While a new order is being entered, the number field shows only a proposal, so the number of
    // the last saved order is printed. The same applies after a save, when no entry is active and
    // FixID is still 0. A loaded order has its own id and prints the number in its field.
    const QString no = ActionCode == 'A' || (ActionCode == '0' && !SavedNo.isEmpty() && FixID == 0) ? SavedNo : eFix_No->text().trimmed();
    if (no.isEmpty()) return;
    PrintBill(QStringLiteral("报修单"), QStringLiteral(" select * from V_bCarFix where 1=1 "), no, QString(), mode);
}

namespace {
// Offers the window in three ways: as a plain window, for reopening a stored order, and for a new
// order started from a query.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TCarFix_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TCarFix_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    RegisterReopener(QStringLiteral("ReopenCarFix"), [](const ReopenRequest& r) {
        auto* w = new TCarFix_F;
        if (!w->LoadOrder(r.documentNo, r.mode)) {
            // The window has not been shown and has no parent, so it must be deleted here.
            delete w;
            return false;
        }
        // The flag is shared, so it is cleared first; its value after the modal call then tells
        // whether this window changed data, and the query decides by it whether to reload.
        DBVarObj->DataChanged = false;
        ShowModalWindow(w);
        return DBVarObj->DataChanged;
    });
    // 新建 of the repair order queries: a new order in a window of its own.
    RegisterCommand<void()>(QStringLiteral("NewCarFix"), [] {
        // The right is checked before the window is created, so a refusal leaves nothing to
        // dispose of.
        if (!DBVarObj->CheckPower(QStringLiteral("BX"))) return;
        auto* w = new TCarFix_F;
        w->setWindowTitle(QStringLiteral("新建报修单"));
        // Started from a query, the window does not offer to open the queries again.
        w->btnBill->hide();
        w->btnQry->hide();
        // Goes through the window's own button handler, so an order begun here starts the same way
        // as one begun by hand.
        w->btnAddClick();
        ShowModalWindow(w);
    });
    return true;
}();
}  // namespace
