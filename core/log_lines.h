#pragma once
#include "core/mvars.h"

#include <QStringList>

// The operation log's lines of one change: set for its write, and the lines that were queued
// before are back afterwards, however the change ends.
class TLogLines {
public:
    explicit TLogLines(const QStringList& lines) : kept_(MVars->LogList) { MVars->LogList = lines; }
    ~TLogLines() { MVars->LogList = kept_; }
    TLogLines(const TLogLines&) = delete;
    TLogLines& operator=(const TLogLines&) = delete;

private:
    QStringList kept_;
};
