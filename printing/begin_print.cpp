// The print dialog: its controls, the settings it loads and saves, and the OK action.
#include "printing/begin_print.h"
#include "core/local_files.h"
#include "core/sql_exec.h"
#include "printing/intelli_rpt_out.h"

#include "common/button_edit.h"
#include "common/form_preparation.h"
#include "common/message_boxes.h"
#include "common/value_format.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/not_provided.h"
#include "core/operator.h"
#include "core/prn_infor.h"
#include "core/sys_para.h"
#include "platform/print_device.h"
#include "printing/print_styles.h"
#include "printing/self_report.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>
#include <stdexcept>

// Pointer to the dialog in use, shared by the program. This unit starts it at null and the
// destructor sets it back to null, so it has to be tested before use.
TBeginPrint_F* BeginPrint_F = nullptr;

namespace {
// Captions and kind names are UTF-8 literals. Comparing through this keeps the Chinese text
// intact, where a Latin-1 conversion would break every match.
QString u(const char* s) { return QString::fromUtf8(s); }
QString yn(bool b) { return b ? QStringLiteral("Y") : QStringLiteral("N"); }
// Settings files are addressed by key plus ".emd"; the key "LinkPage" becomes "LinkPage.emd".
QString emd(const QString& key) { return key + QStringLiteral(".emd"); }
// Anything but an exact "Y" counts as no, an empty line included.
bool readYes(const QString& key) { return ReadLineFile(emd(key)) == QLatin1String("Y"); }
// A failed write ends here, so one file that can't be written doesn't stop the rest of
// SaveSettings.
void writeLine(const QString& key, const QString& value) {
    try {
        WriteLineFile(emd(key), value);
    } catch (const std::exception&) {
        // the write reported its failure itself
    }
}
// Reads a key of the "Prn" section. Callers that give no default get "N", which makes an unset
// tick box read as off; text settings have to pass their own default.
QString prn(const QString& key, const QString& def = QStringLiteral("N")) { return DBVarObj->ReadAPara(QStringLiteral("Prn"), key, def); }
void setPrn(const QString& key, const QString& value) { DBVarObj->WriteAPara(QStringLiteral("Prn"), key, value); }

// The object name is more than a label: lastHistory and seedHistory drop its first letter to get
// the history file, so "eTitleOut" uses "TitleOut.emd". Renaming an edit cuts it off from its
// stored entries.
TComboSMEdit* historyEdit(const QString& name, QWidget* parent) {
    auto* e = new TComboSMEdit(parent);
    e->setObjectName(name);
    QObject::connect(e, &TComboSMEdit::ButtonClick, e, [e] {
        // The typed text is put into the history before the list opens, so the current entry is
        // not lost when another one is picked.
        SaveInputHistory(e);
        PickInputHistory(e);
    });
    return e;
}

// The most recent entry of an edit's history file.
QString lastHistory(QLineEdit* e) { return ReadLineFile(emd(e->objectName().mid(1))); }

// Puts the texts into the edit one after the other, each to the top of its history.
void seedHistory(QLineEdit* e, const QStringList& texts) {
    const QString file = emd(e->objectName().mid(1));
    // Empty parts are skipped, so the line break that ends the file does not turn into a blank
    // history entry.
    QStringList lines = ReadTextFile(file).split('\n', Qt::SkipEmptyParts);
    for (const QString& t : texts) {
        // An entry already in the list is taken out first, so a repeated text moves to the top
        // instead of standing there twice. With 送货清单 and then 出库清单 the edit ends up showing 出库清单,
        // which is also the first line of the file, and 送货清单 follows it.
        lines.removeAll(t);
        lines.prepend(t);
        e->setText(t);
    }
    // The edit already shows its text at this point, so a failed write costs the stored history
    // but not the value on screen.
    try {
        WriteTextFile(file, lines.join('\n') + '\n');
    } catch (const std::exception&) {
    }
}
}  // namespace

