// The ranch's landmarks beyond the market: the upgrade point (its mat and signpost), the horse
// stable with its horse and mat, the world exit's gate and its padlock sign, and the waterfall
// at the edge of the wild. Same conventions as models.ts: three.js axes (the model's front, the
// engine's +z, is three's −z), metres, standing on y = 0. Static parts merge into one
// vertex-coloured mesh per model; boards that must read turn by quarter turns to face the
// camera; the waterfall's water is a texture its material scrolls.
import * as THREE from 'three';

import { floorMark } from './market';
import { faceScreenUp, group, material, part, rod, seeded } from './parts';
import { faceDecal, materialTextures, placeTexture, svgTexture } from './textures';

const ink = '#2b1a0e';
const wood = 0xb9773f;
const woodDark = 0x7a4a24;
const woodLight = 0xe0b07a;

// Turns `node` by the quarter turn that shows its front (−z, where its pictures face) most
// nearly toward the camera.
function faceCamera(root: THREE.Object3D, node: THREE.Object3D): void {
  faceScreenUp(root, node);
  node.rotation.y += Math.PI;
}

// A piece of its own (merged apart from the body) that the tick turns.
function turning(...parts: THREE.Object3D[]): THREE.Group {
  const g = group(...parts);
  g.userData.piece = true;
  return g;
}

// ---------------------------------------------------------------- the upgrade point

const upgradeMatPicture =
  `<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>` +
  `<rect x='2' y='2' width='96' height='96' rx='14' fill='#7b4fc4' stroke='#4a2d80' stroke-width='3'/>` +
  `<rect x='9' y='9' width='82' height='82' rx='10' fill='none' stroke='#ffe08a' stroke-width='3' stroke-dasharray='8 6'/>` +
  `<circle cx='50' cy='52' r='31' fill='rgba(0,0,0,0.22)'/><circle cx='50' cy='50' r='31' fill='#a57ae8' stroke='${ink}' stroke-width='3'/>` +
  `<path d='M50 24L71 48H59V74H41V48H29Z' fill='#ffd54f' stroke='${ink}' stroke-width='3.5' stroke-linejoin='round'/>` +
  `<path d='M50 31L63 46H55V68' fill='none' stroke='#fff3b0' stroke-width='3' stroke-linecap='round' stroke-linejoin='round'/>` +
  `</svg>`;

// The signpost's board: a backpack (capacity) and a boot (speed), each with a small up arrow.
const upgradeSignPicture =
  `<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 200 100'>` +
  `<rect x='3' y='3' width='194' height='94' rx='14' fill='#f1d9a8' stroke='#7a4a24' stroke-width='6'/>` +
  // the backpack
  `<path d='M42 30Q42 18 54 18Q66 18 66 30' fill='none' stroke='${ink}' stroke-width='7'/>` +
  `<rect x='30' y='28' width='48' height='56' rx='13' fill='#b5733a' stroke='${ink}' stroke-width='4'/>` +
  `<rect x='40' y='52' width='28' height='22' rx='6' fill='#d08c4c' stroke='${ink}' stroke-width='3'/>` +
  // the boot
  `<path d='M118 20H142V62Q142 66 146 67L168 72Q178 75 178 84H118Z' fill='#8a5a2b' stroke='${ink}' stroke-width='4' stroke-linejoin='round'/>` +
  `<path d='M118 78H178' stroke='${ink}' stroke-width='4'/><path d='M122 30H138' stroke='#d9b26f' stroke-width='4'/>` +
  // up arrows
  `<path d='M88 44L96 34L104 44H99V58H93V44Z' fill='#43a047' stroke='${ink}' stroke-width='2.5' stroke-linejoin='round'/>` +
  `<path d='M182 40L188 32L194 40H190V52H186V40Z' fill='#43a047' stroke='${ink}' stroke-width='2' stroke-linejoin='round'/>` +
  `</svg>`;

