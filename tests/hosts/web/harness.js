// What the browser tests share: a server for the page, chromium driven by playwright-core,
// real pointer and key events at design positions, and screenshots read as pixels.
// Positions are design units (320 x 480, origin bottom left), as in the headless scripts.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const {spawn} = require('child_process');
const {chromium} = require('playwright-core');
const {decodePng, pixelAt} = require('./png');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
};

// A static server for the page's folder on a loopback port.
function serveFolder(root) {
  const server = http.createServer((req, res) => {
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    const file = path.join(root, name.endsWith('/') ? name + 'index.html' : name);
    if (!file.startsWith(root) || !fs.existsSync(file) || fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': kTypes[path.extname(file)] || 'application/octet-stream'});
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  })));
}

// The page and the catalogue on one port: tessarion-catalogue --site when the tests are
// given it, else the static server above (the page then finds no catalogue).
function serveSite(site) {
  const program = process.env.TESSARION_CATALOGUE;
  if (!program) return serveFolder(site);
  return new Promise((resolve, reject) => {
    const child = spawn(program, ['--port', '0', '--site', site],
                        {stdio: ['ignore', 'pipe', 'ignore']});
    let output = '';
    child.stdout.on('data', (d) => {
      output += d;
      const m = output.match(/listening on (http:\/\/127\.0\.0\.1:[0-9]+\/)/);
      if (m) resolve({url: m[1], close: () => new Promise((done) => {
        child.on('exit', done);
        child.kill('SIGTERM');
      })});
    });
    child.on('exit', (code) => reject(new Error('tessarion-catalogue ended: ' + code)));
  });
}

async function launchBrowser() {
  return chromium.launch({
    executablePath: process.env.TESSARION_CHROMIUM || '/usr/bin/chromium',
    args: ['--headless=new', '--no-sandbox', '--enable-unsafe-swiftshader',
           '--autoplay-policy=no-user-gesture-required'],
  });
}

