#pragma once
#include "platform/dialog_host.h"

#include <QList>

// Records every message box and answers from a queue (else with the box's default button);
// records every file dialog and answers from its own queue (else as cancelled), so that no
// test ever waits on a dialog nobody answers.
class RecordingDialogHost : public DialogHost {
public:
    RecordingDialogHost() { DialogHost::install(this); }
    ~RecordingDialogHost() override { DialogHost::install(nullptr); }

    int messageBox(const MessageRequest& request) override {
        shown.append(request);
        return answers.isEmpty() ? request.defaultButton : answers.takeFirst();
    }
    QString chooseFile(const FileRequest& request) override {
        fileRequests.append(request);
        return files.isEmpty() ? QString() : files.takeFirst();
    }
    QStringList texts() const {
        QStringList t;
        for (const auto& r : shown) t << r.text;
        return t;
    }
    QList<MessageRequest> shown;
    QList<int> answers;
    QList<FileRequest> fileRequests;
    QStringList files;
};
