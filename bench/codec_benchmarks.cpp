// The per-frame work of a capture, timed by Google Benchmark: the chunk CRC
// against zlib's crc32 on the same bytes, the pixel conversion, the two
// image encoders, and saving a picture file whole (encoding, the atomic
// write and its flush to the disk). The bytes are the virtual phone's test
// card, the frame a capture actually moves.
#include <benchmark/benchmark.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "crc/crc32.h"
#include "frame/bmp_writer.h"
#include "frame/frame.h"
#include "frame/image_format.h"
#include "frame/png_writer.h"
#include "sys/atomic_file.h"
#include "vphone/test_card.h"

namespace zorvik::bench {
namespace {

// Short repetitions, of which the report takes the best: the machine is
// shared, and a neighbour's burst should not decide a comparison.
constexpr double kMinTimeS = 0.1;
constexpr int kRepetitions = 5;

const std::vector<std::uint8_t>& Card() {
  static const std::vector<std::uint8_t> card = vphone::MakeTestCard();
  return card;
}

void BM_CalcCrc32(benchmark::State& state) {
  const auto length = static_cast<std::uint32_t>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(CalcCrc32(0, Card().data(), length));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * length);
}

void BM_ZlibCrc32(benchmark::State& state) {
  const auto length = static_cast<uInt>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(crc32(0, Card().data(), length));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * length);
}

FrameBuffer CardFrame() {
  FrameBuffer frame;
  frame.Load(Card());
  return frame;
}

Picture CardPicture() {
  Picture picture;
  ConvertFrame(CardFrame(), picture);
  return picture;
}

void BM_ConvertFrame(benchmark::State& state) {
  const FrameBuffer frame = CardFrame();
  Picture picture;
  for (auto _ : state) {
    ConvertFrame(frame, picture);
    benchmark::DoNotOptimize(picture.Rgb().data());
    benchmark::ClobberMemory();
  }
}

void BM_EncodeBmp(benchmark::State& state) {
  const Picture picture = CardPicture();
  for (auto _ : state) benchmark::DoNotOptimize(EncodeBmp(picture));
}

void BM_EncodePng(benchmark::State& state) {
  const Picture picture = CardPicture();
  for (auto _ : state) benchmark::DoNotOptimize(EncodePng(picture));
}

// A picture saved as the window and the command line save it. The time is
// mostly the disk's: the file is flushed before it takes the name.
template <ImageFormat kFormat>
void SavePicture(benchmark::State& state, const char* name) {
  const Picture picture = CardPicture();
  const std::string path =
      (std::filesystem::temp_directory_path() / ("zorvik-bench-" + std::to_string(getpid()) + name))
          .string();
  for (auto _ : state) {
    const Result<std::vector<std::uint8_t>> image = EncodeImage(picture, kFormat);
    const std::optional<Error> error = image ? WriteFileAtomically(path, *image) : image.error();
    if (error) {
      state.SkipWithError(error->text.c_str());
      break;
    }
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

void BM_SaveBmp(benchmark::State& state) { SavePicture<ImageFormat::kBmp>(state, ".bmp"); }
void BM_SavePng(benchmark::State& state) { SavePicture<ImageFormat::kPng>(state, ".png"); }

constexpr std::int64_t kChunk = 1024;
constexpr auto kFrame = static_cast<std::int64_t>(RawFrameSize);

BENCHMARK(BM_CalcCrc32)->Arg(kChunk)->Arg(kFrame)->MinTime(kMinTimeS)->Repetitions(kRepetitions);
BENCHMARK(BM_ZlibCrc32)->Arg(kChunk)->Arg(kFrame)->MinTime(kMinTimeS)->Repetitions(kRepetitions);
BENCHMARK(BM_ConvertFrame)->MinTime(kMinTimeS)->Repetitions(kRepetitions);
BENCHMARK(BM_EncodeBmp)->MinTime(kMinTimeS)->Repetitions(kRepetitions);
BENCHMARK(BM_EncodePng)->MinTime(kMinTimeS)->Repetitions(kRepetitions);
BENCHMARK(BM_SaveBmp)->MinTime(kMinTimeS)->Repetitions(kRepetitions);
BENCHMARK(BM_SavePng)->MinTime(kMinTimeS)->Repetitions(kRepetitions);

}  // namespace
}  // namespace zorvik::bench
