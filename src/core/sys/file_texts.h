// The core's own reasons for a file that is there but is not read, in the
// language in use (text/language.h), where the system has no words of its
// own: a pipe, a device or a link to one in the place of a file.
#pragma once

#include <string>

namespace zorvik {

std::string NotAnOrdinaryFile();

}  // namespace zorvik
