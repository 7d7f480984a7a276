/*
 * Wraps OpenSSL's SHA-256, random bytes and comparison for text values; a failed digest or random
 * call throws, so no caller receives a partial result.
 */
#include "services/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace services::crypto {
namespace {

// Writes the high half of each byte first, so 0x0f becomes "0f" and n bytes give 2n digits.
std::string Hex(const unsigned char* p, size_t n) {
    static const char* kDigits = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(kDigits[p[i] >> 4]);
        out.push_back(kDigits[p[i] & 15]);
    }
    return out;
}

}  // namespace

std::string Sha256Hex(std::string_view data) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), digest, &len, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, len);
}

std::string RandomToken(std::string_view prefix, size_t bytes) {
    std::vector<unsigned char> buf(bytes);
    if (RAND_bytes(buf.data(), static_cast<int>(buf.size())) != 1)
        throw std::runtime_error("the system's random source failed");
    return std::string(prefix) + Hex(buf.data(), buf.size());
}

// CRYPTO_memcmp reads a.size() bytes from both texts, so the sizes must be found equal first.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace services::crypto
