// The site as users get it, in one browser engine with the browser's own input:
//   node site_test.cjs <engine> <site folder> <kvotla.html> <the program's kvotla.js>
// (KVOTLA_SITE_CHECK=WORDS runs only the checks whose names hold WORDS; each check is a test of
// node's own runner, which says how each went and fails one that hangs under its own name.)
// engine: chromium, firefox or webkit. Each check opens the page afresh and fails on any
// console error or warning of its own (where the engine's driver can read the console: a
// WebKit page's console is read by the first visit's check, in MiniBrowser itself).
'use strict';
const assert = require('node:assert/strict');
const { after, before, describe, test } = require('node:test');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const crypto = require('node:crypto');
const { serve } = require(path.join(__dirname, '../../../testing/browsers/serve.cjs'));
const { launch } = require(path.join(__dirname, '../../../testing/browsers/browsers.cjs'));

const kNotUnderstood = 'Я воощето ни понял!!';
const kDivisionByZero = 'Division by zero.';
const kAbout = 'Новосибирск, Квотлин К., 2003, гр. ПМ-11\nСОКРАЩАЕМ ДРОБИ и делим!';

// Every tab a check opens, closed after it however it ended (WebKit's driver takes one
// session at a time).
const openTabs = new Set();
async function openTab(browser, options) {
  const tab = await browser.open(options);
  openTabs.add(tab);
  const close = tab.close;
  tab.close = () => { openTabs.delete(tab); return close(); };
  return tab;
}

// Opens a page and waits until the window takes keys (the numerator has the focus).
async function open(browser, url, options = {}) {
  const tab = await openTab(browser, options);
  await tab.goto(url);
  await windowReady(tab);
  return tab;
}

// The window takes keys from the page's first paint; what is typed before the program runs is
// answered once it does (a check of its own). The other checks type at a running program.
async function windowShown(tab) {
  await tab.waitFor(() => document.activeElement && document.activeElement.getAttribute('aria-label') === 'Числитель', null, 10000);
}

async function windowReady(tab) {
  await windowShown(tab);
  await tab.waitFor(() => VclInput.programRuns, null, 10000);
}

// "6/8 = 3/4": the inputs and the result as the window shows them.
function state(tab) {
  return tab.evaluate(() => {
    const value = name => document.querySelector(`input[aria-label="${name}"]`);
    const whole = value('Знаменатель результата').hidden;
    return `${value('Числитель').value}/${value('Знаменатель').value} = ` +
           (whole ? value('Числитель результата').value : `${value('Числитель результата').value}/${value('Знаменатель результата').value}`);
  });
}

// 6, Tab, 8 typed into a window that has just taken keys: it shows 3/4.
async function typeSixOverEight(tab) {
  await tab.type('6');
  await tab.press('Tab');
  await tab.type('8');
  assert.equal(await state(tab), '6/8 = 3/4');
}

const focusedName = tab => tab.evaluate(() => document.activeElement && (document.activeElement.getAttribute('aria-label') || document.activeElement.textContent));

// Reads and closes, with Enter, every box that opens one after the other; their texts in order.
async function closeBoxes(tab) {
  const texts = [];
  for (;;) {
    const opened = await tab.waitFor(() => !!document.querySelector('dialog[open]:not([data-read])'), null, 2000).then(() => true, () => false);
    if (!opened) return texts;
    texts.push(await tab.evaluate(() => {
      const box = document.querySelector('dialog[open]:not([data-read])');
      box.dataset.read = '';
      return box.querySelector('.vcl-box-text').textContent;
    }));
    await tab.press('Enter');
    await tab.waitFor(() => !document.querySelector('dialog[data-read]'), null, 5000);
  }
}

// Where an element's middle is, in CSS pixels of the viewport.
function middleOf(tab, selector) {
  return tab.evaluate(s => {
    const box = document.querySelector(s).getBoundingClientRect();
    return [box.left + box.width / 2, box.top + box.height / 2];
  }, selector);
}

// WCAG's contrast ratio of two colours (0xRRGGBB), from 1 (the same) to 21 (black and white).
function contrast(a, b) {
  const luminance = colour => [16, 8, 0].map(shift => (colour >> shift & 0xFF) / 255)
    .map(c => c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4)
    .reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
  const [light, dark] = [luminance(a), luminance(b)].sort((x, y) => y - x);
  return (light + 0.05) / (dark + 0.05);
}

// What stands out from what, as the page draws it in the colours it is shown in: each bar
// against the window beside it, each side of every box, the button and a message box (and its
// OK) against what surrounds it, as pixels; and each text against its background, as the
// engine computes them (forced colours included). Lines "what: ratio" under the least asked.
async function tooFaint(tab) {
  const places = await tab.evaluate(() => {
    const visible = element => !element.closest('[hidden]') && element.getBoundingClientRect().width > 0;
    const places = [];
    // Each side's middle, just inside and 2 px outside.
    const sides = (name, element) => {
      const box = element.getBoundingClientRect(), x = box.left + box.width / 2, y = box.top + box.height / 2;
      places.push([`${name}'s top`, [x, box.top + 0.5], [x, box.top - 2], 3], [`${name}'s bottom`, [x, box.bottom - 0.5], [x, box.bottom + 2], 3],
                  [`${name}'s left`, [box.left + 0.5, y], [box.left - 2, y], 3], [`${name}'s right`, [box.right - 0.5, y], [box.right + 2, y], 3]);
    };
    document.querySelectorAll('.vcl-shape').forEach((bar, i) => {
      if (!visible(bar) || document.querySelector('dialog[open]')) return;
      const box = bar.getBoundingClientRect();
      places.push([`bar ${i + 1}`, [box.left + box.width / 2, box.top + 0.5], [box.left + box.width / 2, box.top - 3], 3]);
    });
    // The focus ring is the focus's, not the box's edge: it is not measured here.
    document.activeElement.blur();
    // A message box covers the window: then the box alone (its top is its caption's).
    const box = document.querySelector('dialog[open]');
    if (box) {
      sides('the message box', box);
      places.splice(places.findIndex(([what]) => what === "the message box's top"), 1);
    }
    document.querySelectorAll(box ? 'dialog[open] button' : '.vcl-window input, .vcl-window button').forEach(element => {
      if (visible(element)) sides(element.getAttribute('aria-label') || element.textContent, element);
    });
    const texts = [...document.querySelectorAll(box ? 'dialog[open] .vcl-box-text, dialog[open] button' : '.vcl-window input, .vcl-window button, .vcl-caption')]
      .filter(visible).map(element => {
        const rgb = text => { const [r, g, b] = text.match(/\d+/g).map(Number); return r << 16 | g << 8 | b; };
        let behind = element;
        while (behind && /rgba\(.*, 0\)|transparent/.test(getComputedStyle(behind).backgroundColor)) behind = behind.parentElement;
        return [`${element.getAttribute('aria-label') || element.textContent}'s text`, rgb(getComputedStyle(element).color),
                rgb(getComputedStyle(behind || document.body).backgroundColor)];
      });
    return { places, texts };
  });
  const faint = [];
  for (const [what, inside, outside, least] of places.places) {
    const ratio = contrast(await tab.pixel(...inside), await tab.pixel(...outside));
    if (ratio < least) faint.push(`${what}: ${ratio.toFixed(2)}`);
  }
  for (const [what, text, background] of places.texts) {
    const ratio = contrast(text, background);
    if (ratio < 4.5) faint.push(`${what}: ${ratio.toFixed(2)}`);
  }
  return faint;
}

