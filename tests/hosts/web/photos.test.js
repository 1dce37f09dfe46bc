// Photos chosen through the page's file input become a picture package: the game shows
// the outcome, the package selection lists it, it plays, and it is still there after a
// reload; choosing again under the same name asks before replacing it.
'use strict';
const path = require('path');
const {openGame, openPackages, runTests, solveTileSwap, assert, pixelAt, frames} =
    require('./harness');

const kOrange = [240, 150, 40];
const kBlue = [40, 90, 220];
// Where the photo box shows its buttons: "OK" alone in the middle, "Replace" left of "Keep".
const kOk = {x: 160, y: 195};
const kOkRightEnd = {x: 200, y: 195};
const kReplace = {x: 100, y: 195};
// The first installed package's card, after the download centre and the built-in one.
const kCard = {x: 266, y: 403};
const kCardThumb = {x: 266 - 18, y: 403 + 18};

// JPEGs (and a PNG) of one colour, drawn and encoded by the browser.
async function makePhotos(page, colour, specs) {
  const made = await page.evaluate(async ({colour, specs}) => {
    const out = [];
    for (const {width, height, type} of specs) {
      const canvas = new OffscreenCanvas(width, height);
      const g = canvas.getContext('2d');
      g.fillStyle = `rgb(${colour.join(',')})`;
      g.fillRect(0, 0, width, height);
      const blob = await canvas.convertToBlob({type, quality: 0.92});
      out.push(Array.from(new Uint8Array(await blob.arrayBuffer())));
    }
    return out;
  }, {colour, specs});
  return made.map((bytes, i) => ({
    name: `photo-${i}.${specs[i].type === 'image/png' ? 'png' : 'jpg'}`,
    mimeType: specs[i].type,
    buffer: Buffer.from(bytes),
  }));
}

function near(a, b, tolerance = 40) {
  return a.every((v, i) => Math.abs(v - b[i]) <= tolerance);
}

// Waits until the design point shows a green button (the photo box's "OK" or "Replace").
async function waitGreen(game, at, what) {
  for (let i = 0; i < 200; i++) {
    const p = game.toPage(at.x, at.y);
    const c = pixelAt(await game.shot(path.join(game.out, 'last.png')), p.x, p.y);
    if (c[1] > c[0] + 40 && c[1] > c[2] + 40) return;
    await frames(game.page, 5);
  }
  throw new Error(`no green ${what} at ${at.x},${at.y}`);
}

// The package selection, its cards drawn.
async function showPackages(game) {
  await openPackages(game);
  await game.page.waitForTimeout(300);
}

async function cardColour(game) {
  const p = game.toPage(kCardThumb.x, kCardThumb.y);
  return pixelAt(await game.shot(path.join(game.out, 'web-photos-packages.png')), p.x, p.y);
}

async function choose(game, files) {
  await game.page.setInputFiles('#photo-files', files);
}

