// The window as the program makes it, for the page to carry from its first paint:
//   node prerender.cjs PROGRAM.js PROGRAM.wasm OUT.json
// runs the built program itself in Node.js, over a small document that keeps what the layer
// does to it, until the program shows its window and waits for input. OUT.json gets
//   window  the window's markup: each element with its attributes, its text and an input's
//           text, its inline style moved into a rule (a page's Content-Security-Policy lets
//           no style="" attribute through);
//   style   the layer's style sheet, then those rules, by data-vcl-node.
// The layer takes these very elements over when it starts in the page (dom.js), and the site's
// tests compare them with what the program makes in each engine.
'use strict';
const fs = require('node:fs');
const vm = require('node:vm');

const kVoid = new Set(['input']);

class Style {
  constructor() { this.properties = new Map(); }
  set(name, value) {
    const property = name.replace(/[A-Z]/g, letter => '-' + letter.toLowerCase());
    if (value === '' || value === null) this.properties.delete(property);
    else this.properties.set(property, String(value));
  }
  get text() { return [...this.properties].map(([name, value]) => `${name}:${value}`).join(';'); }
}

// What the layer uses of an element; IDL attributes that reflect content attributes do so.
class Element {
  constructor(document, tag) {
    this.ownerDocument = document;
    this.tagName = tag.toUpperCase();
    this.attributes = new Map();
    this.children = [];
    this.parentNode = null;
    this.text = null;
    const style = new Style();
    this.style = new Proxy(style, {
      set: (target, name, value) => { target.set(name, value); return true; },
      get: (target, name) => (name === 'cssText' ? target.text : target.properties.get(name) || ''),
    });
    this.styleText = () => style.text;
  }
  setAttribute(name, value) { this.attributes.set(name, String(value)); }
  getAttribute(name) { return this.attributes.has(name) ? this.attributes.get(name) : null; }
  removeAttribute(name) { this.attributes.delete(name); }
  get hidden() { return this.attributes.has('hidden'); }
  set hidden(value) { if (value) this.setAttribute('hidden', ''); else this.removeAttribute('hidden'); }
  get textContent() { return this.text !== null ? this.text : this.children.map(child => child.textContent).join(''); }
  set textContent(text) { this.children.forEach(child => { child.parentNode = null; }); this.children = []; this.text = String(text); }
  appendChild(child) {
    if (child.parentNode) child.remove();
    this.text = null;
    this.children.push(child);
    child.parentNode = this;
    return child;
  }
  append(...children) { children.forEach(child => this.appendChild(child)); }
  replaceChildren(...children) { this.textContent = ''; this.text = null; this.append(...children); }
  remove() {
    if (!this.parentNode) return;
    this.parentNode.children = this.parentNode.children.filter(child => child !== this);
    this.parentNode = null;
  }
  *descendants() {
    for (const child of this.children) {
      yield child;
      yield* child.descendants();
    }
  }
  // The selectors the layer asks for: a class, [name="value"], :scope > either, and lists.
  matches(selector) {
    return selector.split(',').some(one => {
      const parts = one.trim().split(/\s*>\s*/);
      const simple = parts.pop();
      const test = (element, what) => {
        const attribute = /^\[([\w-]+)(?:="([^"]*)")?\]$/.exec(what);
        if (attribute) return element.attributes.has(attribute[1]) && (attribute[2] === undefined || element.getAttribute(attribute[1]) === attribute[2]);
        if (what.startsWith('.')) return what.slice(1).split('.').every(name => element.className.split(' ').includes(name));
        return element.tagName === what.toUpperCase();
      };
      if (!test(this, simple)) return false;
      if (parts.length === 0) return true;
      const parent = parts.pop();
      return parent === ':scope' || (this.parentNode !== null && this.parentNode.matches(parent));
    });
  }
  querySelectorAll(selector) {
    const scoped = selector.replace(/:scope\s*>\s*/g, ':scope > ');
    return [...this.descendants()].filter(element => scoped.split(',').some(one => {
      one = one.trim();
      if (one.startsWith(':scope > ')) return element.parentNode === this && element.matches(one.slice(9));
      return element.matches(one);
    }));
  }
  querySelector(selector) { return this.querySelectorAll(selector)[0] || null; }
  closest(selector) {
    for (let at = this; at && at.matches; at = at.parentNode) if (at.matches(selector)) return at;
    return null;
  }
  addEventListener() {}
  focus() { this.ownerDocument.activeElement = this; }
  select() {}
}

