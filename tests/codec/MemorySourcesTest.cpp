// The memory-block callbacks of libpng and libjpeg, driven directly.
#include "MemorySources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each byte tells its offset in the block (mod 251, a prime: no short period).
std::vector<JOCTET> Block(std::size_t length) {
    // Byte i holds i % 251, so offset 251 reads 0 again and offset 300 reads 49; a chunk taken
    // from the wrong offset compares unequal unless it is off by a multiple of 251.
    std::vector<JOCTET> block(length);
    for (std::size_t i = 0; i < length; ++i) block[i] = static_cast<JOCTET>(i % 251);
    return block;
}

// Wires a mem_source_mgr into a zeroed decompress struct without creating a decompressor, so the
// callbacks run directly against fields the test can inspect and set.
class JpegSource : public testing::Test {
protected:
    void Attach(const std::vector<JOCTET>& block) {
        // The source keeps a pointer into `block`, so the vector must outlive every later call;
        // `end` is one past its last byte and is compared with next_byte + bytes_left.
        SetUpMemSource(source, block.data(), static_cast<std::int32_t>(block.size()));
        cinfo.src = &source.pub;
        end = block.data() + block.size();
    }
    bool Fill() { return mem_fill_input_buffer(&cinfo) == TRUE; }
    // Copies exactly the bytes the callback exposed to libjpeg: bytes_in_buffer of them from
    // next_input_byte.
    std::vector<JOCTET> Delivered() const {
        return {source.pub.next_input_byte, source.pub.next_input_byte + source.pub.bytes_in_buffer};
    }
    // Once the block is used up, each refill is expected to hand over the two bytes FF D9, the
    // JPEG end-of-image marker, with nothing left in the block and next_byte at its end.
    void ExpectEndOfImage() {
        ASSERT_TRUE(Fill());
        EXPECT_EQ((std::vector<JOCTET>{0xFF, 0xD9}), Delivered());
        EXPECT_EQ(0, source.bytes_left);
        EXPECT_EQ(end, source.next_byte);
    }

    jpeg_decompress_struct cinfo{};
    mem_source_mgr source{};
    const JOCTET* end = nullptr;
};

// A block length and the size each successive refill must deliver, e.g. 10000 = 4096 + 4096 +
// 1808.
struct RefillCase {
    std::size_t length;
    std::vector<std::size_t> chunks;
};

class Refills : public JpegSource, public testing::WithParamInterface<RefillCase> {};

// Every refill must come from source.buffer, clear start_of_file and keep next_byte + bytes_left
// equal to `end`; after the listed chunks, three more refills must each give the end-of-image
// marker.
TEST_P(Refills, DeliverTheBlockInChunksThenEndOfImageForever) {
    const std::vector<JOCTET> block = Block(GetParam().length);
    Attach(block);
    std::size_t offset = 0;
    for (std::size_t chunk : GetParam().chunks) {
        ASSERT_TRUE(Fill());
        EXPECT_EQ(0, source.start_of_file);
        EXPECT_EQ(source.buffer, source.pub.next_input_byte);
        EXPECT_EQ(std::vector<JOCTET>(block.begin() + offset, block.begin() + offset + chunk),
                  Delivered());
        offset += chunk;
        EXPECT_EQ(end, source.next_byte + source.bytes_left);
    }
    EXPECT_EQ(block.size(), offset);
    for (int i = 0; i < 3; ++i) ExpectEndOfImage();
}

INSTANTIATE_TEST_SUITE_P(Lengths, Refills,
                         testing::Values(RefillCase{10000, {4096, 4096, 1808}},
                                         RefillCase{4096, {4096}}, RefillCase{4097, {4096, 1}},
                                         RefillCase{1, {1}}));

// An empty block: refill is expected to return FALSE with nothing delivered, and start_of_file
// stays 1 on a second try as well.
TEST_F(JpegSource, EmptyBlockDeliversNothing) {
    const std::vector<JOCTET> block;
    Attach(block);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Fill());
        EXPECT_EQ(1, source.start_of_file);
        EXPECT_EQ(0u, source.pub.bytes_in_buffer);
        EXPECT_EQ(0, source.bytes_left);
    }
}

// A second mem_init_source sets start_of_file again but does not move back in the block: the next
// refill delivers bytes 4096 to 4999, the 904 not yet read.
TEST_F(JpegSource, SecondInitDoesNotRewind) {
    const std::vector<JOCTET> block = Block(5000);
    Attach(block);
    ASSERT_TRUE(Fill());
    mem_init_source(&cinfo);
    EXPECT_EQ(1, source.start_of_file);
    ASSERT_TRUE(Fill());
    EXPECT_EQ(std::vector<JOCTET>(block.begin() + 4096, block.end()), Delivered());
}

// A decode half way: 100 bytes of the buffer unread, 1000 of the block left.
struct SkipCase {
    // `skip` is the count passed to mem_skip_input_data; the other fields are the state expected
    // after it.
    long skip;
    std::size_t bufferAdvance;  // how far next_input_byte moves
    std::size_t inBuffer;
    std::int32_t blockLeft;
};

class Skips : public JpegSource, public testing::WithParamInterface<SkipCase> {};

