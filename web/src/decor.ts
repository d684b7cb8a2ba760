// The ranch's scenery beyond what the game places: trees, rocks, bushes, barns, hay, ponds and
// fence runs around the market and the wild, distant hills and a sky dome for a horizon, and
// soft round shadows under the characters and animals. Placement is designer data
// (content/decor/RanchDecor.json, game axes); the look is here. Every prop kind is one
// InstancedMesh of one merged, vertex-coloured low-poly geometry, so all of it costs a handful
// of draw calls and little fill. Nothing here collides: the game never knows of it.
import * as THREE from 'three';
import { mergeGeometries } from 'three/examples/jsm/utils/BufferGeometryUtils.js';

import decorText from '../../content/decor/RanchDecor.json?raw';
import { seeded } from './parts';

type Rect = [number, number, number, number]; // x0, z0, x1, z1 (game axes)

interface DecorFile {
  kinds: Record<string, { radius: number; ground?: boolean }>;
  clear: { name: string; rect: Rect }[];
  props: { kind: string; x: number; z: number; yaw?: number; scale?: number }[];
  fences: { from: [number, number]; to: [number, number] }[];
  scatter: { kinds: string[]; area: Rect; count: number; near?: number; spacing: number; scale: [number, number]; seed: number; onGround?: boolean }[];
  keepFrom: { distance: number; rects: Rect[] };
  shadows: Record<string, number>; // shadow diameter (metres at scale 1) by model
  horizon: { hills: number; radius: [number, number]; height: [number, number]; seed: number; centre: [number, number] };
}

/** One placed prop, in game axes (x, z), its turn in degrees and its footprint radius. */
export interface Prop {
  kind: string;
  x: number;
  z: number;
  yaw: number;
  scale: number;
  radius: number;
}

export const decorData = JSON.parse(decorText) as DecorFile;

const FENCE_SEGMENT = 3; // metres of fence one instance draws

const inside = (r: Rect, x: number, z: number, pad = 0) =>
  x >= Math.min(r[0], r[2]) - pad && x <= Math.max(r[0], r[2]) + pad && z >= Math.min(r[1], r[3]) - pad && z <= Math.max(r[1], r[3]) + pad;

function distanceToRect(r: Rect, x: number, z: number): number {
  const dx = Math.max(Math.min(r[0], r[2]) - x, 0, x - Math.max(r[0], r[2]));
  const dz = Math.max(Math.min(r[1], r[3]) - z, 0, z - Math.max(r[1], r[3]));
  return Math.hypot(dx, dz);
}

/** Every [x, z] pair in the host's places reply (pads, gates, stations…). */
export function placePoints(places: unknown): [number, number][] {
  const out: [number, number][] = [];
  const walk = (v: unknown) => {
    if (Array.isArray(v) && v.length === 2 && v.every((n) => typeof n === 'number')) out.push([v[0], v[1]]);
    else if (Array.isArray(v)) v.forEach(walk);
    else if (v && typeof v === 'object') Object.values(v).forEach(walk);
  };
  walk(places);
  return out;
}

/**
 * Every prop the file places: the listed ones, the fence runs cut into segments, the scatters.
 * Ground cover (a scatter `onGround`) may lie on the floors, but stays off the file's keep-from
 * rects and away from every game place (`places`, game axes).
 */
