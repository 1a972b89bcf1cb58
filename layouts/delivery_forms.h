#pragma once
#include "layouts/row_form.h"

#include <QString>

// The delivery voucher (发货凭证) and the delivery note with tax (发货单(含税)): a sales-out
// document printed as a stack of forms, one a goods row, at fixed places. The voucher ends with
// the summary copy "汇总联".

// What the print dialog and the unit give the forms.
struct TDeliveryFormOptions {
    QString unitName;      // the current unit
    QString maker;         // 制单
    QString title;         // the note's title as typed
    QString tail;          // the note's tail
    QString ownTel, ownAddr;
    bool bigFont = false;
    bool nonePrice = false;        // the voucher prints no prices
    bool hideGoodsCode = false;    // the note: 隐含商品编号
    bool hideOwnTel = false;       // the note: 隐含联系电话
    bool hideOwnAddr = false;      // the note: 显示本单位地址 off
    bool hideClientAddr = false;   // the note: 隐含客户地址
    bool wareNoAsFinance = false;  // the note: 货位号显示为财务
    bool noneRealAmt = false;      // the note: 实收金额 empty
    bool noneFlowCode = false;     // the note: no 监管码
};

class TDeliveryVoucherForm : public TRowForm {
public:
    explicit TDeliveryVoucherForm(const TDeliveryFormOptions& options, double detailHeight);
    // The grid and cells of one voucher; the rows are read from the first.
    void BuildFHPZCells();
    double VoucherSaleTotal = 0, VoucherJobTotal = 0, VoucherRetailTotal = 0;

private:
    bool feed();
    void fillVoucher();
    void turnIntoSummary();
    TDeliveryFormOptions options_;
    int voucherNo_ = 0;
    double batchSize_ = 0;   // the batch number's size once a long one was printed
};

class TDeliveryNoteForm : public TRowForm {
public:
    explicit TDeliveryNoteForm(const TDeliveryFormOptions& options);
    void BuildFHDCells();

private:
    bool feed();
    TDeliveryFormOptions options_;
};
