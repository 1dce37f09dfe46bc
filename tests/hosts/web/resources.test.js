// The page fetches most of its resources after its first frame: a scene that needs them
// before they came waits behind a spinner and then shows as the headless host draws it;
// fetched in time, no scene waits; a failed fetch is made again.
'use strict';
const path = require('path');
const {openGame, nativeShot, runTests, assert, sameColour, pixelAt} = require('./harness');

// The spinner's dots around the middle of the screen, design units, clockwise from the top.
const kDots = Array.from({length: 8}, (_, i) => {
  const angle = Math.PI / 2 - 2 * Math.PI * i / 8;
  return [160 + 18 * Math.cos(angle), 240 + 18 * Math.sin(angle)];
});
// The main menu's buttons, title and sky; the mode selection's buttons and its background.
const kMenuPoints = [[160, 170], [60, 40], [240, 40], [160, 350], [30, 280], [300, 420]];
const kModePoints = [[150, 390], [170, 285], [140, 200], [170, 100], [30, 240], [300, 60]];

// The page's screen at the given design points against the headless host's after script.
async function expectDrawnAsNative(setup, game, script, points, name) {
  const web = await game.gameShot(path.join(setup.out, `web-${name}.png`));
  const native = await nativeShot(setup.shotProgram, '320x480', script,
                                  path.join(setup.out, `native-${name}.png`));
  for (const [x, y] of points) {
    const p = game.toPage(x, y);
    const a = pixelAt(web, p.x, p.y), b = pixelAt(native, p.x, p.y);
    assert(sameColour(a, b), `${name}: at ${x},${y} the page shows ${a}, the headless host ${b}`);
  }
}

const restFetched = (page) => page.evaluate(() => performance.getEntriesByType('resource')
    .some((e) => /-rest\.data$/.test(e.name)));

// How bright each dot of the spinner is in a screenshot (the sum of its colour).
function dotBrightness(game, shot) {
  return kDots.map(([x, y]) => {
    const p = game.toPage(x, y);
    return pixelAt(shot, p.x, p.y).slice(0, 3).reduce((a, b) => a + b, 0);
  });
}

runTests({
  'held back, the resources keep a scene waiting behind a spinner until they come':
      async (setup) => {
    const game = await openGame(setup.browser, setup.url + '?hold-resources', 320, 480);
    try {
      await game.waitScene('CMainScene');
      assert(!(await restFetched(game.page)), 'the rest of the resources is held back');
      // The first package alone draws the whole main menu.
      await game.page.waitForTimeout(1000);
      await expectDrawnAsNative(setup, game, 'frames 3\nwait 1', kMenuPoints, 'main-held');
      await game.tap(160, 170);
      await game.waitScene('CWaitScene');
      const first = await game.gameShot(path.join(setup.out, 'web-wait-1.png'));
      const drawn = await game.page.evaluate(() => Module.tessarionTest.framesDrawn());
      const a = dotBrightness(game, first);
      assert(Math.min(...a) < Math.max(...a) - 150, `one dot is bold, others faint: ${a}`);
      // The spinner comes round every 2/3 s, so a single later shot may land a whole turn on
      // under load: it has turned once any of a few shots differs.
      await game.page.waitForTimeout(500);
      let b = a;
      for (let i = 0; i < 8 && b.join() === a.join(); ++i) {
        if (i > 0) await game.page.waitForTimeout(150);
        b = dotBrightness(game, await game.gameShot(path.join(setup.out, 'web-wait-2.png')));
      }
      assert(await game.page.evaluate(() => Module.tessarionTest.framesDrawn()) > drawn + 2,
             'the waiting scene keeps drawing its spinner');
      assert(a.join() !== b.join(), `the spinner turns: ${a} then ${b}`);
      assert(await game.scene() === 'CWaitScene', 'it waits as long as the fetch is held');

      await game.page.evaluate(() => Module.tessarionReleaseResources());
      await game.waitScene('CModeScene');
      await game.page.waitForTimeout(1000);
      await expectDrawnAsNative(setup, game, 'frames 3\ntap 160 170\nwait 1', kModePoints,
                                'mode-after-wait');
    } finally {
      await game.context.close();
    }
  },

  'fetched after the first frame, the resources are there before a scene needs them':
      async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    try {
      await game.waitScene('CMainScene');
      await game.page.waitForFunction(() => Module.tessarionResourcesInPlace, null,
                                      {timeout: 20000, polling: 100});
      assert(await restFetched(game.page), 'the rest came as a file of its own');
      await game.tap(160, 170);
      await game.waitScene('CModeScene');
      const seen = (await game.scenesSeen()).map((s) => s.scene);
      assert(!seen.includes('CWaitScene'), 'no scene waited: ' + seen.join(', '));
    } finally {
      await game.context.close();
    }
  },

  'a fetch of the resources that fails is made again until they come': async (setup) => {
    const context = await setup.browser.newContext({viewport: {width: 320, height: 480}});
    let asked = 0;
    // The first two answers fail, as a server that is restarting would.
    await context.route(/-rest\.data$/, (route) => (++asked <= 2
        ? route.fulfill({status: 503, body: ''}) : route.continue()));
    const game = await openGame(setup.browser, setup.url, 320, 480, context);
    try {
      await game.waitScene('CMainScene');
      await game.tap(160, 170);
      await game.page.waitForFunction(() => Module.tessarionResourcesInPlace, null,
                                      {timeout: 20000, polling: 100});
      assert(asked === 3, `asked ${asked} times`);
      await game.waitScene('CModeScene');
    } finally {
      await context.close();
    }
  },
});
