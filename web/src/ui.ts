// The engine's UI as DOM elements over the canvas. Rects arrive in device pixels from the
// bottom left, which is CSS `left`/`bottom` once divided by the device-to-CSS ratio. The layer
// only draws: pointers go to the host, whose UI does its own hit testing. A text that sits on a
// picture carries that picture's sprite name (data-over), so the style sheet can seat it on the
// picture's face; the carried / capacity text ("3 / 10", "Maxed!") gets its backpack pill.
// Clips the host starts on the HUD reach it by name (playClips): "SignBounce" bounces the money
// counter (pill, icon and amount as one), "CollectedPop" starts the floating "+ N$" label's rise.
import type { UiElement } from './changes';
import { backpackImage, buttonWords, lookOf } from './sprites';

const capacityText = /^\d+ \/ \d+$/;
const maxedText = 'Maxed!';
// The collected-money label: "+ " then the amount and "$".
const collectedText = /^\+ -?\d+\$$/;
// The money counter: its pill, and what sits on it (the icon and the amount) bounce as one.
const counterPill = 'MoneyCounter';
const counterParts = new Set([counterPill, 'Money']);

// Page cards: a card that appears pops in with everything drawn on it, about its centre.
const pageCards = new Set(['LevelUpPanel', 'UpgradePanel', 'EndPanel']);
// Buttons that pop in when they appear or come alive (the level-up page's OK after its wait).
const poppingButtons = new Set(['LevelUpOk', 'EndButton']);

const clamp01 = (v: number) => Math.min(Math.max(v ?? 0, 0), 1);

function css([r, g, b, a]: [number, number, number, number]): string {
  const c = (v: number) => Math.round(Math.min(Math.max(v ?? 0, 0), 1) * 255);
  return `rgba(${c(r)}, ${c(g)}, ${c(b)}, ${Math.min(Math.max(a ?? 1, 0), 1)})`;
}

export class UiLayer {
  private readonly nodes = new Map<number, HTMLDivElement>();
  elements: UiElement[] = [];
  private ratio = 1; // CSS pixels per device pixel
  private shows = 0; // show() calls so far: which nodes are new this frame

  constructor(private readonly root: HTMLElement) {}

  get count(): number {
    return this.nodes.size;
  }

  /** CSS pixels per device pixel (element rects are in device pixels). */
  get cssPerDevicePixel(): number {
    return this.ratio;
  }

  setRatio(cssPerDevicePixel: number): void {
    if (cssPerDevicePixel === this.ratio) return;
    this.ratio = cssPerDevicePixel;
    this.show(this.elements);
  }

  show(elements: UiElement[]): void {
    this.elements = elements;
    this.shows += 1;
    const seen = new Set<number>();
    const pictures: UiElement[] = []; // drawn so far, in draw order
    elements.forEach((e, order) => {
      seen.add(e.id);
      let node = this.nodes.get(e.id);
      if (!node) {
        node = document.createElement('div');
        node.dataset.shown = String(this.shows);
        this.nodes.set(e.id, node);
        this.root.append(node);
      }
      // Ids stay with their graphic, so a node made later may belong under older ones: the
      // list's order is the draw order.
      node.style.zIndex = String(order + 1);
      this.place(node, e, e.kind === 'text' ? under(pictures, e) : '');
      if ((e.kind === 'image' || e.kind === 'button') && e.sprite) pictures.push(e);
    });
    for (const [id, node] of this.nodes) {
      if (seen.has(id)) continue;
      node.remove();
      this.nodes.delete(id);
    }
    this.wordButtons(elements);
    const fresh = (e: UiElement) => this.nodes.get(e.id)?.dataset.shown === String(this.shows);
    for (const e of elements) {
      if (pageCards.has(e.sprite) && fresh(e)) this.animatePage(e, pageIn, 380);
      if (poppingButtons.has(e.sprite)) {
        const node = this.nodes.get(e.id)!;
        const alive = e.interactable ? '1' : '0';
        if (fresh(e) || node.dataset.alive !== alive) {
          if (e.interactable) node.animate(buttonIn, { duration: 420, easing: 'ease-out' });
        }
        node.dataset.alive = alive;
      }
    }
  }

  /** The node drawing a UI element (null when it is not shown). */
  nodeOf(id: number): HTMLDivElement | null {
    return this.nodes.get(id) ?? null;
  }

  // A pictured button with no text of the game's over it shows its own words.
  private wordButtons(elements: UiElement[]): void {
    for (const e of elements) {
      const words = buttonWords[e.sprite];
      if (!words || (e.kind !== 'button' && e.kind !== 'image')) continue;
      const node = this.nodes.get(e.id)!;
      const labelled = elements.some((t) => t.kind === 'text' && t.text.trim() !== '' && inside(e, t));
      node.textContent = labelled ? e.text : words;
      node.classList.toggle('ui-worded', !labelled);
    }
  }

