// The page's copy of the storage into IndexedDB: a file replaced while a copy runs is kept
// by the copy made after it, as the game's own replacing writes do it; what a returning
// player kept is read back whole however late the module arrives; and a visit that cannot
// read it writes nothing over it.
'use strict';
const {openGame, runTests, assert} = require('./harness');

// Long enough that the page has read IndexedDB before the module arrives; a slower read only
// hides the fault, it cannot fail the test.
const kModuleLateMs = 2000;

// Ways the read of the saved storage fails at the start of a visit: IndexedDB refusing to
// open, as a browser that blocks the site's storage does, once (the page tries again) or
// twice; or a record in it that the read cannot make a file of. read: whether the visit
// got the player's files at last, and so saves what it writes.
const kUnreadable = [
  {name: 'IndexedDB refuses to open once', refusals: 1, error: 'SecurityError', read: true},
  {name: 'IndexedDB refuses to open twice', refusals: 2, error: 'SecurityError', read: false},
  {name: 'a record is damaged', damaged: true, error: 'Unsupported data type', read: false},
];

// An init script: the page's first `times` opens of its storage throw.
function refuseStorage(times) {
  const open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function (name) {
    if (name === '/storage' && times-- > 0) {
      throw new DOMException('the storage is blocked', 'SecurityError');
    }
    return open.apply(this, arguments);
  };
}

// A file's record whose contents are gone, next to the player's files.
function plantDamagedRecord(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open('/storage');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const write = open.result.transaction(['FILE_DATA'], 'readwrite');
      write.objectStore('FILE_DATA').put({timestamp: new Date(), mode: 0o100644},
                                         '/storage/damaged');
      write.oncomplete = () => done();
      write.onerror = () => fail(write.error);
    };
  }));
}

// Every record of the page's storage in IndexedDB, path to JSON: any write changes it.
function storedRecords(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open('/storage');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const records = {};
      const store = open.result.transaction(['FILE_DATA']).objectStore('FILE_DATA');
      store.openCursor().onsuccess = (e) => {
        const cursor = e.target.result;
        if (!cursor) return done(records);
        const r = cursor.value;
        records[cursor.key] = JSON.stringify({
          timestamp: r.timestamp.getTime(), mode: r.mode,
          contents: r.contents ? Array.from(r.contents) : null});
        cursor.continue();
      };
    };
  }));
}

// The player's first visit, which keeps a file of its own.
async function keepFiles(setup, context) {
  const game = await openGame(setup.browser, setup.url, 320, 480, context);
  await game.waitScene('CMainScene');
  // The start's own writes (the more-games list among them) are over.
  await game.page.waitForTimeout(1500);
  await game.page.evaluate(() => {
    Module.FS_createDataFile('/storage', 'kept', 'what the player kept', true, true);
    Module.tessarionSaveStorage();
  });
  await game.storageSaved();
  await game.page.close();
}

async function visitWithUnreadableStorage(setup, unreadable) {
  const context = await setup.browser.newContext({viewport: {width: 320, height: 480}});
  try {
    await keepFiles(setup, context);
    // Planted from an empty page of the site, which does not run the game.
    const other = await context.newPage();
    await other.route(setup.url + 'empty', (route) => route.fulfill({body: ''}));
    await other.goto(setup.url + 'empty');
    if (unreadable.damaged) await plantDamagedRecord(other);
    const before = await storedRecords(other);
    await other.close();
    if (unreadable.refusals) await context.addInitScript(refuseStorage, unreadable.refusals);

    const game = await openGame(setup.browser, setup.url, 320, 480, context);
    await game.waitScene('CMainScene');
    const failures = game.log.filter((l) => l.includes('cannot read the saved storage'));
    assert(failures.length > 0 && failures.every((l) => l.includes(unreadable.error)),
           'the read failed as planned: ' + failures);
    // The game plays on and writes; hidden, the page saves what it wrote.
    await game.tap(160, 170);
    await game.waitScene('CModeScene');
    await game.page.evaluate(
        () => Module.FS_createDataFile('/storage', 'this-visit', 'new', true, true));
    await game.setPageHidden(true);
    await game.storageSaved();
    const after = await storedRecords(game.page);

    for (const name of ['/storage/kept', '/storage/config/user-id']) {
      assert(before[name] && after[name] === before[name],
             `${name} is kept: ${before[name]} -> ${after[name]}`);
    }
    const heldBack = game.log.filter((l) => l.includes('nothing of this visit is saved'));
    if (unreadable.read) {
      assert(after['/storage/this-visit'], 'what the visit wrote is saved');
      assert(heldBack.length === 0, 'the visit is saved: ' + heldBack);
    } else {
      const names = new Set([...Object.keys(before), ...Object.keys(after)]);
      const changed = [...names].filter((name) => after[name] !== before[name]);
      assert(changed.length === 0, 'nothing is written over the storage: ' + changed);
      assert(await game.page.evaluate(() => Module.tessarionStorageSaves) === 0,
             'no copy is counted as made');
      assert(heldBack.length === 1,
             'the page says once that the visit is not saved: ' + heldBack);
    }
  } finally {
    await context.close();
  }
}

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

  ...Object.fromEntries(kUnreadable.map((unreadable) => [
    'a visit that cannot read the saved storage writes nothing over it: ' + unreadable.name,
    (setup) => visitWithUnreadableStorage(setup, unreadable)])),
});
