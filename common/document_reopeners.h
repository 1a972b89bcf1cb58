#pragma once
#include <QString>
#include <functional>

// Saved documents are reopened in their entry windows by name ("ReopenInMemo",
// "ReopenOutMemo"): the subsystem that owns a window registers its reopener, and the lists of
// earlier subsystems ask for it here.  A mode letter as the reopeners take it: '0' browse.
using DocumentReopener = std::function<void(char mode, const QString& documentNo)>;
void RegisterDocumentReopener(const QString& name, DocumentReopener reopen);
// Reopens the document; a reopener nobody registered says that `what` is not provided yet.
void ReopenDocument(const QString& name, char mode, const QString& documentNo, const QString& what);
