// Decoding PNG and JPEG data from memory: every PNG colour type exactly,
// JPEG within the codec's loss, and refusal of damaged data.
#include "ImageDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <zlib.h>

#include "DecodeFixtures.h"
#include "TestImages.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Passes the whole vector as one memory block. The Cuts test calls DecodeImage itself, so that it
// can pass nullptr for zero bytes.
DecodeResult Decode(const Bytes& data, ArgbFrame& frame) {
    return DecodeImage(data.data(), data.size(), frame);
}

// ---- PNG: every colour type and depth, against pixels computed here.

struct PngCase {
    const char* name;
    int colorType;
    int bitDepth;
    bool interlaced;
    bool transparency;  // a tRNS chunk
};

constexpr std::uint32_t kPngWidth = 13, kPngHeight = 7;  // odd, and uneven Adam7 passes

// libpng keeps the high byte of 16-bit samples and scales lower depths up.
std::uint8_t To8(std::uint16_t sample, int depth) {
    // At depth 16, 0x1234 gives 0x12. At depth 4, the sample 5 gives 5 * 255 / 15 = 85. At depth
    // 1, the sample 1 gives 255.
    return static_cast<std::uint8_t>(depth == 16 ? sample >> 8 : sample * 255 / ((1 << depth) - 1));
}

// The spec is what WritePng encodes, and expected is the frame that a correct decode of it must
// equal.
struct PngFixture {
    PngSpec spec;
    ArgbFrame expected;
};

PngFixture MakePng(const PngCase& c) {
    PngFixture f{
        PatternPng(kPngWidth, kPngHeight, c.colorType, c.bitDepth, c.interlaced, c.transparency),
        ArgbFrame{kPngWidth, kPngHeight, {}}};
    const PngSpec& spec = f.spec;
    const int channels = PngChannels(c.colorType);
    const int d = c.bitDepth;
    // Each step consumes one pixel's samples, so expected.pixels grows in the same row-major order
    // as spec.samples.
    for (std::size_t i = 0; i < spec.samples.size(); i += channels) {
        const std::uint16_t* s = &spec.samples[i];
        PF_Pixel e{255, 0, 0, 0};
        // The palette branch comes first, so the channels test below sees only the non-palette
        // types.
        if (c.colorType == PNG_COLOR_TYPE_PALETTE) {
            const png_color entry = spec.palette.at(s[0]);
            // An index past the end of paletteAlpha gives an opaque pixel.
            e = {s[0] < spec.paletteAlpha.size() ? spec.paletteAlpha[s[0]] : std::uint8_t{255},
                 entry.red, entry.green, entry.blue};
        } else if (channels <= 2) {  // gray
            const std::uint8_t g = To8(s[0], d);
            e = {channels == 2 ? To8(s[1], d) : std::uint8_t{255}, g, g, g};
            // The key is compared with the raw sample at the file's depth, not with its 8-bit
            // value. So at depth 16 the samples 0x1200 and 0x12FF decode to the same gray, but
            // only one of them can match the key.
            if (spec.transparentColor && s[0] == spec.transparentColor->gray) e.alpha = 0;
        } else {
            // Alpha comes from the fourth sample when there is one. The brace order is alpha, red,
            // green, blue, as in the opaque default above.
            e = {channels == 4 ? To8(s[3], d) : std::uint8_t{255}, To8(s[0], d), To8(s[1], d),
                 To8(s[2], d)};
            const auto& key = spec.transparentColor;
            if (key && s[0] == key->red && s[1] == key->green && s[2] == key->blue) e.alpha = 0;
        }
        f.expected.pixels.push_back(e);
    }
    return f;
}

class PngTypes : public testing::TestWithParam<PngCase> {};

// Writes the PNG here, decodes it, and requires every pixel to equal the expectation computed by
// MakePng.
TEST_P(PngTypes, DecodeToTheExactPixels) {
    const PngFixture f = MakePng(GetParam());
    ArgbFrame frame;
    ASSERT_EQ(DecodeResult::Ok, Decode(WritePng(f.spec), frame));
    EXPECT_TRUE(SameFrame(f.expected, frame));
}

