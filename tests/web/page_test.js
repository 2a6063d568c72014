// The page in headless Chromium, as a visitor uses it: from the keyboard
// (Tab, Space, Alt+F then S, Alt+M, Alt+I, Esc) and the mouse (the
// sentence's context menu), with lists brought in through the page's file
// input, saves caught as downloads and held byte for byte to the written-out
// code page 932 table, and what the page says read from Chromium's own
// accessibility tree.
//
//   node page_test.js PAGE_FOLDER SCREENSHOT_FOLDER
//
// VELT_PRINT, when set, names the Linux velt-print: the roulette's speed is
// then read off where its sentence stands in velt-print's sequence.
'use strict';

const assert = require('assert/strict');
const { execFileSync } = require('child_process');
const fs = require('fs');
const path = require('path');
const { launch, serveFolder } = require('./browser.js');

const [pageFolder, shotFolder] = process.argv.slice(2);
const kSource = path.resolve(__dirname, '../..');
const kLists = path.join(__dirname, 'lists');

// What velt-print 40 prints for the sample lists (data/lists): the first
// batch of 20, then the second.
const kFirstForty = [
  'クリスマスイブ、紫式部とクレオパトラが国会議事堂で宝を掘り当てた',
  '恐竜がいた頃、太郎と魔王がジャングルで相撲を取った',
  '三年前、雪だるまと落ち武者が古墳の上でかくれんぼをした',
  '土用の丑の日、幽霊と校長先生が台所で鬼ごっこをした',
  '健康診断の直後、幼なじみと校長先生がカラオケボックスで将棋を指した',
  'どしゃ降りの日、恐竜とペンギンが動物園で世界征服を企てた',
  '授業中、名探偵と徳川家康が裏山で缶蹴りをした',
  '午前３時、タコと通りすがりのおじさんが回転寿司屋で宇宙人と握手した',
  '給料日、二宮金次郎の銅像とゴリラが公園で腹筋を千回した',
  '給料日、織田信長と寿司職人が遊園地で腕相撲をした',
  'どしゃ降りの日、魔法使いと部長が台所で謎の契約を結んだ',
  '十年後、おばあちゃんと宇宙人が押し入れの中で秘密基地を作った',
  '十年後、雪だるまと伝説の勇者が教室の隅で秘密基地を作った',
  '元旦、忍者とクレオパトラがコンビニで納豆を百回混ぜた',
  '生まれる前、お父さんと寿司職人が砂漠のど真ん中で世界征服を企てた',
  '生まれる前、パンダと雪だるまが月面で阿波踊りを披露した',
  'クリスマスイブ、柴犬と名探偵が駅前で婚約した',
  '生まれる前、雪だるまとゴリラが校庭で雪合戦をした',
  '寝坊した朝、郵便屋さんとサンタクロースが遊園地で大声で歌った',
  '昼休み、通りすがりのおじさんと隣の猫が海の底で鬼ごっこをした',
  '初デートの日、坂本龍馬と桃太郎が動物園で壁ドンした',
  '平安時代、坂本龍馬と総理大臣が竹やぶで雪合戦をした',
  '一万年前、織田信長と幼なじみが神社の境内で流しそうめんをした',
  '宝くじが当たった日、名探偵と太郎が無人島で大声で歌った',
  '給料日、社長と聖徳太子が公園で宇宙人と握手した',
  '一昨日の晩、紫式部と名探偵がコンビニで手をつないだ',
  '給食の時間、赤鬼と郵便屋さんが風呂場で相撲を取った',
  '電車が遅れた朝、紫式部と近所の犬が竜宮城で熱く語り合った',
  '寝坊した朝、かぐや姫とロボットが満員電車で泣きながら笑った',
  '宝くじが当たった日、宇宙人と総理大臣が月面で焼き芋を焼いた',
  '放課後、幽霊と魔王が遊園地で瞑想した',
  '放課後、近所の犬と花子が教室の隅で号泣した',
  'どしゃ降りの日、担任の先生と桃太郎が動物園で土下座した',
  '三年前、桃太郎とロボットが牧場で腹筋を千回した',
  '修学旅行の夜、総理大臣と社長がスクランブル交差点でカレーを三杯食べた',
  '夏休み最終日、サンタクロースとアルパカが月面で缶蹴りをした',
  '地球最後の日、大家さんと坂本龍馬がお寺の本堂で決闘した',
  'エイプリルフール、聖徳太子と花子が満員電車で婚約した',
  '電車が遅れた朝、紫式部とサンタクロースが牧場で巨大なおにぎりを握った',
  '給食の時間、伝説の勇者と二宮金次郎の銅像が満員電車で綱引きで負けた',
];

