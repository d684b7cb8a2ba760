// Mirrors the module's render snapshot into a three.js scene. The float block (layout in
// web/bindings/SnapshotPacker.h) moves, turns, scales and tints every object each frame; the
// changes text adds, replaces and removes models and starts clips (a model's own motion on top of
// its placement: limbs from the animator, tweens from clips.ts). The engine is left-handed with +z forward,
// three.js right-handed with -z forward: positions flip z, rotations flip x and y.
import * as THREE from 'three';
import { mergeGeometries } from 'three/examples/jsm/utils/BufferGeometryUtils.js';

import type { MeshShape, SnapshotChanges } from './changes';
import { BATCHED_LAYER, batchable, PartBatch } from './batch';
import { applyTween, shareTween, tweenSpread } from './clips';
import { animate, buildModel, hasModel, startClip } from './models';
import { screenUp } from './parts';
import { materialTextures } from './textures';

const HEADER = 16;
const STRIDE = 14;

interface Entry {
  model: string;
  root: THREE.Object3D;
  meshes: THREE.Mesh[];
  base: THREE.Color[]; // each mesh's own colour, before the tint
  tint: [number, number, number, number];
  ownMaterials: boolean; // every mesh has its own material (a built mesh)
  // The meshes the part batch may draw (opaque, plain), their instances while it does (-1: not
  // drawn by it), the geometry each instance was given and whether it showed last frame.
  batchable: boolean[];
  instances: number[];
  geometries: (THREE.BufferGeometry | null)[];
  shown: boolean[];
  slot: number; // the entry's place in SceneMirror.batched (-1: not there)
  params: Record<string, number | null>; // the animator's parameters, for models with limbs
  mesh: number; // the built mesh drawn instead of the model (0: the model)
}

// A built mesh's geometry. Buffers grow to the next power of two and are rewritten in place, so
// a cone reshaped every frame reuses its GPU buffers.
interface Shape {
  geometry: THREE.BufferGeometry;
  vertices: number;
  indices: number;
}

export class SceneMirror {
  readonly scene = new THREE.Scene();
  readonly perspective = new THREE.PerspectiveCamera(50, 1, 0.3, 500);
  readonly orthographic = new THREE.OrthographicCamera(-1, 1, 1, -1, 0.3, 500);
  camera: THREE.Camera = this.perspective;
  private readonly objects = new Map<number, Entry>();
  private readonly shapes = new Map<number, Shape>();
  private readonly parts = new PartBatch();
  // ?batch=0 draws every part on its own (one draw each), to compare against.
  private readonly batching = typeof location === 'undefined' || new URLSearchParams(location.search).get('batch') !== '0';
  private readonly batched: Entry[] = []; // the entries whose parts the batch draws
  private synced = true; // the batch holds this frame's placements
  private aspect = 1;
  private added: Entry[] = []; // objects new in the changes being applied, until their floats come
  private spreading: Entry[] = []; // objects whose started clip spreads to the new ones close by
  private starting: [Entry, string, boolean][] = []; // clips started, until the frame's time comes
  /** How many times each clip has started on each drawn model ("model/clip"), for the page hook. */
  readonly startedClips = new Map<string, number>();

  constructor() {
    // The sky dome (decor.ts) draws over this; the fog is its horizon's colour, so the far
    // ground melts into the distant hills.
    this.scene.background = new THREE.Color(0xd9eef7);
    this.scene.fog = new THREE.Fog(0xd9eef7, 70, 260);
    this.scene.add(new THREE.HemisphereLight(0xdff1ff, 0x4a6b2a, 1.1));
    const sun = new THREE.DirectionalLight(0xfff4dd, 1.3);
    sun.position.set(26, 36, -10); // behind the follow camera, a little to its right: what faces the player is lit
    this.scene.add(sun);
    this.scene.add(ground());
    this.scene.add(this.parts.mesh);
    // After the renderer has worked out the world matrices, before it draws: the batch takes
    // the parts' placements once a frame (camera pictures drawn after it reuse them).
    this.scene.onBeforeRender = () => {
      if (!this.synced) this.syncParts();
    };
  }

  get count(): number {
    return this.objects.size;
  }

