/*
 * Seals a payload into an enciphered container and opens one in place, using a fresh codec keyed
 * for each call. Sizes are checked against the limits before they are narrowed to int.
 */
#include "foundation/Container.h"

#include <algorithm>

#include "foundation/Crypt.h"

namespace Crypt {
namespace {

void Key(bf& codec, ByteView key) {
    codec.SetKey(key.data(), static_cast<unsigned>(std::min<std::size_t>(key.size(), UINT_MAX)));
}

}  // namespace

std::vector<unsigned char> SealContainer(ByteView payload, ByteView key) {
    // An empty result means refusal, since even a payload of 0 bytes seals to 8.
    if (payload.size() > kMaxContainerPayload) return {};
    bf codec;
    Key(codec, key);
    const int n = static_cast<int>(payload.size());
    std::vector<unsigned char> sealed(static_cast<std::size_t>(codec.GetEncryptLength(n)), 0);
    int length = 0;
    codec.Encrypt(payload.data(), n, sealed.data(), length);
    return sealed;
}

bool OpenContainer(std::vector<unsigned char>& bytes, ByteView key) {
    // The codec accepts an empty buffer, but no bytes are no container.
    if (bytes.empty() || bytes.size() > kMaxContainerLength) return false;
    bf codec;
    Key(codec, key);
    const int n = codec.Decrypt(bytes.data(), static_cast<int>(bytes.size()));
    // A failed check can leave bytes already deciphered, so the caller must not reuse them as the
    // container.
    if (n < 0) return false;
    bytes.resize(static_cast<std::size_t>(n));
    return true;
}

}  // namespace Crypt
