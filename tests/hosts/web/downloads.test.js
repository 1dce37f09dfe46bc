// The page's downloads against a hostile server on its own origin: a stalled package fails
// after the stall period with the player's message in the game's own box and holds back no
// other download; an archive that lies about its size is refused, and an honest one of many
// megabytes unpacked, while frames keep coming; an answer far past the bound for a package is
// refused after at most the bound's bytes and leaves memory as it was. Each case prints its
// figures: the longest frame gap and the memory around it.
'use strict';
const fs = require('fs');
const {openGame, openShop, runTests, assert, frames} = require('./harness');
const {serveHostile} = require('./hostile');

const kStallSeconds = 3;
// The package bound: what one archive may unpack to in the page (WebHost::kArchiveBytes).
const kBound = 32 * 1024 * 1024;
const kMegabyte = 1024 * 1024;
const kPackages = '/storage/Brumo/com.tessarion.jigsaw/';
const kAnswerBytes = 300 * kMegabyte;
// The catalogue server's packages; the download buttons of the first two cards.
const kPackageNames = ['Summits', 'NightSky', 'Reef', 'Mosaic'];
const kFirstCard = [53, 306];
const kSecondCard = [160, 306];

// Before the page starts: every animation frame is timed, and each message the game's own box
// comes to show is kept with the page's clock, as "title\n\ntext". A browser alert would be
// a fault: it is kept too, so a test sees it.
function instrumentPage() {
  window.messagesSeen = [];
  window.alertsSeen = [];
  window.alert = (text) => window.alertsSeen.push(text);
  window.frameTimes = [];
  let shown = '';
  const tick = (time) => {
    window.frameTimes.push(time);
    const test = window.Module && window.Module.calledRun && window.Module.tessarionTest;
    const message = test ? test.message() : {};
    const text = message.title === undefined ? '' : message.title + '\n\n' + message.text;
    if (text && text !== shown) window.messagesSeen.push({text, at: performance.now()});
    shown = text;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// The game's box "Ok", where the box stands over any scene.
const kMessageOk = [160, 195];

// Closes the message the game shows, so the scene below takes touches again.
async function dismissMessage(game) {
  await game.tap(...kMessageOk);
  await game.page.waitForFunction(() => Module.tessarionTest.message().title === undefined,
                                  null, {timeout: 5000, polling: 50});
}

async function openHostileShop(setup) {
  const context = await setup.browser.newContext({viewport: {width: 320, height: 480}});
  await context.addInitScript(instrumentPage);
  const game = await openGame(setup.browser, `${setup.url}?download-stall=${kStallSeconds}`,
                              320, 480, context);
  game.log = [];
  game.page.on('console', (m) => game.log.push(m.text()));
  await openShop(game);
  // The cards' pictures are in; from here on only the downloads make work.
  await game.page.waitForTimeout(500);
  return game;
}

// The first package answer the server gave after `from` answers, once there is one.
async function answerAfter(game, server, from) {
  for (let i = 0; i < 200 && server.answers.length <= from; i++) await frames(game.page, 3);
  assert(server.answers.length > from, 'the page asked for the package');
  return server.answers[from];
}

// The player's message about name's download, waiting up to `seconds` for it.
async function failureMessage(game, name, seconds) {
  const text = `Tessarion\n\nDownload ${name} failed, please try again later!`;
  try {
    await game.page.waitForFunction((t) => window.messagesSeen.some((m) => m.text === t), text,
                                    {timeout: seconds * 1000, polling: 100});
  } catch (e) {
    const seen = await game.page.evaluate(() => window.messagesSeen.map((m) => m.text));
    throw new Error(`no failure message for ${name}; messages: ${JSON.stringify(seen)}`);
  }
  const alerts = await game.page.evaluate(() => window.alertsSeen);
  assert(alerts.length === 0, 'the page shows no browser alert: ' + JSON.stringify(alerts));
  return game.page.evaluate((t) => window.messagesSeen.find((m) => m.text === t), text);
}

// The longest gap between animation frames from `since` (the page's clock) to `until`.
function longestFrameGap(game, since, until) {
  return game.page.evaluate(([from, to]) => {
    let longest = 0;
    const times = window.frameTimes;
    for (let i = 1; i < times.length; i++) {
      if (times[i] > from && times[i - 1] < to) {
        longest = Math.max(longest, times[i] - times[i - 1]);
      }
    }
    return longest;
  }, [since, until]);
}

function now(game) { return game.page.evaluate(() => performance.now()); }

// The resident memory of the largest renderer of the browser (the page's), in bytes.
async function rendererMemory(browser) {
  const cdp = await browser.newBrowserCDPSession();
  const {processInfo} = await cdp.send('SystemInfo.getProcessInfo');
  await cdp.detach();
  let resident = 0;
  for (const p of processInfo.filter((p) => p.type === 'renderer')) {
    const status = fs.readFileSync(`/proc/${p.id}/status`, 'utf8').match(/VmRSS:\s+(\d+) kB/);
    if (status) resident = Math.max(resident, Number(status[1]) * 1024);
  }
  return resident;
}

// The wasm memory and the renderer's resident memory, in bytes: the least of a few
// readings, each after a garbage collection, so that passing allocations do not count.
async function memory(game, browser) {
  const page = await game.context.newCDPSession(game.page);
  let resident = Infinity;
  for (let i = 0; i < 3; i++) {
    await page.send('HeapProfiler.collectGarbage');
    await frames(game.page, 10);
    resident = Math.min(resident, await rendererMemory(browser));
  }
  await page.detach();
  const wasm = await game.page.evaluate(() => Module.HEAPU8.length);
  return {wasm, resident};
}

function megabytes(bytes) { return (bytes / kMegabyte).toFixed(1) + ' MB'; }

function figures(name, values) {
  console.log(`figures: ${name}: ` +
              Object.entries(values).map(([k, v]) => `${k} ${v}`).join(', '));
}

// Every package of the server answers as `how` says (hostile.js).
function everyPackage(server, how) {
  for (const name of kPackageNames) server.hostile[name] = how;
}

// Taps a card's download button and returns the server's answer to the page's request.
async function download(game, server, card) {
  const from = server.answers.length;
  await game.tap(...card);
  return answerAfter(game, server, from);
}

runTests({
  'a stalled package fails after the stall period and another arrives meanwhile':
  async (setup) => {
    const game = await openHostileShop(setup);
    try {
      const server = setup.server;
      // Every package stalls until the test says which one goes on.
      everyPackage(server, {kind: 'stall'});
      const begin = await now(game);
      const stalledAnswer = await download(game, server, kFirstCard);
      const stalled = stalledAnswer.name;
      for (const name of Object.keys(server.hostile)) {
        if (name !== stalled) delete server.hostile[name];
      }
      const second = await download(game, server, kSecondCard);
      assert(second.name !== stalled, 'the second card is another package');
      let stored = [];
      for (let i = 0; i < 100 && !stored.includes(kPackages + second.name + '.zip'); i++) {
        await game.page.waitForTimeout(100);
        stored = await game.storedNames();
      }
      const arrived = await now(game);
      assert(stored.includes(kPackages + second.name + '.zip'),
             `${second.name} arrives while ${stalled} stalls`);
      const message = await failureMessage(game, stalled, kStallSeconds + 20);
      assert(message.at > arrived, `${second.name} arrived before ${stalled} gave up`);
      assert(message.at - begin >= kStallSeconds * 1000,
             `${stalled} waited its stall period: ${message.at - begin} ms`);
      assert(stalledAnswer.closed, 'the page let go of the stalled answer');
      assert(game.log.some((l) => l.includes(stalled) && l.includes('no progress')),
             'the log says why: ' + game.log.join('\n'));
      figures('stall', {
        'failed after': `${((message.at - begin) / 1000).toFixed(1)} s`,
        'other package arrived after': `${((arrived - begin) / 1000).toFixed(1)} s`,
        'longest frame gap': `${(await longestFrameGap(game, begin, message.at)).toFixed(0)} ms`,
      });
    } finally {
      await game.context.close();
    }
  },

  'an archive that lies about its size is refused while frames keep coming': async (setup) => {
    const game = await openHostileShop(setup);
    try {
      const server = setup.server;
      everyPackage(server, {kind: 'bomb', zeros: 2 * kBound});
      const before = await memory(game, setup.browser);
      const begin = await now(game);
      const {name} = await download(game, server, kFirstCard);
      const message = await failureMessage(game, name, 60);
      const gap = await longestFrameGap(game, begin, message.at);
      assert(game.log.some((l) => l.includes('unpacks to more than ' + kBound)),
             'the unpack stops at the limit: ' + game.log.join('\n'));
      assert(gap <= 100, `no frame gap over 100 ms during the unpack: ${gap.toFixed(0)} ms`);
      await game.storageSaved();
      const stored = await game.storedNames();
      assert(!stored.some((f) => f.startsWith(kPackages + name) || f.includes('zeros')),
             'nothing of the archive is kept: ' + stored.join(', '));
      const after = await memory(game, setup.browser);
      figures('lying archive', {
        'refused after': `${((message.at - begin) / 1000).toFixed(1)} s`,
        'longest frame gap': `${gap.toFixed(0)} ms`,
        'wasm memory': `${megabytes(before.wasm)} -> ${megabytes(after.wasm)}`,
        'renderer memory': `${megabytes(before.resident)} -> ${megabytes(after.resident)}`,
      });
    } finally {
      await game.context.close();
    }
  },

  'an honest archive of many megabytes unpacks while frames keep coming': async (setup) => {
    const game = await openHostileShop(setup);
    try {
      const server = setup.server;
      // Unpacked over many frames; saving it to IndexedDB afterwards stays within a frame gap.
      everyPackage(server, {kind: 'large', zeros: 8 * kMegabyte});
      const begin = await now(game);
      const {name} = await download(game, server, kFirstCard);
      const wanted = [kPackages + name + '.zip', kPackages + 'padding.bin'];
      let stored = [];
      for (let i = 0; i < 300 && !wanted.every((f) => stored.includes(f)); i++) {
        await game.page.waitForTimeout(100);
        stored = await game.storedNames();
      }
      const end = await now(game);
      assert(wanted.every((f) => stored.includes(f)), 'the archive and what it holds are kept');
      const messages = await game.page.evaluate(() => window.messagesSeen.map((m) => m.text));
      assert(messages.length === 0, 'no failure: ' + messages);
      const gap = await longestFrameGap(game, begin, end);
      assert(gap <= 100, `no frame gap over 100 ms during the unpack: ${gap.toFixed(0)} ms`);
      figures('large honest archive', {
        'unpacked and kept after': `${((end - begin) / 1000).toFixed(1)} s`,
        'longest frame gap': `${gap.toFixed(0)} ms`,
      });
    } finally {
      await game.context.close();
    }
  },

  'an answer of 300 MB is refused after at most the bound and memory stays': async (setup) => {
    const game = await openHostileShop(setup);
    try {
      const server = setup.server;
      const cases = [
        // Refused at its headers: the browser's buffers took in less than the bound.
        {kind: 'length', card: kFirstCard, reason: 'declares more than', sentAtMost: kBound},
        // Cut off at the bound: the browser's buffers held more, still far short of 300 MB.
        {kind: 'stream', card: kSecondCard, reason: 'passed', sentAtMost: kAnswerBytes / 2},
      ];
      for (const c of cases) {
        everyPackage(server, {kind: c.kind, bytes: kAnswerBytes});
        const before = await memory(game, setup.browser);
        const begin = await now(game);
        const answer = await download(game, server, c.card);
        const message = await failureMessage(game, answer.name, 60);
        await dismissMessage(game);
        const gap = await longestFrameGap(game, begin, message.at);
        for (let i = 0; i < 50 && !answer.closed; i++) await frames(game.page, 3);
        assert(answer.closed, `${c.kind}: the page let go of the answer`);
        assert(answer.sent <= c.sentAtMost, `${c.kind}: refused after ${megabytes(answer.sent)}, ` +
                                            `not at most ${megabytes(c.sentAtMost)}`);
        const why = `${c.reason} ${kBound}`;
        const line = game.log.find((l) => l.includes(answer.name) && l.includes(why));
        assert(line, `${c.kind}: the log says why: ` + game.log.join('\n'));
        const held = Number((line.match(/stopped after ([0-9]+) bytes/) || [0, 0])[1]);
        assert(held <= kBound, `${c.kind}: the page held ${held} bytes, past the bound`);
        const after = await memory(game, setup.browser);
        assert(Math.abs(after.wasm - before.wasm) <= 10 * kMegabyte,
               `${c.kind}: wasm memory ${megabytes(before.wasm)} -> ${megabytes(after.wasm)}`);
        assert(after.resident - before.resident <= 10 * kMegabyte,
               `${c.kind}: renderer memory ${megabytes(before.resident)} -> ` +
               megabytes(after.resident));
        figures(`300 MB answer (${c.kind})`, {
          'page held': megabytes(held),
          'server sent': megabytes(answer.sent),
          'longest frame gap': `${gap.toFixed(0)} ms`,
          'wasm memory': `${megabytes(before.wasm)} -> ${megabytes(after.wasm)}`,
          'renderer memory': `${megabytes(before.resident)} -> ${megabytes(after.resident)}`,
        });
      }
    } finally {
      await game.context.close();
    }
  },
}, (site) => serveHostile(site, process.env.TESSARION_SERVER_DIR));