  setAspect(aspect: number): void {
    this.aspect = aspect > 0 ? aspect : 1;
  }

  applyChanges(changes: SnapshotChanges): void {
    for (const id of changes.removed ?? []) this.remove(id);
    for (const [id, model] of changes.models ?? []) {
      this.remove(id);
      this.add(id, model);
    }
    for (const shape of changes.meshes ?? []) this.reshape(shape);
    for (const [id, mesh] of changes.objectMeshes ?? []) {
      const entry = this.objects.get(id);
      if (entry) this.draw(id, entry, mesh);
    }
    for (const id of changes.meshesRemoved ?? []) {
      this.shapes.get(id)?.geometry.dispose();
      this.shapes.delete(id);
    }
    // Materials are shared: a model reads its material's placement by name (see textures.ts).
    for (const [, material, ox, oy, sx, sy] of changes.textures ?? [])
      if (material) materialTextures.set(material, { offset: [ox ?? 0, oy ?? 0], scale: [sx ?? 1, sy ?? 1] });
    for (const [id, params] of changes.parameters ?? []) {
      const entry = this.objects.get(id);
      if (entry) entry.params = params;
    }
    // Clips start at the game time of the frame that started them, which the float block brings.
    for (const [id, clip, loop] of changes.clips ?? []) {
      const entry = this.objects.get(id);
      if (entry) this.starting.push([entry, clip, loop]);
    }
  }

  /** The built meshes the client holds: vertices and the objects drawing each. */
  builtMeshes(): { id: number; vertices: number; triangles: number; drawnBy: number }[] {
    return [...this.shapes].map(([id, shape]) => ({
      id,
      vertices: shape.vertices,
      triangles: shape.indices / 3,
      drawnBy: [...this.objects.values()].filter((e) => e.mesh === id && e.root.visible).length,
    }));
  }

  /** The model names the scene asks for that the client has no model of (drawn as placeholders). */
  unknownModels(): string[] {
    const names = new Set<string>();
    for (const entry of this.objects.values()) if (entry.mesh === 0 && entry.model && !hasModel(entry.model)) names.add(entry.model);
    return [...names].sort();
  }

  /** Every object drawing that model: where it stands and its drawn scale (a clip's tween included). */
  poses(model: string): { x: number; y: number; z: number; sx: number; sy: number; sz: number }[] {
    const out = [];
    for (const entry of this.objects.values()) {
      if (entry.model !== model) continue;
      const { position: p, scale: s } = entry.root;
      out.push({ x: p.x, y: p.y, z: p.z, sx: s.x, sy: s.y, sz: s.z });
    }
    return out;
  }

  /** The objects drawing one of these models, each with its size there (for their shadows). */
  *standing(sizes: Record<string, number>): Generator<{ root: THREE.Object3D; size: number }> {
    for (const entry of this.objects.values()) {
      const size = sizes[entry.model];
      if (size !== undefined && entry.mesh === 0) yield { root: entry.root, size: size * Math.abs(entry.root.scale.x) };
    }
  }

  /** The first object drawing that model, in three.js space (null when none). */
  find(model: string): THREE.Object3D | null {
    for (const entry of this.objects.values()) if (entry.model === model) return entry.root;
    return null;
  }

  applyFloats(floats: Float32Array, ids: Uint32Array, dt = 0): void {
    this.applyCamera(floats);
    const time = floats[1];
    for (const [entry, clip, loop] of this.starting) {
      startClip(entry.root, clip, loop, time);
      const key = `${entry.model}/${clip}`;
      this.startedClips.set(key, (this.startedClips.get(key) ?? 0) + 1);
      if (tweenSpread(entry.root) > 0) this.spreading.push(entry);
    }
    this.starting = [];
    const count = Math.min(floats[0] | 0, ids.length);
    for (let i = 0; i < count; ++i) {
      const entry = this.objects.get(ids[i]) ?? this.add(ids[i], '');
      const f = HEADER + i * STRIDE;
      const o = entry.root;
      o.position.set(floats[f], floats[f + 1], -floats[f + 2]);
      o.quaternion.set(-floats[f + 3], -floats[f + 4], floats[f + 5], floats[f + 6]);
      o.scale.set(floats[f + 7], floats[f + 8], floats[f + 9]);
      this.tint(entry, floats[f + 10], floats[f + 11], floats[f + 12], floats[f + 13]);
      this.pose(entry, time, dt);
    }
    this.spread(time);
    this.synced = false;
  }

