#pragma once
#include "layouts/engine/report.h"

#include <QString>
#include <memory>

// The printed repair order in the four styles of the print dialog's kind 报修单 (报修单, 维修委托书,
// 机动车/卡车维修委托书, 外出委托施工单) and the vehicle order: layout descriptions on the report
// engine, filled from the order's rows of the current unit.

enum class TFixStyle { Order = 0, Entrust = 1, EntrustForm = 2, OutWork = 3 };

// What the print dialog says for a repair order print.
struct TFixPrintOptions {
    QString title;           // the dialog's repair title text
    QString tail;            // its tail text
    bool workFee = false;    // 打印维修费, shown and ticked
    bool continuous = false; // 用连续纸打印
};
// The dialog's options as it stands (none when it is not open).
TFixPrintOptions FixPrintOptionsFromDialog();

// One print: the report and the rows it is bound to, kept together while the pages are laid out.
struct TRepairPrint {
    TReport report;
    TRowSet rows;
    QString paper = QStringLiteral("A4");
};

// The filled layout of a repair order (`sql` the base select over V_bCarFix, `fixNo` the order),
// or nullptr after the right "BW" was refused or a statement failed (said).
std::unique_ptr<TRepairPrint> BuildRepairOrderPrint(TFixStyle style, const QString& sql, const QString& fixNo,
                                                    const TFixPrintOptions& options);
// The filled vehicle order (`sql` the base select over V_bCarPre); nullptr after a failure.
std::unique_ptr<TRepairPrint> BuildVehicleOrderPrint(const QString& sql, const QString& carPreNo);

// Custom margins, then printed at once (direct printing) or previewed.
void OutputRepairPrint(std::unique_ptr<TRepairPrint> print);
