#pragma once
#include <QString>
#include <functional>

// Saved documents are reopened in their entry windows by name ("ReopenOutMemo",
// "ReopenInDent"): one table says, per kind of document, which modes it opens in, the right
// each mode needs and in which modes another operator's document is refused.  The subsystem
// that owns the window registers its loader under the name; the protocol around it (the mode
// as the table accepts it, the right, the loader, whether anything was saved) stands here
// once.  Every caller reaches a reopener through the command registry with the signature
// ReopenerCommand, or through ReopenDocument.
//
// Mode letters: 'E' modify, 'V' audit, 'F' special items, 'Q' collect debt, 'C' stock-in price
// adjustment, '1' take into stock; any other letter ('0' by convention) browses.
using ReopenerCommand = bool(char mode, const QString& documentNo);

// What a loader is asked: the mode (a letter the table does not accept for the kind has become
// '0', browse) and the document's number.
struct ReopenRequest {
    QString name;
    char mode = '0';
    QString documentNo;
    // The own-data check of the kind in this mode, on the document's Input_Man as the loader
    // read it from the document itself: false after the operator was told.
    bool PassesOwnData(const QString& inputMan) const;
};
// A loader runs the document's own refusals, loads it into its window in the mode and shows it
// modally; true when the window saved or deleted something.
using DocumentLoader = std::function<bool(const ReopenRequest& request)>;

// Registers the reopener `name` of the table with its loader (an empty loader takes it back).
void RegisterReopener(const QString& name, DocumentLoader load);
// The same for a loader that shows its window whatever it holds.
using DocumentReopener = std::function<void(char mode, const QString& documentNo)>;
void RegisterDocumentReopener(const QString& name, DocumentReopener reopen);

// The mode the kind opens a request in: the letter itself when the table accepts it, '0'
// (browse) for any other, or 0 when the kind has no browse and refuses the letter.
char ReopenMode(const QString& name, char mode);
// The right a mode of the kind needs ("" none).
QString ReopenRight(const QString& name, char mode);

// Reopens the document through the protocol; a reopener nobody registered says that `what` is
// not provided yet.  True when the window saved or deleted something: the caller reloads.
bool ReopenDocument(const QString& name, char mode, const QString& documentNo, const QString& what);
