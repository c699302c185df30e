#pragma once

#include <QString>
#include <functional>

// The data layer has a few short messages for the rider (the static-data import's failure) but
// no screens. The app layer installs the one function that shows a toast; the data layer posts
// its text from any thread and it is shown on the main thread. Nothing is shown while no
// function is installed.
namespace ToastHook {

using Shower = std::function<void(const QString& text)>;

// Replaces the installed function; an empty one uninstalls it. Any thread.
void install(Shower shower);

// Queues `text` for the main thread, where the function installed at that moment shows it.
// Returns at once. Dropped when there is no application object.
void postToMainThread(const QString& text);

}  // namespace ToastHook
