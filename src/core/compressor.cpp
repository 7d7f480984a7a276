/*
 * Packs text by compressing first and encoding second; unpacking undoes the two steps in reverse
 * order and throws at the first that fails, with the codec's own message appended.
 */
#include "core/compressor.h"

#include <stdexcept>

#include "engine/format/Base64.h"
#include "engine/format/Gzip.h"

namespace qm::compressor {

std::string CompressString(std::string_view source) {
    return engine::Base64::Encode(engine::Gzip::Compress(source));
}

std::string DecompressString(std::string_view compressedText) {
    std::string bytes, text, error;
    if (!engine::Base64::Decode(compressedText, bytes, &error))
        throw std::runtime_error("not Base64: " + error);
    if (!engine::Gzip::Decompress(bytes, text, &error))
        throw std::runtime_error("not a Gzip stream: " + error);
    return text;
}

}  // namespace qm::compressor