// Text properties that are their content attributes ("" where there is none). An input's text
// is its value attribute in the markup: what it shows before anyone types.
for (const [property, attribute] of [['className', 'class'], ['id', 'id'], ['name', 'name'], ['content', 'content'],
                                     ['value', 'value']]) {
  Object.defineProperty(Element.prototype, property, {
    get() { return this.getAttribute(attribute) || ''; },
    set(value) { this.setAttribute(attribute, value); },
  });
}

function makeDocument() {
  const document = {
    title: '',
    activeElement: null,
    adoptedStyleSheets: [],
    createElement: tag => new Element(document, tag),
    getElementById: id => document.documentElement.querySelector(`[id="${id}"]`),
    querySelector: selector => document.documentElement.querySelector(selector),
    querySelectorAll: selector => document.documentElement.querySelectorAll(selector),
    addEventListener() {},
  };
  document.documentElement = new Element(document, 'html');
  document.head = document.documentElement.appendChild(new Element(document, 'head'));
  document.body = document.documentElement.appendChild(new Element(document, 'body'));
  document.activeElement = document.body;
  return document;
}

const escapeText = text => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
const escapeAttribute = text => text.replace(/&/g, '&amp;').replace(/"/g, '&quot;');

// The selector that finds an element of the window alone: its number, or its class within
// its parent's.
function selectorOf(element) {
  const node = element.getAttribute('data-vcl-node');
  if (node !== null) return `[data-vcl-node="${node}"]`;
  const name = element.className.split(' ')[0];
  if (!name || !element.parentNode || element.parentNode.children.filter(c => c.matches('.' + name)).length !== 1)
    throw new Error(`an inline style on an element the window cannot name: <${element.tagName.toLowerCase()} class="${element.className}">`);
  return `${selectorOf(element.parentNode)}>.${name}`;
}

// The markup of an element, and the rules that stand for its inline styles and its children's.
function markup(element, rules) {
  const tag = element.tagName.toLowerCase();
  const style = element.styleText();
  if (style) rules.push(`${selectorOf(element)}{${style}}`);
  const attributes = [...element.attributes].map(([name, value]) => (value === '' ? ` ${name}` : ` ${name}="${escapeAttribute(value)}"`)).join('');
  if (kVoid.has(tag)) return `<${tag}${attributes}>`;
  const inside = element.text !== null ? escapeText(element.text) : element.children.map(child => markup(child, rules)).join('');
  return `<${tag}${attributes}>${inside}</${tag}>`;
}

async function main(programFile, wasmFile, outFile) {
  const document = makeDocument();
  let sheet = null;
  const printed = [];
  const context = {
    document,
    navigator: {},
    location: { protocol: 'file:', href: 'file:///kvotla/index.html' },
    innerWidth: 1280,
    innerHeight: 800,
    addEventListener() {},
    WebAssembly, TextDecoder, console, setTimeout, clearTimeout, performance,
    CSSStyleSheet: class { replaceSync(text) { sheet = text; } },
    Module: { wasmBinary: fs.readFileSync(wasmFile), print: text => printed.push(text), printErr: text => printed.push(text) },
  };
  context.window = context;
  context.self = context;
  vm.createContext(context);
  vm.runInContext(fs.readFileSync(programFile, 'utf8'), context, { filename: programFile });

  // The program shows its window, then waits for the first event.
  const form = () => document.body.querySelector('.vcl-window');
  const deadline = Date.now() + 10000;
  while (!(form() && !form().hidden)) {
    if (Date.now() > deadline) throw new Error(`the program showed no window in 10 s${printed.length ? ': ' + printed.join('\n') : ''}`);
    await new Promise(resolve => setTimeout(resolve, 5));
  }
  if (document.body.querySelectorAll('.vcl-window').length !== 1) throw new Error('the program showed more than one window');
  if (sheet === null) throw new Error('the layer gave no style sheet');
  const rules = [];
  const window = markup(form(), rules);
  fs.writeFileSync(outFile, JSON.stringify({ window, style: [sheet, ...rules].join('\n') }, null, 1) + '\n');
}

if (process.argv.length !== 5) {
  console.error('usage: node prerender.cjs PROGRAM.js PROGRAM.wasm OUT.json');
  process.exit(2);
}
main(...process.argv.slice(2)).then(() => process.exit(0), error => {
  console.error(`prerender: ${error.message}`);
  process.exit(1);
});
