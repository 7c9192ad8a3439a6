// Main window, web views and the bridge host over GTK 3 and WebKitGTK.
#include "launcher/gui/launcher_window.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <mutex>
#include <string>

#include "launcher/app/bridge_host.h"
#include "launcher/app/page_bridge.h"
#include "launcher/app/page_origin.h"
#include "launcher/app/startup.h"
#include "launcher/app/toast.h"
#include "launcher/app/window_shape.h"
#include "launcher/files/install_layout.h"
#include "launcher/gui/page_shim.h"
#include "launcher/gui/toast_window.h"
#include "launcher/text/text_utils.h"
#include "launcher/update/launcher_state.h"
#include "launcher/update/page_events.h"
#include "launcher/update/update_run.h"
#include "platform/message_box.h"
#include "platform/process.h"

namespace qm::launcher::gui {
namespace {

constexpr guint kFallbackMs = 4000;

std::string in_dir(const std::string& relative) { return launcher_dir() + "/" + relative; }

std::string page_uri(const std::string* view) {
  const std::string file = in_dir(resolve_layout_path("web/index.html"));
  gchar* uri = g_filename_to_uri(file.c_str(), nullptr, nullptr);
  std::string out = uri ? uri : "about:blank";
  g_free(uri);
  if (view) out += "?panel=" + *view;
  return out;
}

// The folder the launcher's own pages live in, as a file address.
std::string web_folder_uri() {
  const std::string folder = in_dir(resolve_layout_path("web/index.html"));
  const std::string parent = folder.substr(0, folder.find_last_of('/'));
  gchar* uri = g_filename_to_uri(parent.c_str(), nullptr, nullptr);
  std::string out = uri ? uri : "";
  g_free(uri);
  while (out.size() > 8 && out.back() == '/') out.pop_back();
  return out;
}

cairo_region_t* region_from_image(const char* relative) {
  GError* error = nullptr;
  GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(in_dir(resolve_layout_path(relative)).c_str(), &error);
  if (!pixbuf) {
    g_clear_error(&error);
    return nullptr;
  }
  GdkPixbuf* rgba = gdk_pixbuf_get_has_alpha(pixbuf) ? g_object_ref(pixbuf) : gdk_pixbuf_add_alpha(pixbuf, FALSE, 0, 0, 0);
  g_object_unref(pixbuf);
  const auto rects = window_region_from_pixels(gdk_pixbuf_read_pixels(rgba), gdk_pixbuf_get_width(rgba),
                                               gdk_pixbuf_get_height(rgba), gdk_pixbuf_get_rowstride(rgba));
  g_object_unref(rgba);
  if (rects.empty()) return nullptr;
  cairo_region_t* region = cairo_region_create();
  for (const auto& r : rects) {
    const cairo_rectangle_int_t c{r.left, r.top, r.width(), r.height()};
    cairo_region_union_rectangle(region, &c);
  }
  return region;
}

class LauncherWindow final : public BridgeHost {
 public:
  LauncherWindow() = default;