// Sixteen cases cover all five colour types at several depths, with Adam7 interlacing, tRNS keys
// and palette alpha. Each name becomes the test's suffix.
INSTANTIATE_TEST_SUITE_P(
    ColourTypes, PngTypes,
    testing::Values(PngCase{"Gray1", PNG_COLOR_TYPE_GRAY, 1, false, false},
                    PngCase{"Gray2Interlaced", PNG_COLOR_TYPE_GRAY, 2, true, false},
                    PngCase{"Gray4Keyed", PNG_COLOR_TYPE_GRAY, 4, false, true},
                    PngCase{"Gray8", PNG_COLOR_TYPE_GRAY, 8, false, false},
                    PngCase{"Gray16Keyed", PNG_COLOR_TYPE_GRAY, 16, false, true},
                    PngCase{"GrayAlpha8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
                    PngCase{"GrayAlpha16", PNG_COLOR_TYPE_GRAY_ALPHA, 16, false, false},
                    PngCase{"Palette1", PNG_COLOR_TYPE_PALETTE, 1, false, false},
                    PngCase{"Palette4Transparent", PNG_COLOR_TYPE_PALETTE, 4, false, true},
                    PngCase{"Palette8Interlaced", PNG_COLOR_TYPE_PALETTE, 8, true, true},
                    PngCase{"Rgb8", PNG_COLOR_TYPE_RGB, 8, false, false},
                    PngCase{"Rgb8Keyed", PNG_COLOR_TYPE_RGB, 8, false, true},
                    PngCase{"Rgb16", PNG_COLOR_TYPE_RGB, 16, false, false},
                    PngCase{"Rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false},
                    PngCase{"Rgba8Interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false},
                    PngCase{"Rgba16", PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false}),
    [](const testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

// ---- JPEG: lossy, so within a few levels of a smooth ramp; always opaque.

struct JpegCase {
    const char* name;
    bool gray;
    bool progressive;
    J_COLOR_SPACE storedAs;  // the file's colour space
    int restartRows;
};

constexpr std::uint32_t kJpegWidth = 37, kJpegHeight = 23;  // not whole MCUs

class JpegTypes : public testing::TestWithParam<JpegCase> {};

TEST_P(JpegTypes, DecodeCloseToTheRampAndOpaque) {
    const JpegCase& c = GetParam();
    // The test fields override the spec that RampJpeg returns, so the same ramp samples are
    // written in each stored form.
    JpegSpec spec = RampJpeg(kJpegWidth, kJpegHeight, c.gray);
    spec.progressive = c.progressive;
    spec.storedAs = c.storedAs;
    spec.restartRows = c.restartRows;
    ArgbFrame frame;
    ASSERT_EQ(DecodeResult::Ok, Decode(WriteJpeg(spec), frame));
    ASSERT_EQ(static_cast<std::int32_t>(kJpegWidth), frame.width);
    ASSERT_EQ(static_cast<std::int32_t>(kJpegHeight), frame.height);
    // These asserts stop the test before the loop below could index past the decoded pixels.
    ASSERT_EQ(std::size_t{kJpegWidth} * kJpegHeight, frame.pixels.size());
    int worst = 0;
    for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
        const PF_Pixel& p = frame.pixels[i];
        ASSERT_EQ(255, p.alpha) << "pixel " << i;
        // Gray specs hold one sample per pixel and colour specs three, so pixel i starts at i or
        // at 3 * i. A gray sample is compared with each of red, green and blue.
        const std::uint8_t* s = &spec.samples[c.gray ? i : 3 * i];
        const int channels[3] = {p.red, p.green, p.blue};
        for (int ch = 0; ch < 3; ++ch) {
            // worst keeps the largest channel error over the whole frame, so a single bad pixel
            // fails the bound below.
            worst = std::max(worst, std::abs(channels[ch] - s[c.gray ? 0 : ch]));
        }
    }
    EXPECT_LE(worst, 10);  // 4:2:0 chroma on a colour ramp
}

INSTANTIATE_TEST_SUITE_P(
    ColourSpaces, JpegTypes,
    testing::Values(JpegCase{"YCbCr", false, false, JCS_YCbCr, 0},
                    JpegCase{"YCbCrProgressive", false, true, JCS_YCbCr, 0},
                    JpegCase{"YCbCrRestarts", false, false, JCS_YCbCr, 1},
                    JpegCase{"Rgb", false, false, JCS_RGB, 0},
                    JpegCase{"Gray", true, false, JCS_GRAYSCALE, 0},
                    JpegCase{"GrayProgressive", true, true, JCS_GRAYSCALE, 0}),
    [](const testing::TestParamInfo<JpegCase>& info) { return std::string(info.param.name); });

// Four CMYK components are written. The decoder must refuse them as Unsupported and leave the
// frame empty.
TEST(JpegColourSpace, CmykIsUnsupported) {
    JpegSpec spec;
    spec.width = 8;
    spec.height = 8;
    spec.components = 4;
    spec.inColorSpace = JCS_CMYK;
    spec.samples.assign(8 * 8 * 4, 100);
    ArgbFrame frame;
    EXPECT_EQ(DecodeResult::Unsupported, Decode(WriteJpeg(spec), frame));
    EXPECT_TRUE(IsEmpty(frame));
}

// ---- Damaged, cut and oversized data: a clean refusal, no frame.

Bytes SmallPng() {
    // A 13 x 7 RGBA frame at 8 bits, with no interlace and no key: the base for the PNG damage and
    // cut cases.
    return WritePng(MakePng({"Rgba8", PNG_COLOR_TYPE_RGB_ALPHA, 8, false, false}).spec);
}
// A 37 x 23 colour ramp with the default spec: the base for the JPEG damage and cut cases.
Bytes SmallJpeg() { return WriteJpeg(RampJpeg(kJpegWidth, kJpegHeight, false)); }

// Declares another size in the IHDR chunk, with its CRC made good again.
Bytes PngSized(std::uint32_t width, std::uint32_t height) {
    // After the 8-byte signature come IHDR's length at 8, its type at 12 and its data at 16. The
    // width sits at 16 to 19 and the height at 20 to 23, each written most significant byte first.
    Bytes png = SmallPng();
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    // crc32(0, nullptr, 0) gives zlib's starting value. The 17 bytes are the 4-byte type and the
    // 13-byte IHDR data, and the CRC that follows sits at 29 to 32, so the header stays valid and
    // only the size changes.
    const uLong crc = crc32(crc32(0, nullptr, 0), &png[12], 17);  // chunk type and data
    for (int i = 0; i < 4; ++i) png[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

// Offset of the first frame header (SOF0 or SOF2) marker.
std::size_t StartOfFrame(const Bytes& jpeg) {
    // The search starts at 2 to pass the FF D8 start of image. Aborting when no SOF0 or SOF2
    // marker is found crashes the test, rather than letting it edit a wrong offset.
    for (std::size_t i = 2; i + 1 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) return i;
    }
    std::abort();
}

Bytes JpegSized(std::uint16_t width, std::uint16_t height) {
    Bytes jpeg = SmallJpeg();
    const std::size_t sof = StartOfFrame(jpeg);  // FF Cx, length(2), precision(1), height(2), width(2)
    // Height comes before width in the frame header, two bytes each, high byte first. sof + 9
    // holds the component count, which one damage case sets to 0.
    jpeg[sof + 5] = static_cast<std::uint8_t>(height >> 8);
    jpeg[sof + 6] = static_cast<std::uint8_t>(height);
    jpeg[sof + 7] = static_cast<std::uint8_t>(width >> 8);
    jpeg[sof + 8] = static_cast<std::uint8_t>(width);
    return jpeg;
}

// Halfway through the entropy-coded data of the first scan.
std::size_t MidScan(const Bytes& jpeg) {
    for (std::size_t i = 2; i + 3 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            // The two-byte length after FF DA counts itself and the scan header, so data is the
            // first entropy-coded byte. With data at 600 in a 1002-byte file, the result is (600 +
            // 1000) / 2 = 800, halfway to the file's last two bytes.
            const std::size_t data = i + 2 + (std::size_t{jpeg[i + 2]} << 8 | jpeg[i + 3]);
            return (data + jpeg.size() - 2) / 2;
        }
    }
    std::abort();
}

// Takes data by value, so the caller's bytes stay unchanged. Inserting at data.size() appends.
Bytes Spliced(Bytes data, std::size_t at, const Bytes& insert) {
    data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), insert.begin(), insert.end());
    return data;
}

// XOR with 0x40 changes one bit, which is enough to break the CRC of the chunk holding that byte.
// Offset 18 lies inside IHDR's width.
Bytes Flipped(Bytes data, std::size_t at) {
    data[at] ^= 0x40;
    return data;
}

struct DamageCase {
    const char* what;
    // A factory, so each case builds its bytes only when its test runs.
    std::function<Bytes()> make;
    DecodeResult expected;
};

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.what; }

class Damage : public testing::TestWithParam<DamageCase> {};

// Ok cases are not checked for emptiness. Every other result must leave IsEmpty true.
TEST_P(Damage, EndsInACleanResult) {
    const Bytes data = GetParam().make();
    ArgbFrame frame;
    frame.width = 1;  // a stale frame is cleared too
    frame.pixels.resize(1);
    EXPECT_EQ(GetParam().expected, Decode(data, frame));
    if (GetParam().expected != DecodeResult::Ok) {
        EXPECT_TRUE(IsEmpty(frame));
    }
}

// These cases expect limits of 32768 a side and 2^26 pixels. 8192 x 8193 = 67,117,056 exceeds 2^26
// = 67,108,864 and gives TooLarge, while 8192 x 8192 passes the size check and fails on its
// missing data. A bad header CRC wins over an oversized width, and a PNG cut right after its
// header is still judged TooLarge.
INSTANTIATE_TEST_SUITE_P(
    Inputs, Damage,
    testing::Values(
        DamageCase{"no bytes", [] { return Bytes{}; }, DecodeResult::Empty},
        DamageCase{"a GIF", [] { return Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}; },
                   DecodeResult::UnknownFormat},
        DamageCase{"PNG signature less its last byte",
                   [] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}; },
                   DecodeResult::UnknownFormat},
        DamageCase{"JPEG start of image alone", [] { return Bytes{0xFF, 0xD8}; },
                   DecodeResult::UnknownFormat},
        DamageCase{"PNG signature alone",
                   [] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}; },
                   DecodeResult::Damaged},
        DamageCase{"PNG header bit flipped: its CRC fails", [] { return Flipped(SmallPng(), 18); },
                   DecodeResult::Damaged},
        DamageCase{"PNG image data flipped: its CRC fails", [] { return Flipped(SmallPng(), 45); },
                   DecodeResult::Damaged},
        DamageCase{"PNG 0 pixels wide", [] { return PngSized(0, 7); }, DecodeResult::Damaged},
        DamageCase{"PNG wider than 32768", [] { return PngSized(32769, 1); }, DecodeResult::TooLarge},
        DamageCase{"PNG over 2^26 pixels", [] { return PngSized(8192, 8193); }, DecodeResult::TooLarge},
        // Beyond libpng's own limit of a million a side: still our reason.
        DamageCase{"PNG 1000001 wide", [] { return PngSized(1000001, 1); }, DecodeResult::TooLarge},
        DamageCase{"PNG 2^31 - 1 high", [] { return PngSized(1, 0x7FFFFFFF); }, DecodeResult::TooLarge},
        DamageCase{"PNG 1000001 wide, cut after its header",
                   [] { Bytes p = PngSized(1000001, 1); p.resize(33); return p; }, DecodeResult::TooLarge},
        DamageCase{"PNG 1000001 wide with a bad header CRC",
                   [] { Bytes p = PngSized(1000001, 1); p[29] ^= 1; return p; }, DecodeResult::Damaged},
        // At the limits the header passes, and the missing rows fail.
        DamageCase{"PNG of 2^26 pixels", [] { return PngSized(8192, 8192); }, DecodeResult::Damaged},
        DamageCase{"PNG 32768 wide", [] { return PngSized(32768, 1); }, DecodeResult::Damaged},
        DamageCase{"PNG with bytes after IEND",
                   [] { return Spliced(SmallPng(), SmallPng().size(), {1, 2, 3}); },
                   DecodeResult::Ok},
        DamageCase{"JPEG of no height", [] { return JpegSized(37, 0); }, DecodeResult::Damaged},
        DamageCase{"JPEG wider than 32768", [] { return JpegSized(32769, 1); }, DecodeResult::TooLarge},
        DamageCase{"JPEG over 2^26 pixels", [] { return JpegSized(8192, 8193); }, DecodeResult::TooLarge},
        // Beyond libjpeg's own limit of 65500 a side: still our reason.
        DamageCase{"JPEG 65501 wide", [] { return JpegSized(65501, 1); }, DecodeResult::TooLarge},
        DamageCase{"JPEG 65535 high", [] { return JpegSized(1, 65535); }, DecodeResult::TooLarge},
        DamageCase{"JPEG of 2^26 pixels, data for far fewer", [] { return JpegSized(8192, 8192); },
                   DecodeResult::Damaged},
        DamageCase{"JPEG with an end marker inside its scan: pixels lost, a libjpeg warning",
                   [] { return Spliced(SmallJpeg(), MidScan(SmallJpeg()), {0xFF, 0xD9}); },
                   DecodeResult::Damaged},
        DamageCase{"JPEG frame header of no components",
                   [] { Bytes j = SmallJpeg(); j[StartOfFrame(j) + 9] = 0; return j; },
                   DecodeResult::Damaged},
        DamageCase{"JPEG with bytes after the end",
                   [] { return Spliced(SmallJpeg(), SmallJpeg().size(), {1, 2, 3}); },
                   DecodeResult::Ok}));

