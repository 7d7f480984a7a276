#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// SHA-256 and HMAC-SHA-256, for identifiers derived from machine secrets (the device id is
// a keyed hash of the machine id, which must not leave the machine as it is).
namespace engine::Sha256 {

using Digest = std::array<uint8_t, 32>;

Digest Hash(std::string_view data);
Digest Hmac(std::string_view key, std::string_view data);
// Lower-case hexadecimal text of a digest (64 characters).
std::string Hex(const Digest& digest);

}  // namespace engine::Sha256
