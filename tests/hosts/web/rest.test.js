// The page at rest: the main menu draws nothing, a jigsaw only its clock once a second; the
// same pages told to draw every frame show that the animation frames were there to draw.
'use strict';
const {openGame, runTests, assert} = require('./harness');
const {toSixBySixJigsaw, framesDrawnOver} = require('./rest');

// Lets what the last scene change started (fades, the clock's first tick) settle.
const kSettleMs = 1500;
const kWatchMs = 3000;

// Counts the animation frames the page asks for from now on.
function countAnimationFramesAsked() {
  window.tessarionFramesAsked = 0;
  const raf = window.requestAnimationFrame;
  window.requestAnimationFrame = (callback) => {
    window.tessarionFramesAsked++;
    return raf(callback);
  };
}

async function expectAtMostOneFrameASecond(game, what) {
  await game.page.waitForTimeout(kSettleMs);
  await game.page.evaluate(countAnimationFramesAsked);
  const rest = await framesDrawnOver(game, kWatchMs);
  assert(rest.frames <= Math.floor(rest.seconds) + 1,
         `${what} at rest drew ${rest.frames} frames in ${rest.seconds.toFixed(2)} s`);
  // A loop that waits for the next animation frame keeps the browser making frames for the
  // page; at rest it sleeps, and wakes for a tick of the clock.
  const asked = await game.page.evaluate(() => window.tessarionFramesAsked);
  assert(asked <= 2 * rest.seconds + 2,
         `${what} at rest asked for ${asked} animation frames in ${rest.seconds.toFixed(2)} s`);
  await game.page.evaluate(() => Module.tessarionTest.drawEveryFrame(true));
  const forced = await framesDrawnOver(game, 1000);
  await game.page.evaluate(() => Module.tessarionTest.drawEveryFrame(false));
  // Well above the rate at rest, however slowly a loaded machine draws.
  assert(forced.frames > 3 * forced.seconds * rest.frames / rest.seconds + 3,
         `${what} told to draw every frame drew ${forced.frames} in ${forced.seconds.toFixed(2)} s`);
  console.log(`${what}: ${rest.frames} frames and ${asked} animation frames asked for in ` +
              `${rest.seconds.toFixed(2)} s at rest, ` +
              `${forced.frames} in ${forced.seconds.toFixed(2)} s drawing every frame`);
  return rest;
}

runTests({
  'the main menu at rest draws at most one frame a second': async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    try {
      await game.waitScene('CMainScene');
      assert(await game.page.evaluate(() => Module.tessarionTest.framesDrawn()) > 0,
             'the splash and the menu were drawn');
      await expectAtMostOneFrameASecond(game, 'the main menu');
    } finally {
      await game.context.close();
    }
  },
  'a 6 x 6 jigsaw at rest draws its clock once a second and nothing else': async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    try {
      await toSixBySixJigsaw(game);
      const rest = await expectAtMostOneFrameASecond(game, 'a 6 x 6 jigsaw');
      assert(rest.frames >= Math.floor(rest.seconds) - 1,
             `the clock ticks once a second: ${rest.frames} frames in ${rest.seconds.toFixed(2)} s`);
    } finally {
      await game.context.close();
    }
  },
});
