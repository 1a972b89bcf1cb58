#pragma once
#include <QLabel>
#include <QWidget>

class QComboBox;
class QFrame;
class QGridLayout;

// A label that runs something when clicked: blue, red under the mouse.
class TLinkLabel : public QLabel {
    Q_OBJECT
public:
    TLinkLabel(const QString& text, QWidget* parent, const QColor& color = Qt::blue);
signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QColor color_;
};

// The home panel of the main window: the business flow as labels that run the menu's items,
// the current unit and the input method of Chinese entry.
class TNavi_F : public QWidget {
    Q_OBJECT
public:
    explicit TNavi_F(QWidget* parent = nullptr);

    QFrame *pComName, *pNavi, *pFix;
    QLabel* lComName;
    QComboBox* eImeName;
    TLinkLabel* Link(const QString& name) const;   // "lClient", "lSysIni", …

    void ApplyParaLabels();
    void ApplySeriesLayout();
    // The grid cell of a label: row and column (the statistics label moves up without clients).
    QPoint CellOf(const QString& name) const;
    void OpenSysIni();
    // "下载升级补丁": the download page in the browser.
    void OpenPatchPage();

private:
    QGridLayout* grid_;
};

// The navigator of the main window; nullptr before the first login made it.
TNavi_F* Navigator();
// Made once, at the first login, inside the main window.
void CreateNavigator();

// The seven set-up steps of a new installation, each a link to the function that does it.
class TSysIni_F : public QWidget {
    Q_OBJECT
public:
    explicit TSysIni_F(QWidget* parent = nullptr);
    TLinkLabel* Step(const QString& name) const;   // "lClearDB", "lComInfor", …
    void ApplyGoodsWord();
};
