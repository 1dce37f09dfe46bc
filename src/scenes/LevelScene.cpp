/*
 * Lets the player choose a picture, a board size and the mode's option before play. The
 * constructor builds the controls for CGData's mode and package, then ShowSelect fills the
 * carousel. A touch is offered to the slider first, whose value UpdatePieceCount passes on;
 * otherwise it drags the pictures, and touchEnded may page by one through SetLevel before they
 * glide to rest. The current picture and the size together select the record shown. A toggled
 * option is stored at once, the size only by OnStart.
 */
#include "scenes/LevelScene.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/Delegate.h"
#include "foundation/StringUtil.h"
#include "plat/graph/Sprite.h"
// Sprites' texture handles are destroyed inline, with them.
#include "plat/render/Texture.h"
#include "shell/Audio.h"
#include "shell/Enviroment.h"
#include "shell/GameWorld.h"
#include "shell/HostChannel.h"
#include "state/GData.h"
#include "state/GPuzzlesData.h"
#include "state/GStorageData.h"
#include "ui/Label.h"
#include "ui/MessageBox.h"
#include "ui/SliderBar.h"
#include "ui/Tween.h"

namespace {

// Used for the pictures and the frame around them alike, so that the two keep their proportions.
constexpr float kPictureScale = 0.6666667f;
// A finger that travels no further than this (scene points) keeps the picture.
constexpr int kSwipe = 10;

using ReviewCallback = fund::BindMember0<CLevelScene, void (CLevelScene::*)(void*, int)>;

// The stored choices of a play mode; null for a value that is no mode.
ModeConfig* StoredMode(PlayMode mode) {
    if (!IsPlayMode(mode)) return nullptr;
    return &CGStorageData::Instance()->gameData.config.Of(mode);
}

}  // namespace

// leftPlaceX is computed from carouselSpacing, so carouselSpacing must stay declared before it in
// the class. Place 1 then rests at 160 scaled units, with its neighbours one spacing to either
// side.
CLevelScene::CLevelScene(CSceneCallBack* owner)
    : CBaseScene(owner, true, true),
      carouselSpacing(
          static_cast<int>(double(kDesignWidth) * CEnviroment::Instance()->GetScale() * 2 / 3)),
      leftPlaceX(160 * CEnviroment::Instance()->GetScale() - carouselSpacing),
      package(CGData::Instance()->package) {
    CGData* data = CGData::Instance();
    puzzlesData = CGPuzzlesDataMgr::Instance()->GetPuzzleData(package.GetRecordFile().c_str());
    data->SetMaxLevel(package.count);

    AddBackground("choose_background.jpg", PointByEnv(160, 240));
    startItem = AddMenuItem("Start", this, &CLevelScene::OnStart, PointByEnv(160, 85), 3);
    const CPuzzleData* records = puzzlesData->GetData(data->mode);
    // Without records this passes 0, which SetLevel raises to picture 1 if the package has one. It
    // must come before UpdatePieceCount and ShowSelect, which look up the current picture's
    // record.
    SetLevel(records ? records->nextPicture : 0);

    if (plat::Sprite* best = AddSprite("BestRecord", PointByEnv(50, 230), nullptr, 0))
        best->setAnchorPoint(plat::Point(0, 0.5f));
    bestLabel = AddLabel(0, PointByEnv(190, 228));
    if (plat::Sprite* size = AddSprite("ChoiceSize", PointByEnv(50, 190), nullptr, 0))
        size->setAnchorPoint(plat::Point(0, 0.5f));
    piecesLabel = AddLabel(0, PointByEnv(180, 188));

    slider = CSliderBar::CreateInstance(0, HighestSizeIndex());
    if (slider) {
        addChild(slider);
        slider->setPosition(PointByEnv(160, 165));
        slider->SetVal(StoredSizeIndex());
    }
    UpdatePieceCount();

    if (data->mode == PlayMode::Sliding) {
        AddMenuItem("sn", this, &CLevelScene::OnToggleSn, PointByEnv(160, 145), 3);
        AddOptionMark();
        UpdateSn();
    } else if (data->mode == PlayMode::Jigsaw) {
        AddMenuItem("PieceRotation", this, &CLevelScene::OnTogglePieceRotation,
                    PointByEnv(160, 145), 3);
        AddOptionMark();
        rotationHint = AddSprite("rotatetips", PointByEnv(160, 125), nullptr, 0);
        UpdateRotation();
    }

    // Above the pictures, which slide beneath it.
    if (plat::Sprite* frame = AddSprite("co_frame", PointByEnv(160, 350), nullptr, 1)) {
        frame->setScale(kPictureScale);
        // The frame's drawn width also serves as the height of the band that takes swipes: a frame
        // 300 wide gives 200. Without a frame it stays 0 and touchBegan accepts no swipe.
        bandHeight = static_cast<int>(frame->getContentSize().width * 2.0 / 3.0);
    }
    ShowSelect();
    OfferReview();
}

