// The windows' input, from the page's first paint on, whether the program runs yet or not.
//
// A page that carries its window as built runs this inline in its head and calls
// VclInput.showWhenRead(); it runs again at the head of the program's script, where it keeps the
// copy that is already listening. It listens once, on the document, for every window of the
// layer (an element of class vcl-window):
//   - Tab and Shift+Tab go round a window's boxes and buttons in the page's order, which the
//     layer makes the tab order, entering a box with its text selected;
//   - a box's edits, a button's clicks and a button's key presses wait in one queue, in order,
//     for the program (dom.js takes them from there). An edit made before the program took the
//     window waits with the text and selection it left, so that the program, once it runs,
//     meets each edit as if it had been made then;
//   - a window that the viewport is narrow for is scaled to the viewport's width.
// The page's window is painted before its first box is entered: a box that has the focus holds
// an engine's first paint (Firefox makes the box's editor then). What is typed or pasted at the
// page meanwhile is kept and put into the window, in order, as it is entered.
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

    // Phones: the window grows to the screen's width (never below its design size). Scaled
    // by a transform, which every engine's geometry (getBoundingClientRect, hit testing)
    // follows; WebKit's rectangles ignore CSS zoom. data-vcl-place holds the window's design
    // left, top and client width.
    fit: function(form) {
      var place = input.place(form);
      var narrow = input.isNarrowFor(form);
      var scale = narrow ? Math.max(1, input.screenWidth() / (place[2] + 2)) : 1; // and its border
      form.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
      // A transform alone does not tell a phone's browser that the page's width has changed:
      // Chromium, turned back to portrait, kept the zoom it had chosen for the landscape
      // window's width, and the page was wider than the screen. A change to the layout does
      // tell it: a min-width far below the window's own, different for each scale, draws
      // nothing.
      form.style.minWidth = scale === 1 ? '' : scale / 100 + 'px';
      form.style.left = (narrow ? 0 : place[0]) + 'px';
      form.style.top = (narrow ? 0 : place[1]) + 'px';
    },
    fitAll: function() {
      document.querySelectorAll('.vcl-window').forEach(input.fit);
    },
    place: function(form) {
      return (form.getAttribute('data-vcl-place') || '0 0 0').split(' ').map(Number);
    },
    isNarrowFor: function(form) {
      return input.screenWidth() < 2 * input.place(form)[2];
    },
    // The width the page is laid out for: the screen's on a phone (its viewport's
    // width=device-width), the window's on a desktop, less a scroll bar. Not innerWidth: a
    // phone's browser grows that to the page's content, the window at its design place among
    // it, so a window fitted to it would measure itself.
    screenWidth: function() {
      return document.documentElement.clientWidth || window.innerWidth;
    },
    // A phone's keyboard opens over the page and shrinks what is seen of it (the visual
    // viewport): the box being typed in is brought back into sight if it went out of it.
    keepFocusInSight: function() {
      var focused = document.activeElement, seen = window.visualViewport;
      if (!seen || !focused || !focused.closest || !focused.closest('.vcl-window')) return;
      var box = focused.getBoundingClientRect(); // in the layout viewport, which the seen part lies in
      if (box.top < seen.offsetTop || box.left < seen.offsetLeft || box.bottom > seen.offsetTop + seen.height ||
          box.right > seen.offsetLeft + seen.width) {
        focused.scrollIntoView({block: 'nearest', inline: 'nearest'});
      }
    },

    // The page's own windows, from the page's head. Once the page has been read, a window the
    // viewport is narrow for is fitted (it is painted scaled; where the page's style sheet
    // places a window already, nothing of it is touched before its first paint). Just after the
    // first paint thenStart, when given, is called (the page asks for its program there) and the
    // first box is entered, as the program enters it when it shows a window. What is typed or
    // pasted at the page until then is kept, and done in the window then.
    showWhenRead: function(thenStart) {
      input.takesKeysFromPaint = true; // what the page's benchmark takes as ready for keys
      input.kept = [];
      var read = function() {
        if (document.readyState === 'loading') return;
        document.removeEventListener('readystatechange', read);
        document.querySelectorAll('.vcl-window').forEach(function(form) {
          if (input.isNarrowFor(form)) input.fit(form);
        });
        // A frame's callbacks run just before its paint; the task after them, just after.
        requestAnimationFrame(function() {
          setTimeout(function() {
            // The program first: entering a box takes time in some engines (Firefox makes the
            // box's editor then), and the requests can be on their way meanwhile.
            try {
              if (thenStart) thenStart();
            } finally {
              input.windowShown();
            }
          }, 0);
        });
      };
      document.addEventListener('readystatechange', read);
      read();
    },

    // The windows in the page as built, shown: the first box of each entered (unless the user
    // is in the window already), and what was kept for it done there, in order, each key at the
    // control that has the focus by then.
    windowShown: function() {
      var kept = input.kept || [];
      input.kept = null;
      document.querySelectorAll('.vcl-window').forEach(function(form) {
        if (form.contains(document.activeElement)) return;
        var first = input.nextTabStop(form, null, 1);
        if (first) input.enter(first);
      });
      kept.forEach(function(action) { keptDone(action, document.activeElement); });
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
  // A turn of the phone, or a desktop window resized.
  window.addEventListener('resize', input.fitAll);
  if (window.visualViewport) window.visualViewport.addEventListener('resize', input.keepFocusInSight);

  // Before the page's window is entered: the keys and pastes that would have done something
  // there (text, Tab, the keys that edit or move in a box, Enter); anything else is the
  // browser's, as it would be in a box.
  var keeping = function(event) {
    return input.kept && !within(event, '.vcl-window');
  };
  var keepsKey = function(event) {
    if (!keeping(event)) return false;
    if (event.altKey || event.isComposing) return false;
    if (event.ctrlKey || event.metaKey) return /^a$/i.test(event.key) || event.key === 'Backspace' || event.key === 'Delete';
    return input.isTab(event) || Array.from(event.key).length === 1 ||
           ['Backspace', 'Delete', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End', 'Enter'].indexOf(event.key) >= 0;
  };
  document.addEventListener('keydown', function(event) {
    if (!keepsKey(event)) return;
    event.preventDefault();
    input.kept.push({key: event.key, tab: input.isTab(event), shift: event.shiftKey, command: event.ctrlKey || event.metaKey,
                     repeat: event.repeat, virtualKey: input.virtualKey(event), shiftState: input.shiftState(event)});
  }, true);
  document.addEventListener('paste', function(event) {
    if (!keeping(event) || !event.clipboardData) return;
    event.preventDefault();
    input.kept.push({paste: event.clipboardData.getData('text/plain')});
  }, true);
  // A press in the window before it is entered: what was typed before comes first.
  document.addEventListener('pointerdown', function(event) {
    if (input.kept && within(event, '.vcl-window')) input.windowShown();
  }, true);
  // The focus brought into the window otherwise (assistive technology; a window the program
  // made itself): what was kept is done where the focus is, once the focus has settled there.
  document.addEventListener('focusin', function(event) {
    if (input.kept && within(event, '.vcl-window')) Promise.resolve().then(input.windowShown);
  }, true);

  // One kept key or paste, done at the control that has the focus, as that control does it.
  var keptDone = function(action, at) {
    var form = at && at.closest ? at.closest('.vcl-window') : null;
    if (!form) return;
    if (action.tab) {
      var next = input.nextTabStop(form, at, action.shift ? -1 : 1);
      if (next) input.enter(next);
    } else if (at.tagName !== 'INPUT') {
      // A button: the program hears the key; Enter presses it (Space is only a key, as above).
      if (action.paste !== undefined || action.repeat) return;
      input.post({kind: 3, element: at, key: action.virtualKey, shift: action.shiftState});
      if (action.key === 'Enter') at.click();
    } else if (action.paste !== undefined) {
      insert(at, action.paste.replace(/\r\n?|\n/g, ''));
    } else if (action.command && /^a$/i.test(action.key)) {
      at.select();
    } else if (action.key === 'Backspace' || action.key === 'Delete') {
      remove(at, action.key === 'Delete' ? 1 : -1, action.command);
    } else if (Array.from(action.key).length === 1) {
      insert(at, action.key);
    } else {
      move(at, action.key, action.shift);
    }
  };
  // An edit through the box's own editing where the engine lets a script ask for it (its undo,
  // its "input" event), else made by hand the same way.
  var edit = function(box, command, text) {
    if (box.readOnly || box.disabled) return;
    if (document.execCommand && document.execCommand(command, false, text)) return;
    box.setRangeText(text, box.selectionStart, box.selectionEnd, 'end');
    box.dispatchEvent(new InputEvent('input', {bubbles: true, inputType: command, data: text}));
  };
  var insert = function(box, text) {
    if (text) edit(box, 'insertText', text);
  };
  // Backspace (step -1) or Delete (1): the selection, else the character or, with Ctrl, the
  // word before or after the caret.
  var remove = function(box, step, word) {
    var value = box.value, from = box.selectionStart, to = from;
    if (from === box.selectionEnd) {
      var outside = function(i) { return step < 0 ? i <= 0 : i >= value.length; };
      var beside = function(i) { return value.charAt(step < 0 ? i - 1 : i); };
      if (word) {
        while (!outside(to) && /\s/.test(beside(to))) to += step;
        while (!outside(to) && !/\s/.test(beside(to))) to += step;
      } else if (!outside(to)) {
        // A character beyond the 16-bit range is two code units.
        var pair = step < 0 ? value.slice(Math.max(0, from - 2), from) : value.slice(from, from + 2);
        to += /^[\ud800-\udbff][\udc00-\udfff]$/.test(pair) ? 2 * step : step;
      }
      if (to === from) return;
      box.setSelectionRange(Math.min(from, to), Math.max(from, to));
    }
    edit(box, step < 0 ? 'delete' : 'forwardDelete', '');
  };
  // The caret's keys; with Shift they move the selection's moving end.
  var move = function(box, key, extend) {
    var start = box.selectionStart, end = box.selectionEnd, length = box.value.length;
    var backward = box.selectionDirection === 'backward';
    var anchor = backward ? end : start, focus = backward ? start : end;
    var left = key === 'ArrowLeft', right = key === 'ArrowRight';
    if (!extend && start !== end && (left || right)) focus = left ? start : end;
    else if (key === 'Home' || key === 'ArrowUp') focus = 0;
    else if (key === 'End' || key === 'ArrowDown') focus = length;
    else if (left || right) focus = Math.max(0, Math.min(length, focus + (left ? -1 : 1)));
    else return;
    if (!extend) anchor = focus;
    box.setSelectionRange(Math.min(anchor, focus), Math.max(anchor, focus), focus < anchor ? 'backward' : 'forward');
  };
  return input;
})();
