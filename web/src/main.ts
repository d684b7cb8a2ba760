// The browser client: loads the module, runs the game at the page's frame rate and draws what
// the module's render snapshot says. Only one tab writes the save: a tab opened while another
// has the game plays on a copy of the save, says so, and reloads to take the save over once the
// other tab has closed. URL options: ?seed=N, ?probes=N (a field of test models),
// ?stats (frame timings and draw figures on screen), ?ratio=N (draws at N pixels a CSS pixel
// instead of adapting), ?decor=0 (no scenery props; the props are built on the second frame), ?replay=URL (plays a replay file in the page, on a store of
// its own: the save is never touched), ?autopilot[=tutorial|exit|N] (the game plays itself, to
// the end of the tutorial, the world exit (the default) or level N), &fast=N (N frames of 1/60 s
// of game time, or of a replay's recorded frames, per animation frame).
// The session is recorded from the start; the settings panel has an "Export replay" button.
import * as THREE from 'three';
import type { Game, InputCounters, LassoModule } from '@module/lasso.mjs';

import './style.css';
import { parseChanges, type UiElement } from './changes';
import { PointerInput } from './input';
import { Controls } from './keys';
import { SafeArea, type Insets } from './layout';
import { DrawingBuffer, hostPixelsPerCss, hostSize, measureHost, pinnedRatio, setHostSize, type HostSize } from './resolution';
import { describeError, loadModule } from './loader';
import { PanelButtons } from './panelButtons';
import { buildInfo, Delivery } from './pwa';
import { SceneMirror } from './scene';
import { FrameStats, type FrameTimes, type RenderInfo } from './stats';
import { UiLayer } from './ui';
import { SoundPlayer, vibrate } from './audio';
import { materialTextures } from './textures';
import { claimSave } from './ownership';
import { ViewPainter } from './views';
import { WorldExtras } from './world';
import { prebuildModels, warmShaders } from './warmup';
import { buildModel, models } from './models';
import type { Decor, Prop } from './decor'; // the scenery's code comes after the first frame

