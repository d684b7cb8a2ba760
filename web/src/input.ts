// Pointer input for the host: touch, mouse and pen through pointer events, one pointer at a
// time (a second finger is ignored until the first lifts), in device pixels from the bottom
// left of the canvas. The page itself never scrolls or zooms.
// The keyboard and a gamepad play through the same pointer: a virtual finger (VirtualStick)
// that drags the game's own floating stick and taps its page buttons, so the game sees only
// touches and replays record them as such. A real press always wins: it lifts the virtual
// finger before it lands.
import type { UiElement } from './changes';
import { hostPixelsPerCss } from './resolution';

export interface PointerSink {
  down(id: number, x: number, y: number): void;
  move(id: number, x: number, y: number): void;
  up(id: number, x: number, y: number): void;
}

// The host sees one pointer; it always has this id.
const HOST_POINTER = 0;

export class PointerInput {
  private active: number | null = null;
  private virtual: [number, number] | null = null; // the virtual finger, host pixels

  constructor(
    private readonly surface: HTMLElement,
    private readonly canvas: HTMLCanvasElement,
    private readonly sink: PointerSink,
  ) {
    surface.addEventListener('pointerdown', (e) => this.onDown(e));
    surface.addEventListener('pointermove', (e) => this.onMove(e));
    surface.addEventListener('pointerup', (e) => this.onEnd(e));
    surface.addEventListener('pointercancel', (e) => this.onEnd(e));
    surface.addEventListener('lostpointercapture', (e) => this.onEnd(e));
    blockPageGestures(surface);
  }

  private toDevice(e: PointerEvent): [number, number] {
    // Host pixels, not the drawing buffer's: the buffer's resolution adapts, the host's does not.
    const rect = this.canvas.getBoundingClientRect();
    const k = hostPixelsPerCss();
    return [(e.clientX - rect.left) * k, (rect.bottom - e.clientY) * k];
  }

  /** A real touch, mouse or pen press holds the host's pointer. */
  get pressed(): boolean {
    return this.active !== null;
  }

  /** The virtual finger is down. */
  get virtualHeld(): boolean {
    return this.virtual !== null;
  }

  /** Puts the virtual finger down (lifting it first if down); false while a real press holds the pointer. */
  virtualDown(x: number, y: number): boolean {
    if (this.active !== null) return false;
    this.virtualUp();
    this.virtual = [x, y];
    this.sink.down(HOST_POINTER, x, y);
    return true;
  }

  virtualMove(x: number, y: number): void {
    if (!this.virtual) return;
    this.virtual = [x, y];
    this.sink.move(HOST_POINTER, x, y);
  }

  virtualUp(): void {
    if (!this.virtual) return;
    const [x, y] = this.virtual;
    this.virtual = null;
    this.sink.up(HOST_POINTER, x, y);
  }

  private onDown(e: PointerEvent): void {
    e.preventDefault();
    if (this.active !== null) return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
    this.virtualUp(); // the hand on the screen takes over from the keys
    this.active = e.pointerId;
    try {
      this.surface.setPointerCapture(e.pointerId);
    } catch {
      // An untrusted or already finished pointer cannot be captured; the drag still works.
    }
    const [x, y] = this.toDevice(e);
    this.sink.down(HOST_POINTER, x, y);
  }

  private onMove(e: PointerEvent): void {
    if (e.pointerId !== this.active) return;
    e.preventDefault();
    const [x, y] = this.toDevice(e);
    this.sink.move(HOST_POINTER, x, y);
  }

  private onEnd(e: PointerEvent): void {
    if (e.pointerId !== this.active) return;
    this.active = null;
    const [x, y] = this.toDevice(e);
    this.sink.up(HOST_POINTER, x, y);
  }
}

let blocked = false;

// touch-action: none covers most browsers; these cover the rest (iOS pinch, double-tap zoom,
// long-press menus, trackpad pinch on desktop).
// Taps outside the game (the error page's button) keep their clicks.
function blockPageGestures(surface: HTMLElement): void {
  if (blocked) return;
  blocked = true;
  const stop = (e: Event) => e.preventDefault();
  const options = { passive: false } as const;
  document.addEventListener('touchstart', (e) => {
    if (e.touches.length > 1 || surface.contains(e.target as Node)) e.preventDefault();
  }, options);
  document.addEventListener('touchmove', stop, options);
  document.addEventListener('gesturestart', stop, options);
  document.addEventListener('gesturechange', stop, options);
  document.addEventListener('dblclick', stop, options);
  document.addEventListener('contextmenu', stop);
  document.addEventListener('wheel', (e) => {
    if (e.ctrlKey) e.preventDefault();
  }, options);
}