// Builds the controls for all kinds of bill at once and leaves most of them hidden. No bill data
// is read here: LoadSettings fills the fields once the kind is known, and makeView and the style
// option methods decide what is shown.
TBeginPrint_F::TBeginPrint_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("BeginPrint_F"));
    setWindowTitle(u("报表信息"));
    resize(618, 499);
    auto* root = new QVBoxLayout(this);

    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("Panel1"));
    auto* grid = new QGridLayout(top);
    Label2 = new QLabel(u("打印样式"), top);
    eBillType_Name = new QLabel(top);
    eBillType_Name->setObjectName(QStringLiteral("eBillType_Name"));
    // This hidden label holds the kind of bill as text. Kind() reads it, so it has to be set
    // before LoadSettings runs.
    eType = new QLabel(top);
    eType->hide();
    lTitlePrint = new QLabel(u("标题"), top);
    // The seven style combos share one grid cell and start hidden. makeView shows the one that
    // belongs to the kind, so two visible at once would lie on top of each other.
    auto combo = [&](const char* name) {
        auto* c = new QComboBox(top);
        c->setObjectName(QString::fromLatin1(name));
        c->hide();
        grid->addWidget(c, 0, 1);
        return c;
    };
    eStyleOut = combo("eStyleOut"), eStyleIn = combo("eStyleIn"), eStyleCarFix = combo("eStyleCarFix");
    eStyleSettle = combo("eStyleSettle"), eStylePrice = combo("eStylePrice"), eStyleRecipe = combo("eStyleRecipe");
    eStyleMediCare = combo("eStyleMediCare");
    // The title edits are stacked in one cell in the same way, and each keeps a history of its own
    // through its object name.
    auto title = [&](const char* name) {
        TComboSMEdit* e = historyEdit(QString::fromLatin1(name), top);
        e->hide();
        grid->addWidget(e, 1, 1);
        return e;
    };
    eTitleOut = title("eTitleOut"), eTitleIn = title("eTitleIn"), eTitleCarFix = title("eTitleCarFix");
    eTitleSettle = title("eTitleSettle"), eTitlePrice = title("eTitlePrice"), eTitleRecipe = title("eTitleRecipe");
    eTitleMediCare = title("eTitleMediCare");
    grid->addWidget(Label2, 0, 0);
    grid->addWidget(eBillType_Name, 0, 2);
    grid->addWidget(lTitlePrint, 1, 0);
    btnOK = new QPushButton(u("预览/打印&P"), top);
    btnPrint = new QPushButton(u("直接打印 F4"), top);
    btnExit = new QPushButton(u("返回&X"), top);
    btnPopMenu = new QPushButton(u("智能样式设计&L →"), top);
    btnPopMenu->setToolTip(u("点击弹出功能菜单"));
    // Without this, a push button in a dialog may become the auto default and be pressed by Enter
    // while the user types in a field.
    for (QPushButton* b : {btnOK, btnPrint, btnExit, btnPopMenu}) b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnOK, btnPrint, btnExit, btnPopMenu}) buttons->addWidget(b);
    grid->addLayout(buttons, 2, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    root->addWidget(top);

    PopupMenu_Act = new QMenu(this);
    NIntelligentRpt = PopupMenu_Act->addAction(u("设计智能样式..."));
    NEditTitle = PopupMenu_Act->addAction(u("修改标题"));
    NCtrPanel = PopupMenu_Act->addAction(u("控制面板"));
    NSelfRpt = PopupMenu_Act->addAction(u("设计自定义格式"));

    PageControl1 = new QTabWidget(this);
    root->addWidget(PageControl1, 1);
    // The caption is also stored as a property of the page, because removing a tab drops its text;
    // setTabShown reads it back when it inserts the page again.
    auto tab = [&](const char* name, const char* caption) {
        auto* w = new QWidget;
        w->setObjectName(QString::fromLatin1(name));
        w->setProperty("caption", u(caption));
        PageControl1->addTab(w, u(caption));
        return w;
    };
    tsPara = tab("tsPara", " 参数 ");
    tsTail = tab("tsTail", " 尾注 ");
    tsPageMargin = tab("tsPageMargin", "页边距");
    tsOther_AccNo = tab("tsOther_AccNo", "银行账号");
    tsPrice = tab("tsPrice", "价签参数");
    tsHigh = tab("tsHigh", " 高级 ");
    tsInHigh = tab("tsInHigh", "入库单高级");
    tsSign = tab("tsSign", " 签字人员 ");

    // " 参数 "
    auto* para = new QGridLayout(tsPara);
    eReport_Head = new QLineEdit(tsPara);
    eService_Tel = new QLineEdit(tsPara);
    eRptMan = historyEdit(QStringLiteral("eRptMan"), tsPara);
    eSubTitle = historyEdit(QStringLiteral("eSubTitle"), tsPara);
    eDiagnosis = historyEdit(QStringLiteral("eDiagnosis"), tsPara);
    eMediMan = historyEdit(QStringLiteral("eMediMan"), tsPara);
    lSubTitle = new QLabel(u("副标题"), tsPara);
    lDiagnosis = new QLabel(u("诊断"), tsPara);
    lMediMan = new QLabel(u("药剂师"), tsPara);
    para->addWidget(new QLabel(u("制表单位"), tsPara), 0, 0);
    para->addWidget(eReport_Head, 0, 1);
    para->addWidget(new QLabel(u("服务电话"), tsPara), 0, 2);
    para->addWidget(eService_Tel, 0, 3);
    para->addWidget(new QLabel(u("制表人"), tsPara), 1, 0);
    para->addWidget(eRptMan, 1, 1);
    para->addWidget(lSubTitle, 1, 2);
    para->addWidget(eSubTitle, 1, 3);
    para->addWidget(lDiagnosis, 2, 0);
    para->addWidget(eDiagnosis, 2, 1);
    para->addWidget(lMediMan, 2, 2);
    para->addWidget(eMediMan, 2, 3);
    // These fields belong to single styles: the subtitle to one stock-out style, the diagnosis and
    // pharmacist to some of the prescription styles. They stay hidden until the chosen style asks
    // for them.
    for (QWidget* w : std::initializer_list<QWidget*>{eSubTitle, lSubTitle, eDiagnosis, lDiagnosis, eMediMan, lMediMan}) w->hide();

    // The three radio buttons share this parent, which makes them exclude each other.
    // LoadPrintMode and btnOKClick both depend on that.
    GroupBoxPrintMode = new QGroupBox(u("打印方式"), tsPara);
    auto* mode = new QGridLayout(GroupBoxPrintMode);
    cbMaxPrnRow = new QRadioButton(u("每页最大行数"), GroupBoxPrintMode);
    cbLinkPage = new QRadioButton(u("用连续纸打印"), GroupBoxPrintMode);
    cbLessPaper = new QRadioButton(u("省纸模式"), GroupBoxPrintMode);
    cbMaxPrnRow->setChecked(true);
    eRowCount_Max = new QComboBox(GroupBoxPrintMode);
    eRowCount_Max->setObjectName(QStringLiteral("eRowCount_Max"));
    for (int n : kDialogRowCounts) eRowCount_Max->addItem(QString::number(n));
    // 17 is also what LoadSettings falls back to, so it has to stay in the list of row counts.
    eRowCount_Max->setCurrentText(QStringLiteral("17"));
    eRowCount_Max->setMaxVisibleItems(eRowCount_Max->count());
    cbIsPaperLink = new QCheckBox(u("打印时留页间距"), GroupBoxPrintMode);
    cbIsPaperLink->hide();
    mode->addWidget(cbMaxPrnRow, 0, 0);
    mode->addWidget(eRowCount_Max, 0, 1);
    mode->addWidget(cbLinkPage, 1, 0);
    mode->addWidget(cbLessPaper, 2, 0);
    mode->addWidget(cbIsPaperLink, 2, 1);
    para->addWidget(GroupBoxPrintMode, 3, 0, 1, 2);

    gbLogo = new QGroupBox(u("Logo图片"), tsPara);
    auto* logo = new QGridLayout(gbLogo);
    rbPageHead = new QRadioButton(u("页头"), gbLogo);
    rbPageFoot = new QRadioButton(u("页尾"), gbLogo);
    rbPageHead->setChecked(true);
    eImgLeftMargin = new QLineEdit(QStringLiteral("0"), gbLogo);
    eImgTopMargin = new QLineEdit(QStringLiteral("0"), gbLogo);
    // Unlike the other button edits this one is not made by historyEdit: its button opens a file
    // dialog, and its value is stored per style.
    eRptLogoPath = new TComboSMEdit(gbLogo);
    eRptLogoPath->setObjectName(QStringLiteral("eRptLogoPath"));
    logo->addWidget(rbPageHead, 0, 0);
    logo->addWidget(rbPageFoot, 0, 1);
    logo->addWidget(new QLabel(u("左边距"), gbLogo), 1, 0);
    logo->addWidget(eImgLeftMargin, 1, 1);
    logo->addWidget(new QLabel(u("上边距"), gbLogo), 2, 0);
    logo->addWidget(eImgTopMargin, 2, 1);
    logo->addWidget(new QLabel(u("图片路径"), gbLogo), 3, 0);
    logo->addWidget(eRptLogoPath, 3, 1);
    gbLogo->hide();
    para->addWidget(gbLogo, 3, 2, 1, 2);

    gbDoorMedi = new QGroupBox(u("门诊收据"), tsPara);
    auto* door = new QGridLayout(gbDoorMedi);
    eMediBarNo = new QLineEdit(gbDoorMedi);
    eMediBarNo->setObjectName(QStringLiteral("eMediBarNo"));
    auto* position = new QGroupBox(u("打印位置"), gbDoorMedi);
    auto* positions = new QHBoxLayout(position);
    rbDoorFeePrnPos1 = new QRadioButton(u("位置1"), position);
    rbDoorFeePrnPos2 = new QRadioButton(u("位置2"), position);
    rbDoorFeePrnPos1->setChecked(true);
    positions->addWidget(rbDoorFeePrnPos1);
    positions->addWidget(rbDoorFeePrnPos2);
    door->addWidget(new QLabel(u("门诊收据条码号"), gbDoorMedi), 0, 0);
    door->addWidget(eMediBarNo, 0, 1);
    door->addWidget(position, 1, 0, 1, 2);
    gbDoorMedi->hide();
    para->addWidget(gbDoorMedi, 2, 2, 1, 2);

    // These boxes get a caption but no object name, so code that looks up options by name needs
    // another way to reach them.
    auto check = [&](const char* caption, QWidget* parent) { return new QCheckBox(u(caption), parent); };
    cbNonePrice = check("不打印价格", tsPara);
    cbNoneClientTel = check("不打印客户电话", tsPara);
    cbPrnWorkFee = check("打印维修费", tsPara);
    cbNoneRealAmt = check("不打印实收", tsPara);
    cbPrn_AgioPrice = check("打印折后价格", tsPara);
    cbPrn_AgioPrice->setChecked(true);
    cbNotPrnClientPrice = check("不打印客户返利", tsPara);
    cbNotPrnTrafficFee = check("不打印运费", tsPara);
    cbPrnFW = check("打印服务项目", tsPara);
    cbNoneFlowCode = check("不打印监管码", tsPara);
    // Lays the boxes out four to a row from grid row 4. The nine boxes fill rows 4 and 5 and the
    // first cell of row 6, so the stretch below goes to row 7.
    int r = 4, c = 0;
    for (QCheckBox* b : {cbNonePrice, cbNoneClientTel, cbPrnWorkFee, cbNoneRealAmt, cbPrn_AgioPrice, cbNotPrnClientPrice,
                         cbNotPrnTrafficFee, cbPrnFW, cbNoneFlowCode}) {
        para->addWidget(b, r, c);
        if (++c == 4) c = 0, ++r;
        // The service item box is left out because it depends on a system parameter, not on the
        // style; its visibility is set at the end of the constructor.
        if (b != cbPrnFW) b->hide();
    }
    para->setRowStretch(r + 1, 1);

    // " 尾注 ", "页边距", "银行账号", "价签参数"
    eTail = new QTextEdit(tsTail);
    eTail->setAcceptRichText(false);
    (new QVBoxLayout(tsTail))->addWidget(eTail);
    auto* margins = new QGridLayout(tsPageMargin);
    cbSelfPageMargin = check("自定义页边距", tsPageMargin);
    margins->addWidget(cbSelfPageMargin, 0, 0, 1, 3);
    // Each row holds the address of a member pointer, so the loop creates the edit and stores it
    // in the member in one go. The values are the margins in mm that stay in force when no margin
    // file can be read.
    const struct {
        QLineEdit** edit;
        const char* caption;
        const char* value;
    } marginEdits[] = {{&eTopMargin, "上边距", "5"}, {&eBottomMargin, "下边距", "10"}, {&eLeftMargin, "左边距", "5"}, {&eRightMargin, "右边距", "5"}};
    int row = 1;
    for (const auto& m : marginEdits) {
        *m.edit = new QLineEdit(QString::fromLatin1(m.value), tsPageMargin);
        margins->addWidget(new QLabel(u(m.caption), tsPageMargin), row, 0);
        margins->addWidget(*m.edit, row, 1);
        margins->addWidget(new QLabel(QStringLiteral("mm"), tsPageMargin), row++, 2);
    }
    margins->setRowStretch(row, 1);
    eOther_AccNo = new QTextEdit(tsOther_AccNo);
    eOther_AccNo->setAcceptRichText(false);
    (new QVBoxLayout(tsOther_AccNo))->addWidget(eOther_AccNo);
    auto* price = new QGridLayout(tsPrice);
    eMatePriceMan = historyEdit(QStringLiteral("eMatePriceMan"), tsPrice);
    price->addWidget(new QLabel(u("物价员"), tsPrice), 0, 0);
    price->addWidget(eMatePriceMan, 0, 1);
    gbPriceSize = new QGroupBox(u("价签大小"), tsPrice);
    auto* sizes = new QHBoxLayout(gbPriceSize);
    rbPrice_Two = new QRadioButton(u("每页两列（大）"), gbPriceSize);
    rbPrice_Three = new QRadioButton(u("每页三列（小）"), gbPriceSize);
    rbPrice_Two->setChecked(true);
    sizes->addWidget(rbPrice_Two);
    sizes->addWidget(rbPrice_Three);
    gbPriceSize->hide();
    price->addWidget(gbPriceSize, 1, 0, 1, 2);
    cbNoneJobPrice = check("不打印会员价", tsPrice);
    price->addWidget(cbNoneJobPrice, 2, 0, 1, 2);
    price->addWidget(new QLabel(u("注：打印价签必须使用彩色打印机！黑白打印机会打印不全。"), tsPrice), 3, 0, 1, 2);
    price->setRowStretch(4, 1);

    // " 高级 " and "入库单高级": one check box per option of the table.
    auto* high = new QGridLayout(tsHigh);
    auto* inHigh = new QGridLayout(tsInHigh);
    int hi = 0, ii = 0;
    for (const TPrnOption& o : PrnOptions()) {
        // An option whose kind is not 出库单 lands on the stock-in page, so a new kind in the table
        // would show up there too.
        const bool out = u(o.kind) == u("出库单");
        auto* b = new QCheckBox(u(o.caption), out ? tsHigh : tsInHigh);
        b->setObjectName(QString::fromLatin1(o.name));
        b->hide();
        // The map is the way to reach an option by name: cb(), showOutStyleOptions and the load
        // and save loops use it. Names therefore have to be unique in the table, since a second
        // insert under the same name replaces the first.
        options_.insert(b->objectName(), b);
        // Three options to a row, with a separate counter for each page. The fifth stock-out
        // option has index 4 and goes to row 1, column 1.
        if (out) high->addWidget(b, hi / 3, hi % 3), ++hi;
        else inHigh->addWidget(b, ii / 3, ii % 3), ++ii;
    }
    eFaceQuality = new QComboBox(tsHigh);
    eFaceQuality->addItems({QString(), u("不合格"), u("合格")});
    // Starts disabled to match the unticked cbSetQuality; the connection below then enables it
    // along with that box.
    eFaceQuality->setEnabled(false);
    eFaceQuality->hide();
    high->addWidget(eFaceQuality, hi / 3, hi % 3), ++hi;
    lRptSaleTaxRate = new QLabel(u("税率(%)"), tsHigh);
    eRptSaleTaxRate = new QLineEdit(QStringLiteral("3"), tsHigh);
    eRptSaleTaxRate->setObjectName(QStringLiteral("eRptSaleTaxRate"));
    lRptSaleTaxRate->hide();
    eRptSaleTaxRate->hide();
    // The tax rate goes under the last row of options. If hi is 7 after the quality combo, the
    // last cell used is in row 2 and the rate takes row 3; if hi is 6, row 2 stays empty between
    // them.
    high->addWidget(lRptSaleTaxRate, hi / 3 + 1, 0);
    high->addWidget(eRptSaleTaxRate, hi / 3 + 1, 1);
    high->setRowStretch(hi / 3 + 2, 1);
    inHigh->setRowStretch(ii / 3 + 1, 1);
    auto* sign = new QGridLayout(tsSign);
    cbIsOutSignMan = check("自定义签字人员", tsSign);
    eOutSignMan = new QLineEdit(tsSign);
    sign->addWidget(cbIsOutSignMan, 0, 0);
    sign->addWidget(eOutSignMan, 1, 0);
    sign->setRowStretch(2, 1);

    // All actions are wired at the end, when the widgets they refer to exist. The return button
    // goes to reject, which reaches done(), so leaving that way saves the settings as well.
    connect(btnOK, &QPushButton::clicked, this, &TBeginPrint_F::btnOKClick);
    connect(btnPrint, &QPushButton::clicked, this, &TBeginPrint_F::btnPrintClick);
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnPopMenu, &QPushButton::clicked, this, [this] { PopupMenu_Act->popup(btnPopMenu->mapToGlobal(btnPopMenu->rect().bottomRight())); });
    connect(NEditTitle, &QAction::triggered, this, [this] {
        // The 养护单 kind is left out here, just as CheckInput skips its title.
        if (Kind() == u("养护单")) return;
        TitleEdit()->show();
        ActivateEdit(TitleEdit(), true, true);
    });
    connect(NCtrPanel, &QAction::triggered, this, [this] {
        if (!OpenPrinterSettings(this)) ShowInfo(u("请先设置默认打印机"));
    });
    connect(NSelfRpt, &QAction::triggered, this, [this] { RunSelfReport(*this, 'E'); });
    connect(NIntelligentRpt, &QAction::triggered, this, [this] {
        // A true result from CheckPower is treated as a refusal here: the message appears and the
        // designer does not open.
        if (DBVarObj->CheckPower(QStringLiteral("Y5"))) {
            ShowInfo(u("权限不够，请与超级管理员联系！"));
            return;
        }
        DesignIntelliStyle(BillNo);
    });
    // Listening to all three buttons keeps the row count usable just while the row limit mode is
    // on, whichever button caused the change.
    for (QRadioButton* b : {cbMaxPrnRow, cbLinkPage, cbLessPaper})
        connect(b, &QRadioButton::toggled, this, [this] { eRowCount_Max->setEnabled(cbMaxPrnRow->isChecked()); });
    // cb() throws for an unknown name, so the option table must contain cbSetQuality or the dialog
    // cannot be constructed.
    connect(cb(QStringLiteral("cbSetQuality")), &QCheckBox::toggled, eFaceQuality, &QWidget::setEnabled);
    connect(eRptLogoPath, &TComboSMEdit::ButtonClick, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this, QString(), QString(), u("bmp文件(*.bmp);;jpg文件(*.jpg)"));
        // An empty name means the file dialog was cancelled; the old path is kept.
        if (file.isEmpty()) return;
        eRptLogoPath->setText(file);
        // The new path is stored at once for the style in logoStyle_. Until LoadLogoSettings has
        // run, logoStyle_ is negative and the call does nothing.
        SaveLogoSettings();
    });
    // The order matters. The combo already has the new index when this runs, so SaveLogoSettings
    // goes by logoStyle_, which still names the old style, and LoadLogoSettings moves it on last.
    // Going from item 2 to item 5 writes RptLogoPath2 and then reads RptLogoPath5.
    connect(eStyleOut, &QComboBox::currentIndexChanged, this, [this] {
        // LoadSettings clears and refills the combo, and each step can fire this signal. Until
        // loading is done the handler stays out, so half-loaded values are neither stored nor
        // shown.
        if (!loaded_) return;
        SaveLogoSettings();
        loadTail();
        showOutStyleOptions();
        LoadLogoSettings();
    });
    // The other kinds keep no logo per style, so a new style just needs the view and the tail text
    // brought up to date. The same loaded_ check covers the refill of the combo.
    for (QComboBox* s : {eStyleIn, eStyleCarFix, eStyleSettle, eStylePrice, eStyleRecipe, eStyleMediCare})
        connect(s, &QComboBox::currentIndexChanged, this, [this] {
            if (!loaded_) return;
            makeView();
            loadTail();
        });
    // A text that is not a number brings a warning, but the text stays in the field and the focus
    // is not forced back.
    connect(eRptSaleTaxRate, &QLineEdit::editingFinished, this, [this] {
        bool ok = false;
        eRptSaleTaxRate->text().toDouble(&ok);
        if (!ok) ShowWarning(u("税率(%)不正确"));
    });

    // Comes after the controls above have been created, as must the filter loop below:
    // findChildren returns the widgets that exist at that moment, so a control added later would
    // not get the filter.
    PrepareForm(this);
    // The dialog sees every key before its fields do: F4 prints from any field, a list included.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
    cbIsPaperLink->setChecked(SysPara.IsPaperLink.on());
    cbPrnFW->setVisible(!SysPara.HideFWItem.on());
    // These two pages start out removed, not merely hidden. setTabShown puts them back in their
    // place when a style needs them.
    setTabShown(tsInHigh, false);
    setTabShown(tsSign, false);
    PrnInfor.MaxPageLen = 2311;
}

