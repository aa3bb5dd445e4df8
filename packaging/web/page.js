// The site's own part of the page's script: once the page has loaded and the browser is idle
// (the window is up by then), a service worker keeps the site for offline use. A page opened
// from a file has nothing to keep.
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  window.addEventListener('load', function() {
    var register = function() {
      navigator.serviceWorker.register('sw.js').catch(function(error) {
        console.info('Kvotla will not work offline here: ' + error.message);
      });
    };
    if ('requestIdleCallback' in window) requestIdleCallback(register, {timeout: 2000});
    else setTimeout(register, 0);
  });
}
