// What the browser tests share: Debian's chromium, headless, driven through
// playwright-core (installed by CMake into the build folder, see
// CMakeLists.txt), with a fresh profile and nothing reaching out of this
// machine, and the page's own server on 127.0.0.1.
'use strict';

const { chromium } = require('playwright-core');
const { serve } = require('../../scripts/web/serve.js');

const kChromium = process.env.VELT_CHROMIUM || '/usr/bin/chromium';

// playwright-core gives every launch a profile folder of its own
// (--user-data-dir), removed when the browser closes.
function launch() {
  return chromium.launch({
    executablePath: kChromium,
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run',
      '--disable-background-networking', '--disable-component-update', '--disable-sync',
      '--enable-unsafe-swiftshader'],
  });
}

// Serves `folder` on 127.0.0.1 at a free port: { server, url }.
async function serveFolder(folder) {
  const server = await serve(folder, 0);
  return { server, url: `http://127.0.0.1:${server.address().port}/` };
}

module.exports = { launch, serveFolder };