// Code page 932 as tests/data/cp932.txt writes it out (Python's codec).
const kCp932 = new Map(fs.readFileSync(path.join(kSource, 'tests/data/cp932.txt'), 'latin1').split('\n')
  .map((line) => line.trim().split(' ')).filter(([kind]) => kind === 'e')
  .map(([, code, bytes]) => [String.fromCharCode(parseInt(code, 16)), Buffer.from(bytes, 'hex')]));
const cp932 = (text) => Buffer.concat([...text].map((c) => {
  assert.ok(kCp932.has(c), `U+${c.codePointAt(0).toString(16)} is not in code page 932`);
  return kCp932.get(c);
}));
// Bytes as a string of their own, one character a byte: code page 932
// lines split at CR LF, which no two-byte character holds.
const latin1 = (bytes) => Buffer.from(bytes).toString('latin1');

// velt.txt for these lines: each with CR LF, and one CR LF more.
const saveText = (lines) => lines.map((l) => `${l}\r\n`).join('') + '\r\n';

// The sentences two lists of two people, one entry in the rest, can make.
const eitherOf = (when, [a, b], [a2, b2], where, what) =>
  [`${when}、${a}と${b2}が${where}で${what}`, `${when}、${b}と${a2}が${where}で${what}`];

function linesOf(text) {
  assert.ok(text.endsWith('\r\n\r\n'), 'velt.txt ends with CR LF CR LF');
  return text.slice(0, -4).split('\r\n');
}

// A check passes, fails, or is skipped when its work returns skipped(why).
const results = [];
const skipped = (why) => ({ skipped: why });
async function check(name, work) {
  try {
    const detail = await work();
    if (detail?.skipped) {
      results.push({ name, skipped: true });
      console.log(`SKIP ${name}: ${detail.skipped}`);
      return;
    }
    results.push({ name, ok: true });
    console.log(`PASS ${name}${detail ? ` (${detail})` : ''}`);
  } catch (error) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

// A page of its own: fresh context, so nothing is cached, nothing shared.
async function openPage(browser, url) {
  const context = await browser.newContext({ acceptDownloads: true, viewport: { width: 760, height: 900 } });
  await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: url.replace(/\/$/, '') });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.goto(url);
  await page.waitForFunction(() => typeof veltPage !== 'undefined' && veltPage.program() !== null, null,
                            { timeout: 30000 });
  await page.waitForTimeout(300); // the placeholder's tick, and a frame
  const cdp = await context.newCDPSession(page);
  await cdp.send('Accessibility.enable');
  return { context, page, cdp, errors };
}

const pause = (page, ms = 150) => page.waitForTimeout(ms);
const press = async (page, ...keys) => {
  for (const key of keys) {
    await page.keyboard.press(key);
    await pause(page);
  }
};
const shot = (page, name) => page.screenshot({ path: path.join(shotFolder, `${name}.png`) });

// Alt+F, S: velt.txt as the visitor's download gets it.
async function save(page) {
  const download = page.waitForEvent('download', { timeout: 10000 });
  await press(page, 'Alt+f', 's');
  const file = await download;
  assert.equal(file.suggestedFilename(), 'velt.txt');
  return fs.readFileSync(await file.path());
}

