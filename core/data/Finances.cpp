/*
 * Gives persisted entities their cached save key and the application's store.
 */
#include "core/data/Finances.h"

#include "engine/app/Application.h"

const std::string& Finances::KeyFor(std::string_view suffix) const { return key_.Of(saveKey, suffix); }

engine::KeyValueStore& Finances::Store() const { return app()->store(); }
