// Wildcards in the file names given to convert, as a Windows user types
// them (`convert *.raw`): there no shell expands them, the program does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorvik::cli {

// Whether `name` matches `pattern`: "*" stands for any run of characters,
// "?" for any one. As on Windows, a pattern ending in ".*" also takes a name
// without that part ("*.*" is every name), and one ending in "." a name
// without any dot. Characters compare as they are: the caller folds case.
bool WildcardMatches(std::wstring_view pattern, std::wstring_view name);

// The arguments with each one whose file name (the part after the last
// separator) holds "*" or "?" replaced by the files of its folder that match
// it, case-insensitively, in the order of their names, the folder written as
// it was typed. One that matches no file stays as it is, so that the error
// names it; so does one with a wildcard in its folder. Elsewhere than on
// Windows the shell has done this, and the arguments stay as they are.
std::vector<std::string> ExpandWildcards(const std::vector<std::string>& arguments);

}  // namespace zorvik::cli
