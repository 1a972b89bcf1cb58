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

// A secret kept in clear was replaced by its hash just now.
void NoteClearSecretReplaced();
// True once after a note (and forgets it).
bool TakeClearSecretReplaced();