// Waits until the page has run `count` more animation frames.
function frames(page, count = 1) {
  return page.evaluate((n) => new Promise((done) => {
    const step = () => (n-- <= 0 ? done() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  }), count);
}

// Records, after every animation frame, each scene that ran, with the page's clock when it
// first did: a scene shown for a single frame (the splash) is seen too.
function recordScenes() {
  window.tessarionScenesSeen = [];
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((time) => {
    callback(time);
    const test = window.Module && window.Module.tessarionTest;
    if (!test || !window.Module.calledRun) return;
    const seen = window.tessarionScenesSeen;
    const scene = test.scene();
    if (scene && (seen.length === 0 || seen[seen.length - 1].scene !== scene)) {
      seen.push({scene, at: performance.now()});
    }
  });
}

class Game {
  constructor(page, width, height) {
    this.page = page;
    this.width = width;
    this.height = height;
  }

  scene() { return this.page.evaluate(() => Module.tessarionTest.scene()); }
  scenesSeen() { return this.page.evaluate(() => window.tessarionScenesSeen); }

  async waitScene(name, timeout = 20000) {
    try {
      await this.page.waitForFunction(
        (n) => window.Module && Module.calledRun && Module.tessarionTest.scene() === n, name,
        {timeout, polling: 'raf'});
    } catch (e) {
      throw new Error(`expected the scene ${name}, the page runs ${await this.scene()}`);
    }
    await this.sceneSettled();
  }

  // A design point in page pixels: the game fits 320 x 480 into the canvas with bars.
  toPage(x, y) {
    const fit = Math.min(this.width / 320, this.height / 480);
    return {x: (this.width - 320 * fit) / 2 + x * fit,
            y: (this.height - 480 * fit) / 2 + (480 - y) * fit};
  }

  // Until a running cross-fade of scenes is over, as a player waits for it: a touch then
  // reaches no scene.
  async sceneSettled() {
    await this.page.waitForFunction(
        () => !(window.Module && Module.calledRun && Module.tessarionTest.sceneChanging()), null,
        {timeout: 5000, polling: 'raf'});
  }

  async tap(x, y) {
    await this.sceneSettled();
    const p = this.toPage(x, y);
    await this.page.mouse.move(p.x, p.y);
    await this.page.mouse.down();
    await frames(this.page, 2);
    await this.page.mouse.up();
    await frames(this.page, 2);
  }

  // From one page point to another in steps, a frame after each event.
  async dragPixels(from, to, steps = 6) {
    await this.sceneSettled();
    await this.page.mouse.move(from.x, from.y);
    await this.page.mouse.down();
    await frames(this.page);
    for (let i = 1; i <= steps; i++) {
      await this.page.mouse.move(from.x + (to.x - from.x) * i / steps,
                                 from.y + (to.y - from.y) * i / steps);
      await frames(this.page);
    }
    await this.page.mouse.up();
    await frames(this.page, 2);
  }

  // The same with one finger, as a touch screen sends it.
  async touchDragPixels(from, to, steps = 6) {
    const cdp = await this.page.context().newCDPSession(this.page);
    const touch = async (type, p) => {
      await cdp.send('Input.dispatchTouchEvent',
                     {type, touchPoints: type === 'touchEnd' ? [] : [{x: p.x, y: p.y}]});
      await frames(this.page);
    };
    await touch('touchStart', from);
    for (let i = 1; i <= steps; i++) {
      await touch('touchMove', {x: from.x + (to.x - from.x) * i / steps,
                                y: from.y + (to.y - from.y) * i / steps});
    }
    await touch('touchEnd', to);
    await frames(this.page);
    await cdp.detach();
  }

  async key(name) {
    await this.page.keyboard.press(name);
    await frames(this.page, 2);
  }

  async shot(file) {
    const bytes = await this.page.screenshot({path: file});
    return decodePng(bytes);
  }

  // What the game drew, without the page's own controls over the canvas (the photo
  // button), for comparing with the headless host's frames.
  async gameShot(file) {
    const controls = await this.page.$('#photos');
    if (controls) await controls.evaluate((c) => { c.style.visibility = 'hidden'; });
    try {
      return await this.shot(file);
    } finally {
      if (controls) await controls.evaluate((c) => { c.style.visibility = ''; });
    }
  }

  // Waits until everything the game wrote is in IndexedDB.
  async storageSaved() {
    await frames(this.page, 2);
    await this.page.waitForFunction(() => !Module.tessarionStorageBusy(), null, {polling: 100});
  }

  // The paths of the files the page keeps in IndexedDB, without reading them.
  storedNames() {
    return this.page.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open('/storage');
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const keys = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => done(keys.result);
      };
    }));
  }

  // The files the page keeps in IndexedDB, path to bytes (as a Buffer).
  async storedFiles() {
    const files = await this.page.evaluate(() => new Promise((done, fail) => {
      const open = indexedDB.open('/storage');
      open.onerror = () => fail(open.error);
      open.onsuccess = () => {
        const store = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA');
        const entries = {};
        store.openCursor().onsuccess = (e) => {
          const cursor = e.target.result;
          if (!cursor) return done(entries);
          if (cursor.value.contents) entries[cursor.key] = Array.from(cursor.value.contents);
          cursor.continue();
        };
      };
    }));
    const out = {};
    for (const [name, bytes] of Object.entries(files)) out[name] = Buffer.from(bytes);
    return out;
  }

  // Tile-swap game: the cell a tile stands in now, and where the cell is, in page pixels.
  async tileSwapBoard() {
    const canvasToPage = this.width / (await this.page.evaluate(
        () => document.getElementById('canvas').width));
    const board = await this.page.evaluate(() => Module.tessarionTest.tileSwapBoard());
    return board.cells.map((c) => ({id: c.id, x: c.x * canvasToPage, y: c.y * canvasToPage}));
  }

  // Seeds the game's random numbers, so the next jigsaw is scattered the same way every run.
  async seed(n) {
    await this.page.evaluate((s) => Module.tessarionTest.seed(s), n);
  }

  // The jigsaw's pieces and groups (hosts/inspection/PageExports.cpp), positions in page pixels.
  async jigsawBoard() {
    const canvasToPage = this.width / (await this.page.evaluate(
        () => document.getElementById('canvas').width));
    const board = await this.page.evaluate(() => Module.tessarionTest.jigsawBoard());
    if (!board.pieces) return null;
    board.pieceWidth *= canvasToPage;
    for (const p of board.pieces) {
      for (const key of ['atX', 'atY', 'homeX', 'homeY']) p[key] *= canvasToPage;
    }
    return board;
  }

  // The tile-swap game's clock, in seconds.
  async tileSwapSeconds() {
    return (await this.page.evaluate(() => Module.tessarionTest.tileSwapBoard())).seconds;
  }

  // Hides or shows the page as the browser does when its tab goes to the back or returns.
  async setPageHidden(hidden) {
    await this.page.evaluate((h) => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
      Object.defineProperty(document, 'visibilityState',
                            {configurable: true, get: () => (h ? 'hidden' : 'visible')});
      document.dispatchEvent(new Event('visibilitychange'));
    }, hidden);
    await frames(this.page, 2);
  }
}

