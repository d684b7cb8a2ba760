// Low-poly stand-ins for the game's models, by the name a MeshRenderer gives. The table maps a
// name to a builder; an unknown name gets the placeholder box. Models face three.js's -z, which
// is the engine's +z (forward) once the scene mirror has flipped the axis; one unit is a metre.
// Boxes the content scales to size (floors, fences) are unit cubes centred on the origin, white
// so that the renderer's colour shows as it is; creatures and props stand on y = 0. The market's
// props are in market.ts, its customers in people.ts, the shared pieces in parts.ts.
import * as THREE from 'three';

import { startTween } from './clips';
import { landmarkModels } from './landmarks';
import { marketModels } from './market';
import { group, merge, mergedGeometry, part, placed, rod, vertexColoured, type Shape, type V3 } from './parts';
import { animatePerson, customer } from './people';

// A builder may vary its model by `variant` (the object's render id), e.g. a customer's shirt.
export type ModelBuilder = (variant: number) => THREE.Object3D;

interface Quadruped {
  body: number;
  legs?: number;
  head?: number;
  length: number; // body, front to back
  height: number; // top of the legs
  width: number;
  neck?: number; // extra height of the head above the back
  horn?: number;
}

function quadruped(q: Quadruped): THREE.Group {
  const legs = q.legs ?? q.body;
  const head = q.head ?? q.body;
  const leg = Math.max(0.12, q.width * 0.22);
  const x = q.width / 2 - leg / 2;
  const z = q.length / 2 - leg / 2;
  const bodyHeight = q.height * 0.7;
  const top = q.height + bodyHeight;
  const neck = q.neck ?? 0;
  const parts: THREE.Object3D[] = [
    part('box', q.body, [q.width, bodyHeight, q.length], [0, q.height + bodyHeight / 2, 0]),
    part('box', legs, [leg, q.height, leg], [x, q.height / 2, z]),
    part('box', legs, [leg, q.height, leg], [-x, q.height / 2, z]),
    part('box', legs, [leg, q.height, leg], [x, q.height / 2, -z]),
    part('box', legs, [leg, q.height, leg], [-x, q.height / 2, -z]),
    part('box', head, [q.width * 0.6, bodyHeight * 0.7, q.width * 0.7], [0, top + neck, -q.length / 2 - q.width * 0.2]),
  ];
  if (neck > 0) {
    parts.push(part('box', q.body, [q.width * 0.3, neck + bodyHeight * 0.5, q.width * 0.3], [0, top + neck / 2 - bodyHeight * 0.2, -q.length / 2 + q.width * 0.1]));
  }
  if (q.horn) {
    parts.push(part('cone', 0xeeeeee, [0.12, q.horn, 0.12], [0, top + neck + bodyHeight * 0.35 + q.horn / 2, -q.length / 2 - q.width * 0.45]));
  }
  return group(...parts);
}

// A leg or arm that swings about its top while its model moves: phase in turns, amplitude in
// radians at full stride. SceneMirror drives them from the animator's parameters (animate).
function limb(mesh: THREE.Object3D, phase: number, amplitude: number, top: number): THREE.Group {
  const pivot = new THREE.Group();
  pivot.position.set(mesh.position.x, top, mesh.position.z);
  mesh.position.set(0, mesh.position.y - top, 0);
  pivot.add(mesh);
  pivot.userData.swing = { phase, amplitude };
  return pivot;
}

// The hunter on foot: boots, jeans, a red checked shirt, arms, head and a wide-brimmed hat with
// a rope coil on the hip.
function hunter(): THREE.Group {
  const skin = 0xe0b48a;
  const legs = [0.13, -0.13].map((_x, i) =>
    limb(group(part('box', 0x34495e, [0.2, 0.7, 0.22], [0, 0.45, 0]), part('box', 0x4a2f1b, [0.22, 0.16, 0.3], [0, 0.08, -0.04])),
      i * 0.5, 0.7, 0.85));
  legs.forEach((leg, i) => leg.position.set(i === 0 ? 0.13 : -0.13, 0.85, 0));
  const arms = [0.36, -0.36].map((x, i) => limb(part('box', 0xc0392b, [0.14, 0.6, 0.16], [x, 1.1, 0]), 0.5 + i * 0.5, 0.6, 1.38));
  return group(
    ...legs,
    ...arms,
    part('box', 0xc0392b, [0.56, 0.62, 0.32], [0, 1.15, 0]),
    part('box', 0x5a3a1e, [0.58, 0.08, 0.34], [0, 0.86, 0]), // belt
    part('cylinder', 0xd9b26f, [0.28, 0.1, 0.28], [0.33, 0.9, 0.02]), // rope coil
    part('box', skin, [0.3, 0.32, 0.3], [0, 1.64, 0]),
    part('cylinder', 0x8a5a2b, [0.78, 0.05, 0.78], [0, 1.82, 0]),
    part('cylinder', 0x8a5a2b, [0.36, 0.24, 0.36], [0, 1.95, 0]),
    part('box', 0x222222, [0.06, 0.06, 0.02], [0.07, 1.68, -0.16]), // eyes look along -z (forward)
    part('box', 0x222222, [0.06, 0.06, 0.02], [-0.07, 1.68, -0.16]),
  );
}

