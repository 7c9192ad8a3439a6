// Drawing and timing of the toast window.
#include "launcher/gui/toast_window.h"

#include <gtk/gtk.h>

#include <string>

#include "launcher/files/install_layout.h"
#include "launcher/update/launcher_state.h"

namespace qm::launcher::gui {
namespace {

struct ToastState {
  GtkWidget* window = nullptr;
  GtkWidget* owner = nullptr;
  ToastRecord record;
  GdkPixbuf* image = nullptr;
  guint timer = 0;
};

ToastState& state() {
  static ToastState s;
  return s;
}

void set_rgb(cairo_t* cr, unsigned rgb) {
  cairo_set_source_rgb(cr, ((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0);
}

void load_toast_image() {
  ToastState& s = state();
  if (s.image) return;
  const std::string path = launcher_dir() + "/" + resolve_layout_path("web/GM.gif");
  s.image = gdk_pixbuf_new_from_file(path.c_str(), nullptr);  // first frame of an animation
}

void draw_text(cairo_t* cr, const std::string& text, const char* font, unsigned colour, int left, int top,
               int right, int bottom, bool wrap) {
  PangoLayout* layout = pango_cairo_create_layout(cr);
  PangoFontDescription* desc = pango_font_description_from_string(font);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, text.c_str(), -1);
  pango_layout_set_width(layout, (right - left) * PANGO_SCALE);
  pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  if (wrap) {
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD);
    pango_layout_set_height(layout, (bottom - top) * PANGO_SCALE);
  } else {
    pango_layout_set_height(layout, 0);
  }
  set_rgb(cr, colour);
  cairo_move_to(cr, left, top);
  pango_cairo_show_layout(cr, layout);
  g_object_unref(layout);
}

gboolean on_draw(GtkWidget*, cairo_t* cr, gpointer) {
  const ToastState& s = state();
  const ToastColours c = toast_colours(s.record.is_error);
  const int w = kToastWidth;
  const int h = kToastHeight;
  set_rgb(cr, c.background);
  cairo_paint(cr);
  set_rgb(cr, c.frame);
  cairo_rectangle(cr, 0.5, 0.5, w - 1, h - 1);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  cairo_rectangle(cr, 0, 0, 2, h);
  cairo_fill(cr);
  int text_left = 18;
  if (s.image) {
    GdkPixbuf* scaled = gdk_pixbuf_scale_simple(s.image, 32, 62, GDK_INTERP_HYPER);
    if (scaled) {
      gdk_cairo_set_source_pixbuf(cr, scaled, 18, (h - 62) / 2.0);
      cairo_paint(cr);
      g_object_unref(scaled);
    }
    text_left = 66;
  }
  draw_text(cr, s.record.title, "Segoe UI Semi-Bold 12px", c.title, text_left, 20, w - 14, 44, false);
  draw_text(cr, s.record.body, "Segoe UI 11px", c.body, text_left, 48, w - 14, h - 12, true);
  return TRUE;
}

void close_toast() {
  ToastState& s = state();
  if (s.timer) g_source_remove(s.timer);
  s.timer = 0;
  if (s.window) gtk_widget_destroy(s.window);
  s.window = nullptr;
}

}  // namespace

void show_toast(const ToastRecord& record, GtkWidget* main_window) {
  ToastState& s = state();
  close_toast();
  load_toast_image();
  s.record = record;
  s.owner = main_window;

  GdkRectangle work{0, 0, 0, 0};
  GdkDisplay* display = gdk_display_get_default();
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (!monitor) monitor = gdk_display_get_monitor(display, 0);
  if (monitor) gdk_monitor_get_workarea(monitor, &work);
  const ToastPlacement at = toast_placement(work.x + work.width, work.y + work.height);

  s.window = gtk_window_new(GTK_WINDOW_POPUP);
  gtk_window_set_default_size(GTK_WINDOW(s.window), kToastWidth, kToastHeight);
  gtk_window_set_keep_above(GTK_WINDOW(s.window), TRUE);
  gtk_window_set_accept_focus(GTK_WINDOW(s.window), FALSE);
  gtk_window_set_focus_on_map(GTK_WINDOW(s.window), FALSE);
  gtk_window_set_type_hint(GTK_WINDOW(s.window), GDK_WINDOW_TYPE_HINT_NOTIFICATION);
  gtk_window_move(GTK_WINDOW(s.window), at.x, at.y);
  gtk_widget_set_app_paintable(s.window, TRUE);
  gtk_widget_add_events(s.window, GDK_BUTTON_RELEASE_MASK);
  g_signal_connect(s.window, "draw", G_CALLBACK(on_draw), nullptr);
  g_signal_connect(s.window, "button-release-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) -> gboolean {
                     ToastState& st = state();
                     if (st.owner) {
                       gtk_window_deiconify(GTK_WINDOW(st.owner));
                       gtk_window_present(GTK_WINDOW(st.owner));
                     }
                     close_toast();
                     return TRUE;
                   }),
                   nullptr);
  gtk_widget_show(s.window);
  s.timer = g_timeout_add(kToastMilliseconds, +[](gpointer) -> gboolean {
    state().timer = 0;
    close_toast();
    return G_SOURCE_REMOVE;
  }, nullptr);
}

}  // namespace qm::launcher::gui