// A 2.2 m mat (top at 0.03) with the up arrow, and beside it a signpost with the backpack and
// the boot, its board turned toward the camera.
function upgradeStation(): THREE.Group {
  const mat = floorMark(2.2, 0.03, 0x4a2d80, svgTexture('UpgradeStation', upgradeMatPicture, 512));
  const matTick = mat.userData.tick as (self: THREE.Object3D) => void;
  const board = turning(
    part('box', woodLight, [1.3, 0.66, 0.08], [0, 0, 0]),
    part('box', woodDark, [1.4, 0.08, 0.12], [0, 0.37, 0]),
    faceDecal(svgTexture('UpgradeSign', upgradeSignPicture, 128, 2), 1.2, 0.6, [0, 0, -0.045]),
    faceDecal(svgTexture('UpgradeSign', upgradeSignPicture, 128, 2), 1.2, 0.6, [0, 0, 0.045], true),
  );
  board.position.set(0, 1.55, 0);
  const post = group(
    part('box', woodDark, [0.12, 1.9, 0.12], [0, 0.95, 0]),
    part('box', 0x5e3a1c, [0.22, 0.1, 0.22], [0, 0.05, 0]),
    board,
  );
  post.position.set(1.55, 0, -0.7);
  const root = group(mat, post);
  root.userData.merge = true;
  root.userData.tick = (self: THREE.Object3D) => {
    matTick(self);
    faceCamera(self, board);
  };
  return root;
}

// ---------------------------------------------------------------- the stable

const horseshoe = (cx: number, cy: number, r: number, fill: string) =>
  `<path d='M${cx - r} ${cy + r}V${cy}A${r} ${r} 0 0 1 ${cx + r} ${cy}V${cy + r}' fill='none' stroke='${ink}' stroke-width='${r * 0.62}' stroke-linecap='round'/>` +
  `<path d='M${cx - r} ${cy + r}V${cy}A${r} ${r} 0 0 1 ${cx + r} ${cy}V${cy + r}' fill='none' stroke='${fill}' stroke-width='${r * 0.38}' stroke-linecap='round'/>` +
  [-0.72, -0.35, 0.35, 0.72].map((k) => {
    const a = (k * Math.PI) / 1.6;
    return `<circle cx='${(cx + Math.sin(a) * r).toFixed(1)}' cy='${(cy - Math.cos(a) * r * 0.9 + 2).toFixed(1)}' r='${(r * 0.08).toFixed(1)}' fill='${ink}'/>`;
  }).join('');

const stableMatPicture =
  `<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>` +
  `<rect x='2' y='2' width='96' height='96' rx='12' fill='#e2bf5e' stroke='#9a7420' stroke-width='3'/>` +
  Array.from({ length: 22 }, (_, i) => {
    const r = seeded(i * 7 + 3);
    const x = 8 + r() * 84;
    const y = 8 + r() * 84;
    const a = r() * Math.PI;
    return `<path d='M${x.toFixed(1)} ${y.toFixed(1)}l${(Math.cos(a) * 9).toFixed(1)} ${(Math.sin(a) * 9).toFixed(1)}' stroke='#c9a03c' stroke-width='2' stroke-linecap='round'/>`;
  }).join('') +
  `<rect x='9' y='9' width='82' height='82' rx='8' fill='none' stroke='#8a5a2b' stroke-width='3' stroke-dasharray='9 6'/>` +
  `<circle cx='50' cy='52' r='29' fill='rgba(0,0,0,0.2)'/><circle cx='50' cy='50' r='29' fill='#8a5a2b' stroke='${ink}' stroke-width='3'/>` +
  horseshoe(50, 48, 15, '#d7dde3') +
  `</svg>`;

// A 2.4 m straw mat (top at 0.03) with a horseshoe.
function stableStation(): THREE.Group {
  return floorMark(2.4, 0.03, 0x9a7420, svgTexture('StableStation', stableMatPicture, 512));
}

const stableEmblemPicture =
  `<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>` +
  `<circle cx='50' cy='50' r='46' fill='#f5f0e6' stroke='${ink}' stroke-width='4'/>` + horseshoe(50, 46, 22, '#c9a03c') + `</svg>`;

