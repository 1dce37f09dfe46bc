#include "foundation/Crypt.h"

#include <cassert>
#include <cstring>

#include "foundation/BlowfishTables.h"

namespace Crypt {
namespace {

constexpr int kRounds = 16;
constexpr int kBlock = 8;

struct CrcTable {
    std::uint16_t value[256];
};

constexpr CrcTable MakeCrcTable() {
    CrcTable table{};
    for (int i = 0; i < 256; ++i) {
        std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
        for (int bit = 0; bit < 8; ++bit) {
            crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
        }
        table.value[i] = crc;
    }
    return table;
}

constexpr CrcTable kCrcTable = MakeCrcTable();

// The byte-wise loads and stores compile to a plain move (plus a byte swap) on common targets.
inline std::uint32_t LoadBe32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
           std::uint32_t(p[3]);
}

inline std::uint32_t LoadLe32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) |
           (std::uint32_t(p[3]) << 24);
}

inline void StoreBe32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v >> 24);
    p[1] = static_cast<unsigned char>(v >> 16);
    p[2] = static_cast<unsigned char>(v >> 8);
    p[3] = static_cast<unsigned char>(v);
}

inline void StoreLe32(unsigned char* p, std::uint32_t v) {
    p[0] = static_cast<unsigned char>(v);
    p[1] = static_cast<unsigned char>(v >> 8);
    p[2] = static_cast<unsigned char>(v >> 16);
    p[3] = static_cast<unsigned char>(v >> 24);
}

inline std::uint32_t F(const BLOWFISH_CTX* ctx, std::uint32_t x) {
    return ((ctx->S[0][x >> 24] + ctx->S[1][(x >> 16) & 0xFF]) ^ ctx->S[2][(x >> 8) & 0xFF]) +
           ctx->S[3][x & 0xFF];
}

// Two independent blocks per call so the S-box loads of one overlap the other's.
#define TESSARION_BF_ROUND2(a, b, c, d, i) \
    do {                                   \
        a ^= F(ctx, b) ^ P[i];             \
        c ^= F(ctx, d) ^ P[i];             \
    } while (0)

inline void Encrypt2(const BLOWFISH_CTX* ctx, std::uint32_t& l1, std::uint32_t& r1,
                     std::uint32_t& l2, std::uint32_t& r2) {
    const std::uint32_t* P = ctx->P;
    std::uint32_t L1 = l1 ^ P[0], R1 = r1, L2 = l2 ^ P[0], R2 = r2;
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 1);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 2);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 3);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 4);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 5);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 6);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 7);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 8);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 9);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 10);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 11);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 12);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 13);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 14);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 15);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 16);
    l1 = R1 ^ P[17];
    r1 = L1;
    l2 = R2 ^ P[17];
    r2 = L2;
}

inline void Decrypt2(const BLOWFISH_CTX* ctx, std::uint32_t& l1, std::uint32_t& r1,
                     std::uint32_t& l2, std::uint32_t& r2) {
    const std::uint32_t* P = ctx->P;
    std::uint32_t L1 = l1 ^ P[17], R1 = r1, L2 = l2 ^ P[17], R2 = r2;
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 16);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 15);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 14);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 13);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 12);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 11);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 10);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 9);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 8);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 7);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 6);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 5);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 4);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 3);
    TESSARION_BF_ROUND2(R1, L1, R2, L2, 2);
    TESSARION_BF_ROUND2(L1, R1, L2, R2, 1);
    l1 = R1 ^ P[0];
    r1 = L1;
    l2 = R2 ^ P[0];
    r2 = L2;
}

#undef TESSARION_BF_ROUND2

}  // namespace

void Blowfish_Encrypt(const BLOWFISH_CTX* ctx, std::uint32_t* xl, std::uint32_t* xr) {
    const std::uint32_t* P = ctx->P;
    std::uint32_t L = *xl ^ P[0], R = *xr;
    for (int i = 1; i < kRounds; i += 2) {
        R ^= F(ctx, L) ^ P[i];
        L ^= F(ctx, R) ^ P[i + 1];
    }
    *xl = R ^ P[17];
    *xr = L;
}

void Blowfish_Decrypt(const BLOWFISH_CTX* ctx, std::uint32_t* xl, std::uint32_t* xr) {
    const std::uint32_t* P = ctx->P;
    std::uint32_t L = *xl ^ P[17], R = *xr;
    for (int i = kRounds; i > 1; i -= 2) {
        R ^= F(ctx, L) ^ P[i];
        L ^= F(ctx, R) ^ P[i - 1];
    }
    *xl = R ^ P[0];
    *xr = L;
}

