// Pictures for the UI's sprite names, drawn as inline SVG (or CSS gradients): a lookup table from
// sprite name to a look. Unknown names get a neutral rounded rectangle tinted by the element's
// colour. The raw SVG text of a picture is available too (svgOf), for drawing it somewhere else.
const ns = `xmlns='http://www.w3.org/2000/svg'`;
const wrap = (body: string, viewBox = '0 0 100 100', aspect = '') =>
  `<svg ${ns} viewBox='${viewBox}'${aspect ? ` preserveAspectRatio='${aspect}'` : ''}>${body}</svg>`;
const url = (text: string) => `url("data:image/svg+xml,${encodeURIComponent(text)}")`;

const ink = '#2b1a0e'; // the outline of every cartoon drawing
const lw = (width: number) => `stroke='${ink}' stroke-width='${width}' stroke-linejoin='round' stroke-linecap='round'`;
const line = lw(2.6);

// Settings and joystick.
const gear = `<circle cx='50' cy='50' r='30' fill='none' stroke='#fff' stroke-width='14' stroke-dasharray='12 9'/><circle cx='50' cy='50' r='22' fill='none' stroke='#fff' stroke-width='9'/>`;
const speaker = `<path d='M18 38h16l20-16v56L34 62H18z' fill='#fff'/>`;
const waves = `<path d='M64 36q10 14 0 28M72 28q18 22 0 44' fill='none' stroke='#fff' stroke-width='7' stroke-linecap='round'/>`;
const phone = `<rect x='34' y='18' width='32' height='64' rx='7' fill='#fff'/><rect x='39' y='26' width='22' height='44' rx='2' fill='#3a7bd5'/>`;
const buzz = `<path d='M22 36v28M14 42v16M78 36v28M86 42v16' stroke='#fff' stroke-width='6' stroke-linecap='round'/>`;
const slash = `<path d='M18 18l64 64' stroke='#e53935' stroke-width='10' stroke-linecap='round'/>`;
const pill = (fill: string) => `<rect x='4' y='4' width='92' height='92' rx='24' fill='${fill}' stroke='rgba(0,0,0,0.25)' stroke-width='4'/>`;

// Animal drawings, in a 100 × 100 box. A face fits the round counter badge (centre 50 50,
// radius 41); the parts in `over` are drawn after the badge's clip so horns may reach past it.
interface Animal {
  badge: string; // the badge's backdrop, chosen to stand apart from the animal's own colours
  face: string;
  over?: string;
  body: string; // the whole animal standing, side on, facing right, feet on y 90
}

const eye = (x: number, y: number, r = 3.6) =>
  `<circle cx='${x}' cy='${y}' r='${r}' fill='${ink}'/><circle cx='${x + r * 0.35}' cy='${y - r * 0.35}' r='${r * 0.35}' fill='#fff'/>`;
const whiteEye = (x: number, y: number, r = 3.6) => `<circle cx='${x}' cy='${y}' r='${r + 2}' fill='#fff'/>${eye(x, y, r)}`;
const mirror = (part: string) => `<g transform='translate(100 0) scale(-1 1)'>${part}</g>`;
const legs = (xs: number[], top: number, width: number, fill: string, hoof = ink, ground = 90) =>
  xs
    .map((x) => `<rect x='${x}' y='${top}' width='${width}' height='${ground - top}' rx='${width / 3}' fill='${fill}' ${line}/>` +
      `<rect x='${x}' y='${ground - 4}' width='${width}' height='4' rx='1.5' fill='${hoof}'/>`)
    .join('');
const shadow = `<ellipse cx='50' cy='91' rx='38' ry='4' fill='rgba(0,0,0,0.18)'/>`;

