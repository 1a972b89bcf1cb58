// The manual viewer and the About box.
#include "shell/help_viewer.h"

#include "common/window_registry.h"
#include "core/app_setup.h"
#include "core/dbvar.h"
#include "shell/main_window.h"
#include "shell/shell_services.h"

#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

// Builds the row of buttons over the browser and loads the manual last, once the history signals
// are wired. The browser keeps the page history itself; this class holds no copy of it.
TUserHelp_F::TUserHelp_F(const QString& file, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("UserHelp_F"));
    btnBack = new QPushButton(QStringLiteral("后退&B"), this);
    btnBack->setObjectName(QStringLiteral("btnBack"));
    btnForward = new QPushButton(QStringLiteral("前进&F"), this);
    btnForward->setObjectName(QStringLiteral("btnForward"));
    btnExit = new QPushButton(QStringLiteral("返回&X"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    WebBrowser1 = new QTextBrowser(this);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    WebBrowser1->setOpenExternalLinks(true);
    auto* bar = new QHBoxLayout;
    bar->addWidget(btnBack);
    bar->addWidget(btnForward);
    bar->addStretch();
    bar->addWidget(btnExit);
    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addWidget(WebBrowser1, 1);
    btnForward->setEnabled(false);
    connect(btnBack, &QPushButton::clicked, WebBrowser1, &QTextBrowser::backward);
    connect(btnForward, &QPushButton::clicked, WebBrowser1, &QTextBrowser::forward);
    // The two availability signals switch the buttons, so each can be pressed only while the
    // history has a page in that direction.
    connect(WebBrowser1, &QTextBrowser::forwardAvailable, btnForward, &QPushButton::setEnabled);
    connect(WebBrowser1, &QTextBrowser::backwardAvailable, btnBack, &QPushButton::setEnabled);
    connect(btnExit, &QPushButton::clicked, this, [this] {
        // Inside the MDI area the parent is the subwindow frame, and that is what must close, or
        // an empty frame could stay behind. The frame closes its inner widget too, so closeEvent
        // runs either way.
        if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget())) sub->close();
        else close();
    });
    // Nothing has been visited yet, so there is no page to go back to until the browser reports
    // one.
    btnBack->setEnabled(false);
    WebBrowser1->setSource(QUrl::fromLocalFile(file));
}

// Clears the function caption on the way out, by whichever route the window closes.
void TUserHelp_F::closeEvent(QCloseEvent* event) {
    ClearFunctionCaption();
    QWidget::closeEvent(event);
}

TAbout_F::TAbout_F(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("About_F"));
    // The box can be made before the main window exists, hence the fixed title as a fallback.
    // lTitle copies this title below, so it must be set first.
    setWindowTitle(Main_F ? Main_F->windowTitle() : QStringLiteral("关于"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QString logo = AppSetup.AppPath + QStringLiteral("VtxLogo.bmp");
    if (QFile::exists(logo)) Image1->setPixmap(QPixmap(logo));
    // Without a logo, or with a bitmap that fails to load, the pixmap is null and the hidden label
    // takes no room in the layout.
    Image1->setVisible(!Image1->pixmap().isNull());
    lTitle = new QLabel(windowTitle(), this);
    lTitle->setObjectName(QStringLiteral("lTitle"));
    QFont f = lTitle->font();
    f.setPointSize(f.pointSize() + 4);
    lTitle->setFont(f);
    btnOK = new QPushButton(QStringLiteral("确定&S"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* column = new QVBoxLayout(this);
    column->addWidget(Image1, 0, Qt::AlignCenter);
    column->addWidget(lTitle, 0, Qt::AlignCenter);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOK);
    row->addStretch();
    column->addLayout(row);
    resize(360, 200);
}

namespace {
// The initialiser runs at program start only for its side effect: the class name becomes known to
// MakeWindow, through which the NAbout menu item opens the box.
const bool registered = [] {
    RegisterWindow(QStringLiteral("TAbout_F"), [](const WindowRole&) -> QWidget* { return new TAbout_F; });
    return true;
}();
}  // namespace
