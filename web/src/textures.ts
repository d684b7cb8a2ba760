// Pictures painted onto the world: an SVG drawing rasterised once into a canvas texture (the HUD
// sprites' own drawings for world sprites, the painted faces of pads, mats and signs). The image
// loads asynchronously; the texture is blank until then and updates itself when it arrives.
import * as THREE from 'three';

const cache = new Map<string, THREE.CanvasTexture>();

/**
 * A texture of the SVG text at `size` × `size` pixels (or `size` × `size` × aspect for wide
 * pictures), shared by everything asking for the same key.
 */
export function svgTexture(key: string, svg: string, size = 256, aspect = 1): THREE.CanvasTexture {
  const known = cache.get(key);
  if (known) return known;
  const canvas = document.createElement('canvas');
  canvas.width = Math.round(size * aspect);
  canvas.height = size;
  const texture = new THREE.CanvasTexture(canvas);
  texture.colorSpace = THREE.SRGBColorSpace;
  texture.anisotropy = 4; // floor marks are seen at a slant
  cache.set(key, texture);
  const image = new Image();
  image.onload = () => {
    const g = canvas.getContext('2d')!;
    g.clearRect(0, 0, canvas.width, canvas.height);
    g.drawImage(image, 0, 0, canvas.width, canvas.height);
    texture.needsUpdate = true;
  };
  // An explicit pixel size: an SVG with only a viewBox rasterises at a default size of its own.
  const sized = svg.replace(/^<svg /, `<svg width='${canvas.width}' height='${canvas.height}' `);
  image.src = `data:image/svg+xml,${encodeURIComponent(sized)}`;
  return texture;
}

/** A flat picture lying on the ground (facing up), `width` × `depth` metres, top at `y`. */
export function floorDecal(texture: THREE.Texture, width: number, depth: number, y: number): THREE.Mesh {
  const mesh = new THREE.Mesh(decalPlane, decalMaterial(texture));
  mesh.rotation.x = -Math.PI / 2;
  mesh.scale.set(width, depth, 1);
  mesh.position.y = y;
  mesh.userData.keep = true; // not merged into the model's vertex colours
  return mesh;
}

/** An upright picture facing the model's front (three's −z), `width` × `height` metres. */
export function faceDecal(texture: THREE.Texture, width: number, height: number, at: [number, number, number], back = false): THREE.Mesh {
  const mesh = new THREE.Mesh(decalPlane, decalMaterial(texture));
  if (!back) mesh.rotation.y = Math.PI; // the plane faces +z; the model's front is −z
  mesh.scale.set(width, height, 1);
  mesh.position.set(...at);
  mesh.userData.keep = true;
  return mesh;
}

const decalPlane = new THREE.PlaneGeometry(1, 1);
const decalMaterials = new Map<THREE.Texture, THREE.MeshLambertMaterial>();

// Cut-out rather than blended: a tint (which sets transparency from the renderer's alpha) leaves
// the picture's own edges alone.
function decalMaterial(texture: THREE.Texture): THREE.MeshLambertMaterial {
  let m = decalMaterials.get(texture);
  if (!m) {
    m = new THREE.MeshLambertMaterial({ map: texture, alphaTest: 0.5 });
    decalMaterials.set(texture, m);
  }
  return m;
}

/** Where a material's main texture sits, as the game last moved it: offset and tiling. */
export interface TexturePlacement {
  offset: [number, number];
  scale: [number, number];
}

/**
 * The main-texture placement of every material the scene draws with, by the material's name:
 * a model whose surface scrolls (the waterfall's water) reads its material's entry each frame,
 * whichever object of the scene carries that material.
 */
export const materialTextures = new Map<string, TexturePlacement>();

/** Sets a texture's offset and tiling from the engine's (both keep v upward, as three.js does). */
export function placeTexture(texture: THREE.Texture, placement: TexturePlacement | undefined): void {
  if (!placement) return;
  texture.offset.set(placement.offset[0], placement.offset[1]);
  texture.repeat.set(placement.scale[0], placement.scale[1]);
}