// Runs fn(tab, scheme) on the site, opened afresh in the default colours and in forced colours,
// dark and light, as the user's system would ask for them: Chromium switched while the page
// runs (forced colours as Windows' high contrast gives them); Firefox overriding the page's
// colours with the user's from its start; WebKit's driver can do neither, so there only the
// default.
async function inEachScheme(browser, engine, site, fn) {
  const schemes = engine === 'webkit' ? ['default'] : ['default', 'forced-dark', 'forced-light'];
  for (const scheme of schemes) {
    const overriding = engine === 'firefox' && scheme !== 'default' ? await launch(engine, { colours: scheme }) : null;
    try {
      const tab = await open(overriding || browser, site.origin + '/');
      if (engine === 'chromium') await tab.useColourScheme(scheme);
      await fn(tab, scheme);
      await tab.close();
    } finally {
      if (overriding) await overriding.close();
    }
  }
}

// axe-core's rules for WCAG 2.2 A and AA, run in the page as it is now: a line for each
// violation, with the elements it found. axe comes in as the driver's own script (the page's
// policy lets no other script in, and the driver's is not the page's).
const kAxeSource = fs.readFileSync(require.resolve('axe-core/axe.min.js'), 'utf8');
const kLoadAxe = { toString: () => `(function () {\n${kAxeSource}\n;return typeof axe;})` };
async function axeViolations(tab) {
  if (await tab.evaluate(() => typeof axe) === 'undefined') assert.equal(await tab.evaluate(kLoadAxe), 'object', 'axe-core loaded');
  return tab.evaluate(() => axe.run(document, {
    runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa', 'wcag22aa'] }, resultTypes: ['violations'] })
    .then(results => results.violations.map(v => `${v.id} (${v.impact}): ${v.nodes.map(node => node.target.join(' ')).join(', ')}`)));
}

// Chromium's accessibility tree, as assistive technology gets it: each node that is not
// ignored, with its role, name, description and the text inside it. (Firefox's and WebKit's
// are read over AT-SPI, by the accessibility tier.)
async function axTree(tab) {
  const session = await tab.page.context().newCDPSession(tab.page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const byId = new Map(nodes.map(node => [node.nodeId, node]));
  const text = node => node.role && node.role.value === 'StaticText' ? node.name.value
    : (node.childIds || []).map(id => byId.get(id)).filter(Boolean).map(text).join('');
  const property = (node, name) => ((node.properties || []).find(p => p.name === name) || { value: {} }).value.value;
  return nodes.filter(node => !node.ignored).map(node => ({
    role: node.role && node.role.value, name: node.name && node.name.value,
    description: node.description && node.description.value, text: text(node),
    live: property(node, 'live'), atomic: property(node, 'atomic'),
  }));
}

// A copy of the site whose WebAssembly is changed by damage(bytes), or gone (null).
function damagedSite(site, damage) {
  const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'kvotla-site-'));
  fs.cpSync(site, copy, { recursive: true });
  const wasm = path.join(copy, 'kvotla.wasm');
  const damaged = damage(fs.readFileSync(wasm));
  if (damaged === null) fs.rmSync(wasm);
  else fs.writeFileSync(wasm, damaged);
  return copy;
}

// Another build of the site, as the next release would be: the same page described otherwise
// and a WebAssembly that differs (a custom section more, which the program never reads), made
// by the same script that makes the site.
function nextBuild(folders) {
  const made = fs.mkdtempSync(path.join(os.tmpdir(), 'kvotla-next-'));
  const wasm = fs.readFileSync(path.join(folders.site, 'kvotla.wasm'));
  const name = Buffer.from('kvotla-next'), payload = Buffer.from('the next build');
  const section = Buffer.concat([Buffer.from([0, name.length + 1 + payload.length, name.length]), name, payload]);
  fs.writeFileSync(path.join(made, 'kvotla.wasm'), Buffer.concat([wasm, section]));
  const icons = ['32', '192', '512'].map(size => path.join(folders.site, 'icons', `kvotla-${size}.png`));
  execFileSync(process.execPath, [path.join(__dirname, '../prerender.cjs'), folders.program, path.join(made, 'kvotla.wasm'),
                                  path.join(made, 'window.json')]);
  execFileSync('python3', [path.join(__dirname, '../make_site.py'), path.join(made, 'site'), path.join(made, 'kvotla.html'),
                           path.join(__dirname, '..'), 'Kvotla, the next build', 'ДЕЛИТЕЛЬ ДРОБЕЙ!', folders.program,
                           path.join(made, 'kvotla.wasm'), path.join(made, 'window.json'),
                           path.join(__dirname, '../../../vcl/web/input.js'), ...icons]);
  return path.join(made, 'site');
}

const sha256 = file => crypto.createHash('sha256').update(fs.readFileSync(file)).digest('hex');

// What the page says in place of its window, once it has said it.
async function cannotRunText(tab) {
  await tab.waitFor(() => !!document.getElementById('kvotla-cannot-run'), null, 10000);
  return tab.evaluate(() => ({
    text: document.getElementById('kvotla-cannot-run').textContent,
    windowShown: [...document.querySelectorAll('.vcl-window')].some(element => !element.hidden),
  }));
}

// The window as a user meets it: every element with its attributes (but an input's value
// attribute, which only carries a text into the page), its text or an input's text, where it
// is on the screen and how it looks; where the focus is, with its selection; the page's title.
function windowLook(tab) {
  return tab.evaluate(() => {
    const describe = element => {
      const box = element.getBoundingClientRect(), style = getComputedStyle(element);
      return {
        tag: element.tagName,
        attributes: [...element.attributes].filter(a => a.name !== 'style' && a.name !== 'value').map(a => `${a.name}=${a.value}`).sort(),
        text: element.tagName === 'INPUT' ? element.value : element.children.length ? null : element.textContent,
        box: [box.left, box.top, box.width, box.height].map(v => Math.round(v * 100) / 100),
        look: ['display', 'visibility', 'color', 'background-color', 'border-top-style', 'border-top-width', 'font-family',
               'font-size', 'font-weight', 'padding-left', 'transform'].map(name => style.getPropertyValue(name)),
        children: [...element.children].map(describe),
      };
    };
    const focused = document.activeElement;
    return { window: describe(document.querySelector('.vcl-window')), title: document.title,
             focused: focused.getAttribute('aria-label'), selection: [focused.selectionStart, focused.selectionEnd] };
  });
}

// A page whose program is held back: the site, served with kvotla.wasm kept until release().
// Opened, it has shown its window (the numerator takes keys) and its program has not run.
async function openHeld(browser, folders) {
  const server = await serve({ '/': folders.site });
  const release = server.hold('/kvotla.wasm');
  const tab = await openTab(browser);
  await tab.goto(server.origin + '/');
  await windowShown(tab);
  assert.equal(await tab.evaluate(() => VclInput.programRuns), false, 'the program has not run yet');
  const close = tab.close;
  tab.close = async () => { await close(); release(); await server.stop(); };
  return { tab, release, programRuns: () => tab.waitFor(() => VclInput.programRuns, null, 10000) };
}

// Every text the window's live region is given from now on, in order.
function listen(tab) {
  return tab.evaluate(() => {
    window.heard = [];
    new MutationObserver(records => records.forEach(record => record.addedNodes.forEach(node => window.heard.push(node.textContent))))
      .observe(document.querySelector('[aria-live="polite"]'), { childList: true });
  });
}

const checks = {
  async 'a first visit downloads each file once, and the console stays quiet, also when the program arrives after the page has loaded'({ browser, folders }) {
    for (const late of [false, true]) {
      const asked = [];
      let releaseProgram = () => {};
      const server = await serve({ '/': folders.site }, (pathname, status) => {
        asked.push(`${status} ${pathname}`);
        if (pathname === '/') setTimeout(releaseProgram, 2000);
      });
      // Late: the program is answered 2 s after the page, when the page has loaded and the
      // browser has been idle: the service worker is still handed the one download.
      if (late) releaseProgram = server.hold('/kvotla.wasm');
      try {
        // Until the service worker is fetched, and a while for it to install: any file it
        // downloads again shows.
        const problems = await browser.visit(server.origin + '/', () => asked.includes('200 /sw.js'), 2500);
        const when = late ? ' (the program late)' : '';
        assert.deepEqual(problems, [], `no console error or warning at load${when}`);
        const downloads = asked.filter(entry => entry.startsWith('200 ')).map(entry => entry.slice(4)).sort();
        const once = [...new Set(downloads)];
        assert.deepEqual(downloads, once, `each file downloaded once${when}: ${asked.join(', ')}`);
        for (const file of ['/', '/kvotla.js', '/kvotla.wasm', '/sw.js', '/manifest.webmanifest'])
          assert.ok(downloads.includes(file), `${file} was downloaded${when}: ${asked.join(', ')}`);
      } finally {
        await server.stop();
      }
    }
  },

  async 'the window is in the first paint, the same before its program runs and after, and is what the program makes'({ browser, folders, engine }) {
    const { tab, release, programRuns } = await openHeld(browser, folders);
    const before = await windowLook(tab);
    assert.equal(before.title, 'ДЕЛИТЕЛЬ ДРОБЕЙ!');
    assert.deepEqual(before.selection, [0, 1], 'the numerator entered with its text selected');
    const treeBefore = engine === 'chromium' ? await axTree(tab) : null;
    release();
    await programRuns();
    assert.deepEqual(await windowLook(tab), before, 'the program took the window over as it was');
    if (engine === 'chromium') assert.deepEqual(await axTree(tab), treeBefore, 'what assistive technology is told');
    await typeSixOverEight(tab);
    await tab.close();

    // The same page with its window taken out before the program runs: the program makes it.
    const made = await openHeld(browser, folders);
    await made.tab.evaluate(() => document.querySelector('.vcl-window').remove());
    made.release();
    await made.programRuns();
    await windowReady(made.tab);
    const madeLook = await windowLook(made.tab);
    assert.deepEqual(madeLook, before, `the page carries what the program makes: ${JSON.stringify(madeLook)}`);
    await made.tab.close();
  },

  async 'keys, pastes and clicks before the program runs are answered in order once it does'({ browser, folders }) {
    const cases = [
      { name: '6, Tab, 8', input: async tab => { await tab.type('6'); await tab.press('Tab'); await tab.type('8'); },
        shown: '6/8 = 1/2', state: '6/8 = 3/4', focused: 'Знаменатель', selection: [1, 1],
        heard: ['результат: 3', 'результат: 3 / 4'], boxes: [] },
      { name: 'a paste, Tab, 8', input: async tab => { await tab.clipboard('12'); await tab.press('Control+KeyV'); await tab.press('Tab'); await tab.type('8'); },
        shown: '12/8 = 1/2', state: '12/8 = 3/2', focused: 'Знаменатель', selection: [1, 1],
        heard: ['результат: 6', 'результат: 3 / 2'], boxes: [] },
      { name: 'an unreadable text', input: tab => tab.type('x'),
        shown: 'x/2 = 1/2', state: '1/1 = 1', focused: 'Числитель', selection: [1, 1], heard: [], boxes: [kNotUnderstood] },
      { name: 'a click on «?»', input: async tab => tab.click(...await middleOf(tab, '.vcl-button')),
        shown: '1/2 = 1/2', state: '1/2 = 1/2', focused: null, selection: null, heard: [], boxes: [kAbout] },
    ];
    for (const expected of cases) {
      const { tab, release, programRuns } = await openHeld(browser, folders);
      await listen(tab);
      await expected.input(tab);
      assert.equal(await state(tab), expected.shown, `${expected.name}: the window shows it at once`);
      assert.equal(await tab.evaluate(() => VclInput.programRuns), false, `${expected.name}: typed before the program ran`);
      release();
      await programRuns();
      assert.deepEqual(await closeBoxes(tab), expected.boxes, `${expected.name}: its boxes, once each`);
      assert.equal(await state(tab), expected.state, expected.name);
      if (expected.focused) {
        assert.equal(await focusedName(tab), expected.focused, `${expected.name}: the focus`);
        assert.deepEqual(await tab.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd]),
                         expected.selection, `${expected.name}: the selection`);
      }
      assert.deepEqual(await tab.evaluate(() => window.heard), expected.heard, `${expected.name}: what the live region is given`);
      await tab.close();
    }
  },

  async 'keys and pastes before the window is entered are done there in order, as in the entered window'({ browser, folders }) {
    // The window is entered just after the first paint; here its frame is held, so that the
    // keys come while nothing has the focus, as they can on a slow machine.
    const holdFrames = `<script>(function() {
      var frame = window.requestAnimationFrame.bind(window), held = [];
      window.requestAnimationFrame = function(callback) { return held ? held.push(callback) : frame(callback); };
      window.framesHeld = function() { return held.length; };
      window.releaseFrames = function() { held.splice(0).forEach(frame); held = null; };
    })();</script>`;
    const rewrite = (pathname, bytes) => (pathname.endsWith('.html') ? Buffer.from(bytes.toString().replace('<head>', '<head>\n' + holdFrames)) : bytes);
    const server = await serve({ '/': folders.site }, null, {}, [], { rewrite });
    const keys = (...steps) => async tab => { for (const step of steps) await (step.length === 1 ? tab.type(step) : tab.press(step)); };
    const cases = [
      { name: '6, Tab, 8', input: keys('6', 'Tab', '8'), shown: '6/8 = 1/2' },
      { name: 'End, 2, Tab, Left, 1', input: keys('End', '2', 'Tab', 'ArrowLeft', '1'), shown: '12/12 = 1/2' },
      { name: 'Backspace, 9, Tab, Delete, 3', input: keys('Backspace', '9', 'Tab', 'Delete', '3'), shown: '9/3 = 1/2' },
      { name: 'End, Shift+Home, 4, Tab, Shift+Tab, Control+KeyA, 7', input: keys('End', 'Shift+Home', '4', 'Tab', 'Shift+Tab', 'Control+KeyA', '7'), shown: '7/2 = 1/2' },
      { name: 'a paste, Tab, 8', input: async tab => { await tab.clipboard('12'); await tab.press('Control+KeyV'); await keys('Tab', '8')(tab); },
        shown: '12/8 = 1/2' },
      { name: 'Shift+Tab, Enter at «?»', input: keys('Shift+Tab', 'Enter'), shown: '1/2 = 1/2' },
    ];
    // What the window shows, where its focus is, what the program makes of it once it runs.
    const outcome = async (tab, release) => {
      const shown = await state(tab);
      const focus = await tab.evaluate(() => [document.activeElement.getAttribute('aria-label'),
                                              document.activeElement.selectionStart, document.activeElement.selectionEnd]);
      release();
      await tab.waitFor(() => VclInput.programRuns, null, 10000);
      const boxes = await closeBoxes(tab);
      return { shown, focus, boxes, state: await state(tab) };
    };
    try {
      for (const expected of cases) {
        // Typed at the window once entered, the program held back: what the kept keys must do.
        const entered = await openHeld(browser, folders);
        await expected.input(entered.tab);
        const wanted = await outcome(entered.tab, entered.release);
        await entered.tab.close();
        assert.equal(wanted.shown, expected.shown, `${expected.name}: typed in the entered window`);

        const release = server.hold('/kvotla.wasm');
        const tab = await openTab(browser);
        try {
          await tab.goto(server.origin + '/');
          await tab.waitFor(() => typeof framesHeld === 'function' && framesHeld() > 0 && !!document.querySelector('.vcl-window'), null, 10000);
          await expected.input(tab);
          assert.deepEqual(await tab.evaluate(() => [document.activeElement === document.body, VclInput.kept.length > 0]), [true, true],
                           `${expected.name}: kept while nothing has the focus`);
          assert.equal(await state(tab), '1/2 = 1/2', `${expected.name}: nothing done before the window is entered`);
          await tab.evaluate(() => releaseFrames());
          await tab.waitFor(() => VclInput.kept === null, null, 10000);
          assert.deepEqual(await outcome(tab, release), wanted, `${expected.name}: kept, then done in the window`);
        } finally {
          release();
          await tab.close();
        }
      }
    } finally {
      await server.stop();
    }
  },

  async 'the window hears each new result once, in passing, and says nothing for an error'({ browser, site, engine }) {
    const tab = await open(browser, site.origin + '/');
    assert.equal(await tab.evaluate(() => document.title), 'ДЕЛИТЕЛЬ ДРОБЕЙ!');
    if (engine === 'chromium') {
      const tree = await axTree(tab);
      const has = (role, name) => tree.some(node => node.role === role && node.name === name);
      for (const name of ['Числитель', 'Знаменатель', 'Числитель результата', 'Знаменатель результата'])
        assert.ok(has('textbox', name), `a textbox named ${name}`);
      const button = tree.find(node => node.role === 'button' && node.name === 'О программе');
      assert.ok(button, 'the button named «О программе»');
      assert.equal(button.description, 'Об авторе; пробел — посвящение');
      assert.ok(has('heading', 'ДЕЛИТЕЛЬ ДРОБЕЙ!'), 'the caption as a heading');
      // The bars are drawing, not content: nothing but the controls, the caption and the region.
      const roles = tree.map(node => node.role).filter(role => !['RootWebArea', 'WebArea', 'generic', 'none', 'StaticText', 'InlineTextBox'].includes(role));
      assert.deepEqual(roles.sort(), ['button', 'heading', 'textbox', 'textbox', 'textbox', 'textbox']);
      const regions = tree.filter(node => node.live === 'polite');
      assert.equal(regions.length, 1, 'one polite live region');
      assert.equal(regions[0].atomic, true, 'read whole');
    }

    await listen(tab);
    await typeSixOverEight(tab);
    await tab.press('Shift+Home');
    await tab.type('3');
    assert.equal(await focusedName(tab), 'Знаменатель', 'announced in passing: the focus stays');
    if (engine === 'chromium')
      assert.equal((await axTree(tab)).find(node => node.live === 'polite').text, 'результат: 2');
    // An error's box says what happened; the resets after it announce nothing.
    await tab.press('Shift+Tab');
    await tab.type('x');
    await tab.waitFor(() => !!document.querySelector('dialog[open]'));
    if (engine === 'chromium') {
      const boxNode = (await axTree(tab)).find(node => node.role === 'dialog');
      assert.equal(boxNode && boxNode.name, 'Kvotla');
    }
    assert.equal(await focusedName(tab), 'OK', 'OK has the focus');
    assert.deepEqual(await closeBoxes(tab), [kNotUnderstood]);
    assert.equal(await state(tab), '1/1 = 1');
    assert.deepEqual(await tab.evaluate(() => window.heard), ['результат: 3', 'результат: 3 / 4', 'результат: 2']);
    await tab.close();
    return tab.problems;
  },

  async 'Tab and Shift+Tab keep the focus on a box\'s OK, and Enter then closes it'({ browser, site }) {
    const tab = await open(browser, site.origin + '/');
    await tab.click(...await middleOf(tab, 'button[aria-label="О программе"]'));
    await tab.waitFor(() => !!document.querySelector('dialog[open]'));
    for (const key of ['Shift+Tab', 'Tab', 'Shift+Tab']) {
      await tab.press(key);
      assert.equal(await focusedName(tab), 'OK', `after ${key}`);
    }
    assert.deepEqual(await closeBoxes(tab), [kAbout]);
    assert.equal(await focusedName(tab), 'О программе', 'the focus goes back to «?»');
    // Round the window: from the numerator back to «?», and on to the numerator again.
    await tab.press('Shift+Tab');
    assert.equal(await focusedName(tab), 'Числитель результата');
    await tab.press('Tab');
    await tab.press('Tab');
    assert.equal(await focusedName(tab), 'Числитель');
    await tab.press('Shift+Tab');
    assert.equal(await focusedName(tab), 'О программе');
    await tab.close();
    return tab.problems;
  },

  // The program waits inside a box; each way to one is its own way through the program, and
  // each must be able to wait there (the program as shipped carries Asyncify's unwinding only
  // on those ways).
  async 'every way the window opens a box opens it, and the window goes on after it'({ browser, site }) {
    const kDedication = 'Зуве Ш.';
    const cases = [
      { name: 'Space on «?»', keys: ['Shift+Tab', 'Space'], boxes: [kDedication], state: '1/2 = 1/2' },
      { name: 'Enter on «?»', keys: ['Shift+Tab', 'Enter'], boxes: [kAbout], state: '1/2 = 1/2' },
      { name: 'an unreadable numerator', keys: ['x'], boxes: [kNotUnderstood], state: '1/1 = 1' },
      { name: 'an unreadable denominator', keys: ['Tab', 'x'], boxes: [kNotUnderstood], state: '1/1 = 1' },
      { name: 'a zero denominator', keys: ['Tab', '0'], boxes: [kDivisionByZero], state: '1/0 = 1/2' },
      // Typed so that every text on the way reads: -214748364, then its last digit.
      { name: 'the pair that overflows', keys: [...'214748364', 'Home', '-', 'End', '8', 'Tab', '1', 'Home', '-'],
        boxes: [/overflow/i], state: '-2147483648/-1 = -2147483648' },
    ];
    for (const expected of cases) {
      const tab = await open(browser, site.origin + '/');
      for (const key of expected.keys) await (key.length === 1 ? tab.type(key) : tab.press(key));
      const boxes = await closeBoxes(tab);
      assert.equal(boxes.length, expected.boxes.length, `${expected.name}: ${JSON.stringify(boxes)}`);
      expected.boxes.forEach((box, i) => (box instanceof RegExp ? assert.match(boxes[i], box, expected.name)
                                                                : assert.equal(boxes[i], box, expected.name)));
      assert.equal(await state(tab), expected.state, expected.name);
      // And the program still answers.
      await tab.evaluate(() => document.querySelector('input[aria-label="Числитель"]').focus());
      await tab.press('Control+KeyA');
      await tab.type('6');
      assert.match(await state(tab), /^6\//, `${expected.name}: the program answers after it`);
      await tab.close();
      if (tab.problems.length) return tab.problems;
    }
  },

  async 'the error path shows its boxes nested, in order, and leaves the inputs reset'({ browser, site }) {
    const tab = await open(browser, site.origin + '/');
    await tab.press('Tab');
    await tab.type('0');
    assert.deepEqual(await closeBoxes(tab), [kDivisionByZero]);
    assert.equal(await state(tab), '1/0 = 1/2', 'the window keeps what it showed');
    await tab.press('Shift+Tab');
    await tab.type('a');
    // The unreadable numerator is put back to 1, over the zero denominator: the division is
    // reported again, inside that change, before the denominator is put back too.
    assert.deepEqual(await closeBoxes(tab), [kNotUnderstood, kDivisionByZero]);
    assert.equal(await state(tab), '1/1 = 1');
    // The caret is back where the user typed, nothing selected.
    assert.deepEqual(await tab.evaluate(() => [document.activeElement.getAttribute('aria-label'),
                                               document.activeElement.selectionStart, document.activeElement.selectionEnd]),
                     ['Числитель', 1, 1]);
    await tab.close();
    return tab.problems;
  },

  async 'a paste of 40,000 characters and a thousand keystrokes leave memory and the page flat'({ browser, site, engine }) {
    const tab = await open(browser, site.origin + '/');
    await tab.clipboard(' '.repeat(40000) + '7');
    await tab.press('Control+KeyV');
    await tab.waitFor(() => document.activeElement.value.length === 40001, null, 10000);
    assert.deepEqual(await closeBoxes(tab), []);
    assert.ok((await state(tab)) === ' '.repeat(40000) + '7/2 = 7/2', 'the long numerator is read whole');

    // The page's own count of its elements and the program's memory, in every engine; the
    // script heap where the engine tells it (Chromium).
    const measure = async () => {
      const page = await tab.evaluate(() => ({ nodes: document.getElementsByTagName('*').length, wasm: HEAP8.length }));
      if (engine !== 'chromium') return page;
      // Chromium counts a node until its memory is swept, which follows a collection by a
      // while: the count is read until two readings a tenth of a second apart agree.
      const session = await tab.page.context().newCDPSession(tab.page);
      await session.send('Performance.enable');
      let reading = null;
      for (let i = 0; i < 20; ++i) {
        await session.send('HeapProfiler.collectGarbage');
        const { metrics } = await session.send('Performance.getMetrics');
        const metric = name => metrics.find(m => m.name === name).value;
        const next = { domNodes: metric('Nodes'), heap: metric('JSHeapUsedSize') };
        if (reading && reading.domNodes === next.domNodes) break;
        reading = next;
        await new Promise(resolve => setTimeout(resolve, 100));
      }
      await session.detach();
      return { ...page, ...reading };
    };
    await tab.press('Tab');
    await tab.press('End');
    const typeRound = async count => {
      for (let i = 0; i < count; ++i) {
        await tab.type(String(1 + (i % 9)));
        await tab.press('Backspace');
      }
    };
    await typeRound(50); // everything made once is made
    const before = await measure();
    await typeRound(500); // a thousand keystrokes
    const after = await measure();
    assert.ok((await state(tab)) === ' '.repeat(40000) + '7/2 = 7/2', 'the window shows 7/2 again');
    assert.equal(after.nodes, before.nodes, 'the page holds as many elements');
    assert.equal(after.wasm, before.wasm, 'the program\'s memory did not grow');
    if (engine === 'chromium') {
      assert.equal(after.domNodes, before.domNodes, 'the page holds as many DOM nodes');
      assert.ok(after.heap < before.heap * 1.1 + 256 * 1024, `the script heap stays flat: ${before.heap} -> ${after.heap} bytes`);
    }
    console.log(`   memory: elements ${before.nodes} -> ${after.nodes}, wasm ${before.wasm} -> ${after.wasm} B` +
                (engine === 'chromium' ? `, DOM nodes ${before.domNodes} -> ${after.domNodes}, JS heap ${before.heap} -> ${after.heap} B` : ''));
    await tab.close();
    return tab.problems;
  },

  async 'the site works offline after its first visit'({ browser, folders }) {
    const server = await serve({ '/': folders.site });
    const tab = await open(browser, server.origin + '/');
    await tab.waitFor(() => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null), null, 15000);
    await server.stop();
    await tab.goto(server.origin + '/');
    await windowReady(tab);
    await tab.type('6');
    assert.equal(await state(tab), '6/2 = 3');
    await tab.close();
    return tab.problems;
  },

  async 'a visit again asks for nothing but the service worker; a new build arrives whole, the old cache goes'({ browser, folders, engine }) {
    const next = nextBuild(folders);
    // One address, whose folder is switched from this build to the next, as a host updates.
    const served = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'kvotla-served-')), 'site');
    const switchTo = folder => {
      fs.symlinkSync(path.resolve(folder), served + '.new');
      fs.renameSync(served + '.new', served);
    };
    switchTo(folders.site);
    const asked = [];
    const server = await serve({ '/': served }, (pathname, status) => asked.push(`${status} ${pathname}`));
    const description = tab => tab.evaluate(() => document.querySelector('meta[name="description"]').content);
    // The caches the page's origin holds, and what the worker's serves as the page and the program.
    // Looked into by name without opening them: opening a cache that the worker has just
    // deleted would make it again, empty.
    const cached = tab => tab.evaluate(async () => {
      const names = (await caches.keys()).sort();
      const digest = async response => response ? Array.from(new Uint8Array(await crypto.subtle.digest('SHA-256', await response.arrayBuffer())),
                                                             byte => byte.toString(16).padStart(2, '0')).join('') : null;
      const held = {};
      for (const cacheName of names) {
        held[cacheName] = { page: await digest(await caches.match('./', { cacheName })),
                            script: await digest(await caches.match('kvotla.js', { cacheName })),
                            wasm: await digest(await caches.match('kvotla.wasm', { cacheName })) };
      }
      return held;
    });
    try {
      const tab = await open(browser, server.origin + '/');
      const before = await description(tab);
      await tab.waitFor(() => navigator.serviceWorker.ready.then(() => navigator.serviceWorker.controller !== null), null, 15000);
      const build = folder => ({ page: sha256(path.join(folder, 'index.html')), script: sha256(path.join(folder, 'kvotla.js')),
                                 wasm: sha256(path.join(folder, 'kvotla.wasm')) });
      const thisBuild = build(folders.site);
      assert.deepEqual(Object.values(await cached(tab)), [thisBuild], 'the first visit keeps this build whole');

      asked.length = 0;
      await tab.goto(server.origin + '/');
      await windowReady(tab);
      await new Promise(resolve => setTimeout(resolve, 1000));
      assert.deepEqual(asked.filter(entry => !entry.endsWith(' /sw.js')), [], `a visit again asks for the service worker alone: ${asked.join(', ')}`);
      if (engine === 'chromium') {
        // Chromium answers the kept files from the cache itself, without starting the worker.
        const sources = await tab.evaluate(() => [performance.getEntriesByType('navigation')[0]]
          .concat(performance.getEntriesByType('resource').filter(entry => /\/kvotla\.(js|wasm)$/.test(entry.name)))
          .map(entry => `${new URL(entry.name).pathname} ${entry.workerMatchedSourceType}`).sort());
        assert.deepEqual(sources, ['/ cache', '/kvotla.js cache', '/kvotla.wasm cache'], 'what the visit again was answered from');
      }

      switchTo(next);
      const nextBuildFiles = build(next);
      // The visit after the update still gets a whole build (this one, from the cache, while the
      // next one installs), and the next one is there by the visit after.
      await tab.goto(server.origin + '/');
      await windowReady(tab);
      assert.equal(await description(tab), before, 'the visit after the update is served this build whole, from the cache');
      let held = {};
      for (let i = 0; i < 100; ++i) {
        held = await cached(tab);
        if (Object.keys(held).length === 1 && Object.values(held)[0].page === nextBuildFiles.page) break;
        await new Promise(resolve => setTimeout(resolve, 100));
      }
      assert.deepEqual(Object.values(held), [nextBuildFiles], 'the next build is kept whole, and the old cache is gone');
      await tab.goto(server.origin + '/');
      await windowReady(tab);
      assert.equal(await description(tab), 'Kvotla, the next build', 'the visit after that opens the next build');
      await typeSixOverEight(tab);
      await tab.close();
      return tab.problems;
    } finally {
      await server.stop();
      fs.rmSync(path.dirname(served), { recursive: true, force: true });
      fs.rmSync(path.dirname(next), { recursive: true, force: true });
    }
  },

  async 'kvotla.html works opened from a file'({ browser, folders }) {
    const tab = await open(browser, 'file://' + path.resolve(folders.singleFile));
    assert.equal(await tab.evaluate(() => document.title), 'ДЕЛИТЕЛЬ ДРОБЕЙ!');
    await typeSixOverEight(tab);
    await tab.close();
    return tab.problems;
  },

  async 'on a phone the window fills the width, and every point computed from it hits'({ browser, site }) {
    const tab = await open(browser, site.origin + '/', { width: 390, height: 844, touch: true });
    // (WebKit's MiniBrowser keeps its window wider than a phone: its viewport is what counts.)
    const [width, screen] = await tab.evaluate(() => [document.querySelector('.vcl-window').getBoundingClientRect().width, innerWidth]);
    assert.ok(screen < 2 * 314, `a narrow screen: ${screen} px`);
    assert.ok(width > screen - 2 && width <= screen, `the window is ${width} px wide on a ${screen} px screen`);
    // What the point computed from an element's rectangle hits is that element.
    for (const name of ['Числитель', 'Знаменатель', 'Знаменатель результата', 'Числитель результата', 'О программе']) {
      const selector = `[aria-label="${name}"]`;
      const [x, y] = await middleOf(tab, selector);
      assert.equal(await tab.evaluate((px, py) => { const hit = document.elementFromPoint(px, py); return hit && hit.getAttribute('aria-label'); }, x, y),
                   name, `the middle of ${name}'s rectangle is on it`);
    }
    await tab.tap(...await middleOf(tab, 'input[aria-label="Знаменатель"]'));
    assert.equal(await focusedName(tab), 'Знаменатель');
    await tab.press('End');
    await tab.type('4');
    assert.equal(await state(tab), '1/24 = 1/24');
    await tab.tap(...await middleOf(tab, 'button[aria-label="О программе"]'));
    await tab.waitFor(() => !!document.querySelector('dialog[open]'));
    await tab.tap(...await middleOf(tab, 'dialog[open] button'));
    await tab.waitFor(() => !document.querySelector('dialog'));
    await tab.close();
    return tab.problems;
  },

  async 'the bars, the boxes, the button and a message box stand out, in the default colours and in forced colours'({ browser, site, engine }) {
    const faint = [];
    await inEachScheme(browser, engine, site, async (tab, scheme) => {
      await typeSixOverEight(tab);
      faint.push(...(await tooFaint(tab)).map(line => `${scheme}, 6/8: ${line}`));
      await tab.click(...await middleOf(tab, 'button[aria-label="О программе"]'));
      await tab.waitFor(() => !!document.querySelector('dialog[open]'));
      faint.push(...(await tooFaint(tab)).map(line => `${scheme}, the about box: ${line}`));
      await tab.click(...await middleOf(tab, 'dialog[open] button'));
      await tab.waitFor(() => !document.querySelector('dialog'));
    });
    assert.deepEqual(faint, []);
  },

  async 'axe-core finds nothing against WCAG 2.2 A and AA, in each state of the window, in the default colours and in forced colours'({ browser, site, engine }) {
    const found = [];
    await inEachScheme(browser, engine, site, async (tab, scheme) => {
      const look = async state => found.push(...(await axeViolations(tab)).map(line => `${scheme}, ${state}: ${line}`));
      await look('at start');
      await typeSixOverEight(tab);
      await look('a fraction');
      await tab.press('Shift+Tab');
      await tab.type('6');
      await tab.press('Tab');
      await tab.type('2');
      assert.equal(await state(tab), '6/2 = 3');
      await look('a whole number');
      await tab.click(...await middleOf(tab, 'button[aria-label="О программе"]'));
      await tab.waitFor(() => !!document.querySelector('dialog[open]'));
      await look('a message box open');
      await tab.press('Enter');
      await tab.waitFor(() => !document.querySelector('dialog'));
    });
    assert.deepEqual(found, []);
  },

  async 'a program that does not arrive, or arrives damaged, is said in place of the window'({ browser, folders }) {
    const notLoaded = 'Kvotla не загрузилась: нет связи с сервером. Обновите страницу, когда связь появится.';
    const cases = [
      // what, the site's WebAssembly changed (null: gone), paths the network loses, what is said
      ['the network lost', bytes => bytes, ['/kvotla.wasm'], notLoaded],
      ['not on the server', bytes => null, [], notLoaded],
      ['damaged', bytes => bytes.subarray(0, bytes.length >> 1), [], 'Kvotla не загрузилась: файл программы повреждён. Обновите страницу.'],
    ];
    for (const [what, damage, unreachable, said] of cases) {
      const copy = damagedSite(folders.site, damage);
      const server = await serve({ '/': copy }, null, {}, unreachable);
      try {
        const tab = await openTab(browser);
        await tab.goto(server.origin + '/');
        assert.deepEqual(await cannotRunText(tab), { text: said, windowShown: false }, what);
        await tab.close();
      } finally {
        await server.stop();
        fs.rmSync(copy, { recursive: true, force: true });
      }
    }
  },
};