export function placeProps(data: DecorFile = decorData, places: [number, number][] = []): Prop[] {
  const radius = (kind: string, scale: number) => (data.kinds[kind]?.radius ?? 1) * scale;
  const props: Prop[] = data.props.map((p) => ({ kind: p.kind, x: p.x, z: p.z, yaw: p.yaw ?? 0, scale: p.scale ?? 1, radius: radius(p.kind, p.scale ?? 1) }));
  for (const run of data.fences) {
    const [ax, az] = run.from;
    const [bx, bz] = run.to;
    const length = Math.hypot(bx - ax, bz - az);
    const n = Math.max(1, Math.round(length / FENCE_SEGMENT));
    const yaw = (Math.atan2(bz - az, bx - ax) * 180) / Math.PI;
    for (let i = 0; i < n; ++i) {
      const t = (i + 0.5) / n;
      props.push({ kind: 'fence', x: ax + (bx - ax) * t, z: az + (bz - az) * t, yaw, scale: length / n / FENCE_SEGMENT, radius: radius('fence', 1) });
    }
  }
  const clear = data.clear.map((c) => c.rect);
  for (const s of data.scatter) {
    const random = seeded(s.seed);
    const [x0, z0, x1, z1] = s.area;
    let placed = 0;
    for (let tries = 0; placed < s.count && tries < s.count * 40; ++tries) {
      const x = x0 + (x1 - x0) * random();
      const z = z0 + (z1 - z0) * random();
      const kind = s.kinds[Math.floor(random() * s.kinds.length) % s.kinds.length];
      const scale = s.scale[0] + (s.scale[1] - s.scale[0]) * random();
      const yaw = random() * 360;
      const r = radius(kind, scale);
      if (s.onGround) {
        if (!data.kinds[kind]?.ground) continue;
        if (data.keepFrom.rects.some((c) => inside(c, x, z, r))) continue;
        if (places.some(([px, pz]) => Math.hypot(px - x, pz - z) < data.keepFrom.distance + r)) continue;
      } else if (clear.some((c) => inside(c, x, z, r))) continue;
      if (s.near !== undefined && !clear.some((c) => distanceToRect(c, x, z) <= s.near!)) continue;
      if (props.some((p) => Math.hypot(p.x - x, p.z - z) < Math.max(s.spacing, p.radius + r))) continue;
      props.push({ kind, x, z, yaw, scale, radius: r });
      ++placed;
    }
  }
  return props;
}

// ---------------------------------------------------------------- the props' looks

// A primitive painted one colour, moved into place (three.js axes, metres, standing on y = 0).
function painted(geometry: THREE.BufferGeometry, color: number, at: [number, number, number], scale: [number, number, number] = [1, 1, 1], turn: [number, number, number] = [0, 0, 0]): THREE.BufferGeometry {
  const g = geometry.index ? geometry.toNonIndexed() : geometry;
  g.deleteAttribute('uv');
  g.scale(...scale);
  g.rotateX(turn[0]);
  g.rotateY(turn[1]);
  g.rotateZ(turn[2]);
  g.translate(...at);
  const c = new THREE.Color(color);
  const colors = new Float32Array(g.getAttribute('position').count * 3);
  for (let i = 0; i < colors.length; i += 3) colors.set([c.r, c.g, c.b], i);
  g.setAttribute('color', new THREE.BufferAttribute(colors, 3));
  return g;
}

const merged = (...parts: THREE.BufferGeometry[]) => mergeGeometries(parts)!;
const box = () => new THREE.BoxGeometry(1, 1, 1);