  void build() {
    context_ = make_context();
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), launcher_config().title.c_str());
    gtk_window_set_decorated(GTK_WINDOW(window_), FALSE);
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(window_), kMainWidth, kMainHeight);
    gtk_widget_set_size_request(window_, kMainWidth, kMainHeight);
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    gtk_widget_set_app_paintable(window_, TRUE);
    // See-through corners need a compositor; without one the outline comes
    // from the shape alone.
    GdkScreen* screen = gtk_widget_get_screen(window_);
    if (GdkVisual* visual = gdk_screen_get_rgba_visual(screen); visual && gdk_screen_is_composited(screen)) {
      gtk_widget_set_visual(window_, visual);
    }
    g_signal_connect(window_, "delete-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                       gtk_main_quit();
                       return TRUE;
                     }),
                     nullptr);

    view_ = make_view(/*main_view=*/true);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(view_, "load-changed", G_CALLBACK(&LauncherWindow::on_load_changed), this);
    g_signal_connect(view_, "button-press-event", G_CALLBACK(&LauncherWindow::on_press), this);

    apply_window_shape(false);
    gtk_widget_show_all(window_);
    webkit_web_view_load_uri(view_, page_uri(nullptr).c_str());
  }

  // Any thread: queued events reach the page on the UI thread, in order.
  void install_sinks() {
    set_page_event_sink([this](const std::string& json) {
      auto* payload = new std::pair<LauncherWindow*, std::string>(this, json);
      g_idle_add(+[](gpointer data) -> gboolean {
        auto* p = static_cast<std::pair<LauncherWindow*, std::string>*>(data);
        p->first->post_json_to_page(p->second);
        delete p;
        return G_SOURCE_REMOVE;
      }, payload);
    });
    set_window_message_sink([this](WindowMessage message) {
      auto* payload = new std::pair<LauncherWindow*, WindowMessage>(this, message);
      g_idle_add(+[](gpointer data) -> gboolean {
        auto* p = static_cast<std::pair<LauncherWindow*, WindowMessage>*>(data);
        if (p->second == WindowMessage::kReloadPage) {
          if (p->first->view_) webkit_web_view_reload(p->first->view_);
        } else {
          p->first->post_json_to_page("{\"event\":\"restartPrompt\"}");
        }
        delete p;
        return G_SOURCE_REMOVE;
      }, payload);
    });
    set_toast_sink([this](const ToastRecord& record) {
      auto* payload = new std::pair<LauncherWindow*, ToastRecord>(this, record);
      g_idle_add(+[](gpointer data) -> gboolean {
        auto* p = static_cast<std::pair<LauncherWindow*, ToastRecord>*>(data);
        show_toast(p->second, p->first->window_);
        delete p;
        return G_SOURCE_REMOVE;
      }, payload);
    });
  }

  WebKitWebView* view() const { return view_; }
  bool panel_visible() const { return panel_ && gtk_widget_get_visible(panel_); }

  void destroy() {
    if (fallback_timer_) g_source_remove(fallback_timer_);
    fallback_timer_ = 0;
    if (panel_) gtk_widget_destroy(panel_);
    if (window_) gtk_widget_destroy(window_);
    panel_ = window_ = nullptr;
    view_ = panel_view_ = nullptr;
  }

  void uninstall_sinks() {
    set_page_event_sink({});
    set_window_message_sink({});
    set_toast_sink({});
  }

  void post_json_to_page(const std::string& json) {
    if (!view_) return;
    std::lock_guard lock(page_post_lock_);
    // Handed over as a string literal and parsed in the page, so an event
    // text can never run as script.
    const std::string script = "window.__qmLauncher && window.__qmLauncher.deliver(\"" + json_escape(json) + "\");";
    webkit_web_view_evaluate_javascript(view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }

  // BridgeHost
  void apply_window_shape(bool settings) override {
    // Built once; an image that cannot be read leaves the window rectangular.
    if (!main_region_tried_) {
      main_region_tried_ = true;
      main_region_ = region_from_image("web/launcher/bg_main.png");
    }
    if (!window_ || !main_region_) return;
    if (settings && !settings_region_) settings_region_ = region_from_image("web/launcher/bg_settings.png");
    cairo_region_t* region = cairo_region_copy(main_region_);
    if (settings && settings_region_) cairo_region_union(region, settings_region_);
    gtk_widget_shape_combine_region(window_, region);
    cairo_region_destroy(region);
  }

  void open_panel_window(const std::string& view) override {
    if (!panel_) {
      panel_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
      gtk_window_set_title(GTK_WINDOW(panel_), "Quellmark Oathmere");
      gtk_window_set_default_size(GTK_WINDOW(panel_), 1000, 640);
      gtk_window_set_position(GTK_WINDOW(panel_), GTK_WIN_POS_CENTER);
      GdkRGBA background{10 / 255.0, 13 / 255.0, 18 / 255.0, 1.0};
      G_GNUC_BEGIN_IGNORE_DEPRECATIONS
      gtk_widget_override_background_color(panel_, GTK_STATE_FLAG_NORMAL, &background);
      G_GNUC_END_IGNORE_DEPRECATIONS
      g_signal_connect(panel_, "delete-event", G_CALLBACK(gtk_widget_hide_on_delete), nullptr);
      panel_view_ = make_view(/*main_view=*/false);
      gtk_container_add(GTK_CONTAINER(panel_), GTK_WIDGET(panel_view_));
    }
    gtk_widget_show_all(panel_);
    gtk_window_present(GTK_WINDOW(panel_));
    webkit_web_view_load_uri(panel_view_, page_uri(&view).c_str());
  }

  void close_panel_window() override {
    if (panel_) gtk_widget_hide(panel_);
  }

  void resize_window(int w, int h) override {
    int x = 0;
    int y = 0;
    int cw = 0;
    int ch = 0;
    gtk_window_get_position(GTK_WINDOW(window_), &x, &y);
    gtk_window_get_size(GTK_WINDOW(window_), &cw, &ch);
    GdkRectangle screen{0, 0, 0, 0};
    if (GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default())) {
      gdk_monitor_get_geometry(monitor, &screen);
    } else if (GdkMonitor* first = gdk_display_get_monitor(gdk_display_get_default(), 0)) {
      gdk_monitor_get_geometry(first, &screen);
    }
    const WindowBox box = resize_rule(x, y, x + cw, y + ch, w, h, screen.height);
    gtk_widget_set_size_request(window_, box.w, box.h);
    gtk_window_resize(GTK_WINDOW(window_), box.w, box.h);
    gtk_window_move(GTK_WINDOW(window_), box.x, box.y);
  }

  void minimize_window() override { gtk_window_iconify(GTK_WINDOW(window_)); }
  void close_launcher() override {
    if (gtk_main_level() > 0) gtk_main_quit();
  }

  void drag_window() override {
    GdkDisplay* display = gdk_display_get_default();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(display));
    int x = 0;
    int y = 0;
    gdk_device_get_position(pointer, nullptr, &x, &y);
    gtk_window_begin_move_drag(GTK_WINDOW(window_), 1, x, y, GDK_CURRENT_TIME);
  }

  void restart_launcher() override {
    if (relaunch(launcher_dir() + "/" + launcher_exe_name())) gtk_main_quit();
  }

  void open_url(const std::string& url) override { platform::open_url(url); }

  void post_close() override {
    g_idle_add(+[](gpointer) -> gboolean {
      if (gtk_main_level() > 0) gtk_main_quit();
      return G_SOURCE_REMOVE;
    }, nullptr);
  }

  void show_message(const std::string& caption, const std::string& text) override {
    platform::message_box(caption, text, platform::MessageBoxIcon::error);
    auto* payload = new std::pair<LauncherWindow*, std::string>(this, text);
    g_idle_add(+[](gpointer data) -> gboolean {
      auto* p = static_cast<std::pair<LauncherWindow*, std::string>*>(data);
      GtkWidget* dialog = gtk_message_dialog_new(GTK_WINDOW(p->first->window_), GTK_DIALOG_DESTROY_WITH_PARENT,
                                                 GTK_MESSAGE_ERROR, GTK_BUTTONS_OK, "%s", p->second.c_str());
      gtk_window_set_title(GTK_WINDOW(dialog), "Launcher");
      g_signal_connect(dialog, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
      gtk_widget_show(dialog);
      delete p;
      return G_SOURCE_REMOVE;
    }, payload);
  }

 private:
  static WebKitWebContext* make_context() {
    const std::string data = in_dir(layout_write_path("cache/webview"));
    WebKitWebsiteDataManager* manager = webkit_website_data_manager_new(
        "base-data-directory", data.c_str(), "base-cache-directory", data.c_str(), nullptr);
    WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(manager);
    g_object_unref(manager);
    return context;
  }

  WebKitWebView* make_view(bool main_view) {
    WebKitUserContentManager* content = webkit_user_content_manager_new();
    WebKitUserScript* shim = webkit_user_script_new(kPageShim, WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                                                    WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(content, shim);
    webkit_user_script_unref(shim);
    webkit_user_content_manager_register_script_message_handler(content, kBridgeHandlerName);

    WebKitWebsitePolicies* policies = webkit_website_policies_new_with_policies("autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context_, "user-content-manager",
                                              content, "website-policies", policies, nullptr));
    g_signal_connect(content, "script-message-received::launcher", G_CALLBACK(&LauncherWindow::on_message), view);
    g_signal_connect(view, "decide-policy", G_CALLBACK(&LauncherWindow::on_decide_policy), nullptr);
    g_object_unref(policies);
    g_object_unref(content);

    WebKitSettings* settings = webkit_web_view_get_settings(view);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    g_signal_connect(view, "context-menu", G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*,
                                                          WebKitHitTestResult*, gpointer) -> gboolean { return TRUE; }),
                     nullptr);
    if (main_view) {
      const GdkRGBA clear{0, 0, 0, 0};
      webkit_web_view_set_background_color(view, &clear);
    }
    return view;
  }

  // Only the game folder's own pages may drive the launcher.
  static void on_message(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
    const gchar* uri = webkit_web_view_get_uri(WEBKIT_WEB_VIEW(data));
    if (!uri || !is_bridge_page_uri(uri, web_folder_uri())) {
      g_warning("launcher bridge: message from a page outside the web folder ignored");
      return;
    }
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    JSCValue* value = webkit_javascript_result_get_js_value(result);
    G_GNUC_END_IGNORE_DEPRECATIONS
    if (!value || !jsc_value_is_string(value)) return;
    gchar* text = jsc_value_to_string(value);
    if (text) handle_web_message(text);
    g_free(text);
  }

  static gboolean on_decide_policy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                   gpointer) {
    if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
      webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
    WebKitNavigationAction* action =
        webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
    const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
    const std::string target = uri ? uri : "";
    switch (navigation_verdict(target, web_folder_uri())) {
      case NavigationVerdict::kLoad:
        return FALSE;
      case NavigationVerdict::kOpenInBrowser:
        webkit_policy_decision_ignore(decision);
        if (BridgeHost* host = bridge_host()) host->open_url(target);
        return TRUE;
      case NavigationVerdict::kRefuse:
        break;
    }
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }

  static void on_load_changed(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    auto* self = static_cast<LauncherWindow*>(data);
    if (self->fallback_timer_) g_source_remove(self->fallback_timer_);
    self->fallback_timer_ = g_timeout_add(kFallbackMs, +[](gpointer d) -> gboolean {
      auto* me = static_cast<LauncherWindow*>(d);
      me->fallback_timer_ = 0;
      if (!page_ready()) start_update_thread(false);
      return G_SOURCE_REMOVE;
    }, self);
  }

  static gboolean on_press(GtkWidget* widget, GdkEventButton* event, gpointer data) {
    auto* self = static_cast<LauncherWindow*>(data);
    if (event->type != GDK_BUTTON_PRESS || event->button != 1) return FALSE;
    if (!is_caption_point(static_cast<int>(event->x), static_cast<int>(event->y), gtk_widget_get_allocated_width(widget))) {
      return FALSE;
    }
    gtk_window_begin_move_drag(GTK_WINDOW(self->window_), static_cast<int>(event->button),
                               static_cast<int>(event->x_root), static_cast<int>(event->y_root), event->time);
    return TRUE;
  }

  WebKitWebContext* context_ = nullptr;
  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  GtkWidget* panel_ = nullptr;
  WebKitWebView* panel_view_ = nullptr;
  guint fallback_timer_ = 0;
  bool main_region_tried_ = false;
  cairo_region_t* main_region_ = nullptr;
  cairo_region_t* settings_region_ = nullptr;
  std::mutex page_post_lock_;
};

}  // namespace

