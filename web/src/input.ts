// Pointer input for the host: touch, mouse and pen through pointer events, one pointer at a
// time (a second finger is ignored until the first lifts), in device pixels from the bottom
// left of the canvas. The page itself never scrolls or zooms.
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

  private onDown(e: PointerEvent): void {
    e.preventDefault();
    if (this.active !== null) return;
    if (e.pointerType === 'mouse' && e.button !== 0) return;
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
