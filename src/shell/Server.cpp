/*
 * Keeps both server addresses in the current game world and reads package name and scale from the
 * environment anew at each call.
 */
#include "shell/Server.h"

#include "shell/Enviroment.h"
#include "shell/GameWorld.h"

namespace {

std::string& storeUrl() { return CGameWorld::Current().storeUrl; }

}  // namespace

std::string GetCatalogueUrl() { return CGameWorld::Current().catalogueUrl; }

void SetCatalogueUrl(const char* baseUrl) {
    if (baseUrl) CGameWorld::Current().catalogueUrl = baseUrl;
}

std::string GetStoreUrl() {
    // A replaced address wins; otherwise the link is built from the package name.
    if (!storeUrl().empty()) return storeUrl();
    return "market://details?id=" + CEnviroment::Instance()->GetPackageName();
}

void SetStoreUrl(const char* url) { storeUrl() = url ? url : ""; }

std::string GetCommonQuery() {
    CEnviroment* env = CEnviroment::Instance();
    return "app=" + env->GetPackageName() + "&scale=" + std::to_string(env->GetScale()) +
           "&os=android";
}
