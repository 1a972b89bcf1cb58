#pragma once
#include <QDialog>
#include <QHash>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TReport;
enum class TBandKind;

// The page settings of the report being designed ("报表设置"): paper, orientation, margins,
// columns, font, frame, which bands exist and how high they are, first header and last footer.
// It works on the report itself; lengths show in the report's units (millimetres unless chosen
// otherwise), which a change of unit takes effect in once applied.
class TQRSMPageSet_F : public QDialog {
    Q_OBJECT
public:
    explicit TQRSMPageSet_F(QWidget* parent = nullptr);
    void SetReport(TReport* report);
    void LoadSettings();
    // Applies the settings in their order; false (the reason shown) at the first that cannot be.
    bool ApplySettings();
    bool Applied = false;   // applied at least once (apply, then cancel keeps it)

    QComboBox *PaperSize, *OrientationCB, *Units, *FontName, *FontSize;
    QLineEdit *PageWidth, *PageLength, *Topmargin, *BottomMargin, *LeftMargin, *RightMargin, *ColumnMargin;
    QSpinBox *Columns, *PageFramePenWidth;
    QCheckBox *PageFrameTop, *PageFrameBottom, *PageFrameLeft, *PageFrameRight, *FirstPageHeader, *LastPageFooter;
    QPushButton *ColorButton, *Apply1, *OK1, *Cancel1;
    QHash<TBandKind, QCheckBox*> BandBoxes;
    QHash<TBandKind, QLineEdit*> BandLengths;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* numberEdit();
    void checkValue(QLineEdit* edit);
    // A length in the shown unit: across the page (widths) or down it (lengths, heights).
    void showLength(QLineEdit* edit, double millimetres, bool down);
    bool readLength(QLineEdit* edit, double& millimetres, bool down) const;
    double unitAcross_ = 1, unitDown_ = 1;   // millimetres a shown unit holds
    TReport* report_ = nullptr;
    QList<QLineEdit*> edits_;   // each keeps the text it held when it got the focus ("held")
    QColor frameColor_;
};

// The engine's paper sizes as the settings list them ("A4 210 x 297 mm", …, "Custom Size").
QString PaperListName(int code);
