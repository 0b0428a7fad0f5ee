// libpng reports errors by longjmp. The one setjmp lives in a C-style
// function whose frame holds nothing with a destructor, so the jump skips no
// C++ clean-up; the error text comes back through the context and only then,
// in C++, becomes the error returned.
#include "frame/png_writer.h"

#include <png.h>

#include <csetjmp>
#include <cstring>
#include <optional>
#include <string>

namespace zorvik {

namespace {

struct PngContext {
  std::vector<std::uint8_t>* out = nullptr;
  char error[256] = {};
};

void OnError(png_structp png, png_const_charp message) {
  auto* context = static_cast<PngContext*>(png_get_error_ptr(png));
  std::strncpy(context->error, message != nullptr ? message : "unknown error",
               sizeof context->error - 1);
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

void OnWrite(png_structp png, png_bytep data, png_size_t length) {
  auto* context = static_cast<PngContext*>(png_get_io_ptr(png));
  bool grown = true;
  try {
    context->out->insert(context->out->end(), data, data + length);
  } catch (...) {
    grown = false;
  }
  // Outside the handler: png_error jumps, and no exception may be in flight then.
  if (!grown) png_error(png, "out of memory");
}

void OnFlush(png_structp) {}

// False with context.error set when libpng gave up.
bool WriteImage(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height,
                png_bytepp rows) {
  if (setjmp(png_jmpbuf(png)) != 0) return false;
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  return true;
}

// Owns the write and info structures; either may be missing when libpng
// could not make it (no memory).
class PngWriter {
 public:
  explicit PngWriter(PngContext& context)
      : png_(png_create_write_struct(PNG_LIBPNG_VER_STRING, &context, OnError, OnWarning)) {
    if (png_ == nullptr) return;
    info_ = png_create_info_struct(png_);
    if (info_ != nullptr) png_set_write_fn(png_, &context, OnWrite, OnFlush);
  }
  ~PngWriter() {
    if (png_ != nullptr) png_destroy_write_struct(&png_, &info_);
  }
  PngWriter(const PngWriter&) = delete;
  PngWriter& operator=(const PngWriter&) = delete;

  png_structp png() const { return png_; }
  png_infop info() const { return info_; }

 private:
  png_structp png_;
  png_infop info_ = nullptr;
};

}  // namespace

Result<std::vector<std::uint8_t>> EncodePng(const Picture& picture) {
  return EncodePng(ViewOf(picture));
}

Result<std::vector<std::uint8_t>> EncodePng(const RgbView& image) {
  std::vector<std::uint8_t> out;
  PngContext context;
  context.out = &out;

  // libpng takes the rows as non-const pointers but only reads them.
  std::vector<png_bytep> rows(std::size_t(image.height));
  for (int y = 0; y < image.height; ++y) {
    rows[std::size_t(y)] = const_cast<png_bytep>(image.Row(y));
  }

  PngWriter writer(context);
  if (writer.png() == nullptr) return Error{ErrorKind::kMemory, "PNG encoder: cannot start libpng"};
  if (writer.info() == nullptr) return Error{ErrorKind::kMemory, "PNG encoder: out of memory"};
  if (!WriteImage(writer.png(), writer.info(), png_uint_32(image.width), png_uint_32(image.height),
                  rows.data())) {
    return Error{ErrorKind::kFormat, std::string("PNG encoder: ") + context.error};
  }
  return out;
}

}  // namespace zorvik
