#pragma once
#include "tests/support/recording_dialog_host.h"

#include <functional>

// Stands before a test's recording host while it lives: looks at the screen the moment each
// box shows (what still stands behind it), then lets the recording host record and answer.
class WatchedDialogs : public DialogHost {
public:
    WatchedDialogs(RecordingDialogHost& recording, std::function<void(const MessageRequest&)> look)
        : recording_(recording), look_(std::move(look)) {
        DialogHost::install(this);
    }
    ~WatchedDialogs() override { DialogHost::install(&recording_); }
    WatchedDialogs(const WatchedDialogs&) = delete;
    WatchedDialogs& operator=(const WatchedDialogs&) = delete;

    int messageBox(const MessageRequest& request) override {
        look_(request);
        return recording_.messageBox(request);
    }
    QString chooseFile(const FileRequest& request) override { return recording_.chooseFile(request); }

private:
    RecordingDialogHost& recording_;
    std::function<void(const MessageRequest&)> look_;
};