bool init_toolkit(int* argc, char*** argv) {
  if (!gtk_init_check(argc, argv)) {
    platform::message_box("Launcher", "Cannot open the display: the Launcher needs a desktop session.",
                          platform::MessageBoxIcon::error);
    return false;
  }
  // The page engine is linked in; a build without a usable one fails here.
  if (webkit_get_major_version() < 2) {
    platform::message_box("Launcher", "WebKitGTK runtime not available. Install the WebKitGTK 4.1 package.",
                          platform::MessageBoxIcon::error);
    return false;
  }
  return true;
}

namespace {
LauncherWindow* open_window = nullptr;
}  // namespace

bool open_main_window() {
  if (open_window) return true;
  open_window = new LauncherWindow();
  open_window->install_sinks();
  set_bridge_host(open_window);
  open_window->build();
  return true;
}

void close_main_window() {
  if (!open_window) return;
  set_bridge_host(nullptr);
  open_window->uninstall_sinks();
  open_window->destroy();
  // Workers are detached and may still hold the pointer; it stays allocated.
  open_window = nullptr;
}

int run_main_window() {
  open_main_window();
  gtk_main();
  close_main_window();
  return 0;
}

bool iterate_until(const std::function<bool()>& done, int timeout_ms) {
  const gint64 end = g_get_monotonic_time() + static_cast<gint64>(timeout_ms) * 1000;
  while (!done()) {
    if (g_get_monotonic_time() > end) return false;
    g_main_context_iteration(nullptr, FALSE);
    g_usleep(2000);
  }
  return true;
}

