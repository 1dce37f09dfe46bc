#pragma once

#include <string>

// Base address of the catalogue server (ends in "/"): the build setting unless the host
// replaced it for this process.
std::string GetCatalogueUrl();
void SetCatalogueUrl(const char* baseUrl);

// The application's own store page: "market://details?id=" + package name unless the host
// replaced it for this process.
std::string GetStoreUrl();
void SetStoreUrl(const char* url);

// "app=" + package name + "&scale=" + scale + "&os=android", shared by every server request.
std::string GetCommonQuery();
