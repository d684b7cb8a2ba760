// The pieces every model is built from: shared unit geometries and one material per colour,
// boxes and cones placed and turned, and the merge that turns a model's many parts into a few
// vertex-coloured meshes (one per piece that moves on its own), built once and shared by copies.
import * as THREE from 'three';

export type V3 = [number, number, number];

export const geometries = {
  box: new THREE.BoxGeometry(1, 1, 1),
  cone: new THREE.ConeGeometry(0.5, 1, 6),
  cylinder: new THREE.CylinderGeometry(0.5, 0.5, 1, 6),
  sphere: new THREE.IcosahedronGeometry(0.5, 0),
  ball: new THREE.IcosahedronGeometry(0.5, 1),
  rock: new THREE.DodecahedronGeometry(0.5, 0),
  // Rings of rope: a tube a tenth of the radius (the loop) or thicker (the coil's turns).
  ring: new THREE.TorusGeometry(1, 0.075, 4, 18),
  coilRing: new THREE.TorusGeometry(1, 0.16, 4, 14),
  // A round, flat-topped thing: coins, the pulsing ring's "$" disc.
  disc: new THREE.CylinderGeometry(0.5, 0.5, 1, 16),
  pyramid: new THREE.ConeGeometry(0.5, 1, 3),
};
export type Shape = keyof typeof geometries;

const materials = new Map<number, THREE.MeshLambertMaterial>();

// One shared material per colour: a tinted object gets its own copies (see SceneMirror).
export function material(color: number): THREE.MeshLambertMaterial {
  let m = materials.get(color);
  if (!m) {
    m = new THREE.MeshLambertMaterial({ color, flatShading: true });
    materials.set(color, m);
  }
  return m;
}

export function part(shape: Shape, color: number, size: V3, at: V3, rotation?: V3): THREE.Mesh {
  const mesh = new THREE.Mesh(geometries[shape], material(color));
  mesh.scale.set(...size);
  mesh.position.set(...at);
  if (rotation) mesh.rotation.set(...rotation);
  mesh.castShadow = false;
  return mesh;
}

export function group(...parts: THREE.Object3D[]): THREE.Group {
  const g = new THREE.Group();
  g.add(...parts);
  return g;
}

// A group placed and turned as one (a neck with its mane and spots, a head with its horns).
export function placed(at: V3, rotation: V3, ...parts: THREE.Object3D[]): THREE.Group {
  const g = group(...parts);
  g.position.set(...at);
  g.rotation.set(...rotation);
  return g;
}

// A rod of the given thickness from a to b (a neck, a trunk segment, a horn when the shape is a cone).
export function rod(shape: Shape, color: number, thickness: number, a: V3, b: V3): THREE.Mesh {
  const from = new THREE.Vector3(...a);
  const along = new THREE.Vector3(...b).sub(from);
  const mesh = part(shape, color, [thickness, along.length(), thickness], [0, 0, 0]);
  mesh.position.copy(from).addScaledVector(along, 0.5);
  mesh.quaternion.setFromUnitVectors(new THREE.Vector3(0, 1, 0), along.normalize());
  return mesh;
}

// ---------------------------------------------------------------- fewer draw calls

// A model is tens of parts but moves as a few rigid pieces (the body, each leg, a head that
// turns): the parts of each piece become one mesh coloured per vertex, built once per model and
// piece and shared by every copy. A piece is the root, a node marked `piece`, a swinging or
// swaying node, a knee, or the gait's pose group. Meshes marked `keep` (textured decals) stay as
// they are. A piece marked `paint` (a colour) gets a material of that colour over white vertices,
// so the renderer's colour can replace it (see SceneMirror's tint).
const merged = new Map<string, THREE.BufferGeometry>();
export const vertexColoured = new THREE.MeshLambertMaterial({ color: 0xffffff, vertexColors: true, flatShading: true });

export function isPiece(node: THREE.Object3D): boolean {
  const d = node.userData;
  return Boolean(d.piece || d.swing || d.sway || d.paint !== undefined);
}

export function merge(root: THREE.Object3D, key: string): void {
  const moving = new Set<THREE.Object3D>([root]);
  root.traverse((node) => {
    if (isPiece(node)) moving.add(node);
    if (node.userData.knee) moving.add(node.userData.knee as THREE.Object3D);
    if (node.userData.gait) moving.add((node.userData.gait as { pose: THREE.Object3D }).pose);
  });
  root.traverse((node) => node.updateMatrix());
  const pieces = new Map<THREE.Object3D, { mesh: THREE.Mesh; matrix: THREE.Matrix4 }[]>();
  root.traverse((node) => {
    if (!(node instanceof THREE.Mesh) || node.userData.keep) return;
    const matrix = node.matrix.clone();
    let owner = node.parent!;
    while (!moving.has(owner)) {
      matrix.premultiply(owner.matrix);
      owner = owner.parent!;
    }
    if (!pieces.has(owner)) pieces.set(owner, []);
    pieces.get(owner)!.push({ mesh: node, matrix });
  });
  [...pieces.entries()].forEach(([owner, parts], index) => {
    const paint = owner.userData.paint as number | undefined;
    const id = `${key}#${index}`;
    let geometry = merged.get(id);
    if (!geometry) {
      geometry = mergedGeometry(parts, paint !== undefined);
      merged.set(id, geometry);
    }
    for (const { mesh } of parts) mesh.removeFromParent();
    const mesh = new THREE.Mesh(geometry, paint !== undefined ? paintMaterial(paint) : vertexColoured);
    if (paint !== undefined) mesh.userData.paint = true;
    owner.add(mesh);
  });
}

