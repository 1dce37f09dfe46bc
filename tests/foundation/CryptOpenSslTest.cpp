/*
 * Checks the Crypt cipher and its container format against OpenSSL's Blowfish. One test builds the
 * plain container by hand, enciphers it with OpenSSL and compares it with what Crypt::bf seals,
 * then lets the codec open the OpenSSL result. The other leaves the container out and compares
 * single blocks over a range of key lengths. Inputs come from seeded generators, so a failure
 * repeats on the next run.
 */
#include <gtest/gtest.h>
#include <openssl/blowfish.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "foundation/ContainerKey.h"
#include "foundation/Crypt.h"

// OpenSSL's Blowfish is the independent reference: plain big-endian ECB.
namespace {

using Bytes = std::vector<unsigned char>;

Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<unsigned char>(gen());
    return out;
}

// Converts between the codec's byte order and plain ECB order in both directions, since applying
// it twice gives back the input: 01 02 03 04 becomes 04 03 02 01. A tail of fewer than four bytes
// keeps its order.
Bytes ReverseEveryGroupOfFour(Bytes data) {
    for (std::size_t i = 0; i + 4 <= data.size(); i += 4) {
        std::reverse(data.begin() + static_cast<long>(i), data.begin() + static_cast<long>(i) + 4);
    }
    return data;
}

Bytes OpenSslEcb(const Bytes& key, Bytes data, int direction) {
    BF_KEY schedule;
    BF_set_key(&schedule, static_cast<int>(key.size()), key.data());
    for (std::size_t i = 0; i + 8 <= data.size(); i += 8) {
        BF_ecb_encrypt(data.data() + i, data.data() + i, &schedule, direction);
    }
    return data;
}

// The plain container built by hand, not by the codec.
Bytes PlainContainer(const Bytes& payload) {
    std::uint16_t crc = 0;
    for (unsigned char byte : payload) {
        crc ^= static_cast<std::uint16_t>(byte << 8);
        for (int i = 0; i < 8; ++i) {
            // The cast drops the bit shifted out at the top, which keeps the remainder at 16 bits.
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        }
    }
    // Five payload bytes and two checksum bytes make seven, so only the trailer follows and the
    // container has 8 bytes. With a payload of six, seven zeros go in before the trailer and it
    // has 16.
    Bytes plain = payload;
    plain.push_back(static_cast<unsigned char>(crc >> 8));
    plain.push_back(static_cast<unsigned char>(crc));
    while ((plain.size() + 1) % 8 != 0) plain.push_back(0);
    plain.push_back(static_cast<unsigned char>(payload.size() % 8));
    return plain;
}

}  // namespace

TEST(CryptAgainstOpenSsl, StoredGroupsAreByteReversedBigEndianEcb) {
    const Bytes containerKey(Crypt::ContainerKey().begin(), Crypt::ContainerKey().end());
    const std::vector<Bytes> keys = {containerKey, Crypt::UserKey(""), Crypt::UserKey("u-1234567"),
                                     RandomBytes(56, 1), RandomBytes(72, 2)};
    for (const Bytes& key : keys) {
        // With the three extra bytes, 5 and 13 exactly fill one and two blocks, while 6 and 14
        // spill into the next.
        for (std::size_t n : {0u, 5u, 6u, 8u, 13u, 14u, 64u, 1000u}) {
            SCOPED_TRACE(testing::Message() << "key length " << key.size() << " payload " << n);
            const Bytes payload = RandomBytes(n, static_cast<std::uint32_t>(n * 31 + key.size()));
            Crypt::bf codec;
            codec.SetKey(key.data(), static_cast<unsigned>(key.size()));
            Bytes sealed(static_cast<std::size_t>(codec.GetEncryptLength(static_cast<int>(n))), 0);
            int length = 0;
            codec.Encrypt(payload.data(), static_cast<int>(n), sealed.data(), length);

            const Bytes reference = OpenSslEcb(key, PlainContainer(payload), BF_ENCRYPT);
            EXPECT_EQ(ReverseEveryGroupOfFour(sealed), reference);

            // And a container enciphered by OpenSSL opens with the codec.
            Bytes foreign = ReverseEveryGroupOfFour(reference);
            // Decrypt returns the payload size but cannot shrink the buffer, so the comparison
            // below covers only the first n bytes.
            ASSERT_EQ(codec.Decrypt(foreign.data(), static_cast<int>(foreign.size())),
                      static_cast<int>(n));
            EXPECT_TRUE(std::equal(payload.begin(), payload.end(), foreign.begin()));
        }
    }
}

TEST(CryptAgainstOpenSsl, SingleBlocksMatchForManyKeyLengths) {
    // The lengths run 1, 4, 7 up to 79. Blowfish uses at most 72 key bytes, so 73, 76 and 79 check
    // that both sides stop at the same byte.
    for (std::size_t keyLength = 1; keyLength <= 80; keyLength += 3) {
        const Bytes key = RandomBytes(keyLength, static_cast<std::uint32_t>(keyLength));
        const Bytes block = RandomBytes(8, static_cast<std::uint32_t>(keyLength + 500));
        Crypt::BLOWFISH_CTX ctx;
        Crypt::Blowfish_Init(&ctx, key.data(), static_cast<int>(keyLength));
        // Blowfish_Encrypt takes the two halves as numbers, so reading them big-endian is enough
        // and no groups are reversed here.
        std::uint32_t l = (std::uint32_t(block[0]) << 24) | (std::uint32_t(block[1]) << 16) |
                          (std::uint32_t(block[2]) << 8) | block[3];
        std::uint32_t r = (std::uint32_t(block[4]) << 24) | (std::uint32_t(block[5]) << 16) |
                          (std::uint32_t(block[6]) << 8) | block[7];
        Crypt::Blowfish_Encrypt(&ctx, &l, &r);
        const Bytes reference = OpenSslEcb(key, block, BF_ENCRYPT);
        const Bytes ours = {
            static_cast<unsigned char>(l >> 24), static_cast<unsigned char>(l >> 16),
            static_cast<unsigned char>(l >> 8),  static_cast<unsigned char>(l),
            static_cast<unsigned char>(r >> 24), static_cast<unsigned char>(r >> 16),
            static_cast<unsigned char>(r >> 8),  static_cast<unsigned char>(r)};
        EXPECT_EQ(ours, reference) << "key length " << keyLength;
    }
}
