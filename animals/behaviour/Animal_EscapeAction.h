#pragma once
// Running away from the hunter by setting the navigation agent's velocity each physics step.
// On the flight away it lays a random yaw offset held for a while, a sharp turn-back when the
// hunter is close, a turn along the area's edge when a ray meets it, and a look-ahead for jump
// points (jump or veer off). Speed and turn rate are eased by the scene's tweens.
#include "core/agent/Actions.h"
#include "engine/math/Vector3.h"

class Animal_EscapeAction : public Actions {
public:
    using Actions::Actions;

    void OnStateEnter(Agent& agent) override;
    void OnStateExit(Agent& agent) override;
    void Act(Agent& agent) override;

    engine::Vector3 CheckFor180Turn(Agent& agent, const engine::Vector3& dir) const;
    engine::Vector3 CheckForNormalTurn(Agent& agent, const engine::Vector3& dir) const;
    void CheckForJump(Agent& agent, const engine::Vector3& dir) const;
    engine::Vector3 CheckForEdgeDetection(Agent& agent, const engine::Vector3& dir) const;
    void FaceToDirection(Agent& agent, const engine::Vector3& dir) const;
    static void UpdateTimers(Agent& agent);
    void SetTimersForNormalTurn(Agent& agent) const;
    void SetTimersFor180Turn(Agent& agent) const;
    void SetTimerForEdgeTurn(Agent& agent) const;
    // +1 when cross(fwd, targetDir) · up >= 0, otherwise -1.
    static float AngleDir(const engine::Vector3& fwd, const engine::Vector3& targetDir, const engine::Vector3& up);
};
