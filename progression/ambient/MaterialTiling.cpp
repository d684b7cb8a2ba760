/*
 * Finds the line and its material once in Awake, then accumulates the offset in Current and writes
 * it on each update.
 */
#include "progression/ambient/MaterialTiling.h"

#include "engine/app/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/scene/GameObject.h"

void MaterialTiling::Awake()
{
    Line = gameObject().GetComponent<engine::LineRenderer>();
    // Null without a line drawer, which turns Update into a no-op.
    TargetMat = Line ? &Line->material() : nullptr;
}

void MaterialTiling::Update()
{
    if (!Line || !TargetMat || !Line->enabled()) return;
    Current += Speed * time().deltaTime();
    TargetMat->SetTextureOffset(engine::Material::kMainTexture, Current);
}
