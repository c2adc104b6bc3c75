// Reads the PNG files browsers give as screenshots (8 bits a channel, grey, RGB or RGBA, not
// interlaced) into RGBA pixels, so that every engine's picture is looked at the same way.
import { inflateSync } from "node:zlib";

const kSignature = "89504e470d0a1a0a";
const kChannels = { 0: 1, 2: 3, 4: 2, 6: 4 };  // by colour type

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// Undoes the filter of each row in place; bpp is the bytes of one pixel.
function unfilter(data, width, height, bpp) {
  const stride = width * bpp;
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const type = data[y * (stride + 1)];
    const row = data.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= bpp ? out[y * stride + x - bpp] : 0;
      const up = y > 0 ? out[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= bpp ? out[(y - 1) * stride + x - bpp] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][type];
      if (predicted === undefined) throw new Error(`PNG: unknown row filter ${type}`);
      out[y * stride + x] = (row[x] + predicted) & 0xff;
    }
  }
  return out;
}

// { width, height, pixels } with pixels as RGBA bytes.
export function decodePng(buffer) {
  if (buffer.subarray(0, 8).toString("hex") !== kSignature) throw new Error("not a PNG file");
  let width = 0, height = 0, channels = 0;
  const parts = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString("latin1", at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = kChannels[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) {
        throw new Error("PNG: only 8-bit grey, RGB or RGBA, not interlaced");
      }
    } else if (type === "IDAT") {
      parts.push(body);
    }
    at += 12 + length;
  }
  const raw = unfilter(inflateSync(Buffer.concat(parts)), width, height, channels);
  const pixels = Buffer.alloc(width * height * 4);
  for (let i = 0, j = 0; i < width * height; ++i, j += channels) {
    const grey = channels <= 2;
    pixels[i * 4] = raw[j];
    pixels[i * 4 + 1] = grey ? raw[j] : raw[j + 1];
    pixels[i * 4 + 2] = grey ? raw[j] : raw[j + 2];
    pixels[i * 4 + 3] = channels === 4 ? raw[j + 3] : channels === 2 ? raw[j + 1] : 255;
  }
  return { width, height, pixels };
}
