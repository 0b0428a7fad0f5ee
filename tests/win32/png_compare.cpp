// zorvik-png-compare A.png B.png: exit 0 when both decode to the same size
// and the same 8-bit RGB pixels, 1 with the first difference otherwise, 2
// when one can't be read. The Wine end-to-end test compares the Windows
// program's picture with the Linux one through it, as their encoders differ
// in bytes but must not differ in pixels.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Image {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<png_byte> rgb;
};

bool Read(const char* path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path)) {
    std::fprintf(stderr, "%s: %s\n", path, png.message);
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  image.width = png.width;
  image.height = png.height;
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path, png.message);
    png_image_free(&png);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorvik-png-compare A.png B.png\n");
    return 2;
  }
  Image a;
  Image b;
  if (!Read(argv[1], a) || !Read(argv[2], b)) return 2;
  if (a.width != b.width || a.height != b.height) {
    std::fprintf(stderr, "sizes differ: %ux%u and %ux%u\n", a.width, a.height, b.width, b.height);
    return 1;
  }
  for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
    if (a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2]) {
      const std::size_t pixel = i / 3;
      std::fprintf(stderr, "pixel x %zu y %zu differs: %02X%02X%02X and %02X%02X%02X\n",
                   pixel % a.width, pixel / a.width, a.rgb[i], a.rgb[i + 1], a.rgb[i + 2], b.rgb[i],
                   b.rgb[i + 1], b.rgb[i + 2]);
      return 1;
    }
  }
  std::printf("%ux%u, every pixel the same\n", a.width, a.height);
  return 0;
}
