// The database never holds its password: only a salted, slow one-way hash of it
// (Argon2id, in the standard "$argon2id$..." form). Files of earlier programs
// hold the password text itself; such a value is still accepted, compared
// exactly, until the next save replaces it by a verifier.
#pragma once

#include <QString>

namespace PasswordVerifier {

// A new verifier for a password (a fresh random salt every time).
QString Create(const QString& password);
// Whether the typed text matches the stored verifier or legacy password text.
bool Check(const QString& stored, const QString& typed);
// A stored value that is not a verifier: shorter than 16 characters or without
// the "$argon2id$" prefix.
bool IsLegacyText(const QString& stored);

}  // namespace PasswordVerifier