// The rider on horseback: a brown horse with swinging legs, mane and tail, the hunter seated.
function horseRider(): THREE.Group {
  const coat = 0x8b5a2b;
  const legs = ([[0.2, -0.7, 0], [-0.2, -0.7, 0.5], [0.2, 0.7, 0.5], [-0.2, 0.7, 0]] as const).map(([x, z, phase]) =>
    limb(part('box', 0x5e3b1c, [0.16, 0.95, 0.16], [x, 0.48, z]), phase, 0.6, 0.95));
  const rider = group(
    part('box', 0x34495e, [0.62, 0.16, 0.22], [0, 1.62, 0]), // thighs astride
    part('box', 0x34495e, [0.14, 0.5, 0.18], [0.31, 1.35, 0]),
    part('box', 0x34495e, [0.14, 0.5, 0.18], [-0.31, 1.35, 0]),
    part('box', 0xc0392b, [0.5, 0.6, 0.3], [0, 1.98, 0]),
    part('box', 0xe0b48a, [0.3, 0.3, 0.3], [0, 2.45, -0.02]),
    part('cylinder', 0x8a5a2b, [0.74, 0.05, 0.74], [0, 2.62, 0]),
    part('cylinder', 0x8a5a2b, [0.34, 0.22, 0.34], [0, 2.74, 0]),
  );
  return group(
    ...legs,
    part('box', coat, [0.6, 0.6, 1.7], [0, 1.2, 0]),
    part('box', coat, [0.3, 0.7, 0.35], [0, 1.65, -0.85]), // neck
    part('box', 0x6e4520, [0.3, 0.3, 0.6], [0, 1.95, -1.1]), // head
    part('box', 0x2b1a0e, [0.08, 0.5, 0.3], [0, 1.9, -0.75]), // mane
    part('box', 0x2b1a0e, [0.12, 0.6, 0.12], [0, 1.15, 0.9]), // tail
    part('box', 0x3b2a1a, [0.64, 0.08, 0.6], [0, 1.52, 0.05]), // saddle
    rider,
  );
}

// The tutorial's pointer: a bright arrow pointing down onto its target.
function pointerArrow(): THREE.Group {
  const head = part('cone', 0xffc107, [0.7, 0.7, 0.7], [0, 0.35, 0]);
  head.rotation.x = Math.PI;
  return group(head, part('box', 0xffc107, [0.22, 0.6, 0.22], [0, 1.0, 0]));
}

// ---------------------------------------------------------------- animals
// Each kind fills the body box the game gives it (width × height × length, nose toward -z) and
// stands on y = 0. Everything but the root hangs in a pose group, which bobs and pitches; the
// legs swing about their tops, tails, ears and trunks sway.

// A leg's swing: phase in turns of the walk cycle (runPhase in the run), amplitude in radians at
// a full stride, tuck and kneeTuck the angles of the leg and of its lower part (below the knee)
// in the jump pose. Positive angles swing the foot forward.
interface Swing {
  phase: number;
  runPhase: number;
  amplitude: number;
  tuck: number;
  kneeTuck: number;
}

// A part that sways about its own placement: which rotation axis, how far, how fast.
interface Sway {
  axis: 'x' | 'y' | 'z';
  amplitude: number;
  speed: number; // radians of the sway's wave per second
  phase: number;
  base: number;
}

interface Gait {
  walk: number; // walk cycles per second at full walking speed
  run: number; // run cycles per second
  bob: number; // metres the body rises twice per cycle at a full stride
}

interface GaitState extends Gait {
  pose: THREE.Object3D;
  baseY: number;
  cycle: number;
  stride: number;
  jumpWeight: number;
  jumpProgress: number;
}

interface JumpPose {
  start: number;
  length: number;
}

// The animals' jump lasts this long (their "Jump" clip); the landing may cut it short.
const JUMP_SECONDS = 0.8;

// Legs in walk order (left hind, left fore, right hind, right fore a quarter cycle apart) and in
// a rotary gallop for the run. In the jump the fore legs fold back under the chest, the hind legs
// fold forward under the belly.
type LegMaker = (at: V3, swing: Swing, fore: boolean) => THREE.Object3D;
function fourLegs(x: number, foreZ: number, hindZ: number, foreTop: number, hindTop: number, amplitude: number, make: LegMaker): THREE.Object3D[] {
  const legs: [number, number, number, number, number, boolean][] = [
    // x, z, top, walk phase, run phase, fore
    [-x, hindZ, hindTop, 0, 0.5, false],
    [-x, foreZ, foreTop, 0.25, 0, true],
    [x, hindZ, hindTop, 0.5, 0.6, false],
    [x, foreZ, foreTop, 0.75, 0.1, true],
  ];
  return legs.map(([lx, lz, top, phase, runPhase, fore]) =>
    make([lx, top, lz], { phase, runPhase, amplitude, ...(fore ? { tuck: 0.7, kneeTuck: -1.9 } : { tuck: -0.5, kneeTuck: 1.5 }) }, fore));
}

function pivot(at: V3, ...parts: THREE.Object3D[]): THREE.Group {
  return placed(at, [0, 0, 0], ...parts);
}

// A leg swinging about its top, with the parts below the knee (placed from the top as well)
// folding about the knee.
function leg(at: V3, swing: Swing, knee: number, upper: THREE.Object3D[], lower: THREE.Object3D[]): THREE.Group {
  for (const p of lower) p.position.y -= knee;
  const lowerLeg = pivot([0, knee, 0], ...lower);
  const p = pivot(at, ...upper, lowerLeg);
  p.userData.swing = swing;
  p.userData.knee = lowerLeg;
  return p;
}

// A leg of one colour hanging `length` from its top, the knee half-way, the hoof at the bottom.
function hoofed(length: number, thickness: number, color: number, hoof: number, shape: Shape = 'box'): LegMaker {
  const h = Math.min(0.12, length * 0.12);
  const k = length / 2;
  return (at, swing) =>
    leg(at, swing, -k,
      [part(shape, color, [thickness, k + 0.02, thickness], [0, -k / 2, 0])],
      [part(shape, color, [thickness * 0.9, k - h, thickness * 0.9], [0, -k - (k - h) / 2, 0]),
        part('box', hoof, [thickness * 1.12, h, thickness * 1.2], [0, -length + h / 2, -thickness * 0.05])]);
}