// Browsers that cannot run the program at all, in the engines whose driver can make one.
const withoutChecks = {
  async 'a browser with script switched off says so in place of the window'({ engine, site }) {
    const browser = await launch(engine, { script: false });
    try {
      const tab = await browser.open();
      await tab.goto(site.origin + '/');
      // Script is off in the page; the driver still reads it.
      const text = await tab.evaluate(() => document.body.innerText.trim());
      assert.equal(text, 'Kvotla работает в браузере с включённым JavaScript: включите его для этой страницы и обновите её.');
      await tab.close();
    } finally {
      await browser.close();
    }
  },

  async 'a browser without WebAssembly says so in place of the window'({ engine, site }) {
    const browser = await launch(engine, { webassembly: false });
    try {
      const tab = await browser.open();
      await tab.goto(site.origin + '/');
      assert.deepEqual(await cannotRunText(tab), {
        text: 'Kvotla не может работать в этом браузере: он не выполняет WebAssembly. Откройте страницу в современном браузере.',
        windowShown: false });
      await tab.close();
    } finally {
      await browser.close();
    }
  },
};

// Phones as DevTools' device emulation makes them (their viewport rules, touch, their pixel
// ratio): CSS pixels wide, high, and the ratio.
const kPhones = [[320, 568, 2], [360, 640, 3], [390, 844, 3], [412, 915, 2.625]];

