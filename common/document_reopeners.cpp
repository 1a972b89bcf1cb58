#include "common/document_reopeners.h"

#include "core/not_provided.h"

#include <QHash>

namespace {
QHash<QString, DocumentReopener>& reopeners() {
    static QHash<QString, DocumentReopener> r;
    return r;
}
}  // namespace

void RegisterDocumentReopener(const QString& name, DocumentReopener reopen) {
    if (reopen) reopeners().insert(name, std::move(reopen));
    else reopeners().remove(name);
}

void ReopenDocument(const QString& name, char mode, const QString& documentNo, const QString& what) {
    const auto it = reopeners().constFind(name);
    if (it == reopeners().constEnd()) return ShowNotProvided(what);
    (*it)(mode, documentNo);
}