  private syncParts(): void {
    this.synced = true;
    const parts = this.parts;
    const batch = parts.mesh;
    for (let e = 0; e < this.batched.length; ++e) {
      const entry = this.batched[e];
      const inScene = entry.root.parent === this.scene;
      for (let i = 0; i < entry.meshes.length; ++i) {
        const instance = entry.instances[i];
        if (instance < 0) continue;
        const mesh = entry.meshes[i];
        if (mesh.geometry !== entry.geometries[i]) {
          parts.reshape(instance, mesh);
          entry.geometries[i] = mesh.geometry;
        }
        const shown = inScene && shownUpTo(mesh, entry.root);
        if (shown !== entry.shown[i]) {
          batch.setVisibleAt(instance, shown);
          entry.shown[i] = shown;
        }
        if (shown) batch.setMatrixAt(instance, mesh.matrixWorld);
      }
    }
  }

  // Hands the entry's plain meshes to the batch, in their current colours.
  private batchEntry(entry: Entry): void {
    if (entry.slot >= 0 || !this.batching) return;
    let any = false;
    entry.meshes.forEach((mesh, i) => {
      if (!entry.batchable[i]) return;
      const instance = this.parts.add(mesh);
      entry.instances[i] = instance;
      entry.geometries[i] = mesh.geometry;
      entry.shown[i] = true;
      this.parts.mesh.setColorAt(instance, this.colourOf(entry, i, colour));
      mesh.layers.set(BATCHED_LAYER);
      any = true;
    });
    if (!any) return;
    entry.slot = this.batched.length;
    this.batched.push(entry);
    this.synced = false;
  }

  // Gives the entry's meshes back to the renderer (a see-through object, or one removed).
  private unbatchEntry(entry: Entry): void {
    if (entry.slot < 0) return;
    entry.meshes.forEach((mesh, i) => {
      if (entry.instances[i] < 0) return;
      this.parts.remove(entry.instances[i]);
      entry.instances[i] = -1;
      mesh.layers.set(0);
    });
    const last = this.batched.pop()!;
    if (last !== entry) {
      this.batched[entry.slot] = last;
      last.slot = entry.slot;
    }
    entry.slot = -1;
  }

  // What a model does on top of its placement: fitting its parts to its size, its own idle
  // motion, its limbs from the animator, then the clip playing on it.
  private pose(entry: Entry, time: number, dt: number): void {
    const o = entry.root;
    const d = o.userData;
    if (d.fit) d.fit(o.scale);
    if (d.tick) d.tick(o, time, dt);
    if (d.animated) animate(o, entry.params, time, dt);
    const base = (d.base ??= { scale: new THREE.Vector3(), y: 0 }) as { scale: THREE.Vector3; y: number };
    base.scale.copy(o.scale);
    base.y = o.position.y;
    this.tween(entry, time);
  }

  // The clip's tween from the placement the snapshot gave this frame; a model that carries world
  // sprites remembers how far the clip moved it (WorldExtras moves the sprites alike).
  private tween(entry: Entry, time: number): void {
    const o = entry.root;
    const d = o.userData;
    const base = d.base as { scale: THREE.Vector3; y: number };
    o.scale.copy(base.scale);
    o.position.y = base.y;
    const moved = applyTween(o, time);
    if (!d.carry) return;
    const delta = (d.clipDelta ??= new THREE.Matrix4()) as THREE.Matrix4;
    if (!moved) {
      delta.identity();
      return;
    }
    inverse.compose(scratch.copy(o.position).setY(base.y), o.quaternion, base.scale).invert();
    delta.compose(o.position, o.quaternion, o.scale).multiply(inverse);
  }