// The text of the page's live region, from Chromium's accessibility tree.
async function spoken(cdp) {
  const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
  const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#notice' });
  const { nodes } = await cdp.send('Accessibility.queryAXTree', { nodeId, role: 'StaticText' });
  return nodes.map((node) => node.name?.value ?? '').join('');
}

async function heard(cdp, page, test, what) {
  const until = Date.now() + 5000;
  let text = '';
  while (Date.now() < until) {
    text = await spoken(cdp);
    if (test(text))
      return text;
    await pause(page, 50);
  }
  throw new Error(`the page never said ${what}; it says 「${text}」`);
}

// What the page says it took; it says it once every file is in the folder.
async function chooseLists(page, folder, names) {
  await page.evaluate(() => { document.getElementById('list-result').textContent = ''; });
  await page.setInputFiles('#list-files', names.map((name) => path.join(kLists, folder, name)));
  await page.waitForFunction(() => document.getElementById('list-result').textContent !== '');
  return page.locator('#list-result').textContent();
}

async function visitorSession(browser, url) {
  const { context, page, cdp, errors } = await openPage(browser, url);
  const kAll = ['itu.dat', 'dare1.dat', 'dare2.dat', 'doko.dat', 'nani.dat'];

  await check('the live region is polite and labelled nodes are in the tree', async () => {
    const { root } = await cdp.send('DOM.getDocument', { depth: 0 });
    const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#notice' });
    const { nodes } = await cdp.send('Accessibility.getPartialAXTree', { nodeId, fetchRelatives: false });
    const live = nodes[0].properties?.find((p) => p.name === 'live');
    assert.equal(live?.value?.value, 'polite');
    const input = await page.locator('#list-files');
    assert.match(await page.locator('label[for="list-files"]').textContent(), /リスト/);
    assert.equal(await input.isEnabled(), true);
  });

  await check('velt.txt right after start holds the placeholder', async () => {
    await shot(page, '01-start');
    assert.deepEqual(await save(page), Buffer.from('82e082ca0d0a', 'hex'));
  });

  await check('the first batch is velt-print\'s first 20 sentences, byte for byte', async () => {
    await press(page, 'Tab', 'Space');
    await heard(cdp, page, (t) => t === '言霊を 20 行表示しました', '「言霊を 20 行表示しました」');
    await shot(page, '02-first-batch');
    assert.deepEqual(await save(page), cp932(saveText(kFirstForty.slice(0, 20))));
  });

  await check('a second batch continues the generator', async () => {
    await press(page, 'Space');
    await heard(cdp, page, (t) => t === '言霊を 20 行表示しました', 'the count again');
    assert.deepEqual(await save(page), cp932(saveText(kFirstForty.slice(20, 40))));
  });

  await check('Shift_JIS lists come in through the file input', async () => {
    const said = await chooseLists(page, 'sjis', kAll);
    assert.match(said, /読み込みました: itu\.dat、dare1\.dat、dare2\.dat、doko\.dat、nani\.dat/);
    await press(page, 'Space');
    await heard(cdp, page, (t) => t === '言霊を 20 行表示しました', 'the count');
    const lines = linesOf(latin1(await save(page)));
    const allowed = eitherOf('真夜中', ['ｶﾀｶﾅ太郎', '花子'], ['ｶﾀｶﾅ太郎くん', '花子さん'], '表参道', '①を数えた')
      .map((line) => latin1(cp932(line)));
    assert.equal(lines.length, 20);
    for (const line of lines)
      assert.ok(allowed.includes(line), `unexpected sentence 「${line}」`);
    assert.equal(new Set(lines).size, 2, 'both people come first now and then');
  });

  await check('UTF-8 and UTF-16 lists come in too; 〜 is saved as code page 932\'s ～', async () => {
    await chooseLists(page, 'unicode', kAll);
    await press(page, 'Space');
    await heard(cdp, page, (t) => t === '言霊を 20 行表示しました', 'the count');
    const lines = linesOf(latin1(await save(page)));
    const allowed = eitherOf('きのう～あした', ['A子', 'B子'], ['A子ちゃん', 'B子ちゃん'], 'カフェ・ド・パリ', '歌った')
      .map((line) => latin1(cp932(line)));
    for (const line of lines)
      assert.ok(allowed.includes(line), `unexpected sentence 「${line}」`);
  });

  await check('a file of another name is named, not taken; 𠮷 makes velt.txt UTF-8', async () => {
    const said = await chooseLists(page, 'more', ['nani.dat', 'memo.txt']);
    assert.match(said, /読み込みました: nani\.dat。/);
    assert.match(said, /読み込まなかったファイル: memo\.txt/);
    await press(page, 'Space');
    await heard(cdp, page, (t) => t === '言霊を 20 行表示しました', 'the count');
    const bytes = await save(page);
    assert.deepEqual(bytes.subarray(0, 3), Buffer.from('efbbbf', 'hex'));
    const allowed = eitherOf('きのう〜あした', ['A子', 'B子'], ['A子ちゃん', 'B子ちゃん'], 'カフェ・ド・パリ', '𠮷野家で食べた');
    for (const line of linesOf(bytes.subarray(3).toString('utf8')))
      assert.ok(allowed.includes(line), `unexpected sentence 「${line}」`);
  });

  await check('files dropped onto the page are taken the same way', async () => {
    await page.evaluate(() => { document.getElementById('list-result').textContent = ''; });
    const itu = fs.readFileSync(path.join(kLists, 'sjis', 'itu.dat')).toString('base64');
    await page.evaluate((bytes) => {
      const data = new DataTransfer();
      data.items.add(new File([Uint8Array.from(atob(bytes), (c) => c.charCodeAt(0))], 'ITU.DAT'));
      data.items.add(new File(['x'], 'itu.dat.txt'));
      document.getElementById('screen').dispatchEvent(new DragEvent('drop', { dataTransfer: data, bubbles: true }));
    }, itu);
    await page.waitForFunction(() => document.getElementById('list-result').textContent !== '');
    const said = await page.locator('#list-result').textContent();
    assert.match(said, /読み込みました: ITU\.DAT（itu\.dat として）。/);
    assert.match(said, /読み込まなかったファイル: itu\.dat\.txt/);
    await press(page, 'Space');
    await heard(cdp, page, (t) => t === '言霊を 20 行表示しました', 'the count');
    const bytes = await save(page);
    for (const line of linesOf(bytes.subarray(3).toString('utf8')))
      assert.ok(line.startsWith('真夜中、'), `unexpected sentence 「${line}」`);
  });

  await check('a missing list is told, and the page goes on', async () => {
    await page.evaluate(() => veltPage.program().FS.unlink('/velt/doko.dat'));
    await press(page, 'Space');
    const said = await heard(cdp, page, (t) => t.includes('doko.dat'), 'the missing list');
    assert.match(said, /実行時エラー '53'/);
    assert.match(said, /「doko\.dat」が見つかりません/);
    await shot(page, '03-missing-list');
    await press(page, 'Enter');
    await chooseLists(page, 'sjis', ['doko.dat']);
    await press(page, 'Space');
    await heard(cdp, page, (t) => t === '言霊を 20 行表示しました', 'the count after the list came back');
  });

  await check('the About window, its system-information message, and the keyboard back after it', async () => {
    await press(page, 'Alt+i');
    await pause(page, 300);
    await shot(page, '04-about');
    await press(page, 'Tab', 'Space');
    await heard(cdp, page, (t) => t === '現時点ではｼｽﾃﾑ情報を使用できません', 'the system-information message');
    await shot(page, '05-system-information');
    await press(page, 'Enter', 'Escape');
    await shot(page, '06-about-closed');
    // Alt+F, S reaches the main window again: a download comes.
    assert.ok((await save(page)).length > 0);
  });

  await check('終了 ends VELT and the page offers to start it again', async () => {
    await press(page, 'Alt+f', 'e');
    await page.waitForSelector('#ended:not([hidden])', { timeout: 5000 });
    await heard(cdp, page, (t) => t === 'VELT を終了しました。', 'that VELT ended');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'restart');
    await shot(page, '07-ended');
    await Promise.all([page.waitForNavigation(), page.click('#restart')]);
    await page.waitForFunction(() => typeof veltPage !== 'undefined' && veltPage.program() !== null, null,
                               { timeout: 30000 });
  });

  await check('no script errors on the page', async () => {
    assert.deepEqual(errors, []);
  });
  await context.close();
}

