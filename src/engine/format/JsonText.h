#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The pieces of compact JSON text, written straight into memory the caller has made room
// for: a quoted text and the numbers. JsonWriter and the large save texts share them, so one
// set of rules gives the same bytes everywhere: quotes, backslashes and control characters
// escaped, a byte that starts no UTF-8 character written as U+FFFD, numbers in their shortest
// round-trip form, not-a-number and infinities as null.
namespace engine::JsonText {

// Bytes a quoted `n`-byte text takes at most (every byte a six-byte escape, and the quotes).
constexpr size_t QuotedRoom(size_t n) {
    return 2 + 6 * n;
}
// Bytes any number takes at most.
constexpr size_t kNumberRoom = 32;

// Each writes at `out` and answers the end of what it wrote.
char* Quoted(char* out, std::string_view text);
char* Number(char* out, int64_t v);
char* Number(char* out, uint64_t v);
char* Number(char* out, float v);
char* Number(char* out, double v);

// A text that grows as it is written through raw pointers: Room(n) answers where up to `n`
// bytes may go, Commit(end) keeps what was written up to `end`. Growing moves the text, so a
// pointer from Room is good until the next Room.
class Buffer {
  public:
    explicit Buffer(size_t expected = 0);
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;

    char* Room(size_t n) {
        if (static_cast<size_t>(text_.size() - used_) < n) Grow(n);
        return text_.data() + used_;
    }
    void Commit(const char* end) { used_ = static_cast<size_t>(end - text_.data()); }
    void Put(char c) { *Room(1) = c, ++used_; }
    void Append(std::string_view s);

    // The bytes written so far, and the text they make (good until the next write).
    size_t size() const { return used_; }
    std::string_view View() const { return {text_.data(), used_}; }

    // The text written, leaving the buffer empty.
    std::string Take();

  private:
    void Grow(size_t n);

    std::string text_;  // sized to what may be written; the first `used_` bytes are the text
    size_t used_ = 0;
};

}  // namespace engine::JsonText
