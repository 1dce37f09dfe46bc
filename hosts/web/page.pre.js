// Runs inside the module before it starts: the module's instance, the player's storage in
// IndexedDB, the functions the host calls on the page (PageBridge.cpp).

// The module the page compiled as it downloaded (tessarion.html), made an instance here.
Module.instantiateWasm = function (imports, receiveInstance) {
  Module.tessarionCompiledWasm.then(function (module) {
    return WebAssembly.instantiate(module, imports).then(function (instance) {
      return {instance: instance, module: module};
    });
  }).then(function (made) {
    receiveInstance(made.instance, made.module);
  }, function (error) {
    err('tessarion: cannot start the module: ' + error);
    abort(error);
  });
  return {};
};

// The player's storage: read from IndexedDB into the file system before the game starts,
// and copied back each time the host asks.
(function () {
  let saving = false;
  let again = false;
  // Set when the saved storage could not be read: the file system then holds none or only
  // part of the player's files, and a copy would write that over the rest for good.
  let unread = false;

  // Read while the module still compiles (preInit runs as soon as this script has run;
  // preRun would wait for the module). The file system keeps its files in the module's
  // memory, which is made before the instance for this (IMPORTED_MEMORY in CMakeLists.txt).
  Module.preInit = Module.preInit || [];
  Module.preInit.push(function () {
    FS.mkdir('/storage');
    FS.mount(IDBFS, {}, '/storage');
    // The game starts only once the saved storage is back in place, or could not be.
    addRunDependency('tessarion-storage');
    // Once more after a failure, which may be of the moment.
    function read(triesLeft) {
      FS.syncfs(true, function (err) {
        if (err) {
          console.log('tessarion: cannot read the saved storage: ' + err);
          if (triesLeft > 0) return read(triesLeft - 1);
          unread = true;
          console.log('tessarion: nothing of this visit is saved, so that the saved ' +
                      'storage stays as it was');
        }
        removeRunDependency('tessarion-storage');
      });
    }
    read(1);
  });

  // How many copies into IndexedDB have finished; tests wait for it before a reload. When
  // the storage could not be read no copy is made: the count stays and the page is never
  // busy.
  Module.tessarionStorageSaves = 0;
  Module.tessarionStorageBusy = function () { return saving || again; };
  Module.tessarionSaveStorage = function () {
    if (unread) return;
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (err) {
      if (err) console.log('tessarion: cannot save the storage: ' + err);
      // A file the game replaced while the copy ran (no such file, errno 44) is copied by
      // the next one, made at once.
      if (err && err.errno === 44) again = true;
      saving = false;
      Module.tessarionStorageSaves++;
      if (again) {
        again = false;
        Module.tessarionSaveStorage();
      }
    });
  };
})();

Module.tessarionOpenLink = function (url) { window.open(url, '_blank', 'noopener'); };
Module.tessarionExited = function () {
  document.body.setAttribute('data-exited', 'true');
};

// Photos the player hands to the page (the photo button or a drop onto the page) are copied
// into the module's own memory, outside the saved storage, and handed to the host, which
// packs them as the desktop host packs a drop onto its window. items: the photos and
// folders, each {name, file} or {name, files}; a folder's name names the package. False
// when the game is not running yet or still packing the last ones.
(function () {
  const root = '/photos/';
  let copying = false;
  // A name the file system takes as one name, for a file the player's device names.
  function safeName(name, fallback) {
    const clean = String(name).replace(/[\/\\\u0000-\u001f\u007f]/g, '_');
    return clean === '' || clean === '.' || clean === '..' ? fallback : clean;
  }
  function copy(file, path) {
    return file.arrayBuffer().then(function (bytes) {
      FS.writeFile(path, new Uint8Array(bytes));
    }, function () {
      // Unreadable: left empty, so the packing names it as a file it could not use.
      FS.writeFile(path, new Uint8Array(0));
    });
  }
  Module.tessarionTakePhotos = function (items) {
    if (copying || !Module.calledRun || Module._tessarion_web_photos_busy()) {
      return Promise.resolve(false);
    }
    copying = true;
    FS.mkdirTree(root);
    const paths = [];
    const copies = [];
    items.forEach(function (item, i) {
      let path = root + safeName(item.name, 'photo');
      if (paths.indexOf(path) >= 0) path = root + i + ' ' + safeName(item.name, 'photo');
      paths.push(path);
      if (!item.files) {
        copies.push(copy(item.file, path));
        return;
      }
      FS.mkdir(path);
      const names = [];
      item.files.forEach(function (file) {
        const name = safeName(file.name, 'photo');
        if (names.indexOf(name) >= 0) return;
        names.push(name);
        copies.push(copy(file, path + '/' + name));
      });
    });
    return Promise.all(copies).then(function () {
      copying = false;
      Module._tessarion_web_take_photos();
      return true;
    });
  };
})();

// Input wakes the game's loop, which stops asking for animation frames while nothing moves
// (WebHost::tick). Seen first, on the way down to the canvas.
(function () {
  function wake() {
    if (Module.calledRun) Module._tessarion_web_wake();
  }
  ['pointerdown', 'pointermove', 'pointerup', 'mousedown', 'mousemove', 'mouseup', 'wheel',
   'touchstart', 'touchmove', 'touchend', 'touchcancel', 'keydown', 'keyup', 'resize']
      .forEach(function (type) {
        window.addEventListener(type, wake, {capture: true, passive: true});
      });
  document.addEventListener('visibilitychange', wake);
})();
