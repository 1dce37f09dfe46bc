/*
 * Spreads pictures over a growing list of equally sized atlases. Adding tries only the newest one,
 * while lookups search them all, oldest first.
 */
#include "pictures/ImagePackages.h"

CImagePackages::CImagePackages(int w, int h) : width(w), height(h) {}

CImagePackages::~CImagePackages() = default;

bool CImagePackages::AddJpg(const char* name) { return add(name, 1); }

bool CImagePackages::AddJpg(const char* name, int factor) { return add(name, factor); }

bool CImagePackages::add(const char* name, int factor) {
    // A name already packed counts as success, even when factor differs from the first time.
    if (IsExist(name)) return true;
    if (packages.empty()) packages.push_back(std::make_unique<CImagePackage>(width, height));
    if (packages.back()->AddJpg(name, factor)) return true;
    // Only a full atlas justifies a new one; a refused picture would fail there too.
    if (packages.back()->GetStatus() != CImagePackage::kFull) return false;
    packages.push_back(std::make_unique<CImagePackage>(width, height));
    return packages.back()->AddJpg(name, factor);
}

plat::Sprite* CImagePackages::CreateSprite(const char* name) {
    for (auto& package : packages) {
        if (package->IsExist(name)) return package->CreateSprite(name);
    }
    return nullptr;
}

bool CImagePackages::IsExist(const char* name) const {
    for (const auto& package : packages) {
        if (package->IsExist(name)) return true;
    }
    return false;
}
