// What the at-rest test and benchmark share: the way to a 6 x 6 jigsaw, and the frames the
// page drew over a stretch of time, read from the test page's counter.
'use strict';

// Main menu, "mode1_1" on the mode selection, the size slider's knob from its left end to
// its right (6 x 6), "Start".
const kToLevels = [[160, 170], [150, 390]];
const kSliderLeft = [60, 165], kSliderRight = [260, 165];
const kStart = [160, 85];

async function toSixBySixJigsaw(game) {
  await game.waitScene('CMainScene');
  await game.tap(...kToLevels[0]);
  await game.waitScene('CModeScene');
  await game.tap(...kToLevels[1]);
  await game.waitScene('CLevelScene');
  await game.dragPixels(game.toPage(...kSliderLeft), game.toPage(...kSliderRight), 8);
  await game.tap(...kStart);
  await game.waitScene('Jigsaw::CPlayScene');
}

// {frames, seconds}: frames drawn during about ms milliseconds of the page's clock.
function framesDrawnOver(game, ms) {
  return game.page.evaluate((wait) => new Promise((done) => {
    const frames = Module.tessarionTest.framesDrawn();
    const begin = performance.now();
    setTimeout(() => done({
      frames: Module.tessarionTest.framesDrawn() - frames,
      seconds: (performance.now() - begin) / 1000,
    }), wait);
  }), ms);
}

module.exports = {toSixBySixJigsaw, framesDrawnOver};