  // Everything drawn on the card (it and what lies on it, after it in the draw order) plays the
  // animation about the card's centre.
  private animatePage(card: UiElement, frames: Keyframe[], duration: number, fill: FillMode = 'none'): void {
    const k = this.ratio;
    const cx = card.x + card.w / 2;
    const cy = card.y + card.h / 2;
    const from = this.elements.indexOf(card);
    if (from < 0) return;
    for (const e of this.elements.slice(from)) {
      if (e !== card && !inside(card, e)) continue;
      const node = this.nodes.get(e.id);
      if (!node) continue;
      node.style.transformOrigin = `${((cx - e.x) * k).toFixed(1)}px ${((e.y + e.h - cy) * k).toFixed(1)}px`;
      node.animate(frames, { duration, easing: 'ease-out', fill });
    }
  }

  /** Clips the host started this frame; the HUD's own are found by name. */
  playClips(clips: ClipStart[]): void {
    for (const [, clip] of clips) {
      if (clip === 'SignBounce') this.bounceCounter();
      else if (clip === 'CollectedPop') this.popLabel();
      else if (clip === 'LevelUp_Close') this.closePage('LevelUpPanel');
      else if (clip === 'LevelCounterPulse' || clip === 'LevelPulse') this.pulse('LevelCounter');
    }
  }

  // The card shrinks away with what is on it (the page deactivates when the clip ends).
  private closePage(sprite: string): void {
    const card = this.elements.find((e) => e.sprite === sprite);
    if (card) this.animatePage(card, pageOut, 300, 'forwards');
  }

  private pulse(sprite: string): void {
    const pill = this.elements.find((e) => e.sprite === sprite);
    if (pill) this.animatePage(pill, pulse, 450);
  }

  // The pill and everything seated on it scale about the pill's centre.
  private bounceCounter(): void {
    const pill = this.elements.find((e) => e.sprite === counterPill);
    if (!pill) return;
    const k = this.ratio;
    const cx = pill.x + pill.w / 2;
    const cy = pill.y + pill.h / 2;
    for (const e of this.elements) {
      const node = this.nodes.get(e.id);
      if (!node) continue;
      const on = counterParts.has(e.sprite) || (e.kind === 'text' && counterParts.has(node.dataset.over ?? ''));
      if (!on) continue;
      node.style.transformOrigin = `${((cx - e.x) * k).toFixed(1)}px ${((e.y + e.h - cy) * k).toFixed(1)}px`;
      restart(node, 'ui-bounce');
    }
  }

  // A label shown this frame rises by itself; one reused in place (same words) starts again.
  private popLabel(): void {
    let latest: HTMLDivElement | undefined;
    for (const node of this.nodes.values())
      if (node.classList.contains('ui-collected') && (!latest || Number(node.dataset.shown) >= Number(latest.dataset.shown))) latest = node;
    if (latest && Number(latest.dataset.shown) !== this.shows) {
      latest.dataset.shown = String(this.shows);
      restart(latest, 'ui-collected');
    }
  }

