// The ring of a streamed sound: frames come in order and go round a looping
// sound, jumps start it again from where they land, the end and damage end
// it, and a stream freed in the middle of a decode is freed safely.
#include "platform/sound_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Frame i holds i (and -i on the right); damaged from `damageAt` on.
class PatternSource : public FrameSource {
 public:
  PatternSource(size_t frames, int channels, size_t damageAt)
      : frames_(frames), channels_(channels), damageAt_(damageAt) {}
  bool Seek(size_t frame) override {
    if (frame > frames_) return false;
    next_ = frame;
    return true;
  }
  long Read(int16_t* dest, size_t maxFrames) override {
    if (next_ >= damageAt_) return -1;
    const size_t n = std::min({maxFrames, frames_ - next_, damageAt_ - next_});
    for (size_t i = 0; i < n; ++i) {
      dest[i * channels_] = static_cast<int16_t>(next_ + i);
      if (channels_ == 2) dest[i * 2 + 1] = static_cast<int16_t>(-static_cast<int>(next_ + i));
    }
    next_ += n;
    return static_cast<long>(n);
  }

 private:
  size_t frames_;
  size_t channels_;
  size_t damageAt_;
  size_t next_ = 0;
};

std::shared_ptr<SoundStream> PatternStream(size_t frames, int channels, bool looping,
                                           size_t damageAt = SIZE_MAX) {
  return SoundStream::Start(std::make_unique<PatternSource>(frames, channels, damageAt), channels,
                            looping, 64);
}

TEST(SoundStream, FramesComeInOrderAndGoRoundTheLoop) {
  for (int channels : {1, 2}) {
    for (size_t step : {size_t{1}, size_t{3}, size_t{0}, size_t{63}}) {
      SCOPED_TRACE(std::to_string(channels) + " channels, step " + std::to_string(step));
      auto stream = PatternStream(1000, channels, true);
      size_t frame = 0;
      for (int i = 0; i < 2500; ++i) {
        // Step 0 stays on a frame for a while, as a slow rate does.
        frame = step == 0 ? (i / 4) % 1000 : (i * step) % 1000;
        const size_t next = (frame + 1) % 1000;
        const int16_t* first = nullptr;
        const int16_t* second = nullptr;
        ASSERT_EQ(stream->Find(frame, next, true, true, &first, &second),
                  SoundStream::Result::kFound)
            << "at " << frame;
        ASSERT_EQ(first[0], static_cast<int16_t>(frame));
        ASSERT_EQ(second[0], static_cast<int16_t>(next));
        if (channels == 2) {
          ASSERT_EQ(second[1], static_cast<int16_t>(-static_cast<int>(next)));
        }
      }
    }
  }
}

TEST(SoundStream, JumpsStartTheStreamAgainFromWhereTheyLand) {
  auto stream = PatternStream(1000, 1, false);
  const int16_t* first = nullptr;
  const int16_t* second = nullptr;
  // Far ahead, back, ahead within reach, back again: each one the right frame.
  for (size_t frame : {size_t{10}, size_t{500}, size_t{5}, size_t{40}, size_t{998}, size_t{0}}) {
    SCOPED_TRACE(frame);
    ASSERT_EQ(stream->Find(frame, frame + 1, true, true, &first, &second),
              SoundStream::Result::kFound);
    EXPECT_EQ(first[0], static_cast<int16_t>(frame));
    EXPECT_EQ(second[0], static_cast<int16_t>(frame + 1));
  }
  // Without waiting, a jump answers "not yet" until the worker got there.
  SoundStream::Result got = stream->Find(700, 701, true, false, &first, &second);
  for (int guard = 0; got == SoundStream::Result::kNotYet && guard < 10000; ++guard) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    got = stream->Find(700, 701, true, false, &first, &second);
  }
  ASSERT_EQ(got, SoundStream::Result::kFound);
  EXPECT_EQ(first[0], 700);
}

TEST(SoundStream, TheEndAndDamageEndTheStreamOrGoRound) {
  struct Case {
    const char* name;
    size_t damageAt;
    size_t last;  // the last frame there is
  };
  const Case cases[] = {{"end", SIZE_MAX, 999}, {"damage", 300, 299}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int16_t* first = nullptr;
    const int16_t* second = nullptr;
    auto once = PatternStream(1000, 1, false, c.damageAt);
    for (size_t f = 0; f < c.last; f += 50) {
      ASSERT_EQ(once->Find(f, f + 1, true, true, &first, &second), SoundStream::Result::kFound);
    }
    ASSERT_EQ(once->Find(c.last, 0, false, true, &first, &second), SoundStream::Result::kFound);
    EXPECT_EQ(first[0], static_cast<int16_t>(c.last));
    EXPECT_EQ(once->Find(c.last, c.last + 1, true, true, &first, &second),
              SoundStream::Result::kEnded);
    EXPECT_EQ(once->Find(c.last + 1, c.last + 2, true, true, &first, &second),
              SoundStream::Result::kEnded);

    auto looping = PatternStream(1000, 1, true, c.damageAt);
    for (size_t f = 0; f < c.last; f += 50) {
      ASSERT_EQ(looping->Find(f, f + 1, true, true, &first, &second), SoundStream::Result::kFound);
    }
    ASSERT_EQ(looping->Find(c.last, 0, true, true, &first, &second), SoundStream::Result::kFound);
    EXPECT_EQ(first[0], static_cast<int16_t>(c.last));
    EXPECT_EQ(second[0], 0);
  }
}

// A source whose reads wait for the test, and which says when it is freed.
class GatedSource : public FrameSource {
 public:
  struct Gate {
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool open = false;
    std::atomic<bool> freed{false};
  };
  explicit GatedSource(std::shared_ptr<Gate> gate) : gate_(std::move(gate)) {}
  ~GatedSource() override { gate_->freed = true; }
  bool Seek(size_t) override { return true; }
  long Read(int16_t* dest, size_t maxFrames) override {
    std::unique_lock<std::mutex> lock(gate_->mutex);
    gate_->reading = true;
    gate_->changed.notify_all();
    gate_->changed.wait(lock, [this] { return gate_->open; });
    std::fill(dest, dest + maxFrames, int16_t{7});
    return static_cast<long>(maxFrames);
  }

 private:
  std::shared_ptr<Gate> gate_;
};

TEST(SoundStream, AStreamFreedInTheMiddleOfADecodeIsFreedAfterIt) {
  auto gate = std::make_shared<GatedSource::Gate>();
  auto stream = SoundStream::Start(std::make_unique<GatedSource>(gate), 2, true, 64);
  {
    std::unique_lock<std::mutex> lock(gate->mutex);
    gate->changed.wait(lock, [&] { return gate->reading; });
  }
  stream.reset();  // the worker is inside Read
  EXPECT_FALSE(gate->freed);
  {
    std::lock_guard<std::mutex> lock(gate->mutex);
    gate->open = true;
  }
  gate->changed.notify_all();
  for (int guard = 0; !gate->freed && guard < 10000; ++guard) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(gate->freed);
  // The worker goes on serving new streams.
  auto again = PatternStream(1000, 1, false);
  const int16_t* first = nullptr;
  const int16_t* second = nullptr;
  EXPECT_EQ(again->Find(3, 4, true, true, &first, &second), SoundStream::Result::kFound);
}

}  // namespace
