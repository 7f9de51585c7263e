/*
 * Helpers for tests that make JPEGs in memory through libjpeg's compressor, with each pixel taken
 * from a callback, and that read a JPEG's width, height and progressive flag back from its header.
 * Both functions replace libjpeg's error_exit with Abort, so a libjpeg error prints its message
 * and ends the test program at once. The options choose a progressive or a grey encoding and the
 * quality.
 */
#include "jpeg_test_support.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include <jpeglib.h>

namespace pictures::testing {
namespace {

// Test data is made by the test itself, so any libjpeg error is a broken test: fail loudly.
void Abort(j_common_ptr cinfo) {
  (*cinfo->err->output_message)(cinfo);
  // Abort never returns, which error_exit requires, because libjpeg cannot continue after calling
  // it.
  std::abort();
}

}  // namespace

std::string EncodeJpeg(int width, int height, const std::function<Rgb(int x, int y)>& pixel,
                       EncodeOptions options) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  // The error manager must be attached before jpeg_create_compress, which may already report
  // errors through it.
  cinfo.err = jpeg_std_error(&err);
  err.error_exit = Abort;
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // libjpeg allocates and grows the buffer itself; after jpeg_finish_compress, buffer and size
  // hold the whole file, and the caller frees the buffer.
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  // The component count and colour space are set before jpeg_set_defaults, because the defaults
  // are chosen from in_color_space.
  cinfo.input_components = options.grey ? 1 : 3;
  cinfo.in_color_space = options.grey ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, options.quality, TRUE);
  if (options.progressive) jpeg_simple_progression(&cinfo);
  jpeg_start_compress(&cinfo, TRUE);
  // One row buffer is reused for every scanline, sized at one or three bytes per pixel.
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) *
                           static_cast<std::size_t>(cinfo.input_components));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = pixel(x, y);
      if (options.grey) {
        // Grey pictures take only the first channel of each colour.
        row[static_cast<std::size_t>(x)] = c[0];
      } else {
        for (std::size_t i = 0; i < 3; ++i) row[static_cast<std::size_t>(x) * 3 + i] = c[i];
      }
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  std::string data(reinterpret_cast<const char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return data;
}

JpegHeader ReadJpegHeader(std::string_view data) {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  err.error_exit = Abort;
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  // TRUE requires an image to be present; a tables-only stream is an error, and it aborts through
  // Abort.
  jpeg_read_header(&cinfo, TRUE);
  JpegHeader header{static_cast<int>(cinfo.image_width), static_cast<int>(cinfo.image_height),
                    cinfo.progressive_mode != 0};
  jpeg_destroy_decompress(&cinfo);
  return header;
}

}  // namespace pictures::testing
