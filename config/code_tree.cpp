// The code tree: the vocabularies offered by the parameters and the product series.
#include "config/code_tree.h"

#include "config/code_editor.h"
#include "core/sys_para.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/command_registry.h"
#include "config/config_services.h"
#include "shell/shell_services.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// A vocabulary without an opener of its own: its right (empty: none asked), table and caption.
void openPlain(const char* right, const char* table, const char* caption) {
    // A false answer ends the function before a form is made, so nothing opens.
    if (*right && !DBVarObj->CheckPower(QLatin1String(right))) return;
    TCodeIn_F form;
    // The form is a local object and is gone when this function returns, so its layout and limits
    // are set before OpenTable runs. The edit and its label are separate widgets and have to be
    // hidden together.
    form.Edit(QStringLiteral("eCom_Abbr"))->setVisible(false);
    form.Label(QStringLiteral("eCom_Abbr"))->setVisible(false);
    // The limits of 5 and 20 count characters, not bytes, so a name may hold 20 Chinese
    // characters.
    form.Edit(QStringLiteral("eCode_ID"))->setMaxLength(5);
    form.Edit(QStringLiteral("eCode_Name"))->setMaxLength(20);
    form.OpenTable(QLatin1String(table), QString::fromUtf8(caption));
}

// Qt pads a caption wider than the smallest button by the frame alone, which leaves the last
// letter of "清除药品字典" on the border: such a button keeps a character's width on each side.
void keepCaptionMargins(QPushButton* b) {
    // The "&" only marks the shortcut key and is not drawn, so it is taken out before the text is
    // measured.
    const int caption = b->fontMetrics().horizontalAdvance(QString(b->text()).remove(QLatin1Char('&')));
    // The larger width wins. With a caption of 100 pixels and an average character of 7, the
    // button needs 100 + 14 + 4 = 118: a size hint of 110 is raised to 118, one of 130 stays.
    b->setMinimumWidth(std::max(b->sizeHint().width(), caption + 2 * b->fontMetrics().averageCharWidth() + 4));
}

}  // namespace

