// Loads the test program the address names (?program=layer_tests.js&arg=...&as=...), passing
// its arguments; `as` is its argv[0], the command that runs it again. What it prints, and any
// error the page meets, waits here for the runner too.
//
// The program asks the runner for input through window.vclDriver(operation, text, x, y), which
// resolves to the runner's answer. No engine's driver lets a page call into it, so the requests
// wait in a queue here that the runner takes (vclDriverTake, resolved as soon as there is one),
// answering the ones before as it comes.
'use strict';
(function() {
  var waiting = [], printed = [], answers = {}, taker = null, next = 1, failed = false;
  window.vclPrint = function(text) { printed.push(text); };
  var fail = function(text) {
    printed.push('page error: ' + text);
    failed = true;
    if (taker) taker();
  };
  window.addEventListener('error', function(event) { fail(event.message); });
  window.addEventListener('unhandledrejection', function(event) { fail(String(event.reason)); });
  window.vclDriver = function(operation, text, x, y) {
    return new Promise(function(resolve) {
      var id = next++;
      answers[id] = resolve;
      waiting.push({id: id, operation: operation, text: text, x: x, y: y});
      if (taker) taker();
    });
  };
  // Answers what the runner has done ([id, result] each), then resolves to the requests
  // waiting and the lines printed, or to none after ms, so that the runner's poll ends.
  window.vclDriverTake = function(given, ms) {
    given.forEach(function(answer) {
      var resolve = answers[answer[0]];
      delete answers[answer[0]];
      if (resolve) resolve(answer[1]);
    });
    return new Promise(function(resolve) {
      var give = function() {
        clearTimeout(timer);
        taker = null;
        resolve({requests: waiting.splice(0), printed: printed.splice(0), failed: failed});
      };
      var timer = setTimeout(give, ms);
      if (waiting.length) give();
      else taker = give;
    });
  };
})();

var query = new URLSearchParams(location.search);
var Module = { arguments: query.getAll('arg'), thisProgram: query.get('as') || './this.program',
               print: window.vclPrint, printErr: window.vclPrint };
var script = document.createElement('script');
script.src = query.get('program');
document.head.appendChild(script);
