#pragma once

// Password digests. New digests are Argon2id strings ($argon2id$v=19$...); the legacy
// unsalted SHA-256 hex digest (64 lower-case hex characters) still verifies.

#include <QString>

namespace tovel {

// A new salted Argon2id string for `password` (its UTF-8 bytes).
QString hash_password(const QString& password);

// True when `password` matches `stored`, an Argon2id string or a legacy SHA-256 hex digest.
bool verify_password(const QString& password, const QString& stored);

// True when `stored` should be replaced by hash_password() after a successful sign-in
// (a legacy digest, or Argon2id with weaker limits than today's).
bool needs_rehash(const QString& stored);

// A password of `length` characters drawn at random from letters and digits that cannot be
// mistaken for one another (no 0/O, 1/l/I), for a first sign-in.
QString random_password(int length = 12);

// The legacy digest: lower-case hex SHA-256 of the UTF-8 bytes.
QString legacy_sha256_hex(const QString& password);

} // namespace tovel
