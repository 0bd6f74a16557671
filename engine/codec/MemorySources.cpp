/*
 * Feeds images held in memory to libpng and libjpeg. PNG reads copy straight from a png_mem_buffer
 * after a bounds check. The JPEG source copies the block chunk by chunk into its own buffer, which
 * the decompressor then reads through pub. SetUpMemSource must fill the record before decoding
 * starts.
 */
#include "MemorySources.h"

#include <cstddef>
#include <cstring>

// Compilation stops if padding ever separates the one-byte flag from the chunk buffer.
static_assert(offsetof(mem_source_mgr, buffer) == offsetof(mem_source_mgr, start_of_file) + 1,
              "the chunk buffer follows the flag directly");

void png_mem_read_func(png_structp png, png_bytep out, png_size_t n) {
    auto* block = static_cast<png_mem_buffer*>(png_get_io_ptr(png));
    // position + n could wrap in 32 bits; what is left cannot.
    if (block->position > block->size || n > block->size - block->position) {
        png_error(png, "png_mem_read_func failed");
    }
    if (n == 0) return;  // also keeps memcpy away from a null block
    std::memcpy(out, block->bytes + block->position, n);
    // n is at most size - position here, so the cast keeps every bit and position never passes
    // size.
    block->position += static_cast<std::uint32_t>(n);
}

// Valid only while cinfo->src points at the pub member, the first field, of a mem_source_mgr.
static mem_source_mgr& SourceOf(j_decompress_ptr cinfo) {
    return *reinterpret_cast<mem_source_mgr*>(cinfo->src);
}

void SetUpMemSource(mem_source_mgr& source, const JOCTET* bytes, std::int32_t length) {
    // An empty buffer makes the decompressor call fill_input_buffer before it reads its first
    // byte.
    source.pub.next_input_byte = nullptr;
    source.pub.bytes_in_buffer = 0;
    source.pub.init_source = mem_init_source;
    source.pub.fill_input_buffer = mem_fill_input_buffer;
    source.pub.skip_input_data = mem_skip_input_data;
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = mem_term_source;
    source.bytes_left = length;
    source.next_byte = bytes;
    source.start_of_file = 1;
}

void mem_init_source(j_decompress_ptr cinfo) { SourceOf(cinfo).start_of_file = 1; }

boolean mem_fill_input_buffer(j_decompress_ptr cinfo) {
    mem_source_mgr& src = SourceOf(cinfo);
    const std::int32_t chunk = static_cast<std::int32_t>(kMemSourceChunk);
    // With 10000 bytes left, successive calls deliver 4096, 4096 and 1808 bytes, then the end
    // code.
    const std::int32_t k = src.bytes_left < chunk ? src.bytes_left : chunk;
    if (k > 0) {
        std::memcpy(src.buffer, src.next_byte, static_cast<std::size_t>(k));
        src.next_byte += k;
        src.bytes_left -= k;
        src.pub.bytes_in_buffer = static_cast<std::size_t>(k);
    } else if (src.start_of_file) {
        return FALSE;
    } else {
        src.buffer[0] = 0xFF;
        src.buffer[1] = JPEG_EOI;
        src.pub.bytes_in_buffer = 2;
    }
    src.pub.next_input_byte = src.buffer;
    // The end code clears the flag too, so every later call on the used-up block returns that code
    // again.
    src.start_of_file = 0;
    return TRUE;
}

void mem_skip_input_data(j_decompress_ptr cinfo, long n) {
    if (n <= 0) return;
    mem_source_mgr& src = SourceOf(cinfo);
    const auto count = static_cast<unsigned long>(n);
    if (count <= src.pub.bytes_in_buffer) {
        src.pub.next_input_byte += count;
        src.pub.bytes_in_buffer -= count;
        return;
    }
    // Example: skipping 5000 bytes with 100 buffered drops the buffer and moves the block on by
    // 4900, or by bytes_left if fewer remain.
    const unsigned long excess = count - src.pub.bytes_in_buffer;
    // Never past the end of the block.
    const auto skipped = static_cast<std::int32_t>(
        excess < static_cast<unsigned long>(src.bytes_left) ? excess : src.bytes_left);
    src.next_byte += skipped;
    src.bytes_left -= skipped;
    src.pub.bytes_in_buffer = 0;
}

void mem_term_source(j_decompress_ptr) {}

jpeg_error_mgr* SetUpJumpErrors(jump_error_mgr& errors) {
    jpeg_error_mgr* err = jpeg_std_error(&errors.pub);
    err->error_exit = longjmp_error_exit;
    return err;
}

void longjmp_error_exit(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<jump_error_mgr*>(cinfo->err)->setjmp_buffer, 1);
}
