/*
 * Requests the configured scene from the application on Start.
 */
#include "core/game/SceneLoader.h"

#include "engine/app/Application.h"

void SceneLoader::Start() { app().LoadScene(sceneIndex); }
