// The site as users get it, in Debian's Chromium with the browser's own input:
//   node site_test.cjs <site folder> <kvotla.html>
// Each check opens the page afresh and fails on any console error or warning of its own.
'use strict';
const assert = require('node:assert/strict');
const path = require('node:path');
const { serve, launch, watchConsole } = require(path.join(__dirname, '../../../vcl/web/tests/chromium.cjs'));

const kNotUnderstood = 'Я воощето ни понял!!';
const kDivisionByZero = 'Division by zero.';

// Opens a page and waits until the window takes keys (the numerator has the focus).
async function open(browser, url, problems, contextOptions = {}) {
  const context = await browser.newContext(contextOptions);
  const page = await context.newPage();
  watchConsole(page, problems, url);
  await page.goto(url);
  await windowReady(page);
  return { context, page };
}

async function windowReady(page) {
  await page.waitForFunction(() => document.activeElement && document.activeElement.getAttribute('aria-label') === 'Числитель',
                             null, { timeout: 10000 });
}

// "6/8 = 3/4": the inputs and the result as the window shows them.
function state(page) {
  return page.evaluate(() => {
    const value = name => document.querySelector(`input[aria-label="${name}"]`);
    const whole = value('Знаменатель результата').hidden;
    return `${value('Числитель').value}/${value('Знаменатель').value} = ` +
           (whole ? value('Числитель результата').value : `${value('Числитель результата').value}/${value('Знаменатель результата').value}`);
  });
}

// Reads and closes, with Enter, every box that opens one after the other; their texts in order.
async function closeBoxes(page) {
  const texts = [];
  for (;;) {
    const box = await page.waitForSelector('dialog[open]', { timeout: 2000 }).catch(() => null);
    if (!box) return texts;
    texts.push(await box.$eval('.vcl-box-text', element => element.textContent));
    await page.keyboard.press('Enter');
    await page.waitForFunction(previous => !previous.isConnected, box, { timeout: 5000 });
  }
}

// Chromium's accessibility tree, as assistive technology gets it: each node that is not
// ignored, with its role, name, description and the text inside it.
async function axTree(page) {
  const session = await page.context().newCDPSession(page);
  const { nodes } = await session.send('Accessibility.getFullAXTree');
  await session.detach();
  const byId = new Map(nodes.map(node => [node.nodeId, node]));
  const text = node => node.role && node.role.value === 'StaticText' ? node.name.value
    : (node.childIds || []).map(id => byId.get(id)).filter(Boolean).map(text).join('');
  return nodes.filter(node => !node.ignored).map(node => ({
    role: node.role && node.role.value, name: node.name && node.name.value,
    description: node.description && node.description.value, text: text(node),
  }));
}