TBeginPrint_F::~TBeginPrint_F() {
    // The global pointer is cleared just when it refers to this dialog, so destroying an older
    // instance doesn't wipe the pointer to a newer one.
    if (BeginPrint_F == this) BeginPrint_F = nullptr;
}

// A name missing from the option table is a programming error, so it throws instead of returning a
// null pointer that the callers would use unchecked.
QCheckBox* TBeginPrint_F::cb(const QString& name) const {
    QCheckBox* b = options_.value(name);
    if (!b) throw std::runtime_error(("print option " + name).toStdString());
    return b;
}

bool TBeginPrint_F::ticked(const QString& name) const { return cb(name)->isChecked(); }

QString TBeginPrint_F::Kind() const { return eType->text(); }

// The combo and the title edit of a kind stand in the order of the kinds' table.
int TBeginPrint_F::kindIndex() const {
    const auto& kinds = PrintKinds();
    for (size_t i = 0; i < kinds.size(); ++i)
        if (Kind() == u(kinds[i].kind)) return int(i);
    // An unknown or empty kind falls back to the last row of the table, so StyleCombo and
    // TitleEdit still return a control. The table and the two arrays below have to keep the same
    // order and length.
    return int(kinds.size()) - 1;
}

QComboBox* TBeginPrint_F::StyleCombo() const {
    // Indexed by the row of the kind in PrintKinds. A kind added or moved in that table needs the
    // same change here and in TitleEdit, or the dialog would work on the combo of another kind.
    QComboBox* const combos[] = {eStyleOut, eStyleIn, eStyleCarFix, eStyleSettle, eStylePrice, eStyleRecipe, eStyleMediCare};
    return combos[kindIndex()];
}

