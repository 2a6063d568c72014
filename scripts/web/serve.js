// A small static server for the page, on 127.0.0.1 only: the page's files
// with the types a browser insists on (application/wasm for streaming
// compilation), and the precompressed copies beside them (.br, .gz) where
// the browser takes them.
//
//   node scripts/web/serve.js FOLDER [PORT]     (PORT 0: any free one)
'use strict';

const fs = require('fs');
const http = require('http');
const path = require('path');

const kTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.dat': 'application/octet-stream', // the lists' encoding is theirs to tell
  '.zip': 'application/zip',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
};

function serve(root, port) {
  root = path.resolve(root);
  const server = http.createServer((request, response) => {
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    if (name.endsWith('/'))
      name += 'index.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('見つかりません\n');
      return;
    }
    const headers = {
      'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      'Vary': 'Accept-Encoding',
    };
    const accepted = String(request.headers['accept-encoding'] || '');
    let sent = file;
    for (const [encoding, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
      if (new RegExp(`\\b${encoding}\\b`).test(accepted) && fs.existsSync(file + suffix)) {
        sent = file + suffix;
        headers['Content-Encoding'] = encoding;
        break;
      }
    }
    headers['Content-Length'] = fs.statSync(sent).size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD')
      response.end();
    else
      fs.createReadStream(sent).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, '127.0.0.1', () => resolve(server));
  });
}

module.exports = { serve };

if (require.main === module) {
  const [root, port = '8080'] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node scripts/web/serve.js FOLDER [PORT]');
    process.exit(2);
  }
  serve(root, Number(port)).then((server) => {
    console.log(`VELT: http://127.0.0.1:${server.address().port}/ (${root}); Ctrl+C で止めます`);
  }, (error) => {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  });
}
