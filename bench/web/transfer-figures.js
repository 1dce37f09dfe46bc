// Bytes the page moves to its first main-menu frame, run by hand after `make web` (not a
// test):
//   TESSARION_CATALOGUE=build/tools/catalogue/tessarion-catalogue \
//   NODE_PATH=build-web/node/node_modules node bench/web/transfer-figures.js build-web/page/site-test
// Two visits in one browser profile over loopback: the first with an empty cache, the second
// with what the first kept. For each: bytes on the wire (compressed where the server sent
// gzip), bytes of the files as the page reads them, and the time from navigation to the
// main menu running (the test page, whose exports tell the scene).
'use strict';
const path = require('path');
const h = require('../../tests/hosts/web/harness');

async function visit(context, url) {
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const sizes = new Map();
  cdp.on('Network.dataReceived', (e) => {
    const s = sizes.get(e.requestId) || {wire: 0, body: 0};
    s.body += e.dataLength;
    sizes.set(e.requestId, s);
  });
  cdp.on('Network.loadingFinished', (e) => {
    const s = sizes.get(e.requestId) || {wire: 0, body: 0};
    s.wire = e.encodedDataLength;
    sizes.set(e.requestId, s);
  });
  const begin = Date.now();
  await page.goto(url);
  await page.waitForFunction(
      () => window.Module && Module.calledRun && Module.tessarionTest.scene() === 'CMainScene',
      null, {timeout: 20000, polling: 'raf'});
  const ms = Date.now() - begin;
  await page.waitForTimeout(500);
  let wire = 0, body = 0;
  for (const s of sizes.values()) {
    wire += s.wire;
    body += s.body;
  }
  await page.close();
  return {ms, wire, body};
}

async function main() {
  const site = path.resolve(process.argv[2] || 'build-web/page/site-test');
  const server = await h.serveSite(site);
  const browser = await h.launchBrowser();
  try {
    const context = await browser.newContext({viewport: {width: 320, height: 480}});
    const mb = (n) => (n / 1e6).toFixed(2) + ' MB';
    for (const name of ['first visit', 'second visit']) {
      const v = await visit(context, server.url);
      console.log(`${name}: ${mb(v.wire)} on the wire for ${mb(v.body)} of files; ` +
                  `main menu after ${v.ms} ms`);
    }
  } finally {
    await browser.close();
    await server.close();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