void CLevelScene::OnClose() {
    CAudio::Instance()->ButtonClick();
    ShowScene(SceneCode::Mode, 0);
}

bool CLevelScene::touchBegan(plat::Touch* touch) {
    if (slider && slider->TouchBegan(touch)) return true;
    if (!touchRecord.Beg(0, touch)) return false;
    // A swipe starts from the pictures at rest, not from where a glide has got to.
    for (plat::Sprite* picture : carousel) Tween::Finish(picture);
    const float y = touchRecord.beganPoint.y;
    const int centre = ScaleByEnv(carouselY);
    return centre - bandHeight / 2 <= y && y < centre + bandHeight / 2;
}

void CLevelScene::touchMoved(plat::Touch* touch) {
    if (slider && slider->IsMyTouchEvent()) {
        slider->TouchMoved(touch);
        UpdatePieceCount();
        return;
    }
    touchRecord.Record(touch);
    PlaceCarousel(Dx());
}

void CLevelScene::touchEnded(plat::Touch* touch) {
    if (slider && slider->IsMyTouchEvent()) {
        slider->TouchEnded(touch);
        UpdatePieceCount();
        return;
    }
    CAudio::Instance()->Slide();
    touchRecord.End(touch);
    const int dx = Dx();
    // The places the pictures moved by: the new centre picture stood one place right or left.
    int shift = 0;
    // A swipe past the first or last picture leaves shift at 0, so the same pictures glide back
    // from dx.
    if (dx < -kSwipe && currentPicture < package.count) {
        SetLevel(currentPicture + 1);
        shift = 1;
    } else if (dx > kSwipe && currentPicture > 1) {
        SetLevel(currentPicture - 1);
        shift = -1;
    }
    ShowSelect();
    // ShowSelect has put the pictures at rest, so they first go back to where the finger left
    // them. With a spacing of 213, dx -50 and shift 1 they start 163 to the right, just where the
    // new centre picture stood as the right neighbour.
    GlideCarouselFrom(dx + shift * carouselSpacing);
}

void CLevelScene::touchCancelled(plat::Touch* touch) {
    if (slider && slider->IsMyTouchEvent()) {
        slider->TouchCancelled(touch);
        return;
    }
    touchRecord.End(touch);
    // A cancelled swipe changes no picture, however far it went.
    GlideCarouselFrom(Dx());
}

void CLevelScene::OnStart(plat::Ref*) {
    CAudio::Instance()->ButtonClick();
    CGData* data = CGData::Instance();
    ModeConfig* stored = StoredMode(data->mode);
    const bool hasOption = data->mode == PlayMode::Jigsaw || data->mode == PlayMode::Sliding;
    // Passed on here as well, because ToggleOption does so only when the option is clicked.
    if (stored && hasOption) data->SetParamEx(stored->option);
    if (stored && stored->sizeIndex != SizeIndex()) {
        stored->sizeIndex = static_cast<std::uint8_t>(SizeIndex());
        CGStorageData::Instance()->SetDirty(true);
    }
    ShowScene(SceneCode::Play, 0);
}

void CLevelScene::OnTogglePieceRotation(plat::Ref*) {
    ToggleOption(PlayMode::Jigsaw);
    UpdateRotation();
}

