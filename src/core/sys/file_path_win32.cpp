/*
 * Both directions go through UTF-16, the native form of a Windows path.
 */
#include "sys/file_path.h"
#include "sys/wide_text_win32.h"

namespace zorvik {

std::filesystem::path FsPath(const std::string& path) { return Utf8ToWide(path); }

std::string PathText(const std::filesystem::path& path) { return WideToUtf8(path.native()); }

}  // namespace zorvik
