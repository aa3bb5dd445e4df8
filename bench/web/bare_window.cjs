// The bare window, the benchmark's yardstick for Kvotla's first paint: the site's own page with
// every <script> element taken out (the same window, style, icon and manifest, nothing of the
// program: what the user sees and nothing else), its numerator box focused by the page itself
// (autofocus), as Kvotla's window takes keys from its first paint: the yardstick pays what a
// focused box costs an engine's paint.
'use strict';

const bareWindow = html => html.replace(/<script\b[^>]*>[\s\S]*?<\/script>/g, '')
  .replace(/<input\b(?=[^>]*aria-label="Числитель")/, '$& autofocus');

module.exports = { bareWindow };
