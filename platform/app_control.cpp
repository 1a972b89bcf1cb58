#include "platform/app_control.h"

#include <QCoreApplication>

namespace {
bool terminated = false;
}

void TerminateApplication() {
    terminated = true;
    QCoreApplication::quit();
}

bool ApplicationTerminated() { return terminated; }
void ResetApplicationTerminated() { terminated = false; }
