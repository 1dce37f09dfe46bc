#pragma once

#include <cstddef>
#include <cstdint>

// Protected file container: payload, CRC-16/XMODEM and a length trailer, enciphered with
// Blowfish in ECB mode. Each cipher half is read big-endian and stored little-endian, so
// every 4-byte group of a stored container is the byte reversal of plain Blowfish ECB.
namespace Crypt {

// One Blowfish state: P-array and four S-boxes.
struct BLOWFISH_CTX {
    std::uint32_t P[18];
    std::uint32_t S[4][256];
};

// Standard key schedule; the key is used cyclically, bytes past the 72nd have no effect.
// A key length below 1 leaves the initial pi constants unkeyed (the user key is never empty).
void Blowfish_Init(BLOWFISH_CTX* ctx, const unsigned char* key, int keyLen);
// Enciphers / deciphers one block given as its left and right 32-bit halves.
void Blowfish_Encrypt(const BLOWFISH_CTX* ctx, std::uint32_t* xl, std::uint32_t* xr);
void Blowfish_Decrypt(const BLOWFISH_CTX* ctx, std::uint32_t* xl, std::uint32_t* xr);

// CRC-16/XMODEM (polynomial 0x1021, initial 0, no reflection, no final XOR).
std::uint16_t Crc16(const void* data, std::size_t length);

// Codec of the protected container. Create it as a local, SetKey once, use it, drop it.
class bf {
public:
    bf();
    virtual ~bf();

    // Runs the key schedule; must be called before any other use.
    void SetKey(const void* key, unsigned length);
    // Container length for a payload of n bytes: n + 3 rounded up to a multiple of 8.
    int GetEncryptLength(int n) const;
    // Builds the container of n payload bytes in dst (at least GetEncryptLength(n) bytes,
    // zero-filled by the caller) and sets outLength to its length. Cannot fail.
    void Encrypt(const void* src, int n, void* dst, int& outLength);
    // Deciphers buffer in place and checks it. Returns the payload length (the payload is
    // the first n bytes of buffer), 0 for an empty buffer, -1 on any failure. A length that
    // is negative or not a multiple of 8 is refused without touching the buffer.
    [[nodiscard]] int Decrypt(void* buffer, int length);
    // Block layer: byte order plus cipher on each whole 8-byte block, in place; a tail
    // shorter than a block is left alone.
    void EncryptData(void* buffer, unsigned length);
    void DecryptData(void* buffer, unsigned length);

private:
    BLOWFISH_CTX m_ctx;
};

}  // namespace Crypt
