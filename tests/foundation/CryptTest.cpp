/*
 * Tests the Blowfish core, the checksum, the key helpers and the container made from them, from
 * the inside out. The cipher is held to known vectors and the checksum to a bitwise version; the
 * container tests rebuild the expected plain bytes by hand and undo just the block layer to
 * compare. The last group checks that SealContainer and OpenContainer agree with the Crypt::bf
 * codec. A codec is keyed before it seals or opens, and Decrypt and OpenContainer work in the
 * caller's buffer, so a test that needs the sealed bytes again keeps a copy.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "foundation/Crypt.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Reads two digits per byte, so "4EF9" gives 4E F9. The bound i + 1 < size handles empty text and
// drops an unpaired last digit.
Bytes FromHex(const std::string& hex) {
    Bytes out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// Needs four bytes from position at onwards; there is no bounds check. The casts come before the
// shifts because a byte of 0x80 or more shifted left by 24 would not fit a signed int.
std::uint32_t Be32(const Bytes& b, std::size_t at) {
    return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) |
           (std::uint32_t(b[at + 2]) << 8) | std::uint32_t(b[at + 3]);
}

Bytes RandomBytes(std::size_t n, std::uint32_t seed) {
    std::mt19937 gen(seed);
    Bytes out(n);
    for (auto& b : out) b = static_cast<unsigned char>(gen());
    return out;
}

void Key(Crypt::bf& codec, const Bytes& key) {
    codec.SetKey(key.data(), static_cast<unsigned>(key.size()));
}

void KeyWithContainerKey(Crypt::bf& codec) {
    codec.SetKey(Crypt::ContainerKey().data(), Crypt::kContainerKeyLength);
}

// The codec must already have its key. The buffer is sized by GetEncryptLength before Encrypt
// writes to it, so the two have to agree on the length.
Bytes Seal(Crypt::bf& codec, const Bytes& payload) {
    Bytes out(static_cast<std::size_t>(codec.GetEncryptLength(static_cast<int>(payload.size()))));
    // Starts at a value no container can have, so the check below also proves that Encrypt set it.
    int length = -1;
    codec.Encrypt(payload.data(), static_cast<int>(payload.size()), out.data(), length);
    EXPECT_EQ(length, static_cast<int>(out.size()));
    return out;
}

// A namespace-scope object, so Crypt::ContainerKey() is called during static initialisation and
// has to work that early.
const Bytes kContainerKey(Crypt::ContainerKey().begin(), Crypt::ContainerKey().end());

// The container as the codec's own steps make it.
Bytes CodecSeal(const Bytes& payload, const Bytes& key) {
    // A fresh codec for each call keeps any earlier key out of the result.
    Crypt::bf codec;
    Key(codec, key);
    return Seal(codec, payload);
}

// Bit-at-a-time CRC-16/XMODEM, independent of the table the codec uses.
std::uint16_t SlowCrc(const Bytes& data) {
    std::uint16_t crc = 0;
    for (unsigned char byte : data) {
        crc ^= static_cast<std::uint16_t>(byte << 8);
        for (int i = 0; i < 8; ++i) {
            // When the top bit is set, the shift pushes it out and the polynomial is folded in:
            // 0x8000 becomes 0x1021. The cast removes the bit that went past 16.
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        }
    }
    return crc;
}

// The standard Blowfish ECB table: key, plaintext, ciphertext (8 bytes each, big-endian).
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// The keys in this table are all 8 bytes long, so the rows say nothing about other key lengths.
const Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"3849674C2602319E", "51454B582DDF440A", "A25E7856CF2651EB"},
    {"04B915BA43FEB5B6", "42FD443059577FA2", "353882B109CE8F1A"},
    {"0113B970FD34F2CE", "059B5E0851CF143A", "48F4D0884C379918"},
    {"0170F175468FB5E6", "0756D8E0774761D2", "432193B78951FC98"},
    {"43297FAD38E373FE", "762514B829BF486A", "13F04154D69D1AE5"},
    {"07A7137045DA2A16", "3BDD119049372802", "2EEDDA93FFD39C79"},
    {"04689104C2FD3B2F", "26955F6835AF609A", "D887E0393C2DA6E3"},
    {"37D06BB516CB7546", "164D5E404F275232", "5F99D04F5B163969"},
    {"1F08260D1AC2465E", "6B056E18759F5CCA", "4A057A3B24D3977B"},
    {"584023641ABA6176", "004BD6EF09176062", "452031C1E4FADA8E"},
    {"025816164629B007", "480D39006EE762F2", "7555AE39F59B87BD"},
    {"49793EBC79B3258F", "437540C8698F3CFA", "53C55F9CB49FC019"},
    {"4FB05E1515AB73A7", "072D43A077075292", "7A8E7BFA937E89A3"},
    {"49E95D6D4CA229BF", "02FE55778117F12A", "CF9C5D7A4986ADB5"},
    {"018310DC409B26D6", "1D9D5C5018F728C2", "D1ABB290658BC778"},
    {"1C587F1C13924FEF", "305532286D6F295A", "55CB3774D13EF201"},
    {"0101010101010101", "0123456789ABCDEF", "FA34EC4847B268B2"},
    {"1F1F1F1F0E0E0E0E", "0123456789ABCDEF", "A790795108EA3CAE"},
    {"E0FEE0FEF1FEF1FE", "0123456789ABCDEF", "C39E072D9FAC631D"},
    {"0000000000000000", "FFFFFFFFFFFFFFFF", "014933E0CDAFF6E4"},
    {"FFFFFFFFFFFFFFFF", "0000000000000000", "F21E9A77B71C49BC"},
    {"0123456789ABCDEF", "0000000000000000", "245946885754369A"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

}  // namespace

TEST(Blowfish, PublishedEcbVectors) {
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(std::string("key ") + v.key + " plain " + v.plain);
        const Bytes key = FromHex(v.key), plain = FromHex(v.plain), cipher = FromHex(v.cipher);
        Crypt::BLOWFISH_CTX ctx;
        Crypt::Blowfish_Init(&ctx, key.data(), static_cast<int>(key.size()));
        std::uint32_t l = Be32(plain, 0), r = Be32(plain, 4);
        // Both calls replace l and r in place, so the decryption below starts from the ciphertext
        // just checked and must return to the plaintext.
        Crypt::Blowfish_Encrypt(&ctx, &l, &r);
        EXPECT_EQ(l, Be32(cipher, 0));
        EXPECT_EQ(r, Be32(cipher, 4));
        Crypt::Blowfish_Decrypt(&ctx, &l, &r);
        EXPECT_EQ(l, Be32(plain, 0));
        EXPECT_EQ(r, Be32(plain, 4));
    }
}

// Blowfish mixes the key into 18 words of 4 bytes, 72 in all, and starts again at the first key
// byte when the key is shorter. A 73rd byte is therefore never reached, while with 71 bytes the
// last position takes key[0] instead of key[71].
TEST(Blowfish, KeyBytesPastTheSeventySecondHaveNoEffect) {
    Bytes key = RandomBytes(72, 7);
    Bytes longer = key;
    longer.push_back(0x55);
    Bytes shorter(key.begin(), key.end() - 1);
    Crypt::BLOWFISH_CTX a, b, c;
    Crypt::Blowfish_Init(&a, key.data(), 72);
    Crypt::Blowfish_Init(&b, longer.data(), 73);
    Crypt::Blowfish_Init(&c, shorter.data(), 71);
    std::uint32_t la = 1, ra = 2, lb = 1, rb = 2, lc = 1, rc = 2;
    Crypt::Blowfish_Encrypt(&a, &la, &ra);
    Crypt::Blowfish_Encrypt(&b, &lb, &rb);
    Crypt::Blowfish_Encrypt(&c, &lc, &rc);
    EXPECT_EQ(la, lb);
    EXPECT_EQ(ra, rb);
    // One half alone might agree by chance, so the test fails only if both halves are equal.
    EXPECT_FALSE(la == lc && ra == rc);
}

TEST(Crc16, XmodemCheckValueAndTable) {
    const std::string digits = "123456789";
    // 0x31C3 is the published check value of CRC-16/XMODEM for these nine digits.
    EXPECT_EQ(Crypt::Crc16(digits.data(), digits.size()), 0x31C3);
    // A null pointer is allowed when the length is zero, and the result is the starting value 0.
    EXPECT_EQ(Crypt::Crc16(nullptr, 0), 0);
    for (std::size_t n : {1u, 2u, 255u, 256u, 1000u}) {
        const Bytes data = RandomBytes(n, static_cast<std::uint32_t>(n));
        EXPECT_EQ(Crypt::Crc16(data.data(), data.size()), SlowCrc(data)) << n;
    }
}

TEST(ContainerKey, BytesOfTheBuildSettingAndUserKey) {
    const Bytes expected = FromHex(TESSARION_CONTAINER_KEY);
    // An ASSERT, because comparing the contents makes sense only when the build setting decodes to
    // a key of the right length.
    ASSERT_EQ(expected.size(), Crypt::kContainerKeyLength);
    EXPECT_EQ(Bytes(Crypt::ContainerKey().begin(), Crypt::ContainerKey().end()), expected);

    // A user key is the characters of the id plus a zero byte, so even an empty id gives a key of
    // one byte.
    EXPECT_EQ(Crypt::UserKey("ab7"), (Bytes{'a', 'b', '7', 0}));
    EXPECT_EQ(Crypt::UserKey(""), Bytes{0});
}

TEST(Container, LengthsAndPlainLayout) {
    struct Case {
        int payload;
        int container;
    };
    // A container holds the payload, two checksum bytes and one trailer byte, rounded up to whole
    // blocks. A payload of 5 needs 8 bytes, 6 needs 9 and so gets 16, and 128 needs 131 and gets
    // 136.
    const Case cases[] = {{0, 8},   {1, 8},   {5, 8},   {6, 16},  {8, 16},   {13, 16},
                          {14, 24}, {16, 24}, {21, 24}, {22, 32}, {128, 136}};
    Crypt::bf codec;
    KeyWithContainerKey(codec);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.payload);
        EXPECT_EQ(codec.GetEncryptLength(c.payload), c.container);
        const Bytes payload = RandomBytes(static_cast<std::size_t>(c.payload), 3);
        Bytes sealed = Seal(codec, payload);
        ASSERT_EQ(static_cast<int>(sealed.size()), c.container);

        // Undo only the block layer to see the plain container.
        codec.DecryptData(sealed.data(), static_cast<unsigned>(sealed.size()));
        const std::uint16_t crc = SlowCrc(payload);
        Bytes plain = payload;
        plain.push_back(static_cast<unsigned char>(crc >> 8));
        plain.push_back(static_cast<unsigned char>(crc & 0xFF));
        // Zeros fill the space up to the last byte, which is kept for the trailer. For a payload
        // of 6 that is 8 bytes grown to 15; for 5 there are already 7 and nothing is added.
        plain.resize(static_cast<std::size_t>(c.container - 1), 0);
        // The trailer holds the payload length modulo 8. Together with the container length it
        // gives the payload length back: in 16 bytes, a trailer of 6 means 6, 0 means 8 and 5
        // means 13.
        plain.push_back(static_cast<unsigned char>(c.payload % 8));
        EXPECT_EQ(sealed, plain);
    }
}

// With no payload the checksum, the padding and the trailer are all zero. An empty payload still
// takes one whole block, and opening it returns 0, which is success and not the -1 of a refusal.
TEST(Container, EmptyPayloadIsEightZeroBytesBeforeCiphering) {
    Crypt::bf codec;
    KeyWithContainerKey(codec);
    Bytes sealed = Seal(codec, {});
    ASSERT_EQ(sealed.size(), 8u);
    // Decrypt changes the buffer it is given, so it gets a copy and sealed stays enciphered for
    // DecryptData below.
    Bytes copy = sealed;
    EXPECT_EQ(codec.Decrypt(copy.data(), 8), 0);
    codec.DecryptData(sealed.data(), 8);
    EXPECT_EQ(sealed, Bytes(8, 0));
}

TEST(Container, RoundTripsEveryShortLengthAndLargeOnes) {
    std::vector<std::size_t> lengths;
    for (std::size_t n = 0; n <= 64; ++n) lengths.push_back(n);
    // 4093 and 65541 fill their containers without padding, since adding three gives 4096 and
    // 65544, both multiples of 8. 256 and 4096 need padding.
    for (std::size_t n : {255u, 256u, 4093u, 4096u, 65536u + 5u, 1048576u}) lengths.push_back(n);
    const Bytes userKey = Crypt::UserKey("player-42");
    for (std::size_t n : lengths) {
        SCOPED_TRACE(n);
        const Bytes payload = RandomBytes(n, static_cast<std::uint32_t>(n + 100));
        for (int withUserKey = 0; withUserKey < 2; ++withUserKey) {
            Crypt::bf writer;
            withUserKey ? Key(writer, userKey) : KeyWithContainerKey(writer);
            Bytes sealed = Seal(writer, payload);
            // A second codec opens the container, so the round trip cannot depend on state left
            // over from sealing.
            Crypt::bf reader;
            withUserKey ? Key(reader, userKey) : KeyWithContainerKey(reader);
            const int result = reader.Decrypt(sealed.data(), static_cast<int>(sealed.size()));
            ASSERT_EQ(result, static_cast<int>(n));
            EXPECT_TRUE(std::equal(payload.begin(), payload.end(), sealed.begin()));
        }
    }
}

TEST(Container, EncryptMayWorkInPlace) {
    Crypt::bf codec;
    KeyWithContainerKey(codec);
    const Bytes payload = RandomBytes(37, 9);
    // 37 bytes plus three make exactly 40, so the buffer has room for the payload and the
    // container in the same place.
    Bytes buffer(static_cast<std::size_t>(codec.GetEncryptLength(37)), 0);
    std::copy(payload.begin(), payload.end(), buffer.begin());
    int length = 0;
    codec.Encrypt(buffer.data(), 37, buffer.data(), length);
    EXPECT_EQ(buffer, Seal(codec, payload));
}

// Sealing 29 bytes gives 32, so 256 single-bit changes are tried. A changed bit garbles its whole
// 8-byte block once deciphered, and the checksum or trailer must then fail. A 16-bit checksum can
// match by chance, so the fixed seed matters: for a given key the same garbled blocks are tried on
// each run.
TEST(Container, EveryBitFlipIsRejected) {
    Crypt::bf codec;
    KeyWithContainerKey(codec);
    const Bytes sealed = Seal(codec, RandomBytes(29, 11));
    for (std::size_t bit = 0; bit < sealed.size() * 8; ++bit) {
        Bytes damaged = sealed;
        // Bit 13, for example, is in byte 1 under the mask 0x20.
        damaged[bit / 8] ^= static_cast<unsigned char>(1u << (bit % 8));
        EXPECT_EQ(codec.Decrypt(damaged.data(), static_cast<int>(damaged.size())), -1) << bit;
    }
}

TEST(Container, WrongKeyIsRejected) {
    Crypt::bf alice, bob, shipped;
    Key(alice, Crypt::UserKey("alice"));
    Key(bob, Crypt::UserKey("bob"));
    KeyWithContainerKey(shipped);
    for (std::size_t n : {0u, 5u, 6u, 40u, 333u}) {
        const Bytes save = Seal(alice, RandomBytes(n, 5));
        Bytes copy = save;
        EXPECT_EQ(bob.Decrypt(copy.data(), static_cast<int>(copy.size())), -1) << n;
        // The failed attempt above may already have deciphered the copy in place, so the next key
        // needs the original bytes again.
        copy = save;
        EXPECT_EQ(shipped.Decrypt(copy.data(), static_cast<int>(copy.size())), -1) << n;
    }
    // The terminating zero is part of the user key.
    Crypt::bf withoutZero;
    // Five characters here, against the six bytes that UserKey("alice") gives.
    withoutZero.SetKey("alice", 5);
    Bytes save = Seal(alice, RandomBytes(50, 6));
    EXPECT_EQ(withoutZero.Decrypt(save.data(), static_cast<int>(save.size())), -1);
}

TEST(Container, OneByteUserKeyWorks) {
    Crypt::bf codec;
    Key(codec, Crypt::UserKey(""));
    const Bytes payload = RandomBytes(19, 1);
    Bytes sealed = Seal(codec, payload);
    EXPECT_EQ(codec.Decrypt(sealed.data(), static_cast<int>(sealed.size())), 19);
}

TEST(Container, BadLengthsAreRefusedWithoutTouchingTheBuffer) {
    Crypt::bf codec;
    KeyWithContainerKey(codec);
    Bytes buffer = RandomBytes(64, 2);
    const Bytes original = buffer;
    // -8 and -64 are multiples of 8, so a test for divisibility alone would let them through. 4
    // and 12 are whole four-byte groups but not whole blocks.
    for (int length : {-1, -8, -64, 1, 3, 4, 7, 9, 12, 15, 63}) {
        EXPECT_EQ(codec.Decrypt(buffer.data(), length), -1) << length;
        EXPECT_EQ(buffer, original) << length;
    }
    // Zero length is not an error at this level: it gives 0, and the pointer may even be null.
    EXPECT_EQ(codec.Decrypt(buffer.data(), 0), 0);
    EXPECT_EQ(buffer, original);
    EXPECT_EQ(codec.Decrypt(nullptr, 0), 0);
}

TEST(Container, BadTrailersAreRejected) {
    Crypt::bf codec;
    KeyWithContainerKey(codec);
    // Plain containers with a valid checksum for the payload the trailer would claim
    // are still refused when the trailer itself cannot occur.
    struct Case {
        std::size_t length;
        unsigned char trailer;
    };
    // Eight bytes hold at most five of payload, so a remainder of 6 or 7 cannot occur there. The
    // other trailers are 8 or more, which no length modulo 8 can be; 0x80 and 0xFF also have the
    // top bit set and would be negative if read as signed bytes.
    const Case cases[] = {{8, 6},  {8, 7},   {8, 8},     {8, 9},
                          {16, 8}, {16, 15}, {24, 0x80}, {32, 0xFF}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " / " << int(c.trailer));
        // The checksum of any number of zero bytes is 0, so the zeros where it belongs match
        // whatever payload length is assumed. Only the trailer can cause the refusal.
        Bytes plain(c.length, 0);
        plain.back() = c.trailer;
        codec.EncryptData(plain.data(), static_cast<unsigned>(plain.size()));
        EXPECT_EQ(codec.Decrypt(plain.data(), static_cast<int>(plain.size())), -1);
    }
}

TEST(Container, BlockLayerLeavesAPartialTailAlone) {
    Crypt::bf codec;
    KeyWithContainerKey(codec);
    // 13 bytes are one whole block and a tail of five. EncryptData must change the first eight and
    // leave the rest, and DecryptData must split the buffer in the same way to restore it.
    Bytes buffer = RandomBytes(13, 4);
    const Bytes original = buffer;
    codec.EncryptData(buffer.data(), 13);
    EXPECT_NE(Bytes(buffer.begin(), buffer.begin() + 8),
              Bytes(original.begin(), original.begin() + 8));
    EXPECT_EQ(Bytes(buffer.begin() + 8, buffer.end()), Bytes(original.begin() + 8, original.end()));
    codec.DecryptData(buffer.data(), 13);
    EXPECT_EQ(buffer, original);
}

TEST(SealAndOpen, SealIsTheCodecsContainerAndOpensBackInPlace) {
    const Bytes keys[] = {kContainerKey, Crypt::UserKey("player-42"), Crypt::UserKey("")};
    for (const Bytes& key : keys) {
        for (std::size_t n : {0u, 1u, 5u, 6u, 8u, 13u, 14u, 64u, 4093u}) {
            SCOPED_TRACE(testing::Message() << "key of " << key.size() << " bytes, payload " << n);
            const Bytes payload = RandomBytes(n, static_cast<std::uint32_t>(n + key.size()));
            Bytes sealed = Crypt::SealContainer(payload, key);
            EXPECT_EQ(sealed, CodecSeal(payload, key));
            ASSERT_TRUE(Crypt::OpenContainer(sealed, key));
            // OpenContainer cuts the vector down to the payload, unlike Decrypt, so whole vectors
            // can be compared.
            EXPECT_EQ(sealed, payload);
        }
    }
    // The array form of the container key is the same key as its bytes.
    EXPECT_EQ(Crypt::SealContainer(std::string("abc"), Crypt::ContainerKey()),
              CodecSeal(Bytes{'a', 'b', 'c'}, kContainerKey));
}

TEST(SealAndOpen, OpenRefusesWhatIsNoContainer) {
    const Bytes key = Crypt::UserKey("alice");
    const Bytes sealed = Crypt::SealContainer(RandomBytes(29, 1), key);
    Bytes flipped = sealed;
    // Byte 17 lies in the third of the four blocks.
    flipped[17] ^= 0x04;
    struct Case {
        const char* what;
        Bytes bytes;
        Bytes key;
        bool untouched;  // refused on its length alone
    };
    // The 29-byte payload gives a container of 32 bytes. An empty vector is refused here, although
    // Decrypt returns 0 for zero length.
    const Case cases[] = {
        {"no bytes", {}, key, true},
        {"not whole blocks", Bytes(sealed.begin(), sealed.end() - 1), key, true},
        {"one byte", Bytes{0}, key, true},
        {"a bit flipped", flipped, key, false},
        {"another user's key", sealed, Crypt::UserKey("bob"), false},
        {"the container key", sealed, kContainerKey, false},
        {"the user id without its zero byte", sealed, Bytes{'a', 'l', 'i', 'c', 'e'}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes bytes = c.bytes;
        EXPECT_FALSE(Crypt::OpenContainer(bytes, c.key));
        EXPECT_EQ(bytes.size(), c.bytes.size()) << "a refused container is not cut";
        // Only a refusal on length comes before deciphering. In the other cases the size must be
        // kept, but nothing is promised about the contents, so they are not compared.
        if (c.untouched) {
            EXPECT_EQ(bytes, c.bytes);
        }
    }
}

TEST(SealAndOpen, LargestPayloadIsTheLargestThatFitsAnInt) {
    // Works in 64 bits, because the result for one byte past the limit no longer fits an int.
    auto containerLength = [](std::int64_t n) { return (n + 3 + 7) / 8 * 8; };
    EXPECT_EQ(Crypt::kMaxContainerLength % 8, 0u);
    EXPECT_LE(Crypt::kMaxContainerLength, static_cast<std::size_t>(INT_MAX));
    EXPECT_GT(Crypt::kMaxContainerLength + 8, static_cast<std::size_t>(INT_MAX));
    // With a 32-bit int the largest multiple of 8 is 2147483640, so the largest payload is three
    // less, 2147483637. One more byte would need 2147483648, which is above INT_MAX.
    const auto largest = static_cast<std::int64_t>(Crypt::kMaxContainerPayload);
    EXPECT_EQ(containerLength(largest), static_cast<std::int64_t>(Crypt::kMaxContainerLength));
    EXPECT_GT(containerLength(largest + 1), static_cast<std::int64_t>(INT_MAX));
    Crypt::bf codec;
    // The codec has no key here, as the length depends on the payload size alone.
    EXPECT_EQ(codec.GetEncryptLength(static_cast<int>(largest)),
              static_cast<int>(Crypt::kMaxContainerLength));

    // One byte more is refused on its size alone; the bytes behind it are never read.
    const unsigned char one = 0;
    // The view claims far more bytes than exist, so the size check has to come before any access.
    // An empty result can only mean refusal, since even an empty payload seals to 8 bytes.
    EXPECT_TRUE(
        Crypt::SealContainer(Crypt::ByteView(&one, Crypt::kMaxContainerPayload + 1), kContainerKey)
            .empty());
}
