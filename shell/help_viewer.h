#pragma once
#include <QDialog>
#include <QWidget>

class QLabel;
class QPushButton;
class QTextBrowser;

// The operating manual, an HTML file beside the program, with back and forward.
class TUserHelp_F : public QWidget {
    Q_OBJECT
public:
    explicit TUserHelp_F(const QString& file, QWidget* parent = nullptr);
    QTextBrowser* WebBrowser1;
    QPushButton *btnBack, *btnForward, *btnExit;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The About box: the program's caption and, when the program folder has it, its logo.
class TAbout_F : public QDialog {
    Q_OBJECT
public:
    explicit TAbout_F(QWidget* parent = nullptr);
    QLabel* Image1;
    QLabel* lTitle;
    QPushButton* btnOK;
};
