#pragma once
#include "layouts/engine/page_store.h"

#include <QDialog>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class QStatusBar;
class QToolButton;

// The page view of the preview: one page of the store at a zoom.
class TPageView : public QWidget {
    Q_OBJECT
public:
    explicit TPageView(const TPageStore* pages, QWidget* parent = nullptr);
    int page = 1;       // from 1
    int zoom = 100;     // percent
    void refit();
    double dotsPerMm() const;

signals:
    void pressed(QPoint at, Qt::MouseButton button);
    void dragged(QPoint at);
    void released();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    const TPageStore* pages_;
};

// The preview of a report's pages: paging, zoom, print a range, printer set-up, save as
// Excel, page file, text or HTML, open a page file.
class TPreview_F : public QDialog {
    Q_OBJECT
public:
    explicit TPreview_F(TPageStore pages, QWidget* parent = nullptr);

    TPageStore pages;
    QString BillTitle;
    bool MarginsShown = false;
    bool CountShown = true;   // false while the page count is still to come
    int DownX = 0, DownY = 0;
    bool Dragging = false;

    QToolButton *SpeedButtonF10, *SpeedButtonF9, *btnPageWidth, *SpeedButtonAdd, *SpeedButtonSub, *btnFirst, *SpeedButton6,
        *SpeedButton7, *SpeedButton5, *sbSave, *SpeedButtonF2, *SpeedButtonF5, *SpeedButtonF4, *btnHelp;
    QLineEdit* ePageNo;
    QSpinBox *eFirstPage, *eLastPage;
    QLabel *lPaperSize, *lPaper;
    QPushButton *ButtonExit, *btnA4;
    QScrollArea* scroll;
    TPageView* QRPreview1;
    QStatusBar* StatusBar1;
    QLabel* panels[4];

    void ShowPageNo(int panel, int page);
    void GoToPage(int page);
    void PageAvailable();
    // The print range's bounds: every page (those laid out while the count is still to come).
    void SetPrintRange();
    // The page count still being counted shows in the status bar and the print range once it comes.
    void ShowPageCountWhenKnown();
    void PageCountCame();
    void Zoom(int percent);
    void ZoomIn();
    void FitPage();
    void FitWidth();
    virtual void PrintRange();
    void PrinterSetup();
    // The report the pages come from (its component name): it decides the file kinds offered.
    QString ReportName;
    virtual void Save();
    // The save dialog proposing `proposed`: the chosen filter decides the kind of file and adds
    // its ending to a name without it.
    void SaveAs(const QString& proposed);
    // Writes the pages by filter 1 Excel, 2 page file, 3 text, 4 HTML; true when the file exists after.
    bool SaveTo(const QString& fileName, int filter);
    void Open();
    void CountInvoiceList();
    void ShowHelp();
    void A4Reprint();
    // The A4 re-print of the document shown; the A4 button shows only with one.
    std::function<void()> A4Print;
    // Whether the printer takes the report's paper (the default printer; tests stand in).
    static bool (*PrinterTakesPaper)(const QSizeF& mm);

    // The window's keys, whichever control has the focus; true when the key was used.
    bool HandleKey(QKeyEvent* event);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
};

class TReport;
// The report is fitted to the named paper ("A3", "A4", "B5", "C22"; any other name changes
// nothing), run into pages and shown. A report that knows its page count shows its first page
// at once and lays out the others as they are viewed: the bill's preview closes before it
// returns; the report's stays open, so it lays out later pages only with an `owner` that keeps
// the report and its rows.
void PreviewBill(TReport& report, const QString& paperName);
void PreviewReport(TReport& report, const QString& paperName, std::shared_ptr<void> owner = {});
// The bill preview offering the A4 re-print `a4Reprint` when given.
void PreviewBillOffering(TReport& report, const QString& paperName, const std::function<void()>& a4Reprint);