export interface LassoHook {
  ready: boolean;
  error: string | null;
  frames: number;
  input(): InputCounters;
  state(): unknown;
  store(): Record<string, unknown>;
  /** The store keys the game saves under (cash, level, pastures' pads…), as the driver's "keys". */
  keys(): Record<string, unknown>;
  /** Puts the player at (x, z); false when no character is active. */
  teleport(x: number, z: number): boolean;
  places(): Record<string, unknown>;
  animals(): { kind: string; x: number; y: number; z: number; state: string; wild: boolean }[];
  /** Lands in the save at once. */
  setStoreInt(key: string, value: number): void;
  /** Lands with the next frame's own writes, in the same journal. */
  stageStoreInt(key: string, value: number): void;
  /** Lands what is staged now, all of it or none, as the end of a frame does. */
  endStoreFrame(): void;
  getStoreInt(key: string, defaultValue?: number): number;
  storePersistent(): boolean;
  /** Another tab owns the save: this one plays on a copy and never writes it. */
  storeReadCopy(): boolean;
  size(): { width: number; height: number; dpr: number };
  /** The screen size the host was last told, as its latest snapshot reports it. */
  hostSize(): { width: number; height: number };
  objects(): number;
  /** Every object drawing the model: three.js position and drawn scale (clips' tweens included). */
  poses(model: string): { x: number; y: number; z: number; sx: number; sy: number; sz: number }[];
  /** The clips started on drawn models so far, each with how many times. */
  clips(): { model: string; clip: string; count: number }[];
  /** Model names the scene uses that the client has no model of (they show as pink boxes). */
  unknownModels(): string[];
  /** The built meshes (view cones, rope tubes) the client holds, with how many objects draw each now. */
  meshes(): { id: number; vertices: number; triangles: number; drawnBy: number }[];
  stats(): FrameTimes;
  /** What the main view's last frame drew: draw calls, triangles, render ratio, buffer size. */
  renderInfo(): RenderInfo;
  /** Makes every frame take `ms` longer (0: normal), to watch the resolution adapt. */
  slowFrames(ms: number): void;
  /** The scenery (null with ?decor=0): its props (game axes), instances per kind and shadows drawn now. */
  decor(): { props: Prop[]; instances: Record<string, number>; shadows: number } | null;
  resetStats(): void;
  describe(error: unknown): string;
  throwTestError(message: string): void;
  /** The first object drawing the model: three.js position and CSS pixels on the page (null when none). */
  locate(model: string): { x: number; y: number; z: number; screenX: number; screenY: number } | null;
  /** Where a world point (engine axes) shows on the page, in CSS pixels from the top left. */
  project(x: number, y: number, z: number): { screenX: number; screenY: number };
  /** The UI elements shown now, as the last snapshot listed them. */
  ui(): UiElement[];
  /** Sounds the client was asked to start, with whether they were audible. */
  sounds(): { clip: string; muted: boolean; audible: boolean }[];
  audioUnlocked(): boolean;
  vibrations(): number[];
  puffs(): number;
  /** Frames drawn so far into each camera picture (views), by target name. */
  views(): Record<string, number>;
  /** The canvas showing a camera's picture, in CSS pixels on the page (null when not shown). */
  viewRect(target: string): { x: number; y: number; width: number; height: number } | null;
  /** Each material's main-texture offset and tiling, as the game last moved them. */
  textures(): Record<string, { offset: [number, number]; scale: [number, number] }>;
  /** The open page ("levelUp", "upgrade", "end", "settings") or null, as the host's state says. */
  page(): string | null;
  /** Which character the player has: "hunter" or "rider" (the host's state; null before it tells). */
  character(): string | null;
  /** The session recorded so far as a replay file ('' while a replay plays). */
  replayText(): string;
  /** Downloads the session as a replay file, as the settings panel's button does; its name. */
  exportReplay(): string;
  /** The hashes a replay's checkpoints compare (16 hex digits each). */
  hashes(): { state: string; store: string };
  /** While a replay plays: how far it is and the first frame that went another way (or null). */
  replay(): { frame: number; frames: number; finished: boolean; checks: number; mismatch: number | null } | null;
  /** With ?autopilot: whether it reached its goal and the milestones so far. */
  autopilot(): { done: boolean; milestones: { milestone: string; time: number; level: number; cash: number; caught: number; sold: number }[] } | null;
  /** Delivery: the build's version (null from the dev server), the service worker, the answer to
   *  persist() (null until asked), when the first frame with input attached was drawn, the bytes loaded,
   *  the shader programs compiled before the game started and those the first frame held, the
   *  models built ahead while the wasm was on its way. */
  delivery(): { build: string | null; worker: string; controlled: boolean; persisted: boolean | null; firstTouchableMs: number | null; loaded: number; total: number; programs: { warmed: number; firstFrame: number }; prebuilt: { built: number; of: number } };
  /** The save as a save file's text. */
  saveText(): string;
  /** Downloads the save as a file, as the settings panel's button does; its name. */
  exportSave(): string;
  /** The safe-area insets the game was last told, in host pixels (zeros during a replay). */
  safeArea(): Insets;
}

declare global {
  interface Window {
    lasso: LassoHook;
  }
}

const params = new URLSearchParams(location.search);
const canvas = document.querySelector<HTMLCanvasElement>('#view')!;
const surface = document.querySelector<HTMLElement>('#game')!;
const loading = document.querySelector<HTMLElement>('#loading')!;
const errorBox = document.querySelector<HTMLElement>('#error')!;
const elsewhere = document.querySelector<HTMLElement>('#elsewhere')!;

let module: LassoModule | undefined;
let controls: Controls | undefined; // none while a replay or the autopilot plays
let safeArea: SafeArea | undefined; // none while a replay plays
let running = false;
const replayUrl = params.get('replay');
const autopilotGoal = params.get('autopilot'); // null: off
const fast = Math.min(1000, Math.max(0, Number(params.get('fast') ?? 0) | 0));

