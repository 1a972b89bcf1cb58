#pragma once
#include <QGroupBox>
#include <QHash>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QToolButton;
class TItemGraphic;
class TBandGraphic;
class TSMDataSet;

// The property page of the one selected printable or band: its title names the page
// (" 标签属性 ", …) and it shows the rows of that page. What is typed applies at once.
class TPropertyPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit TPropertyPanel(QWidget* parent = nullptr);
    void setFields(const QStringList& fields, const QStringList& sumFields);
    // Fills the page of a printable or a band and shows it.
    void showItem(TItemGraphic* graphic);
    void showBand(TBandGraphic* graphic);
    QString page() const { return title(); }
    // The folder of the last picture loaded in this window.
    QString pictureFolder;

    QLineEdit* eCaption;
    QComboBox *eField, *eSumField, *eFormat, *eSysKind, *eShape, *eFont, *eSize, *eAlign, *eArtStyle;
    QSpinBox *ePen, *eFieldHeight, *eLeft, *eTop, *eWidth, *eHeight, *eBandHeight, *eFrameWidth;
    QSpinBox *eFontWidth, *eFontHeight, *eAngle, *eDepth;
    QToolButton *btnBold, *btnItalic, *btnUnderline, *btnFontColor, *btnFillColor, *btnPenColor, *btnShadowColor;
    QToolButton *btnAlignLeft, *btnAlignCenter, *btnAlignRight;
    QCheckBox *cbFrameTop, *cbFrameBottom, *cbFrameLeft, *cbFrameRight, *cbOriginalSize, *cbAutoSize, *cbAutoFit;
    QPushButton* btnLoadPicture;

    // Stands in for the colour dialog (tests choose a colour without a dialog).
    static QColor (*ChooseColor)(const QColor& current, QWidget* parent);

signals:
    void edited();        // a property changed: the surface repaints
    void bandResized();   // a band's height changed: the bands are stacked again

private:
    void makeRows();
    void showRows(const QStringList& keys);
    void apply();
    void applyBand();
    void loadPicture();
    void chooseColor(QToolButton* button);
    QFormLayout* form_;
    QHash<QString, QWidget*> rows_;
    TItemGraphic* item_ = nullptr;
    TBandGraphic* band_ = nullptr;
    bool filling_ = false;
};
