/*
 * Settles path and format together: an extension FormatForPath knows decides, otherwise the filter
 * does.
 */
#include "save_target.h"

namespace zorvik::app {
namespace {

bool HasExtension(const std::string& path) {
  const auto dot = path.rfind('.');
  const auto separator = path.find_last_of("/\\:");
  // The dot must lie inside the last part of the path and not open it: "/a.b/shot" and "/a/.shot"
  // have no extension, "/a/shot.x" has one.
  return dot != std::string::npos && (separator == std::string::npos || dot > separator + 1);
}

}  // namespace

SaveTarget ResolveSaveTarget(std::string path, int filterIndex) {
  if (const auto byName = FormatForPath(path)) {
    return {std::move(path), *byName};
  }
  const ImageFormat format = filterIndex == kPngFilter ? ImageFormat::kPng : ImageFormat::kBmp;
  if (!HasExtension(path)) {
    path += ExtensionOf(format);
  }
  return {std::move(path), format};
}

}  // namespace zorvik::app
