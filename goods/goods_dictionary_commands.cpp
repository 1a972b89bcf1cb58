// The goods dictionary's commands over its listed goods: the grid menu's stock and history
// views, use states, price conditions and code change; 显示库存; the mass maintenance items.
#include "goods/goods_dictionary_commands.h"

#include "common/message_boxes.h"
#include "common/result_grid.h"
#include "core/dbvar.h"
#include "core/mvars.h"
#include "core/sql_exec.h"
#include "core/sql_lang.h"
#include "core/sql_transaction.h"
#include "core/sys_para.h"
#include "goods/goods_batch_creation.h"
#include "goods/goods_commands.h"
#include "goods/goods_dictionary.h"
#include "platform/dialog_host.h"
#include "goods/goods_services.h"
#include "shell/shell_services.h"
#include "common/picker_services.h"

#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QPushButton>

namespace {
// Inspects and changes the goods that the dictionary's grid currently lists.
// InstallDictionaryCommands builds the menus and ties their items to lambdas that read the current
// row at the moment of the click, so a menu built once serves whatever row is focused later. The
// use state, abbreviation and delete commands ask the user first, send the change through run(),
// and reopen the grid after a success so that it shows what was stored. DBVarObj->DataChanged is
// shared with the windows opened from here: it is cleared before such a window opens and read
// afterwards to decide whether the listing must be reloaded.
bool hasRows(TWareIni_F* f) { return f->dxDBGrid1->IsOpen() && f->dxDBGrid1->RecordCount() > 0; }

// Runs a change over goods; false after reporting its failure.
bool run(const std::function<void()>& change) {
    // The change runs synchronously, so callers may capture locals by reference and read them
    // afterwards. Only SqlError is turned into false; any other exception passes through to the
    // caller.
    try {
        change();
        return true;
    } catch (const SqlError& e) {
        // The progress display goes first, so that it does not stay up behind the error message or
        // after the command has ended.
        HideProgress();
        ReportSqlError(e.sql, QStringLiteral("  ") + e.message);
        return false;
    }
}

// Sets one state for the goods listed in the grid, not for the whole dictionary: whatever filter
// produced the listing also limits the change. Flag "S" is worded as 禁用 in the question, any other
// flag as 使用.
void setUseFlagAll(TWareIni_F* f, const QString& flag) {
    if (!hasRows(f)) return;
    const QString word = flag == QLatin1String("S") ? QStringLiteral("禁用") : QStringLiteral("使用");
    if (AskYesNo(QStringLiteral("当前显示的所有") + GoodsWord() + QStringLiteral("都将被设置为 ") + word + QStringLiteral(" 状态，继续吗？")) != IDYES)
        return;
    if (!DBVarObj->CheckPower(QStringLiteral("W7"))) return;
    // The current row's code is read before the reload and handed to Reopen, since the row
    // position alone would mean nothing in a fresh listing.
    if (run([&] { SetGoodsUseFlags(MainDatabase(), ListedGoodsCodes(f->dxDBGrid1), flag); })) f->Reopen(f->RowValue(QStringLiteral("Material_ID")));
}

// Toggles the current row: a row showing 使用 is written as "S", a row showing anything else as "Y".
// The direction comes from the grid's text, not from a new read of the database.
void setUseFlagOne(TWareIni_F* f) {
    if (!hasRows(f) || !DBVarObj->CheckPower(QStringLiteral("AD"))) return;
    const QString code = f->RowValue(QStringLiteral("Material_ID"));
    if (code.isEmpty()) return;
    const bool inUse = f->RowValue(QStringLiteral("Use_Flag")) == QStringLiteral("使用");
    if (AskYesNo(QStringLiteral("确实要将") + code + QStringLiteral("( ") + f->RowValue(QStringLiteral("Material_Name")) +
                 (inUse ? QStringLiteral(" )设置为禁用状态吗？") : QStringLiteral(" )设置为使用状态吗？"))) != IDYES)
        return;
    if (run([&] { SetGoodsUseFlags(MainDatabase(), {code}, inUse ? QStringLiteral("S") : QStringLiteral("Y")); })) f->Reopen(code);
}

void updateAbbreviations(TWareIni_F* f) {
    if (DBVarObj->CheckPower(QStringLiteral("XX"))) {
        ShowInfo(QStringLiteral("权限不够，请与超级管理员联系！"));
        return;
    }
    if (AskYesNo(QStringLiteral("确实要更新简码吗？")) != IDYES) return;
    if (AskWarning(QStringLiteral("严重警告！手工修改过的简码将被还原为系统默认简码，继续吗？\r\n注：如果手工修改过简码，建议您不要执行此命令！")) != IDYES) return;
    // The listed codes are not passed here; the range comes from KindFilter, so goods outside the
    // current listing can be rewritten too.
    if (!run([&] { UpdateGoodsAbbreviations(MainDatabase(), f->KindFilter); })) return;
    f->Reopen(f->RowValue(QStringLiteral("Material_ID")));
    ShowInfo(QStringLiteral("更新完毕！"));
}

// Deletes the goods of the current row's small class (or all goods) that nothing uses.
void deleteGoods(TWareIni_F* f, bool wholeDictionary) {
    if (DBVarObj->CheckPower(QStringLiteral("XY"))) {
        ShowInfo(QStringLiteral("权限不够，请与超级管理员联系！"));
        return;
    }
    // With FourDir on, a small class is identified by big, middle and small type together; with it
    // off, by big and small type. The path shown to the user, the condition and the bound values
    // must all follow the same choice.
    const bool fourDir = SysPara.FourDir.on();
    QString path, condition;
    QVariantList values;
    if (!wholeDictionary) {
        // The class is taken from the current row, so this form needs a listed row. Deleting from
        // the whole dictionary does not, and leaves condition and values empty.
        if (!hasRows(f)) return;
        const QString big = f->RowValue(QStringLiteral("Material_BigType")), mid = f->RowValue(QStringLiteral("MidType_ID")),
                      tiny = f->RowValue(QStringLiteral("Material_TinyType"));
        path = f->RowValue(QStringLiteral("MaterialBigType_Name")) + QStringLiteral("->") +
               (fourDir ? f->RowValue(QStringLiteral("MidType_Name")) + QStringLiteral("->") : QString()) +
               f->RowValue(QStringLiteral("MaterialTinyType_Name"));
        condition = fourDir ? QStringLiteral(" and Material_BigType=? and MidType_ID=? and Material_TinyType=? ")
                            : QStringLiteral(" and Material_BigType=? and Material_TinyType=? ");
        // The values stand in the order of the question marks in condition: three with FourDir on,
        // two with it off. A change to one of the two expressions needs the same change in the
        // other.
        values = fourDir ? QVariantList{big, mid, tiny} : QVariantList{big, tiny};
    }
    const QString lost = QStringLiteral("\r\n注：删除的") + GoodsWord() + QStringLiteral("信息将永久丢失，不能修复！");
    if (wholeDictionary) {
        if (AskYesNo(QStringLiteral("确实要删除字典中所有") + GoodsWord() + QStringLiteral("吗？")) != IDYES) return;
        if (AskWarning(QStringLiteral("严重警告！字典中的所有") + GoodsWord() + QStringLiteral("都将被删除，只保留类代码，继续吗？") + lost) != IDYES) return;
    } else {
        if (AskYesNo(QStringLiteral("确实要删除 ") + path + QStringLiteral(" 中所有") + GoodsWord() + QStringLiteral("吗？")) != IDYES) return;
        if (AskWarning(QStringLiteral("严重警告！") + path + QStringLiteral(" 下的所有") + GoodsWord() + QStringLiteral("都将被删除，继续吗？") + lost) != IDYES)
            return;
    }
    int deleted = 0, kept = 0;
    // The result is the number of goods kept because documents use them, while the number deleted
    // comes back through the last argument. With deleted = 12 and kept = 3 the closing message
    // names both; with kept = 0 its second half is left out.
    if (!run([&] { kept = DeleteUnusedGoods(MainDatabase(), condition, values, deleted); })) return;
    // No code is passed, as the row that was current may be among the deleted goods.
    f->Reopen(QString());
    ShowInfo(QStringLiteral("已删除") + QString::number(deleted) + QStringLiteral("个") + GoodsWord() +
             (kept > 0 ? QStringLiteral("，") + QString::number(kept) + QStringLiteral("个已被单据使用的") + GoodsWord() + QStringLiteral("保留未删除。")
                              : QStringLiteral("。")));
}

// Adds a named entry to a menu and connects it. With owner as the context object, Qt drops the
// connection when the form is destroyed, so act cannot run on a form that is gone.
QAction* item(QMenu* menu, const char* name, const QString& caption, QObject* owner, const std::function<void()>& act) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(QLatin1String(name));
    QObject::connect(a, &QAction::triggered, owner, act);
    return a;
}
}  // namespace

