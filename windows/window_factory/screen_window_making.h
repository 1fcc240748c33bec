// The creation record of a window on the unit's screen: the GroupManager's owner lock and
// screen, the factory that makes it, its parameters, and for a pane of a page its layout
// item's place and size.
#pragma once

#include "windows/window/window_making.h"

tWindowMaking ScreenWindowMaking(const tWindowIdentity& identity, tWindowFactoryPort* factory,
                                 tWindowParameters* parameters);
