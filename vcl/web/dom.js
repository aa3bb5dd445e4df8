// The DOM side of the widget layer in a browser: the elements behind forms and controls, the
// one queue through which every user event reaches the program, and the modal box.
//
// The program runs as one call that never ends: its loop takes the next event from the queue
// and, when there is none, waits for one (vclweb_wait_event, a promise to Asyncify). A message
// box is the one other wait: the program stops inside ShowMessage until the box closes. So at
// most one call into the program is ever suspended, and events that arrive meanwhile wait
// their turn in the queue, in order.
//
// Elements are known to the program by number. Texts cross as UTF-8; a text handed to the
// program is allocated with malloc, and the program frees it.

var LibraryVclWeb = {
  $VclWeb: {
    nodes: [null], // number -> element
    queue: [],     // [kind, node, a, b] waiting for the program: 1 changed, 2 clicked, 3 key down
    wake: null,    // resumes the program's wait for an event
    onBox: null,   // tests: told of each box as it opens

    add: function(element) {
      VclWeb.nodes.push(element);
      element.vclNode = VclWeb.nodes.length - 1;
      return element.vclNode;
    },
    post: function(kind, node, a, b) {
      VclWeb.queue.push([kind, node, a | 0, b | 0]);
      var wake = VclWeb.wake;
      VclWeb.wake = null;
      // Outside the DOM's own event dispatch: the program may open a box, move the focus or
      // change other elements, which is nothing to do inside a listener.
      if (wake) Promise.resolve().then(wake);
    },
    styles: function() {
      if (VclWeb.styled) return;
      VclWeb.styled = true;
      var sheet = new CSSStyleSheet();
      sheet.replaceSync([
        '.vcl-window{position:absolute;box-sizing:content-box;border:1px solid #7a7a7a;background:#f0f0f0;',
        ' font:11px sans-serif;color:#000;box-shadow:0 2px 8px rgba(0,0,0,.25);transform-origin:0 0}',
        '.vcl-caption{margin:0;padding:3px 6px;font:bold 12px sans-serif;color:#fff;background:#0a246a;',
        ' white-space:nowrap;overflow:hidden;user-select:none}',
        '.vcl-client{position:relative;overflow:hidden}',
        '.vcl-client>*{position:absolute;box-sizing:border-box;margin:0}',
        '.vcl-edit{font:inherit;padding:1px 3px;border:2px inset #e0e0e0;background:#fff;color:#000;border-radius:0}',
        '.vcl-button{font:inherit;padding:0;border:2px outset #f4f4f4;background:#e4e4e4;color:#000;',
        ' border-radius:0;touch-action:manipulation}',
        '.vcl-button:active{border-style:inset}',
        '.vcl-shape{background:#fff;border:0 solid #000}',
        '[hidden]{display:none!important}',
        '.vcl-unseen{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap}',
        '.vcl-box{padding:0;border:1px solid #7a7a7a;background:#f0f0f0;font:11px sans-serif;min-width:180px;max-width:90vw}',
        '.vcl-box::backdrop{background:transparent}',
        '.vcl-box-body{display:flex;align-items:center;gap:12px;padding:14px 16px 10px}',
        '.vcl-box-text{margin:0;white-space:pre-line}',
        '.vcl-box-sign{flex:none;width:28px;height:28px;border-radius:50%;background:#d32f2f;color:#fff;',
        ' font:bold 18px/28px sans-serif;text-align:center}',
        '.vcl-box-buttons{text-align:center;padding:0 16px 12px}',
        '.vcl-box-buttons>button{min-width:75px;height:23px;font:11px sans-serif}'
      ].join('\n'));
      document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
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
    // WebKit on Linux names Shift+Tab's key "Unidentified" (the system calls it ISO_Left_Tab);
    // the key's code is Tab in every engine.
    isTab: function(event) {
      return event.key === 'Tab' || event.code === 'Tab';
    },
    shiftState: function(event) {
      return (event.shiftKey ? 1 : 0) | (event.altKey ? 2 : 0) | (event.ctrlKey ? 4 : 0);
    },
    // The next control in the form's tab order that can take the focus, after (step 1) or
    // before (step -1) the focused one, going round.
    nextTabStop: function(form, from, step) {
      var order = form.vclTabOrder.filter(function(element) { return !element.hidden; });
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
    // follows; WebKit's rectangles ignore CSS zoom.
    fit: function(form) {
      var narrow = window.innerWidth < 2 * form.vclWidth;
      var scale = narrow ? Math.max(1, window.innerWidth / (form.vclWidth + 2)) : 1; // and its border
      form.style.transform = scale === 1 ? '' : 'scale(' + scale + ')';
      form.style.left = narrow ? '0' : form.vclLeft + 'px';
      form.style.top = narrow ? '0' : form.vclTop + 'px';
    },
    place: function(element, left, top, width, height) {
      element.style.left = left + 'px';
      element.style.top = top + 'px';
      element.style.width = width + 'px';
      element.style.height = height + 'px';
    },
    text: function(pointer) {
      return UTF8ToString(pointer);
    },
    // A text for the program, which frees it.
    give: function(text) {
      return allocateUTF8(text);
    }
  },

  vclweb_set_application_name: function(name) {
    var meta = document.querySelector('meta[name="application-name"]');
    if (!meta) {
      meta = document.createElement('meta');
      meta.name = 'application-name';
      document.head.appendChild(meta);
    }
    meta.content = VclWeb.text(name);
  },

  vclweb_create_form: function(caption, left, top, width, height, fontPixels) {
    VclWeb.styles();
    var form = document.createElement('div');
    form.className = 'vcl-window';
    form.hidden = true;
    form.style.fontSize = fontPixels + 'px';
    var title = document.createElement('h1');
    title.className = 'vcl-caption';
    title.textContent = VclWeb.text(caption);
    var client = document.createElement('div');
    client.className = 'vcl-client';
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    var announcer = document.createElement('div');
    announcer.className = 'vcl-unseen';
    announcer.setAttribute('role', 'status');
    announcer.setAttribute('aria-live', 'polite');
    announcer.setAttribute('aria-atomic', 'true');
    form.append(title, client, announcer);
    form.vclClient = client;
    form.vclAnnouncer = announcer;
    form.vclTabOrder = [];
    form.vclLeft = left;
    form.vclTop = top;
    form.vclWidth = width;
    // Tab and Shift+Tab go round the form's own order, entering a box with its text selected.
    form.addEventListener('keydown', function(event) {
      if (!VclWeb.isTab(event) || event.altKey || event.ctrlKey || event.metaKey) return;
      event.preventDefault();
      var next = VclWeb.nextTabStop(form, document.activeElement, event.shiftKey ? -1 : 1);
      if (next) VclWeb.enter(next);
    });
    form.vclFit = function() { VclWeb.fit(form); };
    window.addEventListener('resize', form.vclFit);
    VclWeb.fit(form);
    document.body.appendChild(form);
    return VclWeb.add(form);
  },

  vclweb_show_form: function(node) {
    var form = VclWeb.nodes[node];
    form.hidden = false;
    document.title = form.firstChild.textContent;
    var first = VclWeb.nextTabStop(form, null, 1);
    if (first) VclWeb.enter(first);
  },

  vclweb_destroy_form: function(node) {
    var form = VclWeb.nodes[node];
    window.removeEventListener('resize', form.vclFit);
    form.querySelectorAll('*').forEach(function(element) {
      if (element.vclNode) VclWeb.nodes[element.vclNode] = null;
    });
    VclWeb.nodes[node] = null;
    form.remove();
    VclWeb.queue = VclWeb.queue.filter(function(event) { return VclWeb.nodes[event[1]]; });
  },

  vclweb_create_edit: function(form, left, top, width, height, text, name) {
    var edit = document.createElement('input');
    edit.type = 'text';
    edit.className = 'vcl-edit';
    edit.value = VclWeb.text(text);
    edit.autocomplete = 'off';
    edit.spellcheck = false;
    edit.setAttribute('autocapitalize', 'off');
    edit.setAttribute('autocorrect', 'off');
    if (name) edit.setAttribute('aria-label', VclWeb.text(name));
    VclWeb.place(edit, left, top, width, height);
    VclWeb.nodes[form].vclClient.appendChild(edit);
    var node = VclWeb.add(edit);
    edit.addEventListener('input', function() { VclWeb.post(1, node); });
    return node;
  },

  vclweb_create_shape: function(form, left, top, width, height, pen) {
    var shape = document.createElement('div');
    shape.className = 'vcl-shape';
    shape.setAttribute('aria-hidden', 'true');
    // The pen lies inside the bounds: where it covers the whole shape, the shape is all pen.
    if (2 * pen >= Math.min(width, height)) shape.style.background = '#000';
    else shape.style.borderWidth = pen + 'px';
    VclWeb.place(shape, left, top, width, height);
    VclWeb.nodes[form].vclClient.appendChild(shape);
    return VclWeb.add(shape);
  },

  vclweb_create_button: function(form, left, top, width, height, caption, bold, name, description) {
    var button = document.createElement('button');
    button.type = 'button';
    button.className = 'vcl-button';
    button.textContent = VclWeb.text(caption);
    button.style.fontWeight = bold ? 'bold' : 'normal';
    if (name) button.setAttribute('aria-label', VclWeb.text(name));
    if (description) {
      var said = document.createElement('span');
      said.className = 'vcl-unseen';
      said.hidden = true;
      said.id = 'vcl-description-' + VclWeb.nodes.length;
      said.textContent = VclWeb.text(description);
      VclWeb.nodes[form].appendChild(said);
      button.setAttribute('aria-describedby', said.id);
    }
    VclWeb.place(button, left, top, width, height);
    VclWeb.nodes[form].vclClient.appendChild(button);
    var node = VclWeb.add(button);
    button.addEventListener('click', function() { VclWeb.post(2, node); });
    button.addEventListener('keydown', function(event) {
      if (VclWeb.isTab(event)) return; // the form's
      if (!event.repeat) VclWeb.post(3, node, VclWeb.virtualKey(event), VclWeb.shiftState(event));
      // Space is a key, never a press; a held Enter presses once.
      if (event.key === ' ' || (event.key === 'Enter' && event.repeat)) event.preventDefault();
    });
    return node;
  },

  vclweb_set_tab_order: function(form, nodes, count) {
    var order = [];
    for (var i = 0; i < count; ++i) order.push(VclWeb.nodes[HEAP32[(nodes >> 2) + i]]);
    VclWeb.nodes[form].vclTabOrder = order;
    // The page's own order follows, so a screen reader reads the controls as Tab visits them.
    var client = VclWeb.nodes[form].vclClient;
    order.forEach(function(element) { client.appendChild(element); });
  },

  vclweb_visible: function(node) {
    return VclWeb.nodes[node].hidden ? 0 : 1;
  },

  vclweb_set_visible: function(node, visible) {
    var element = VclWeb.nodes[node];
    if (element.hidden === !visible) return;
    // A control that goes away with the focus hands it on, as on the desktop.
    var form = element.closest('.vcl-window');
    var hadFocus = document.activeElement === element;
    element.hidden = !visible;
    if (hadFocus && form) {
      var next = VclWeb.nextTabStop(form, element, 1);
      if (next && next !== element) next.focus({preventScroll: true});
    }
  },

  vclweb_value: function(node) {
    return VclWeb.give(VclWeb.nodes[node].value);
  },

  vclweb_set_value: function(node, text) {
    VclWeb.nodes[node].value = VclWeb.text(text);
  },

  vclweb_announce: function(form, text) {
    // A new paragraph each time: the region's change is what a screen reader speaks. It is an
    // element, not a bare text node, because WebKit tells AT-SPI of a live region's change only
    // when an accessible object is added to it, and a text node is none there; Chromium and
    // Firefox speak either once.
    var said = document.createElement('p');
    said.textContent = VclWeb.text(text);
    VclWeb.nodes[form].vclAnnouncer.replaceChildren(said);
  },

  vclweb_next_event: function(out) {
    var event = VclWeb.queue.shift();
    if (!event) return 0;
    for (var i = 0; i < 4; ++i) HEAP32[(out >> 2) + i] = event[i];
    return 1;
  },

  vclweb_wait_event: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (VclWeb.queue.length) wakeUp(0);
      else VclWeb.wake = function() { wakeUp(0); };
    });
  },

  // The modal box: the program waits here until it is closed (OK, Enter, Space on OK, Escape).
  // The page behind is inert meanwhile; the focus goes back where it was, caret and all.
  vclweb_show_box: function(caption, text, error) {
    var captionText = VclWeb.text(caption), bodyText = VclWeb.text(text);
    return Asyncify.handleSleep(function(wakeUp) {
      VclWeb.styles();
      var box = document.createElement('dialog');
      box.className = 'vcl-box';
      var title = document.createElement('h2');
      title.className = 'vcl-caption';
      title.id = 'vcl-box-caption';
      title.textContent = captionText;
      var body = document.createElement('div');
      body.className = 'vcl-box-body';
      if (error) {
        var sign = document.createElement('span');
        sign.className = 'vcl-box-sign';
        sign.setAttribute('role', 'img');
        sign.setAttribute('aria-label', 'Ошибка');
        sign.textContent = '\u2715';
        body.appendChild(sign);
      }
      var said = document.createElement('p');
      said.className = 'vcl-box-text';
      said.id = 'vcl-box-text';
      said.textContent = bodyText.replace(/\r\n?/g, '\n');
      body.appendChild(said);
      var buttons = document.createElement('div');
      buttons.className = 'vcl-box-buttons';
      var ok = document.createElement('button');
      ok.type = 'button';
      ok.textContent = 'OK';
      ok.addEventListener('click', function() { box.close(); });
      buttons.appendChild(ok);
      box.append(title, body, buttons);
      box.setAttribute('aria-labelledby', title.id);
      box.setAttribute('aria-describedby', said.id);
      // One button: Tab stays on it.
      box.addEventListener('keydown', function(event) { if (VclWeb.isTab(event)) event.preventDefault(); });
      var previous = document.activeElement;
      box.addEventListener('close', function() {
        box.remove();
        if (previous && previous.isConnected) previous.focus({preventScroll: true});
        wakeUp(0);
      }, {once: true});
      document.body.appendChild(box);
      box.showModal();
      ok.focus();
      if (VclWeb.onBox) VclWeb.onBox(box);
    });
  }
};

autoAddDeps(LibraryVclWeb, '$VclWeb');
mergeInto(LibraryManager.library, LibraryVclWeb);