  // A clip that spreads (a pasture popping up) plays on every object that appeared in the same
  // frame within its reach, measured on the ground from the object it started on.
  private spread(time: number): void {
    for (const source of this.spreading) {
      const reach = tweenSpread(source.root);
      const at = source.root.position;
      for (const entry of this.added) {
        if (entry === source || entry.root.parent !== this.scene || !entry.root.userData.base) continue;
        const p = entry.root.position;
        if (Math.hypot(p.x - at.x, p.z - at.z) > reach) continue;
        shareTween(source.root, entry.root);
        this.tween(entry, time);
      }
    }
    this.spreading = [];
    this.added = [];
  }

  private applyCamera(f: Float32Array): void {
    const orthographic = f[12] > 0.5;
    const camera = orthographic ? this.orthographic : this.perspective;
    camera.position.set(f[4], f[5], -f[6]);
    camera.quaternion.set(-f[7], -f[8], f[9], f[10]);
    if (orthographic) {
      const half = f[13];
      this.orthographic.top = half;
      this.orthographic.bottom = -half;
      this.orthographic.left = -half * this.aspect;
      this.orthographic.right = half * this.aspect;
    } else {
      this.perspective.fov = f[11];
      this.perspective.aspect = this.aspect;
    }
    camera.near = f[14];
    camera.far = f[15];
    camera.updateProjectionMatrix();
    this.camera = camera;
    // Up the screen on the ground: the camera's forward laid flat (its up, looking straight down).
    const forward = scratch.set(0, 0, -1).applyQuaternion(camera.quaternion);
    if (Math.abs(forward.y) > 0.999) forward.set(0, 1, 0).applyQuaternion(camera.quaternion);
    forward.y = 0;
    if (forward.lengthSq() > 1e-8) screenUp.copy(forward.normalize());
  }

  private add(id: number, model: string, mesh = 0): Entry {
    const root = mesh ? this.builtMeshRoot(mesh) : buildModel(model, id);
    const meshes: THREE.Mesh[] = [];
    root.traverse((node) => {
      if (node instanceof THREE.Mesh) meshes.push(node);
    });
    const base = meshes.map((m) => (m.material as THREE.MeshLambertMaterial).color.clone());
    const entry: Entry = {
      model, root, meshes, base, tint: [1, 1, 1, 1], ownMaterials: mesh !== 0, params: {}, mesh,
      batchable: meshes.map((m) => mesh === 0 && batchable(m)),
      instances: meshes.map(() => -1),
      geometries: meshes.map(() => null),
      shown: meshes.map(() => false),
      slot: -1,
    };
    this.objects.set(id, entry);
    this.batchEntry(entry);
    this.scene.add(root);
    this.added.push(entry);
    if (root.userData.appear) this.starting.push([entry, root.userData.appear as string, false]);
    return entry;
  }

  // Switches an object between its model and a built mesh; placement and tint follow next frame.
  private draw(id: number, entry: Entry, mesh: number): void {
    if (entry.mesh === mesh) return;
    const { params } = entry;
    this.remove(id);
    this.add(id, entry.model, mesh).params = params;
  }

  // A built mesh's own material: white, so the renderer's colour (a translucent cone) shows as it
  // is; seen from both sides, as the engine does not promise a winding toward the camera.
  private builtMeshRoot(mesh: number): THREE.Object3D {
    const material = new THREE.MeshLambertMaterial({ color: 0xffffff, side: THREE.DoubleSide });
    const view = new THREE.Mesh(this.shapeOf(mesh).geometry, material);
    view.renderOrder = 1; // after the opaque ground it lies on
    const root = new THREE.Group();
    root.add(view);
    return root;
  }

  private shapeOf(mesh: number): Shape {
    let shape = this.shapes.get(mesh);
    if (!shape) {
      shape = { geometry: new THREE.BufferGeometry(), vertices: 0, indices: 0 };
      this.shapes.set(mesh, shape);
    }
    return shape;
  }