runTests({
  'photos chosen in the page become a package that plays and survives a reload':
  async (setup) => {
    const game = await openGame(setup.browser, setup.url, 320, 480);
    game.out = setup.out;
    const logged = [];
    game.page.on('console', (m) => logged.push(m.text()));
    try {
      await game.waitScene('CMainScene');
      await game.shot(path.join(setup.out, 'web-photos-button-320x480.png'));
      const photos = await makePhotos(game.page, kOrange, [
        {width: 800, height: 700, type: 'image/jpeg'},
        {width: 700, height: 900, type: 'image/jpeg'},
        {width: 640, height: 640, type: 'image/png'},
      ]);
      const notPhoto = {name: 'notes.jpg', mimeType: 'image/jpeg', buffer: Buffer.from('a note')};
      await choose(game, [...photos, notPhoto]);
      await waitGreen(game, kOkRightEnd, '"OK" of the outcome');
      await game.shot(path.join(setup.out, 'web-photos-outcome-320x480.png'));
      assert(logged.some((l) => /notes[.]jpg: skipped/.test(l)),
             'the text file is skipped with a line naming it: ' + logged.join('\n'));
      await game.tap(kOk.x, kOk.y);

      // Kept in IndexedDB: three pictures, the thumbnail and the local catalogue's record.
      await game.storageSaved();
      const root = '/storage/Brumo/com.tessarion.jigsaw/';
      const stored = await game.storedNames();
      const pictures = stored.filter((n) => n.startsWith(root + 'My Photos/') &&
                                             /[0-9]+[.]jpg[.]cpt$/.test(n));
      assert(pictures.length === 3, 'three pictures are kept: ' + stored.join('\n'));
      assert(stored.includes(root + 'My Photos/thumb.jpg.cpt'), 'the thumbnail is kept');
      assert(!stored.some((n) => n.startsWith('/photos')), 'the copies are not kept');

      await showPackages(game);
      assert(near(await cardColour(game), kOrange), 'the package selection shows the photos');
      await game.tap(kCard.x, kCard.y);
      await game.waitScene('CLevelScene');
      await game.tap(160, 85);
      await game.waitScene('Mode1::CPlayScene');
      await game.page.waitForTimeout(500);
      await game.shot(path.join(setup.out, 'web-photos-play-320x480.png'));
      await solveTileSwap(game);
      await game.page.waitForTimeout(800);
      await game.tap(245, 67);
      await game.waitScene('CLevelScene');

      await game.storageSaved();
      await game.page.reload();
      await showPackages(game);
      assert(near(await cardColour(game), kOrange), 'after a reload the package is still there');

      // The same name again: the game asks, and "Replace" makes the new package.
      await choose(game, await makePhotos(game.page, kBlue, [
        {width: 800, height: 700, type: 'image/jpeg'},
        {width: 800, height: 700, type: 'image/jpeg'},
      ]));
      await waitGreen(game, {x: 68, y: 195}, '"Replace" of the question');
      await game.shot(path.join(setup.out, 'web-photos-question-320x480.png'));
      await game.tap(kReplace.x, kReplace.y);
      await waitGreen(game, kOkRightEnd, '"OK" of the outcome');
      await game.tap(kOk.x, kOk.y);
      await game.waitScene('CPackageScene');
      await game.page.waitForTimeout(300);
      assert(near(await cardColour(game), kBlue), 'the package is replaced by the new photos');
      await game.storageSaved();
      await game.page.reload();
      await showPackages(game);
      assert(near(await cardColour(game), kBlue), 'the replaced package is kept too');
    } finally {
      await game.context.close();
    }
  },

  'photos dropped onto the page at the larger size become a package': async (setup) => {
    const game = await openGame(setup.browser, setup.url, 640, 960);
    game.out = setup.out;
    try {
      await game.waitScene('CMainScene');
      await game.shot(path.join(setup.out, 'web-photos-button-640x960.png'));
      // The button keeps to its corner, right of the main menu's "More Games".
      const box = await game.page.locator('#photos').boundingBox();
      assert(box.x > game.toPage(291, 0).x && box.y + box.height <= 960,
             'the button sits in the corner: ' + JSON.stringify(box));
      // Files dragged over the page, then dropped, as a file manager hands them over.
      await game.page.evaluate(async (colour) => {
        const transfer = new DataTransfer();
        for (let i = 0; i < 2; i++) {
          const canvas = new OffscreenCanvas(900, 700);
          const g = canvas.getContext('2d');
          g.fillStyle = `rgb(${colour.join(',')})`;
          g.fillRect(0, 0, 900, 700);
          const blob = await canvas.convertToBlob({type: 'image/jpeg'});
          transfer.items.add(new File([blob], `dropped-${i}.jpg`, {type: 'image/jpeg'}));
        }
        window.tessarionDropped = transfer;
        document.dispatchEvent(new DragEvent('dragenter', {dataTransfer: transfer}));
      }, kOrange);
      await game.shot(path.join(setup.out, 'web-photos-dragging-640x960.png'));
      assert(await game.page.evaluate(() => document.body.hasAttribute('data-dragging')),
             'the page shows where to drop while files are dragged over it');
      await game.page.evaluate(() => document.dispatchEvent(
          new DragEvent('drop', {dataTransfer: window.tessarionDropped, cancelable: true})));
      await waitGreen(game, kOkRightEnd, '"OK" of the outcome');
      await game.shot(path.join(setup.out, 'web-photos-outcome-640x960.png'));
      await game.tap(kOk.x, kOk.y);
      await game.storageSaved();
      const root = '/storage/Brumo/com.tessarion.jigsaw/My Photos/';
      const stored = await game.storedNames();
      assert(stored.includes(root + '1.jpg.cpt') && stored.includes(root + '2.jpg.cpt'),
             'both dropped photos are kept as pictures: ' + stored.join('\n'));
    } finally {
      await game.context.close();
    }
  },
});