const animals: Record<string, Animal> = {
  Cow: {
    badge: '#8fd3f4',
    face:
      mirror(`<ellipse cx='21' cy='44' rx='13' ry='6.5' fill='#fff' ${line} transform='rotate(-18 21 44)'/><ellipse cx='20' cy='44' rx='7' ry='3' fill='#f4a7b6' transform='rotate(-18 20 44)'/>`) +
      `<ellipse cx='21' cy='44' rx='13' ry='6.5' fill='#fff' ${line} transform='rotate(-18 21 44)'/><ellipse cx='20' cy='44' rx='7' ry='3' fill='#f4a7b6' transform='rotate(-18 20 44)'/>` +
      `<path d='M37 31Q29 26 29 14Q38 19 44 28Z' fill='#f3e2b3' ${line}/><path d='M63 31Q71 26 71 14Q62 19 56 28Z' fill='#f3e2b3' ${line}/>` +
      `<path d='M31 34Q50 20 69 34Q74 52 67 66H33Q26 52 31 34Z' fill='#fff' ${line}/>` +
      `<path d='M33 37Q41 30 49 36Q48 49 37 52Q31 45 33 37Z' fill='#2f2f2f'/><path d='M59 29Q67 30 68 40Q61 41 57 35Z' fill='#2f2f2f'/>` +
      whiteEye(41, 45) + eye(59, 45) +
      `<path d='M45 30Q50 26 55 30Q52 33 50 32Q48 33 45 30Z' fill='#2f2f2f'/>` +
      `<ellipse cx='50' cy='68' rx='19' ry='12.5' fill='#f6a9b9' ${line}/><ellipse cx='43' cy='68' rx='3' ry='4.2' fill='#a54a5f'/><ellipse cx='57' cy='68' rx='3' ry='4.2' fill='#a54a5f'/>`,
    body:
      shadow + legs([24, 33, 60, 69], 56, 7, '#fff') +
      `<path d='M18 46Q10 52 12 64' fill='none' ${lw(3)}/><circle cx='12' cy='66' r='3' fill='${ink}'/>` +
      `<rect x='16' y='36' width='62' height='28' rx='13' fill='#fff' ${line}/>` +
      `<path d='M26 37Q36 36 38 46Q32 54 22 50Z M50 40Q60 38 62 48Q56 56 48 50Z' fill='#2f2f2f'/>` +
      `<ellipse cx='42' cy='64' rx='6' ry='4' fill='#f6a9b9' ${line}/>` +
      `<path d='M70 30Q72 22 78 26L88 34Q92 44 88 52Q80 56 74 50Q68 42 70 30Z' fill='#fff' ${line}/>` +
      `<path d='M74 26Q72 18 76 14Q78 20 79 25Z M82 28Q86 21 90 20Q88 25 85 30Z' fill='#f3e2b3' ${line}/>` +
      `<ellipse cx='86' cy='47' rx='7' ry='6' fill='#f6a9b9' ${line}/><ellipse cx='70' cy='32' rx='6' ry='3' fill='#fff' ${line} transform='rotate(25 70 32)'/>` +
      eye(80, 37, 2.6),
  },
  Giraffe: {
    badge: '#7cc9a6',
    face:
      `<path d='M38 66L35 100H65L62 66Z' fill='#f6c453' ${line}/><path d='M40 80h8v8h-8zM53 74h7v9h-7zM45 92h9v8h-9z' fill='#b8662a'/>` +
      `<path d='M41 30V15M59 30V15' stroke='${ink}' stroke-width='7' stroke-linecap='round'/><path d='M41 30V15M59 30V15' stroke='#e8a83a' stroke-width='3.5' stroke-linecap='round'/>` +
      `<circle cx='41' cy='13' r='4.5' fill='#8a4b1e' ${line}/><circle cx='59' cy='13' r='4.5' fill='#8a4b1e' ${line}/>` +
      mirror(`<ellipse cx='25' cy='36' rx='11' ry='5.5' fill='#f6c453' ${line} transform='rotate(-20 25 36)'/>`) +
      `<ellipse cx='25' cy='36' rx='11' ry='5.5' fill='#f6c453' ${line} transform='rotate(-20 25 36)'/>` +
      `<path d='M34 30Q50 18 66 30Q69 50 63 66Q50 80 37 66Q31 50 34 30Z' fill='#f6c453' ${line}/>` +
      `<path d='M40 29l6-2 3 5-4 5-5-2zM55 28l6 1 1 6-5 2-3-4zM47 40l5-1 2 4-3 4-4-2z' fill='#b8662a'/>` +
      whiteEye(41, 47, 3.4) + whiteEye(59, 47, 3.4) +
      `<ellipse cx='50' cy='67' rx='13' ry='10' fill='#fbe3a6' ${line}/><ellipse cx='45' cy='66' rx='2.2' ry='3' fill='${ink}'/><ellipse cx='55' cy='66' rx='2.2' ry='3' fill='${ink}'/>`,
    body:
      shadow + legs([30, 38, 60, 68], 52, 6, '#f6c453') +
      `<path d='M24 46Q18 52 20 62' fill='none' ${line}/>` +
      `<path d='M26 40Q46 34 70 38Q74 50 68 58H30Q22 52 26 40Z' fill='#f6c453' ${line}/>` +
      `<path d='M62 42L70 10L80 12L74 46Z' fill='#f6c453' ${line}/>` +
      `<path d='M66 6Q76 0 86 8L92 14Q94 20 88 21L76 20Q68 16 66 6Z' fill='#f6c453' ${line}/>` +
      `<path d='M72 4V-2M78 5V-1' stroke='${ink}' stroke-width='3' stroke-linecap='round'/>` +
      `<path d='M34 42h7v6h-7zM47 40h8v7h-8zM58 44h6v7h-6zM40 50h6v5h-6zM70 22h5v6h-5zM68 32h5v6h-5z' fill='#b8662a'/>` +
      eye(79, 10, 2.2),
  },
  Zebra: {
    badge: '#ffb54d',
    face:
      `<path d='M31 36L24 12L42 27Z' fill='#fff' ${line}/><path d='M30 29L27 17L36 26Z' fill='#333'/>` +
      `<path d='M69 36L76 12L58 27Z' fill='#fff' ${line}/><path d='M70 29L73 17L64 26Z' fill='#333'/>` +
      `<path d='M40 27L43 14L48 22L51 11L55 21L60 15L61 28Z' fill='#222' ${line}/>` +
      `<clipPath id='zh'><path d='M34 28Q50 18 66 28Q71 50 63 70Q50 82 37 70Q29 50 34 28Z'/></clipPath>` +
      `<path d='M34 28Q50 18 66 28Q71 50 63 70Q50 82 37 70Q29 50 34 28Z' fill='#fff'/>` +
      `<g clip-path='url(#zh)' fill='none' stroke='#222' stroke-width='4.2' stroke-linecap='round'>` +
      `<path d='M28 30Q50 40 72 30M28 40Q40 44 44 38M72 40Q60 44 56 38M28 52Q38 52 42 58M72 52Q62 52 58 58M30 62Q40 60 42 68M70 62Q60 60 58 68M46 26L48 40M54 26L52 40'/></g>` +
      `<path d='M34 28Q50 18 66 28Q71 50 63 70Q50 82 37 70Q29 50 34 28Z' fill='none' ${line}/>` +
      whiteEye(40, 47, 3.4) + whiteEye(60, 47, 3.4) +
      `<ellipse cx='50' cy='70' rx='13.5' ry='10' fill='#3a3a3a' ${line}/><ellipse cx='45' cy='70' rx='2.2' ry='3' fill='#888'/><ellipse cx='55' cy='70' rx='2.2' ry='3' fill='#888'/>`,
    body:
      shadow + legs([24, 32, 60, 68], 56, 6.5, '#fff', '#222') +
      `<path d='M24 62h6.5M32 66h6.5M60 62h6.5M68 66h6.5' stroke='#222' stroke-width='3'/>` +
      `<path d='M18 44Q10 50 13 62' fill='none' ${lw(3)}/>` +
      `<clipPath id='zb'><rect x='16' y='36' width='60' height='26' rx='13'/><path d='M64 40L72 20Q80 16 88 24L94 38Q94 46 88 46L78 42L72 50Z'/></clipPath>` +
      `<g clip-path='url(#zb)'><rect x='10' y='10' width='90' height='60' fill='#fff'/>` +
      `<path d='M24 34V64M32 34V64M40 34V64M48 34V64M56 34V64M64 34V64M72 16V50M80 18V44' stroke='#222' stroke-width='4'/></g>` +
      `<rect x='16' y='36' width='60' height='26' rx='13' fill='none' ${line}/><path d='M64 40L72 20Q80 16 88 24L94 38Q94 46 88 46L78 42L72 50Z' fill='none' ${line}/>` +
      `<path d='M66 36L72 16L78 14' fill='none' stroke='#222' stroke-width='5' stroke-linecap='round'/>` +
      `<path d='M76 20L76 10L82 18Z' fill='#fff' ${line}/><ellipse cx='90' cy='41' rx='5' ry='5' fill='#3a3a3a'/>` +
      eye(82, 27, 2.2),
  },
  Ostrich: {
    badge: '#a5d6a7',
    face:
      `<path d='M8 86Q16 70 34 70Q52 68 64 78Q74 90 64 100H14Q4 96 8 86Z' fill='#2a2a2a' ${line}/>` +
      `<path d='M12 80Q4 72 10 66Q14 74 20 76ZM22 74Q18 64 26 60Q26 68 30 72Z' fill='#fff' ${line}/>` +
      `<path d='M54 76Q44 60 52 46Q58 36 56 28' fill='none' stroke='${ink}' stroke-width='12' stroke-linecap='round'/>` +
      `<path d='M54 76Q44 60 52 46Q58 36 56 28' fill='none' stroke='#eab4a0' stroke-width='7' stroke-linecap='round'/>` +
      `<path d='M64 27L86 30Q88 33 86 35L64 37Z' fill='#f2a65a' ${line}/><path d='M66 32H84' stroke='${ink}' stroke-width='1.6'/>` +
      `<ellipse cx='58' cy='28' rx='11' ry='10' fill='#cdbfb4' ${line}/>` +
      `<path d='M52 19Q50 12 54 10M57 18Q57 11 61 9M62 19Q64 13 68 13' fill='none' ${lw(2)}/>` +
      `<circle cx='61' cy='26' r='5' fill='#fff' ${lw(1.6)}/>` + eye(62, 26, 3) +
      `<path d='M57 20L56 17M61 20L61 16.5M65 21L66.5 18' stroke='${ink}' stroke-width='1.6' stroke-linecap='round'/>`,
    body:
      shadow +
      `<path d='M40 60L36 76L30 88M52 60L58 76L54 88' fill='none' stroke='${ink}' stroke-width='7' stroke-linecap='round' stroke-linejoin='round'/>` +
      `<path d='M40 60L36 76L30 88M52 60L58 76L54 88' fill='none' stroke='#eab4a0' stroke-width='3.5' stroke-linecap='round' stroke-linejoin='round'/>` +
      `<path d='M24 90H34M50 90H60' stroke='${ink}' stroke-width='3' stroke-linecap='round'/>` +
      `<path d='M14 50Q20 34 44 34Q64 34 66 50Q64 64 44 66Q22 66 14 50Z' fill='#2a2a2a' ${line}/>` +
      `<path d='M16 46Q6 38 10 30Q16 38 22 40ZM20 40Q16 30 24 26Q24 34 28 38Z' fill='#fff' ${line}/>` +
      `<path d='M60 40Q66 24 66 12' fill='none' stroke='${ink}' stroke-width='8' stroke-linecap='round'/><path d='M60 40Q66 24 66 12' fill='none' stroke='#eab4a0' stroke-width='4' stroke-linecap='round'/>` +
      `<ellipse cx='68' cy='11' rx='7' ry='6' fill='#cdbfb4' ${line}/><path d='M73 9L84 11L73 14Z' fill='#f2a65a' ${line}/>` +
      eye(69, 10, 2),
  },
  Elephant: {
    badge: '#ffcc80',
    face:
      `<path d='M34 30Q14 18 8 40Q6 62 24 68Q32 66 36 56Z' fill='#9fabb8' ${line}/><path d='M30 36Q18 30 15 42Q14 56 25 60Q30 56 32 50Z' fill='#e9b7bf'/>` +
      `<path d='M66 30Q86 18 92 40Q94 62 76 68Q68 66 64 56Z' fill='#9fabb8' ${line}/><path d='M70 36Q82 30 85 42Q86 56 75 60Q70 56 68 50Z' fill='#e9b7bf'/>` +
      `<path d='M30 36Q32 18 50 18Q68 18 70 36Q72 54 62 62H38Q28 54 30 36Z' fill='#aab6c2' ${line}/>` +
      `<path d='M40 60Q36 70 28 72Q32 64 34 58Z' fill='#fffaf0' ${line}/><path d='M60 60Q64 70 72 72Q68 64 66 58Z' fill='#fffaf0' ${line}/>` +
      `<path d='M50 50Q50 74 45 84Q42 92 52 92' fill='none' stroke='${ink}' stroke-width='15' stroke-linecap='round'/>` +
      `<path d='M50 50Q50 74 45 84Q42 92 52 92' fill='none' stroke='#aab6c2' stroke-width='9.5' stroke-linecap='round'/>` +
      `<path d='M46 66h7M45 74h7M43 82h6' stroke='#7d8a97' stroke-width='2' stroke-linecap='round'/>` +
      eye(41, 40) + eye(59, 40),
    body:
      shadow + legs([22, 32, 56, 66], 56, 10, '#aab6c2', '#fffaf0') +
      `<path d='M14 44Q8 52 10 62' fill='none' ${line}/>` +
      `<path d='M14 50Q14 28 40 26Q64 24 72 34Q76 50 72 64H18Q14 60 14 50Z' fill='#aab6c2' ${line}/>` +
      `<path d='M66 30Q74 18 86 24Q92 32 90 44Q90 58 92 66Q94 74 88 76Q84 72 86 66Q82 52 80 48Q74 50 70 46Z' fill='#aab6c2' ${line}/>` +
      `<path d='M62 30Q52 30 52 44Q54 56 64 58Q72 54 72 42Q70 32 62 30Z' fill='#9fabb8' ${line}/>` +
      `<path d='M82 48Q88 54 94 52Q90 48 86 46Z' fill='#fffaf0' ${line}/>` +
      eye(80, 34, 2.4),
  },
  Gemsbok: {
    badge: '#90caf9',
    face:
      mirror(`<ellipse cx='25' cy='38' rx='12' ry='5' fill='#c9b595' ${line} transform='rotate(-22 25 38)'/>`) +
      `<ellipse cx='25' cy='38' rx='12' ry='5' fill='#c9b595' ${line} transform='rotate(-22 25 38)'/>` +
      `<path d='M36 28Q50 20 64 28Q67 52 59 72Q50 82 41 72Q33 52 36 28Z' fill='#f1ece4' ${line}/>` +
      `<path d='M45 26Q50 24 55 26L54 52Q50 56 46 52Z' fill='#222'/>` +
      `<path d='M37 34Q42 48 45 66Q42 68 40 64Q36 50 37 34ZM63 34Q58 48 55 66Q58 68 60 64Q64 50 63 34Z' fill='#222'/>` +
      whiteEye(42, 44, 3) + whiteEye(58, 44, 3) +
      `<ellipse cx='50' cy='72' rx='9' ry='7' fill='#e2dbd0' ${line}/><ellipse cx='50' cy='70' rx='5' ry='3.2' fill='#222'/>`,
    over:
      `<path d='M44 28L33 -2M56 28L67 -2' stroke='${ink}' stroke-width='7' stroke-linecap='round'/>` +
      `<path d='M44 28L33 -2M56 28L67 -2' stroke='#4a3a2c' stroke-width='3.5' stroke-linecap='round'/>` +
      `<path d='M40 18l4-1.5M38 12l4-1.5M60 18l-4-1.5M62 12l-4-1.5' stroke='#9c8670' stroke-width='1.6' stroke-linecap='round'/>`,
    body:
      shadow + legs([26, 34, 60, 68], 56, 5.5, '#c9b595', '#222') +
      `<path d='M26 62h5.5M34 62h5.5M60 62h5.5M68 62h5.5' stroke='#f1ece4' stroke-width='3'/>` +
      `<path d='M20 44Q12 52 14 62' fill='none' stroke='#222' stroke-width='3.5' stroke-linecap='round'/>` +
      `<rect x='18' y='38' width='58' height='24' rx='12' fill='#c9b595' ${line}/>` +
      `<path d='M22 56Q46 50 74 54' fill='none' stroke='#222' stroke-width='4'/>` +
      `<path d='M64 42L72 24Q80 20 86 26L90 40Q88 46 82 44L76 40L72 48Z' fill='#f1ece4' ${line}/>` +
      `<path d='M74 24L82 36L86 40' fill='none' stroke='#222' stroke-width='3'/>` +
      `<path d='M74 22L56 2M78 22L62 0' stroke='${ink}' stroke-width='5' stroke-linecap='round'/><path d='M74 22L56 2M78 22L62 0' stroke='#4a3a2c' stroke-width='2.4' stroke-linecap='round'/>` +
      eye(80, 30, 2),
  },
  Peacock: {
    badge: '#ffe0b2',
    face:
      `<path d='M50 78L4 40A50 50 0 0 1 96 40Z' fill='#2f8f4e'/>` +
      Array.from({ length: 9 }, (_, i) => {
        const a = ((-64 + i * 16) * Math.PI) / 180;
        const x = 50 + Math.sin(a) * 36;
        const y = 78 - Math.cos(a) * 36;
        const d = `${(a * 180) / Math.PI}`;
        return `<path d='M50 78L${x.toFixed(1)} ${y.toFixed(1)}' stroke='#1f6e3a' stroke-width='2'/>` +
          `<ellipse cx='${x.toFixed(1)}' cy='${y.toFixed(1)}' rx='6.5' ry='8.5' fill='#3fbf6a' transform='rotate(${d} ${x.toFixed(1)} ${y.toFixed(1)})'/>` +
          `<circle cx='${x.toFixed(1)}' cy='${y.toFixed(1)}' r='4.6' fill='#f0c419'/><circle cx='${x.toFixed(1)}' cy='${y.toFixed(1)}' r='2.8' fill='#1b47a8'/>`;
      }).join('') +
      `<path d='M50 40Q61 58 58 80Q50 88 42 80Q39 58 50 40Z' fill='#1e62c0' ${line}/>` +
      `<path d='M47 28L44 18M50 27L50 16M53 28L56 18' stroke='${ink}' stroke-width='1.6'/><circle cx='44' cy='17' r='2.2' fill='#1e62c0'/><circle cx='50' cy='15' r='2.2' fill='#1e62c0'/><circle cx='56' cy='17' r='2.2' fill='#1e62c0'/>` +
      `<circle cx='50' cy='36' r='9' fill='#2377e0' ${line}/><path d='M46 34Q50 31 54 34' fill='none' stroke='#fff' stroke-width='2.4'/>` +
      eye(46, 36, 2.2) + eye(54, 36, 2.2) + `<path d='M47.5 40L50 45L52.5 40Z' fill='#f2a65a' ${lw(1.4)}/>`,
    body:
      `<path d='M36 60L4 28A48 48 0 0 1 60 8Z' fill='#2f8f4e'/>` +
      Array.from({ length: 6 }, (_, i) => {
        const a = ((-80 + i * 13) * Math.PI) / 180;
        const x = 36 + Math.sin(a) * 38;
        const y = 60 - Math.cos(a) * 38;
        return `<ellipse cx='${x.toFixed(1)}' cy='${y.toFixed(1)}' rx='5.5' ry='7' fill='#3fbf6a'/><circle cx='${x.toFixed(1)}' cy='${y.toFixed(1)}' r='3.8' fill='#f0c419'/><circle cx='${x.toFixed(1)}' cy='${y.toFixed(1)}' r='2.3' fill='#1b47a8'/>`;
      }).join('') +
      shadow.replace("cx='50'", "cx='54'") +
      `<path d='M50 66L48 88M60 66L62 88' stroke='${ink}' stroke-width='3' stroke-linecap='round'/><path d='M44 89H52M58 89H66' stroke='${ink}' stroke-width='2.5' stroke-linecap='round'/>` +
      `<path d='M36 58Q44 44 62 46Q72 52 66 64Q56 70 42 66Z' fill='#1e62c0' ${line}/>` +
      `<path d='M62 50Q68 36 68 22' fill='none' stroke='${ink}' stroke-width='8' stroke-linecap='round'/><path d='M62 50Q68 36 68 22' fill='none' stroke='#2377e0' stroke-width='4.5' stroke-linecap='round'/>` +
      `<circle cx='70' cy='20' r='6' fill='#2377e0' ${line}/><path d='M75 19L82 21L75 23Z' fill='#f2a65a' ${lw(1.4)}/>` +
      `<path d='M68 14L66 6M70 14L71 5M72 15L76 7' stroke='${ink}' stroke-width='1.4'/><circle cx='66' cy='5' r='1.8' fill='#1e62c0'/><circle cx='71' cy='4' r='1.8' fill='#1e62c0'/><circle cx='76' cy='6' r='1.8' fill='#1e62c0'/>` +
      eye(71, 19, 1.8),
  },
  Rhino: {
    badge: '#c5e1a5',
    face:
      `<path d='M34 34L27 16L44 28Z' fill='#9aa5b0' ${line}/>` +
      `<path d='M12 62Q12 38 34 32Q56 28 68 40Q82 48 90 60Q92 72 80 74L42 78Q14 78 12 62Z' fill='#a3aeb9' ${line}/>` +
      `<path d='M76 50Q82 30 80 14Q92 32 90 56Z' fill='#eee6d2' ${line}/>` +
      `<path d='M60 40Q64 30 63 24Q71 32 70 42Z' fill='#eee6d2' ${line}/>` +
      `<path d='M30 50Q34 58 32 66M82 66Q76 70 70 68' fill='none' stroke='#6f7b87' stroke-width='2.4' stroke-linecap='round'/>` +
      `<path d='M22 66Q40 70 58 66' fill='none' stroke='#6f7b87' stroke-width='2' stroke-linecap='round'/>` +
      eye(52, 48, 3.2),
    body:
      shadow + legs([20, 30, 56, 66], 58, 10, '#a3aeb9') +
      `<path d='M12 44Q6 48 8 56' fill='none' ${line}/>` +
      `<path d='M12 50Q12 30 38 28Q62 26 70 38Q72 54 68 66H16Q12 60 12 50Z' fill='#a3aeb9' ${line}/>` +
      `<path d='M64 36Q72 30 82 36Q94 44 96 54Q94 62 86 62L72 60Q64 50 64 36Z' fill='#a3aeb9' ${line}/>` +
      `<path d='M86 46Q92 34 90 24Q98 36 96 50Z' fill='#eee6d2' ${line}/><path d='M78 40Q80 34 80 30Q85 35 84 41Z' fill='#eee6d2' ${line}/>` +
      `<path d='M68 34L66 24L74 32Z' fill='#9aa5b0' ${line}/><path d='M34 30Q38 46 34 64' fill='none' stroke='#6f7b87' stroke-width='2.4'/>` +
      eye(76, 44, 2.2),
  },
};

