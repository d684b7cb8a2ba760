// The market's customers: a person with swinging legs and arms, a head that turns and a shirt
// in the renderer's colour (or, when the renderer gives plain white, one of a few shirts picked
// by the object's id), driven from the customer's animator parameters:
//   "isWalking" / "isMoving"   walking: legs and arms swing, the body bobs
//   "Customer_Shop" −1 / 1     shopping: looks (head, then shoulders) to its left / right and
//                              points that way, as if choosing an animal ("Customer_IsIdle" false)
//   "Customer_IsIdle"          standing idle (waiting for its order or in the pay line): a slow
//                              look about and the breath
// Between them the pose eases, so a customer turning from walking to shopping settles into it.
import * as THREE from 'three';

import { group, part, type V3 } from './parts';

const shirts = [0x2e86c1, 0xe67e22, 0x8e44ad, 0x27ae60, 0xe74c3c, 0xf1c40f, 0x16a085, 0xd35400];
const trousers = [0x3b4a6b, 0x4a3b2a, 0x2d3436, 0x5d4e37];
const hairs = [0x3a2414, 0x1e1e1e, 0x8a5a2b, 0xc9a35b];
const skins = [0xe0b48a, 0xc68e5e, 0xf0c9a0, 0x9a6a44];

interface PersonState {
  legs: THREE.Object3D[]; // left, right
  arms: THREE.Object3D[];
  head: THREE.Object3D;
  body: THREE.Object3D; // torso and everything above the hips
  cycle: number; // walk cycle, turns
  stride: number; // 0 standing … 1 walking
  look: number; // −1 left … 1 right
  point: number; // 0 … 1: the arm raised toward the look
  idleLook: number; // a random phase for the idle look about
}

// The hip or shoulder a limb swings about, with the limb's parts hanging from it.
function swinging(at: V3, ...parts: THREE.Object3D[]): THREE.Group {
  const pivot = group(...parts);
  pivot.position.set(...at);
  pivot.userData.piece = true;
  return pivot;
}

/** A customer; `variant` (the object's id) picks the trousers, hair, skin and default shirt. */
export function customer(variant: number): THREE.Group {
  const v = Math.abs(Math.floor(variant));
  const pick = <T>(list: T[], salt: number) => list[(v * 7 + salt * 13 + ((v >> 3) * salt)) % list.length];
  const skin = pick(skins, 1);
  const pants = pick(trousers, 2);
  const hair = pick(hairs, 3);
  const hat = v % 3 === 0;

  const leg = (x: number) =>
    swinging([x, 0.85, 0],
      part('box', pants, [0.2, 0.72, 0.22], [0, -0.4, 0]),
      part('box', 0x3a2a1a, [0.22, 0.14, 0.3], [0, -0.78, -0.04]));
  const arm = (x: number) =>
    swinging([x, 1.38, 0],
      part('box', 0xffffff, [0.15, 0.34, 0.17], [0, -0.15, 0]), // sleeve (painted with the shirt)
      part('box', skin, [0.12, 0.26, 0.13], [0, -0.44, 0]));
  const legs = [leg(-0.13), leg(0.13)];
  const arms = [arm(-0.36), arm(0.36)];
  // The sleeves take the shirt's colour with the torso: they are pieces of their own painted alike.
  for (const a of arms) {
    const sleeve = a.children[0];
    const painted = group(sleeve);
    painted.userData.paint = pick(shirts, 4);
    a.add(painted);
  }

  const head = swinging([0, 1.48, 0],
    part('box', skin, [0.3, 0.32, 0.3], [0, 0.16, 0]),
    part('box', 0x222222, [0.06, 0.06, 0.02], [0.07, 0.2, -0.16]), // eyes look along −z (forward)
    part('box', 0x222222, [0.06, 0.06, 0.02], [-0.07, 0.2, -0.16]),
    part('box', hair, [0.32, 0.1, 0.32], [0, 0.34, 0.01]),
    part('box', hair, [0.32, 0.2, 0.06], [0, 0.22, 0.15]),
    ...(hat
      ? [part('cylinder', 0x6d4c2f, [0.64, 0.05, 0.64], [0, 0.38, 0]), part('cylinder', 0x6d4c2f, [0.34, 0.2, 0.34], [0, 0.48, 0])]
      : []),
  );
  const shirt = group(part('box', 0xffffff, [0.54, 0.62, 0.3], [0, 1.12, 0]), part('box', 0xdddddd, [0.3, 0.06, 0.31], [0, 1.4, 0]));
  shirt.userData.paint = pick(shirts, 4);
  const body = swinging([0, 0, 0], shirt, part('box', 0x5a3a1e, [0.56, 0.08, 0.32], [0, 0.84, 0]), head, ...arms);
  const root = group(body, ...legs);
  root.userData.person = {
    legs, arms, head, body, cycle: 0, stride: 0, look: 0, point: 0, idleLook: (v % 17) * 0.37,
  } satisfies PersonState;
  root.userData.merge = true;
  root.userData.paintOnly = true;
  root.userData.variantKey = `${pick(skins, 1)}-${pants}-${hair}-${hat}`;
  return root;
}

const ease = (from: number, to: number, rate: number, dt: number) => from + (to - from) * Math.min(1, rate * dt);

/** Poses a customer from its animator's parameters; see the head of this file. */
export function animatePerson(root: THREE.Object3D, params: Record<string, number | null>, time: number, dt: number): void {
  const p = root.userData.person as PersonState | undefined;
  if (!p) return;
  const step = Math.min(Math.max(dt, 0), 0.1);
  const walking = (params.isWalking ?? 0) > 0.5 || (params.isMoving ?? 0) > 0.5;
  const shop = Math.round(params.Customer_Shop ?? 0);
  const idle = (params.Customer_IsIdle ?? 0) > 0.5;
  const shopping = !walking && !idle && shop !== 0;

  p.stride = ease(p.stride, walking ? 1 : 0, 6, step);
  p.cycle = (p.cycle + step * 1.7) % 1;
  const lookTarget = shopping ? Math.sign(shop) : 0;
  p.look = ease(p.look, lookTarget, 5, step);
  p.point = ease(p.point, shopping ? 1 : 0, 6, step);

  const swing = Math.sin(p.cycle * Math.PI * 2) * p.stride;
  const stand = 1 - p.stride;
  p.legs[0].rotation.x = swing * 0.65;
  p.legs[1].rotation.x = -swing * 0.65;
  // Arms swing against the legs; the arm on the looking side rises to point.
  const pointing = p.look < 0 ? 0 : 1; // left arm (−x) for a look left
  p.arms.forEach((arm, i) => {
    const raise = i === pointing ? p.point * Math.abs(p.look) : 0;
    arm.rotation.x = (i === 0 ? -swing : swing) * 0.55 * (1 - raise) + raise * 1.25;
    arm.rotation.z = (i === 0 ? -1 : 1) * (0.06 + raise * 0.45);
  });
  // Looking: the head turns most, the shoulders follow. Positive yaw turns the face (−z) toward −x, the left.
  const about = idle && !walking ? Math.sin(time * 0.6 + p.idleLook) * 0.35 * stand : 0;
  p.head.rotation.y = -p.look * 0.75 + about;
  p.body.rotation.y = -p.look * 0.3;
  p.body.position.y = Math.abs(Math.sin(p.cycle * Math.PI * 2)) * 0.06 * p.stride + Math.sin(time * 2.2 + p.idleLook) * 0.008 * stand;
}