// A triangle (a gable end) in the x-y plane, base `width` on y = 0, apex `height` up, `depth` thick.
function gable(color: number, width: number, height: number, depth: number): THREE.Mesh {
  const shape = new THREE.Shape();
  shape.moveTo(-width / 2, 0);
  shape.lineTo(width / 2, 0);
  shape.lineTo(0, height);
  shape.closePath();
  const geometry = new THREE.ExtrudeGeometry(shape, { depth, bevelEnabled: false });
  geometry.translate(0, 0, -depth / 2);
  return new THREE.Mesh(geometry, material(color));
}

// An open-fronted shed 4 m wide (x), 5 m deep (z), 3.9 m to the ridge, open at three's +z (the
// engine's −z, toward its mat): red plank walls at the back and on the −x side, a low stall
// wall on the +x side (toward the follow camera, so the horse inside shows), a shingle roof whose
// ridge runs front to back, straw bales, a hay rack and a trough inside, a horseshoe emblem on
// both gables.
function horseStable(): THREE.Group {
  const red = 0xb23a2a;
  const redDark = 0x8e2a1e;
  const white = 0xf3efe4;
  const roof = 0x5a4a42;
  const w = 4;
  const d = 5;
  const eave = 3.0;
  const ridge = 3.9;
  const parts: THREE.Object3D[] = [];
  parts.push(part('box', 0xc9a86a, [w, 0.06, d], [0, 0.03, 0])); // packed earth
  // the back wall (−z) and the closed side (−x) in planks, a white cross brace on the back
  for (let i = 0; i < 8; ++i) parts.push(part('box', i % 2 ? red : redDark, [w / 8, eave, 0.12], [-w / 2 + w / 16 + (i * w) / 8, eave / 2, -d / 2]));
  for (let i = 0; i < 10; ++i) parts.push(part('box', i % 2 ? red : redDark, [0.12, eave, d / 10], [-w / 2, eave / 2, -d / 2 + d / 20 + (i * d) / 10]));
  parts.push(rod('box', white, 0.14, [-w / 2 + 0.2, 0.3, -d / 2 + 0.08], [w / 2 - 0.2, 2.7, -d / 2 + 0.08]));
  parts.push(rod('box', white, 0.14, [-w / 2 + 0.2, 2.7, -d / 2 + 0.08], [w / 2 - 0.2, 0.3, -d / 2 + 0.08]));
  // the low stall wall on +x
  for (const y of [0.35, 0.75, 1.1]) parts.push(part('box', white, [0.1, 0.16, d], [w / 2, y, 0]));
  // corner posts, the beams over the open front and the low side
  for (const [x, z] of [[-w / 2, d / 2], [w / 2, d / 2], [w / 2, -d / 2], [-w / 2, -d / 2], [w / 2, 0]] as const)
    parts.push(part('box', white, [0.22, eave, 0.22], [x, eave / 2, z]));
  parts.push(part('box', white, [w + 0.2, 0.22, 0.22], [0, eave - 0.11, d / 2]));
  parts.push(part('box', white, [0.22, 0.22, d], [w / 2, eave - 0.11, 0]));
  // the roof: two slabs meeting at the ridge, overhanging the sides, with shingle lines
  const run = w / 2 + 0.3;
  const rise = (ridge - eave) * (run / (w / 2));
  const slope = Math.atan2(ridge - eave, w / 2);
  const slab = Math.hypot(run, rise);
  for (const side of [1, -1]) {
    const p = part('box', roof, [slab, 0.14, d + 0.6], [(side * run) / 2, ridge - rise / 2 + 0.08, 0]);
    p.rotation.z = -side * slope;
    parts.push(p);
    for (let i = 1; i < 4; ++i) {
      const t = i / 4;
      parts.push(part('box', 0x47382f, [0.06, 0.05, d + 0.62], [side * run * t, ridge - rise * t + 0.16, 0]));
    }
  }
  parts.push(part('box', 0x3e302a, [0.22, 0.14, d + 0.7], [0, ridge + 0.1, 0])); // ridge cap
  // red gables over the back wall and the open front
  for (const z of [d / 2, -d / 2]) {
    const g = gable(red, w, ridge - eave, 0.12);
    g.position.set(0, eave, z);
    parts.push(g);
  }
  // inside: straw bales, a hay rack on the back wall, a trough
  parts.push(part('box', 0xe6c35c, [0.6, 0.5, 1.1], [-1.45, 0.28, -1.6]));
  parts.push(part('box', 0xd9b44a, [0.6, 0.5, 1.1], [-1.45, 0.78, -1.6]));
  parts.push(part('box', 0xe6c35c, [1.1, 0.5, 0.6], [-1.2, 0.28, -0.4]));
  parts.push(part('box', woodDark, [1.6, 0.5, 0.3], [0.3, 1.5, -2.3]));
  parts.push(part('box', 0xe6c35c, [1.5, 0.25, 0.25], [0.3, 1.78, -2.3]));
  parts.push(part('box', wood, [1.4, 0.35, 0.5], [0.3, 0.2, -2.0]));
  parts.push(part('box', 0x3f7fb5, [1.25, 0.05, 0.38], [0.3, 0.36, -2.0]));
  const random = seeded(41);
  for (let i = 0; i < 14; ++i)
    parts.push(part('box', 0xe6c35c, [0.5 + random() * 0.4, 0.03, 0.06], [(random() - 0.5) * (w - 0.8), 0.07, (random() - 0.5) * (d - 0.6)], [0, random() * 3, 0]));
  // the emblems on the gables, facing out front and back
  const emblem = svgTexture('StableEmblem', stableEmblemPicture, 256);
  parts.push(faceDecal(emblem, 0.75, 0.75, [0, eave + 0.33, d / 2 + 0.075], true));
  parts.push(faceDecal(emblem, 0.75, 0.75, [0, eave + 0.33, -d / 2 - 0.075]));
  const root = group(...parts);
  root.userData.merge = true;
  return root;
}

