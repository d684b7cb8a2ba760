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

export interface SnapshotChanges {
  models?: [number, string][];
  removed?: number[];
  parameters?: [number, Record<string, number | null>][];
  ui?: UiElement[];
  clips?: [number, string, boolean][];
  soundsStarted?: SoundStart[];
  soundsStopped?: number[];
}

export function parseChanges(text: string): SnapshotChanges | null {
  return text ? (JSON.parse(text) as SnapshotChanges) : null;
}
