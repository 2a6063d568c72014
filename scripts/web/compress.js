// Writes the precompressed copies a server can send instead of the page's
// files (FILE.gz, FILE.br, as scripts/web/serve.js does), and prints what a
// visitor downloads: each file raw, gzipped and in brotli, and the totals.
//
//   node scripts/web/compress.js FOLDER
'use strict';

const fs = require('fs');
const path = require('path');
const zlib = require('zlib');

const kCompressed = new Set(['.html', '.js', '.wasm', '.ttf', '.txt']);

function filesIn(folder) {
  return fs.readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const file = path.join(folder, entry.name);
    return entry.isDirectory() ? filesIn(file) : [file];
  });
}

const folder = process.argv[2];
const rows = [];
for (const file of filesIn(folder).sort()) {
  if (!kCompressed.has(path.extname(file)))
    continue;
  const raw = fs.readFileSync(file);
  const gzip = zlib.gzipSync(raw, { level: 9 });
  const brotli = zlib.brotliCompressSync(raw, {
    params: {
      [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
      [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length,
    },
  });
  fs.writeFileSync(`${file}.gz`, gzip);
  fs.writeFileSync(`${file}.br`, brotli);
  rows.push([path.relative(folder, file), raw.length, gzip.length, brotli.length]);
}
const total = rows.reduce((sum, row) => [sum[0], sum[1] + row[1], sum[2] + row[2], sum[3] + row[3]], ['total', 0, 0, 0]);
const kb = (n) => `${(n / 1024).toFixed(0)} KiB`.padStart(10);
console.log(`${'file'.padEnd(22)}${'raw'.padStart(10)}${'gzip'.padStart(10)}${'brotli'.padStart(10)}`);
for (const row of [...rows, total])
  console.log(`${row[0].padEnd(22)}${kb(row[1])}${kb(row[2])}${kb(row[3])}`);