TComboSMEdit* TBeginPrint_F::TitleEdit() const {
    TComboSMEdit* const titles[] = {eTitleOut, eTitleIn, eTitleCarFix, eTitleSettle, eTitlePrice, eTitleRecipe, eTitleMediCare};
    return titles[kindIndex()];
}

// Adds or removes a page and may be called repeatedly: a page already in the wanted state is left
// alone. removeTab does not delete the page widget, so its fields keep their values and can still
// be read while the tab is gone.
void TBeginPrint_F::setTabShown(QWidget* tab, bool shown) {
    const int at = PageControl1->indexOf(tab);
    if (shown && at < 0) {
        // Tabs keep their design order.
        const QList<QWidget*> order{tsPara, tsTail, tsPageMargin, tsOther_AccNo, tsPrice, tsHigh, tsInHigh, tsSign};
        int pos = 0;
        // Counts the shown pages that come before this one in the design order. With tsPara and
        // tsPageMargin shown, tsPrice gets position 2, even though it is the fifth page in the
        // full list.
        for (QWidget* t : order) {
            if (t == tab) break;
            if (PageControl1->indexOf(t) >= 0) ++pos;
        }
        PageControl1->insertTab(pos, tab, tab->property("caption").toString());
    } else if (!shown && at >= 0) {
        PageControl1->removeTab(at);
    }
}

// Reads the two stored modes. The row limit is handled second, so it wins if both files say "Y";
// if neither does, both buttons end up off, and btnOKClick settles the mode before printing.
void TBeginPrint_F::LoadPrintMode() {
    // An auto-exclusive radio button that is checked ignores setChecked(false). The exclusivity is
    // lifted for a moment so the button can be cleared without another one being chosen.
    if (readYes(QStringLiteral("LinkPage"))) cbLinkPage->setChecked(true);
    else if (cbLinkPage->isChecked()) cbLinkPage->setAutoExclusive(false), cbLinkPage->setChecked(false), cbLinkPage->setAutoExclusive(true);
    if (readYes(QStringLiteral("MaxPrnRow"))) cbMaxPrnRow->setChecked(true);
    else if (cbMaxPrnRow->isChecked()) cbMaxPrnRow->setAutoExclusive(false), cbMaxPrnRow->setChecked(false), cbMaxPrnRow->setAutoExclusive(true);
    // Set directly because the toggled signal does not fire when the loaded state equals the one
    // already shown.
    eRowCount_Max->setEnabled(cbMaxPrnRow->isChecked());
}

