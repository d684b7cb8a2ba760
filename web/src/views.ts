// Cameras that draw into a picture (the level-up page's turning animal): each view renders the
// mirrored scene from its own camera into a small canvas of its own, laid inside the UI element
// whose sprite is the view's target name, so the card and the buttons layer round it as the UI
// says. A view draws only while such an element is shown; its canvas is transparent, so the
// element's own look (a soft glow) shows behind the model. Sky and fog are the main view's:
// they are left out here.
import * as THREE from 'three';

import type { CameraChange, UiElement, ViewChange } from './changes';
import type { SceneMirror } from './scene';

interface View {
  target: string;
  camera: CameraChange;
}

interface Painter {
  canvas: HTMLCanvasElement;
  renderer: THREE.WebGLRenderer;
  perspective: THREE.PerspectiveCamera;
  orthographic: THREE.OrthographicCamera;
  frames: number;
}

const lightFrom = new THREE.Vector3();

// Device pixels per CSS pixel the views draw at: sharp on a phone, cheap on a slow one.
const MAX_RATIO = 2;

export class ViewPainter {
  private views: View[] = [];
  private readonly painters = new Map<string, Painter>();

  // A key light over the view camera's shoulder, on only while a view draws: the turning model
  // is lit from the front whichever way the camera has swung.
  private readonly key = new THREE.DirectionalLight(0xfff6e6, 1.6);

  constructor(private readonly mirror: SceneMirror) {
    this.key.visible = false;
    mirror.scene.add(this.key, this.key.target);
  }

  setViews(views: ViewChange[]): void {
    this.views = views;
  }

  /** Views drawn so far into each target, for the page hook. */
  drawn(): Record<string, number> {
    return Object.fromEntries([...this.painters].map(([target, p]) => [target, p.frames]));
  }

  /** The canvas showing a target now (null when it is not on screen). */
  canvasOf(target: string): HTMLCanvasElement | null {
    const p = this.painters.get(target);
    return p && p.canvas.isConnected ? p.canvas : null;
  }

  /**
   * Draws every view whose target an element shows. `nodeOf` gives the element's node;
   * `ratio` is CSS pixels per device pixel (element rects are in device pixels).
   */
  draw(elements: UiElement[], nodeOf: (id: number) => HTMLElement | null, ratio: number): void {
    const shown = new Set<string>();
    for (const view of this.views) {
      const element = elements.find((e) => e.sprite === view.target && (e.kind === 'image' || e.kind === 'button'));
      const node = element && nodeOf(element.id);
      if (!element || !node || element.w <= 0 || element.h <= 0) continue;
      shown.add(view.target);
      const painter = this.painterFor(view.target);
      if (painter.canvas.parentElement !== node) node.append(painter.canvas);
      const cssWidth = element.w * ratio;
      const cssHeight = element.h * ratio;
      const scale = Math.min(window.devicePixelRatio || 1, MAX_RATIO);
      const width = Math.max(1, Math.round(cssWidth * scale));
      const height = Math.max(1, Math.round(cssHeight * scale));
      if (painter.canvas.width !== width || painter.canvas.height !== height) painter.renderer.setSize(width, height, false);
      this.render(painter, view.camera, width / height);
    }
    // A view no element shows any more stops drawing; its canvas leaves the page with its node.
    for (const [target, painter] of this.painters) if (!shown.has(target)) painter.canvas.remove();
  }

  private painterFor(target: string): Painter {
    let painter = this.painters.get(target);
    if (painter) return painter;
    const canvas = document.createElement('canvas');
    canvas.className = 'ui-view';
    canvas.dataset.view = target;
    const renderer = new THREE.WebGLRenderer({ canvas, alpha: true, antialias: true, preserveDrawingBuffer: true });
    renderer.setPixelRatio(1);
    renderer.setClearColor(0x000000, 0);
    painter = {
      canvas,
      renderer,
      perspective: new THREE.PerspectiveCamera(50, 1, 0.3, 500),
      orthographic: new THREE.OrthographicCamera(-1, 1, 1, -1, 0.3, 500),
      frames: 0,
    };
    this.painters.set(target, painter);
    return painter;
  }

  // The engine's camera in three.js axes (z flipped; rotations flip x and y), the picture's own
  // aspect, the main view's sky and fog left out.
  private render(p: Painter, c: CameraChange, aspect: number): void {
    const camera = c.orthographic ? p.orthographic : p.perspective;
    const [x, y, z] = c.position;
    const [qx, qy, qz, qw] = c.rotation;
    camera.position.set(x, y, -z);
    camera.quaternion.set(-qx, -qy, qz, qw);
    if (c.orthographic) {
      const half = c.size;
      p.orthographic.top = half;
      p.orthographic.bottom = -half;
      p.orthographic.left = -half * aspect;
      p.orthographic.right = half * aspect;
    } else {
      p.perspective.fov = c.fov;
      p.perspective.aspect = aspect;
    }
    camera.near = c.near;
    camera.far = c.far;
    camera.updateProjectionMatrix();
    const scene = this.mirror.scene;
    const { background, fog } = scene;
    scene.background = null;
    scene.fog = null;
    // Up, left and behind the camera, pointing where it looks.
    camera.updateMatrixWorld();
    this.key.position.copy(lightFrom.set(-0.6, 0.9, 0.5).applyQuaternion(camera.quaternion).multiplyScalar(10).add(camera.position));
    this.key.target.position.copy(lightFrom.set(0, 0, -10).applyQuaternion(camera.quaternion).add(camera.position));
    this.key.target.updateMatrixWorld();
    this.key.visible = true;
    try {
      p.renderer.render(scene, camera);
    } finally {
      this.key.visible = false;
      scene.background = background;
      scene.fog = fog;
    }
    p.frames += 1;
  }
}