// The counter badge: a white-rimmed disc with a soft drop shadow, the face clipped to it.
function badge(a: Animal): string {
  return (
    `<circle cx='50' cy='53' r='47' fill='rgba(0,0,0,0.28)'/><circle cx='50' cy='50' r='47' fill='#fff'/>` +
    `<clipPath id='b'><circle cx='50' cy='50' r='41.5'/></clipPath><circle cx='50' cy='50' r='41.5' fill='${a.badge}'/>` +
    `<circle cx='50' cy='50' r='41.5' fill='url(#sh)'/>` +
    `<radialGradient id='sh' cx='0.35' cy='0.3' r='0.8'><stop offset='0' stop-color='#fff' stop-opacity='0.45'/><stop offset='1' stop-color='#fff' stop-opacity='0'/></radialGradient>` +
    `<g clip-path='url(#b)'>${a.face}</g>${a.over ?? ''}` +
    `<circle cx='50' cy='50' r='47' fill='none' stroke='rgba(43,26,14,0.55)' stroke-width='2'/>`
  );
}

// The whole-animal picture (a pasture's order sign): the animal on a light card with its badge colour.
function card(a: Animal): string {
  return (
    `<rect x='3' y='5' width='94' height='94' rx='16' fill='rgba(0,0,0,0.25)'/><rect x='3' y='3' width='94' height='94' rx='16' fill='#fff'/>` +
    `<rect x='8' y='8' width='84' height='84' rx='12' fill='${a.badge}'/><path d='M8 72H92V80Q92 92 80 92H20Q8 92 8 80Z' fill='rgba(80,140,50,0.35)'/>` +
    `<g transform='translate(12 12) scale(0.76)'>${a.body}</g>`
  );
}