function swaying(node: THREE.Object3D, axis: Sway['axis'], amplitude: number, speed: number, phase = 0): THREE.Object3D {
  node.userData.sway = { axis, amplitude, speed, phase, base: node.rotation[axis] } satisfies Sway;
  return node;
}

// A tail hanging from the rump: a thin rod with a tuft, flicking sideways.
function tail(at: V3, length: number, color: number, tuft: number, lift = 0.25): THREE.Object3D {
  const t = placed(at, [lift, 0, 0],
    part('box', color, [0.05, length, 0.05], [0, -length / 2, 0]),
    part('box', tuft, [0.09, length * 0.3, 0.09], [0, -length, 0]));
  return swaying(t, 'z', 0.3, 2.2, at[2]);
}

// The body, legs and parts of an animal under its pose group, which pitches about pivotY.
function creature(gait: Gait, pivotY: number, ...parts: THREE.Object3D[]): THREE.Group {
  const pose = new THREE.Group();
  pose.position.y = pivotY;
  for (const p of parts) {
    p.position.y -= pivotY;
    pose.add(p);
  }
  const root = group(pose);
  root.userData.gait = { ...gait, pose, baseY: pivotY, cycle: 0, stride: 0, jumpWeight: 0, jumpProgress: 0 } satisfies GaitState;
  return root;
}

const eyes = (color: number, x: number, y: number, z: number, size = 0.05): THREE.Object3D[] => [
  part('box', color, [size * 0.6, size, size], [x, y, z]),
  part('box', color, [size * 0.6, size, size], [-x, y, z]),
];

// Body 0.9 × 1.4 × 1.9: white with black patches, pink muzzle and udder, short curved horns.
function cow(): THREE.Group {
  const white = 0xf5f3ee;
  const black = 0x1f1f1f;
  const pink = 0xeea0a0;
  const horn = 0xe9dcbc;
  const head = placed([0, 1.2, -0.78], [-0.15, 0, 0],
    part('box', white, [0.42, 0.42, 0.46], [0, 0, 0]),
    part('box', black, [0.43, 0.2, 0.2], [0, 0.12, 0.1]), // the black crown and ears' band
    part('box', pink, [0.38, 0.22, 0.14], [0, -0.12, -0.27]),
    part('box', 0x6b3b3b, [0.06, 0.05, 0.02], [0.08, -0.1, -0.345]),
    part('box', 0x6b3b3b, [0.06, 0.05, 0.02], [-0.08, -0.1, -0.345]),
    ...eyes(0x111111, 0.215, 0.05, -0.12),
    part('box', black, [0.2, 0.07, 0.12], [0.28, 0.13, 0.1], [0, 0, -0.3]), // ears
    part('box', black, [0.2, 0.07, 0.12], [-0.28, 0.13, 0.1], [0, 0, 0.3]),
    part('cone', horn, [0.07, 0.24, 0.07], [0.19, 0.3, 0.02], [0, 0, -0.75]),
    part('cone', horn, [0.07, 0.24, 0.07], [-0.19, 0.3, 0.02], [0, 0, 0.75]),
  );
  return creature({ walk: 1.0, run: 2.2, bob: 0.05 }, 1.0,
    part('box', white, [0.8, 0.62, 1.35], [0, 1.05, 0.12]),
    part('box', black, [0.82, 0.36, 0.4], [0, 1.2, 0.38]), // over the back and down both flanks
    part('box', black, [0.05, 0.3, 0.36], [-0.4, 0.95, -0.28]),
    part('box', black, [0.05, 0.26, 0.3], [0.4, 0.9, 0.62]),
    part('box', black, [0.5, 0.05, 0.34], [0.1, 1.36, -0.22]),
    part('box', pink, [0.24, 0.12, 0.24], [0, 0.72, 0.5]), // udder
    part('box', white, [0.42, 0.42, 0.32], [0, 1.18, -0.58]), // neck
    head,
    tail([0, 1.32, 0.8], 0.6, white, black),
    ...fourLegs(0.26, -0.4, 0.6, 0.8, 0.8, 0.45, hoofed(0.8, 0.17, white, 0x3a3a3a)),
  );
}

