#include "engine/nav/NavTileCompressor.h"

#include <zlib.h>

namespace engine::detail {

int NavTileCompressor::maxCompressedSize(const int bufferSize) {
    return static_cast<int>(compressBound(static_cast<uLong>(bufferSize)));
}

dtStatus NavTileCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                     unsigned char* compressed, const int maxCompressedSize,
                                     int* compressedSize) {
    uLongf length = static_cast<uLongf>(maxCompressedSize);
    // Level 1: layers are built once per map and unpacked often, and they pack almost as
    // well at the fastest level as at the best one.
    if (compress2(compressed, &length, buffer, static_cast<uLong>(bufferSize), 1) != Z_OK) return DT_FAILURE;
    *compressedSize = static_cast<int>(length);
    return DT_SUCCESS;
}

dtStatus NavTileCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                       unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
    uLongf length = static_cast<uLongf>(maxBufferSize);
    if (uncompress(buffer, &length, compressed, static_cast<uLong>(compressedSize)) != Z_OK)
        return DT_FAILURE;
    *bufferSize = static_cast<int>(length);
    return DT_SUCCESS;
}

}  // namespace engine::detail
