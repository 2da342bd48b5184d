// The graph generator's menu item: at most one graph window open, reached through the
// "Wait" splash.
#pragma once

#include "graph/graph_window.h"
#include "graph/wait_splash.h"
#include "ui/form_instance.h"

namespace graph {

class GraphOpener {
public:
    explicit GraphOpener(ui::Services& services);

    // Shows the splash, or tells the user that a graph generator is already open.
    void open();

    ui::FormInstance<GraphWindow>& graphWindow() { return m_graphWindow; }
    ui::FormInstance<WaitSplash>& splash() { return m_splash; }

private:
    ui::Services& m_services;
    ui::FormInstance<GraphWindow> m_graphWindow;
    ui::FormInstance<WaitSplash> m_splash;
};

}  // namespace graph