// Body 0.9 × 3.6 × 1.6: long legs and neck, sloping back, brown patches, two ossicones.
function giraffe(): THREE.Group {
  const coat = 0xeab24e;
  const spot = 0x8a4a1e;
  const light = 0xf3d08a;
  const spots = (w: number, list: [number, number, number, number][]) =>
    list.map(([y, z, sy, sz]) => part('box', spot, [w, sy, sz], [0, y, z]));
  const neck = placed([0, 2.2, -0.45], [-0.32, 0, 0],
    part('box', coat, [0.26, 1.5, 0.32], [0, 0.7, 0]),
    part('box', 0x6b3a16, [0.07, 1.4, 0.1], [0, 0.72, 0.18]), // mane
    ...spots(0.28, [[0.25, 0, 0.2, 0.2], [0.6, 0.03, 0.18, 0.18], [0.95, -0.02, 0.16, 0.18], [1.25, 0.02, 0.14, 0.16]]),
  );
  const head = placed([0, 3.55, -0.95], [-0.35, 0, 0],
    part('box', coat, [0.26, 0.26, 0.55], [0, 0, 0]),
    part('box', light, [0.2, 0.18, 0.16], [0, -0.04, -0.3]),
    ...eyes(0x111111, 0.135, 0.05, -0.02),
    part('cylinder', 0x7a4a22, [0.05, 0.22, 0.05], [0.07, 0.22, 0.12]), // ossicones
    part('cylinder', 0x7a4a22, [0.05, 0.22, 0.05], [-0.07, 0.22, 0.12]),
    part('sphere', 0x3a2210, [0.08, 0.08, 0.08], [0.07, 0.34, 0.12]),
    part('sphere', 0x3a2210, [0.08, 0.08, 0.08], [-0.07, 0.34, 0.12]),
    part('box', coat, [0.16, 0.06, 0.1], [0.18, 0.1, 0.18], [0, 0, -0.4]), // ears
    part('box', coat, [0.16, 0.06, 0.1], [-0.18, 0.1, 0.18], [0, 0, 0.4]),
  );
  const body = placed([0, 2.0, 0.08], [0.12, 0, 0],
    part('box', coat, [0.66, 0.74, 1.25], [0, 0, 0]),
    ...spots(0.68, [[0.15, -0.4, 0.22, 0.24], [0.2, 0.0, 0.2, 0.22], [0.12, 0.4, 0.22, 0.2], [-0.15, -0.2, 0.2, 0.22], [-0.18, 0.22, 0.2, 0.2]]),
    part('box', spot, [0.3, 0.76, 0.2], [0, 0, -0.2]),
    part('box', spot, [0.26, 0.76, 0.2], [0.1, 0, 0.3]),
  );
  const fore = hoofed(1.85, 0.14, light, 0x3a2a1a);
  const hind = hoofed(1.68, 0.14, light, 0x3a2a1a);
  return creature({ walk: 0.7, run: 1.6, bob: 0.08 }, 2.0,
    body, neck, head,
    tail([0, 2.3, 0.7], 0.8, coat, 0x3a2210),
    ...fourLegs(0.22, -0.42, 0.5, 1.85, 1.68, 0.4, (at, swing, isFore) => (isFore ? fore : hind)(at, swing, isFore)),
  );
}

// Body 0.7 × 1.4 × 1.7: a white horse with black stripes round body, neck, head and legs, a
// standing mane and a black muzzle.
function zebra(): THREE.Group {
  const white = 0xf4f4f0;
  const black = 0x1a1a1a;
  const stripes: THREE.Object3D[] = [];
  for (let i = 0; i < 7; ++i) {
    const z = -0.48 + i * 0.16;
    stripes.push(part('box', black, [0.58, 0.57, 0.075], [0, 1.02, z + 0.1], [i >= 5 ? 0.35 : 0, 0, 0]));
  }
  const neck = placed([0, 1.2, -0.42], [-0.55, 0, 0],
    part('box', white, [0.22, 0.6, 0.3], [0, 0.26, 0]),
    part('box', black, [0.24, 0.06, 0.32], [0, 0.1, 0]),
    part('box', black, [0.24, 0.06, 0.32], [0, 0.26, 0]),
    part('box', black, [0.24, 0.06, 0.32], [0, 0.42, 0]),
    part('box', black, [0.06, 0.6, 0.1], [0, 0.3, 0.17]), // mane
  );
  const head = placed([0, 1.48, -0.78], [-0.65, 0, 0],
    part('box', white, [0.22, 0.24, 0.5], [0, 0, 0]),
    part('box', black, [0.23, 0.2, 0.14], [0, -0.02, -0.22]), // muzzle
    part('box', black, [0.23, 0.25, 0.05], [0, 0, -0.04]),
    part('box', black, [0.23, 0.25, 0.05], [0, 0, 0.08]),
    ...eyes(0x111111, 0.115, 0.05, 0.12),
    part('cone', white, [0.07, 0.16, 0.05], [0.07, 0.18, 0.2], [0.4, 0, 0]), // ears
    part('cone', white, [0.07, 0.16, 0.05], [-0.07, 0.18, 0.2], [0.4, 0, 0]),
  );
  const legMaker: LegMaker = (at, swing) =>
    leg(at, swing, -0.4,
      [part('box', white, [0.13, 0.42, 0.13], [0, -0.2, 0]), part('box', black, [0.14, 0.05, 0.14], [0, -0.22, 0])],
      [part('box', white, [0.12, 0.32, 0.12], [0, -0.56, 0]),
        part('box', black, [0.13, 0.05, 0.13], [0, -0.5, 0]),
        part('box', black, [0.145, 0.1, 0.15], [0, -0.75, -0.01])]);
  return creature({ walk: 1.2, run: 2.6, bob: 0.05 }, 1.0,
    part('box', white, [0.56, 0.55, 1.2], [0, 1.02, 0.1]),
    ...stripes,
    neck, head,
    tail([0, 1.25, 0.7], 0.55, white, black),
    ...fourLegs(0.19, -0.36, 0.55, 0.8, 0.8, 0.5, legMaker),
  );
}

// Body 0.6 × 2.1 × 0.9: a black feather ball with white wing and tail plumes on two long bare
// legs, a long pink-grey neck and a small head with a flat beak.
function ostrich(): THREE.Group {
  const feathers = 0x242424;
  const plume = 0xf5f5f2;
  const skin = 0xd9a394;
  const legMaker = (x: number, phase: number) =>
    leg([x, 1.08, 0.04], { phase, runPhase: phase, amplitude: 0.6, tuck: 0.6, kneeTuck: -1.7 }, -0.4,
      [part('box', skin, [0.13, 0.44, 0.15], [0, -0.2, 0])],
      [part('box', skin, [0.07, 0.64, 0.07], [0, -0.72, 0.02]),
        part('box', 0x8a6a5a, [0.1, 0.05, 0.2], [0, -1.05, -0.05])]);
  return creature({ walk: 1.4, run: 3.0, bob: 0.07 }, 1.2,
    part('ball', feathers, [0.6, 0.55, 0.85], [0, 1.28, 0.06]),
    part('ball', plume, [0.12, 0.28, 0.45], [0.29, 1.3, 0.16], [0.3, 0, 0]), // wings
    part('ball', plume, [0.12, 0.28, 0.45], [-0.29, 1.3, 0.16], [0.3, 0, 0]),
    part('ball', plume, [0.42, 0.32, 0.26], [0, 1.42, 0.44]), // tail
    part('ball', plume, [0.2, 0.12, 0.2], [0, 1.48, -0.26]), // collar
    rod('cylinder', skin, 0.1, [0, 1.45, -0.27], [0, 1.98, -0.36]),
    part('ball', skin, [0.16, 0.15, 0.2], [0, 2.02, -0.4]),
    part('box', 0xe2b77a, [0.08, 0.04, 0.13], [0, 2.0, -0.54]),
    ...eyes(0x111111, 0.08, 2.04, -0.43, 0.04),
    legMaker(0.13, 0),
    legMaker(-0.13, 0.5),
  );
}

