#pragma once
// The state of the keyboard's lock keys, for the status bar's indicators.
namespace platform {
namespace wx {

enum class LockKey { Caps, Num, Scroll };

// True while the lock key is toggled on (its keyboard light is lit).
bool lock_key_on(LockKey key);

}  // namespace wx
}  // namespace platform
