#pragma once

// Switches every animation of the layer on or off. Off, each animated change (view animations,
// navigation pushes and pops, modal presentation, alerts, toasts' fades, scrolling) takes its
// final state at once and its completion runs before the call returns. Tests switch them off.
namespace Animation {

void setAnimationsEnabled(bool enabled);
bool areAnimationsEnabled();

}  // namespace Animation