const hook: LassoHook = {
  ready: false,
  error: null,
  frames: 0,
  input: () => needGame().input(),
  state: () => JSON.parse(needGame().stateJson()),
  store: () => JSON.parse(needGame().storeJson()),
  keys: () => JSON.parse(needGame().keysJson()),
  teleport: (x, z) => needGame().teleport(x, z),
  places: () => JSON.parse(needGame().placesJson()),
  animals: () => JSON.parse(needGame().animalsJson()).animals,
  setStoreInt: (key, value) => needGame().setStoreInt(key, value),
  stageStoreInt: (key, value) => needGame().stageStoreInt(key, value),
  endStoreFrame: () => needGame().endStoreFrame(),
  getStoreInt: (key, defaultValue = 0) => needGame().getStoreInt(key, defaultValue),
  storePersistent: () => needGame().storePersistent(),
  storeReadCopy: () => needGame().storeReadCopy(),
  size: () => ({ width: canvas.width, height: canvas.height, dpr: window.devicePixelRatio }),
  safeArea: () => safeArea?.host() ?? { left: 0, top: 0, right: 0, bottom: 0 },
  hostSize: () => {
    const floats = needGame().snapshotFloats();
    return { width: floats[2], height: floats[3] };
  },
  objects: () => mirror.count,
  unknownModels: () => mirror.unknownModels(),
  poses: (model) => mirror.poses(model),
  clips: () => [...mirror.startedClips].map(([key, count]) => {
    const [model, clip] = key.split('/');
    return { model, clip, count };
  }),
  meshes: () => mirror.builtMeshes(),
  stats: () => stats.summary(),
  renderInfo: () => ({ ...stats.drawn }),
  slowFrames: (ms) => {
    buffer.extraFrameMs = Math.max(0, ms);
  },
  decor: () => (decor ? { props: decor.props, instances: decor.counts(), shadows: decor.shadowsDrawn } : null),
  resetStats: () => stats.reset(),
  describe: (error) => describeError(module, error),
  throwTestError: (message) => module!.throwTestError(message),
  locate: (model) => {
    const root = mirror.find(model);
    if (!root) return null;
    const p = root.getWorldPosition(new THREE.Vector3());
    const s = p.clone().project(mirror.camera);
    const rect = canvas.getBoundingClientRect();
    return { x: p.x, y: p.y, z: p.z, screenX: rect.left + ((s.x + 1) / 2) * rect.width, screenY: rect.top + ((1 - s.y) / 2) * rect.height };
  },
  project: (x, y, z) => {
    const s = new THREE.Vector3(x, y, -z).project(mirror.camera);
    const rect = canvas.getBoundingClientRect();
    return { screenX: rect.left + ((s.x + 1) / 2) * rect.width, screenY: rect.top + ((1 - s.y) / 2) * rect.height };
  },
  ui: () => ui.elements,
  sounds: () => sound.log.slice(),
  audioUnlocked: () => sound.unlocked,
  vibrations: () => vibrationLog.slice(),
  puffs: () => extras.puffCount,
  views: () => views.drawn(),
  viewRect: (target) => {
    const r = views.canvasOf(target)?.getBoundingClientRect();
    return r ? { x: r.x, y: r.y, width: r.width, height: r.height } : null;
  },
  textures: () => Object.fromEntries(materialTextures),
  page: () => (JSON.parse(needGame().stateJson()) as { page?: string | null }).page ?? null,
  character: () => (JSON.parse(needGame().stateJson()) as { character?: string }).character ?? null,
  replayText: () => needGame().replayText(),
  exportReplay: () => panelButtons.exportReplay(),
  hashes: () => JSON.parse(needGame().hashesJson()),
  replay: () => JSON.parse(needGame().replayStatusJson()),
  autopilot: () => JSON.parse(needGame().autopilotJson()),
  delivery: () => {
    const boot = (window as unknown as { lassoBoot?: { loaded: number; total: number } }).lassoBoot;
    return {
      build: buildInfo()?.version ?? null,
      worker: delivery.worker,
      controlled: !!navigator.serviceWorker?.controller,
      persisted: delivery.persisted,
      firstTouchableMs,
      loaded: boot?.loaded ?? 0,
      total: boot?.total ?? 0,
      programs: { ...programs },
      prebuilt: { ...prebuilt },
    };
  },
  saveText: () => needGame().exportSave(),
  exportSave: () => panelButtons.exportSave(),
};
window.lasso = hook;

