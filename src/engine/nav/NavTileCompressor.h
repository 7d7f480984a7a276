#pragma once

#include <DetourTileCacheBuilder.h>

// Packs tile-cache layers with zlib. A flat map's layers are mostly runs of equal bytes, so
// they shrink to a few percent; the cache unpacks a tile each time an obstacle change makes
// it rebuild that tile.
namespace engine::detail {

class NavTileCompressor : public dtTileCacheCompressor {
  public:
    int maxCompressedSize(const int bufferSize) override;
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                      const int maxCompressedSize, int* compressedSize) override;
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override;
};

}  // namespace engine::detail
