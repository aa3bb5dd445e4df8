// What Kvotla's page and its yardsticks keep of their own start, for the bench (bench.cjs) and
// Chromium's traces (trace.cjs): a small script first in a page's head (before the page's
// Content-Security-Policy, which would not let it run there) that notes, in ms from navigation,
// when its window takes keys and when the result first reads 3/4, and tells the driver the moment
// to type (window.__windowTakesKeys, where the driver has put it); and the site's files as the
// benches serve them, with it (asServed).
'use strict';
const { bareWindow } = require('./bare_window.cjs');

// Kept by the page itself, in ms from navigation: when the window takes keys (ready; the driver
// is told, to type at once), when an input first had the focus (entered), the first contentful
// paint, when the result first read 3/4, and Kvotla's WebAssembly compiled and its program
// started (its input's programRuns set).
// For keystrokes: when the last key went down, and when an input's value was last set.
function instrument() {
  var times = window.__times = {};
  var mark = function(name, at) { if (!(name in times)) times[name] = at === undefined ? performance.now() : at; };
  // Ready: a page whose window keeps what is typed from its first paint (Kvotla's: its input
  // says so) is ready at that paint; any other once an input has the focus.
  var keepsKeys = function() { return !!(window.VclInput && window.VclInput.takesKeysFromPaint); };
  // The driver is told at the first of the box entered and that paint reported (an engine may
  // report the paint long after it; the page's window is entered just after it).
  var typeNow = function() {
    if (window.__windowTakesKeys && !typeNow.told) window.__windowTakesKeys();
    typeNow.told = true;
  };
  var ready = function(at) {
    mark('ready', at);
    typeNow();
  };
  document.addEventListener('focusin', function(event) {
    if (event.target.tagName !== 'INPUT') return;
    mark('entered');
    if (keepsKeys()) typeNow();
    else ready();
  }, true);
  try {
    new PerformanceObserver(function(list) {
      list.getEntries().forEach(function(entry) {
        if (entry.name !== 'first-contentful-paint') return;
        times.painted = entry.startTime;
        if (keepsKeys()) ready(entry.startTime);
      });
    }).observe({type: 'paint', buffered: true});
  } catch (error) { /* an engine without paint timing */ }
  window.addEventListener('keydown', function() {
    window.__keyDown = performance.now();
    if (!('firstKey' in times)) times.firstKey = window.__keyDown;
    times.lastKey = window.__keyDown;
  }, true);
  window.addEventListener('input', function() { window.__input = performance.now(); }, true);
  var value = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value');
  var shown = function(name) { var input = document.querySelector('input[aria-label="' + name + '"]'); return input && !input.hidden ? value.get.call(input) : null; };
  // After the setter's own task has done what it does with the value (the floor shows the
  // denominator after setting it).
  var check = function() { if (shown('Числитель результата') === '3' && shown('Знаменатель результата') === '4') mark('result'); };
  Object.defineProperty(HTMLInputElement.prototype, 'value', {
    configurable: true,
    get: function() { return value.get.call(this); },
    set: function(text) { value.set.call(this, text); window.__valueSet = performance.now(); Promise.resolve().then(check); },
  });
  ['instantiate', 'instantiateStreaming'].forEach(function(name) {
    var original = window.WebAssembly && WebAssembly[name];
    if (original) WebAssembly[name] = function() { return original.apply(this, arguments).then(function(result) { mark('compiled'); return result; }); };
  });
  var input; // until the page makes it
  Object.defineProperty(window, 'VclInput', {
    configurable: true,
    get: function() { return input; },
    set: function(made) {
      // Set again, to the same, by the program's script as it starts to run.
      if (made === input) { mark('script'); return; }
      input = made;
      var runs = made.programRuns;
      Object.defineProperty(made, 'programRuns', { get: function() { return runs; }, set: function(now) { if (now) mark('started'); runs = now; } });
    },
  });
}

const kInstrument = `<script>(${instrument})();</script>`;

// A file of the site as the benches serve it (their server's rewrite): a page under /bare/ as
// the bare window, and with `instrumented` every page with the instrument first in its head.
function asServed(pathname, bytes, instrumented) {
  if (!pathname.endsWith('.html') && !pathname.endsWith('/')) return bytes;
  const html = pathname.startsWith('/bare/') ? bareWindow(bytes.toString()) : bytes.toString();
  return Buffer.from(instrumented ? html.replace('<head>', '<head>\n' + kInstrument) : html);
}

module.exports = { asServed };