// Fills the dialog for the kind in eType. The kind, the bill type name and, for settlements,
// ClientTypeName must be set beforehand. The values come from the company row, the "Prn"
// parameters and the .emd files. Styles are chosen before makeView and loadTail run, because both
// go by the current style.
void TBeginPrint_F::LoadSettings() {
    const QString kind = Kind();
    LoadPrintMode();
    QString head, tel, accNo, titleOut, titleIn, rowsOut, rowsIn;
    {
        const QVariantList v{DBVarObj->CurComUnitID};
        head = SqlValue(QStringLiteral("select Report_Head from cComUnit where ComUnit_ID=?"), v).trimmed();
        tel = SqlValue(QStringLiteral("select Tel from cComUnit where ComUnit_ID=?"), v).trimmed();
        accNo = SqlValue(QStringLiteral("select Other_AccNo from cComUnit where ComUnit_ID=?"), v).trimmed();
        titleOut = SqlValue(QStringLiteral("select Title_Out from cComUnit where ComUnit_ID=?"), v).trimmed();
        titleIn = SqlValue(QStringLiteral("select Title_In from cComUnit where ComUnit_ID=?"), v).trimmed();
        rowsOut = SqlValue(QStringLiteral("select RowCount_Out from cComUnit where ComUnit_ID=?"), v);
        rowsIn = SqlValue(QStringLiteral("select RowCount_In from cComUnit where ComUnit_ID=?"), v);
    }
    // A company without a report heading of its own prints under its unit name.
    eReport_Head->setText(head.isEmpty() ? DBVarObj->CurComUnitName : head);
    eService_Tel->setText(tel);
    cbPrnFW->setChecked(prn(QStringLiteral("PrnFW")) == QLatin1String("Y"));
    const QString billType = eBillType_Name->text();
    auto shortName = [] {
        return SqlValue(QStringLiteral("select Com_Short from cComUnit where ComUnit_ID=?"), {DBVarObj->CurComUnitID}).trimmed();
    };
    QString rows;
    if (kind == u("出库单") || kind == u("入库单")) {
        const bool out = kind == u("出库单");
        eOther_AccNo->setPlainText(accNo);
        TComboSMEdit* t = out ? eTitleOut : eTitleIn;
        t->setText(out ? titleOut : titleIn);
        rows = out ? rowsOut : rowsIn;
        // Returns and transfers get a composed title, the short company name followed by the bill
        // type, in place of the stored one. SaveSettings skips its company update for these bill
        // types, so the composed title doesn't replace the regular one.
        if ((out && (billType == u("销售退货单") || billType == u("库间调拨单"))) || (!out && billType == u("采购退货单")))
            t->setText(shortName() + billType);
        if (t->text().isEmpty()) t->setText(lastHistory(t));
        cbNonePrice->setChecked(readYes(out ? QStringLiteral("NonePriceOut") : QStringLiteral("NonePriceIn")));
        // Options with an empty key are not stored anywhere: they are skipped here and in
        // SaveSettings.
        for (const TPrnOption& o : PrnOptions())
            if (u(o.kind) == kind && *o.key) cb(QString::fromLatin1(o.name))->setChecked(prn(QString::fromLatin1(o.key)) == QLatin1String("Y"));
        if (out) {
            const QString rate = prn(QStringLiteral("RptSaleTaxRate"), QStringLiteral("3"));
            // A rate stored as empty text gets past the default of prn(), so it is replaced by 3
            // here.
            eRptSaleTaxRate->setText(rate.isEmpty() ? QStringLiteral("3") : rate);
            eOutSignMan->setText(prn(QStringLiteral("OutSignMan"), QString()));
            cbIsOutSignMan->setChecked(prn(QStringLiteral("IsOutSignMan")) == QLatin1String("Y"));
        } else {
            // Both kinds share the same edit and box for the signers but store them under
            // different keys, so a stock-in text never overwrites the stock-out one.
            eOutSignMan->setText(prn(QStringLiteral("InSignMan11"), QString()));
            cbIsOutSignMan->setChecked(prn(QStringLiteral("IsInSignMan11")) == QLatin1String("Y"));
        }
        // P2 governs stock-out bills and P1 stock-in bills. An operator without the flag gets "no
        // prices" ticked and locked, which overrides the value loaded above.
        if (!(out ? CurOperator.P2 : CurOperator.P1)) {
            cbNonePrice->setChecked(true);
            cbNonePrice->setEnabled(false);
        }
    }
    // A stored count outside the list, or none, gives 17.
    eRowCount_Max->setCurrentText(eRowCount_Max->findText(rows.trimmed()) >= 0 ? rows.trimmed() : QStringLiteral("17"));
    eRptMan->setText(lastHistory(eRptMan));
    // With this parameter on, the preparer is the current operator and can't be edited, whatever
    // the history holds.
    if (SysPara.RptManIsOpr.on()) {
        eRptMan->setEnabled(false);
        eRptMan->setText(CurOperator.OperatorName);
    }
    eSubTitle->setText(lastHistory(eSubTitle));
    setWindowTitle(u("打印") + billType);
    setTabShown(tsTail, false);
    setTabShown(tsPrice, false);

    const TPrintKind* k = FindPrintKind(kind);
    QComboBox* style = StyleCombo();
    // Clearing and filling the combo changes its index, but the handlers do nothing until loaded_
    // is set further down.
    style->clear();
    style->addItems(PrintStyles(kind));
    style->setMaxVisibleItems(kind == u("出库单") ? 35 : style->count());
    if (k) {
        // The last style is stored by its text, not its index, so it survives a reordered list. A
        // renamed or removed style is not found, and the notFoundItem of the kind is taken
        // instead.
        const int found = style->findText(ReadLineFile(emd(QString::fromLatin1(k->styleFile))));
        style->setCurrentIndex(found >= 0 ? found : k->notFoundItem);
        // Price tags do not open on the first item: index 0, stored or not, is moved to index 1.
        if (kind == u("价签") && style->currentIndex() == 0) style->setCurrentIndex(1);
    }
    if (kind == u("结算单") && SysPara.Settle_Vis.on()) {
        // The client type overrides the stored style here. The second test runs after the first,
        // so a type name containing both 政府 and 大车 ends up on item 2, not 3.
        if (ClientTypeName.contains(u("政府"))) style->setCurrentIndex(3);
        if (ClientTypeName.contains(u("大车")) || ClientTypeName.contains(u("社会"))) style->setCurrentIndex(2);
    }
    TComboSMEdit* title = TitleEdit();
    if (kind == u("出库单")) {
        // Reached when neither the company row nor the history gave a title. The texts are seeded
        // in order, so the last one is what the edit shows.
        if (eTitleOut->text().isEmpty()) seedHistory(eTitleOut, {u("送货清单"), u("出库清单")});
        if (eSubTitle->text().isEmpty()) seedHistory(eSubTitle, {u("主轴部件供应单"), u("零（部）件供应单")});
    } else if (kind == u("入库单")) {
        if (eTitleIn->text().isEmpty()) seedHistory(eTitleIn, {u("入库清单"), u("进货清单")});
    } else if (kind == u("报修单")) {
        // This kind has no title column in the company row, so its title comes from the history
        // file, and SaveSettings writes it back there.
        title->setText(lastHistory(title));
        if (title->text().isEmpty()) seedHistory(title, {u("报修单"), u("维修委托书"), u("(机动车维修委托书)"), u("外出委托施工单")});
        cbPrnWorkFee->setChecked(readYes(QStringLiteral("PrnWorkFee")));
    } else if (kind == u("结算单")) {
        title->setText(lastHistory(title));
        if (title->text().isEmpty()) seedHistory(title, {u("结算单"), u("维修结算单"), u("机动车维修结算单")});
        cbNotPrnClientPrice->setChecked(readYes(QStringLiteral("NotPrnClientPrice")));
    } else if (kind == u("价签")) {
        eMatePriceMan->setText(lastHistory(eMatePriceMan));
        title->setText(lastHistory(title));
        if (title->text().isEmpty()) title->setText(DBVarObj->CurComUnitName);
    } else if (kind == u("处方")) {
        // Here the title is a single "Prn" parameter without a seeded history; the default is
        // built from the company name.
        title->setText(prn(QStringLiteral("TitleRecipe"), DBVarObj->CurComUnitName + u("专用处方")));
    } else if (kind == u("养护单")) {
        title->setText(prn(QStringLiteral("TitleMediCare"), u("药品养护记录单")));
    }
    makeView();
    // From here on style changes made by the user take effect, and closing the dialog saves. It
    // must come after the last change of the style combo above.
    loaded_ = true;
    loadTail();
    if (kind == u("出库单")) {
        showOutStyleOptions();
        LoadLogoSettings();
    }
    // isHidden reports an explicit hide, while isVisible is also false as long as the dialog
    // itself is not on screen. Testing isHidden lets this work when settings are loaded before the
    // dialog is shown.
    if (cbLessPaper->isVisible() || !cbLessPaper->isHidden()) {
        if (readYes(QStringLiteral("LessPaper"))) cbLessPaper->setChecked(true);
    }
    LoadPageMargin();
}

