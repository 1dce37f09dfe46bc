#pragma once

#include <string>

// What the host asks of the page around it (the functions live in the page's script).
namespace web {

// Copies the storage folder into the page's IndexedDB; calls while a copy runs are joined
// into one more copy after it.
void saveStorageToPage();
// Opens a web link in a new tab.
bool openLinkInPage(const std::string& url);
// True when the page fetches part of the resources after the game starts.
bool pageFetchesResourcesLater();
// Asks the page to fetch them now; it calls tessarion_web_resources_arrived once they are in
// place.
void fetchResourcesInPage();
// The game asked to close: the page says so, since a page cannot close its own tab.
void tellPageGameExited();

}  // namespace web
