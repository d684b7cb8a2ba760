/*
 * Tells an event whether to loop on its channel or play a single shot.
 */
#pragma once

enum class PlayTypes { Loop = 0, OneShot = 1 };
