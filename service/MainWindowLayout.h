#pragma once
// Where the controls of the service's main window go when its client area changes
// size or a server label changes its text. The window itself is the service
// program's; this is the rule alone, over a record of the controls' boxes.
#include "service/ServiceDescription.h"

struct ControlBox {
    int left = 0, top = 0, width = 0, height = 0;
    bool operator==(const ControlBox&) const = default;
};

struct MainWindowGeometry {
    int clientWidth = 0, clientHeight = 0;
    ControlBox pageControlMain;
    ControlBox tsHistory, tsSvcHistory;           // the two pages of pageControlMain
    ControlBox listBoxHistory, listBoxSvcHistory; // one on each page
    ControlBox labelCurTime;
    ControlBox labelTotalRequestsCap, labelTotalRequests;
    ControlBox labelServerIPCap, labelServerIP;
    ControlBox labelServerRegistered;
    bool operator==(const MainWindowGeometry&) const = default;
};

// The page control fills the client area, its pages follow it (keeping their inset),
// the lists fill their pages, the time and
// request-count labels are right-aligned with the lists' margin and each value label
// follows its caption. Sizes that come out negative are kept: the window is simply
// smaller than its controls.
MainWindowGeometry layoutMainWindow(MainWindowGeometry g, ServiceFlavour flavour);