async function rouletteSession(browser, url) {
  const { context, page, cdp, errors } = await openPage(browser, url);
  const sequence = process.env.VELT_PRINT
    ? execFileSync(process.env.VELT_PRINT, ['2000'], { cwd: path.join(kSource, 'data/lists') }).toString('utf8').split('\n')
    : null;
  let stoppedOn = '';
  let position = 0; // sentences drawn so far

  // Spins for three seconds from where the generator stands, then 止; the
  // sentence it stops on, and when. Listening while it spins (reading the
  // accessibility tree) takes the page's time, so the speed is measured
  // on spins that are not listened to.
  // The page's own clock for when the visitor's Space and click came, so
  // that the driver's round trips do not count as the roulette's time.
  await page.evaluate(() => {
    window.veltInput = {};
    addEventListener('keydown', (e) => { veltInput.key = e.timeStamp; }, true);
    addEventListener('pointerup', (e) => { veltInput.click = e.timeStamp; }, true);
  });
  const screen = await page.locator('#screen').boundingBox();
  async function spin(listening) {
    await page.keyboard.press('Space');
    const started = Date.now();
    const heardWhileSpinning = new Set();
    while (Date.now() - started < 3000) {
      if (listening)
        heardWhileSpinning.add(await spoken(cdp));
      await pause(page, 100);
    }
    await page.mouse.click(screen.x + 104, screen.y + 402); // 止
    const ms = await page.evaluate(() => veltInput.click - veltInput.key);
    heardWhileSpinning.delete('');
    assert.deepEqual([...heardWhileSpinning], [], 'nothing is said while it spins');
    const sentence = await heard(cdp, page, (t) => /^.+、.+と.+が.+で.+$/.test(t) && t !== stoppedOn, 'a sentence');
    await press(page, 'Shift+Tab', 'Shift+Tab'); // from 止 back to 言霊ルーレット
    // Where the generator stands: velt-print's sequence from the start.
    let steps = 0;
    if (sequence) {
      const reached = sequence.indexOf(sentence, position) + 1;
      assert.ok(reached > position, `「${sentence}」 is not among velt-print's next sentences`);
      steps = reached - position;
      position = reached;
    }
    stoppedOn = sentence;
    return steps / (ms / 1000);
  }

  await check('the roulette spins saying nothing and stops saying its sentence', async () => {
    await press(page, 'Alt+m', 'ArrowDown', 'Enter');
    await shot(page, '08-roulette');
    await spin(true);
    await shot(page, '09-stopped');
  });

  // A figure for the reader, not a check: a test does not hold a busy
  // machine to a pace.
  await check('the roulette\'s pace, steps a second (three spins, reported)', async () => {
    if (!sequence)
      return skipped('it needs VELT_PRINT, the Linux velt-print');
    const rates = [];
    for (let round = 0; round < 3; ++round)
      rates.push(await spin(false));
    assert.ok(Math.max(...rates) > 0, 'the roulette did not move');
    return `${rates.map((r) => r.toFixed(1)).join(', ')} steps a second`;
  });

  await check('次の言霊 draws exactly one more sentence', async () => {
    await press(page, 'Tab', 'Space');
    const next = await heard(cdp, page, (t) => t !== stoppedOn && t.includes('、'), 'the next sentence');
    if (sequence)
      assert.equal(next, sequence[position]);
    stoppedOn = next;
  });

  await check('the sentence\'s context menu copies it', async () => {
    const screen = await page.locator('#screen').boundingBox();
    await page.mouse.click(screen.x + 324, screen.y + 250, { button: 'right' });
    await pause(page, 400);
    await shot(page, '10-context-menu');
    await press(page, 'c');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), stoppedOn);
  });

  await check('no script errors in the roulette', async () => {
    assert.deepEqual(errors, []);
  });
  await context.close();
}

