/*
 * Turns secrets into salted hash texts, checks typed text against them, and remembers that the
 * database file owes a rewrite once a clear secret was replaced. Checking repeats the derivation
 * with the salt and rounds read out of the stored text. The debt lives in a flag of the running
 * program and, for an embedded Firebird file, in a marker file beside it: one call sets both, one
 * asks, and a last one removes the marker.
 */
#include "common/secret_hash.h"

#include "core/app_setup.h"
#include "core/connection.h"
#include "core/fb_service_login.h"
#include "core/sql_exec.h"
#include "core/swap_files.h"
#include "core/sys_para.h"

#include <QFile>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>
#include <utility>

namespace {
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kRounds = 60000;
constexpr int kSaltBytes = 12;
constexpr int kHashBytes = 24;

QByteArray derive(const QString& secret, const QByteArray& salt, int rounds, int length) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, secret.toUtf8(), salt, rounds, length);
}

// Equal length and content, compared without an early exit.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i) diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}
}  // namespace

QString HashSecret(const QString& secret) {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Filled as 32-bit words, 12 / 4 = 3 of them, so kSaltBytes must stay a multiple of 4 or the
    // last bytes stay uninitialised.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), kSaltBytes / 4);
    const QByteArray hash = derive(secret, salt, kRounds, kHashBytes);
    // Base64 has no '$', so the text splits back into four parts. With these sizes it is 13 + 5 +
    // 16 + 32 characters and three '$', 69 in all.
    return kScheme + '$' + QString::number(kRounds) + '$' + QString::fromLatin1(salt.toBase64()) + '$' +
           QString::fromLatin1(hash.toBase64());
}

bool IsSecretHash(const QString& stored) {
    const QStringList parts = stored.split('$');
    return parts.size() == 4 && parts[0] == kScheme && parts[1].toInt() > 0;
}

bool SecretMatches(const QString& stored, const QString& typed) {
    if (!IsSecretHash(stored)) return false;
    const QStringList parts = stored.split('$');
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray hash = QByteArray::fromBase64(parts[3].toLatin1());
    // An empty hash would equal an empty derivation, and any typed text would match.
    if (salt.isEmpty() || hash.isEmpty()) return false;
    return sameBytes(derive(typed, salt, parts[1].toInt(), static_cast<int>(hash.size())), hash);
}

bool DrawerPasswordMatches(const QString& typed) {
    // No password set: the drawer opens on an empty entry, as it always did.
    if (SysPara.PosB_DWP.isEmpty()) return typed.isEmpty();
    return SecretMatches(SysPara.PosB_DWP, typed);
}

namespace {
bool replaced = false;

// Only the embedded engine's file is rewritten here (a server's file is the server's), and
// only a program with a home folder has one.
QString noteOnDisk() {
    if (AppSetup.AppPath.isEmpty() || !AppSetup.IsFirebird() || !FirebirdServiceLogin().host.isEmpty()) return QString();
    return SwapFilesBeside(FirebirdDbFile()).rewritePending;
}
}  // namespace

void NoteClearSecretReplaced() {
    replaced = true;
    const QString note = noteOnDisk();
    if (note.isEmpty()) return;
    // Its being there is all it says.
    QFile file(note);
    if (!file.open(QIODevice::WriteOnly)) WriteErrorLog(QStringLiteral("note ") + note, QStringLiteral("  ") + file.errorString());
}

bool TakeClearSecretReplaced() {
    const QString note = noteOnDisk();
    // The flag is cleared even when the marker file exists; the marker keeps the answer true until
    // ClearSecretRewriteDone.
    return std::exchange(replaced, false) || (!note.isEmpty() && QFile::exists(note));
}

void ClearSecretRewriteDone() {
    if (const QString note = noteOnDisk(); !note.isEmpty()) QFile::remove(note);
}
