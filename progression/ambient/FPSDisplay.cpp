/*
 * Update blends each frame time into a running average, and LateUpdate formats that average and
 * submits a fresh label every frame.
 */
#include "progression/ambient/FPSDisplay.h"

#include <sstream>

#include "engine/app/Application.h"
#include "engine/render/DebugLabels.h"
#include "engine/render/ScreenLabel.h"
#include "engine/scene/Scene.h"

namespace {

const engine::Color kLabelColor{0.0f, 0.0f, 0.5f, 1.0f};  // dark blue, opaque

}  // namespace

std::string FPSDisplay::FormatLabel(float smoothedDeltaTime)
{
    std::ostringstream text;
    // A smoothed time of 0.02 s reads "20  ms  50  fps".
    text << smoothedDeltaTime * 1000.0f << "  ms  " << 1.0f / smoothedDeltaTime << "  fps";
    return text.str();
}

void FPSDisplay::Awake() { app().SetTargetFrameRate(kTargetFrameRate); }

// Moves the average a tenth of the way to the newest frame time. Starting from 0, a first frame of
// 16.67 ms gives 1.667 ms, shown as about 600 fps.
void FPSDisplay::Update()
{
    // Game time never scales here, so the frame time is also the unscaled one.
    deltaTime += (time().frameDeltaTime() - deltaTime) * kSmoothing;
}

void FPSDisplay::LateUpdate()
{
    const engine::ScreenSize screen = app().screenSize();
    // Integer arithmetic rounds down: a screen 1080 pixels high gives 21.
    const int height = LabelHeight(screen.height);
    scene().GetService<engine::DebugLabels>().Add({.position = {0.0f, 0.0f},
                                                   .size = {static_cast<float>(screen.width), static_cast<float>(height)},
                                                   .text = FormatLabel(deltaTime),
                                                   .fontSize = height,
                                                   .color = kLabelColor});
}
