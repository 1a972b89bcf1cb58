#pragma once
#include <QString>

// The hint of the operator and group windows: " 当前操作：[新建]" for an action word, nothing
// when idle.
inline QString OperationHint(const QString& word) {
    return word.isEmpty() ? QString() : QStringLiteral(" 当前操作：[") + word + QLatin1Char(']');
}
