/*
 * Adds shared commands to a query window and connects them to its focused row. The reopening
 * commands all end in the caller's callback and differ only in the mode character, while the goods
 * commands read the row themselves when triggered. The query is the context object of the
 * connections, so they end when it is destroyed.
 */
#include "gsp/query_menus.h"

#include "common/picker_services.h"
#include "common/query_window.h"
#include "common/result_grid.h"
#include "config/config_services.h"
#include "core/sql_lang.h"
#include "core/sys_para.h"

#include <QAction>
#include <QPushButton>

ReopenCommands AddReopenCommands(TQueryWindow* query, const QString& browseCaption, const QString& modifyCaption,
                                 const std::function<void(char mode)>& reopen) {
    ReopenCommands c{query->AddActionButton("BtnInmemo", QStringLiteral("修改(&E)")), query->AddMenuItem("NBrowse", browseCaption),
                     query->AddMenuItem("NModify", modifyCaption)};
    c.browse->setShortcut(Qt::Key_F5);
    c.modify->setShortcut(Qt::Key_F2);
    // Each lambda keeps its own copy of reopen, as the caller's function object may be gone by the
    // time of a click.
    QObject::connect(c.modifyButton, &QPushButton::clicked, query, [reopen] { reopen('E'); });
    QObject::connect(c.modify, &QAction::triggered, query, [reopen] { reopen('E'); });
    QObject::connect(c.browse, &QAction::triggered, query, [reopen] { reopen('0'); });
    query->dxDBGrid1->SetRowOpener([reopen] { reopen('E'); });
    return c;
}

GoodsLineMenu AddGoodsLineMenu(TQueryWindow* query) {
    GoodsLineMenu m{query->AddMenuItem("NRemainNum", QStringLiteral("库存数量")),
                    query->AddMenuItem("NGoodsInfo", SysPara.GoodsTitle + QStringLiteral("字典"))};
    m.remainNum->setShortcut(Qt::Key_F3);
    QObject::connect(m.remainNum, &QAction::triggered, query, [query] {
        if (query->dxDBGrid1->RecordCount() == 0) return;
        ShowRemainNum(query->FocusedText(QStringLiteral("Material_ID")),
                      query->FocusedText(QStringLiteral("Material_Name")) + query->FocusedText(QStringLiteral("Material_Pattern")));
    });
    QObject::connect(m.goodsInfo, &QAction::triggered, query, [query] {
        const QString code = query->FocusedText(QStringLiteral("Material_ID"));
        if (query->dxDBGrid1->RecordCount() == 0 || code.isEmpty()) return;
        // The code's prefix picks the mode: one starting with FW opens with 'F', any other with
        // 'M'.
        EditMaterial('E', QStringLiteral(" and Material_ID=") + QuotedStr(code) + ' ', code.startsWith(QStringLiteral("FW")) ? 'F' : 'M');
    });
    return m;
}
