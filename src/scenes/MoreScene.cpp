/*
 * Builds the list of other games from an ini file and handles scrolling and tapping on it. Init
 * loads the icons, makes the rows and sets the geometry that Up uses to place them. During a touch
 * the rows follow the finger through Up, and scrollRows changes only in Move when the finger
 * lifts. The handlers share touching, pressedRow, touchPoint and maxTravel, which are valid from
 * an accepted touchBegan until StopTouch.
 */
#include "scenes/MoreScene.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/Help.h"
#include "foundation/Ini.h"
#include "foundation/TouchHelper.h"
#include "plat/input/KeyDispatcher.h"
#include "plat/system/FileUtils.h"
#include "scenes/MoreGamesList.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "shell/HostChannel.h"

namespace {

// Icons share textures of this size at every scale.
constexpr int kAtlasSide = 1024;
// A finger that travels no further than this (unscaled) still taps.
constexpr int kTapTravel = 9;

}  // namespace

CMoreScene::CMoreScene(CSceneCallBack* owner)
    : CBaseScene(owner, true, true), thumbs(kAtlasSide, kAtlasSide) {
    AddBackground("choose_background.jpg", PointByEnv(160, 240));
    // A first Init that returns 0 has added no row, so the fallback starts from an empty list. A
    // downloaded list without one usable row falls back too, not just an absent one.
    if (Init(CEnviroment::Instance()->GetSelfStorageDir() + "More/") == 0) Init("");
}

std::string CMoreScene::GetFileName(const std::string& folder, const std::string& name) {
    if (!folder.empty()) return folder + name;
    return plat::FileUtils::fullPathForFilename(name);
}

int CMoreScene::Init(const std::string& folder) {
    const std::string list = GetFileName(folder, "zzz.txt");
    CIni ini(list.c_str());
    CSection* games = ini.GetSection("Games");
    if (!games) return 0;
    const std::vector<CRecord*> usable = UsableMoreGames(games, list);
    // All icons first, so they share the atlas textures.
    for (CRecord* r : usable) (void)thumbs.AddJpg(GetFileName(folder, r->ToString("icon")).c_str());

    for (CRecord* r : usable) {
        const std::string icon = GetFileName(folder, r->ToString("icon"));
        fund::stshared_ptr<CIconWithLabel> row(new CIconWithLabel(
            this, &thumbs, icon.c_str(), r->ToString("name").c_str(), r->ToString("url").c_str()));
        // A dropped row leaves no gap, because positions are counted from rows.size() and not from
        // the record's place in the file.
        if (!row->IsOk()) continue;
        // The first good row sets the height for the whole list. Up, Move and the layout below
        // rely on all rows sharing it.
        if (rows.empty()) {
            rowHeight = row->GetHeight();
            topY = ScaleByEnv(kDesignHeight) - rowHeight;
        }
        row->setPosition(plat::Point(0, float(topY - int(rows.size()) * rowHeight)));
        rows.push_back(row);
    }
    if (rows.empty()) return 0;

    CSection* info = ini.GetSection("Info");
    CRecord* first = info ? info->First() : nullptr;
    if (first && first->ToInt("random") != 0) Help::RandArray(rows.data(), int(rows.size()));
    // Needed after the shuffle: the rows still stand where file order put them, and this places
    // them by their new index.
    Up(0);
    return int(rows.size());
}

int CMoreScene::InWhich(const plat::Point& point) const {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i]->IsIn(point)) return int(i);
    }
    return -1;
}

void CMoreScene::Up(int offset) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Row scrollRows rests at topY and those before it lie above. With topY 430, rowHeight 50
        // and scrollRows 2, row 2 is at 430, row 3 at 380 and row 0 at 530.
        const int y = topY + offset + (scrollRows - int(i)) * rowHeight;
        rows[i]->setPosition(plat::Point(0, float(y)));
    }
}

void CMoreScene::Move(int change) {
    // rowHeight stays 0 until a row has been made, and it is the divisor below.
    if (rowHeight <= 0) return;
    const int visible = ScaleByEnv(kDesignHeight) / rowHeight;
    // The last scroll position that still fills the screen. For a height of 480 and rows of 50, 9
    // fit, so 12 rows can scroll by at most 3; a list that fits entirely gives 0.
    const int most = std::max(int(rows.size()) - visible, 0);
    const int target = std::clamp(scrollRows + change, 0, most);
    if (target == scrollRows) return;
    scrollRows = target;
    Up(0);
}

void CMoreScene::OnClose() {
    CAudio::Instance()->ButtonClick();
    ShowScene(SceneCode::MainMenu, 0);
}

bool CMoreScene::onKeyDown(int key) {
    if (key != plat::kKeyBack) return false;
    OnClose();
    return true;
}

bool CMoreScene::touchBegan(plat::Touch* touch) {
    // A second finger is turned away while one is down, since the fields below hold a single
    // touch.
    if (touching) return false;
    touchPoint = TouchHelper::GetGlTouchPoint(touch);
    pressedRow = InWhich(touchPoint);
    if (pressedRow == -1) return false;
    touching = true;
    maxTravel = 0;
    return true;
}

void CMoreScene::touchMoved(plat::Touch* touch) {
    if (!touching) return;
    const int d = int(TouchHelper::GetGlTouchPoint(touch).y - touchPoint.y);
    // Measured from the starting point and not from the last move, so rounding does not add up.
    // The drag is not limited here; Up(0) at the end brings the rows back.
    Up(d);
    maxTravel = std::max(maxTravel, std::abs(d));
}

void CMoreScene::touchEnded(plat::Touch* touch) {
    if (!touching) return;
    const plat::Point began = touchPoint;
    touchPoint = TouchHelper::GetGlTouchPoint(touch);
    // The rows return to their resting places before the lookup, so r names the place under the
    // finger and not the row dragged along with it.
    Up(0);
    const int r = InWhich(touchPoint);
    if (r != -1 && r != pressedRow) {
        // Pressing row 4 and letting go where row 2 rests gives +2, so the list moves up two rows.
        Move(pressedRow - r);
    } else if (r != -1) {
        // The largest distance counts as well as the final one, so a drag that comes back to its
        // start does not open the link.
        const int travel = std::max(std::abs(int(touchPoint.y - began.y)), maxTravel);
        if (travel <= kTapTravel) {
            const std::string& url = rows[std::size_t(r)]->GetData();
            SendHostCommand(hostcmd::kOpenUrl, url);
            Analytics::Event("more", url, std::to_string(r));
        }
    }
    StopTouch();
}

void CMoreScene::touchCancelled(plat::Touch*) {
    if (!touching) return;
    StopTouch();
    Up(0);
}

void CMoreScene::StopTouch() {
    // Only this flag tells whether a press is live, as the 0 given to pressedRow is also a valid
    // row index.
    touching = false;
    pressedRow = 0;
    touchPoint = plat::Point(0, 0);
}
