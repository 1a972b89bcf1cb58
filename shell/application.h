#pragma once
#include <QApplication>

// The program's application object.  A failure thrown out of a window's event handler ends
// the action, not the program: the failure goes to the error log, the operator is told in
// Chinese, and every window stays as it was.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
