// The protected container decoder under both keys, on any bytes.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "FuzzCheck.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/Crypt.h"

namespace {

using Bytes = std::vector<unsigned char>;

Bytes KeyBytes(bool userKey) {
    if (userKey) return Crypt::UserKey("fuzz-user");
    return Bytes(Crypt::ContainerKey().begin(), Crypt::ContainerKey().end());
}

Bytes Seal(Crypt::bf& codec, const unsigned char* data, int n) {
    Bytes out(static_cast<std::size_t>(codec.GetEncryptLength(n)), 0);
    int length = 0;
    codec.Encrypt(data, n, out.data(), length);
    FUZZ_CHECK(length == static_cast<int>(out.size()));
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > (1u << 20)) return 0;
    const int length = static_cast<int>(size);
    const Bytes input(data, data + size);
    for (bool userKey : {false, true}) {
        const Bytes key = KeyBytes(userKey);
        Crypt::bf codec;
        codec.SetKey(key.data(), static_cast<unsigned>(key.size()));

        Bytes buffer = input;
        const int n = codec.Decrypt(buffer.data(), length);
        if (size == 0) FUZZ_CHECK(n == 0);
        if (size % 8 != 0) FUZZ_CHECK(n == -1 && buffer == input);
        FUZZ_CHECK(n >= -1 && n < length + (size == 0 ? 1 : 0));
        if (n > 0) {
            // An accepted container is exactly as long as sealing its payload makes it,
            // and the payload seals and opens again unchanged.
            FUZZ_CHECK(codec.GetEncryptLength(n) == length);
            Bytes again = Seal(codec, buffer.data(), n);
            FUZZ_CHECK(codec.Decrypt(again.data(), length) == n);
            FUZZ_CHECK(std::equal(again.begin(), again.begin() + n, buffer.begin()));
        }

        // The one-call open agrees with the codec; no bytes at all are no container.
        Bytes opened = input;
        const bool open = Crypt::OpenContainer(opened, key);
        FUZZ_CHECK(open == (size > 0 && n >= 0));
        if (open) {
            FUZZ_CHECK(opened.size() == static_cast<std::size_t>(n));
            FUZZ_CHECK(std::equal(opened.begin(), opened.end(), buffer.begin()));
        }

        // Any bytes round-trip as a payload, and the one-call seal is the codec's.
        Bytes sealed = Seal(codec, data, length);
        FUZZ_CHECK(Crypt::SealContainer(input, key) == sealed);
        Bytes reopened = sealed;
        FUZZ_CHECK(Crypt::OpenContainer(reopened, key) && reopened == input);
        FUZZ_CHECK(codec.Decrypt(sealed.data(), static_cast<int>(sealed.size())) == length);
        FUZZ_CHECK(std::equal(input.begin(), input.end(), sealed.begin()));
    }
    return 0;
}
