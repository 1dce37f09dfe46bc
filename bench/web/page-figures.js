// Figures of the web host, run by hand after `make web` (not a test):
//   NODE_PATH=build-web/node/node_modules node bench/web/page-figures.js \
//     build-web/page/site build/hosts/headless/tessarion-shot
// Prints the time from navigation to the first main-menu frame in headless chromium, and
// the frame time of a 6 x 6 tile-swap game at 640 x 960 in the page against the headless
// host's software renderer at the same size, measured in the same run.
'use strict';
const {spawnSync} = require('child_process');
const path = require('path');
const h = require('../../tests/hosts/web/harness');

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
    const r = spawnSync(shotProgram, ['--size', '640x960', '-'], {input: script});
    if (r.status !== 0) throw new Error('tessarion-shot: ' + r.stderr);
    return Number(process.hrtime.bigint() - begin) / 1e6;
  };
  const base = run(toGame);
  const long = run(toGame + `\nframes ${frames}\nshot /tmp/tessarion-native-6x6.png`);
  return (long - base) / frames;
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
  await browser.close();
  await server.close();
})();
