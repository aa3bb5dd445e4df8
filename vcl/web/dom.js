// The DOM side of the widget layer in a browser: the elements behind forms and controls, and
// the modal box. The windows' input reaches the program through VclInput's one queue
// (input.js), which takes it from the page's first paint on.
//
// The program runs as one call that never ends: its loop takes the next event from the queue
// and, when there is none, waits for one (vclweb_wait_event, a promise to Asyncify). A message
// box is the one other wait: the program stops inside ShowMessage until the box closes. So at
// most one call into the program is ever suspended, and events that arrive meanwhile wait
// their turn in the queue, in order.
//
// A page may carry the window as built (made from the program at build time, the same
// elements with the same data-vcl-node numbers): the program then takes those elements over
// instead of making them, and meets the input they took before it ran as if it came now.
//
// Elements are known to the program by number. Texts cross as UTF-8; a text handed to the
// program is allocated with malloc, and the program frees it.

var LibraryVclWeb = {
  $VclWeb: {
    nodes: [null], // number -> element
    onBox: null,   // tests: told of each box as it opens

    // The element the program makes next: the page's own where the page carries it as built
    // (marked adopted), otherwise a new one.
    make: function(tag) {
      var found = document.querySelector('[data-vcl-node="' + VclWeb.nodes.length + '"]');
      if (found && found.tagName === tag.toUpperCase() && !found.vclNode) {
        found.vclAdopted = true;
        return found;
      }
      return document.createElement(tag);
    },
    // A part of an element the program makes (a caption, a description), found in it when
    // the element is the page's own.
    part: function(owner, selector, tag) {
      return (owner.vclAdopted && owner.querySelector(selector)) || document.createElement(tag);
    },
    // Writes a property or an attribute only where it differs: taking over the page's own
    // elements then changes nothing in them (a text written again is a new text node, which
    // assistive technology is told of). What the markup must say (an input's type, autocomplete
    // and spellcheck, whose properties have defaults that differ by engine) is written as an
    // attribute.
    put: function(element, property, value) {
      if (element[property] !== value) element[property] = value;
    },
    attribute: function(element, name, value) {
      if (element.getAttribute(name) !== String(value)) element.setAttribute(name, value);
    },
    add: function(element) {
      VclWeb.nodes.push(element);
      element.vclNode = VclWeb.nodes.length - 1;
      VclWeb.attribute(element, 'data-vcl-node', element.vclNode);
      VclInput.programRuns = true;
      return element.vclNode;
    },
    // Puts a made element in its place; one the page carries is there already (and moving
    // it would take the focus from it).
    attach: function(parent, element) {
      if (!element.parentNode) parent.appendChild(element);
    },
    // An input made an edit box of the layer's: plain text, nothing the browser adds to it.
    dressEdit: function(edit) {
      VclWeb.attribute(edit, 'type', 'text');
      VclWeb.put(edit, 'className', 'vcl-edit');
      VclWeb.attribute(edit, 'autocomplete', 'off');
      VclWeb.attribute(edit, 'spellcheck', 'false');
      VclWeb.attribute(edit, 'autocapitalize', 'off');
      VclWeb.attribute(edit, 'autocorrect', 'off');
      return edit;
    },
    styles: function() {
      // A page that carries its window as built has the sheet in its head.
      if (VclWeb.styled || document.getElementById('vcl-style')) return;
      VclWeb.styled = true;
      var sheet = new CSSStyleSheet();
      sheet.replaceSync(VclWeb.sheet);
      document.adoptedStyleSheets = document.adoptedStyleSheets.concat([sheet]);
    },
    // The layer's style sheet; the build puts it in the page's head (#vcl-style) with the window.
    sheet: [
        '.vcl-window{position:absolute;box-sizing:content-box;border:1px solid #7a7a7a;background:#f0f0f0;',
        ' font:11px sans-serif;color:#000;box-shadow:0 2px 8px rgba(0,0,0,.25);transform-origin:0 0}',
        '.vcl-caption{margin:0;padding:3px 6px;font:bold 12px sans-serif;color:#fff;background:#0a246a;',
        ' white-space:nowrap;overflow:hidden;user-select:none}',
        '.vcl-client{position:relative;overflow:hidden}',
        '.vcl-client>*{position:absolute;box-sizing:border-box;margin:0}',
        '.vcl-edit{font:inherit;padding:1px 3px;background:#fff;color:#000}',
        '.vcl-button{font:inherit;padding:0;touch-action:manipulation}',
        // Sunken boxes and raised buttons (the window's and a message box's), as the desktop
        // draws them, in solid greys that each stand out from the window by at least 3:1 (an
        // inset or outset border's lighter side does not).
        '.vcl-edit,.vcl-button,.vcl-box-buttons>button{border:2px solid;border-radius:0}',
        '.vcl-button,.vcl-box-buttons>button{border-color:#858585 #595959 #595959 #858585;background:#e4e4e4;color:#000}',
        '.vcl-edit,.vcl-button:active,.vcl-box-buttons>button:active{border-color:#595959 #858585 #858585 #595959}',
        '.vcl-shape{background:#fff;border:0 solid #000}',
        // A window is always fitted to the screen's width, so nothing need scroll sideways; and
        // a phone's browser that let the page grow sideways would lay it out for a wider screen
        // than it has (a window at its design place while the phone turns is that wide).
        'html{overflow-x:hidden}',
        '[hidden]{display:none!important}',
        '.vcl-unseen{position:absolute;width:1px;height:1px;overflow:hidden;clip-path:inset(50%);white-space:nowrap}',
        '.vcl-box{padding:0;border:1px solid #7a7a7a;background:#f0f0f0;font:11px sans-serif;min-width:180px;max-width:90vw}',
        '.vcl-box::backdrop{background:transparent}',
        '.vcl-box-body{display:flex;align-items:center;gap:12px;padding:14px 16px 10px}',
        '.vcl-box-text{margin:0;white-space:pre-line}',
        '.vcl-box-sign{flex:none;width:28px;height:28px;border-radius:50%;background:#d32f2f;color:#fff;',
        ' font:bold 18px/28px sans-serif;text-align:center}',
        '.vcl-box-buttons{text-align:center;padding:0 16px 12px}',
        '.vcl-box-buttons>button{min-width:75px;height:23px;font:11px sans-serif}',
        // A finger needs more than a mouse: OK as tall as a phone's own buttons.
        '@media (pointer:coarse){.vcl-box-buttons>button{height:auto;min-height:32px}}'
    ].join('\n'),
    place: function(element, left, top, width, height) {
      element.style.left = left + 'px';
      element.style.top = top + 'px';
      element.style.width = width + 'px';
      element.style.height = height + 'px';
    },
    text: function(pointer) {
      return UTF8ToString(pointer);
    },
    // A text for the program, in UTF-8, which the program frees. Made here, not by Emscripten's
    // own helper, whose name is not the same in every Emscripten (allocateUTF8, then
    // stringToNewUTF8), nor by TextEncoder, which the build's prerendering has not.
    give: function(text) {
      var bytes = [];
      for (var i = 0; i < text.length; ++i) {
        var c = text.codePointAt(i);
        if (c > 0xffff) ++i; // a pair of surrogates: one character
        if (c < 0x80) bytes.push(c);
        else if (c < 0x800) bytes.push(0xc0 | c >> 6, 0x80 | c & 63);
        else if (c < 0x10000) bytes.push(0xe0 | c >> 12, 0x80 | c >> 6 & 63, 0x80 | c & 63);
        else bytes.push(0xf0 | c >> 18, 0x80 | c >> 12 & 63, 0x80 | c >> 6 & 63, 0x80 | c & 63);
      }
      bytes.push(0);
      var pointer = _malloc(bytes.length);
      HEAPU8.set(bytes, pointer); // the heap as it is after the allocation, which may have grown it
      return pointer;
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
    var form = VclWeb.make('div');
    VclWeb.put(form, 'className', 'vcl-window');
    if (!form.vclAdopted) VclWeb.put(form, 'hidden', true); // until shown; the page's own is shown already
    VclWeb.attribute(form, 'data-vcl-place', left + ' ' + top + ' ' + width);
    form.style.fontSize = fontPixels + 'px';
    var title = VclWeb.part(form, ':scope > .vcl-caption', 'h1');
    VclWeb.put(title, 'className', 'vcl-caption');
    VclWeb.put(title, 'textContent', VclWeb.text(caption));
    var client = VclWeb.part(form, ':scope > .vcl-client', 'div');
    VclWeb.put(client, 'className', 'vcl-client');
    client.style.width = width + 'px';
    client.style.height = height + 'px';
    var announcer = VclWeb.part(form, ':scope > [aria-live]', 'div');
    VclWeb.put(announcer, 'className', 'vcl-unseen');
    // A polite, atomic live region with no role of its own (a section to a screen reader), not
    // role=status: Orca 48 drops a text insertion that comes within 0.1 s of another one from
    // the same browser, unless it is in a live section; when 3 becomes 3 / 4 the result's
    // denominator box appears just before the region changes, and a status bar's "3 / 4" went
    // unsaid in Firefox.
    VclWeb.attribute(announcer, 'aria-live', 'polite');
    VclWeb.attribute(announcer, 'aria-atomic', 'true');
    [title, client, announcer].forEach(function(part) { VclWeb.attach(form, part); });
    form.vclClient = client;
    form.vclAnnouncer = announcer;
    VclInput.fit(form);
    VclWeb.attach(document.body, form);
    return VclWeb.add(form);
  },

  // The first box is entered, as a window shows; the page's own window was entered when the
  // page showed it, and the focus is left where the user has it since.
  vclweb_show_form: function(node) {
    var form = VclWeb.nodes[node];
    VclWeb.put(form, 'hidden', false);
    VclWeb.put(document, 'title', form.querySelector('.vcl-caption').textContent);
    if (form.vclAdopted) return;
    var first = VclInput.nextTabStop(form, null, 1);
    if (first) VclInput.enter(first);
  },

  vclweb_destroy_form: function(node) {
    var form = VclWeb.nodes[node];
    form.querySelectorAll('*').forEach(function(element) {
      if (element.vclNode) VclWeb.nodes[element.vclNode] = null;
    });
    VclWeb.nodes[node] = null;
    form.remove();
  },

  // A box the page carries is put back to the text the program makes it with: the edits it
  // took before are in the queue, each with the text it left, and come to the program in turn.
  vclweb_create_edit: function(form, left, top, width, height, text, name) {
    var edit = VclWeb.dressEdit(VclWeb.make('input'));
    VclWeb.put(edit, 'value', VclWeb.text(text));
    if (name) VclWeb.attribute(edit, 'aria-label', VclWeb.text(name));
    VclWeb.place(edit, left, top, width, height);
    VclWeb.attach(VclWeb.nodes[form].vclClient, edit);
    return VclWeb.add(edit);
  },

  vclweb_create_shape: function(form, left, top, width, height, pen) {
    var shape = VclWeb.make('div');
    VclWeb.put(shape, 'className', 'vcl-shape');
    VclWeb.attribute(shape, 'aria-hidden', 'true');
    // The pen lies inside the bounds: where it covers the whole shape, the shape is all pen.
    // The pen is always a border, never a background: forced colours (a high-contrast setting)
    // take the page's backgrounds away and give its borders the colour of text.
    if (2 * pen >= Math.min(width, height)) shape.style.borderTopWidth = height + 'px';
    else shape.style.borderWidth = pen + 'px';
    VclWeb.place(shape, left, top, width, height);
    VclWeb.attach(VclWeb.nodes[form].vclClient, shape);
    return VclWeb.add(shape);
  },

  vclweb_create_button: function(form, left, top, width, height, caption, bold, name, description) {
    var button = VclWeb.make('button');
    VclWeb.attribute(button, 'type', 'button');
    VclWeb.put(button, 'className', 'vcl-button');
    VclWeb.put(button, 'textContent', VclWeb.text(caption));
    button.style.fontWeight = bold ? 'bold' : 'normal';
    if (name) VclWeb.attribute(button, 'aria-label', VclWeb.text(name));
    if (description) {
      var id = 'vcl-description-' + VclWeb.nodes.length;
      var said = document.getElementById(id) || document.createElement('span');
      VclWeb.put(said, 'className', 'vcl-unseen');
      VclWeb.put(said, 'hidden', true);
      VclWeb.put(said, 'id', id);
      VclWeb.put(said, 'textContent', VclWeb.text(description));
      VclWeb.attach(VclWeb.nodes[form], said);
      VclWeb.attribute(button, 'aria-describedby', said.id);
    }
    VclWeb.place(button, left, top, width, height);
    VclWeb.attach(VclWeb.nodes[form].vclClient, button);
    return VclWeb.add(button);
  },

  // The page's order is the tab order (input.js goes round it), and a screen reader reads the
  // controls in it as Tab visits them. The page's own window is in that order already.
  vclweb_set_tab_order: function(form, nodes, count) {
    var order = [];
    for (var i = 0; i < count; ++i) order.push(VclWeb.nodes[HEAP32[(nodes >> 2) + i]]);
    var client = VclWeb.nodes[form].vclClient;
    var last = Array.prototype.slice.call(client.children, -order.length);
    if (order.some(function(element, i) { return last[i] !== element; }))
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
      var next = VclInput.nextTabStop(form, element, 1);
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

  // An edit made before the program ran is put in the box as it came, text and selection,
  // just before the program hears of it. Events of elements that are gone are dropped.
  vclweb_next_event: function(out) {
    for (;;) {
      var event = VclInput.queue.shift();
      if (!event) return 0;
      var node = event.element.vclNode | 0;
      if (!VclWeb.nodes[node]) continue;
      if (event.early && event.kind === 1) {
        event.element.value = event.text;
        if (document.activeElement === event.element)
          event.element.setSelectionRange(event.start, event.end, event.direction);
      }
      HEAP32[out >> 2] = event.kind;
      HEAP32[(out >> 2) + 1] = node;
      HEAP32[(out >> 2) + 2] = event.key | 0;
      HEAP32[(out >> 2) + 3] = event.shift | 0;
      return 1;
    }
  },

  vclweb_wait_event: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      if (VclInput.queue.length) wakeUp(0);
      else VclInput.wake = function() { wakeUp(0); };
    });
  },

  // The modal box: the program waits here until it is closed (OK, Enter, Space on OK, Escape).
  // The page behind is inert meanwhile; the focus goes back where it was, caret and all.
  vclweb_show_box: function(caption, text, error) {
    var captionText = VclWeb.text(caption), bodyText = VclWeb.text(text);
    // Input made at the window before the program ran, and still waiting, came after what opens
    // this box: had the program run, the box would have taken it (it is modal).
    VclInput.queue = VclInput.queue.filter(function(event) { return !event.early; });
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
      box.addEventListener('keydown', function(event) { if (VclInput.isTab(event)) event.preventDefault(); });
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

LibraryVclWeb.$VclWeb__deps = ['malloc'];
autoAddDeps(LibraryVclWeb, '$VclWeb');
mergeInto(LibraryManager.library, LibraryVclWeb);
