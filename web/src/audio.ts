// Sound and vibration for the snapshot's records, with no downloaded assets: every clip is
// synthesised through the Web Audio API by its name. Browsers start audio only from a user
// gesture, so the context is made (or resumed) on the first touch; sounds asked for before then
// are skipped, except looping music, which starts once audio may play. Muted records (the sound
// setting) play at zero gain, so unmuting a looping voice later needs no restart.
import type { SoundStart } from './changes';

type Voice = { gain: GainNode; stop: () => void };
type Synth = (ctx: AudioContext, out: GainNode) => () => void;

// A short tone sweep with a quick attack and exponential decay.
function blip(from: number, to: number, length: number, type: OscillatorType = 'square', level = 0.25): Synth {
  return (ctx, out) => {
    const t = ctx.currentTime;
    const osc = ctx.createOscillator();
    const env = ctx.createGain();
    osc.type = type;
    osc.frequency.setValueAtTime(from, t);
    osc.frequency.exponentialRampToValueAtTime(to, t + length);
    env.gain.setValueAtTime(0.0001, t);
    env.gain.exponentialRampToValueAtTime(level, t + 0.01);
    env.gain.exponentialRampToValueAtTime(0.0001, t + length);
    osc.connect(env).connect(out);
    osc.start(t);
    osc.stop(t + length + 0.05);
    return () => osc.stop();
  };
}

// Notes one after another (arpeggio chirps).
function notes(freqs: number[], step: number, type: OscillatorType = 'triangle', level = 0.25): Synth {
  return (ctx, out) => {
    const stops = freqs.map((f, i) => {
      const t = ctx.currentTime + i * step;
      const osc = ctx.createOscillator();
      const env = ctx.createGain();
      osc.type = type;
      osc.frequency.setValueAtTime(f, t);
      env.gain.setValueAtTime(0.0001, t);
      env.gain.exponentialRampToValueAtTime(level, t + 0.01);
      env.gain.exponentialRampToValueAtTime(0.0001, t + step * 1.8);
      osc.connect(env).connect(out);
      osc.start(t);
      osc.stop(t + step * 2);
      return () => osc.stop();
    });
    return () => stops.forEach((s) => s());
  };
}

// A soft chord pad that slowly swells and moves between two chords, until stopped.
const pad: Synth = (ctx, out) => {
  const master = ctx.createGain();
  master.gain.value = 0.06;
  const filter = ctx.createBiquadFilter();
  filter.type = 'lowpass';
  filter.frequency.value = 900;
  master.connect(filter).connect(out);
  const chords = [[220, 277.18, 329.63], [196, 246.94, 293.66]];
  const oscs = chords[0].map((_f, i) => {
    const osc = ctx.createOscillator();
    osc.type = i === 0 ? 'sine' : 'triangle';
    const t = ctx.currentTime;
    for (let bar = 0; bar < 64; ++bar) osc.frequency.setValueAtTime(chords[bar % 2][i], t + bar * 4);
    osc.connect(master);
    osc.start();
    return osc;
  });
  const lfo = ctx.createOscillator();
  const depth = ctx.createGain();
  lfo.frequency.value = 0.15;
  depth.gain.value = 0.03;
  lfo.connect(depth).connect(master.gain);
  lfo.start();
  return () => {
    oscs.forEach((o) => o.stop());
    lfo.stop();
  };
};

// Noise burst through a band filter (a footstep, a rope's whoosh).
function noise(length: number, frequency: number, level = 0.3): Synth {
  return (ctx, out) => {
    const buffer = ctx.createBuffer(1, Math.ceil(ctx.sampleRate * length), ctx.sampleRate);
    const data = buffer.getChannelData(0);
    for (let i = 0; i < data.length; ++i) data[i] = (Math.random() * 2 - 1) * (1 - i / data.length);
    const source = ctx.createBufferSource();
    source.buffer = buffer;
    const filter = ctx.createBiquadFilter();
    filter.type = 'bandpass';
    filter.frequency.value = frequency;
    const env = ctx.createGain();
    env.gain.value = level;
    source.connect(filter).connect(env).connect(out);
    source.start();
    return () => source.stop();
  };
}

