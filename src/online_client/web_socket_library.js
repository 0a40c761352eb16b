// The browser's WebSockets behind the web page's Connection (connection_web.cpp). A socket lives
// on the page's main thread, where the browser delivers its events: a call made on another
// thread is sent there to run (without waiting for it), and each event is handed to
// ts_socket_event, which queues it for the connection's own thread. Strings given to these
// functions were malloc'ed by the caller and are freed here; those handed to ts_socket_event are
// malloc'ed here and freed by it.
mergeInto(LibraryManager.library, {
  $TSSOCKETS__postset: 'TSSOCKETS.init();',
  $TSSOCKETS__deps: ['malloc', 'free'],
  $TSSOCKETS: {
    sockets: null,  // connection handle -> {socket, maxBytes}

    init: function() {
      TSSOCKETS.sockets = new Map();
    },

    // A string as a malloc'ed UTF-8 copy: [pointer, bytes without the closing zero].
    copy: function(text) {
      var bytes = lengthBytesUTF8(text);
      var out = _malloc(bytes + 1);
      stringToUTF8(text, out, bytes + 1);
      return [out, bytes];
    },

    // Kinds of event: 1 open; 2 a message (text, bytes); 3 closed (the browser's close code, its
    // reason as text); 4 a message above the limit came (the socket is closed).
    report: function(handle, kind, text, code) {
      var copied = text === null ? [0, 0] : TSSOCKETS.copy(text);
      Module['_ts_socket_event'](handle, kind, copied[0], copied[1], code);
    },

    forget: function(handle) {
      var entry = TSSOCKETS.sockets.get(handle);
      if (!entry) return;
      TSSOCKETS.sockets.delete(handle);
      entry.socket.onopen = entry.socket.onmessage = entry.socket.onclose = null;
      entry.socket.onerror = null;
      try { entry.socket.close(1000); } catch (error) {}
    },
  },

  ts_socket_open__proxy: 'async',
  ts_socket_open__deps: ['$TSSOCKETS', 'free'],
  ts_socket_open: function(handle, url, maxBytes) {
    var address = UTF8ToString(url);
    _free(url);
    TSSOCKETS.forget(handle);
    var socket;
    try {
      socket = new WebSocket(address);
    } catch (error) {  // an address the browser refuses (a ws:// one from an https page)
      TSSOCKETS.report(handle, 3, String(error.message || error), 0);
      return;
    }
    socket.binaryType = 'arraybuffer';
    var entry = {socket: socket, maxBytes: maxBytes};
    TSSOCKETS.sockets.set(handle, entry);
    var current = function() { return TSSOCKETS.sockets.get(handle) === entry; };
    socket.onopen = function() {
      if (current()) TSSOCKETS.report(handle, 1, null, 0);
    };
    socket.onmessage = function(event) {
      if (!current()) return;
      var text = typeof event.data === 'string' ? event.data
                                                : new TextDecoder().decode(event.data);
      if (lengthBytesUTF8(text) > entry.maxBytes) {
        TSSOCKETS.forget(handle);
        TSSOCKETS.report(handle, 4, null, 0);
        return;
      }
      TSSOCKETS.report(handle, 2, text, 0);
    };
    socket.onclose = function(event) {
      if (!current()) return;
      TSSOCKETS.sockets.delete(handle);
      TSSOCKETS.report(handle, 3, event.reason || '', event.code);
    };
  },

  ts_socket_send__proxy: 'async',
  ts_socket_send__deps: ['$TSSOCKETS', 'free'],
  ts_socket_send: function(handle, text, bytes) {
    var message = UTF8ToString(text, bytes);
    _free(text);
    var entry = TSSOCKETS.sockets.get(handle);
    if (entry && entry.socket.readyState === WebSocket.OPEN) entry.socket.send(message);
  },

  ts_socket_close__proxy: 'async',
  ts_socket_close__deps: ['$TSSOCKETS'],
  ts_socket_close: function(handle) {
    TSSOCKETS.forget(handle);
  },
});
