/*
 * Picks the folder that holds the game's data by testing candidate folders in a fixed order for
 * "files.xml". The candidates are the executable's folder, a path relative to it, then the
 * configured install folder. The executable's folder is the fallback when none of them holds the
 * file.
 */
#include "app/data_folder.h"

#include <limits.h>
#include <unistd.h>

#include <filesystem>

#include "platform/services.h"

namespace {
// `base`/`relative` with "." and ".." taken out by name (an absolute
// `relative` stands alone), without a trailing slash.
std::string Join(const std::string& base, const std::string& relative) {
  // Example: "/p/bin" joined with "../share/x" gives "/p/share/x". Trailing slashes are stripped,
  // but a bare "/" is kept.
  std::string out = (std::filesystem::path(base) / relative).lexically_normal().string();
  while (out.size() > 1 && out.back() == '/') out.pop_back();
  return out;
}

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  // readlink does not end the text with a terminator, so the string is built from the returned
  // length `n`. A failure falls back to ".".
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  // For an executable at "/game", the folder is "/" rather than an empty string.
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool HoldsCatalogue(const std::string& folder) {
  // "/" is replaced by an empty string so the probe is "/files.xml", not "//files.xml".
  return FileTypeOf((folder == "/" ? "" : folder) + "/files.xml") == 1;
}
}  // namespace

std::string ChooseDataFolder(const std::string& exeFolder, const std::string& relative,
                             const std::string& installed) {
  if (HoldsCatalogue(exeFolder)) return exeFolder;
  const std::string beside = Join(exeFolder, relative);
  if (HoldsCatalogue(beside)) return beside;
  if (HoldsCatalogue(installed)) return installed;
  return exeFolder;
}

std::string ChooseDataFolder() {
  return ChooseDataFolder(ExecutableFolder(), FLEECEWICK_DATA_FROM_EXE,
                          FLEECEWICK_INSTALLED_DATA_DIR);
}
