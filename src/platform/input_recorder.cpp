/*
 * Writes every event the input tables report to a script file as a line stamped with the
 * presented-frame count, so that playing the file back repeats the run; Open writes a header line,
 * Took appends event lines and the destructor closes the file.
 */
#include "platform/input_recorder.h"

#include <cerrno>
#include <cstring>

#include "platform/input_script.h"

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::string& path,
                                                   std::function<int()> framesPresented,
                                                   std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    *error = std::strerror(errno);
    return nullptr;
  }
  std::fputs("# Fleecewick input, recorded: FRAME COMMAND ARGS\n", file);
  return std::unique_ptr<InputRecorder>(new InputRecorder(file, std::move(framesPresented)));
}

InputRecorder::InputRecorder(std::FILE* file, std::function<int()> framesPresented)
    : file_(file), framesPresented_(std::move(framesPresented)) {}

InputRecorder::~InputRecorder() { std::fclose(file_); }

void InputRecorder::Took(const ScriptEvent& event, bool waitingForKey) {
  // With 5 frames presented during a key wait, the event goes to frame 6, and every later line is
  // then written at frame 6 or more.
  int frame = framesPresented_() + (waitingForKey ? 1 : 0);
  if (frame < earliestFrame_) frame = earliestFrame_;
  if (waitingForKey) earliestFrame_ = frame;
  const std::string line = ScriptLine(event, frame) + "\n";
  std::fputs(line.c_str(), file_);
}

bool InputRecorder::Flush() { return std::fflush(file_) == 0 && !std::ferror(file_); }