const looks: Record<string, () => THREE.BufferGeometry> = {
  tree: () => merged(
    painted(new THREE.CylinderGeometry(0.14, 0.2, 1.4, 5), 0x7a5230, [0, 0.7, 0]),
    painted(new THREE.IcosahedronGeometry(1.1, 0), 0x4e9a3c, [0, 2.1, 0], [1, 0.9, 1]),
    painted(new THREE.IcosahedronGeometry(0.75, 0), 0x62ad46, [0.35, 2.7, 0.2]),
  ),
  pine: () => merged(
    painted(new THREE.CylinderGeometry(0.12, 0.16, 1, 5), 0x6b4526, [0, 0.5, 0]),
    painted(new THREE.ConeGeometry(1.1, 1.9, 6), 0x2f7a3f, [0, 1.7, 0]),
    painted(new THREE.ConeGeometry(0.8, 1.6, 6), 0x3a8c49, [0, 2.6, 0]),
  ),
  bush: () => merged(
    painted(new THREE.IcosahedronGeometry(0.7, 0), 0x5a9e3a, [0, 0.4, 0], [1, 0.7, 1]),
    painted(new THREE.IcosahedronGeometry(0.5, 0), 0x6cb247, [0.45, 0.35, 0.2], [1, 0.8, 1]),
  ),
  rock: () => merged(
    painted(new THREE.DodecahedronGeometry(0.7, 0), 0x8d8a83, [0, 0.25, 0], [1.2, 0.7, 1]),
    painted(new THREE.DodecahedronGeometry(0.4, 0), 0x9f9c94, [0.7, 0.12, 0.3], [1, 0.7, 1]),
  ),
  hay: () => merged(
    painted(new THREE.CylinderGeometry(0.6, 0.6, 1.1, 8), 0xe0be5a, [0, 0.6, 0], [1, 1, 1], [0, 0, Math.PI / 2]),
    painted(new THREE.CylinderGeometry(0.45, 0.45, 1.12, 8), 0xc9a443, [0, 0.6, 0], [1, 1, 1], [0, 0, Math.PI / 2]),
  ),
  // A red barn, 6 × 5 m, its doors toward local −z (three.js), white trim, a dark roof.
  barn: () => merged(
    painted(box(), 0xb23a2e, [0, 1.6, 0], [6, 3.2, 5]),
    painted(new THREE.CylinderGeometry(2.9, 2.9, 6.2, 3), 0x5b3b2a, [0, 3.2 + 0.55, 0], [1, 0.55, 1], [0, 0, Math.PI / 2]),
    painted(box(), 0xf1eee4, [0, 1.2, -2.52], [2.4, 2.4, 0.06]),
    painted(box(), 0x8e2c22, [0, 1.15, -2.56], [2.0, 2.2, 0.06]),
    painted(box(), 0xf1eee4, [0, 1.15, -2.6], [2.2, 0.14, 0.05], [0, 0, 0.83]),
    painted(box(), 0xf1eee4, [0, 1.15, -2.6], [2.2, 0.14, 0.05], [0, 0, -0.83]),
    painted(box(), 0xf1eee4, [0, 2.75, -2.52], [0.8, 0.6, 0.06]),
  ),
  // Water with a sandy rim, flat on the grass.
  pond: () => merged(
    painted(new THREE.CircleGeometry(3.5, 12), 0xcdb987, [0, 0.02, 0], [1, 1, 0.75], [-Math.PI / 2, 0, 0]),
    painted(new THREE.CircleGeometry(3.0, 12), 0x4aa3d8, [0, 0.04, 0], [1, 1, 0.72], [-Math.PI / 2, 0, 0]),
    painted(new THREE.CircleGeometry(1.6, 10), 0x7cc4ea, [-0.6, 0.05, 0.3], [1, 1, 0.6], [-Math.PI / 2, 0, 0]),
  ),
  // Three metres of post-and-rail fence along local x.
  fence: () => merged(
    painted(box(), 0x8a5a32, [-1.45, 0.55, 0], [0.16, 1.1, 0.16]),
    painted(box(), 0x8a5a32, [1.45, 0.55, 0], [0.16, 1.1, 0.16]),
    painted(box(), 0xa56d3d, [0, 0.8, 0], [3, 0.12, 0.08]),
    painted(box(), 0xa56d3d, [0, 0.4, 0], [3, 0.12, 0.08]),
  ),
  // Dry grass: a few thin blades leaning out.
  tuft: () => merged(
    ...[0, 1, 2, 3, 4].map((i) => painted(new THREE.ConeGeometry(0.05, 0.34, 3), i % 2 ? 0x9a8f45 : 0x7f8a3a,
      [Math.cos(i * 1.3) * 0.1, 0.15, Math.sin(i * 1.3) * 0.1], [1, 1, 1], [Math.sin(i * 2.1) * 0.35, 0, Math.cos(i * 2.1) * 0.35])),
  ),
  pebbles: () => merged(
    painted(new THREE.DodecahedronGeometry(0.14, 0), 0x9b9284, [0, 0.04, 0], [1.2, 0.5, 1]),
    painted(new THREE.DodecahedronGeometry(0.1, 0), 0x85806f, [0.22, 0.03, 0.1], [1, 0.5, 1]),
    painted(new THREE.DodecahedronGeometry(0.08, 0), 0xa89f8e, [-0.12, 0.03, 0.2], [1, 0.5, 1]),
  ),
  trough: () => merged(
    painted(box(), 0x7a4f2c, [0, 0.3, 0], [1.8, 0.6, 0.7]),
    painted(box(), 0x4aa3d8, [0, 0.61, 0], [1.6, 0.02, 0.5]),
  ),
};