void CLevelScene::OnToggleSn(plat::Ref*) {
    ToggleOption(PlayMode::Sliding);
    UpdateSn();
}

void CLevelScene::SetLevel(int n) {
    n = std::max(n, 1);
    // The upper bound comes second so that it wins for an empty package: n becomes 1, then 0.
    // std::clamp would not allow a range of 1 to 0.
    n = std::min(n, package.count);
    currentPicture = n;
    CGData::Instance()->SetLevel(n);
}

void CLevelScene::UpdatePieceCount() {
    const int side = CPuzzleData::kPiecesBySize[SizeIndex()];
    // touchMoved calls this at each step of a slider drag, so an unchanged count returns before
    // the record is looked up. The label holds the square of the side: side 4 shows 16.
    if (piecesLabel && piecesLabel->GetVal() == side * side) return;
    CGData::Instance()->SetPieceCount(side);
    if (piecesLabel) piecesLabel->SetVal(side * side);
    UpdateRecord();
}

void CLevelScene::UpdateRecord() {
    if (!bestLabel) return;
    const CPuzzleData* records = puzzlesData->GetData(CGData::Instance()->mode);
    const CPuzzleData::Entry* entry =
        records ? records->Find(currentPicture, SizeIndex()) : nullptr;
    if (!entry || entry->moves < 1) {
        bestLabel->setString("");
        return;
    }
    // The std::string copies the clock text out of the shared buffer. 75 seconds in 12 moves reads
    // 0.01.15/12, after one padding space.
    bestLabel->setString(std::string(do_sprintf(entry->seconds)) + "/" +
                         std::to_string(entry->moves));
}

const char* CLevelScene::do_sprintf(int seconds) {
    static char buffer[40];
    fund::FormatClock(seconds, buffer, sizeof buffer);
    return buffer;
}

CLabel* CLevelScene::AddLabel(int value, const plat::Point& point) {
    CLabel* label = CLabel::labelWithValue(value, "digit3.png", ScaleByEnv(9), ScaleByEnv(18), '.');
    if (!label) return nullptr;
    addChild(label);
    label->setPosition(point);
    return label;
}

std::string CLevelScene::GetPicName(int n) const { return package.GetFileName(n); }

void CLevelScene::LoadImage() {
    // At picture 1 of 5 this asks for 1 to 2, at picture 3 for 2 to 4. An empty package gives 1 to
    // 0, so nothing is loaded.
    LoadWindow(cache, std::max(currentPicture - 1, 1), std::min(currentPicture + 1, package.count),
               [this](CImage& image, int n) { return image.Load(GetPicName(n).c_str()); });
}

void CLevelScene::LoadWindow(PictureCache& cache, int first, int last, const PictureLoader& load) {
    for (int n = first; n <= last; ++n) {
        if (cache.count(n)) continue;
        fund::stshared_ptr<CImage> image(new CImage());
        if (load(*image, n)) cache[n] = image;
    }
    // The map is sorted, so its two ends are the lowest and highest pictures. With 1 to 11 cached,
    // a window of 9 to 11 drops 1, while a window of 1 to 3 drops 11. The window itself is never
    // dropped, as ShowSelect needs it next.
    if (cache.size() <= kMaxCachedPictures) return;
    auto outside = [&](int n) { return n < first || n > last; };
    if (outside(cache.begin()->first)) {
        cache.erase(cache.begin());
    } else if (outside(cache.rbegin()->first)) {
        cache.erase(std::prev(cache.end()));
    }
}

void CLevelScene::ShowSelect() {
    LoadImage();
    for (int i = 0; i < 3; ++i) {
        if (carousel[i]) {
            carousel[i]->removeFromParent(true);
            carousel[i] = nullptr;
        }
        // At picture 1, place 0 would need picture 0 and stays empty, while places 1 and 2 show
        // pictures 1 and 2.
        const int n = currentPicture - 1 + i;
        if (n < 1 || n > package.count) continue;
        auto cached = cache.find(n);
        if (cached == cache.end()) continue;
        carousel[i] = cached->second->CreateSprite();
        if (!carousel[i]) continue;
        addChild(carousel[i]);
        carousel[i]->setScale(kPictureScale);
    }
    PlaceCarousel(0);
    UpdateRecord();
}

