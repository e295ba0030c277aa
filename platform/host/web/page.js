// The page around the workshop and the converter: drive C: kept in the browser's
// storage (IndexedDB), files in and out, and tessarix's engine on dropped depth maps.
// For repeatable runs a test may give ?script=URL (an input script, as QMX_INPUT) and
// ?time=ISO (QMX_TIME).
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const $ = (id) => document.getElementById(id);
  const page = { ready: null, exitCode: null, workshop: null, tessarix: null, synced: 0 };
  window.qmxPage = page;

  function say(text) {
    const m = $('message');
    m.textContent = text;
    m.hidden = !text;
  }

  // ----- views ------------------------------------------------------------------
  function show(view) {
    $('workshop').hidden = view !== 'workshop';
    $('converter').hidden = view !== 'converter';
    $('show-workshop').classList.toggle('chosen', view === 'workshop');
    $('show-converter').classList.toggle('chosen', view === 'converter');
    if (view === 'workshop') $('screen').focus();
  }
  $('show-workshop').onclick = () => show('workshop');
  $('show-converter').onclick = () => show('converter');

  // ----- drive C: -----------------------------------------------------------------
  let FS = null;
  let syncing = false, syncAgain = false;
  let links = [];

  let driveRead = false;  // C: read from storage: only then is it stored again
  function persist() {
    if (!FS) return;
    if (!driveRead) { listFiles(); return; }  // nowhere to store it: only the list
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) say('The browser refused to keep the files of drive C: (' + err + '); they stay only until the page is closed.');
      else page.synced++;
      listFiles();
      if (syncAgain) { syncAgain = false; persist(); }
    });
  }
  // After the program's own turn: the write it closed, and a rename behind it, are done.
  const persistSoon = () => setTimeout(persist, 0);

  function listFiles() {
    const list = $('files');
    links.forEach((url) => URL.revokeObjectURL(url));
    links = [];
    list.textContent = '';
    let names = [];
    try { names = FS.readdir('/c').filter((n) => n !== '.' && n !== '..'); } catch (e) { return; }
    for (const name of names.sort()) {
      if ('/c/' + name === programFile) continue;  // put there afresh at each start
      let st;
      try { st = FS.stat('/c/' + name); } catch (e) { continue; }
      if (!FS.isFile(st.mode)) continue;
      const li = document.createElement('li');
      const a = document.createElement('a');
      a.textContent = name;
      a.download = name;
      a.href = '#';
      a.onclick = () => {
        try {
          const url = URL.createObjectURL(new Blob([FS.readFile('/c/' + name)]));
          links.push(url);
          a.href = url;
        } catch (e) {
          say(name + ' cannot be downloaded: ' + e);
          return false;
        }
        return true;
      };
      const size = document.createElement('span');
      size.textContent = st.size + ' bytes';
      li.append(a, size);
      list.append(li);
    }
  }

  // What the workshop can use: PCX pictures, its drawings and its settings file.
  function workshopFile(name, bytes) {
    const n = name.toUpperCase();
    if (n.endsWith('.PCX')) return bytes.length >= 128 && bytes[0] === 0x0A;
    return n.endsWith('.QMX') || n === 'QMX_DEMO.CFG';
  }

  async function roomFor(bytes) {
    if (!navigator.storage || !navigator.storage.estimate) return true;
    try {
      const e = await navigator.storage.estimate();
      return e.quota === undefined || e.quota - (e.usage || 0) > bytes * 2;
    } catch (err) { return true; }
  }

  async function takeFiles(files) {
    if (!FS) return;
    const problems = [];
    for (const file of files) {
      const name = file.name.replace(/[\\/]/g, '_');
      let bytes;
      try { bytes = new Uint8Array(await file.arrayBuffer()); } catch (e) { problems.push(name + ' cannot be read'); continue; }
      if (!workshopFile(name, bytes)) {
        problems.push(name + ' is not a PCX picture, a drawing (.QMX) or QMX_DEMO.CFG; it was not copied to C:');
        continue;
      }
      if (!(await roomFor(bytes.length))) { problems.push(name + ' is too large for the storage this page may use'); continue; }
      const path = '/c/' + name;
      let exists = false;
      try { FS.stat(path); exists = true; } catch (e) {}
      if (exists && !confirm('C: already has ' + name + '. Replace it?')) continue;
      // Written beside and then renamed: the older file stays whole until the new one is.
      const temp = '/c/.incoming-' + Date.now();
      try {
        FS.writeFile(temp, bytes);
        FS.rename(temp, path);
      } catch (e) {
        try { FS.unlink(temp); } catch (e2) {}
        problems.push(name + ' could not be stored (' + e + ')');
      }
    }
    say(problems.join('. '));
    persist();
  }

  $('open-files').onchange = (e) => { takeFiles([...e.target.files]); e.target.value = ''; };
  $('reset').onclick = () => {
    if (!FS || !confirm('Empty drive C: of this page? Every file on it is lost.')) return;
    for (const name of FS.readdir('/c')) {
      if (name === '.' || name === '..' || '/c/' + name === programFile) continue;
      try { FS.unlink('/c/' + name); } catch (e) {}
    }
    persist();
    say('Drive C: is empty. Reload the page to start the workshop afresh.');
  };

  // Drops: on the converter view a depth map, elsewhere files for C:.
  document.addEventListener('dragover', (e) => { e.preventDefault(); document.body.classList.add('dragging'); });
  document.addEventListener('dragleave', () => document.body.classList.remove('dragging'));
  document.addEventListener('drop', (e) => {
    e.preventDefault();
    document.body.classList.remove('dragging');
    const files = [...e.dataTransfer.files];
    if (!$('converter').hidden) chooseMap(files[0]);
    else takeFiles(files);
  });

  // ----- the workshop -----------------------------------------------------------
  function fetchScript(Module) {
    const url = params.get('script');
    if (!url) return;
    Module.addRunDependency('script');
    fetch(url).then((r) => r.text()).then((text) => {
      Module.FS.writeFile('/script.txt', text);
      Module.ENV.QMX_INPUT = '/script.txt';
      Module.removeRunDependency('script');
    });
  }

  const programFile = '/c/QMX_DEMO.EXE';

  function mountDriveC(Module) {
    FS = Module.FS;
    FS.mkdir('/c');
    const refused = (why) => say('The browser refuses this page its storage (' + why + '); drive C: lasts only until the page is closed.');
    const driveOpen = (err) => {
      if (err) refused(err);
      // The program file lies on C: as in a folder of its own natively, so that its
      // settings file is read and written beside it, on C:.
      try {
        FS.writeFile(programFile, FS.readFile('/app/QMX_DEMO.EXE'));
      } catch (e) {
        say('The program file cannot be put on drive C: (' + e + ').');
      }
      driveRead = !err;
      listFiles();
    };
    // Each file the program closes, renames or deletes on C: is stored at once.
    for (const op of ['close', 'rename', 'unlink']) {
      const plain = FS[op];
      FS[op] = function (...args) {
        const result = plain.apply(FS, args);
        persistSoon();
        return result;
      };
    }
    // A file the program keeps open (the printer port's) is stored, and listed, once
    // half a second has passed without a write to it.
    const plainWrite = FS.write;
    let quiet = null;
    FS.write = function (stream, ...args) {
      const written = plainWrite.call(FS, stream, ...args);
      if (stream.path && stream.path.startsWith('/c/')) {
        clearTimeout(quiet);
        quiet = setTimeout(persist, 500);
      }
      return written;
    };
    // Without IndexedDB (some private windows) C: is a folder in memory.
    let db = null;
    try { db = window.indexedDB; } catch (e) {}
    if (!db) {
      driveOpen('no IndexedDB');
      return;
    }
    FS.mount(FS.filesystems.IDBFS, {}, '/c');
    Module.addRunDependency('drive-c');
    FS.syncfs(true, (err) => {
      driveOpen(err);
      Module.removeRunDependency('drive-c');
    });
  }

  createWorkshop({
    canvas: $('screen'),
    thisProgram: programFile,
    noExitRuntime: false,
    print: (t) => console.log(t),
    printErr: (t) => console.warn(t),
    preRun: [(Module) => {
      Module.ENV.QMX_DRIVE_C = '/c';
      Module.ENV.QMX_LPT1 = '/c/PRINTER.PRN';
      Module.ENV.QMX_SNAPSHOTS = '/tmp';
      if (params.get('time')) Module.ENV.QMX_TIME = params.get('time');
      mountDriveC(Module);
      fetchScript(Module);
    }],
    onFrame: () => {
      if (page.ready === null) page.ready = performance.now();  // since the page was asked for
    },
    onExit: (code) => {
      page.exitCode = code;
      persist();
      say('The workshop has ended' + (code ? ' (exit code ' + code + ')' : '') + '. Reload the page to start it again.');
    },
  }).then((Module) => { page.workshop = Module; });
  $('screen').focus();

  // ----- the converter ------------------------------------------------------------
  let map = null, mapName = '';
  function chooseMap(file) {
    if (!file) return;
    map = file;
    mapName = file.name;
    $('map-name').textContent = file.name;
  }
  $('map-file').onchange = (e) => chooseMap(e.target.files[0]);

  // A decoded picture as tessarix reads a PGM (every pixel grey) or a PPM; transparency
  // darkens towards the background, as tessarix treats a PNG's.
  async function asNetpbm(file) {
    let bitmap;
    try {
      bitmap = await createImageBitmap(file, { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
    } catch (e) {
      throw new Error(file.name + ' is not a picture the browser can read');
    }
    const c = document.createElement('canvas');
    c.width = bitmap.width;
    c.height = bitmap.height;
    const g = c.getContext('2d', { willReadFrequently: true });
    g.drawImage(bitmap, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const n = c.width * c.height;
    let grey = true;
    for (let i = 0; i < n && grey; i++) grey = px[4 * i] === px[4 * i + 1] && px[4 * i] === px[4 * i + 2];
    const channels = grey ? 1 : 3;
    const header = new TextEncoder().encode((grey ? 'P5' : 'P6') + '\n' + c.width + ' ' + c.height + '\n255\n');
    const out = new Uint8Array(header.length + n * channels);
    out.set(header);
    let at = header.length;
    for (let i = 0; i < n; i++) {
      const a = px[4 * i + 3];
      for (let k = 0; k < channels; k++) out[at++] = Math.floor((px[4 * i + k] * a + 127) / 255);
    }
    return out;
  }

  // tessarix runs once per process, as on the command line: each conversion gets a
  // fresh instance of the module (compiled from the bytes fetched once).
  let tessarixWasm = null;
  page.convert = async function (mapBytes, args, patternBytes) {
    if (!tessarixWasm) tessarixWasm = await (await fetch('tessarix.wasm')).arrayBuffer();
    const errors = [];
    const T = await createTessarix({
      thisProgram: '/app/tessarix',
      wasmBinary: tessarixWasm,
      print: (t) => console.log(t),
      printErr: (t) => errors.push(t),
    });
    T.FS.mkdir('/work');
    T.FS.writeFile('/work/map.pnm', mapBytes);
    const argv = ['/work/map.pnm', '-o', '/work/out.png', '--reveal', '/work/reveal.png', ...args];
    if (patternBytes) {
      T.FS.writeFile('/work/pattern.pnm', patternBytes);
      argv.push('--pattern', '/work/pattern.pnm');
    }
    const code = T.callMain(argv);
    if (code !== 0) throw new Error(errors.join(' ').replace(/\/work\/map\.pnm: /g, '') || 'tessarix ended with code ' + code);
    // The module's C library gives new files the mode 0 (its umask); they are ours to read.
    const read = (f) => { T.FS.chmod(f, 0o644); return T.FS.readFile(f); };
    return { png: read('/work/out.png'), reveal: read('/work/reveal.png') };
  };

  function optionArgs() {
    const args = [];
    if (+$('strip').value) args.push('--strip', $('strip').value);
    if (+$('depth').value) args.push('--depth', $('depth').value);
    if ($('seed').value !== '') args.push('--seed', $('seed').value);
    if ($('cross-eyed').checked) args.push('--cross-eyed');
    if ($('fusion-dots').checked) args.push('--fusion-dots');
    args.push(...$('more-options').value.split(/\s+/).filter((s) => s));
    return args;
  }

  let shown = [];
  $('convert-form').onsubmit = async (e) => {
    e.preventDefault();
    if (!map) { say('Choose a depth map first.'); return; }
    try {
      const mapBytes = await asNetpbm(map);
      const pattern = $('pattern-file').files[0];
      const patternBytes = pattern ? await asNetpbm(pattern) : null;
      const started = performance.now();
          const result = await page.convert(mapBytes, optionArgs(), patternBytes);
      page.lastConversionMs = performance.now() - started;
      shown.forEach((u) => URL.revokeObjectURL(u));
      shown = [URL.createObjectURL(new Blob([result.png], { type: 'image/png' })),
               URL.createObjectURL(new Blob([result.reveal], { type: 'image/png' }))];
      $('stereogram').src = shown[0];
      $('reveal').src = shown[1];
      const link = $('download-png');
      link.href = shown[0];
      link.download = mapName.replace(/\.[^.]*$/, '') + '-stereogram.png';
      link.hidden = false;
      say('');
    } catch (err) {
      say(err.message || String(err));
    }
  };
})();
