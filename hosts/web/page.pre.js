// Runs inside the module before it starts: the player's storage in IndexedDB, the
// functions the host calls on the page (PageBridge.cpp).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/storage');
  FS.mount(IDBFS, {}, '/storage');
  // The game starts only once the saved storage is back in place.
  addRunDependency('tessarion-storage');
  FS.syncfs(true, function (err) {
    if (err) console.log('tessarion: cannot read the saved storage: ' + err);
    removeRunDependency('tessarion-storage');
  });
});

(function () {
  let saving = false;
  let again = false;
  // How many copies into IndexedDB have finished; tests wait for it before a reload.
  Module.tessarionStorageSaves = 0;
  Module.tessarionStorageBusy = function () { return saving || again; };
  Module.tessarionSaveStorage = function () {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (err) {
      if (err) console.log('tessarion: cannot save the storage: ' + err);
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
Module.tessarionShowMessage = function (text, title) {
  window.alert(title ? title + '\n\n' + text : text);
};
Module.tessarionExited = function () {
  document.body.setAttribute('data-exited', 'true');
};
