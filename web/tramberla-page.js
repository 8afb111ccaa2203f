// The page around the game (tramberla.js, built from the same C++ as the
// desktop's): the browser's storage for the results, the one tab that may
// play, the window's size, full screen, the goodbye, and the leaderboard to
// download or upload.
//
// What the page keeps stable for whoever drives it (the browser tests):
//   dist/tramberla-web/index.html; the canvas has id "canvas" and fills the
//   window.
//   window.tramberla = {
//     ready,       // true once the first frame is on the screen
//     frames,      // frames presented so far
//     splashShownAt,// performance.now() when the browser first painted the
//                  // page's own splash picture (0 if unknown), once the
//                  // game's first frame took its place
//     firstFrameAt,// performance.now() when the game presented its first frame
//     laterArrived,// "" while the card faces and the sounds are on their
//                  // way, then "ok" or "failed"
//     state,       // "playing" | "goodbye"
//     storage,     // "ok" | "refused" (results kept in this browser or not)
//     secondTab,   // true when another tab holds the game's data
//     lastSync,    // write-throughs to the browser's storage finished
//     tuneFetched, // names of the tunes fetched so far ("07.ogg", ...)
//     frameMs,     // milliseconds the game took to draw and present each of
//                  // its last 100 frames
//     error,       // the report of an error that stopped the game, or ""
//   };
//   Elements: goodbye button "again", download link "download", upload input
//   "upload", full-screen button "fullscreen", notice "notice"; for a player
//   without a keyboard, while the start screen waits: the name field "name"
//   over the game's name box and the button "play".
"use strict";

var tramberla = {
  ready: false,
  frames: 0,
  splashShownAt: 0,
  firstFrameAt: 0,
  laterArrived: "",
  state: "playing",
  storage: "ok",
  secondTab: false,
  lastSync: 0,
  tuneFetched: [],
  error: "",
  frameMs: [],
};
window.tramberla = tramberla;

