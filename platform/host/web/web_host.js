// The page's side of the browser host (web_host.cpp): input events queued from the
// canvas, the picture put on it, and beeps through Web Audio. The page (page.js)
// gives the canvas as Module.canvas.
mergeInto(LibraryManager.library, {
  $qmxPage: {
    events: [],
    scripted: false,
    audio: null,
    image: null,
    context: null,
    // Keys the browser keeps for itself: the program has no use for them.
    browserKey: function (e) {
      return e.metaKey || e.code === 'F11' || e.code === 'F12' || (e.ctrlKey && e.shiftKey);
    },
    modifiers: function (e, held) {
      var m = 0;
      if (held.ShiftLeft) m |= 1;
      if (held.ShiftRight) m |= 2;
      if (e.shiftKey && !(m & 3)) m |= 1;
      if (e.ctrlKey) m |= 4;
      if (e.altKey) m |= 8;
      if (e.getModifierState && e.getModifierState('NumLock')) m |= 16;
      if (e.getModifierState && e.getModifierState('CapsLock')) m |= 32;
      return m;
    },
    place: function (canvas, e) {
      var r = canvas.getBoundingClientRect();
      var fx = Math.floor((e.clientX - r.left) / Math.max(r.width, 1) * 65536);
      var fy = Math.floor((e.clientY - r.top) / Math.max(r.height, 1) * 65536);
      return [Math.min(Math.max(fx, 0), 65535), Math.min(Math.max(fy, 0), 65535)];
    },
    startAudio: function () {
      if (qmxPage.audio) {
        if (qmxPage.audio.state === 'suspended') qmxPage.audio.resume();
        return;
      }
      var Context = window.AudioContext || window.webkitAudioContext;
      if (Context) qmxPage.audio = new Context();
    },
  },

  qmx_page_open__deps: ['$qmxPage'],
  qmx_page_open: function (scripted) {
    var canvas = Module['canvas'];
    qmxPage.scripted = !!scripted;
    qmxPage.context = canvas.getContext('2d');
    var held = {};
    var push = function (ev) { qmxPage.events.push(ev); };
    canvas.addEventListener('keydown', function (e) {
      qmxPage.startAudio();
      if (qmxPage.browserKey(e)) return;
      if (e.code === 'ShiftLeft' || e.code === 'ShiftRight') held[e.code] = true;
      e.preventDefault();
      push({kind: 1, mods: qmxPage.modifiers(e, held), code: e.code, key: e.key});
    });
    canvas.addEventListener('keyup', function (e) {
      if (e.code === 'ShiftLeft' || e.code === 'ShiftRight') held[e.code] = false;
      if (qmxPage.browserKey(e)) return;
      e.preventDefault();
      push({kind: 2, mods: qmxPage.modifiers(e, held), code: e.code, key: e.key});
    });
    canvas.addEventListener('blur', function () { held = {}; push({kind: 2, mods: 0, code: '', key: ''}); });
    canvas.addEventListener('mousemove', function (e) {
      var p = qmxPage.place(canvas, e);
      push({kind: 3, x: p[0], y: p[1]});
    });
    canvas.addEventListener('mousedown', function (e) {
      canvas.focus();
      qmxPage.startAudio();
      e.preventDefault();
      var p = qmxPage.place(canvas, e);
      push({kind: 4, x: p[0], y: p[1], button: e.button});
    });
    window.addEventListener('mouseup', function (e) {
      var p = qmxPage.place(canvas, e);
      push({kind: 5, x: p[0], y: p[1], button: e.button});
    });
    canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  },

  qmx_page_close: function () {},

  qmx_page_next_event__deps: ['$qmxPage'],
  qmx_page_next_event: function (fields, code, codeSize, key, keySize) {
    var ev = qmxPage.events.shift();
    if (!ev) return 0;
    HEAP32[(fields >> 2) + 0] = ev.kind;
    HEAP32[(fields >> 2) + 1] = ev.mods || 0;
    HEAP32[(fields >> 2) + 2] = ev.x || 0;
    HEAP32[(fields >> 2) + 3] = ev.y || 0;
    HEAP32[(fields >> 2) + 4] = ev.button || 0;
    stringToUTF8(ev.code || '', code, codeSize);
    stringToUTF8(ev.key || '', key, keySize);
    return 1;
  },

  qmx_page_events_waiting__deps: ['$qmxPage'],
  qmx_page_events_waiting: function () { return qmxPage.events.length; },

  qmx_page_show__deps: ['$qmxPage'],
  qmx_page_show: function (rgba, width, height) {
    var canvas = Module['canvas'];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      qmxPage.image = null;
    }
    if (!qmxPage.image) qmxPage.image = qmxPage.context.createImageData(width, height);
    qmxPage.image.data.set(HEAPU8.subarray(rgba, rgba + width * height * 4));
    qmxPage.context.putImageData(qmxPage.image, 0, 0);
    if (Module['onFrame']) Module['onFrame'](width, height);
  },

  qmx_page_beep__deps: ['$qmxPage'],
  qmx_page_beep: function (hz, ms) {
    var audio = qmxPage.audio;
    if (!audio || audio.state !== 'running') return;
    var osc = audio.createOscillator();
    var gain = audio.createGain();
    osc.type = 'square';
    osc.frequency.value = hz;
    gain.gain.value = 0.1;
    osc.connect(gain);
    gain.connect(audio.destination);
    var t = audio.currentTime;
    osc.start(t);
    osc.stop(t + ms / 1000);
  },
});