// A saddled horse standing still, 2.4 m nose to tail: a brown coat, dark mane and tail, a red
// blanket under the saddle, stirrups and a bridle. Its head nods and its tail swishes.
function stableHorse(): THREE.Group {
  const coat = 0x8b5a2b;
  const coatDark = 0x6e4520;
  const hair = 0x2b1a0e;
  const leg = (x: number, z: number) => [
    part('box', coat, [0.17, 0.62, 0.2], [x, 0.64, z]),
    part('box', coatDark, [0.14, 0.36, 0.15], [x, 0.2, z]),
    part('box', 0x2b2b2b, [0.17, 0.08, 0.19], [x, 0.04, z]),
  ];
  const head = turning(
    part('box', coat, [0.3, 0.7, 0.36], [0, 0.3, 0], [0.55, 0, 0]), // neck
    part('box', hair, [0.08, 0.72, 0.16], [0, 0.36, 0.18], [0.55, 0, 0]), // mane
    part('box', coatDark, [0.28, 0.3, 0.62], [0, 0.68, -0.42]), // head
    part('box', 0x3a2614, [0.3, 0.08, 0.64], [0, 0.68, -0.42]), // bridle band
    part('box', hair, [0.08, 0.14, 0.08], [0.08, 0.9, -0.2]), // ears
    part('box', hair, [0.08, 0.14, 0.08], [-0.08, 0.9, -0.2]),
    part('box', 0x111111, [0.04, 0.06, 0.06], [0.15, 0.76, -0.42]), // eyes
    part('box', 0x111111, [0.04, 0.06, 0.06], [-0.15, 0.76, -0.42]),
  );
  head.position.set(0, 1.45, -0.78);
  const tail = turning(part('box', hair, [0.14, 0.75, 0.14], [0, -0.32, 0.12], [0.35, 0, 0]));
  tail.position.set(0, 1.42, 0.9);
  const root = group(
    ...leg(0.2, -0.62), ...leg(-0.2, -0.62), ...leg(0.2, 0.66), ...leg(-0.2, 0.66),
    part('box', coat, [0.6, 0.6, 1.75], [0, 1.22, 0.02]), // body
    part('box', 0xc0392b, [0.66, 0.34, 0.7], [0, 1.36, -0.02]), // blanket
    part('box', 0xf2d16b, [0.67, 0.05, 0.72], [0, 1.2, -0.02]), // its gold edge
    part('box', 0x4a2f1b, [0.5, 0.14, 0.56], [0, 1.58, -0.02]), // saddle
    part('box', 0x4a2f1b, [0.14, 0.16, 0.12], [0, 1.7, -0.26]), // the horn
    part('box', 0x3a2614, [0.04, 0.5, 0.06], [0.34, 1.3, -0.02]), // stirrup straps and irons
    part('box', 0x3a2614, [0.04, 0.5, 0.06], [-0.34, 1.3, -0.02]),
    part('box', 0x9aa5b0, [0.1, 0.05, 0.12], [0.36, 1.04, -0.02]),
    part('box', 0x9aa5b0, [0.1, 0.05, 0.12], [-0.36, 1.04, -0.02]),
    head,
    tail,
  );
  root.userData.merge = true;
  root.userData.tick = (_self: THREE.Object3D, time: number) => {
    head.rotation.x = Math.max(0, Math.sin(time * 0.9)) * 0.22; // now and then it lowers its head
    tail.rotation.z = Math.sin(time * 2.3) * 0.25;
  };
  return root;
}

