#include "app/data_folder.h"

#include <limits.h>
#include <unistd.h>

#include <vector>

#include "platform/services.h"

namespace {
// `base`/`relative` with "." and ".." taken out by name.
std::string Join(const std::string& base, const std::string& relative) {
  if (relative.empty()) return base;
  std::string whole = relative[0] == '/' ? relative : base + "/" + relative;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= whole.size()) {
    size_t end = whole.find('/', start);
    if (end == std::string::npos) end = whole.size();
    const std::string part = whole.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (whole[0] != '/') {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  if (whole[0] != '/') out.erase(0, 1);
  return out.empty() ? "/" : out;
}

std::string ExecutableFolder() {
  char buffer[PATH_MAX];
  ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return ".";
  std::string path(buffer, static_cast<size_t>(n));
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

bool HoldsCatalogue(const std::string& folder) {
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
