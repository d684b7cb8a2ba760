// The keyboard: arrows and WASD steer as the stick would (by the keys' places, so other
// layouts steer the same way), Escape closes the open page. Keys typed into a form control
// (the save import's file field…) are left to it.
import type { UiElement } from './changes';
import { GamepadSteer } from './gamepad';
import { type PointerInput, VirtualStick } from './input';

const STEER: Record<string, [number, number]> = {
  ArrowUp: [0, 1],
  KeyW: [0, 1],
  ArrowDown: [0, -1],
  KeyS: [0, -1],
  ArrowLeft: [-1, 0],
  KeyA: [-1, 0],
  ArrowRight: [1, 0],
  KeyD: [1, 0],
};

function inFormControl(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT', 'BUTTON'].includes(target.tagName);
}

export class KeyboardSteer {
  private readonly held = new Set<string>();
  private escapes = 0;

  constructor(target: Window = window) {
    target.addEventListener('keydown', (e) => {
      if (inFormControl(e.target) || e.ctrlKey || e.metaKey || e.altKey) return;
      if (e.code in STEER) {
        e.preventDefault(); // no scrolling
        this.held.add(e.code);
      } else if (e.key === 'Escape' && !e.repeat) {
        e.preventDefault();
        ++this.escapes;
      }
    });
    target.addEventListener('keyup', (e) => this.held.delete(e.code));
    // A key released while the page had no focus sends no keyup.
    target.addEventListener('blur', () => this.held.clear());
    document.addEventListener('visibilitychange', () => {
      if (document.hidden) this.held.clear();
    });
  }

  /** The steering direction of the keys held (screen axes: x right, y up), diagonals of length 1. */
  direction(): [number, number] {
    let x = 0;
    let y = 0;
    for (const code of this.held) {
      x += STEER[code][0];
      y += STEER[code][1];
    }
    x = Math.sign(x);
    y = Math.sign(y);
    const length = Math.hypot(x, y);
    return length > 0 ? [x / length, y / length] : [0, 0];
  }

  /** Escape presses since the last call. */
  takeEscapes(): number {
    const n = this.escapes;
    this.escapes = 0;
    return n;
  }
}

/**
 * The keyboard and the gamepad on the virtual finger: call update() once a frame before the
 * game's frame, with the UI elements of the last snapshot.
 */
export class Controls {
  private readonly keys = new KeyboardSteer();
  private readonly pad = new GamepadSteer();
  private readonly stick: VirtualStick;

  constructor(input: PointerInput, hostSize: () => { width: number; height: number }) {
    this.stick = new VirtualStick(input, hostSize);
  }

  update(elements: readonly UiElement[]): void {
    const pad = this.pad.poll();
    const closes = this.keys.takeEscapes() > 0 || pad.back || pad.accept;
    if (closes && this.stick.closePage(elements)) return;
    const [kx, ky] = this.keys.direction();
    // Both at once add up; the push is clamped to the stick's reach.
    this.stick.update([kx + pad.direction[0], ky + pad.direction[1]], elements);
  }
}
