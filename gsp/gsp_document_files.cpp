// The GSP document-file tree: the fixed list of blank GSP documents or the gsp folder's files,
// each opened by the desktop; only documents open, never programs.
#include "gsp/gsp_document_files.h"

#include "common/message_boxes.h"
#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "core/sys_para.h"
#include "platform/desktop_shell.h"
#include "platform/dialog_host.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {
// Shows GSP documents in a tree under one root and hands a clicked one to the desktop. The check
// box picks the source: off, the names of the fixed list; on, the files found in the gsp folder.
// ListGspFiles rebuilds the tree from that box, and OpenGspFile reads the same box to decide how a
// node's text becomes a path, so the tree has to be rebuilt whenever the box changes. The
// constructor reads the box's state from the local parameters and done writes it back. A static
// initializer registers the window under its class name.
const char* const kFixed[] = {
    "1.《规范》培训年度计划", "2.《规范》培训效果评价调查表", "3.QC小组课题注册登记表", "4.报损商品台帐",
    "5.玻璃仪器质量验收记录", "6.不合格商品报损审批表", "7.方针目标实施情况检查表", "8.方针目标实施情况评价汇总表",
    "9.非强制检定计量器具检定记录卡", "10.个人《规范》培训记录", "11.个人健康档案", "12.个人培训记录",
    "13.顾客投拆查询商品质量记录表", "14.顾客意见薄", "15.贵细中药材质量验收记录", "16.化学试剂检验报告书",
    "17.化学试剂质量验收记录", "18.化验室检品登记表", "19.化验原始记录", "20.计量器具管理台帐",
    "21.季度医药商品质量信息报表", "22.检验卡", "23.健康检查汇总表", "24.卡片式样", "25.库存商品养护检查记录",
    "26.库房温湿度记录表", "27.库外温湿度记录表", "28.门市中药配剂处方记录", "29.年方针目标展开图", "30.培训记录统计表",
    "31.强制检定工作计量器具定期检定记录卡", "32.商品抽（送）验单", "33.商品出库复核记录", "34.商品经营审批表",
    "35.商品停销通知单", "36.商品养护档案表", "37.商品质量、质量管理征询意见书", "38.商品质量查询便函",
    "39.商品质量查询登记表", "40.商品质量复检通知单", "41.商品质量信息反馈单", "42.天平及精密仪器使用记录", "43.退货通知单",
    "44.销货退回商品台帐", "45.效期药品示意表", "46.信息传递反馈单", "47.养护设备使用记录", "48.药品催销表",
    "49.药品检验报告书", "50.药品生产经营企业目录", "51.药品质量档案", "52.药品质量验收记录", "53.医疗器械检测报告书",
    "54.医疗器械检测登记表", "55.医疗器械检测原始记录", "56.医疗器械质量验收记录", "57.医药商品拒收报告单",
    "58.有效期、使用期药品催销表", "59.有质量问题典型品种事例", "61.直接接触药品人员体检表", "62.中药材、饮片质量验收记录",
};

// Workbooks, documents and the like; a program or script in the folder never starts from here.
bool isDocument(const QString& file) {
    // The last suffix counts, in lower case: "A.XLS" passes, "form.xls.exe" is judged as exe and
    // refused, and a name without a suffix is refused too.
    static const QStringList kinds = {"xls", "xlsx", "doc", "docx", "wps", "et", "odt", "ods", "pdf", "txt", "rtf", "csv"};
    return kinds.contains(QFileInfo(file).suffix().toLower());
}

// The result tells whether the file was dealt with, not whether it opened. False means there is no
// such file, so the caller may try another name or offer a search. A refused kind or a failed
// start has been reported already and returns true, which keeps the caller from calling the file
// lost as well.
bool openDocument(const QString& file) {
    if (!QFileInfo(file).isFile()) return false;
    if (!isDocument(file)) {
        ShowWarning(file + QStringLiteral(" 不是文档文件，不能打开！"));
        return true;
    }
    if (!DesktopOpen(file)) ShowWarning(QStringLiteral("没有能打开此文件的程序：") + file);
    return true;
}
}  // namespace

// AppPath is joined without a separator, so it has to end in one; the closing slash lets callers
// append a file name directly.
QString TGSPRpt_F::GspFolder() { return AppSetup.AppPath + QStringLiteral("gsp/"); }

const QStringList& TGSPRpt_F::FixedList() {
    // Built on the first call and kept for the rest of the run, so the returned reference stays
    // valid.
    static const QStringList list = [] {
        QStringList l;
        for (const char* name : kFixed) l << QString::fromUtf8(name);
        return l;
    }();
    return list;
}

