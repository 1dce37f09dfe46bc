/*
 * Implements Blowfish, a CRC-16 and the container codec that combines them. SetKey comes first,
 * because it expands the key into the context both directions read. Encrypt lays out payload, CRC,
 * zero padding and a trailer byte, then enciphers the whole buffer in place. Decrypt reverses the
 * cipher, finds the payload's end from the trailer and accepts it when the CRC matches. Block work
 * runs from TransformBlocks through TransformGroup to RunLanes, with the direction fixed at
 * compile time.
 */
#include "foundation/Crypt.h"

#include <cassert>
#include <cstring>

#include "foundation/BlowfishTables.h"
#include "foundation/LittleEndian.h"

namespace Crypt {
namespace {

constexpr int kRounds = 16;
constexpr int kBlock = 8;

// table[0] is the usual byte-wise CRC table; table[k] gives the effect of a byte followed by
// k zero bytes, so eight bytes can be folded in with independent lookups.
struct CrcTables {
    std::uint16_t table[8][256];
};

constexpr CrcTables MakeCrcTables() {
    CrcTables t{};
    for (int i = 0; i < 256; ++i) {
        // The byte starts in the top half and is shifted out bit by bit, with the polynomial mixed
        // in whenever a 1 leaves. For i = 1, seven shifts reach 0x8000 and the eighth leaves
        // 0x1021.
        std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        }
        t.table[0][i] = crc;
    }
    for (int k = 1; k < 8; ++k) {
        for (int i = 0; i < 256; ++i) {
            const std::uint16_t prev = t.table[k - 1][i];
            // Appends one zero byte: the old top byte leaves through table 0 and the low byte
            // moves up. Row k needs row k - 1 complete.
            t.table[k][i] = static_cast<std::uint16_t>(t.table[0][prev >> 8] ^ (prev << 8));
        }
    }
    return t;
}

constexpr CrcTables kCrc = MakeCrcTables();

// The byte-wise loads and stores compile to a plain move plus a byte swap on common targets.
inline std::uint32_t LoadBe32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

inline void StoreBe32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

inline std::uint32_t F(const BLOWFISH_CTX* ctx, std::uint32_t x) {
    return ((ctx->S[0][x >> 24] + ctx->S[1][(x >> 16) & 0xFF]) ^ ctx->S[2][(x >> 8) & 0xFF]) +
           ctx->S[3][x & 0xFF];
}

// Several independent blocks go through the rounds together so the S-box loads of one
// block overlap the others'; ECB has no chaining to prevent it. Deciphering is the same
// network with the P-array taken from its end.
template <bool kEncrypt, int kLanes>
inline void RunLanes(const BLOWFISH_CTX* ctx, std::uint32_t (&l)[kLanes],
                     std::uint32_t (&r)[kLanes]) {
    const std::uint32_t* P = ctx->P;
    // Index i runs from 0 to 17, so deciphering starts at P[17] and ends at P[0].
    auto subkey = [P](int i) { return P[kEncrypt ? i : kRounds + 1 - i]; };
#pragma GCC unroll 8
    for (int k = 0; k < kLanes; ++k) l[k] ^= subkey(0);
#pragma GCC unroll 16
    // Each pass does two rounds with the halves trading roles, which saves a swap after each
    // round.
    for (int i = 1; i <= kRounds; i += 2) {
#pragma GCC unroll 8
        for (int k = 0; k < kLanes; ++k) r[k] ^= F(ctx, l[k]) ^ subkey(i);
#pragma GCC unroll 8
        for (int k = 0; k < kLanes; ++k) l[k] ^= F(ctx, r[k]) ^ subkey(i + 1);
    }
#pragma GCC unroll 8
    // The halves leave exchanged, so running the same network with reversed subkeys undoes it.
    for (int k = 0; k < kLanes; ++k) {
        const std::uint32_t t = l[k];
        l[k] = r[k] ^ subkey(kRounds + 1);
        r[k] = t;
    }
}

constexpr int kInterleave = 4;

// Enciphering reads each half big-endian and stores it little-endian; deciphering undoes that.
template <bool kEncrypt, int kLanes>
inline void TransformGroup(const BLOWFISH_CTX* ctx, unsigned char* p) {
    std::uint32_t l[kLanes], r[kLanes];
#pragma GCC unroll 8
    for (int k = 0; k < kLanes; ++k) {
        unsigned char* block = p + k * kBlock;
        l[k] = kEncrypt ? LoadBe32(block) : fund::LoadLe32(block);
        r[k] = kEncrypt ? LoadBe32(block + 4) : fund::LoadLe32(block + 4);
    }
    RunLanes<kEncrypt, kLanes>(ctx, l, r);
#pragma GCC unroll 8
    for (int k = 0; k < kLanes; ++k) {
        unsigned char* block = p + k * kBlock;
        if constexpr (kEncrypt) {
            fund::StoreLe32(block, l[k]);
            fund::StoreLe32(block + 4, r[k]);
        } else {
            StoreBe32(block, l[k]);
            StoreBe32(block + 4, r[k]);
        }
    }
}

template <bool kEncrypt>
void TransformBlocks(const BLOWFISH_CTX* ctx, void* buffer, unsigned length) {
    auto* p = static_cast<unsigned char*>(buffer);
    std::size_t blocks = length / kBlock;
    // Full groups go first and the rest singly: 56 bytes are 7 blocks, one group of four and three
    // single blocks.
    for (; blocks >= kInterleave; blocks -= kInterleave, p += kInterleave * kBlock) {
        TransformGroup<kEncrypt, kInterleave>(ctx, p);
    }
    for (; blocks > 0; --blocks, p += kBlock) TransformGroup<kEncrypt, 1>(ctx, p);
}

}  // namespace

