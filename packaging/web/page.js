// The site's own part of the page's script: once the page has loaded, a service worker keeps
// the site for offline use. A page opened from a file has nothing to keep.
if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol)) {
  window.addEventListener('load', function() {
    navigator.serviceWorker.register('sw.js').catch(function(error) {
      console.info('Kvotla will not work offline here: ' + error.message);
    });
  });
}
