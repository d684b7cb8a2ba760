/*
 * Pairs nine layer constants with text names through static LayerMask calls; AddRanchGround runs
 * this before it creates its first floor or fence.
 */
#include "content/RanchLayers.h"

void RanchLayers::RegisterLayerNames()
{
    using engine::LayerMask;
    LayerMask::SetLayerName(UI, "UI");
    LayerMask::SetLayerName(Player, "Player");
    LayerMask::SetLayerName(MarketFloor, "MarketFloor");
    LayerMask::SetLayerName(WildHuntFloor, "WildHuntFloor");
    LayerMask::SetLayerName(Animal, "Animal");
    LayerMask::SetLayerName(Obstacle, "Obstacle");
    LayerMask::SetLayerName(WildEdge, "WildEdge");
    LayerMask::SetLayerName(JumpPoint, "JumpPoint");
    LayerMask::SetLayerName(Station, "Station");
}