// The catch bar: a dark track reading as empty, and a bright green filling over it.
const catchBack = wrap(
  `<rect x='1' y='1' width='198' height='30' rx='15' fill='#2b1a0e'/><rect x='4' y='4' width='192' height='24' rx='12' fill='#4a3a30'/>` +
    `<rect x='4' y='4' width='192' height='10' rx='5' fill='rgba(0,0,0,0.25)'/>`,
  '0 0 200 32', 'none');
const catchFill = wrap(
  `<linearGradient id='g' x1='0' y1='0' x2='0' y2='1'><stop offset='0' stop-color='#c8ff6a'/><stop offset='0.55' stop-color='#5fd12e'/><stop offset='1' stop-color='#2f9a1c'/></linearGradient>` +
    `<rect x='4' y='4' width='192' height='24' rx='12' fill='url(#g)'/><rect x='12' y='7' width='176' height='6' rx='3' fill='rgba(255,255,255,0.55)'/>`,
  '0 0 200 32', 'none');

// The level lock: a golden padlock; the level digit the game draws sits on its body.
const lockSign = wrap(
  `<path d='M30 48V32Q30 12 50 12Q70 12 70 32V48' fill='none' stroke='${ink}' stroke-width='15'/><path d='M30 48V32Q30 12 50 12Q70 12 70 32V48' fill='none' stroke='#cfd6dc' stroke-width='8'/>` +
    `<rect x='14' y='38' width='72' height='58' rx='14' fill='rgba(0,0,0,0.3)'/>` +
    `<rect x='14' y='34' width='72' height='58' rx='14' fill='#f5b423' stroke='${ink}' stroke-width='4'/>` +
    `<rect x='19' y='39' width='62' height='14' rx='7' fill='#ffd86b'/><rect x='19' y='78' width='62' height='9' rx='4.5' fill='#d48a12'/>`);

