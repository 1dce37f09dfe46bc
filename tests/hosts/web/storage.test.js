// The page's copy of the storage into IndexedDB: a file replaced while a copy runs is kept
// by the copy made after it, as the game's own replacing writes do it.
'use strict';
const {openGame, runTests, assert} = require('./harness');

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
});
