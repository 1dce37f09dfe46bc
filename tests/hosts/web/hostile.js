// A catalogue server of the tests' own, beside the page on its origin: the page's folder and
// the game's three requests answered from the catalogue server's content, as
// tessarion-catalogue answers them, except for the packages a test turns hostile.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const kTypes = {
  '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
};

// A zip archive of one deflated entry of `zeros` zero bytes whose headers claim `claimed`
// unpacked bytes; only an honest claim gets the right checksum.
function zerosZip(name, zeros, claimed) {
  const content = Buffer.alloc(zeros);
  const data = zlib.deflateRawSync(content, {level: 9});
  const crc = claimed === zeros ? zlib.crc32(content) : 0;
  const file = Buffer.from(name);
  const local = Buffer.alloc(30);
  local.writeUInt32LE(0x04034b50, 0);
  local.writeUInt16LE(20, 4);
  local.writeUInt16LE(8, 8);  // deflated
  local.writeUInt32LE(crc, 14);
  local.writeUInt32LE(data.length, 18);
  local.writeUInt32LE(claimed, 22);
  local.writeUInt16LE(file.length, 26);
  const central = Buffer.alloc(46);
  central.writeUInt32LE(0x02014b50, 0);
  central.writeUInt16LE(20, 4);
  central.writeUInt16LE(20, 6);
  central.writeUInt16LE(8, 10);
  central.writeUInt32LE(crc, 16);
  central.writeUInt32LE(data.length, 20);
  central.writeUInt32LE(claimed, 24);
  central.writeUInt16LE(file.length, 28);
  const centralAt = local.length + file.length + data.length;
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(1, 8);
  end.writeUInt16LE(1, 10);
  end.writeUInt32LE(central.length + file.length, 12);
  end.writeUInt32LE(centralAt, 16);
  return Buffer.concat([local, file, data, central, file, end]);
}

// Zero bytes to a client as fast as it takes them, until `total` are sent or it goes;
// `sent` counts what left the server.
function streamZeros(res, total, counter) {
  const chunk = Buffer.alloc(256 * 1024);
  const more = () => {
    while (counter.sent < total) {
      const n = Math.min(chunk.length, total - counter.sent);
      counter.sent += n;
      if (!res.write(n === chunk.length ? chunk : chunk.subarray(0, n))) {
        res.once('drain', more);
        return;
      }
    }
    res.end();
  };
  res.on('close', () => res.removeAllListeners('drain'));
  more();
}

function sendZip(res, zip, counter) {
  res.writeHead(200, {'Content-Type': 'application/zip', 'Content-Length': zip.length});
  counter.sent += zip.length;
  res.end(zip);
}

// What a hostile package answer does, by kind:
//   stall:  the headers and 4 bytes of a long answer, then nothing until the client goes;
//   bomb:   an archive that lies about its size (a few bytes claimed, `zeros` inflated);
//   large:  an honest archive that unpacks to "padding.bin" of `zeros` bytes;
//   length: a body that declares `bytes` and sends them;
//   stream: `bytes` with no declared length.
const kAnswers = {
  stall: (req, res, how, counter) => {
    res.writeHead(200, {'Content-Type': 'application/zip', 'Content-Length': 200000});
    counter.sent += 4;
    res.write(Buffer.from('PK\x03\x04'));
  },
  bomb: (req, res, how, counter) => {
    how.zip = how.zip || zerosZip('zeros.bin', how.zeros, 1000);
    sendZip(res, how.zip, counter);
  },
  large: (req, res, how, counter) => {
    how.zip = how.zip || zerosZip('padding.bin', how.zeros, how.zeros);
    sendZip(res, how.zip, counter);
  },
  length: (req, res, how, counter) => {
    res.writeHead(200, {'Content-Type': 'application/zip', 'Content-Length': how.bytes});
    streamZeros(res, how.bytes, counter);
  },
  stream: (req, res, how, counter) => {
    res.writeHead(200, {'Content-Type': 'application/zip'});
    streamZeros(res, how.bytes, counter);
  },
};

// Serves site and the catalogue content of contentRoot (ROOT/<scale>/...). The returned
// server's `hostile` maps a package name to its answer ({kind, ...}); `answers` lists every
// package answer given, {name, kind, sent, closed}, closed once the connection is gone.
function serveHostile(site, contentRoot) {
  const hostile = {};
  const answers = [];
  const sendFile = (res, file, type) => {
    if (!file.startsWith(site) && !file.startsWith(contentRoot) || !fs.existsSync(file) ||
        fs.statSync(file).isDirectory()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, {'Content-Type': type || kTypes[path.extname(file)] ||
                                        'application/octet-stream',
                        'Content-Length': fs.statSync(file).size});
    fs.createReadStream(file).pipe(res);
  };
  const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://x');
    const scale = url.searchParams.get('scale') === '2' ? '2' : '1';
    const content = (relative) => path.join(contentRoot, scale, relative);
    if (url.pathname === '/a_more.php') return sendFile(res, content('more/more.zip'));
    if (url.pathname === '/jigsaw/jigsaw.php') return sendFile(res, content('jigsaw/info.zip'));
    if (url.pathname === '/jigsaw/file.php') {
      const name = path.basename(url.searchParams.get('name') || '');
      const how = hostile[name];
      const answer = {name, kind: how ? how.kind : 'package', sent: 0, closed: false};
      answers.push(answer);
      res.on('close', () => answer.closed = true);
      if (!how) return sendFile(res, content(`jigsaw/packages/${name}.zip`));
      return kAnswers[how.kind](req, res, how, answer);
    }
    const name = decodeURIComponent(url.pathname);
    sendFile(res, path.join(site, name.endsWith('/') ? name + 'index.html' : name));
  });
  const sockets = new Set();
  server.on('connection', (s) => {
    sockets.add(s);
    s.on('close', () => sockets.delete(s));
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    hostile,
    answers,
    close: () => new Promise((done) => {
      for (const s of sockets) s.destroy();
      server.close(done);
    }),
  })));
}

module.exports = {serveHostile};