// The full-backpack banner: a red ribbon with folded tails and a point toward the hunter.
const maxSign = wrap(
  `<path d='M2 22H22V64H2L9 43Z' fill='#a3161c' stroke='${ink}' stroke-width='2.5' stroke-linejoin='round'/>` +
    `<path d='M198 22H178V64H198L191 43Z' fill='#a3161c' stroke='${ink}' stroke-width='2.5' stroke-linejoin='round'/>` +
    `<path d='M14 64L22 71V58ZM186 64L178 71V58Z' fill='#6d0c10'/>` +
    `<path d='M90 70L100 80L110 70Z' fill='#e53935' stroke='${ink}' stroke-width='2.5' stroke-linejoin='round'/>` +
    `<rect x='12' y='3' width='176' height='68' rx='12' fill='#e53935' stroke='${ink}' stroke-width='3'/>` +
    `<rect x='18' y='8' width='164' height='18' rx='9' fill='rgba(255,255,255,0.25)'/>` +
    `<rect x='18' y='9' width='164' height='56' rx='8' fill='none' stroke='#ffd54f' stroke-width='2' stroke-dasharray='6 4'/>`,
  '0 0 200 80', 'none');

// The tutorial's pointing hand: the fingertip at the top middle of its box.
const hand = wrap(
  `<path d='M42 6Q50 2 56 8V44L60 42Q68 40 70 48Q78 44 82 52Q90 50 92 60V82Q88 106 62 108H52Q34 106 26 88L14 64Q10 56 18 54Q24 52 30 62L36 70V10Q38 6 42 6Z' fill='#fff3e0' stroke='${ink}' stroke-width='4' stroke-linejoin='round'/>` +
    `<path d='M56 44V62M70 48V64M82 52V66' stroke='${ink}' stroke-width='3' stroke-linecap='round'/>`,
  '0 0 110 110');

