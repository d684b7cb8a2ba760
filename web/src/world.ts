// The snapshot's world extras: line renderers as flat ribbons, sprite renderers as pictures in
// their object's x-y plane (one on a model that carries pictures, a pasture sign's board, rides
// on it through its clips), and footstep dust as small puffs that rise and fade where particle
// effects play. Lists arrive whole when they change (SnapshotChanges); engine space is
// converted as in SceneMirror (flip z; rotations flip x and y).
import * as THREE from 'three';

import type { EffectChange, LineChange, SpriteChange } from './changes';
import type { Carry } from './market';
import { placementOf } from './scene';
import { svgOf } from './sprites';
import { svgTexture } from './textures';

const up = new THREE.Vector3(0, 1, 0);

// A sprite with a HUD drawing (an animal's card on a pasture's sign) shows that drawing; the
// others are drawn here.
function spriteTexture(name: string): THREE.Texture {
  const svg = svgOf(name);
  if (svg) return svgTexture(name, svg, 256);
  const size = 128;
  const canvas = document.createElement('canvas');
  canvas.width = canvas.height = size;
  const g = canvas.getContext('2d')!;
  if (name === 'TutorialArea') {
    // A ring with a soft inner fill: the place to walk to.
    g.fillStyle = 'rgba(255, 235, 59, 0.25)';
    g.beginPath();
    g.arc(size / 2, size / 2, size * 0.44, 0, Math.PI * 2);
    g.fill();
    g.lineWidth = size * 0.08;
    g.strokeStyle = 'rgba(255, 235, 59, 0.95)';
    g.beginPath();
    g.arc(size / 2, size / 2, size * 0.42, 0, Math.PI * 2);
    g.stroke();
  } else {
    g.fillStyle = 'rgba(255, 255, 255, 0.8)';
    g.beginPath();
    g.roundRect(8, 8, size - 16, size - 16, 20);
    g.fill();
  }
  const texture = new THREE.CanvasTexture(canvas);
  texture.colorSpace = THREE.SRGBColorSpace;
  return texture;
}

interface Puff {
  mesh: THREE.Mesh;
  age: number;
}

export class WorldExtras {
  private readonly lines = new Map<number, THREE.Mesh>();
  private readonly sprites = new Map<number, THREE.Mesh>();
  private readonly textures = new Map<string, THREE.Texture>();
  private effects: EffectChange[] = [];
  private readonly puffs: Puff[] = [];
  private readonly free: THREE.Mesh[] = [];
  private readonly puffGeometry = new THREE.IcosahedronGeometry(0.18, 0);
  private readonly plane = new THREE.PlaneGeometry(1, 1);
  private spawnDebt = 0;
  private carryFrames = 0;

  constructor(private readonly scene: THREE.Scene) {}

  get puffCount(): number {
    return this.puffs.length;
  }

  setLines(lines: LineChange[]): void {
    const seen = new Set<number>();
    for (const line of lines) {
      seen.add(line.id);
      let mesh = this.lines.get(line.id);
      if (!mesh) {
        mesh = new THREE.Mesh(new THREE.BufferGeometry(), new THREE.MeshBasicMaterial({ side: THREE.DoubleSide, transparent: true, depthWrite: false }));
        mesh.renderOrder = 2;
        this.lines.set(line.id, mesh);
        this.scene.add(mesh);
      }
      ribbon(mesh.geometry, line);
      const m = mesh.material as THREE.MeshBasicMaterial;
      m.color.setRGB(line.color[0], line.color[1], line.color[2]);
      m.opacity = line.color[3] ?? 1;
    }
    drop(this.lines, seen, this.scene);
  }

  setSprites(sprites: SpriteChange[]): void {
    const seen = new Set<number>();
    for (const s of sprites) {
      seen.add(s.id);
      let mesh = this.sprites.get(s.id);
      if (!mesh) {
        mesh = new THREE.Mesh(this.plane, new THREE.MeshBasicMaterial({ side: THREE.DoubleSide, transparent: true, depthWrite: false }));
        mesh.renderOrder = 1;
        this.sprites.set(s.id, mesh);
        this.scene.add(mesh);
      }
      const m = mesh.material as THREE.MeshBasicMaterial;
      if (mesh.userData.sprite !== s.sprite) {
        mesh.userData.sprite = s.sprite;
        let texture = this.textures.get(s.sprite);
        if (!texture) this.textures.set(s.sprite, (texture = spriteTexture(s.sprite)));
        m.map = texture;
        m.needsUpdate = true;
      }
      m.color.setRGB(s.color[0], s.color[1], s.color[2]);
      m.opacity = s.color[3] ?? 1;
      mesh.visible = s.sprite !== '';
      mesh.position.set(s.position[0], s.position[1] + 0.02, -s.position[2]);
      mesh.quaternion.set(-s.rotation[0], -s.rotation[1], s.rotation[2], s.rotation[3]);
      // The engine's local x-y plane faces its -z; three's plane faces +z, the same after the flip.
      mesh.scale.set(s.w * (s.flipX ? -1 : 1), s.h * (s.flipY ? -1 : 1), 1);
      this.ride(mesh);
    }
    drop(this.sprites, seen, this.scene);
  }

