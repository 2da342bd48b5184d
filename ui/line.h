// A line painted on the window's surface, by its end points in twips.
#pragma once

#include <string>

#include "control.h"
#include "services.h"

namespace ui {

class Line : public Control {
public:
    Line(Form& form, std::string name, double x1, double y1, double x2, double y2, Color color);

    double x1() const { return m_x1; }
    double y1() const { return m_y1; }
    double x2() const { return m_x2; }
    double y2() const { return m_y2; }
    void setEnds(double x1, double y1, double x2, double y2);
    Color color() const { return m_color; }
    int penWidth() const { return m_penWidth; }
    void setPenWidth(int pixels);
    void setVisible(bool visible) override;

private:
    double m_x1, m_y1, m_x2, m_y2;
    Color m_color;
    int m_penWidth = 1;
};

}  // namespace ui
