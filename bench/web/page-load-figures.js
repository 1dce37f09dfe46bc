// Page load to the first main-menu frame, run by hand after `make web` (not a test):
//   TESSARION_CATALOGUE=build/tools/catalogue/tessarion-catalogue \
//   NODE_PATH=build-web/node/node_modules node bench/web/page-load-figures.js build-web/page [runs]
// Serves the game's test page (site-test/) and the reference page (reference/: a 1 MB module
// drawing one textured quad) from two tessarion-catalogue --site servers over loopback and
// loads them in turn in headless chromium, each visit in a fresh profile (an empty cache),
// at 320 x 480 and 640 x 960. Prints the time from navigation to the first frame (the game:
// its first main-menu frame), the ratio of the medians, the bytes on the wire and as the page
// reads them, of what it loads to start and of what it fetches in the background, and where
// the game's time went: the milestones of its start, as medians.
'use strict';
const path = require('path');
const h = require('../../tests/hosts/web/harness');

const kSizes = [[320, 480], [640, 960]];
// After the first frame, how long the background fetch is given before the bytes are summed.
const kAfterMs = 2000;

// Notes the game's milestones on the page as they happen, on the page's own clock.
function recordMilestones() {
  window.tessarionMilestones = {};
  const note = (name) => {
    if (!(name in window.tessarionMilestones)) window.tessarionMilestones[name] = performance.now();
  };
  // The page compiles the module as it downloads and makes the instance once its script runs.
  const streaming = WebAssembly.compileStreaming;
  WebAssembly.compileStreaming = function (source) {
    note('wasm compile starts');
    return streaming.call(this, source).then((module) => {
      note('wasm compiled');
      return module;
    });
  };
  const instantiate = WebAssembly.instantiate;
  WebAssembly.instantiate = function (what, imports) {
    const compiled = what instanceof WebAssembly.Module;
    if (!compiled) note('wasm compile starts (not streaming)');
    return instantiate.call(this, what, imports).then((result) => {
      note(compiled ? 'wasm instance made' : 'wasm compiled');
      return result;
    });
  };
  // The page makes window.Module before the module's script runs; its hooks are added then.
  Object.defineProperty(window, 'Module', {configurable: true, set(module) {
    Object.defineProperty(window, 'Module', {value: module, writable: true});
    module.preRun = module.preRun || [];
    module.preRun.push(() => note('runtime starts'));
    const initialized = module.onRuntimeInitialized;
    module.onRuntimeInitialized = () => {
      note('main starts');
      if (initialized) initialized();
    };
  }});
  const raf = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => raf((time) => {
    callback(time);
    const test = window.Module && window.Module.calledRun && window.Module.tessarionTest;
    const scene = test && test.scene();
    if (scene) note(scene === 'CCompanyScene' ? 'splash frame' : 'first frame of ' + scene);
  });
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// One first visit: the time of the first frame and the bytes of the files the page fetched
// until kAfterMs after it.
async function visit(browser, url, [width, height], firstFrame, milestones) {
  const context = await browser.newContext({viewport: {width, height}});
  try {
    const page = await context.newPage();
    page.on('pageerror', (e) => console.log('page error: ' + e.message));
    if (milestones) await page.addInitScript(recordMilestones);
    await page.goto(url);
    await page.waitForFunction(firstFrame, null, {timeout: 30000, polling: 100});
    const at = await page.evaluate(firstFrame);
    await page.waitForTimeout(kAfterMs);
    return await page.evaluate((frameAt) => {
      // The page's own files, split into what it loads to start and the rest of the
      // resources it fetches in the background; the catalogue's answers are left out.
      const bytes = {start: {wire: 0, files: 0}, background: {wire: 0, files: 0}};
      const entries = [performance.getEntriesByType('navigation')[0],
                       ...performance.getEntriesByType('resource')];
      for (const e of entries) {
        if (/\.php\b/.test(e.name)) continue;
        const part = /-rest\.(data|js)$/.test(e.name) ? bytes.background : bytes.start;
        part.wire += e.transferSize;
        part.files += e.decodedBodySize;
      }
      return {at: frameAt, bytes, milestones: window.tessarionMilestones};
    }, at);
  } finally {
    await context.close();
  }
}

const gameFirstMenuFrame = () => window.tessarionMilestones &&
    window.tessarionMilestones['first frame of CMainScene'];
const referenceFrame = () => window.referenceFrameAt;

const ms = (t) => t.toFixed(0);
const mb = (n) => (n / 1e6).toFixed(2) + ' MB';

function printBytes(name, visits) {
  const {start, background} = visits[visits.length - 1].bytes;
  console.log(`  ${name}: to start ${mb(start.wire)} on the wire for ${mb(start.files)} of ` +
              `files; in the background ${mb(background.wire)} for ${mb(background.files)}`);
}

function printMilestones(visits) {
  const names = Object.keys(visits[0].milestones);
  const rows = names.map((name) => [name, median(visits.map((v) => v.milestones[name]))]);
  rows.sort((a, b) => a[1] - b[1]);
  console.log('  the game\'s start, medians after navigation: ' +
              rows.map(([name, t]) => `${name} ${ms(t)}`).join(', '));
}

async function main() {
  const build = path.resolve(process.argv[2] || 'build-web/page');
  const runs = Number(process.argv[3] || 7);
  const game = await h.serveSite(path.join(build, 'site-test'));
  const reference = await h.serveSite(path.join(build, 'reference'));
  const browser = await h.launchBrowser();
  try {
    for (const size of kSizes) {
      const games = [], references = [];
      // In turn, so a busy moment of the machine falls on both.
      for (let i = 0; i < runs; i++) {
        references.push(await visit(browser, reference.url, size, referenceFrame, false));
        games.push(await visit(browser, game.url, size, gameFirstMenuFrame, true));
      }
      const g = median(games.map((v) => v.at));
      const r = median(references.map((v) => v.at));
      console.log(`${size.join('x')}, ${runs} first visits each:`);
      console.log(`  game, first main-menu frame: ${games.map((v) => ms(v.at)).join(' ')} ms ` +
                  `(median ${ms(g)})`);
      console.log(`  reference, its quad: ${references.map((v) => ms(v.at)).join(' ')} ms ` +
                  `(median ${ms(r)})`);
      console.log(`  ratio of the medians ${(g / r).toFixed(2)}`);
      printBytes('game', games);
      printBytes('reference', references);
      printMilestones(games);
    }
  } finally {
    await browser.close();
    await game.close();
    await reference.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
