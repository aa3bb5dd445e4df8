// The site's own part of the page's script, run before the program's.
//
// The WebAssembly comes from the one fetch the page started beside the program's script
// (kvotlaWasmFetch), or from a fetch of its own where the page has none. Where the page also
// compiled it as it arrived (kvotlaWasmCompiled, a promise of a module or null), the program only
// instantiates that; otherwise it is compiled here.
// A page that cannot run says so where the window would be, in the page's language: a browser
// without WebAssembly, a program that did not arrive (no network on a first visit) or arrived
// damaged, or one that stopped. (Without script, the page's <noscript> says it.)
//
// Once the page has loaded and the browser is idle (the window is up by then), a service
// worker keeps the site for offline use. A page opened from a file has nothing to keep.
var kvotlaCannotRun = function(text) {
  if (document.getElementById('kvotla-cannot-run')) return;
  var said = document.createElement('p');
  said.id = 'kvotla-cannot-run';
  said.setAttribute('role', 'alert');
  said.textContent = text;
  said.style.cssText = 'margin:16px;max-width:40em;font:14px sans-serif;color:#000';
  // A window that no longer answers is not left to look as if it would.
  document.querySelectorAll('.vcl-window').forEach(function(window) { window.hidden = true; });
  document.body.insertBefore(said, document.body.firstChild);
};
var kvotlaNoWebAssembly = 'Kvotla не может работать в этом браузере: он не выполняет WebAssembly. ' +
                          'Откройте страницу в современном браузере.';
var kvotlaNotLoaded = 'Kvotla не загрузилась: нет связи с сервером. Обновите страницу, когда связь появится.';
var kvotlaDamaged = 'Kvotla не загрузилась: файл программы повреждён. Обновите страницу.';
var kvotlaStopped = 'Kvotla остановилась из-за внутренней ошибки. Обновите страницу.';

if (typeof WebAssembly !== 'object') kvotlaCannotRun(kvotlaNoWebAssembly);
Module['onAbort'] = function() {
  kvotlaCannotRun(typeof WebAssembly === 'object' ? kvotlaStopped : kvotlaNoWebAssembly);
};
// The program as it arrived, for the service worker (below), once it has (null where it came
// otherwise): on a loaded machine it can arrive after the page has loaded.
var kvotlaWasmArrives = function() {};
var kvotlaWasmArrived = window.Promise ? new Promise(function(resolve) { kvotlaWasmArrives = resolve; }) : null;
Module['instantiateWasm'] = function(imports, receive) {
  var bytes = Module['wasmBinary']; // the one-file page carries its program
  var arrived = !!bytes; // past this, what fails is the program itself
  if (bytes) kvotlaWasmArrives(null);
  var compiled = bytes ? WebAssembly.instantiate(bytes, imports)
    : (typeof kvotlaWasmFetch !== 'undefined' ? kvotlaWasmFetch : fetch('kvotla.wasm', {credentials: 'same-origin'})).then(function(response) {
        if (!response.ok) throw new Error('kvotla.wasm: HTTP ' + response.status);
        arrived = true;
        kvotlaWasmArrives(window.caches ? response.clone() : null);
        return Promise.resolve(self.kvotlaWasmCompiled).then(function(module) {
          if (module) {
            return WebAssembly.instantiate(module, imports).then(function(instance) { return {instance: instance, module: module}; });
          }
          var streams = WebAssembly.instantiateStreaming && /^application\/wasm\b/.test(response.headers.get('Content-Type') || '');
          return streams ? WebAssembly.instantiateStreaming(response, imports)
                         : response.arrayBuffer().then(function(binary) { return WebAssembly.instantiate(binary, imports); });
        });
      });
  compiled.then(function(result) { receive(result.instance, result.module); }, function(error) {
    kvotlaWasmArrives(null);
    console.error('Kvotla could not start: ' + error);
    kvotlaCannotRun(arrived ? kvotlaDamaged : kvotlaNotLoaded);
  });
  return {};
};

if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  var whenLoaded = function() {
    // On a first visit, what the page loaded is handed to the service worker (sw.js keeps it
    // only if it is this build's), so that installing it downloads nothing again: the program
    // as it arrived, the rest from the browser's cache. A page the worker already serves has
    // nothing to hand: its files are the worker's own.
    var handOver = function() {
      if (!window.caches || navigator.serviceWorker.controller) return Promise.resolve();
      return caches.open('kvotla-handover').then(function(cache) {
        return Promise.all(['./', 'kvotla.js', 'kvotla.wasm', 'manifest.webmanifest'].map(function(file) {
          var wasm = file === 'kvotla.wasm' ? kvotlaWasmArrived : Promise.resolve(null);
          return wasm.then(function(arrived) {
            return arrived || fetch(file, {cache: 'force-cache'});
          }).then(function(response) {
            if (response.ok) return cache.put(file, response);
          });
        }));
      }).catch(function() {});
    };
    var register = function() {
      handOver().then(function() { return navigator.serviceWorker.register('sw.js'); }).catch(function(error) {
        console.info('Kvotla will not work offline here: ' + error.message);
      });
    };
    if ('requestIdleCallback' in window) requestIdleCallback(register, {timeout: 2000});
    else setTimeout(register, 0);
  };
  // A page that starts this script late (the one-file page, once it has painted) may have
  // loaded by then.
  if (document.readyState === 'complete') whenLoaded();
  else window.addEventListener('load', whenLoaded);
}
