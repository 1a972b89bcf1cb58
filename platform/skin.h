#pragma once
#include <QObject>
#include <QString>

// The window skin: the program's own look (Qt's Fusion style) instead of the desktop's.
class TSkinData : public QObject {
    Q_OBJECT
public:
    TSkinData(QObject* owner, const QString& skinFile);
    ~TSkinData() override;
    QString SkinFile() const { return skinFile_; }
    bool Active() const { return active_; }
    void SetActive(bool active);

private:
    QString skinFile_;
    QString desktopStyle_;
    bool active_ = false;
};