// Shows the controls that belong to the kind, and for some kinds to the style. It runs on load and
// on style changes; for stock-out bills the style part is left to showOutStyleOptions.
void TBeginPrint_F::makeView() {
    const QString kind = Kind();
    for (QComboBox* c : {eStyleOut, eStyleIn, eStyleCarFix, eStyleSettle, eStylePrice, eStyleRecipe, eStyleMediCare}) c->setVisible(c == StyleCombo());
    for (TComboSMEdit* t : {eTitleOut, eTitleIn, eTitleCarFix, eTitleSettle, eTitlePrice, eTitleRecipe, eTitleMediCare})
        t->setVisible(t == TitleEdit());
    NSelfRpt->setVisible(kind == u("出库单") || kind == u("入库单") || kind == u("价签"));
    NIntelligentRpt->setVisible(kind == u("出库单"));
    setTabShown(tsPageMargin, kind != u("出库单"));
    // Both pages are taken away first. For stock-out bills showOutStyleOptions brings them back if
    // the style lists them.
    setTabShown(tsHigh, false);
    setTabShown(tsOther_AccNo, false);
    if (kind == u("入库单")) {
        showInStyleOptions();
    } else if (kind == u("报修单") || kind == u("结算单")) {
        // Besides hiding the page, this keeps SaveSettings from writing the heading and telephone,
        // because it tests whether tsPara is among the tabs.
        setTabShown(tsPara, false);
        resize(width(), 418);
    } else if (kind == u("价签")) {
        setTabShown(tsPara, false);
        setTabShown(tsPrice, true);
        PageControl1->setCurrentWidget(tsPrice);
        // The choice between two and three columns applies to the styles at index 1 and 2 only.
        gbPriceSize->setVisible(eStylePrice->currentIndex() == 1 || eStylePrice->currentIndex() == 2);
    } else if (kind == u("处方")) {
        cbNonePrice->show();
        cbLessPaper->hide();
        gbLogo->show();
        const int i = eStyleRecipe->currentIndex();
        // The diagnosis is offered for items 2 to 4 and the pharmacist for item 4 alone, so
        // inserting a style into the prescription list shifts these limits.
        lDiagnosis->setVisible(i >= 2 && i <= 4), eDiagnosis->setVisible(i >= 2 && i <= 4);
        lMediMan->setVisible(i == 4), eMediMan->setVisible(i == 4);
    } else if (kind == u("养护单")) {
        // This kind needs no pages at all, so the whole tab control goes, along with the menu
        // entries for designing styles.
        PageControl1->hide();
        NSelfRpt->setVisible(false);
        NIntelligentRpt->setVisible(false);
    }
}

// The stock-in notices and acceptance bills take their options from "入库单高级"; they page
// without the gap between pages.
void TBeginPrint_F::showInStyleOptions() {
    const QString style = eStyleIn->currentText();
    const bool notice = QStringList{u("样式三(入库通知单)"), u("样式八(验收)"), u("样式九(存储)"), u("入库调价单")}.contains(style);
    const bool loose = style == u("样式十一(零散数)");
    cbNonePrice->show();
    cbIsPaperLink->setVisible(!notice && !loose);
    cbLessPaper->setVisible(style == u("样式六(零售价)") || style == u("样式七(预定售价)"));
    QStringList shown;
    // The plain styles leave this list empty, which hides every stock-in option in the loop below.
    // The notices get two options, and the loose-count style adds six more to them.
    if (notice || loose) shown << QStringLiteral("cbViewInStorePos") << QStringLiteral("cbConcludeNull");
    if (loose)
        shown << QStringLiteral("cbOpenAsArriveDate") << QStringLiteral("cbViewVerifyDate") << QStringLiteral("cbViewGenName")
              << QStringLiteral("cbViewComeNum") << QStringLiteral("cbViewInCreateDate") << QStringLiteral("cbViewOKNum");
    for (const TPrnOption& o : PrnOptions())
        if (u(o.kind) == u("入库单")) cb(QString::fromLatin1(o.name))->setVisible(shown.contains(QString::fromLatin1(o.name)));
    setTabShown(tsInHigh, notice || loose);
    setTabShown(tsSign, loose);
    // The default signer line is filled in when the text is blank, so a line the user stored
    // earlier is kept.
    if (loose && eOutSignMan->text().trimmed().isEmpty())
        eOutSignMan->setText(u("验收员：               保管员：               业务员：               财务："));
}

void TBeginPrint_F::showOutStyleOptions() {
    const QString style = eStyleOut->currentText();
    // This style name contains a configurable address title, so it has to be built at run time to
    // match the text in the combo.
    const QString addr = u("样式二(含") + SysPara.CreateAddrTitle + ')';
    // What every style shows, then what the style adds.
    gbLogo->show();
    cbIsPaperLink->show();
    cbLessPaper->setVisible(QStringList{u("样式一"), addr, u("样式二(含空白线)"), u("样式五(含欠款)"), u("样式十八(同二)")}.contains(style));
    cbPrn_AgioPrice->setVisible(style == u("样式一"));
    lSubTitle->setVisible(style == u("样式三(含大类)"));
    eSubTitle->setVisible(style == u("样式三(含大类)"));
    // All options are hidden before the new ones are shown; otherwise the options of the previous
    // style would stay on screen.
    for (QCheckBox* b : options_) b->hide();
    for (QCheckBox* b : {cbNoneRealAmt, cbNoneFlowCode, cbNotPrnTrafficFee, cbNotPrnClientPrice, cbNonePrice}) b->hide();
    eFaceQuality->hide();
    lRptSaleTaxRate->hide(), eRptSaleTaxRate->hide();
    const TOutStyleView view = OutStyleView(style);
    for (const QString& name : view.options) {
        // The tax rate is listed among the options but is an edit with a label, not a check box,
        // so it is handled before the lookups by name.
        if (name == QLatin1String("eRptSaleTaxRate")) {
            lRptSaleTaxRate->show(), eRptSaleTaxRate->show();
            continue;
        }
        if (QCheckBox* b = options_.value(name)) b->show();
        // Names outside the option table are looked up among the named child widgets; a name that
        // matches nothing is passed over.
        if (QCheckBox* b = findChild<QCheckBox*>(name); b && !options_.contains(name)) b->show();
        if (name == QLatin1String("cbSetQuality")) eFaceQuality->show();
    }
    // The constructor gives these five boxes no object name, so they are paired with their names
    // here and shown straight from the list of the style.
    for (const auto& [b, name] : {std::pair{cbNoneRealAmt, "cbNoneRealAmt"}, {cbNoneFlowCode, "cbNoneFlowCode"}, {cbNotPrnTrafficFee, "cbNotPrnTrafficFee"},
                                  {cbNotPrnClientPrice, "cbNotPrnClientPrice"}, {cbNonePrice, "cbNonePrice"}})
        b->setVisible(view.options.contains(QString::fromLatin1(name)));
    setTabShown(tsHigh, view.tabs.contains(QStringLiteral("高级")));
    setTabShown(tsTail, view.tabs.contains(QStringLiteral("尾注")));
    setTabShown(tsSign, view.tabs.contains(QStringLiteral("签字人员")));
    setTabShown(tsOther_AccNo, view.tabs.contains(QStringLiteral("银行账号")));
    // These two styles print a signer line, so a blank one gets the usual roles. A stored text is
    // left as it is.
    if ((style == u("样式六(销售出库单)") || style == u("样式十六(财务)")) && eOutSignMan->text().trimmed().isEmpty())
        eOutSignMan->setText(u("保管：             复核员：              提货人："));
    if (cbNotPrnClientPrice->isVisible()) cbNotPrnClientPrice->setChecked(readYes(QStringLiteral("NotPrnClientPrice")));
    if (cbNotPrnTrafficFee->isVisible()) cbNotPrnTrafficFee->setChecked(readYes(QStringLiteral("NotPrnTrafficFee")));
    if (cbPrn_AgioPrice->isVisible()) cbPrn_AgioPrice->setChecked(readYes(QStringLiteral("Prn_AgioPrice")));
    showFeeReceiptOptions();
}

