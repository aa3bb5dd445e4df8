// The page's side of the layer's testing operations (testing_*.cpp). Keys, clicks and pastes
// are the browser's own input events, sent by the test runner through the DevTools protocol
// (window.vclDriver, which the runner puts on the page): the program waits for each, then
// takes the events it caused from its queue.

var LibraryVclWebTesting = {
  $VclTest__deps: ['$VclWeb'],
  $VclTest: {
    observers: [null],
    twin: null,     // the edit twin's input, made when first asked
    giveBack: null, // where the focus was before the twin took it: {element, start, end, direction}
    element: function(node) { return VclWeb.nodes[node]; },
    // Where an element's middle is on the page, in CSS pixels.
    middle: function(element) {
      var box = element.getBoundingClientRect();
      return [box.left + box.width / 2, box.top + box.height / 2];
    }
  },

  // Asks the runner to do something to the page and waits for it: returns its number.
  vcltest_drive: function(operation, text, x, y) {
    var what = UTF8ToString(operation), argument = UTF8ToString(text);
    return Asyncify.handleSleep(function(wakeUp) {
      window.vclDriver(what, argument, x, y).then(function(result) { wakeUp(result | 0); },
                                                   function(error) { err('driver: ' + error); wakeUp(-1); });
    });
  },

  vcltest_click_point: function(node, out) {
    var point = VclTest.middle(VclTest.element(node));
    HEAPF64[out >> 3] = point[0];
    HEAPF64[(out >> 3) + 1] = point[1];
  },

  vcltest_client_point: function(form, x, y, out) {
    var box = VclTest.element(form).vclClient.getBoundingClientRect();
    HEAPF64[out >> 3] = box.left + x;
    HEAPF64[(out >> 3) + 1] = box.top + y;
  },

  vcltest_focus_at_end: function(node) {
    var element = VclTest.element(node);
    element.focus({preventScroll: true});
    if (element.tagName === 'INPUT') element.setSelectionRange(element.value.length, element.value.length);
  },

  // Whether the element took the focus: a hidden one cannot, as a user cannot reach it.
  vcltest_select_all: function(node) {
    var element = VclTest.element(node);
    element.focus({preventScroll: true});
    element.select();
    return document.activeElement === element ? 1 : 0;
  },

  // The edit twin: an input of the layer's kind outside any window, so that the windows'
  // input (input.js) never hears of it. It takes the focus only while it is asked (the key
  // itself is the runner's trusted input, which goes to the focused element); then the focus,
  // caret and selection go back where they were. No listener of the layer's hears focus moves.
  vcltest_twin_set: function(text, anchor, position) {
    if (!VclTest.twin) {
      VclTest.twin = VclWeb.dressEdit(document.createElement('input'));
      VclTest.twin.style.cssText = 'position:fixed;left:-10000px;top:0;width:113px';
      VclTest.twin.setAttribute('aria-hidden', 'true');
      VclTest.twin.tabIndex = -1;
      document.body.appendChild(VclTest.twin);
    }
    var active = document.activeElement;
    VclTest.giveBack = active && active !== document.body
      ? {element: active, start: active.selectionStart, end: active.selectionEnd, direction: active.selectionDirection}
      : null;
    var twin = VclTest.twin;
    twin.value = UTF8ToString(text);
    twin.focus({preventScroll: true});
    twin.setSelectionRange(Math.min(anchor, position), Math.max(anchor, position),
                           anchor > position ? 'backward' : 'forward');
  },

  vcltest_twin_take: function() {
    var text = VclTest.twin.value, back = VclTest.giveBack;
    VclTest.giveBack = null;
    if (back) {
      back.element.focus({preventScroll: true});
      if (back.start !== null && back.start !== undefined) back.element.setSelectionRange(back.start, back.end, back.direction);
    } else {
      VclTest.twin.blur();
    }
    return VclWeb.give(text);
  },

  vcltest_focused_node: function() {
    return (document.activeElement && document.activeElement.vclNode) | 0;
  },

  vcltest_caret: function(node, out) {
    var edit = VclTest.element(node), backward = edit.selectionDirection === 'backward';
    HEAP32[out >> 2] = backward ? edit.selectionEnd : edit.selectionStart;
    HEAP32[(out >> 2) + 1] = backward ? edit.selectionStart : edit.selectionEnd;
  },

  vcltest_read: function(node, what) {
    var element = VclTest.element(node), kind = UTF8ToString(what), text = '';
    if (kind === 'selected') text = element.value.substring(element.selectionStart, element.selectionEnd);
    else if (kind === 'caption') text = element.vclClient ? element.firstChild.textContent : element.textContent;
    else if (kind === 'name') text = element.getAttribute('aria-label') || '';
    else if (kind === 'description') {
      var described = document.getElementById(element.getAttribute('aria-describedby') || '');
      text = described ? described.textContent : '';
    } else if (kind === 'application') {
      var meta = document.querySelector('meta[name="application-name"]');
      text = meta ? meta.content : '';
    }
    return VclWeb.give(text);
  },

  vcltest_state: function(node, what) {
    var element = VclTest.element(node), kind = UTF8ToString(what);
    if (kind === 'down') return element.matches(':active') ? 1 : 0;
    if (kind === 'bold') return parseInt(getComputedStyle(element).fontWeight, 10) >= 600 ? 1 : 0;
    return -1;
  },

  vcltest_memory_kib: function() {
    return HEAP8.length / 1024;
  },

  vcltest_bounds: function(node, out) {
    var element = VclTest.element(node);
    if (element.vclClient) {
      HEAP32[out >> 2] = 0;
      HEAP32[(out >> 2) + 1] = 0;
      HEAP32[(out >> 2) + 2] = element.vclClient.offsetWidth;
      HEAP32[(out >> 2) + 3] = element.vclClient.offsetHeight;
      return;
    }
    HEAP32[out >> 2] = element.offsetLeft;
    HEAP32[(out >> 2) + 1] = element.offsetTop;
    HEAP32[(out >> 2) + 2] = element.offsetWidth;
    HEAP32[(out >> 2) + 3] = element.offsetHeight;
  },

  // Each box, as it opens, is read into the program's watcher and closed with the key given.
  vcltest_watch_boxes: function(closeKey) {
    var key = UTF8ToString(closeKey);
    VclWeb.onBox = key ? function(box) {
      var caption = VclWeb.give(box.querySelector('.vcl-caption').textContent);
      var text = VclWeb.give(box.querySelector('.vcl-box-text').textContent);
      Module['_vcltest_box_shown'](caption, box.querySelector('.vcl-box-sign') ? 1 : 0, text,
                                   box.querySelectorAll('button').length);
      _free(caption);
      _free(text);
      window.vclDriver('press', key, 0, 0);
    } : null;
  },

  // Hears a form's live region: each text put in it since the last call, one per line.
  vcltest_listen: function(form) {
    var heard = [];
    var observer = new MutationObserver(function(records) { heard.push.apply(heard, records); });
    observer.observe(VclTest.element(form).vclAnnouncer, {childList: true});
    VclTest.observers.push({observer: observer, heard: heard});
    return VclTest.observers.length - 1;
  },

  vcltest_heard: function(listener) {
    var texts = [], listening = VclTest.observers[listener];
    var records = listening.heard.splice(0).concat(listening.observer.takeRecords());
    records.forEach(function(record) {
      record.addedNodes.forEach(function(node) { texts.push(node.textContent); });
    });
    return VclWeb.give(texts.join('\n'));
  },

  vcltest_stop_listening: function(listener) {
    VclTest.observers[listener].observer.disconnect();
    VclTest.observers[listener] = null;
  },

  // Tells the runner that the tests are over, and how they went.
  vcltest_finished: function(status) {
    window.vclDriver('finished', '', status, 0);
  }
};

autoAddDeps(LibraryVclWebTesting, '$VclTest');
mergeInto(LibraryManager.library, LibraryVclWebTesting);
