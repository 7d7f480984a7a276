/*
 * Checks the gzip and Base64 code that turns any bytes into one line of text and back. Packing
 * compresses first and encodes second, and unpacking undoes this in reverse order. Gzip is also
 * tested against streams from other writers, so that the two directions cannot merely agree with
 * each other, and against damaged ones. A refused input must leave the output empty and give an
 * error text, even if the output held something before.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "engine/Random.h"
#include "engine/format/Base64.h"
#include "engine/format/Gzip.h"
#include "support/TestGame.h"

namespace {

using namespace engine;

// Takes unsigned values so that bytes from 0x80 up need no cast, and keeps zero bytes, which a
// string literal without a length would end at.
std::string Bytes(std::initializer_list<unsigned char> b) {
    return std::string(b.begin(), b.end());
}

std::string Pack(std::string_view text) {
    return Base64::Encode(Gzip::Compress(text));
}

// An empty optional means that one of the two stages refused the input. This keeps a failure apart
// from an empty text, which is a valid result.
std::optional<std::string> Unpack(std::string_view packed) {
    std::string gz, text;
    if (!Base64::Decode(packed, gz) || !Gzip::Decompress(gz, text)) return std::nullopt;
    return text;
}

TEST(GzipBase64, RoundTripsTexts) {
    // The fixed seed gives the same noise in each run, so a failure can be repeated.
    Random rng(7);
    std::string noise;
    for (int i = 0; i < 200000; ++i) noise += static_cast<char>(rng.Range(0, 256));
    // The long run of one letter unpacks to far more than its packed size, while the noise hardly
    // shrinks at all, so both extremes of buffer growth are covered. The text with a zero byte
    // needs its length of 10 spelled out, or it would end after "nul".
    const std::vector<std::string> texts = {
        "",
        "int|5",
        "dic_string_string|{\"a\":\"x|y\",\"b\":\"\"}",
        "Привет, 世界, Tiếng Việt, ภาษาไทย",
        std::string("nul\0inside", 10),
        std::string(300000, 'a'),
        noise,
    };
    for (const std::string& t : texts) {
        std::string packed = Pack(t);
        // "-" and "_" belong to the URL variant of Base64, so finding one would mean that the
        // wrong alphabet was used.
        EXPECT_EQ(packed.find_first_of("\r\n -_"), std::string::npos) << "standard alphabet, one line";
        EXPECT_EQ(packed.size() % 4, 0u);
        std::optional<std::string> back = Unpack(packed);
        ASSERT_TRUE(back.has_value()) << "size " << t.size();
        EXPECT_EQ(*back, t);
    }
}

TEST(Gzip, WritesAPlainRfc1952Member) {
    std::string gz = Gzip::Compress("hello");
    // The smallest possible frame is 10 bytes of header and 8 of trailer. Checking it first keeps
    // the index and substr calls below within the string.
    ASSERT_GE(gz.size(), 18u);
    EXPECT_EQ(static_cast<unsigned char>(gz[0]), 0x1f);
    EXPECT_EQ(static_cast<unsigned char>(gz[1]), 0x8b);
    EXPECT_EQ(gz[2], 8) << "deflate";
    EXPECT_EQ(gz[3], 0) << "no name, comment or extra field";
    // With no time in the header, the result does not depend on when the text was packed.
    EXPECT_EQ(gz.substr(4, 4), std::string(4, '\0')) << "no time";
    // The trailer holds the CRC-32 and the length of the input.
    uint32_t crc = crc32(0, reinterpret_cast<const Bytef*>("hello"), 5);
    // Gzip stores numbers with the lowest byte first, so the CRC is taken apart from the low end.
    // The length follows in the same order, 5 becoming 5, 0, 0, 0.
    EXPECT_EQ(gz.substr(gz.size() - 8, 4),
              Bytes({static_cast<unsigned char>(crc), static_cast<unsigned char>(crc >> 8),
                     static_cast<unsigned char>(crc >> 16), static_cast<unsigned char>(crc >> 24)}));
    EXPECT_EQ(gz.substr(gz.size() - 4), Bytes({5, 0, 0, 0}));
}

// `printf 'Quillmarch sheet\n' > sheet.txt; gzip -c sheet.txt` (file name and time in the
// header), followed by `printf 'second member\n' | gzip -9`: two members, as `cat a.gz b.gz`
// makes them.
const std::string kGzipToolStream = Bytes({
    0x1f, 0x8b, 0x08, 0x08, 0x50, 0x49, 0x2f, 0x6b, 0x00, 0x03, 0x73, 0x68, 0x65, 0x65, 0x74, 0x2e, 0x74,
    0x78, 0x74, 0x00, 0x0b, 0x2c, 0xcd, 0xcc, 0xc9, 0xc9, 0x4d, 0x2c, 0x4a, 0xce, 0x50, 0x28, 0xce, 0x48,
    0x4d, 0x2d, 0xe1, 0x02, 0x00, 0xe8, 0xd1, 0x9c, 0x16, 0x11, 0x00, 0x00, 0x00, 0x1f, 0x8b, 0x08, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x02, 0x03, 0x2b, 0x4e, 0x4d, 0xce, 0xcf, 0x4b, 0x51, 0xc8, 0x4d, 0xcd, 0x4d,
    0x4a, 0x2d, 0xe2, 0x02, 0x00, 0x36, 0x18, 0x4b, 0x0e, 0x0e, 0x00, 0x00, 0x00,
});
// Length of the first member and so also the index where the second begins. It has to change
// together with the bytes above.
constexpr size_t kFirstMember = 47;

TEST(Gzip, ReadsTheGzipToolsStreams) {
    std::string out, error;
    ASSERT_TRUE(Gzip::Decompress(kGzipToolStream.substr(0, kFirstMember), out, &error)) << error;
    EXPECT_EQ(out, "Quillmarch sheet\n");
    // The same output string is passed again: its old text is replaced and not added to, and the
    // texts of both members follow each other without a gap.
    ASSERT_TRUE(Gzip::Decompress(kGzipToolStream, out, &error)) << error;
    EXPECT_EQ(out, "Quillmarch sheet\nsecond member\n");
}

TEST(Gzip, ReadsZlibsGzipFileWriter) {
    qmtest::TempDir dir;
    std::string path = dir.path() + "/file.gz";
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "line " + std::to_string(i) + "\n";
    gzFile f = gzopen(path.c_str(), "wb9");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(gzwrite(f, text.data(), static_cast<unsigned>(text.size())), static_cast<int>(text.size()));
    // Closing writes what zlib still holds back and the trailer, so the file may be read only
    // after this.
    ASSERT_EQ(gzclose(f), Z_OK);

    std::string bytes;
    FILE* in = std::fopen(path.c_str(), "rb");
    ASSERT_NE(in, nullptr);
    char buf[4096];
    // Appends by count because compressed data contains zero bytes. A read of 0 ends the loop.
    for (size_t n; (n = std::fread(buf, 1, sizeof buf, in)) > 0;) bytes.append(buf, n);
    std::fclose(in);

    std::string out, error;
    ASSERT_TRUE(Gzip::Decompress(bytes, out, &error)) << error;
    EXPECT_EQ(out, text);
}

TEST(Gzip, RefusesDamagedStreams) {
    std::string good = Gzip::Compress("a text long enough to have a body worth damaging");
    std::string badCrc = good;
    // The trailer's 8 bytes are the CRC and then the length, so the sixth byte from the end lies
    // in the CRC. The body and the length stay correct, and only comparing the checksum can find
    // this.
    badCrc[badCrc.size() - 6] ^= 0x01;
    std::string badBody = good;
    // Index 12 lies behind the 10-byte header, so the damage hits the compressed data itself.
    badBody[12] ^= 0x55;
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"empty", ""},
        {"not gzip", "plain text"},
        {"zlib, not gzip", Bytes({0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01})},
        {"header only", good.substr(0, 10)},
        {"truncated", good.substr(0, good.size() - 3)},
        {"crc flipped", badCrc},
        {"body flipped", badBody},
        {"garbage after the end", good + "xyz"},
    };
    for (const Case& c : cases) {
        // The old text shows whether a failed call really clears its output or just leaves it
        // alone.
        std::string out = "stale", error;
        EXPECT_FALSE(Gzip::Decompress(c.bytes, out, &error)) << c.name;
        EXPECT_TRUE(out.empty()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(Base64, StandardVectorsAndAlphabet) {
    // The first rows step through all remainders of the length by 3, which decide between no, one
    // and two padding signs. The last is chosen to give only "+" and "/", the two characters in
    // which the alphabets differ.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {Bytes({0xfb, 0xff, 0xbf}), "+/+/"},
    };
    for (const auto& [bytes, text] : vectors) {
        EXPECT_EQ(Base64::Encode(bytes), text);
        std::string out;
        ASSERT_TRUE(Base64::Decode(text, out)) << text;
        EXPECT_EQ(out, bytes);
    }
    std::string out;
    ASSERT_TRUE(Base64::Decode("Zm9v\r\nYmFy", out)) << "line breaks are skipped";
    EXPECT_EQ(out, "foobar");
}

TEST(Base64, RefusesMalformedText) {
    // Wrong lengths, padding that is misplaced, surplus or followed by more data, letters of the
    // URL variant and a foreign character. Only line breaks are shown to be skipped, so other
    // strays make the whole text fail.
    for (const char* text :
         {"Zm9", "Zm9vY", "Zm=v", "Zg=", "Z===", "Zm9v-_", "Zm9v!A==", "Zg==Zg==", "====", "Zm9v="}) {
        std::string out = "stale", error;
        EXPECT_FALSE(Base64::Decode(text, out, &error)) << text;
        EXPECT_TRUE(out.empty()) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

}  // namespace