// Body 1.6 × 2.8 × 2.8: a round grey body on pillar legs, big flapping ears, tusks and a
// swinging trunk.
function elephant(): THREE.Group {
  const grey = 0x8f9196;
  const inner = 0xc4a3a3;
  const tusk = 0xf3ecd8;
  const ear = (side: number) =>
    swaying(
      placed([side * 0.4, 2.4, -0.85], [0, side * 0.85, 0],
        part('ball', grey, [0.1, 1.2, 1.0], [side * 0.06, -0.25, 0.45]),
        part('ball', inner, [0.05, 0.9, 0.72], [-side * 0.005, -0.25, 0.43])),
      'y', 0.18, 1.6, side);
  const trunk = swaying(
    placed([0, 2.1, -1.38], [0, 0, 0],
      rod('cylinder', grey, 0.32, [0, 0, 0], [0, -0.55, -0.12]),
      rod('cylinder', grey, 0.26, [0, -0.5, -0.12], [0, -1.05, -0.16]),
      rod('cylinder', grey, 0.2, [0, -1.0, -0.16], [0, -1.4, -0.32])),
    'x', 0.12, 1.1);
  const tusks = [0.2, -0.2].map((x) => rod('cone', tusk, 0.1, [x, 1.78, -1.3], [x * 1.2, 1.78 + 0.2, -1.3 - 0.5]));
  return creature({ walk: 0.6, run: 1.3, bob: 0.06 }, 1.9,
    part('ball', grey, [1.5, 1.38, 2.15], [0, 1.95, 0.2]),
    part('ball', grey, [1.0, 1.05, 0.9], [0, 2.25, -1.0]),
    ...eyes(0x1a1a1a, 0.42, 2.35, -1.28, 0.07),
    ear(1), ear(-1), trunk, ...tusks,
    tail([0, 2.1, 1.25], 0.8, grey, 0x3a3a3a),
    ...fourLegs(0.42, -0.6, 0.72, 1.5, 1.5, 0.3, (at, swing) =>
      leg(at, { ...swing, tuck: swing.tuck * 0.5, kneeTuck: swing.kneeTuck * 0.5 }, -0.8,
        [part('cylinder', grey, [0.52, 0.85, 0.52], [0, -0.4, 0])],
        [part('cylinder', grey, [0.48, 0.7, 0.48], [0, -1.1, 0]),
          part('cylinder', 0x85878c, [0.56, 0.12, 0.56], [0, -1.44, 0]),
          ...[-0.12, 0, 0.12].map((x) => part('box', 0xe4ded0, [0.08, 0.07, 0.04], [x, -1.45, -0.27]))])),
  );
}

// Body 0.7 × 1.5 × 1.6: a grey-fawn antelope with a black flank line, white belly and legs with
// black garters, a white face with a black mask and two long straight horns swept back.
function gemsbok(): THREE.Group {
  const fawn = 0xbfae95;
  const black = 0x1c1c1c;
  const white = 0xf1efe9;
  const neck = placed([0, 1.12, -0.38], [-0.5, 0, 0],
    part('box', fawn, [0.2, 0.52, 0.25], [0, 0.22, 0]),
    part('box', black, [0.21, 0.45, 0.06], [0, 0.2, -0.11]), // throat
  );
  const head = placed([0, 1.4, -0.66], [-0.55, 0, 0],
    part('box', white, [0.2, 0.22, 0.42], [0, 0, 0]),
    part('box', black, [0.08, 0.03, 0.36], [0, 0.12, -0.02]), // down the nose
    part('box', black, [0.21, 0.07, 0.3], [0, 0.03, 0.02], [0.35, 0, 0]), // through the eyes
    part('box', black, [0.21, 0.1, 0.1], [0, -0.05, -0.17]), // nose
    part('box', fawn, [0.14, 0.05, 0.08], [0.14, 0.1, 0.15], [0, 0, -0.4]), // ears
    part('box', fawn, [0.14, 0.05, 0.08], [-0.14, 0.1, 0.15], [0, 0, 0.4]),
    // Horns from the crown, straight and long, swept back past the shoulders.
    rod('cone', 0x2a2622, 0.055, [0.05, 0.11, 0.1], [0.11, 0.5, 0.92]),
    rod('cone', 0x2a2622, 0.055, [-0.05, 0.11, 0.1], [-0.11, 0.5, 0.92]),
  );
  const legMaker: LegMaker = (at, swing) =>
    leg(at, swing, -0.4,
      [part('box', fawn, [0.11, 0.3, 0.11], [0, -0.15, 0]), part('box', black, [0.12, 0.14, 0.12], [0, -0.33, 0])],
      [part('box', white, [0.1, 0.42, 0.1], [0, -0.6, 0]),
        part('box', black, [0.11, 0.08, 0.12], [0, -0.82, -0.01])]);
  return creature({ walk: 1.2, run: 2.8, bob: 0.06 }, 1.0,
    part('box', fawn, [0.5, 0.48, 1.05], [0, 1.04, 0.08]),
    part('box', black, [0.52, 0.07, 0.95], [0, 0.9, 0.08]), // flank line
    part('box', white, [0.46, 0.06, 0.8], [0, 0.79, 0.08]), // belly
    part('box', black, [0.08, 0.03, 0.95], [0, 1.29, 0.08]), // back line
    part('box', black, [0.52, 0.3, 0.12], [0, 1.0, 0.56]), // rump
    neck, head,
    tail([0, 1.22, 0.62], 0.6, black, black),
    ...fourLegs(0.16, -0.36, 0.5, 0.86, 0.86, 0.5, legMaker),
  );
}

