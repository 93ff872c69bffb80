// The cubejs library judges our facelet strings and solutions; nothing here is ours but the driving.
//   node cubejs_judge.js sequences N SEED        N random move sequences, one a line
//   node cubejs_judge.js facelets < SEQUENCES    cubejs's facelet string after each sequence
//   node cubejs_judge.js states N SEED           N uniformly random states (cubejs's own draw, seeded)
//   node cubejs_judge.js solves STATES SOLUTIONS checks that each solution solves its state
'use strict';
const fs = require('fs');
const Cube = require('cubejs');

// A small seeded generator, so every run draws the same states.
function generator(seed) {
  let s = seed >>> 0;
  return () => {
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

// Every move both notations share: faces, slices, rotations and wide moves (cubejs writes r for Rw).
const layers = ['U', 'R', 'F', 'D', 'L', 'B', 'M', 'E', 'S', 'x', 'y', 'z', 'u', 'r', 'f', 'd', 'l', 'b'];
const turns = ['', '2', "'"];

// cubejs names each sticker by the face it started on; a state seen from its own centres names it by the
// face whose centre now has that colour, as facelet strings do once slices or rotations moved the centres.
function seenFromCentres(text) {
  const named = {};
  for (let f = 0; f < 6; f++) named[text[f * 9 + 4]] = 'URFDLB'[f];
  return text.replace(/./g, (c) => named[c]);
}

function lines(file) {
  return fs.readFileSync(file, 'utf8').split('\n').filter((l) => l.length > 0);
}

const [mode, a, b] = process.argv.slice(2);
const out = [];
if (mode === 'sequences') {
  const next = generator(Number(b));
  for (const l of layers) for (const t of turns) out.push(l + t);  // every single move first
  for (let i = 0; i < Number(a); i++) {
    const moves = [];
    for (let k = 0; k < 25; k++) moves.push(layers[Math.floor(next() * layers.length)] + turns[Math.floor(next() * 3)]);
    out.push(moves.join(' '));
  }
} else if (mode === 'facelets') {
  for (const seq of lines('/dev/stdin')) {
    const c = new Cube();
    c.move(seq);
    out.push(seenFromCentres(c.asString()));
  }
} else if (mode === 'states') {
  Math.random = generator(Number(b));
  for (let i = 0; i < Number(a); i++) out.push(Cube.random().asString());
} else if (mode === 'solves') {
  const states = lines(a);
  const solutions = fs.readFileSync(b, 'utf8').split('\n').slice(0, states.length);
  let bad = 0;
  states.forEach((state, i) => {
    const c = Cube.fromString(state);
    if (solutions[i].trim().length > 0) c.move(solutions[i]);
    if (!c.isSolved()) {
      bad++;
      if (bad <= 5) console.error(`state ${i + 1} ${state}: "${solutions[i]}" does not solve it`);
    }
  });
  console.error(`cubejs: ${states.length - bad} of ${states.length} solutions solve their state`);
  process.exit(bad === 0 && states.length > 0 ? 0 : 1);
} else {
  console.error('unknown mode ' + mode);
  process.exit(2);
}
process.stdout.write(out.join('\n') + '\n');
