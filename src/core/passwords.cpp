#include "core/passwords.h"

#include <QByteArray>
#include <sodium.h>
#include <stdexcept>

namespace tovel {

namespace {

// Interactive limits: about a tenth of a second a sign-in here, which is what a till can spare.
constexpr unsigned long long ops_limit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t mem_limit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

void ensure_sodium()
{
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium cannot be initialised");
}

bool is_legacy_digest(const QString& stored)
{
    if (stored.size() != 2 * crypto_hash_sha256_BYTES)
        return false;
    for (QChar c : stored)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    return true;
}

bool is_argon2id(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

} // namespace

QString hash_password(const QString& password)
{
    ensure_sodium();
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()), ops_limit, mem_limit,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw std::runtime_error("not enough memory to compute a password digest");
    return QString::fromLatin1(out);
}

bool verify_password(const QString& password, const QString& stored)
{
    ensure_sodium();
    const QByteArray utf8 = password.toUtf8();
    if (is_argon2id(stored)) {
        const QByteArray s = stored.toLatin1();
        return crypto_pwhash_str_verify(s.constData(), utf8.constData(), static_cast<unsigned long long>(utf8.size()))
               == 0;
    }
    if (is_legacy_digest(stored)) {
        const QByteArray digest = legacy_sha256_hex(password).toLatin1();
        const QByteArray want = stored.toLatin1();
        return sodium_memcmp(digest.constData(), want.constData(), static_cast<size_t>(want.size())) == 0;
    }
    return false;
}

bool needs_rehash(const QString& stored)
{
    ensure_sodium();
    if (!is_argon2id(stored))
        return true;
    const QByteArray s = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(s.constData(), ops_limit, mem_limit) != 0;
}

QString random_password(int length)
{
    ensure_sodium();
    static constexpr char alphabet[] = "abcdefghijkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    QString password;
    for (int i = 0; i < length; ++i)
        password += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
    return password;
}

QString legacy_sha256_hex(const QString& password)
{
    ensure_sodium();
    const QByteArray utf8 = password.toUtf8();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(utf8.constData()),
                       static_cast<unsigned long long>(utf8.size()));
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return QString::fromLatin1(hex);
}

} // namespace tovel
