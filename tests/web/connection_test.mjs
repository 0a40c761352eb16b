// The page's connection to the online server in a real browser, against a stand-in server on a
// loopback port that misbehaves on purpose (a real tessellon-server never does):
//   node connection_test.mjs DIST pauses | too-large | silent
// pauses: every handshake refused: the page tries again after pauses that double from 0.5 s.
// too-large: a message above the page's limit (1 MiB) closes the connection, and the page
//   connects again.
// silent: a server that accepts and then says nothing: after half the idle time (10 s) the page
//   asks for a sign of life; when none comes it gives the connection up at the idle time (20 s)
//   and connects again.
import assert from 'node:assert/strict';
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { PageDriver } from './page_driver.mjs';

const [dist, scenario] = process.argv.slice(2);
const PHONE = { width: 390, height: 844, deviceScaleFactor: 3 };
const LIMIT = 1 << 20;

// Chromium logs each WebSocket that fails as a console error, which the page cannot prevent;
// here every failure is made on purpose.
const socketFailed = /^console error: WebSocket connection to 'ws:\/\/127\.0\.0\.1:\d+\/play' failed/;

// One server frame (unmasked) of a text.
function textFrame(text) {
  const payload = Buffer.from(text, 'utf8');
  const n = payload.length;
  const head = n < 126 ? Buffer.from([0x81, n])
             : n < 65536 ? Buffer.from([0x81, 126, n >> 8, n & 255])
             : Buffer.concat([Buffer.from([0x81, 127]), (() => { const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(n)); return b; })()]);
  return Buffer.concat([head, payload]);
}

// The texts of the client's (masked) frames in `buffer` (null for its close); the rest, unread,
// in `rest`.
function readFrames(buffer) {
  const texts = [];
  let at = 0;
  for (;;) {
    if (buffer.length - at < 2) break;
    const opcode = buffer[at] & 15;
    let length = buffer[at + 1] & 127, offset = at + 2;
    if (length === 126) { if (buffer.length < offset + 2) break; length = buffer.readUInt16BE(offset); offset += 2; }
    else if (length === 127) { if (buffer.length < offset + 8) break; length = Number(buffer.readBigUInt64BE(offset)); offset += 8; }
    if (buffer.length < offset + 4 + length) break;
    const mask = buffer.subarray(offset, offset + 4);
    const payload = Buffer.from(buffer.subarray(offset + 4, offset + 4 + length));
    for (let i = 0; i < payload.length; ++i) payload[i] ^= mask[i % 4];
    if (opcode === 1) texts.push(payload.toString('utf8'));
    if (opcode === 8) texts.push(null);  // the client closes
    at = offset + 4 + length;
  }
  return { texts, rest: buffer.subarray(at) };
}

// A stand-in server: `behaviour(connection)` decides what happens to each handshake, where
// connection = {refuse(), accept(), send(text), received: [{at, text}], closedAt: when the page
// closed it (its close frame, or the socket's end)}. Every attempt is recorded with its time.
function standIn(behaviour) {
  const attempts = [];
  const sockets = new Set();
  const server = createServer((request, response) => { response.writeHead(404); response.end(); });
  server.on('upgrade', (request, socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
    socket.on('error', () => {});
    const connection = {
      at: Date.now(), received: [], closedAt: null,
      refuse: () => { socket.end('HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\n\r\n'); },
      accept: () => {
        const key = request.headers['sec-websocket-key'];
        const accept = createHash('sha1').update(key + '258EAFA5-E914-47DA-95CA-C5AB0DC85B11').digest('base64');
        socket.write('HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n' +
                     `Sec-WebSocket-Accept: ${accept}\r\n\r\n`);
        let pending = Buffer.alloc(0);
        socket.on('data', (data) => {
          const { texts, rest } = readFrames(Buffer.concat([pending, data]));
          pending = Buffer.from(rest);
          for (const text of texts) {
            if (text === null) connection.closedAt ??= Date.now();
            else connection.received.push({ at: Date.now(), text });
          }
        });
        socket.on('close', () => { connection.closedAt ??= Date.now(); });
      },
      send: (text) => socket.write(textFrame(text)),
    };
    attempts.push(connection);
    behaviour(connection, attempts.length);
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => resolve({
      url: `ws://127.0.0.1:${server.address().port}/play`,
      attempts,
      stop: () => { for (const s of sockets) s.destroy(); server.close(); },
    }));
  });
}

