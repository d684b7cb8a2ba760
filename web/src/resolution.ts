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
