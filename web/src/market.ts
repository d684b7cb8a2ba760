// The market's models: pastures (grass, fences, gate, sign), the pay pads, the cashier's booth
// with its station mat, its "$" ring and the tray the cash piles on, the banknotes and the arch
// customers come through. Same conventions as models.ts: three.js axes (the model's front, the
// engine's +z, is three's −z), metres, standing on y = 0 unless the model is a unit box the
// content scales. Static props become one vertex-coloured mesh each (merge); unit boxes the
// content stretches (fences, pasture grass, the cash tray) rebuild their parts in metres for
// each size they are given, shared by every copy of that size (fit), so posts and tufts keep
// their own size.
import * as THREE from 'three';

import { faceScreenUp, fittedGeometry, geometries, group, part, placed, rod, screenUp, seeded, vertexColoured, type V3 } from './parts';
import { dollar } from './sprites';
import { faceDecal, floorDecal, svgTexture } from './textures';

const ink = '#2b1a0e';
const wood = 0xb9773f;
const woodLight = 0xe0b07a;
const woodDark = 0x7a4a24;
const gold = 0xf2b531;

// ---------------------------------------------------------------- stretched unit boxes

// A unit box with white vertex colours: what a fitted model draws until it knows its size.
const whiteBox = (() => {
  const g = geometries.box.clone().toNonIndexed();
  g.setAttribute('color', new THREE.Float32BufferAttribute(new Array(g.getAttribute('position').count * 3).fill(1), 3));
  return g;
})();

type Fitter = (size: THREE.Vector3) => THREE.Mesh[];

// A model that is one mesh whose geometry is rebuilt (once per size, shared) from parts laid
// out in metres. SceneMirror calls userData.fit with the object's scale from the snapshot.
function fitted(name: string, materialOf: () => THREE.Material, layout: Fitter): THREE.Group {
  const root = new THREE.Group();
  const mesh = new THREE.Mesh(whiteBox, materialOf());
  root.add(mesh);
  root.userData.fit = (scale: THREE.Vector3) => {
    if (!(scale.x > 0 && scale.y > 0 && scale.z > 0)) return;
    const key = `${name} ${scale.x.toFixed(2)} ${scale.y.toFixed(2)} ${scale.z.toFixed(2)}`;
    if (mesh.userData.fitted === key) return;
    mesh.userData.fitted = key;
    let geometry = fittedGeometries.get(key);
    if (!geometry) {
      geometry = fittedGeometry(layout(scale), scale);
      fittedGeometries.set(key, geometry);
    }
    mesh.geometry = geometry;
  };
  return root;
}
const fittedGeometries = new Map<string, THREE.BufferGeometry>();

// Posts and two rails along the box's long side; the renderer's colour (the wood) tints them.
function fence(): THREE.Group {
  return fitted('Fence', () => vertexColoured, (s) => {
    const alongX = s.x >= s.z;
    const length = alongX ? s.x : s.z;
    const depth = Math.min(alongX ? s.z : s.x, 0.3);
    const h = s.y;
    const at = (u: number, y: number): V3 => (alongX ? [u, y, 0] : [0, y, u]);
    const size = (u: number, y: number, d: number): V3 => (alongX ? [u, y, d] : [d, y, u]);
    const parts: THREE.Mesh[] = [];
    const posts = Math.max(2, Math.ceil(length / 2) + 1);
    const post = Math.min(0.2, length / 2);
    for (let i = 0; i < posts; ++i) {
      const u = -length / 2 + post / 2 + ((length - post) * i) / (posts - 1);
      parts.push(part('box', 0xbfbfbf, size(post, h, Math.max(depth, post)), at(u, 0)));
      parts.push(part('pyramid', 0xa8a8a8, size(post * 1.2, 0.12, Math.max(depth, post) * 1.2), at(u, h / 2 + 0.06)));
    }
    for (const y of [0.4, 0.8]) parts.push(part('box', 0xffffff, size(length, Math.min(0.18, h * 0.2), depth * 0.55), at(0, -h / 2 + h * y)));
    return parts;
  });
}