const checks = {
  async 'the accessibility tree names every control and hears each new result once'({ browser, site, problems }) {
    const { context, page } = await open(browser, site.origin + '/', problems);
    const tree = await axTree(page);
    const has = (role, name) => tree.some(node => node.role === role && node.name === name);
    for (const name of ['Числитель', 'Знаменатель', 'Числитель результата', 'Знаменатель результата'])
      assert.ok(has('textbox', name), `a textbox named ${name}`);
    const button = tree.find(node => node.role === 'button' && node.name === 'О программе');
    assert.ok(button, 'the button named «О программе»');
    assert.equal(button.description, 'Об авторе; пробел — посвящение');
    assert.ok(has('heading', 'ДЕЛИТЕЛЬ ДРОБЕЙ!'), 'the caption as a heading');
    assert.equal(await page.title(), 'ДЕЛИТЕЛЬ ДРОБЕЙ!');
    // The bars are drawing, not content: nothing but the controls, the caption and the region.
    const roles = tree.map(node => node.role).filter(role => !['RootWebArea', 'WebArea', 'generic', 'none', 'StaticText', 'InlineTextBox'].includes(role));
    assert.deepEqual(roles.sort(), ['button', 'heading', 'status', 'textbox', 'textbox', 'textbox', 'textbox']);

    // Every text the live region is given, as a screen reader is told of it.
    await page.evaluate(() => {
      window.heard = [];
      new MutationObserver(() => window.heard.push(document.querySelector('[aria-live="polite"]').textContent))
        .observe(document.querySelector('[aria-live="polite"]'), { childList: true, subtree: true, characterData: true });
    });
    const liveRegion = async () => (await axTree(page)).find(node => node.role === 'status');
    await page.keyboard.type('6');
    await page.keyboard.press('Tab');
    await page.keyboard.type('8');
    assert.equal(await state(page), '6/8 = 3/4');
    assert.equal((await liveRegion()).text, 'результат: 3 / 4');
    await page.keyboard.press('Shift+Home');
    await page.keyboard.type('3');
    assert.equal((await liveRegion()).text, 'результат: 2');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Знаменатель',
                 'announced in passing: the focus stays');
    // An error's box says what happened; the resets after it announce nothing.
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.type('x');
    const box = await page.waitForSelector('dialog[open]');
    const boxNode = (await axTree(page)).find(node => node.role === 'dialog');
    assert.equal(boxNode && boxNode.name, 'Kvotla');
    assert.equal(await box.$eval('.vcl-box-text', element => element.textContent), kNotUnderstood);
    assert.equal(await page.evaluate(() => document.activeElement.textContent), 'OK', 'OK has the focus');
    await page.keyboard.press('Enter');
    assert.deepEqual(await closeBoxes(page), []);
    assert.equal(await state(page), '1/1 = 1');
    assert.deepEqual(await page.evaluate(() => window.heard), ['результат: 3', 'результат: 3 / 4', 'результат: 2']);
    await context.close();
  },

  async 'the error path shows its boxes nested, in order, and leaves the inputs reset'({ browser, site, problems }) {
    const { context, page } = await open(browser, site.origin + '/', problems);
    await page.keyboard.press('Tab');
    await page.keyboard.type('0');
    assert.deepEqual(await closeBoxes(page), [kDivisionByZero]);
    assert.equal(await state(page), '1/0 = 1/2', 'the window keeps what it showed');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.type('a');
    // The unreadable numerator is put back to 1, over the zero denominator: the division is
    // reported again, inside that change, before the denominator is put back too.
    assert.deepEqual(await closeBoxes(page), [kNotUnderstood, kDivisionByZero]);
    assert.equal(await state(page), '1/1 = 1');
    // The caret is back where the user typed, nothing selected.
    assert.deepEqual(await page.evaluate(() => [document.activeElement.getAttribute('aria-label'),
                                                document.activeElement.selectionStart, document.activeElement.selectionEnd]),
                     ['Числитель', 1, 1]);
    await context.close();
  },

  async 'a paste of 40,000 characters and a thousand keystrokes leave memory and the page flat'({ browser, site, problems }) {
    const { context, page } = await open(browser, site.origin + '/', problems);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.origin });
    await page.evaluate(text => navigator.clipboard.writeText(text), ' '.repeat(40000) + '7');
    await page.keyboard.press('Control+KeyV');
    assert.deepEqual(await closeBoxes(page), []);
    assert.equal(await page.evaluate(() => document.activeElement.value.length), 40001);
    assert.ok((await state(page)) === ' '.repeat(40000) + '7/2 = 7/2', 'the long numerator is read whole');

    const session = await context.newCDPSession(page);
    await session.send('Performance.enable');
    const measure = async () => {
      await session.send('HeapProfiler.collectGarbage');
      const { metrics } = await session.send('Performance.getMetrics');
      const metric = name => metrics.find(m => m.name === name).value;
      return { nodes: metric('Nodes'), heap: metric('JSHeapUsedSize'), wasm: await page.evaluate(() => HEAP8.length) };
    };
    await page.keyboard.press('Tab');
    await page.keyboard.press('End');
    const typeRound = async count => {
      for (let i = 0; i < count; ++i) {
        await page.keyboard.type(String(1 + (i % 9)));
        await page.keyboard.press('Backspace');
      }
    };
    await typeRound(50); // everything made once is made
    const before = await measure();
    await typeRound(500); // a thousand keystrokes
    const after = await measure();
    assert.ok((await state(page)) === ' '.repeat(40000) + '7/2 = 7/2', 'the window shows 7/2 again');
    assert.equal(after.nodes, before.nodes, 'the page holds as many DOM nodes');
    assert.equal(after.wasm, before.wasm, 'the program\'s memory did not grow');
    assert.ok(after.heap < before.heap * 1.1 + 256 * 1024, `the script heap stays flat: ${before.heap} -> ${after.heap} bytes`);
    console.log(`   memory: DOM nodes ${before.nodes} -> ${after.nodes}, JS heap ${before.heap} -> ${after.heap} B, wasm ${before.wasm} -> ${after.wasm} B`);
    await context.close();
  },

  async 'the site works offline after its first visit'({ browser, problems, folders }) {
    const server = await serve({ '/': folders.site });
    const { context, page } = await open(browser, server.origin + '/', problems);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await server.stop();
    await page.reload();
    await windowReady(page);
    await page.keyboard.type('6');
    assert.equal(await state(page), '6/2 = 3');
    await context.close();
  },

  async 'kvotla.html works opened from a file'({ browser, problems, folders }) {
    const { context, page } = await open(browser, 'file://' + path.resolve(folders.singleFile), problems);
    assert.equal(await page.title(), 'ДЕЛИТЕЛЬ ДРОБЕЙ!');
    await page.keyboard.type('6');
    await page.keyboard.press('Tab');
    await page.keyboard.type('8');
    assert.equal(await state(page), '6/8 = 3/4');
    await context.close();
  },

  async 'on a phone the window fills the width and works by touch'({ browser, site, problems }) {
    const { context, page } = await open(browser, site.origin + '/', problems, {
      viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const width = await page.evaluate(() => document.querySelector('.vcl-window').getBoundingClientRect().width);
    assert.ok(width > 380 && width <= 390, `the window is ${width} px wide on a 390 px screen`);
    const tap = async selector => {
      const box = await page.locator(selector).boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
    };
    await tap('input[aria-label="Знаменатель"]');
    assert.equal(await page.evaluate(() => document.activeElement.getAttribute('aria-label')), 'Знаменатель');
    await page.keyboard.press('End');
    await page.keyboard.type('4');
    assert.equal(await state(page), '1/24 = 1/24');
    await tap('button[aria-label="О программе"]');
    await page.waitForSelector('dialog[open]');
    await tap('dialog[open] button');
    await page.waitForFunction(() => !document.querySelector('dialog'));
    await context.close();
  },
};

async function main() {
  const [siteFolder, singleFile] = process.argv.slice(2);
  if (!siteFolder || !singleFile) {
    console.error('usage: node site_test.cjs <site folder> <kvotla.html>');
    return 2;
  }
  const folders = { site: siteFolder, singleFile };
  const site = await serve({ '/': siteFolder });
  const browser = await launch();
  let failed = 0;
  try {
    for (const [name, check] of Object.entries(checks)) {
      const problems = [];
      try {
        await check({ browser, site, problems, folders });
        assert.deepEqual(problems, [], 'the console stays quiet');
        console.log(`ok   ${name}`);
      } catch (error) {
        failed += 1;
        console.log(`FAIL ${name}\n${error.stack || error}`);
        if (problems.length) console.log(`console:\n  ${problems.join('\n  ')}`);
      }
    }
  } finally {
    await browser.close();
    await site.stop();
  }
  return failed === 0 ? 0 : 1;
}

main().then(status => process.exit(status), error => { console.error(error); process.exit(1); });
