#pragma once

namespace orbalon::ui {

// Has the D-Bus library give up at once on a session bus that cannot be
// reached, instead of looking for one each time a part of the game asks
// for it (Qt's accessibility bridge when the first caption is set, SDL
// when the sound device opens). With no bus address in the environment and
// no bus socket in the user's runtime directory, the library's last resort
// is to fork the game and run dbus-launch to find or start a bus; where
// there is no dbus-launch to run, as in a bare X session without the
// dbus-x11 package, that fork only fails, and it cost the first paint some
// 4 ms, holding the other threads' page faults while it copied the game's
// memory map. There is then no bus to be had either way, so nothing is
// lost: the address is set to "disabled:", the D-Bus library's word for
// that. A bus address already in the environment (even an empty one) is
// left as it is, as is any setting where a bus could still be found.
// Called before the application object is made and before any thread is
// started. `launcherDir` is where the D-Bus library itself first looks for
// dbus-launch, before it searches PATH.
void SkipUnreachableSessionBus(const char* launcherDir = "/usr/bin");

}  // namespace orbalon::ui