// Stores the stock of the listed goods for the current unit in the database, then reloads the grid
// to read it back. A failed write returns before the reload, leaving the listing and its columns
// as they were.
void ShowDictionaryStock(TWareIni_F* f) {
    if (!hasRows(f) || f->ItemKind == 'F') return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool ok = run([&] { WriteGoodsStockColumn(MainDatabase(), ListedGoodsCodes(f->dxDBGrid1), DBVarObj->CurComUnitID); });
    QApplication::restoreOverrideCursor();
    if (!ok) return;
    f->Reopen(f->RowValue(QStringLiteral("Material_ID")));
    TResultModel* m = f->dxDBGrid1->Model();
    // The column is looked up after Reopen, so that the index belongs to the field order of the
    // result now shown.
    const int column = m->FieldIndex(QStringLiteral("mRemain_Num"));
    // No stock stands out in red.
    m->SetForeground([m, column](int row, int c) -> QVariant {
        // An empty value also converts to 0, so goods without a stored quantity turn red as well.
        if (c == column && m->Value(row, c).toDouble() == 0) return QColor(Qt::red);
        return QVariant();
    });
    f->dxDBGrid1->setColumnHidden(column, false);
}

void InstallDictionaryCommands(TWareIni_F* f) {
    QMenu* menu = f->dxDBGrid1->pmdxGrid;
    // An empty menu gives a null action here, and Qt then appends the inserted items at the end.
    QAction* first = menu->actions().value(0);
    // The own items go before the template's; submenus belong to the grid's menu.
    QMenu own;
    const auto submenu = [menu, &own](const QString& caption) {
        auto* m = new QMenu(caption, menu);
        own.addMenu(m);
        return m;
    };
    const auto code = [f] { return f->RowValue(QStringLiteral("Material_ID")); };
    const auto name = [f] { return f->RowValue(QStringLiteral("Material_Name")); };
    const auto nameSpec = [f, name] { return name() + f->RowValue(QStringLiteral("Material_Pattern")); };
    QList<QAction*> rowItems, goodsOnly;
    rowItems << item(&own, "NRemain_Num", QStringLiteral("库存数量"), f, [=] { ShowRemainNum(code(), nameSpec()); });
    QMenu* history = submenu(QStringLiteral("历史"));
    rowItems << item(history, "NInOutHis", QStringLiteral("出/入库历史"), f, [=] {
        // Clearing the flag first makes the test below answer for this history window alone; a
        // change left over from earlier would otherwise cause a needless refresh.
        DBVarObj->DataChanged = false;
        ShowInOutHistory(code(), name(), QString());
        if (DBVarObj->DataChanged) f->btnRefreshClick();
    });
    rowItems << item(history, "NInHis", QStringLiteral("入库历史"), f, [=] { ShowInHistory(code(), name(), QString()); });
    rowItems << item(history, "NOutHis", f->ItemKind == 'F' ? QStringLiteral("服务历史") : QStringLiteral("出库历史"), f,
                     [=] { ShowOutHistory(code(), name(), QString()); });
    rowItems << item(history, "NChkHis", QStringLiteral("盘点历史"), f, [=] { ShowChkHistory(code(), name()); });
    QAction* hold = item(&own, "NHoldNum", QStringLiteral("预留数量"), f, [=] { ShowHoldNum(code(), nameSpec()); });
    rowItems << hold;
    rowItems << item(&own, "NPatternNum", QStringLiteral("同型号有库存的..."), f, [=] {
        // Looks for other goods with the same Material_Pattern, leaving out the current one. The
        // values are spliced into the condition as text, so both must go through QuotedStr.
        PickMaterial(QString(),
                               QStringLiteral(" and Material_Pattern = ") + QuotedStr(f->RowValue(QStringLiteral("Material_Pattern"))) +
                                   QStringLiteral(" and Material_ID<>") + QuotedStr(code()) + ' ',
                               'K');
    });
    rowItems << item(&own, "NSamePattern", QStringLiteral("可替代型号中有库存的..."), f, [=] {
        // The substitute patterns are read from aMaterial at the click rather than from the grid
        // row.
        ShowSamePatternStock(code(), SqlValue(QStringLiteral("select Pattern_Same from aMaterial where Material_ID=?"), {code()}).trimmed());
    });
    // A copy of the list as it stands here: stock, histories, reserved quantity and the two
    // pattern searches. Entries added to rowItems further down, the code change and the use
    // states, therefore stay visible for services.
    goodsOnly << rowItems;
    QMenu* prices = submenu(QStringLiteral("价格条件查询"));
    const struct { const char* caption; const char* condition; } conditions[] = {
        {"零售价 < 进货价", " and Retail_Price<Cost_Price "},
        {"批发价 < 进货价", " and Job_Price<Cost_Price "},
        {"零售价 < 批发价", " and Retail_Price<Job_Price "},
    };
    for (const auto& c : conditions) {
        // The conditions are plain ASCII, while the captions hold Chinese text and need fromUtf8.
        // A condition starts with " and", so BaseSql has to end inside a where clause.
        const QString condition = QLatin1String(c.condition);
        // Over both kinds: the base query without the kind's condition.
        item(prices, "NPriceCondition", QString::fromUtf8(c.caption), f, [f, condition] {
            if (hasRows(f)) f->dxDBGrid1->Open(f->BaseSql + condition, {});
        });
    }
    goodsOnly << prices->menuAction() << history->menuAction();
    own.addSeparator();
    QAction* modi = item(&own, "NModiMateID", QStringLiteral("修改编号..."), f, [f] {
        ChangeMaterialID(f->dxDBGrid1);
    });
    rowItems << modi;
    QMenu* useFlag = submenu(QStringLiteral("设置使用状态"));
    rowItems << item(useFlag, "NUseFlag_N", QStringLiteral("单个设置"), f, [f] { setUseFlagOne(f); });
    rowItems << item(useFlag, "NUseFlag_Bad", QStringLiteral("成批\"禁用\""), f, [f] { setUseFlagAll(f, QStringLiteral("S")); });
    rowItems << item(useFlag, "NUseFlag_Use", QStringLiteral("成批\"使用\""), f, [f] { setUseFlagAll(f, QStringLiteral("Y")); });
    // The local menu own would delete its actions when this function returns, so they are handed
    // over to the grid's menu. Inserting each one before the same first action keeps their order.
    for (QAction* a : own.actions()) {
        a->setParent(menu);
        menu->insertAction(first, a);
    }
    menu->insertSeparator(first);
    // Visibility and enabling are worked out anew whenever the menu opens, from the kind, the
    // settings and the rows at that moment. The price conditions are not in rowItems; their own
    // click handler checks for rows instead.
    QObject::connect(menu, &QMenu::aboutToShow, f, [f, rowItems, goodsOnly, hold] {
        for (QAction* a : goodsOnly) a->setVisible(f->ItemKind != 'F');
        // hold is also in goodsOnly, so this stricter rule must come after the loop, which would
        // otherwise show it again with ViewHold off.
        hold->setVisible(f->ItemKind != 'F' && SysPara.ViewHold.on());
        for (QAction* a : rowItems) a->setEnabled(hasRows(f));
    });

    // 数据编辑...: the mass maintenance of the dictionary.
    auto* edit = new QPushButton(QStringLiteral("数据编辑..."), f->btnAdd->parentWidget());
    edit->setObjectName(QStringLiteral("btnDataEdit"));
    // Keeps Enter in a dialog from opening this menu.
    edit->setAutoDefault(false);
    auto* editMenu = new QMenu(edit);
    item(editMenu, "NUpdateAbbr", QStringLiteral("更新简码..."), f, [f] { updateAbbreviations(f); });
    item(editMenu, "NDelTiny", QStringLiteral("删除当前小类的所有") + GoodsWord() + QStringLiteral("..."), f, [f] { deleteGoods(f, false); });
    item(editMenu, "NDelAll", QStringLiteral("删除所有小类的所有") + GoodsWord() + QStringLiteral("..."), f, [f] { deleteGoods(f, true); });
    edit->setMenu(editMenu);
    // The button goes directly before btnFW. If btnFW is not in that layout, indexOf gives -1 and
    // Qt adds the button at the end.
    if (auto* bar = qobject_cast<QBoxLayout*>(f->btnAdd->parentWidget()->layout())) bar->insertWidget(bar->indexOf(f->btnFW), edit);
}

// Opens batch creation for the class chosen in the dictionary. Services use the fixed big type FW,
// and "-" stands in for the middle type when FourDir is off. The listing is reloaded only if the
// window reported a change.
void OpenDictionaryBatchCreation(TWareIni_F* f) {
    DBVarObj->DataChanged = false;
    const bool fourDir = SysPara.FourDir.on();
    OpenGoodsBatchCreation(f, f->ItemKind == 'F' ? QStringLiteral("FW") : f->CurBigType, fourDir ? f->CurMidType : QStringLiteral("-"),
                           f->CurTinyType);
    if (DBVarObj->DataChanged) f->Reopen(QString());
}