// From navigation to the first frame that shows text: the placeholder in
// the box, dark strokes on its white, read from the canvas (kept after
// each frame for this test only).
async function firstFrameWithText(browser, url) {
  const context = await browser.newContext({ viewport: { width: 760, height: 900 } });
  await context.addInitScript(() => {
    const getContext = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (type, attributes) {
      return getContext.call(this, type, { ...attributes, preserveDrawingBuffer: true });
    };
    window.veltFirstText = null;
    const look = () => {
      const screen = document.getElementById('screen');
      if (screen && screen.width > 0) {
        const probe = document.createElement('canvas');
        probe.width = 52;
        probe.height = 20;
        const g = probe.getContext('2d');
        g.drawImage(screen, 88, 96, 52, 20, 0, 0, 52, 20);
        const pixels = g.getImageData(0, 0, 52, 20).data;
        let white = 0;
        let dark = 0;
        for (let i = 0; i < pixels.length; i += 4) {
          const light = (pixels[i] + pixels[i + 1] + pixels[i + 2]) / 3;
          white += light > 235;
          dark += light < 90;
        }
        if (white > 520 && dark > 8) {
          window.veltFirstText = performance.now();
          return;
        }
      }
      setTimeout(look, 5);
    };
    setTimeout(look, 5);
  });
  const page = await context.newPage();
  await page.goto(url);
  await page.waitForFunction(() => window.veltFirstText !== null, null, { timeout: 30000 });
  const ms = await page.evaluate(() => window.veltFirstText);
  await context.close();
  return ms;
}

