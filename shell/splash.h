#pragma once
#include <QLabel>
#include <QWidget>

// The splash window shown while the data module starts.
class TStartBmp_F : public QWidget {
    Q_OBJECT
public:
    explicit TStartBmp_F(QWidget* parent = nullptr);
    void FormCreate();

    QWidget* pBack;
    QLabel* Image1;
    QLabel* lSysName;
    QLabel* lWWW;
    QLabel* lCom;
    QLabel* Image2;
    QLabel* lSubName;
};

// The background colour of the splash by the program's base name (TColor values are $BBGGRR).
QColor SplashColor(const QString& exeBaseName);