// ---------------------------------------------------------------- the world exit

const exitBoardPicture =
  `<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 300 100'>` +
  `<rect x='4' y='4' width='292' height='92' rx='16' fill='#2e7d32' stroke='#f1d9a8' stroke-width='8'/>` +
  `<rect x='14' y='14' width='272' height='72' rx='10' fill='none' stroke='#a5d6a7' stroke-width='3' stroke-dasharray='10 7'/>` +
  `<path d='M222 34L250 50L222 66Z' fill='#ffd54f' stroke='${ink}' stroke-width='4' stroke-linejoin='round'/>` +
  `<text x='124' y='72' text-anchor='middle' font-family='Arial Black, Arial, Helvetica, sans-serif' font-weight='900' ` +
  `font-size='62' fill='#fff' stroke='${ink}' stroke-width='4' paint-order='stroke' letter-spacing='8'>EXIT</text>` +
  `</svg>`;

// A tall ranch gate: two log posts either side of a 5 m opening (along x), 5 m tall, a double
// beam, corner braces, and the green "EXIT" board on a short post at the top, turned to the
// camera.
function worldExitGate(): THREE.Group {
  const post = (x: number) => [
    part('cylinder', woodDark, [0.5, 5.4, 0.5], [x, 2.7, 0]),
    part('cylinder', 0x5e3a1c, [0.7, 0.4, 0.7], [x, 0.2, 0]),
    part('cone', 0x5e3a1c, [0.62, 0.4, 0.62], [x, 5.6, 0]),
  ];
  const board = turning(
    part('box', 0xf1d9a8, [2.7, 0.95, 0.1], [0, 0, 0]),
    faceDecal(svgTexture('WorldExitBoard', exitBoardPicture, 128, 3), 2.7, 0.9, [0, 0, -0.055]),
    faceDecal(svgTexture('WorldExitBoard', exitBoardPicture, 128, 3), 2.7, 0.9, [0, 0, 0.055], true),
  );
  board.position.set(0, 6.1, 0);
  const root = group(
    ...post(2.75), ...post(-2.75),
    part('box', wood, [6.2, 0.36, 0.42], [0, 5.0, 0]),
    part('box', wood, [5.6, 0.22, 0.3], [0, 4.45, 0]),
    part('box', woodLight, [6.2, 0.06, 0.44], [0, 5.2, 0]),
    rod('box', wood, 0.16, [2.5, 3.6, 0], [1.7, 4.45, 0]),
    rod('box', wood, 0.16, [-2.5, 3.6, 0], [-1.7, 4.45, 0]),
    part('box', woodDark, [0.16, 0.55, 0.16], [0, 5.45, 0]), // the board's post
    board,
  );
  root.userData.merge = true;
  root.userData.tick = (self: THREE.Object3D) => faceCamera(self, board);
  return root;
}

