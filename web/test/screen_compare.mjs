// Compares a screenshot of the page's screen area with a screen PNG of bke,
// as tests/e2e/compare_screen.py does for the desktop window: the
// screenshot shows the 640x480 picture letterboxed in the area (4:3 kept,
// black bars), the PNG is the scripted host's picture of screen memory
// (4-bit palette). Each screen pixel is looked up at the centre of its
// block in the screenshot and its colour mapped back to the palette entries
// that have it; the pixel matches when the PNG's entry is one of them.
import { inflateSync } from "node:zlib";

export const WIDTH = 640;
export const HEIGHT = 480;

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// { width, height, pixel(x, y) -> [r, g, b], palette, index(x, y) } of a PNG
// that is not interlaced: truecolour (with or without alpha) of 8 bits, or
// a palette of 1, 2, 4 or 8 bits.
export function readPng(data) {
  const signature = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
  if (!data.subarray(0, 8).equals(signature)) throw new Error("not a PNG");
  let pos = 8, header = null, palette = [];
  const idat = [];
  while (pos < data.length) {
    const length = data.readUInt32BE(pos);
    const kind = data.toString("latin1", pos + 4, pos + 8);
    const body = data.subarray(pos + 8, pos + 8 + length);
    pos += 12 + length;
    if (kind === "IHDR") {
      header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8],
                 colour: body[9], interlace: body[12] };
    } else if (kind === "PLTE") {
      for (let i = 0; i + 2 < body.length; i += 3) palette.push([body[i], body[i + 1], body[i + 2]]);
    } else if (kind === "IDAT") {
      idat.push(body);
    } else if (kind === "IEND") {
      break;
    }
  }
  if (!header) throw new Error("PNG without a header");
  const { width, height, depth, colour, interlace } = header;
  const channels = { 2: 3, 6: 4, 3: 1 }[colour];
  const plain = (colour === 3 && [1, 2, 4, 8].includes(depth)) || (channels > 1 && depth === 8);
  if (!plain || interlace !== 0) throw new Error(`PNG of colour type ${colour}, depth ${depth}`);
  const raw = inflateSync(Buffer.concat(idat));
  const stride = Math.ceil((width * channels * depth) / 8);
  const step = Math.max(1, (channels * depth) / 8);  // the filters' byte distance
  const rows = Buffer.alloc(stride * height);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const kind = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const left = i >= step ? line[i - step] : 0;
      const up = previous[i], corner = i >= step ? previous[i - step] : 0;
      if (kind === 1) line[i] = (line[i] + left) & 255;
      else if (kind === 2) line[i] = (line[i] + up) & 255;
      else if (kind === 3) line[i] = (line[i] + ((left + up) >> 1)) & 255;
      else if (kind === 4) line[i] = (line[i] + paeth(left, up, corner)) & 255;
      else if (kind !== 0) throw new Error(`unknown PNG filter ${kind}`);
    }
    line.copy(rows, y * stride);
    previous = line;
  }
  const index = (x, y) => {
    const bit = x * depth;
    const byte = rows[y * stride + (bit >> 3)];
    return (byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
  };
  const pixel = colour === 3
    ? (x, y) => palette[index(x, y)]
    : (x, y) => {
        const i = y * stride + x * channels;
        return [rows[i], rows[i + 1], rows[i + 2]];
      };
  return { width, height, palette, index, pixel };
}

// The largest 4:3 rectangle centred in the area, as CSS object-fit: contain
// and the desktop host place the picture.
export function fitPicture(width, height) {
  let w, h;
  if (width * 3 >= height * 4) {
    h = height;
    w = Math.floor((height * 4) / 3);
  } else {
    w = width;
    h = Math.floor((width * 3) / 4);
  }
  return { left: Math.floor((width - w) / 2), top: Math.floor((height - h) / 2), w, h };
}

// The differences of a screenshot (PNG bytes, or a picture as readPng
// gives it) from an expected screen PNG, as lines of text, at most `limit`
// of each kind; empty when they match.
export function compareScreen(shotBytes, expectedBytes, limit = 10) {
  const shot = shotBytes.pixel ? shotBytes : readPng(shotBytes);
  const expected = readPng(expectedBytes);
  if (expected.width !== WIDTH || expected.height !== HEIGHT) {
    throw new Error(`expected picture is ${expected.width}x${expected.height}`);
  }
  const entries = new Map();
  expected.palette.forEach((rgb, entry) => {
    const key = rgb.join(",");
    entries.set(key, [...(entries.get(key) ?? []), entry]);
  });
  const { left, top, w, h } = fitPicture(shot.width, shot.height);
  const report = [];
  let differences = 0;
  for (let y = 0; y < HEIGHT; ++y) {
    const sy = top + Math.floor(((2 * y + 1) * h) / (2 * HEIGHT));
    for (let x = 0; x < WIDTH; ++x) {
      const sx = left + Math.floor(((2 * x + 1) * w) / (2 * WIDTH));
      const rgb = shot.pixel(sx, sy);
      const want = expected.index(x, y);
      const have = entries.get(rgb.join(",")) ?? [];
      if (have.includes(want)) continue;
      if (++differences <= limit) {
        report.push(`  pixel (${x}, ${y}): the page shows (${rgb}) (palette entries ` +
                    `${have.length ? have.join(" ") : "none"}), expected entry ${want} ` +
                    `(${expected.palette[want]})`);
      }
    }
  }
  if (differences) report.push(`${differences} of ${WIDTH * HEIGHT} pixels differ`);
  let lit = 0;
  for (let sy = 0; sy < shot.height; ++sy) {
    const inRows = sy >= top && sy < top + h;
    for (let sx = 0; sx < shot.width; ++sx) {
      if (inRows && sx >= left && sx < left + w) continue;
      const rgb = shot.pixel(sx, sy);
      if (rgb[0] || rgb[1] || rgb[2]) {
        if (++lit <= limit) report.push(`  area pixel (${sx}, ${sy}) on a bar is (${rgb}), not black`);
      }
    }
  }
  if (lit) report.push(`${lit} pixels of the bars are not black`);
  return report;
}
