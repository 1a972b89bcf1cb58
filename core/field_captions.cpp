/*
 * Keeps a per-thread chain of caption tables, searched from the newest outwards, so an inner
 * caption hides an outer one. The chain holds plain pointers: objects must end in reverse order,
 * on their own thread.
 */
#include "core/field_captions.h"

namespace {
thread_local const FieldCaptions* innermost = nullptr;
}  // namespace

FieldCaptions::FieldCaptions(const QHash<QString, QString>& captionByColumn) : outer_(innermost) {
    for (auto it = captionByColumn.cbegin(); it != captionByColumn.cend(); ++it) byColumn_.insert(it.key().toUpper(), it.value());
    innermost = this;
}

FieldCaptions::~FieldCaptions() { innermost = outer_; }

QString FieldCaptions::Of(const QString& column) {
    const QString key = column.toUpper();
    for (const FieldCaptions* c = innermost; c; c = c->outer_)
        if (const auto found = c->byColumn_.constFind(key); found != c->byColumn_.constEnd()) return *found;
    return QString();
}