// A pasture's own grass: a fresher green than the market floor with darker tufts. The renderer's
// colour, when it gives one, takes the place of the green (the tufts stay a shade darker).
function pastureGround(): THREE.Group {
  const root = fitted('PastureGround', () => new THREE.MeshLambertMaterial({ color: 0x8fd35f, vertexColors: true, flatShading: true }), (s) => {
    const top = s.y / 2;
    const parts: THREE.Mesh[] = [part('box', 0xffffff, [s.x, s.y, s.z], [0, 0, 0])];
    const random = seeded(s.x * 131 + s.z * 17);
    const tufts = Math.round(Math.min(140, Math.max(6, s.x * s.z * 0.45)));
    for (let i = 0; i < tufts; ++i) {
      const x = (random() - 0.5) * (s.x - 0.8);
      const z = (random() - 0.5) * (s.z - 0.8);
      const shade = random() < 0.3 ? 0.62 : 0.76;
      for (let j = 0; j < 3; ++j) {
        const hgt = 0.16 + random() * 0.14;
        const at: V3 = [x + (random() - 0.5) * 0.2, top + hgt / 2, z + (random() - 0.5) * 0.2];
        const lean: V3 = [(random() - 0.5) * 0.5, random() * 3, (random() - 0.5) * 0.5];
        parts.push(part('pyramid', Math.round(shade * 255) * 0x010101, [0.09, hgt, 0.09], at, lean));
      }
    }
    // A few lighter patches, flat on the grass.
    for (let i = 0; i < Math.min(10, tufts / 6); ++i)
      parts.push(part('disc', 0xffffff, [0.7 + random(), 0.01, 0.5 + random() * 0.6],
        [(random() - 0.5) * (s.x - 1.5), top + 0.006, (random() - 0.5) * (s.z - 1.5)]));
    return parts;
  });
  (root.children[0] as THREE.Mesh).userData.paint = true;
  return root;
}

// The tray under the cash grid: a cream plate with a wooden rim, flat on the floor.
function collectArea(): THREE.Group {
  return fitted('CollectArea', () => vertexColoured, (s) => {
    const top = 0.02 * s.y;
    const rim = Math.min(0.14, Math.min(s.x, s.z) / 6);
    const parts: THREE.Mesh[] = [part('box', 0xf3e7c4, [s.x, top, s.z], [0, top / 2, 0])];
    const rimColour = 0x9a6a3a;
    parts.push(part('box', rimColour, [s.x, 0.05, rim], [0, 0.025, s.z / 2 - rim / 2]));
    parts.push(part('box', rimColour, [s.x, 0.05, rim], [0, 0.025, -s.z / 2 + rim / 2]));
    parts.push(part('box', rimColour, [rim, 0.05, s.z], [s.x / 2 - rim / 2, 0.025, 0]));
    parts.push(part('box', rimColour, [rim, 0.05, s.z], [-s.x / 2 + rim / 2, 0.025, 0]));
    // Light stripes across the plate, so it reads as a tray and not a floor tile.
    const stripes = Math.max(1, Math.floor(s.x / 0.6));
    for (let i = 0; i < stripes; ++i)
      parts.push(part('box', 0xe3d2a4, [0.12, 0.004, s.z - rim * 2.4], [-s.x / 2 + ((i + 0.5) * s.x) / stripes, top + 0.002, 0]));
    return parts;
  });
}

// ---------------------------------------------------------------- pasture props

// The way into a pasture: two stout posts either side of the 3 m opening under a double
// crossbar, braced at the corners, with a red-roofed plank on top that reads from above.
function pastureGate(): THREE.Group {
  const post = (x: number) => [
    part('box', woodDark, [0.3, 2.3, 0.3], [x, 1.15, 0]),
    part('box', 0x5e3a1c, [0.38, 0.12, 0.38], [x, 0.06, 0]),
    part('pyramid', 0x5e3a1c, [0.4, 0.2, 0.4], [x, 2.4, 0], [0, Math.PI / 4, 0]),
  ];
  const root = group(
    ...post(1.6), ...post(-1.6),
    part('box', wood, [3.8, 0.22, 0.24], [0, 2.08, 0]),
    part('box', wood, [3.3, 0.14, 0.18], [0, 1.72, 0]),
    part('box', woodLight, [3.8, 0.05, 0.26], [0, 2.215, 0]),
    rod('box', wood, 0.12, [1.45, 1.3, 0], [0.9, 1.72, 0]), // corner braces
    rod('box', wood, 0.12, [-1.45, 1.3, 0], [-0.9, 1.72, 0]),
    part('box', 0xf1d9a8, [1.2, 0.36, 0.08], [0, 2.45, 0]), // the plank on top
    part('box', 0xc0392b, [1.34, 0.06, 0.3], [0, 2.66, 0]),
  );
  root.userData.merge = true;
  return root;
}