  // Writes a mesh's new shape into its geometry: z flipped into three.js space, which mirrors
  // the triangles, so each one's winding is reversed to keep its front.
  private reshape(m: MeshShape): void {
    const shape = this.shapeOf(m.id);
    const vertexCount = Math.floor(m.vertices.length / 3);
    const indexCount = m.triangles.length - (m.triangles.length % 3);
    let g = shape.geometry;
    const position = g.getAttribute('position') as THREE.BufferAttribute | undefined;
    const index = g.getIndex();
    if (!position || position.count < vertexCount || !index || index.count < indexCount) {
      g.dispose();
      g = new THREE.BufferGeometry();
      const grow = (n: number) => 2 ** Math.ceil(Math.log2(Math.max(n, 4)));
      g.setAttribute('position', new THREE.BufferAttribute(new Float32Array(grow(vertexCount) * 3), 3));
      g.setIndex(new THREE.BufferAttribute(new Uint32Array(grow(indexCount)), 1));
      shape.geometry = g;
      for (const entry of this.objects.values())
        if (entry.mesh === m.id) for (const view of entry.meshes) view.geometry = g;
    }
    const p = g.getAttribute('position') as THREE.BufferAttribute;
    const v = p.array as Float32Array;
    for (let i = 0; i < vertexCount; ++i) {
      v[i * 3] = m.vertices[i * 3];
      v[i * 3 + 1] = m.vertices[i * 3 + 1];
      v[i * 3 + 2] = -m.vertices[i * 3 + 2];
    }
    const ix = g.getIndex()!;
    const t = ix.array as Uint32Array;
    for (let i = 0; i < indexCount; i += 3) {
      const ok = (n: number) => (n >= 0 && n < vertexCount ? n : 0);
      t[i] = ok(m.triangles[i]);
      t[i + 1] = ok(m.triangles[i + 2]);
      t[i + 2] = ok(m.triangles[i + 1]);
    }
    t.fill(0, indexCount);
    p.needsUpdate = true;
    ix.needsUpdate = true;
    g.setDrawRange(0, indexCount);
    smoothNormals(g, vertexCount, indexCount);
    g.computeBoundingSphere();
    shape.vertices = vertexCount;
    shape.indices = indexCount;
  }

  private remove(id: number): void {
    const entry = this.objects.get(id);
    if (!entry) return;
    this.scene.remove(entry.root);
    this.unbatchEntry(entry);
    for (const mesh of entry.meshes) if (entry.ownMaterials || mesh.userData.ownMaterial) (mesh.material as THREE.Material).dispose();
    this.objects.delete(id);
  }

  // The batch draws an opaque object's plain parts in their tinted colours; its other meshes (and
  // all of a see-through one's) get materials of their own on the first tint.
  private tint(entry: Entry, r: number, g: number, b: number, a: number): void {
    const t = entry.tint;
    if (t[0] === r && t[1] === g && t[2] === b && t[3] === a) return;
    t[0] = r;
    t[1] = g;
    t[2] = b;
    t[3] = a;
    if (a < 1) this.unbatchEntry(entry);
    else this.batchEntry(entry);
    const opacity = Math.min(Math.max(a, 0), 1);
    entry.meshes.forEach((mesh, i) => {
      this.colourOf(entry, i, colour);
      const instance = entry.instances[i];
      if (instance >= 0) {
        this.parts.mesh.setColorAt(instance, colour);
        return;
      }
      if (!entry.ownMaterials && !mesh.userData.ownMaterial) {
        mesh.material = (mesh.material as THREE.Material).clone();
        mesh.userData.ownMaterial = true;
      }
      const m = mesh.material as THREE.MeshLambertMaterial;
      m.color.copy(colour);
      m.opacity = opacity;
      m.transparent = a < 1;
      m.depthWrite = a >= 1; // see-through things do not hide what lies behind them
    });
  }

  // A mesh's colour under the object's tint. Painted parts (a customer's shirt, a pasture's
  // grass) take the renderer's colour instead of their own, unless it is plain white; the others
  // are tinted by it. A model that only paints (a customer) keeps the colours of its other parts,
  // and parts marked `untinted` (a gully's rims) always do.
  private colourOf(entry: Entry, i: number, out: THREE.Color): THREE.Color {
    const [r, g, b] = entry.tint;
    const clamp = (v: number) => Math.min(Math.max(v, 0), 1);
    const mesh = entry.meshes[i];
    const base = entry.base[i];
    const white = r === 1 && g === 1 && b === 1;
    if (mesh.userData.untinted) return out.copy(base);
    if (mesh.userData.paint && !white) return out.setRGB(clamp(r), clamp(g), clamp(b));
    if (mesh.userData.paint || entry.root.userData.paintOnly) return out.copy(base);
    return out.setRGB(base.r * clamp(r), base.g * clamp(g), base.b * clamp(b));
  }
}