// What a phone shows of the window: nothing wider than the screen, every box and «?» whole on
// it and hit by a tap at its drawn middle, and, in portrait, the window as wide as the screen.
async function expectWholeOnScreen(tab, what, portrait) {
  await tab.waitFor(() => document.documentElement.scrollWidth <= document.documentElement.clientWidth, null, 5000)
    .catch(() => {});
  const seen = await tab.evaluate(() => {
    const rect = element => { const box = element.getBoundingClientRect(); return [box.left, box.top, box.right, box.bottom]; };
    return {
      screen: [document.documentElement.clientWidth, visualViewport.height],
      scrollWidth: document.documentElement.scrollWidth,
      window: rect(document.querySelector('.vcl-window')),
      controls: [...document.querySelectorAll('.vcl-window input:not([hidden]), .vcl-window button')].map(element => {
        const [left, top, right, bottom] = rect(element), x = (left + right) / 2, y = (top + bottom) / 2;
        const hit = document.elementFromPoint(x, y);
        return { name: element.getAttribute('aria-label'), box: [left, top, right, bottom], hit: hit && hit.getAttribute('aria-label') };
      }),
    };
  });
  const [width, height] = seen.screen;
  assert.ok(seen.scrollWidth <= width, `${what}: the page is ${seen.scrollWidth} px wide on a ${width} px screen`);
  if (portrait) assert.ok(seen.window[2] - seen.window[0] > width - 1.5 && seen.window[2] <= width + 0.5,
                          `${what}: the window is ${seen.window[0]}..${seen.window[2]} on a ${width} px screen`);
  for (const control of seen.controls) {
    const [left, top, right, bottom] = control.box;
    assert.ok(left >= 0 && top >= 0 && right <= width + 0.5 && bottom <= height + 0.5,
              `${what}: ${control.name} at ${control.box.map(Math.round)} is not whole on a ${width}x${height} screen`);
    assert.equal(control.hit, control.name, `${what}: a tap at the middle of ${control.name} is on it`);
  }
}