// Body 0.5 × 1.0 × 1.0: a blue bird with a crest and an upright fanned train of green feathers
// with eye spots; upright, the follow camera (45° above) sees the train from in front and behind.
function peacock(): THREE.Group {
  const blue = 0x1c5fb2;
  const green = 0x33a852;
  const legMaker = (x: number, phase: number) =>
    leg([x, 0.32, 0.02], { phase, runPhase: phase, amplitude: 0.7, tuck: 0.6, kneeTuck: -1.7 }, -0.14,
      [part('box', 0x9a9a9a, [0.05, 0.15, 0.05], [0, -0.07, 0])],
      [part('box', 0x9a9a9a, [0.04, 0.18, 0.04], [0, -0.22, 0]), part('box', 0x9a9a9a, [0.07, 0.03, 0.12], [0, -0.31, -0.03])]);
  // Two halves turned forward at their outer edges, so the train stays wide seen from the side.
  const halves = [new THREE.Group(), new THREE.Group()];
  halves[0].rotation.y = -0.5;
  halves[1].rotation.y = 0.5;
  const count = 11;
  for (let i = 0; i < count; ++i) {
    const a = (-80 + (160 * i) / (count - 1)) * (Math.PI / 180);
    const dir = (r: number): V3 => [Math.sin(a) * r, Math.cos(a) * r, 0];
    halves[a < 0 ? 0 : 1].add(
      part('cone', green, [0.2, 0.6, 0.02], dir(0.3), [0, 0, Math.PI - a]),
      part('sphere', 0xe0b030, [0.13, 0.13, 0.035], dir(0.5)),
      part('sphere', 0x1a3d8f, [0.07, 0.07, 0.05], dir(0.5)),
    );
  }
  const train = placed([0, 0.42, 0.22], [0.15, 0, 0], ...halves);
  return creature({ walk: 1.8, run: 3.6, bob: 0.03 }, 0.4,
    part('ball', blue, [0.28, 0.3, 0.46], [0, 0.44, 0.02]),
    part('ball', 0x8a6a3a, [0.08, 0.18, 0.3], [0.13, 0.45, 0.07]), // wings
    part('ball', 0x8a6a3a, [0.08, 0.18, 0.3], [-0.13, 0.45, 0.07]),
    rod('cylinder', blue, 0.08, [0, 0.54, -0.14], [0, 0.8, -0.2]),
    part('ball', blue, [0.12, 0.12, 0.14], [0, 0.84, -0.21]),
    part('cone', 0xd9c9a0, [0.04, 0.09, 0.04], [0, 0.83, -0.31], [-Math.PI / 2, 0, 0]),
    ...eyes(0xffffff, 0.06, 0.86, -0.24, 0.025),
    ...[-0.03, 0, 0.03].map((x) => rod('box', blue, 0.012, [0, 0.89, -0.2], [x, 0.99, -0.18])),
    ...[-0.03, 0, 0.03].map((x) => part('sphere', 0x2a7fd6, [0.03, 0.03, 0.03], [x, 1.0, -0.18])),
    train,
    legMaker(0.07, 0),
    legMaker(-0.07, 0.5),
  );
}

// Body 1.2 × 1.7 × 2.6: a heavy grey body with skin folds and a shoulder hump, a low head with
// a big front horn and a small one behind it.
function rhino(): THREE.Group {
  const grey = 0x8c877f;
  const fold = 0x76716a;
  const horn = 0xd6ccb8;
  const head = placed([0, 1.02, -0.92], [-0.3, 0, 0],
    part('box', grey, [0.55, 0.5, 0.75], [0, 0, 0]),
    part('box', grey, [0.45, 0.36, 0.2], [0, -0.06, -0.42]),
    rod('cone', horn, 0.24, [0, 0.14, -0.38], [0, 0.8, -0.52]),
    rod('cone', horn, 0.14, [0, 0.22, -0.1], [0, 0.48, -0.14]),
    ...eyes(0x1a1a1a, 0.28, 0.05, -0.1),
    part('cone', grey, [0.1, 0.18, 0.06], [0.17, 0.32, 0.3]), // ears
    part('cone', grey, [0.1, 0.18, 0.06], [-0.17, 0.32, 0.3]),
  );
  return creature({ walk: 0.9, run: 2.2, bob: 0.06 }, 1.1,
    part('box', grey, [1.0, 0.85, 1.75], [0, 1.12, 0.2]),
    part('ball', grey, [0.9, 0.45, 0.8], [0, 1.5, -0.3]), // hump
    part('box', fold, [1.02, 0.87, 0.07], [0, 1.12, -0.32]),
    part('box', fold, [1.02, 0.87, 0.07], [0, 1.12, 0.6]),
    head,
    tail([0, 1.4, 1.07], 0.5, grey, 0x3a3a3a),
    ...fourLegs(0.33, -0.48, 0.75, 0.8, 0.8, 0.35, hoofed(0.8, 0.3, grey, 0x5e5a54, 'cylinder')),
  );
}

// ---------------------------------------------------------------- the lasso and the ground

const ROPE = 0xd2a964;

