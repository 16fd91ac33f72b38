#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

// A node that supplies the functions for the callback names a layout gives the widgets inside it
// ("clickCallback", "touchCallback"). While a layout builds, every widget with such a name asks
// the nearest enclosing handler (its closest ancestor that is one, across nested files): the click
// lookup for a click-callback name, then the touch lookup for a touch-callback name. An empty
// function binds nothing and the widget stays inert; without a handler the names are only recorded
// on the widget.
class WidgetCallbackHandler {
public:
    virtual ~WidgetCallbackHandler() = default;
    virtual ui::Widget::ClickCallback clickCallbackFor(const std::string& name) = 0;
    virtual ui::Widget::TouchCallback touchCallbackFor(const std::string& name) = 0;
};

}  // namespace engine
