/*
 * Keeps every live particle in one function-local vector of owned pointers, which ParticleList's
 * static methods add to, update, draw and compact. A Particle moves along its direction, changes
 * speed by its acceleration, and takes its opacity and scale from a phase that runs from 0 to 180
 * degrees over its duration once its delay is over. TextParticle draws a centred, shadowed text in
 * place of an image. AddPointsText and AddBonusText build rising, fading text particles marked
 * important, so the capacity limit never drops them.
 */
#include "level/particle.h"

#include "data/font_list.h"
#include "data/image_list.h"
#include "platform/services.h"

namespace {
std::vector<std::unique_ptr<Particle>>& Live() {
  static std::vector<std::unique_ptr<Particle>> list;
  return list;
}
}  // namespace

namespace {
// The text fades from alpha1 1 toward alpha0, left at 0. Its speed drops by acceleration every
// tick without reaching zero within its life. Example: 3.5/0.003 ≈ 1167 ticks, far beyond 150.
void AddRisingText(const std::string& text, int font, float x, float y, int scaleMode, float scale1,
                   int duration, float speed, float acceleration) {
  auto p = std::make_unique<TextParticle>();
  p->text = text;
  p->fontId = font;
  p->important = 1;
  p->alphaMode = kAlphaFadeOut;
  p->alpha1 = 1;
  p->scaleMode = scaleMode;
  p->scale1 = scale1;
  p->duration = duration;
  p->x = x;
  p->y = y;
  p->direction = 270;
  p->speed = speed;
  p->acceleration = acceleration;
  ParticleList::Add(std::move(p));
}
}  // namespace

void AddPointsText(int points, float x, float y) {
  // The text starts 8 pixels above the given point, at constant scale 1, and lives 150 ticks.
  AddRisingText(IntToText(points), 3, x, y - 8, kScaleConstant, 1, 150, 3.5f, -0.003f);
}

void AddBonusText(const std::string& text, float x, float y) {
  // It grows from scale0, left at 0, to 3 over 200 ticks.
  AddRisingText(text, 2, x, y, kScaleGrow, 3, 200, 2, -0.004f);
}

// age includes the delay, so with delay 0 and duration 150 the update that brings age to 150
// returns 0. The particle moves even during its delay. A step moves speed/10 pixels per tick of
// dt.
int Particle::Update(float dt) {
  age += dt;
  if (age >= static_cast<float>(delay + duration)) return 0;
  if (speed > 0) {
    const float step = speed * dt / 10.0f;
    x += CosDeg(direction) * step;
    y += SinDeg(direction) * step;
  }
  if (acceleration == 0) return 1;
  speed += acceleration * dt;
  // Clamping at 0 keeps a negative acceleration from reversing the particle.
  if (speed < 0) {
    speed = 0;
  } else if (maxSpeed != 0 && speed > maxSpeed) {
    speed = maxSpeed;
  }
  return 1;
}

float Particle::Phase() const {
  // A particle without a duration is over at its first update; until then it
  // counts as just visible.
  if (duration <= 0) return 0.0f;
  // Example: delay 0, duration 200, age 100 gives 90 degrees.
  return 180.0f / static_cast<float>(duration) * (age - static_cast<float>(delay));
}

float Particle::Opacity() const {
  const float p = Phase();
  switch (alphaMode) {
    case kAlphaConstant: return alpha1;
    case kAlphaPulse: return alpha0 + SinDeg(p) * (alpha1 - alpha0);
    // Halving the phase makes the sine run from 0 to 1 over the whole life, steepest at the start.
    case kAlphaFadeOut: return alpha1 - SinDeg(p / 2) * (alpha1 - alpha0);
    default: return 0.0f;
  }
}

float Particle::Scale() const {
  const float p = Phase();
  switch (scaleMode) {
    case kScaleConstant: return scale1;
    case kScalePulse: return scale0 + SinDeg(p) * (scale1 - scale0);
    case kScaleShrink: return scale1 - SinDeg(p / 2) * (scale1 - scale0);
    case kScaleGrow: return scale0 + SinDeg(p / 2) * (scale1 - scale0);
    default: return 0.0f;
  }
}

void Particle::Draw() {
  // Nothing is drawn during the delay. This also keeps Phase from being used while it is negative.
  if (age < static_cast<float>(delay)) return;
  const float a = Opacity(), s = Scale();
  SetDrawColour(255, 255, 255);
  SetBlendMode(kBlendLight);
  SetDrawScale(s, s);
  SetDrawAlpha(a);
  if (imageId != 0) {
    ImageList::DrawImage(imageId, TruncToInt(x), TruncToInt(y));
  } else {
    SetDrawColour(0, 0, 0);
    DrawOvalAt(x, y, 16, 16);
  }
}

// Centred on the particle and scaled about its centre, with a dark shadow one
// pixel down and right under a light face.
void TextParticle::Draw() {
  if (age < static_cast<float>(delay)) return;
  const float a = Opacity(), s = Scale();
  SetDrawAlpha(a);
  if (fontId != 0 && !text.empty()) {
    FontList::UseFont(fontId);
    SetDrawScale(1.0f, 1.0f);
    // The size is measured at scale 1 and then multiplied, so the text is centred at its drawn
    // size. Example: width 40 at s 2 gives 80, so drawing starts at x-40.
    const float w = TextWidthOf(text) * s;
    const float h = TextHeightOf(text) * s;
    SetDrawScale(s, s);
    SetBlendMode(kBlendAlpha);
    SetDrawColour(0, 0, 0);
    DrawTextAt(text, x - w / 2 + 1, y - h / 2 + 1);
    SetBlendMode(kBlendLight);
    SetDrawColour(255, 255, 255);
    DrawTextAt(text, x - w / 2, y - h / 2);
  } else {
    SetDrawScale(s, s);
    SetDrawColour(0, 0, 0);
    DrawOvalAt(x, y, 16, 16);
  }
}

void ParticleList::Clear() { Live().clear(); }

void ParticleList::Add(std::unique_ptr<Particle> particle) {
  if (!particle) return;
  // A null pointer is ignored. The size check counts important particles too, so only important
  // ones can push the list past kParticleCapacity.
  if (Live().size() < kParticleCapacity || particle->important) Live().push_back(std::move(particle));
}

void ParticleList::UpdateAll(float dt) {
  auto& list = Live();
  size_t kept = 0;
  // A stable compaction in one pass: each particle is updated once, survivors move down to slot
  // kept in their order, and resize drops the moved-from tail.
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]->Update(dt)) {
      if (kept != i) list[kept] = std::move(list[i]);
      ++kept;
    }
  }
  list.resize(kept);
}

void ParticleList::DrawAll() {
  for (auto& p : Live()) p->Draw();
}

const std::vector<std::unique_ptr<Particle>>& ParticleList::Particles() { return Live(); }