let game: Game | undefined;
function needGame(): Game {
  if (!game) throw new Error('the game is not running yet');
  return game;
}

function showError(error: unknown): void {
  const text = describeError(module, error);
  running = false;
  hook.error = text;
  loading.hidden = true;
  errorBox.hidden = false;
  errorBox.querySelector('.message')!.textContent = text;
  console.error(`lasso: ${text}`);
}
window.addEventListener('error', (e) => showError(e.error ?? e.message));
window.addEventListener('unhandledrejection', (e) => showError(e.reason));

function showProgress(loaded: number, total: number): void {
  const fill = loading.querySelector<HTMLElement>('.fill')!;
  const label = loading.querySelector<HTMLElement>('.label')!;
  const mb = (n: number) => (n / 1048576).toFixed(1);
  if (total > 0) {
    fill.style.width = `${Math.min(100, (loaded / total) * 100)}%`;
    label.textContent = `Loading… ${mb(loaded)} / ${mb(total)} MB`;
  } else {
    label.textContent = `Loading… ${mb(loaded)} MB`;
  }
}

// Drawing
const renderer = new THREE.WebGLRenderer({ canvas, antialias: window.devicePixelRatio < 2, powerPreference: 'high-performance' });
renderer.setPixelRatio(1); // the drawing buffer is sized in its own pixels below
// A resize clears the canvas: a frame's draw must come after any resize in that frame.
let resizedSinceDraw = false;
let undrawnFrames = 0;
const buffer = new DrawingBuffer((width, height) => {
  renderer.setSize(width, height, false);
  resizedSinceDraw = true;
}, pinnedRatio(params));
const mirror = new SceneMirror();
const extras = new WorldExtras(mirror.scene);
let decor: Decor | null = null; // made when the game can tell its places (none with ?decor=0)
let decorCode: typeof import('./decor') | null = null; // loaded once the first frame is drawn
let makeDecor: (() => void) | null = null; // the scenery waits for the first frame: it is no part of the start
const sound = new SoundPlayer();
const vibrationLog: number[] = [];
// Browsers let audio start only from a gesture: the first touch (or click, or key) unlocks it.
for (const type of ['pointerdown', 'touchend', 'keydown'])
  window.addEventListener(type, () => sound.unlock(), { capture: true });
const ui = new UiLayer(document.querySelector<HTMLElement>('#ui')!);
const views = new ViewPainter(mirror);
const stats = new FrameStats(300);
const statsLine = params.has('stats') ? document.createElement('div') : null;
if (statsLine) {
  statsLine.className = 'stats';
  document.body.append(statsLine);
}

// The host size (the game's screen, pointer positions) and the drawing buffer: resolution.ts.
function resize(size: HostSize): void {
  const was = hostSize();
  if (size.width === was.width && size.height === was.height && size.cssWidth === was.cssWidth && size.cssHeight === was.cssHeight) return;
  setHostSize(size);
  buffer.fit();
  mirror.setAspect(size.width / size.height);
  ui.setRatio(1 / hostPixelsPerCss());
  if (!game?.isReplay()) game?.resize(size.width, size.height); // a replay plays the screen sizes it recorded
  safeArea?.update(); // the insets in host pixels follow the host size
}
new ResizeObserver((entries) => resize(measureHost(canvas, entries[0]))).observe(canvas);
window.addEventListener('resize', () => resize(measureHost(canvas)));

// Frames
let lastTime: number | undefined;
let probes = Math.max(0, Number(params.get('probes') ?? 0) | 0);

