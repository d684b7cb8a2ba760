// The screen's safe area: how far in from each edge a notch, a status bar or a home indicator
// reaches. The page asks for `viewport-fit=cover`, so the canvas runs under them; the game is told
// the insets in host pixels and keeps its HUD inside them (the world and the touches keep the
// whole screen).
//
// The browser gives the insets only to CSS, as env(safe-area-inset-*): a hidden probe element has
// them as its padding and getComputedStyle reads them back. The probe's box is its padding, so a
// ResizeObserver on it hears a change (a rotation, a browser bar showing) without polling.

/** Insets in CSS pixels, or in host pixels once converted. */
export interface Insets {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

const NONE: Insets = { left: 0, top: 0, right: 0, bottom: 0 };

/** Host insets: whole pixels, rounded outward so nothing of the HUD lands a part-pixel under a notch. */
export function hostInsets(css: Insets, hostPerCss: number): Insets {
  const side = (v: number) => (Number.isFinite(v) && v > 0 ? Math.ceil(v * hostPerCss - 1e-6) : 0);
  return { left: side(css.left), top: side(css.top), right: side(css.right), bottom: side(css.bottom) };
}

function same(a: Insets, b: Insets): boolean {
  return a.left === b.left && a.top === b.top && a.right === b.right && a.bottom === b.bottom;
}

/**
 * Watches the safe area and tells the game its host insets at start and whenever they change
 * (the insets, or the host pixels per CSS pixel after a resize).
 */
export class SafeArea {
  private readonly probe: HTMLElement;
  private told: Insets | null = null;

  constructor(
    private readonly hostPerCss: () => number,
    private readonly tell: (insets: Insets) => void,
  ) {
    this.probe = document.createElement('div');
    this.probe.className = 'safe-area-probe';
    this.probe.setAttribute('aria-hidden', 'true');
    document.body.append(this.probe);
    new ResizeObserver(() => this.update()).observe(this.probe, { box: 'border-box' });
  }

  /** The insets the browser gives now, in CSS pixels. */
  css(): Insets {
    const style = getComputedStyle(this.probe);
    const px = (v: string) => Number.parseFloat(v) || 0;
    return { left: px(style.paddingLeft), top: px(style.paddingTop), right: px(style.paddingRight), bottom: px(style.paddingBottom) };
  }

  /** What the game was last told, in host pixels (zeros before). */
  host(): Insets {
    return { ...(this.told ?? NONE) };
  }

  /** Tells the game when the host insets differ from what it was last told. */
  update(): void {
    const insets = hostInsets(this.css(), this.hostPerCss());
    if (this.told && same(insets, this.told)) return;
    // Zero insets at the start need no word: the game starts with none.
    if (!this.told && same(insets, NONE)) {
      this.told = insets;
      return;
    }
    this.told = insets;
    this.tell(insets);
  }
}
