// The PNG writer through the system's imaging component, read back by the
// same component's decoder.
#include <gtest/gtest.h>
#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <array>
#include <cstring>
#include <thread>

#include "frame/png_writer.h"

namespace zorvik {
namespace {

// PNG stores its integers most significant byte first, so 00 00 00 B0 gives 176. The bytes are
// widened to unsigned before the shift, because a byte of 0x80 or more shifted by 24 does not fit
// a signed int.
std::uint32_t BigEndian(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// The picture's pixels as the system's decoder sees them, 0x00BBGGRR; the
// picture must be `expected` in size.
std::vector<std::uint32_t> Decode(const std::vector<std::uint8_t>& png,
                                  std::array<UINT, 2> expected = {kFrameWidth, kFrameHeight}) {
  // Stays empty when any step below fails, which the callers catch by asserting the pixel count
  // before they index.
  std::vector<std::uint32_t> pixels;
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  IWICImagingFactory* factory = nullptr;
  IWICStream* stream = nullptr;
  IWICBitmapDecoder* decoder = nullptr;
  IWICBitmapFrameDecode* frame = nullptr;
  IWICBitmapSource* bgr = nullptr;
  UINT width = 0;
  UINT height = 0;
  // The chain stops at the first failure, so no call goes through a pointer that an earlier one
  // has not filled. The stream reads straight from the bytes of `png`, which therefore have to
  // outlive it.
  if (SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                 IID_IWICImagingFactory, reinterpret_cast<void**>(&factory))) &&
      SUCCEEDED(factory->CreateStream(&stream)) &&
      SUCCEEDED(stream->InitializeFromMemory(const_cast<BYTE*>(png.data()),
                                             static_cast<DWORD>(png.size()))) &&
      SUCCEEDED(factory->CreateDecoderFromStream(stream, nullptr, WICDecodeMetadataCacheOnDemand,
                                                 &decoder)) &&
      SUCCEEDED(decoder->GetFrame(0, &frame)) && SUCCEEDED(frame->GetSize(&width, &height)) &&
      SUCCEEDED(WICConvertBitmapSource(GUID_WICPixelFormat24bppBGR, frame, &bgr))) {
    // Rows are packed without padding: 176 pixels make a stride of 528 bytes, and 220 rows make
    // 116160.
    std::vector<BYTE> bytes(std::size_t{width} * height * 3);
    if (SUCCEEDED(
            bgr->CopyPixels(nullptr, width * 3, static_cast<UINT>(bytes.size()), bytes.data()))) {
      // Bytes come as blue, green, red, so a red pixel 00 00 FF becomes 0x0000FF.
      for (std::size_t i = 0; i < bytes.size(); i += 3) {
        pixels.push_back(std::uint32_t{bytes[i]} << 16 | std::uint32_t{bytes[i + 1]} << 8 |
                         bytes[i + 2]);
      }
    }
  }
  // Released before CoUninitialize, as no interface may be used after it; those never reached are
  // still null.
  for (IUnknown* p : std::initializer_list<IUnknown*>{bgr, frame, decoder, stream, factory}) {
    if (p != nullptr) p->Release();
  }
  CoUninitialize();
  EXPECT_EQ(width, expected[0]);
  EXPECT_EQ(height, expected[1]);
  return pixels;
}

Picture TestPicture() {
  Picture picture;
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      // The mask clears the low two bits of each channel and whatever runs past 24 bits: x 2, y 1
      // sums to 0x050506 and is stored as 0x040404.
      picture.SetPixel(x, y, static_cast<std::uint32_t>(x * 0x010203 + y * 0x030100) & 0xFCFCFCu);
    }
  }
  picture.SetPixel(0, 0, 0x0000FF);      // red, top left
  picture.SetPixel(175, 219, 0xFF0000);  // blue, bottom right
  return picture;
}

TEST(Win32PngWriter, IsAn8BitRgbPngOfTheFrameSize) {
  const std::vector<std::uint8_t> png = EncodePng(TestPicture()).value();
  // Signature 8, chunk length 4, type 4, header data 13 and checksum 4 make 33 bytes, so the fixed
  // offsets below stay inside the data.
  ASSERT_GT(png.size(), 33u);
  EXPECT_EQ(std::memcmp(png.data(), "\x89PNG\r\n\x1A\n", 8), 0);
  EXPECT_EQ(std::memcmp(png.data() + 12, "IHDR", 4), 0);
  EXPECT_EQ(BigEndian(png.data() + 16), 176u);
  EXPECT_EQ(BigEndian(png.data() + 20), 220u);
  EXPECT_EQ(png[24], 8);  // bits a sample
  EXPECT_EQ(png[25], 2);  // RGB, no alpha
}

TEST(Win32PngWriter, EveryPixelComesBackExactly) {
  const Picture picture = TestPicture();
  const std::vector<std::uint32_t> pixels = Decode(EncodePng(picture).value());
  ASSERT_EQ(pixels.size(), kFramePixels);
  for (int y = 0; y < kFrameHeight; ++y) {
    for (int x = 0; x < kFrameWidth; ++x) {
      ASSERT_EQ(pixels[std::size_t(y) * kFrameWidth + x], picture.Pixel(x, y))
          << "x " << x << " y " << y;
    }
  }
}

TEST(Win32PngWriter, AScaledPictureComesBackAsItsBlocks) {
  const Picture picture = TestPicture();
  const std::vector<std::uint32_t> pixels =
      Decode(EncodePng(ScalePicture(picture, 2).View()).value(), {352, 440});
  ASSERT_EQ(pixels.size(), kFramePixels * 4);
  for (int y = 0; y < 440; ++y) {
    for (int x = 0; x < 352; ++x) {
      // Halving drops the remainder, so x 350 and 351 both expect source column 175.
      ASSERT_EQ(pixels[std::size_t(y) * 352 + x], picture.Pixel(x / 2, y / 2))
          << "x " << x << " y " << y;
    }
  }
}

// A window's thread has COM already, maybe in the other model.
TEST(Win32PngWriter, WorksWhereverComIsAlreadySetUp) {
  const std::vector<std::uint8_t> once = EncodePng(TestPicture()).value();
  std::vector<std::uint8_t> inOtherModel;
  // A new thread has no COM model yet and can choose this one. The join comes before the
  // comparison, so the result is complete when it is read.
  std::thread([&] {
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    inOtherModel = EncodePng(TestPicture()).value();
    CoUninitialize();
  }).join();
  EXPECT_EQ(inOtherModel, once);
  EXPECT_EQ(EncodePng(TestPicture()).value(), once);
}

}  // namespace
}  // namespace zorvik
