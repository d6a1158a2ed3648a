/*
 * Spawns drifting sparkle particles near the pointer at one per 2 ticks. Leftover time is carried
 * in the caller's timer, so the rate holds across uneven frame lengths.
 */
#include "screens/pointer_sparkles.h"

#include <memory>

#include "core/globals.h"
#include "level/particle.h"
#include "platform/services.h"

void AddPointerSparkles(float* sparkleTimer, float dt) {
  *sparkleTimer += dt;
  while (*sparkleTimer > 2.0f) {
    *sparkleTimer -= 2.0f;
    auto p = std::make_unique<Particle>();
    p->x = static_cast<float>(PointerX + 12 - RandomInt(0, 23));
    p->y = static_cast<float>(PointerY + RandomInt(0, 15));
    p->direction = static_cast<float>(98 - RandomInt(0, 15));
    p->speed = 3.5f;
    p->acceleration = -0.003f;
    p->alphaMode = kAlphaFadeOut;
    p->alpha1 = 0.5f;
    p->scaleMode = kScaleShrink;
    p->scale0 = 0.2f;
    p->scale1 = 1.0f;
    p->duration = 250;
    p->imageId = kSparkleImage;
    ParticleList::Add(std::move(p));
  }
}
