#pragma once

// Callbacks that let libpng and libjpeg (6b interface) read an image from a
// block of memory instead of a file, and an error exit that leaves a failed
// JPEG decode by a long jump. The records are plain C structs: the libraries
// hold pointers to them, and a decode that fails jumps over every frame
// between the library call and the setjmp.

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio>  // jpeglib.h needs FILE

#include <jpeglib.h>
#include <png.h>

// libpng's I/O record for a block in memory. Invariant: position <= size.
struct png_mem_buffer {
    const std::uint8_t* bytes;  // first byte of the block
    std::uint32_t size;         // bytes in the block
    std::uint32_t position;     // bytes already delivered; the next read starts here
};

// libpng's read function, installed with png_set_read_fn(png, &buffer,
// png_mem_read_func). Copies `n` bytes and moves `position` on. A read past
// the end of the block copies nothing and raises png_error with
// "png_mem_read_func failed", which does not return.
void png_mem_read_func(png_structp png, png_bytep out, png_size_t n);

constexpr std::size_t kMemSourceChunk = 4096;

// libjpeg's data source: hands the block to the decompressor in chunks of
// kMemSourceChunk bytes. next_byte + bytes_left is always the end of the
// block, and bytes_left never falls below 0.
struct mem_source_mgr {
    jpeg_source_mgr pub;
    std::int32_t bytes_left;      // bytes of the block not yet copied into buffer
    const JOCTET* next_byte;      // next byte of the block to copy
    std::uint8_t start_of_file;   // no refill has delivered a byte in this decode yet
    JOCTET buffer[kMemSourceChunk];
};

// Readies `source` to deliver `length` bytes from `bytes` (length >= 0) with
// the five operations below; hang &source.pub on the decompressor's src after
// jpeg_create_decompress.
void SetUpMemSource(mem_source_mgr& source, const JOCTET* bytes, std::int32_t length);

// Sets start_of_file; does not rewind the block.
void mem_init_source(j_decompress_ptr cinfo);

// Next chunk of up to kMemSourceChunk bytes: true when bytes were delivered.
// With the block used up it returns false if no byte was delivered in this
// decode (an empty block: the decompressor suspends), else true with the
// end-of-image code 0xFF 0xD9, on this and every later call: a truncated JPEG
// ends as if its end had been reached.
boolean mem_fill_input_buffer(j_decompress_ptr cinfo);

// Skips `n` bytes (nothing for n <= 0): first in the buffer, then the excess
// in the block without copying. An excess beyond the rest of the block stops
// at the block's end.
void mem_skip_input_data(j_decompress_ptr cinfo, long n);

// Nothing to release: the block belongs to the caller.
void mem_term_source(j_decompress_ptr cinfo);

// libjpeg's error manager with an exit that long-jumps (value 1) to
// setjmp_buffer instead of printing and ending the process.
struct jump_error_mgr {
    jpeg_error_mgr pub;
    std::jmp_buf setjmp_buffer;
};

// Fills `errors` with libjpeg's standard manager and installs
// longjmp_error_exit; returns the pointer to hang on the decompressor's err.
jpeg_error_mgr* SetUpJumpErrors(jump_error_mgr& errors);

// Long-jumps to the setjmp_buffer of the jump_error_mgr that cinfo->err
// points to. Writes no message and destroys nothing: the code that called
// setjmp cleans up.
[[noreturn]] void longjmp_error_exit(j_common_ptr cinfo);
