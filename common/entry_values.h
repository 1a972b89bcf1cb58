#pragma once
#include <QVariantList>
#include <optional>

class QWidget;

// What the entry widgets under `root` hold (texts, choices, ticks, numbers, dates), in the
// order they were made; widgets under `except` are left out.  Nothing when an entry widget's
// content cannot be read so (a grid or a list): a caller then cannot tell whether it changed.
std::optional<QVariantList> EntryValues(const QWidget* root, const QWidget* except = nullptr);