// A board on a post; the kind's picture (a world sprite) rides on its face and bounces with it.
function pastureSign(): THREE.Group {
  const frame = 0x8a5a2b;
  const root = group(
    part('box', woodDark, [0.16, 1.9, 0.14], [0, 0.95, 0.1]),
    part('box', 0xfbe6bb, [1.6, 1.0, 0.08], [0, 2.3, 0]),
    part('box', frame, [1.72, 0.1, 0.12], [0, 2.83, 0]),
    part('box', frame, [1.72, 0.1, 0.12], [0, 1.77, 0]),
    part('box', frame, [0.1, 1.1, 0.12], [0.83, 2.3, 0]),
    part('box', frame, [0.1, 1.1, 0.12], [-0.83, 2.3, 0]),
    part('box', 0xc0392b, [1.84, 0.07, 0.3], [0, 2.91, 0.02]), // a little roof
  );
  root.userData.merge = true;
  // Pictures whose centre lies on the board ride with it, just in front of its face.
  root.userData.carry = { min: [-0.9, 1.7, -0.5], max: [0.9, 2.9, 0.5], face: -0.075 } satisfies Carry;
  return root;
}

export interface Carry {
  min: V3; // the box (model space) a sprite's centre must lie in to ride on the model
  max: V3;
  face: number; // a riding sprite is kept in front of this z (three's −z is the front)
}

// ---------------------------------------------------------------- pads and the cashier

const payPadPicture =
  `<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>` +
  `<rect x='2' y='2' width='96' height='96' rx='12' fill='#2f8a57' stroke='#1b5a37' stroke-width='3'/>` +
  `<rect x='9' y='9' width='82' height='82' rx='8' fill='none' stroke='#ffe08a' stroke-width='3.5' stroke-dasharray='9 6'/>` +
  `<circle cx='50' cy='52' r='27' fill='rgba(0,0,0,0.25)'/><circle cx='50' cy='50' r='27' fill='#f6c343' stroke='${ink}' stroke-width='3'/>` +
  `<circle cx='50' cy='50' r='20' fill='#ffd95e' stroke='#d89a18' stroke-width='2'/>` +
  dollar(50, 50, 30, '#fff6c8') +
  `</svg>`;

// A square floor mark: a base and its picture on top, the picture turned by quarter turns to
// read upright on the screen whichever way the mark is laid.
export function floorMark(size: number, top: number, base: number, picture: THREE.Texture): THREE.Group {
  const turn = group(floorDecal(picture, size, size, top));
  const root = group(part('box', base, [size, top - 0.002, size], [0, (top - 0.002) / 2, 0]), turn);
  root.userData.merge = true;
  root.userData.tick = (self: THREE.Object3D) => faceScreenUp(self, turn);
  return root;
}

// A flat tile, its top at 0.04, painted with a coin and its "$".
function payPad(): THREE.Group {
  return floorMark(2.6, 0.04, 0x1b5a37, svgTexture('PayPad', payPadPicture, 512));
}

const stationPicture =
  `<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>` +
  `<rect x='2' y='2' width='96' height='96' rx='14' fill='#3f7fb5' stroke='#24517a' stroke-width='3'/>` +
  `<rect x='9' y='9' width='82' height='82' rx='10' fill='none' stroke='#fff' stroke-width='3' stroke-dasharray='8 6'/>` +
  // a till: its screen with the "$", the body, the drawer
  `<rect x='33' y='24' width='34' height='18' rx='3' fill='#9be7a8' stroke='${ink}' stroke-width='3'/>` +
  dollar(50, 33, 13, '#2e8b3e', '#1b5a2a') +
  `<path d='M26 48H74L80 72H20Z' fill='#fff' stroke='${ink}' stroke-width='3' stroke-linejoin='round'/>` +
  `<path d='M34 55h8M46 55h8M58 55h8M32 63h8M46 63h8M60 63h8' stroke='#7a8b99' stroke-width='3.5' stroke-linecap='round'/>` +
  `<rect x='18' y='72' width='64' height='10' rx='2' fill='#f6c343' stroke='${ink}' stroke-width='3'/>` +
  `</svg>`;

// The mat in front of the booth where the player stands to take the payments; top at 0.03.
function cashierStation(): THREE.Group {
  return floorMark(2, 0.03, 0x24517a, svgTexture('CashierStation', stationPicture, 512));
}

