// Protection of stored passwords with OpenSSL's authenticated encryption.
#include "core/security/PasswordProtection.h"

#include "core/Exception.h"
#include "core/language/TLanguageHandler.h"
#include "core/security/ProjectKey.h"

#include <QByteArray>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/rand.h>

#include <memory>

namespace PasswordProtection {

namespace {

// The key size of AES-256, the cipher used by Protect and Reveal.
constexpr int kKeyLength = 32;
// The nonce length is never set on the cipher context, so it must equal the GCM default of 12
// bytes. The nonce is stored in front of the cipher text.
constexpr int kNonceLength = 12;
// The tag is stored after the cipher text. Reveal reads it back as the last 16 bytes.
constexpr int kTagLength = 16;

// Serves both as the prefix of the stored text and as additional authenticated data, so the tag
// also covers it.
const char kMarker[] = "{dvp1}";
// Fixed derivation inputs: the stored-password key differs from the project file's key.
const char kSalt[] = "Dorvessa stored password";
// Salt and info are constant, so the same project key always derives the same key. Changing either
// one makes every stored value fail in Reveal.
const char kInfo[] = "AES-256-GCM v1";

// A derived key that wipes itself.
struct DerivedKey
{
    unsigned char bytes[kKeyLength] = {};
    // OPENSSL_cleanse is not removed by the optimizer, and the destructor also runs when Fail
    // throws.
    ~DerivedKey() { OPENSSL_cleanse(bytes, sizeof bytes); }
};

// Every failed step ends here. The user sees the localized message, and the technical text names
// the step that failed.
[[noreturn]] void Fail(const char* step)
{
    throw Exception(
        TLanguageHandler::Current().GetMessage(QStringLiteral("Comm.StoredPasswordUnreadable"),
                                               QStringLiteral("密码无法读取！")),
        QStringLiteral("stored password: %1 failed").arg(QLatin1String(step)));
}

using PkeyContext = std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)>;
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// HKDF-SHA256 of the project key.
void DeriveKey(DerivedKey& key)
{
    // The copy is wiped before the result is checked, so it is gone even when Fail throws.
    QByteArray projectKey = ProjectKey::Build();
    PkeyContext context(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr), EVP_PKEY_CTX_free);
    std::size_t length = kKeyLength;
    // The && chain stops at the first failing call. The final length check rejects a derivation
    // that wrote fewer than 32 bytes.
    const bool ok =
        context && EVP_PKEY_derive_init(context.get()) > 0 &&
        EVP_PKEY_CTX_set_hkdf_md(context.get(), EVP_sha256()) > 0 &&
        EVP_PKEY_CTX_set1_hkdf_salt(context.get(), reinterpret_cast<const unsigned char*>(kSalt),
                                    sizeof kSalt - 1) > 0 &&
        EVP_PKEY_CTX_set1_hkdf_key(context.get(),
                                   reinterpret_cast<const unsigned char*>(projectKey.constData()),
                                   static_cast<int>(projectKey.size())) > 0 &&
        EVP_PKEY_CTX_add1_hkdf_info(context.get(), reinterpret_cast<const unsigned char*>(kInfo),
                                    sizeof kInfo - 1) > 0 &&
        EVP_PKEY_derive(context.get(), key.bytes, &length) > 0 && length == kKeyLength;
    ProjectKey::Wipe(projectKey);
    if (!ok)
        Fail("key derivation");
}

const unsigned char* Bytes(const QByteArray& data)
{
    return reinterpret_cast<const unsigned char*>(data.constData());
}

} // namespace

QString Marker()
{
    return QString::fromLatin1(kMarker);
}

bool IsProtected(const QString& stored)
{
    return stored.startsWith(Marker());
}

QString Protect(const QString& password)
{
    DerivedKey key;
    DeriveKey(key);
    const QByteArray plain = password.toUtf8();
    const QByteArray marker(kMarker);
    // Laid out as nonce, cipher text, tag. GCM cipher text is as long as the plain text, so a
    // 5-byte password needs 12+5+16 = 33 bytes, which is 44 Base64 characters after the marker.
    QByteArray out(kNonceLength + plain.size() + kTagLength, '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(out.data());
    auto* cipher = nonce + kNonceLength;
    // A fresh nonce on each call makes the same password store differently each time.
    if (RAND_bytes(nonce, kNonceLength) != 1)
        Fail("nonce");
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // The first update has a null output, which feeds the marker as authenticated data only. The
    // final call produces no further bytes in GCM, and the tag is written directly after the
    // cipher text.
    const bool ok =
        context &&
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes, nonce) == 1 &&
        EVP_EncryptUpdate(context.get(), nullptr, &length, Bytes(marker),
                          static_cast<int>(marker.size())) == 1 &&
        EVP_EncryptUpdate(context.get(), cipher, &length, Bytes(plain),
                          static_cast<int>(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), cipher + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagLength,
                            cipher + plain.size()) == 1;
    if (!ok)
        Fail("encryption");
    return Marker() + QString::fromLatin1(out.toBase64());
}

QString Reveal(const QString& stored)
{
    // Text without the marker is handed back unchanged.
    if (!IsProtected(stored))
        return stored;
    // With AbortOnBase64DecodingErrors, a stray character fails the decode instead of being
    // skipped.
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        stored.mid(Marker().size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Fewer than 28 bytes cannot hold a nonce and a tag. Exactly 28 bytes is an empty password.
    if (!decoded || decoded.decoded.size() < kNonceLength + kTagLength)
        Fail("decoding");
    const QByteArray& data = decoded.decoded;
    const int plainLength = static_cast<int>(data.size()) - kNonceLength - kTagLength;
    const unsigned char* nonce = Bytes(data);
    const unsigned char* cipher = nonce + kNonceLength;
    // Copied out because the tag control call takes a non-const pointer.
    QByteArray tag = data.right(kTagLength);
    QByteArray plain(plainLength, '\0');

    DerivedKey key;
    DeriveKey(key);
    const QByteArray marker(kMarker);
    CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int length = 0;
    int finalLength = 0;
    // The same marker must be fed as authenticated data. The tag is set before DecryptFinal, which
    // checks it, so a different key or any changed byte fails here.
    const bool ok =
        context &&
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.bytes, nonce) == 1 &&
        EVP_DecryptUpdate(context.get(), nullptr, &length, Bytes(marker),
                          static_cast<int>(marker.size())) == 1 &&
        EVP_DecryptUpdate(context.get(), reinterpret_cast<unsigned char*>(plain.data()), &length,
                          cipher, plainLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagLength, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), reinterpret_cast<unsigned char*>(plain.data()) + length,
                            &finalLength) == 1;
    if (!ok)
        Fail("authentication");
    const QString password = QString::fromUtf8(plain);
    // Only the byte copy is wiped; the returned QString still holds the password.
    OPENSSL_cleanse(plain.data(), static_cast<std::size_t>(plain.size()));
    return password;
}

} // namespace PasswordProtection
