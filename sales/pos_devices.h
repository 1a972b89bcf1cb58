#pragma once
#include "config/pos_preview_options.h"

#include <QString>

// The front desk's devices: the cash drawer, the text receipt, its layout sample, the shift
// slip and the pole display, as the parameters of this computer set them up.

// The drawer after its password where one is asked for.  Throws std::runtime_error when the drawer's port cannot be written.
void OpenCashBox();
// The receipt of a sales document to a port, device or file ("….txt"); the drawer opens after
// it where the parameters say so.
void PrintReceipt(const QString& target, const QString& billNo, const QString& amtModeName, const QString& totalQty,
                  const QString& realAmt, const QString& cash, const QString& change, const QString& fitAmt);
// False when the display program is missing.
bool CustomerDisplay(const QString& code, const QString& amount);
// Every layout with sample goods, as GBK text in PosStylePreviewFile().
void PosStylePreview(const PosPreviewOptions& options);
// posstyleview.txt in the temporary folder.
QString PosStylePreviewFile();
// The shift slip: its file and its text; no file when it could not be written (the operator was told).
struct ShiftSlip {
    QString file;
    QString text;
};
// 交班条.txt in the work folder.
ShiftSlip WriteShiftSlip(const QString& beforeAmt, const QString& handledAmt, const QString& afterAmt);
// The written slip opened (or shown where nothing opens it).
void ShowShiftSlip(const ShiftSlip& slip);
