// Pictures for the UI's sprite names, drawn as inline SVG: a lookup table from sprite name to a
// look. Unknown names get a neutral rounded rectangle tinted by the element's colour.
const svg = (body: string) => `url("data:image/svg+xml,${encodeURIComponent(`<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>${body}</svg>`)}")`;

const gear = `<circle cx='50' cy='50' r='30' fill='none' stroke='#fff' stroke-width='14' stroke-dasharray='12 9'/><circle cx='50' cy='50' r='22' fill='none' stroke='#fff' stroke-width='9'/>`;
const speaker = `<path d='M18 38h16l20-16v56L34 62H18z' fill='#fff'/>`;
const waves = `<path d='M64 36q10 14 0 28M72 28q18 22 0 44' fill='none' stroke='#fff' stroke-width='7' stroke-linecap='round'/>`;
const phone = `<rect x='34' y='18' width='32' height='64' rx='7' fill='#fff'/><rect x='39' y='26' width='22' height='44' rx='2' fill='#3a7bd5'/>`;
const buzz = `<path d='M22 36v28M14 42v16M78 36v28M86 42v16' stroke='#fff' stroke-width='6' stroke-linecap='round'/>`;
const slash = `<path d='M18 18l64 64' stroke='#e53935' stroke-width='10' stroke-linecap='round'/>`;
const pill = (fill: string) => `<rect x='4' y='4' width='92' height='92' rx='24' fill='${fill}' stroke='rgba(0,0,0,0.25)' stroke-width='4'/>`;

export interface Look {
  image: string; // CSS background-image
  tint: boolean; // the element's colour shows as the background colour under the picture
}

export const looks: Record<string, Look> = {
  JoystickBase: { image: svg(`<circle cx='50' cy='50' r='46' fill='rgba(0,0,0,0.25)' stroke='rgba(255,255,255,0.8)' stroke-width='5'/>`), tint: false },
  JoystickKnob: { image: svg(`<circle cx='50' cy='50' r='44' fill='rgba(255,255,255,0.9)' stroke='rgba(0,0,0,0.2)' stroke-width='5'/>`), tint: false },
  Setting_Icon: { image: svg(`${pill('#5d6d7e')}${gear}`), tint: false },
  Setting_Panel: { image: svg(`<rect x='2' y='2' width='96' height='96' rx='10' fill='#f6e7c8' stroke='#8a5a2b' stroke-width='4'/>`), tint: false },
  Setting_Sound_On: { image: svg(`${pill('#43a047')}${speaker}${waves}`), tint: false },
  Setting_Sound_Off: { image: svg(`${pill('#9e9e9e')}${speaker}${slash}`), tint: false },
  Setting_Vibrate_On: { image: svg(`${pill('#43a047')}${phone}${buzz}`), tint: false },
  Setting_Vibrate_Off: { image: svg(`${pill('#9e9e9e')}${phone}${slash}`), tint: false },
  Setting_CloseButton: { image: svg(`<circle cx='50' cy='50' r='46' fill='#e53935' stroke='#fff' stroke-width='6'/><path d='M32 32l36 36M68 32L32 68' stroke='#fff' stroke-width='11' stroke-linecap='round'/>`), tint: false },
};

const neutral: Look = { image: '', tint: true };

export function lookOf(sprite: string): Look {
  return looks[sprite] ?? neutral;
}