  // A sprite whose centre lies on a model that carries pictures (a sign's board) rides on it:
  // kept just in front of the board's face, and moved as the model's clip moves it.
  private ride(mesh: THREE.Mesh): void {
    mesh.userData.carrier = null;
    mesh.matrixAutoUpdate = true;
    for (const root of this.scene.children) {
      const carry = root.userData.carry as Carry | undefined;
      if (!carry) continue;
      const placement = placementOf(root, matrix);
      const local = point.copy(mesh.position).applyMatrix4(inverse.copy(placement).invert());
      const inside = [0, 1, 2].every((k) => local.getComponent(k) >= carry.min[k] && local.getComponent(k) <= carry.max[k]);
      if (!inside) continue;
      if (local.z > carry.face) mesh.position.copy(local.setZ(carry.face).applyMatrix4(placement));
      mesh.userData.carrier = root;
      mesh.matrixAutoUpdate = false;
      mesh.updateMatrix();
      mesh.userData.placed = mesh.matrix.clone();
      return;
    }
  }

  private carry(): void {
    // Sprites that ride on nothing look again now and then: their model may have come later.
    const retry = ++this.carryFrames % 30 === 0;
    for (const mesh of this.sprites.values()) {
      let root = mesh.userData.carrier as THREE.Object3D | null;
      if (root && root.parent !== this.scene) {
        // Its model is gone (replaced or removed): it may ride on the one in its place.
        mesh.position.setFromMatrixPosition(mesh.userData.placed as THREE.Matrix4);
        this.ride(mesh);
        root = mesh.userData.carrier as THREE.Object3D | null;
      } else if (!root && retry && mesh.visible) {
        this.ride(mesh);
        root = mesh.userData.carrier as THREE.Object3D | null;
      }
      if (!root) continue;
      const delta = root.userData.clipDelta as THREE.Matrix4 | undefined;
      const placed = mesh.userData.placed as THREE.Matrix4;
      if (delta) mesh.matrix.multiplyMatrices(delta, placed);
      else mesh.matrix.copy(placed);
      mesh.matrixWorldNeedsUpdate = true;
    }
  }

  setEffects(effects: EffectChange[]): void {
    this.effects = effects;
  }

  /** Moves riding sprites with their models, spawns puffs where effects play and ages the live ones. */
  update(dt: number): void {
    this.carry();
    this.spawnDebt += dt * 14;
    const spawn = Math.floor(this.spawnDebt);
    this.spawnDebt -= spawn;
    for (const e of this.effects) {
      if (!e.playing) continue;
      for (let i = 0; i < spawn; ++i) {
        const mesh = this.free.pop() ?? new THREE.Mesh(this.puffGeometry, new THREE.MeshBasicMaterial({ color: 0xd8c8a8, transparent: true, depthWrite: false }));
        mesh.position.set(e.position[0] + (Math.random() - 0.5) * 0.4, e.position[1] + 0.1, -e.position[2] + (Math.random() - 0.5) * 0.4);
        this.scene.add(mesh);
        this.puffs.push({ mesh, age: 0 });
      }
    }
    for (let i = this.puffs.length - 1; i >= 0; --i) {
      const puff = this.puffs[i];
      puff.age += dt;
      const t = puff.age / 0.6;
      if (t >= 1) {
        this.scene.remove(puff.mesh);
        this.free.push(puff.mesh);
        this.puffs[i] = this.puffs[this.puffs.length - 1];
        this.puffs.pop();
        continue;
      }
      puff.mesh.position.y += dt * 0.6;
      puff.mesh.scale.setScalar(1 + t * 1.5);
      (puff.mesh.material as THREE.MeshBasicMaterial).opacity = 0.7 * (1 - t);
    }
  }
}

const matrix = new THREE.Matrix4();
const inverse = new THREE.Matrix4();
const point = new THREE.Vector3();

function drop(map: Map<number, THREE.Mesh>, seen: Set<number>, scene: THREE.Scene): void {
  for (const [id, mesh] of map) {
    if (seen.has(id)) continue;
    scene.remove(mesh);
    if (mesh.geometry.type === 'BufferGeometry') mesh.geometry.dispose();
    (mesh.material as THREE.Material).dispose();
    map.delete(id);
  }
}

// A flat ribbon through the points, lying across the world's up, its width blended from the
// first point to the last.
function ribbon(geometry: THREE.BufferGeometry, line: LineChange): void {
  const n = Math.floor(line.points.length / 3);
  const positions = new Float32Array(Math.max(0, n) * 6);
  const index: number[] = [];
  const p = (i: number) => new THREE.Vector3(line.points[i * 3], line.points[i * 3 + 1] + 0.05, -line.points[i * 3 + 2]);
  const side = new THREE.Vector3();
  for (let i = 0; i < n; ++i) {
    const a = p(Math.max(0, i - 1));
    const b = p(Math.min(n - 1, i + 1));
    side.subVectors(b, a).cross(up).normalize();
    const width = n > 1 ? line.startWidth + (line.endWidth - line.startWidth) * (i / (n - 1)) : line.startWidth;
    const c = p(i);
    positions.set([c.x + side.x * width / 2, c.y, c.z + side.z * width / 2, c.x - side.x * width / 2, c.y, c.z - side.z * width / 2], i * 6);
    if (i > 0) index.push((i - 1) * 2, i * 2, (i - 1) * 2 + 1, (i - 1) * 2 + 1, i * 2, i * 2 + 1);
  }
  geometry.setAttribute('position', new THREE.BufferAttribute(positions, 3));
  geometry.setIndex(index);
  geometry.computeBoundingSphere();
}
