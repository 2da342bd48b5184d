// A line painted by its window's surface.
#include "line.h"

#include "form.h"

namespace ui {

// Keeps a line's ends, colour and pen width but creates no widget: the form is handed the line at
// construction to paint it, so a change here ends with a repaint of the form.
Line::Line(Form& form, std::string name, double x1, double y1, double x2, double y2, Color color)
    : Control(form, std::move(name)), m_x1(x1), m_y1(y1), m_x2(x2), m_y2(y2), m_color(color) {
    form.addLine(*this);
}

void Line::setEnds(double x1, double y1, double x2, double y2) {
    m_x1 = x1, m_y1 = y1, m_x2 = x2, m_y2 = y2;
    form().repaint();
}

void Line::setPenWidth(int pixels) {
    m_penWidth = pixels;
    form().repaint();
}

void Line::setVisible(bool visible) {
    Control::setVisible(visible);
    form().repaint();
}

}  // namespace ui