// The fee receipt's number and paper position as the last print left them.
void TBeginPrint_F::showFeeReceiptOptions() {
    const bool shown = eStyleOut->currentText() == u("门诊收费专用收据(套打)");
    gbDoorMedi->setVisible(shown);
    // For any other style the receipt fields keep their values, and the two queries below are not
    // run.
    if (!shown) return;
    const QString number = SqlValue(QStringLiteral("select Para_Name from sPaEx where Para_ID='MaxMediFeeBarNo' ")).trimmed();
    eMediBarNo->setText(number.isEmpty() ? QStringLiteral("20080354659351") : number);
    // Just an exact "2" selects the second position; an empty or unknown value gives the first.
    const bool second = SqlValue(QStringLiteral("select Para_Name from sPaEx where Para_ID='DoorFeePrnPos' ")).trimmed() == QLatin1String("2");
    (second ? rbDoorFeePrnPos2 : rbDoorFeePrnPos1)->setChecked(true);
}

// Gives an empty key when the kind and style have no tail, which saveTail takes as the sign to
// write nothing.
QString TBeginPrint_F::tailKey() const {
    const auto t = FindTail(Kind(), StyleCombo()->currentText());
    return t ? t->key : QString();
}

void TBeginPrint_F::loadTail() {
    const auto t = FindTail(Kind(), StyleCombo()->currentText());
    // For stock-out bills the tail page is controlled by showOutStyleOptions, so it is left alone
    // here. For the other kinds the page is shown exactly when the style has a tail.
    if (Kind() != u("出库单")) setTabShown(tsTail, bool(t));
    if (!t) return;
    QString text = ReadTextFile(emd(t->key));
    // Removes one final line break so that it doesn't appear as an empty last line in the edit.
    // Further blank lines are kept.
    if (text.endsWith('\n')) text.chop(1);
    // With trimmedDefault set, a text of nothing but spaces or line breaks is replaced by the
    // default; without it, such a text counts as the user's own and stays.
    if ((t->trimmedDefault ? text.trimmed() : text).isEmpty()) text = t->defaultText;
    eTail->setPlainText(text);
}

void TBeginPrint_F::saveTail() {
    const QString key = tailKey();
    if (!key.isEmpty()) writeLine(key, eTail->toPlainText());
}

// Reads the logo settings of the current stock-out style. The item index is part of the key, so
// item 3 uses RptLogoPath3 and ImgLeftMargin3, and reordering the style list would attach the
// stored logos to other styles.
void TBeginPrint_F::LoadLogoSettings() {
    const QString n = QString::number(eStyleOut->currentIndex());
    // Remembers which style the fields now belong to. SaveLogoSettings writes to this one even
    // after the combo has moved on.
    logoStyle_ = eStyleOut->currentIndex();
    eRptLogoPath->setText(prn(QStringLiteral("RptLogoPath") + n, QString()));
    (prn(QStringLiteral("ImgLogoParent") + n, QStringLiteral("0")) == QLatin1String("0") ? rbPageHead : rbPageFoot)->setChecked(true);
    eImgLeftMargin->setText(prn(QStringLiteral("ImgLeftMargin") + n, QStringLiteral("0")));
    eImgTopMargin->setText(prn(QStringLiteral("ImgTopMargin") + n, QStringLiteral("0")));
}

void TBeginPrint_F::SaveLogoSettings() {
    // No logo settings have been loaded yet, or no style was selected when they were, so the
    // fields belong to no style and must not be stored.
    if (logoStyle_ < 0) return;
    const QString n = QString::number(logoStyle_);
    setPrn(QStringLiteral("RptLogoPath") + n, eRptLogoPath->text());
    // "0" stands for the page head and "1" for the foot. On loading, any value other than "0" is
    // read as the foot.
    setPrn(QStringLiteral("ImgLogoParent") + n, rbPageHead->isChecked() ? QStringLiteral("0") : QStringLiteral("1"));
    setPrn(QStringLiteral("ImgLeftMargin") + n, eImgLeftMargin->text());
    setPrn(QStringLiteral("ImgTopMargin") + n, eImgTopMargin->text());
}

void TBeginPrint_F::LoadPageMargin() {
    const TPrintKind* k = FindPrintKind(Kind());
    // Kinds with an empty marginFile have no margins of their own, so there is nothing to load;
    // SavePageMargin stops on the same test.
    if (!k || !*k->marginFile) return;
    const QStringList lines = ReadTextFile(emd(QString::fromLatin1(k->marginFile))).split('\n');
    // The file holds the switch and four margins, one per line, such as Y, 5, 10, 5, 5. If it is
    // shorter or starts with a blank line, the values from the constructor stay.
    if (lines.size() < 5 || lines[0].trimmed().isEmpty()) return;
    cbSelfPageMargin->setChecked(lines[0].trimmed() == QLatin1String("Y"));
    // Top, bottom, left, right: the same order in which SavePageMargin writes them. Changing one
    // side alone would swap the margins.
    QLineEdit* edits[] = {eTopMargin, eBottomMargin, eLeftMargin, eRightMargin};
    for (int i = 0; i < 4; ++i) edits[i]->setText(lines[i + 1].trimmed());
}

void TBeginPrint_F::SavePageMargin() {
    const TPrintKind* k = FindPrintKind(Kind());
    if (!k || !*k->marginFile) return;
    QStringList lines{yn(cbSelfPageMargin->isChecked())};
    for (QLineEdit* e : {eTopMargin, eBottomMargin, eLeftMargin, eRightMargin}) lines << CheckNumText(e->text());
    try {
        WriteTextFile(emd(QString::fromLatin1(k->marginFile)), lines.join('\n') + '\n');
    } catch (const std::exception&) {
    }
}

