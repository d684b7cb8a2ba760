// The engine's UI as DOM elements over the canvas. Rects arrive in device pixels from the
// bottom left, which is CSS `left`/`bottom` once divided by the device-to-CSS ratio. The layer
// only draws: pointers go to the host, whose UI does its own hit testing.
import type { UiElement } from './changes';
import { lookOf } from './sprites';

function css([r, g, b, a]: [number, number, number, number]): string {
  const c = (v: number) => Math.round(Math.min(Math.max(v ?? 0, 0), 1) * 255);
  return `rgba(${c(r)}, ${c(g)}, ${c(b)}, ${Math.min(Math.max(a ?? 1, 0), 1)})`;
}

export class UiLayer {
  private readonly nodes = new Map<number, HTMLDivElement>();
  elements: UiElement[] = [];
  private ratio = 1; // CSS pixels per device pixel

  constructor(private readonly root: HTMLElement) {}

  get count(): number {
    return this.nodes.size;
  }

  setRatio(cssPerDevicePixel: number): void {
    if (cssPerDevicePixel === this.ratio) return;
    this.ratio = cssPerDevicePixel;
    this.show(this.elements);
  }

  show(elements: UiElement[]): void {
    this.elements = elements;
    const seen = new Set<number>();
    for (const e of elements) {
      seen.add(e.id);
      let node = this.nodes.get(e.id);
      if (!node) {
        node = document.createElement('div');
        this.nodes.set(e.id, node);
        this.root.append(node);
      }
      this.place(node, e);
    }
    for (const [id, node] of this.nodes) {
      if (seen.has(id)) continue;
      node.remove();
      this.nodes.delete(id);
    }
  }

  private place(node: HTMLDivElement, e: UiElement): void {
    const k = this.ratio;
    node.className = `ui-${e.kind}${e.interactable ? ' ui-interactable' : ''}`;
    node.dataset.id = String(e.id);
    node.dataset.sprite = e.sprite;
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
      node.textContent = e.text;
    } else if (e.kind === 'fill') {
      s.color = '';
      s.background = '';
      let bar = node.firstElementChild as HTMLDivElement | null;
      if (!bar) {
        node.textContent = '';
        bar = document.createElement('div');
        node.append(bar);
      }
      bar.style.width = `${Math.min(Math.max(e.fill, 0), 1) * 100}%`;
      bar.style.background = color;
    } else {
      // Images draw their sprite's picture; a picture keeps its own colours, with the element's
      // alpha (splash pictures fade); neutral ones take the colour.
      const look = lookOf(e.sprite);
      s.color = '';
      s.background = look.tint ? color : '';
      s.backgroundImage = look.image;
      s.backgroundSize = '100% 100%';
      s.opacity = look.tint ? '' : String(Math.min(Math.max(e.color[3] ?? 1, 0), 1));
      node.dataset.look = look.image ? e.sprite : 'neutral';
      node.textContent = e.text;
    }
  }
}