// Each box that opens, read, and closed with a tap on its OK, which is at least 24x24 CSS px
// and whole on screen with the box; their texts in order.
async function tapBoxesClosed(tab) {
  const texts = [];
  for (;;) {
    const opened = await tab.waitFor(() => !!document.querySelector('dialog[open]'), null, 1500).then(() => true, () => false);
    if (!opened) return texts;
    const box = await tab.evaluate(() => {
      const dialog = document.querySelector('dialog[open]'), ok = dialog.querySelector('button');
      const rect = element => { const r = element.getBoundingClientRect(); return [r.left, r.top, r.right, r.bottom]; };
      return { text: dialog.querySelector('.vcl-box-text').textContent, box: rect(dialog), ok: rect(ok),
               screen: [document.documentElement.clientWidth, visualViewport.height] };
    });
    const [width, height] = box.screen;
    assert.ok(box.box[0] >= 0 && box.box[1] >= 0 && box.box[2] <= width && box.box[3] <= height,
              `the box ${box.box.map(Math.round)} is whole on a ${width}x${height} screen`);
    assert.ok(box.ok[2] - box.ok[0] >= 24 && box.ok[3] - box.ok[1] >= 24, `its OK is ${box.ok[2] - box.ok[0]}x${box.ok[3] - box.ok[1]} CSS px`);
    texts.push(box.text);
    await tab.tap((box.ok[0] + box.ok[2]) / 2, (box.ok[1] + box.ok[3]) / 2);
    await tab.waitFor(() => !document.querySelector('dialog[open]'));
  }
}

