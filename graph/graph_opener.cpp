// The graph generator's menu item.
#include "graph_opener.h"

namespace graph {

GraphOpener::GraphOpener(ui::Services& services)
    : m_services(services),
      m_graphWindow([&services] { return std::make_unique<GraphWindow>(services); }),
      m_splash([this] { return std::make_unique<WaitSplash>(m_services, m_graphWindow); }) {}

// Reading the marker creates the graph window, hidden, when there is none.
void GraphOpener::open() {
    if (m_graphWindow.get().openMarker() == "ок") {
        m_services.message("Один генератор уже открыт.", "Программа", ui::Buttons::Ok,
                           ui::Icon::Information);
        return;
    }
    m_splash.show().start();
}

}  // namespace graph
