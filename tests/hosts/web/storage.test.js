// The page's copy of the storage into IndexedDB: a file replaced while a copy runs is kept
// by the copy made after it, as the game's own replacing writes do it; and what a returning
// player kept is read back whole however late the module arrives.
'use strict';
const {openGame, runTests, assert} = require('./harness');

// Long enough that the page has read IndexedDB before the module arrives; a slower read only
// hides the fault, it cannot fail the test.
const kModuleLateMs = 2000;

runTests({
  'a file that goes while the storage is copied does not stop the copy of the next one':
      async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    try {
      await game.waitScene('CMainScene');
      // The start's own writes (the more-games list among them) are over.
      await game.page.waitForTimeout(1500);
      await game.storageSaved();
      await game.page.evaluate(() => {
        Module.FS_createDataFile('/storage', 'replaced.tmp', 'old', true, true);
        Module.tessarionSaveStorage();
        // The copy listed the file and reads it later: as a rename over it would, it goes.
        Module.FS_unlink('/storage/replaced.tmp');
        Module.FS_createDataFile('/storage', 'kept', 'new', true, true);
      });
      await game.storageSaved();
      const names = await game.storedNames();
      assert(names.includes('/storage/kept') && !names.includes('/storage/replaced.tmp'),
             'the file written after the one that went is saved: ' + names);
    } finally {
      await game.context.close();
    }
  },

  'a returning player keeps the saved files when the module arrives after the storage was read':
      async (setup) => {
    const context = await setup.browser.newContext({viewport: {width: 320, height: 480}});
    try {
      let game = await openGame(setup.browser, setup.url, 320, 480, context);
      await game.waitScene('CMainScene');
      await game.page.evaluate(() => {
        Module.FS_createDataFile('/storage', 'kept', 'what the player kept', true, true);
        Module.tessarionSaveStorage();
      });
      await game.storageSaved();
      const before = await game.storedFiles();
      await game.page.close();

      await context.route(/tessarion\.wasm$/, async (route) => {
        await new Promise((done) => setTimeout(done, kModuleLateMs));
        await route.continue();
      });
      game = await openGame(setup.browser, setup.url, 320, 480, context);
      await game.waitScene('CMainScene');
      // The start saves the storage: whatever the page read is now in IndexedDB.
      await game.storageSaved();
      const after = await game.storedFiles();
      for (const name of ['/storage/kept', '/storage/config/user-id']) {
        assert(after[name] && after[name].equals(before[name]),
               `${name} is kept: ${before[name]} -> ${after[name]}`);
      }
    } finally {
      await context.close();
    }
  },
});
