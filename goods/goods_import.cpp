// The Excel template of the batch creation grid, and the import of a filled one.
#include "goods/goods_batch_creation.h"

#include "common/excel_export.h"
#include "common/message_boxes.h"
#include "common/string_grid.h"
#include "common/value_format.h"
#include "core/app_setup.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

// Exports the batch creation grid as an Excel template and reads a filled workbook back into it.
// The import button obtains the sheet through AskImportFile, a replaceable function pointer, then
// ImportSheetRows fills the grid and its row count goes to ImportDone.
QString (*TWareBat_F::AskImportFile)(QWidget*) = AskImportWorkbook;

void TWareBat_F::btnXLSOutClick() {
    const QString goods = GoodsWord();
    if (AskYesNo(QStringLiteral("确实要导出模板吗？\r\n如果您有Excel格式的") + goods + QStringLiteral("字典，\r\n可将其按小类复制到本系统导出的模板文件中，\r\n"
                                                                                           "然后再导入到本系统中，省去大量录入") +
                 goods + QStringLiteral("！\r\n注：一次只能处理一个小类的") + goods) != IDYES)
        return;
    ExportStringGridToExcel(StringGrid1, ItemKind == 'F' ? QStringLiteral("服务项目字典Excel模板") : goods + QStringLiteral("字典Excel模板"));
}

void TWareBat_F::btnXLSInClick() {
    QList<QStringList> sheet;
    // A false result ends the import before the grid is touched.
    if (!ChooseImportSheet(AskImportFile,
                           QStringLiteral("确实要导入吗？一次最多只能导入4000行，多出的记录请分配到别的大类或小类中\r\n注：一次只能导入一个小类的数据，当前要导入的是：") +
                               className() + QStringLiteral("小类。\r\nExcel文件的格式必须为：第一行标题，第二行数据。\r\n标题的顺序为："),
                           kImportRows, sheet))
        return;
    ImportDone(ImportSheetRows(sheet));
}

int TWareBat_F::ImportSheetRows(const QList<QStringList>& sheet) {
    // value() gives an empty result beyond the sheet's end, so looking ahead past the last row is
    // allowed.
    const auto firstCell = [&](int sheetRow) { return sheet.value(sheetRow).value(0).trimmed(); };
    SMProgressBar1->show();
    // The data ends where five first cells in a row are empty.
    const int count = FillFromSheet(
        sheet, kImportRows,
        [&](int p) {
            bool end = true;
            // Up to four blank first cells are tolerated as gaps; with rows p to p + 4 all blank,
            // the data ends at p.
            for (int k = p; k < p + 5 && end; ++k) end = firstCell(k).isEmpty();
            return end;
        },
        [](const QString& text) { return StripQuotes(text); },
        [this](int p) {
            // Goods without an insurance number are set to be paid fully by the customer, at 100
            // percent, when that column is shown.
            if (Shown(cMediInsure_No) && cell(cMediInsure_No, p).trimmed().isEmpty()) {
                setCell(cSelfPay_Type, p, QStringLiteral("全自付"));
                setCell(cSelfPay_Rate, p, QStringLiteral("100"));
            }
            if (p % 200 == 0) SMProgressBar1->setValue(int(p * 100.0 / kImportRows));
        });
    SMProgressBar1->hide();
    btnOK->setEnabled(true);
    return count;
}
