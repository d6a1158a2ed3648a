// Records a run's input: every event that enters the input tables, from the
// devices or from a script, is written with its frame as a line of the input
// script format, so that playing the file back repeats the run.
#pragma once

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "platform/input_state.h"

class InputRecorder : public InputObserver {
 public:
  // `framesPresented` gives the number of frames presented so far, which is
  // the frame number scripts use.  None, with a reason, when the file cannot
  // be created.
  static std::unique_ptr<InputRecorder> Open(const std::string& path,
                                             std::function<int()> framesPresented,
                                             std::string* error);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // An event taken while the game waits for a key is written for the next
  // frame: played back, the wait takes it whatever its frame, and it must
  // not come due before the wait in the frame the wait happens in.  Events
  // after the wait are written no earlier, so they stay after it.
  void Took(const ScriptEvent& event, bool waitingForKey) override;
  // Writes out what is buffered; false if writing failed.
  bool Flush();

 private:
  InputRecorder(std::FILE* file, std::function<int()> framesPresented);
  std::FILE* file_;
  std::function<int()> framesPresented_;
  int earliestFrame_ = 0;
};