const scratch = new THREE.Object3D();

/** The scenery: built once, then only the shadows move. */
export class Decor {
  readonly props: Prop[];
  readonly root = new THREE.Group();
  /** The prop kinds' instanced meshes, by kind. */
  readonly meshes = new Map<string, THREE.InstancedMesh>();
  private readonly shadows: THREE.InstancedMesh;
  private shadowCount = 0;
  private readonly sky: THREE.Mesh;

  constructor(scene: THREE.Scene, places: [number, number][], data: DecorFile = decorData) {
    this.props = placeProps(data, places);
    const material = new THREE.MeshLambertMaterial({ vertexColors: true, flatShading: true });
    const byKind = new Map<string, Prop[]>();
    for (const p of this.props) byKind.set(p.kind, [...(byKind.get(p.kind) ?? []), p]);
    for (const [kind, props] of byKind) {
      const look = looks[kind];
      if (!look) continue;
      const mesh = new THREE.InstancedMesh(look(), material, props.length);
      mesh.name = `decor:${kind}`;
      props.forEach((p, i) => {
        // Game axes to three.js: z flips, so a turn about y flips too.
        scratch.position.set(p.x, 0, -p.z);
        scratch.rotation.set(0, (-p.yaw * Math.PI) / 180, 0);
        scratch.scale.setScalar(p.scale);
        if (kind === 'fence') scratch.scale.set(p.scale, 1, 1);
        scratch.updateMatrix();
        mesh.setMatrixAt(i, scratch.matrix);
      });
      mesh.computeBoundingSphere();
      this.meshes.set(kind, mesh);
      this.root.add(mesh);
    }
    const [hills, sky] = horizon(data.horizon);
    this.sky = sky;
    this.root.add(hills, sky);
    this.shadows = shadowMesh(256);
    this.root.add(this.shadows);
    scene.add(this.root);
  }

  /** Instances drawn per prop kind. */
  counts(): Record<string, number> {
    return Object.fromEntries([...this.meshes].map(([kind, m]) => [kind, m.count]));
  }

  /** Lays a shadow under each of these roots (three.js objects standing on the ground). */
  setShadows(roots: Iterable<{ root: THREE.Object3D; size: number }>): void {
    let n = 0;
    const max = this.shadows.instanceMatrix.count;
    for (const { root, size } of roots) {
      if (n >= max) break;
      if (!root.visible) continue;
      const p = root.position;
      scratch.position.set(p.x, 0.03, p.z);
      scratch.rotation.set(-Math.PI / 2, 0, 0);
      scratch.scale.set(size, size, 1);
      scratch.updateMatrix();
      this.shadows.setMatrixAt(n++, scratch.matrix);
    }
    this.shadows.count = n;
    this.shadowCount = n;
    this.shadows.instanceMatrix.needsUpdate = true;
  }

  get shadowsDrawn(): number {
    return this.shadowCount;
  }