const padlockBoardPicture =
  `<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>` +
  `<rect x='4' y='4' width='92' height='92' rx='12' fill='#f1d9a8' stroke='#7a4a24' stroke-width='6'/>` +
  `<path d='M34 46V34Q34 18 50 18Q66 18 66 34V46' fill='none' stroke='${ink}' stroke-width='12'/><path d='M34 46V34Q34 18 50 18Q66 18 66 34V46' fill='none' stroke='#cfd6dc' stroke-width='6'/>` +
  `<rect x='22' y='42' width='56' height='44' rx='10' fill='#f5b423' stroke='${ink}' stroke-width='4'/>` +
  `<circle cx='50' cy='60' r='6' fill='${ink}'/><path d='M50 62V74' stroke='${ink}' stroke-width='5' stroke-linecap='round'/>` +
  `</svg>`;

// A sign post by the exit with a padlock on its board (the game shows the level needed), turned
// to the camera.
function worldExitInfo(): THREE.Group {
  const board = turning(
    part('box', 0xf1d9a8, [1.0, 1.0, 0.08], [0, 0, 0]),
    part('box', 0xc0392b, [1.12, 0.08, 0.22], [0, 0.54, 0]),
    faceDecal(svgTexture('WorldExitInfo', padlockBoardPicture, 256), 0.96, 0.96, [0, 0, -0.045]),
    faceDecal(svgTexture('WorldExitInfo', padlockBoardPicture, 256), 0.96, 0.96, [0, 0, 0.045], true),
  );
  board.position.set(0, 2.0, 0);
  const root = group(
    part('box', woodDark, [0.16, 2.2, 0.16], [0, 1.1, 0]),
    part('box', 0x5e3a1c, [0.3, 0.12, 0.3], [0, 0.06, 0]),
    board,
  );
  root.userData.merge = true;
  root.userData.tick = (self: THREE.Object3D) => faceCamera(self, board);
  return root;
}

// ---------------------------------------------------------------- the waterfall

// Falling water: light streaks on blue, tall, repeating both ways; each waterfall has its own
// copy so its material's offset moves only it.
function waterTexture(): THREE.CanvasTexture {
  const canvas = document.createElement('canvas');
  canvas.width = 64;
  canvas.height = 256;
  const g = canvas.getContext('2d')!;
  const fall = g.createLinearGradient(0, 0, 64, 0);
  fall.addColorStop(0, '#3e8ed0');
  fall.addColorStop(0.5, '#5fb2ea');
  fall.addColorStop(1, '#3e8ed0');
  g.fillStyle = fall;
  g.fillRect(0, 0, 64, 256);
  const random = seeded(5);
  for (let i = 0; i < 46; ++i) {
    const x = random() * 64;
    const y = random() * 256;
    const length = 30 + random() * 70;
    g.strokeStyle = random() < 0.5 ? 'rgba(255,255,255,0.75)' : 'rgba(200,236,255,0.6)';
    g.lineWidth = 1.5 + random() * 3;
    g.lineCap = 'round';
    for (const dy of [0, -256, 256]) {
      // drawn three times so the streaks wrap over the top and bottom edges
      g.beginPath();
      g.moveTo(x, y + dy);
      g.lineTo(x, y + dy + length);
      g.stroke();
    }
  }
  const texture = new THREE.CanvasTexture(canvas);
  texture.colorSpace = THREE.SRGBColorSpace;
  texture.wrapS = texture.wrapT = THREE.RepeatWrapping;
  return texture;
}

// The water's material: the name the game's renderer gives it, whose texture offset scrolls it.
const waterMaterialName = 'WaterfallWater';

