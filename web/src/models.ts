// Low-poly stand-ins for the game's models, by the name a MeshRenderer gives. The table maps a
// name to a builder; an unknown name gets the placeholder box. Models face three.js's -z, which
// is the engine's +z (forward) once the scene mirror has flipped the axis; one unit is a metre.
// Boxes the content scales to size (floors, fences) are unit cubes centred on the origin, white
// so that the renderer's colour shows as it is; creatures and props stand on y = 0.
import * as THREE from 'three';

export type ModelBuilder = () => THREE.Object3D;

const geometries = {
  box: new THREE.BoxGeometry(1, 1, 1),
  cone: new THREE.ConeGeometry(0.5, 1, 6),
  cylinder: new THREE.CylinderGeometry(0.5, 0.5, 1, 6),
  sphere: new THREE.IcosahedronGeometry(0.5, 0),
  rock: new THREE.DodecahedronGeometry(0.5, 0),
};
type Shape = keyof typeof geometries;

const materials = new Map<number, THREE.MeshLambertMaterial>();

// One shared material per colour: a tinted object gets its own copies (see SceneMirror).
function material(color: number): THREE.MeshLambertMaterial {
  let m = materials.get(color);
  if (!m) {
    m = new THREE.MeshLambertMaterial({ color, flatShading: true });
    materials.set(color, m);
  }
  return m;
}

function part(shape: Shape, color: number, size: [number, number, number], at: [number, number, number]): THREE.Mesh {
  const mesh = new THREE.Mesh(geometries[shape], material(color));
  mesh.scale.set(...size);
  mesh.position.set(...at);
  mesh.castShadow = false;
  return mesh;
}

function group(...parts: THREE.Object3D[]): THREE.Group {
  const g = new THREE.Group();
  g.add(...parts);
  return g;
}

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

function bird(body: number, tail: number, size: number): THREE.Group {
  return group(
    part('sphere', body, [size, size, size * 1.3], [0, size * 1.2, 0]),
    part('box', 0xd9a441, [size * 0.08, size * 0.8, size * 0.08], [size * 0.15, size * 0.4, 0]),
    part('box', 0xd9a441, [size * 0.08, size * 0.8, size * 0.08], [-size * 0.15, size * 0.4, 0]),
    part('box', body, [size * 0.15, size * 0.9, size * 0.15], [0, size * 1.9, -size * 0.5]),
    part('sphere', body, [size * 0.35, size * 0.35, size * 0.35], [0, size * 2.4, -size * 0.6]),
    part('cone', tail, [size * 1.2, size * 0.9, size * 0.3], [0, size * 1.5, size * 0.8]),
  );
}

function person(shirt: number, hat: number): THREE.Group {
  return group(
    part('box', 0x3b4a6b, [0.2, 0.8, 0.22], [0.13, 0.4, 0]),
    part('box', 0x3b4a6b, [0.2, 0.8, 0.22], [-0.13, 0.4, 0]),
    part('box', shirt, [0.55, 0.65, 0.3], [0, 1.12, 0]),
    part('box', 0xe0b48a, [0.32, 0.32, 0.32], [0, 1.62, 0]),
    part('cylinder', hat, [0.7, 0.05, 0.7], [0, 1.8, 0]),
    part('cylinder', hat, [0.36, 0.22, 0.36], [0, 1.9, 0]),
  );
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

// Swings the model's limbs from its animator's parameters: "RunSpeed" or "IsRunning"/"isMoving".
// A still model eases its limbs back to rest.
export function animate(root: THREE.Object3D, params: Record<string, number | null>, time: number, dt: number): void {
  const moving = (params.isMoving ?? 0) > 0.5 || (params.IsRunning ?? 0) > 0.5;
  const speed = Math.max(0.3, Math.min(3, params.RunSpeed ?? 1));
  const limbs = root.userData.limbs as THREE.Object3D[] | undefined;
  if (!limbs) return;
  const ease = Math.min(1, dt * 12);
  for (const pivot of limbs) {
    const { phase, amplitude } = pivot.userData.swing as { phase: number; amplitude: number };
    const target = moving ? Math.sin((time * 1.6 * speed + phase) * Math.PI * 2) * amplitude * Math.min(1, speed) : 0;
    pivot.rotation.x += (target - pivot.rotation.x) * (moving ? 1 : ease);
  }
}

// An animation clip the model's animator started (jumps, throws): the model may play a pose for
// it. Models without such poses ignore it.
export function startClip(root: THREE.Object3D, clip: string, loop: boolean, time: number): void {
  void root;
  void clip;
  void loop;
  void time;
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
  Fence: slab(),
  Hunter: hunter,
  HorseRider: horseRider,
  TutorialPointerArrow: pointerArrow,
  Customer: () => person(0x2e86c1, 0x444444),
  Horse: () => quadruped({ body: 0x8b5a2b, head: 0x6e4520, length: 1.9, height: 0.9, width: 0.55, neck: 0.5 }),
  Cow: () => quadruped({ body: 0xf4f1ea, legs: 0x333333, head: 0x2b2b2b, length: 1.6, height: 0.6, width: 0.75 }),
  Zebra: () => quadruped({ body: 0xf2f2f2, legs: 0x1e1e1e, head: 0x1e1e1e, length: 1.5, height: 0.75, width: 0.5, neck: 0.3 }),
  Giraffe: () => quadruped({ body: 0xe3a84a, legs: 0xc98a2e, head: 0xd99a3c, length: 1.4, height: 1.4, width: 0.5, neck: 1.6 }),
  Gemsbok: () => quadruped({ body: 0xb59a7a, legs: 0x4a3b2c, head: 0xeeeeee, length: 1.4, height: 0.75, width: 0.45, horn: 0.9 }),
  Elephant: () => quadruped({ body: 0x8d8f93, length: 2.4, height: 1.1, width: 1.3 }),
  Rhino: () => quadruped({ body: 0x7d7468, length: 2.0, height: 0.7, width: 1.0, horn: 0.5 }),
  Ostrich: () => bird(0x2c2c2c, 0xf0f0f0, 0.7),
  Peacock: () => bird(0x1f5fa8, 0x2e9e6a, 0.45),
  Tree: tree,
  Rock: () => part('rock', 0x8a8a85, [1.4, 0.9, 1.2], [0, 0.35, 0]),
};

export function buildModel(name: string): THREE.Object3D {
  const builder = models[name];
  const root = builder ? builder() : slab(0xff4fa3)(); // the placeholder: a pink unit cube
  const limbs: THREE.Object3D[] = [];
  root.traverse((node) => {
    if (node.userData.swing) limbs.push(node);
  });
  if (limbs.length) root.userData.limbs = limbs;
  return root;
}
