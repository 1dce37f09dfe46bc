// A picture package downloaded from the catalogue through the page's fetch, kept in
// IndexedDB, and a tile-swap game won on one of its pictures.
'use strict';
const fs = require('fs');
const path = require('path');
const {openGame, openShop, runTests, solveTileSwap, assert} = require('./harness');

runTests({
  'a package from the download centre is downloaded, kept and played': async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    try {
      await openShop(game);
      await game.shot(path.join(setup.out, 'web-shop-320x480.png'));
      // "SDownload" on the first card.
      await game.tap(53, 306);
      const root = '/storage/Brumo/com.tessarion.jigsaw/';
      const picture = new RegExp('^' + root + 'NightSky/[0-9]+[.]jpg[.]cpt$');
      let stored = {};
      for (let i = 0; i < 100 && !stored[root + 'NightSky.zip']; i++) {
        await game.page.waitForTimeout(100);
        await game.storageSaved();
        stored = await game.storedFiles();
      }
      const served = fs.readFileSync(path.join(process.env.TESSARION_SERVER_DIR,
                                               '1/jigsaw/packages/NightSky.zip'));
      assert(stored[root + 'NightSky.zip'] && stored[root + 'NightSky.zip'].equals(served),
             'the archive the catalogue serves is kept whole: ' + Object.keys(stored));
      const pictures = Object.keys(stored).filter((n) => picture.test(n));
      assert(pictures.length === 16, 'its sixteen pictures are unpacked: ' + pictures);
      await game.page.waitForTimeout(300);
      await game.shot(path.join(setup.out, 'web-shop-downloaded-320x480.png'));
      await game.key('Escape');
      await game.waitScene('CPackageScene');
      // The package's card after the built-in one: its level settings and a game.
      await game.tap(266, 403);
      await game.waitScene('CLevelScene');
      await game.tap(160, 85);
      await game.waitScene('Mode1::CPlayScene');
      await game.page.waitForTimeout(500);
      await game.shot(path.join(setup.out, 'web-package-play-320x480.png'));
      await solveTileSwap(game);
      await game.page.waitForTimeout(800);
      await game.tap(245, 67);
      await game.waitScene('CLevelScene');
    } finally {
      await game.context.close();
    }
  },
});
