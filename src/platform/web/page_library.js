// The browser side of the web backend: the canvas (Canvas 2D), pointer and key events, Web Audio,
// localStorage and the device's language. Called from C++ on the page's main thread only.
mergeInto(LibraryManager.library, {
  $TSWEB__postset: 'TSWEB.init();',
  $TSWEB__deps: ['malloc', 'free'],
  $TSWEB: {
    canvas: null,
    screen: null,   // the canvas's 2D context
    ctx: null,      // where shapes go now: the screen, or a picture being drawn
    target: null,   // the picture canvas being drawn, or null
    events: [],
    // Maps (made in init: the library's values are written out as plain data): browser pointer
    // id -> the game's pointer id; picture id -> canvas; picture and tint -> tinted canvas; text
    // fitting -> pixel size; clip id -> {rate, channels, samples, buffer}; voice id -> {clip,
    // loop, volume, source, gain, endsAt, pending}.
    pointers: null, pictures: null, tinted: null, fitted: null, clips: null, voices: null,
    audio: null,
    fontFamily: '"DejaVu Sans", sans-serif',

    init: function() {
      TSWEB.pointers = new Map();
      TSWEB.pictures = new Map();
      TSWEB.tinted = new Map();
      TSWEB.fitted = new Map();
      TSWEB.clips = new Map();
      TSWEB.voices = new Map();
      if (typeof document === 'undefined') return;  // a worker thread
      var canvas = document.getElementById('screen');
      if (!canvas) return;
      TSWEB.canvas = canvas;
      TSWEB.screen = canvas.getContext('2d', {alpha: false});
      TSWEB.ctx = TSWEB.screen;
      var gamePointer = function(e, down) {
        var known = TSWEB.pointers.get(e.pointerId);
        if (known !== undefined) return known;
        if (!down) return e.pointerType === 'mouse' ? 0 : -1;
        var id = 0;
        var used = new Set(TSWEB.pointers.values());
        while (used.has(id)) ++id;
        TSWEB.pointers.set(e.pointerId, id);
        return id;
      };
      var position = function(e) {
        var r = canvas.getBoundingClientRect();
        return [e.clientX - r.left, e.clientY - r.top, r.width, r.height];
      };
      canvas.addEventListener('pointerdown', function(e) {
        TSWEB.unlockAudio();
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        e.preventDefault();
        canvas.focus();
        try { canvas.setPointerCapture(e.pointerId); } catch (error) {}
        TSWEB.events.push({type: 1, id: gamePointer(e, true), at: position(e)});
      });
      canvas.addEventListener('pointermove', function(e) {
        var id = gamePointer(e, false);
        if (id < 0) return;
        TSWEB.events.push({type: 3, id: id, at: position(e)});
      });
      var up = function(e) {
        TSWEB.unlockAudio();
        if (e.pointerType === 'mouse' && e.button !== 0) return;
        var id = TSWEB.pointers.get(e.pointerId);
        if (id === undefined) return;
        TSWEB.pointers.delete(e.pointerId);
        TSWEB.events.push({type: 2, id: id, at: position(e)});
      };
      canvas.addEventListener('pointerup', up);
      canvas.addEventListener('pointercancel', up);
      canvas.addEventListener('contextmenu', function(e) { e.preventDefault(); });
      canvas.addEventListener('touchend', function() { TSWEB.unlockAudio(); });
      var named = ['Escape', 'F1', 'ContextMenu', 'ArrowUp', 'ArrowDown', 'ArrowLeft',
                   'ArrowRight', 'Enter', 'Tab', 'Backspace'];
      window.addEventListener('keydown', function(e) {
        TSWEB.unlockAudio();
        var shortcut = e.ctrlKey || e.altKey || e.metaKey;
        if (!shortcut && (named.indexOf(e.key) >= 0 || e.key.length === 1 ||
                          (e.key.length === 2 && e.key.codePointAt(0) > 0xFFFF)))
          e.preventDefault();
        TSWEB.events.push({type: 4, key: e.key, shift: e.shiftKey, repeat: e.repeat,
                           shortcut: shortcut});
      });
      // For the page's tests: where an object of the scene is (ts_web_locate), or null.
      Module['locate'] = function(path) {
        if (!runtimeInitialized) return null;  // the program is still loading
        var bytes = lengthBytesUTF8(path) + 1;
        var memory = _malloc(bytes + 40);
        stringToUTF8(path, memory, bytes);
        var out = (memory + bytes + 7) & ~7;
        var found = Module['_ts_web_locate'](memory, out);
        var box = found ? {x: HEAPF64[out >> 3], y: HEAPF64[(out >> 3) + 1],
                           width: HEAPF64[(out >> 3) + 2], height: HEAPF64[(out >> 3) + 3]}
                        : null;
        _free(memory);
        return box;
      };
      // For the page's tests: the name of the picture an object's image shows, or null.
      Module['pictureOf'] = function(path) {
        if (!runtimeInitialized) return null;
        var bytes = lengthBytesUTF8(path) + 1;
        var memory = _malloc(bytes + 256);
        stringToUTF8(path, memory, bytes);
        var found = Module['_ts_web_picture_of'](memory, memory + bytes, 256);
        var name = found ? UTF8ToString(memory + bytes) : null;
        _free(memory);
        return name;
      };
      window.addEventListener('pagehide', function() {
        if (Module['_ts_web_flush']) Module['_ts_web_flush']();
      });
      document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden' && Module['_ts_web_flush'])
          Module['_ts_web_flush']();
      });
    },

    color: function(r, g, b, a) {
      return 'rgba(' + r + ',' + g + ',' + b + ',' + (a / 255) + ')';
    },

    roundedPath: function(ctx, x, y, w, h, radius) {
      radius = Math.max(0, Math.min(radius, w / 2, h / 2));
      ctx.moveTo(x + radius, y);
      ctx.arcTo(x + w, y, x + w, y + h, radius);
      ctx.arcTo(x + w, y + h, x, y + h, radius);
      ctx.arcTo(x, y + h, x, y, radius);
      ctx.arcTo(x, y, x + w, y, radius);
      ctx.closePath();
    },

    font: function(px, bold) {
      return (bold ? 'bold ' : '') + px + 'px ' + TSWEB.fontFamily;
    },

    // The lines of `text` set at `px` (word-wrapped at `wrap` pixels when it is above 0), with
    // the block's size. Lines are 1.17 times the size apart, as the desktop sets them.
    layout: function(text, px, bold, wrap) {
      var ctx = TSWEB.screen;
      ctx.font = TSWEB.font(px, bold);
      var lines = [];
      text.split('\n').forEach(function(paragraph) {
        if (wrap <= 0 || ctx.measureText(paragraph).width <= wrap) {
          lines.push(paragraph);
          return;
        }
        var words = paragraph.split(' ');
        var line = '';
        words.forEach(function(word) {
          var trial = line === '' ? word : line + ' ' + word;
          if (line !== '' && ctx.measureText(trial).width > wrap) {
            lines.push(line);
            line = word;
          } else {
            line = trial;
          }
        });
        lines.push(line);
      });
      var width = 0;
      var widths = lines.map(function(line) {
        var w = ctx.measureText(line).width;
        width = Math.max(width, w);
        return w;
      });
      return {lines: lines, widths: widths, width: width, height: lines.length * px * 1.17};
    },

    fits: function(block, px, boxW, boxH, scale, hasLineFeed) {
      var line = px * 1.17 * scale;
      var oneLineBox = boxH < 2.8 * line;
      var wrapped = block.height * scale > 1.5 * line && !hasLineFeed;
      return block.width * scale <= boxW + 1 && block.height * scale <= boxH + 1 &&
             !(oneLineBox && wrapped);
    },

    unlockAudio: function() {
      if (TSWEB.audio) {
        if (TSWEB.audio.state === 'suspended') TSWEB.audio.resume();
        return;
      }
      var AudioContext = window.AudioContext || window.webkitAudioContext;
      // Browsers start sound only after the player has touched the page.
      if (!AudioContext || (navigator.userActivation && !navigator.userActivation.hasBeenActive))
        return;
      TSWEB.audio = new AudioContext();
      TSWEB.voices.forEach(function(voice, id) {
        if (voice.pending) TSWEB.startVoice(id, voice);
      });
    },

    clipBuffer: function(clip) {
      if (clip.buffer) return clip.buffer;
      var frames = Math.floor(clip.samples.length / clip.channels);
      if (frames <= 0) return null;
      var buffer = TSWEB.audio.createBuffer(clip.channels, frames, clip.rate);
      for (var c = 0; c < clip.channels; ++c) {
        var data = buffer.getChannelData(c);
        for (var i = 0; i < frames; ++i) data[i] = clip.samples[i * clip.channels + c];
      }
      clip.buffer = buffer;
      return buffer;
    },

    startVoice: function(id, voice) {
      var clip = TSWEB.clips.get(voice.clip);
      var buffer = clip && TSWEB.clipBuffer(clip);
      voice.pending = false;
      if (!buffer) return;
      var source = TSWEB.audio.createBufferSource();
      source.buffer = buffer;
      source.loop = voice.loop;
      var gain = TSWEB.audio.createGain();
      gain.gain.value = voice.volume;
      source.connect(gain).connect(TSWEB.audio.destination);
      source.onended = function() {
        if (TSWEB.voices.get(id) === voice) TSWEB.voices.delete(id);
      };
      source.start();
      voice.source = source;
      voice.gain = gain;
      voice.endsAt = TSWEB.audio.currentTime + buffer.duration;
    },
  },

  ts_web_canvas_css_size__deps: ['$TSWEB'],
  ts_web_canvas_css_size: function(out) {
    var canvas = TSWEB.canvas;
    var r = canvas ? canvas.getBoundingClientRect() : {width: 1, height: 1};
    HEAPF64[out >> 3] = r.width;
    HEAPF64[(out >> 3) + 1] = r.height;
    HEAPF64[(out >> 3) + 2] = window.devicePixelRatio || 1;
  },

  ts_web_set_canvas_size__deps: ['$TSWEB'],
  ts_web_set_canvas_size: function(w, h) {
    if (!TSWEB.canvas) return;
    if (TSWEB.canvas.width !== w) TSWEB.canvas.width = w;
    if (TSWEB.canvas.height !== h) TSWEB.canvas.height = h;
  },

  // The next event of the page: 0 none; 1, 2, 3 a pointer down, up, moved (id, x, y, css width,
  // css height in out[0..4]); 4 a key (its name in `key`, shift, repeat, shortcut in out[0..2]).
  ts_web_next_event__deps: ['$TSWEB'],
  ts_web_next_event: function(out, key, keyBytes) {
    var e = TSWEB.events.shift();
    if (!e) return 0;
    var f = out >> 3;
    if (e.type === 4) {
      stringToUTF8(e.key, key, keyBytes);
      HEAPF64[f] = e.shift ? 1 : 0;
      HEAPF64[f + 1] = e.repeat ? 1 : 0;
      HEAPF64[f + 2] = e.shortcut ? 1 : 0;
    } else {
      HEAPF64[f] = e.id;
      for (var i = 0; i < 4; ++i) HEAPF64[f + 1 + i] = e.at[i];
    }
    return e.type;
  },

  // The page's own address: its scheme ("https:") and host ("example.org:8080" without the
  // port: "example.org"; an IPv6 host in brackets), and a parameter of its query ('' when it has
  // none), each as UTF-8 cut to its buffer.
  ts_web_page_address: function(protocol, protocolBytes, host, hostBytes) {
    stringToUTF8(location.protocol, protocol, protocolBytes);
    stringToUTF8(location.hostname, host, hostBytes);
  },

  ts_web_query_parameter: function(name, out, bytes) {
    var value = null;
    try { value = new URLSearchParams(location.search).get(UTF8ToString(name)); } catch (error) {}
    stringToUTF8(value === null ? '' : value, out, bytes);
  },

  ts_web_languages: function(out, bytes) {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                   : [navigator.language || ''];
    stringToUTF8(list.join(','), out, bytes);
  },

  ts_web_prefers_reduced_motion: function() {
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches
        ? 1 : 0;
  },

  ts_web_begin__deps: ['$TSWEB'],
  ts_web_begin: function(r, g, b) {
    var ctx = TSWEB.screen;
    if (!ctx) return;
    TSWEB.ctx = ctx;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    var clear = TSWEB.color(r, g, b, 255);
    // The page around the canvas (and the browser's bar, where it takes the page's colour)
    // follows the game's background, dark theme included.
    if (clear !== TSWEB.pageColor) {
      TSWEB.pageColor = clear;
      document.body.style.background = clear;
      var meta = document.querySelector('meta[name="theme-color"]');
      if (meta) meta.setAttribute('content', clear);
    }
    ctx.fillStyle = clear;
    ctx.fillRect(0, 0, TSWEB.canvas.width, TSWEB.canvas.height);
  },

  ts_web_end__deps: ['$TSWEB'],
  ts_web_end: function(frame) {
    if (typeof window.onPageFrame === 'function') window.onPageFrame(frame);
  },

  ts_web_rect__deps: ['$TSWEB'],
  ts_web_rect: function(x, y, w, h, radius, r, g, b, a, rotation) {
    var ctx = TSWEB.ctx;
    if (!ctx || a === 0) return;
    ctx.fillStyle = TSWEB.color(r, g, b, a);
    if (rotation === 0 && radius < 0.5) {
      ctx.fillRect(x, y, w, h);
      return;
    }
    ctx.save();
    ctx.translate(x + w / 2, y + h / 2);
    ctx.rotate(rotation * Math.PI / 180);
    ctx.beginPath();
    TSWEB.roundedPath(ctx, -w / 2, -h / 2, w, h, radius);
    ctx.fill();
    ctx.restore();
  },

  ts_web_disc__deps: ['$TSWEB'],
  ts_web_disc: function(x, y, radius, r, g, b, a) {
    var ctx = TSWEB.ctx;
    if (!ctx || a === 0 || !(radius > 0)) return;
    ctx.fillStyle = TSWEB.color(r, g, b, a);
    ctx.beginPath();
    ctx.arc(x, y, radius, 0, 2 * Math.PI);
    ctx.fill();
  },

  // A thick line with round caps whose width goes from wa at (ax, ay) to wb at (bx, by): the
  // two end discs and the band between them, filled as one shape.
  ts_web_line__deps: ['$TSWEB'],
  ts_web_line: function(ax, ay, bx, by, wa, wb, r, g, b, a) {
    var ctx = TSWEB.ctx;
    if (!ctx || a === 0) return;
    var dx = bx - ax, dy = by - ay, length = Math.hypot(dx, dy);
    if (!(length > 0)) return;
    var nx = -dy / length, ny = dx / length, ra = wa / 2, rb = wb / 2;
    ctx.fillStyle = TSWEB.color(r, g, b, a);
    ctx.beginPath();
    ctx.moveTo(ax + nx * ra, ay + ny * ra);
    ctx.lineTo(bx + nx * rb, by + ny * rb);
    ctx.lineTo(bx - nx * rb, by - ny * rb);
    ctx.lineTo(ax - nx * ra, ay - ny * ra);
    ctx.closePath();
    ctx.moveTo(ax + ra, ay);
    ctx.arc(ax, ay, ra, 0, 2 * Math.PI);
    ctx.moveTo(bx + rb, by);
    ctx.arc(bx, by, rb, 0, 2 * Math.PI);
    ctx.fill('nonzero');
  },

  ts_web_arc__deps: ['$TSWEB'],
  ts_web_arc: function(x, y, radius, thickness, start, sweep, r, g, b, a) {
    var ctx = TSWEB.ctx;
    if (!ctx || a === 0 || !(radius > 0) || sweep === 0) return;
    var full = Math.abs(sweep) >= 360;
    ctx.strokeStyle = TSWEB.color(r, g, b, a);
    ctx.lineWidth = thickness;
    ctx.lineCap = full ? 'butt' : 'round';
    ctx.beginPath();
    var from = start * Math.PI / 180;
    ctx.arc(x, y, radius, from, full ? from + 2 * Math.PI : from + sweep * Math.PI / 180,
            sweep < 0);
    ctx.stroke();
  },

  // A text in its box (align: 0 left, 1 centre, 2 right), centred vertically, enlarged by
  // `scale`; with minPx above 0 it shrinks down to minPx to fit the box. Returns the size used.
  ts_web_text__deps: ['$TSWEB'],
  ts_web_text: function(textPtr, textBytes, px, bold, wrap, align, bx, by, bw, bh, r, g, b, a,
                        scale, caret, minPx, caretR, caretG, caretB) {
    var ctx = TSWEB.ctx;
    if (!ctx || a === 0) return px;
    var text = UTF8ToString(textPtr, textBytes);
    if (minPx > 0 && minPx < px) {
      var key = [text, px, bold, wrap, Math.round(bh / scale), Math.round(bw / scale), minPx]
                    .join('\u0001');
      var known = TSWEB.fitted.get(key);
      if (known === undefined) {
        if (TSWEB.fitted.size > 4096) TSWEB.fitted.clear();  // texts typed or counted up
        var hasLineFeed = text.indexOf('\n') >= 0;
        known = px;
        while (known > minPx &&
               !TSWEB.fits(TSWEB.layout(text, known, bold, wrap), known, bw, bh, scale,
                           hasLineFeed))
          --known;
        TSWEB.fitted.set(key, known);
      }
      px = known;
    }
    var block = TSWEB.layout(text, px, bold, wrap);
    var lineHeight = px * 1.17 * scale;
    var w = block.width * scale, h = text === '' ? lineHeight : block.height * scale;
    var x = bx;
    if (align === 1) x += (bw - w) / 2;
    if (align === 2) x += bw - w;
    var y = by + (bh - h) / 2;
    if (text !== '') {
      ctx.save();
      ctx.font = TSWEB.font(px, bold);
      ctx.fillStyle = TSWEB.color(r, g, b, a);
      ctx.textBaseline = 'alphabetic';
      ctx.translate(x, y);
      ctx.scale(scale, scale);
      block.lines.forEach(function(line, i) {
        var lx = align === 1 ? (block.width - block.widths[i]) / 2
                 : align === 2 ? block.width - block.widths[i] : 0;
        // DejaVu Sans rises 0.928 of its size above the baseline.
        ctx.fillText(line, lx, i * px * 1.17 + px * 0.928 + px * 0.03);
      });
      ctx.restore();
    }
    if (caret) {
      var caretX = text !== '' ? x + w + Math.max(2, h * 0.08) : x;
      ctx.fillStyle = TSWEB.color(caretR, caretG, caretB, a);
      ctx.fillRect(caretX, y + h * 0.12, Math.max(1.5, h * 0.05), h * 0.76);
    }
    return px;
  },

  ts_web_picture_known__deps: ['$TSWEB'],
  ts_web_picture_known: function(id) {
    return TSWEB.pictures.has(id) ? 1 : 0;
  },

  ts_web_picture_upload__deps: ['$TSWEB'],
  ts_web_picture_upload: function(id, w, h, rgba) {
    var canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    var image = new ImageData(w, h);
    image.data.set(HEAPU8.subarray(rgba, rgba + w * h * 4));
    canvas.getContext('2d').putImageData(image, 0, 0);
    TSWEB.pictures.set(id, canvas);
  },

  ts_web_picture_forget__deps: ['$TSWEB'],
  ts_web_picture_forget: function(id) {
    TSWEB.pictures.delete(id);
    TSWEB.tinted.forEach(function(value, key) {
      if (key.startsWith(id + ':')) TSWEB.tinted.delete(key);
    });
  },

  ts_web_picture__deps: ['$TSWEB'],
  ts_web_picture: function(id, x, y, w, h, r, g, b, a, rotation) {
    var ctx = TSWEB.ctx;
    var image = TSWEB.pictures.get(id);
    if (!ctx || !image || a === 0) return;
    if (r !== 255 || g !== 255 || b !== 255) {
      // The tint multiplies the picture's colours, as on the desktop.
      var key = id + ':' + r + ',' + g + ',' + b;
      var tinted = TSWEB.tinted.get(key);
      if (!tinted) {
        tinted = document.createElement('canvas');
        tinted.width = image.width;
        tinted.height = image.height;
        var t = tinted.getContext('2d');
        t.drawImage(image, 0, 0);
        t.globalCompositeOperation = 'multiply';
        t.fillStyle = TSWEB.color(r, g, b, 255);
        t.fillRect(0, 0, image.width, image.height);
        t.globalCompositeOperation = 'destination-in';
        t.drawImage(image, 0, 0);
        TSWEB.tinted.set(key, tinted);
      }
      image = tinted;
    }
    ctx.save();
    ctx.globalAlpha = a / 255;
    ctx.imageSmoothingEnabled = true;
    ctx.translate(x + w / 2, y + h / 2);
    if (rotation !== 0) ctx.rotate(rotation * Math.PI / 180);
    ctx.drawImage(image, -w / 2, -h / 2, w, h);
    ctx.restore();
  },

  // Drawings made into pixels: shapes go to a fresh canvas of the picture's size until
  // ts_web_drawing_end copies its pixels out.
  ts_web_drawing_begin__deps: ['$TSWEB'],
  ts_web_drawing_begin: function(w, h, cornerRadius) {
    var canvas = document.createElement('canvas');
    canvas.width = w;
    canvas.height = h;
    TSWEB.target = canvas;
    TSWEB.ctx = canvas.getContext('2d', {willReadFrequently: true});
    if (cornerRadius > 0) {
      TSWEB.ctx.beginPath();
      TSWEB.roundedPath(TSWEB.ctx, 0, 0, w, h, cornerRadius);
      TSWEB.ctx.clip();
    }
  },

  ts_web_drawing_end__deps: ['$TSWEB'],
  ts_web_drawing_end: function(rgba) {
    var canvas = TSWEB.target;
    if (canvas) {
      var pixels = TSWEB.ctx.getImageData(0, 0, canvas.width, canvas.height).data;
      HEAPU8.set(pixels, rgba);
    }
    TSWEB.target = null;
    TSWEB.ctx = TSWEB.screen;
  },

  ts_web_audio_clip__deps: ['$TSWEB'],
  ts_web_audio_clip: function(id, rate, channels, samples, count) {
    TSWEB.clips.set(id, {rate: rate, channels: channels,
                         samples: HEAPF32.slice(samples >> 2, (samples >> 2) + count)});
  },

  // Starts a voice; before the player has touched the page a looping voice waits for the sound
  // to start and a one-shot is dropped (0).
  ts_web_audio_play__deps: ['$TSWEB'],
  ts_web_audio_play: function(id, clip, loop, volume) {
    var voice = {clip: clip, loop: !!loop, volume: volume, pending: true};
    if (!TSWEB.audio || TSWEB.audio.state !== 'running') {
      if (!loop && !TSWEB.audio) return 0;
      TSWEB.voices.set(id, voice);
      if (TSWEB.audio) TSWEB.startVoice(id, voice);
      return 1;
    }
    TSWEB.voices.set(id, voice);
    TSWEB.startVoice(id, voice);
    return 1;
  },

  ts_web_audio_stop__deps: ['$TSWEB'],
  ts_web_audio_stop: function(id) {
    var voice = TSWEB.voices.get(id);
    if (!voice) return;
    TSWEB.voices.delete(id);
    if (voice.source) {
      try { voice.source.stop(); } catch (error) {}
    }
  },

  ts_web_audio_playing__deps: ['$TSWEB'],
  ts_web_audio_playing: function(id) {
    var voice = TSWEB.voices.get(id);
    if (!voice) return 0;
    if (voice.pending || voice.loop) return 1;
    return TSWEB.audio && TSWEB.audio.currentTime < voice.endsAt ? 1 : 0;
  },

  ts_web_audio_volume__deps: ['$TSWEB'],
  ts_web_audio_volume: function(id, volume) {
    var voice = TSWEB.voices.get(id);
    if (!voice) return;
    voice.volume = volume;
    if (voice.gain) voice.gain.gain.value = volume;
  },

  ts_web_storage_keys: function() {
    var keys = [];
    try {
      for (var i = 0; i < localStorage.length; ++i) keys.push(localStorage.key(i));
    } catch (error) {}
    var text = keys.join('\n');
    var bytes = lengthBytesUTF8(text) + 1;
    var out = _malloc(bytes);
    stringToUTF8(text, out, bytes);
    return out;
  },
  ts_web_storage_keys__deps: ['malloc'],

  ts_web_storage_get: function(key) {
    var value = null;
    try { value = localStorage.getItem(UTF8ToString(key)); } catch (error) {}
    if (value === null) return 0;
    var bytes = lengthBytesUTF8(value) + 1;
    var out = _malloc(bytes);
    stringToUTF8(value, out, bytes);
    return out;
  },
  ts_web_storage_get__deps: ['malloc'],

  ts_web_storage_set: function(key, value, valueBytes) {
    try {
      localStorage.setItem(UTF8ToString(key), UTF8ToString(value, valueBytes));
      return 1;
    } catch (error) {
      return 0;
    }
  },

  ts_web_storage_remove: function(key) {
    try { localStorage.removeItem(UTF8ToString(key)); } catch (error) {}
  },

  // The time one frame of the game took (milliseconds), kept for the page's benchmarks: the last
  // 600 are Module.frameTimes().
  ts_web_frame_time__deps: ['$TSWEB'],
  ts_web_frame_time: function(ms) {
    if (!TSWEB.frameTimes) {
      TSWEB.frameTimes = [];
      Module['frameTimes'] = function() { return TSWEB.frameTimes.slice(); };
    }
    TSWEB.frameTimes.push(ms);
    if (TSWEB.frameTimes.length > 600) TSWEB.frameTimes.shift();
  },

  ts_web_closed: function() {
    if (typeof window.onPageClosed === 'function') window.onPageClosed();
  },
});
