// Screen sizes for the page. Two sizes, kept apart on purpose:
// - the host size: what the game is told (`game.resize`) and what pointer positions are given
//   in. It is the canvas's CSS size × min(devicePixelRatio, HOST_CAP) and changes only when the
//   page's CSS size does (rotation, a window resize), so the game's UI and its inputs never see
//   the drawing resolution move;
// - the drawing buffer: the canvas's CSS size × a render ratio that starts at
//   min(devicePixelRatio, RENDER_CAP) and adapts to the frame rate (RenderScaler): fill rate is
//   what a phone runs out of first, and a lower ratio only softens the picture.
// Nothing here touches three.js or the page beyond measuring, so the adapter's logic can be run
// alone.

/** Host pixels per CSS pixel at most: past 2 the game's UI gains nothing a finger can tell. */
export const HOST_CAP = 2;
/** Drawing-buffer pixels per CSS pixel at most. */
export const RENDER_CAP = 2;
/** The lowest render ratio the adapter goes to: below it text on the ground turns to mush. */
export const RENDER_FLOOR = 0.75;

export interface HostSize {
  width: number;
  height: number;
  /** The canvas's CSS size the host size was measured from. */
  cssWidth: number;
  cssHeight: number;
}

let host: HostSize = { width: 0, height: 0, cssWidth: 0, cssHeight: 0 };

/** Host pixels per CSS pixel (1 before the first measure), for mapping pointer positions. */
export function hostPixelsPerCss(): number {
  return host.cssWidth > 0 ? host.width / host.cssWidth : Math.min(window.devicePixelRatio || 1, HOST_CAP);
}

/** The host size last set (zeros before the first). */
export function hostSize(): HostSize {
  return host;
}

/** Records the host size the game has been told. */
export function setHostSize(size: HostSize): void {
  host = { ...size };
}

/** Host pixels per CSS pixel for a device ratio. */
export function hostRatio(dpr = window.devicePixelRatio || 1): number {
  return Math.min(dpr > 0 ? dpr : 1, HOST_CAP);
}

/**
 * The host size for the canvas now. While the device ratio is under the cap the host size is the
 * canvas's device pixels: the device-pixel box, where the browser has it, is exact (no rounding
 * guess), but emulated devices report it in CSS pixels, so it is taken only when it agrees with
 * CSS size × ratio.
 */
export function measureHost(canvas: HTMLCanvasElement, entry?: ResizeObserverEntry): HostSize {
  const rect = canvas.getBoundingClientRect();
  const dpr = window.devicePixelRatio || 1;
  const ratio = hostRatio(dpr);
  const width = Math.max(1, Math.round(rect.width * ratio));
  const height = Math.max(1, Math.round(rect.height * ratio));
  const size = { width, height, cssWidth: rect.width, cssHeight: rect.height };
  const box = entry?.devicePixelContentBoxSize?.[0];
  if (ratio === dpr && box && Math.abs(box.inlineSize - width) <= dpr && Math.abs(box.blockSize - height) <= dpr)
    return { ...size, width: Math.max(1, box.inlineSize), height: Math.max(1, box.blockSize) };
  return size;
}

/** The drawing buffer for a host size at a render ratio (the host size itself at the host ratio). */
export function bufferSize(size: HostSize, ratio: number, dpr = window.devicePixelRatio || 1): [number, number] {
  if (Math.abs(ratio - hostRatio(dpr)) < 1e-6) return [size.width, size.height];
  return [Math.max(1, Math.round(size.cssWidth * ratio)), Math.max(1, Math.round(size.cssHeight * ratio))];
}

/** What the adapter watches each frame. */
export interface FrameSample {
  /** Milliseconds since the previous frame (0 on the first). */
  intervalMs: number;
}

/** The adapter's tuning; the defaults suit a phone. */
export interface ScalerTuning {
  /** Render ratio steps down (and back up) by this much. */
  step: number;
  /** Frames judged together. */
  window: number;
  /** Frames left unjudged after a change (the new buffer's first frames are slow anyway). */
  settle: number;
  /** A frame misses when its interval is over the display's interval × this. */
  missFactor: number;
  /** A window with more missed frames than this share steps down. */
  dropShare: number;
  /** A window with no more missed frames than this share counts as headroom. */
  calmShare: number;
  /** Calm windows in a row before the first step up from a level. */
  calmWindows: number;
  /** Windows after a step up in which a drop counts against the level climbed to. */
  trialWindows: number;
  /** Longest wait, in windows, before trying a level that failed again. */
  maxCalmWindows: number;
  /** Intervals longer than this (a hidden tab, a stall) are not the renderer's doing: skipped. */
  stallMs: number;
}

export const DEFAULT_TUNING: ScalerTuning = {
  step: 0.25,
  window: 30,
  settle: 10,
  missFactor: 1.25,
  dropShare: 0.3,
  calmShare: 0.05,
  calmWindows: 8,
  trialWindows: 4,
  maxCalmWindows: 240,
  stallMs: 250,
};

/** The display's frame interval is never taken as longer than this (a 60 Hz screen). */
const SLOWEST_DISPLAY_MS = 1000 / 60;

