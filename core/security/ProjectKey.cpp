// Assembly of the project key.
#include "core/security/ProjectKey.h"

#include "core/security/ProjectKeyData.h"

#include <openssl/crypto.h>

#include <cstdint>

namespace ProjectKey {

// XORs each stored byte with bits 16–23 of a 32-bit linear congruential state seeded by kMaskSeed.
// The same data always rebuilds the same key.
QByteArray Build()
{
    QByteArray key(ProjectKeyData::kLength, '\0');
    std::uint32_t state = ProjectKeyData::kMaskSeed;
    for (int i = 0; i < ProjectKeyData::kLength; ++i) {
        state = state * 1103515245u + 12345u;
        const unsigned mask = (state >> 16) & 0xFFu;
        key[i] = static_cast<char>(ProjectKeyData::kMixed[i] ^ mask);
    }
    return key;
}

// Clears after overwriting, so the caller's array ends up empty. An already empty array is only
// cleared.
void Wipe(QByteArray& key)
{
    if (!key.isEmpty())
        OPENSSL_cleanse(key.data(), static_cast<std::size_t>(key.size()));
    key.clear();
}

} // namespace ProjectKey
