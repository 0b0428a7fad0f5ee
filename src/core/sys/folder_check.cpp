/*
 * Turns the bare reason from FolderWriteProblem into an error that names the folder, showing an
 * empty one as ".".
 */
#include "sys/folder_check.h"

namespace zorvik {

std::optional<Error> CheckFolderWritable(const std::string& folder) {
  const std::optional<std::string> problem = FolderWriteProblem(folder);
  if (!problem) return std::nullopt;
  return Error{ErrorKind::kSystem,
               "cannot write in " + (folder.empty() ? std::string(".") : folder) + ": " + *problem};
}

}  // namespace zorvik
