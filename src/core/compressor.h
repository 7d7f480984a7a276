#pragma once

#include <string>
#include <string_view>

// The text codec under the typed values, the save files and the cloud values: the UTF-8
// bytes of a text as one Gzip stream, written in standard Base64.
namespace qm::compressor {

std::string CompressString(std::string_view source);
// The text of a packed form; throws std::runtime_error for text that is not Base64 or
// bytes that are not a Gzip stream.
std::string DecompressString(std::string_view compressedText);

}  // namespace qm::compressor
