// Loads the test program the address names (?program=layer_tests.js&arg=...), passing its
// arguments; what it prints goes to the console, where the runner reads it.
'use strict';
var query = new URLSearchParams(location.search);
var Module = { arguments: query.getAll('arg') };
var script = document.createElement('script');
script.src = query.get('program');
document.head.appendChild(script);
