// The browser's side of the platform, as C functions the game calls (see WebPlatform.h).
// The page (index.html) sets Module.swHeld and listens on Module.swOnStopped / swOnSaved.
mergeInto(LibraryManager.library, {
  $SwWeb: {
    installed: false,
    syncing: false,
    again: false,
    channel: null,
    // Writes the save folder (MEMFS) through to IndexedDB; one write at a time, the last
    // change never left behind.
    persist: function() {
      if (SwWeb.syncing) { SwWeb.again = true; return; }
      SwWeb.syncing = true;
      FS.syncfs(false, function(err) {
        SwWeb.syncing = false;
        if (err) console.error('stormwing: saved data could not be written to the browser storage: ' + err);
        if (SwWeb.again) { SwWeb.again = false; SwWeb.persist(); return; }
        if (Module['swOnSaved']) Module['swOnSaved'](!err);
      });
    },
    angle: function() {
      if (screen.orientation && typeof screen.orientation.angle === 'number') return screen.orientation.angle;
      return typeof window.orientation === 'number' ? window.orientation : 0;
    },
  },

  sw_web_install__deps: ['$SwWeb'],
  sw_web_install: function() {
    if (SwWeb.installed) return;
    SwWeb.installed = true;
    window.addEventListener('devicemotion', function(e) {
      var g = e.accelerationIncludingGravity;
      if (!g || g.x === null || g.y === null || g.z === null) return;
      Module['swMotionSeen'] = true;
      _sw_web_motion(g.x, g.y, g.z);
    });
    var turned = function() { _sw_web_orientation(SwWeb.angle()); };
    if (screen.orientation && screen.orientation.addEventListener)
      screen.orientation.addEventListener('change', turned);
    else
      window.addEventListener('orientationchange', turned);
    turned();
    // The back gesture walks the page's history: one step of our own is kept on top, so that
    // going back presses the game's back key instead of leaving the game.
    history.pushState({stormwing: true}, '');
    window.addEventListener('popstate', function() {
      history.pushState({stormwing: true}, '');
      _sw_web_back();
    });
    // Another tab of the game saved something: apply it here too, so that whichever tab writes
    // the storage last writes both tabs' progress.
    if (typeof BroadcastChannel === 'function') {
      SwWeb.channel = new BroadcastChannel('stormwing-saved-data');
      SwWeb.channel.onmessage = function(m) {
        var d = m.data;
        if (!d || typeof d.key !== 'string' || typeof d.value !== 'number') return;
        var key = allocateUTF8(d.key);
        _sw_web_saved_elsewhere(key, d.value | 0, d.deleted ? 1 : 0);
        _free(key);
      };
    }
    window.addEventListener('pagehide', function() { SwWeb.persist(); });
  },

  sw_web_open_url: function(url) {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  },

  sw_web_stopped: function() {
    if (Module['swOnStopped']) Module['swOnStopped']();
  },

  sw_web_saved__deps: ['$SwWeb'],
  sw_web_saved: function(key, value, deleted) {
    SwWeb.persist();
    if (SwWeb.channel) SwWeb.channel.postMessage({key: UTF8ToString(key), value: value, deleted: !!deleted});
  },

  sw_web_persist__deps: ['$SwWeb'],
  sw_web_persist: function() { SwWeb.persist(); },

  sw_web_page_visible: function() { return document.visibilityState === 'hidden' ? 0 : 1; },
  sw_web_page_held: function() { return Module['swHeld'] ? 1 : 0; },
});
