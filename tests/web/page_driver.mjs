// Drives the built page in Debian's Chromium (headless, through playwright-core, no browser of
// its own): starts scripts/web-serve.mjs on a loopback port, opens the page with a phone's
// screen and touch, and offers what the page tests need: taps and swipes as touch events, where
// the scene's objects are, the page's storage, screenshots as pixels. Any console error or
// uncaught exception of the page is recorded; the tests fail on them.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import pngjs from 'pngjs';

const { PNG } = pngjs;

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, '../..');

export const PHONE = { width: 360, height: 640, deviceScaleFactor: 3 };

function chromiumOnPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch {}
  }
  throw new Error('no chromium on PATH (Debian: apt install chromium)');
}

// Starts the page's server on a free loopback port; resolves to {url, stop}.
export function startServer(dist) {
  return new Promise((resolve, reject) => {
    const server = spawn(process.execPath, [path.join(root, 'scripts/web-serve.mjs'), dist, '--port', '0'],
                         { stdio: ['ignore', 'pipe', 'inherit'] });
    let output = '';
    const timer = setTimeout(() => {
      server.kill();
      reject(new Error('the page server did not start within 10 s'));
    }, 10000);
    server.on('exit', (code) => reject(new Error(`the page server ended (${code})`)));
    server.stdout.on('data', (data) => {
      output += data;
      const match = /serving (http:\/\/127\.0\.0\.1:\d+\/)/.exec(output);
      if (!match) return;
      clearTimeout(timer);
      resolve({ url: match[1], stop: () => server.kill() });
    });
  });
}

export class PageDriver {
  static async open(dist, { viewport = PHONE, touch = true, storage = {}, query = '' } = {}) {
    const driver = new PageDriver();
    driver.server = await startServer(dist);
    driver.profile = mkdtempSync(path.join(os.tmpdir(), 'tessellon-chromium-'));
    const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                  '--disable-component-update', '--disable-sync'];
    // Chromium's sandbox cannot start as root; elsewhere it stays on.
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    driver.context = await chromium.launchPersistentContext(driver.profile, {
      executablePath: chromiumOnPath(),
      headless: true,
      args,
      viewport: { width: viewport.width, height: viewport.height },
      deviceScaleFactor: viewport.deviceScaleFactor,
      hasTouch: touch,
      isMobile: touch,
      locale: 'en-GB',
    });
    driver.errors = [];
    driver.page = driver.context.pages()[0] ?? (await driver.context.newPage());
    driver.page.on('console', (message) => {
      if (message.type() === 'error') driver.errors.push(`console error: ${message.text()}`);
    });
    driver.page.on('pageerror', (error) => driver.errors.push(`uncaught: ${error.message}`));
    driver.page.on('crash', () => driver.errors.push('the page crashed'));
    driver.cdp = await driver.context.newCDPSession(driver.page);
    if (Object.keys(storage).length) {
      // Entries in place before the page's first script runs, once per tab: a reload keeps
      // what the page has stored since.
      await driver.context.addInitScript((entries) => {
        if (location.protocol !== 'http:' || sessionStorage.getItem('storage-seeded')) return;
        sessionStorage.setItem('storage-seeded', '1');
        localStorage.clear();
        for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
      }, storage);
    }
    driver.loadStarted = Date.now();
    await driver.page.goto(driver.server.url + query);
    return driver;
  }

  async close() {
    await this.context?.close().catch(() => {});
    this.server?.stop();
    if (this.profile) rmSync(this.profile, { recursive: true, force: true });
  }

  frames() {
    return this.page.evaluate(() => window.tessellonFrames || 0);
  }

  // Resolves once `count` more frames have been drawn.
  async waitFrames(count) {
    const target = (await this.frames()) + count;
    await this.page.waitForFunction((t) => (window.tessellonFrames || 0) >= t, target,
                                    { timeout: 30000, polling: 'raf' });
  }

  async waitFirstFrame() {
    await this.page.waitForFunction(() => (window.tessellonFrames || 0) >= 1, null,
                                    { timeout: 30000 });
    return this.page.evaluate(() => window.tessellonFirstFrameMs);
  }

  // The box of an object of the scene in CSS pixels ("*/Name" finds it by the end of its
  // path), or null while no active object has that path.
  locate(objectPath) {
    return this.page.evaluate((p) => window.Module.locate(p), objectPath);
  }

  async waitFor(objectPath, timeout = 30000) {
    const handle = await this.page.waitForFunction((p) => window.Module.locate(p), objectPath,
                                                   { timeout, polling: 100 });
    return handle.jsonValue();
  }

  async waitGone(objectPath, timeout = 30000) {
    await this.page.waitForFunction((p) => !window.Module.locate(p), objectPath,
                                    { timeout, polling: 100 });
  }

  async touch(type, points) {
    await this.cdp.send('Input.dispatchTouchEvent', {
      type,
      touchPoints: points.map((p) => ({ x: p.x, y: p.y, radiusX: 1, radiusY: 1, force: 1, id: 0 })),
    });
  }

  // A finger down and up on the centre of `box` (or at a point), in two frames.
  async tap(target) {
    const at = centre(target);
    await this.touch('touchStart', [at]);
    await this.waitFrames(2);
    await this.touch('touchEnd', []);
    await this.waitFrames(2);
  }

  async tapObject(objectPath) {
    const box = await this.waitFor(objectPath);
    await this.tap(box);
  }

  // A finger put down at `from`, moved to `to` over a few frames, and lifted.
  async swipe(from, to) {
    const a = centre(from), b = centre(to);
    await this.touch('touchStart', [a]);
    await this.waitFrames(2);
    for (let step = 1; step <= 4; ++step) {
      await this.touch('touchMove', [{ x: a.x + ((b.x - a.x) * step) / 4, y: a.y + ((b.y - a.y) * step) / 4 }]);
      await this.waitFrames(1);
    }
    await this.touch('touchEnd', []);
    await this.waitFrames(2);
  }

  storage(key) {
    return this.page.evaluate((k) => localStorage.getItem(k), key);
  }

  async reload() {
    this.loadStarted = Date.now();
    await this.page.reload();
  }

  // The page's pixels now, as an RGBA image in device pixels.
  async screenshot(name) {
    // TESSELLON_WEB_SHOTS=DIR keeps every screenshot a test takes, for looking at.
    const folder = process.env.TESSELLON_WEB_SHOTS;
    const file = folder && name ? path.join(folder, `${name}.png`) : undefined;
    const buffer = await this.page.screenshot({ path: file });
    return PNG.sync.read(buffer);
  }
}

export function centre(target) {
  return target.width !== undefined
    ? { x: target.x + target.width / 2, y: target.y + target.height / 2 }
    : target;
}
