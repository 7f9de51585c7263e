#include "jpeg_decoder.h"

#include "picture_check.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <new>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>
#include <jerror.h>

namespace pictures {
namespace {

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back to
// the decoder, which cleans up and turns the message into a JpegError.
struct JumpingErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JumpingErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// A picture may be of any size that a screen could want, but not of any memory: a file of a few
// hundred bytes can claim 65500 x 65500 pixels, and libjpeg would then read gigabytes of blocks
// and, for a progressive one, hold gigabytes of coefficients. Pictures beyond the pixel limit are
// refused, and libjpeg, which keeps no backing store, raises its error past this much memory.
constexpr long kMaxMemory = 512L * 1024 * 1024;

// Messages are not printed, since the program has no console to print them on.
void IgnoreMessage(j_common_ptr) {}

// Most warnings leave a usable picture, but data that ends early would be shown padded with grey:
// that is a fatal error here.
void RefuseCutShort(j_common_ptr cinfo, int level) {
  if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF) ErrorExit(cinfo);
}

// The numerator n of the smallest scale n/8 whose output still covers the minimum size; 8 when the
// picture is not larger than that (pictures are never enlarged here).
unsigned SmallestScale(jpeg_decompress_struct& cinfo, int min_width, int min_height) {
  if (min_width <= 0 && min_height <= 0) return 8;
  for (unsigned n = 1; n < 8; ++n) {
    cinfo.scale_num = n;
    cinfo.scale_denom = 8;
    jpeg_calc_output_dimensions(&cinfo);
    if (static_cast<int>(cinfo.output_width) >= min_width &&
        static_cast<int>(cinfo.output_height) >= min_height) {
      return n;
    }
  }
  return 8;
}

// Everything that runs between setjmp and a possible longjmp lives here, with no C++ object whose
// destructor a jump would skip; `image` and `message` belong to the caller.
bool Decode(const unsigned char* data, unsigned long size, int min_width, int min_height, RgbImage& image,
            char* message) {
  jpeg_decompress_struct cinfo;
  JumpingErrorManager err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = ErrorExit;
  err.pub.output_message = IgnoreMessage;
  err.pub.emit_message = RefuseCutShort;
  err.message[0] = '\0';
  if (setjmp(err.jump)) {
    std::memcpy(message, err.message, sizeof err.message);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  cinfo.mem->max_memory_to_use = kMaxMemory;
  jpeg_mem_src(&cinfo, data, size);
  jpeg_read_header(&cinfo, TRUE);
  if (std::uint64_t{cinfo.image_width} * cinfo.image_height > kMaxPicturePixels) {
    std::snprintf(message, JMSG_LENGTH_MAX, "Picture too large: %u x %u", cinfo.image_width,
                  cinfo.image_height);
    jpeg_destroy_decompress(&cinfo);
    return false;
  }

  cinfo.scale_num = SmallestScale(cinfo, min_width, min_height);
  cinfo.scale_denom = 8;
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);

  const std::size_t row_bytes = std::size_t{cinfo.output_width} * 3;
  try {
    image.width = static_cast<int>(cinfo.output_width);
    image.height = static_cast<int>(cinfo.output_height);
    image.rgb.assign(row_bytes * cinfo.output_height, 0);
  } catch (const std::bad_alloc&) {
    jpeg_destroy_decompress(&cinfo);
    throw;
  }
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = image.rgb.data() + row_bytes * cinfo.output_scanline;
    jpeg_read_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_decompress(&cinfo);
  jpeg_destroy_decompress(&cinfo);
  return true;
}

}  // namespace

RgbImage DecodeJpeg(std::string_view data, int min_width, int min_height) {
  RgbImage image;
  char message[JMSG_LENGTH_MAX] = {};
  const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
  if (!Decode(bytes, static_cast<unsigned long>(data.size()), min_width, min_height, image, message)) {
    throw JpegError(message);
  }
  return image;
}

}  // namespace pictures