// The coiled lasso hanging on the horse's right flank (+x is away from the horse).
function ropeCoil(): THREE.Group {
  const turns = [0, 1, 2, 3].map((i) => {
    const t = part('coilRing', i % 2 ? 0xb98f4f : ROPE, [0.16, 0.16, 0.16], [0.02 + i * 0.025, -0.02 * i, 0.01 * (i - 1.5)]);
    t.rotation.y = Math.PI / 2;
    return t;
  });
  return group(...turns, part('box', 0x4a2f1b, [0.05, 0.12, 0.06], [0.03, 0.16, 0])); // the saddle strap
}

// The lasso's open loop, flat, 0.6 m across, with its knot.
function ropeLoop(): THREE.Group {
  const loop = part('ring', ROPE, [0.3, 0.3, 0.3], [0, 0, 0], [Math.PI / 2, 0, 0]);
  return group(loop, part('box', 0xb98f4f, [0.07, 0.05, 0.05], [0, 0, 0.3]));
}

// A gap across the wild-hunt ground. The content scales a unit box to the gap's rectangle with a
// thin height: the box (tinted by the renderer's earth colour) is the gap's floor, and once its
// size is known a second mesh, undoing that scale, draws a dark cleft down the middle and broken
// stone rims along both long sides in their own colours (one geometry per size, shared).
function gully(): THREE.Group {
  const root = new THREE.Group();
  const detail = new THREE.Mesh(gullyPlaceholder, vertexColoured);
  detail.visible = false; // until the size comes
  detail.userData.untinted = true;
  root.add(part('box', 0x9a9a9a, [1, 1, 1], [0, 0, 0]), detail);
  root.userData.fit = (s: THREE.Vector3) => {
    if (s.x <= 0 || s.y <= 0 || s.z <= 0) return;
    const key = `${s.x.toFixed(2)} ${s.y.toFixed(2)} ${s.z.toFixed(2)}`;
    if (detail.userData.fitted === key) return;
    detail.userData.fitted = key;
    let geometry = gullyGeometries.get(key);
    if (!geometry) gullyGeometries.set(key, (geometry = gullyDetail(s)));
    detail.geometry = geometry;
    detail.visible = true;
  };
  return root;
}

const gullyGeometries = new Map<string, THREE.BufferGeometry>();
const gullyPlaceholder = mergedGeometry([{ mesh: part('box', 0xffffff, [1, 1, 1], [0, 0, 0]), matrix: new THREE.Matrix4() }]);

// The cleft and the rims in metres, laid out along +x, across z, turned to the long side and
// divided by the object's scale.
function gullyDetail(s: THREE.Vector3): THREE.BufferGeometry {
  const alongX = s.x >= s.z;
  const length = alongX ? s.x : s.z;
  const width = alongX ? s.z : s.x;
  const parts: THREE.Mesh[] = [
    part('box', 0x2a1d12, [length, 0.02, width * 0.45], [0, 0.01, 0]),
    part('box', 0x4a3522, [length, 0.015, width * 0.75], [0, 0.005, 0]),
  ];
  let seed = 7;
  const random = () => ((seed = (seed * 16807) % 2147483647) / 2147483647);
  for (const side of [1, -1]) {
    parts.push(part('box', 0x7a5c3e, [length, 0.12, 0.35], [0, 0.06, side * (width / 2 + 0.05)]));
    const stones = Math.min(80, Math.floor(length / 1.3));
    for (let i = 0; i < stones; ++i) {
      const size = 0.3 + random() * 0.45;
      const x = -length / 2 + (i + 0.5) * (length / stones) + (random() - 0.5) * 0.6;
      parts.push(part('rock', random() < 0.5 ? 0x8c8578 : 0x77705f, [size * 1.3, size * 0.6, size], [x, size * 0.2, side * (width / 2 + 0.1 + random() * 0.3)], [0, random() * 3, 0]));
    }
  }
  const toObject = new THREE.Matrix4().makeScale(1 / s.x, 1 / s.y, 1 / s.z);
  if (!alongX) toObject.multiply(new THREE.Matrix4().makeRotationY(Math.PI / 2));
  return mergedGeometry(parts.map((mesh) => {
    mesh.updateMatrix();
    return { mesh, matrix: mesh.matrix.clone().premultiply(toObject) };
  }));
}

// ---------------------------------------------------------------- animation

// Swings the model's limbs from its animator's parameters. Animals: "IsWalking" walks with a
// stride of "WlakSpeedCo", "IsRunning" runs faster with longer strides, and a started "Jump"
// clip holds the jump pose. The hunters: "RunSpeed" or "IsRunning"/"isMoving". Customers: see
// people.ts. A still model eases its limbs back to rest.
export function animate(root: THREE.Object3D, params: Record<string, number | null>, time: number, dt: number): void {
  if (root.userData.person) {
    animatePerson(root, params, time, dt);
    return;
  }
  const limbs = root.userData.limbs as THREE.Object3D[] | undefined;
  if (!limbs) return;
  const gait = root.userData.gait as GaitState | undefined;
  if (gait) {
    animateAnimal(root, gait, limbs, params, time, dt);
    return;
  }
  const moving = (params.isMoving ?? 0) > 0.5 || (params.IsRunning ?? 0) > 0.5;
  const speed = Math.max(0.3, Math.min(3, params.RunSpeed ?? 1));
  const ease = Math.min(1, dt * 12);
  for (const pivot of limbs) {
    const { phase, amplitude } = pivot.userData.swing as { phase: number; amplitude: number };
    const target = moving ? Math.sin((time * 1.6 * speed + phase) * Math.PI * 2) * amplitude * Math.min(1, speed) : 0;
    pivot.rotation.x += (target - pivot.rotation.x) * (moving ? 1 : ease);
  }
}