// Checks of a phone itself: in Chromium, whose driver emulates one (DevTools' device
// emulation); the other engines' narrow window is the check above.
const phoneChecks = {
  async 'on a phone the window is whole on the screen, portrait and landscape, at any pixel ratio, and zoom is left to the user'({ browser, site }) {
    for (const [width, height, scale] of kPhones) {
      const tab = await open(browser, site.origin + '/', { width, height, touch: true, scale });
      const viewport = await tab.evaluate(() => document.querySelector('meta[name=viewport]').content);
      assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/, 'the viewport lets the user zoom');
      await expectWholeOnScreen(tab, `${width}x${height} at ${scale}x`, true);
      await tab.resize(height, width);
      await expectWholeOnScreen(tab, `${width}x${height} at ${scale}x turned to landscape`, false);
      await tab.resize(width, height);
      await expectWholeOnScreen(tab, `${width}x${height} at ${scale}x turned back`, true);
      await tab.tap(...await middleOf(tab, 'button[aria-label="О программе"]'));
      assert.deepEqual(await tapBoxesClosed(tab), [kAbout]);
      assert.equal(await focusedName(tab), 'О программе', 'the focus is back where it was');
      await tab.close();
    }
    return [];
  },

  async 'on a phone a tap places the caret, and the keyboard\'s input method, its Backspace and an unreadable text work as keys do'({ browser, site }) {
    const tab = await open(browser, site.origin + '/', { width: 390, height: 844, touch: true, scale: 3 });
    const caret = () => tab.evaluate(() => [document.activeElement.getAttribute('aria-label'), document.activeElement.selectionStart,
                                            document.activeElement.selectionEnd]);
    // (The numerator is entered with its text selected as the window opens, as on the desktop.)
    await tab.tap(...await middleOf(tab, 'input[aria-label="Знаменатель"]'));
    assert.deepEqual(await caret(), ['Знаменатель', 1, 1], 'a tap places the caret, after the 2; nothing is selected');
    await tab.tap(...await middleOf(tab, 'input[aria-label="Числитель"]'));
    assert.deepEqual(await caret(), ['Числитель', 1, 1], 'a tap places the caret, after the 1');
    await tab.commit('2');
    assert.equal(await state(tab), '12/2 = 6');
    await tab.tap(...await middleOf(tab, 'input[aria-label="Знаменатель"]'));
    await tab.compose('8');
    await tab.commit('8');
    assert.equal(await state(tab), '12/28 = 3/7', 'text composed, then committed');
    await tab.softBackspace();
    assert.equal(await state(tab), '12/2 = 6', "the keyboard's Backspace");
    // An unreadable numerator: one message and the reset, as a key's would.
    await tab.tap(...await middleOf(tab, 'input[aria-label="Числитель"]'));
    await tab.commit('x');
    assert.deepEqual(await tapBoxesClosed(tab), [kNotUnderstood], 'one message for an unreadable text');
    assert.equal(await state(tab), '1/1 = 1');
    await tab.close();
    return tab.problems;
  },

  async 'on a phone the box typed in stays in sight when the keyboard opens'({ browser, site }) {
    // Landscape, where the window is tallest for the screen; the keyboard leaves a strip.
    const tab = await open(browser, site.origin + '/', { width: 568, height: 320, touch: true, scale: 2 });
    await tab.tap(...await middleOf(tab, 'input[aria-label="Знаменатель"]'));
    await tab.resize(568, 110);
    await tab.waitFor(() => {
      const box = document.activeElement.getBoundingClientRect(), seen = visualViewport;
      return box.top >= seen.offsetTop - 1 && box.bottom <= seen.offsetTop + seen.height + 1; // a scroll lands on a device pixel
    }, null, 5000);
    await tab.commit('4');
    assert.equal(await state(tab), '1/24 = 1/24');
    await tab.close();
    return tab.problems;
  },
};