void Blowfish_Init(BLOWFISH_CTX* ctx, const unsigned char* key, int keyLen) {
    std::memcpy(ctx->P, detail::kInitialP, sizeof(ctx->P));
    std::memcpy(ctx->S, detail::kInitialS, sizeof(ctx->S));
    if (key != nullptr && keyLen > 0) {
        int j = 0;
        for (std::uint32_t& word : ctx->P) {
            std::uint32_t data = 0;
            for (int k = 0; k < 4; ++k) {
                data = (data << 8) | key[j];
                if (++j >= keyLen) j = 0;
            }
            word ^= data;
        }
    }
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
    std::uint16_t crc = 0;
    for (std::size_t i = 0; i < length; ++i) {
        crc = static_cast<std::uint16_t>(kCrcTable.value[(crc >> 8) ^ p[i]] ^ (crc << 8));
    }
    return crc;
}

bf::bf() : m_ctx{} {}
bf::~bf() = default;

void bf::SetKey(const void* key, unsigned length) {
    Blowfish_Init(&m_ctx, static_cast<const unsigned char*>(key),
                  length > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(length));
}

int bf::GetEncryptLength(int n) const {
    assert(n >= 0 && "payload length must not be negative");
    return n + 3 + ((kBlock - (n + 3) % kBlock) % kBlock);
}

void bf::Encrypt(const void* src, int n, void* dst, int& outLength) {
    const int length = GetEncryptLength(n);
    outLength = length;
    auto* out = static_cast<unsigned char*>(dst);
    if (n > 0) std::memmove(out, src, static_cast<std::size_t>(n));
    const std::uint16_t crc = Crc16(out, static_cast<std::size_t>(n));
    out[n] = static_cast<unsigned char>(crc >> 8);
    out[n + 1] = static_cast<unsigned char>(crc & 0xFF);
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
    if (t >= kBlock) return -1;
    const int n = length - 3 - ((13 - t) % kBlock);
    if (n < 0) return -1;
    const std::uint16_t stored = static_cast<std::uint16_t>(p[n] * 256 + p[n + 1]);
    return Crc16(p, static_cast<std::size_t>(n)) == stored ? n : -1;
}

void bf::EncryptData(void* buffer, unsigned length) {
    auto* p = static_cast<unsigned char*>(buffer);
    const std::size_t blocks = length / kBlock;
    std::size_t b = 0;
    for (; b + 2 <= blocks; b += 2, p += 2 * kBlock) {
        std::uint32_t l1 = LoadBe32(p), r1 = LoadBe32(p + 4);
        std::uint32_t l2 = LoadBe32(p + 8), r2 = LoadBe32(p + 12);
        Encrypt2(&m_ctx, l1, r1, l2, r2);
        StoreLe32(p, l1);
        StoreLe32(p + 4, r1);
        StoreLe32(p + 8, l2);
        StoreLe32(p + 12, r2);
    }
    if (b < blocks) {
        std::uint32_t l = LoadBe32(p), r = LoadBe32(p + 4);
        Blowfish_Encrypt(&m_ctx, &l, &r);
        StoreLe32(p, l);
        StoreLe32(p + 4, r);
    }
}

void bf::DecryptData(void* buffer, unsigned length) {
    auto* p = static_cast<unsigned char*>(buffer);
    const std::size_t blocks = length / kBlock;
    std::size_t b = 0;
    for (; b + 2 <= blocks; b += 2, p += 2 * kBlock) {
        std::uint32_t l1 = LoadLe32(p), r1 = LoadLe32(p + 4);
        std::uint32_t l2 = LoadLe32(p + 8), r2 = LoadLe32(p + 12);
        Decrypt2(&m_ctx, l1, r1, l2, r2);
        StoreBe32(p, l1);
        StoreBe32(p + 4, r1);
        StoreBe32(p + 8, l2);
        StoreBe32(p + 12, r2);
    }
    if (b < blocks) {
        std::uint32_t l = LoadLe32(p), r = LoadLe32(p + 4);
        Blowfish_Decrypt(&m_ctx, &l, &r);
        StoreBe32(p, l);
        StoreBe32(p + 4, r);
    }
}

}  // namespace Crypt
