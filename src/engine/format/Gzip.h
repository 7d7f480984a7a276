#pragma once

#include <string>
#include <string_view>

// Gzip streams (RFC 1952, Deflate) over byte strings. The game packs its saved texts this
// way before Base64; the writer makes one member at level 6 (zlib's default) with an
// empty header (no name, time 0), and the reader takes any conforming stream, several members
// included, from any writer.
namespace engine::Gzip {

// The whole of `data` as one Gzip member.
std::string Compress(std::string_view data);

// The bytes of every member of `stream`, in order. Answers false (and leaves `out` empty,
// with the reason in `error`) for bytes that are not a Gzip stream, a damaged or truncated
// stream, or bytes after the last member.
bool Decompress(std::string_view stream, std::string& out, std::string* error = nullptr);

}  // namespace engine::Gzip
