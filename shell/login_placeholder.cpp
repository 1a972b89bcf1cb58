/*
 * A small login dialog that shows whether the database is connected and allows login only then,
 * without asking for an operator; logging in opens an empty main window and closes the dialog as
 * accepted.
 */
#include "shell/login_placeholder.h"

#include "core/app_setup.h"
#include "core/mvars.h"
#include "platform/db_connection.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

Tlog_F::Tlog_F(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("登录 - ") + ApplicationTitle());
    lInfo = new QLabel(this);
    // Tested from left to right, so a missing MVars or connection simply counts as not connected.
    const bool connected = MVars && MVars->Connection && MVars->Connection->Connected();
    lInfo->setText(connected ? QStringLiteral("已连接数据库：") + MVars->Connection->ConnectionString()
                             : QStringLiteral("数据库未连接"));
    btnOK = new QPushButton(QStringLiteral("登录(&O)"), this);
    btnOK->setEnabled(connected);
    btnCancel = new QPushButton(QStringLiteral("退出(&C)"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lInfo);
    layout->addLayout(buttons);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnOK, &QPushButton::clicked, this, [this] {
        loggedIn_ = true;
        auto* main = new QMainWindow;
        // Nothing else holds this window, so it frees itself when closed.
        main->setAttribute(Qt::WA_DeleteOnClose);
        main->setWindowTitle(ApplicationTitle());
        main->resize(1024, 700);
        main->show();
        accept();
    });
}
