// A test fixture that starts every test from program-start state with a fresh
// headless backend installed.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/event.h"
#include "core/globals.h"
#include "data/image_list.h"
#include "platform/backend.h"
#include "platform/headless_backend.h"
#include "platform/services.h"

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetServices();
    ResetGlobals();
    CurrentScreen.Clear();
    auto b = std::make_unique<HeadlessBackend>();
    b->EchoMessageBoxes = false;
    backend = b.get();
    InstallBackend(std::move(b));
    backend->ArmScript();
  }
  void TearDown() override {
    CurrentScreen.Clear();
    ResetServices();
    ResetGlobals();
  }

  // The draw calls of one image in the frame being built.
  std::vector<HeadlessBackend::DrawCall> DrawsOf(int imageId) const {
    std::vector<HeadlessBackend::DrawCall> calls;
    ImageContainer* c = ImageList::FindImage(imageId);
    for (const auto& call : backend->FrameCalls()) {
      if (call.kind == HeadlessBackend::DrawCall::kImage && c && call.image == c->image.get() &&
          call.frame == imageId - c->firstId)
        calls.push_back(call);
    }
    return calls;
  }

  HeadlessBackend* backend = nullptr;
};
