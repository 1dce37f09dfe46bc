// The resources the page fetches later (hosts/web/CMakeLists.txt packs them): the host asks
// for them once the splash and the main menu are drawn, they are fetched again and again until
// they come, and the game is told when they are in place. tessarion.html names the package
// in Module.tessarionRestPackage, and holds the fetch while Module.tessarionHoldResources is
// set, until Module.tessarionReleaseResources() (the browser tests hold it); once the files
// are in place, Module.tessarionResourcesInPlace is true.
(function () {
  const kFirstRetryMs = 500;
  const kLongestRetryMs = 8000;
  let asked = false;
  let held = !!Module.tessarionHoldResources;

  function fetchData(name, retryMs, done) {
    fetch(name, {credentials: 'same-origin'}).then(function (response) {
      if (!response.ok) throw new Error(response.status + ' ' + response.statusText);
      return response.arrayBuffer();
    }).then(done, function (error) {
      console.log('tessarion: cannot fetch ' + name + ' (' + error + '), trying again');
      setTimeout(function () {
        fetchData(name, Math.min(2 * retryMs, kLongestRetryMs), done);
      }, retryMs);
    });
  }

  // The packer's script finds the fetched bytes here instead of fetching them itself, and
  // puts the files in place as soon as it runs, since the module is already running.
  function install(name, bytes) {
    Module.getPreloadedPackage = function (remoteName) {
      return remoteName === name + '.data' ? bytes : null;
    };
    const script = document.createElement('script');
    script.src = name + '.js';
    script.onload = function () {
      Module.getPreloadedPackage = null;
      Module.tessarionResourcesInPlace = true;
      Module._tessarion_web_resources_arrived();
    };
    script.onerror = function () {
      setTimeout(function () { install(name, bytes); }, kFirstRetryMs);
    };
    document.body.appendChild(script);
  }

  function start() {
    const name = Module.tessarionRestPackage;
    fetchData(name + '.data', kFirstRetryMs, function (bytes) { install(name, bytes); });
  }

  Module.tessarionResourcesPending = function () { return !!Module.tessarionRestPackage; };
  Module.tessarionFetchResources = function () {
    if (asked) return;
    asked = true;
    if (!held) start();
  };
  Module.tessarionReleaseResources = function () {
    if (!held) return;
    held = false;
    if (asked) start();
  };
})();
