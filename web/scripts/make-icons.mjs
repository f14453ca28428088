// Draws the Vask "V" mark into the PNG icons under public/. Run by hand when the mark changes.
import { writeFileSync } from 'node:fs';
import { deflateSync } from 'node:zlib';

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
const crc32 = (buf) => {
  let c = 0xffffffff;
  for (const b of buf) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
};
const chunk = (type, data) => {
  const len = Buffer.alloc(4);
  len.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([len, body, crc]);
};

function insideV(x, y) {
  // The mark in a 64-unit box: two slanted strokes meeting at the bottom.
  if (y < 18 || y > 48) return false;
  const t = (y - 18) / 30;
  const leftOuter = 16 + t * 12, leftInner = 24 + t * 8;
  const rightInner = 40 - t * 8, rightOuter = 48 - t * 12;
  return (x >= leftOuter && x <= leftInner + 1) || (x >= rightInner - 1 && x <= rightOuter);
}

function png(size, maskable) {
  const rows = [];
  const pad = maskable ? 0.18 : 0;
  for (let py = 0; py < size; py++) {
    const row = Buffer.alloc(1 + size * 4);
    for (let px = 0; px < size; px++) {
      const u = ((px + 0.5) / size - pad) / (1 - 2 * pad) * 64;
      const v = ((py + 0.5) / size - pad) / (1 - 2 * pad) * 64;
      const gold = insideV(u, v);
      const o = 1 + px * 4;
      row[o] = gold ? 0xd4 : 0x09;
      row[o + 1] = gold ? 0xa9 : 0x09;
      row[o + 2] = gold ? 0x4a : 0x0b;
      row[o + 3] = 0xff;
    }
    rows.push(row);
  }
  const ihdr = Buffer.alloc(13);
  ihdr.writeUInt32BE(size, 0);
  ihdr.writeUInt32BE(size, 4);
  ihdr[8] = 8; ihdr[9] = 6; ihdr[10] = 0; ihdr[11] = 0; ihdr[12] = 0;
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', ihdr),
    chunk('IDAT', deflateSync(Buffer.concat(rows))),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

const out = new URL('../public/', import.meta.url);
writeFileSync(new URL('icon-192.png', out), png(192, false));
writeFileSync(new URL('icon-512.png', out), png(512, false));
writeFileSync(new URL('icon-maskable-192.png', out), png(192, true));
writeFileSync(new URL('icon-maskable-512.png', out), png(512, true));
writeFileSync(new URL('apple-touch-icon.png', out), png(180, false));
// A PNG-in-ICO container: modern browsers accept a single 32 px PNG entry.
const ico32 = png(32, false);
const header = Buffer.alloc(22);
header.writeUInt16LE(0, 0); header.writeUInt16LE(1, 2); header.writeUInt16LE(1, 4);
header[6] = 32; header[7] = 32; header[8] = 0; header[9] = 0;
header.writeUInt16LE(1, 10); header.writeUInt16LE(32, 12);
header.writeUInt32LE(ico32.length, 14); header.writeUInt32LE(22, 18);
writeFileSync(new URL('favicon.ico', out), Buffer.concat([header, ico32]));
