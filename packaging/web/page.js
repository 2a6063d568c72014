// The page's side of VELT in a browser: it fills the program's file system
// before main() (the font, the sample lists in the working folder), puts
// the visitor's lists into that folder, says aloud what the program
// announces, and takes over when the program ends.
'use strict';

const veltPage = (() => {
  const kLists = ['itu.dat', 'dare1.dat', 'dare2.dat', 'doko.dat', 'nani.dat'];
  const kFolder = '/velt';                     // the program's working folder
  const kFont = '/page/velt-gothic.ttf';       // where src/ui/host_web.cpp looks
  const $ = (id) => document.getElementById(id);
  let program = null;

  // Chromium stretches a timeout of less than 4 ms to 4 ms once timeouts
  // are nested five deep, and Qt's event dispatcher arms its one native
  // timer with the milliseconds left, rounded down: a 10 ms roulette step
  // wakes a fraction of a millisecond early, finds nothing due, asks for 0
  // ms more and gets 4, which costs the roulette a third of its steps (70 a
  // second where the desktop makes 100). Short waits go through a message
  // channel instead, which nothing stretches; they still run no earlier
  // than asked.
  (function unstretchShortTimeouts() {
    const channel = new MessageChannel();
    const waiting = new Map(); // id -> { at, run }
    let nextId = -1;           // below zero: never one of the browser's own
    const setTimeoutOfBrowser = window.setTimeout;
    const clearTimeoutOfBrowser = window.clearTimeout;
    channel.port1.onmessage = () => {
      const now = performance.now();
      const due = [...waiting].filter(([, wait]) => wait.at <= now);
      for (const [id] of due)
        waiting.delete(id);
      if (waiting.size)
        channel.port2.postMessage(null);
      for (const [, wait] of due) {
        try {
          wait.run();
        } catch (error) {
          // Reported as the browser reports a timeout's error, without
          // keeping the waits after it from running.
          setTimeoutOfBrowser.call(window, () => { throw error; }, 0);
        }
      }
    };
    window.setTimeout = function (run, delay = 0, ...args) {
      if (typeof run !== 'function' || !(delay < 4))
        return setTimeoutOfBrowser.call(window, run, delay, ...args);
      if (!waiting.size)
        channel.port2.postMessage(null);
      const id = nextId--;
      waiting.set(id, { at: performance.now() + Math.max(0, delay), run: () => run(...args) });
      return id;
    };
    window.clearTimeout = function (id) {
      if (id < 0)
        waiting.delete(id);
      else
        clearTimeoutOfBrowser.call(window, id);
    };
  })();

  // Qt's compositor asks for an antialiased WebGL context, though it only
  // copies its windows' images at whole pixels, where antialiasing changes
  // nothing. Without a GPU the browser resolves it on every frame, and the
  // page waits for that frame: about 40 % of each frame's time in headless
  // Chromium, time the roulette's steps need.
  (function drawWithoutAntialiasing() {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, attributes) {
      if (type === 'webgl' || type === 'webgl2')
        return getContext.call(this, type, { ...attributes, antialias: false });
      return getContext.call(this, type, attributes);
    };
  })();

  const bytesOf = (url) => fetch(url).then((r) => {
    if (!r.ok)
      throw new Error(`${url}: ${r.status} ${r.statusText}`);
    return r.arrayBuffer();
  }).then((b) => new Uint8Array(b));

  // Fetched while the program downloads.
  const files = Promise.all([
    bytesOf('velt-gothic.ttf').catch(() => null),
    Promise.all(kLists.map((name) => bytesOf(`lists/${name}`))),
  ]);

  function say(text) {
    // A new node each time, so that the same notice twice is heard twice.
    const region = $('notice');
    if (!text) {
      region.replaceChildren();
      return;
    }
    const line = document.createElement('p');
    line.textContent = text;
    region.replaceChildren(line);
  }

  function showStatus(text) {
    const status = $('status');
    status.textContent = text;
    status.hidden = !text;
  }

  function ended(text) {
    $('screen').hidden = true;
    showStatus('');
    $('list-files').disabled = true;
    const panel = $('ended');
    panel.querySelector('p').textContent = text;
    panel.hidden = false;
    say(text);
    $('restart').focus();
  }

  function fillFileSystem(module) {
    module.addRunDependency('velt-files');
    files.then(([font, lists]) => {
      const fs = module.FS;
      fs.mkdir('/page');
      if (font)
        fs.writeFile(kFont, font);
      else
        console.warn('velt: the font did not load; Japanese shows as boxes');
      fs.mkdir(kFolder);
      kLists.forEach((name, i) => fs.writeFile(`${kFolder}/${name}`, lists[i]));
      fs.chdir(kFolder);
      module.removeRunDependency('velt-files');
    }, (error) => {
      showStatus(`見本のリストを読み込めませんでした（${error.message}）。ページを再読み込みしてください。`);
    });
  }

  // The visitor's lists: only the five names, each replacing the one there.
  // A name in other capitals (ITU.DAT, as Windows lets a file be called) is
  // the same list.
  async function takeLists(chosen) {
    $('list-result').textContent = '';
    const taken = [];
    const refused = [];
    for (const file of chosen) {
      const name = kLists.find((list) => list === file.name.toLowerCase());
      if (!name) {
        refused.push(`${file.name}（リストの名前ではありません）`);
        continue;
      }
      try {
        const bytes = new Uint8Array(await file.arrayBuffer());
        program.FS.writeFile(`${kFolder}/${name}`, bytes);
        taken.push(name === file.name ? name : `${file.name}（${name} として）`);
      } catch (error) {
        refused.push(`${file.name}（読めませんでした: ${error.message}）`);
      }
    }
    const lines = [];
    if (taken.length)
      lines.push(`読み込みました: ${taken.join('、')}。次の「表示」やルーレットから使われます。`);
    if (refused.length)
      lines.push(`読み込まなかったファイル: ${refused.join('、')}。VELT が読むのは ${kLists.join('、')} だけです。`);
    $('list-result').textContent = lines.join(' ');
  }

  function acceptDrops() {
    const lists = $('lists');
    // Captured before the program's canvas sees them: a dropped file is a
    // list for the folder, never an event for the window.
    window.addEventListener('dragover', (event) => {
      event.preventDefault();
      event.stopPropagation();
      event.dataTransfer.dropEffect = program ? 'copy' : 'none';
      lists.classList.add('dropping');
    }, true);
    window.addEventListener('dragleave', () => lists.classList.remove('dropping'), true);
    window.addEventListener('drop', (event) => {
      event.preventDefault();
      event.stopPropagation();
      lists.classList.remove('dropping');
      if (program && event.dataTransfer.files.length)
        takeLists(event.dataTransfer.files);
    }, true);
  }

  function start() {
    const canvas = $('screen');
    $('restart').addEventListener('click', () => location.reload());
    $('list-files').addEventListener('change', (event) => {
      takeLists(event.target.files).then(() => { event.target.value = ''; });
    });
    acceptDrops();
    createQtAppInstance({
      qtContainerElements: [canvas],
      qtFontDpi: 96,
      locateFile: (name) => name,
      preRun: [fillFileSystem],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (text) => ended(`VELT が異常終了しました（${text}）。もう一度起動してください。`),
      veltAnnounce: say,
      veltEnded: () => ended('VELT を終了しました。'),
    }).then((module) => {
      program = module;
      showStatus('');
      $('list-files').disabled = false;
      canvas.focus();
    }, (error) => {
      showStatus(`VELT を起動できませんでした（${error}）。WebAssembly と WebGL の使えるブラウザーで開いてください。`);
    });
  }

  // The running program's module (its file system), for the page's tests.
  return { start, program: () => program };
})();