// A person standing still: the seller behind the counter.
function seller(): THREE.Group {
  const skin = 0xe0b48a;
  return group(
    part('box', 0x34495e, [0.42, 0.85, 0.24], [0, 0.43, 0]),
    part('box', 0x2e9e6b, [0.56, 0.62, 0.32], [0, 1.16, 0]),
    part('box', 0xf5f0e6, [0.44, 0.5, 0.04], [0, 1.05, -0.17]), // apron
    part('box', 0x2e9e6b, [0.14, 0.5, 0.16], [0.35, 1.2, -0.06], [0.5, 0, 0.1]),
    part('box', 0x2e9e6b, [0.14, 0.5, 0.16], [-0.35, 1.2, -0.06], [0.5, 0, -0.1]),
    part('box', skin, [0.3, 0.32, 0.3], [0, 1.65, 0]),
    part('box', 0x222222, [0.06, 0.06, 0.02], [0.07, 1.69, -0.16]),
    part('box', 0x222222, [0.06, 0.06, 0.02], [-0.07, 1.69, -0.16]),
    part('box', 0x5a3a1e, [0.32, 0.1, 0.32], [0, 1.84, 0.01]), // hair
    part('cylinder', 0xf2f2f2, [0.36, 0.1, 0.36], [0, 1.93, 0.01]), // a flat cap
    part('box', 0xc0392b, [0.3, 0.04, 0.16], [0, 1.9, -0.2]),
  );
}

// The booth: a counter 2.4 × 1.1 × 1.0 with a till, the seller behind it, a striped awning over
// the back; the customers' side is the front.
function cashier(): THREE.Group {
  const planks = [-1.0, -0.6, -0.2, 0.2, 0.6, 1.0].map((x, i) => part('box', i % 2 ? 0xa8682f : 0xc78445, [0.4, 0.82, 0.04], [x, 0.5, -0.51]));
  const awning: THREE.Object3D[] = [];
  const stripes = 6;
  for (let i = 0; i < stripes; ++i) {
    const x = -1.35 + (2.7 * (i + 0.5)) / stripes;
    awning.push(part('box', i % 2 ? 0xf5f0e6 : 0xd84a3a, [2.7 / stripes, 0.06, 1.3], [x, 0, 0]));
    awning.push(part('box', i % 2 ? 0xf5f0e6 : 0xd84a3a, [2.7 / stripes, 0.22, 0.04], [x, -0.12, -0.65])); // valance
  }
  const sellerNode = seller();
  sellerNode.position.set(0, 0, 0.85);
  sellerNode.userData.piece = true;
  const root = group(
    part('box', wood, [2.4, 1.0, 1.0], [0, 0.5, 0]),
    ...planks,
    part('box', woodLight, [2.5, 0.1, 1.1], [0, 1.05, 0]),
    // the till, its screen toward the seller, a "$" coin stack by it
    part('box', 0x4a5568, [0.5, 0.26, 0.4], [0.62, 1.23, 0.08]),
    part('box', 0x2d3748, [0.44, 0.2, 0.06], [0.62, 1.44, 0.22], [-0.4, 0, 0]),
    part('box', 0x9be7a8, [0.36, 0.14, 0.01], [0.62, 1.44, 0.185], [-0.4, 0, 0]),
    part('box', gold, [0.42, 0.06, 0.12], [0.62, 1.12, -0.14]),
    part('disc', gold, [0.2, 0.05, 0.2], [-0.55, 1.125, -0.1]),
    part('disc', 0xffd95e, [0.2, 0.05, 0.2], [-0.55, 1.175, -0.1]),
    part('disc', gold, [0.2, 0.05, 0.2], [-0.5, 1.225, -0.08]),
    // awning posts at the back corners and the striped roof, its front edge lower
    part('box', woodDark, [0.12, 2.9, 0.12], [1.25, 1.45, 1.3]),
    part('box', woodDark, [0.12, 2.9, 0.12], [-1.25, 1.45, 1.3]),
    placed([0, 2.85, 0.75], [-0.22, 0, 0], ...awning),
    sellerNode,
  );
  root.userData.merge = true;
  root.userData.tick = (_root: THREE.Object3D, time: number) => {
    sellerNode.rotation.y = Math.sin(time * 0.7) * 0.25; // the seller looks along the line
    sellerNode.position.y = Math.abs(Math.sin(time * 1.4)) * 0.02;
  };
  return root;
}

const coinPicture =
  `<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>` +
  `<circle cx='50' cy='50' r='44' fill='#ffd95e' stroke='#d89a18' stroke-width='5'/>` +
  dollar(50, 50, 58, '#fff6c8', '#b5790f') +
  `</svg>`;

