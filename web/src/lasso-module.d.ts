// Types of the wasm module's embind API (web/bindings/GameBindings.cpp).
declare module '@module/lasso.mjs' {
  export interface InputCounters {
    downs: number;
    moves: number;
    ups: number;
    lastX: number;
    lastY: number;
  }

  export interface Game {
    frame(dt: number): void;
    pointerDown(id: number, x: number, y: number): void;
    pointerMove(id: number, x: number, y: number): void;
    pointerUp(id: number, x: number, y: number): void;
    resize(width: number, height: number): void;
    /** How far in from each edge (host pixels) the screen's safe area begins; the HUD keeps inside it. */
    setSafeArea(left: number, top: number, right: number, bottom: number): void;
    /** Puts the player character at (x, z) on the ground, as the driver's "teleport". */
    teleport(x: number, z: number): boolean;
    stateJson(): string;
    storeJson(): string;
    keysJson(): string;
    /** Where the game's places are, as the driver's "places" reply. */
    placesJson(): string;
    /** The live animals, as the driver's "animals" reply. */
    animalsJson(): string;
    input(): InputCounters;
    /** Lands at once, as a frame of its own (call it between frames). */
    setStoreInt(key: string, value: number): void;
    /** Lands with the next frame's writes, together with them. */
    stageStoreInt(key: string, value: number): void;
    /** Lands what is staged now, as the end of a frame does. */
    endStoreFrame(): void;
    getStoreInt(key: string, defaultValue: number): number;
    storePersistent(): boolean;
    /** The game plays on a copy of the save that it never writes (another tab owns the save). */
    storeReadCopy(): boolean;
    /** Builds and packs this frame's render snapshot; returns the changes text ('' when none). */
    snapshot(): string;
    /** Views over wasm memory: read them before the next frame() or snapshot(). */
    snapshotFloats(): Float32Array;
    snapshotIds(): Uint32Array;
    resetSnapshot(): void;
    spawnProbes(count: number): number;
    /** The session recorded since the game started, as a replay file ('' for a replay). */
    replayText(): string;
    /** {"state":HEX,"store":HEX}: the hashes a replay's checkpoints compare. */
    hashesJson(): string;
    /** Made from a replay file: frame() does nothing, replayStep() plays the next recorded frame. */
    isReplay(): boolean;
    /** Plays the replay's next frame; false once it has ended. */
    replayStep(): boolean;
    /** 'null', or {"frame","frames","finished","checks","mismatch"}. */
    replayStatusJson(): string;
    /** From the next frame on the game plays itself: goal "exit", "tutorial" or "level" (to `level`). */
    startAutopilot(goal: string, level: number): boolean;
    /** 'null', or {"done","milestones":[...]}. */
    autopilotJson(): string;
    /** The whole save as a save file's text. */
    exportSave(): string;
    /** Replaces the save with a save file's text: '' once landed, else why nothing changed. */
    importSave(text: string): string;
    /** The ranch has earned money: the save holds progress worth keeping. */
    hasProgress(): boolean;
    delete(): void;
  }

  export interface LassoModule {
    Game: {
      new (width: number, height: number, seed: number, readCopy?: boolean): Game;
      /** Plays a replay file's session on a store of its own (throws for a bad file). */
      new (replayText: string): Game;
    };
    headerFloats: number;
    objectFloats: number;
    exceptionMessage(address: number): string;
    throwTestError(message: string): void;
  }

  export interface ModuleOptions {
    wasmBinary?: ArrayBuffer;
    print?: (text: string) => void;
    printErr?: (text: string) => void;
    /** Instantiates the module's wasm itself; returns {} and calls `done` once it has. */
    instantiateWasm?: (
      imports: WebAssembly.Imports,
      done: (instance: WebAssembly.Instance, module: WebAssembly.Module) => void,
    ) => object;
  }

  export default function createLassoModule(options?: ModuleOptions): Promise<LassoModule>;
}