void CLevelScene::UpdateSn() {
    if (optionMark) optionMark->setVisible(StoredMode(PlayMode::Sliding)->option != 0);
}

void CLevelScene::UpdateRotation() {
    const bool on = StoredMode(PlayMode::Jigsaw)->option != 0;
    if (optionMark) optionMark->setVisible(on);
    if (rotationHint) rotationHint->setVisible(on);
}

void CLevelScene::OnReviewClick(void*, int button) {
    CGStorageData* storage = CGStorageData::Instance();
    if (button == 1) {
        // 255 is above OfferReview's limit of 1, so no further offer follows. Another button adds
        // 1 instead, which leaves room for a second offer after the first refusal.
        storage->statistics.reviewCount = 255;
        storage->SetDirty(true);
        SendHostCommand(hostcmd::kOpenUrl, hostcmd::kSelf);
    } else {
        ++storage->statistics.reviewCount;
        storage->SetDirty(true);
    }
}

// The jigsaw offers the whole size list; the tile modes stay small enough to solve by hand.
int CLevelScene::HighestSizeIndex() const {
    const PlayMode mode = CGData::Instance()->mode;
    if (mode == PlayMode::Jigsaw) return CPuzzleData::kSizes - 1;
    return mode == PlayMode::Rotation ? 5 : 3;
}

int CLevelScene::StoredSizeIndex() const {
    const ModeConfig* stored = StoredMode(CGData::Instance()->mode);
    return stored ? std::min<int>(stored->sizeIndex, HighestSizeIndex()) : 0;
}

int CLevelScene::SizeIndex() const { return slider ? slider->GetVal() : StoredSizeIndex(); }

int CLevelScene::Dx() const {
    return static_cast<int>(touchRecord.currentPoint.x - touchRecord.beganPoint.x);
}

plat::Point CLevelScene::CarouselPlace(int place, int dx) const {
    // At scale 1 with a spacing of 213, leftPlaceX is -53, so the places rest at x -53, 160 and
    // 373.
    return plat::Point(static_cast<float>(leftPlaceX + dx + place * carouselSpacing),
                       static_cast<float>(ScaleByEnv(carouselY)));
}

void CLevelScene::PlaceCarousel(int dx) {
    for (int i = 0; i < 3; ++i) {
        if (carousel[i]) carousel[i]->setPosition(CarouselPlace(i, dx));
    }
}

void CLevelScene::GlideCarouselFrom(int dx) {
    PlaceCarousel(dx);
    for (int i = 0; i < 3; ++i) Tween::Glide(carousel[i], CarouselPlace(i, 0), kCarouselSeconds);
}

void CLevelScene::ToggleOption(PlayMode mode) {
    CAudio::Instance()->ButtonClick();
    ModeConfig& stored = *StoredMode(mode);
    // Any non-zero value counts as on and becomes 0.
    stored.option = stored.option ? 0 : 1;
    CGData::Instance()->SetParamEx(stored.option);
    CGStorageData::Instance()->SetDirty(true);
}

void CLevelScene::AddOptionMark() {
    optionMark = AddSprite("option_choose", PointByEnv(248, 145), nullptr, 1000);
    if (optionMark) optionMark->setScale(0.7f);
}

void CLevelScene::OfferReview() {
    const CStatistics& stats = CGStorageData::Instance()->statistics;
    bool& reviewAllowed = CGameWorld::Current().reviewAllowed;
    // The first offer needs a playTime of 600, the second, after one refusal, 1200.
    if (!reviewAllowed || stats.reviewCount > 1) return;
    // In 64 bits: a damaged file may hold any count.
    if (stats.playTime < std::int64_t{600} * (stats.reviewCount + 1)) return;
    reviewAllowed = false;
    auto* box = new CMessageBox<ReviewCallback>("reviewdialog", "Review", "Cancel", this,
                                                ReviewCallback(this, &CLevelScene::OnReviewClick));
    box->autorelease();
}
