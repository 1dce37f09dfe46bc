#pragma once

// A more-games list left in the storage folder's "More/" before the game starts: rows of
// solid icons, the list as the protected record text the game reads.

#include <filesystem>
#include <string>
#include <vector>

#include "CoreDriver.h"
#include "FileBytes.h"
#include "ImageFixtures.h"
#include "foundation/Container.h"
#include "foundation/ContainerKey.h"
#include "plat/graph/Director.h"
#include "scenes/MoreScene.h"

namespace scenetest {

struct MoreGame {
    std::string name;
    std::string url;
    int iconSide;  // 0: the icon file is missing
};

inline std::string MoreFolder(const std::string& root) {
    return root + "Brumo/" + driver::GameSettings().packageName + "/More/";
}

// Writes the list and its icons; info is the body of the "Info" section.
inline void WriteMoreGames(const std::string& root, const std::vector<MoreGame>& games,
                           const std::string& info = "version=1,random=0") {
    const std::string folder = MoreFolder(root);
    std::filesystem::create_directories(folder);
    std::string text = "Info{\n" + info + "\n}\nGames{\n";
    for (std::size_t i = 0; i < games.size(); ++i) {
        const std::string icon = "icon" + std::to_string(i) + ".jpg";
        text += "icon=" + icon + ",name=" + games[i].name + ",url=" + games[i].url + "\n";
        const int side = games[i].iconSide;
        if (side > 0)
            WriteBytes(folder + icon, fixtures::makeJpeg(side, side, [i](int, int) {
                           return fixtures::Rgb{(unsigned char)(40 * i), 120, 200};
                       }));
    }
    text += "}\n";
    WriteBytes(folder + "zzz.txt.cpt",
               Crypt::SealContainer(std::vector<unsigned char>(text.begin(), text.end()),
                                    Crypt::ContainerKey()));
}

inline CMoreScene* MoreScene() {
    return dynamic_cast<CMoreScene*>(plat::Director::instance().getRunningScene());
}

}  // namespace scenetest
