// The toast's own small window (GTK types stay opaque here).
#pragma once

#include "launcher/app/toast.h"

typedef struct _GtkWidget GtkWidget;

namespace qm::launcher::gui {

// UI thread: replaces any toast on screen; a click brings `main_window` back.
void show_toast(const ToastRecord& record, GtkWidget* main_window);

}  // namespace qm::launcher::gui