// Writes the dialog back to the places LoadSettings reads from. It runs before every print and
// again on closing, so it must stay repeatable. Values whose control is hidden for the current
// style are mostly left as stored, so one style doesn't overwrite the choices of another.
void TBeginPrint_F::SaveSettings() {
    const QString kind = Kind();
    saved_ = true;
    // isHidden is used because it tells whether the style has hidden the box, regardless of
    // whether the dialog itself is on screen. A hidden box keeps its stored value.
    for (const auto& [box, key] : {std::pair{cbNotPrnClientPrice, "NotPrnClientPrice"}, {cbNotPrnTrafficFee, "NotPrnTrafficFee"},
                                   {cbPrn_AgioPrice, "Prn_AgioPrice"}, {cbPrnWorkFee, "PrnWorkFee"}})
        if (!box->isHidden()) writeLine(QString::fromLatin1(key), yn(box->isChecked()));
    writeLine(QStringLiteral("LinkPage"), yn(cbLinkPage->isChecked()));
    writeLine(QStringLiteral("MaxPrnRow"), yn(cbMaxPrnRow->isChecked()));
    if (!cbLessPaper->isHidden()) writeLine(QStringLiteral("LessPaper"), yn(cbLessPaper->isChecked()));
    setPrn(QStringLiteral("PrnFW"), yn(cbPrnFW->isChecked()));
    // All keyed options of the kind are written, including those the current style hides; they
    // still hold what LoadSettings put into them.
    if (kind == u("出库单"))
        for (const TPrnOption& o : PrnOptions())
            if (u(o.kind) == kind && *o.key) setPrn(QString::fromLatin1(o.key), yn(cb(QString::fromLatin1(o.name))->isChecked()));
    const QString billType = eBillType_Name->text();
    // For returns and transfers this whole block is skipped. Their title is composed in
    // LoadSettings and must not become the company's standard title.
    if (billType != u("采购退货单") && billType != u("销售退货单") && billType != u("库间调拨单")) {
        QString titleColumn, rowsColumn;
        if (kind == u("入库单") || kind == u("出库单")) {
            const bool out = kind == u("出库单");
            if (!cbNonePrice->isHidden()) writeLine(out ? QStringLiteral("NonePriceOut") : QStringLiteral("NonePriceIn"), yn(cbNonePrice->isChecked()));
            titleColumn = out ? QStringLiteral("Title_Out") : QStringLiteral("Title_In");
            rowsColumn = out ? QStringLiteral("RowCount_Out") : QStringLiteral("RowCount_In");
            SaveInputHistory(TitleEdit());
        }
        // When the parameter page is not among the tabs, the user could not see or edit these
        // fields, so the company row is left untouched.
        if (PageControl1->indexOf(tsPara) >= 0) {
            // Bound values: a quote in a title is kept as typed.
            QString sql = QStringLiteral("update cComUnit set Report_Head=?, Tel=?");
            QVariantList values{eReport_Head->text(), eService_Tel->text()};
            // Only stock-in and stock-out bills have title and row count columns. For stock-out
            // the statement becomes: set Report_Head=?, Tel=?, Title_Out=?, RowCount_Out=? where
            // ComUnit_ID=?. Column names can't be bound, so they are joined in from the literals
            // above, and the values must be appended in the same order.
            if (!titleColumn.isEmpty()) {
                sql += QStringLiteral(", ") + titleColumn + QStringLiteral("=?, ") + rowsColumn + QStringLiteral("=?");
                values << TitleEdit()->text() << eRowCount_Max->currentText().toInt();
            }
            ExecBound(sql + QStringLiteral(" where ComUnit_ID=?"), values << DBVarObj->CurComUnitID);
        }
    }
    for (TComboSMEdit* e : {eSubTitle, eRptMan, eMatePriceMan}) SaveInputHistory(e);
    const TPrintKind* k = FindPrintKind(kind);
    const QString style = StyleCombo()->currentText();
    // Stored as text because LoadSettings looks the style up by its text.
    if (k && !style.isEmpty()) writeLine(QString::fromLatin1(k->styleFile), style);
    if (kind == u("报修单") || kind == u("结算单") || kind == u("价签")) SaveInputHistory(TitleEdit());
    if (kind == u("报修单") || kind == u("结算单") || kind == u("出库单") || kind == u("入库单")) saveTail();
    if (kind == u("出库单")) {
        // Writes the fields for the style in logoStyle_, which covers changes made since the last
        // change of style.
        SaveLogoSettings();
        setPrn(QStringLiteral("RptSaleTaxRate"), eRptSaleTaxRate->text());
        setPrn(QStringLiteral("OutSignMan"), eOutSignMan->text());
        setPrn(QStringLiteral("IsOutSignMan"), yn(cbIsOutSignMan->isChecked()));
    } else if (kind == u("入库单")) {
        setPrn(QStringLiteral("InSignMan11"), eOutSignMan->text());
        setPrn(QStringLiteral("IsInSignMan11"), yn(cbIsOutSignMan->isChecked()));
        for (const TPrnOption& o : PrnOptions())
            if (u(o.kind) == kind && *o.key) setPrn(QString::fromLatin1(o.key), yn(cb(QString::fromLatin1(o.name))->isChecked()));
    } else if (kind == u("处方")) {
        setPrn(QStringLiteral("TitleRecipe"), eTitleRecipe->text());
    } else if (kind == u("养护单")) {
        setPrn(QStringLiteral("TitleMediCare"), eTitleMediCare->text());
    }
    const QString link = yn(cbIsPaperLink->isChecked());
    // This setting belongs to the whole system, not to one kind. The table is updated just when
    // the value has changed, and the copy in memory is set along with it so that the next
    // comparison holds. The statement has no condition and so reaches every row of sPara.
    if (SysPara.IsPaperLink.text != link) {
        SysPara.IsPaperLink = link;
        ExecBound(QStringLiteral("update sPara set PF4=?"), {link});
    }
    SavePageMargin();
}

// Returns true when the input is refused, so the caller stops on true. The first problem found is
// reported and the later ones are not checked.
bool TBeginPrint_F::CheckInput() {
    auto refuse = [this](QWidget* control, const QString& what) {
        // A control that is hidden or disabled can't take the focus, and naming it would not help
        // the user, so a general message is shown instead.
        const bool canFocus = isVisible() && control->isVisible() && control->isEnabled();
        if (canFocus) control->setFocus();
        ShowInfo(canFocus ? what + u("不能为空！") : u("输入错误！"));
        return true;
    };
    if (Kind() != u("养护单")) {
        if (TitleEdit()->text().isEmpty()) return refuse(TitleEdit(), u("标题"));
        if (StyleCombo()->currentIndex() < 0) return refuse(StyleCombo(), u("样式"));
    }
    if (eRowCount_Max->currentText().isEmpty()) return refuse(eRowCount_Max, u("每页最大行数"));
    return false;
}

// Runs a print: check the input, settle the paging mode, save, hand the flags over in PrnInfor and
// call the routine for the kind and style. Preview and direct printing both come through here.
void TBeginPrint_F::btnOKClick() {
    if (CheckInput()) return;
    btnOK->setEnabled(false);
    // Falls back to continuous paper in two cases: the paper saving mode is ticked but the current
    // style doesn't offer it, or neither of the other two modes is chosen. Checking this button
    // clears the others, and doing it before SaveSettings means the settled mode is what gets
    // stored.
    if ((cbLessPaper->isChecked() && cbLessPaper->isHidden()) || (!cbMaxPrnRow->isChecked() && !cbLessPaper->isChecked()))
        cbLinkPage->setChecked(true);
    PrnInfor.BillType = Kind();
    SaveSettings();
    // The routine receives just the query and the bill number, so these flags travel through the
    // shared PrnInfor and have to be set before the call.
    PrnInfor.NonePrice = cbNonePrice->isChecked();
    PrnInfor.NoneRealAmt = cbNoneRealAmt->isChecked();
    PrnInfor.NoneFlowCode = cbNoneFlowCode->isChecked();
    PrnInfor.LessPaper = cbLessPaper->isChecked();
    StepProgress(10);
    const QString style = StyleCombo()->currentText();
    try {
        // A style without a routine gives a null pointer and leads to a message naming the kind
        // and style. An exception from a routine is shown as a print failure, and the dialog stays
        // open.
        if (const TStyleRoutine routine = FindStyleRoutine(Kind(), style)) routine(BillSql, BillNo);
        else ShowNotProvided(Kind() + u("的打印样式“") + style + u("”"));
    } catch (const std::exception& e) {
        ShowError(u("打印失败：") + QString::fromUtf8(e.what()));
    }
    HideProgress();
    btnOK->setEnabled(true);
}

// Same path as the OK button; the shared PrintDirect flag is on just for the length of the call,
// so the next preview is not affected.
void TBeginPrint_F::btnPrintClick() {
    DBVarObj->PrintDirect = true;
    btnOKClick();
    DBVarObj->PrintDirect = false;
}

// Handles F4 when the dialog itself has the focus: the event filter is installed on the child
// widgets and doesn't cover the dialog.
void TBeginPrint_F::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_F4) {
        btnPrintClick();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TBeginPrint_F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F4) {
        btnPrintClick();
        // The key is consumed here. Passed on, it could open the list of a combo box or travel up
        // to keyPressEvent and print a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing the window all end here, so this one place covers every way
// out. If LoadSettings never finished, nothing is saved, because the fields would still hold the
// constructor's values and would overwrite the stored ones.
void TBeginPrint_F::done(int r) {
    // Closing saves the settings as the OK action does.
    if (loaded_) SaveSettings();
    QDialog::done(r);
}