// The HUD's pages, by the sprite of their frame, and the button that closes each (or, for the
// level-up page, its OK once it shows), topmost first.
const PAGE_FRAMES = ['Setting_Panel', 'LevelUpPanel', 'UpgradePanel', 'EndPanel'];
const PAGE_CLOSERS = ['Setting_CloseButton', 'LevelUpOk', 'UpgradeClose', 'EndButton'];
// The game's floating stick: its base shows where the finger lands, half its width is a full push.
const STICK_BASE = 'JoystickBase';
// Where the virtual finger may land, as fractions of the screen from the bottom left: the
// lower middle first, where a thumb would rest.
const LANDING_SPOTS: [number, number][] = [[0.5, 0.3], [0.5, 0.42], [0.3, 0.3], [0.7, 0.3], [0.5, 0.55]];
// Frames a tap's press is held before it lifts (the game acts on release).
const TAP_FRAMES = 2;

/**
 * Steers the game's stick and taps its page buttons with the virtual finger. Call update()
 * once a frame, before the game's frame, with the direction wanted (screen axes: x right, y up,
 * length 0 to 1) and the UI elements of the last snapshot.
 */
export class VirtualStick {
  private origin: [number, number] | null = null; // where the steering finger landed
  private tapFrames = 0; // > 0: a tap's press is down

  constructor(
    private readonly input: PointerInput,
    private readonly hostSize: () => { width: number; height: number },
  ) {}

  /** The open page's close (or OK) button is tapped; false when no page shows one. */
  closePage(elements: readonly UiElement[]): boolean {
    const button = PAGE_CLOSERS.map((sprite) => elements.find((e) => e.sprite === sprite && e.interactable)).find((e) => e);
    if (!button || this.input.pressed) return false;
    this.release();
    if (!this.input.virtualDown(button.x + button.w / 2, button.y + button.h / 2)) return false;
    this.tapFrames = TAP_FRAMES;
    return true;
  }

  update(direction: [number, number], elements: readonly UiElement[]): void {
    if (this.tapFrames > 0) {
      if (--this.tapFrames === 0) this.input.virtualUp();
      return;
    }
    if (this.origin && !this.input.virtualHeld) this.origin = null; // a real press took over
    const length = Math.hypot(direction[0], direction[1]);
    const pageOpen = elements.some((e) => PAGE_FRAMES.includes(e.sprite));
    if (length < 1e-3 || pageOpen) {
      this.release();
      return;
    }
    if (!this.origin) {
      if (this.input.pressed) return;
      const spot = this.landingSpot(elements);
      if (spot && this.input.virtualDown(spot[0], spot[1])) this.origin = spot;
      return; // the stick's base shows where the finger landed; the drag starts next frame
    }
    const reach = this.radius(elements) * Math.min(1, length) / length;
    this.input.virtualMove(this.origin[0] + direction[0] * reach, this.origin[1] + direction[1] * reach);
  }

  /** Lifts the steering finger, if down. */
  release(): void {
    if (this.origin) this.input.virtualUp();
    this.origin = null;
  }

  private radius(elements: readonly UiElement[]): number {
    const base = elements.find((e) => e.sprite === STICK_BASE);
    if (base && base.w > 0) return base.w / 2;
    const { width, height } = this.hostSize();
    return 0.14 * Math.min(width, height); // about the base's half width on a portrait phone
  }

  // The first landing spot whose stick would not touch any button of the HUD.
  private landingSpot(elements: readonly UiElement[]): [number, number] | null {
    const { width, height } = this.hostSize();
    if (!(width > 0 && height > 0)) return null;
    const r = this.radius(elements);
    const buttons = elements.filter((e) => e.interactable && e.w < width * 0.9 && e.h < height * 0.9);
    for (const [fx, fy] of LANDING_SPOTS) {
      const x = fx * width;
      const y = fy * height;
      const clear = buttons.every((b) => x + r < b.x || x - r > b.x + b.w || y + r < b.y || y - r > b.y + b.h);
      if (clear) return [x, y];
    }
    return null;
  }
}