// Bytes between two markers make libjpeg warn and skip them, as cameras and
// editors write such files: the image is whole, and taken.
TEST(StrayBytes, BetweenJpegMarkersAreSkippedAndThePixelsAreTheCleanFilesOwn) {
    // The file decoded without stray bytes is the reference that each spliced decode must match
    // pixel for pixel.
    ArgbFrame clean;
    ASSERT_EQ(DecodeResult::Ok, Decode(SmallJpeg(), clean));
    const struct {
        const char* where;
        std::size_t at;
    } kSpots[] = {
        {"before the frame header", StartOfFrame(SmallJpeg())},
        {"before the end marker", SmallJpeg().size() - 2},
    };
    for (const auto& spot : kSpots) {
        ArgbFrame frame;
        // The inserted bytes do not start with FF, so they are not a marker. One spot puts them
        // just before the frame header, the other before the file's last two bytes.
        EXPECT_EQ(DecodeResult::Ok, Decode(Spliced(SmallJpeg(), spot.at, {0x12, 0x34, 0x56}), frame))
            << spot.where;
        EXPECT_TRUE(SameFrame(clean, frame)) << spot.where;
    }
}

// A reader's look at a file's first bytes, before it reads the rest: the
// same word on the format as a decode of the whole file.
TEST(Sniff, TellsWhatTheFirstBytesPromise) {
    // Sniff gets only the head and the whole file's size. An 8-byte PNG signature with a size of 1
    // MiB gives Ok, so it judges the format, not whether the rest will decode. An empty head is
    // passed as nullptr.
    const struct {
        const char* what;
        Bytes head;
        std::size_t size;  // of the whole file
        DecodeResult expected;
    } kCases[] = {
        {"nothing", {}, 0, DecodeResult::Empty},
        {"a PNG's signature", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'}, 1u << 20,
         DecodeResult::Ok},
        {"a JPEG's start", {0xFF, 0xD8, 0xFF}, 3, DecodeResult::Ok},
        {"a PNG's signature less its last byte", {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A}, 7,
         DecodeResult::UnknownFormat},
        {"a GIF", {'G', 'I', 'F', '8', '9', 'a', 1, 0}, 1u << 20, DecodeResult::UnknownFormat},
    };
    for (const auto& c : kCases) {
        EXPECT_EQ(c.expected, SniffImage(c.head.empty() ? nullptr : c.head.data(), c.size))
            << c.what;
    }
}

