// Debian's Chromium, headless, driven through playwright-core for the web
// page's tests and benchmark: one JSON command a line on stdin, one JSON
// answer a line on stdout ({"ok": value} or {"error": text}). Pages are
// numbered in the order they are opened; all share one browser profile, as
// the tabs of one player's browser do.
//
//   {"op": "open", "url": U, "width": W, "height": H, "nocache": B,
//    "touch": B, "scale": S}  -> page number; "touch" makes a touch screen,
//    "scale" a devicePixelRatio (pages alike share their own profile)
//   {"op": "shot", "page": P, "path": F}      a PNG of the page's viewport
//   {"op": "click", "page": P, "x": X, "y": Y} a mouse click (or "tap": true)
//   {"op": "key", "page": P, "key": K}        a key press, Playwright's names
//   {"op": "type", "page": P, "text": T}
//   {"op": "insert", "page": P, "text": T}    as a phone's keyboard types: no key events
//   {"op": "zoom", "page": P, "scale": S, "width": W, "height": H}  as the browser's zoom does: the
//    devicePixelRatio becomes S and the page's size W x H CSS pixels
//   {"op": "eval", "page": P, "expr": E}      the value of a JavaScript expression
//   {"op": "wait", "page": P, "expr": E, "timeout": MS}  until E is true
//   {"op": "reload", "page": P}  {"op": "close", "page": P}
//   {"op": "requests", "page": P}             every response so far: url, status, ms
//   {"op": "console", "page": P}              every console line and page error so far
//   {"op": "download", "page": P, "selector": S, "path": F}  clicks S, saves the download
//   {"op": "metrics", "page": P}              Chromium's performance counters
//   {"op": "upload", "page": P, "selector": S, "path": F}
//   {"op": "profile", "page": P, "url": U, "expr": E}  where the time went, loading U until E
//   {"op": "quit"}
import { createInterface } from "node:readline";
import { chromium } from "playwright-core";

const executablePath = process.env.CHROMIUM || "/usr/bin/chromium";
const browser = await chromium.launch({
  executablePath,
  // A container's root has no user namespaces for Chromium's sandbox.
  args: ["--no-sandbox", "--autoplay-policy=user-gesture-required"],
});
const context = await browser.newContext({ acceptDownloads: true });
// A touch screen or another pixel ratio is a device of its own.
const devices = new Map();
async function contextFor(c) {
  if (!c.touch && !(c.scale && c.scale !== 1)) return context;
  const key = `${!!c.touch} ${c.scale || 1}`;
  if (!devices.has(key)) {
    devices.set(key, await browser.newContext({ acceptDownloads: true, hasTouch: !!c.touch, deviceScaleFactor: c.scale || 1 }));
  }
  return devices.get(key);
}
const pages = [];
const responses = [];

async function run(c) {
  const page = c.page !== undefined ? pages[c.page].page : null;
  switch (c.op) {
    case "open": {
      const own = await contextFor(c);
      const p = await own.newPage();
      await p.setViewportSize({ width: c.width || 1024, height: c.height || 768 });
      const entry = { page: p, responses: [], console: [], cdp: await own.newCDPSession(p) };
      await entry.cdp.send("Performance.enable");
      // The benchmark's loads come from the network every time, as a
      // player's first visit does.
      if (c.nocache) {
        await entry.cdp.send("Network.enable");
        await entry.cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
      }
      const t0 = Date.now();
      p.on("response", (r) => entry.responses.push({ url: r.url(), status: r.status(), ms: Date.now() - t0 }));
      p.on("console", (m) => entry.console.push(m.text()));
      p.on("pageerror", (e) => entry.console.push(`pageerror: ${e.message}`));
      pages.push(entry);
      if (c.url) await p.goto(c.url, { waitUntil: "load" });
      return pages.length - 1;
    }
    case "shot":
      await page.screenshot({ path: c.path });
      return c.path;
    case "click":
      if (c.tap) await page.touchscreen.tap(c.x, c.y);
      else await page.mouse.click(c.x, c.y);
      return true;
    case "key":
      await page.keyboard.press(c.key);
      return true;
    case "type":
      await page.keyboard.type(c.text);
      return true;
    case "insert":
      await page.keyboard.insertText(c.text);
      return true;
    case "zoom": {
      await pages[c.page].cdp.send("Emulation.setDeviceMetricsOverride", {
        width: c.width,
        height: c.height,
        deviceScaleFactor: c.scale,
        mobile: false,
      });
      return true;
    }
    case "eval":
      return await page.evaluate(c.expr);
    case "wait":
      await page.waitForFunction(c.expr, null, { timeout: c.timeout || 60000, polling: "raf" });
      return await page.evaluate("performance.now()");
    case "reload":
      await page.reload({ waitUntil: "load" });
      return true;
    case "close":
      await page.close();
      return true;
    case "requests":
      return pages[c.page].responses;
    case "console":
      return pages[c.page].console;
    case "metrics": {
      const { metrics } = await pages[c.page].cdp.send("Performance.getMetrics");
      return Object.fromEntries(metrics.map((m) => [m.name, m.value]));
    }
    case "profile": {
      // Chromium's sampling profiler over `expr`'s wait: the functions that
      // took the most time themselves, for finding where a load goes.
      const cdp = pages[c.page].cdp;
      await cdp.send("Profiler.enable");
      await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
      await cdp.send("Profiler.start");
      if (c.url) await page.goto(c.url, { waitUntil: "load" });
      await page.waitForFunction(c.expr, null, { timeout: 60000, polling: "raf" });
      const { profile } = await cdp.send("Profiler.stop");
      const self = new Map();
      const dt = profile.timeDeltas;
      profile.samples.forEach((id, i) => self.set(id, (self.get(id) || 0) + (dt[i] || 0)));
      const byName = new Map();
      for (const n of profile.nodes) {
        const f = n.callFrame;
        const key = `${f.functionName || "(anonymous)"} ${f.url.split("/").pop()}`;
        byName.set(key, (byName.get(key) || 0) + (self.get(n.id) || 0));
      }
      return [...byName.entries()].sort((a, b) => b[1] - a[1]).slice(0, c.top || 25).map(([k, us]) => [k, Math.round(us / 1000)]);
    }
    case "upload":
      await page.setInputFiles(c.selector, c.path);
      return true;
    case "download": {
      const [download] = await Promise.all([page.waitForEvent("download"), page.click(c.selector)]);
      await download.saveAs(c.path);
      return c.path;
    }
    case "quit":
      await browser.close();
      process.exit(0);
    default:
      throw new Error(`unknown op ${c.op}`);
  }
}

for await (const line of createInterface({ input: process.stdin })) {
  if (!line.trim()) continue;
  let answer;
  try {
    answer = { ok: await run(JSON.parse(line)) };
  } catch (e) {
    answer = { error: String(e && e.message ? e.message : e) };
  }
  process.stdout.write(JSON.stringify(answer) + "\n");
}
await browser.close();