std::string run_script_in_page(const std::string& script, int timeout_ms) {
  if (!open_window || !open_window->view()) return {};
  struct Result {
    bool done = false;
    std::string text;
  };
  auto* result = new Result();
  webkit_web_view_evaluate_javascript(
      open_window->view(), script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      +[](GObject* source, GAsyncResult* res, gpointer data) {
        auto* r = static_cast<Result*>(data);
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), res, nullptr);
        if (value) {
          gchar* text = jsc_value_to_string(value);
          if (text) r->text = text;
          g_free(text);
          g_object_unref(value);
        }
        r->done = true;
      },
      result);
  iterate_until([result] { return result->done; }, timeout_ms);
  std::string text = result->done ? result->text : std::string();
  if (result->done) delete result;  // else the late callback still writes to it
  return text;
}

bool panel_window_visible() { return open_window && open_window->panel_visible(); }

bool save_screenshot(const std::string& path) {
  iterate_until([] { return false; }, 500);  // let the last frame reach the screen
  GdkWindow* root = gdk_get_default_root_window();
  GdkPixbuf* shot = gdk_pixbuf_get_from_window(root, 0, 0, gdk_window_get_width(root), gdk_window_get_height(root));
  if (!shot) return false;
  const bool ok = gdk_pixbuf_save(shot, path.c_str(), "png", nullptr, nullptr);
  g_object_unref(shot);
  return ok;
}

}  // namespace qm::launcher::gui