// A rock cliff 8 m wide and 7 m tall with a sheet of water falling down its front (three's −z)
// into a round pool with a foam ring, mossy tufts on top: rock and pool fill 5 m front to back,
// centred on the origin (the cliff's back half, the pool's front half).
function waterfall(): THREE.Group {
  const random = seeded(17);
  const rocks: THREE.Object3D[] = [];
  const greys = [0x8c8578, 0x77705f, 0x9a9386, 0x6e6759];
  rocks.push(part('box', 0x7d766a, [7.4, 6.6, 2.2], [0, 3.3, 1.35]));
  for (let i = 0; i < 30; ++i) {
    const size = 1.2 + random() * 1.5;
    const x = (random() - 0.5) * 7.4;
    const y = random() * 6.2 + 0.4;
    if (Math.abs(x) < 1.8) continue; // the water's channel stays clear
    rocks.push(part('rock', greys[i % greys.length], [size * 1.2, size, size * 0.8], [x, y, 0.35 + random() * 0.3], [random() * 3, random() * 3, 0]));
  }
  for (const x of [-1.9, 1.9]) rocks.push(part('rock', 0x6e6759, [1.3, 6.8, 1.1], [x, 3.3, 0.2], [0, x, 0]));
  rocks.push(part('rock', 0x8c8578, [4.2, 1.2, 2.0], [0, 6.8, 0.9])); // the lip over the fall
  for (let i = 0; i < 10; ++i)
    rocks.push(part('sphere', i % 2 ? 0x4d9e45 : 0x3f8a3a, [0.9, 0.5, 0.9], [(random() - 0.5) * 7.2, 6.9 + random() * 0.3, 0.6 + random() * 1.6]));
  // the pool: a ring of stones round the water
  for (let i = 0; i < 16; ++i) {
    const a = (i / 16) * Math.PI * 2;
    const size = 0.45 + random() * 0.35;
    rocks.push(part('rock', greys[i % greys.length], [size * 1.4, size * 0.7, size], [Math.cos(a) * 3.0, size * 0.2, -1.35 + Math.sin(a) * 1.0], [0, a, 0]));
  }
  rocks.push(part('disc', 0x2f78b8, [5.8, 0.06, 2.1], [0, 0.06, -1.35]));
  rocks.push(part('disc', 0x5fb2ea, [4.8, 0.065, 1.6], [0, 0.065, -1.3]));

  const texture = waterTexture();
  texture.repeat.set(1, 2);
  const water = new THREE.Mesh(new THREE.PlaneGeometry(2.8, 6.5), new THREE.MeshBasicMaterial({ map: texture, transparent: true, opacity: 0.93 }));
  water.name = waterMaterialName;
  water.rotation.y = Math.PI; // the plane faces +z; the front is −z
  water.position.set(0, 3.35, 0.05);
  water.userData.keep = true;
  // foam where it lands, bobbing
  const foam = group(
    part('ring', 0xffffff, [1.35, 1.35, 1.0], [0, 0.1, 0], [Math.PI / 2, 0, 0]),
    ...[-1.0, -0.4, 0.3, 0.9].map((x, i) => part('sphere', 0xf5fbff, [0.55 + (i % 2) * 0.2, 0.4, 0.5], [x, 0.25, (i % 2) * 0.2])),
  );
  foam.userData.piece = true;
  foam.position.set(0, 0, -0.5);
  const root = group(...rocks, water, foam);
  root.userData.merge = true;
  root.userData.tick = (_self: THREE.Object3D, time: number) => {
    const placement = materialTextures.get(waterMaterialName);
    placeTexture(texture, placement);
    if (placement) texture.repeat.y *= 2; // two runs of streaks down the sheet
    foam.position.y = Math.sin(time * 5) * 0.04;
    foam.scale.setScalar(1 + Math.sin(time * 3.3) * 0.05);
  };
  return root;
}

export const landmarkModels: Record<string, () => THREE.Object3D> = {
  UpgradeStation: upgradeStation,
  HorseStable: horseStable,
  StableHorse: stableHorse,
  StableStation: stableStation,
  WorldExitGate: worldExitGate,
  WorldExitInfo: worldExitInfo,
  Waterfall: waterfall,
};
