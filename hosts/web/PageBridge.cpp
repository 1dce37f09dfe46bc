/*
 * Passes the host's requests to the page: each function in web calls a JavaScript stub that runs a
 * function of Module, so the page must have defined those before the first call.
 */
#include "PageBridge.h"

#include <emscripten.h>

namespace {

// Each hands over to a function of Module that tessarion.html defines.
EM_JS(void, pageSaveStorage, (), { Module.tessarionSaveStorage(); });
EM_JS(void, pageOpenLink, (const char* url), { Module.tessarionOpenLink(UTF8ToString(url)); });
EM_JS(void, pageGameExited, (), { Module.tessarionExited(); });
EM_JS(int, pageResourcesPending, (), { return Module.tessarionResourcesPending() ? 1 : 0; });
EM_JS(void, pageFetchResources, (), { Module.tessarionFetchResources(); });

}  // namespace

namespace web {

void saveStorageToPage() { pageSaveStorage(); }

// True means only that the page was asked; WebHost's spawner hook returns it as its own result.
bool openLinkInPage(const std::string& url) {
    pageOpenLink(url.c_str());
    return true;
}

void tellPageGameExited() { pageGameExited(); }

bool pageFetchesResourcesLater() { return pageResourcesPending() != 0; }

void fetchResourcesInPage() { pageFetchResources(); }

}  // namespace web
