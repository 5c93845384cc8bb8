// Connects the transport and web-request code to the screens: the network layer's UI hooks open
// the waiting form, message boxes and the lost-connection question through `UIFactory`, and the
// framework's socket hooks reach the socket proxy. The application installs it once at start-up.
#pragma once

// Installs the screen side of the network layer's UI hooks and points the framework's socket
// hooks at the socket proxy.
void installGuiNetHooks();