TGSPRpt_F::TGSPRpt_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("GSPRpt_F"));
    setWindowTitle(QStringLiteral("药品GSP规范报表"));
    auto* heading = new QLabel(QStringLiteral("药品 GSP 规范报表"), this);
    QFont f = heading->font();
    f.setPointSize(f.pointSize() + 5);
    f.setBold(true);
    heading->setFont(f);
    heading->setAlignment(Qt::AlignCenter);
    cbAutoListGspFile = new QCheckBox(QStringLiteral("自动生成(根据") + QDir::toNativeSeparators(GspFolder()) +
                                          QStringLiteral("  下文件)"),
                                      this);
    cbAutoListGspFile->setObjectName(QStringLiteral("cbAutoListGspFile"));
    btnFreshDir = new QPushButton(QStringLiteral("刷新目录"), this);
    btnFreshDir->setObjectName(QStringLiteral("btnFreshDir"));
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMouseTracking(true);
    lCount = new QLabel(this);
    lCount->setObjectName(QStringLiteral("lCount"));
    btnExit = new QPushButton(QStringLiteral("返回(&X)"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));

    auto* check = new QHBoxLayout;
    check->addWidget(cbAutoListGspFile, 1);
    check->addWidget(btnFreshDir);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lCount);
    bottom->addStretch();
    bottom->addWidget(new QLabel(QStringLiteral("点击相应报表即可打开！"), this));
    bottom->addStretch();
    bottom->addWidget(btnExit);
    auto* main = new QVBoxLayout(this);
    main->addWidget(heading);
    main->addLayout(check);
    main->addWidget(TreeView1, 1);
    main->addLayout(bottom);
    resize(520, 600);

    // N, the fixed list, applies when nothing was stored. setChecked does not emit clicked, so the
    // button's visibility and the first listing are set by hand here.
    SysPara.AutoListGspFile = DBVarObj->ReadAPara(QStringLiteral("LocalPara"), QStringLiteral("AutoListGspFile"), QStringLiteral("N"));
    cbAutoListGspFile->setChecked(SysPara.AutoListGspFile.on());
    btnFreshDir->setVisible(cbAutoListGspFile->isChecked());
    ListGspFiles();
    connect(cbAutoListGspFile, &QCheckBox::clicked, this, [this] {
        btnFreshDir->setVisible(cbAutoListGspFile->isChecked());
        ListGspFiles();
    });
    connect(btnFreshDir, &QPushButton::clicked, this, &TGSPRpt_F::ListGspFiles);
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { OpenGspFile(item); });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TGSPRpt_F::ListGspFiles() {
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, {QStringLiteral("GSP报表")});
    if (cbAutoListGspFile->isChecked()) {
        const QDir folder(GspFolder());
        if (!folder.exists()) {
            ShowInfo(QDir::toNativeSeparators(GspFolder()) +
                     QStringLiteral("目录不存在！请手工创建该目录，并在目录中放入相关的gsp文件"));
            return;
        }
        // Hidden and system files are listed as well, subfolders are not. Kinds are not filtered
        // here: a program in the folder shows up in the tree and is refused when clicked.
        for (const QString& file : folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
            new QTreeWidgetItem(root, {file});
    } else {
        for (const QString& name : FixedList()) new QTreeWidgetItem(root, {name});
    }
    lCount->setText(QStringLiteral("共 %1 个").arg(root->childCount()));
    TreeView1->expandAll();
}

void TGSPRpt_F::OpenGspFile(QTreeWidgetItem* item) {
    // The root has no parent and names no file, so a click on it does nothing.
    if (!item || !item->parent() || item->text(0).isEmpty()) return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool listed = cbAutoListGspFile->isChecked();
    const QString text = item->text(0);
    // A folder entry is a complete file name. A fixed entry loses its number up to the first dot
    // and has no suffix yet: "22.检验卡" becomes gsp/检验卡, which is tried below as .xls and then as
    // .doc.
    const QString base = GspFolder() + (listed ? text : text.mid(text.indexOf('.') + 1));
    bool opened = listed ? openDocument(base) : false;
    // The .xls wins when both exist. A file that exists but could not be started also ends the
    // search, since openDocument has reported it and returned true.
    for (const char* suffix : {".xls", ".doc"})
        if (!listed && !opened) opened = openDocument(base + QLatin1String(suffix));
    QApplication::restoreOverrideCursor();
    if (opened) return;
    // Reached when none of the tried names exists on disk.
    if (AskYesNo(QDir::toNativeSeparators(base) + QStringLiteral(" 文件丢失，要自己查找吗？")) != IDYES) return;
    FileRequest request;
    request.caption = QStringLiteral("打开");
    request.folder = AppSetup.AppPath + QStringLiteral("gsp");
    request.filter = QStringLiteral("Excel文件(*.xls);;Word文件(*.doc);;所有文件(*.*)");
    const QString chosen = DialogHost::current().chooseFile(request);
    // The filter also offers all files, so the chosen one goes through the same check of its kind.
    if (!chosen.isEmpty()) openDocument(chosen);
}

// The exit button's reject and the closing of the visible dialog from its title bar both come
// through here, so the box's state is stored either way.
void TGSPRpt_F::done(int r) {
    SysPara.AutoListGspFile = cbAutoListGspFile->isChecked() ? QStringLiteral("Y") : QStringLiteral("N");
    DBVarObj->WriteAPara(QStringLiteral("LocalPara"), QStringLiteral("AutoListGspFile"), SysPara.AutoListGspFile.text);
    QDialog::done(r);
}

namespace {
// The constant exists for its side effect, the registration. The constructor's title stands when
// the role brings none.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TGSPRpt_F"), [](const WindowRole& role) -> QWidget* {
        auto* w = new TGSPRpt_F;
        if (!role.title.isEmpty()) w->setWindowTitle(role.title);
        return w;
    });
    return true;
}();
}  // namespace
