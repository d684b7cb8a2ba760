// The changes text the module returns from snapshot() (web/bindings/SnapshotPacker.h): present
// keys only, and only on frames where something changed.
export interface UiElement {
  id: number;
  kind: 'panel' | 'image' | 'text' | 'button' | 'fill';
  x: number; // bottom-left corner in device pixels from the bottom left
  y: number;
  w: number;
  h: number;
  sprite: string;
  text: string;
  fontSize: number;
  align: number; // row (upper, middle, lower) × 3 + column (left, centre, right)
  fill: number;
  color: [number, number, number, number];
  interactable: boolean;
}

export interface SoundStart {
  voice: number;
  source: number;
  clip: string;
  volume: number;
  loop: boolean;
  muted: boolean;
}

export interface LineChange {
  id: number;
  points: number[]; // x y z per point, engine space
  startWidth: number;
  endWidth: number;
  color: [number, number, number, number];
}

export interface SpriteChange {
  id: number;
  sprite: string;
  position: [number, number, number];
  rotation: [number, number, number, number]; // x y z w, engine space
  w: number;
  h: number;
  color: [number, number, number, number];
  flipX: boolean;
  flipY: boolean;
}

export interface EffectChange {
  id: number;
  position: [number, number, number];
  playing: boolean;
}

// A mesh built by code, in the local space of the objects drawing it (engine axes and winding).
export interface MeshShape {
  id: number;
  vertices: number[]; // x y z per vertex
  triangles: number[]; // three vertex indices each
}

// A camera's placement and lens, engine space (as the float block's header carries the main one).
export interface CameraChange {
  position: [number, number, number];
  rotation: [number, number, number, number]; // x y z w
  fov: number; // vertical, degrees
  orthographic: boolean;
  size: number; // half the view's height, orthographic
  near: number;
  far: number;
}

// A camera drawing into a picture: UI images whose sprite is `target` show it.
export interface ViewChange {
  target: string;
  camera: CameraChange;
}

export interface SnapshotChanges {
  models?: [number, string][];
  removed?: number[];
  objectMeshes?: [number, number][]; // object id, the built mesh it draws (0: back to its model)
  meshes?: MeshShape[]; // new or reshaped
  meshesRemoved?: number[];
  parameters?: [number, Record<string, number | null>][];
  ui?: UiElement[];
  clips?: [number, string, boolean][];
  soundsStarted?: SoundStart[];
  soundsStopped?: number[];
  lines?: LineChange[]; // whole lists, sent when anything in them changed
  sprites?: SpriteChange[];
  effects?: EffectChange[];
  vibrations?: number[]; // milliseconds asked for this frame
  muted?: boolean; // the scene's sound switch, when it changed
  // Object id, material name, main texture offset x y and tiling x y: for new objects with a
  // material and whenever one changed (a scrolling surface: every frame).
  textures?: [number, string, number, number, number, number][];
  views?: ViewChange[]; // whole, when any camera moved or one came or went (empty: none left)
}

export function parseChanges(text: string): SnapshotChanges | null {
  return text ? (JSON.parse(text) as SnapshotChanges) : null;
}