function frame(now: number): void {
  if (!running || !game) return;
  try {
    if (hook.frames === 0) performance.mark('lasso:first-callback');
    if (makeDecor && hook.frames >= 1) {
      makeDecor();
      makeDecor = null;
    }
    const dt = lastTime === undefined ? 0 : (now - lastTime) / 1000;
    const interval = lastTime === undefined ? 0 : now - lastTime;
    lastTime = now;

    const t0 = performance.now();
    let advanced = dt;
    controls?.update(ui.elements);
    if (game.isReplay()) {
      for (let i = 0; i < Math.max(1, fast); ++i) if (!game.replayStep()) break;
      showReplayProgress();
    } else if (fast > 0) {
      for (let i = 0; i < fast; ++i) game.frame(1 / 60);
      advanced = fast / 60;
    } else {
      game.frame(dt); // the engine clamps long stalls and steps its physics at 0.02 s itself
    }
    if (probes > 0 && hook.frames >= 1) {
      game.spawnProbes(probes); // after frame one: the boot scene has handed over by then
      probes = 0;
    }
    const changesText = game.snapshot();
    const floats = game.snapshotFloats();
    const ids = game.snapshotIds();
    const t1 = performance.now();
    if (hook.frames === 0) performance.mark('lasso:first-step'); // the game's frame and its snapshot

    const changes = parseChanges(changesText);
    if (changes) {
      mirror.applyChanges(changes);
      if (changes.ui) ui.show(changes.ui);
      if (changes.clips) ui.playClips(changes.clips);
    }
    mirror.applyFloats(floats, ids, advanced); // read the views before anything else calls into wasm
    if (changes) {
      if (changes.lines) extras.setLines(changes.lines);
      if (changes.sprites) extras.setSprites(changes.sprites);
      if (changes.effects) extras.setEffects(changes.effects);
      if (changes.views) views.setViews(changes.views);
      if (changes.muted !== undefined) sound.setMuted(changes.muted);
      if (changes.soundsStarted) sound.started(changes.soundsStarted);
      if (changes.soundsStopped) sound.stopped(changes.soundsStopped);
      if (changes.vibrations) {
        vibrate(changes.vibrations);
        vibrationLog.push(...changes.vibrations);
        if (vibrationLog.length > 64) vibrationLog.splice(0, vibrationLog.length - 64);
      }
    }
    extras.update(Math.min(advanced, 0.1));
    if (decor && decorCode) decor.setShadows(mirror.standing(decorCode.decorData.shadows));
    decor?.follow(mirror.camera);
    panelButtons.place(ui.elements, ui.cssPerDevicePixel, canvas.getBoundingClientRect().height);
    const t2 = performance.now();
    if (hook.frames === 0) performance.mark('lasso:first-snapshot');
    // A new render ratio resizes the canvas, which clears it: done before this frame's draw, never
    // after it, or the page would show one empty frame each time the ratio steps.
    buffer.frame(interval);
    renderer.render(mirror.scene, mirror.camera);
    resizedSinceDraw = false;
    stats.drawn = { calls: renderer.info.render.calls, triangles: renderer.info.render.triangles, ratio: buffer.ratio, width: canvas.width, height: canvas.height, undrawn: undrawnFrames };
    views.draw(ui.elements, (id) => ui.nodeOf(id), ui.cssPerDevicePixel);
    const t3 = performance.now();

    stats.add(t1 - t0, t2 - t1, t3 - t2, interval);
    buffer.stall();
    if (resizedSinceDraw) stats.drawn.undrawn = ++undrawnFrames;
    hook.frames += 1;
    if (hook.frames === 1) {
      firstTouchableMs = performance.now(); // drawn, with the input attached before the first frame
      programs.firstFrame = renderer.info.programs?.length ?? 0;
      delivery.registerWorker(params.has('nosw')); // off the start's path
    }
    if (hook.frames % 30 === 0 && !game.isReplay() && !game.storeReadCopy() && game.hasProgress()) delivery.persistOnce();
    if (statsLine && hook.frames % 30 === 0) statsLine.textContent = stats.line(mirror.count);
  } catch (error) {
    showError(error);
    return;
  }
  requestAnimationFrame(frame);
}