async function main() {
  fs.mkdirSync(shotFolder, { recursive: true });
  const { server, url } = await serveFolder(pageFolder);
  const browser = await launch();
  try {
    await check('the page\'s files are at most 6 MB gzipped, the font included', async () => {
      const files = ['index.html', 'page.js', 'velt.js', 'velt.wasm', 'velt-gothic.ttf'];
      const gzip = files.reduce((sum, f) => sum + fs.statSync(path.join(pageFolder, `${f}.gz`)).size, 0);
      const brotli = files.reduce((sum, f) => sum + fs.statSync(path.join(pageFolder, `${f}.br`)).size, 0);
      assert.ok(gzip <= 6e6, `${gzip} bytes`);
      return `gzip ${(gzip / 1e6).toFixed(2)} MB, brotli ${(brotli / 1e6).toFixed(2)} MB`;
    });
    await check('the first frame with text after navigation (median of 5, reported)', async () => {
      const times = [];
      for (let i = 0; i < 5; ++i)
        times.push(await firstFrameWithText(browser, url));
      times.sort((a, b) => a - b);
      return `median ${times[2].toFixed(0)} ms of ${times.map((t) => t.toFixed(0)).join(', ')}`;
    });
    await visitorSession(browser, url);
    await rouletteSession(browser, url);
  } finally {
    await browser.close();
    server.close();
  }
  const passed = results.filter((r) => r.ok).length;
  const skips = results.filter((r) => r.skipped).length;
  const failed = results.length - passed - skips;
  console.log(`Screenshots: ${shotFolder}`);
  console.log(`${passed} passed, ${failed} failed${skips ? `, ${skips} skipped` : ''}`);
  return failed === 0 ? 0 : 1;
}

main().then((status) => process.exit(status), (error) => {
  console.error(error);
  process.exit(1);
});
