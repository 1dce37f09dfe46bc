#pragma once

#include <string>

// Base address of the catalogue server (ends in "/"): the build setting unless the host
// replaced it for this process.
std::string GetCatalogueUrl();
void SetCatalogueUrl(const char* baseUrl);

// "app=" + package name + "&scale=" + scale + "&os=android", shared by every server request.
std::string GetCommonQuery();