void Blowfish_Encrypt(const BLOWFISH_CTX* ctx, std::uint32_t* xl, std::uint32_t* xr) {
    std::uint32_t l[1] = {*xl}, r[1] = {*xr};
    RunLanes<true, 1>(ctx, l, r);
    *xl = l[0];
    *xr = r[0];
}

void Blowfish_Decrypt(const BLOWFISH_CTX* ctx, std::uint32_t* xl, std::uint32_t* xr) {
    std::uint32_t l[1] = {*xl}, r[1] = {*xr};
    RunLanes<false, 1>(ctx, l, r);
    *xl = l[0];
    *xr = r[0];
}

void Blowfish_Init(BLOWFISH_CTX* ctx, const unsigned char* key, int keyLen) {
    std::memcpy(ctx->P, detail::kInitialP, sizeof(ctx->P));
    std::memcpy(ctx->S, detail::kInitialS, sizeof(ctx->S));
    if (key != nullptr && keyLen > 0) {
        int j = 0;
        for (std::uint32_t& word : ctx->P) {
            std::uint32_t data = 0;
            for (int k = 0; k < 4; ++k) {
                // Key bytes fill each word from the top and wrap around: a 3-byte key gives bytes
                // 0, 1, 2, 0 and then 1, 2, 0, 1.
                data = (data << 8) | key[j];
                if (++j >= keyLen) j = 0;
            }
            word ^= data;
        }
    }
    // The halves carry over from step to step, and each step enciphers with the tables as replaced
    // so far. P must therefore be finished before S, and the order cannot change.
    std::uint32_t l = 0, r = 0;
    for (int i = 0; i < 18; i += 2) {
        Blowfish_Encrypt(ctx, &l, &r);
        ctx->P[i] = l;
        ctx->P[i + 1] = r;
    }
    for (auto& box : ctx->S) {
        for (int i = 0; i < 256; i += 2) {
            Blowfish_Encrypt(ctx, &l, &r);
            box[i] = l;
            box[i + 1] = r;
        }
    }
}

