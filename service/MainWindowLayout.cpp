/*
 * Computes the window's control layout as a pure function of the old geometry. It takes the
 * geometry by value and returns the adjusted copy.
 */
#include "service/MainWindowLayout.h"

MainWindowGeometry layoutMainWindow(MainWindowGeometry g, ServiceFlavour flavour) {
    const int w = g.clientWidth, h = g.clientHeight;
    ControlBox& pages = g.pageControlMain;
    // The old page-control size is kept so the pages can be grown by the same delta.
    const ControlBox before = pages;
    // For an 800x600 client with the control at left 8, top 40, the result is 784 wide and 556
    // high.
    pages.width = w - 2 * pages.left;
    pages.height = h - pages.top - 4;
    // A page follows its page control and keeps its inset, as the window's pages did.
    for (ControlBox* sheet : {&g.tsHistory, &g.tsSvcHistory}) {
        sheet->width += pages.width - before.width;
        sheet->height += pages.height - before.height;
    }
    g.listBoxHistory.width = g.tsHistory.width - 2 * g.listBoxHistory.left;
    // Both list heights derive from the page control's height, keeping 32 below each list.
    g.listBoxHistory.height = pages.height - g.listBoxHistory.top - 32;
    g.listBoxSvcHistory.width = g.tsSvcHistory.width - 2 * g.listBoxSvcHistory.left;
    g.listBoxSvcHistory.height = pages.height - g.listBoxSvcHistory.top - 32;

    const int margin = g.listBoxHistory.left;
    g.labelCurTime.left = w - g.labelCurTime.width - margin;
    ControlBox& cap = g.labelTotalRequestsCap;
    // For w=800, margin 8, value width 60 and caption 90, the caption starts at 638. The value
    // then starts at 732, ending at 792, which is the margin from the right edge.
    cap.left = w - cap.width - margin - g.labelTotalRequests.width - 4;
    g.labelTotalRequests.left = cap.left + cap.width + 4;
    g.labelServerIP.left = g.labelServerIPCap.left + g.labelServerIPCap.width + 3;
    // The gap depends on the service flavour's description.
    g.labelServerRegistered.left =
        g.labelServerIP.left + g.labelServerIP.width + serviceDescription(flavour).registeredLabelGap;
    return g;
}
