#pragma once

#include <gtk/gtk.h>

namespace velmo::gtk {

// A view of this backend that a window can take as its content.
class WidgetView {
public:
    virtual ~WidgetView() = default;
    virtual GtkWidget* widget() const = 0;
};

} // namespace velmo::gtk
