#pragma once
#include <QString>

// Secrets (passwords) are kept as salted slow hashes: "pbkdf2-sha256$<rounds>$<salt>$<hash>",
// salt and hash in base64.  The clear text is never stored, shown or logged.
QString HashSecret(const QString& secret);
bool IsSecretHash(const QString& stored);
// True when the typed text is the secret the stored hash was made from.
bool SecretMatches(const QString& stored, const QString& typed);

// The cash drawer's password (parameter PosB_DWP, asked when NPForBox is "Y").
bool DrawerPasswordMatches(const QString& typed);

// A secret kept in clear is about to be replaced by its hash: the database file is then to be
// rewritten, so that the clear text does not stay in the free space of its old record
// versions.  Noted before the change is saved; for a database file of this computer the note
// is also kept on disk beside it until the rewrite is done, so that a program ended in
// between finishes the rewrite at its next login.
void NoteClearSecretReplaced();
// True when a rewrite is owed: noted since the last call (which it forgets), or kept on disk.
bool TakeClearSecretReplaced();
// The database file was rewritten: the note on disk is dropped.
void ClearSecretRewriteDone();
