// Where the game reads its data (files.xml and Data/) from when no --data
// folder is given: a build, an installation moved under any prefix, or the
// installation the game was built for.
#pragma once

#include <string>

// The first of these that holds "files.xml": the executable's folder
// `exeFolder` (a build folder), `relative` seen from it (an installation,
// wherever its prefix is), `installed`; when none does, `exeFolder`.
// `relative` is joined lexically, so "../share/x" from "/p/bin" is "/p/share/x".
std::string ChooseDataFolder(const std::string& exeFolder, const std::string& relative,
                             const std::string& installed);

// The same for this executable and the folders the build was configured with.
std::string ChooseDataFolder();
