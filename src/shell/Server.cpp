#include "shell/Server.h"

#include "shell/Enviroment.h"

namespace {

std::string& catalogueUrl() {
    static std::string url = TESSARION_CATALOGUE_URL;
    return url;
}

}  // namespace

std::string GetCatalogueUrl() { return catalogueUrl(); }

void SetCatalogueUrl(const char* baseUrl) {
    if (baseUrl) catalogueUrl() = baseUrl;
}

std::string GetCommonQuery() {
    CEnviroment* env = CEnviroment::Instance();
    return "app=" + env->GetPackageName() + "&scale=" + std::to_string(env->GetScale()) +
           "&os=android";
}
