#pragma once
#include <QString>

// Orders two version marks such as "v8.0.0" by their numbers, part by part ("v10.0.0" is
// newer than "v8.0.0"); a missing part counts as 0 and an empty mark is older than any.
// Negative when a is older, 0 when equal, positive when a is newer.
int CompareVersions(const QString& a, const QString& b);
