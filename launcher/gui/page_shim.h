// The script every page gets before its own: the page speaks to
// `window.chrome.webview` (postMessage of objects, "message" listeners with
// `event.data`), which this maps onto the web view's message handler.
#pragma once

namespace qm::launcher::gui {

inline constexpr char kBridgeHandlerName[] = "launcher";

inline constexpr char kPageShim[] = R"JS((function () {
  if (window.__qmLauncher) return;
  var listeners = [];
  window.chrome = window.chrome || {};
  window.chrome.webview = {
    postMessage: function (message) {
      window.webkit.messageHandlers.launcher.postMessage(JSON.stringify(message));
    },
    addEventListener: function (type, fn) { if (type === 'message') listeners.push(fn); },
    removeEventListener: function (type, fn) {
      var i = listeners.indexOf(fn);
      if (i >= 0) listeners.splice(i, 1);
    }
  };
  window.__qmLauncher = {
    deliver: function (text) {
      var data;
      try { data = JSON.parse(text); } catch (e) { return; }
      listeners.slice().forEach(function (fn) { try { fn({ data: data }); } catch (e) {} });
    }
  };
})();)JS";

}  // namespace qm::launcher::gui
