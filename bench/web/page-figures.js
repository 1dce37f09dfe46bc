// Figures of the web host, run by hand after `make web` (not a test):
//   NODE_PATH=build-web/node/node_modules node bench/web/page-figures.js \
//     build-web/page/site-test build/hosts/headless/tessarion-shot
// Prints the time from navigation to the first main-menu frame in headless chromium, the
// frame time of a 6 x 6 tile-swap game at 640 x 960 in the page against the headless host's
// software renderer at the same size, the same for a 36-piece jigsaw that both resume from
// one storage (so they draw the same board), and the sizes of the page's files, all
// measured in the same run.
'use strict';
const {spawnSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const h = require('../../tests/hosts/web/harness');
const {JigsawPlayer} = require('../../tests/hosts/web/jigsaw');

// Main menu, tile swap, the size slider's knob to its end (6 x 6), start.
const kToGame = [[160, 170], [170, 285]];
const kSlider = {from: [127, 165], to: [265, 165]};

async function firstMenuFrames(setup, runs) {
  const times = [];
  for (let i = 0; i < runs; i++) {
    const game = await h.openGame(setup.browser, setup.url, 640, 960);
    await game.waitScene('CMainScene');
    const seen = await game.scenesSeen();
    times.push(seen.find((s) => s.scene === 'CMainScene').at);
    await game.context.close();
  }
  return times;
}

async function pageFrameMs(setup) {
  const game = await h.openGame(setup.browser, setup.url, 640, 960);
  await game.waitScene('CMainScene');
  for (const [x, y] of kToGame) await game.tap(x, y);
  await game.waitScene('CLevelScene');
  await game.dragPixels(game.toPage(...kSlider.from), game.toPage(...kSlider.to), 8);
  await game.tap(160, 85);
  await game.waitScene('Mode1::CPlayScene');
  const cells = (await game.tileSwapBoard()).length;
  // Frames at rest draw nothing; drawing is what is compared.
  await game.page.evaluate(() => Module.tessarionTest.drawEveryFrame(true));
  await game.page.waitForTimeout(1000);
  await game.page.evaluate(() => Module.tessarionTest.frameMs());
  // Also the page's frame rate over the same five seconds.
  const fps = await game.page.evaluate(() => new Promise((done) => {
    let count = 0;
    const begin = performance.now();
    const step = () => {
      count++;
      if (performance.now() - begin < 5000) requestAnimationFrame(step);
      else done(count * 1000 / (performance.now() - begin));
    };
    requestAnimationFrame(step);
  }));
  const ms = await game.page.evaluate(() => Module.tessarionTest.frameMs());
  await game.shot('/tmp/tessarion-web-6x6.png');
  await game.context.close();
  return {cells, ms, fps};
}

// The headless host's wall time for a script with and without `frames` extra frames.
function nativeFrameMs(shotProgram, frames) {
  const toGame = ['frames 3', ...kToGame.map(([x, y]) => `tap ${x} ${y}\nwait 0.2`),
                  `drag ${kSlider.from.join(' ')} ${kSlider.to.join(' ')} 8`, 'tap 160 85',
                  'wait 1', 'expect-scene Mode1::CPlayScene'].join('\n');
  const run = (script) => {
    const begin = process.hrtime.bigint();
    const r = spawnSync(shotProgram, ['--size', '640x960', '--draw-every-frame', '-'],
                        {input: script});
    if (r.status !== 0) throw new Error('tessarion-shot: ' + r.stderr);
    return Number(process.hrtime.bigint() - begin) / 1e6;
  };
  const base = run(toGame);
  const long = run(toGame + `\nframes ${frames}\nshot /tmp/tessarion-native-6x6.png`);
  return (long - base) / frames;
}

// Main menu, jigsaw, the size slider's knob to its end (6 x 6), start: a resumed game.
const kToJigsaw = [[160, 170], [150, 390]];
const kJigsawSlider = {from: [60, 165], to: [260, 165]};

async function startJigsaw(game) {
  await game.waitScene('CMainScene');
  for (const [x, y] of kToJigsaw) await game.tap(x, y);
  await game.waitScene('CLevelScene');
  await game.dragPixels(game.toPage(...kJigsawSlider.from), game.toPage(...kJigsawSlider.to), 8);
  await game.tap(160, 85);
  await game.waitScene('Jigsaw::CPlayScene');
}

// A 6 x 6 jigsaw with one pair joined, left so that it is saved; the page's storage is
// copied to a folder for the headless host. Returns the folder and the player's id.
async function savedJigsaw(setup, context) {
  const game = await h.openGame(setup.browser, setup.url, 640, 960, context);
  await startJigsaw(game);
  await new JigsawPlayer(game).playUntil(35);
  await game.tap(15, 465);
  await game.waitScene('CLevelScene');
  await game.storageSaved();
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tessarion-jigsaw-'));
  const user = h.writeStorage(await game.storedFiles(), folder);
  await game.page.close();
  return {folder, user};
}

// Five seconds of the resumed jigsaw: the core's frame time, and the page's whole step
// (every animation-frame callback, the game's main loop among them) and frame interval.
async function pageJigsawFrames(setup, context) {
  const game = await h.openGame(setup.browser, setup.url, 640, 960, context);
  await startJigsaw(game);
  const pieces = (await game.jigsawBoard()).pieces.length;
  // Frames at rest draw nothing; drawing is what is compared.
  await game.page.evaluate(() => Module.tessarionTest.drawEveryFrame(true));
  await game.page.waitForTimeout(1000);
  await game.page.evaluate(() => Module.tessarionTest.frameMs());
  const page = await game.page.evaluate(() => new Promise((done) => {
    const steps = [], intervals = [];
    const raf = window.requestAnimationFrame.bind(window);
    window.requestAnimationFrame = (callback) => raf((time) => {
      const begin = performance.now();
      callback(time);
      steps.push(performance.now() - begin);
    });
    const begin = performance.now();
    let last = begin;
    const tick = (now) => {
      intervals.push(now - last);
      last = now;
      if (now - begin < 5000) raf(tick);
      else done({steps, intervals});
    };
    raf(tick);
  }));
  const ms = await game.page.evaluate(() => Module.tessarionTest.frameMs());
  await game.shot('/tmp/tessarion-web-jigsaw-6x6.png');
  await game.page.close();
  const mean = (a) => a.reduce((x, y) => x + y, 0) / a.length;
  // The first interval runs from the start of the measure, not from a frame.
  return {pieces, ms, step: mean(page.steps), interval: mean(page.intervals.slice(1))};
}

// The headless host on the saved jigsaw, each run on a fresh copy of the storage.
function nativeJigsawFrameMs(shotProgram, saved, frames) {
  const toGame = ['frames 3', ...kToJigsaw.map(([x, y]) => `tap ${x} ${y}\nwait 0.2`),
                  `drag ${kJigsawSlider.from.join(' ')} ${kJigsawSlider.to.join(' ')} 8`,
                  'tap 160 85', 'wait 1', 'expect-scene Jigsaw::CPlayScene'].join('\n');
  const run = (script) => {
    const storage = fs.mkdtempSync(path.join(os.tmpdir(), 'tessarion-jigsaw-run-'));
    fs.cpSync(saved.folder, storage, {recursive: true});
    const begin = process.hrtime.bigint();
    const r = spawnSync(shotProgram, ['--size', '640x960', '--draw-every-frame', '--storage',
                                      storage, '--user', saved.user, '-'], {input: script});
    const ms = Number(process.hrtime.bigint() - begin) / 1e6;
    fs.rmSync(storage, {recursive: true});
    if (r.status !== 0) throw new Error('tessarion-shot: ' + r.stderr);
    return ms;
  };
  const base = run(toGame);
  const long = run(toGame + `\nframes ${frames}\nshot /tmp/tessarion-native-jigsaw-6x6.png`);
  return (long - base) / frames;
}

// The page's files, as served and gzipped.
function siteSizes(site) {
  return ['tessarion.wasm', 'tessarion.js'].map((name) => {
    const bytes = fs.readFileSync(path.join(site, name));
    return `${name} ${(bytes.length / 1024).toFixed(0)} KiB (gzip ` +
           `${(zlib.gzipSync(bytes, {level: 9}).length / 1024).toFixed(0)} KiB)`;
  }).join(', ');
}

(async () => {
  const [site, shotProgram] = process.argv.slice(2);
  const server = await h.serveSite(path.resolve(site));
  const browser = await h.launchBrowser();
  const setup = {url: server.url, browser};
  const menu = await firstMenuFrames(setup, 5);
  console.log(`first main-menu frame after navigation: ${menu.map((t) => t.toFixed(0))} ms`);
  const page = await pageFrameMs(setup);
  const native = nativeFrameMs(shotProgram, 600);
  console.log(`${page.cells}-tile game at 640x960: page ${page.ms.toFixed(2)} ms a frame, ` +
              `headless software renderer ${native.toFixed(2)} ms, ratio ` +
              `${(page.ms / native).toFixed(2)}; the page ran ${page.fps.toFixed(1)} frames a second`);
  const context = await browser.newContext({viewport: {width: 640, height: 960}});
  const saved = await savedJigsaw(setup, context);
  const jigsaw = await pageJigsawFrames(setup, context);
  await context.close();
  const nativeJigsaw = nativeJigsawFrameMs(shotProgram, saved, 600);
  fs.rmSync(saved.folder, {recursive: true});
  console.log(`${jigsaw.pieces}-piece jigsaw at 640x960, resumed from one storage: page core ` +
              `${jigsaw.ms.toFixed(2)} ms a frame, headless software renderer ` +
              `${nativeJigsaw.toFixed(2)} ms, ratio ${(jigsaw.ms / nativeJigsaw).toFixed(2)}; ` +
              `the page's whole animation-frame step ${jigsaw.step.toFixed(2)} ms, one frame ` +
              `every ${jigsaw.interval.toFixed(2)} ms`);
  console.log(siteSizes(site));
  await browser.close();
  await server.close();
})();
