// Where the simulation's time goes, for the level benchmark: the time spent
// in collision tests and in the sheep's steering.  Off in the game (a test of
// a flag); the clock it reads never feeds back into what happens on a level.
#pragma once

#include <chrono>

struct SimulationSections {
  bool enabled = false;
  double collisionSeconds = 0;
  double steeringSeconds = 0;
};

extern SimulationSections LevelSections;

// Adds the time from construction to destruction to *total while the
// sections are enabled.
class SectionTimer {
 public:
  explicit SectionTimer(double* total)
      : total_(LevelSections.enabled ? total : nullptr),
        start_(total_ ? std::chrono::steady_clock::now() : std::chrono::steady_clock::time_point()) {}
  ~SectionTimer() {
    if (total_)
      *total_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  SectionTimer(const SectionTimer&) = delete;
  SectionTimer& operator=(const SectionTimer&) = delete;

 private:
  double* total_;
  std::chrono::steady_clock::time_point start_;
};