// The carried / capacity display's backpack, drawn at the left of its pill.
const backpack = wrap(
  `<path d='M36 22Q36 8 50 8Q64 8 64 22' fill='none' stroke='${ink}' stroke-width='9'/><path d='M36 22Q36 8 50 8Q64 8 64 22' fill='none' stroke='#8d5a2b' stroke-width='4'/>` +
    `<rect x='16' y='20' width='68' height='74' rx='18' fill='#b5733a' stroke='${ink}' stroke-width='5'/>` +
    `<path d='M16 44Q50 56 84 44V40Q50 50 16 40Z' fill='#8d5a2b'/><rect x='30' y='56' width='40' height='28' rx='8' fill='#d08c4c' stroke='${ink}' stroke-width='4'/>` +
    `<rect x='44' y='50' width='12' height='14' rx='3' fill='#ffd54f' stroke='${ink}' stroke-width='3'/>`);

// Money. The "$" is drawn, not typed, so it looks the same wherever it is painted: an S-curve
// and a bar, an ink stroke under a coloured one. Centre (x, y), `size` its height.
export function dollar(x: number, y: number, size: number, fill: string, outline = ink): string {
  const k = size / 64;
  const t = (px: number, py: number) => `${(x + (px - 50) * k).toFixed(1)} ${(y + (py - 50) * k).toFixed(1)}`;
  const d = `M${t(64, 30)}Q${t(56, 22)} ${t(48, 22)}Q${t(34, 22)} ${t(34, 34)}Q${t(34, 44)} ${t(50, 49)}Q${t(66, 54)} ${t(66, 65)}Q${t(66, 78)} ${t(50, 78)}Q${t(40, 78)} ${t(33, 70)}M${t(50, 14)}V${(y + 36 * k).toFixed(1)}`;
  return `<path d='${d}' fill='none' stroke='${outline}' stroke-width='${(15 * k).toFixed(1)}' stroke-linecap='round' stroke-linejoin='round'/>` +
    `<path d='${d}' fill='none' stroke='${fill}' stroke-width='${(8 * k).toFixed(1)}' stroke-linecap='round' stroke-linejoin='round'/>`;
}

