#pragma once

#include <functional>
#include <map>
#include <string>

#include "foundation/SharedPtr.h"
#include "foundation/TouchHelper.h"
#include "pictures/Image.h"
#include "pictures/PackageInfo.h"
#include "plat/core/Geometry.h"
#include "state/PlayMode.h"
#include "ui/BaseScene.h"

class CGPuzzlesData;
class CLabel;
class CSliderBar;

namespace plat {
class Sprite;
}

// The level settings: a carousel of the current package's pictures (previous, current,
// next) paged by swiping, the best record of the picture at the chosen size, the size
// slider, the mode's option and "Start". Ends with 2 (play) or 5 (mode selection); may ask
// once a run for a review.
class CLevelScene : public CBaseScene {
public:
    // Picture number -> decoded picture.
    using PictureCache = std::map<int, fund::stshared_ptr<CImage>>;
    // Fills image with picture n; false when it cannot be loaded.
    using PictureLoader = std::function<bool(CImage& image, int n)>;

    static constexpr int kMaxCachedPictures = 10;

    explicit CLevelScene(CSceneCallBack* owner);

    void OnClose() override;
    bool touchBegan(plat::Touch* touch) override;
    void touchMoved(plat::Touch* touch) override;
    void touchEnded(plat::Touch* touch) override;
    void touchCancelled(plat::Touch* touch) override;
    virtual void OnStart(plat::Ref* sender);
    virtual void OnTogglePieceRotation(plat::Ref* sender);
    virtual void OnToggleSn(plat::Ref* sender);

    // n kept in 1..picture count (0 for a package without pictures); CGData gets it too.
    void SetLevel(int n);
    void UpdatePieceCount();
    void UpdateRecord();
    // "%2d.%02d.%02d" of hours, minutes and seconds, in a buffer the next call overwrites.
    static const char* do_sprintf(int seconds);
    // A digit label ("digit3.png") at point (scene points), added to the scene; null when the
    // digits cannot be loaded.
    CLabel* AddLabel(int value, const plat::Point& point);
    std::string GetPicName(int n) const;
    void LoadImage();
    void ShowSelect();
    void UpdateSn();
    void UpdateRotation();
    void OnReviewClick(void* box, int button);

    // Caches the pictures first..last that are not cached yet (one that does not load is left
    // out, to be tried again next time), then drops one picture when more than
    // kMaxCachedPictures are held: the lowest-numbered outside first..last, else the highest
    // outside it.
    static void LoadWindow(PictureCache& cache, int first, int last, const PictureLoader& load);

    // What the scene shows (read by the tests).
    int GetLevel() const { return currentPicture; }
    const PictureCache& GetCache() const { return cache; }
    // Place 0 (left), 1 (centre) or 2 (right); null when empty.
    plat::Sprite* GetCarousel(int place) const { return carousel[place]; }
    CLabel* GetPiecesLabel() const { return piecesLabel; }
    CLabel* GetBestLabel() const { return bestLabel; }
    CSliderBar* GetSlider() const { return slider; }
    plat::Sprite* GetOptionMark() const { return optionMark; }
    plat::Sprite* GetRotationHint() const { return rotationHint; }

private:
    // The highest size index the current mode offers.
    int HighestSizeIndex() const;
    // The mode's stored size index, no higher than the mode offers.
    int StoredSizeIndex() const;
    // The slider's value; the stored one when there is no slider.
    int SizeIndex() const;
    // Where the finger is from where it began, in whole scene points.
    int Dx() const;
    // Where place 0, 1 or 2 is, shifted by dx scene points from where it rests.
    plat::Point CarouselPlace(int place, int dx) const;
    // The three places, shifted by dx scene points from where they rest.
    void PlaceCarousel(int dx);
    // The three pictures from dx scene points off their places, gliding to rest.
    void GlideCarouselFrom(int dx);
    static constexpr float kCarouselSeconds = 0.2f;
    // Clicks, inverts the stored option of mode 0 or 2, selects it and saves it.
    void ToggleOption(PlayMode mode);
    void AddOptionMark();
    void OfferReview();

    int carouselY = 350;
    int carouselSpacing;
    int leftPlaceX;
    PictureCache cache;
    // Children of the scene (its child list holds them), or null.
    plat::Sprite* carousel[3] = {nullptr, nullptr, nullptr};
    CLabel* piecesLabel = nullptr;
    CSliderBar* slider = nullptr;
    CLabel* bestLabel = nullptr;
    plat::Sprite* optionMark = nullptr;
    plat::Sprite* rotationHint = nullptr;
    int currentPicture = 0;
    TouchRecord touchRecord;
    int bandHeight = 0;
    // Owned by CGPuzzlesDataMgr; valid while this package's records are held.
    CGPuzzlesData* puzzlesData = nullptr;
    PackageInfo package;
    CMenuItemFrame* startItem = nullptr;
};
