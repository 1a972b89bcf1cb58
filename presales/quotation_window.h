#pragma once
#include "presales/presale_document_window.h"

// The quotation's columns and captions.
GridDocSpec QuotationDocSpec();
PresaleWindowKind QuotationKind();

// 报价单: the prices offered to one client for a list of goods.
class TOutPrice_F : public TPresaleDocWindow {
    Q_OBJECT
public:
    explicit TOutPrice_F(QWidget* parent = nullptr);
};