  /** Keeps the sky dome round the camera and inside its far plane. */
  follow(camera: THREE.Camera): void {
    const far = (camera as THREE.PerspectiveCamera).far ?? 500;
    this.sky.scale.setScalar(Math.min(1, (far * 0.9) / SKY_RADIUS));
    this.sky.position.set(camera.position.x, -10, camera.position.z);
  }
}

// A soft round shadow: a disc whose alpha falls off from the middle (a small canvas texture).
function shadowMesh(max: number): THREE.InstancedMesh {
  const size = 64;
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = size;
  const g = canvas.getContext('2d')!;
  const fill = g.createRadialGradient(size / 2, size / 2, 0, size / 2, size / 2, size / 2);
  fill.addColorStop(0, 'rgba(20, 30, 10, 0.42)');
  fill.addColorStop(0.55, 'rgba(20, 30, 10, 0.26)');
  fill.addColorStop(1, 'rgba(20, 30, 10, 0)');
  g.fillStyle = fill;
  g.fillRect(0, 0, size, size);
  const texture = new THREE.CanvasTexture(canvas);
  const material = new THREE.MeshBasicMaterial({ map: texture, transparent: true, depthWrite: false, fog: false });
  const mesh = new THREE.InstancedMesh(new THREE.PlaneGeometry(1, 1), material, max);
  mesh.name = 'decor:shadows';
  mesh.count = 0;
  mesh.frustumCulled = false; // the instances move: their bounds are not kept
  mesh.renderOrder = 1; // over the floors, under the see-through things
  return mesh;
}

// Distant hills in a ring, and a sky dome from a pale horizon to a deeper blue overhead: the
// fog melts the far ground into the hills, so the world has no edge.
const SKY_RADIUS = 400;

function horizon(h: DecorFile['horizon']): [THREE.Mesh, THREE.Mesh] {
  const random = seeded(h.seed);
  const hills: THREE.BufferGeometry[] = [];
  for (let i = 0; i < h.hills; ++i) {
    const angle = (i / h.hills) * Math.PI * 2 + random() * 0.2;
    const r = h.radius[0] + (h.radius[1] - h.radius[0]) * random();
    const height = h.height[0] + (h.height[1] - h.height[0]) * random();
    const width = height * (2.2 + random() * 1.4);
    const shade = random() < 0.5 ? 0x6f9a58 : 0x7fa863;
    hills.push(painted(new THREE.SphereGeometry(1, 9, 4, 0, Math.PI * 2, 0, Math.PI / 2), shade,
      [h.centre[0] + Math.cos(angle) * r, -2, -(h.centre[1] + Math.sin(angle) * r)], [width, height, width * 0.7], [0, random() * Math.PI, 0]));
  }
  const hillMesh = new THREE.Mesh(merged(...hills), new THREE.MeshLambertMaterial({ vertexColors: true, flatShading: true }));
  hillMesh.name = 'decor:hills';
  const dome = new THREE.SphereGeometry(SKY_RADIUS, 16, 8, 0, Math.PI * 2, 0, Math.PI / 2);
  const positions = dome.getAttribute('position');
  const colors = new Float32Array(positions.count * 3);
  const low = new THREE.Color(0xd9eef7);
  const high = new THREE.Color(0x5fa8dc);
  const c = new THREE.Color();
  for (let i = 0; i < positions.count; ++i) {
    c.lerpColors(low, high, Math.pow(Math.max(0, positions.getY(i) / SKY_RADIUS), 0.6));
    colors.set([c.r, c.g, c.b], i * 3);
  }
  dome.setAttribute('color', new THREE.BufferAttribute(colors, 3));
  const sky = new THREE.Mesh(dome, new THREE.MeshBasicMaterial({ vertexColors: true, side: THREE.BackSide, fog: false, depthWrite: false }));
  sky.name = 'decor:sky';
  sky.renderOrder = -1;
  sky.frustumCulled = false;
  return [hillMesh, sky];
}