// Each check is a test of node's own runner, with a time of its own: one that hangs fails under
// its name (and the next one runs), not under the whole tier's. KVOTLA_SITE_CHECK=WORDS runs only
// the checks whose names hold WORDS (as does node's --test-name-pattern).
const kCheckTime = 180 * 1000;
const [engine, siteFolder, singleFile, program] = process.argv.slice(2);
if (!engine || !siteFolder || !singleFile || !program) {
  console.error('usage: node site_test.cjs <engine> <site folder> <kvotla.html> <kvotla.js>');
  process.exit(2);
}
const folders = { site: siteFolder, singleFile, program };
const only = process.env.KVOTLA_SITE_CHECK || '';
const picked = name => !only || name.includes(only);
// A check passes when it does, and its page's console stayed quiet; its tabs close after it.
const check = (name, body, skip) => test(name, { timeout: kCheckTime, skip: skip || !picked(name) }, async () => {
  try {
    assert.deepEqual((await body()) || [], [], 'the console stays quiet');
  } finally {
    for (const tab of openTabs) await tab.close().catch(() => {});
  }
});

let site;
before(async () => { site = await serve({ '/': siteFolder }); });
after(async () => { await site.stop(); });

describe(`the site in ${engine}`, () => {
  let browser;
  // A browser that cannot start says why in one line, and every check of it fails with that.
  before(async () => { browser = await launch(engine); });
  after(async () => { if (browser) await browser.close(); });
  for (const [name, body] of Object.entries(checks)) check(name, () => body({ browser, site, folders, engine }));
  for (const [name, body] of Object.entries(phoneChecks))
    check(name, () => body({ browser, site }), engine === 'chromium' ? false : `not in ${engine}, whose driver emulates no phone`);
});

// Each with a browser of its own, whose script or WebAssembly is switched off.
const offered = { chromium: ['script'], firefox: ['script', 'WebAssembly'], webkit: [] }[engine];
for (const [name, body] of Object.entries(withoutChecks)) {
  const what = name.includes('script') ? 'script' : 'WebAssembly';
  check(name, () => body({ engine, site }), offered.includes(what) ? false : `not in ${engine}, whose driver cannot switch ${what} off`);
}
