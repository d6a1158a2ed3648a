/*
 * Appends each line by opening the file, seeking to its end, writing and closing it, so nothing
 * waits in a buffer.
 */
#include "core/logging.h"

#include "core/globals.h"
#include "platform/services.h"

void Logging::ClearLog(const std::string& path) { DeleteFile(path); }

void Logging::AppendLog(const std::string& text, const std::string& path) {
  if (path.empty()) return;
  // A size of -1 is taken as no file yet, so an empty one is created first.
  if (FileSizeOf(path) == -1) CreateEmptyFile(path);
  File* file = OpenFile(path, 1, 1);
  if (!file) return;
  SeekTo(file, SizeOf(file));
  WriteTextLine(file, text);
  CloseFile(file);
}

void Log(const std::string& text) { Logging::AppendLog(text, LogFilePath); }