// Waits (polling, at most `seconds`) until `test()` holds; false when it did not.
async function until(test, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    if (test()) return true;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  return test();
}

async function openOnline(server) {
  const driver = await PageDriver.open(dist, {
    viewport: PHONE,
    storage: { 'tessellon/preferences.json': JSON.stringify({ CurrentLanguage: 10, MusicEnabled: 'false' }) },
    query: `?server=${encodeURIComponent(server.url)}`,
  });
  await driver.waitFirstFrame();
  await driver.tapObject('*/PlayOnlineButton');  // the log-in scene starts the session
  return driver;
}

const cases = {
  pauses: async () => {
    const server = await standIn((c) => c.refuse());
    let driver;
    try {
      driver = await openOnline(server);
      // 0.5 + 1 + 2 + 4 s between the first five attempts.
      assert.ok(await until(() => server.attempts.length >= 5, 30), `five attempts (${server.attempts.length})`);
      const gaps = server.attempts.slice(1, 5).map((a, i) => a.at - server.attempts[i].at);
      console.log(`pauses: gaps between attempts ${gaps.join(', ')} ms`);
      gaps.forEach((gap, i) => {
        const pause = 500 * 2 ** i;
        assert.ok(gap >= pause * 0.9, `attempt ${i + 2} waited its pause of ${pause} ms (${gap} ms)`);
      });
      assert.ok(gaps[3] > gaps[1] * 2.5, `the pauses grow (${gaps})`);
    } finally {
      await driver?.close();
      server.stop();
    }
    return driver.errors.filter((e) => !socketFailed.test(e));
  },

  'too-large': async () => {
    const server = await standIn((c, n) => {
      c.accept();
      if (n === 1) setTimeout(() => c.send(JSON.stringify({ type: 'OnlineUsers', body: { Count: 1, Pad: 'x'.repeat(LIMIT) } })), 300);
      if (n === 2) setTimeout(() => c.send(JSON.stringify({ type: 'OnlineUsers', body: { Count: 2, Pad: 'x'.repeat(LIMIT - 100) } })), 300);
    });
    let driver;
    try {
      driver = await openOnline(server);
      assert.ok(await until(() => server.attempts.length >= 2, 20), 'the page connected again after the large message');
      const first = server.attempts[0];
      assert.ok(first.closedAt !== null, 'the page closed the connection that carried it');
      assert.ok(first.received.some((m) => JSON.parse(m.text).type === 'Hello'), 'the page said hello first');
      // The second connection's message, just under the limit, is taken: the connection stays.
      await new Promise((resolve) => setTimeout(resolve, 2000));
      assert.equal(server.attempts.length, 2, 'a message under the limit keeps the connection');
      assert.equal(server.attempts[1].closedAt, null, 'the second connection is open');
    } finally {
      await driver?.close();
      server.stop();
    }
    return driver.errors;
  },

  silent: async () => {
    const server = await standIn((c) => c.accept());
    let driver;
    try {
      driver = await openOnline(server);
      assert.ok(await until(() => server.attempts.length >= 1, 20), 'the page connected');
      const first = server.attempts[0];
      assert.ok(await until(() => first.closedAt !== null, 40), 'the page gave the silent connection up');
      const probe = first.received.find((m) => {
        const message = JSON.parse(m.text);
        return message.type === 'OnlineUsers' && message.id === 9223372036854775807;
      });
      assert.ok(probe, `the page asked for a sign of life (${first.received.map((m) => m.text)})`);
      const asked = probe.at - first.at, gaveUp = first.closedAt - first.at;
      console.log(`silent: asked after ${asked} ms, gave up after ${gaveUp} ms`);
      assert.ok(asked >= 9500, `not before half the idle time (${asked} ms)`);
      assert.ok(gaveUp >= 19500, `not before the idle time (${gaveUp} ms)`);
      assert.ok(await until(() => server.attempts.length >= 2, 20), 'and connected again');
    } finally {
      await driver?.close();
      server.stop();
    }
    return driver.errors;
  },
};

const run = cases[scenario];
if (!dist || !run) {
  console.error(`usage: connection_test.mjs DIST (${Object.keys(cases).join(' | ')})`);
  process.exit(2);
}
try {
  const errors = await run();
  assert.deepEqual(errors, [], 'the page logged no error');
  console.log(`${scenario}: passed`);
} catch (error) {
  console.error(`${scenario}: ${error.stack || error.message}`);
  process.exitCode = 1;
}