function animateAnimal(root: THREE.Object3D, g: GaitState, limbs: THREE.Object3D[], params: Record<string, number | null>, time: number, dt: number): void {
  const step = Math.min(Math.max(dt, 0), 0.1);
  const running = (params.IsRunning ?? 0) > 0.5;
  const walking = !running && (params.IsWalking ?? 0) > 0.5;
  const speed = Math.min(1, Math.max(0, params.WlakSpeedCo ?? 0));
  const stride = running ? 1.4 : walking ? speed : 0;
  const rate = running ? g.run : g.walk * (0.4 + 0.6 * speed);
  g.stride += (stride - g.stride) * Math.min(1, step * 6);
  g.cycle = (g.cycle + step * rate) % 1;

  const jump = root.userData.jump as JumpPose | undefined;
  let jumping = false;
  if (jump) {
    g.jumpProgress = Math.min(1, Math.max(0, (time - jump.start) / jump.length));
    jumping = g.jumpProgress < 1 && (params.IsJumpLand ?? 0) < 0.5;
    if (!jumping) delete root.userData.jump;
  }
  g.jumpWeight += ((jumping ? 1 : 0) - g.jumpWeight) * Math.min(1, step * 15);
  const w = g.jumpWeight;

  const follow = Math.min(1, step * 20);
  for (const pivot of limbs) {
    const s = pivot.userData.swing as Swing;
    const phase = running ? s.runPhase : s.phase;
    const swing = Math.sin((g.cycle + phase) * Math.PI * 2) * s.amplitude * g.stride;
    const target = swing * (1 - w) + s.tuck * w;
    pivot.rotation.x += (target - pivot.rotation.x) * follow;
    // The lower leg folds back while the leg swings forward, lifting the foot.
    const knee = pivot.userData.knee as THREE.Object3D | undefined;
    if (!knee) continue;
    const lift = Math.max(0, Math.cos((g.cycle + phase) * Math.PI * 2)) * 0.7 * Math.min(1, g.stride);
    const kneeTarget = -lift * (1 - w) + s.kneeTuck * w;
    knee.rotation.x += (kneeTarget - knee.rotation.x) * follow;
  }
  // Up twice a cycle while moving; in the air nose up, then down toward the landing.
  g.pose.position.y = g.baseY + Math.abs(Math.sin(g.cycle * Math.PI * 2)) * g.bob * g.stride * (1 - w);
  g.pose.rotation.x = w * 0.3 * Math.cos(Math.PI * g.jumpProgress);

  const lively = 1 + g.stride;
  for (const node of (root.userData.sways as THREE.Object3D[] | undefined) ?? []) {
    const s = node.userData.sway as Sway;
    node.rotation[s.axis] = s.base + Math.sin(time * s.speed * lively + s.phase) * s.amplitude;
  }
}

// An animation clip the model's animator started: an animal's "Jump" holds the jump pose until
// the jump's time has passed or the landing ("IsJumpLand") comes; the clips of clips.ts move
// the whole model (a sign's bounce, a pasture popping up, a pad pressed). Other clips have no pose.
export function startClip(root: THREE.Object3D, clip: string, loop: boolean, time: number): void {
  if (clip === 'Jump' && root.userData.gait) root.userData.jump = { start: time, length: JUMP_SECONDS } satisfies JumpPose;
  else startTween(root, clip, loop, time);
}

function tree(): THREE.Group {
  return group(
    part('cylinder', 0x7a5230, [0.35, 1.4, 0.35], [0, 0.7, 0]),
    part('cone', 0x3f8a3a, [2.2, 2.4, 2.2], [0, 2.4, 0]),
    part('cone', 0x4d9e45, [1.6, 1.8, 1.6], [0, 3.4, 0]),
  );
}

// A unit cube centred on the origin, as the engine's MeshRenderer assumes by default.
const slab = (color = 0xffffff) => () => part('box', color, [1, 1, 1], [0, 0, 0]);

export const models: Record<string, ModelBuilder> = {
  Floor_Market: slab(),
  Floor_Path: slab(),
  Floor_WildHunt: slab(),
  Gully: gully,
  Hunter: hunter,
  HorseRider: horseRider,
  RopeCoil: ropeCoil,
  RopeLoop: ropeLoop,
  TutorialPointerArrow: pointerArrow,
  Customer: customer,
  Horse: () => quadruped({ body: 0x8b5a2b, head: 0x6e4520, length: 1.9, height: 0.9, width: 0.55, neck: 0.5 }),
  Cow: cow,
  Giraffe: giraffe,
  Zebra: zebra,
  Ostrich: ostrich,
  Elephant: elephant,
  Gemsbok: gemsbok,
  Peacock: peacock,
  Rhino: rhino,
  Tree: tree,
  Rock: () => part('rock', 0x8a8a85, [1.4, 0.9, 1.2], [0, 0.35, 0]),
  ...marketModels,
  ...landmarkModels,
};

/** Whether the client has a model of that name (others are drawn as the placeholder box). */
export function hasModel(name: string): boolean {
  return Object.hasOwn(models, name);
}

/** The model for a name; `variant` (the object's id) lets a builder vary its copies. */
export function buildModel(name: string, variant = 0): THREE.Object3D {
  const builder = models[name];
  const root = builder ? builder(variant) : slab(0xff4fa3)(); // the placeholder: a pink unit cube
  if (root.userData.gait || root.userData.merge) merge(root, root.userData.variantKey ? `${name}:${root.userData.variantKey}` : name);
  const limbs: THREE.Object3D[] = [];
  const sways: THREE.Object3D[] = [];
  root.traverse((node) => {
    if (node.userData.swing) limbs.push(node);
    if (node.userData.sway) sways.push(node);
  });
  if (limbs.length) root.userData.limbs = limbs;
  if (sways.length) root.userData.sways = sways;
  if (limbs.length || root.userData.person) root.userData.animated = true;
  return root;
}