TEST_P(Skips, StayInsideTheBlock) {
    const SkipCase& c = GetParam();
    const std::vector<JOCTET> block = Block(1100);
    Attach(block);
    // Sets up the half-way state by hand: 100 bytes of the 1100-byte block already in the buffer
    // and 1000 still in the block, so next_byte + bytes_left is `end`.
    source.pub.next_input_byte = source.buffer;
    source.pub.bytes_in_buffer = 100;
    source.next_byte = block.data() + 100;
    source.bytes_left = 1000;
    source.start_of_file = 0;

    // Worked cases: 10 stays inside the buffer; 150 empties the buffer's 100 and takes 50 from the
    // block, leaving 950; 0 and -5 change nothing; 1100 and 5000 both stop at the end with 0 left.
    mem_skip_input_data(&cinfo, c.skip);
    EXPECT_EQ(source.buffer + c.bufferAdvance, source.pub.next_input_byte);
    EXPECT_EQ(c.inBuffer, source.pub.bytes_in_buffer);
    EXPECT_EQ(c.blockLeft, source.bytes_left);
    EXPECT_EQ(end, source.next_byte + source.bytes_left);
    // With nothing left in the block, the next refill must fall back to the end-of-image marker.
    if (c.blockLeft == 0) {
        ExpectEndOfImage();
    } else {
        ASSERT_TRUE(Fill());  // the refill starts where the skip ended
        EXPECT_EQ(std::vector<JOCTET>(end - c.blockLeft, end), Delivered());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Counts, Skips,
    testing::Values(SkipCase{10, 10, 90, 1000}, SkipCase{100, 100, 0, 1000},
                    SkipCase{150, 0, 0, 950},   // 50 bytes into the rest of the block
                    SkipCase{0, 0, 100, 1000}, SkipCase{-5, 0, 100, 1000},
                    SkipCase{1100, 0, 0, 0},    // exactly to the end
                    SkipCase{5000, 0, 0, 0}));  // beyond it: stops at the end

// setjmp returns 0 on the first pass, and longjmp_error_exit is then expected to jump back here;
// the second return carries the value it passed, which the test expects to be 1.
int JumpValue(jump_error_mgr& errors, jpeg_decompress_struct& cinfo) {
    const int value = setjmp(errors.setjmp_buffer);
    if (value != 0) return value;
    longjmp_error_exit(reinterpret_cast<j_common_ptr>(&cinfo));
}

TEST(JumpErrors, ErrorExitJumpsWithOne) {
    jump_error_mgr errors{};
    jpeg_decompress_struct cinfo{};
    cinfo.err = SetUpJumpErrors(errors);
    EXPECT_EQ(&errors.pub, cinfo.err);
    EXPECT_EQ(longjmp_error_exit, errors.pub.error_exit);
    EXPECT_EQ(1, JumpValue(errors, cinfo));
}

// png_mem_read_func over a 100-byte block.
class PngRead : public testing::Test {
protected:
    // `this` becomes the error pointer so RecordError can reach the fixture; `block` becomes the
    // io pointer that png_mem_read_func reads from.
    void SetUp() override {
        png = png_create_read_struct(PNG_LIBPNG_VER_STRING, this, RecordError, nullptr);
        ASSERT_NE(nullptr, png);
        png_set_read_fn(png, &block, png_mem_read_func);
    }
    void TearDown() override { png_destroy_read_struct(&png, nullptr, nullptr); }

    // Stands in for libpng's default error handler: it keeps the message and must leave by
    // png_longjmp, which lands in the setjmp of Read.
    static void RecordError(png_structp png, png_const_charp message) {
        static_cast<PngRead*>(png_get_error_ptr(png))->error = message;
        png_longjmp(png, 1);
    }
    // Reads n bytes into `out`; false when libpng's error path was taken.
    bool Read(png_bytep out, png_size_t n) {
        // The setjmp sits in the frame that makes the call, so the frame is still live when
        // RecordError jumps back and Read returns false.
        if (setjmp(png_jmpbuf(png))) return false;
        png_mem_read_func(png, out, n);
        return true;
    }

    std::vector<std::uint8_t> bytes = Block(100);
    // `bytes` is declared before `block`, so it is built first and bytes.data() already points at
    // the 100 bytes here.
    png_mem_buffer block{bytes.data(), 100, 0};
    png_structp png = nullptr;
    std::string error;
};

// Reads of 0, 60 and 40 bytes reach position 100; one byte more must fail without copying or
// moving the position, and a zero-length read at the end still succeeds.
TEST_F(PngRead, ReadsUpToTheEndAndNoFurther) {
    std::vector<std::uint8_t> out(101, 0xEE);
    EXPECT_TRUE(Read(out.data(), 0));
    ASSERT_TRUE(Read(out.data(), 60));
    ASSERT_TRUE(Read(out.data() + 60, 40));
    EXPECT_EQ(100u, block.position);
    EXPECT_EQ(bytes, std::vector<std::uint8_t>(out.begin(), out.begin() + 100));

    EXPECT_FALSE(Read(out.data() + 100, 1));
    EXPECT_EQ("png_mem_read_func failed", error);
    EXPECT_EQ(100u, block.position);
    EXPECT_EQ(0xEE, out[100]);  // nothing copied
    error.clear();
    EXPECT_TRUE(Read(out.data(), 0));
    EXPECT_EQ("", error);
}

TEST_F(PngRead, CountThatWrapsThirtyTwoBitsFails) {
    block.position = 60;
    std::uint8_t out[8] = {};
    // 60 + (2^32 - 20) is 40 in 32 bits: inside the block if the sum wrapped.
    EXPECT_FALSE(Read(out, png_size_t{0xFFFFFFFFu} - 19));
    EXPECT_EQ("png_mem_read_func failed", error);
    // A failed read leaves the position where it was.
    EXPECT_EQ(60u, block.position);
}

}  // namespace
