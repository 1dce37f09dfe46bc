// The page starts the game as the native hosts do: the splash, then the main menu drawn as
// the headless host draws it, and the menus lead on to the level settings.
'use strict';
const fs = require('fs');
const path = require('path');
const {openGame, nativeShot, runTests, assert, sameColour, pixelAt} = require('./harness');

// Design points across the main menu: the play, options and more-games buttons, the title
// and the sky between them.
const kMenuPoints = [[160, 170], [60, 40], [240, 40], [160, 350], [30, 280], [300, 420]];

async function compareMainMenu(setup, width, height) {
  const game = await openGame(setup.browser, setup.url, width, height);
  try {
    await game.waitScene('CMainScene');
    const seen = (await game.scenesSeen()).map((s) => s.scene);
    assert(seen[0] === 'CCompanyScene' && seen[1] === 'CMainScene',
           'the splash runs first, then the main menu: ' + seen.join(', '));
    // The menu's buttons settle within a second.
    await game.page.waitForTimeout(1000);
    const size = `${width}x${height}`;
    const web = await game.gameShot(path.join(setup.out, `web-main-${size}.png`));
    const native = await nativeShot(setup.shotProgram, size, 'frames 3\nwait 1',
                                    path.join(setup.out, `native-main-${size}.png`));
    assert(web.width === width && web.height === height, 'the canvas fills the window');
    for (const [x, y] of kMenuPoints) {
      const p = game.toPage(x, y);
      const a = pixelAt(web, p.x, p.y), b = pixelAt(native, p.x, p.y);
      assert(sameColour(a, b), `at ${x},${y} the page shows ${a}, the headless host ${b}`);
    }
    // Not a blank frame: the play button is not the sky beside it.
    const play = game.toPage(160, 170), sky = game.toPage(30, 280);
    assert(!sameColour(pixelAt(web, play.x, play.y), pixelAt(web, sky.x, sky.y), 40),
           'the play button stands out from the sky');
  } finally {
    await game.context.close();
  }
}

runTests({
  'splash then a main menu drawn like the headless host at 320x480':
      (setup) => compareMainMenu(setup, 320, 480),
  'the same at 640x960, with the large resources': (setup) => compareMainMenu(setup, 640, 960),

  'play leads to the mode selection and the level settings; Escape goes back': async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    try {
      await game.waitScene('CMainScene');
      await game.tap(160, 170);
      await game.waitScene('CModeScene');
      await game.tap(170, 285);
      await game.waitScene('CLevelScene');
      await game.shot(path.join(setup.out, 'web-levels-320x480.png'));
      await game.key('Escape');
      await game.waitScene('CModeScene');
      await game.key('Backspace');
      await game.waitScene('CMainScene');
    } finally {
      await game.context.close();
    }
  },

  'the sound opens once the main menu is on screen, and then plays': async (setup) => {
    const context = await setup.browser.newContext({viewport: {width: 320, height: 480}});
    await context.addInitScript(() => {
      const Made = window.AudioContext;
      window.AudioContext = function (...args) {
        const audio = new Made(...args);
        window.tessarionAudio = {audio, madeAt: performance.now()};
        return audio;
      };
      window.AudioContext.prototype = Made.prototype;
    });
    const game = await openGame(setup.browser, setup.url, 320, 480, context);
    try {
      await game.waitScene('CMainScene');
      await game.page.waitForFunction(() => window.tessarionAudio, null, {timeout: 10000});
      const menuAt = (await game.scenesSeen()).find((s) => s.scene === 'CMainScene').at;
      const madeAt = await game.page.evaluate(() => window.tessarionAudio.madeAt);
      assert(madeAt > menuAt, `the audio opens after the main menu's first frame (at ${menuAt} ms), ` +
             `not at ${madeAt} ms`);
      await game.page.waitForFunction(() => window.tessarionAudio.audio.state === 'running',
                                      null, {timeout: 10000});
    } finally {
      await context.close();
    }
  },

  'the more-games list comes from the catalogue through the page and is kept': async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    try {
      await game.waitScene('CMainScene');
      const more = '/storage/Brumo/com.tessarion.jigsaw/More/';
      const served = fs.readFileSync(path.join(process.env.TESSARION_SERVER_DIR,
                                               '1/more/more.zip'));
      let stored = {};
      for (let i = 0; i < 50 && !stored[more + 'more.zip']; i++) {
        await game.page.waitForTimeout(100);
        await game.storageSaved();
        stored = await game.storedFiles();
      }
      assert(stored[more + 'more.zip'] && stored[more + 'more.zip'].equals(served),
             'the archive the catalogue serves is kept whole: ' + Object.keys(stored));
      const icons = Object.keys(stored).filter((n) => n.startsWith(more + 'icon_'));
      assert(icons.length > 0 && stored[more + 'zzz.txt.cpt'],
             'the archive is unpacked beside it: ' + Object.keys(stored));
    } finally {
      await game.context.close();
    }
  },

  'a resized window refits the game, and taps land where the buttons now stand':
      async (setup) => {
        const game = await openGame(setup.browser, setup.url, 320, 480);
        try {
          await game.waitScene('CMainScene');
          await game.page.setViewportSize({width: 600, height: 600});
          game.width = 600;
          game.height = 600;
          await game.page.waitForTimeout(300);
          const size = await game.page.evaluate(() => {
            const c = document.getElementById('canvas');
            return [c.width, c.height];
          });
          assert(size[0] === 600 && size[1] === 600, 'the canvas follows the window: ' + size);
          const shot = await game.shot(path.join(setup.out, 'web-main-resized-600x600.png'));
          // Beside the portrait screen the menu's background reaches the window's edge.
          const edge = pixelAt(shot, 5, 300);
          assert(!sameColour(edge, [0, 0, 0], 40), `the background reaches the edge: ${edge}`);
          await game.tap(160, 170);
          await game.waitScene('CModeScene');
        } finally {
          await game.context.close();
        }
      },

  'the store link opens in a new tab, and the back key on the main menu closes the game':
      async (setup) => {
        const game = await openGame(setup.browser, setup.url, 320, 480);
        try {
          await game.waitScene('CMainScene');
          const asked = [];
          game.context.on('request', (r) => asked.push(r.url()));
          const popup = game.context.waitForEvent('page', {timeout: 10000});
          await game.tap(160, 456);
          const store = await popup;
          await store.waitForLoadState();
          // The catalogue has no store page: the tab shows the browser's error page then.
          assert(asked.includes(setup.url + 'store.html'),
                 'the new tab asks for the store page of the page\'s origin: ' + asked);
          await store.close();
          await game.key('Escape');
          await game.page.waitForSelector('body[data-exited]', {timeout: 10000});
          // The frame clock reads 0 when no frame ran since it was last read.
          await game.page.evaluate(() => Module.tessarionTest.frameMs());
          await game.page.waitForTimeout(300);
          assert(await game.page.evaluate(() => Module.tessarionTest.frameMs()) === 0,
                 'no frame runs after the game closed');
        } finally {
          await game.context.close();
        }
      },
});
