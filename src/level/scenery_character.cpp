#include "level/scenery_character.h"

#include "core/globals.h"
#include "data/image_list.h"
#include "platform/services.h"

void DrawSceneryImage(int imageId, float x, float y) {
  ApplyTint();
  SetDrawScale(1, 1);
  SetBlendMode(kBlendAlpha);
  SetDrawAlpha(1);
  ImageList::DrawImage(imageId, TruncToInt(x), TruncToInt(y));
}

void SceneryCharacter::Draw() { DrawSceneryImage(imageId, x, y); }
