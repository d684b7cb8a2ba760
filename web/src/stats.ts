// Rolling frame timings over the last frames, for the test hook and the ?stats overlay.
export interface FrameTimes {
  frames: number; // frames in the window
  moduleMs: number; // mean time in the wasm module: frame(dt) and snapshot()
  mirrorMs: number; // mean JS time applying the snapshot to the scene and the UI
  renderMs: number; // mean time in three.js's render call (JS and WebGL submission)
  jsMs: number; // mirrorMs + renderMs: the client's own JS per frame
  intervalMs: number; // mean time between frames
}

/** What the main view's last frame drew. */
export interface RenderInfo {
  calls: number; // draw calls
  triangles: number;
  ratio: number; // drawing-buffer pixels per CSS pixel
  width: number; // the drawing buffer
  height: number;
  /** Frames that ended with the canvas resized after their draw (shown empty): none expected. */
  undrawn: number;
}

export class FrameStats {
  private readonly module: Float64Array;
  private readonly mirror: Float64Array;
  private readonly render: Float64Array;
  private readonly interval: Float64Array;
  private next = 0;
  private filled = 0;
  /** The last frame's draw figures. */
  drawn: RenderInfo = { calls: 0, triangles: 0, ratio: 0, width: 0, height: 0, undrawn: 0 };

  constructor(readonly window = 300) {
    this.module = new Float64Array(window);
    this.mirror = new Float64Array(window);
    this.render = new Float64Array(window);
    this.interval = new Float64Array(window);
  }

  add(moduleMs: number, mirrorMs: number, renderMs: number, intervalMs: number): void {
    const i = this.next;
    this.module[i] = moduleMs;
    this.mirror[i] = mirrorMs;
    this.render[i] = renderMs;
    this.interval[i] = intervalMs;
    this.next = (i + 1) % this.window;
    this.filled = Math.min(this.filled + 1, this.window);
  }

  /** One line of figures for the `?stats` overlay. */
  line(objects: number): string {
    const s = this.summary();
    const d = this.drawn;
    return `wasm ${s.moduleMs.toFixed(2)} ms · js ${s.mirrorMs.toFixed(2)} + render ${s.renderMs.toFixed(2)} ms · ${(1000 / (s.intervalMs || 1)).toFixed(0)} fps · ` +
      `${d.calls} calls · ${(d.triangles / 1000).toFixed(1)}k triangles · ratio ${d.ratio.toFixed(2)} (${d.width}×${d.height}) · ${objects} objects`;
  }

  reset(): void {
    this.next = 0;
    this.filled = 0;
  }

  summary(): FrameTimes {
    const n = this.filled;
    const mean = (a: Float64Array) => {
      let sum = 0;
      for (let i = 0; i < n; ++i) sum += a[i];
      return n ? sum / n : 0;
    };
    const mirrorMs = mean(this.mirror);
    const renderMs = mean(this.render);
    return { frames: n, moduleMs: mean(this.module), mirrorMs, renderMs, jsMs: mirrorMs + renderMs, intervalMs: mean(this.interval) };
  }
}
