// A WebDriver BiDi connection (the W3C protocol Firefox speaks itself), over the WebSocket that
// Node has built in: commands as promises, events to listeners. Only what the Firefox adapter
// needs; no client library.
//
//   const bidi = await connect('ws://127.0.0.1:PORT/session');
//   const { result } = await bidi.send('script.evaluate', { ... });   // throws the protocol's error
//   bidi.on('log.entryAdded', params => ...);
//   bidi.close();
'use strict';

async function connect(url) {
  const socket = new WebSocket(url);
  await new Promise((resolve, reject) => {
    socket.addEventListener('open', resolve, { once: true });
    socket.addEventListener('error', () => reject(new Error(`no WebDriver BiDi at ${url}`)), { once: true });
  });
  let next = 0;
  const waiting = new Map(); // id -> { resolve, reject, method }
  const listeners = new Map(); // event -> [listener]
  let closed = null; // why the connection is gone
  socket.addEventListener('message', ({ data }) => {
    const message = JSON.parse(data);
    if (message.type === 'event') {
      for (const listener of listeners.get(message.method) || []) listener(message.params);
      return;
    }
    const command = waiting.get(message.id);
    if (!command) return;
    waiting.delete(message.id);
    if (message.type === 'success') command.resolve(message.result);
    else command.reject(new Error(`WebDriver BiDi ${command.method}: ${message.error}: ${message.message}`));
  });
  socket.addEventListener('close', () => {
    closed = 'the browser closed its WebDriver BiDi connection';
    for (const command of waiting.values()) command.reject(new Error(`WebDriver BiDi ${command.method}: ${closed}`));
    waiting.clear();
  });
  return {
    send(method, params = {}) {
      if (closed) return Promise.reject(new Error(`WebDriver BiDi ${method}: ${closed}`));
      const id = ++next;
      return new Promise((resolve, reject) => {
        waiting.set(id, { resolve, reject, method });
        socket.send(JSON.stringify({ id, method, params }));
      });
    },
    on(event, listener) {
      listeners.set(event, [...(listeners.get(event) || []), listener]);
    },
    close() {
      closed = closed || 'closed';
      socket.close();
    },
  };
}

module.exports = { connect };
