#pragma once
#include <QString>
#include <functional>

class QAction;
class QPushButton;
class TQueryWindow;

// The menus the GSP queries share.

// 修改(&E), a double click and the menu's modify item (F2) reopen the focused row's document
// to modify it, the browse item (F5) to browse it: `reopen` is given 'E' or '0'.
struct ReopenCommands {
    QPushButton* modifyButton;
    QAction* browse;
    QAction* modify;
};
ReopenCommands AddReopenCommands(TQueryWindow* query, const QString& browseCaption, const QString& modifyCaption,
                                 const std::function<void(char mode)>& reopen);

// 库存数量 (F3) and the goods dictionary on the focused row's goods item, as items of a GSP
// query's menu; the query enables them with its rows.
struct GoodsLineMenu {
    QAction* remainNum;
    QAction* goodsInfo;
};
GoodsLineMenu AddGoodsLineMenu(TQueryWindow* query);
