// The installed game: the service worker (written by the build, next to index.html) keeps every
// built file of one version so the game starts and plays offline after a first visit, and the
// browser is asked once to keep the save for good once there is progress to lose.
// ?nosw leaves the service worker out (tests, debugging); the dev server never has one.

/** What the built page knows of itself, written into index.html by the build (absent in dev). */
export interface BuildInfo {
  version: string;
  /** The files the loading bar waits for: URL and size in bytes as the page reads them. */
  files: { url: string; bytes: number }[];
}

export function buildInfo(): BuildInfo | null {
  return (window as unknown as { lassoBuild?: BuildInfo }).lassoBuild ?? null;
}

export type WorkerState = 'off' | 'registering' | 'registered' | 'failed';

export class Delivery {
  worker: WorkerState = 'off';
  workerError: string | null = null;
  /** navigator.storage.persist()'s answer; null until asked. */
  persisted: boolean | null = null;
  private askedToPersist = false;

  /** After the first frame: the worker is no part of starting the game. */
  registerWorker(skip: boolean): void {
    if (skip || !buildInfo() || !('serviceWorker' in navigator)) return;
    this.worker = 'registering';
    const register = () =>
      navigator.serviceWorker.register('./sw.js', { scope: './' }).then(
        (registration) => {
          this.worker = 'registered';
          // A known worker is not checked again by register(): the page's bootstrap (index.html)
          // asks for a newer sw.js at the start of every visit and whenever the page is hidden.
          if (registration.active) registration.update().catch(() => {});
        },
        (error: unknown) => {
          this.worker = 'failed';
          this.workerError = String(error);
          console.warn(`lasso: no offline play: ${this.workerError}`);
        },
      );
    if ('requestIdleCallback' in window) requestIdleCallback(register, { timeout: 2000 });
    else setTimeout(register, 200);
  }

  /** Once, when the save first holds something worth keeping (storage the browser may otherwise evict). */
  persistOnce(): void {
    if (this.askedToPersist) return;
    this.askedToPersist = true;
    const storage = navigator.storage;
    if (!storage || typeof storage.persist !== 'function') {
      this.persisted = false;
      return;
    }
    storage
      .persisted()
      .then((already) => already || storage.persist())
      .then(
        (granted) => (this.persisted = granted),
        () => (this.persisted = false),
      );
  }
}
