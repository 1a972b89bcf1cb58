#pragma once
// The link of a server workstation broken at the next save's commit: the commit never reaches
// the server, or it reaches it and its answer is lost (the link cut once the server shows the
// change, `shownSql` giving "1").  While it lives it is armed; it ends the cutting and the hook.
#include "core/save_retry.h"
#include "tests/support/server_workstation.h"

#include <QThread>
#include <thread>
#include <utility>

class CommitLoss {
public:
    CommitLoss(ServerWorkstation& station, const QString& password, bool commitArrives, const QString& shownSql) {
        SetBeforeSaveCommit([this, &station, password, commitArrives, shownSql] {
            if (!std::exchange(armed_, false)) return;
            if (!commitArrives) return station.link->LoseNextRequest();
            station.link->LoseAnswers();
            cutter_ = std::thread([&station, password, shownSql] {
                for (int i = 0; i < 600 && station.server.Query(password, shownSql) != QLatin1String("1"); ++i) QThread::msleep(100);
                station.link->Cut();
            });
        });
    }
    ~CommitLoss() { End(); }
    // Waits for the cut, when the commit arrived; the next save commits as any other.
    void End() {
        if (cutter_.joinable()) cutter_.join();
        SetBeforeSaveCommit(nullptr);
    }
    CommitLoss(const CommitLoss&) = delete;
    CommitLoss& operator=(const CommitLoss&) = delete;

private:
    bool armed_ = true;
    std::thread cutter_;
};
