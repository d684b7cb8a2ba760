#pragma once
// Fills a RenderSnapshot from the host's running game, after GameHost::Frame. The snapshot's
// vectors are reused: in a steady scene a build allocates nothing.
#include "app/host/RenderSnapshot.h"

class GameHost;

void BuildRenderSnapshot(GameHost& host, RenderSnapshot& out);
