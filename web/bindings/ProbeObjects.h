#pragma once
// A field of turning, bobbing models in the running scene: something to draw and to measure while
// the game's own scene has few renderers. The client adds them with ?probes=N.
class GameHost;

// Adds `count` objects with a MeshRenderer each to the active scene, on a grid around the origin,
// cycling through the client's model names, and a screen label "<count> probes" at (30, 60) from
// the top left, 600 × 60 pixels. Returns how many were added (0 without a scene).
// They belong to the scene: a scene load drops them (the boot scene hands over on frame one).
int SpawnProbeObjects(GameHost& host, int count);
