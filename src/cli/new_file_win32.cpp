/*
 * Puts the whole content into a temporary file beside the target, flushes and closes it, and only
 * then moves it to the wanted name. The move itself finds out whether that name is free, so there
 * is no separate check that could be outdated by the time of the move. Once the temporary file
 * exists, the failing paths delete it before they return.
 */
#include <windows.h>

#include <algorithm>
#include <string>

#include "new_file.h"

namespace zorvik::cli {
namespace {

std::string SystemText(DWORD code) {
  char* text = nullptr;
  // With FORMAT_MESSAGE_ALLOCATE_BUFFER the call allocates the text and stores its address in
  // `text`, hence the cast and the LocalFree below. A length of 0 means there is no text, and the
  // result is then "error 12345" for code 12345.
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<char*>(&text), 0, nullptr);
  std::string result = length ? std::string(text, length) : "error " + std::to_string(code);
  if (text) LocalFree(text);
  while (!result.empty() &&
         (result.back() == '\n' || result.back() == '\r' || result.back() == ' '))
    result.pop_back();
  return result;
}

std::string Reason(std::string_view what, DWORD code) {
  std::string text(what);
  text += ": ";
  text += SystemText(code);
  return text;
}

}  // namespace

NewFileResult WriteNewFile(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string& error) {
  // The process id keeps two running programs apart: "a.png" in process 42 goes through
  // "a.png.tmp42". CREATE_NEW fails if that name exists, so no other file is overwritten.
  const std::string temp = path + ".tmp" + std::to_string(GetCurrentProcessId());
  const HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = Reason("cannot write " + path, GetLastError());
    return NewFileResult::kFailed;
  }
  bool written = true;
  std::size_t offset = 0;
  while (written && offset < bytes.size()) {
    // WriteFile counts in a DWORD, so a larger size_t has to be split: 2.5 MiB goes out as 1, 1
    // and 0.5 MiB. A call that writes 0 bytes ends the loop as a failure, which would otherwise
    // never advance.
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - offset, 1u << 20));
    DWORD done = 0;
    written = WriteFile(file, bytes.data() + offset, chunk, &done, nullptr) && done > 0;
    offset += done;
  }
  const DWORD writeErr = GetLastError();
  written = written && FlushFileBuffers(file);
  // The file was opened with share mode 0, so it has to be closed before it can be deleted or
  // moved by name.
  CloseHandle(file);
  if (!written) {
    DeleteFileA(temp.c_str());
    error = Reason("cannot write " + path, writeErr);
    return NewFileResult::kFailed;
  }
  // Without MOVEFILE_REPLACE_EXISTING the move refuses a name that is taken.
  if (MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) {
    return NewFileResult::kWritten;
  }
  // Read before DeleteFileA, which may set a last error of its own.
  const DWORD moveErr = GetLastError();
  DeleteFileA(temp.c_str());
  if (moveErr == ERROR_ALREADY_EXISTS || moveErr == ERROR_FILE_EXISTS) {
    return NewFileResult::kExists;
  }
  error = Reason("cannot write " + path, moveErr);
  return NewFileResult::kFailed;
}

}  // namespace zorvik::cli
