/*
 * Packs byte strings with libdeflate and unpacks them with zlib. Compress works in one call on a
 * buffer sized for the worst case and throws when it fails. Decompress feeds the input through a
 * fixed chunk, member after member, and reports failure by its return value, with `out` emptied by
 * Fail.
 */
#include "engine/format/Gzip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <stdexcept>

namespace engine::Gzip {
namespace {

constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip wrapper only
constexpr int kLevel = 6;                 // zlib's default level
constexpr size_t kChunk = 64 * 1024;

bool Fail(std::string* error, std::string text, std::string& out) {
    out.clear();
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::string Compress(std::string_view data) {
    // libdeflate packs a whole buffer two to three times faster than zlib at the same level.
    // One compressor per thread: the file writer thread packs save files beside the main thread.
    struct Compressor {
        // Allocated at a thread's first Compress and kept until that thread ends. If the
        // allocation fails, the null stays and each later call on the thread throws.
        libdeflate_compressor* c = libdeflate_alloc_compressor(kLevel);
        ~Compressor() { libdeflate_free_compressor(c); }
    };
    thread_local Compressor compressor;
    if (!compressor.c) throw std::runtime_error("gzip: cannot start the compressor");
    std::string out;
    // The bound is the largest size the result can have, so the call below has room; the string is
    // then cut to the n bytes written.
    out.resize(libdeflate_gzip_compress_bound(compressor.c, data.size()));
    const size_t n = libdeflate_gzip_compress(compressor.c, data.data(), data.size(), out.data(), out.size());
    if (n == 0) throw std::runtime_error("gzip: compression did not finish");
    out.resize(n);
    return out;
}

bool Decompress(std::string_view stream, std::string& out, std::string* error) {
    // `stream` must not view `out`, which is cleared before the input is read.
    out.clear();
    if (stream.size() < 2 || static_cast<unsigned char>(stream[0]) != 0x1f ||
        static_cast<unsigned char>(stream[1]) != 0x8b)
        return Fail(error, "not a gzip stream (no gzip header)", out);

    // Zeroed fields select zlib's default allocator and must be set before inflateInit2.
    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK)
        return Fail(error, "gzip: cannot start the decompressor", out);
    const auto* in = reinterpret_cast<const Bytef*>(stream.data());
    size_t offset = 0;
    std::string chunk(kChunk, '\0');
    bool ok = true;
    std::string why;
    while (true) {
        // next_in is a pointer to non-const by default, though inflate only reads from it.
        zs.next_in = const_cast<Bytef*>(in + offset);
        zs.avail_in = static_cast<uInt>(stream.size() - offset);
        int rc = Z_OK;
        // A full chunk (avail_out of 0) may mean that more output is pending even with all input
        // consumed, so the loop goes round again. If nothing was pending, inflate answers
        // Z_BUF_ERROR.
        do {
            zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
            zs.avail_out = static_cast<uInt>(chunk.size());
            rc = inflate(&zs, Z_NO_FLUSH);
            out.append(chunk.data(), chunk.size() - zs.avail_out);
        } while (rc == Z_OK && (zs.avail_in > 0 || zs.avail_out == 0));
        // If a 50-byte stream has a first member of 30 bytes, avail_in is 20 here and the next
        // member starts at offset 30.
        offset = stream.size() - zs.avail_in;
        if (rc == Z_STREAM_END) {
            if (offset == stream.size()) break;  // the last member ended with the input
            // Another member follows, or bytes that must be one.
            if (stream.size() - offset < 2 || in[offset] != 0x1f || in[offset + 1] != 0x8b) {
                ok = false;
                why = "bytes after the end of the gzip stream";
                break;
            }
            // Readies the same state for the next member, with the window setting kept.
            inflateReset(&zs);
            continue;
        }
        // The input ran out before the member's end, or inflate found bad data. Leaving by break,
        // not return, lets inflateEnd free the state.
        ok = false;
        if (rc == Z_OK || rc == Z_BUF_ERROR)
            why = "the gzip stream is truncated";
        else
            why = std::string("the gzip stream is damaged: ") + (zs.msg ? zs.msg : "unknown fault");
        break;
    }
    inflateEnd(&zs);
    if (!ok) return Fail(error, why, out);
    return true;
}

}  // namespace engine::Gzip
