// Streamed sounds.  One worker thread fills every playing stream's ring; it
// runs while streams exist and holds them only weakly, so a stream is freed
// as soon as its channel lets go of it, even in the middle of a decode.
#include "platform/sound_stream.h"

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>
#include <utility>

namespace {

// Frames decoded in one go before the worker looks at the other streams.
constexpr size_t kFillChunk = 4096;

class StreamWorker {
 public:
  static StreamWorker& Instance() {
    static StreamWorker* worker = new StreamWorker;  // never destroyed: streams may outlive statics
    return *worker;
  }

  void Add(const std::shared_ptr<SoundStream>& stream) {
    std::lock_guard<std::mutex> lock(mutex_);
    streams_.push_back(stream);
    if (!running_) {
      try {
        std::thread([this] { Run(); }).detach();
        running_ = true;
      } catch (const std::system_error&) {
        // No thread to be had: the streams stay silent until a later one starts.
      }
    }
    wake_ = true;
    changed_.notify_one();
  }

  void Wake() {
    std::lock_guard<std::mutex> lock(mutex_);
    wake_ = true;
    changed_.notify_one();
  }

 private:
  void Run() {
    for (;;) {
      std::vector<std::weak_ptr<SoundStream>> streams;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        streams_.erase(std::remove_if(streams_.begin(), streams_.end(),
                                      [](const std::weak_ptr<SoundStream>& s) { return s.expired(); }),
                       streams_.end());
        if (streams_.empty()) {
          running_ = false;
          return;
        }
        streams = streams_;
      }
      bool busy = false;
      for (const auto& weak : streams) {
        if (std::shared_ptr<SoundStream> stream = weak.lock()) busy = stream->Fill() || busy;
      }
      if (!busy) {
        // Readers wake the worker when they take frames; the timeout catches
        // a stream freed while the worker slept.
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(20), [this] { return wake_; });
        wake_ = false;
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::weak_ptr<SoundStream>> streams_;
  bool running_ = false;
  bool wake_ = false;
};

}  // namespace

std::shared_ptr<SoundStream> SoundStream::Start(std::unique_ptr<FrameSource> source, int channels,
                                                bool looping, size_t capacity) {
  std::shared_ptr<SoundStream> stream(
      new SoundStream(std::move(source), channels, looping, std::max<size_t>(capacity, 2)));
  StreamWorker::Instance().Add(stream);
  return stream;
}

SoundStream::SoundStream(std::unique_ptr<FrameSource> source, int channels, bool looping,
                         size_t capacity)
    : source_(std::move(source)),
      channels_(static_cast<size_t>(std::max(channels, 1))),
      looping_(looping),
      capacity_(capacity),
      ring_(capacity * channels_),
      frameOf_(capacity) {}

SoundStream::~SoundStream() = default;

void SoundStream::WakeWorker() { StreamWorker::Instance().Wake(); }

void SoundStream::RestartAt(size_t frame) {
  readSeq_ = writeSeq_;
  ++generation_;
  startFrame_ = frame;
  expected_ = frame;
  ended_ = false;
}

int64_t SoundStream::Locate(size_t frame) {
  for (uint64_t seq = readSeq_; seq < writeSeq_; ++seq) {
    if (frameOf_[seq % capacity_] == frame) {
      readSeq_ = seq;
      return static_cast<int64_t>(seq);
    }
  }
  return -1;
}

SoundStream::Result SoundStream::Find(size_t frame, size_t next, bool withNext, bool wait,
                                      const int16_t** first, const int16_t** second) {
  std::unique_lock<std::mutex> lock(mutex_);
  bool restarted = false;
  for (;;) {
    const int64_t at = Locate(frame);
    if (at >= 0) {
      const uint64_t seq = static_cast<uint64_t>(at);
      *first = &ring_[(seq % capacity_) * channels_];
      if (!withNext) return Result::kFound;
      if (seq + 1 < writeSeq_) {
        const size_t slot = (seq + 1) % capacity_;
        if (frameOf_[slot] == next) {
          *second = &ring_[slot * channels_];
          return Result::kFound;
        }
        // Not the frame that follows after all: begin again from `frame`.
        RestartAt(frame);
        restarted = true;
      } else if (ended_) {
        return Result::kEnded;
      }
    } else if (ended_ && !restarted) {
      // Asked for a frame behind the end, or one left behind: from there again.
      RestartAt(frame);
      restarted = true;
    } else if (ended_) {
      return Result::kEnded;
    } else if (!(frame >= expected_ && frame - expected_ < capacity_) && !restarted) {
      // Neither filled nor coming soon: a jump back, around or far ahead.
      RestartAt(frame);
      restarted = true;
    } else {
      readSeq_ = writeSeq_;  // everything filled lies before `frame`
    }
    if (!wait) {
      lock.unlock();
      StreamWorker::Instance().Wake();
      return Result::kNotYet;
    }
    StreamWorker::Instance().Wake();
    filled_.wait(lock);
  }
}

bool SoundStream::Fill() {
  uint64_t writeSeq;
  size_t room;
  bool seek = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (workerGeneration_ != generation_) {
      workerGeneration_ = generation_;
      nextFrame_ = startFrame_;
      seek = true;
    } else if (ended_) {
      return false;
    }
    writeSeq = writeSeq_;
    room = capacity_ - static_cast<size_t>(writeSeq_ - readSeq_);
  }
  // Seeking (and opening the decoder the first time) can take a while: the
  // reader must not wait for it.
  if (seek && !source_->Seek(nextFrame_)) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (workerGeneration_ != generation_) return true;
      ended_ = true;
    }
    filled_.notify_all();
    return false;
  }
  if (room == 0) return false;
  const size_t slot = static_cast<size_t>(writeSeq % capacity_);
  const size_t want = std::min({room, capacity_ - slot, kFillChunk});
  const uint64_t generation = workerGeneration_;
  long got = source_->Read(&ring_[slot * channels_], want);
  bool ended = false;
  if (got <= 0) {
    got = 0;
    // The end, or damage, which ends the sound there too.  A looping sound
    // goes on from its first frame.
    if (looping_ && nextFrame_ > 0 && source_->Seek(0)) {
      nextFrame_ = 0;
    } else {
      ended = true;
    }
  }
  const size_t frames = static_cast<size_t>(got);
  for (size_t i = 0; i < frames; ++i) frameOf_[slot + i] = static_cast<uint32_t>(nextFrame_ + i);
  nextFrame_ += frames;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (generation != generation_) return true;  // the reader began again meanwhile
    writeSeq_ += frames;
    expected_ = nextFrame_;
    if (ended) ended_ = true;
  }
  filled_.notify_all();
  return !ended;
}
