// One draw for the models' plain parts. Every opaque, untextured, flat-shaded part of every model
// (a cow's leg, a fence's posts and rails, a customer's shirt) is an instance of one BatchedMesh:
// its geometry is stored once however many copies draw it, and each instance has its own matrix
// (the part's world matrix, which the model's tree still works out) and colour (its material's
// colour, with the object's tint). The part's own mesh stays in the model's tree, for its
// placement and the hook, but out of the cameras' layer, so the renderer never draws it.
import * as THREE from 'three';

/** The layer parts drawn by the batch are moved to; no camera looks at it. */
export const BATCHED_LAYER = 31;

const plain = THREE.Object3D.prototype.onBeforeRender;

/** Whether the batch can draw this mesh as it looks on its own. */
export function batchable(mesh: THREE.Mesh): boolean {
  if (mesh.userData.keep || (mesh as THREE.InstancedMesh).isInstancedMesh || mesh.onBeforeRender !== plain) return false;
  const m = mesh.material;
  if (!(m instanceof THREE.MeshLambertMaterial)) return false;
  if (m.map || m.transparent || m.opacity < 1 || !m.flatShading || m.side !== THREE.FrontSide || m.alphaTest > 0) return false;
  if (m.emissive.r || m.emissive.g || m.emissive.b || m.emissiveMap || m.lightMap || m.aoMap) return false;
  const position = mesh.geometry.getAttribute('position');
  return Boolean(position) && position.itemSize === 3;
}

export class PartBatch {
  readonly mesh: THREE.BatchedMesh;
  private readonly coloured = new Map<THREE.BufferGeometry, number>(); // geometries drawn with their vertex colours
  private readonly white = new Map<THREE.BufferGeometry, number>(); // the same without them

  constructor() {
    const material = new THREE.MeshLambertMaterial({ color: 0xffffff, vertexColors: true, flatShading: true });
    this.mesh = new THREE.BatchedMesh(1024, 1 << 17, 0, material);
    this.mesh.frustumCulled = false; // its parts move every frame; each one is culled on its own
  }

  /** A new instance drawing the mesh's geometry (with its vertex colours if its material uses them). */
  add(mesh: THREE.Mesh): number {
    const b = this.mesh;
    if (b.instanceCount >= b.maxInstanceCount) b.setInstanceCount(b.maxInstanceCount * 2);
    return b.addInstance(this.geometryId(mesh.geometry, Boolean((mesh.material as THREE.Material).vertexColors)));
  }

  /** Points the instance at the mesh's geometry, after the model swapped it (a fence fitting its size). */
  reshape(instance: number, mesh: THREE.Mesh): void {
    this.mesh.setGeometryIdAt(instance, this.geometryId(mesh.geometry, Boolean((mesh.material as THREE.Material).vertexColors)));
  }

  remove(instance: number): void {
    this.mesh.deleteInstance(instance);
  }

  // Geometries are kept for as long as the page lives: models are built from a few hundred
  // shapes, each stored once, and a copy built later reuses them.
  private geometryId(geometry: THREE.BufferGeometry, withColours: boolean): number {
    const table = withColours && geometry.hasAttribute('color') ? this.coloured : this.white;
    let id = table.get(geometry);
    if (id !== undefined) return id;
    const g = batchGeometry(geometry, table === this.coloured);
    const count = g.getAttribute('position').count;
    const b = this.mesh;
    if (b.unusedVertexCount < count) {
      let size = (b as unknown as { _maxVertexCount: number })._maxVertexCount;
      const used = size - b.unusedVertexCount;
      while (size - used < count) size *= 2;
      b.setGeometrySize(size, 0);
    }
    id = b.addGeometry(g);
    table.set(geometry, id);
    return id;
  }
}

// The geometry as the batch stores it: unindexed, with positions, normals and colours only
// (white where the part has none: its colour is the instance's).
function batchGeometry(source: THREE.BufferGeometry, withColours: boolean): THREE.BufferGeometry {
  const flat = source.index ? source.toNonIndexed() : source;
  const out = new THREE.BufferGeometry();
  const copy = (name: string) => {
    const a = flat.getAttribute(name);
    // Plain float triples (every merged part) copy as a block.
    if (a instanceof THREE.BufferAttribute && a.array instanceof Float32Array && a.itemSize === 3 && !a.normalized && a.array.length === a.count * 3)
      return new THREE.BufferAttribute(a.array.slice(), 3);
    const values = new Float32Array(a.count * 3);
    for (let i = 0; i < a.count; ++i) {
      values[i * 3] = a.getX(i);
      values[i * 3 + 1] = a.getY(i);
      values[i * 3 + 2] = a.getZ(i);
    }
    return new THREE.BufferAttribute(values, 3);
  };
  out.setAttribute('position', copy('position'));
  if (flat.hasAttribute('normal')) out.setAttribute('normal', copy('normal'));
  else out.computeVertexNormals();
  const count = out.getAttribute('position').count;
  out.setAttribute('color', withColours ? copy('color') : new THREE.BufferAttribute(new Float32Array(count * 3).fill(1), 3));
  return out;
}
