// Clips that move a whole model: a started clip becomes a short tween of the object's scale and
// height on top of its placement from the snapshot (which the mirror writes anew every frame, so
// the tween only ever multiplies and adds). A clip may hold its last pose until another clip
// starts, loop, or spread to the objects that appeared in the same frame close by (a pasture's
// fences, gate, sign and grass popping up together when it unlocks).
import type * as THREE from 'three';

export interface Pose {
  sx: number; // scale multipliers
  sy: number;
  sz: number;
  y: number; // metres up
}

export interface ClipShape {
  length: number; // seconds
  loop?: boolean;
  hold?: boolean; // keep the last pose after the end
  spread?: number; // metres: objects that appeared in the same frame this close play it too
  pose(t: number, p: Pose, seconds: number): void; // t from 0 to 1 (each pass of a loop); seconds since the start
}

interface Playing {
  shape: ClipShape;
  start: number;
  loop: boolean;
}

const easeOutBack = (t: number) => {
  const c = 1.9;
  const u = t - 1;
  return 1 + (c + 1) * u * u * u + c * u * u;
};
const easeOut = (t: number) => 1 - (1 - t) * (1 - t);

function uniform(p: Pose, s: number): void {
  p.sx = p.sy = p.sz = s;
}

// A squash and stretch that keeps the volume: up first, then down, settling.
function squashStretch(amount: number, turns: number) {
  return (t: number, p: Pose) => {
    const sy = 1 + amount * Math.sin(Math.PI * 2 * turns * t) * (1 - t) * (1 - t);
    p.sy = sy;
    p.sx = p.sz = 1 / Math.sqrt(sy);
  };
}

const pressed = { size: 1.08, height: 0.55 }; // the pad's floor while the player stands on it

export const clipShapes: Record<string, ClipShape> = {
  // The sign as an animal arrives: a quick springy hop about its foot.
  PastureBillboardBounce: { length: 0.45, pose: squashStretch(0.28, 1.5) },
  // The unlocked pasture's look grows out of the ground with an overshoot.
  PastureUnlock: { length: 0.6, spread: 9, pose: (t, p) => uniform(p, Math.max(0, easeOutBack(t))) },
  // Something just shown pops in.
  Appear: { length: 0.35, pose: (t, p) => uniform(p, Math.max(0, easeOutBack(t))) },
  // A pay pad breathes while it waits; while the player stands on it (paying) it is pressed down,
  // widened and pulses quicker; it springs back when they leave.
  CashArea_Idle: { length: 1.6, loop: true, pose: (t, p) => { p.sx = p.sz = 1 + 0.03 * Math.sin(Math.PI * 2 * t); } },
  CashArea_Trigger: {
    length: 0.5,
    loop: true,
    pose: (t, p, seconds) => {
      const k = easeOut(Math.min(1, seconds / 0.15));
      p.sx = p.sz = 1 + ((pressed.size - 1) + 0.04 * Math.sin(Math.PI * 2 * t)) * k;
      p.sy = 1 + (pressed.height - 1) * k;
    },
  },
  CashArea_BackToIdle: {
    length: 0.3,
    hold: true,
    pose: (t, p) => {
      const k = easeOutBack(t);
      p.sx = p.sz = pressed.size + (1 - pressed.size) * k;
      p.sy = pressed.height + (1 - pressed.height) * Math.min(1, k);
    },
  },
};

/** Starts the clip's tween on the model; false for clips that do not move a whole model. */
export function startTween(root: THREE.Object3D, clip: string, loop: boolean, time: number): boolean {
  const shape = clipShapes[clip];
  if (!shape) return false;
  root.userData.tween = { shape, start: time, loop: loop || Boolean(shape.loop) } satisfies Playing;
  return true;
}

/** How far the clip playing on the model spreads to new neighbours (0: not at all). */
export function tweenSpread(root: THREE.Object3D): number {
  return (root.userData.tween as Playing | undefined)?.shape.spread ?? 0;
}

/** Copies the clip playing on one model to another, from the same start. */
export function shareTween(from: THREE.Object3D, to: THREE.Object3D): void {
  const playing = from.userData.tween as Playing | undefined;
  if (playing) to.userData.tween = { ...playing };
}

const pose: Pose = { sx: 1, sy: 1, sz: 1, y: 0 };

/**
 * The pose of the clip playing at `time` (the identity when none is), as the tween of the model.
 * A finished clip that does not hold is forgotten.
 */
export function tweenPose(root: THREE.Object3D, time: number): Pose | null {
  const playing = root.userData.tween as Playing | undefined;
  if (!playing) return null;
  const { shape } = playing;
  const seconds = Math.max(0, time - playing.start);
  let t = shape.length > 0 ? seconds / shape.length : 1;
  if (playing.loop) t = ((t % 1) + 1) % 1;
  else if (t >= 1) {
    if (!shape.hold) {
      delete root.userData.tween;
      return null;
    }
    t = 1;
  }
  pose.sx = pose.sy = pose.sz = 1;
  pose.y = 0;
  shape.pose(Math.max(0, t), pose, seconds);
  return pose;
}

/** Applies the clip's pose to a model placed from the snapshot this frame; true when it moved. */
export function applyTween(root: THREE.Object3D, time: number): boolean {
  const p = tweenPose(root, time);
  if (!p) return false;
  root.scale.x *= p.sx;
  root.scale.y *= p.sy;
  root.scale.z *= p.sz;
  root.position.y += p.y;
  return true;
}