std::uint16_t Crc16(const void* data, std::size_t length) {
    const auto* p = static_cast<const unsigned char*>(data);
    const auto& t = kCrc.table;
    std::uint16_t crc = 0;
    // Same result as the byte-wise loop below, eight bytes per step.
    for (; length >= 8; length -= 8, p += 8) {
        // The running CRC overlaps only the first two bytes. Byte 0 has seven bytes after it and
        // so uses table 7; byte 7 has none and uses table 0.
        crc = static_cast<std::uint16_t>(t[7][p[0] ^ (crc >> 8)] ^ t[6][p[1] ^ (crc & 0xFF)] ^
                                         t[5][p[2]] ^ t[4][p[3]] ^ t[3][p[4]] ^ t[2][p[5]] ^
                                         t[1][p[6]] ^ t[0][p[7]]);
    }
    for (; length > 0; --length, ++p) {
        crc = static_cast<std::uint16_t>(t[0][(crc >> 8) ^ *p] ^ (crc << 8));
    }
    return crc;
}

bf::bf() : m_ctx{} {}
bf::~bf() = default;

void bf::SetKey(const void* key, unsigned length) {
    // The clamp keeps a huge length from turning negative, which Blowfish_Init would take as no
    // key.
    Blowfish_Init(&m_ctx, static_cast<const unsigned char*>(key),
                  length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(length));
}

int bf::GetEncryptLength(int n) const {
    assert(n >= 0 && "payload length must not be negative");
    // The 3 covers two CRC bytes and the trailer: n = 5 gives 8, n = 6 gives 16. The outer
    // remainder keeps an exact multiple from gaining a block.
    return n + 3 + ((kBlock - (n + 3) % kBlock) % kBlock);
}

void bf::Encrypt(const void* src, int n, void* dst, int& outLength) {
    const int length = GetEncryptLength(n);
    outLength = length;
    auto* out = static_cast<unsigned char*>(dst);
    // memmove lets src and dst overlap; the CRC is then taken from the copy, as src may have been
    // overwritten.
    if (n > 0) std::memmove(out, src, static_cast<std::size_t>(n));
    const std::uint16_t crc = Crc16(out, static_cast<std::size_t>(n));
    out[n] = static_cast<unsigned char>(crc >> 8);
    out[n + 1] = static_cast<unsigned char>(crc & 0xFF);
    // For n = 6 and length 16, the CRC is at 6 and 7, seven zeros fill 8 to 14, and the trailer at
    // 15 holds 6.
    std::memset(out + n + 2, 0, static_cast<std::size_t>(length - n - 3));
    out[length - 1] = static_cast<unsigned char>(n % kBlock);
    EncryptData(out, static_cast<unsigned>(length));
}

int bf::Decrypt(void* buffer, int length) {
    if (length == 0) return 0;
    if (length < 0 || length % kBlock != 0) return -1;
    DecryptData(buffer, static_cast<unsigned>(length));
    const auto* p = static_cast<const unsigned char*>(buffer);
    const int t = p[length - 1];
    // Encrypt writes a remainder from 0 to 7, so a larger value means a wrong key or damaged data.
    if (t >= kBlock) return -1;
    // Rebuilds the padding size from the remainder: length 16 with t = 6 gives 7 padding bytes and
    // n = 6. Starting from 13 keeps the operand positive for t up to 7.
    const int n = length - 3 - ((13 - t) % kBlock);
    // A damaged 8-byte buffer with t = 6 would give -2, so this must come before n is used as an
    // index.
    if (n < 0) return -1;
    const std::uint16_t stored = static_cast<std::uint16_t>(p[n] * 256 + p[n + 1]);
    return Crc16(p, static_cast<std::size_t>(n)) == stored ? n : -1;
}

void bf::EncryptData(void* buffer, unsigned length) {
    TransformBlocks<true>(&m_ctx, buffer, length);
}

void bf::DecryptData(void* buffer, unsigned length) {
    TransformBlocks<false>(&m_ctx, buffer, length);
}

}  // namespace Crypt