  private place(node: HTMLDivElement, e: UiElement, over: string): void {
    const k = this.ratio;
    // A text whose words change pops (counts landing, the capacity turning to "Maxed!"); the
    // pop survives the re-placing of the next frames and restarts on the next change. The money
    // counter's amount bounces with its pill instead, and the collected label rises afresh.
    const retexted = e.kind === 'text' && node.dataset.kind === 'text' && node.textContent !== e.text;
    const collected = e.kind === 'text' && collectedText.test(e.text);
    const popper = e.kind === 'text' && !collected && !counterParts.has(over);
    const popping = node.classList.contains('ui-pop') && !retexted;
    const bouncing = node.classList.contains('ui-bounce');
    node.className = `ui-${e.kind}${e.interactable ? ' ui-interactable' : ''}${popping ? ' ui-pop' : ''}${bouncing ? ' ui-bounce' : ''}${collected ? ' ui-collected' : ''}`;
    node.dataset.kind = e.kind;
    if (retexted && popper) restart(node, 'ui-pop');
    if (retexted && collected) restart(node, 'ui-collected');
    node.dataset.id = String(e.id);
    node.dataset.sprite = e.sprite;
    if (over) node.dataset.over = over;
    else delete node.dataset.over;
    const s = node.style;
    s.left = `${e.x * k}px`;
    s.bottom = `${e.y * k}px`;
    s.width = `${e.w * k}px`;
    s.height = `${e.h * k}px`;
    s.fontSize = e.fontSize > 0 ? `${e.fontSize * k}px` : '';
    const color = css(e.color);
    if (e.kind === 'text') {
      const align = Math.min(Math.max(e.align ?? 0, 0), 8);
      const place = ['flex-start', 'center', 'flex-end'];
      s.alignItems = place[Math.floor(align / 3)];
      s.justifyContent = place[align % 3];
      s.textAlign = ['left', 'center', 'right'][align % 3];
      s.color = color;
      s.background = '';
      s.opacity = '';
      delete node.dataset.look;
      // Light letters get a dark outline, dark ones a light lift.
      const [r, g, b] = e.color;
      if (0.3 * clamp01(r) + 0.59 * clamp01(g) + 0.11 * clamp01(b) < 0.5) node.classList.add('ui-dark-text');
      const capacity = !over && (capacityText.test(e.text) || e.text === maxedText);
      if (capacity) {
        node.classList.add('ui-capacity');
        if (e.text === maxedText) node.classList.add('ui-capacity-full');
        s.backgroundImage = backpackImage;
      }
      node.textContent = e.text;
      if (e.text === 'Level') node.dataset.word = e.text;
      else delete node.dataset.word;
    } else if (e.kind === 'fill') {
      // A pictured bar is its picture cut at the fill (not squeezed), over whatever track lies
      // beneath; a plain one is the element's colour over the default dark track.
      const look = lookOf(e.sprite);
      const fill = clamp01(e.fill);
      s.color = '';
      s.background = look.image ? 'none' : '';
      node.dataset.look = look.image ? e.sprite : 'neutral';
      let bar = node.firstElementChild as HTMLDivElement | null;
      if (!bar) {
        node.textContent = '';
        bar = document.createElement('div');
        node.append(bar);
      }
      const b = bar.style;
      if (look.image) {
        b.width = '100%';
        b.clipPath = `inset(0 ${((1 - fill) * 100).toFixed(2)}% 0 0)`;
        b.background = look.tint ? color : '';
        b.backgroundImage = look.image;
        b.backgroundSize = '100% 100%';
        b.opacity = String(clamp01(e.color[3] ?? 1));
      } else {
        b.width = `${fill * 100}%`;
        b.clipPath = '';
        b.background = color;
        b.opacity = '';
      }
    } else {
      // Images draw their sprite's picture; a picture keeps its own colours, with the element's
      // alpha (splash pictures fade); neutral ones take the colour.
      const look = lookOf(e.sprite);
      s.color = '';
      s.background = look.tint ? color : '';
      s.backgroundImage = look.image;
      s.backgroundSize = '100% 100%';
      s.opacity = look.tint ? '' : String(clamp01(e.color[3] ?? 1));
      node.dataset.look = look.image ? e.sprite : 'neutral';
      // A camera's picture drawn into the element (views.ts) stays.
      if (!node.querySelector(':scope > canvas')) node.textContent = e.text;
    }
  }
}

export type ClipStart = [number, string, boolean];

const pageIn: Keyframe[] = [
  { transform: 'scale(0.3)', opacity: 0 },
  { transform: 'scale(1.06)', opacity: 1, offset: 0.65 },
  { transform: 'scale(1)', opacity: 1 },
];
const pageOut: Keyframe[] = [
  { transform: 'scale(1)', opacity: 1 },
  { transform: 'scale(1.05)', opacity: 1, offset: 0.3 },
  { transform: 'scale(0.2)', opacity: 0 },
];
const buttonIn: Keyframe[] = [
  { transform: 'scale(0)', opacity: 0 },
  { transform: 'scale(1.2)', opacity: 1, offset: 0.6 },
  { transform: 'scale(0.95)', offset: 0.8 },
  { transform: 'scale(1)', opacity: 1 },
];
const pulse: Keyframe[] = [{ transform: 'scale(1)' }, { transform: 'scale(1.25)', offset: 0.35 }, { transform: 'scale(1)' }];

// Whether the centre of `e` lies in the rect of `box`.
function inside(box: UiElement, e: UiElement): boolean {
  const cx = e.x + e.w / 2;
  const cy = e.y + e.h / 2;
  return cx >= box.x && cx <= box.x + box.w && cy >= box.y && cy <= box.y + box.h;
}

// Restarts a CSS animation carried by a class.
function restart(node: HTMLElement, name: string): void {
  node.classList.remove(name);
  void node.offsetWidth; // a fresh start for the animation
  node.classList.add(name);
}

// The sprite of the latest picture whose rect holds the text's centre ('' when none does).
function under(pictures: UiElement[], text: UiElement): string {
  const cx = text.x + text.w / 2;
  const cy = text.y + text.h / 2;
  for (let i = pictures.length - 1; i >= 0; --i) {
    const p = pictures[i];
    if (cx >= p.x && cx <= p.x + p.w && cy >= p.y && cy <= p.y + p.h) return p.sprite;
  }
  return '';
}
