// Work the first frame would do, done while the wasm is still arriving (a slow link), so the
// first frame finds it ready: the shader programs of the looks the world is drawn with (instead
// of a dozen compiles at the first frame's end), and the models' shared parts. A program
// is picked by a material's kind and switches (vertex colours, a map, alpha test, sides, fog), the
// object's kind (a batch, instances) and the scene's lights, so one small mesh per look, in the
// game's own scene, is enough; colours and textures don't matter. A look missing here only costs
// its compile in the first frame that draws it.
import * as THREE from 'three';

const FRONT = THREE.FrontSide;
const DOUBLE = THREE.DoubleSide;

/** The looks as the client's models, decals, signs and effects make them. */
function looks(map: THREE.Texture): THREE.Material[] {
  return [
    new THREE.MeshLambertMaterial({ flatShading: true }), // painted parts
    new THREE.MeshLambertMaterial({ vertexColors: true, flatShading: true }), // vertex-coloured parts, ground
    new THREE.MeshLambertMaterial({ side: DOUBLE }), // built meshes (view cones, ropes)
    new THREE.MeshLambertMaterial({ side: FRONT }), // the grass
    new THREE.MeshLambertMaterial({ map, alphaTest: 0.5 }), // decals
    new THREE.MeshBasicMaterial({ color: 0xffffff }), // plain signs
    new THREE.MeshBasicMaterial({ map, alphaTest: 0.5 }), // coins
    new THREE.MeshBasicMaterial({ map, transparent: true, opacity: 0.93 }), // water
    new THREE.MeshBasicMaterial({ side: DOUBLE, transparent: true, depthWrite: false }), // lines, effects
    new THREE.MeshBasicMaterial({ map, side: DOUBLE, transparent: true, depthWrite: false }), // sprites
    new THREE.MeshBasicMaterial({ color: 0xffffff, transparent: true, depthWrite: false }), // dust puffs
  ];
}

/**
 * Compiles the looks' programs for `scene` as `renderer` will draw it; returns how many programs
 * the renderer holds then. The materials are kept (a disposed material's program goes with it).
 */
export function warmShaders(renderer: THREE.WebGLRenderer, scene: THREE.Scene, camera: THREE.Camera): number {
  const map = new THREE.DataTexture(new Uint8Array(4), 1, 1);
  map.colorSpace = THREE.SRGBColorSpace;
  const geometry = new THREE.PlaneGeometry(1, 1);
  const group = new THREE.Group();
  for (const material of looks(map)) group.add(new THREE.Mesh(geometry, material));
  // The parts' batch, with its colours per instance.
  const batch = new THREE.BatchedMesh(1, 8, 8, new THREE.MeshLambertMaterial({ color: 0xffffff, vertexColors: true, flatShading: true }));
  batch.setColorAt(batch.addInstance(batch.addGeometry(geometry)), new THREE.Color(0xffffff));
  group.add(batch);
  group.traverse((o) => (o.frustumCulled = false));
  scene.add(group);
  renderer.compile(scene, camera);
  scene.remove(group);
  // A program's first use waits for its compile and reads its logs: done here, in the wait.
  for (const program of renderer.info.programs ?? []) program.getUniforms();
  return renderer.info.programs?.length ?? 0;
}

/**
 * While `until` is pending (the wasm on its way), builds one model of each kind a task and drops
 * it: what the builds share (merged part geometries, fitted shapes, drawn textures) is cached by
 * then, and the first snapshot's objects are made from the caches. Stops at once when `until`
 * settles, so a wasm that is already in costs nothing. The counts, for the delivery figures.
 */
export function prebuildModels(until: Promise<unknown>, names: string[], build: (name: string) => unknown): { built: number; of: number } {
  const count = { built: 0, of: names.length };
  let done = false;
  until.then(
    () => (done = true),
    () => (done = true),
  );
  const channel = new MessageChannel(); // a task each, without setTimeout's clamping
  channel.port1.onmessage = () => {
    if (done || count.built >= names.length) return channel.port1.close();
    try {
      build(names[count.built]);
    } catch {
      // the game's own build of the model reports it, when the game asks for one
    }
    count.built += 1;
    channel.port2.postMessage(0);
  };
  channel.port2.postMessage(0);
  return count;
}
