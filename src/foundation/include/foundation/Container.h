#pragma once

#include <array>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

// A whole protected container sealed or opened in one call, so that every writer and reader
// of one takes the same steps.
namespace Crypt {

// Bytes a call only reads (a payload or a key); the caller keeps them alive for the call.
class ByteView {
public:
    ByteView(const void* data, std::size_t size)
        : m_data(static_cast<const unsigned char*>(data)), m_size(size) {}
    ByteView(const std::vector<unsigned char>& bytes) : ByteView(bytes.data(), bytes.size()) {}
    ByteView(const std::string& text) : ByteView(text.data(), text.size()) {}
    template <std::size_t N>
    ByteView(const std::array<unsigned char, N>& bytes) : ByteView(bytes.data(), N) {}

    const unsigned char* data() const { return m_data; }
    std::size_t size() const { return m_size; }

private:
    const unsigned char* m_data;
    std::size_t m_size;
};

// Container lengths are ints and whole blocks of 8 bytes.
constexpr std::size_t kMaxContainerLength = INT_MAX / 8 * 8;
// The longest payload whose checksum and trailer still fit into kMaxContainerLength.
constexpr std::size_t kMaxContainerPayload = kMaxContainerLength - 3;

// The container of payload under key (the container key or a user key), as it is stored.
// Empty when the payload is longer than kMaxContainerPayload; a container never is.
[[nodiscard]] std::vector<unsigned char> SealContainer(ByteView payload, ByteView key);

// Deciphers bytes in place under key and checks them. True when they are a container: bytes
// are then cut to its payload, which may be empty. False for anything else, no bytes at all
// included; bytes then hold deciphered garbage, or are untouched when their length is no
// container length.
[[nodiscard]] bool OpenContainer(std::vector<unsigned char>& bytes, ByteView key);

}  // namespace Crypt