// A green banknote centred on (50, 50), w × h, turned by `angle` degrees: a paler frame, a
// round medallion with the "$", corner dots.
function banknote(w: number, h: number, angle: number, shade = 0): string {
  const x = 50 - w / 2;
  const y = 50 - h / 2;
  const body = shade ? '#3f9b45' : '#5cc25a';
  const frame = shade ? '#7fcf7a' : '#a5e39b';
  return `<g transform='rotate(${angle} 50 50)'>` +
    `<rect x='${x}' y='${y + 3}' width='${w}' height='${h}' rx='6' fill='rgba(0,0,0,0.25)'/>` +
    `<rect x='${x}' y='${y}' width='${w}' height='${h}' rx='6' fill='${body}' ${lw(3)}/>` +
    `<rect x='${x + 6}' y='${y + 6}' width='${w - 12}' height='${h - 12}' rx='3' fill='none' stroke='${frame}' stroke-width='2.5'/>` +
    `<circle cx='50' cy='50' r='${h * 0.3}' fill='#2e8b3e' stroke='${frame}' stroke-width='2'/>` +
    dollar(50, 50, h * 0.46, '#fff6c8') +
    [[x + 12, y + 12], [x + w - 12, y + 12], [x + 12, y + h - 12], [x + w - 12, y + h - 12]]
      .map(([cx, cy]) => `<circle cx='${cx}' cy='${cy}' r='3' fill='${frame}'/>`).join('') +
    `</g>`;
}

// The HUD's cash icon: a small fan of notes.
const moneyIcon = wrap(banknote(80, 44, -16, 1) + banknote(80, 44, 4));
// The note that flies from the cash grid to the counter.
const moneySplash = wrap(banknote(88, 50, -8));

// The counter's pill: a deep green with a lighter top; its rim and shadow are in the style sheet.
const moneyPill = 'linear-gradient(180deg, #4fae4c 0%, #2f8a3a 55%, #236d2d 100%)';

// ---------------------------------------------------------------- progression: pages and signs
// Cards and buttons whose shape follows the element's own size are drawn by CSS layers here
// (the rims and shadows are in the style sheet): a stretched SVG would bend their corners. The
// small icons riding on them (a star, a coin) are SVG layers the style sheet seats at one end.

// A gold five-pointed star with an ink rim and a light face.
const star = wrap(
  `<path d='M50 6L62 36L94 38L69 58L78 90L50 72L22 90L31 58L6 38L38 36Z' fill='#ffc928' ${lw(5)}/>` +
    `<path d='M50 20L58 40L79 41L63 54L48 44Z' fill='#ffe58a'/>`);
// A gold coin with its "$".
const coin = wrap(
  `<circle cx='50' cy='53' r='42' fill='rgba(0,0,0,0.25)'/><circle cx='50' cy='50' r='42' fill='#f6c343' ${lw(5)}/>` +
    `<circle cx='50' cy='50' r='31' fill='#ffd95e' stroke='#d89a18' stroke-width='3'/>` + dollar(50, 50, 46, '#fff6c8'));
// A stopwatch: the frame-time overlay's toggle.
const stopwatch = `<rect x='43' y='14' width='14' height='9' rx='2' fill='#fff'/><circle cx='50' cy='55' r='28' fill='none' stroke='#fff' stroke-width='8'/>` +
  `<path d='M50 55V38M50 55L62 62' stroke='#fff' stroke-width='7' stroke-linecap='round'/>`;