// Over the station while payments wait: a golden ring around a "$" coin, turned toward the
// camera and swaying a little either way, bobbing and gently pulsing; it pops in when shown. The
// ring floats at y 2.2 above the model's origin.
function cashierEffect(): THREE.Group {
  const coin = svgTexture('CashierCoin', coinPicture, 256);
  // Unlit, so it glows whatever the light.
  const glow = (mesh: THREE.Mesh, color: number) => {
    mesh.material = new THREE.MeshBasicMaterial({ color });
    return mesh;
  };
  const face = (back: boolean) => {
    const d = faceDecal(coin, 0.8, 0.8, [0, 0, back ? 0.03 : -0.03], back);
    d.material = new THREE.MeshBasicMaterial({ map: coin, alphaTest: 0.5 });
    return d;
  };
  const spin = group(
    glow(part('ring', gold, [0.6, 0.6, 0.9], [0, 0, 0]), 0xffc93c),
    glow(part('disc', 0xf6c343, [0.82, 0.05, 0.82], [0, 0, 0], [Math.PI / 2, 0, 0]), 0xe8a92a),
    face(false),
    face(true),
  );
  const float = group(spin);
  float.position.y = 2.2;
  const root = group(float);
  root.userData.appear = 'Appear';
  root.userData.tick = (self: THREE.Object3D, time: number) => {
    // Its face (−z) toward the camera: against the screen's up, in the model's own frame.
    const toward = facing.copy(screenUp).negate().applyQuaternion(inverseTurn.copy(self.quaternion).invert());
    spin.rotation.y = Math.atan2(-toward.x, -toward.z) + Math.sin(time * 1.8) * 0.55;
    float.position.y = 2.2 + Math.sin(time * 2.2) * 0.08;
    float.scale.setScalar(1 + 0.08 * Math.sin(time * Math.PI * 2 * 1.2));
  };
  return root;
}

const facing = new THREE.Vector3();
const inverseTurn = new THREE.Quaternion();

// A bundle of notes 0.5 × 0.05 × 0.25 centred on its origin: green with a paler top panel, the
// round medallion and a paper band.
function banknote(): THREE.Group {
  const root = group(
    part('box', 0x3f9b45, [0.5, 0.05, 0.25], [0, 0, 0]),
    part('box', 0x79cf73, [0.44, 0.006, 0.19], [0, 0.026, 0]),
    part('disc', 0x2e7d32, [0.11, 0.008, 0.11], [0.09, 0.029, 0]),
    part('box', 0xf5e6b8, [0.07, 0.056, 0.256], [-0.1, 0, 0]),
  );
  root.userData.merge = true;
  return root;
}

const marketPicture =
  `<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 400 100'>` +
  `<rect x='3' y='3' width='394' height='94' rx='14' fill='#f1d9a8' stroke='#7a4a24' stroke-width='6'/>` +
  `<text x='200' y='72' text-anchor='middle' font-family='Arial Black, Arial, Helvetica, sans-serif' font-weight='900' ` +
  `font-size='64' fill='#c0392b' stroke='${ink}' stroke-width='3' paint-order='stroke' letter-spacing='6'>MARKET</text>` +
  `</svg>`;

// The arch customers come in and leave by: two posts either side of a 4 m opening, a beam, a
// little gable and a hanging board, painted on both faces.
function marketGate(): THREE.Group {
  const board = svgTexture('MarketGate', marketPicture, 128, 4);
  const post = (x: number) => [
    part('box', woodDark, [0.36, 3.6, 0.36], [x, 1.8, 0]),
    part('box', wood, [0.5, 0.3, 0.5], [x, 0.15, 0]),
    part('pyramid', 0x5e3a1c, [0.5, 0.3, 0.5], [x, 3.75, 0], [0, Math.PI / 4, 0]),
  ];
  const root = group(
    ...post(2.3), ...post(-2.3),
    part('box', wood, [5.3, 0.32, 0.4], [0, 3.4, 0]),
    rod('box', 0xc0392b, 0.12, [-2.55, 3.58, 0], [0, 4.3, 0]),
    rod('box', 0xc0392b, 0.12, [2.55, 3.58, 0], [0, 4.3, 0]),
    part('box', 0x7a4a24, [0.04, 0.3, 0.04], [1.1, 3.1, 0]), // the board's ropes
    part('box', 0x7a4a24, [0.04, 0.3, 0.04], [-1.1, 3.1, 0]),
    part('box', 0xf1d9a8, [2.8, 0.7, 0.08], [0, 2.6, 0]),
    faceDecal(board, 2.8, 0.7, [0, 2.6, -0.045]),
    faceDecal(board, 2.8, 0.7, [0, 2.6, 0.045], true),
  );
  root.userData.merge = true;
  return root;
}

export const marketModels: Record<string, () => THREE.Object3D> = {
  Fence: fence,
  PastureGround: pastureGround,
  PastureGate: pastureGate,
  PastureSign: pastureSign,
  PayPad: payPad,
  Cashier: cashier,
  CashierStation: cashierStation,
  CashierEffect: cashierEffect,
  CollectArea: collectArea,
  Banknote: banknote,
  MarketGate: marketGate,
};
