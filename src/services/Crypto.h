#pragma once

#include <string>
#include <string_view>

// Hashes and random tokens for the stand-in services. Tokens are random bytes from the
// system's cryptographic source; the services keep only SHA-256 hashes of them (and of user
// ids), so none of their database files holds a usable credential.
namespace services::crypto {

// SHA-256 of the bytes, as 64 lower-case hex digits.
std::string Sha256Hex(std::string_view data);
// `prefix` followed by `bytes` random bytes as hex digits (two per byte).
std::string RandomToken(std::string_view prefix, size_t bytes = 32);
// Equality that takes the same time wherever the texts differ.
bool SameText(std::string_view a, std::string_view b);

}  // namespace services::crypto