/**
 * Adapts the render ratio to the frame rate. It steps down when too many frames in a window miss
 * the display's rate, and steps up again after a run of calm windows. A level that failed after a
 * step up waits twice as long before it is tried again (up to a bound), so a ratio the device
 * cannot hold is not tried every few seconds: no oscillation. The display's interval is the
 * shortest window median seen, at most 1/60 s.
 */
export class RenderScaler {
  readonly top: number;
  readonly floor: number;
  private level = 0; // steps below the top
  private readonly intervals: number[] = [];
  private settling: number;
  private calm = 0; // calm windows in a row
  private readonly waits = new Map<number, number>(); // calm windows a level up needs, by level
  private climbedTo = -1; // the level reached by the last step up, while it is on trial
  private trial = 0; // windows the step up is still on trial for
  private displayMs = SLOWEST_DISPLAY_MS;
  /** Steps taken so far, down and up. */
  drops = 0;
  raises = 0;

  constructor(top: number, floor = RENDER_FLOOR, readonly tuning: ScalerTuning = DEFAULT_TUNING) {
    this.top = Math.max(top, 0.01);
    this.floor = Math.min(floor, this.top);
    this.settling = tuning.settle;
  }

  /** The render ratio now. */
  get ratio(): number {
    return Math.max(this.floor, this.top - this.level * this.tuning.step);
  }

  /** The display's frame interval as measured so far (ms). */
  get displayIntervalMs(): number {
    return this.displayMs;
  }

  private get bottomLevel(): number {
    return Math.max(0, Math.ceil((this.top - this.floor) / this.tuning.step - 1e-9));
  }

  /** Takes one frame's figures; true when the ratio changed. */
  sample(frame: FrameSample): boolean {
    const t = this.tuning;
    if (!(frame.intervalMs > 0) || frame.intervalMs > t.stallMs) return false;
    if (this.settling > 0) {
      --this.settling;
      return false;
    }
    this.intervals.push(frame.intervalMs);
    if (this.intervals.length < t.window) return false;
    const sorted = [...this.intervals].sort((a, b) => a - b);
    this.intervals.length = 0;
    this.displayMs = Math.min(this.displayMs, sorted[sorted.length >> 1]);
    const limit = this.displayMs * t.missFactor;
    const missed = sorted.filter((ms) => ms > limit).length / sorted.length;
    const judged = this.trial > 0 ? this.climbedTo : -1;
    if (this.trial > 0) --this.trial;
    if (missed > t.dropShare) {
      if (judged === this.level) {
        // The level just climbed to cannot be held: wait longer before trying it again.
        this.waits.set(judged, Math.min(t.maxCalmWindows, this.waitFor(judged) * 2));
        this.trial = 0;
      }
      this.calm = 0;
      if (this.level >= this.bottomLevel) return false;
      ++this.level;
      ++this.drops;
      this.settling = t.settle;
      return true;
    }
    if (missed > t.calmShare || this.level === 0) {
      this.calm = 0;
      return false;
    }
    if (++this.calm < this.waitFor(this.level - 1)) return false;
    this.calm = 0;
    --this.level;
    ++this.raises;
    this.climbedTo = this.level;
    this.trial = t.trialWindows;
    this.settling = t.settle;
    return true;
  }

  private waitFor(level: number): number {
    return this.waits.get(level) ?? this.tuning.calmWindows;
  }
}

/**
 * The main view's drawing buffer: the host size at the render ratio, which the adapter moves
 * (or a fixed ratio, `?ratio=N`, for measuring). `apply` sizes the renderer.
 */
export class DrawingBuffer {
  private scaler = new RenderScaler(topRatio());
  /** Milliseconds each frame is made to take longer, for trying the adapter (0: none). */
  extraFrameMs = 0;

  constructor(
    private readonly apply: (width: number, height: number) => void,
    private readonly pinned: number | null = null,
  ) {}

  get ratio(): number {
    return this.pinned ?? this.scaler.ratio;
  }

  get adapter(): RenderScaler {
    return this.scaler;
  }

  /** Sizes the buffer for the host size now (a new device ratio starts the adapter again). */
  fit(): void {
    if (this.scaler.top !== topRatio()) this.scaler = new RenderScaler(topRatio());
    const size = hostSize();
    if (size.width > 0) this.apply(...bufferSize(size, this.ratio));
  }

  /** One frame's interval; resizes the buffer when the ratio moves. Called before the frame's
   *  draw: a resize clears the canvas. */
  frame(intervalMs: number): void {
    if (this.pinned === null && this.scaler.sample({ intervalMs })) this.fit();
  }

  /** The end of a frame: made to take `extraFrameMs` longer when asked. */
  stall(): void {
    if (this.extraFrameMs > 0) {
      const until = performance.now() + this.extraFrameMs;
      while (performance.now() < until); // a slow frame on purpose
    }
  }
}

function topRatio(): number {
  return Math.min(window.devicePixelRatio || 1, RENDER_CAP);
}

/** A fixed render ratio from the page's `?ratio=N` (null when absent or not a number). */
export function pinnedRatio(params: URLSearchParams): number | null {
  const value = Number(params.get('ratio'));
  if (!params.has('ratio') || !(value > 0)) return null;
  return Math.min(Math.max(value, 0.25), 4);
}
