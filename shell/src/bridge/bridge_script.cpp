/*
 * Builds the JavaScript injected into each page: a strict-mode closure that holds Qt's
 * qwebchannel.js, loaded from resources, followed by the bootstrap. The bootstrap numbers each
 * invoke, keeps its promise in `pending`, and always sends the label 'main'. The answer comes back
 * through the bridge object's `settled` signal with the same id. An empty payload resolves to
 * null, unparseable text rejects, and a failure rejects with the payload string. `shellEvent`
 * signals go to every handler registered under that event name. Calls made before the channel
 * connects wait in `queue` and are sent once it does.
 */
#include "bridge/bridge_script.h"

#include <QFile>

namespace vask::bridge {

namespace {

// QWebChannel's client library stays private to this closure, so the page never holds the raw
// channel; every call still passes the router's checks in C++.
constexpr const char* kBootstrap = R"JS(
  var LABEL = 'main';
  var pending = new Map();
  var queue = [];
  var bridge = null;
  var nextCallId = 1;
  var listeners = new Map();
  var nextListenerId = 1;
  var callbacks = new Map();
  var nextCallbackId = 1;

  function settle(id, ok, payload) {
    var entry = pending.get(id);
    if (!entry) return;
    pending.delete(id);
    if (!ok) { entry.reject(String(payload)); return; }
    var value;
    try { value = payload === '' ? null : JSON.parse(payload); }
    catch (e) { entry.reject('invalid answer from the shell'); return; }
    entry.resolve(value);
  }

  function deliver(name, payloadJson) {
    var handlers = listeners.get(name);
    if (!handlers) return;
    var payload = null;
    try { payload = payloadJson ? JSON.parse(payloadJson) : null; } catch (e) { payload = null; }
    Array.from(handlers.entries()).forEach(function (pair) {
      try { pair[1]({ event: name, id: pair[0], payload: payload }); }
      catch (e) { console.error('[Vask:bridge] listener for ' + name + ' failed', e); }
    });
  }

  function send(call) {
    if (bridge) bridge.invoke(call.label, call.cmd, call.args, call.id);
    else queue.push(call);
  }

  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      if (typeof cmd !== 'string' || cmd.length === 0) { reject('invalid command name'); return; }
      var text;
      try { text = JSON.stringify(args === undefined ? {} : args); }
      catch (e) { reject('arguments for ' + cmd + ' are not serialisable'); return; }
      if (text === undefined) text = '{}';
      var id = nextCallId++;
      pending.set(id, { resolve: resolve, reject: reject });
      send({ label: LABEL, cmd: cmd, args: text, id: id });
    });
  }

  function unlisten(event, id) {
    var handlers = listeners.get(event);
    if (handlers) { handlers.delete(id); if (handlers.size === 0) listeners.delete(event); }
  }

  function listen(event, handler) {
    if (typeof event !== 'string' || typeof handler !== 'function') {
      return Promise.reject('listen needs an event name and a handler');
    }
    var id = nextListenerId++;
    if (!listeners.has(event)) listeners.set(event, new Map());
    listeners.get(event).set(id, handler);
    return Promise.resolve(function () { unlisten(event, id); });
  }

  function emit(event, payload) {
    return invoke('plugin:event|emit', { event: event, payload: payload === undefined ? null : payload }).then(function () {});
  }

  function transformCallback(callback, once) {
    var id = nextCallbackId++;
    callbacks.set(id, function (value) {
      if (once) callbacks.delete(id);
      if (typeof callback === 'function') return callback(value);
    });
    return id;
  }

  function connect() {
    if (typeof qt === 'undefined' || !qt.webChannelTransport) { setTimeout(connect, 5); return; }
    new QWebChannel(qt.webChannelTransport, function (channel) {
      bridge = channel.objects.vaskBridge;
      bridge.settled.connect(settle);
      bridge.shellEvent.connect(deliver);
      queue.splice(0).forEach(send);
    });
  }

  var internals = Object.freeze({
    invoke: invoke,
    transformCallback: transformCallback,
    runCallback: function (id, value) { var cb = callbacks.get(id); if (cb) cb(value); },
    metadata: Object.freeze({ currentWindow: Object.freeze({ label: LABEL }) }),
  });
  var api = Object.freeze({
    core: Object.freeze({ invoke: invoke }),
    event: Object.freeze({ listen: listen, unlisten: unlisten, emit: emit }),
  });
  Object.defineProperty(window, '__VASK_INTERNALS__', { value: internals, writable: false, configurable: false });
  Object.defineProperty(window, '__VASK__', { value: api, writable: false, configurable: false });
  connect();
)JS";

// Reads the QWebChannel client from the Qt resource path; if the file cannot be opened the result
// is empty, and QWebChannel is then undefined inside the closure.
QString webChannelLibrary() {
  QFile file(QStringLiteral(":/qtwebchannel/qwebchannel.js"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(file.readAll());
}

}  // namespace

// Putting the library and the bootstrap in one function keeps QWebChannel and every bootstrap
// variable local. The early return stops a second injection into the same document from calling
// defineProperty again on the non-configurable globals, which would throw.
QString bridgeScriptSource() {
  return QStringLiteral("(function () {\n'use strict';\nif (window.__VASK_INTERNALS__) return;\n") + webChannelLibrary() +
         QString::fromUtf8(kBootstrap) + QStringLiteral("\n})();\n");
}

}  // namespace vask::bridge
