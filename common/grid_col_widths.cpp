// The column widths an operator keeps for a grid.
#include "common/grid_col_widths.h"

#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "platform/dialog_host.h"
#include "platform/ini_file.h"

namespace {
// Carries grid column widths to and from ACol.ini under AppSetup.AppPath, which must be set first.
// Loading and saving look widths up by column key and find the screen position through colOf, so a
// width follows its column when it moves. The prompt touches no grid: it runs the callback it is
// given.
TIniFile widthsFile() { return TIniFile(AppSetup.AppPath + QStringLiteral("ACol.ini")); }
}  // namespace

void LoadColWidths(TStringGrid* grid, const QString& section, const QList<GridColumn>& columns, const GridColumnPlace& colOf) {
    const TIniFile ini = widthsFile();
    if (!ini.exists()) return;
    for (const GridColumn& c : columns) {
        const int col = colOf(c.role);
        if (!*c.key || col < 0 || grid->ColWidths(col) == -1) continue;
        // A column with no entry reads as 0, fails the test below and keeps the width it has.
        const int w = StrToIntSafe(ini.ReadString(section, QString::fromLatin1(c.key), QStringLiteral("0")));
        if (w > 0) grid->SetColWidths(col, w);
    }
}

bool SaveColWidths(TStringGrid* grid, const QString& section, const QList<GridColumn>& columns, const GridColumnPlace& colOf) {
    TIniFile ini = widthsFile();
    ini.HoldWrites();   // every width in one write of the file
    for (const GridColumn& c : columns) {
        const int col = colOf(c.role);
        if (!*c.key || col < 0) continue;
        const int w = grid->ColWidths(col);
        // A hidden column reports -1 and is skipped, so a width of, say, 80 kept earlier stays in
        // the file for when it is shown again.
        if (w > 0) ini.WriteString(section, QString::fromLatin1(c.key), QString::number(w));
    }
    return ini.UpdateFile();
}

void AskSaveColWidths(const std::function<bool()>& save) {
    if (AskYesNo(QStringLiteral("确实要保存当前各列的宽度吗？\r\n下次启动本界面时，将以当前保存的列宽来显示各列的宽度。\r\n"
                                "注：通过鼠标拖动两列的中间可改变列宽")) != IDYES)
        return;
    // A file that kept its old widths has been told already.
    if (save()) ShowInfo(QStringLiteral("列宽保存完毕！"));
}