// The settings panel's page buttons (replay and save files), and a replay's notice.
const panelButtons = new PanelButtons({ game: () => game, stop: () => (running = false) });
const delivery = new Delivery();
let firstTouchableMs: number | null = null;
const replayNotice = document.createElement('div');
replayNotice.id = 'replay-notice';
replayNotice.hidden = true;
document.body.append(replayNotice);

// The scenery needs the game's places; it is built on the second frame, once a first is drawn.
function planDecor(made: Game): void {
  if (params.get('decor') === '0') return;
  makeDecor = () => {
    import('./decor').then((code) => {
      decorCode = code;
      decor = new code.Decor(mirror.scene, code.placePoints(JSON.parse(made.placesJson())));
    }, showError);
  };
}

function showReplayProgress(): void {
  const status = game ? JSON.parse(game.replayStatusJson()) : null;
  if (!status) return;
  const went = status.mismatch === null ? '' : ` · went another way at frame ${status.mismatch}`;
  replayNotice.textContent = `Replay · frame ${status.frame} of ${status.frames}${status.finished ? ' · ended' : ''}${went}`;
}

async function startReplay(url: string): Promise<void> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`cannot fetch the replay ${url}: ${response.status} ${response.statusText}`);
  const text = await response.text();
  module = await loadModule(showProgress);
  resize(measureHost(canvas));
  game = new module.Game(text);
  planDecor(game);
  replayNotice.hidden = false;
  showReplayProgress();
  loading.hidden = true;
  running = true;
  hook.ready = true;
  requestAnimationFrame(frame);
}

async function start(): Promise<void> {
  if (replayUrl !== null) return startReplay(replayUrl);
  const claim = claimSave(); // settled while the module loads
  module = await loadModule(showProgress);
  const save = await claim;
  const size = measureHost(canvas);
  resize(size);
  const seed = Number(params.get('seed') ?? Date.now() % 2147483647);
  game = new module.Game(size.width, size.height, seed, !save.owner);
  performance.mark('lasso:game-made');
  // The HUD keeps clear of a notch: the insets now and on every change (a replay plays its own).
  safeArea = new SafeArea(hostPixelsPerCss, (i) => game?.setSafeArea(i.left, i.top, i.right, i.bottom));
  safeArea.update();
  planDecor(game);
  if (!save.owner) {
    // Nothing done here is kept, so once the save is free this tab starts again on it.
    elsewhere.hidden = false;
    console.warn('lasso: the game is open in another tab; this one plays on a copy of the save and does not write it');
    save.freed.then(() => location.reload());
  }
  if (autopilotGoal !== null) {
    // The autopilot's finger is the only one: the player's touches would fight it.
    const level = Number(autopilotGoal);
    const goal = autopilotGoal === 'tutorial' ? 'tutorial' : autopilotGoal !== '' && Number.isInteger(level) ? 'level' : 'exit';
    game.startAutopilot(goal, goal === 'level' ? level : 0);
  } else {
    const pointer = new PointerInput(surface, canvas, {
      down: (id, x, y) => game!.pointerDown(id, x, y),
      move: (id, x, y) => game!.pointerMove(id, x, y),
      up: (id, x, y) => game!.pointerUp(id, x, y),
    });
    controls = new Controls(pointer, () => hook.hostSize()); // keys and gamepad on the same pointer
  }
  loading.hidden = true;
  running = true;
  hook.ready = true;
  requestAnimationFrame(frame);
}

// While the wasm is on its way (a slow link) the GPU compiles the world's shader programs and
// the page makes the models' shared parts; a wasm already in goes first.
const bootWasm = (window as unknown as { lassoBoot?: { wasm: Promise<unknown> | null } }).lassoBoot?.wasm;
const waiting = !!bootWasm && performance.getEntriesByName('lasso:wasm-compiled').length === 0;
const programs = { warmed: waiting ? warmShaders(renderer, mirror.scene, mirror.camera) : 0, firstFrame: 0 };
const prebuilt = waiting ? prebuildModels(bootWasm, Object.keys(models), (name) => buildModel(name)) : { built: 0, of: 0 };
start().catch(showError);
