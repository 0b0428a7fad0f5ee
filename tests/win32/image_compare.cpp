// zorvik-image-compare A B: exit 0 when both pictures have the same size and
// the same 8-bit RGB pixels, 1 with the first difference otherwise, 2 when one
// can't be read. The Wine tests compare the Windows programs' pictures with
// the Linux ones through it: PNG files (the two encoders differ in bytes,
// never in pixels), 24-bit BMP files, and regions of an X screen dump, so
// that what the window shows is checked as well as what it writes.
//
// Each picture is FILE or FILE@X,Y,WxH for the region of that size whose top
// left pixel is at X,Y. FILE ends in .png, .bmp or .xwd (an X window dump in
// ZPixmap format, such as the screen file that Xvfb -fbdir keeps).
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rgb;  // top row first
};

std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | b[at + static_cast<std::size_t>(i)];
  return value;
}

std::uint32_t Be32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return std::uint32_t{b[at]} << 24 | std::uint32_t{b[at + 1]} << 16 |
         std::uint32_t{b[at + 2]} << 8 | b[at + 3];
}

bool ReadPng(const std::string& path, Image& image, std::string& why) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) {
    why = png.message;
    return false;
  }
  png.format = PNG_FORMAT_RGB;
  image.width = png.width;
  image.height = png.height;
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
    why = png.message;
    png_image_free(&png);
    return false;
  }
  return true;
}

// An uncompressed 24-bit bitmap, rows bottom up (or top down for a negative
// height), each padded to four bytes.
bool ReadBmp(const std::vector<std::uint8_t>& b, Image& image, std::string& why) {
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') {
    why = "no BMP file header";
    return false;
  }
  const std::uint32_t offset = Le(b, 10, 4);
  const auto width = static_cast<std::int32_t>(Le(b, 18, 4));
  const auto height = static_cast<std::int32_t>(Le(b, 22, 4));
  if (Le(b, 26, 2) != 1 || Le(b, 28, 2) != 24 || Le(b, 30, 4) != 0 || width <= 0 || height == 0) {
    why = "not an uncompressed 24-bit bitmap";
    return false;
  }
  image.width = static_cast<std::uint32_t>(width);
  image.height = static_cast<std::uint32_t>(height < 0 ? -height : height);
  const std::size_t stride = (std::size_t{image.width} * 3 + 3) / 4 * 4;
  if (offset + stride * image.height > b.size()) {
    why = "pixel data cut short";
    return false;
  }
  image.rgb.resize(std::size_t{image.width} * image.height * 3);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    const std::uint32_t row = height > 0 ? image.height - 1 - y : y;
    const std::uint8_t* in = b.data() + offset + stride * row;
    std::uint8_t* out = image.rgb.data() + std::size_t{y} * image.width * 3;
    for (std::uint32_t x = 0; x < image.width; ++x) {
      out[x * 3] = in[x * 3 + 2];
      out[x * 3 + 1] = in[x * 3 + 1];
      out[x * 3 + 2] = in[x * 3];
    }
  }
  return true;
}

int Shift(std::uint32_t mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

// An X window dump: a big-endian header, the window's name, a colour map, then
// the pixels in the byte order that the header gives. True colour only.
bool ReadXwd(const std::vector<std::uint8_t>& b, Image& image, std::string& why) {
  if (b.size() < 100 || Be32(b, 4) != 7 || Be32(b, 8) != 2) {
    why = "not an X window dump of version 7 in ZPixmap format";
    return false;
  }
  const std::uint32_t headerSize = Be32(b, 0);
  const std::uint32_t msbFirst = Be32(b, 28);
  const std::uint32_t bitsPerPixel = Be32(b, 44);
  const std::uint32_t bytesPerLine = Be32(b, 48);
  const std::uint32_t masks[3] = {Be32(b, 56), Be32(b, 60), Be32(b, 64)};
  const std::uint32_t colours = Be32(b, 76);
  image.width = Be32(b, 16);
  image.height = Be32(b, 20);
  if (bitsPerPixel != 32 && bitsPerPixel != 24) {
    why = "not 24 or 32 bits per pixel";
    return false;
  }
  const std::uint32_t pixelBytes = bitsPerPixel / 8;
  const std::size_t offset = std::size_t{headerSize} + std::size_t{colours} * 12;
  if (bytesPerLine < std::size_t{image.width} * pixelBytes ||
      offset + std::size_t{bytesPerLine} * image.height > b.size()) {
    why = "pixel data cut short";
    return false;
  }
  image.rgb.resize(std::size_t{image.width} * image.height * 3);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::uint32_t x = 0; x < image.width; ++x) {
      const std::size_t at = offset + std::size_t{y} * bytesPerLine + std::size_t{x} * pixelBytes;
      std::uint32_t pixel = 0;
      for (std::uint32_t i = 0; i < pixelBytes; ++i) {
        const std::uint32_t byte = b[at + (msbFirst != 0 ? i : pixelBytes - 1 - i)];
        pixel = pixel << 8 | byte;
      }
      std::uint8_t* out = image.rgb.data() + (std::size_t{y} * image.width + x) * 3;
      for (int c = 0; c < 3; ++c) {
        out[c] = static_cast<std::uint8_t>((pixel & masks[c]) >> Shift(masks[c]));
      }
    }
  }
  return true;
}

bool Crop(Image& image, const std::string& region, std::string& why) {
  unsigned x = 0;
  unsigned y = 0;
  unsigned width = 0;
  unsigned height = 0;
  char end = 0;
  if (std::sscanf(region.c_str(), "%u,%u,%ux%u%c", &x, &y, &width, &height, &end) != 4) {
    why = "a region reads X,Y,WxH";
    return false;
  }
  if (std::uint64_t{x} + width > image.width || std::uint64_t{y} + height > image.height) {
    why = "the region lies outside the picture";
    return false;
  }
  Image part;
  part.width = width;
  part.height = height;
  for (unsigned row = 0; row < height; ++row) {
    const auto from = image.rgb.begin() +
                      static_cast<std::ptrdiff_t>((std::size_t{y + row} * image.width + x) * 3);
    part.rgb.insert(part.rgb.end(), from, from + static_cast<std::ptrdiff_t>(width * 3));
  }
  image = std::move(part);
  return true;
}

bool EndsWith(const std::string& text, const char* end) {
  const std::string tail(end);
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

bool Read(const std::string& source, Image& image) {
  const std::size_t at = source.rfind('@');
  const std::string path = at == std::string::npos ? source : source.substr(0, at);
  std::string why;
  bool read = false;
  if (EndsWith(path, ".png")) {
    read = ReadPng(path, image, why);
  } else if (const auto bytes = ReadBytes(path); !bytes) {
    why = "can't be read";
  } else if (EndsWith(path, ".bmp")) {
    read = ReadBmp(*bytes, image, why);
  } else if (EndsWith(path, ".xwd")) {
    read = ReadXwd(*bytes, image, why);
  } else {
    why = "neither .png, .bmp nor .xwd";
  }
  if (read && at != std::string::npos) read = Crop(image, source.substr(at + 1), why);
  if (!read) std::fprintf(stderr, "%s: %s\n", source.c_str(), why.c_str());
  return read;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: zorvik-image-compare A[@X,Y,WxH] B[@X,Y,WxH]\n");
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
