#pragma once
#include "platform/dialog_host.h"

#include <QList>

// Records every message box and answers from a queue (else with the box's default button).
class RecordingDialogHost : public DialogHost {
public:
    RecordingDialogHost() { DialogHost::install(this); }
    ~RecordingDialogHost() override { DialogHost::install(nullptr); }

    int messageBox(const MessageRequest& request) override {
        shown.append(request);
        return answers.isEmpty() ? request.defaultButton : answers.takeFirst();
    }
    QStringList texts() const {
        QStringList t;
        for (const auto& r : shown) t << r.text;
        return t;
    }
    QList<MessageRequest> shown;
    QList<int> answers;
};