export const synths: Record<string, Synth> = {
  Music_Ranch: pad,
  Sfx_Catch: notes([523.25, 659.25, 783.99, 1046.5], 0.07),
  Sfx_Throw: noise(0.3, 1400, 0.4),
  Sfx_Unlock: notes([392, 523.25, 659.25, 783.99, 1046.5], 0.09, 'square', 0.12),
  Sfx_Coin: notes([987.77, 1318.5], 0.08, 'square', 0.15),
  Sfx_Step: noise(0.08, 300, 0.25),
  Sfx_Click: blip(900, 600, 0.06, 'square', 0.15),
};
const fallback = blip(660, 440, 0.12, 'triangle');

export class SoundPlayer {
  private ctx: AudioContext | null = null;
  private out: GainNode | null = null;
  private readonly voices = new Map<number, Voice>();
  private readonly pendingLoops = new Map<number, SoundStart>();
  /** Voices started (audible or not), for the test hook. */
  readonly log: { clip: string; muted: boolean; audible: boolean }[] = [];

  /** Call from a user gesture: makes or resumes the context. */
  unlock(): void {
    try {
      if (!this.ctx) {
        const Context = window.AudioContext ?? (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
        if (!Context) return;
        this.ctx = new Context();
        this.out = this.ctx.createGain();
        this.out.gain.value = this.muted ? 0 : 1;
        this.out.connect(this.ctx.destination);
      }
      if (this.ctx.state === 'suspended') void this.ctx.resume();
    } catch {
      this.ctx = null; // no audio on this device: the game goes on silently
      return;
    }
    for (const start of this.pendingLoops.values()) this.begin(start);
    this.pendingLoops.clear();
  }

  private muted = false;

  /** The scene's mute switch: silences everything, playing voices included. */
  setMuted(muted: boolean): void {
    this.muted = muted;
    if (this.out) this.out.gain.value = muted ? 0 : 1;
  }

  get unlocked(): boolean {
    return this.ctx !== null;
  }

  started(starts: SoundStart[]): void {
    for (const s of starts) {
      this.log.push({ clip: s.clip, muted: s.muted, audible: !!this.ctx && !s.muted && !this.muted && s.volume > 0 });
      if (this.log.length > 64) this.log.shift();
      if (!this.ctx) {
        if (s.loop) this.pendingLoops.set(s.voice, s); // music waits for the first touch
        continue;
      }
      this.begin(s);
    }
  }

  stopped(voices: number[]): void {
    for (const id of voices) {
      this.pendingLoops.delete(id);
      const voice = this.voices.get(id);
      if (!voice) continue;
      voice.stop();
      this.voices.delete(id);
    }
  }

  private begin(s: SoundStart): void {
    const ctx = this.ctx!;
    const gain = ctx.createGain();
    gain.gain.value = s.muted ? 0 : Math.min(Math.max(s.volume, 0), 1);
    gain.connect(this.out!);
    const synth = synths[s.clip] ?? fallback;
    let stop: () => void;
    try {
      stop = synth(ctx, gain);
    } catch {
      return;
    }
    if (s.loop) this.voices.set(s.voice, { gain, stop });
    else setTimeout(() => gain.disconnect(), 3000);
  }
}

/** Passes each vibration request on to the device where the browser can vibrate. */
export function vibrate(requests: number[]): void {
  if (!requests.length || typeof navigator.vibrate !== 'function') return;
  // One pattern per frame: the requests in turn with short gaps.
  const pattern: number[] = [];
  for (const ms of requests) pattern.push(ms, 30);
  pattern.pop();
  try {
    navigator.vibrate(pattern.length === 1 ? pattern[0] : pattern);
  } catch {
    // Vibration blocked (no user gesture yet): nothing to do.
  }
}
