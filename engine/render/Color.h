#pragma once
// Renderers and the UI share one colour value; it is defined with the UI.
#include "engine/ui/Color.h"