const closeCross = `<circle cx='50' cy='50' r='46' fill='#e53935' stroke='#fff' stroke-width='6'/><path d='M32 32l36 36M68 32L32 68' stroke='#fff' stroke-width='11' stroke-linecap='round'/>`;

const pageCard = (top: string, face: string) =>
  `linear-gradient(180deg, ${top} 0%, ${top} 15%, rgba(0,0,0,0.12) 15%, rgba(0,0,0,0.12) 16.2%, ${face} 16.2%, ${face} 100%)`;
const buttonFace = (light: string, mid: string, dark: string) =>
  `linear-gradient(180deg, ${light} 0%, ${mid} 50%, ${dark} 100%)`;

const progressionLooks: Record<string, Look> = {
  // The tag behind a pad's remaining price: a gold pill, the coin at its left.
  PriceSign: { image: `${url(coin)}, ${buttonFace('#fff3c4', '#ffe07a', '#f0b93a')}`, tint: false },
  // The level counter at the top: a blue pill with the star at its left.
  LevelCounter: { image: `${url(star)}, ${buttonFace('#5ab6ff', '#2f86e0', '#1e5fb0')}`, tint: false },
  // The level-up card: a gold header band over a cream face; the model's stage glows in it.
  LevelUpPanel: { image: pageCard('#ffcf4a', '#fff6dd'), tint: false },
  LevelUpModelView: { image: 'radial-gradient(closest-side at 50% 58%, #fffdf2 0%, #ffeab0 55%, rgba(255, 234, 176, 0) 100%)', tint: false },
  LevelUpOk: { image: buttonFace('#8be05a', '#4cbb2c', '#2f8f1c'), tint: false },
  // The upgrade page: a wooden-rimmed card, green buy buttons (grey when they cannot buy), a red close.
  UpgradePanel: { image: pageCard('#7cc45a', '#fff6dd'), tint: false },
  UpgradeButton: { image: buttonFace('#8be05a', '#4cbb2c', '#2f8f1c'), tint: false },
  UpgradeButtonOff: { image: buttonFace('#d0d0d0', '#a9a9a9', '#858585'), tint: false },
  UpgradeClose: { image: url(wrap(closeCross)), tint: false },
  // The end page: a festive card with a gold band, an orange button.
  EndPanel: { image: pageCard('#ff9f43', '#fff6dd'), tint: false },
  EndButton: { image: buttonFace('#ffc46b', '#ff9626', '#e06a10'), tint: false },
  FrameTimeOn: { image: url(wrap(`${pill('#43a047')}${stopwatch}`)), tint: false },
  FrameTimeOff: { image: url(wrap(`${pill('#9e9e9e')}${stopwatch}${slash}`)), tint: false },
};

/** Words a pictured button shows when the game puts no text of its own over it. */
export const buttonWords: Record<string, string> = { LevelUpOk: 'OK', EndButton: 'Keep playing' };

export interface Look {
  image: string; // CSS background-image
  tint: boolean; // the element's colour shows as the background colour under the picture
}

const pictures: Record<string, string> = {
  JoystickBase: wrap(`<circle cx='50' cy='50' r='46' fill='rgba(0,0,0,0.25)' stroke='rgba(255,255,255,0.8)' stroke-width='5'/>`),
  JoystickKnob: wrap(`<circle cx='50' cy='50' r='44' fill='rgba(255,255,255,0.9)' stroke='rgba(0,0,0,0.2)' stroke-width='5'/>`),
  Setting_Icon: wrap(`${pill('#5d6d7e')}${gear}`),
  Setting_Panel: wrap(`<rect x='2' y='2' width='96' height='96' rx='10' fill='#f6e7c8' stroke='#8a5a2b' stroke-width='4'/>`),
  Setting_Sound_On: wrap(`${pill('#43a047')}${speaker}${waves}`),
  Setting_Sound_Off: wrap(`${pill('#9e9e9e')}${speaker}${slash}`),
  Setting_Vibrate_On: wrap(`${pill('#43a047')}${phone}${buzz}`),
  Setting_Vibrate_Off: wrap(`${pill('#9e9e9e')}${phone}${slash}`),
  Setting_CloseButton: wrap(`<circle cx='50' cy='50' r='46' fill='#e53935' stroke='#fff' stroke-width='6'/><path d='M32 32l36 36M68 32L32 68' stroke='#fff' stroke-width='11' stroke-linecap='round'/>`),
  CatchBar_Back: catchBack,
  CatchBar_Fill: catchFill,
  LockSign: lockSign,
  MaxSign: maxSign,
  TutorialHand: hand,
  Money: moneyIcon,
  MoneySplash: moneySplash,
};
for (const [kind, a] of Object.entries(animals)) {
  pictures[`Icon_${kind}`] = wrap(badge(a));
  pictures[`FullIcon_${kind}`] = wrap(card(a));
}

export const looks: Record<string, Look> = Object.fromEntries(
  Object.entries(pictures).map(([name, text]) => [name, { image: url(text), tint: false }]),
);
looks.MoneyCounter = { image: moneyPill, tint: false };
Object.assign(looks, progressionLooks);

/** The backpack picture of the carried / capacity display, as a CSS background-image. */
export const backpackImage = url(backpack);

/** The SVG text of a sprite's picture, or undefined for names without one. */
export function svgOf(sprite: string): string | undefined {
  return pictures[sprite];
}

const neutral: Look = { image: '', tint: true };

export function lookOf(sprite: string): Look {
  return looks[sprite] ?? neutral;
}