(function () {
  // The player's data folder as the game knows it (src/sdl/web_main.cpp):
  // its Dati folder is the browser's storage.
  const kDati = "/browser/Tramberla/Dati";
  const kLeaderboard = kDati + "/Classifica.txt";

  const canvas = document.getElementById("canvas");

  // Until the game's first frame the splash picture is all the page shows
  // (the tools wait for the game), so the browser's first contentful paint
  // is the splash's: the game counts the splash's time from then.
  const splash = document.getElementById("splash");
  splash.addEventListener("error", function () {
    splash.hidden = true;
  });
  function splashPaintedAt() {
    if (splash.hidden || !performance.getEntriesByType) return 0;
    const paint = performance.getEntriesByType("paint").find(function (e) {
      return e.name === "first-contentful-paint";
    });
    return paint ? paint.startTime : 0;
  }
  const notice = document.getElementById("notice");
  // Read, it goes with a click.
  notice.addEventListener("click", function () {
    notice.hidden = true;
  });

  function say(text) {
    notice.textContent = text;
    notice.hidden = false;
  }

  // Private browsing, or storage the player refused: the game plays on in
  // memory and says so once.
  function refuse(why) {
    if (tramberla.storage === "refused") return;
    tramberla.storage = "refused";
    console.error("Tramberla: archivio del browser non disponibile:", why);
    say("Questo browser non permette di conservare i dati del gioco: si può giocare, " +
        "ma la classifica e le impostazioni non verranno salvate.");
  }

  // Write-throughs one at a time; those asked meanwhile share the next one,
  // and each caller's `then` runs once its changes are stored.
  let syncing = false;
  let waiting = null;
  function writeThrough(then) {
    if (tramberla.storage !== "ok") {
      if (then) then();
      return;
    }
    if (syncing) {
      waiting = waiting || [];
      if (then) waiting.push(then);
      return;
    }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) refuse(err);
      else tramberla.lastSync++;
      if (then) then();
      if (waiting) {
        const next = waiting;
        waiting = null;
        writeThrough(function () {
          next.forEach(function (f) {
            f();
          });
        });
      }
    });
  }

  function mountStorage() {
    FS.mkdirTree(kDati);
    if (typeof indexedDB === "undefined" || !indexedDB) {
      refuse("indexedDB assente");
      return;
    }
    try {
      FS.mount(IDBFS, {}, kDati);
    } catch (e) {
      refuse(e);
      return;
    }
    addRunDependency("tramberla-storage");
    // The kept results are read before the game starts.
    FS.syncfs(true, function (err) {
      if (err) refuse(err);
      removeRunDependency("tramberla-storage");
    });
  }

  // Lets another tab play, once this one has said goodbye.
  let releaseTab = function () {};

  // One tab plays with the kept results; another one meets the game's own
  // "already open" report. The lock lives as long as the tab.
  function claimTab() {
    if (!navigator.locks || !navigator.locks.request) return;
    addRunDependency("tramberla-tab");
    let answered = false;
    const answer = function (second) {
      if (answered) return;
      answered = true;
      tramberla.secondTab = second;
      Module.tramberlaSecondTab = second;
      if (second) document.getElementById("upload-label").classList.add("disabled");
      removeRunDependency("tramberla-tab");
    };
    navigator.locks
      .request("tramberla-dati", { ifAvailable: true }, function (lock) {
        answer(lock === null);
        if (lock === null) return undefined;
        return new Promise(function (resolve) {
          releaseTab = resolve;
        });
      })
      .catch(function () {
        answer(false);
      });
  }

  // The card faces and the sounds come in a second package, fetched once the
  // first frame is on the screen so that it waits only for what the start
  // screen shows (web/web.cmake). Its script, made by emscripten's file
  // packager, puts the files in the tree at once when handed the bytes.
  const kLater = "tramberla-later";
  const kWaitingForLater = "Un momento: arrivano le carte…";
  let laterAsked = false;
  function fetchLater() {
    if (laterAsked) return;
    laterAsked = true;
    const delays = [1000, 3000];
    const attempt = function () {
      fetch(kLater + ".data")
        .then(function (response) {
          if (!response.ok) throw new Error("HTTP " + response.status);
          return response.arrayBuffer();
        })
        .then(function (bytes) {
          Module.getPreloadedPackage = function (name) {
            return name.endsWith(kLater + ".data") ? bytes : null;
          };
          const script = document.createElement("script");
          script.src = kLater + ".js";
          script.onload = function () {
            delete Module.getPreloadedPackage;
            laterArrived(true);
          };
          script.onerror = function () {
            delete Module.getPreloadedPackage;
            failed(new Error(kLater + ".js"));
          };
          document.body.appendChild(script);
        })
        .catch(failed);
    };
    const failed = function (why) {
      if (delays.length > 0) {
        setTimeout(attempt, delays.shift());
        return;
      }
      console.error("Tramberla: " + kLater + ".data non scaricato:", why);
      say("Le figure delle carte e i suoni del gioco non si possono scaricare (" + why.message +
          "): ricarica la pagina per riprovare.");
      laterArrived(false);
    };
    attempt();
  }
  function laterArrived(ok) {
    tramberla.laterArrived = ok ? "ok" : "failed";
    Module._tramberla_later_arrived(ok ? 1 : 0);
  }

  function fullScreen() {
    const root = document.documentElement;
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(function () {});
    } else if (root.requestFullscreen) {
      root.requestFullscreen().catch(function () {});
    } else if (root.webkitRequestFullscreen) {
      root.webkitRequestFullscreen();
    }
    canvas.focus();
  }

  let started = false;
  function followWindow() {
    if (started) Module._tramberla_resized(window.innerWidth, window.innerHeight);
  }

  window.Module = {
    canvas: canvas,
    preRun: [mountStorage, claimTab],
    print: function (text) {
      console.log(text);
    },
    printErr: function (text) {
      console.error(text);
    },
    onRuntimeInitialized: function () {
      started = true;
    },
    tramberlaSecondTab: false,
    tramberlaSplashPaintedAt: splashPaintedAt,
    tramberlaWritten: function () {
      writeThrough(null);
    },
    tramberlaFrameShown: function (ms) {
      if (tramberla.frames === 0) {
        tramberla.firstFrameAt = performance.now();
        tramberla.splashShownAt = splashPaintedAt();
        splash.hidden = true;
        document.getElementById("tools").hidden = false;
        // A second tab only shows the game's report.
        if (!tramberla.secondTab) fetchLater();
      }
      tramberla.frames++;
      tramberla.frameMs.push(ms);
      if (tramberla.frameMs.length > 100) tramberla.frameMs.shift();
      tramberla.ready = true;
    },
    // The player asked for a game before the card faces arrived: it starts
    // as soon as they do.
    tramberlaWaitingForLater: function (waiting) {
      if (waiting) say(kWaitingForLater);
      else if (notice.textContent === kWaitingForLater) notice.hidden = true;
    },
    tramberlaTuneFetched: function (name) {
      tramberla.tuneFetched.push(name);
    },
    tramberlaError: function (report) {
      tramberla.error = report;
    },
    tramberlaGoodbye: function () {
      // The settings just saved reach the storage before another tab may
      // read it.
      writeThrough(function () {
        releaseTab();
      });
      if (document.fullscreenElement) document.exitFullscreen().catch(function () {});
      canvas.hidden = true;
      // An error that stopped the game stays in view until the player
      // tries again.
      document.getElementById("goodbye-farewell").hidden = !!tramberla.error;
      document.getElementById("goodbye-kept").textContent = tramberla.error
        ? tramberla.error
        : tramberla.storage === "ok"
        ? "La classifica e le impostazioni restano in questo browser."
        : "La classifica e le impostazioni di questa partita non sono state conservate.";
      document.getElementById("goodbye").hidden = false;
      tramberla.state = "goodbye";
      document.getElementById("again").focus();
    },
  };

  touchControls();

  window.addEventListener("resize", followWindow);
  followPixelRatio();
  // F11 asks the page for full screen: the browser's own would leave the
  // game at the size it had.
  window.addEventListener(
    "keydown",
    function (e) {
      if (e.key === "F11") {
        e.preventDefault();
        e.stopImmediatePropagation();
        fullScreen();
      }
    },
    true
  );
  document.getElementById("fullscreen").addEventListener("click", fullScreen);
  document.getElementById("again").addEventListener("click", function () {
    location.reload();
  });
  // The game takes the keys once the player clicks it.
  canvas.addEventListener("pointerdown", function () {
    canvas.focus();
  });

  // The game draws in the screen's own pixels: another devicePixelRatio
  // (the browser's zoom, the window moved to another screen) makes it draw
  // again at the new one, even where the window keeps its size.
  function followPixelRatio() {
    if (!window.matchMedia) return;
    const query = window.matchMedia("(resolution: " + window.devicePixelRatio + "dppx)");
    // Older Safari has only the older names.
    const changed = function () {
      if (query.removeEventListener) query.removeEventListener("change", changed);
      else query.removeListener(changed);
      followWindow();
      followPixelRatio();
    };
    if (query.addEventListener) query.addEventListener("change", changed);
    else query.addListener(changed);
  }

  // A phone or a tablet has no keys until a field asks for the system's
  // keyboard, and the game starts with Enter. While the start screen waits
  // for a player who touches the screen, a field lies over the game's name
  // box: a tap there opens the keyboard, and what is typed in it (and its
  // Enter) goes to the game, which draws the name in its own box. The
  // button "Gioca" starts the game as Enter does. With a mouse the page
  // stays as it was: the box is the game's alone.
  function touchControls() {
    const form = document.getElementById("name-form");
    const field = document.getElementById("name");
    const play = document.getElementById("play");
    let touching = !!(window.matchMedia && window.matchMedia("(pointer: coarse)").matches);
    const box = { waiting: false, takesKeys: false, x: 0, y: 0, width: 0, height: 0, panelRight: 0, font: 16 };

    function place() {
      const shown = touching && box.waiting && tramberla.state === "playing";
      if (!shown && document.activeElement === field) field.blur();
      form.hidden = !shown;
      play.hidden = !shown;
      if (!shown) return;
      field.style.left = box.x + "px";
      field.style.top = box.y + "px";
      field.style.width = box.width + "px";
      field.style.height = box.height + "px";
      // The name as wide as the game draws it, so that a tap puts the caret
      // about where the game shows it.
      field.style.fontSize = Math.max(16, box.font) + "px";
      // Beside the box, as tall as it is, inside the name's panel: narrower
      // where the panel is, or over the box where the panel has no room.
      const h = box.height;
      const gap = Math.max(6, h / 4);
      const left = box.x + box.width + gap;
      const room = box.panelRight - gap - left;
      play.style.height = h + "px";
      play.style.width = "";
      play.style.fontSize = Math.round(h * 0.5) + "px";
      play.style.left = left + "px";
      play.style.top = box.y + "px";
      if (play.offsetWidth <= room) return;
      if (room >= 2 * h) {
        play.style.width = room + "px";
        play.style.fontSize = Math.round(Math.min(h * 0.5, room / 3.4)) + "px";
      } else {
        play.style.left = box.x + (box.width - play.offsetWidth) / 2 + "px";
        play.style.top = box.y - h - gap + "px";
      }
    }

    function send() {
      const value = field.value;
      const utf8 = function (end) {
        return lengthBytesUTF8(value.slice(0, end));
      };
      const backward = field.selectionDirection === "backward";
      const caret = utf8(backward ? field.selectionStart : field.selectionEnd);
      const anchor = utf8(backward ? field.selectionEnd : field.selectionStart);
      Module._tramberla_name_typed(caret, anchor);
    }

    Module.tramberlaField = function () {
      return field.value;
    };
    Module.tramberlaNameBox = function (waiting, takesKeys, x, y, width, height, panelRight, font) {
      const tapped = takesKeys && !box.takesKeys;
      Object.assign(box, { waiting, takesKeys, x, y, width, height, panelRight, font });
      place();
      // The box got its focus from a tap on the canvas (the page learnt
      // only with that tap that the player touches): the keyboard comes all
      // the same.
      if (tapped && touching && !form.hidden && document.activeElement !== field) field.focus();
    };

    // The last pointer decides: a finger or a pen, or a mouse.
    window.addEventListener(
      "pointerdown",
      function (e) {
        const now = e.pointerType === "touch" || e.pointerType === "pen";
        if (now !== touching) {
          touching = now;
          place();
        }
      },
      true
    );
    field.addEventListener("focus", function () {
      Module._tramberla_box_tapped();
      field.value = UTF8ToString(Module._tramberla_name());
      field.setSelectionRange(field.value.length, field.value.length);
    });
    field.addEventListener("input", send);
    document.addEventListener("selectionchange", function () {
      if (document.activeElement === field) send();
    });
    // The field's keys are the field's: the game would take them twice.
    // Esc still reaches it, which leaves the game at any moment.
    ["keydown", "keypress", "keyup"].forEach(function (type) {
      field.addEventListener(type, function (e) {
        if (e.key !== "Escape") e.stopPropagation();
      });
    });
    // Enter, or the keyboard's own "Vai".
    form.addEventListener("submit", function (e) {
      e.preventDefault();
      send();
      field.blur();
      Module._tramberla_play();
    });
    play.addEventListener("click", function () {
      field.blur();
      Module._tramberla_play();
    });
  }

  // The leaderboard as kept in this browser, in the desktop's own format.
  document.getElementById("download").addEventListener("click", function (e) {
    let bytes;
    try {
      bytes = FS.readFile(kLeaderboard);
    } catch (err) {
      e.preventDefault();
      say("Non c'è ancora una classifica da scaricare.");
      return;
    }
    const link = e.currentTarget;
    if (link.href.startsWith("blob:")) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], { type: "text/plain" }));
  });

  // A leaderboard from the desktop (or another browser) takes the place of
  // this one's, if the game can read it; the page starts again with it.
  document.getElementById("upload").addEventListener("change", function (e) {
    const file = e.target.files && e.target.files[0];
    e.target.value = "";
    if (!file || tramberla.secondTab) return;
    file.arrayBuffer().then(function (buffer) {
      const bytes = new Uint8Array(buffer);
      const trial = "/caricata/Tramberla/Dati";
      FS.mkdirTree(trial);
      FS.writeFile(trial + "/Classifica.txt", bytes);
      const problem = UTF8ToString(Module._tramberla_leaderboard_problem());
      FS.unlink(trial + "/Classifica.txt");
      if (problem) {
        // In the words the game would use at its start, naming the file the
        // player chose.
        const report = problem.split(trial + "/Classifica.txt").join(file.name);
        console.error("Tramberla: classifica non caricata: " + report);
        say("Classifica non caricata: " + report);
        return;
      }
      const temporary = kDati + "/Classifica.txt.caricata";
      FS.writeFile(temporary, bytes);
      FS.rename(temporary, kLeaderboard);
      say("Classifica caricata: il gioco riparte con questa.");
      writeThrough(function () {
        location.reload();
      });
    });
  });
})();
