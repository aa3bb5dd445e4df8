// The windows' input, from the page's first paint on, whether the program runs yet or not.
//
// A page that carries its window as built runs this inline, right after the window's markup,
// and calls VclInput.windowShown(); it runs again at the head of the program's script, where it
// keeps the copy that is already listening. It listens once, on the document, for every window
// of the layer (an element of class vcl-window):
//   - Tab and Shift+Tab go round a window's boxes and buttons in the page's order, which the
//     layer makes the tab order, entering a box with its text selected;
//   - a box's edits, a button's clicks and a button's key presses wait in one queue, in order,
//     for the program (dom.js takes them from there). An edit made before the program took the
//     window waits with the text and selection it left, so that the program, once it runs,
//     meets each edit as if it had been made then;
//   - a window that the viewport is narrow for is scaled to the viewport's width.
// Elements are the page's own: none of this needs the program.
// The page's copy is found on the global object, so that a program whose script runs inside a
// function of the page's (the one-file page's) still finds it.
var VclInput = typeof self === 'object' && typeof self.VclInput === 'object' && self.VclInput ? self.VclInput : (function() {
  var input = {
    // {kind, element, key, shift} and, for an edit, {text, start, end, direction}; kind is
    // 1 changed, 2 clicked, 3 key down. early: made before the program took the window.
    queue: [],
    wake: null,         // the program's, while it waits for an event
    programRuns: false, // set by the program as it takes the window over

    post: function(entry) {
      entry.early = !input.programRuns;
      input.queue.push(entry);
      var wake = input.wake;
      input.wake = null;
      // Outside the DOM's own event dispatch: the program may open a box, move the focus or
      // change other elements, which is nothing to do inside a listener.
      if (wake) Promise.resolve().then(wake);
    },

    // WebKit on Linux names Shift+Tab's key "Unidentified" (the system calls it ISO_Left_Tab);
    // the key's code is Tab in every engine.
    isTab: function(event) {
      return event.key === 'Tab' || event.code === 'Tab';
    },
    // The Windows virtual key code of a key event, as the layer's handlers take it.
    virtualKey: function(event) {
      var code = event.code || '';
      var named = {Space: 32, Enter: 13, NumpadEnter: 13, Escape: 27, Tab: 9, Backspace: 8, Delete: 46,
                   Home: 36, End: 35, PageUp: 33, PageDown: 34, ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39,
                   ArrowDown: 40, Insert: 45, ShiftLeft: 16, ShiftRight: 16, ControlLeft: 17, ControlRight: 17,
                   AltLeft: 18, AltRight: 18, Minus: 189, Equal: 187, Comma: 188, Period: 190, Slash: 191};
      if (code in named) return named[code];
      var match = /^(Key|Digit)([A-Z0-9])$/.exec(code);
      if (match) return match[2].charCodeAt(0);
      if ((match = /^Numpad([0-9])$/.exec(code))) return 96 + +match[1];
      if ((match = /^F([0-9]{1,2})$/.exec(code))) return 111 + +match[1];
      return event.key && event.key.length === 1 ? event.key.toUpperCase().charCodeAt(0) & 0xffff : 0;
    },
    shiftState: function(event) {
      return (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
    },

    // The next control of a window that can take the focus, after (step 1) or before
    // (step -1) the one given, going round.
    nextTabStop: function(form, from, step) {
      var order = Array.prototype.filter.call(form.querySelectorAll('.vcl-client > .vcl-edit, .vcl-client > .vcl-button'),
                                              function(element) { return !element.hidden; });
      if (order.length === 0) return null;
      var at = order.indexOf(from);
      if (at < 0) return order[step > 0 ? 0 : order.length - 1];
      return order[(at + step + order.length) % order.length];
    },
    enter: function(element) {
      element.focus({preventScroll: true});
      if (element.tagName === 'INPUT') element.select();
    },

    // Phones: the window grows to the viewport's width (never below its design size). Scaled
    // by a transform, which every engine's geometry (getBoundingClientRect, hit testing)
    // follows; WebKit's rectangles ignore CSS zoom. data-vcl-place holds the window's design
    // left, top and client width.
    fit: function(form) {
      var place = (form.getAttribute('data-vcl-place') || '0 0 0').split(' ').map(Number);
      var narrow = window.innerWidth < 2 * place[2];
      var scale = narrow ? Math.max(1, window.innerWidth / (place[2] + 2)) : 1; // and its border
      form.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
      form.style.left = (narrow ? 0 : place[0]) + 'px';
      form.style.top = (narrow ? 0 : place[1]) + 'px';
    },
    fitAll: function() {
      document.querySelectorAll('.vcl-window').forEach(input.fit);
    },

    // The windows in the page as built, shown: fitted, and the first box entered as the
    // program enters it when it shows a window.
    windowShown: function() {
      input.fitAll();
      document.querySelectorAll('.vcl-window').forEach(function(form) {
        if (form.contains(document.activeElement)) return;
        var first = input.nextTabStop(form, null, 1);
        if (first) input.enter(first);
      });
    }
  };

  // The window, or the control of a kind (edit, button) in a window, that an event is for.
  var within = function(event, selector) {
    var target = event.target;
    return target && target.closest ? target.closest(selector) : null;
  };
  document.addEventListener('input', function(event) {
    var edit = within(event, '.vcl-window .vcl-edit');
    if (edit) input.post({kind: 1, element: edit, text: edit.value, start: edit.selectionStart,
                          end: edit.selectionEnd, direction: edit.selectionDirection});
  });
  document.addEventListener('click', function(event) {
    var button = within(event, '.vcl-window .vcl-button');
    if (button) input.post({kind: 2, element: button});
  });
  document.addEventListener('keydown', function(event) {
    var form = within(event, '.vcl-window');
    if (!form) return;
    if (input.isTab(event)) {
      if (event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      var next = input.nextTabStop(form, document.activeElement, event.shiftKey ? -1 : 1);
      if (next) input.enter(next);
      return;
    }
    var button = within(event, '.vcl-window .vcl-button');
    if (!button) return;
    if (!event.repeat) input.post({kind: 3, element: button, key: input.virtualKey(event), shift: input.shiftState(event)});
    // Space is a key, never a press; a held Enter presses once.
    if (event.key === ' ' || (event.key === 'Enter' && event.repeat)) event.preventDefault();
  });
  window.addEventListener('resize', input.fitAll);
  return input;
})();