// A fresh browser context of the given size on the page; the player's storage is empty.
async function openGame(browser, url, width, height, context) {
  context = context || await browser.newContext({viewport: {width, height}});
  const page = await context.newPage();
  // What the page logged, from its first script on.
  const log = [];
  page.on('pageerror', (e) => console.log('page error: ' + e.message));
  page.on('console', (m) => {
    log.push(m.text());
    if (process.env.TESSARION_WEB_VERBOSE) console.log(m.text());
  });
  await page.addInitScript(recordScenes);
  await page.goto(url);
  const game = new Game(page, width, height);
  game.context = context;
  game.log = log;
  return game;
}

// From the main menu to the package selection: the tile swap becomes the mode, back to the
// mode selection, then "Picture Packs".
async function openPackages(game) {
  await game.waitScene('CMainScene');
  await game.tap(160, 170);
  await game.waitScene('CModeScene');
  await game.tap(170, 285);
  await game.waitScene('CLevelScene');
  await game.key('Escape');
  await game.waitScene('CModeScene');
  await game.tap(160, 28);
  await game.waitScene('CPackageScene');
}

// From the main menu to the download centre showing the server's catalogue, whose first
// visit fetches the catalogue and whose second shows it.
async function openShop(game) {
  await openPackages(game);
  await game.tap(53, 403);
  await game.waitScene('CShopScene');
  await game.page.waitForTimeout(500);
  await game.key('Escape');
  await game.waitScene('CPackageScene');
  await game.tap(53, 403);
  await game.waitScene('CShopScene');
}

// Tile-swap game: every tile dragged onto its own cell until the game is won.
async function solveTileSwap(game) {
  let board = await game.tileSwapBoard();
  for (let k = 0; k < board.length; k++) {
    if (board[k].id === k) continue;
    const holder = board.findIndex((c) => c.id === k);
    await game.dragPixels(board[holder], board[k]);
    board = await game.tileSwapBoard();
    if (board.length === 0) return;
  }
}

// Runs the headless host on a script and returns the PNG it wrote; `options` are more of
// its command-line options (--storage, --user).
function nativeShot(shotProgram, size, script, file, options = []) {
  return new Promise((resolve, reject) => {
    const child = spawn(shotProgram, ['--size', size, ...options, '-'],
                        {cwd: path.dirname(file), stdio: ['pipe', 'ignore', 'pipe']});
    let errors = '';
    child.stderr.on('data', (d) => errors += d);
    child.stdin.end(script + `\nshot ${path.basename(file)}\n`);
    child.on('exit', (code) => code === 0
        ? resolve(decodePng(fs.readFileSync(file)))
        : reject(new Error(`tessarion-shot failed (${code}): ${errors}`)));
  });
}

// Writes the files the page keeps (storedFiles) under folder as a native host keeps them,
// and returns the player's id they were written for.
function writeStorage(files, folder) {
  let user = null;
  for (const [name, bytes] of Object.entries(files)) {
    const file = path.join(folder, path.relative('/storage', name));
    fs.mkdirSync(path.dirname(file), {recursive: true});
    fs.writeFileSync(file, bytes);
    if (path.basename(name) === 'user-id') user = bytes.toString().trim();
  }
  return user;
}

// Runs the named tests one after the other against one server and one browser, and prints
// the closing count. Each test gets {url, browser, out, shotProgram, server}; serve(site)
// starts the server (serveSite unless given). Exits 77 (skipped) when the page has not been
// built.
async function runTests(tests, serve = serveSite) {
  const site = process.env.TESSARION_WEB_SITE;
  if (!site || !fs.existsSync(path.join(site, 'tessarion.wasm'))) {
    console.log('the page is not built (make web): skipped');
    process.exit(77);
  }
  const out = process.env.TESSARION_WEB_OUT || fs.mkdtempSync('/tmp/tessarion-web-');
  fs.mkdirSync(out, {recursive: true});
  const server = await serve(path.resolve(site));
  const browser = await launchBrowser();
  const setup = {url: server.url, browser, out, shotProgram: process.env.TESSARION_SHOT, server};
  let passed = 0, failed = 0;
  for (const [name, test] of Object.entries(tests)) {
    const begin = Date.now();
    try {
      await test(setup);
      passed++;
      console.log(`ok: ${name} (${((Date.now() - begin) / 1000).toFixed(1)} s)`);
    } catch (e) {
      failed++;
      console.log(`FAILED: ${name}\n${e.stack}`);
    }
  }
  await browser.close();
  await server.close();
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 && passed > 0 ? 0 : 1;
}

function assert(condition, message) {
  if (!condition) throw new Error(message);
}

// True when two colours differ by at most `tolerance` in every channel.
function sameColour(a, b, tolerance = 24) {
  return a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

module.exports = {serveSite, launchBrowser, openGame, openShop, openPackages, solveTileSwap,
                  nativeShot, writeStorage, runTests, assert, sameColour, pixelAt, frames};
