#include "shell/Server.h"

#include "shell/Enviroment.h"

namespace {

std::string& catalogueUrl() {
    static std::string url = TESSARION_CATALOGUE_URL;
    return url;
}

// Empty: the default address of the package.
std::string& storeUrl() {
    static std::string url;
    return url;
}

}  // namespace

std::string GetCatalogueUrl() { return catalogueUrl(); }

void SetCatalogueUrl(const char* baseUrl) {
    if (baseUrl) catalogueUrl() = baseUrl;
}

std::string GetStoreUrl() {
    if (!storeUrl().empty()) return storeUrl();
    return "market://details?id=" + CEnviroment::Instance()->GetPackageName();
}

void SetStoreUrl(const char* url) { storeUrl() = url ? url : ""; }

std::string GetCommonQuery() {
    CEnviroment* env = CEnviroment::Instance();
    return "app=" + env->GetPackageName() + "&scale=" + std::to_string(env->GetScale()) +
           "&os=android";
}
