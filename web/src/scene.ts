// Mirrors the module's render snapshot into a three.js scene. The float block (layout in
// web/bindings/SnapshotPacker.h) moves, turns, scales and tints every object each frame; the
// changes text adds, replaces and removes models. The engine is left-handed with +z forward,
// three.js right-handed with -z forward: positions flip z, rotations flip x and y.
import * as THREE from 'three';

import type { SnapshotChanges } from './changes';
import { animate, buildModel, startClip } from './models';

const HEADER = 16;
const STRIDE = 14;

interface Entry {
  model: string;
  root: THREE.Object3D;
  meshes: THREE.Mesh[];
  base: THREE.Color[]; // each mesh's own colour, before the tint
  tint: [number, number, number, number];
  ownMaterials: boolean;
  params: Record<string, number | null>; // the animator's parameters, for models with limbs
}

export class SceneMirror {
  readonly scene = new THREE.Scene();
  readonly perspective = new THREE.PerspectiveCamera(50, 1, 0.3, 500);
  readonly orthographic = new THREE.OrthographicCamera(-1, 1, 1, -1, 0.3, 500);
  camera: THREE.Camera = this.perspective;
  private readonly objects = new Map<number, Entry>();
  private aspect = 1;
  private time = 0; // the game time of the last float block

  constructor() {
    this.scene.background = new THREE.Color(0x8cc7e8);
    this.scene.fog = new THREE.Fog(0x8cc7e8, 60, 160);
    this.scene.add(new THREE.HemisphereLight(0xdff1ff, 0x4a6b2a, 1.1));
    const sun = new THREE.DirectionalLight(0xfff4dd, 1.3);
    sun.position.set(-20, 40, 10);
    this.scene.add(sun);
    this.scene.add(ground());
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
    for (const [id, params] of changes.parameters ?? []) {
      const entry = this.objects.get(id);
      if (entry) entry.params = params;
    }
    for (const [id, clip, loop] of changes.clips ?? []) {
      const entry = this.objects.get(id);
      if (entry) startClip(entry.root, clip, loop, this.time);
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
    this.time = time;
    const count = Math.min(floats[0] | 0, ids.length);
    for (let i = 0; i < count; ++i) {
      const entry = this.objects.get(ids[i]) ?? this.add(ids[i], '');
      const f = HEADER + i * STRIDE;
      const o = entry.root;
      o.position.set(floats[f], floats[f + 1], -floats[f + 2]);
      o.quaternion.set(-floats[f + 3], -floats[f + 4], floats[f + 5], floats[f + 6]);
      o.scale.set(floats[f + 7], floats[f + 8], floats[f + 9]);
      this.tint(entry, floats[f + 10], floats[f + 11], floats[f + 12], floats[f + 13]);
      if (o.userData.limbs) animate(o, entry.params, time, dt);
    }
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
  }

  private add(id: number, model: string): Entry {
    const root = buildModel(model);
    const meshes: THREE.Mesh[] = [];
    root.traverse((node) => {
      if (node instanceof THREE.Mesh) meshes.push(node);
    });
    const base = meshes.map((m) => (m.material as THREE.MeshLambertMaterial).color.clone());
    const entry: Entry = { model, root, meshes, base, tint: [1, 1, 1, 1], ownMaterials: false, params: {} };
    this.objects.set(id, entry);
    this.scene.add(root);
    return entry;
  }

  private remove(id: number): void {
    const entry = this.objects.get(id);
    if (!entry) return;
    this.scene.remove(entry.root);
    if (entry.ownMaterials) for (const mesh of entry.meshes) (mesh.material as THREE.Material).dispose();
    this.objects.delete(id);
  }

  // Untinted objects share their model's materials; the first tint gives the object copies.
  private tint(entry: Entry, r: number, g: number, b: number, a: number): void {
    const t = entry.tint;
    if (t[0] === r && t[1] === g && t[2] === b && t[3] === a) return;
    entry.tint = [r, g, b, a];
    if (!entry.ownMaterials) {
      for (const mesh of entry.meshes) mesh.material = (mesh.material as THREE.Material).clone();
      entry.ownMaterials = true;
    }
    const clamp = (v: number) => Math.min(Math.max(v, 0), 1);
    entry.meshes.forEach((mesh, i) => {
      const m = mesh.material as THREE.MeshLambertMaterial;
      m.color.setRGB(entry.base[i].r * clamp(r), entry.base[i].g * clamp(g), entry.base[i].b * clamp(b));
      m.opacity = clamp(a);
      m.transparent = a < 1;
    });
  }
}

// Grass beyond the game's own floors (their tops are at y = 0, this lies below them), with a few
// darker patches so the view has something to read.
function ground(): THREE.Object3D {
  const root = new THREE.Group();
  root.position.y = -0.25;
  const grass = new THREE.Mesh(new THREE.PlaneGeometry(400, 400), new THREE.MeshLambertMaterial({ color: 0x7cb342 }));
  grass.rotation.x = -Math.PI / 2;
  root.add(grass);
  const patch = new THREE.MeshLambertMaterial({ color: 0x5e9432 });
  const disc = new THREE.CircleGeometry(1, 7);
  for (let i = 0; i < 40; ++i) {
    const m = new THREE.Mesh(disc, patch);
    const angle = i * 2.39996;
    const radius = 4 + (i * 7.3) % 45;
    m.position.set(Math.cos(angle) * radius * 2, 0.01, Math.sin(angle) * radius * 2);
    m.rotation.x = -Math.PI / 2;
    m.scale.setScalar(1.5 + (i % 5) * 0.6);
    root.add(m);
  }
  return root;
}