// Every proper prefix of a file is refused: none decodes as a partial image.
struct CutCase {
    const char* name;
    std::function<Bytes()> make;
    // The length of the format's signature, 8 bytes for PNG and 3 for JPEG. A prefix shorter than
    // this gives UnknownFormat.
    std::size_t signature;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class Cuts : public testing::TestWithParam<CutCase> {};

TEST_P(Cuts, EveryPrefixIsRefused) {
    const Bytes whole = GetParam().make();
    ArgbFrame frame;
    // The whole file must decode first. This also leaves frame full, so the zero-length cut must
    // clear a real decode.
    ASSERT_EQ(DecodeResult::Ok, Decode(whole, frame));
    for (std::size_t length = 0; length < whole.size(); ++length) {
        // For a PNG, length 0 expects Empty, lengths 1 to 7 UnknownFormat, and every length from 8
        // up to one short of the whole Damaged.
        const DecodeResult expected = length == 0                   ? DecodeResult::Empty
                                      : length < GetParam().signature ? DecodeResult::UnknownFormat
                                                                      : DecodeResult::Damaged;
        // A copy of exactly `length` bytes: ASan sees any read past it.
        const Bytes prefix(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        ASSERT_EQ(expected, DecodeImage(length ? prefix.data() : nullptr, length, frame))
            << "cut at " << length << " of " << whole.size();
        ASSERT_TRUE(IsEmpty(frame));
    }
}

// Two PNGs and two JPEGs, one of them an interlaced palette PNG with transparency and one a
// progressive JPEG, so the cuts fall inside each kind of layout.
INSTANTIATE_TEST_SUITE_P(
    Files, Cuts,
    testing::Values(CutCase{"Png", SmallPng, 8},
                    CutCase{"PngInterlacedPalette",
                            [] {
                                return WritePng(
                                    PatternPng(13, 7, PNG_COLOR_TYPE_PALETTE, 4, true, true));
                            },
                            8},
                    CutCase{"Jpeg", SmallJpeg, 3},
                    CutCase{"JpegProgressive",
                            [] {
                                JpegSpec spec = RampJpeg(kJpegWidth, kJpegHeight, false);
                                spec.progressive = true;
                                return WriteJpeg(spec);
                            },
                            3}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

// Blocks longer than the memory sources can count are refused before a byte
// past the signature is read.
TEST(BlockLength, BeyondTheSourcesCountIsTooLarge) {
    // The oversized lengths below need a 64-bit size_t, so on 32-bit builds the test is skipped.
    if (sizeof(std::size_t) <= 4) GTEST_SKIP() << "no such block in a 32-bit process";
    const Bytes png = SmallPng();
    const Bytes jpeg = SmallJpeg();
    ArgbFrame frame;
    // The pointers lead to far smaller buffers, while the sizes claim 2^32 and 2^31 bytes. Only a
    // decoder that judges the length before reading can return TooLarge without running past them.
    EXPECT_EQ(DecodeResult::TooLarge,
              DecodeImage(png.data(), static_cast<std::size_t>(std::uint64_t{1} << 32), frame));
    EXPECT_EQ(DecodeResult::TooLarge,
              DecodeImage(jpeg.data(), static_cast<std::size_t>(std::uint64_t{1} << 31), frame));
}

}  // namespace
