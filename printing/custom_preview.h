#pragma once
#include "printing/preview.h"

// The preview of a custom report ("报表预览"): the report preview with the template's file in
// its status bar, asking before it prints a page range; it opens at the page's width.
class TQRSMPreRpt_F : public TPreview_F {
    Q_OBJECT
public:
    TQRSMPreRpt_F(TPageStore pages, const QString& fileName, QWidget* parent = nullptr);
    void PrintRange() override;
    void Save() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool fitted_ = false;
};
