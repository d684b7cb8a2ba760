// One tab owns the save. Two tabs of the game on one origin share one localStorage, and each
// would write its own progress over the other's; so before the game starts the page asks for
// the save's Web Lock, held for the page's life. A tab that does not get it plays on a copy in
// memory that never writes, and learns when the owner has gone so it can take the save over.
// Where Web Locks are missing (or refuse this page), tabs settle it over a BroadcastChannel.

export interface SaveClaim {
  /** This tab owns the save and writes it. */
  owner: boolean;
  /** For a tab that does not own it: settles once the owner has gone (never for the owner). */
  freed: Promise<void>;
}

const NAME = 'lasso-ranch-save';
// A page reloaded (or navigated within the game) may ask before its old document has let go.
const GRACE_MS = 400;
// How long a tab without Web Locks waits for an owner to answer before it owns the save.
const ANSWER_MS = 250;

const never = new Promise<void>(() => {});

export function claimSave(): Promise<SaveClaim> {
  const locks = typeof navigator !== 'undefined' ? navigator.locks : undefined;
  if (locks && typeof locks.request === 'function') return claimWithLock(locks);
  return claimWithChannel();
}

function claimWithLock(locks: LockManager): Promise<SaveClaim> {
  return new Promise((resolve) => {
    const own = () => {
      resolve({ owner: true, freed: never });
      return never; // held until the page goes
    };
    locks
      .request(NAME, { ifAvailable: true }, (lock) => {
        if (lock) return own();
        // Held: by this page's old document for a moment, or by another tab. Past the grace the
        // page plays on a copy, still queued: granted once every tab before it has closed.
        const grace = new AbortController();
        const timer = setTimeout(() => grace.abort(), GRACE_MS);
        locks.request(NAME, { signal: grace.signal }, () => (clearTimeout(timer), own())).catch(() => {
          const freed = locks.request(NAME, () => undefined).then(() => undefined, () => never);
          resolve({ owner: false, freed });
        });
        return undefined;
      })
      .catch(() => claimWithChannel().then(resolve));
  });
}

// Each tab that starts asks "who" with a random id; the owner answers "here". Two tabs that start
// together both ask: the one with the lower id answers the other, so exactly one owns the save.
// The owner says "bye" as its page goes.
function claimWithChannel(): Promise<SaveClaim> {
  if (typeof BroadcastChannel !== 'function') return Promise.resolve({ owner: true, freed: never }); // nothing to share with
  const channel = new BroadcastChannel(NAME);
  const id = Math.random();
  let owner = false;
  let settled = false;
  let free = () => {};
  const freed = new Promise<void>((resolve) => (free = resolve));
  return new Promise((resolve) => {
    channel.onmessage = (event: MessageEvent<{ type: string; id: number }>) => {
      const message = event.data;
      if (message.type === 'who') {
        if (owner || (!settled && id < message.id)) channel.postMessage({ type: 'here', id });
      } else if (message.type === 'here' && !settled) {
        settled = true;
        resolve({ owner: false, freed });
      } else if (message.type === 'bye' && settled && !owner) {
        free();
      }
    };
    channel.postMessage({ type: 'who', id });
    setTimeout(() => {
      if (settled) return;
      settled = true;
      owner = true;
      window.addEventListener('pagehide', () => channel.postMessage({ type: 'bye', id }));
      resolve({ owner: true, freed: never });
    }, ANSWER_MS);
  });
}
