// The Excel template of the batch creation grid, and the import of a filled one.
#include "goods/goods_batch_creation.h"

#include "common/excel_export.h"
#include "common/string_grid.h"
#include "core/app_setup.h"
#include "core/mvars.h"
#include "core/sys_para.h"
#include "platform/dialog_host.h"
#include "platform/workbook_reader.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

QString (*TWareBat_F::AskImportFile)(QWidget*) = AskImportWorkbook;

void TWareBat_F::btnXLSOutClick() {
    const QString goods = GoodsWord();
    if (MVars->AskYesNo(QStringLiteral("确实要导出模板吗？\r\n如果您有Excel格式的") + goods + QStringLiteral("字典，\r\n可将其按小类复制到本系统导出的模板文件中，\r\n"
                                                                                           "然后再导入到本系统中，省去大量录入") +
                        goods + QStringLiteral("！\r\n注：一次只能处理一个小类的") + goods) != IDYES)
        return;
    MVars->ExportStringGridToExcel(StringGrid1, ItemKind == 'F' ? QStringLiteral("服务项目字典Excel模板") : goods + QStringLiteral("字典Excel模板"));
}

void TWareBat_F::btnXLSInClick() {
    const QString file = AskImportFile(this);
    if (file.isEmpty()) return;
    QString titles;
    for (int c = 1; c < StringGrid1->ColCount(); ++c)
        if (Shown(c)) titles += cell(c, 0) + ' ';
    if (MVars->AskYesNo(QStringLiteral("确实要导入吗？一次最多只能导入4000行，多出的记录请分配到别的大类或小类中\r\n注：一次只能导入一个小类的数据，当前要导入的是：") +
                        className() + QStringLiteral("小类。\r\nExcel文件的格式必须为：第一行标题，第二行数据。\r\n标题的顺序为：") + titles) != IDYES)
        return;
    QList<QStringList> sheet;
    QString error;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The rows past the limit are read too: the end of the data is where five first cells are empty.
        const bool ok = ReadFirstSheet(file, kImportRows + 6, kColCount - 1, sheet, error);
        QApplication::restoreOverrideCursor();
        if (!ok) {
            MVars->ShowInfo(QStringLiteral("无法读取Excel文件，未作任何修改！原因：") + error);
            return;
        }
    }
    const int count = ImportSheetRows(sheet);
    lRowCount->setText(QStringLiteral("共有") + QString::number(count) + QStringLiteral("条记录"));
    lRowCount->show();
    Imported = true;
}

int TWareBat_F::ImportSheetRows(const QList<QStringList>& sheet) {
    MVars->ClearGrid(StringGrid1);
    QList<int> shown;
    for (int c = 1; c < StringGrid1->ColCount(); ++c)
        if (Shown(c)) shown << c;
    const auto firstCell = [&](int sheetRow) { return sheet.value(sheetRow).value(0).trimmed(); };
    SMProgressBar1->show();
    StringGrid1->setUpdatesEnabled(false);
    int p = 1;
    for (; p <= kImportRows; ++p) {
        if (StringGrid1->RowCount() < p + 1) StringGrid1->SetRowCount(p + 1);
        StringGrid1->SetCells(0, p, QString::number(p));
        bool end = true;
        for (int k = p; k < p + 5 && end; ++k) end = firstCell(k).isEmpty();
        if (end) break;
        const QStringList& values = sheet.value(p);
        for (int i = 0; i < values.size() && i < shown.size(); ++i) setCell(shown[i], p, MVars->StripQuotes(values[i]));
        if (Shown(cMediInsure_No) && cell(cMediInsure_No, p).trimmed().isEmpty()) {
            setCell(cSelfPay_Type, p, QStringLiteral("全自付"));
            setCell(cSelfPay_Rate, p, QStringLiteral("100"));
        }
        if (p % 200 == 0) SMProgressBar1->setValue(int(p * 100.0 / kImportRows));
    }
    StringGrid1->setUpdatesEnabled(true);
    SMProgressBar1->hide();
    btnOK->setEnabled(true);
    return std::min(p - 1, kImportRows);
}
