#pragma once
#include <QList>
#include <QString>

// Button codes of the message boxes, as the calling code compares them.
enum MsgResult { IDOK = 1, IDCANCEL = 2, IDABORT = 3, IDRETRY = 4, IDYES = 6, IDNO = 7 };
enum class MsgIcon { None, Error, Information, Warning, Question };

struct MessageRequest {
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::None;
    QList<int> buttons;   // MsgResult codes, in the order shown
    int defaultButton = IDOK;
};

// An open or save dialog for one file.
struct FileRequest {
    bool save = false;
    QString caption{};
    QString folder{};     // where it starts
    QString filter{};     // "datf文件(*.datf)"
    QString proposed{};   // the file name it proposes (save)
};

// Every message box and file dialog of the program is shown through the installed host: on
// screen a Qt dialog; in tests a host that records them and answers as told.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    virtual int messageBox(const MessageRequest& request) = 0;
    // The chosen file's full path; empty when cancelled.
    virtual QString chooseFile(const FileRequest& request) = 0;

    static DialogHost& current();
    static void install(DialogHost* host);  // nullptr restores the screen host
};

class ScreenDialogHost : public DialogHost {
public:
    int messageBox(const MessageRequest& request) override;
    QString chooseFile(const FileRequest& request) override;
};