// The tree is built once, from the parameters as they stand now; a parameter changed later shows
// only in a newly made window.
TCodeParent_F::TCodeParent_F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("CodeParent_F"));
    setWindowTitle(MVars->FormCaption.isEmpty() ? QStringLiteral("代码维护") : MVars->FormCaption);
    TreeView1 = new QTreeWidget(this);
    TreeView1->setHeaderHidden(true);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The goods title goes into two captions, the dictionary entry and the clear button. With the
    // title "药品" they read "药品字典" and "清除药品字典"; without a title both use "商品".
    const QString goods = SysPara.GoodsTitle.isEmpty() ? QStringLiteral("商品") : SysPara.GoodsTitle;
    const QString series = SysPara.SeriesNo;
    using Open = std::function<void()>;
    // A group hangs directly on the tree and so has no parent item. Entry and OpenEntry rely on
    // this to tell headings from entries.
    auto group = [&](const QString& caption) { return new QTreeWidgetItem(TreeView1, {caption}); };
    // The group owns the new item, while opens_ keeps only its pointer as the key. Code that ever
    // deletes an item must remove its key as well.
    auto entry = [&](QTreeWidgetItem* g, const QString& caption, Open open) {
        opens_.insert(new QTreeWidgetItem(g, {caption}), std::move(open));
    };
    auto* own = group(QStringLiteral("自定义代码"));
    // Goods and services share one opener and differ only in the letter passed, 'M' or 'F'.
    entry(own, goods + QStringLiteral("字典"), [] { OpenWareIni('M'); });
    if (!SysPara.HideFWItem.on()) entry(own, QStringLiteral("服务项目"), [] { OpenWareIni('F'); });
    entry(own, QStringLiteral("价格设置"), [] { OpenPriceSet(); });
    entry(own, QStringLiteral("计量单位"), [] { EditMaterialUnit(' ', QString()); });
    if (!SysPara.IsHideColor.on()) entry(own, QStringLiteral("颜色"), [] { EditColor(' ', QString()); });
    entry(own, QStringLiteral("仓库"), [] { EditStorePos(' ', QString()); });
    entry(own, QStringLiteral("商品分类"), [] { EditMateKind(' ', QString()); });
    entry(own, QStringLiteral("自设分类"), [] { EditSelfDefKind(' ', QString()); });
    auto* fixed = group(QStringLiteral("固定代码"));
    if (SysPara.UseSupplyType.on()) entry(fixed, QStringLiteral("供应商类别"), [] { EditSupplyType(' ', QString()); });
    // HideClient takes away all the entries of this block, whatever HideScore says. HideScore
    // alone removes just "入会情况" and "卡别" and leaves the other three.
    if (!SysPara.HideClient.on()) {
        entry(fixed, QStringLiteral("客户类别"), [] { EditClientType(' ', QString()); });
        if (!SysPara.HideScore.on()) {
            entry(fixed, QStringLiteral("入会情况"), [] { openPlain("A9", "cEnrollment", "入会情况"); });
            entry(fixed, QStringLiteral("卡别"), [] { EditCardType(' ', QString()); });
        }
        entry(fixed, QStringLiteral("教育程度"), [] { openPlain("AQ", "cEduDegree", "教育程度"); });
        entry(fixed, QStringLiteral("职业"), [] { openPlain("AR", "cMetier", "职业"); });
        entry(fixed, QStringLiteral("证件类型"), [] { openPlain("", "cCertifiType", "证件类型"); });
    }
    entry(fixed, QStringLiteral("省份"), [] { openPlain("A7", "cProvince", "省份"); });
    entry(fixed, QStringLiteral("城市"), [] { openPlain("A8", "V_cCity", "城市"); });
    entry(fixed, QStringLiteral("收入类别"), [] { EditEarnType(' ', QString()); });
    entry(fixed, QStringLiteral("支出类别"), [] { EditPayType(' ', QString()); });
    entry(fixed, QStringLiteral("付款方式"), [] { EditAmtMode(' ', QString()); });
    if (SysPara.ViewTraffic.on()) entry(fixed, QStringLiteral("运输方式"), [] { EditTrafficMode(' ', QString()); });
    entry(fixed, QStringLiteral("结算方式"), [] { EditBalanceMode(' ', QString()); });
    if (series == QLatin1String("4")) entry(fixed, QStringLiteral("维修方式"), [] { EditFixMode(' ', QString()); });
    if (SysPara.ViewBizType.on()) entry(fixed, QStringLiteral("业务类型"), [] { EditBizType(' ', QString()); });
    // The group is made inside the condition, so the other series get no empty heading. Series 3
    // and 5 see two entries here, series 1 also the third.
    if (series == QLatin1String("1") || series == QLatin1String("3") || series == QLatin1String("5")) {
        auto* medi = group(QStringLiteral("医药"));
        entry(medi, QStringLiteral("剂型"), [] { EditReagentType(' ', QString()); });
        entry(medi, QStringLiteral("药品分类"), [] { EditMediKind(' ', QString()); });
        if (series == QLatin1String("1")) entry(medi, QStringLiteral("病历模板"), [] { OpenRecModal(); });
    }
    // This must come after the last entry, because it opens only the items that exist at the time
    // of the call.
    TreeView1->expandAll();
    // One click is enough to open an editor. Headings send the signal too, and OpenEntry ignores
    // them.
    connect(TreeView1, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* i) { OpenEntry(i); });

    btnImport = new QPushButton(QStringLiteral("代码导入&A"), this);
    btnExport = new QPushButton(QStringLiteral("代码导出&O"), this);
    btnClear = new QPushButton(QStringLiteral("清除") + goods + QStringLiteral("字典&I"), this);
    btnExit = new QPushButton(QStringLiteral("返回&C"), this);
    connect(btnImport, &QPushButton::clicked, this, [] { ImportCodeFile(); });
    connect(btnExport, &QPushButton::clicked, this, [] { OpenCodeExport(); });
    connect(btnClear, &QPushButton::clicked, this, [] { ClearCodes(); });
    // Inside an MDI area the frame around this widget is closed, since closing the widget alone
    // would leave an empty frame behind. The frame passes the close on, so closeEvent runs either
    // way.
    connect(btnExit, &QPushButton::clicked, this, [this] {
        if (auto* sub = parentWidget(); sub && sub->inherits("QMdiSubWindow")) sub->close();
        else close();
    });
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnImport, btnExport, btnClear, btnExit}) {
        // The width is measured from the caption, so a button must have its final text by now.
        keepCaptionMargins(b);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    column->addWidget(TreeView1, 1);
}

// Searches every level for the exact caption and skips headings, so "固定代码" gives nullptr although
// it is in the tree. If two entries had the same caption, the first one found would be returned.
QTreeWidgetItem* TCodeParent_F::Entry(const QString& caption) const {
    const auto found = TreeView1->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* i : found)
        if (i->parent()) return i;
    return nullptr;
}

// Null and headings are ignored and leave the function caption alone. For an entry the stored
// opener runs first, and this window's title is put back as the function caption once the opener
// returns.
void TCodeParent_F::OpenEntry(QTreeWidgetItem* item) {
    if (!item || !item->parent()) return;
    if (const auto open = opens_.find(item); open != opens_.end()) (*open)();
    SetFunctionCaption(windowTitle());
}

// The caption set by OpenEntry is cleared here, so it does not outlive the window. The close is
// accepted without a question.
void TCodeParent_F::closeEvent(QCloseEvent* event) {
    ClearFunctionCaption();
    event->accept();
}

namespace {
// The main window opens the code tree by name.
const bool registered = [] {
    // Registration runs while static objects are initialised, before main. No widget may exist
    // before the application object, so only the function is stored and the window is made when
    // the command is called. It gets no parent here.
    RegisterCommand<QWidget*()>(QStringLiteral("NewCodeTreeWindow"), []() -> QWidget* { return new TCodeParent_F; });
    return true;
}();
}  // namespace
