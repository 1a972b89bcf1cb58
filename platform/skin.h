#pragma once
#include <QObject>
#include <QString>

// The window skin, as Qt styles: active, the program's own look (XP风格, Qt's Fusion style);
// inactive, the classic look (Windows经典, Qt's Windows style).  Gone, the desktop's own
// style is back.
class TSkinData : public QObject {
    Q_OBJECT
public:
    explicit TSkinData(QObject* owner);
    ~TSkinData() override;
    bool Active() const { return active_; }
    void SetActive(bool active);
    // The Qt style of each state.
    static QString StyleName(bool active);

private:
    QString desktopStyle_;
    bool active_ = false;
};
