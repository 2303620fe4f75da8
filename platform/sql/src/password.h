// Salted password hashes for the SQLite users table: the file never holds a
// password, only "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
#ifndef QELSQL_PASSWORD_H
#define QELSQL_PASSWORD_H

#include <string>

namespace qelsql {

// A new stored form for password, with a fresh random salt.  Empty when the
// system's random source fails.
std::string HashPassword(const std::string& password);

// True when password matches the stored form (false for any stored text
// that is not of the form above).  A pair that matched once in this process
// is answered again without the derivation.
bool VerifyPassword(const std::string& password, const std::string& stored);

}  // namespace qelsql

#endif
