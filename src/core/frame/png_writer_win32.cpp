// The picture as a PNG file through the system's own image encoder, the
// Windows Imaging Component: the same 8-bit RGB image that libpng writes
// elsewhere, with no library to ship beside the executable.
#include <objbase.h>
#include <wincodec.h>
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "frame/png_writer.h"
#include "sys/error_text_win32.h"

namespace zorvik {

namespace {

// Owns one COM interface reference.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  ~ComRef() {
    if (p_ != nullptr) p_->Release();
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  T** out() { return &p_; }
  void** outVoid() { return reinterpret_cast<void**>(&p_); }

 private:
  T* p_ = nullptr;
};

// COM for this thread while the encoder runs. A thread that already has COM
// in another model (a window's thread) keeps it, and it serves us as well.
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  ~ComScope() {
    if (SUCCEEDED(result_)) CoUninitialize();
  }

 private:
  HRESULT result_;
};

// A failed step of the encoder, carried out of the chain of steps and
// returned by EncodePng; it never leaves this file.
struct StepFailed {
  Error error;
};

void Check(HRESULT result, const char* step) {
  if (FAILED(result)) {
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(result));
    throw StepFailed{{result == E_OUTOFMEMORY ? ErrorKind::kMemory : ErrorKind::kSystem,
                      std::string("PNG encoder: ") + step + ": " +
                          Win32ErrorText(static_cast<DWORD>(result)) + " (" + code + ")"}};
  }
}

// Top row first, B G R per pixel: the encoder's 24-bit layout.
std::vector<BYTE> BgrRows(const RgbView& image) {
  std::vector<BYTE> bgr(image.rgb.begin(), image.rgb.end());
  for (std::size_t i = 0; i + 2 < bgr.size(); i += 3) std::swap(bgr[i], bgr[i + 2]);
  return bgr;
}

std::vector<std::uint8_t> Encode(const RgbView& image) {
  ComScope com;

  ComRef<IWICImagingFactory> factory;
  Check(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                         IID_IWICImagingFactory, factory.outVoid()),
        "no imaging component");
  ComRef<IStream> stream;
  Check(CreateStreamOnHGlobal(nullptr, TRUE, stream.out()), "memory stream");
  ComRef<IWICBitmapEncoder> encoder;
  Check(factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()), "encoder");
  Check(encoder->Initialize(stream.get(), WICBitmapEncoderNoCache), "encoder start");

  ComRef<IWICBitmapFrameEncode> frame;
  ComRef<IPropertyBag2> options;
  Check(encoder->CreateNewFrame(frame.out(), options.out()), "new frame");
  Check(frame->Initialize(options.get()), "frame start");
  Check(frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height)),
        "frame size");
  WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
  Check(frame->SetPixelFormat(&format), "pixel format");
  if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
    throw StepFailed{{ErrorKind::kUnsupported, "PNG encoder: 24-bit pixels not taken"}};
  }

  std::vector<BYTE> bgr = BgrRows(image);
  const auto stride = static_cast<UINT>(image.width) * 3;
  Check(frame->WritePixels(static_cast<UINT>(image.height), stride, static_cast<UINT>(bgr.size()),
                           bgr.data()),
        "pixels");
  Check(frame->Commit(), "frame end");
  Check(encoder->Commit(), "encoder end");

  STATSTG stat{};
  Check(stream->Stat(&stat, STATFLAG_NONAME), "stream size");
  HGLOBAL memory = nullptr;
  Check(GetHGlobalFromStream(stream.get(), &memory), "stream memory");
  const auto size = static_cast<std::size_t>(stat.cbSize.QuadPart);
  std::vector<std::uint8_t> png(size);
  if (size > 0) {
    const void* bytes = GlobalLock(memory);
    if (bytes == nullptr) Check(HRESULT_FROM_WIN32(GetLastError()), "stream memory");
    std::memcpy(png.data(), bytes, size);
    GlobalUnlock(memory);
  }
  return png;
}

}  // namespace

Result<std::vector<std::uint8_t>> EncodePng(const Picture& picture) {
  return EncodePng(ViewOf(picture));
}

Result<std::vector<std::uint8_t>> EncodePng(const RgbView& image) {
  try {
    return Encode(image);
  } catch (const StepFailed& failed) {
    return failed.error;
  } catch (const std::bad_alloc&) {
    return Error{ErrorKind::kMemory, "PNG encoder: out of memory"};
  }
}

}  // namespace zorvik
