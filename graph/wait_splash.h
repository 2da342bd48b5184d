// The "Wait" splash shown before the graph window: it blinks for nine ticks, marks the
// graph window open from its first tick, and shows the graph window on the ninth.
#pragma once

#include "graph/graph_window.h"
#include "ui/form.h"
#include "ui/form_instance.h"
#include "ui/image.h"
#include "ui/label.h"
#include "ui/timer.h"
#include "ui/values.h"

namespace graph {

class WaitSplash : public ui::Form {
public:
    WaitSplash(ui::Services& services, ui::FormInstance<GraphWindow>& graphWindow);

    void load() override { splashTicks = 0; }
    // Starts the blinking again on a later opening.
    void start() { Timer1.setEnabled(true); }

    ui::Int16 splashTicks = 0;

private:
    void Timer1_Timer();

    ui::FormInstance<GraphWindow>& m_graphWindow;
    ui::Image Image1;
    ui::Label Label5;
    ui::Label Label1;
    ui::Label Label2_0;
    ui::Label Label3_0;
    ui::Label Label4_0;
    ui::Timer Timer1;
};

}  // namespace graph
