// The frames of a streamed sound for one playing channel: a small ring that a
// shared worker thread keeps filled ahead from the channel's own FrameSource,
// going back to the first frame at the end of a looping sound.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/assets.h"

// Frames a ring holds: about 0.74 s at 44.1 kHz.
constexpr size_t kStreamFrames = 1 << 15;

class SoundStream {
 public:
  // Starts filling at frame 0 on the worker.  One reader at a time.
  static std::shared_ptr<SoundStream> Start(std::unique_ptr<FrameSource> source, int channels,
                                            bool looping, size_t capacity = kStreamFrames);
  ~SoundStream();
  SoundStream(const SoundStream&) = delete;
  SoundStream& operator=(const SoundStream&) = delete;

  bool Looping() const { return looping_; }

  // What Find gives: the frames asked for, or why not.
  enum class Result { kFound, kNotYet, kEnded };
  // Looks for frame `frame` followed by frame `next` (skipped when withNext is
  // false) among the frames filled so far; on kFound *first and *second point
  // at them.  The frames before `frame` are let go.  When `frame` is neither
  // in the ring nor coming soon, the ring starts again from there (kNotYet).
  // kEnded: the sound ended before `frame`.  With wait set, waits for the
  // worker instead of answering kNotYet.
  Result Find(size_t frame, size_t next, bool withNext, bool wait, const int16_t** first,
              const int16_t** second);

  // Asks the worker to look at the rings again (after frames were taken).
  static void WakeWorker();

  // Decodes into the ring while it has room; false when there is nothing to
  // do until the reader takes frames.  Only the worker calls it.
  bool Fill();

 private:
  SoundStream(std::unique_ptr<FrameSource> source, int channels, bool looping, size_t capacity);
  // Begins again at `frame`; the caller holds the mutex.
  void RestartAt(size_t frame);
  // Finds `frame` in the filled frames, letting go of those before it;
  // the caller holds the mutex.  -1 when it is not there.
  int64_t Locate(size_t frame);

  std::unique_ptr<FrameSource> source_;  // used by the worker alone
  const size_t channels_;
  const bool looping_;
  const size_t capacity_;
  std::vector<int16_t> ring_;
  std::vector<uint32_t> frameOf_;  // the sound frame in each slot

  std::mutex mutex_;
  std::condition_variable filled_;
  // Guarded by mutex_: the ring holds sequence numbers [readSeq_, writeSeq_).
  uint64_t readSeq_ = 0;
  uint64_t writeSeq_ = 0;
  uint64_t generation_ = 0;  // counts the restarts
  size_t startFrame_ = 0;    // where the current generation begins
  size_t expected_ = 0;      // the frame that will be filled next
  bool ended_ = false;       // no more frames in this generation

  // The worker's own.
  uint64_t workerGeneration_ = UINT64_MAX;
  size_t nextFrame_ = 0;
};
