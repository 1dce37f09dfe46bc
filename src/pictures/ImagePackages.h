#pragma once

#include <memory>
#include <vector>

#include "pictures/ImagePackage.h"

// A list of atlases of one size that opens a new one whenever the last is full.
class CImagePackages : public ImagePackageInterface {
public:
    CImagePackages(int width, int height);
    ~CImagePackages() override;

    bool AddJpg(const char* name) override;
    bool AddJpg(const char* name, int factor) override;
    // From the first atlas that holds the picture.
    plat::Sprite* CreateSprite(const char* name) override;
    virtual bool IsExist(const char* name) const;

    int GetCount() const { return int(packages.size()); }
    // Atlas i in the order they were opened.
    const CImagePackage* GetPackage(int i) const { return packages[std::size_t(i)].get(); }

private:
    bool add(const char* name, int factor);

    int width;
    int height;
    std::vector<std::unique_ptr<CImagePackage>> packages;
};
