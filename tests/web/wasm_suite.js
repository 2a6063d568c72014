// Runs a Qt Test suite built for WebAssembly in headless Chromium and
// passes on its output and its verdict: the browser is where the page's
// code runs, its text decoder included.
//
//   node wasm_suite.js PROGRAM.js
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { launch, serveFolder } = require('./browser.js');

async function main(program) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velt-suite-'));
  const name = path.basename(program, '.js');
  for (const suffix of ['.js', '.wasm'])
    fs.copyFileSync(path.join(path.dirname(program), name + suffix), path.join(folder, name + suffix));
  fs.writeFileSync(path.join(folder, 'index.html'), `<!DOCTYPE html><meta charset="utf-8">
<script>window.lines = []; window.failure = null;</script>
<script src="${name}.js"></script>
<script>
createQtAppInstance({ print: (t) => lines.push(t), printErr: (t) => lines.push(t), locateFile: (f) => f,
                      onAbort: (t) => { failure = String(t); } }).catch((e) => { failure = String(e); });
</script>`);
  const { server, url } = await serveFolder(folder);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(url);
    await page.waitForFunction(() => failure || lines.some((l) => l.startsWith('Totals:')), null, { timeout: 120000 });
    const { lines, failure } = await page.evaluate(() => ({ lines, failure }));
    console.log(lines.join('\n'));
    if (failure) {
      console.log(`${name}: ended early: ${failure}`);
      return 1;
    }
    const totals = lines.find((l) => l.startsWith('Totals:'));
    const failed = Number(/(\d+) failed/.exec(totals)[1]);
    return failed === 0 ? 0 : 1;
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(folder, { recursive: true, force: true });
  }
}

main(process.argv[2]).then((status) => process.exit(status), (error) => {
  console.error(error);
  process.exit(1);
});
