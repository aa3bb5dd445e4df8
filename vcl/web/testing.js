// The page's side of the layer's testing operations (testing.cpp). Keys, clicks and pastes
// are the browser's own input events, sent by the test runner through the DevTools protocol
// (window.vclDriver, which the runner puts on the page): the program waits for each, then
// takes the events it caused from its queue.

var LibraryVclWebTesting = {
  $VclTest__deps: ['$VclWeb'],
  $VclTest: {
    observers: [null],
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
      var caption = allocateUTF8(box.querySelector('.vcl-caption').textContent);
      var text = allocateUTF8(box.querySelector('.vcl-box-text').textContent);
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