const colour = new THREE.Color();

// Whether the mesh and every node above it up to the model's root are shown.
function shownUpTo(mesh: THREE.Object3D, root: THREE.Object3D): boolean {
  for (let node: THREE.Object3D | null = mesh; node; node = node.parent) {
    if (!node.visible) return false;
    if (node === root) return true;
  }
  return false;
}

const inverse = new THREE.Matrix4();
const scratch = new THREE.Vector3();

/** The placement the snapshot gave a model this frame, before any clip moved it. */
export function placementOf(root: THREE.Object3D, out: THREE.Matrix4): THREE.Matrix4 {
  const base = root.userData.base as { scale: THREE.Vector3; y: number } | undefined;
  if (!base) return out.compose(root.position, root.quaternion, root.scale);
  return out.compose(scratch.copy(root.position).setY(base.y), root.quaternion, base.scale);
}

// Area-weighted vertex normals over the used part of the buffers only (three's own pass reads
// the whole index buffer, tail included).
function smoothNormals(g: THREE.BufferGeometry, vertexCount: number, indexCount: number): void {
  const p = (g.getAttribute('position') as THREE.BufferAttribute).array as Float32Array;
  let normal = g.getAttribute('normal') as THREE.BufferAttribute | undefined;
  if (!normal || normal.count !== p.length / 3) {
    normal = new THREE.BufferAttribute(new Float32Array(p.length), 3);
    g.setAttribute('normal', normal);
  }
  const n = normal.array as Float32Array;
  n.fill(0, 0, vertexCount * 3);
  const t = g.getIndex()!.array as Uint32Array;
  for (let i = 0; i < indexCount; i += 3) {
    const [a, b, c] = [t[i] * 3, t[i + 1] * 3, t[i + 2] * 3];
    const ux = p[b] - p[a], uy = p[b + 1] - p[a + 1], uz = p[b + 2] - p[a + 2];
    const vx = p[c] - p[a], vy = p[c + 1] - p[a + 1], vz = p[c + 2] - p[a + 2];
    const nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    for (const k of [a, b, c]) {
      n[k] += nx;
      n[k + 1] += ny;
      n[k + 2] += nz;
    }
  }
  for (let k = 0; k < vertexCount * 3; k += 3) {
    const length = Math.hypot(n[k], n[k + 1], n[k + 2]);
    if (length > 0) {
      n[k] /= length;
      n[k + 1] /= length;
      n[k + 2] /= length;
    } else {
      n[k + 1] = 1; // a vertex no triangle uses: any unit normal will do
    }
  }
  normal.needsUpdate = true;
}

// Grass beyond the game's own floors (their tops are at y = 0, this lies below them), with a few
// darker patches so the view has something to read.
function ground(): THREE.Object3D {
  const root = new THREE.Group();
  root.position.y = -0.25;
  const grass = new THREE.Mesh(new THREE.PlaneGeometry(400, 400), new THREE.MeshLambertMaterial({ color: 0x7cb342 }));
  grass.rotation.x = -Math.PI / 2;
  root.add(grass);
  // The patches are one mesh: one draw for all forty.
  const discs: THREE.BufferGeometry[] = [];
  const place = new THREE.Object3D();
  for (let i = 0; i < 40; ++i) {
    const angle = i * 2.39996;
    const radius = 4 + (i * 7.3) % 45;
    place.position.set(Math.cos(angle) * radius * 2, 0.01, Math.sin(angle) * radius * 2);
    place.rotation.x = -Math.PI / 2;
    place.scale.setScalar(1.5 + (i % 5) * 0.6);
    place.updateMatrix();
    discs.push(new THREE.CircleGeometry(1, 7).applyMatrix4(place.matrix));
  }
  root.add(new THREE.Mesh(mergeGeometries(discs), new THREE.MeshLambertMaterial({ color: 0x5e9432 })));
  return root;
}
