// Figures of the page at rest, run by hand after `make web` (not a test):
//   TESSARION_CATALOGUE=build/tools/catalogue/tessarion-catalogue \
//   NODE_PATH=build-web/node/node_modules node bench/web/rest-figures.js build-web/page/site-test
// For the main menu and a 6 x 6 jigsaw, each left alone for 5 s in headless chromium: the
// frames the page drew per second, and the CPU time per second of the renderer processes and
// of the GPU process, against the same page told to draw every animation frame, measured in
// the same run. CPU times come from chromium's own process list (SystemInfo.getProcessInfo).
'use strict';
const h = require('../../tests/hosts/web/harness');
const {toSixBySixJigsaw, framesDrawnOver} = require('../../tests/hosts/web/rest');

const kWidth = 640, kHeight = 960;
const kSettleMs = 1500;
const kWatchMs = 5000;

// Seconds of CPU so far of the renderers (summed) and of the GPU process.
async function processCpu(cdp) {
  const {processInfo} = await cdp.send('SystemInfo.getProcessInfo');
  const sum = (type) => processInfo.filter((p) => p.type.toLowerCase() === type)
      .reduce((total, p) => total + p.cpuTime, 0);
  return {renderer: sum('renderer'), gpu: sum('gpu')};
}

async function watch(game, cdp) {
  const before = await processCpu(cdp);
  const drawn = await framesDrawnOver(game, kWatchMs);
  const after = await processCpu(cdp);
  return {
    fps: drawn.frames / drawn.seconds,
    renderer: (after.renderer - before.renderer) / drawn.seconds,
    gpu: (after.gpu - before.gpu) / drawn.seconds,
  };
}

async function measure(setup, cdp, what, reach) {
  const game = await h.openGame(setup.browser, setup.url, kWidth, kHeight);
  try {
    await reach(game);
    await game.page.waitForTimeout(kSettleMs);
    const rest = await watch(game, cdp);
    await game.page.evaluate(() => Module.tessarionTest.drawEveryFrame(true));
    await game.page.waitForTimeout(500);
    const forced = await watch(game, cdp);
    const ms = (s) => (1000 * s).toFixed(1);
    console.log(`${what}, ${kWatchMs / 1000} s at rest against drawing every frame:`);
    console.log(`  frames drawn per second   ${rest.fps.toFixed(2)} against ${forced.fps.toFixed(1)}`);
    console.log(`  renderer CPU ms per s     ${ms(rest.renderer)} against ${ms(forced.renderer)}` +
                ` = ${(rest.renderer / forced.renderer).toFixed(3)} x`);
    console.log(`  GPU process CPU ms per s  ${ms(rest.gpu)} against ${ms(forced.gpu)}` +
                ` = ${(rest.gpu / forced.gpu).toFixed(3)} x`);
    const both = (rest.renderer + rest.gpu) / (forced.renderer + forced.gpu);
    console.log(`  renderer + GPU            ${both.toFixed(3)} x`);
  } finally {
    await game.context.close();
  }
}

async function main() {
  const site = process.argv[2] || 'build-web/page/site-test';
  const server = await h.serveSite(require('path').resolve(site));
  const browser = await h.launchBrowser();
  const cdp = await browser.newBrowserCDPSession();
  const setup = {url: server.url, browser};
  try {
    await measure(setup, cdp, 'main menu', (game) => game.waitScene('CMainScene'));
    await measure(setup, cdp, '6 x 6 jigsaw', toSixBySixJigsaw);
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
