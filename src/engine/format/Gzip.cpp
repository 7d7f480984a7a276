#include "engine/format/Gzip.h"

#include <zlib.h>

#include <cassert>
#include <stdexcept>

namespace engine::Gzip {
namespace {

constexpr int kGzipWindowBits = 15 + 16;  // 32 KiB window, gzip wrapper only
constexpr size_t kChunk = 64 * 1024;

bool Fail(std::string* error, std::string text, std::string& out) {
    out.clear();
    if (error) *error = std::move(text);
    return false;
}

}  // namespace

std::string Compress(std::string_view data) {
    z_stream zs{};
    int rc = deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindowBits, 8, Z_DEFAULT_STRATEGY);
    if (rc != Z_OK) throw std::runtime_error("gzip: cannot start the compressor");
    std::string out;
    out.resize(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
    zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = reinterpret_cast<Bytef*>(out.data());
    zs.avail_out = static_cast<uInt>(out.size());
    rc = deflate(&zs, Z_FINISH);
    assert(rc == Z_STREAM_END && "deflateBound leaves room for the whole stream");
    out.resize(zs.total_out);
    deflateEnd(&zs);
    if (rc != Z_STREAM_END) throw std::runtime_error("gzip: compression did not finish");
    return out;
}

bool Decompress(std::string_view stream, std::string& out, std::string* error) {
    out.clear();
    if (stream.size() < 2 || static_cast<unsigned char>(stream[0]) != 0x1f ||
        static_cast<unsigned char>(stream[1]) != 0x8b)
        return Fail(error, "not a gzip stream (no gzip header)", out);

    z_stream zs{};
    if (inflateInit2(&zs, kGzipWindowBits) != Z_OK)
        return Fail(error, "gzip: cannot start the decompressor", out);
    const auto* in = reinterpret_cast<const Bytef*>(stream.data());
    size_t offset = 0;
    std::string chunk(kChunk, '\0');
    bool ok = true;
    std::string why;
    while (true) {
        zs.next_in = const_cast<Bytef*>(in + offset);
        zs.avail_in = static_cast<uInt>(stream.size() - offset);
        int rc = Z_OK;
        do {
            zs.next_out = reinterpret_cast<Bytef*>(chunk.data());
            zs.avail_out = static_cast<uInt>(chunk.size());
            rc = inflate(&zs, Z_NO_FLUSH);
            out.append(chunk.data(), chunk.size() - zs.avail_out);
        } while (rc == Z_OK && (zs.avail_in > 0 || zs.avail_out == 0));
        offset = stream.size() - zs.avail_in;
        if (rc == Z_STREAM_END) {
            if (offset == stream.size()) break;  // the last member ended with the input
            // Another member follows, or bytes that must be one.
            if (stream.size() - offset < 2 || in[offset] != 0x1f || in[offset + 1] != 0x8b) {
                ok = false;
                why = "bytes after the end of the gzip stream";
                break;
            }
            inflateReset(&zs);
            continue;
        }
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