const paints = new Map<number, THREE.MeshLambertMaterial>();
function paintMaterial(color: number): THREE.MeshLambertMaterial {
  let m = paints.get(color);
  if (!m) {
    m = new THREE.MeshLambertMaterial({ color, vertexColors: true, flatShading: true });
    paints.set(color, m);
  }
  return m;
}

// The parts' triangles in the owner's space, each vertex with its part's colour (times its own
// vertex colours, if it has them); painted pieces keep only each part's brightness, the paint
// supplies the hue. Each corner is read through the part's index and moved straight into the
// merged arrays: no copy of each part's geometry on the way (the first frame builds hundreds).
export function mergedGeometry(parts: { mesh: THREE.Mesh; matrix: THREE.Matrix4 }[], painted = false): THREE.BufferGeometry {
  let total = 0;
  for (const { mesh } of parts) total += (mesh.geometry.index ?? mesh.geometry.getAttribute('position')).count;
  const positions = new Float32Array(total * 3);
  const normals = new Float32Array(total * 3);
  const colors = new Float32Array(total * 3);
  let out = 0;
  for (const { mesh, matrix } of parts) {
    const g = mesh.geometry;
    const index = g.index;
    const position = g.getAttribute('position');
    const normal = g.getAttribute('normal');
    const own = g.getAttribute('color');
    const color = (mesh.material as THREE.MeshLambertMaterial).color;
    const shade = painted ? Math.max(color.r, color.g, color.b) || 1 : 0;
    normalMatrix.getNormalMatrix(matrix);
    const count = index ? index.count : position.count;
    for (let k = 0; k < count; ++k, out += 3) {
      const i = index ? index.getX(k) : k;
      corner.fromBufferAttribute(position, i).applyMatrix4(matrix);
      positions[out] = corner.x;
      positions[out + 1] = corner.y;
      positions[out + 2] = corner.z;
      corner.fromBufferAttribute(normal, i).applyNormalMatrix(normalMatrix);
      normals[out] = corner.x;
      normals[out + 1] = corner.y;
      normals[out + 2] = corner.z;
      if (painted) colors.fill(shade, out, out + 3);
      else if (own) {
        colors[out] = own.getX(i) * color.r;
        colors[out + 1] = own.getY(i) * color.g;
        colors[out + 2] = own.getZ(i) * color.b;
      } else {
        colors[out] = color.r;
        colors[out + 1] = color.g;
        colors[out + 2] = color.b;
      }
    }
  }
  const geometry = new THREE.BufferGeometry();
  geometry.setAttribute('position', new THREE.BufferAttribute(positions, 3));
  geometry.setAttribute('normal', new THREE.BufferAttribute(normals, 3));
  geometry.setAttribute('color', new THREE.BufferAttribute(colors, 3));
  geometry.computeBoundingSphere();
  return geometry;
}
const corner = new THREE.Vector3();
const normalMatrix = new THREE.Matrix3();

// Parts laid out in metres, merged into one geometry and divided by `scale`: for a unit model
// its object stretches (a fence, a pasture's grass), so posts and tufts keep their own size.
export function fittedGeometry(parts: THREE.Mesh[], scale: THREE.Vector3): THREE.BufferGeometry {
  const inverse = new THREE.Matrix4().makeScale(1 / scale.x, 1 / scale.y, 1 / scale.z);
  const list = parts.map((mesh) => {
    mesh.updateMatrix();
    return { mesh, matrix: mesh.matrix.clone().premultiply(inverse) };
  });
  return mergedGeometry(list);
}

/** Which way is up the screen, on the ground (three.js axes, unit length): the camera's forward
 * laid flat. SceneMirror keeps it; floor pictures turn to read upright. */
export const screenUp = new THREE.Vector3(-1, 0, 0);

const probe = new THREE.Vector3();
const turned = new THREE.Quaternion();
const quarter = new THREE.Quaternion();
const yAxis = new THREE.Vector3(0, 1, 0);

/**
 * Turns `node` (a child of the model's root, holding floor pictures whose top is the model's
 * front) by the quarter turn that shows them most nearly upright on the screen.
 */
export function faceScreenUp(root: THREE.Object3D, node: THREE.Object3D): void {
  let best = 0;
  let bestDot = -2;
  for (let k = 0; k < 4; ++k) {
    quarter.setFromAxisAngle(yAxis, (k * Math.PI) / 2);
    turned.copy(root.quaternion).multiply(quarter);
    const dot = probe.set(0, 0, -1).applyQuaternion(turned).dot(screenUp);
    if (dot > bestDot + 1e-6) {
      bestDot = dot;
      best = k;
    }
  }
  node.rotation.y = (best * Math.PI) / 2;
}

// A small seeded generator for scattering details the same way every time.
export function seeded(seed: number): () => number {
  let s = Math.max(1, Math.floor(seed) % 2147483647);
  return () => (s = (s * 16807) % 2147483647) / 2147483647;
}
